/*
 * Drives the run command from start to finish. Each test builds a variant of the customers form by
 * text replacement, runs it through RunForm, and checks the exit code, the exact standard output
 * and error text, and the files left in the test folder. Page files are read back through
 * Summarize and CustomerPages, PDFs through their sheet sizes and page text, and RTF through its
 * header and, where soffice is installed, through an office conversion to plain text. Tests that
 * need a user set a modal handler that answers the viewer or the destination dialog; the fixture's
 * TearDown clears it. Failure tests check that nothing is written, that an earlier output keeps
 * its bytes and that no printer is left printing.
 */
#include "apps/CommandLine.h"
#include "apps/DumpCommand.h"
#include "apps/RunCommand.h"
#include "apps/RunForm.h"
#include "apps/RunForm_p.h"

#include "output/KemView.h"
#include "platform/app/Application.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/controls/Forms.h"
#include "platform/controls/StdCtrls.h"
#include "platform/data/DataClasses.h"
#include "platform/data/Database.h"
#include "platform/rtl/StringList.h"
#include "platform/ide/FormDesigner.h"
#include "platform/printers/PdfFileBackend.h"
#include "report/QorDest.h"
#include "report/QorRep.h"
#include "report/QorStat.h"
#include "report/QorVar.h"

#include "CommandRun.h"
#include "RunCommandFixture.h"
#include "../output/FakePrinterFixture.h"
#include "../support/OfficeTools.h"
#include "../support/PdfTools.h"
#include "../support/QStringPrinter.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FileFaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// The lines of text of a page of a PDF or of a text, blank ones left out.
QStringList TextLines(const QString& text)
{
    // Keeps only the lines that hold a non-space character, then strips leading and trailing
    // whitespace from each. Indentation and blank lines in extracted text therefore do not affect
    // comparisons: "  1001 \n\n Customers" gives {"1001", "Customers"}.
    return text.split(u'\n')
        .filter(QRegularExpression(QStringLiteral("\\S")))
        .replaceInStrings(QRegularExpression(QStringLiteral("^\\s+|\\s+$")), QString());
}

// Report1 has 2 inches printable at 96 pixels, which is 192 pixels. The 30-pixel header and
// 20-pixel footer take 50, leaving 142: room for four 30-pixel details (120). So 12 customers fill
// three pages of four.
TEST_F(RunCommandTest, RunsTheFirstReportIntoAPageFile)
{
    const TCommandRun run = RunForm({FormName, QStringLiteral("--to"), QStringLiteral("file"),
        QStringLiteral("--output"), QStringLiteral("out.kem")});
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, QStringLiteral("3 pages to out.kem\n"));
    // RunForm here is called without its terminal argument, so the run must write no progress text
    // to standard error.
    EXPECT_TRUE(run.Err.isEmpty()) << "no progress without a terminal";
    const TPageFileSummary summary = Summarize(Path(QStringLiteral("out.kem")));
    EXPECT_EQ(summary.Pages, 3);
    // Page header, four customers and the page footer on every page, each band's
    // border four filled rectangles.
    const int bandsPerPage = 1 + 4 + 1;
    // Header, four details and footer are six bands, and each border is four rectangles, so each
    // of the 3 pages has 24 fills.
    EXPECT_EQ(summary.FillsPerPage, QList<int>(3, 4 * bandsPerPage));
    EXPECT_EQ(summary.TextsPerPage, CustomerPages(12));
    // Files() lists the test folder. Only out.kem may be added beside the form and the database:
    // the run leaves no temporary or side file.
    EXPECT_EQ(Files(), QStringList({FormName, QStringLiteral("out.kem"), QStringLiteral("sample.db")}));
}

TEST_F(RunCommandTest, ReportChoosesTheReportByNameInAnyCase)
{
    // The equals form of each option is used here, and "report2" is lower case, yet it still
    // selects Report2.
    const TCommandRun run = RunForm({FormName, QStringLiteral("--report=report2"), QStringLiteral("--to=file"),
        QStringLiteral("--output=two.kem")});
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    // Report2's 60-pixel detail fits twice in the 142 pixels left after header and footer, so 12
    // customers make 12 / 2 = 6 pages.
    EXPECT_EQ(run.Out, QStringLiteral("6 pages to two.kem\n"));
    const TPageFileSummary summary = Summarize(Path(QStringLiteral("two.kem")));
    EXPECT_EQ(summary.Pages, 6);
    // Header, two details and footer are four bands, and four rectangles each give 16 fills per
    // page.
    EXPECT_EQ(summary.FillsPerPage, QList<int>({16, 16, 16, 16, 16, 16}));
    // Report2 draws no text, so all six pages have an empty list of texts.
    EXPECT_EQ(summary.TextsPerPage, QList<QStringList>(6));
}

TEST_F(RunCommandTest, DatabasePointsTheFormsDatabaseAtAnotherFile)
{
    // five.db is a copy of the sample with customers 1001 to 1005 only, and its order tables are
    // emptied so no foreign rows remain.
    const QString other = SmallerDatabase(QStringLiteral("five.db"), 1005);
    const TCommandRun run = RunForm({FormName, QStringLiteral("--database"), other, QStringLiteral("--to"),
        QStringLiteral("file"), QStringLiteral("--output"), QStringLiteral("five.kem")});
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    // Five customers at four a page make two pages, the second holding one customer.
    EXPECT_EQ(run.Out, QStringLiteral("2 pages to five.kem\n"));
    const TPageFileSummary summary = Summarize(Path(QStringLiteral("five.kem")));
    // The first page has header, four details and footer: 6 bands, 24 fills. The second has
    // header, one detail and footer: 3 bands, 12 fills.
    EXPECT_EQ(summary.FillsPerPage, QList<int>({24, 12}));
    EXPECT_EQ(summary.TextsPerPage, CustomerPages(5));

    // A form that connects its database and opens its query when read connects to the
    // file given instead: its own is not even there.
    ASSERT_TRUE(QFile::remove(Path(QStringLiteral("sample.db"))));
    // open.dfm sets Connected and Active, so the database and query open while the form is read.
    // Its own sample.db was just removed. Success therefore shows that the --database file is the
    // one opened, even for a form that opens on load.
    ASSERT_TRUE(WriteFileBytes(Path(QStringLiteral("open.dfm")),
        FormWith("    DatabaseName = 'sample.db'\n", "    DatabaseName = 'sample.db'\n    Connected = True\n")
            .replace("    Database = SampleDb\n", "    Database = SampleDb\n    Active = True\n")));
    const TCommandRun open = RunForm({QStringLiteral("open.dfm"), QStringLiteral("--database=") + other,
        QStringLiteral("--to=file"), QStringLiteral("--output=open.kem")});
    ASSERT_EQ(open.Code, 0) << open.Err.toStdString();
    EXPECT_EQ(open.Out, QStringLiteral("2 pages to open.kem\n"));
}

TEST_F(RunCommandTest, RunsThroughThePdfFilePrinter)
{
    UsePdfPrinterOnly();
    // The output folder for the PDF cases; both cases write the same out/a.pdf.
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("out")));
    struct Case {
        QStringList arguments;
        const char* said;
        int pages;
    };
    // The second case overwrites the first's PDF. The checks in the loop read the file right after
    // each run, so each sees its own output.
    const Case cases[] = {
        {{FormName, QStringLiteral("--to"), QStringLiteral("pdf"), QStringLiteral("--output"),
             QStringLiteral("out/a.pdf")},
            "3 pages to out/a.pdf\n", 3},
        // --output alone means a PDF, as it does for print.
        {{FormName, QStringLiteral("--output=out/a.pdf"), QStringLiteral("--report=Report2")}, "6 pages to out/a.pdf\n",
            6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const TCommandRun run = RunForm(c.arguments);
        ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
        EXPECT_EQ(run.Out, QLatin1String(c.said));
        const QString pdf = Path(QStringLiteral("out/a.pdf"));
        // 216 points is 3 inches at 72 points per inch. Every sheet of the run must have that
        // size, once per page.
        EXPECT_EQ(PdfSheetSizes(pdf), QList<QSize>(c.pages, QSize(216, 216))) << "3 by 3 inches";
        // Report1's three pages print the title and customer numbers. Report2's six pages print no
        // text, so each is expected as an empty list.
        const QList<QStringList> texts = c.pages == 3 ? CustomerPages(12) : QList<QStringList>(6);
        for (int page = 1; page <= c.pages; ++page)
            EXPECT_EQ(TextLines(PdfPageText(pdf, page)), texts[page - 1]) << "page " << page;
        // Checked after every case: the run leaves the printer in no job, whether the PDF was made
        // or not.
        EXPECT_FALSE(Printer().Printing());
    }
}

