/*
 * Tests the print status window that follows a report page. The fixture builds a report on a form,
 * then makes a window linked to that report, and remembers the window's message handle. The window
 * can free itself through messages it posts, so the tests and TearDown check whether it is still
 * alive through that handle instead of through the pointer. The tests cover several things: the
 * layout read from the form resource, texts read from the string table, how each status sets the
 * caption and meter, and the swap of the page's OnUpdateStatus handler while the window is shown.
 * They also cover the abort dialog's three answers and a screenshot of the meter.
 */
#include "report/QorStat.h"

#include "QorRepFixture.h"
#include "tests/output/PreviewPages.h"

#include "output/KemMeter.h"
#include "platform/app/Application.h"
#include "platform/app/Messages.h"
#include "platform/app/ScriptedDialogs.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/rtl/StringTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The pointer may dangle once the window has freed itself, so the window counts as alive only
// while its handle still maps to a message target.
bool Alive(TMessageHandle handle) { return TMessageTarget::FromHandle(handle) != nullptr; }

// A status window following the page of a report.
class QorStatTest : public QorRepTest {
protected:
    // The report must exist before the window so that SetReport can link them; the handle is
    // recorded last so TearDown can tell whether this window survived.
    void SetUp() override
    {
        QorRepTest::SetUp();
        Form = NewForm();
        Parts = MakeReport(Form.get());
        ASSERT_EQ(Parts.Report->Page(), Parts.Page);
        Status = new TFormPrintStatus(nullptr);
        Status->SetReport(Parts.Report);
        Track();
    }
    void TearDown() override
    {
        // A window that closed itself is freed by the messages it posted.
        DispatchPostedMessages();
        // The handle is checked instead of Status, because Status may point at a window already
        // destroyed by its posted messages.
        if (Status && Alive(Handle()))
            DestroyObject(Status);
        Form.reset();
        QorRepTest::TearDown();
    }

    // The window, to be freed after the test unless it freed itself.
    TMessageHandle Handle() const { return StatusHandle; }
    // Must be called again whenever Status is replaced, or TearDown would test the handle of an
    // earlier window.
    void Track() { StatusHandle = Status->MessageHandle(); }

    TFormPtr Form;
    TReportParts Parts{};
    TFormPrintStatus* Status = nullptr;
    TMessageHandle StatusHandle{};
};

TEST_F(QorStatTest, FormResourceLaysTheWindowOut)
{
    TFormPrintStatus& s = *Status;
    EXPECT_EQ(s.Name(), QStringLiteral("FormPrintStatus"));
    EXPECT_EQ(s.ClientWidth(), 302);
    EXPECT_EQ(s.ClientHeight(), 131);
    EXPECT_EQ(s.BorderStyle(), bsDialog);
    EXPECT_EQ(s.Position(), poScreenCenter);
    EXPECT_TRUE(s.Visible()) << "the window shows when it is made";
    EXPECT_EQ(s.Font()->Name(), QStringLiteral("Arial"));
    EXPECT_EQ(s.Font()->Height(), -13);
    EXPECT_FALSE(s.Closing);

    EXPECT_EQ(s.Panel1->Parent(), &s);
    EXPECT_EQ(s.Panel1->Align(), alClient);
    EXPECT_EQ(s.Panel1->BevelInner(), bvLowered);
    EXPECT_EQ(s.Panel1->BevelWidth(), 2);
    struct Row {
        TControl* Control;
        TRect Bounds; // left, top, width, height
    };
    // Each bound is written as left, top, width, height, and is compared against a TRect built
    // from the control in the same order.
    const Row rows[] = {
        {s.lbWait, {16, 16, 271, 19}},
        {s.lbPage, {42, 60, 45, 19}},
        {s.LoadMeter, {16, 90, 271, 29}},
        {s.Abortbutton, {180, 50, 109, 33}},
        {s.pagenumber, {92, 58, 81, 23}},
    };
    for (const Row& r : rows) {
        ASSERT_NE(r.Control, nullptr);
        SCOPED_TRACE(r.Control->Name().toStdString());
        EXPECT_EQ(r.Control->Parent(), s.Panel1);
        EXPECT_EQ(TRect(r.Control->Left(), r.Control->Top(), r.Control->Width(), r.Control->Height()), r.Bounds);
    }
    EXPECT_EQ(s.lbWait->Caption(), QStringLiteral("Printing Please Wait..."));
    EXPECT_EQ(s.lbWait->Font()->Height(), -16);
    EXPECT_EQ(s.lbWait->Font()->Style(), TFontStyles{fsBold});
    EXPECT_EQ(s.lbPage->Alignment(), taRightJustify);
    EXPECT_EQ(s.lbPage->Font()->Style(), TFontStyles{fsBold});
    EXPECT_EQ(s.LoadMeter->MeterColor(), clRed);
    EXPECT_EQ(s.LoadMeter->BackGroundColor(), clWhite);
    EXPECT_EQ(s.LoadMeter->BorderStyle(), bsSingle);
    EXPECT_EQ(s.LoadMeter->Min(), 0);
    EXPECT_EQ(s.LoadMeter->Max(), 100);
    EXPECT_EQ(s.LoadMeter->Progress(), 0);
    EXPECT_TRUE(s.LoadMeter->ShowText());
    EXPECT_TRUE(s.Abortbutton->Default());
    EXPECT_EQ(s.pagenumber->BevelOuter(), bvNone);
    EXPECT_EQ(s.pagenumber->Font()->Height(), -17);
    EXPECT_EQ(s.pagenumber->Font()->Style(), TFontStyles{fsBold});
    EXPECT_EQ(s.pagenumber->Caption(), QStringLiteral("1"));
}

