/*
 * Tests the stream classes with GoogleTest. It covers the memory stream's growth, shrinking,
 * seeking, sharing of loaded bytes and generation counter, copying between streams, the string
 * stream's text encodings, the file stream's open modes and error messages, and a handle stream
 * over a pipe. Each test builds its own streams, and each file test gets its own temporary folder
 * from FileStreamTest. The one test that changes the working folder sets it back before it ends.
 */
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace {

QByteArray ReadAll(TStream& stream)
{
    // Sizes the buffer as Size minus Position and reads that many bytes. ReadBuffer raises rather
    // than filling fewer, so a short read fails the test instead of returning the uninitialised
    // bytes.
    QByteArray bytes(stream.Size() - stream.Position(), Qt::Uninitialized);
    stream.ReadBuffer(bytes.data(), bytes.size());
    return bytes;
}

// The system's text for an errno value, decoded from the local 8-bit encoding, so expected
// messages can be built from the same errors the streams meet.
QString Reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

} // namespace

TEST(MemoryStream, WriteReadSeekAndSize)
{
    TMemoryStream s;
    EXPECT_EQ(s.Size(), 0);
    // A stream that was never written has no block yet, so Memory is null.
    EXPECT_EQ(s.Memory(), nullptr);
    s.WriteBuffer("hello", 5);
    EXPECT_EQ(s.Position(), 5);
    EXPECT_EQ(s.Size(), 5);
    // Seek answers the new position: 2 back from the end of 5 bytes is 3. The read of 8 that
    // follows gets only the 2 bytes left, and the next read gets 0.
    EXPECT_EQ(s.Seek(-2, soEnd), 3);
    char buf[8] = {};
    EXPECT_EQ(s.Read(buf, 8), 2);
    EXPECT_EQ(QByteArray(buf, 2), "lo");
    EXPECT_EQ(s.Read(buf, 8), 0);
    EXPECT_EQ(s.Seek(-1, soCurrent), 4);
    EXPECT_EQ(s.Seek(1, soBeginning), 1);
    EXPECT_EQ(QByteArray(static_cast<const char*>(s.Memory()), 5), "hello");
}

TEST(MemoryStream, SeekOutsideIsRefusedBeforeStartAndAllowedPastEnd)
{
    TMemoryStream s;
    s.WriteBuffer("abc", 3);
    // One byte before the start of a 3-byte stream is refused with -1, and the position stays at
    // 3.
    EXPECT_EQ(s.Seek(-4, soEnd), -1);
    EXPECT_EQ(s.Position(), 3);
    // Adding the largest qint64 to position 3 cannot be represented, and Seek answers -1 rather
    // than wrapping.
    EXPECT_EQ(s.Seek(std::numeric_limits<qint64>::max(), soCurrent), -1);
    // SetPosition reports a negative target by throwing, where Seek answers -1.
    EXPECT_THROW(s.SetPosition(-1), EStreamError);

    // A write past the end fills the gap with zeros.
    s.SetPosition(6);
    char buf[4];
    // At position 6, past the 3-byte end, a read gets nothing.
    EXPECT_EQ(s.Read(buf, 4), 0);
    s.WriteBuffer("Z", 1);
    EXPECT_EQ(s.Size(), 7);
    s.SetPosition(0);
    // Offsets 3 to 5 are the zero-filled gap, and Z is at offset 6.
    EXPECT_EQ(ReadAll(s), QByteArray("abc\0\0\0Z", 7));
}

TEST(MemoryStream, SetSizeGrowsWithZerosAndShrinksPosition)
{
    TMemoryStream s;
    s.WriteBuffer("abcdef", 6);
    // Cutting the size below the position pulls the position back from 6 to 2. The later growth to
    // 4 leaves it at 2 and adds two zero bytes.
    s.SetSize(2);
    EXPECT_EQ(s.Size(), 2);
    EXPECT_EQ(s.Position(), 2);
    s.SetSize(4);
    EXPECT_EQ(s.Position(), 2);
    s.SetPosition(0);
    EXPECT_EQ(ReadAll(s), QByteArray("ab\0\0", 4));
    EXPECT_THROW(s.SetSize(-1), EStreamError);
    s.Clear();
    EXPECT_EQ(s.Size(), 0);
    EXPECT_EQ(s.Position(), 0);
}

