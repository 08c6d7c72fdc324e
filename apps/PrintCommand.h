// kemreport print FILE.kem: prints a page file with its own page settings.
#pragma once

#include <QStringList>

#include <optional>

class QTextStream;
struct TCommandArguments;

inline constexpr const char* PrintSynopsis = "kemreport print FILE.kem [--printer NAME] [--output FILE.pdf]";

// kemreport print FILE.kem [--printer NAME] [--output FILE.pdf]: prints a page file with
// its own per-page settings on the default printer, on the named one, or with --output
// on the built-in "PDF file" printer into that file. "PDF file" writes only with
// --output, replacing a file of that name. On success out says what went where ("3 pages
// to out/a.pdf"; err does where the output is standard output). Answers the exit code:
// 2 for wrong arguments, 1 with the message on err when printing fails.
int PrintCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

// Selects the printer that --printer and --output ask for, as print does (raising
// EPrinter for a printer that is not there, or for "PDF file" without --output);
// answers where the pages go, for the message of success.
QString SelectPrinter(const TCommandArguments& arguments);
// What was printed where: "3 pages to out/a.pdf", "1 page, 2 copies, to Office".
QString PrintedText(int pages, int copies, const QString& where);
// Where a command says what it made: standard error when output, the file it wrote,
// means standard output, else out.
QTextStream& MadeStream(const std::optional<QString>& output, QTextStream& out, QTextStream& err);
