// Streams: sequences of bytes with a position, in memory and in files.
#include "platform/rtl/Streams.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileCalls.h"
#include "platform/rtl/SystemFileNames.h"
#include "platform/rtl/SystemReason.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <new>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// CopyFrom's buffer holds at most this many bytes, fewer when the count is smaller.
constexpr qint64 kCopyBufferSize = 0xF000;
// Largest single transfer handed to the kernel.
constexpr qint64 kMaxIoChunk = qint64(1) << 30;

// %1 takes the expanded file name and %2 the system's reason.
const char* const SFOpenError = "Cannot open file \"%1\". %2";
const char* const SSetSizeError = "Stream size cannot be changed";
const char* const SInvalidSize = "Invalid stream size (%1)";
const char* const SInvalidPosition = "Invalid stream position (%1)";
const char* const SInvalidCount = "Invalid stream copy count (%1)";
const char* const SOutOfMemory = "Out of memory";

QString Msg(const char* text) { return QString::fromLatin1(text); }

// The position an origin-relative offset designates, or -1 when it would be
// negative or overflow.
qint64 Target(qint64 offset, TSeekOrigin origin, qint64 current, qint64 size)
{
    // Example: soEnd with size 100 and offset -10 gives 90; offset -200 gives -1, as does a sum
    // past the 64-bit range.
    qint64 base = 0;
    switch (origin) {
    case soBeginning: base = 0; break;
    case soCurrent: base = current; break;
    case soEnd: base = size; break;
    }
    qint64 result = 0;
    if (__builtin_add_overflow(base, offset, &result) || result < 0)
        return -1;
    return result;
}

// Reads or writes count bytes through transfer(done, piece), a piece the kernel takes at a
// time, again where a signal interrupts it: the count moved, short at the end of a file,
// or -1 when a failure comes before any byte.
template <class Transfer>
qint64 TransferAll(qint64 count, Transfer transfer)
{
    qint64 total = 0;
    while (total < count) {
        // Each call moves at most kMaxIoChunk bytes, so a 3 GiB count takes at least three calls,
        // each starting done bytes into the buffer.
        const ssize_t n = transfer(total, static_cast<std::size_t>(std::min(count - total, kMaxIoChunk)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Bytes already moved are answered rather than lost, so the caller sees a short count
            // instead of -1.
            return total > 0 ? total : -1;
        }
        // The kernel answering 0 ends the loop with a short total, which is how the end of a file
        // shows.
        if (n == 0)
            break;
        total += n;
    }
    return total;
}

QString ExpandedName(const QString& fileName)
{
    // Used only in messages: an absolute, cleaned path; an empty name is left empty.
    return fileName.isEmpty() ? fileName : QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
}

int OpenFile(const QString& fileName, unsigned mode)
{
    if (fileName.contains(QChar(0))) {
        errno = EINVAL; // a name cut short at the NUL would designate another file
        return -1;
    }
    const QByteArray path = SystemFileName(fileName);
    // fmCreate sets all of 0xFF00, so only a mode with every one of those bits creates; 0666
    // leaves the final mode to the umask.
    if ((mode & fmCreate) == fmCreate)
        return ::open(path.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    int access = 0;
    // The low two bits select access; the value 3 matches no mode and fails with EINVAL.
    switch (mode & 0x3) {
    case fmOpenRead: access = O_RDONLY; break;
    case fmOpenWrite: access = O_WRONLY; break;
    case fmOpenReadWrite: access = O_RDWR; break;
    default: errno = EINVAL; return -1;
    }
    const int fd = ::open(path.constData(), access | O_CLOEXEC);
    if (fd < 0)
        return fd;
    struct stat st {};
    // Opening a directory read-only succeeds on POSIX, so fstat catches it and the descriptor is
    // closed before EISDIR is reported.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return -1;
    }
    return fd;
}

} // namespace

// ---- TStream ----

qint64 TStream::Position() { return Seek(0, soCurrent); }

void TStream::SetPosition(qint64 position)
{
    // A device that cannot seek answers -1, which differs from position and raises.
    if (position < 0 || Seek(position, soBeginning) != position)
        throw EStreamError(Msg(SInvalidPosition).arg(position));
}

qint64 TStream::Size()
{
    // Three seeks: the position is saved, the end is found, and the position is put back, so Size
    // leaves the stream where it was; a handle that cannot seek answers -1.
    const qint64 position = Seek(0, soCurrent);
    const qint64 size = Seek(0, soEnd);
    Seek(position, soBeginning);
    return size;
}

void TStream::SetSize(qint64) { throw EStreamError(Msg(SSetSizeError)); }

void TStream::ReadBuffer(void* buffer, qint64 count)
{
    // A count of 0 succeeds without calling Read; a short read raises.
    if (count < 0 || (count != 0 && Read(buffer, count) != count))
        throw EReadError(Msg(SReadError));
}

void TStream::WriteBuffer(const void* buffer, qint64 count)
{
    if (count < 0 || (count != 0 && Write(buffer, count) != count))
        throw EWriteError(Msg(SWriteError));
}