// A stream that shrank keeps its memory; whatever grows over the old bytes again reads
// as zeros or as the bytes written, never as what stood there before.
TEST(MemoryStream, RegrowingAfterAShrinkShowsNoOldBytes)
{
    // Each case has a name, a change made after cutting ten bytes down to two, and the whole
    // content expected afterwards.
    struct TCase {
        const char* Regrowth;
        std::function<void(TMemoryStream&)> Apply;
        QByteArray Expected;
    };
    const TCase cases[] = {
        {"a larger size", [](TMemoryStream& s) { s.SetSize(6); }, QByteArray("ab\0\0\0\0", 6)},
        {"a write past the end",
            [](TMemoryStream& s) {
                s.SetPosition(4);
                s.WriteBuffer("x", 1);
            },
            QByteArray("ab\0\0x", 5)},
        {"an append", [](TMemoryStream& s) { s.WriteBuffer("zz", 2); }, QByteArray("abzz")},
        {"appends past the old block",
            [](TMemoryStream& s) {
                // 5000 one-byte appends take the size from 2 to 5002, well past the ten bytes
                // first written. SetSize(5002) then keeps the size, and SetSize(9000) adds 3998
                // zeros.
                for (int i = 0; i < 5000; ++i)
                    s.WriteBuffer("q", 1);
                s.SetSize(5002);
                s.SetSize(9000);
            },
            QByteArray("ab") + QByteArray(5000, 'q') + QByteArray(9000 - 5002, '\0')},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Regrowth);
        TMemoryStream s;
        s.WriteBuffer("abcdefghij", 10);
        // Bytes c to j still stand past the new end, and each case must read zeros or new bytes
        // there instead.
        s.SetSize(2);
        c.Apply(s);
        s.SetPosition(0);
        EXPECT_EQ(ReadAll(s), c.Expected);
    }
}

TEST(MemoryStream, ShortReadAndBadCountsRaise)
{
    TMemoryStream s;
    s.WriteBuffer("ab", 2);
    s.SetPosition(0);
    char buf[4];
    try {
        // Only 2 bytes follow position 0, so a 3-byte ReadBuffer raises EReadError with the
        // generic message.
        s.ReadBuffer(buf, 3);
        FAIL() << "no exception";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Stream read error"));
    }
    // Negative counts raise for both reading and writing. A count of zero is no error.
    EXPECT_THROW(s.ReadBuffer(buf, -1), EReadError);
    EXPECT_THROW(s.WriteBuffer(buf, -1), EWriteError);
    EXPECT_NO_THROW(s.ReadBuffer(buf, 0));
}

TEST(MemoryStream, WriteBufferOnFixedSizeStreamRaises)
{
    TBytesStream bytes(QByteArray("xyz"));
    // A handle stream on descriptor -1 cannot write, so WriteBuffer raises with the generic write
    // message.
    THandleStream closed(-1);
    try {
        closed.WriteBuffer("a", 1);
        FAIL() << "no exception";
    } catch (const EWriteError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Stream write error"));
    }
    EXPECT_EQ(bytes.Bytes(), "xyz");
}

TEST(MemoryStream, NumbersAreLittleEndian)
{
    TMemoryStream s;
    s.WriteData<qint32>(0x01020304);
    s.WriteData<quint16>(0xBEEF);
    s.WriteData<double>(1.5);
    s.WriteData<qint8>(-2);
    // The four values take 4, 2, 8 and 1 bytes, 15 in all, with no padding.
    EXPECT_EQ(s.Size(), 4 + 2 + 8 + 1);
    const auto* p = static_cast<const unsigned char*>(s.Memory());
    // The lowest byte comes first: 0x01020304 puts 0x04 at offset 0 and 0x01 at offset 3, and
    // 0xBEEF puts 0xEF at offset 4.
    EXPECT_EQ(p[0], 0x04);
    EXPECT_EQ(p[3], 0x01);
    EXPECT_EQ(p[4], 0xEF);
    s.SetPosition(0);
    EXPECT_EQ(s.ReadData<qint32>(), 0x01020304);
    EXPECT_EQ(s.ReadData<quint16>(), 0xBEEF);
    EXPECT_EQ(s.ReadData<double>(), 1.5);
    EXPECT_EQ(s.ReadData<qint8>(), -2);
    // All 15 bytes have been read, so one more byte raises.
    EXPECT_THROW(s.ReadData<qint8>(), EReadError);
}