// A target that cannot be written fails with one wording whatever the format: the file
// and the cause. A full device (a node of its own, where the test may make one) and a
// missing folder for the page file, the "PDF file" printer and the RTF writer.
TEST_F(RunCommandTest, AFailedWriteNamesTheFileAndTheCauseInEveryFormat)
{
    UsePdfPrinterOnly();
    // /dev/full is the target unless the test folder can hold a device node of its own.
    QString full = QStringLiteral("/dev/full");
    // mknod makes a character device node named full in the test folder. If the call fails,
    // /dev/full stays the target.
    if (::mknod(QFile::encodeName(Path(QStringLiteral("full"))).constData(), S_IFCHR | 0666, makedev(1, 7)) == 0)
        full = Path(QStringLiteral("full"));
    // This folder is never created, so every write below it fails with the message for a missing
    // path.
    const QString missing = Path(QStringLiteral("no/such/folder"));
    struct Case {
        const char* to;
        QString output;
        const char* cause;
    };
    const Case cases[] = {
        {"file", full, "No space left on device"},
        {"pdf", full, "No space left on device"},
        {"rtf", full, "No space left on device"},
        {"file", missing + QStringLiteral("/a.kem"), "No such file or directory"},
        {"pdf", missing + QStringLiteral("/a.pdf"), "No such file or directory"},
        {"rtf", missing + QStringLiteral("/a.rtf"), "No such file or directory"},
    };
    // The folder listing before any case. Every failed run must leave it unchanged, so no partial
    // or temporary file may remain.
    const QStringList before = Files();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to << " " << c.output.toStdString());
        const TCommandRun run = RunForm(
            {FormName, QStringLiteral("--to=") + QLatin1String(c.to), QStringLiteral("--output=") + c.output});
        EXPECT_EQ(run.Code, 1);
        // One line per failure: the form name, "Cannot write", the quoted output path as given,
        // then the system's text for the error.
        EXPECT_EQ(run.Err.toStdString(),
            (FormName + QStringLiteral(": Cannot write \"%1\": %2\n").arg(c.output, QLatin1String(c.cause)))
                .toStdString());
        EXPECT_TRUE(run.Out.isEmpty());
        EXPECT_EQ(Files(), before);
        // A failing write must not create any part of the missing folder path.
        EXPECT_FALSE(QFileInfo::exists(missing));
        struct stat st {};
        // stat follows the node itself. It must still be a character device afterwards: unlike a
        // link, a device at --output is not replaced by a regular file.
        ASSERT_EQ(::stat(QFile::encodeName(full).constData(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device is still a device";
        EXPECT_FALSE(Printer().Printing());
    }
}

// A link at --output is replaced by the output, whether it points at a file or at
// nothing, in every format: what it pointed at is neither written nor made.
TEST_F(RunCommandTest, ALinkAtTheOutputIsReplacedInEveryFormat)
{
    UsePdfPrinterOnly();
    // Link targets live outside the test folder, so writing through a link would show up there.
    // QTemporaryDir removes the folder when the test ends.
    QTemporaryDir elsewhere;
    const QString theirs = elsewhere.filePath(QStringLiteral("theirs"));
    ASSERT_TRUE(WriteFileBytes(theirs, "theirs"));
    const QString nowhere = elsewhere.filePath(QStringLiteral("nowhere"));
    const QString output = Path(QStringLiteral("out"));
    // Six rounds: three formats, each over a link to an existing file and over a link to nothing.
    for (const char* to : {"file", "pdf", "rtf"}) {
        for (const QString& pointsAt : {theirs, nowhere}) {
            SCOPED_TRACE(testing::Message() << to << " over a link to " << pointsAt.toStdString());
            // Removes the previous round's output so symlink can create the link at the same path.
            // The result is ignored because the first round finds nothing there.
            QFile::remove(output);
            // out becomes a symbolic link, either to theirs (holding "theirs") or to nowhere
            // (which does not exist).
            ASSERT_EQ(::symlink(QFile::encodeName(pointsAt).constData(), QFile::encodeName(output).constData()), 0);
            const TCommandRun run
                = RunForm({FormName, QStringLiteral("--to=") + QLatin1String(to), QStringLiteral("--output=out")});
            ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
            struct stat st {};
            // lstat inspects out itself rather than what it points at. S_ISREG therefore proves
            // the link was replaced by a regular file, and st_size above zero shows the output is
            // there.
            ASSERT_EQ(::lstat(QFile::encodeName(output).constData(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode)) << "the link itself is replaced";
            EXPECT_GT(st.st_size, 0);
            EXPECT_EQ(ReadBytes(theirs), QByteArray("theirs"));
            EXPECT_FALSE(QFile::exists(nowhere));
            // The other folder still holds only theirs, with its bytes unchanged, and nowhere was
            // not created: nothing was written through the link.
            EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files), QStringList{QStringLiteral("theirs")});
        }
    }
}

// An I/O error at a write, the sync or the close of the new output fails the run with
// the file and the cause, and the earlier output stays, with nothing beside it.
TEST_F(RunCommandTest, AnIoErrorBeforeTheOutputIsInPlaceKeepsTheEarlierOne)
{
    UsePdfPrinterOnly();
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("out")));
    const QString folder = Path(QStringLiteral("out"));
    // Nine rounds: each of three formats with the fault placed at the write, the sync and the
    // close of the new output.
    for (const char* to : {"file", "pdf", "rtf"}) {
        for (const TFileFault::TCall call : {TFileFault::Write, TFileFault::Sync, TFileFault::Close}) {
            SCOPED_TRACE(testing::Message() << to << ", call " << call);
            const QString target = folder + QStringLiteral("/earlier.") + QLatin1String(to);
            // An earlier output with known bytes; each failing run must leave these exact bytes.
            ASSERT_TRUE(WriteFileBytes(target, "earlier"));
            // TFileFault is made with the call to fail, EIO and the output folder. Hits above zero
            // below shows the run reached that call, so the case tested something.
            TFileFault fault(call, EIO, folder);
            const TCommandRun run = RunForm(
                {FormName, QStringLiteral("--to=") + QLatin1String(to), QStringLiteral("--output=") + target});
            EXPECT_EQ(run.Code, 1);
            // EIO's system text is "Input/output error", placed after the quoted target path.
            EXPECT_EQ(run.Err.toStdString(),
                (FormName + QStringLiteral(": Cannot write \"%1\": Input/output error\n").arg(target)).toStdString());
            EXPECT_GT(fault.Hits(), 0);
            EXPECT_EQ(ReadBytes(target), QByteArray("earlier"));
            // Listing hidden files too shows that only the earlier output is left. Whatever was
            // written beside it was removed after the fault.
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(target).fileName()});
            // Deleted so that the next round starts with a freshly written earlier file.
            QFile::remove(target);
        }
    }
}

TEST_F(RunCommandTest, RunsToAPrinter)
{
    // A second fake printer named Other, so the --printer case can choose one that is not the
    // default.
    const QString other = Install(TFakePrinter::Standard(QStringLiteral("Other")));
    const QString name = InstallStandard(); // the default
    const std::pair<QStringList, QString> cases[] = {
        {{FormName, QStringLiteral("--to"), QStringLiteral("printer")}, name},
        // --printer alone prints there.
        {{FormName, QStringLiteral("--printer"), other}, other},
    };
    for (const auto& [arguments, printer] : cases) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        // Documents made so far. Each run must add exactly one, so the count is taken before the
        // run.
        const std::size_t before = Fake->Documents().size();
        const TCommandRun run = RunForm(arguments);
        ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
        EXPECT_EQ(run.Out, QStringLiteral("3 pages to %1\n").arg(printer));
        ASSERT_EQ(Fake->Documents().size(), before + 1);
        const TFakeDocument& document = Fake->Documents().back();
        // The new document went to the printer chosen by the case: the default for --to printer,
        // or Other for --printer.
        EXPECT_EQ(document.Printer, printer);
        EXPECT_EQ(document.Pages.size(), 3u);
        // Finished shows the job was closed after its three pages.
        EXPECT_TRUE(document.Finished);
    }
}

