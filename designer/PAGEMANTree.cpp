// The band manager: the band tree's rows and connecting lines.
#include "designer/PAGEMAN.h"

#include "report/QorRep.h"

#include <algorithm>

namespace {

// Attached bands deeper than this close a loop that SetBand should have refused.
constexpr int MaxDepth = 1000;

// These kinds hang off an owner band returned by Band() and sit one level deeper than it.
bool IsAttachedKind(const TQorBand* band)
{
    return dynamic_cast<const TQorSubBand*>(band) || dynamic_cast<const TQorSubDataBand*>(band)
        || dynamic_cast<const TQorDataHeadBand*>(band);
}

// Returns -1 when the band is not among the rows.
int RowOf(const std::vector<TQorBand*>& rows, const TQorBand* band)
{
    const auto it = std::find(rows.begin(), rows.end(), band);
    return it == rows.end() ? -1 : int(it - rows.begin());
}

// An attached band is one deeper than its owner, the Detail one deeper than the number of groups,
// a group band at its Level() plus one, and others zero; e.g. with two groups the Detail is at 3
// and a sub band of it at 4. The guard returns 0 after MaxDepth steps.
int DepthOf(const TQorPage* page, const TQorBand* band, int guard)
{
    if (!band || guard > MaxDepth)
        return 0;
    if (IsAttachedKind(band))
        return DepthOf(page, band->Band(), guard + 1) + 1;
    if (dynamic_cast<const TQorOverlayBand*>(band))
        return 0;
    if (band == page->Detail())
        return 1 + (page->Groups() ? int(page->Groups()->size()) : 0);
    if (const TQorGroup* group = QorBandGroup(page, band))
        return group->Level() + 1;
    return 0;
}

// One step out from q along the chain of trunks: its owner, else from the Detail to
// the innermost group's footer, else from a group band to the band of the next outer
// group on the same side.
const TQorBand* OuterTrunk(const TQorPage* page, const TQorBand* q)
{
    if (q->Band())
        return q->Band();
    if (q == page->Detail()) {
        const TQorList<TQorGroup>* groups = page->Groups();
        if (!groups)
            return nullptr;
        // An empty group list hands back the Detail itself, so the caller keeps testing it until
        // the column count runs out.
        return groups->empty() ? q : groups->back()->Footer();
    }
    const TQorGroup* group = QorBandGroup(page, q);
    // The outer group is read from Groups() at Level() minus one, so levels are taken as list
    // positions; the bounds are checked first.
    if (group && group->Level() > 0 && page->Groups() && group->Level() - 1 < int(page->Groups()->size())) {
        const TQorGroup* outer = (*page->Groups())[size_t(group->Level() - 1)];
        return q == group->Header() ? outer->Header() : outer->Footer();
    }
    return nullptr;
}

// Whether the trunk of q, drawn in column i, passes the row at bRow.
bool TrunkPasses(const TQorPage* page, const std::vector<TQorBand*>& rows, const TQorBand* q, int bRow, int i)
{
    const int qRow = RowOf(rows, q);
    const bool last = QorLastInFamily(rows, q);
    const TQorBand* owner = q->Band();
    const TQorGroup* group = QorBandGroup(page, q);
    const bool ownColumn = group && i == QorBandDepth(page, q) + 1;
    // For rows at or below q its trunk runs on unless q is last in its family, though a last band
    // whose owner lies below still passes; in a group band's own column only the header reaches
    // down and only the footer reaches up.
    if (bRow >= qRow) {
        bool passes = !last;
        if (last && owner)
            passes = RowOf(rows, owner) > qRow;
        if (ownColumn && q != group->Header())
            passes = false;
        return passes;
    }
    bool passes = !last;
    if (owner)
        passes = RowOf(rows, owner) < qRow;
    if (ownColumn && q != group->Footer())
        passes = false;
    return passes;
}

} // namespace