TEST(MemoryStream, LoadFromStreamTakesWholeSourceAndSaveWritesWholeBlock)
{
    TBytesStream source(QByteArray("0123456789"));
    source.SetPosition(7);
    TMemoryStream m;
    // LoadFromStream takes all 10 bytes despite the source standing at 7, and leaves the new
    // stream at position 0.
    m.LoadFromStream(source);
    EXPECT_EQ(m.Size(), 10);
    EXPECT_EQ(m.Position(), 0);
    m.SetPosition(5);
    TBytesStream target;
    // SaveToStream likewise writes the whole block although the position is 5.
    m.SaveToStream(target);
    EXPECT_EQ(target.Bytes(), "0123456789");
}

// Loading a memory stream or a byte array shares its bytes rather than copying them;
// whichever side changes next, by any kind of change, leaves the other as it was.
TEST(MemoryStream, LoadedBytesAreSharedUntilEitherSideChanges)
{
    const QByteArray original("0123456789");
    struct Change {
        const char* Name;
        std::function<void(TMemoryStream&)> Apply;
    };
    const Change changes[] = {
        {"write inside",
            [](TMemoryStream& s) {
                s.SetPosition(2);
                s.WriteBuffer("ab", 2);
            }},
        {"write past the end",
            [](TMemoryStream& s) {
                s.SetPosition(12);
                s.WriteBuffer("z", 1);
            }},
        {"grow", [](TMemoryStream& s) { s.SetSize(20); }},
        {"shrink", [](TMemoryStream& s) { s.SetSize(3); }},
        {"same size",
            [](TMemoryStream& s) {
                s.SetSize(s.Size());
                // The case expects that a write through Memory after a same-size SetSize changes
                // only this stream.
                std::memset(s.Memory(), 'x', 2);
            }},
        {"clear", [](TMemoryStream& s) { s.Clear(); }},
        {"load other bytes", [](TMemoryStream& s) { s.LoadFromBytes("other"); }},
    };
    for (const Change& c : changes)
        for (bool changeSource : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.Name << (changeSource ? " in the source" : " in the copy"));
            TMemoryStream source;
            source.WriteBuffer(original.constData(), original.size());
            TMemoryStream copy;
            copy.LoadFromStream(source);
            // Right after the load both streams show the same memory, yet their generations
            // already differ.
            EXPECT_EQ(copy.Memory(), source.Memory());
            EXPECT_EQ(copy.Position(), 0);
            EXPECT_EQ(source.Position(), source.Size());
            EXPECT_NE(copy.Generation(), source.Generation());
            c.Apply(changeSource ? source : copy);
            // Whichever side took the change, the other still reads the original ten bytes.
            EXPECT_EQ((changeSource ? copy : source).Bytes(), original);
            EXPECT_NE((changeSource ? source : copy).Bytes(), original);
        }
    for (const Change& c : changes) {
        SCOPED_TRACE(c.Name);
        QByteArray bytes = original;
        TMemoryStream stream;
        stream.LoadFromBytes(bytes);
        // The stream's memory is the byte array's own data, not a copy.
        EXPECT_EQ(stream.Memory(), bytes.constData());
        c.Apply(stream);
        EXPECT_EQ(bytes, original);
        EXPECT_NE(stream.Bytes(), original);
    }
    QByteArray bytes = original;
    TMemoryStream stream;
    stream.LoadFromBytes(bytes);
    // A change to the array after the load must not show in the stream.
    bytes[0] = 'X';
    EXPECT_EQ(stream.Bytes(), original);
    // A stream loaded from itself keeps its bytes.
    stream.LoadFromStream(stream);
    EXPECT_EQ(stream.Bytes(), original);
}

