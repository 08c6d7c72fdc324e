/*
 * Checks the print job against a fake printer backend. Each test installs fake printers through
 * the fixture and drives the job through BeginDoc, NewPage and then EndDoc or Abort. It then
 * inspects the documents the fake recorded, the job's page file or viewer, and the device contexts
 * involved. The global print offsets and the offset hook are shared state that the job reads on
 * each printer page, so TearDown clears them after every test. A page file is checked by replaying
 * a page onto a recording device context and looking for the text that was drawn.
 */
#include "output/KemFile.h"
#include "output/KemOut.h"
#include "output/KemView.h"
#include "output/KemSetup.h"

#include "FakePrinterFixture.h"

#include "../support/ImageDC.h"

#include "platform/rtl/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Namespace-scope counter that outlives single tests, so the hook test sets it back to zero before
// installing its hook.
int offsetCalls = 0;
void CountOffsetCall() { ++offsetCalls; }

} // namespace

class KemOutTest : public FakePrinterTest {
protected:
    void TearDown() override
    {
        // These globals persist between tests; a leftover offset or hook would shift the origin
        // expected by every later printer test.
        PrintOffsetX = 0;
        PrintOffsetY = 0;
        OnPrintOffset = nullptr;
        FakePrinterTest::TearDown();
    }

    // A printer whose A4 sheet has unprintable margins of 1/2 inch left and 1 inch top.
    void InstallWithMargins()
    {
        TFakePrinter p = TFakePrinter::Standard(QStringLiteral("Out"));
        // Margins are in tenths of a millimetre: 127 is 12.7 mm, half an inch, which is 300 px at
        // 600 dpi, and 254 is one inch, 600 px.
        p.Capabilities.Papers[1].Margins = QMargins(127, 254, 127, 254);
        Install(p);
    }
};

TEST_F(KemOutTest, EveryDestinationRunsTheLifeCycleWhereItBelongs)
{
    // Expected outcome per destination: how many documents and pages reach the fake printer,
    // whether the job still holds a page file afterwards, and how many pages that file or the
    // preview recorded.
    struct Case {
        TKemDestination destination;
        bool abort;
        int printerDocuments;
        int printerPages;
        bool pageFile;
        int recordedPages;
    };
    const Case cases[] = {
        // clang-format off
        {kdPrinter, false, 1, 3, false, 0}, {kdPrinter, true, 1, 3, false, 0},
        {kdKemFile, false, 0, 0, true, 3},  {kdKemFile, true, 0, 0, true, 3},
        // The preview's page file ends with the viewer.
        {kdPreview, false, 0, 0, false, 3}, {kdPreview, true, 0, 0, false, 3},
        {kdNoWhere, false, 0, 0, false, 0}, {kdNoWhere, true, 0, 0, false, 0},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "destination " << c.destination << (c.abort ? " abort" : " end"));
        // A fresh backend per case, so the document count checked below covers only this case's
        // job.
        Fake = std::make_shared<TFakePrinterBackend>();
        InstallStandard();
        // A device context of the caller's: only the printer destination draws, and it
        // draws on the printer's own.
        TRecordingDC callers;
        TKemOutput job;
        job.SetDestination(c.destination);
        // The caller's context is bound but must receive no drawing calls at all, which the check
        // after the end confirms.
        job.SetHandle(callers.DC);
        EXPECT_EQ(job.KemCanvas().Destination(), c.destination);
        job.BeginDoc();
        EXPECT_EQ(job.KemCanvas().KemOutput(), &job);
        // Only the printer destination opens a printer document.
        EXPECT_EQ(Printer().Printing(), c.destination == kdPrinter);
        for (int page = 1; page <= 3; ++page) {
            if (page > 1)
                job.NewPage();
            job.KemCanvas().Textout(10, 20, QStringLiteral("page %1").arg(page));
        }
        if (c.abort)
            job.Abort();
        else
            job.EndDoc();
        EXPECT_FALSE(Printer().Printing());
        EXPECT_EQ(job.KemCanvas().Handle(), nullptr) << "the end unbinds the canvas";
        EXPECT_TRUE(callers.Calls().isEmpty()) << callers.Calls().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(int(Fake->Documents().size()), c.printerDocuments);
        if (c.printerDocuments > 0) {
            EXPECT_EQ(int(Fake->Documents()[0].Pages.size()), c.printerPages);
            EXPECT_EQ(Fake->Documents()[0].Finished, !c.abort);
            EXPECT_EQ(Fake->Documents()[0].Aborted, c.abort);
        }
        EXPECT_EQ(job.KemFile() != nullptr, c.pageFile);
        if (c.destination == kdPreview) {
            ASSERT_NE(job.KemViewer(), nullptr);
            EXPECT_EQ(job.KemViewer()->CurrentPreview->PageCount(), c.recordedPages);
            EXPECT_FALSE(job.KemViewer()->Generating());
            // Each preview case leaves its own viewer, which the job does not free here, so the
            // test destroys it.
            DestroyObject(job.KemViewer());
        }
        if (job.KemFile()) {
            EXPECT_EQ(job.KemFile()->PageCount(), c.recordedPages);
            EXPECT_FALSE(job.KemFile()->Running()) << "an abort ends the page file normally";
            EXPECT_EQ(job.KemFile()->PercentDone(), 100);
            TRecordingDC replay;
            // Pages are numbered from 1, so page 3 is the last one drawn and must hold "page 3" at
            // 10,20.
            job.KemFile()->PlayPage(replay.DC, 3);
            EXPECT_TRUE(replay.Calls().contains(QStringLiteral("TextOutW(10,20,\"page 3\")")))
                << replay.Calls().join(QLatin1Char('\n')).toStdString();
        }
        if (!c.abort) {
            // The load percentage is only required to reach 100 after a normal end.
            EXPECT_EQ(job.LoadPercent(), 100);
        }
    }
}

