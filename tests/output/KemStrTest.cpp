/*
 * Checks TKemStream, a stream that holds its data in memory up to MaxMemUsage bytes. Once the
 * memory part is past that limit, it moves the part into a temporary file with no name on disk.
 * Fixed tests trace the spill point, the read-ahead window over the file part, Clear, short reads
 * and a failing spill. Seeded random runs compare every write, read and seek with a TMemoryStream
 * across spills. The fast path (ReadValueFast, Peek, Skip and ReadFast) reads straight from the
 * memory part and must match ordinary reads.
 */
#include "output/KemStr.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include "tests/support/FileFaults.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Gives count bytes counting up from first, so positions are easy to tell apart in what is read
// back.
std::vector<char> Bytes(int count, char first)
{
    std::vector<char> bytes(count);
    for (int i = 0; i < count; ++i)
        bytes[i] = static_cast<char>(first + i);
    return bytes;
}

TEST(KemStream, NewStreamTakesTheGlobalLimit)
{
    // A new stream copies KemMaximumMemoryUsage when it is constructed; restoring the global
    // straight after shows the stream keeps its own copy.
    const int saved = KemMaximumMemoryUsage;
    EXPECT_EQ(saved, 512000);
    KemMaximumMemoryUsage = 777;
    TKemStream stream;
    KemMaximumMemoryUsage = saved;
    EXPECT_EQ(stream.MaxMemUsage(), 777);
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_TRUE(stream.TempFileName().isEmpty());
}

TEST(KemStream, SpillsOnlyWhenTheMemoryPartIsPastTheLimit)
{
    TKemStream stream;
    stream.SetMaxMemUsage(100);
    const auto bytes = Bytes(60, 'a');
    stream.WriteBuffer(bytes.data(), 60);
    stream.WriteBuffer(bytes.data(), 60);
    // 60 + 60 = 120 is past the 100 limit, yet nothing spills until the next write.
    EXPECT_EQ(stream.MemorySize(), 120);
    EXPECT_EQ(stream.FileStreamSize(), 0);
    EXPECT_TRUE(stream.TempFileName().isEmpty());

    // This write finds 120 bytes held past the limit, moves them to the file and keeps its own 60
    // in memory.
    stream.WriteBuffer(bytes.data(), 60);
    EXPECT_EQ(stream.FileStreamSize(), 120);
    EXPECT_EQ(stream.MemorySize(), 60);
    EXPECT_EQ(stream.Size(), 180);
    EXPECT_EQ(stream.Seek(0, soEnd), 180);

    // The spill file is named after the prefix but keeps no name on disk: it goes with the
    // process however that ends.
    const QString name = stream.TempFileName();
    ASSERT_FALSE(name.isEmpty());
    const QFileInfo info(name);
    EXPECT_TRUE(info.fileName().startsWith(QStringLiteral("Kem")));
    EXPECT_FALSE(info.exists());

    stream.SetPosition(0);
    char first[3];
    stream.ReadBuffer(first, 3);
    // Reading from 0 is served from the file part.
    EXPECT_EQ(std::string(first, 3), "abc");
}