TEST_F(QorStatTest, ShowingSetsTheTextsFromTheStringTable)
{
    EXPECT_EQ(Status->Caption(), QStringLiteral("Print Status"));
    EXPECT_EQ(Status->lbPage->Caption(), QStringLiteral("Page:"));
    EXPECT_EQ(Status->Abortbutton->Caption(), QStringLiteral("Abort"));

    // The German table is registered only while the second window is constructed and is restored
    // before the checks, so the captions must be read when the window is made, not when they are
    // queried.
    RegisterStringTable({{56445, u"Druckstatus"}, {56444, u"Abbrechen"}});
    auto* other = new TFormPrintStatus(nullptr);
    RegisterStringTable({{56445, u"Print Status"}, {56444, u"Abort"}});
    EXPECT_EQ(other->Caption(), QStringLiteral("Druckstatus"));
    EXPECT_EQ(other->Abortbutton->Caption(), QStringLiteral("Abbrechen"));
    DestroyObject(other);
}

TEST_F(QorStatTest, StatusTextsFollowThePass)
{
    struct Step {
        TQorStatus Stat;
        float Percent;
        const char* Wait;
        int Progress;
    };
    // The rows run in order on one window, and each row starts from the caption the previous row
    // left. So the ssNoWhere row keeps "Generating" from the row before it, and the ssBegin row
    // shows the caption the window was made with.
    const Step steps[] = {
        {ssBegin, 0, "Printing Please Wait...", 0},               // other states leave the text
        {ssGenerating, 12.5f, "Generating, Please Wait ...", 12}, // halves to even
        {ssGenerating, 13.5f, "Generating, Please Wait ...", 14},
        {ssNoWhere, 40.4f, "Generating, Please Wait ...", 40},
        {ssPrinting, 99.6f, "Printing, Please Wait...", 100},
        {ssGenerating, 100, "Generating, Please Wait ...", 100},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(EnumName(s.Stat).toStdString());
        // The window reads the percentage from the page it is given, so the page is set before
        // UpdateStatus.
        Parts.Page->SetPercentDone(s.Percent);
        Status->UpdateStatus(Parts.Page, s.Stat);
        EXPECT_EQ(Status->lbWait->Caption(), QString::fromUtf8(s.Wait));
        EXPECT_EQ(Status->LoadMeter->Progress(), s.Progress);
        EXPECT_EQ(Status->pagenumber->Caption(), QString::number(Parts.Page->PageNumber()));
        EXPECT_TRUE(Status->Visible());
        EXPECT_FALSE(Status->Closing);
    }
}

