// The progress of a run on a terminal.
#include "apps/RunProgress.h"

#include <QTextStream>

// Builds a line such as "pass 2 of 3, printing page 12 (40%)": the percentage is cut to a whole
// number, "printing " goes before the page part, and the pass part goes in front last so that it
// leads. A report with one pass, or no report, shows no pass.
QString TRunProgress::Text(const TQorPage* page, TQorStatus status)
{
    QString text = QStringLiteral("page %1 (%2%)").arg(page->PageNumber()).arg(int(page->PercentDone()));
    if (status == ssPrinting)
        text.prepend(QStringLiteral("printing "));
    if (const TQorReport* report = page->Report(); report && report->PassCount() > 1)
        text.prepend(QStringLiteral("pass %1 of %2, ").arg(report->Pass()).arg(report->PassCount()));
    return text;
}

void TRunProgress::Update(const TQorPage* page, TQorStatus status)
{
    if (!FTerminal)
        return;
    const QString text = Text(page, status);
    // The same text as the line already shown is not written again, so repeated updates for an
    // unchanged state cost nothing.
    if (text == FShown)
        return;
    // Erases the rest of a longer line shown before.
    *FTerminal << '\r' << text << "\x1b[K";
    FTerminal->flush();
    FShown = text;
}

void TRunProgress::Clear()
{
    // With nothing shown there is no line to erase.
    if (!FTerminal || FShown.isEmpty())
        return;
    *FTerminal << "\r\x1b[K";
    FTerminal->flush();
    FShown.clear();
}
