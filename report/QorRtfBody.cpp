// The RTF document of a run: the body written to memory and a temporary file.
#include "report/QorRtf_p.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SystemFileNames.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The body kept in memory before it goes to the file: bands write a few words at a time.
constexpr qsizetype BodyMemory = 1 << 20;
constexpr qsizetype CopyPiece = 1 << 16;

QString Reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// An unnamed file where the file system has them; elsewhere a named one whose name is
// removed as soon as it is open.
int CreateUnnamed(const QString& target)
{
    const QByteArray folder = SystemFileName(QFileInfo(target).absolutePath());
    const int handle = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (handle >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return handle;
    QByteArray path = SystemFileName(target + QStringLiteral(".XXXXXX"));
    const int named = ::mkostemp(path.data(), O_CLOEXEC);
    if (named >= 0 && ::unlink(path.constData()) != 0) {
        const int error = errno;
        ::close(named);
        ::unlink(path.constData());
        errno = error;
        return -1;
    }
    return named;
}

} // namespace

TQorRtfFile::TBodyFile::TBodyFile(const QString& target)
    : Target(QFileInfo(target).absoluteFilePath()),
      Handle(CreateUnnamed(Target))
{
    if (Handle < 0)
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(Target, Reason(errno)));
}

TQorRtfFile::TBodyFile::~TBodyFile() { ::close(Handle); }

void TQorRtfFile::TBodyFile::Write(const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(Handle, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw EWriteError(
                QStringLiteral("Cannot write file \"%1\". %2").arg(Target, Reason(written < 0 ? errno : ENOSPC)));
        data += written;
        left -= written;
        Size += written;
    }
}

void TQorRtfFile::TBodyFile::CopyTo(TStream& stream) const
{
    QByteArray piece(CopyPiece, Qt::Uninitialized);
    for (qint64 at = 0; at < Size;) {
        const ssize_t read = ::pread(Handle, piece.data(), size_t(std::min<qint64>(CopyPiece, Size - at)), at);
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            throw EWriteError(
                QStringLiteral("Cannot write file \"%1\". %2").arg(Target, Reason(read < 0 ? errno : EIO)));
        stream.WriteBuffer(piece.constData(), read);
        at += read;
    }
}

QByteArray TQorRtfFile::TBodyFile::ReadAll() const
{
    TBytesStream bytes;
    CopyTo(bytes);
    return bytes.Bytes();
}

void TQorRtfFile::KeepBodySmall()
{
    if (FStream.size() < BodyMemory)
        return;
    if (!FBodyFile)
        FBodyFile = std::make_unique<TBodyFile>(FFileName);
    FBodyFile->Write(FStream);
    FStream.truncate(0);
}

QByteArray TQorRtfFile::Stream() const { return FBodyFile ? FBodyFile->ReadAll() + FStream : FStream; }

qint64 TQorRtfFile::BodySize() const { return (FBodyFile ? FBodyFile->Size : 0) + FStream.size(); }

void TQorRtfFile::WriteBody(TStream& stream) const
{
    if (FBodyFile)
        FBodyFile->CopyTo(stream);
    stream.WriteBuffer(FStream.constData(), FStream.size());
}
