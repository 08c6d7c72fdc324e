/*
 * Tests the `kemreport print` command in process. A helper records a three-page page file through
 * `TKemOutput`, with its own paper size on each page and the copies and collation given.
 * `PrintCommand` is then called with an argument list, and the test checks its exit code and what
 * it wrote to its out and err streams. Output goes either to the PDF file backend alone, whose
 * sheet sizes and page text are read back, or to the fake printers of `FakePrinterTest`, whose
 * recorded documents are inspected. Tests that pass relative paths change the current folder and
 * restore it through a scope guard, even when an assertion fails.
 */
#include "apps/PrintCommand.h"

#include "output/KemFile.h"
#include "output/KemOut.h"
#include "output/KemSetup.h"
#include "platform/graphics/Font.h"
#include "platform/printers/PdfFileBackend.h"

#include "../output/FakePrinterFixture.h"
#include "../support/PdfTools.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

struct TPrintRun {
    int exitCode;
    QString out;
    QString err;
};

// Runs `PrintCommand` in this process and collects both streams into strings. The flushes are
// needed because `QTextStream` buffers, so the strings could come back short without them.
TPrintRun Print(const QStringList& arguments)
{
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    const int exitCode = PrintCommand(arguments, outStream, errStream);
    outStream.flush();
    errStream.flush();
    return {exitCode, out, err};
}

} // namespace

class PrintCommandTest : public FakePrinterTest {
protected:
    // `Dir` holds every page file and PDF a test makes; if it is not valid, every path built from
    // it points nowhere.
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }

    // Saves three pages on A4, Letter and A4, each saying which page it is, with the
    // copies and collation given; recorded on the current printer.
    QString SaveThreePages(int copies = 1, bool collated = true)
    {
        // `Serial` gives each saved file a new name, so a case in a loop never reads the file of
        // an earlier case: the first call writes "three 1.kem", the second "three 2.kem".
        const QString name = Dir.filePath(QStringLiteral("three %1.kem").arg(++Serial));
        const int papers[] = {DMPAPER_A4, DMPAPER_LETTER, DMPAPER_A4};
        TKemOutput job;
        job.SetDestination(kdKemFile);
        job.SetFileName(name);
        job.SetDescription(QStringLiteral("Three pages"));
        job.KemPrinterSetup().SetCopies(copies);
        job.KemPrinterSetup().SetCollatedCopies(collated);
        for (int i = 0; i < 3; ++i) {
            // The paper size is set before `BeginDoc` or `NewPage`, so each page is recorded with
            // its own size: A4, Letter, A4.
            job.KemPrinterSetup().SetPaperSize(papers[i]);
            // The first page opens the document; the later ones add pages to it.
            if (i == 0)
                job.BeginDoc();
            else
                job.NewPage();
            job.KemCanvas().Font()->SetName(QStringLiteral("Liberation Sans"));
            job.KemCanvas().Font()->SetSize(20);
            job.KemCanvas().Textout(96, 96, QStringLiteral("Recorded page %1").arg(i + 1));
        }
        job.EndDoc();
        return name;
    }

    // Leaves the PDF file backend as the printer's only backend, so the "PDF file" printer takes
    // every job and no fake printer does.
    void UsePdfPrinterOnly() { Printer().SetBackends({std::make_shared<TPdfFileBackend>()}); }

    QTemporaryDir Dir;
    int Serial = 0;
};

