/*
 * Runs the fixture's report end to end and checks what each run leaves behind: the page file,
 * printer jobs, preview windows, the RTF document, the order of band and pass events, and the
 * report's state after a failure or a stop. Every test starts from six records, all in group 1
 * with N from 1 to 6. The sample-database test expects four detail rows per page, so a plain run
 * of these six records gives two pages. Report-level before and after prints go to Passes and band
 * prints go to Events, and the tests compare both lists. AtRecord and Discard let a test act from
 * inside a running pass.
 */
#include "tests/report/QorRepRunFixture.h"

#include "output/KemFilePrinter.h"
#include "output/KemPrev.h"
#include "output/KemView.h"
#include "platform/app/Application.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/printers/Printers.h"
#include "report/QorDest.h"
#include "report/QorStat.h"
#include "tests/platform/data/DataTestSupport.h"
#include "tests/support/ImageDC.h"
#include "tests/support/OfficeTools.h"
#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>

#include <QFile>

#include <memory>

namespace {

// Writes data to name, replacing any content; the QFile destructor closes and flushes it.
void WriteAll(const QString& name, const QByteArray& data)
{
    QFile file(name);
    // ASSERT_TRUE can only return from a void function, so a failed open ends this helper, and the
    // calling test carries on with the fatal failure recorded.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

class QorRepRun : public QorRepRunTest {
protected:
    // Adds the data and hooks report-wide print events so each test can check how many passes ran
    // and the page count each one saw.
    void SetUp() override
    {
        QorRepRunTest::SetUp();
        // Six records in one group: four detail rows on page 1 and two on page 2, giving the two
        // pages most tests expect.
        AddRecords({{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}});
        R.Report->SetOnBeforePrint(TQorReportPrintEvent([this](TQorReport* r) {
            // Logs "before" or "after", the pass number and PageCount, for example "after 1 count
            // 2" for a one-pass run of two pages.
            Passes << QStringLiteral("before %1 count %2").arg(r->Pass()).arg(R.Page->PageCount());
        }));
        R.Report->SetOnAfterPrint(TQorReportPrintEvent([this](TQorReport* r) {
            Passes << QStringLiteral("after %1 count %2").arg(r->Pass()).arg(R.Page->PageCount());
        }));
    }

    // Runs fn when the detail band prints record n.
    void AtRecord(int n, std::function<void()> fn)
    {
        // Replaces any earlier after-print handler of the detail, so only the last AtRecord in a
        // test takes effect. It fires once the detail for the record with N equal to n has
        // printed.
        R.Detail->SetOnAfterPrint(TQorBandPrintEvent([this, n, fn](TQorBand*) {
            if (NVar->AsInteger() == n)
                fn();
        }));
    }

    // Stops the running job by setting both the report's cancel flag and the page's abort flag.
    void Discard()
    {
        R.Report->SetCancelPrintJob(true);
        R.Page->SetAbortPrinting(true);
    }

    QStringList Passes;
};

TEST_F(QorRepRun, PageFileIsWrittenLoadedAndReplayed)
{
    // Sending the loaded file's pages 1 to PageCount to a printer must give the fake backend a
    // single job with both pages.
    R.Report->Run();
    const QString name = R.Page->KemFileName();
    TKemKemFile file;
    file.LoadFromFile(name);
    EXPECT_EQ(file.PageCount(), 2);
    TKemPrinter printer;
    file.SendPages(&printer, 1, file.PageCount());
    ASSERT_EQ(Fake->Documents().size(), 1u);
    EXPECT_EQ(Fake->Documents()[0].Pages.size(), 2u);
    EXPECT_EQ(Passes, QStringList({"before 1 count 0", "after 1 count 2"}));
}

TEST_F(QorRepRun, NewPageEventComesForEveryPageButTheFirst)
{
    QList<int> pages;
    // The handler must receive the page's current output object; the page numbers it gets are
    // gathered for the check below.
    R.Page->SetOnNewPage(TQorOnNewPage([&](TQorGrouppage*, TObject* output, int page) {
        EXPECT_EQ(output, R.Page->PrintTo());
        pages << page;
    }));
    // With a page break before each detail, each of the six records gets its own page, and the
    // event comes only for the breaks, pages 2 to 6.
    R.Detail->SetNewPage(true);
    R.Report->Run();
    EXPECT_EQ(pages, QList<int>({2, 3, 4, 5, 6}));
    EXPECT_EQ(FilePages(), 6);
}

TEST_F(QorRepRun, RunsOverTheSampleDatabase)
{
    TSampleDatabase sample;
    const QString sql = QStringLiteral("SELECT CustNo FROM customers WHERE CustNo < 1300 ORDER BY CustNo");
    // Builds the expected log by reading the same query first, in the report's layout: a page
    // header at 0, then detail rows at 30, 60, 90 and 120. Before every fourth row a page footer
    // at 180 and the next page's header come first.
    QStringList expected{QStringLiteral("PH p1 y0")};
    {
        TQuery rows(nullptr);
        rows.SetDatabase(sample.Database.get());
        rows.SQL()->SetText(sql);
        int i = 0;
        for (rows.Open(); !rows.Eof(); rows.Next(), ++i) {
            if (i > 0 && i % 4 == 0)
                expected << QStringLiteral("PF p%1 y180").arg(i / 4) << QStringLiteral("PH p%1 y0").arg(i / 4 + 1);
            // For row i = 5 this gives "D p2 y60 nX": page 5/4+1 = 2 and y 30+30*(5%4) = 60.
            expected << QStringLiteral("D p%1 y%2 n%3")
                            .arg(i / 4 + 1)
                            .arg(30 + 30 * (i % 4))
                            .arg(rows.Fields()->Fields(0)->AsInteger());
        }
        // More than four rows guarantees at least one page break is checked.
        ASSERT_GT(i, 4);
        // The report footer follows the last row. With 6 rows, last = 5/4+1 = 2 and y =
        // 30+30*(5%4+1) = 90, and the page footer is still at 180.
        const int last = (i - 1) / 4 + 1;
        expected << QStringLiteral("F p%1 y%2").arg(last).arg(30 + 30 * ((i - 1) % 4 + 1))
                 << QStringLiteral("PF p%1 y180").arg(last);
    }
    auto* query = new TQuery(Form.get());
    query->SetDatabase(sample.Database.get());
    query->SQL()->SetText(sql);
    // Points the fixture's data source at the query and NVar at CustNo, so the detail log shows
    // customer numbers.
    Source->SetDataSet(query);
    NVar->SetDataField(QStringLiteral("CustNo"));
    R.Report->Run();
    EXPECT_EQ(Events, expected);
}

// The frame of the printable area, replayed: black only where the page border goes.
TEST_F(QorRepRun, SingleBorderFramesThePrintableAreaOfEveryPage)
{
    // Runs once without a border and once with one, replaying each page into a 400 by 400 image
    // and looking for black ink.
    for (TQorBorderType border : {btNone, btSingle}) {
        SCOPED_TRACE(int(border));
        R.Page->SetBorderType(border);
        R.Report->Run();
        TKemKemFile file;
        file.LoadFromFile(R.Page->KemFileName());
        ASSERT_EQ(file.PageCount(), 2);
        for (int page = 1; page <= 2; ++page) {
            TImageDC dc(400, 400);
            file.PlayPage(dc.DC, page);
            const QRect frame = dc.InkOf(0x000000);
            if (border == btNone) {
                EXPECT_TRUE(frame.isEmpty());
                continue;
            }
            ASSERT_FALSE(frame.isEmpty());
            // The 200-pixel printable area is at 100 pixels per inch, so the frame is scaled to
            // the image's resolution; at 96 dpi that is 200*96/100 = 192, within 2.
            EXPECT_NEAR(frame.width(), 200 * GetDeviceCaps(dc.DC, LOGPIXELSX) / 100, 2);
            EXPECT_NEAR(frame.height(), 200 * GetDeviceCaps(dc.DC, LOGPIXELSY) / 100, 2);
        }
    }
}

TEST_F(QorRepRun, PrinterDestinationPrintsEverySheetInOneJob)
{
    // With the printer as destination, the description becomes the job title and no page file is
    // written.
    R.Page->PageSetup()->SetDestination(destPrinter);
    R.Page->SetDescription(QStringLiteral("Orders"));
    R.Report->Run();
    ASSERT_EQ(Fake->Documents().size(), 1u);
    EXPECT_EQ(Fake->Documents()[0].Pages.size(), 2u);
    EXPECT_EQ(Fake->Documents()[0].Title, QStringLiteral("Orders"));
    EXPECT_TRUE(Fake->Documents()[0].Finished);
    EXPECT_FALSE(QFile::exists(R.Page->KemFileName()));
}

TEST_F(QorRepRun, PrinterFailureIsRaisedFromRunAfterTheRunEnded)
{
    R.Page->PageSetup()->SetDestination(destPrinter);
    // Makes the fake printer fail when the document ends, which happens after the pages were sent.
    Fake->SetFailEndDoc(true);
    QString message;
    try {
        R.Report->Run();
    } catch (const Exception& e) {
        message = e.Message();
    }
    // The failure surfaces from Run with the backend's message, and the report is no longer
    // printing.
    EXPECT_EQ(message, TFakePrinterBackend::EndDocMessage);
    EXPECT_FALSE(R.Report->Printing());
}

TEST_F(QorRepRun, TwoPassesRecordNothingFirstAndKnowThePageCountInTheSecond)
{
    // Two passes: the first only lays out and counts pages, and the second prints knowing the
    // total.
    R.Page->SetTwoPass(true);
    R.Page->PageSetup()->SetDestination(destPrinter);
    QList<float> printed;
    R.Page->SetOnUpdateStatus(TQorOnUpdateStatus([&](TQorPage* page, TQorStatus s) {
        if (s == ssPrinting)
            printed << page->PercentDone();
    }));
    QList<int> countsSeenByTheFooter;
    // Records the page count seen by each page footer: 0 for both pages of pass 1, 2 for both
    // pages of pass 2.
    R.PageFoot->SetOnAfterPrint(TQorBandPrintEvent([&](TQorBand*) { countsSeenByTheFooter << R.Page->PageCount(); }));
    R.Report->Run();
    EXPECT_EQ(Passes, QStringList({"before 1 count 0", "after 1 count 2", "before 2 count 2", "after 2 count 2"}));
    ASSERT_EQ(Fake->Documents().size(), 1u);
    EXPECT_EQ(Fake->Documents()[0].Pages.size(), 2u);
    EXPECT_EQ(countsSeenByTheFooter, QList<int>({0, 0, 2, 2}));
    // Printing reports the sink's page over the page count.
    ASSERT_FALSE(printed.isEmpty());
    // With two pages, page 1 of 2 reports 50 and the last update reports 100.
    EXPECT_TRUE(printed.contains(50.0f));
    EXPECT_EQ(printed.last(), 100.0f);
}

TEST_F(QorRepRun, DeclinedPromptRunsNoPassAndRestoresThePageSetup)
{
    R.Report->SetPrompt(true);
    // The handler switches the destination to the printer and then declines, so no pass runs and
    // the change must be undone.
    R.Report->SetOnPromptPrint(TQorPromptPrintEvent([](TQorPage* page, bool& result) {
        page->PageSetup()->SetDestination(destPrinter);
        result = false;
    }));
    R.Report->Run();
    EXPECT_TRUE(Passes.isEmpty());
    EXPECT_TRUE(Events.isEmpty());
    // The destination reverts to the file set in the fixture.
    EXPECT_EQ(R.Page->PageSetup()->Destination(), destFile);
    EXPECT_FALSE(R.Report->Printing());
}

TEST_F(QorRepRun, PromptAnswersComeFromTheHandlerThenTheHookAndFailuresMeanNo)
{
    R.Report->SetPrompt(true);
    int asked = 0;
    // The hook answers yes only on its first call, so the first Run prints (two Passes entries)
    // and the second adds none.
    CustomPrompt = [&](TQorPage*, bool& result) {
        ++asked;
        result = asked == 1;
    };
    auto clearHook = qScopeGuard([] { CustomPrompt = nullptr; });
    R.Report->Run();
    EXPECT_EQ(Passes.size(), 2);
    R.Report->Run();
    EXPECT_EQ(Passes.size(), 2);
    // A throwing handler takes precedence over the hook and counts as a no: asked stays at 2 and
    // nothing runs.
    R.Report->SetOnPromptPrint(TQorPromptPrintEvent([](TQorPage*, bool&) { throw Exception(QStringLiteral("no")); }));
    R.Report->Run();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Passes.size(), 2);
    // Without handler and hook the destination dialog asks.
    R.Report->SetOnPromptPrint(nullptr);
    CustomPrompt = nullptr;
    int shown = 0;
    TModalResult answer = mrCancel;
    // With neither handler nor hook, the destination dialog is shown modally; the handler counts
    // it and answers with answer.
    SetModalHandler([&](TCustomForm& form) {
        shown += dynamic_cast<TQorReportDestination*>(&form) != nullptr;
        form.SetModalResult(answer);
    });
    auto clearHandler = qScopeGuard([] { SetModalHandler(nullptr); });
    R.Report->Run();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Passes.size(), 2) << "cancelled: no run";
    answer = mrOk;
    R.Report->Run();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(Passes.size(), 4);
}