TEST_F(KemOutTest, ThePrinterJobIsTitledByTheDescription)
{
    InstallStandard();
    for (const QString& description : {QString(), QStringLiteral("Sales 2026")}) {
        TKemOutput job;
        job.SetDescription(description);
        job.BeginDoc();
        job.EndDoc();
        // An empty description falls back to the untitled-report constant as the printer
        // document's title.
        EXPECT_EQ(Fake->Documents().back().Title, description.isEmpty() ? TKemOutput::SUntitledReport : description);
    }
}

TEST_F(KemOutTest, PrintOffsetsShiftTheOriginPastTheUnprintableMargin)
{
    struct Case {
        int offsetX;
        int offsetY;
        int originX;
        int originY;
    };
    // 600 dpi; margins 1/2 inch (300 px) left and 1 inch (600 px) top.
    const Case cases[] = {{0, 0, -300, -600}, {300, 0, 300, -600}, {150, 600, 0, 600}};
    for (const Case& c : cases) {
        InstallWithMargins();
        PrintOffsetX = c.offsetX;
        PrintOffsetY = c.offsetY;
        TKemOutput job;
        job.BeginDoc();
        POINT origin{};
        GetViewportOrgEx(job.Handle(), &origin);
        EXPECT_EQ(origin.x, c.originX);
        EXPECT_EQ(origin.y, c.originY);
        EXPECT_EQ(GetMapMode(job.Handle()), MM_ANISOTROPIC);
        EXPECT_EQ(job.PixelsPerInchX(), 600);
        EXPECT_EQ(job.KemCanvas().PixelsPerInchY(), 600);
        job.EndDoc();
    }
}

TEST_F(KemOutTest, OffsetHookRunsOnEveryPrinterPageBeforeTheOffsetsAreRead)
{
    InstallWithMargins();
    offsetCalls = 0;
    // The hook moves the offset 300 further on each call, so the offset can only match the
    // expected origin if it is read after the hook runs on that page.
    OnPrintOffset = [] {
        CountOffsetCall();
        PrintOffsetX = 300 * offsetCalls;
    };
    TKemOutput job;
    job.BeginDoc();
    // BeginDoc runs the hook once, each NewPage once more, and EndDoc not at all.
    EXPECT_EQ(offsetCalls, 1);
    job.NewPage();
    job.NewPage();
    EXPECT_EQ(offsetCalls, 3);
    POINT origin{};
    GetViewportOrgEx(job.Handle(), &origin);
    // Third call sets the offset to 900, giving 2 × 900 − 300 = 1500 with the left margin of 300.
    EXPECT_EQ(origin.x, 3 * 600 - 300) << "the offset set by the hook on this page";
    job.EndDoc();
    EXPECT_EQ(offsetCalls, 3);
}

TEST_F(KemOutTest, AFailedEndOfDocumentIsKeptAsText)
{
    InstallStandard();
    // The fake's EndDoc fails; the job must swallow the error and keep its message.
    Fake->SetFailEndDoc(true);
    TKemOutput job;
    job.BeginDoc();
    EXPECT_NO_THROW(job.EndDoc());
    EXPECT_EQ(job.ExceptionText(), TFakePrinterBackend::EndDocMessage);
    EXPECT_FALSE(Printer().Printing()) << "the document counts as ended";
}

TEST_F(KemOutTest, AbortThrowsThePrinterDocumentAway)
{
    InstallStandard();
    TKemOutput job;
    job.BeginDoc();
    job.NewPage();
    job.Abort();
    EXPECT_FALSE(Printer().Printing());
    ASSERT_EQ(Fake->Documents().size(), 1u);
    EXPECT_TRUE(Fake->Documents()[0].Aborted);
    EXPECT_FALSE(Fake->Documents()[0].Finished);
    // A second Abort after the document is gone must not throw.
    EXPECT_NO_THROW(job.Abort()) << "nothing left to abort";
}

