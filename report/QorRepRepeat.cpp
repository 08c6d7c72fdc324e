// The report model: bands repeated under the head of a new page.
#include "report/QorRep.h"

#include "report/QorRep_p.h"

#include <QScopeGuard>

#include <algorithm>
#include <iterator>

// Under the page header of a new page the bands that enclose the band being printed are
// printed again when they ask for it (NewPageRepeat). While that happens every band is
// marked continued, so that only repeating bands pass their print test.

namespace {

// Index of band on the stack of band lists being printed; -1 when it is not on it.
int StackIndex(const std::vector<TQorBand*>& stack, const TQorBand* band)
{
    const auto it = std::find(stack.begin(), stack.end(), band);
    return it == stack.end() ? -1 : int(it - stack.begin());
}

bool IsGroupHeader(const TQorList<TQorGroup>* groups, const TQorBand* band)
{
    return groups
        && std::any_of(groups->begin(), groups->end(), [band](const TQorGroup* g) { return g->Header() == band; });
}

} // namespace

void TQorPage::PrintNewPageRepeats()
{
    if (FGroupPageState.Contains(gpsPrintRepeats))
        return;
    FGroupPageState.Include(gpsPrintRepeats);
    auto setContinued = [this](bool value) {
        if (FBands)
            for (TQorBand* band : *FBands)
                band->SetContinued(value);
    };
    setContinued(true);
    auto done = qScopeGuard([&] {
        setContinued(false);
        FGroupPageState.Exclude(gpsPrintRepeats);
    });
    const int groups = FGroups ? int(FGroups->size()) : 0;
    if (FGroupPageState.Contains(gpsPrintHead) && FHead)
        PrintRepeats(FHead);
    if (FAtGroupLevel >= 0 && FAtGroupLevel < groups)
        for (int i = 0; i <= FAtGroupLevel; ++i)
            if (TQorBand* header = (*FGroups)[std::size_t(i)]->Header())
                PrintRepeats(header);
    if (FGroupPageState.Contains(gpsPrintDetail) && FDetail)
        PrintRepeats(FDetail);
    if (FGroupPageState.Contains(gpsPrintGroupFoot) && FAtGroupLevel >= 0 && FAtGroupLevel < groups)
        for (int i = FAtGroupLevel; i >= 0; --i)
            if (TQorBand* footer = (*FGroups)[std::size_t(i)]->Footer())
                PrintRepeats(footer);
    if (FGroupPageState.Contains(gpsPrintFoot) && FFoot)
        PrintRepeats(FFoot);
}

void TQorPage::PrintRepeats(TQorBand* band)
{
    if (auto* sub = dynamic_cast<TQorSubDataBand*>(band))
        if (std::find(FPrintDataList.begin(), FPrintDataList.end(), sub) == FPrintDataList.end())
            return;
    const std::vector<TQorBand*> list = BandList(band);
    TQorBand* top = FPrintList.empty() ? nullptr : FPrintList.back();
    bool inner = top != band;
    const int depth = StackIndex(FPrintList, band);
    if (inner && depth >= 0)
        for (TQorBand* e : list) {
            if (e == band)
                break;
            // The band being printed comes before this one: this one has not printed yet.
            if (StackIndex(FPrintList, e) > depth) {
                inner = false;
                break;
            }
        }
    if (inner && band->NewPageRepeat()) {
        RepeatPrintBandList(band);
        return;
    }
    for (TQorBand* e : list) {
        if (e != band) {
            if (e->NewPageRepeat())
                RepeatPrintBandList(e);
            else
                PrintRepeats(e);
        }
        if (e == top)
            break;
    }
}

void TQorPage::RepeatPrintBandList(TQorBand* band)
{
    const std::vector<TQorBand*> list = BandList(band);
    if (auto* sub = dynamic_cast<TQorSubDataBand*>(band)) {
        const auto [head, foot] = QorDataHeadAndFoot(list);
        if (!sub->NewPageRepeat()) {
            for (TQorBand* e : list)
                if (e != sub)
                    RepeatPrintBandList(e);
            return;
        }
        TQorLevel* level = sub->Updatelevel();
        sub->DataStart();
        if (sub->DataIsFinished()) {
            ResetDataLevel(level);
            CloseLevel(level);
            return;
        }
        if (head) {
            AddUpdateBand(sub);
            RepeatPrintBandList(head);
            if (auto it = std::find(FUpdateBandLevelList.rbegin(), FUpdateBandLevelList.rend(), level);
                it != FUpdateBandLevelList.rend())
                FUpdateBandLevelList.erase(std::next(it).base());
            ReverseUpdateDataLevel(level);
        }
        while (!sub->DataIsFinished()) {
            AddUpdateBand(sub);
            for (TQorBand* e : list)
                if (e == sub) {
                    CheckBandHeight(sub);
                    RepeatPrintBand(sub);
                } else if (e != head && e != foot) {
                    RepeatPrintBandList(e);
                }
            CloseLevel(level);
            sub->DataSkip();
        }
        if (foot)
            RepeatPrintBandList(foot);
        return;
    }
    if (!FPrintList.empty() && FPrintList.back() == band)
        return;
    // Over a group's footer the data has moved on to the next group's first record: a
    // group header repeated there keeps the values it printed with.
    const bool overFooter = FGroupPageState.Contains(gpsPrintGroupFoot) && IsGroupHeader(FGroups.get(), band);
    const bool ownLevel = !dynamic_cast<TQorSubBand*>(band) && band != FDetail && band->NewPageRepeat() && !overFooter;
    if (ownLevel)
        AddUpdateBand(band);
    for (TQorBand* e : list)
        if (e == band) {
            if (band->NewPageRepeat())
                RepeatPrintBand(band);
        } else {
            RepeatPrintBandList(e);
        }
    if (ownLevel)
        CloseLevel(band->Updatelevel());
}

void TQorPage::RepeatPrintBand(TQorBand* band)
{
    if (!band->GetPrintOk())
        return;
    if (!band->Stretch()) {
        CheckBandHeight(band);
        PrintWhole(band);
        if (!FContinuous)
            FyPos += band->Height();
        return;
    }
    if (FRtf) {
        band->StartPrint();
        band->PrintRtf(this, FRtf.get());
        band->FinishedPrint();
        return;
    }
    const int top = TopMarginPixels();
    band->StartPrint();
    do {
        CheckHeight(0);
        const int space = PageHeight() + top - (FyPos + FPFHeight);
        const int printed = band->PrintHeight(this, space);
        FyPos += printed;
        // A chunk that moves nothing ends the repeat rather than looping.
        if (printed <= 0 && !band->EndPrint())
            band->SetEndPrint(true);
    } while (!band->EndPrint());
    band->FinishedPrint();
}