TEST_F(QorRepRun, BusyPrinterEndsTheRunAndShowsTheCause)
{
    QStringList shown;
    Application->SetOnException(
        TApplication::TExceptionEvent([&](TObject*, const Exception& e) { shown << e.Message(); }));
    auto unhook = qScopeGuard([] { Application->SetOnException(nullptr); });
    // Starting a document by hand leaves the printer busy when the report begins.
    Printer().BeginDoc();
    EXPECT_NO_THROW(R.Report->Run());
    // Run does not throw; the busy message goes to the application's exception handler instead,
    // and no pass starts.
    EXPECT_EQ(shown, QStringList({QStringLiteral("The printer is busy, please wait.")}));
    // Once the printer is released, the same report runs normally.
    Printer().Abort();
    EXPECT_TRUE(Passes.isEmpty());
    EXPECT_FALSE(R.Report->Printing());
    R.Report->Run();
    EXPECT_EQ(Passes.size(), 2);
}

TEST_F(QorRepRun, NestedRunIsRefusedAndTheRunningReportGoesOn)
{
    // Calling Run from inside a pass is refused, and the outer run ends with its single pass and
    // two pages.
    AtRecord(2, [&] { R.Report->Run(); });
    R.Report->Run();
    EXPECT_EQ(Passes, QStringList({"before 1 count 0", "after 1 count 2"}));
    EXPECT_EQ(FilePages(), 2);
}

