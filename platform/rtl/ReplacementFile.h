// A new file that takes the place of an output file only once it is whole.
#pragma once

#include "platform/rtl/Streams.h"

#include <QByteArray>
#include <QString>

#include <memory>

// The new contents of fileName, written into a file of the same folder that has no name
// where the file system allows (else "NAME.~PID.XXXXXX") and renamed onto fileName by
// Commit once written, synced and closed: any failure before leaves the file that was
// there untouched and no new name behind. A link at fileName is replaced, never written
// through; a device or pipe there (or reached through a link) is written as it is.
// Named temporaries of fileName that a killed process left are removed when the next one
// is made. Failures raise EFCreateError (opening) or EWriteError, with the message
// Cannot write "FILE": cause.
class TReplacementFile {
public:
    explicit TReplacementFile(const QString& fileName);
    TReplacementFile(const TReplacementFile&) = delete;
    TReplacementFile& operator=(const TReplacementFile&) = delete;
    // Drops what was written unless committed.
    ~TReplacementFile();

    // The absolute name of the file replaced.
    const QString& FileName() const { return FTarget; }
    TStream& Stream() { return *FStream; }
    void Commit();

private:
    [[noreturn]] void Fail(int error) const;
    void Discard();

    QString FTarget;
    int FHandle = -1;
    bool FInPlace = false;
    QByteArray FName; // the new file's name while it has one
    std::unique_ptr<TCheckedHandleStream> FStream;
};
