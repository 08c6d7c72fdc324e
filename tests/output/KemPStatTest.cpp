/*
 * Tests the print status form: its look from the form resource, its captions from the string
 * table, the page number it shows while a four-page blank preview prints to the fake printer, and
 * how its Abort button works with a scripted confirmation to stop, cancel or continue the job.
 * SetUp builds a preview and a status form that points at it. Print installs a print-status
 * handler that passes each notification to the form, records the caption shown, and queues one
 * Abort click at a chosen page.
 */
#include "output/KemPStat.h"
#include "output/KemFilePrinter.h"
#include "output/KemOut.h"
#include "output/KemPrev.h"

#include "FakePrinterFixture.h"
#include "PreviewPages.h"

#include "platform/app/ScriptedDialogs.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "tests/support/QStringPrinter.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class KemPStatTest : public FakePrinterTest {
protected:
    void SetUp() override
    {
        InstallStandard();
        Preview = new TKemPreview(nullptr);
        // Four blank pages, so a print that is not aborted leaves four pages at the fake printer,
        // as ShowsThePageBeingPrinted checks.
        Preview->LoadFromKemFile(BlankPageFile(4));
        Status = new TKemPreviewStatus(nullptr);
        Status->Preview = Preview;
    }
    void TearDown() override
    {
        // Status holds a pointer to Preview, so it is destroyed first, while that pointer still
        // points at a live preview.
        DestroyObject(Status);
        DestroyObject(Preview);
        FakePrinterTest::TearDown();
    }

    // Prints every page with the status form shown; on the status of page clickAt the
    // user presses Abort, which the message pump delivers after that page.
    void Print(int clickAt)
    {
        Status->Show();
        Preview->SetPrintStatus(TNotifyEvent([this, clickAt](TObject* sender) {
            // The form is updated before its caption is read, so Shown gets the number for this
            // page and not the one before it.
            Status->UpdateStatus(sender);
            const int page = static_cast<TKemPrinter*>(sender)->PageNumber();
            Shown.push_back(Status->PageNumber->Caption());
            // Clicked allows one queued click per print even if page clickAt is reported more than
            // once. Print(0) is used where no abort is wanted.
            if (page == clickAt && !Clicked) {
                Clicked = true;
                // A zero-delay timer runs the click from the message pump after this handler
                // returns, not inside the status call.
                QTimer::singleShot(
                    0, [this] { QTest::mouseClick(Status->AbortButton->Widget(), Qt::LeftButton, {}, QPoint(5, 5)); });
            }
        }));
        // The range 0..0 prints the whole file; with BlankPageFile(4) that is four pages.
        Preview->SendPagesToPrinter(0, 0);
    }
    // Pages of the printer documents from the first'th on.
    int PrintedPages(size_t first = 0) const
    {
        int pages = 0;
        for (size_t i = first; i < Fake->Documents().size(); ++i)
            pages += int(Fake->Documents()[i].Pages.size());
        return pages;
    }

    TKemPreview* Preview = nullptr;
    TKemPreviewStatus* Status = nullptr;
    QStringList Shown;
    bool Clicked = false;
};

TEST_F(KemPStatTest, FormResourceGivesTheFormItsLook)
{
    EXPECT_EQ(Status->Name(), QStringLiteral("KemPreviewStatus"));
    EXPECT_EQ(Status->Width(), 309);
    EXPECT_EQ(Status->Height(), 130);
    EXPECT_FALSE(Status->AutoScroll());
    EXPECT_EQ(Status->Position(), poScreenCenter);
    EXPECT_EQ(Status->Font()->Height(), -13);
    EXPECT_EQ(Status->Label1->Font()->Height(), -20);
    EXPECT_EQ(Status->lbPage->Alignment(), taRightJustify);
    EXPECT_EQ(Status->lbPage->Font()->Style(), TFontStyles{fsBold});
    EXPECT_EQ(Status->lbPage->Font()->Height(), -16);
    EXPECT_TRUE(Status->AbortButton->Default());
    EXPECT_EQ(Status->PageNumber->Name(), QStringLiteral("pagenumber"));
    EXPECT_EQ(Status->PageNumber->BevelOuter(), bvNone);
    EXPECT_EQ(Status->PageNumber->Font()->Height(), -17);
    EXPECT_EQ(Status->PageNumber->Font()->Style(), TFontStyles{fsBold});
}

