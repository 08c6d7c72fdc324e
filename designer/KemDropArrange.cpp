// Where the labels of a drop go: the arrangers, the overflow past the printable width,
// the band heights and the dividers.
#include "designer/KemDrop.h"
#include "designer/KemFAsk.h"

#include "report/QorCtrl.h"
#include "report/QorRep.h"

#include "platform/app/Application.h"
#include "platform/controls/StdCtrls.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Right and bottom edges are in the same coordinates as Left and Top, so the layouts can compare
// them with the page width and with the start of the next row.
int Right(const TControl* c) { return c->Left() + c->Width(); }

int Bottom(const TControl* c) { return c->Top() + c->Height(); }

// Moves a label without resizing it, so the layouts keep the sizes CreateVarLabel and
// FormatTextLabel gave.
void MoveTo(TControl* c, int x, int y) { c->SetBounds(x, y, c->Width(), c->Height()); }

} // namespace

// Only the horizontal layout asks CheckWidth, and the result is true only when the user chose to
// wrap there. Band heights are grown after every layout, because stacking or wrapping can push
// labels below a band's bottom.
bool TKemDropLabels::ArrangeLabels()
{
    bool wrapped = false;
    if (DropHorz) {
        ArrangeHorz(false);
        wrapped = CheckWidth();
    } else if (!TextLabelBand) {
        VertNoText();
    } else if (TextLabelBand != VarLabelBand) {
        VertDiffBand();
    } else if (TextAbove) {
        VertAbove();
    } else {
        VertLeft();
    }
    AdjustBandHeight();
    return wrapped;
}

// The first pass never wraps; CheckWidth calls this again with wrap true when the user picks
// wrapping.
void TKemDropLabels::ArrangeHorz(bool wrap)
{
    if (!TextLabelBand)
        HorzNoText(wrap);
    else if (TextLabelBand != VarLabelBand)
        HorzDiffBand(wrap);
    else if (TextAbove)
        HorzAbove(wrap);
    else
        HorzLeft(wrap);
}

// With wrap, a label that would cross the page width starts a new row 5 below the lowest bottom so
// far. The x > xDrop test keeps the first label of a row in place even when it alone is wider than
// the page. Example: with xDrop 20, width 300 and labels 150 wide, the first goes to 20 and the
// second would end at 330, so it goes back to 20 on a new row.
void TKemDropLabels::HorzNoText(bool wrap)
{
    const int width = FPage->PageWidth();
    int x = xDrop;
    int y = yDrop;
    int lowest = yDrop;
    for (TQorLabel* value : VarLabelList) {
        if (wrap && x > xDrop && x + value->Width() > width) {
            x = xDrop;
            y = lowest + 5;
        }
        MoveTo(value, x, y);
        lowest = std::max(lowest, Bottom(value));
        x += value->Width() + 10;
    }
}

// need gives the width tested against the page, and place sets the pair and returns its bottom and
// the next x. TextLabelList is read at every index, so it must hold one caption for each value, as
// CreateLabels builds it whenever a caption band exists.
void TKemDropLabels::HorzRows(bool wrap, const TRowWidth& need, const TRowPlace& place)
{
    const int width = FPage->PageWidth();
    int x = xDrop;
    int y = yDrop;
    int lowest = yDrop;
    for (size_t i = 0; i < VarLabelList.size(); ++i) {
        TQorLabel* value = VarLabelList[i];
        TQorLabel* caption = TextLabelList[i];
        if (wrap && x > xDrop && x + need(value, caption) > width) {
            x = xDrop;
            y = lowest + 5;
        }
        const auto [bottom, next] = place(value, caption, x, y);
        lowest = std::max(lowest, bottom);
        x = next;
    }
}

void TKemDropLabels::HorzDiffBand(bool wrap)
{
    HorzRows(
        wrap, [](TQorLabel* value, TQorLabel*) { return value->Width(); },
        [](TQorLabel* value, TQorLabel* caption, int x, int y) {
            MoveTo(value, x, y);
            MoveTo(caption, x, y);
            // The caption lies in its own band, so only the value's bottom counts for the row,
            // while the column advances by the wider of the two.
            return std::pair(Bottom(value), x + std::max(value->Width(), caption->Width()) + 10);
        });
}

