#include "report/QorCtrl.h"

#include "platform/graphics/Font.h"
#include "platform/rtl/Numbers.h"
#include "report/QorRep.h"
#include "report/QorRep_p.h"
#include "report/QorRtf.h"

int QorTabPosition(const TQorLabel* label)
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
    // The tab in front of the text is never underlined.
    TFont plain;
    plain.Assign(Font());
    plain.SetStyle(plain.Style() - TFontStyles{fsUnderline});
    rtf->SetFont(&plain);
    rtf->Tab();
    rtf->SetFont(Font());
    rtf->TextOut(DataNow());
    AfterPrint();
    FEndPrint = true;
}

void TQorLabel::PrintTab(TQorPage* page, TQorRtfFile* rtf, int printRow)
{
    if (!PrintOk() || printRow != FRow || !FRtfPrint)
        return;
    TQorTabAlignment alignment = TQorTabAlignment::taLeft;
    if (FHorizontalAlign == laCenter)
        alignment = TQorTabAlignment::taCenter;
    else if (FHorizontalAlign == laRight)
        alignment = TQorTabAlignment::taRight;
    rtf->DefineTab(int(Round(double(QorTabPosition(this)) / page->PixelsPerInch() * 1440)), alignment);
}
