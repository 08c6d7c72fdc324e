#include "report/QorRep.h"

#include "report/QorRtf.h"

#include <algorithm>

namespace {

// Where a label's tab stop lies: its alignment point.
int TabPosition(const TQorLabel* label)
{
    switch (label->AlignHorizontal()) {
    case laCenter:
        return label->Left() + label->Width() / 2;
    case laRight:
        return label->Left() + label->Width();
    case laLeft:
        break;
    }
    return label->Left();
}

int LastRow(const std::vector<TQorLabel*>& labels)
{
    int row = 0;
    for (const TQorLabel* label : labels)
        row = std::max(row, label->Row());
    return row;
}

} // namespace

void TQorBand::PrintRtf(TQorPage* page, TQorRtfFile* rtf)
{
    if (!GetPrintOk()) {
        FEndPrint = true;
        return;
    }
    std::vector<TQorLabel*> labels = FLabels ? *FLabels : std::vector<TQorLabel*>{};
    for (TQorLabel* label : labels)
        label->StartPrint();
    std::stable_sort(labels.begin(), labels.end(),
        [](const TQorLabel* a, const TQorLabel* b) { return TabPosition(a) < TabPosition(b); });

    BeforePrint();
    FBandState.Include(bsPrinting);
    rtf->SetBorderType(FBorderType == btUnderLine ? rbtBottom : rbtBox);
    if (FBorderType != btNone)
        rtf->StartBorder();
    const int lastRow = LastRow(labels);
    for (int row = 0;; ++row) {
        // Only the band's first paragraph starts the new page.
        rtf->SetPageBreak(row == 0 && FNewPage && !page->IsFirstNewPage());
        rtf->ParagraphDefault();
        rtf->SetPageBreak(false);
        for (TQorLabel* label : labels)
            label->PrintTab(page, rtf, row);
        const qsizetype before = rtf->Stream().size();
        for (TQorLabel* label : labels)
            label->PrintRtf(page, rtf, row);
        const bool wrote = rtf->Stream().size() != before;
        if (Height() > 0)
            rtf->NewParagraph();
        if (std::all_of(labels.begin(), labels.end(), [](const TQorLabel* l) { return l->EndPrint(); }))
            break;
        // Past every label's row a row that writes nothing means that the labels left
        // (a row no row reaches) will never end.
        if (row >= lastRow && !wrote)
            break;
    }
    if (FBorderType != btNone)
        rtf->EndBorder();
    FBandState.Exclude(bsPrinting);
    AfterPrint();
    FEndPrint = true;
}
