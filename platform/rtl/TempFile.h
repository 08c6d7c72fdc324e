#pragma once

#include "platform/rtl/Streams.h"

#include <QString>

// The user's temporary directory: TMPDIR when set, else /tmp.
QString TempDirectory();

// A new unique file (mode 0600) in the temporary directory whose name begins with
// prefix, held open and deleted when the object goes. Raises EFCreateError.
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
    THandleStream FStream;
};

// Creates a new unique, empty file as TTempFile does, closes it and answers its full
// name; the caller deletes it.
QString CreateTempFile(const QString& prefix);
