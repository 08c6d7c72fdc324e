/*
 * Tests ReadFormFile, which reads a whole device as form text but first judges only its start. The
 * tests expect it to read a start piece of StartPiece bytes, skip any byte-order mark and blank
 * lines, and accept only text whose first word is object, inherited or inline. Empty and non-form
 * input is refused with a message naming the line. Input beyond MaxFormFileSize is refused without
 * being read whole. TEndlessDevice counts the bytes ReadFormFile pulls, which lets the tests check
 * how far it reads.
 */
#include "platform/classes/FormFile.h"

#include "platform/rtl/Exceptions.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/QStringPrinter.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A device without end, as /dev/zero or a pipe that is never closed is: one byte over
// and over, or a read error once the start was read. It counts what was read of it.
class TEndlessDevice : public QIODevice {
public:
    // The device opens itself unbuffered, so each read reaches readData and FRead counts exactly
    // what the reader asked for, with no read-ahead.
    explicit TEndlessDevice(char byte, bool failsAfterStart = false) : FByte(byte), FFails(failsAfterStart)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // Being sequential, like a pipe, it gives the reader no total size to check against the limit,
    // so the reader must stop on its own count.
    bool isSequential() const override { return true; }
    qint64 Read() const { return FRead; }

protected:
    qint64 readData(char* data, qint64 size) override
    {
        // The first read succeeds and every later one fails, so the error comes while the rest is
        // read, after the start has passed the check.
        if (FFails && FRead > 0) {
            setErrorString(QStringLiteral("Input/output error"));
            return -1;
        }
        std::fill_n(data, size, FByte);
        FRead += size;
        return size;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    char FByte;
    bool FFails;
    qint64 FRead = 0;
};

// Form file errors begin with the given name, here f.dfm, and MessageOf returns the text of the
// exception thrown.
QString ReadMessage(QIODevice& device)
{
    return MessageOf([&] { ReadFormFile(device, QStringLiteral("f.dfm")); });
}

// 64 << 10 = 65536 bytes, the size of the start the tests expect to be judged first.
constexpr int StartPiece = 64 << 10;

} // namespace

TEST(FormFile, TheStartTellsAFormFromOtherFilesBeforeTheRestIsRead)
{
    const QByteArray form = "object Form1: TForm\nend\n";
    // Exactly StartPiece blanks push any first word past the start, so the check must go on
    // reading.
    const QByteArray blanks(StartPiece, ' ');
    struct Case {
        const char* what;
        QByteArray bytes;
        QString message; // empty: the bytes are read whole
    } cases[] = {
        {"a form", form, {}},
        {"blank lines first", "\n \t\r\n  " + form, {}},
        {"inherited, in capitals", "INHERITED Form1: TForm\nend\n", {}},
        {"inline", "inline Frame1: TFrame\nend\n", {}},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + form, {}},
        {"UTF-16 with its mark", QByteArray("\xFF\xFE", 2) + QByteArray("o\0b\0j\0e\0c\0t\0 \0F\0", 16), {}},
        {"blanks beyond the start", blanks + "\n" + form, {}},
        {"a first word the start cuts", QByteArray(StartPiece - 3, ' ') + form, {}},
        {"nothing", "", "f.dfm is empty"},
        {"blanks only", "\n  \t\r\n", "f.dfm is empty"},
        {"a mark only", "\xEF\xBB\xBF", "f.dfm is empty"},
        {"blanks beyond the start only", blanks + blanks, "f.dfm is empty"},
        {"a picture", QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), "f.dfm is not a form file (line 1)"},
        {"zero bytes", QByteArray(16, '\0'), "f.dfm is not a form file (line 1)"},
        {"text", "\n\nDear customer,\n", "f.dfm is not a form file (line 3)"},
        {"a longer word", "objects: TForm\nend\n", "f.dfm is not a form file (line 1)"},
        {"a word in another script", "object\xF0\x9D\x90\x80 F: T\nend\n", "f.dfm is not a form file (line 1)"},
        {"part of the word", "obj", "f.dfm is not a form file (line 1)"},
        {"UTF-16 without its mark", QByteArray("o\0b\0j\0", 6), "f.dfm is not a form file (line 1)"},
        {"text beyond the start", blanks + "\n\nx", "f.dfm is not a form file (line 3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QBuffer buffer;
        buffer.setData(c.bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        // An empty message means the result must equal the input byte for byte, marks and leading
        // blanks included.
        if (c.message.isEmpty())
            EXPECT_EQ(ReadFormFile(buffer, QStringLiteral("f.dfm")), c.bytes);
        else
            EXPECT_EQ(ReadMessage(buffer), c.message);
    }
}

TEST(FormFile, AnEndlessOrLargeFileIsRefusedWithoutBeingReadWhole)
{
    const QString tooLarge = QStringLiteral("f.dfm is larger than 64 MB, the most a form file may hold");
    TEndlessDevice zeros('\0');
    // Zero bytes are judged after the start alone: 65536 bytes read, then refused.
    EXPECT_EQ(ReadMessage(zeros), QStringLiteral("f.dfm is not a form file (line 1)"));
    EXPECT_EQ(zeros.Read(), StartPiece) << "only the start is read";
    TEndlessDevice blanks(' ');
    // Blanks never decide the start, so reading goes on until MaxFormFileSize + 1 bytes, the first
    // byte beyond the limit.
    EXPECT_EQ(ReadMessage(blanks), tooLarge);
    EXPECT_EQ(blanks.Read(), MaxFormFileSize + 1) << "read up to the limit";
    TEndlessDevice failing(' ', true);
    EXPECT_EQ(ReadMessage(failing), QStringLiteral("Cannot read file f.dfm: Input/output error"));

    // A file of a known size beyond the limit is refused once its start was read.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("large.dfm")));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The start is a valid header, so the refusal below comes from the file's known size, and pos
    // shows only the start was read.
    file.write("object Form1: TForm\n");
    ASSERT_TRUE(file.resize(MaxFormFileSize + 1));
    ASSERT_TRUE(file.seek(0));
    EXPECT_EQ(ReadMessage(file), tooLarge);
    EXPECT_EQ(file.pos(), StartPiece);
    // At the limit it is read whole.
    ASSERT_TRUE(file.resize(MaxFormFileSize));
    ASSERT_TRUE(file.seek(0));
    EXPECT_EQ(ReadFormFile(file, QStringLiteral("f.dfm")).size(), MaxFormFileSize);
}
