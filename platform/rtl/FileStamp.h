// What a file was when it was read or written, to tell later whether it changed.
#pragma once

#include <QByteArray>
#include <QString>

// Which file a name designated (a link itself, not what it points at) and a digest of
// the bytes it held, taken when those bytes were read or written.
class TFileStamp {
public:
    TFileStamp() = default;
    // The file at fileName now, holding bytes.
    static TFileStamp Of(const QString& fileName, const QByteArray& bytes);

    // The absolute name stamped; empty for no stamp.
    const QString& FileName() const { return FFileName; }
    // Whether another file, a link or other bytes are at the name now. Nothing there is
    // no change: saving loses nothing then.
    bool Changed() const;
    // Whether the name was a link when stamped and is that same link still: saving then
    // writes the file it points to.
    bool StillTheSameLink() const;

private:
    QString FFileName;
    quint64 FDevice = 0;
    quint64 FInode = 0;
    unsigned FType = 0;
    QByteArray FDigest;
};