TEST_F(RunCommandTest, AFailureDuringTheRunMakesNothingAndKeepsTheTarget)
{
    UsePdfPrinterOnly();
    // The statement fails at the seventh customer, on the second page.
    ASSERT_TRUE(WriteFileBytes(Path(QStringLiteral("late.dfm")),
        FormWith("'SELECT CustNo, Company FROM customers ORDER BY CustNo'",
            "'SELECT CustNo, CASE WHEN CustNo > 1006 THEN abs(-9223372036854775808) END FROM customers ORDER BY "
            "CustNo'")));
    // The replaced query gives customers up to 1006 a NULL second column and raises an integer
    // overflow for later ones. The run reports this with the query's name, Customers, after the
    // first page is done.
    for (const char* to : {"file", "pdf", "rtf"}) {
        SCOPED_TRACE(to);
        const QString target = QStringLiteral("earlier.") + QLatin1String(to);
        // Each format's target first holds "earlier". The failed run must leave these bytes in
        // place, so a late failure does not touch an existing output.
        ASSERT_TRUE(WriteFileBytes(Path(target), "earlier"));
        const TCommandRun run = RunForm({QStringLiteral("late.dfm"), QStringLiteral("--to"), QLatin1String(to),
            QStringLiteral("--output"), target});
        EXPECT_EQ(run.Code, 1);
        // The message names the form file and the failing query, with no output path, since the
        // failure came from the data rather than the write.
        EXPECT_EQ(run.Err, QStringLiteral("late.dfm: Customers: integer overflow\n"));
        EXPECT_TRUE(run.Out.isEmpty());
        EXPECT_EQ(ReadBytes(Path(target)), QByteArray("earlier"));
        EXPECT_FALSE(Printer().Printing());
    }
}

TEST_F(RunCommandTest, RunsIntoAnRtfFileThatLibreOfficeReads)
{
    const TCommandRun run = RunForm({FormName, QStringLiteral("--to"), QStringLiteral("rtf"),
        QStringLiteral("--output"), QStringLiteral("out.rtf")});
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    // RTF output reports "rich text" rather than a page count, because the document has no pages.
    EXPECT_EQ(run.Out, QStringLiteral("rich text to out.rtf\n"));
    const QByteArray rtf = ReadBytes(Path(QStringLiteral("out.rtf")));
    EXPECT_TRUE(rtf.startsWith("{\\rtf1")) << rtf.toStdString();
    // 4320 twips is 3 inches at 1440 twips per inch, so both paper width and height match the
    // form's 3 by 3 inches.
    EXPECT_TRUE(rtf.contains("\\paperw4320\\paperh4320")) << "3 by 3 inches: " << rtf.toStdString();
    EXPECT_EQ(Files(), QStringList({FormName, QStringLiteral("out.rtf"), QStringLiteral("sample.db")}));
    // Without soffice the reading check is skipped. The header and file checks above have already
    // run.
    if (Soffice().isEmpty())
        GTEST_SKIP() << "soffice is not installed: the RTF file is not opened by a reader";
    // One continuous document without pages: the title once, then every customer.
    QStringList expected{QStringLiteral("Customers")};
    // Expected text: the title once, then customers 1001 to 1012 in order, with no header repeated
    // between them.
    for (int customer = 1001; customer <= 1012; ++customer)
        expected << QString::number(customer);
    // The file is converted to plain text by the office suite, and the lambda compares the
    // result's non-blank lines with expected.
    ExpectOfficeReads(Path(QStringLiteral("out.rtf")), QStringLiteral("txt:Text"), QStringLiteral("txt"),
        [expected](const QString& text) { EXPECT_EQ(TextLines(text), expected) << text.toStdString(); });
}

TEST_F(RunCommandTest, PreviewShowsTheReportInTheViewerUntilItCloses)
{
    QString shown;
    // Acts as the user: when the viewer is shown modally, the handler records its page caption and
    // closes it, which lets RunForm return.
    SetModalHandler([&](TCustomForm& form) {
        // A reference dynamic_cast throws std::bad_cast if any other form is shown modally, which
        // fails the test.
        auto& viewer = dynamic_cast<TKemViewer&>(form);
        shown = viewer.PageNum->Caption();
        viewer.Close();
    });
    const TCommandRun run = RunForm({FormName});
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    // The caption reads page 1 of all 3, so the viewer was opened on the finished report.
    EXPECT_EQ(shown, QStringLiteral("Page: 1/3"));
    EXPECT_EQ(run.Out, QStringLiteral("3 pages to the viewer\n"));
    // A preview writes no file into the folder.
    EXPECT_EQ(Files(), QStringList({FormName, QStringLiteral("sample.db")}));
}

// The viewer opens with the run and shows page 1 while the rest is still being made;
// a run in two passes shows its status window through the first pass, which records
// nothing to view, and the viewer in the second.
TEST_F(RunCommandTest, TheViewerShowsPageOneWhileTheRunGoesOn)
{
    {
        // Adds 2000 customers numbered 100000 to 101999 through a recursive query, for 2012 in
        // all. At four a page that is 503 pages, long enough for the viewer to show while pages
        // are still being made.
        TDatabase db(nullptr);
        db.SetDatabaseName(Path(QStringLiteral("sample.db")));
        db.Open();
        db.Execute(QStringLiteral("INSERT INTO customers (CustNo, Company) WITH RECURSIVE n(i) AS "
                                  "(SELECT 100000 UNION ALL SELECT i + 1 FROM n WHERE i < 101999) "
                                  "SELECT i, 'Company ' || i FROM n"));
        db.Close();
    }
    // 2012 customers / 4 per page = 503, the count the viewer shows once generation ends.
    const QString allPages = QStringLiteral("Page: 1/503");
    // Scans the application's components for a visible form whose class is cls or derives from it,
    // and returns the first one or nullptr.
    const auto shown = [](const TClassInfo& cls) -> TCustomForm* {
        for (int i = 0; i < Application->ComponentCount(); ++i)
            if (auto* form = dynamic_cast<TCustomForm*>(Application->Components(i));
                form && form->ClassType().InheritsFrom(cls) && form->Visible())
                return form;
        return nullptr;
    };
    for (const bool twoPass : {false, true}) {
        SCOPED_TRACE(twoPass ? "two passes" : "one pass");
        // The two-pass variant sets TwoPass on Report1's page. The one-pass variant copies the
        // form unchanged.
        ASSERT_TRUE(WriteFileBytes(Path(QStringLiteral("long.dfm")),
            twoPass ? FormWith("      ClipLabels = False\n", "      TwoPass = True\n      ClipLabels = False\n")
                    : ReadBytes(Path(FormName))));
        bool statusShown = false;
        bool statusWithViewer = false;
        QString whileGenerating;
        int ink = 0;
        QTimer probe;
        // A zero-interval timer fires on each pass of the event loop, so the probe samples the
        // windows while the run processes events.
        probe.setInterval(0);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            auto* viewer = static_cast<TKemViewer*>(shown(TKemViewer::StaticClass()));
            // Records whether the status window was ever visible, and whether the viewer was
            // visible at the same moment.
            if (shown(TFormPrintStatus::StaticClass())) {
                statusShown = true;
                statusWithViewer = statusWithViewer || viewer;
            }
            // Only one sample is taken: the first time a visible viewer is still generating. Later
            // firings return at once.
            if (!viewer || !viewer->Generating() || !whileGenerating.isEmpty())
                return;
            // Page 1 is whole once the viewer has counted a second page.
            const QString caption = viewer->PageNum->Caption();
            // The text after the slash is the page count: "Page: 1/2" gives 2. A count below 2
            // means page 1 may not be complete yet.
            if (caption.section(u'/', 1).toInt() < 2)
                return;
            whileGenerating = caption;
            // grab renders the preview widget into an image. Pixels with gray below 96 count as
            // ink, so a positive count means page 1 was drawn during the run.
            const QImage shot = viewer->CurrentPreview->Widget()->grab().toImage();
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    ink += qGray(shot.pixel(x, y)) < 96;
        });
        probe.start();
        QString atTheEnd;
        // The modal viewer comes up when the run ends. The handler expects generation to be
        // finished, records the caption and closes the viewer so RunForm returns.
        SetModalHandler([&](TCustomForm& form) {
            auto& viewer = dynamic_cast<TKemViewer&>(form);
            EXPECT_FALSE(viewer.Generating());
            atTheEnd = viewer.PageNum->Caption();
            viewer.Close();
        });
        const TCommandRun run = RunForm({QStringLiteral("long.dfm")});
        // Stopped after the run so the probe does not fire while the checks read its results.
        probe.stop();
        ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
        EXPECT_EQ(run.Out, QStringLiteral("503 pages to the viewer\n"));
        EXPECT_EQ(atTheEnd, allPages);
        EXPECT_TRUE(whileGenerating.startsWith(QStringLiteral("Page: 1/"))) << whileGenerating.toStdString();
        // The sampled caption must be from before the count reached 503, which proves page 1 was
        // shown while later pages were still being made.
        EXPECT_NE(whileGenerating, allPages);
        EXPECT_GT(ink, 0) << "page 1 is drawn";
        // The status window appears only in the two-pass run, and never while the viewer is
        // visible.
        EXPECT_EQ(statusShown, twoPass);
        EXPECT_FALSE(statusWithViewer);
        // No viewer remains visible after the run, in either mode.
        EXPECT_EQ(shown(TKemViewer::StaticClass()), nullptr);
    }
}

