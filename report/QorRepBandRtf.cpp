// The report model: writing a band into the RTF document.
#include "report/QorRep.h"

#include "report/QorRep_p.h"
#include "report/QorRtf.h"

#include <algorithm>

namespace {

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
    std::vector<TQorLabel*> labels = LabelSnapshot();
    ForEachLabel(labels, [](TQorLabel* label) { label->StartPrint(); });
    labels = LabelSnapshot();
    std::stable_sort(labels.begin(), labels.end(),
        [](const TQorLabel* a, const TQorLabel* b) { return QorTabPosition(a) < QorTabPosition(b); });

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
        ForEachLabel(labels, [&](TQorLabel* label) { label->PrintTab(page, rtf, row); });
        const qint64 before = rtf->BodySize();
        ForEachLabel(labels, [&](TQorLabel* label) { label->PrintRtf(page, rtf, row); });
        const bool wrote = rtf->BodySize() != before;
        if (Height() > 0)
            rtf->NewParagraph();
        if (AllLabelsEnded())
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
