#pragma once

#include <QStringList>

class QTextStream;

inline constexpr const char* PrintSynopsis = "kemreport print FILE.kem [--printer NAME] [--output FILE.pdf]";

// kemreport print FILE.kem [--printer NAME] [--output FILE.pdf]: prints a page file with
// its own per-page settings on the default printer, on the named one, or with --output
// on the built-in "PDF file" printer into that file. "PDF file" writes only with
// --output, replacing a file of that name. On success out says what went where ("3 pages
// to out/a.pdf"). Answers the exit code: 2 for wrong arguments, 1 with the message on
// err when printing fails.
int PrintCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);