TEST_F(PrintCommandTest, OutputPrintsThePagesWithTheirOwnSettingsIntoAPdfFile)
{
    struct Case {
        int copies;
        bool collated;
        QList<int> pages; // the recorded page on each sheet
        bool joined;      // --output=FILE rather than --output FILE
        const char* said;
    };
    // Collated copies repeat the whole set and uncollated ones repeat each page before the next.
    // So 2 collated copies give sheets 1,2,3,1,2,3 and 2 uncollated copies give 1,1,2,2,3,3.
    const Case cases[] = {
        {1, true, {1, 2, 3}, false, "3 pages to out/a.pdf\n"},
        {2, true, {1, 2, 3, 1, 2, 3}, true, "3 pages, 2 copies, to out/a.pdf\n"},
        {2, false, {1, 1, 2, 2, 3, 3}, false, "3 pages, 2 copies, to out/a.pdf\n"},
    };
    UsePdfPrinterOnly();
    // The file is named as the user named it, relative to the current folder.
    const QString before = QDir::currentPath();
    // The output path "out/a.pdf" resolves against the current folder, so the current folder is
    // moved into `Dir`; the guard puts it back on any exit.
    ASSERT_TRUE(QDir::setCurrent(Dir.path()));
    const auto back = qScopeGuard([&before] { QDir::setCurrent(before); });
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("out")));
    // Every case writes the same PDF, and each run replaces the one before.
    const QString pdf = Dir.filePath(QStringLiteral("out/a.pdf"));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.copies << (c.collated ? " collated" : " uncollated"));
        const QString file = SaveThreePages(c.copies, c.collated);
        const TPrintRun run = c.joined ? Print({file, QStringLiteral("--output=out/a.pdf")})
                                       : Print({file, QStringLiteral("--output"), QStringLiteral("out/a.pdf")});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.isEmpty());
        EXPECT_EQ(run.out, QLatin1String(c.said));
        const QList<QSize> sizes = PdfSheetSizes(pdf);
        ASSERT_EQ(sizes.size(), c.pages.size());
        for (qsizetype i = 0; i < sizes.size(); ++i) {
            const int page = c.pages[i];
            // Letter is 612 by 792 points and A4 is 595 by 842, so only the sheets of recorded
            // page 2 have the Letter size.
            EXPECT_EQ(sizes[i], page == 2 ? QSize(612, 792) : QSize(595, 842)) << "sheet " << i + 1;
            const QString text = PdfPageText(pdf, int(i) + 1);
            EXPECT_TRUE(text.contains(QStringLiteral("Recorded page %1").arg(page))) << text.toStdString();
        }
        EXPECT_FALSE(Printer().Printing());
    }
}

TEST_F(PrintCommandTest, PrinterNamesTheQueue)
{
    // The page file is recorded on this first printer. "Other" is installed next, and a third
    // printer then becomes the default, so a job arriving at "Other" shows that `--printer` chose
    // it over both the recording printer and the default.
    InstallStandard();
    const QString file = SaveThreePages();
    const QString other = Install(TFakePrinter::Standard(QStringLiteral("Other")));
    InstallStandard(); // the default is now a third printer
    const TPrintRun run = Print({file, QStringLiteral("--printer=") + other});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("3 pages to %1\n").arg(other));
    // The fake backend keeps one document per job, and its pages keep the paper sizes recorded in
    // the file.
    ASSERT_EQ(Fake->Documents().size(), 1u);
    const TFakeDocument& document = Fake->Documents()[0];
    EXPECT_EQ(document.Printer, other);
    EXPECT_EQ(document.Title, QStringLiteral("Three pages"));
    ASSERT_EQ(document.Pages.size(), 3u);
    EXPECT_EQ(document.Pages[0].Mode.dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(document.Pages[1].Mode.dmPaperSize, DMPAPER_LETTER);
    EXPECT_EQ(document.Pages[2].Mode.dmPaperSize, DMPAPER_A4);
    EXPECT_TRUE(document.Finished);
}