TEST_F(QorRepRun, DiscardedFileRunLeavesThePreviousFile)
{
    // Places a known file at the target so the test can check that a discarded run does not
    // overwrite it.
    WriteAll(R.Page->KemFileName(), "previous");
    AtRecord(2, [&] { Discard(); });
    R.Report->Run();
    EXPECT_EQ(ReadBytes(R.Page->KemFileName()), QByteArray("previous"));
    EXPECT_FALSE(R.Report->Printing());
}

// Discarding during pass 1 of two passes logs the after event with pass 2 and count 0, with no
// before for pass 2 and no file written.
TEST_F(QorRepRun, DiscardInTheFirstOfTwoPassesRunsNoSecond)
{
    R.Page->SetTwoPass(true);
    AtRecord(2, [&] { Discard(); });
    R.Report->Run();
    EXPECT_EQ(Passes, QStringList({"before 1 count 0", "after 2 count 0"}));
    EXPECT_FALSE(QFile::exists(R.Page->KemFileName()));
}

TEST_F(QorRepRun, UserStopInTheFirstOfTwoPassesEndsTheRun)
{
    R.Page->SetTwoPass(true);
    // AbortReport at record 2 ends both passes; the after event reports pass 2 with count 1, and
    // no file is written.
    AtRecord(2, [&] { R.Report->AbortReport(); });
    R.Report->Run();
    EXPECT_EQ(Passes, QStringList({"before 1 count 0", "after 2 count 1"}));
    EXPECT_FALSE(QFile::exists(R.Page->KemFileName()));
}