TEST_F(QorStatTest, ShownForARunItFollowsThePageAndFreesItselfAtTheEnd)
{
    // The fixture's window is freed first, so the component count below sees only the window made
    // by QorShowPrintStatus.
    DestroyObject(Status);
    int appCalls = 0;
    // The counter shows when this application handler runs: never while the window's handler
    // replaces it, and once it is restored.
    Parts.Page->SetOnUpdateStatus(TQorOnUpdateStatus([&](TQorPage*, TQorStatus) { ++appCalls; }));
    const int owned = Application->ComponentCount();
    Status = QorShowPrintStatus(Parts.Report, Parts.Page);
    Track();
    EXPECT_EQ(Application->ComponentCount(), owned + 1) << "owned by the application";
    EXPECT_EQ(Status->Report(), Parts.Report);
    EXPECT_TRUE(Status->Visible());
    ASSERT_TRUE(Parts.Page->OnUpdateStatus().Assigned());

    Parts.Page->SetPercentDone(30);
    Parts.Page->OnUpdateStatus()(Parts.Page, ssGenerating);
    EXPECT_EQ(Status->lbWait->Caption(), QStringLiteral("Generating, Please Wait ..."));
    EXPECT_EQ(Status->LoadMeter->Progress(), 30);
    EXPECT_EQ(appCalls, 0) << "the window replaces the application's handler";

    Parts.Page->SetPercentDone(100);
    // ssEnd restores the application's handler and marks the window Closing; the window is freed
    // only later, by its posted messages.
    Parts.Page->OnUpdateStatus()(Parts.Page, ssEnd);
    ASSERT_TRUE(Parts.Page->OnUpdateStatus().Assigned()) << "the application's handler is back";
    Parts.Page->OnUpdateStatus()(Parts.Page, ssGenerating);
    EXPECT_EQ(appCalls, 1);
    EXPECT_EQ(Status->LoadMeter->Progress(), 100);
    EXPECT_TRUE(Status->Closing);
    EXPECT_TRUE(Alive(Handle())) << "freed once the pending messages are handled";
    // Handling the posted messages frees the window, and the application's component count drops
    // back to its starting value.
    DispatchPostedMessages();
    EXPECT_FALSE(Alive(Handle()));
    EXPECT_EQ(Application->ComponentCount(), owned);
}

TEST_F(QorStatTest, AWindowFreedBeforeTheEndLetsThePageGo)
{
    DestroyObject(Status);
    Status = QorShowPrintStatus(Parts.Report, Parts.Page);
    ASSERT_TRUE(Parts.Page->OnUpdateStatus().Assigned());
    DestroyObject(Status);
    Status = nullptr;
    // With no handler set before the window was shown, freeing the window early leaves the page
    // with none; calling the unassigned handler at the next line is expected to do nothing.
    EXPECT_FALSE(Parts.Page->OnUpdateStatus().Assigned()) << "the page calls no freed window";
    Parts.Page->OnUpdateStatus()(Parts.Page, ssGenerating);

    int appCalls = 0;
    Parts.Page->SetOnUpdateStatus(TQorOnUpdateStatus([&](TQorPage*, TQorStatus) { ++appCalls; }));
    // This time a handler was set beforehand, so freeing the window early must put that handler
    // back.
    Status = QorShowPrintStatus(Parts.Report, Parts.Page);
    DestroyObject(Status);
    Status = nullptr;
    ASSERT_TRUE(Parts.Page->OnUpdateStatus().Assigned()) << "the application's handler is back";
    Parts.Page->OnUpdateStatus()(Parts.Page, ssGenerating);
    EXPECT_EQ(appCalls, 1);
    // Cleared so the last part starts with the page having no handler.
    Parts.Page->SetOnUpdateStatus(nullptr);

    // The page going first leaves the window nothing to clear.
    Status = QorShowPrintStatus(Parts.Report, Parts.Page);
    Track();
    // Destroying the report also destroys its page; the window's Report must read null afterwards,
    // so the window must hear that the report was freed.
    DestroyObject(Parts.Report);
    // Parts is reset so that TearDown and later lines never touch the freed report or page.
    Parts = {};
    EXPECT_EQ(Status->Report(), nullptr);
    DestroyObject(Status);
    EXPECT_FALSE(Alive(Handle()));
    Status = nullptr;
}

