// A seekable stream that moves its older bytes to a temporary file.
#include "output/KemStr.h"

#include "platform/rtl/TempFile.h"

#include <algorithm>

int KemMaximumMemoryUsage = 512000;

namespace {

constexpr qint64 kReadAhead = 10000;

} // namespace

TKemStream::TKemStream() : FMaxMemUsage(KemMaximumMemoryUsage) {}

TKemStream::~TKemStream() { Clear(); }

void TKemStream::SetWindow(const void* memory, qint64 start, qint64 end)
{
    FWindow = static_cast<const char*>(memory);
    FWindowStart = start;
    FWindowEnd = end;
}

void TKemStream::Clear()
{
    ForgetWindow();
    FStreamPos = 0;
    FStreamSize = 0;
    FMemoryStream.Clear();
    FBufferStream.Clear();
    FBufferStart = 0;
    FBufferEnd = 0;
    FFile.reset(); // closes and removes the file
    FTempFileName.clear();
    FFileStreamSize = 0;
}

TStream& TKemStream::GetFileStream()
{
    if (!FFile) {
        FFile = std::make_unique<TTempFile>(QStringLiteral("Kem"));
        FTempFileName = FFile->Name();
    }
    return FFile->Stream();
}

void TKemStream::DumpToFile()
{
    if (FMemoryStream.Size() == 0)
        return;
    ForgetWindow();
    TStream& file = GetFileStream();
    file.Seek(FFileStreamSize, soBeginning);
    file.WriteBuffer(FMemoryStream.Memory(), FMemoryStream.Size());
    // Emptied, not freed: the memory part fills up again at once, and regrowing it from
    // nothing costs a copy at every doubling.
    FMemoryStream.SetSize(0);
    FFileStreamSize = FStreamSize;
}

qint64 TKemStream::Write(const void* buffer, qint64 count)
{
    if (count <= 0 || FStreamPos < 0)
        return 0;
    // A write may move the memory part or replace bytes the window shows.
    ForgetWindow();
    if (FMemoryStream.Size() > FMaxMemUsage)
        DumpToFile();
    if (!FFile) {
        FMemoryStream.Seek(FStreamPos, soBeginning);
        const qint64 n = FMemoryStream.Write(buffer, count);
        FStreamPos += n;
        FStreamSize = FMemoryStream.Size();
        return n;
    }
    if (FStreamPos < FFileStreamSize) {
        // Everything moves to the file first, so a write running past the old end of
        // the file part leaves one consistent file part and an empty memory part.
        DumpToFile();
        TStream& file = GetFileStream();
        file.Seek(FStreamPos, soBeginning);
        const qint64 n = file.Write(buffer, count);
        if (n > 0) {
            // The read-ahead buffer may hold the bytes just replaced.
            if (FStreamPos < FBufferEnd && FStreamPos + n > FBufferStart) {
                FBufferStream.Clear();
                FBufferStart = FBufferEnd = 0;
            }
            FStreamPos += n;
            FFileStreamSize = std::max(FFileStreamSize, FStreamPos);
            FStreamSize = FFileStreamSize;
        }
        return n;
    }
    FMemoryStream.Seek(FStreamPos - FFileStreamSize, soBeginning);
    const qint64 n = FMemoryStream.Write(buffer, count);
    FStreamSize = FMemoryStream.Size() + FFileStreamSize;
    FStreamPos += n;
    return n;
}

qint64 TKemStream::Read(void* buffer, qint64 count)
{
    if (count <= 0 || FStreamPos < 0 || FStreamPos >= FStreamSize)
        return 0;
    if (!FFile) {
        FMemoryStream.Seek(FStreamPos, soBeginning);
        const qint64 n = FMemoryStream.Read(buffer, count);
        FStreamPos = FMemoryStream.Position();
        SetWindow(FMemoryStream.Memory(), 0, FStreamSize);
        return n;
    }
    if (FStreamPos < FFileStreamSize) {
        DumpToFile();
        count = std::min(count, FFileStreamSize - FStreamPos);
        const bool usable = FBufferStream.Size() > 0 && FBufferStart <= FStreamPos && FBufferEnd >= FStreamPos + count;
        if (!usable) {
            // The buffer keeps its room; it holds nothing valid until the read succeeds.
            FBufferStart = FBufferEnd = 0;
            ForgetWindow();
            const qint64 length = std::min(std::max(kReadAhead, count), FFileStreamSize - FStreamPos);
            TStream& file = GetFileStream();
            file.Seek(FStreamPos, soBeginning);
            FBufferStream.SetSize(length);
            file.ReadBuffer(FBufferStream.Memory(), length);
            FBufferStart = FStreamPos;
            FBufferEnd = FBufferStart + length;
        }
        SetWindow(FBufferStream.Memory(), FBufferStart, FBufferEnd);
        std::copy_n(static_cast<const char*>(FBufferStream.Memory()) + (FStreamPos - FBufferStart), count,
            static_cast<char*>(buffer));
        FStreamPos += count;
        return count;
    }
    FMemoryStream.Seek(FStreamPos - FFileStreamSize, soBeginning);
    const qint64 n = FMemoryStream.Read(buffer, count);
    FStreamPos = FFileStreamSize + FMemoryStream.Position();
    SetWindow(FMemoryStream.Memory(), FFileStreamSize, FStreamSize);
    return n;
}

qint64 TKemStream::Seek(qint64 offset, TSeekOrigin origin)
{
    switch (origin) {
    case soBeginning: FStreamPos = offset; break;
    case soCurrent: FStreamPos += offset; break;
    case soEnd: FStreamPos = FStreamSize + offset; break;
    }
    return FStreamPos;
}
