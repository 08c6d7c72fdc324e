// Labels: writing a label into the RTF document.
#include "report/QorCtrl.h"

#include "platform/graphics/Font.h"
#include "platform/rtl/Numbers.h"
#include "report/QorCtrl_p.h"
#include "report/QorRep.h"
#include "report/QorRep_p.h"
#include "report/QorRtf.h"

// The tab stop sits at the label's left edge, its centre or its right edge, following its
// horizontal alignment.
int QorTabPosition(const TQorLabel* label)
{
    switch (label->AlignHorizontal()) {
    case laCenter: return label->Left() + label->Width() / 2;
    case laRight: return label->Left() + label->Width();
    case laLeft: break;
    }
    return label->Left();
}

TQorTabAlignment QorTabAlignment(TQorHorizontalAlign align)
{
    switch (align) {
    case laCenter: return TQorTabAlignment::taCenter;
    case laRight: return TQorTabAlignment::taRight;
    case laLeft: break;
    }
    return TQorTabAlignment::taLeft;
}

// Example: 48 pixels at 96 per inch are 0.5 inch, which gives 720 twips.
int QorTwips(int pixels, int pixelsPerInch) { return int(Round(double(pixels) / pixelsPerInch * 1440)); }

void QorRtfTabText(TQorRtfFile* rtf, const TFont* font, const QString& text)
{
    // The tab in front of the text is never underlined.
    TFont plain;
    plain.Assign(font);
    // The underline is taken off a copy, so the caller's font keeps its style for the text itself.
    plain.SetStyle(plain.Style() - TFontStyles{fsUnderline});
    rtf->SetFont(&plain);
    rtf->Tab();
    rtf->SetFont(font);
    rtf->TextOut(text);
}

// Text is written only on the label's row. A label with RtfPrint off ends at once, and one waiting
// for a later row stays unended.
void TQorLabel::PrintRtf(TQorPage*, TQorRtfFile* rtf, int printRow)
{
    if (!PrintOk())
        return;
    if (!FRtfPrint) {
        FEndPrint = true;
        return;
    }
    if (printRow != FRow)
        return;
    BeforePrint();
    QorRtfTabText(rtf, Font(), DataNow());
    AfterPrint();
    FEndPrint = true;
}

void TQorLabel::PrintTab(TQorPage* page, TQorRtfFile* rtf, int printRow)
{
    if (!PrintOk() || printRow != FRow || !FRtfPrint)
        return;
    // Defines the tab at the label's anchor, converted to twips at the page's resolution.
    rtf->DefineTab(QorTwips(QorTabPosition(this), page->PixelsPerInch()), QorTabAlignment(FHorizontalAlign));
}