TEST_F(RunCommandTest, PromptAsksForTheDestinationFirst)
{
    UsePdfPrinterOnly();
    int asked = 0;
    // The dialog as a user answers it: pages 2 to 3 of the report, then Print.
    SetModalHandler([&](TCustomForm& form) {
        auto& dialog = dynamic_cast<TQorReportDestination&>(form);
        ++asked;
        EXPECT_TRUE(dialog.goPrinter->Checked()) << "the PDF goes through a printer";
        // Choosing a page range of 2 to 3 means the output must start at the report's second page.
        dialog.rangePages->SetChecked(true);
        dialog.StartRange->SetText(QStringLiteral("2"));
        dialog.EndRange->SetText(QStringLiteral("3"));
        dialog.btnPrint->Click();
    });
    const TCommandRun run
        = RunForm({FormName, QStringLiteral("--prompt"), QStringLiteral("--output"), QStringLiteral("a.pdf")});
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    // One dialog per run shows it is asked once, before anything is printed.
    EXPECT_EQ(asked, 1);
    // Pages 2 to 3 of three make two pages in the PDF.
    EXPECT_EQ(run.Out, QStringLiteral("2 pages to a.pdf\n"));
    EXPECT_EQ(PdfSheetSizes(Path(QStringLiteral("a.pdf"))).size(), 2);
    // The PDF's first page holds report page 2: the title and customers 1005 to 1008.
    EXPECT_EQ(TextLines(PdfPageText(Path(QStringLiteral("a.pdf")), 1)), CustomerPages(12)[1])
        << "the report's second page first";

    // Cancelled, the run makes nothing.
    SetModalHandler([&](TCustomForm& form) {
        ++asked;
        dynamic_cast<TQorReportDestination&>(form).btnCancel->Click();
    });
    // Cancelling makes the run exit with 1, print one line saying nothing was made, and leave
    // b.pdf unwritten.
    const TCommandRun cancelled
        = RunForm({FormName, QStringLiteral("--prompt"), QStringLiteral("--output"), QStringLiteral("b.pdf")});
    EXPECT_EQ(cancelled.Code, 1);
    EXPECT_EQ(cancelled.Err, FormName + QStringLiteral(": the destination dialog was cancelled, nothing was made\n"));
    EXPECT_TRUE(cancelled.Out.isEmpty());
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("b.pdf"))));
}

TEST_F(RunCommandTest, ProgressShowsOnTheTerminalAndIsClearedAtTheEnd)
{
    // The second argument makes the run treat standard error as a terminal, so progress is written
    // to Err.
    const TCommandRun run = RunForm({FormName, QStringLiteral("--to=file"), QStringLiteral("--output=out.kem")}, true);
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    // In the progress checked next, "\r" returns to the start of the line and ESC [K clears to its
    // end. The share is customers done out of 12: 0% at page 1, 4/12 = 33% at page 2, 8/12 = 66%
    // (truncated) at page 3, then 100%. A final "\r" ESC [K erases the line.
    EXPECT_EQ(run.Out, QStringLiteral("3 pages to out.kem\n"));
    // One line, rewritten for every page with the share of the customers done.
    EXPECT_EQ(run.Err.toStdString(),
        "\rpage 1 (0%)\x1b[K\rpage 2 (33%)\x1b[K\rpage 3 (66%)\x1b[K\rpage 3 (100%)\x1b[K\r\x1b[K");

    // The program shows it only when its standard error is a terminal.
    QProcess program;
    program.setWorkingDirectory(Dir.path());
    // Starts the built program as a child process. Its standard error is a pipe, not a terminal,
    // so no progress text may appear there.
    program.start(QStringLiteral(KEM_KEMREPORT),
        {QStringLiteral("run"), FormName, QStringLiteral("--to=file"), QStringLiteral("--output=piped.kem")});
    // Waits up to 60 seconds for the child to finish before failing.
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(QString::fromLocal8Bit(program.readAllStandardOutput()), QStringLiteral("3 pages to piped.kem\n"));
    EXPECT_FALSE(QString::fromLocal8Bit(program.readAllStandardError()).contains(QLatin1String("page")));
}

TEST_F(RunCommandTest, TheFormDecidesNeitherWhetherNorWhereTheRunWrites)
{
    // The form's report runs by itself when read and names its own files: the command
    // runs it once, into the file it was given.
    ASSERT_TRUE(WriteFileBytes(Path(QStringLiteral("own.dfm")),
        FormWith("    Prompt = True\n    AutoRun = False\n", "    Prompt = False\n    AutoRun = True\n")
            .replace("      KemFileName = ''\n",
                "      KemFileName = 'own.kem'\n      PageSetup.Destination = destFile\n"
                "      RtfFile = 'own.rtf'\n")));
    // For the page file and for RTF, only the given output may appear. The form's own names
    // own.kem and own.rtf, and KemRtf.rtf, must not, even though the form sets AutoRun and its own
    // destination.
    for (const char* to : {"file", "rtf"}) {
        SCOPED_TRACE(to);
        const QString output = QStringLiteral("given.") + QLatin1String(to);
        const TCommandRun run = RunForm(
            {QStringLiteral("own.dfm"), QStringLiteral("--to"), QLatin1String(to), QStringLiteral("--output"), output});
        ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
        EXPECT_TRUE(QFile::exists(Path(output)));
        EXPECT_FALSE(QFile::exists(Path(QStringLiteral("own.kem"))));
        EXPECT_FALSE(QFile::exists(Path(QStringLiteral("own.rtf"))));
        EXPECT_FALSE(QFile::exists(Path(QStringLiteral("KemRtf.rtf"))));
    }
}

TEST_F(RunCommandTest, AFormSavedByTheDesignHostRuns)
{
    // The design host can only read the form once TForm and the data classes are registered.
    RegisterClasses({&TForm::StaticClass()});
    RegisterDataClasses();
    {
        // Load and save happen in their own scope, so the designer is destroyed before the run
        // reads saved.dfm.
        const std::unique_ptr<TFormDesigner> designer = TFormDesigner::FromFile(Path(FormName));
        designer->SaveToFile(Path(QStringLiteral("saved.dfm")));
    }
    const TCommandRun run = RunForm({QStringLiteral("saved.dfm"), QStringLiteral("--to"), QStringLiteral("file"),
        QStringLiteral("--output"), QStringLiteral("saved.kem")});
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, QStringLiteral("3 pages to saved.kem\n"));
    const TPageFileSummary summary = Summarize(Path(QStringLiteral("saved.kem")));
    // Same three pages of 24 fills as the original form: the resaved form prints the same report.
    EXPECT_EQ(summary.FillsPerPage, QList<int>({24, 24, 24}));
    EXPECT_EQ(summary.TextsPerPage, CustomerPages(12));
}

