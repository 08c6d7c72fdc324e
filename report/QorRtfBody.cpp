// The RTF document of a run: the body written to memory and a temporary file.
#include "report/QorRtf_p.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/NewFiles.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SystemFileNames.h"
#include "platform/rtl/SystemReason.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace {

// The body kept in memory before it goes to the file: bands write a few words at a time.
constexpr qsizetype BodyMemory = 1 << 20;
constexpr qsizetype CopyPiece = 1 << 16;

// A file without a name where the file system has them; elsewhere a named one whose name is
// removed as soon as it is open.
int CreateUnnamed(const QString& target)
{
    QByteArray name = SystemFileName(target + QStringLiteral(".XXXXXX"));
    const int handle = CreateNewFile(SystemFileName(QFileInfo(target).absolutePath()), name);
    if (handle >= 0 && !name.isEmpty() && ::unlink(name.constData()) != 0) {
        const int error = errno;
        ::close(handle);
        ::unlink(name.constData());
        errno = error;
        return -1;
    }
    return handle;
}

} // namespace

TQorRtfFile::TBodyFile::TBodyFile(const QString& target)
    : Target(QFileInfo(target).absoluteFilePath()),
      Handle(CreateUnnamed(Target))
{
    if (Handle < 0)
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(Target, SystemReason(errno)));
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
                QStringLiteral("Cannot write file \"%1\". %2").arg(Target, SystemReason(written < 0 ? errno : ENOSPC)));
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
                QStringLiteral("Cannot write file \"%1\". %2").arg(Target, SystemReason(read < 0 ? errno : EIO)));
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
