#include "platform/rtl/SystemFileNames.h"
#include "platform/rtl/FileNames.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Every name comes back as the same bytes; UTF-8 reads as its text, and each byte that is
// not UTF-8 as one surrogate of its own.
TEST(SystemFileNames, EveryNameComesBackByteForByte)
{
    const struct {
        const char* Name;
        QByteArray Bytes;
        QString Text;
    } cases[] = {
        {"ASCII", "report.pdf", QStringLiteral("report.pdf")},
        {"UTF-8", "r\xc3\xa9sum\xc3\xa9-\xe2\x82\xac-\xf0\x9f\x98\x80", QString::fromUtf8("résumé-€-😀")},
        {"Latin-1", "report-\xe4.pdf", QStringLiteral("report-") + QChar(0xDCE4) + QStringLiteral(".pdf")},
        {"the replacement character's bytes", "\xef\xbf\xbd", QString(QChar(0xFFFD))},
        {"a cut sequence", "a\xe2\x82", QStringLiteral("a") + QChar(0xDCE2) + QChar(0xDC82)},
        {"a stray continuation", "\x80z", QChar(0xDC80) + QStringLiteral("z")},
        {"an overlong slash", "\xc0\xaf", QString(QChar(0xDCC0)) + QChar(0xDCAF)},
        {"an encoded surrogate", "\xed\xb3\xa4", QString(QChar(0xDCED)) + QChar(0xDCB3) + QChar(0xDCA4)},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", QString(QChar(0xDCF4)) + QChar(0xDC90) + QChar(0xDC80) + QChar(0xDC80)},
        {"every high byte", "\xff\xfe", QString(QChar(0xDCFF)) + QChar(0xDCFE)},
        {"nothing", "", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(FileNameFromSystem(c.Bytes), c.Text);
        EXPECT_EQ(SystemFileName(FileNameFromSystem(c.Bytes)), c.Bytes);
    }
}

// A surrogate that no byte made (a pair's half, one below U+DC80) is written as Qt writes it.
TEST(SystemFileNames, OtherSurrogatesAreNoBytes)
{
    const QString pair = QString::fromUtf8("\xf0\x9f\x98\x80");
    EXPECT_EQ(SystemFileName(pair), QByteArray("\xf0\x9f\x98\x80"));
    const QString lone = QString(QChar(0xDC41));
    EXPECT_EQ(SystemFileName(lone), lone.toUtf8());
}

// The file layer finds and makes a file by the bytes of its name.
TEST(SystemFileNames, TheFileLayerUsesTheBytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray bytes = QFile::encodeName(dir.path()) + "/report-\xe4.pdf";
    const int handle = ::open(bytes.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    ASSERT_GE(handle, 0);
    ::close(handle);
    const QString name = FileNameFromSystem(bytes);
    EXPECT_TRUE(FileExists(name));
    EXPECT_TRUE(DeleteFile(name));
    struct stat st {};
    EXPECT_NE(::stat(bytes.constData(), &st), 0);
}
