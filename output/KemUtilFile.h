#pragma once

#include <QString>

// One-call entry points for applications on saved page files.

// Prints every page of a saved page file on the current printer with the file's own
// per-page settings, copies and collation. Loading errors propagate; a failure to end
// the printer document, which the printing sink keeps as text, is raised as EPrinter.
void KemFilePrint(const QString& fileName);