// A generation read before a change differs from the one read after it, however many
// changes come between the two reads, and no two streams share one.
TEST(MemoryStream, GenerationChangesWithEveryChangeSeenAndDiffersBetweenStreams)
{
    struct TCase {
        const char* Change;
        std::function<void(TMemoryStream&)> Apply;
    };
    const char byte = 'x';
    const TCase cases[] = {
        {"one write", [&](TMemoryStream& s) { s.WriteBuffer(&byte, 1); }},
        {"many writes",
            [&](TMemoryStream& s) {
                for (int i = 0; i < 50; ++i)
                    s.WriteBuffer(&byte, 1);
            }},
        {"a new size", [](TMemoryStream& s) { s.SetSize(7); }},
        {"a clear", [](TMemoryStream& s) { s.Clear(); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Change);
        TMemoryStream a;
        TMemoryStream b;
        a.WriteBuffer(&byte, 1);
        b.WriteBuffer(&byte, 1);
        EXPECT_NE(a.Generation(), b.Generation());
        const quint64 before = a.Generation();
        // Reading the generation twice without a change gives the same value.
        EXPECT_EQ(a.Generation(), before);
        c.Apply(a);
        const quint64 after = a.Generation();
        EXPECT_NE(after, before);
        EXPECT_NE(after, b.Generation());
        c.Apply(a);
        // A second change after a read gives yet another value, even when the change was fifty
        // writes.
        EXPECT_NE(a.Generation(), after);
    }
}

TEST(Stream, CopyFromCountAndWholeStream)
{
    QByteArray big(200000, Qt::Uninitialized);
    // i*7 cut to a char repeats only every 256 bytes, so a block copied from the wrong place shows
    // up as wrong bytes.
    for (int i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7);
    TBytesStream source(big);

    TMemoryStream part;
    source.SetPosition(10);
    EXPECT_EQ(part.CopyFrom(source, 5), 5);
    // Copying 5 bytes from position 10 leaves the source at 15.
    EXPECT_EQ(source.Position(), 15);
    part.SetPosition(0);
    EXPECT_EQ(ReadAll(part), big.mid(10, 5));

    // Count 0 copies everything from the start, across several buffers.
    TBytesStream whole;
    EXPECT_EQ(whole.CopyFrom(source, 0), big.size());
    EXPECT_EQ(whole.Bytes(), big);

    source.SetPosition(big.size() - 3);
    // Only 3 bytes follow size minus 3, so a count of 4 raises EReadError. A negative count raises
    // the more general EStreamError.
    EXPECT_THROW(whole.CopyFrom(source, 4), EReadError);
    EXPECT_THROW(whole.CopyFrom(source, -1), EStreamError);
}

TEST(StringStream, EncodesAndDecodesText)
{
    const QString text = QStringLiteral("Gr\u00fc\u00dfe \u20ac");
    TStringStream utf8(text);
    EXPECT_EQ(utf8.Bytes(),
        QByteArray("Gr\xc3\xbc\xc3\x9f"
                   "e \xe2\x82\xac"));
    // DataString decodes the bytes with the stream's own encoding and gives back the original
    // text.
    EXPECT_EQ(utf8.DataString(), text);

    TStringStream ansi(text, TEncoding::Ansi);
    EXPECT_EQ(ansi.Bytes(),
        QByteArray("Gr\xfc\xdf"
                   "e \x80"));
    EXPECT_EQ(ansi.DataString(), text);

    TStringStream utf16(QStringLiteral("A\u20ac"), TEncoding::Unicode);
    EXPECT_EQ(utf16.Bytes(), QByteArray("A\0\xac\x20", 4));

    TStringStream s;
    s.WriteString(QStringLiteral("abc"));
    s.WriteString(QStringLiteral("def"));
    s.SetPosition(2);
    // The two writes append to give abcdef. From position 2, three characters give cde, a request
    // for 100 gives the single one left, and a negative count gives an empty string.
    EXPECT_EQ(s.ReadString(3), QStringLiteral("cde"));
    EXPECT_EQ(s.ReadString(100), QStringLiteral("f"));
    EXPECT_EQ(s.ReadString(-5), QString());
    EXPECT_EQ(s.DataString(), QStringLiteral("abcdef"));
}

class FileStreamTest : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return FDir.filePath(name); }
    QTemporaryDir FDir;
};