TEST_F(QorStatTest, AbortAsksAndStopsOrDiscardsTheReport)
{
    struct Way {
        const char* Name;
        std::function<void(TFormPrintStatus&)> Act;
    };
    const Way ways[] = {
        {"Abort clicked",
            [](TFormPrintStatus& s) { QTest::mouseClick(s.Abortbutton->Widget(), Qt::LeftButton, {}, QPoint(5, 5)); }},
        {"Enter on the default Abort", [](TFormPrintStatus& s) { QTest::keyClick(s.Widget(), Qt::Key_Return); }},
        {"the window closed by the user", [](TFormPrintStatus& s) { s.Widget()->close(); }},
        {"Close from code", [](TFormPrintStatus& s) { s.Close(); }},
    };
    struct Answer {
        int Id;
        bool Cancel; // the report's CancelPrintJob
        bool Abort;  // the page's AbortPrinting
    };
    // IDYES sets both the report's CancelPrintJob and the page's AbortPrinting; IDNO sets only
    // AbortPrinting; IDCANCEL sets neither.
    const Answer answers[] = {{IDYES, true, true}, {IDNO, false, true}, {IDCANCEL, false, false}};
    for (const Way& w : ways)
        for (const Answer& a : answers) {
            SCOPED_TRACE(testing::Message() << w.Name << ", answer " << a.Id);
            // Both flags are reset each time, because an earlier YES or NO answer left them set.
            Parts.Report->SetCancelPrintJob(false);
            Parts.Page->SetAbortPrinting(false);
            // The scripted dialogs answer the confirmation without showing it and record each
            // request, so exactly one request is expected per action.
            TScriptedDialogs dialogs;
            dialogs.Answer(a.Id);
            w.Act(*Status);
            // Closing goes through posted messages, so they are handled before the checks; every
            // way of closing must end in the question, never in the window going away.
            DispatchPostedMessages();
            ASSERT_EQ(dialogs.Requests().size(), 1u);
            EXPECT_EQ(dialogs.Requests()[0].Caption, QStringLiteral("Abort Report?"));
            EXPECT_EQ(Parts.Report->CancelPrintJob(), a.Cancel);
            EXPECT_EQ(Parts.Page->AbortPrinting(), a.Abort);
            ASSERT_TRUE(Alive(Handle())) << "the window stays";
            EXPECT_TRUE(Status->Visible());
            EXPECT_FALSE(Status->Closing);
        }
}

TEST_F(QorStatTest, AbortWithoutAReportOnlyAsks)
{
    TScriptedDialogs dialogs;
    DestroyObject(Parts.Report); // the page goes with it
    Parts = {};
    EXPECT_EQ(Status->Report(), nullptr) << "a freed report is let go";
    dialogs.Answer(IDYES);
    // A report freed earlier and a report set to null explicitly must each still show the question
    // exactly once, whichever answer comes back.
    Status->AskAbort();
    Status->SetReport(nullptr);
    dialogs.Answer(IDNO);
    Status->abortbuttonClick(Status->Abortbutton);
    EXPECT_EQ(dialogs.Requests().size(), 2u);
}

// The window as the screen shows it; the picture is kept beside the test program.
TEST_F(QorStatTest, ScreenshotShowsTheProgress)
{
    Parts.Page->SetPercentDone(50);
    // At 50 percent in the generating state, the meter is half filled before the picture is taken.
    Status->UpdateStatus(Parts.Page, ssGenerating);
    Status->Repaint();
    const QImage image = Status->GrabImage();
    ASSERT_FALSE(image.isNull());
    const QDir out(QCoreApplication::applicationDirPath() + QStringLiteral("/report-screenshots"));
    QDir().mkpath(out.path());
    EXPECT_TRUE(image.save(out.filePath(QStringLiteral("print-status.png"))));
    // The picture is the client area, so it matches the 302 by 131 the form resource gives.
    EXPECT_EQ(image.size(), QSize(302, 131));

    // Half the meter is red, inside its frame: 1 to Round(271 / 2) - 1.
    const TKemMeter* meter = Status->LoadMeter;
    // The red area is inset by one pixel on each side for the frame, which is why its height is 27
    // against the meter's 29.
    EXPECT_EQ(InkOf(image, clRed), QRect(meter->Left() + 1, meter->Top() + 1, 134, 27));
    // The rest of the meter is white, with the percentage written across it.
    const QImage rest = image.copy(meter->Left() + 200, meter->Top() + 1, 70, 27);
    EXPECT_EQ(InkOf(rest, clWhite), QRect(0, 0, 70, 27));
    // This strip around the meter's middle, where the percentage text is drawn, must hold some
    // black pixels.
    const QImage text = image.copy(meter->Left() + 110, meter->Top() + 1, 60, 27);
    EXPECT_FALSE(InkOf(text, clBlack).isNull()) << "50.0% is written";
    // The state and the Abort button's caption are written.
    const QImage wait = image.copy(Status->lbWait->Left(), Status->lbWait->Top(), 271, 19);
    EXPECT_FALSE(InkOf(wait, clBlack).isNull());
}

} // namespace
