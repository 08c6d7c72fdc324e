// Labels: printing the text of a label.
#include "report/QorCtrl.h"

#include "output/KemOut.h"
#include "report/QorCtrl_p.h"
#include "report/QorRep.h"
#include "report/QorRep_p.h"
#include "report/QorVar.h"

#include <QScopeGuard>

// Counts as a repeat only when both the current and the last data exist and give the same text, so
// a null on either side always lets the value print.
bool TQorTVLabel::IsRepeat() const
{
    TQorData* now = FVariable->DataNow();
    const TQorData* last = FVariable->DataLast();
    return now && last && now->AsString() == last->AsString();
}

// Uses the variable's display text only when FUseDisplayText is set and the variable is a
// TQorDBVar; otherwise, and also with no variable at all, where the cast yields null, it falls
// back to DataNow.
QString TQorTVLabel::PrintedText()
{
    auto* dbVar = FUseDisplayText ? dynamic_cast<TQorDBVar*>(FVariable) : nullptr;
    return dbVar ? dbVar->DisplayText() : DataNow();
}

void TQorTVLabel::PrintLabel(TKemCanvas* canvas, const TRect& rect, int space)
{
    // The memo passes false as the last argument of PrintMemo, while PrintHeight passes
    // QorAtPageTop there.
    if (IsMemo()) {
        PrintMemo(canvas, rect, space, false);
        return;
    }
    // An unbound label and a bound but inactive variable both print DataNow directly, so only an
    // active variable can be dropped as a repeat.
    if (!FVariable) {
        PrintText(canvas, rect, DataNow());
        return;
    }
    // While painting, the variable is initialized on demand so that Active can be read below.
    if (Painting() && !FVariable->Initialized())
        FVariable->Initialize();
    if (!FVariable->Active()) {
        PrintText(canvas, rect, DataNow());
        return;
    }
    // A repeated value leaves no trace: no background, text or border.
    if (FSuppressRepeats && IsRepeat())
        return;
    PrintText(canvas, rect, PrintedText());
}

void TQorTVLabel::StartPrint()
{
    // QorBeginLabelPrint has already ended the label when it refuses, so the row and first-time
    // state stay as they were.
    if (!QorBeginLabelPrint(this))
        return;
    // Resetting the row and the first-time flag makes the next PrintHeight take its first-chunk
    // branch.
    FDataRow = 0;
    SetFirstTime(true);
    // Only a memo reads its wrapped lines; a one-line label prints the same without them.
    if (IsMemo())
        UpdateMemo();
}

void TQorTVLabel::Print(TQorPage* page, int space)
{
    SetEndPrint(false);
    // The guard sets EndPrint again on every exit, including the PrintOk refusal and an exception.
    auto ended = qScopeGuard([this] { SetEndPrint(true); });
    if (!PrintOk())
        return;
    TKemCanvas* canvas = QorPrintCanvas(page, this);
    BeforePrint();
    FDataRow = 0;
    SetFirstTime(true);
    // A memo is given the space left below its own top offset: with space 100 and Top 20 it gets
    // 80.
    PrintLabel(canvas, Bounds(page->XPos() + Left(), page->YPos() + Top(), Width(), Height()),
        IsMemo() ? space - Top() : space);
    AfterPrint();
}

// Reports the height the label would take without printing anything: 0 when it does not print, Top
// plus Height for one line, and SpendMemo's result for a memo.
int TQorTVLabel::SpendHeight(TQorPage* page, int space)
{
    if (!PrintOk())
        return 0;
    return IsMemo() ? SpendMemo(page, space) : Top() + Height();
}

int TQorTVLabel::PrintHeight(TQorPage* page, int space, int)
{
    if (!PrintOk()) {
        SetEndPrint(true);
        return 0;
    }
    // Clearing the first-time flag on every return makes each later call for the same label
    // continue the memo instead of restarting it.
    auto chunked = qScopeGuard([this] { SetFirstTime(false); });
    if (!IsMemo()) {
        Print(page, space);
        return Top() + Height();
    }
    TKemCanvas* canvas = QorPrintCanvas(page, this);
    int used;
    if (FirstTime()) {
        BeforePrint();
        used = Top()
            + PrintMemo(canvas, Bounds(page->XPos() + Left(), page->YPos() + Top(), Width(), Height()), space - Top(),
                QorAtPageTop(page));
    } else {
        // A continued chunk starts one pixel below the band's new top.
        used = PrintMemo(
            canvas, Bounds(page->XPos() + Left(), page->YPos() + 1, Width(), Height()), space, QorAtPageTop(page));
    }
    // AfterPrint runs only once EndPrint is set, so it pairs with the single BeforePrint of the
    // first chunk.
    if (EndPrint())
        AfterPrint();
    return used;
}

void TQorTVLabel::Paint()
{
    // Painting resets the same state as StartPrint, so it does not depend on where an earlier
    // print run stopped.
    FDataRow = 0;
    SetFirstTime(true);
    TQorLabel::Paint();
}