TEST_F(QorRepRun, PageRangeEndInTheFirstPassStillRunsTheSecond)
{
    R.Page->SetTwoPass(true);
    // Limiting the range to page 1 still lets both passes run (four Passes entries), but only one
    // page is written.
    R.Page->PageSetup()->SetRangeEnd(1);
    R.Report->Run();
    EXPECT_EQ(Passes.size(), 4);
    EXPECT_EQ(FilePages(), 1);
}

TEST_F(QorRepRun, FailureWhileAPassEndsEndsTheReportAndIsRaised)
{
    WriteAll(R.Page->KemFileName(), "previous");
    // The report footer does not fit; the break it needs fails.
    R.Foot->SetHeight(150);
    bool fail = true;
    // Throws only while the page state contains gpsPrintFoot, so the earlier break from page 1 to
    // page 2 succeeds.
    R.Page->SetOnBeforeNewPage(TQorOnBeforeNewPage([&](TQorPage*, bool&) {
        if (fail && R.Page->GroupPageState().Contains(gpsPrintFoot))
            throw Exception(QStringLiteral("footer failed"));
    }));
    EXPECT_THROW(R.Report->Run(), Exception);
    EXPECT_FALSE(R.Report->Printing());
    EXPECT_EQ(R.Page->PrintTo(), nullptr);
    // After the failure the report is not printing, its output is released and the previous file
    // remains.
    EXPECT_EQ(ReadBytes(R.Page->KemFileName()), QByteArray("previous"));
    fail = false;
    R.Report->Run();
    // Once the break succeeds, the footer gets a page of its own: three pages.
    EXPECT_EQ(FilePages(), 3);
}

