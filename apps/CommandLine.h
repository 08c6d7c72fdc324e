// The kemreport command line.
#pragma once

#include <QStringList>

class QTextStream;

// The kemreport command line: "--help" or "-h" and "--version" alone, or a command and
// its arguments; "COMMAND --help" shows that command's usage. Help and the version go
// to out and answer 0; a wrong command or argument is named on err with the usage and
// answers 2. Without a display (headless) a command that shows windows says that it
// needs one and answers 1. errTerminal: err is a terminal, on which a long run shows
// its progress.
int RunCommandLine(
    const QStringList& arguments, QTextStream& out, QTextStream& err, bool headless, bool errTerminal = false);
