#pragma once

#include <QStringList>

class QTextStream;

// kemreport print FILE.kem [--printer NAME] [--output FILE.pdf]: prints a page file with
// its own per-page settings on the default printer, on the named one, or with --output
// on the built-in "PDF file" printer into that file. Answers the exit code: 2 for wrong
// arguments, 1 with the message on err when printing fails.
int PrintCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);