TEST_F(QorRepRun, UnwritableTargetFailsTheRunAndTheNextRunWorks)
{
    const QString target = R.Page->KemFileName();
    // The directory "missing" does not exist in the temporary directory, so the page file cannot
    // be created.
    R.Page->SetKemFileName(Dir.filePath(QStringLiteral("missing/run.kem")));
    // A changed unit checks that the failed run keeps the page setup as it was.
    R.Page->PageSetup()->SetUnits(unitMiliMeters);
    EXPECT_THROW(R.Report->Run(), Exception);
    EXPECT_FALSE(R.Report->Printing());
    EXPECT_FALSE(R.Page->Printing());
    EXPECT_EQ(R.Page->PrintTo(), nullptr);
    EXPECT_EQ(R.Page->PageSetup()->Units(), unitMiliMeters);
    R.Page->SetKemFileName(target);
    R.Report->Run();
    EXPECT_EQ(FilePages(), 2);
}

TEST_F(QorRepRun, AFailedPassClosesTheStatusWindow)
{
    // Counts print status forms still owned by the application.
    const auto statusWindows = [] {
        int count = 0;
        for (int i = 0; i < Application->ComponentCount(); ++i)
            count += dynamic_cast<TFormPrintStatus*>(Application->Components(i)) != nullptr;
        return count;
    };
    // Status windows are allowed here, and the failing target makes the pass fail; no status form
    // may remain.
    R.Report->SetSuppressStatus(false);
    R.Page->SetKemFileName(Dir.filePath(QStringLiteral("missing/run.kem")));
    EXPECT_THROW(R.Report->Run(), Exception);
    EXPECT_EQ(statusWindows(), 0);
}

TEST_F(QorRepRun, DiscardAfterAPreviewHandlerTookThePageFileLeavesItToTheHandler)
{
    R.Page->PageSetup()->SetDestination(destScreen);
    TKemKemFile* taken = nullptr;
    // The preview handler takes the page file; the test then owns it and deletes it through
    // unique_ptr.
    R.Page->SetOnPreview(TNotifyEvent([&](TObject*) { taken = R.Page->PrintTo()->KemFile(); }));
    // A discard at record 5 must not free the file the handler already took; it keeps at least one
    // page.
    AtRecord(5, [&] { Discard(); });
    R.Report->Run();
    ASSERT_NE(taken, nullptr);
    std::unique_ptr<TKemKemFile> owned(taken);
    EXPECT_GE(owned->PageCount(), 1);
}

