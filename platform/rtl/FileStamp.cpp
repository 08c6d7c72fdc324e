// What a file was when it was read or written, to tell later whether it changed.
#include "platform/rtl/FileStamp.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Digest(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

// The bytes of the regular file at path, through a link; false for anything else, so
// that a pipe put there is never waited on.
bool ReadRegular(const QByteArray& path, QByteArray& bytes)
{
    const int handle = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0)
        return false;
    QFile file;
    struct stat st {};
    const bool read = ::fstat(handle, &st) == 0 && S_ISREG(st.st_mode)
        && file.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    if (!read) {
        ::close(handle);
        return false;
    }
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

} // namespace

TFileStamp TFileStamp::Of(const QString& fileName, const QByteArray& bytes)
{
    TFileStamp stamp;
    stamp.FFileName = QFileInfo(fileName).absoluteFilePath();
    struct stat st {};
    if (::lstat(QFile::encodeName(stamp.FFileName).constData(), &st) == 0) {
        stamp.FDevice = st.st_dev;
        stamp.FInode = st.st_ino;
        stamp.FType = st.st_mode & S_IFMT;
    }
    stamp.FDigest = Digest(bytes);
    return stamp;
}

bool TFileStamp::StillTheSameLink() const
{
    struct stat st {};
    return FType == S_IFLNK && ::lstat(QFile::encodeName(FFileName).constData(), &st) == 0 && S_ISLNK(st.st_mode)
        && st.st_dev == FDevice && st.st_ino == FInode;
}

bool TFileStamp::Changed() const
{
    if (FFileName.isEmpty())
        return false;
    const QByteArray path = QFile::encodeName(FFileName);
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return false;
    if (st.st_dev != FDevice || st.st_ino != FInode || (st.st_mode & S_IFMT) != FType)
        return true;
    QByteArray bytes;
    return !ReadRegular(path, bytes) || Digest(bytes) != FDigest;
}