void TKemDropLabels::HorzAbove(bool wrap)
{
    HorzRows(
        wrap, [](TQorLabel* value, TQorLabel*) { return value->Width(); },
        [](TQorLabel* value, TQorLabel* caption, int x, int y) {
            MoveTo(caption, x, y);
            MoveTo(value, x, y + caption->Height() + 2);
            return std::pair(
                y + caption->Height() + value->Height() + 2, x + std::max(value->Width(), caption->Width()) + 10);
        });
}

void TKemDropLabels::HorzLeft(bool wrap)
{
    // The wrap test uses caption width plus value width plus the 2 gap, since the pair sits side
    // by side.
    HorzRows(
        wrap, [](TQorLabel* value, TQorLabel* caption) { return value->Width() + caption->Width() + 2; },
        [](TQorLabel* value, TQorLabel* caption, int x, int y) {
            caption->SetAlignHorizontal(laRight);
            MoveTo(caption, x, y);
            value->SetAlignHorizontal(laLeft);
            MoveTo(value, caption->Left() + caption->Width() + 2, y);
            return std::pair(Bottom(value), Right(value) + 10);
        });
}

void TKemDropLabels::VertNoText()
{
    int y = yDrop;
    for (TQorLabel* value : VarLabelList) {
        MoveTo(value, xDrop, y);
        y = Bottom(value) + 5;
    }
}

void TKemDropLabels::VertDiffBand()
{
    int y = yDrop;
    for (size_t i = 0; i < VarLabelList.size(); ++i) {
        MoveTo(VarLabelList[i], xDrop, y);
        MoveTo(TextLabelList[i], xDrop, y);
        y = Bottom(VarLabelList[i]) + 5;
    }
}

void TKemDropLabels::VertAbove()
{
    int y = yDrop;
    for (size_t i = 0; i < VarLabelList.size(); ++i) {
        TQorLabel* caption = TextLabelList[i];
        MoveTo(caption, xDrop, y);
        MoveTo(VarLabelList[i], xDrop, Bottom(caption) + 2);
        y = Bottom(VarLabelList[i]) + 5;
    }
}

void TKemDropLabels::VertLeft()
{
    int y = yDrop;
    for (size_t i = 0; i < VarLabelList.size(); ++i) {
        TQorLabel* value = VarLabelList[i];
        TQorLabel* caption = TextLabelList[i];
        value->SetAlignHorizontal(laLeft);
        MoveTo(value, xDrop, y);
        caption->SetAlignHorizontal(laRight);
        // The caption hangs left of xDrop, right-aligned so that its text ends 3 short of the
        // value.
        MoveTo(caption, xDrop - caption->Width() - 3, y);
        y = Bottom(value) + 5;
    }
}

// Asks only when there are at least two value labels and the last one ends past the page width.
// Cancel frees every label, Wrap lays the labels out again with wrapping, and Shrink narrows the
// values. Delete frees the labels after the last one that fits. With Ignore nothing changes.
bool TKemDropLabels::CheckWidth()
{
    const int width = FPage->PageWidth();
    if (VarLabelList.size() < 2 || Right(VarLabelList.back()) <= width)
        return false;
    TObjectPtr<TKemFastAskForm> ask(new TKemFastAskForm(Application));
    ask->ShowModal();
    if (ask->Canceled) {
        DeleteRest(VarLabelList, 0);
        DeleteRest(TextLabelList, 0);
        return false;
    }
    if (ask->Wrap->Checked()) {
        ArrangeHorz(true);
        return true;
    }
    if (ask->Shrink->Checked()) {
        ShrinkLabels();
        return false;
    }
    if (ask->Delete->Checked()) {
        // Example: with right edges 100, 250 and 400 and width 300, n goes from 2 to 1, so the
        // label at index 2 and its caption are freed.
        int n = int(VarLabelList.size()) - 1;
        while (n >= 0 && Right(VarLabelList[size_t(n)]) > width)
            --n;
        DeleteRest(VarLabelList, n + 1);
        DeleteRest(TextLabelList, n + 1);
    }
    return false;
}