TEST_F(QorRepRun, PreviewHandlerKeepsTheFinishedPageFile)
{
    R.Page->PageSetup()->SetDestination(destScreen);
    TKemKemFile* taken = nullptr;
    int pagesWhenHandedOver = -1;
    // The handler is called while the file has its first page; by the end of the run the same file
    // holds both.
    R.Page->SetOnPreview(TNotifyEvent([&](TObject*) {
        taken = R.Page->PrintTo()->KemFile();
        pagesWhenHandedOver = taken->PageCount();
    }));
    R.Report->Run();
    ASSERT_NE(taken, nullptr);
    std::unique_ptr<TKemKemFile> owned(taken);
    EXPECT_EQ(pagesWhenHandedOver, 1);
    EXPECT_EQ(owned->PageCount(), 2);
}

TEST_F(QorRepRun, ViewerShowsPagesWhileTheRunGenerates)
{
    R.Page->PageSetup()->SetDestination(destScreen);
    // A non-modal viewer is shown while the pages are generated; at record 6 it must be visible
    // and generating.
    R.Page->PageSetup()->PreviewSettings()->SetModalPreview(mpNonModal);
    TKemViewer* viewer = nullptr;
    bool generating = false;
    AtRecord(6, [&] {
        viewer = R.Page->KemViewer();
        generating = viewer && viewer->Generating() && viewer->Visible();
    });
    R.Report->Run();
    ASSERT_NE(viewer, nullptr);
    TObjectPtr<TKemViewer> keep(viewer);
    EXPECT_TRUE(generating);
    EXPECT_FALSE(viewer->Generating());
    // After the run the viewer has stopped generating and the page no longer refers to it.
    // TObjectPtr keeps the viewer for the checks and frees it afterwards.
    EXPECT_EQ(R.Page->KemViewer(), nullptr);
}

TEST_F(QorRepRun, ModalPreviewShowsTheFinishedFileAndIsFreedWhenClosed)
{
    R.Page->PageSetup()->SetDestination(destScreen);
    R.Page->PageSetup()->PreviewSettings()->SetModalPreview(mpModal);
    bool shownDuringGeneration = true;
    // With a modal preview the viewer stays hidden while the run generates.
    AtRecord(6, [&] { shownDuringGeneration = R.Page->KemViewer()->Visible(); });
    int pagesShown = -1;
    bool generating = true;
    TMessageHandle viewer = 0;
    // The modal handler sees the viewer only after generation, with both pages; it closes the
    // viewer and keeps its message handle.
    TModalHandler old = SetModalHandler([&](TCustomForm& form) {
        auto& shown = dynamic_cast<TKemViewer&>(form);
        viewer = shown.MessageHandle();
        generating = shown.Generating();
        pagesShown = shown.LeftPreview->KemFile()->PageCount();
        form.Close();
    });
    auto restore = qScopeGuard([&] { SetModalHandler(old); });
    R.Report->Run();
    EXPECT_FALSE(shownDuringGeneration);
    EXPECT_FALSE(generating);
    EXPECT_EQ(pagesShown, 2);
    ASSERT_NE(viewer, 0u);
    // The handle no longer resolves to an object, so the closed modal viewer has been freed.
    EXPECT_EQ(TMessageTarget::FromHandle(viewer), nullptr);
}

TEST_F(QorRepRun, StopInTheViewerKeepsThePagesMadeSoFar)
{
    R.Page->PageSetup()->SetDestination(destScreen);
    R.Page->PageSetup()->PreviewSettings()->SetModalPreview(mpNonModal);
    // One record per page, so stopping at record 3 leaves three pages, and the last logged band is
    // record 3 at the top of page 3.
    R.Detail->SetNewPage(true);
    TKemViewer* viewer = nullptr;
    AtRecord(3, [&] {
        viewer = R.Page->KemViewer();
        viewer->StopClick(nullptr);
    });
    R.Report->Run();
    ASSERT_NE(viewer, nullptr);
    TObjectPtr<TKemViewer> keep(viewer);
    EXPECT_FALSE(R.Report->Printing());
    EXPECT_FALSE(viewer->Generating());
    ASSERT_NE(viewer->LeftPreview->KemFile(), nullptr);
    EXPECT_EQ(viewer->LeftPreview->KemFile()->PageCount(), 3);
    EXPECT_EQ(Events.last(), QStringLiteral("D p3 y30 n3"));
}