qint64 TStream::CopyFrom(TStream& source, qint64 count)
{
    if (count < 0)
        throw EStreamError(Msg(SInvalidCount).arg(count));
    // Count 0 rewinds source and copies its whole size; a source that cannot seek raises from
    // SetPosition.
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    // Example: count 100 takes a 100-byte buffer and one round; a larger count is moved in
    // buffer-sized rounds, the last one shorter.
    std::vector<char> buffer(static_cast<std::size_t>(std::min(count, kCopyBufferSize)));
    qint64 remaining = count;
    while (remaining > 0) {
        const qint64 n = std::min<qint64>(remaining, static_cast<qint64>(buffer.size()));
        source.ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        remaining -= n;
    }
    return count;
}

void TStream::Reverse(unsigned char* bytes, std::size_t n) { std::reverse(bytes, bytes + n); }

// ---- TCustomMemoryStream ----

qint64 TCustomMemoryStream::Read(void* buffer, qint64 count)
{
    // A position past the end, which Seek allows, reads nothing.
    if (count <= 0 || FPosition >= FSize)
        return 0;
    const qint64 n = std::min(count, FSize - FPosition);
    std::memcpy(buffer, static_cast<const char*>(FMemory) + FPosition, static_cast<std::size_t>(n));
    FPosition += n;
    return n;
}

qint64 TCustomMemoryStream::Seek(qint64 offset, TSeekOrigin origin)
{
    const qint64 target = Target(offset, origin, FPosition, FSize);
    if (target < 0)
        return -1;
    // Any non-negative target is taken, also past FSize; Read there answers 0.
    FPosition = target;
    return FPosition;
}

void TCustomMemoryStream::SaveToStream(TStream& stream) { stream.WriteBuffer(FMemory, FSize); }

void TCustomMemoryStream::SaveToFile(const QString& fileName)
{
    // fmCreate truncates the file; it is closed when file leaves scope, also when a write raises.
    TFileStream file(fileName, fmCreate);
    SaveToStream(file);
}

void TCustomMemoryStream::SetPointer(void* memory, qint64 size)
{
    FMemory = memory;
    FSize = size;
}

// ---- TMemoryStream ----

void TMemoryStream::Touch()
{
    // A number nobody has read is kept for this change as well.
    if (!FGenerationSeen)
        return;
    // One counter for all streams, atomic so that streams on different threads still get different
    // numbers.
    static std::atomic<quint64> last{0};
    FGeneration = ++last;
    FGenerationSeen = false;
}

qint64 TMemoryStream::Write(const void* buffer, qint64 count)
{
    qint64 end = 0;
    // An empty or negative count, or an end past the 64-bit range, writes nothing and answers 0.
    if (count <= 0 || __builtin_add_overflow(FPosition, count, &end))
        return 0;
    // A write at the end that grows takes Append, with no zero fill; any other write resizes,
    // zeroing a gap: size 10, position 20, count 5 gives Resize(25) with bytes 10 to 19 zero.
    if (FPosition == Size() && end > Size())
        Append(end);
    else
        Resize(std::max(end, Size()));
    std::memcpy(static_cast<char*>(Memory()) + FPosition, buffer, static_cast<std::size_t>(count));
    FPosition = end;
    Touch();
    return count;
}

void TMemoryStream::SetSize(qint64 size)
{
    if (size < 0)
        throw EStreamError(Msg(SInvalidSize).arg(size));
    Resize(size);
    // A position past the new size moves to the new end.
    FPosition = std::min(FPosition, size);
    Touch();
}

void TMemoryStream::Clear()
{
    FData = QByteArray();
    SetPointer(nullptr, 0);
    FPosition = 0;
    Touch();
}

void TMemoryStream::LoadFromStream(TStream& stream)
{
    // Another memory stream hands over its bytes shared, and its position goes to its end as if
    // they had been read.
    if (auto* memory = dynamic_cast<TMemoryStream*>(&stream); memory && memory != this) {
        LoadFromBytes(memory->FData);
        memory->SetPosition(memory->Size());
        return;
    }
    stream.SetPosition(0);
    const qint64 size = stream.Size();
    // SetSize gives the stream bytes of its own, so ReadBuffer may write through Memory().
    SetSize(size);
    stream.ReadBuffer(Memory(), size);
    FPosition = 0;
    Touch();
}

void TMemoryStream::LoadFromFile(const QString& fileName)
{
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(file);
}

void TMemoryStream::LoadFromBytes(const QByteArray& bytes)
{
    FData = bytes;
    // The bytes stay shared: only a change (Resize, Append) makes them the stream's own.
    SetPointer(FData.isEmpty() ? nullptr : const_cast<char*>(FData.constData()), FData.size());
    FPosition = 0;
    Touch();
}