// The footer of Report1 (three pages) through the command: the page count in two
// passes, the page number alone in one.
TEST_F(RunCommandTest, PageOfPagesPrintsThePageCountOfATwoPassRun)
{
    const struct {
        bool twoPass;
        QStringList footers;
    } cases[] = {
        {true, {QStringLiteral("Page 1 of 3"), QStringLiteral("Page 2 of 3"), QStringLiteral("Page 3 of 3")}},
        {false, {QStringLiteral("Page 1"), QStringLiteral("Page 2"), QStringLiteral("Page 3")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.twoPass ? "two passes" : "one pass");
        // Adds PagesVar1 with the PageOfPages handler to Report1's page footer; a two-pass case
        // also sets TwoPass.
        ASSERT_TRUE(WriteFileBytes(Path(QStringLiteral("pages.dfm")), FormWithPageOfPages(c.twoPass)));
        const TCommandRun run
            = RunForm({QStringLiteral("pages.dfm"), QStringLiteral("--to=file"), QStringLiteral("--output=pages.kem")});
        ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
        const TPageFileSummary summary = Summarize(Path(QStringLiteral("pages.kem")));
        QList<QStringList> expected = CustomerPages(12);
        // The footer text is appended after the title and customer numbers of each page, since the
        // footer is written last on the page.
        for (int page = 0; page < expected.size(); ++page)
            expected[page] << c.footers[page];
        EXPECT_EQ(summary.TextsPerPage, expected);
    }
}

// What the handler gives in every pass: the page number alone while the count is not
// known, the count of the first pass in the second; a run in one pass after one in two
// (the page still holding the last count) knows no count.
TEST_F(RunCommandTest, PageOfPagesKnowsTheCountOnlyInTheSecondPass)
{
    ASSERT_TRUE(WriteFileBytes(Path(QStringLiteral("pages.dfm")), FormWithPageOfPages(true)));
    // Reads the form as the run does, with no --database file, so the test can drive Report1
    // directly.
    const TRunFormPtr form = ReadRunForm(QStringLiteral("pages.dfm"), std::nullopt);
    auto* host = dynamic_cast<TRunHostForm*>(form.get());
    ASSERT_NE(host, nullptr) << "a TForm is read into the run's host form";
    auto* report = dynamic_cast<TQorReport*>(form->FindComponent(QStringLiteral("Report1")));
    auto* var = dynamic_cast<TQorExprVar*>(form->FindComponent(QStringLiteral("PagesVar1")));
    ASSERT_TRUE(report && var);
    ASSERT_EQ(var->OnGetData().HandlerName(), QStringLiteral("PageOfPages"));
    // Report1's first page is a TQorGrouppage; its TwoPass flag is switched between the two runs
    // below.
    auto* page = dynamic_cast<TQorGrouppage*>(report->Pages()->front());
    QStringList given;
    // Wraps the form's handler so each call records the pass number and the text produced. The
    // handler name is kept, so the variable still names PageOfPages.
    var->SetOnGetData(TGetDataEvent(
        [&](TQorVar* v) {
            host->PageOfPages(v);
            given << QStringLiteral("%1: %2").arg(report->Pass()).arg(v->AsString());
        },
        QStringLiteral("PageOfPages")));
    // No dialog, no status window and a page file as destination, so Run completes without any
    // user.
    report->SetPrompt(false);
    report->SetSuppressStatus(true);
    page->PageSetup()->SetDestination(destFile);
    page->SetKemFileName(Path(QStringLiteral("pages.kem")));
    const struct {
        bool twoPass;
        QStringList given;
    } runs[] = {
        {true,
            {QStringLiteral("1: Page 1"), QStringLiteral("1: Page 2"), QStringLiteral("1: Page 3"),
                QStringLiteral("2: Page 1 of 3"), QStringLiteral("2: Page 2 of 3"), QStringLiteral("2: Page 3 of 3")}},
        {false, {QStringLiteral("1: Page 1"), QStringLiteral("1: Page 2"), QStringLiteral("1: Page 3")}},
    };
    // The two-pass run comes first and the one-pass run follows on the same page. This shows the
    // one-pass run does not reuse the count of 3 left by the run before.
    for (const auto& run : runs) {
        SCOPED_TRACE(run.twoPass ? "two passes" : "one pass");
        given.clear();
        page->SetTwoPass(run.twoPass);
        report->Run();
        EXPECT_EQ(given, run.given);
    }
    EXPECT_EQ(page->PageCount(), 3) << "the one-pass run ends with its own count";
}

TEST_F(RunCommandTest, PageOfPagesTextWithAndWithoutACount)
{
    const struct {
        int page, count;
        const char* text;
    } cases[] = {{1, 2, "Page 1 of 2"}, {2, 2, "Page 2 of 2"}, {1, 0, "Page 1"}, {12, 0, "Page 12"}};
    // A count of 0 stands for an unknown count, so only the page number is written: page 12 with 0
    // gives "Page 12".
    for (const auto& c : cases)
        EXPECT_EQ(PageOfPagesText(c.page, c.count), QLatin1String(c.text)) << c.page << " " << c.count;
}

// A form the design host saved with its plain controls on the form (a label, a button on
// a panel) runs: the run knows every class the host offers.
TEST_F(RunCommandTest, PlainControlsOnTheFormDoNotStopTheRun)
{
    // Inserts a label and a panel holding a button ahead of SampleDb. The run must accept these
    // controls and still print three pages of customers.
    ASSERT_TRUE(WriteFileBytes(Path(QStringLiteral("controls.dfm")),
        FormWith("  object SampleDb: TDatabase\n",
            "  object Label1: TLabel\n    Left = 8\n    Top = 8\n    Width = 60\n    Height = 16\n"
            "    Caption = 'Customers'\n  end\n"
            "  object Panel1: TPanel\n    Left = 8\n    Top = 32\n    Width = 120\n    Height = 40\n"
            "    TabOrder = 1\n"
            "    object Button1: TButton\n      Left = 4\n      Top = 4\n      Width = 75\n      Height = 25\n"
            "      Caption = 'Run'\n      TabOrder = 0\n    end\n  end\n"
            "  object SampleDb: TDatabase\n")));
    const TCommandRun run = RunForm(
        {QStringLiteral("controls.dfm"), QStringLiteral("--to=file"), QStringLiteral("--output=controls.kem")});
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, QStringLiteral("3 pages to controls.kem\n"));
    EXPECT_EQ(Summarize(Path(QStringLiteral("controls.kem"))).TextsPerPage, CustomerPages(12));
}

