// A new file that takes the place of an output file only once it is whole.
#pragma once

#include "platform/rtl/Streams.h"

#include <QByteArray>
#include <QString>

#include <memory>

// The new contents of fileName, written into a file of the same folder that has no name
// where the file system allows (else one named as TemporaryPrefix says) and renamed onto
// fileName by Commit once written, synced and closed, after which the folder is synced:
// any failure before the rename leaves the file that was there untouched and no new name
// behind. The new file takes the mode of the file it replaces and its group where the
// user may set it; a new name gets rw-rw-rw- less the umask. A regular file the user may
// not write is refused. A link at fileName is replaced, never written through, unless
// links is WriteThroughLink: then the file the link points to is replaced. A device or
// pipe there (or reached through a link) is written as it is, and so is an open
// descriptor that the name means (/dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N).
// Failures raise EFCreateError (opening) or EWriteError, with the message
// Cannot write "FILE": cause.
// Whether fileName means an open descriptor that writes where standard output does, so
// that what a program says there would mix with the output.
bool IsStandardOutput(const QString& fileName);

class TReplacementFile {
public:
    enum TLinks { ReplaceLink, WriteThroughLink };

    explicit TReplacementFile(const QString& fileName, TLinks links = ReplaceLink);
    TReplacementFile(const TReplacementFile&) = delete;
    TReplacementFile& operator=(const TReplacementFile&) = delete;
    // Drops what was written unless committed.
    ~TReplacementFile();

    // The absolute name of the file replaced.
    const QString& FileName() const { return FTarget; }
    TStream& Stream() { return *FStream; }
    // Whether the stream takes a seek to where it began: a pipe, or a descriptor that
    // appends or stands past its file's start, does not.
    bool Seekable() const;
    void Commit();

private:
    void MakeStream();
    void FollowLinks();
    void OpenInPlace(int handle);
    void OpenReplacement();
    void NameNewFile();
    void CopyToNamed();
    void Finish(int handle) const;
    void PutInPlace();
    [[noreturn]] void Fail(int error) const;
    void Discard();

    QString FTarget;
    QByteArray FPath; // the file replaced: FTarget, or the file a link there points to
    int FHandle = -1;
    bool FInPlace = false;
    bool FReplaces = false; // a regular file is at FPath
    unsigned FMode = 0;
    unsigned FGroup = 0;
    QByteArray FName; // the new file's name while it has one
    std::unique_ptr<TCheckedHandleStream> FStream;
};