TEST_F(KemPStatTest, CaptionsComeFromTheStringTable)
{
    EXPECT_EQ(Status->Label1->Caption(), QStringLiteral("Printing, Please Wait..."));
    EXPECT_EQ(Status->AbortButton->Caption(), QStringLiteral("Abort"));
    EXPECT_EQ(Status->lbPage->Caption(), QStringLiteral("Page:"));
    EXPECT_EQ(Status->Caption(), QStringLiteral("Print Status"));
    EXPECT_EQ(Status->PageNumber->Caption(), QStringLiteral("1"));
}

TEST_F(KemPStatTest, ShowsThePageBeingPrinted)
{
    Print(0);
    EXPECT_TRUE(Shown.contains(QStringLiteral("1")));
    EXPECT_TRUE(Shown.contains(QStringLiteral("4")));
    EXPECT_EQ(PrintedPages(), 4);
    EXPECT_FALSE(Preview->PrintStatus().Assigned()) << "a status handler serves one print";
}

TEST_F(KemPStatTest, AbortAsksAndStopsOrCancelsTheJob)
{
    struct Case {
        int Answer;
        int Pages;
        bool Aborted;
    };
    const Case cases[] = {
        {IDNO, 2, false},     // the page being printed finishes, the job ends normally
        {IDYES, 2, true},     // the job is cancelled
        {IDCANCEL, 4, false}, // printing goes on
    };
    // Each case records how many documents already exist and resets Clicked. Without that,
    // PrintedPages and the Aborted check would look at an earlier job, and no click would be
    // queued after the first case.
    for (const Case& c : cases) {
        const size_t first = Fake->Documents().size();
        Clicked = false;
        TScriptedDialogs dialogs;
        dialogs.Answer(c.Answer);
        // Abort is clicked on the status of page 2. With IDNO the job ends normally after 2 pages,
        // with IDYES it ends aborted after 2 pages, and with IDCANCEL all 4 pages print.
        Print(2);
        ASSERT_EQ(dialogs.Requests().size(), 1u) << c.Answer;
        EXPECT_EQ(dialogs.Requests()[0].Caption, QStringLiteral("Abort Report?"));
        ASSERT_EQ(Fake->Documents().size(), first + 1) << c.Answer;
        EXPECT_EQ(Fake->Documents()[first].Aborted, c.Aborted) << c.Answer;
        EXPECT_EQ(PrintedPages(first), c.Pages) << c.Answer;
    }
}

TEST_F(KemPStatTest, AbortWithoutAPrintChangesNothing)
{
    TScriptedDialogs dialogs;
    dialogs.Answer(IDYES);
    // The first click has a preview but no print running, and the second has no preview. Both
    // still show the confirmation, giving 2 requests, and the preview is left without a printer.
    Status->AbortButton->Click();
    Status->Preview = nullptr;
    dialogs.Answer(IDYES);
    Status->AbortButton->Click();
    EXPECT_EQ(dialogs.Requests().size(), 2u);
    EXPECT_EQ(Preview->KemPrinter(), nullptr);
}

TEST_F(KemPStatTest, StatusFromAnythingButThePrintingSinkIsIgnored)
{
    // A sender that is not the printing sink, here the preview itself or nullptr, leaves the
    // caption at its initial "1".
    Status->UpdateStatus(Preview);
    Status->UpdateStatus(nullptr);
    EXPECT_EQ(Status->PageNumber->Caption(), QStringLiteral("1"));
}

} // namespace