TEST_F(RunCommandTest, ErrorsAreOneLineNamingTheFileAndTheCause)
{
    // A standard printer is installed so the pdf case can name a printer other than "PDF file".
    const QString printer = InstallStandard();
    // Bytes that are not form text; reading fails on the first line.
    ASSERT_TRUE(WriteFileBytes(Path(QStringLiteral("garbage.dfm")), QByteArray("\x01\x02 not a form \xff", 16)));
    // The first 600 bytes of the form, which stop partway through it.
    ASSERT_TRUE(WriteFileBytes(Path(QStringLiteral("cut.dfm")), ReadBytes(Path(FormName)).left(600)));
    // A class name no one registers, so reading stops at that object.
    ASSERT_TRUE(WriteFileBytes(Path(QStringLiteral("alien.dfm")), FormWith("TQorDBVar", "TNoSuchVar")));
    ASSERT_TRUE(WriteFileBytes(Path(QStringLiteral("empty.dfm")), QByteArray()));
    ASSERT_TRUE(WriteFileBytes(
        Path(QStringLiteral("noreport.dfm")), "object Data: TForm\n  object Db: TDatabase\n  end\nend\n"));
    ASSERT_TRUE(WriteFileBytes(
        Path(QStringLiteral("nopage.dfm")), "object Data: TForm\n  object Empty: TQorReport\n  end\nend\n"));
    // A second database component makes --database ambiguous.
    ASSERT_TRUE(WriteFileBytes(Path(QStringLiteral("twodb.dfm")),
        FormWith("  object Customers: TQuery\n", "  object Db2: TDatabase\n  end\n  object Customers: TQuery\n")));
    ASSERT_TRUE(WriteFileBytes(Path(QStringLiteral("lost.dfm")), FormWith("'sample.db'", "'lost.db'")));
    ASSERT_TRUE(WriteFileBytes(Path(QStringLiteral("badsql.dfm")), FormWith("FROM customers", "FROM nowhere")));
    // 4096 bytes of 'x' make a file that SQLite refuses as not a database.
    ASSERT_TRUE(WriteFileBytes(Path(QStringLiteral("notadb.db")), QByteArray(4096, 'x')));
    // A handler name the host form does not provide.
    ASSERT_TRUE(WriteFileBytes(Path(QStringLiteral("nohandler.dfm")), FormWithPageOfPages(true, "PageOfPagez")));
    // An integer data type for the PageOfPages handler, which needs string.
    ASSERT_TRUE(
        WriteFileBytes(Path(QStringLiteral("inttype.dfm")), FormWithPageOfPages(true, "PageOfPages", "dtypeInteger")));
    const QStringList before = Files();
    // Usage errors exit 2 with the message, then the usage synopsis after a newline. Problems with
    // the form or the run exit 1 with one line.
    const QString usage = QStringLiteral("\nusage: ") + QLatin1String(RunSynopsis) + u'\n';
    auto wrong = [&usage](const QString& message) { return QStringLiteral("kemreport run: ") + message + usage; };
    // Arguments that would write out.kem; every failing case must leave it unwritten.
    const QStringList out = {QStringLiteral("--to=file"), QStringLiteral("--output=out.kem")};
    struct Case {
        QStringList arguments;
        int code;
        QString err;
    };
    // noreport.dfm with --database still reports the missing report, so reports are checked before
    // the database component. nopage.dfm has a report and fails instead on lacking a database.
    // --printer=Nowhere fails even for --to file.
    const Case cases[] = {
        {{}, 2, wrong(QStringLiteral("the form file is missing"))},
        {{FormName, FormName}, 2, wrong(QStringLiteral("unexpected argument \"%1\"").arg(FormName))},
        {{FormName, QStringLiteral("--to")}, 2, wrong(QStringLiteral("--to needs a value"))},
        {{FormName, QStringLiteral("--to=screen")}, 2,
            wrong(QStringLiteral("--to takes preview, printer, file, pdf or rtf, not \"screen\""))},
        {{FormName, QStringLiteral("--to=preview"), QStringLiteral("--output=out.kem")}, 2,
            wrong(QStringLiteral("--output does not go with --to preview"))},
        {{FormName, QStringLiteral("--prompt=yes")}, 2, wrong(QStringLiteral("--prompt takes no value"))},
        {{FormName, QStringLiteral("--prompt"), QStringLiteral("--prompt")}, 2,
            wrong(QStringLiteral("--prompt is given twice"))},
        {{FormName, QStringLiteral("--copies=2")}, 2, wrong(QStringLiteral("unknown option \"--copies=2\""))},
        {QStringList{QStringLiteral("missing.dfm")} + out, 1, QStringLiteral("missing.dfm: no such file\n")},
        {QStringList{QStringLiteral(".")} + out, 1, QStringLiteral(".: a folder, not a form file\n")},
        {QStringList{QStringLiteral("garbage.dfm")} + out, 1,
            QStringLiteral("garbage.dfm is not a form file (line 1)\n")},
        {QStringList{QStringLiteral("empty.dfm")} + out, 1, QStringLiteral("empty.dfm is empty\n")},
        {QStringList{QStringLiteral("cut.dfm")} + out, 1,
            QStringLiteral("cut.dfm: Unexpected end of file on line 29\n")},
        {QStringList{QStringLiteral("alien.dfm")} + out, 1,
            QStringLiteral("alien.dfm: Class TNoSuchVar not found on line 149\n")},
        {QStringList{QStringLiteral("noreport.dfm")} + out, 1,
            QStringLiteral("noreport.dfm: the form holds no report\n")},
        {QStringList{FormName, QStringLiteral("--report=Report3")} + out, 1,
            FormName + QStringLiteral(": the form holds no report named \"Report3\" (it holds Report1, Report2)\n")},
        {QStringList{QStringLiteral("nopage.dfm")} + out, 1, QStringLiteral("nopage.dfm: Empty has no page to run\n")},
        {QStringList{FormName, QStringLiteral("--database=missing.db")} + out, 1,
            QStringLiteral("missing.db: no such database file\n")},
        {QStringList{FormName, QStringLiteral("--database=notadb.db")} + out, 1,
            FormName
                + QStringLiteral(": SampleDb does not open the database \"%1\": file is not a database\n")
                      .arg(Path(QStringLiteral("notadb.db")))},
        {QStringList{QStringLiteral("noreport.dfm"), QStringLiteral("--database=sample.db")} + out, 1,
            QStringLiteral("noreport.dfm: the form holds no report\n")},
        {QStringList{QStringLiteral("nopage.dfm"), QStringLiteral("--database=sample.db")} + out, 1,
            QStringLiteral("nopage.dfm: the form has no database component for --database\n")},
        {QStringList{QStringLiteral("twodb.dfm"), QStringLiteral("--database=sample.db")} + out, 1,
            QStringLiteral("twodb.dfm: the form has 2 database components; --database needs exactly one\n")},
        {QStringList{QStringLiteral("lost.dfm")} + out, 1,
            QStringLiteral("lost.dfm: SampleDb does not open the database \"lost.db\": unable to open database file "
                           "(--database FILE runs the form over another SQLite file)\n")},
        {QStringList{QStringLiteral("badsql.dfm")} + out, 1,
            QStringLiteral("badsql.dfm: Customers does not open: no such table: nowhere\n")},
        {QStringList{QStringLiteral("nohandler.dfm")} + out, 1,
            QStringLiteral("nohandler.dfm: Method PageOfPagez not found for PagesVar1.OnGetData on line 177\n")},
        {QStringList{QStringLiteral("inttype.dfm")} + out, 1,
            QStringLiteral("inttype.dfm: PagesVar1 needs DataType = dtypeString for its handler PageOfPages\n")},
        {{FormName, QStringLiteral("--to=printer"), QStringLiteral("--printer=Nowhere")}, 1,
            FormName + QStringLiteral(": Printer \"Nowhere\" is not installed\n")},
        {{FormName, QStringLiteral("--to=file"), QStringLiteral("--printer=Nowhere"), QStringLiteral("--output=a.kem")},
            1, FormName + QStringLiteral(": Printer \"Nowhere\" is not installed\n")},
        {{FormName, QStringLiteral("--to=pdf"), QStringLiteral("--printer=") + printer,
             QStringLiteral("--output=a.pdf")},
            1,
            FormName + QStringLiteral(": --output writes through the \"PDF file\" printer, not \"%1\"\n").arg(printer)},
        {{FormName, QStringLiteral("--to=file")}, 1,
            FormName + QStringLiteral(": --to file needs --output FILE.kem\n")},
        {{FormName, QStringLiteral("--to=pdf")}, 1, FormName + QStringLiteral(": --to pdf needs --output FILE.pdf\n")},
        {{FormName, QStringLiteral("--to=rtf")}, 1, FormName + QStringLiteral(": --to rtf needs --output FILE.rtf\n")},
        {{FormName, QStringLiteral("--to=rtf"), QStringLiteral("--output=no/such/folder/a.rtf")}, 1,
            FormName
                + QStringLiteral(": Cannot write \"%1\": No such file or directory\n")
                      .arg(Path(QStringLiteral("no/such/folder/a.rtf")))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const TCommandRun run = RunForm(c.arguments);
        EXPECT_EQ(run.Code, c.code);
        EXPECT_EQ(run.Err.toStdString(), c.err.toStdString());
        EXPECT_TRUE(run.Out.isEmpty());
        // Comparing joined strings prints both listings in full when a case leaves a file behind.
        EXPECT_EQ(Files().join(u' ').toStdString(), before.join(u' ').toStdString()) << "nothing is written";
        EXPECT_FALSE(Printer().Printing());
    }
}

// What would print other than meant is warned of before the run, one line a problem
// naming the file, the component and the cause; the report still runs.
TEST_F(RunCommandTest, ProblemsOfTheFormAreWarnedBeforeTheRun)
{
    // Fragments whose removal takes away the detail band's level or CustNoVar1's level; each is
    // matched as literal form text.
    const QByteArray bandLevel = "        Updatelevel = Detail1Level\n";
    const QByteArray varLevel = "        UpdateLevel = Detail1Level\n        DataField = 'CustNo'\n";
    const QByteArray label = "        object CustNoLabel1: TQorvarlabel\n";
    const QByteArray totalLabel
        = "        object TotalLabel1: TQorTotalvarLabel\n          Left = 60\n          Top = 4\n"
          "          Width = 60\n          Height = 20\n          TotalVariable = Total1\n"
          "        end\n";
    const QByteArray total
        = "      object Total1: TQorTotalvar\n        Visible = False\n"
          "        UpdateLevel = Detail1Level\n        Variable = CustNoVar1\n        ID = vidTotalVar\n"
          "      end\n";
    const QByteArray vars = "        ID = vidDBVar\n      end\n    end\n  end\n  object Report2";
    // Adds TotalLabel1 before CustNoLabel1, and a Total1 totalling CustNoVar1 after Report1's
    // variables, both with their levels set.
    const auto withTotal = [&](QByteArray form) {
        return form.replace(label, totalLabel + label)
            .replace(vars, "        ID = vidDBVar\n      end\n" + total + "    end\n  end\n  object Report2");
    };
    const QString band = QStringLiteral("w.dfm: warning: Detail1 has no Updatelevel: printing it updates no variable");
    struct Case {
        const char* name;
        QByteArray form;
        QStringList warnings;
    };
    // Each case lists the expected warnings in order. The first case, with the total and all
    // levels in place, expects none.
    const Case cases[] = {
        {"all is well", withTotal(ReadBytes(Path(FormName))), {}},
        {"band without a level", FormWith(bandLevel, ""), {band}},
        {"band and variable without a level",
            FormWith(bandLevel, "").replace(varLevel, "        DataField = 'CustNo'\n"),
            {band, QStringLiteral("w.dfm: warning: CustNoVar1 has no UpdateLevel: its value is never updated")}},
        {"field the query lacks", FormWith("DataField = 'CustNo'", "DataField = 'CustNumber'"),
            {QStringLiteral("w.dfm: warning: CustNoVar1 reads the field \"CustNumber\", which Customers does not have "
                            "(it has CustNo, Company)")}},
        {"total label without a level", withTotal(FormWith(bandLevel, "")),
            {band,
                QStringLiteral("w.dfm: warning: TotalLabel1 has no level to total at (its band has no Updatelevel, "
                               "nor has it a Level): it prints the name of Total1")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteFileBytes(Path(QStringLiteral("w.dfm")), c.form));
        const TCommandRun run
            = RunForm({QStringLiteral("w.dfm"), QStringLiteral("--to=file"), QStringLiteral("--output=w.kem")});
        EXPECT_EQ(run.Code, 0);
        EXPECT_EQ(run.Out, QStringLiteral("3 pages to w.kem\n"));
        // Warnings are joined by newlines, with a final newline only when there is at least one.
        // Warnings do not stop the run, which still writes three pages.
        EXPECT_EQ(run.Err.toStdString(), (c.warnings.join(u'\n') + (c.warnings.isEmpty() ? "" : "\n")).toStdString());
    }
}

// A relative database name is the file in the current folder, else beside the form,
// else among the sample data of the program's build.
TEST_F(RunCommandTest, ARelativeDatabaseNameIsFoundFromTheCurrentFolderTheFormAndTheBuild)
{
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("forms")));
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("elsewhere")));
    // The five-customer copies go into forms/. The page count then shows which database opened: 3
    // pages for the 12 customers of sample.db, 2 for five.
    const QString five = SmallerDatabase(QStringLiteral("five.db"), 1005);
    ASSERT_TRUE(QFile::copy(five, Path(QStringLiteral("forms/sample.db"))));
    ASSERT_TRUE(QFile::copy(five, Path(QStringLiteral("forms/beside.db"))));
    ASSERT_TRUE(WriteFileBytes(Path(QStringLiteral("forms/sample.dfm")), ReadBytes(Path(FormName))));
    ASSERT_TRUE(WriteFileBytes(Path(QStringLiteral("forms/beside.dfm")), FormWith("'sample.db'", "'beside.db'")));
    struct Case {
        const char* folder;
        const char* form;
        const char* pages;
    };
    const Case cases[] = {
        {".", "forms/sample.dfm", "3 pages"},         // sample.db of the current folder, 12 customers
        {".", "forms/beside.dfm", "2 pages"},         // beside.db beside the form, 5 customers
        {"forms", "beside.dfm", "2 pages"},           // the current folder is the form's
        {"elsewhere", "../customers.dfm", "3 pages"}, // ../sample.db beside the form
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " " + c.form);
        // The current folder changes for each case; relative form and database names resolve from
        // it.
        ASSERT_TRUE(QDir::setCurrent(Path(QLatin1String(c.folder))));
        // The output is an absolute path, so it lands in the test folder whatever the current
        // folder is.
        const TCommandRun run = RunForm({QLatin1String(c.form), QStringLiteral("--to=file"),
            QStringLiteral("--output=") + Path(QStringLiteral("found.kem"))});
        EXPECT_EQ(run.Code, 0) << run.Err.toStdString();
        EXPECT_EQ(run.Out, QLatin1String(c.pages) + QStringLiteral(" to ") + Path(QStringLiteral("found.kem")) + u'\n');
    }
    // Nowhere else: the sample database of the build the program belongs to (the test
    // program's build here), 12 customers.
    ASSERT_TRUE(QDir::setCurrent(Path(QStringLiteral("elsewhere"))));
    // With the test folder's sample.db removed, neither the current folder nor the form's folder
    // holds one. The build's sample data is then what opens, giving 3 pages.
    ASSERT_TRUE(QFile::remove(Path(QStringLiteral("sample.db"))));
    const TCommandRun run = RunForm({QStringLiteral("../customers.dfm"), QStringLiteral("--to=file"),
        QStringLiteral("--output=") + Path(QStringLiteral("found.kem"))});
    EXPECT_EQ(run.Code, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, QStringLiteral("3 pages to %1\n").arg(Path(QStringLiteral("found.kem"))));
    // Restores the current folder to the test folder for the fixture's later steps.
    ASSERT_TRUE(QDir::setCurrent(Dir.path()));
}

