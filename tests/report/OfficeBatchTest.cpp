#include "tests/support/OfficeTools.h"
#include "tests/support/QStringPrinter.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

void WriteBytes(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A batch of its own, read at once: a document LibreOffice reads gets its check on its
// text (without the byte-order mark), one it cannot load fails naming the document and
// its check does not run.
TEST(OfficeBatchTest, ChecksWhatLibreOfficeReadsAndFailsWhatItRejects)
{
    if (Soffice().isEmpty())
        GTEST_SKIP() << "soffice is not installed: no document is read";
    QTemporaryDir dir;
    const QString read = dir.filePath(QStringLiteral("read.rtf"));
    const QString broken = dir.filePath(QStringLiteral("broken.rtf"));
    WriteBytes(read, "{\\rtf1\\ansi first\\par second\\par}");
    WriteBytes(broken, "{\\rtf1 {\\fonttbl");
    TOfficeBatch batch;
    QStringList texts;
    const auto keep = [&](const QString& text) { texts << text; };
    batch.Add(read, QStringLiteral("txt:Text"), QStringLiteral("txt"), keep);
    batch.Add(broken, QStringLiteral("txt:Text"), QStringLiteral("txt"), keep);
    // The copies are read, not the test's own files.
    ASSERT_TRUE(QFile::remove(read));
    EXPECT_NONFATAL_FAILURE(batch.ConvertAndCheck(), "LibreOffice did not convert " + broken.toStdString());
    EXPECT_EQ(texts, QStringList({"first\nsecond\n"}));
}

// A document that was never written fails the test that hands it over.
TEST(OfficeBatchTest, AMissingDocumentFailsAtOnce)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.rtf"));
    TOfficeBatch batch;
    EXPECT_NONFATAL_FAILURE(
        (batch.Add(missing, QStringLiteral("txt:Text"), QStringLiteral("txt"), [](const QString&) {})),
        missing.toStdString() + " cannot be kept for LibreOffice to read");
}

} // namespace
