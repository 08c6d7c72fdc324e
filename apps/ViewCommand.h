// kemreport view FILE.kem: opens a page file in the viewer window.
#pragma once

#include <QStringList>

class QTextStream;

inline constexpr const char* ViewSynopsis = "kemreport view FILE.kem";

// kemreport view FILE.kem: shows the page file in the viewer until its window closes.
// Answers the exit code; a bad file prints a message naming it to err and answers 1,
// wrong arguments answer 2 with the usage.
int ViewCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);
