// kemreport run FORM.dfm: runs a report of a form file.
#pragma once

#include <QStringList>

class QTextStream;
struct TCommandArguments;

inline constexpr const char* RunSynopsis = "kemreport run FORM.dfm [--report NAME] [--to preview|printer|file|pdf|rtf] "
                                           "[--printer NAME] [--output FILE] [--database FILE] [--prompt]";

// The options and flags of run (without their "--").
QStringList RunOptions();
QStringList RunFlags();

// Whether the arguments ask for windows: the viewer (--to preview, the default without
// --output and --printer) or the destination dialog (--prompt).
bool RunNeedsDisplay(const TCommandArguments& arguments);

// kemreport run FORM.dfm: reads the form file, runs its first report (or the one
// --report names) and sends it to the viewer, a printer, a page file, a PDF through
// the "PDF file" printer or an RTF file; --output names the file, the only place the
// run writes to. --database points the form's database component at another SQLite
// file; --prompt asks for the destination first. On success out says what went where
// ("3 pages to out/a.pdf"). progress: err is a terminal, which then shows the progress
// of the run. Answers the exit code: 2 with the usage for wrong arguments, 1 with one
// line naming the file and the cause when the run fails.
int RunCommand(const QStringList& arguments, QTextStream& out, QTextStream& err, bool progress = false);