TEST_F(PrintCommandTest, BadArgumentsAndFailuresExitNonZeroWithAMessage)
{
    UsePdfPrinterOnly();
    const QString file = SaveThreePages();
    QFile text(Dir.filePath(QStringLiteral("not a page file.kem")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(QByteArray(300, 'x'));
    text.close();
    const QString pdf = Dir.filePath(QStringLiteral("never.pdf"));
    const QString missing = Dir.filePath(QStringLiteral("missing.kem"));
    const QString unwritable = Dir.filePath(QStringLiteral("no/such/folder/out.pdf"));
    // Argument errors end with this usage line and exit with 2. Failures found after the arguments
    // are parsed exit with 1 and carry no usage line.
    const QString usage = QStringLiteral("\nusage: kemreport print FILE.kem [--printer NAME] [--output FILE.pdf]\n");
    auto wrong = [&usage](const QString& message) { return QStringLiteral("kemreport print: ") + message + usage; };
    struct Case {
        QStringList arguments;
        int exitCode;
        QString message; // the start of what err says
    };
    // The case "--output --printer x" shows that an argument starting with "--" is not taken as
    // the value of the option before it.
    const Case cases[] = {
        {{}, 2, wrong(QStringLiteral("the page file is missing"))},
        {{file, file}, 2, wrong(QStringLiteral("unexpected argument \"%1\"").arg(file))},
        {{file, QStringLiteral("--output")}, 2, wrong(QStringLiteral("--output needs a value"))},
        {{file, QStringLiteral("--output=")}, 2, wrong(QStringLiteral("--output needs a value"))},
        {{file, QStringLiteral("--output"), QStringLiteral("--printer"), QStringLiteral("x")}, 2,
            wrong(QStringLiteral("--output needs a value"))},
        {{file, QStringLiteral("--output"), pdf, QStringLiteral("--output=") + pdf}, 2,
            wrong(QStringLiteral("--output is given twice"))},
        {{file, QStringLiteral("--copies"), QStringLiteral("2")}, 2,
            wrong(QStringLiteral("unknown option \"--copies\""))},
        {{file, QStringLiteral("-x")}, 2, wrong(QStringLiteral("unexpected argument \"-x\""))},
        {{file, QString()}, 2, wrong(QStringLiteral("unexpected argument \"\""))},
        {{QStringLiteral("--printer"), QStringLiteral("PDF file")}, 2,
            wrong(QStringLiteral("the page file is missing"))},
        {{missing, QStringLiteral("--output"), pdf}, 1,
            QStringLiteral("Cannot open file \"%1\". No such file or directory\n").arg(missing)},
        {{text.fileName(), QStringLiteral("--output"), pdf}, 1,
            text.fileName() + QStringLiteral(": not a page file\n")},
        {{file, QStringLiteral("--printer"), QStringLiteral("No such printer")}, 1,
            QStringLiteral("Printer \"No such printer\" is not installed\n")},
        {{file, QStringLiteral("--printer"), QStringLiteral("Fake"), QStringLiteral("--output"), pdf}, 1,
            QStringLiteral("--output writes through the \"PDF file\" printer, not \"Fake\"")},
        {{file, QStringLiteral("--output"), unwritable}, 1, QStringLiteral("Cannot write \"%1\"").arg(unwritable)},
        // The file printer is the default here: it writes only where --output says.
        {{file}, 1, QStringLiteral("The \"PDF file\" printer needs --output FILE.pdf\n")},
        {{file, QStringLiteral("--printer"), QStringLiteral("pdf FILE")}, 1,
            QStringLiteral("The \"PDF file\" printer needs --output FILE.pdf\n")},
    };
    // The current folder is moved to an empty temporary one, so the check after the loop proves
    // that no case left a file behind in it.
    QTemporaryDir here;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(here.path()));
    const auto back = qScopeGuard([&before] { QDir::setCurrent(before); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const TPrintRun run = Print(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_FALSE(run.err.trimmed().isEmpty());
        EXPECT_TRUE(run.err.startsWith(c.message)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        // No case may create the PDF, not even a failure after the arguments are accepted.
        EXPECT_FALSE(QFile::exists(pdf));
        EXPECT_FALSE(Printer().Printing()) << "the printer is never left printing";
    }
    EXPECT_TRUE(QDir(here.path()).isEmpty()) << "nothing is written into the current folder";
}

TEST_F(PrintCommandTest, AFailureToFinishTheDocumentIsAnError)
{
    InstallStandard();
    const QString file = SaveThreePages();
    // `EndDoc` is made to fail on the fake backend; err must then hold only that backend's
    // message, and the printer must not be left printing.
    Fake->SetFailEndDoc(true);
    const TPrintRun run = Print({file});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, TFakePrinterBackend::EndDocMessage + QLatin1Char('\n'));
    EXPECT_FALSE(Printer().Printing());
}