// Bytes past the old end are zero, also where a shrink left old bytes in the array's room.
void TMemoryStream::Resize(qint64 size)
{
    try {
        // Sizes past what qsizetype can hold count as lack of memory rather than being cut by the
        // cast.
        if (size > std::numeric_limits<qsizetype>::max() - 1)
            throw std::bad_alloc();
        FData.resize(static_cast<qsizetype>(size), '\0');
        // Detaches bytes shared with another stream or array before they are written.
        SetPointer(FData.isEmpty() ? nullptr : FData.data(), size);
    } catch (const std::bad_alloc&) {
        // A failed allocation becomes EOutOfMemory; the stream keeps its earlier bytes and
        // pointer.
        throw EOutOfMemory(Msg(SOutOfMemory));
    }
}

// Grows to end for a write at the end, which covers every new byte: no zeros first. The
// array grows by more than it needs, so that the appends that follow fit.
void TMemoryStream::Append(qint64 end)
{
    try {
        if (end > std::numeric_limits<qsizetype>::max() - 1)
            throw std::bad_alloc();
        // No fill value: the write that follows covers every new byte.
        FData.resize(static_cast<qsizetype>(end));
        SetPointer(FData.data(), end);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory(Msg(SOutOfMemory));
    }
}

// ---- TBytesStream / TStringStream ----

TBytesStream::TBytesStream(const QByteArray& bytes) { LoadFromBytes(bytes); }

TStringStream::TStringStream(const QString& text, TEncoding encoding)
    : TBytesStream(EncodeText(text, encoding)),
      FEncoding(encoding)
{
}

TStringStream::TStringStream(const QByteArray& bytes, TEncoding encoding) : TBytesStream(bytes), FEncoding(encoding) {}

QString TStringStream::DataString() const { return DecodeText(Bytes(), FEncoding); }

void TStringStream::WriteString(const QString& text)
{
    const QByteArray bytes = EncodeText(text, FEncoding);
    WriteBuffer(bytes.constData(), bytes.size());
}

QString TStringStream::ReadString(qint64 count)
{
    // Example: size 10, position 7, count 5 reads 3 bytes; a negative count or a position past the
    // end reads none.
    const qint64 n = std::clamp<qint64>(Size() - FPosition, 0, std::max<qint64>(count, 0));
    QByteArray bytes(static_cast<qsizetype>(n), Qt::Uninitialized);
    ReadBuffer(bytes.data(), n);
    return DecodeText(bytes, FEncoding);
}

// ---- THandleStream ----

qint64 THandleStream::Read(void* buffer, qint64 count)
{
    return TransferAll(count, [this, buffer](qint64 done, std::size_t piece) {
        return ::read(FHandle, static_cast<char*>(buffer) + done, piece);
    });
}

qint64 THandleStream::Write(const void* buffer, qint64 count)
{
    return TransferAll(count, [this, buffer](qint64 done, std::size_t piece) {
        return FileCalls().Write(FHandle, static_cast<const char*>(buffer) + done, piece);
    });
}

qint64 TCheckedHandleStream::Write(const void* buffer, qint64 count)
{
    // errno is cleared so that a short write which sets no error is reported as EIO, not with a
    // stale cause.
    errno = 0;
    const qint64 written = THandleStream::Write(buffer, count);
    // A zero or negative count never raises.
    if (count > 0 && written != count)
        throw EWriteError(FFailure(SystemReason(errno != 0 ? errno : EIO)));
    return written;
}

qint64 THandleStream::Seek(qint64 offset, TSeekOrigin origin)
{
    int whence = SEEK_SET;
    if (origin == soCurrent)
        whence = SEEK_CUR;
    else if (origin == soEnd)
        whence = SEEK_END;
    // Answers -1 where lseek fails, as on a pipe, which TStream callers take as a failed seek.
    return ::lseek(FHandle, static_cast<off_t>(offset), whence);
}

void THandleStream::SetSize(qint64 size)
{
    if (size < 0)
        throw EStreamError(Msg(SInvalidSize).arg(size));
    // The position is read before truncating; ftruncate leaves the offset, so one past the new
    // size is moved to the new end.
    const qint64 position = Position();
    if (::ftruncate(FHandle, static_cast<off_t>(size)) != 0)
        throw EStreamError(SystemReason(errno));
    if (position > size)
        Seek(size, soBeginning);
}

// ---- TFileStream ----

TFileStream::TFileStream(const QString& fileName, unsigned mode)
    : THandleStream(OpenFile(fileName, mode)),
      FFileName(fileName)
{
    if (FHandle < 0) {
        // errno is turned into the reason first, before building the message can change it.
        const QString reason = SystemReason(errno);
        if ((mode & fmCreate) == fmCreate)
            throw EFCreateError(Msg(SFCreateError).arg(ExpandedName(fileName), reason));
        throw EFOpenError(Msg(SFOpenError).arg(ExpandedName(fileName), reason));
    }
}

TFileStream::~TFileStream()
{
    // Only a descriptor that opened is closed; THandleStream itself closes none.
    if (FHandle >= 0)
        ::close(FHandle);
}

QString CannotWriteText(const QString& fileName, const QString& reason)
{
    return QStringLiteral("Cannot write \"%1\": %2").arg(fileName, reason);
}
