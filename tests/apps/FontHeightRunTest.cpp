#include "platform/graphics/Font.h"
#include "tests/apps/KemreportProcess.h"
#include "tests/support/FileBytes.h"
#include "tests/support/PdfTools.h"
#include "tests/support/QStringPrinter.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// customers.dfm (see RunCommandTest) with the title label's font given a height, and a
// copy of the sample database, in a folder of its own.
class FontHeightRunTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(KEM_SAMPLE_DB), Dir.filePath(QStringLiteral("sample.db"))));
    }

    // Writes the form with the title's Font.Height, answering its name.
    QString FormWithHeight(int height) const
    {
        QByteArray text = ReadBytes(QStringLiteral(KEM_TEST_DATA_DIR "/customers.dfm"));
        const QByteArray title = "          Caption = 'Customers'\n";
        EXPECT_TRUE(text.contains(title));
        text.replace(title, title + "          Font.Height = " + QByteArray::number(height) + "\n");
        const QString name = QStringLiteral("height%1.dfm").arg(height);
        EXPECT_TRUE(WriteFileBytes(Dir.filePath(name), text));
        return name;
    }

    TKemreportRun Kemreport(const QStringList& arguments) const { return RunKemreport(Dir.path(), arguments); }

    QString Path(const QString& name) const { return Dir.filePath(name); }

    QTemporaryDir Dir;
};

} // namespace

// A positive height is a cell height: the run draws and records the characters' size.
TEST_F(FontHeightRunTest, ACellHeightRunsToEveryOutputAndThePageFileRecordsItsSize)
{
    for (int height : {5, 10000}) {
        SCOPED_TRACE(height);
        const QString form = FormWithHeight(height);
        TFont font;
        font.SetPixelsPerInch(96);
        font.SetHeight(height);
        const int size = font.Size();
        ASSERT_GT(size, 0);

        const TKemreportRun file
            = Kemreport({QStringLiteral("run"), form, QStringLiteral("--to=file"), QStringLiteral("--output=out.kem")});
        ASSERT_EQ(file.Code, 0) << file.Err.toStdString();
        const TKemreportRun dump = Kemreport({QStringLiteral("dump"), QStringLiteral("out.kem")});
        ASSERT_EQ(dump.Code, 0) << dump.Err.toStdString();
        const QRegularExpression record(QStringLiteral("font \"Tahoma\" size (\\d+) "));
        QList<int> sizes;
        for (auto m = record.globalMatch(dump.Out); m.hasNext();)
            sizes << m.next().captured(1).toInt();
        EXPECT_TRUE(sizes.contains(size)) << dump.Out.toStdString();

        const TKemreportRun pdf
            = Kemreport({QStringLiteral("run"), form, QStringLiteral("--to=pdf"), QStringLiteral("--output=out.pdf")});
        ASSERT_EQ(pdf.Code, 0) << pdf.Err.toStdString();
        EXPECT_TRUE(PdfPageText(Path(QStringLiteral("out.pdf")), 1).contains(QStringLiteral("1001")));

        const TKemreportRun rtf
            = Kemreport({QStringLiteral("run"), form, QStringLiteral("--to=rtf"), QStringLiteral("--output=out.rtf")});
        ASSERT_EQ(rtf.Code, 0) << rtf.Err.toStdString();
        EXPECT_TRUE(ReadBytes(Path(QStringLiteral("out.rtf"))).contains("\\fs" + QByteArray::number(size * 2)));
    }
}

// A height whose size the page file cannot hold is refused as the form is read, naming
// the label and the value.
TEST_F(FontHeightRunTest, AHeightBeyondThePageFileIsRefusedNamingTheLabel)
{
    const QString form = FormWithHeight(-100000);
    const TKemreportRun run
        = Kemreport({QStringLiteral("run"), form, QStringLiteral("--to=file"), QStringLiteral("--output=out.kem")});
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Err,
        form
            + QStringLiteral(": Invalid property value for Title1.Font.Height: Height -100000 is out of range "
                             "(-87380 to 87380) on line 86\n"));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("out.kem"))));
}
