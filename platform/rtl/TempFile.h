// Unique temporary files (mode 0600), held open.
#pragma once

#include "platform/rtl/Streams.h"

#include <QString>

// The user's temporary directory: TMPDIR when set, else /tmp.
QString TempDirectory();

// A new unique file (mode 0600) in the temporary directory whose name begins with
// prefix, held open. Its name is removed as soon as it is made, so that the file goes
// with its descriptor however the process ends; Name is what it was called. Raises
// EFCreateError; a failing write raises EWriteError "Cannot write a temporary file in
// "DIR": cause".
class TTempFile {
public:
    explicit TTempFile(const QString& prefix);
    TTempFile(const TTempFile&) = delete;
    TTempFile& operator=(const TTempFile&) = delete;
    ~TTempFile();

    const QString& Name() const { return FName; }
    int Handle() const { return FStream.Handle(); }
    TStream& Stream() { return FStream; }

private:
    QString FName;
    TCheckedHandleStream FStream;
    bool FNamed = false; // the name could not be removed at once
};

// Creates a new unique, empty file as TTempFile does, closes it and answers its full
// name; the caller deletes it.
QString CreateTempFile(const QString& prefix);
