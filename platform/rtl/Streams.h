// Streams: sequences of bytes with a position, in memory and in files.
#pragma once

#include "platform/rtl/Encodings.h"

#include <QByteArray>
#include <QString>

#include <bit>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

// A sequence of bytes with a position. Sizes and positions are 64-bit.
class TStream {
public:
    TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;
    virtual ~TStream() = default;

    // Transfer up to count bytes at the position and advance it; answer the number
    // transferred (0 at the end, -1 when the device fails before any byte).
    virtual qint64 Read(void* buffer, qint64 count) = 0;
    virtual qint64 Write(const void* buffer, qint64 count) = 0;
    // Answers the new position, or -1 when the device cannot seek there.
    virtual qint64 Seek(qint64 offset, TSeekOrigin origin) = 0;

    qint64 Position();
    void SetPosition(qint64 position);
    virtual qint64 Size();
    // Raises EStreamError on a stream whose size cannot change.
    virtual void SetSize(qint64 size);

    // Transfer exactly count bytes, raising EReadError / EWriteError otherwise.
    void ReadBuffer(void* buffer, qint64 count);
    void WriteBuffer(const void* buffer, qint64 count);

    // Copies count bytes from source's position; count 0 copies all of source from its
    // start. Answers the number of bytes copied.
    qint64 CopyFrom(TStream& source, qint64 count);

    // Numbers in little-endian byte order.
    template <typename T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) T ReadData()
    {
        unsigned char bytes[sizeof(T)];
        ReadBuffer(bytes, sizeof bytes);
        if constexpr (std::endian::native == std::endian::big)
            Reverse(bytes, sizeof bytes);
        T value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }

    template <typename T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) void WriteData(T value)
    {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof bytes);
        if constexpr (std::endian::native == std::endian::big)
            Reverse(bytes, sizeof bytes);
        WriteBuffer(bytes, sizeof bytes);
    }

private:
    static void Reverse(unsigned char* bytes, std::size_t n);
};

// A stream over a block of memory that a derived class provides.
class TCustomMemoryStream : public TStream {
public:
    qint64 Read(void* buffer, qint64 count) override;
    qint64 Seek(qint64 offset, TSeekOrigin origin) override;
    qint64 Size() override { return FSize; }
    qint64 Size() const { return FSize; }

    void* Memory() const { return FMemory; }
    // Writes the whole block, whatever the position.
    void SaveToStream(TStream& stream);
    void SaveToFile(const QString& fileName);

protected:
    void SetPointer(void* memory, qint64 size);

    qint64 FPosition = 0;

private:
    void* FMemory = nullptr;
    qint64 FSize = 0;
};

// A growable stream in memory; positions past the end are allowed and a write
// there fills the gap with zeros. The contents are an implicitly shared byte array:
// loading another memory stream or a byte array shares its bytes until either side
// changes, so that a large value handed on is not copied. Memory() may be written
// through only after SetSize, which gives the stream bytes of its own.
class TMemoryStream : public TCustomMemoryStream {
public:
    TMemoryStream() { Touch(); }

    qint64 Write(const void* buffer, qint64 count) override;
    void SetSize(qint64 size) override;

    void Clear();
    // Replaces the contents with all of stream, read from its start.
    void LoadFromStream(TStream& stream);
    void LoadFromFile(const QString& fileName);
    // Replaces the contents with bytes, shared rather than copied.
    void LoadFromBytes(const QByteArray& bytes);
    // The contents, shared rather than copied.
    QByteArray Bytes() const { return FData; }

    qint64 Capacity() const { return static_cast<qint64>(FData.capacity()); }

    // Changes with every write, resize, clear or load, and differs between streams, so
    // that a caller can tell the same stream with the same contents from any other.
    quint64 Generation() const
    {
        FGenerationSeen = true;
        return FGeneration;
    }

private:
    void Resize(qint64 size);
    void Append(qint64 end);
    void Touch();

    QByteArray FData;
    quint64 FGeneration = 0;
    // A number nobody has read yet can stand for the next change too: a stream written
    // record by record then takes a new number only once somebody looks.
    mutable bool FGenerationSeen = true;
};

// A memory stream made from a byte array.
class TBytesStream : public TMemoryStream {
public:
    explicit TBytesStream(const QByteArray& bytes = {});
};

// A memory stream holding text in an encoding (UTF-8 unless stated).
class TStringStream : public TBytesStream {
public:
    explicit TStringStream(const QString& text = {}, TEncoding encoding = TEncoding::Utf8);
    explicit TStringStream(const QByteArray& bytes, TEncoding encoding = TEncoding::Utf8);

    TEncoding Encoding() const { return FEncoding; }
    // All the bytes decoded in the stream's encoding.
    QString DataString() const;
    // Writes text at the position in the stream's encoding.
    void WriteString(const QString& text);
    // Reads up to count bytes from the position and decodes them.
    QString ReadString(qint64 count);

private:
    TEncoding FEncoding;
};

// A stream over an open POSIX file descriptor, which it does not close.
class THandleStream : public TStream {
public:
    explicit THandleStream(int handle) : FHandle(handle) {}

    qint64 Read(void* buffer, qint64 count) override;
    qint64 Write(const void* buffer, qint64 count) override;
    qint64 Seek(qint64 offset, TSeekOrigin origin) override;
    void SetSize(qint64 size) override;

    int Handle() const { return FHandle; }

protected:
    int FHandle;
};

// A handle stream whose failing write raises EWriteError with the message failure makes
// of the cause ("No space left on device"), so that no short write goes unnoticed.
class TCheckedHandleStream : public THandleStream {
public:
    TCheckedHandleStream(int handle, std::function<QString(const QString& reason)> failure)
        : THandleStream(handle),
          FFailure(std::move(failure))
    {
    }

    qint64 Write(const void* buffer, qint64 count) override;

private:
    std::function<QString(const QString&)> FFailure;
};

// Open modes. The share flags are accepted for compatibility and have no effect.
enum : unsigned {
    fmOpenRead = 0x0000,
    fmOpenWrite = 0x0001,
    fmOpenReadWrite = 0x0002,
    fmShareCompat = 0x0000,
    fmShareExclusive = 0x0010,
    fmShareDenyWrite = 0x0020,
    fmShareDenyRead = 0x0030,
    fmShareDenyNone = 0x0040,
    fmCreate = 0xFF00,
};

// A stream over a named file; fmCreate creates or truncates it for reading and
// writing. Failures raise EFCreateError / EFOpenError naming the file and the reason.
class TFileStream : public THandleStream {
public:
    TFileStream(const QString& fileName, unsigned mode);
    ~TFileStream() override;

    const QString& FileName() const { return FFileName; }

private:
    QString FFileName;
};

// The message of an output file that cannot be made or written, alike for every kind of
// output: Cannot write "fileName": reason.
QString CannotWriteText(const QString& fileName, const QString& reason);