// Scans every group, so if a band served several groups the last one wins; returns null without a
// page, band or group list.
TQorGroup* QorBandGroup(const TQorPage* page, const TQorBand* band)
{
    TQorGroup* found = nullptr;
    if (page && band && page->Groups())
        for (TQorGroup* group : *page->Groups())
            if (group->Header() == band || group->Footer() == band)
                found = group;
    return found;
}

int QorBandDepth(const TQorPage* page, const TQorBand* band) { return DepthOf(page, band, 0); }

// The family is the owner and every band sharing it; the first such row in list order decides.
bool QorFirstInFamily(const std::vector<TQorBand*>& rows, const TQorBand* band)
{
    const TQorBand* owner = band->Band();
    for (const TQorBand* row : rows)
        if (row->Band() == owner || row == owner)
            return row == band;
    return false;
}

// Scans from the end but skips rows without an owner, so an unowned owner never counts as the last
// member.
bool QorLastInFamily(const std::vector<TQorBand*>& rows, const TQorBand* band)
{
    const TQorBand* owner = band->Band();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const TQorBand* row = *it;
        if (row->Band() && (row->Band() == owner || row == owner))
            return row == band;
    }
    return false;
}

// Builds the lines left of a row's text: a horizontal stub, a vertical half or full line at the
// stub's start, and the trunks of outer levels passing through.
std::vector<TQorTreeSegment> QorBandTreeSegments(
    const TQorPage* page, const std::vector<TQorBand*>& rows, int row, const TRect& rect, int itemHeight)
{
    std::vector<TQorTreeSegment> lines;
    if (row < 0 || row >= int(rows.size()))
        return lines;
    const TQorBand* b = rows[size_t(row)];
    const TQorGroup* group = QorBandGroup(page, b);
    const bool isDetail = b == page->Detail();
    // An unowned band that is neither the Detail nor a group band gets no lines.
    if (!b->Band() && !isDetail && !group)
        return lines;

    const int depth = QorBandDepth(page, b);
    const int textLeft = rect.left + 10 * depth;
    const int mid = rect.bottom - itemHeight / 2;
    const int x0 = textLeft - 5;
    lines.push_back({x0, mid, textLeft - 1, mid});

    bool first = QorFirstInFamily(rows, b) || isDetail;
    bool last = QorLastInFamily(rows, b) || isDetail;
    if (group && b == group->Footer())
        last = true;
    if (group && b == group->Header())
        first = true;
    if (const auto* sub = dynamic_cast<const TQorSubBand*>(b); sub && sub->Above())
        last = false;
    // First and last alone gets only the stub; first only reaches down, last only reaches up, and
    // a middle row gets both halves, which form a line through the row. The one-pixel overlap
    // joins neighbouring rows.
    if (!(first && last)) {
        if (first || !last)
            lines.push_back({x0, mid, x0, int(rect.bottom) + 1});
        if (last || !first)
            lines.push_back({x0, mid, x0, int(rect.top) - 1});
    }

    // Walks outward one level per column, from depth down to 2; column i sits at left plus 10i
    // minus 15, e.g. column 3 at left plus 15, the stub start of a depth-2 row.
    const TQorBand* q = b->Band() ? b->Band() : b;
    for (int i = depth; i >= 2 && q; --i) {
        // The Detail's own trunk is drawn only on the Detail's row.
        if (TrunkPasses(page, rows, q, row, i) && (q != page->Detail() || isDetail)) {
            const int x = rect.left + 10 * i - 15;
            lines.push_back({x, int(rect.top) - 1, x, int(rect.bottom) + 1});
        }
        q = OuterTrunk(page, q);
    }
    return lines;
}

TColor QorBandRowColour(const TQorPage* page, const TQorBand* band)
{
    if (QorBandGroup(page, band))
        return clGreen;
    // Only the exact TQorBand class is blue; its subclasses fall through to the later tests.
    if (&band->ClassType() == &TQorBand::StaticClass())
        return clBlue;
    if (dynamic_cast<const TQorSubDataBand*>(band))
        return clMaroon;
    if (dynamic_cast<const TQorDataHeadBand*>(band))
        return clGreen;
    return clBlack;
}
