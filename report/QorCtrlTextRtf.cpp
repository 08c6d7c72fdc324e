// Labels: writing the text of a label into the RTF document.
#include "report/QorCtrl.h"

#include "output/KemMemoU.h"
#include "report/QorCtrl_p.h"
#include "report/QorRep.h"
#include "report/QorRtf.h"

// A memo label writes its wrapped line k in row Row + k, each tab-separated part behind
// a tab stop of its own.

void TQorTVLabel::PrintTab(TQorPage* page, TQorRtfFile* rtf, int printRow)
{
    if (!RtfPrint() || !PrintOk() || printRow < Row())
        return;
    if (!IsMemo()) {
        TQorLabel::PrintTab(page, rtf, printRow);
        return;
    }
    UpdateMemo();
    TKemMemo& memo = *FKemMemo;
    const int line = printRow - Row();
    if (line >= memo.MemoLines())
        return;
    memo.ParseString(memo.MemoStrings()->Strings(line));
    TList& parts = *memo.Parts();
    const TQorTabAlignment alignment = QorTabAlignment(AlignHorizontal());
    for (int i = 0; i < parts.Count(); ++i) {
        const auto* part = static_cast<TKemTabStringPos*>(parts.Items(i));
        int x;
        switch (AlignHorizontal()) {
        case laCenter:
            x = parts.Count() == 1 ? Left() + Width() / 2 : Left() + BorderMargin() + part->Pos + part->Width / 2;
            break;
        case laRight:
            x = i == parts.Count() - 1 ? XPos() - BorderMargin()
                                       : XPos() - BorderMargin() - Width() + part->Pos + part->Width;
            break;
        case laLeft:
        default: x = XPos() + BorderMargin() + part->Pos; break;
        }
        rtf->DefineTab(QorTwips(x, PixelsPerInch()), alignment);
    }
}

void TQorTVLabel::PrintRtf(TQorPage*, TQorRtfFile* rtf, int printRow)
{
    if (!RtfPrint() || !PrintOk())
        return;
    if (!IsMemo()) {
        if (printRow != Row())
            return;
        BeforePrint();
        QorRtfTabText(rtf, Font(), PrintedText());
        AfterPrint();
        SetEndPrint(true);
        return;
    }
    UpdateMemo();
    TKemMemo& memo = *FKemMemo;
    if (memo.MemoLines() == 0) {
        SetEndPrint(true);
        return;
    }
    const int line = printRow - Row();
    if (line < 0 || line >= memo.MemoLines())
        return;
    BeforePrint();
    memo.ParseString(memo.MemoStrings()->Strings(line));
    TList& parts = *memo.Parts();
    for (int i = 0; i < parts.Count(); ++i)
        QorRtfTabText(rtf, Font(), static_cast<TKemTabStringPos*>(parts.Items(i))->Text);
    // A blank line between paragraphs still fills its row: the band goes on to the
    // lines after it.
    if (parts.Count() == 0)
        QorRtfTabText(rtf, Font(), QString());
    AfterPrint();
    if (line == memo.MemoLines() - 1)
        SetEndPrint(true);
}