void TKemDropLabels::ShrinkLabels()
{
    // Check labels stay out of the sum, so the excess is shared among the other values.
    int sum = 0;
    for (const TQorLabel* value : VarLabelList) {
        if (!dynamic_cast<const TQorCheckLabel*>(value))
            // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage): the list holds no null label.
            sum += value->Width();
    }
    const int excess = Right(VarLabelList.back()) - FPage->PageWidth();
    // With nothing but check labels there is no width to take the excess from.
    float factor = sum > 0 ? 1.0f - float(excess) / float(sum) : 1.0f;
    if (factor < 0.25f)
        factor = 0.0f;
    if (factor > 1.0f)
        factor = 1.0f;
    const int minimum = PPI() / 2;
    const bool leftCaptions = TextLabelBand && TextLabelBand == VarLabelBand && !TextAbove;
    int x = xDrop;
    // carry holds the width given out above the scaled sizes because of the minimum, and later
    // labels give it back. Example: with minimum 48, a scaled 30 becomes 48 with carry 18, and a
    // following scaled 100 becomes 82 with carry back to 0.
    int carry = 0;
    for (size_t i = 0; i < VarLabelList.size(); ++i) {
        TQorLabel* value = VarLabelList[i];
        if (TextLabelBand) {
            TQorLabel* caption = TextLabelList[i];
            // Captions keep their Top; only in the left-caption layout do they take room on the
            // line before their value.
            MoveTo(caption, x, caption->Top());
            if (leftCaptions)
                x += caption->Width() + 2;
        }
        const int scaled = int(std::trunc(double(value->Width()) * double(factor)));
        const int width = std::max(scaled - carry, minimum);
        value->SetBounds(x, value->Top(), width, value->Height());
        carry += width - scaled;
        x += width + 10;
    }
}

void TKemDropLabels::DeleteRest(std::vector<TQorLabel*>& list, int from)
{
    // A from of 0 empties the list, and a from outside the list leaves it as it is.
    if (from < 0 || from >= int(list.size()))
        return;
    // Freeing a label takes it off the lists: the list is cut first.
    const std::vector<TQorLabel*> rest(list.begin() + from, list.end());
    list.resize(size_t(from));
    for (TQorLabel* label : rest) {
        label->SetParent(nullptr);
        DestroyObject(label);
    }
}

void TKemDropLabels::AdjustBandHeight()
{
    // Grows a band to the lowest bottom of the labels from both lists that are parented to it. A
    // band is never made shorter, and when both lists share one band it is measured twice with the
    // same result.
    auto grow = [this](TQorBand* band) {
        int lowest = 0;
        for (const auto* list : {&VarLabelList, &TextLabelList}) {
            for (const TQorLabel* label : *list) {
                if (label->Parent() == band)
                    lowest = std::max(lowest, Bottom(label));
            }
        }
        if (lowest > band->Height())
            band->SetHeight(lowest);
    };
    if (TextLabelBand)
        grow(TextLabelBand);
    if (VarLabelBand)
        grow(VarLabelBand);
}

// One divider goes 4 left of each value label from the second on, so dividers fall between
// columns; only Left is set. In a shared band the divider moves to 4 left of the caption instead.
// With a separate caption band, a second divider goes into that band at the value's left.
void TKemDropLabels::CreateDividers()
{
    if (!Dividers)
        return;
    for (size_t i = 1; i < VarLabelList.size(); ++i) {
        TQorLabel* value = VarLabelList[i];
        auto* divider = new TQorVerticalDivider(FPage->Owner());
        Place(divider, VarLabelBand);
        VarDivList.push_back(divider);
        divider->SetLeft(value->Left() - 4);
        if (!TextLabelBand || i >= TextLabelList.size())
            continue;
        if (TextLabelBand == VarLabelBand) {
            divider->SetLeft(TextLabelList[i]->Left() - 4);
        } else {
            auto* second = new TQorVerticalDivider(FPage->Owner());
            Place(second, TextLabelBand);
            TextDivList.push_back(second);
            second->SetLeft(value->Left() - 4);
        }
    }
}
