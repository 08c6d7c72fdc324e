// Lines up the labels selected in the form designer.
#include "designer/KemAlign.h"

#include "report/QorCtrl.h"
#include "report/QorRep.h"

#include "platform/ide/DesignIntf.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

namespace {

// The selected labels of page, in selection order.
std::vector<TQorLabel*> SelectedLabels(const IDesigner& designer, const TQorPage* page)
{
    // Every item of the designer's selection is checked, so bands, other components and labels on
    // another page's bands are dropped, while the order of the selection is kept.
    auto selection = CreateSelectionList();
    designer.GetSelections(*selection);
    std::vector<TQorLabel*> labels;
    for (TPersistent* item : selection->List()) {
        auto* label = dynamic_cast<TQorLabel*>(item);
        if (label && label->Band() && label->Band()->Parent() == page)
            labels.push_back(label);
    }
    return labels;
}

} // namespace

void KemAlignLabel(TQorPage* page, int mode)
{
    auto* form = page ? dynamic_cast<TCustomForm*>(page->Owner()) : nullptr;
    auto* designer = form ? dynamic_cast<IDesigner*>(form->Designer()) : nullptr;
    if (!designer)
        return;
    // An out-of-range mode is treated as 0, so the switch below only ever sees 0 to 3.
    if (mode < 0 || mode > 3)
        mode = 0;
    const std::vector<TQorLabel*> labels = SelectedLabels(*designer, page);

    // The x that each label's Left plus its offset is set to; for modes 0 to 2 it stays unset
    // until the first label, which therefore keeps its place while the others line up with it.
    std::optional<int> reference;
    if (mode == 3) {
        int lowest = INT_MAX;
        int highest = INT_MIN;
        for (const TQorLabel* label : labels) {
            lowest = std::min(lowest, label->Left());
            highest = std::max(highest, label->Left() + label->Width());
        }
        if (!labels.empty())
            reference = page->PageWidth() / 2 - ((highest - lowest) / 2 + lowest);
    }
    for (TQorLabel* label : labels) {
        int offset = 0;
        switch (mode) {
        // For example, if the first label has Left 50 and Width 100, the reference is 100, and a
        // later label of width 40 gets Left 80.
        case 1: offset = label->Width() / 2; break;
        case 2: offset = label->Width(); break;
        case 3: offset = -label->Left(); break;
        default: break;
        }
        if (!reference)
            reference = label->Left() + offset;
        label->SetLeft(*reference - offset);
    }
    // Reported even when no label was moved.
    designer->Modified();
}
