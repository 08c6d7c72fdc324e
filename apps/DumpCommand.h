// kemreport dump FILE.kem: a page file's header, printer setup, objects and records as text.
#pragma once

#include <QStringList>

class QTextStream;

// kemreport dump FILE.kem: the page file's header, printer setup, object table and
// records as text, one line a record. Answers the exit code; a bad file prints the
// reader's message to err and answers 1.
int DumpCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);