// Hostile values of a form: each fails with its cause, or runs to a sound page file.
TEST_F(RunCommandTest, HostileValuesFailWithTheirCauseOrRun)
{
    const QByteArray label = "        object CustNoLabel1: TQorvarlabel\n          Left = 4\n          Top = 4\n";
    // barCode turns CustNoLabel1 into a TQorBarCodeLabel with the given extra properties, keeping
    // its Left and Top.
    const auto barCode = [&](const QByteArray& properties) {
        return FormWith(label,
            "        object CustNoLabel1: TQorBarCodeLabel\n          Left = 4\n          Top = 4\n" + properties);
    };
    // Customer numbers of 8000 digits: a code whose bars pass the end of the coordinates.
    const auto longCode = [](QByteArray form) {
        // printf with ''%08000d'' pads each number to 8000 digits; the doubled quotes stand for
        // single quotes inside the quoted SQL.
        return form.replace("'SELECT CustNo, Company FROM customers ORDER BY CustNo'",
            "'SELECT printf(''%08000d'', CustNo) AS CustNo, Company FROM customers ORDER BY 1'");
    };
    const QByteArray wide = "          NarrowWidth = 30000\n          WideWidth = 30000\n";
    // Totals after the first page's variable, and a label in the detail showing the last.
    const auto totals = [&](const QByteArray& first, const QByteArray& second) {
        // A template in which %1 is the total's name and %2 the variable it totals. TotalLabel1
        // shows Total2 when a second total is given, else Total1.
        const QByteArray total = "      object %1: TQorTotalvar\n        Visible = False\n"
                                 "        UpdateLevel = Detail1Level\n        Variable = %2\n        ID = vidTotalVar\n"
                                 "      end\n";
        QByteArray added = QByteArray(total).replace("%1", "Total1").replace("%2", first);
        if (!second.isEmpty())
            added += QByteArray(total).replace("%1", "Total2").replace("%2", second);
        return FormWith(label,
            "        object TotalLabel1: TQorTotalvarLabel\n          Left = 60\n          Top = 4\n"
            "          Width = 60\n          Height = 20\n          TotalVariable = "
                + (second.isEmpty() ? QByteArray("Total1") : QByteArray("Total2")) + "\n        end\n" + label)
            .replace("        ID = vidDBVar\n      end\n    end\n  end\n  object Report2",
                "        ID = vidDBVar\n      end\n" + added + "    end\n  end\n  object Report2");
    };
    struct Case {
        const char* name;
        QByteArray form;
        int code;
        QString output; // what the run says on success, or its error
    };
    // Values outside -1048576 to 1048576 are refused while reading, naming the property, the range
    // and the line. Negative bar widths and long codes aligned left run. A long code aligned right
    // and a 40000 bar width overflow the page file's 16-bit fields.
    const Case cases[] = {
        {"huge-bars", barCode("          NarrowWidth = 2000000000\n          WideWidth = 2000000000\n"), 1,
            "huge-bars.dfm: Invalid property value for CustNoLabel1.NarrowWidth: NarrowWidth 2000000000 is out of "
            "range "
            "(-1048576 to 1048576) on line 114"},
        {"negative-bars", barCode("          NarrowWidth = -5\n          WideWidth = -7\n"), 0, "3 pages to out.kem"},
        {"long-3of9", longCode(barCode(wide)), 0, "3 pages to out.kem"},
        {"long-2of5", longCode(barCode(wide + "          BarCodeType = bct2of5\n")), 0, "3 pages to out.kem"},
        {"long-right", longCode(barCode(wide + "          AlignHorizontal = laRight\n")), 1,
            "long-right.dfm: A bar-code position or size of -2147483477 does not fit its 16-bit field of the page file "
            "(-32768 to 32767)"},
        // The page file keeps bar widths in 16 bits; the failing record fails the run.
        {"bars-beyond-the-page-file", barCode("          NarrowWidth = 40000\n"), 1,
            "bars-beyond-the-page-file.dfm: A bar-code position or size of 40000 does not fit its 16-bit field of the "
            "page file (-32768 to 32767)"},
        {"total-of-a-total", totals("CustNoVar1", "Total1"), 1,
            "total-of-a-total.dfm: Invalid access to totalvar: Total1"},
        {"total-of-itself", totals("Total1", ""), 1,
            "total-of-itself.dfm: Invalid property value for Total1.Variable: Total1 cannot total itself on line 171"},
        {"total-cycle", totals("Total2", "Total1"), 1,
            "total-cycle.dfm: Invalid property value for Total2.Variable: Total2 cannot total Total1, which totals "
            "Total2 "
            "on line 177"},
        {"far-label", FormWith(label, label + "          Top = 2147483647\n"), 1,
            "far-label.dfm: Invalid property value for CustNoLabel1.Top: Top 2147483647 is out of range "
            "(-1048576 to 1048576) on line 114"},
        {"far-band",
            FormWith("        Height = 30\n        Visible = True\n        ParentColor = True\n        TabOrder = 1\n",
                "        Height = 2147483647\n        Visible = True\n        ParentColor = True\n        TabOrder = "
                "1\n"),
            1,
            "far-band.dfm: Invalid property value for Detail1.Height: Height 2147483647 is out of range "
            "(-1048576 to 1048576) on line 98"},
        // More room reserved than a page has: every customer starts a page.
        {"many-reserved-bands",
            FormWith("        Updatelevel = Detail1Level\n",
                "        Updatelevel = Detail1Level\n        ReserveSpace.Band = Detail1\n        "
                "ReserveSpace.BandCount = 1000000\n"),
            0, "12 pages to out.kem"},
        {"far-reserved-space",
            FormWith("        Updatelevel = Detail1Level\n",
                "        Updatelevel = Detail1Level\n        ReserveSpace.Space = 2147483647\n"),
            1,
            "far-reserved-space.dfm: Invalid property value for Detail1.ReserveSpace.Space: Space 2147483647 is out of "
            "range (-1048576 to 1048576) on line 106"},
        {"wide-divider",
            FormWith(label,
                "        object Divider1: TQorVerticalDivider\n          Left = 130\n          DividerWidth = "
                "2000000000\n"
                "        end\n"
                    + label),
            1,
            "wide-divider.dfm: Invalid property value for Divider1.DividerWidth: DividerWidth 2000000000 is out of "
            "range (-1048576 to 1048576) on line 113"},
        // A run that cannot start says why.
        {"huge-paper", FormWith("      PageSetup.Height = 3.0\n", "      PageSetup.Height = 1e30\n"), 1,
            "huge-paper.dfm: PageSetup.Height 1e+30 is out of range (more than 0, up to 129.004)"},
        {"widest-paper", FormWith("      PageSetup.Width = 3.0\n", "      PageSetup.Width = 1e308\n"), 1,
            "widest-paper.dfm: PageSetup.Width 1e+308 is out of range (more than 0, up to 129.004)"},
        {"far-margin", FormWith(label, label + "          BorderMargin = -2000000000\n"), 1,
            "far-margin.dfm: Invalid property value for CustNoLabel1.BorderMargin: BorderMargin -2000000000 is out of "
            "range (-1048576 to 1048576) on line 114"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString form = QLatin1String(c.name) + QStringLiteral(".dfm");
        ASSERT_TRUE(WriteFileBytes(Path(form), c.form));
        // Removed before each case so the existence check below reflects only this run.
        QFile::remove(Path(QStringLiteral("out.kem")));
        const TCommandRun run = RunForm({form, QStringLiteral("--to=file"), QStringLiteral("--output=out.kem")});
        EXPECT_EQ(run.Code, c.code);
        // On success the run's output line is compared, on failure its error line, each with a
        // trailing newline.
        EXPECT_EQ((c.code == 0 ? run.Out : run.Err).toStdString(), (c.output + u'\n').toStdString());
        // out.kem exists exactly when the case succeeds, so a refused form writes nothing.
        EXPECT_EQ(QFile::exists(Path(QStringLiteral("out.kem"))), c.code == 0);
    }
}

TEST_F(RunCommandTest, ThePreviewAndTheDialogNeedADisplay)
{
    const QString needs
        = QStringLiteral("kemreport run: needs a display, and there is none (set DISPLAY or WAYLAND_DISPLAY)\n");
    struct Case {
        QStringList arguments;
        int code;
        bool needsDisplay;
    };
    // The first three need the viewer or the dialog. A wrong argument exits 2 before any display
    // check, and file output without --prompt runs and exits 0.
    const Case cases[] = {
        {{QStringLiteral("run"), FormName}, 1, true},
        {{QStringLiteral("run"), FormName, QStringLiteral("--to=preview")}, 1, true},
        {{QStringLiteral("run"), FormName, QStringLiteral("--prompt"), QStringLiteral("--output=a.kem"),
             QStringLiteral("--to=file")},
            1, true},
        // Wrong arguments are named first.
        {{QStringLiteral("run"), FormName, QStringLiteral("--to=preview"), QStringLiteral("--output=a.pdf")}, 2, false},
        {{QStringLiteral("run"), FormName, QStringLiteral("--to=file"), QStringLiteral("--output=a.kem")}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        QString out, err;
        QTextStream o(&out), e(&err);
        EXPECT_EQ(RunCommandLine(c.arguments, o, e, true), c.code);
        // Flushed before comparing, so everything written to the stream has reached err.
        e.flush();
        // Only the cases needing the preview or the dialog print exactly the display message; the
        // others print something else or nothing.
        EXPECT_EQ(err == needs, c.needsDisplay) << err.toStdString();
    }
}

} // namespace