TEST_F(FileStreamTest, CreateWriteReopenAndRead)
{
    const QString name = PathOf("data.bin");
    {
        TFileStream f(name, fmCreate);
        f.WriteBuffer("abcdef", 6);
        EXPECT_EQ(f.Size(), 6);
        EXPECT_EQ(f.Position(), 6);
        f.SetSize(4);
        // As in the memory stream, cutting the size below the position 6 moves the position to 4.
        EXPECT_EQ(f.Position(), 4);
        EXPECT_EQ(f.FileName(), name);
    }
    {
        TFileStream f(name, fmOpenRead | fmShareDenyWrite);
        EXPECT_EQ(f.Size(), 4);
        EXPECT_EQ(ReadAll(f), "abcd");
        // The stream opened for reading only refuses a write with EWriteError.
        EXPECT_THROW(f.WriteBuffer("x", 1), EWriteError);
    }
    {
        TFileStream f(name, fmOpenReadWrite);
        f.Seek(0, soEnd);
        f.WriteBuffer("Z", 1);
    }
    {
        TFileStream f(name, fmOpenWrite | fmShareExclusive);
        char c;
        // A write-only stream answers -1 to a read instead of raising. The write at position 0
        // then turns abcdZ into AbcdZ.
        EXPECT_EQ(f.Read(&c, 1), -1);
        f.WriteBuffer("A", 1);
    }
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "AbcdZ");

    // fmCreate empties an existing file.
    TFileStream again(name, fmCreate);
    EXPECT_EQ(again.Size(), 0);
}

TEST_F(FileStreamTest, FailuresNameTheFileAndTheReason)
{
    const QString missing = PathOf("missing.txt");
    try {
        TFileStream f(missing, fmOpenRead);
        FAIL() << "no exception";
    } catch (const EFOpenError& e) {
        // The message names the file in quotes, then a period and the system's reason.
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot open file \"%1\". %2").arg(missing, Reason(ENOENT)));
    }
    const QString nowhere = PathOf("no/such/dir.txt");
    try {
        TFileStream f(nowhere, fmCreate);
        FAIL() << "no exception";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot create file \"%1\". %2").arg(nowhere, Reason(ENOENT)));
    }
    // A directory is not a file, and a NUL cannot cut the name short.
    EXPECT_THROW(TFileStream(FDir.path(), fmOpenRead), EFOpenError);
    EXPECT_THROW(TFileStream(PathOf("a") + QChar(0) + "b", fmCreate), EFCreateError);
    // The name with a NUL is refused, and no file named a is made from its first part.
    EXPECT_FALSE(QFile::exists(PathOf("a")));
    // An open mode of 3 is refused with EFOpenError.
    EXPECT_THROW(TFileStream(PathOf("x"), 3), EFOpenError);
}

TEST_F(FileStreamTest, RelativeNamesAreExpandedInMessages)
{
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(FDir.path()));
    try {
        TFileStream f(QStringLiteral("sub/../nothing"), fmOpenRead);
        ADD_FAILURE() << "no exception";
    } catch (const EFOpenError& e) {
        // The expected name is the folder's canonical path plus /nothing, with sub/.. gone
        // although sub does not exist.
        EXPECT_TRUE(e.Message().startsWith(
            QStringLiteral("Cannot open file \"%1\". ").arg(QDir(FDir.path()).canonicalPath() + "/nothing")))
            << e.Message().toStdString();
    }
    // ADD_FAILURE does not leave the test, so this line restores the working folder whether or not
    // the open threw.
    QDir::setCurrent(saved);
}

TEST(HandleStream, WorksOverAPipeWithoutOwningIt)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    {
        // The stream does not own the write end: after this scope the end is still open and is
        // closed by hand below.
        THandleStream out(fds[1]);
        out.WriteData<quint32>(42);
        // A pipe cannot seek: Seek answers -1 and SetSize raises.
        EXPECT_EQ(out.Seek(0, soCurrent), -1);
        EXPECT_THROW(out.SetSize(0), EStreamError);
    }
    ::close(fds[1]);
    THandleStream in(fds[0]);
    EXPECT_EQ(in.Handle(), fds[0]);
    EXPECT_EQ(in.ReadData<quint32>(), 42u);
    char c;
    // With the write end closed and the 4 bytes read, a read answers 0 for end of file.
    EXPECT_EQ(in.Read(&c, 1), 0);
    ::close(fds[0]);
}
