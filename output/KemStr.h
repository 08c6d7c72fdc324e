// A seekable stream that moves its older bytes to a temporary file.
#pragma once

#include "platform/rtl/Streams.h"

#include <QString>

#include <cstring>
#include <memory>
#include <type_traits>

class TTempFile;

// Bytes a new TKemStream keeps in memory before it moves them to its temporary file.
extern int KemMaximumMemoryUsage;

// A seekable stream that keeps its newest bytes in memory and moves them to a private
// temporary file once the memory part passes MaxMemUsage. The file is created with
// mode 0600, held open and removed by Clear or the destructor (so also when an
// exception unwinds the owner). Reads from the moved part go through a read-ahead buffer.
class TKemStream : public TStream {
public:
    TKemStream();
    ~TKemStream() override;

    qint64 Read(void* buffer, qint64 count) override;
    qint64 Write(const void* buffer, qint64 count) override;
    qint64 Seek(qint64 offset, TSeekOrigin origin) override;
    qint64 Size() override { return FStreamSize; }

    // The next count bytes where they lie together in memory (the memory part or the
    // read-ahead buffer as the last read left it), else null; Skip then passes them.
    // Replay reads many short fields, and this spares each one the way through Read.
    const char* Peek(qint64 count) const
    {
        if (!FWindow || count < 0 || FStreamPos < FWindowStart || count > FWindowEnd - FStreamPos)
            return nullptr;
        return FWindow + (FStreamPos - FWindowStart);
    }
    void Skip(qint64 count) { FStreamPos += count; }
    // ReadBuffer by way of Peek.
    void ReadFast(void* buffer, qint64 count)
    {
        if (const char* bytes = Peek(count)) {
            std::memcpy(buffer, bytes, static_cast<std::size_t>(count));
            FStreamPos += count;
        } else {
            ReadBuffer(buffer, count);
        }
    }
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) T ReadValueFast()
    {
        unsigned char bytes[sizeof(T)];
        ReadFast(bytes, sizeof bytes);
        std::make_unsigned_t<T> value = 0;
        for (std::size_t i = sizeof(T); i-- > 0;)
            value = static_cast<std::make_unsigned_t<T>>((value << 8) | bytes[i]);
        return static_cast<T>(value);
    }

    void Clear();

    int MaxMemUsage() const { return FMaxMemUsage; }
    void SetMaxMemUsage(int value) { FMaxMemUsage = value; }

    // The temporary file's full name; empty while nothing was moved to disk.
    const QString& TempFileName() const { return FTempFileName; }
    // Bytes that lie in the temporary file (stream offsets 0 to this value - 1).
    qint64 FileStreamSize() const { return FFileStreamSize; }
    qint64 MemorySize() { return FMemoryStream.Size(); }
    qint64 BufferStart() const { return FBufferStart; }
    qint64 BufferEnd() const { return FBufferEnd; }

private:
    void DumpToFile();
    TStream& GetFileStream();
    void SetWindow(const void* memory, qint64 start, qint64 end);
    void ForgetWindow() { SetWindow(nullptr, 0, 0); }

    TMemoryStream FMemoryStream;
    std::unique_ptr<TTempFile> FFile;
    QString FTempFileName;
    qint64 FStreamPos = 0;
    qint64 FStreamSize = 0;
    int FMaxMemUsage;
    qint64 FFileStreamSize = 0;
    TMemoryStream FBufferStream;
    qint64 FBufferStart = 0;
    qint64 FBufferEnd = 0;
    // Stream offsets FWindowStart to FWindowEnd - 1 lie at FWindow; null: none.
    const char* FWindow = nullptr;
    qint64 FWindowStart = 0;
    qint64 FWindowEnd = 0;
};
