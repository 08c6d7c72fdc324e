#include "report/QorCtrl.h"

#include "platform/graphics/Font.h"
#include "platform/rtl/Numbers.h"
#include "report/QorRep.h"
#include "report/QorRtf.h"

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
    int position = Left();
    TQorTabAlignment alignment = TQorTabAlignment::taLeft;
    switch (FHorizontalAlign) {
    case laCenter:
        position = Left() + Width() / 2;
        alignment = TQorTabAlignment::taCenter;
        break;
    case laRight:
        position = Left() + Width();
        alignment = TQorTabAlignment::taRight;
        break;
    case laLeft:
        break;
    }
    rtf->DefineTab(int(Round(double(position) / page->PixelsPerInch() * 1440)), alignment);
}
