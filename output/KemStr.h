// A seekable stream that moves its older bytes to a temporary file.
#pragma once

#include "platform/rtl/Streams.h"

#include <QString>

#include <memory>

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
};