// A full temporary folder fails the spill with the folder and the cause.
TEST(KemStream, AFailedSpillNamesTheTemporaryFolderAndTheCause)
{
    QTemporaryDir dir;
    const QByteArray old = qgetenv("TMPDIR");
    // Points the temporary folder at a fresh directory, so the injected fault applies to the spill
    // file.
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    // Restores TMPDIR, or unsets it when it was not set before.
    auto restore = qScopeGuard([&] { old.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", old); });
    TKemStream stream;
    stream.SetMaxMemUsage(100);
    const auto bytes = Bytes(60, 'a');
    stream.WriteBuffer(bytes.data(), 60);
    stream.WriteBuffer(bytes.data(), 60);
    // Makes writes in that folder fail with ENOSPC for as long as full lives.
    TFileFault full(TFileFault::Write, ENOSPC, dir.path());
    try {
        stream.WriteBuffer(bytes.data(), 60);
        FAIL() << "no exception";
    } catch (const EWriteError& e) {
        EXPECT_EQ(e.Message(),
            QStringLiteral("Cannot write a temporary file in \"%1\": No space left on device").arg(dir.path()));
    }
    // The fault was hit, so the error came from the spill.
    EXPECT_GT(full.Hits(), 0);
}

TEST(KemStream, ReadAheadBufferOverTheSpilledPart)
{
    TKemStream stream;
    stream.SetMaxMemUsage(100);
    std::vector<char> data(50000);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7);
    stream.WriteBuffer(data.data(), 50000);
    stream.WriteBuffer(data.data(), 1); // moves the 50000 bytes out
    ASSERT_EQ(stream.FileStreamSize(), 50000);

    std::vector<char> got(20000);
    stream.SetPosition(0);
    stream.ReadBuffer(got.data(), 20000);
    // A 20000-byte read fills the buffer with exactly the requested range.
    EXPECT_EQ(stream.BufferStart(), 0);
    EXPECT_EQ(stream.BufferEnd(), 20000);
    EXPECT_TRUE(std::equal(got.begin(), got.end(), data.begin()));

    stream.ReadBuffer(got.data(), 100);
    // A 100-byte read fills a 10000-byte window starting at the current position.
    EXPECT_EQ(stream.BufferStart(), 20000);
    EXPECT_EQ(stream.BufferEnd(), 30000);
    EXPECT_TRUE(std::equal(got.begin(), got.begin() + 100, data.begin() + 20000));
    // The reads moved the memory part too.
    EXPECT_EQ(stream.FileStreamSize(), 50001);
}

TEST(KemStream, ClearRemovesTheFileAndStartsInMemory)
{
    QString name;
    {
        TKemStream stream;
        stream.SetMaxMemUsage(10);
        const auto bytes = Bytes(20, 'x');
        stream.WriteBuffer(bytes.data(), 20);
        stream.WriteBuffer(bytes.data(), 20);
        name = stream.TempFileName();
        ASSERT_FALSE(name.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(name));
        // Clear drops the file and empties the stream; writes below the limit stay in memory
        // again.
        stream.Clear();
        EXPECT_TRUE(stream.TempFileName().isEmpty());
        EXPECT_EQ(stream.Size(), 0);
        EXPECT_EQ(stream.Position(), 0);
        stream.WriteBuffer(bytes.data(), 5);
        EXPECT_TRUE(stream.TempFileName().isEmpty());
        EXPECT_EQ(stream.MemorySize(), 5);

        // 20 bytes past the limit of 10, and then one more write spills again.
        stream.WriteBuffer(bytes.data(), 20);
        stream.WriteBuffer(bytes.data(), 1);
        name = stream.TempFileName();
        ASSERT_FALSE(name.isEmpty());
    }
    // Ending the stream leaves no file under the name.
    EXPECT_FALSE(QFileInfo::exists(name));
}

TEST(KemStream, ReadsPastTheEndReturnFewerBytes)
{
    TKemStream stream;
    stream.SetMaxMemUsage(4);
    const auto bytes = Bytes(10, '0');
    stream.WriteBuffer(bytes.data(), 10);
    stream.WriteBuffer(bytes.data(), 10);
    char buffer[50];
    stream.SetPosition(15);
    // 15 + 50 asks past the 20 bytes, so only 5 come back.
    EXPECT_EQ(stream.Read(buffer, 50), 5);
    stream.SetPosition(5);
    EXPECT_EQ(stream.Read(buffer, 50), 15);
    EXPECT_EQ(stream.Position(), 20);
    EXPECT_EQ(stream.Read(buffer, 1), 0);
    // Seeking before the start is allowed and reported as -3, but a read there gives nothing.
    EXPECT_EQ(stream.Seek(-3, soBeginning), -3);
    EXPECT_EQ(stream.Read(buffer, 1), 0);
}

// Random writes, reads and seeks, checked step by step against a plain memory stream.
TEST(KemStream, BehavesLikeAMemoryStreamAcrossTheSpillBoundary)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 random(seed);
        TKemStream stream;
        // Limits of 65 to 84 bytes against writes of up to 90 bytes at a time, so the runs cross
        // the spill point.
        stream.SetMaxMemUsage(64 + static_cast<int>(seed));
        TMemoryStream model;
        for (int step = 0; step < 400; ++step) {
            const int action = std::uniform_int_distribution<int>(0, 9)(random);
            const qint64 size = model.Size();
            if (action < 4) {
                const int count = std::uniform_int_distribution<int>(1, 90)(random);
                std::vector<char> bytes(count);
                for (char& c : bytes)
                    c = static_cast<char>(random());
                ASSERT_EQ(stream.Write(bytes.data(), count), model.Write(bytes.data(), count));
            } else if (action < 7) {
                // Reads of up to 15000 bytes go far past the data, giving short reads over both
                // parts.
                const int count = std::uniform_int_distribution<int>(1, 15000)(random);
                std::vector<char> a(count), b(count);
                const qint64 na = stream.Read(a.data(), count);
                const qint64 nb = model.Read(b.data(), count);
                ASSERT_EQ(na, nb) << "seed " << seed << " step " << step;
                ASSERT_TRUE(std::equal(a.begin(), a.begin() + na, b.begin()));
            } else if (action < 9) {
                // Seeks stay between 0 and the model's size.
                const qint64 to = std::uniform_int_distribution<qint64>(0, size)(random);
                ASSERT_EQ(stream.Seek(to, soBeginning), model.Seek(to, soBeginning));
            } else {
                ASSERT_EQ(stream.Seek(0, soEnd), model.Seek(0, soEnd));
            }
            ASSERT_EQ(stream.Size(), model.Size());
            ASSERT_EQ(stream.Position(), model.Position());
        }
        // Each run must have spilled.
        EXPECT_FALSE(stream.TempFileName().isEmpty());
        std::vector<char> all(model.Size());
        stream.SetPosition(0);
        stream.ReadBuffer(all.data(), model.Size());
        EXPECT_EQ(0, std::memcmp(all.data(), model.Memory(), all.size()));
    }
}