TEST_F(QorRepRun, StopFromTheViewerKeepsTheApplicationsStatusHandlerForLaterRuns)
{
    R.Page->PageSetup()->SetDestination(destScreen);
    TKemKemFile* taken = nullptr;
    R.Page->SetOnPreview(TNotifyEvent([&](TObject*) { taken = R.Page->PrintTo()->KemFile(); }));
    int calls = 0;
    R.Page->SetOnUpdateStatus(TQorOnUpdateStatus([&](TQorPage*, TQorStatus) { ++calls; }));
    // Stops generation at record 2 through the page, as the viewer's stop does.
    AtRecord(2, [&] { R.Page->AbortGeneration(nullptr); });
    R.Report->Run();
    std::unique_ptr<TKemKemFile> first(taken);
    const int callsBeforeStop = calls;
    EXPECT_GT(callsBeforeStop, 0);
    // The status handler set on the page survives the stop, and the second run, with the stop
    // removed, calls it again.
    ASSERT_TRUE(R.Page->OnUpdateStatus());
    R.Detail->SetOnAfterPrint(nullptr);
    R.Report->Run();
    std::unique_ptr<TKemKemFile> second(taken);
    EXPECT_GT(calls, callsBeforeStop);
}

TEST_F(QorRepRun, DesignPreviewRunsToTheScreenWithoutAskingAndRestores)
{
    // A second report on the form from NewForm(true) with design preview on; it shares the
    // fixture's data source.
    TFormPtr form = NewForm(true);
    TReportParts d = MakeReport(form.get());
    d.Page->SetDataSource(Source);
    d.Report->SetDesignPreview(true);
    bool asked = false;
    // If the prompt handler were called, asked would become true; design preview must not ask.
    d.Report->SetOnPromptPrint(TQorPromptPrintEvent([&](TQorPage*, bool& result) { asked = result = true; }));
    d.Page->PageSetup()->SetDestination(destPrinter);
    TKemKemFile* taken = nullptr;
    TQorDestination during = destFile;
    d.Page->SetOnPreview(TNotifyEvent([&](TObject*) {
        during = d.Page->PageSetup()->Destination();
        taken = d.Page->PrintTo()->KemFile();
    }));
    d.Report->Run();
    std::unique_ptr<TKemKemFile> owned(taken);
    EXPECT_FALSE(asked);
    EXPECT_EQ(during, destScreen);
    EXPECT_NE(taken, nullptr);
    // During the run the destination is the screen. Afterwards the prompt setting and the printer
    // destination are back.
    EXPECT_TRUE(d.Report->Prompt());
    EXPECT_EQ(d.Page->PageSetup()->Destination(), destPrinter);
}

TEST_F(QorRepRun, AutoRunRunsOnceAtRunTimeOnly)
{
    R.Report->SetAutoRun(true);
    // Loaded with AutoRun runs the report once: two Passes entries.
    R.Report->Loaded();
    EXPECT_EQ(Passes.size(), 2);

    TFormPtr form = NewForm(true);
    TReportParts d = MakeReport(form.get());
    d.Report->SetAutoRun(true);
    int runs = 0;
    d.Report->SetOnBeforePrint(TQorReportPrintEvent([&](TQorReport*) { ++runs; }));
    // The report on the form from NewForm(true) does not run on Loaded even with AutoRun.
    d.Report->Loaded();
    EXPECT_EQ(runs, 0);
}

// One row of the status-window table: destination, preview mode, two passes, whether status is
// suppressed, and how many times the status hook is expected to be called.
struct TStatusCase {
    TQorDestination Destination;
    TQorModalPreview Modal;
    bool TwoPass;
    bool Suppress;
    int Shown;
};

