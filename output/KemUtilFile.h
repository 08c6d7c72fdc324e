// One-call entry points for applications on saved page files.
#pragma once

#include <QString>

#include <functional>

class TStream;

// One-call entry points for applications on saved page files.

// Prints every page of a saved page file on the current printer with the file's own
// per-page settings, copies and collation. Loading errors propagate, a fault of the file
// as EKemFileError naming it; a failure to end the printer document, which the printing
// sink keeps as text, is raised as EPrinter.
void KemFilePrint(const QString& fileName);

// Writes a file through write into a TReplacementFile of fileName and puts it in place
// only when write returns: a failure part way leaves the file that was there untouched
// and no temporary file behind. A link at fileName is replaced, a device or pipe written
// as it is; where that cannot seek, write writes to a temporary file without a name,
// which goes to fileName once whole, so that a failure sends nothing. Raises EFCreateError or EWriteError with the
// message Cannot write "FILE": cause.
void KemReplaceFile(const QString& fileName, const std::function<void(TStream&)>& write);