TEST_F(KemOutTest, AbortOnAPageFileKeepsTheRecordedPagesReadable)
{
    InstallStandard();
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("aborted.kem"));
    TKemOutput job;
    job.SetDestination(kdKemFile);
    job.SetFileName(name);
    job.BeginDoc();
    job.KemCanvas().Textout(10, 10, QStringLiteral("one"));
    job.NewPage();
    job.KemCanvas().Textout(10, 10, QStringLiteral("two"));
    // Aborting a page-file job still closes the file normally, so both recorded pages survive on
    // disk.
    job.Abort();
    ASSERT_NE(job.KemFile(), nullptr);
    EXPECT_EQ(job.KemFile()->PageCount(), 2);
    ASSERT_TRUE(QFile::exists(name));
    TKemKemFile loaded;
    loaded.LoadFromFile(name);
    EXPECT_EQ(loaded.PageCount(), 2);
}

TEST_F(KemOutTest, APageFileIsWrittenOnlyWithAFileNameAndCreateFile)
{
    InstallStandard();
    QTemporaryDir dir;
    struct Case {
        bool named;
        bool createFile;
        bool written;
    };
    // Only the case with both a file name and CreateFile writes a file; the page file object
    // exists in all three cases.
    const Case cases[] = {{false, true, false}, {true, false, false}, {true, true, true}};
    int serial = 0;
    for (const Case& c : cases) {
        const QString name = dir.filePath(QStringLiteral("f%1.kem").arg(++serial));
        TKemOutput job;
        job.SetDestination(kdKemFile);
        job.SetCreateFile(c.createFile);
        if (c.named)
            job.SetFileName(name);
        job.BeginDoc();
        job.EndDoc();
        EXPECT_EQ(QFile::exists(name), c.written) << serial;
        EXPECT_EQ(job.KemFile()->CreateFile(), c.written) << serial;
    }
    // Of the three names tried, exactly one file ends up in the directory.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(KemOutTest, BeginDocAgainStartsAFreshPageFile)
{
    InstallStandard();
    TKemOutput job;
    job.SetDestination(kdKemFile);
    job.BeginDoc();
    job.NewPage();
    job.EndDoc();
    // A document with one NewPage has two pages; a second BeginDoc without NewPage must give one,
    // not add to the two.
    ASSERT_EQ(job.KemFile()->PageCount(), 2);
    job.BeginDoc();
    job.EndDoc();
    EXPECT_EQ(job.KemFile()->PageCount(), 1);
    // ReleaseKemFile hands ownership to the caller, who frees it through the unique_ptr.
    std::unique_ptr<TKemKemFile> taken(job.ReleaseKemFile());
    EXPECT_EQ(job.KemFile(), nullptr) << "the page file has one owner";
    EXPECT_EQ(taken->PageCount(), 1);
}

TEST_F(KemOutTest, NowhereChangesNothing)
{
    InstallStandard();
    // Clearing the log first makes the StartDoc count reflect only this job.
    Fake->ClearLog();
    TKemOutput job;
    job.SetDestination(kdNoWhere);
    job.BeginDoc();
    job.NewPage();
    job.KemCanvas().Textout(1, 1, QStringLiteral("x"));
    job.EndDoc();
    EXPECT_EQ(job.KemFile(), nullptr);
    EXPECT_EQ(Fake->CallCount(QStringLiteral("StartDoc")), 0);
    EXPECT_TRUE(Fake->Documents().empty());
}

TEST_F(KemOutTest, RecordingBeforeBeginDocIsRefused)
{
    TKemOutput job;
    job.SetDestination(kdKemFile);
    // No printer is installed and BeginDoc was never called, so drawing and starting a page are
    // both refused.
    EXPECT_THROW(job.KemCanvas().Textout(1, 1, QStringLiteral("x")), EInvalidOperation);
    EXPECT_THROW(job.StartPage(), EInvalidOperation);
}

TEST_F(KemOutTest, FreeingAJobWithItsDocumentOpenAbortsIt)
{
    InstallStandard();
    {
        TKemOutput job;
        job.BeginDoc();
        ASSERT_TRUE(Printer().Printing());
    }
    // The job's destructor aborts the document it began.
    EXPECT_FALSE(Printer().Printing());
    ASSERT_EQ(Fake->Documents().size(), 1u);
    EXPECT_TRUE(Fake->Documents()[0].Aborted);
    {
        TKemOutput other;
        Printer().BeginDoc();
    }
    EXPECT_TRUE(Printer().Printing()) << "a document the job did not begin is left alone";
    // Ends the document begun outside the job so the fixture tears down with no printer document
    // open.
    Printer().Abort();
}