// A status window (here the CustomStatus hook) comes for the printer, a file, a modal
// preview and the first of two passes; a non-modal preview shows its own progress.
TEST_F(QorRepRun, StatusWindowRules)
{
    // Each row is run in turn. Two passes to a file show status once per pass; a non-modal preview
    // with two passes shows it once, for the first pass only.
    const TStatusCase cases[] = {
        {destPrinter, mpDefault, false, false, 1},
        {destFile, mpDefault, false, false, 1},
        {destFile, mpDefault, false, true, 0},
        {destScreen, mpNonModal, false, false, 0},
        {destScreen, mpDefault, false, false, 0},
        {destScreen, mpModal, false, false, 1},
        {destScreen, mpNonModal, true, false, 1},
        {destFile, mpDefault, true, false, 2},
    };
    TKemKemFile* taken = nullptr;
    R.Page->SetOnPreview(TNotifyEvent([&](TObject*) { taken = R.Page->PrintTo()->KemFile(); }));
    int shown = 0;
    CustomStatus = [&](TQorPage*) { ++shown; };
    auto clearHook = qScopeGuard([] { CustomStatus = nullptr; });
    for (const TStatusCase& c : cases) {
        // Traces the row index so a failure names its case.
        SCOPED_TRACE(int(&c - cases));
        shown = 0;
        taken = nullptr;
        R.Page->PageSetup()->SetDestination(c.Destination);
        R.Page->PageSetup()->PreviewSettings()->SetModalPreview(c.Modal);
        R.Page->SetTwoPass(c.TwoPass);
        R.Report->SetSuppressStatus(c.Suppress);
        R.Report->Run();
        // Frees the page file a preview handler took in screen cases.
        std::unique_ptr<TKemKemFile> owned(taken);
        EXPECT_EQ(shown, c.Shown);
    }
}

TEST_F(QorRepRun, RichTextRunsOnePassIntoItsDocument)
{
    // Rich text output ignores TwoPass: one pass, with the count reported as 1.
    R.Page->SetOutputType(otRichText);
    R.Page->SetTwoPass(true);
    R.Page->SetRtfFile(Dir.filePath(QStringLiteral("run.rtf")));
    auto* label = Make<TQorLabel>(Form.get(), R.Detail, QStringLiteral("RowLabel"));
    label->SetCaption(QStringLiteral("OrderRow"));
    R.Report->Run();
    EXPECT_EQ(Passes, QStringList({"before 1 count 0", "after 1 count 1"}));
    const QByteArray document = ReadBytes(R.Page->RtfFile());
    EXPECT_TRUE(document.startsWith("{\\rtf1"));
    // Each of the six detail rows writes its label into the document.
    EXPECT_EQ(document.count("OrderRow"), 6);
    // The office check only runs when the office converter is available.
    if (!Soffice().isEmpty())
        ExpectOfficeReads(
            R.Page->RtfFile(), QStringLiteral("txt:Text"), QStringLiteral("txt"), [](const QString& text) {
                EXPECT_EQ(text.split(u'\n', Qt::SkipEmptyParts).filter(QStringLiteral("OrderRow")).size(), 6)
                    << text.toStdString();
            });
    // One continuous document: every band at the same position, no page breaks.
    EXPECT_EQ(Events.filter(QStringLiteral("D p1 y0")).size(), 6);
    // No page file is written, and the page's RTF writer is released after the run.
    EXPECT_FALSE(QFile::exists(R.Page->KemFileName()));
    EXPECT_EQ(R.Page->Rtf(), nullptr);
}

TEST_F(QorRepRun, NoDataQuitRunsNoPassButFiresAfterPrint)
{
    Master->EmptyDataSet();
    // With an empty dataset and NoDataQuit, the report fires before and after print for pass 1,
    // but no band prints and no file is written.
    R.Page->SetNoDataQuit(true);
    R.Report->Run();
    EXPECT_EQ(Passes, QStringList({"before 1 count 0", "after 1 count 0"}));
    EXPECT_TRUE(Events.isEmpty());
    EXPECT_FALSE(QFile::exists(R.Page->KemFileName()));
}

} // namespace
