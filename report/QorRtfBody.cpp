// The RTF document of a run: the body written to memory and a temporary file.
#include "report/QorRtf_p.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// The body kept in memory before it goes to the file: bands write a few words at a time.
constexpr qsizetype BodyMemory = 1 << 20;
constexpr qsizetype CopyPiece = 1 << 16;

QString Reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

TQorRtfFile::TBodyFile::TBodyFile(const QString& target)
    : Target(QFileInfo(target).absoluteFilePath()),
      Path(QFile::encodeName(Target + QStringLiteral(".XXXXXX")))
{
    Handle = ::mkstemp(Path.data());
    if (Handle < 0)
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(Target, Reason(errno)));
}

TQorRtfFile::TBodyFile::~TBodyFile()
{
    ::close(Handle);
    ::unlink(Path.constData());
}

void TQorRtfFile::TBodyFile::Write(const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(Handle, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2").arg(Target, Reason(written < 0 ? errno : ENOSPC)));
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
            throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2").arg(Target, Reason(read < 0 ? errno : EIO)));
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

QByteArray TQorRtfFile::Stream() const
{
    return FBodyFile ? FBodyFile->ReadAll() + FStream : FStream;
}

qint64 TQorRtfFile::BodySize() const
{
    return (FBodyFile ? FBodyFile->Size : 0) + FStream.size();
}

void TQorRtfFile::WriteBody(TStream& stream) const
{
    if (FBodyFile)
        FBodyFile->CopyTo(stream);
    stream.WriteBuffer(FStream.constData(), FStream.size());
}
