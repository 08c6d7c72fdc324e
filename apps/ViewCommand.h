#pragma once

#include <QStringList>

class QTextStream;

// kemreport view FILE.kem: shows the page file in the viewer until its window closes.
// Answers the exit code; a missing argument or a bad file prints a message to err and
// answers 1 (2 for the usage).
int ViewCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);