TEST(KemStream, CopyFromAndIntoOtherStreams)
{
    TKemStream stream;
    stream.SetMaxMemUsage(50);
    TBytesStream source(QByteArray(3000, 'q'));
    // A count of 0 copies the whole source, 3000 bytes, well past the limit of 50.
    stream.CopyFrom(source, 0);
    EXPECT_EQ(stream.Size(), 3000);
    TMemoryStream copy;
    // Copying out reads both the file part and the memory part.
    copy.CopyFrom(stream, 0);
    EXPECT_EQ(copy.Size(), 3000);
    EXPECT_EQ(static_cast<const char*>(copy.Memory())[2999], 'q');
}

// Replay reads short fields straight from the part held in memory. Reads that way give
// the same bytes as a memory stream however writes, spills and seeks come between them,
// also where a write replaces bytes that were read just before.
TEST(KemStream, FastReadsMatchAMemoryStreamAcrossWritesAndSpills)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 random(seed);
        TKemStream stream;
        stream.SetMaxMemUsage(200 + static_cast<int>(seed) * 7);
        TMemoryStream model;
        for (int step = 0; step < 600; ++step) {
            const int action = std::uniform_int_distribution<int>(0, 9)(random);
            const qint64 left = model.Size() - model.Position();
            if (action < 3) {
                const int count = std::uniform_int_distribution<int>(1, 120)(random);
                std::vector<char> bytes(count);
                for (char& c : bytes)
                    c = static_cast<char>(random());
                ASSERT_EQ(stream.Write(bytes.data(), count), model.Write(bytes.data(), count));
            } else if (action < 5 && left >= 2) {
                ASSERT_EQ(stream.ReadValueFast<std::int16_t>(), model.ReadData<std::int16_t>())
                    << "seed " << seed << " step " << step;
            } else if (action < 6 && left >= 4) {
                ASSERT_EQ(stream.ReadValueFast<std::uint32_t>(), model.ReadData<std::uint32_t>())
                    << "seed " << seed << " step " << step;
            } else if (action < 8 && left > 0) {
                const qint64 count = std::uniform_int_distribution<qint64>(1, std::min<qint64>(left, 300))(random);
                std::vector<char> a(count), b(count);
                // Peek gives a pointer only when the whole range lies in memory; otherwise
                // ReadFast copies it.
                if (const char* bytes = stream.Peek(count)) {
                    std::memcpy(a.data(), bytes, count);
                    // Skip moves past the peeked bytes as a read would.
                    stream.Skip(count);
                } else {
                    stream.ReadFast(a.data(), count);
                }
                model.ReadBuffer(b.data(), count);
                ASSERT_EQ(a, b) << "seed " << seed << " step " << step;
            } else {
                const qint64 to = std::uniform_int_distribution<qint64>(0, model.Size())(random);
                ASSERT_EQ(stream.Seek(to, soBeginning), model.Seek(to, soBeginning));
            }
            ASSERT_EQ(stream.Size(), model.Size());
            ASSERT_EQ(stream.Position(), model.Position());
        }
        EXPECT_FALSE(stream.TempFileName().isEmpty());
    }
}

// A fast read past the end fails as ReadBuffer does, and Peek offers nothing there.
TEST(KemStream, FastReadPastTheEndRaises)
{
    TKemStream stream;
    const auto bytes = Bytes(3, 'a');
    stream.WriteBuffer(bytes.data(), 3);
    stream.SetPosition(2);
    // Position 2 of 3 leaves one byte, short of the 2 that either call asks for.
    EXPECT_EQ(stream.Peek(2), nullptr);
    EXPECT_THROW(stream.ReadValueFast<std::int16_t>(), EReadError);
}

} // namespace
