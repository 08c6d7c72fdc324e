/*
 * Prints saved page files with KemFilePrint through the fake printer backend and checks the sheets
 * that arrive. Each page keeps its own printer settings, and the file's copies and collation apply
 * to the whole run. An unreadable or missing file raises its error before anything reaches the
 * printer.
 */
#include "output/KemUtilFile.h"

#include "output/KemFile.h"

#include "FakePrinterFixture.h"
#include "PreviewPages.h"

#include "platform/rtl/Exceptions.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using KemFilePrintTest = FakePrinterTest;

TEST_F(KemFilePrintTest, PrintsEveryPageWithItsOwnSettingsAndTheFilesCopies)
{
    InstallStandard();
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("three.kem"));
    auto file = MakePages(ThreePages());
    file->KemPrinterSetup().SetCopies(2);
    file->KemPrinterSetup().SetCollatedCopies(true);
    file->SaveToFile(name);
    KemFilePrint(name);
    ASSERT_EQ(Fake->Documents().size(), 1u);
    const auto& sheets = Fake->Documents()[0].Pages;
    // Three pages times two collated copies give six sheets in page order 1, 2, 3, 1, 2, 3, so the
    // paper sizes repeat.
    ASSERT_EQ(sheets.size(), 6u) << "two collated copies of three pages";
    const int papers[] = {5, 9, 1, 5, 9, 1};
    for (size_t i = 0; i < sheets.size(); ++i)
        EXPECT_EQ(sheets[i].Mode.dmPaperSize, papers[i]) << "sheet " << i + 1;
    // Sheet 3 is the third page, the one whose device mode has orientation 2 (landscape).
    EXPECT_EQ(sheets[2].Mode.dmOrientation, 2);
}

TEST_F(KemFilePrintTest, AFileThatIsNoPageFileReachesTheCallerAndPrintsNothing)
{
    InstallStandard();
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.kem"));
    QFile out(bad);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // 300 bytes of 'x' carry no page-file header.
    out.write(QByteArray(300, 'x'));
    out.close();
    try {
        KemFilePrint(bad);
        FAIL() << "a file that is no page file prints";
    } catch (const EReadError& e) {
        EXPECT_STREQ(e.what(), SKemNotKemFile);
    }
    EXPECT_THROW(KemFilePrint(dir.filePath(QStringLiteral("missing.kem"))), EStreamError);
    EXPECT_TRUE(Fake->Documents().empty());
}

} // namespace
