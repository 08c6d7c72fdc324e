/*
 * Tests the report designer's companion: the speed-button toolbar and the rulers that the design
 * package's hook gives each report on a designed form. The tests check the companion's layout, the
 * messages it sends and its links to the band manager and the drop window. QorReportDesignTest
 * builds a designed form whose report, page and five bands sit at fixed pixel places, and frees
 * the companion before the form. QorReportDesignHostTest registers the package into a real design
 * host, so clicks travel through the report's window and the page editor. TDesignHostStandIn
 * replaces the host's mouse handler, counts the double clicks the companion asks for and makes a
 * TListeningManager that records what the toolbar posts.
 */
#include "tests/designer/QORREGTest.h"
#include "tests/report/QorRepFixture.h"

#include "designer/KemDrop.h"
#include "designer/PAGEMAN.h"
#include "output/KemFile.h"
#include "output/KemOut.h"
#include "designer/Qorrepds.h"
#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/StdCtrls.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Font.h"
#include "report/PSetup.h"
#include "report/QorUtil.h"
#include "tests/support/DesignScreenshots.h"

#include <QDir>
#include <QTest>
#include <QImage>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

namespace {

// Collects the window messages a band manager receives, in their order.
class TListeningManager : public TQorPageManager {
public:
    explicit TListeningManager(TComponent* owner) : TQorPageManager(owner) {}

    // Records every message below CM_BASE that is not one of the page's notes as
    // "msg,wparam,lparam", then passes all but the three noted requests on to the base manager, so
    // Received holds only what the toolbar's buttons caused.
    void WndProc(TMessage& message) override
    {
        // The page's own notifications of its changes, and the window's moves and sizes as
        // it is shown, are not the toolbar's.
        static const std::set<unsigned> pageNotes
            = {PM_UPDATEFORM, PM_SETDATALISTS, PM_DATAUPDATEVARS, PM_VARCHANGED, WM_MOVE, WM_SIZE};
        // Control notifications at or above CM_BASE are left out, and the text form lets a test
        // compare the list with plain strings.
        if (message.Msg < CM_BASE && !pageNotes.count(message.Msg))
            Received << QStringLiteral("%1,%2,%3").arg(message.Msg).arg(message.WParam).arg(message.LParam);
        // The data control and report requests are only noted: carried out, they would open
        // the data control center or run the reports into a modal viewer.
        static const std::set<unsigned> noted = {PM_DATACONTROL, PM_RUNOVERVIEW, PM_RUNDIAGNOSTIC};
        // Returning before the base WndProc keeps these requests from being carried out, though
        // they were already recorded above.
        if (noted.count(message.Msg))
            return;
        TQorPageManager::WndProc(message);
    }

    // The recorded messages in arrival order; tests clear it between cases so each compares only
    // its own posts.
    QStringList Received;
};

// Takes the companion from the report and frees it, its controls with it. A report
// that owns its companion frees it as it lets it go.
void FreeCompanion(TQorReport* report)
{
    // The control count is taken before detaching: if it drops when the companion is set to null,
    // the report already freed the companion and its controls, so DestroyObject runs only when the
    // count is unchanged.
    TQorRptDsgn* design = report->RepDesign();
    const int controls = report->ControlCount();
    report->SetRepDesign(nullptr);
    if (design && report->ControlCount() == controls)
        DestroyObject(design);
}

// The design host's part: a double click on a designed page makes its band manager,
// as the page's component editor does, shown here so that closing it shows.
class TDesignHostStandIn {
public:
    TDesignHostStandIn()
    {
        FPrevious = SetDesignMouseHandler([this](TControl& control, TMessage& message) {
            auto* page = dynamic_cast<TQorPage*>(&control);
            // Only a left double click on a TQorPage counts; any other message or control passes
            // through untouched.
            if (message.Msg != WM_LBUTTONDBLCLK || !page)
                return;
            ++DoubleClicks;
            Manager = new TListeningManager(Application);
            // A page that is not a TQorGrouppage makes the cast yield null, and the manager gets
            // no page.
            Manager->SetPage(dynamic_cast<TQorGrouppage*>(page));
            page->SetPageManager(Manager);
            // Shown here, so a manager found hidden later was closed by whoever asked for it.
            Manager->Show();
        });
    }
    ~TDesignHostStandIn() { SetDesignMouseHandler(std::move(FPrevious)); }
    // Copies are refused because each copy's destructor would put the same previous handler back.
    TDesignHostStandIn(const TDesignHostStandIn&) = delete;
    TDesignHostStandIn& operator=(const TDesignHostStandIn&) = delete;

    // How often the companion asked the host for a band manager; tests use it to see that the
    // manager is made once.
    int DoubleClicks = 0;
    TListeningManager* Manager = nullptr;

private:
    TDesignMouseHandler FPrevious;
};

// A designed form with a report at 0, 0 of 800 x 400 whose page sits at 35, 55 with
// 745 x 325 and has its five bands stacked 40 pixels apart, 30 high. The companion
// comes through the design package's hook.
class QorReportDesignTest : public QorRepTest {
protected:
    // Order matters: the pixels per inch and the package hook are set before the form is made, so
    // the report gets its companion, sized for 96 pixels per inch, as it is created.
    void SetUp() override
    {
        QorRepTest::SetUp();
        InstallStandard();
        Screen->SetPixelsPerInch(96);
        QorrepdsInitialize();
        Form = NewForm(true);
        Parts = MakeReport(Form.get());
        Parts.Report->SetBounds(0, 0, 800, 400);
        Parts.Page->SetBounds(35, 55, 745, 325);
        int top = 0;
        // The bands stand at tops 0, 40, 80, 120 and 160, each 500 wide and 30 high, so their
        // rulers are easy to predict.
        for (TQorBand* band : {Parts.Head, Parts.PageHead, Parts.Detail, Parts.PageFoot, Parts.Foot}) {
            band->SetBounds(0, top, 500, 30);
            top += 40;
        }
        // The companion came through the hook when the report was made; the assertion stops the
        // test if the hook gave none or one of another class.
        Design = dynamic_cast<TQorReportDesign*>(Parts.Report->RepDesign());
        ASSERT_NE(Design, nullptr);
        // What building the report posted is not what these tests look at.
        DispatchPostedMessages();
    }
    void TearDown() override
    {
        // The companion is freed while the report still exists, then the form, and only then is
        // the screen's setting put back to 0.
        FreeCompanion(Parts.Report);
        Form.reset();
        Screen->SetPixelsPerInch(0);
        QorRepTest::TearDown();
    }

    // The report's speed buttons, in z-order, and one by its hint.
    std::vector<TSpeedButton*> Buttons() const
    {
        // Walks the report's controls in index order and keeps only speed buttons, skipping the
        // page and the rulers.
        std::vector<TSpeedButton*> list;
        for (int i = 0; i < Parts.Report->ControlCount(); ++i)
            if (auto* button = dynamic_cast<TSpeedButton*>(Parts.Report->Controls(i)))
                list.push_back(button);
        return list;
    }
    // Returns the first button whose hint matches exactly, or null when none does.
    TSpeedButton* ButtonByHint(const char* hint) const
    {
        for (TSpeedButton* button : Buttons())
            if (button->Hint() == QLatin1String(hint))
                return button;
        return nullptr;
    }

    // Sends the down and up messages straight to Perform at 5, 5 inside the control, past the
    // window system and the message queue.
    static void Press(TControl* control, unsigned down, unsigned up)
    {
        control->Perform(down, 0, MakeLParam(5, 5));
        control->Perform(up, 0, MakeLParam(5, 5));
    }
    static void Click(TControl* control) { Press(control, WM_LBUTTONDOWN, WM_LBUTTONUP); }

    TFormPtr Form;
    TReportParts Parts{};
    TQorReportDesign* Design = nullptr;
};

// The hook must be set, and only reports on a designed form get a companion from it.
TEST_F(QorReportDesignTest, HookGivesDesignedReportsTheirCompanion)
{
    ASSERT_TRUE(QorDesignCreate);
    EXPECT_EQ(Design->Report(), Parts.Report);
    // A report of a running form has none.
    TFormPtr running = NewForm();
    auto* report = Make<TQorReport>(running.get(), running.get(), QStringLiteral("Report1"));
    EXPECT_EQ(report->RepDesign(), nullptr);
    // A second call leaves the hook as it is.
    QorrepdsInitialize();
    ASSERT_TRUE(QorDesignCreate);

    // QorRepDesign hands the companion to the report.
    TFormPtr designed = NewForm(true);
    auto* other = Make<TQorReport>(designed.get(), designed.get(), QStringLiteral("Report1"));
    // The companion the report made is freed first, so QorRepDesign starts from a report with
    // none.
    FreeCompanion(other);
    TQorReportDesign* made = QorRepDesign(other);
    EXPECT_EQ(other->RepDesign(), made);
    EXPECT_EQ(made->Report(), other);
    FreeCompanion(other);
}

// The rulers' first places come from creation, before the report has a page: the top ruler at 35,
// 50 with 400 x 20, the left ruler at 15, 70 with 20 x 100. Both have the report as parent and no
// owner.
TEST_F(QorReportDesignTest, RulersAreMadeOnTheReportWithoutOwner)
{
    TQorRuler* top = Design->TopRuler();
    TQorRulerContainer* left = Design->LeftRuler();
    ASSERT_NE(top, nullptr);
    ASSERT_NE(left, nullptr);
    // Made before the report had its page: as created.
    TFormPtr form = NewForm(true);
    auto* report = Make<TQorReport>(form.get(), form.get(), QStringLiteral("Report1"));
    auto* fresh = As<TQorReportDesign>(report->RepDesign());
    EXPECT_FALSE(fresh->TopRuler()->Vertical());
    EXPECT_EQ(fresh->TopRuler()->BoundsRect(), Bounds(35, 50, 400, 20));
    EXPECT_EQ(fresh->LeftRuler()->BoundsRect(), Bounds(15, 70, 20, 100));
    for (TControl* control : {static_cast<TControl*>(fresh->TopRuler()), static_cast<TControl*>(fresh->LeftRuler())}) {
        EXPECT_EQ(control->Owner(), nullptr);
        EXPECT_EQ(control->Parent(), report);
    }
    FreeCompanion(report);
    // Freeing the companion takes all of its controls off the report.
    EXPECT_EQ(report->ControlCount(), 0);
}

TEST_F(QorReportDesignTest, CompanionControlsAreNotStoredWithTheForm)
{
    const QString text = WriteComponentText(Form.get());
    EXPECT_TRUE(text.contains(QStringLiteral("object Report1: TQorReport")));
    for (const char* cls : {"TSpeedButton", "TQorRuler", "TQorRulerContainer"})
        EXPECT_FALSE(text.contains(QLatin1String(cls))) << cls;
}

// Each case sets border, scroll and units. RepositionButtons must then put the top ruler 20 high,
// just above the page (55 - 20 = 35), as wide as the page, and 2 pixels further right when the
// page has a single border.
TEST_F(QorReportDesignTest, RepositionButtonsPutsTheRulersBesideThePage)
{
    struct Case {
        const char* what;
        TBorderStyle border;
        int scroll;
        TQorUnits units;
        TRect topRuler;
        // Where the first band's ruler stands below the band's top.
        int firstRulerOffset;
    } cases[] = {
        // The top ruler starts inside the page's border.
        {"border", bsSingle, 0, unitInches, Bounds(37, 35, 745, 20), 2},
        {"no border", bsNone, 0, unitInches, Bounds(35, 35, 745, 20), 0},
        {"scrolled, in millimetres", bsSingle, 30, unitMiliMeters, Bounds(37, 35, 745, 20), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Parts.Page->SetBorderStyle(c.border);
        Parts.Page->PageSetup()->SetUnits(c.units);
        // A band wider than the page lets it scroll.
        Parts.Detail->SetWidth(2000);
        Parts.Page->HorzScrollBar()->SetPosition(c.scroll);
        ASSERT_EQ(Parts.Page->HorzScrollBar()->Position(), c.scroll);
        Design->RepositionButtons();
        TQorRuler* top = Design->TopRuler();
        EXPECT_EQ(top->BoundsRect(), c.topRuler);
        // StartPixels follows the scroll: scrolled 30, the ruler starts at -30, so its marks move
        // with the page.
        EXPECT_EQ(top->StartPixels(), -c.scroll);
        EXPECT_EQ(top->Units(), c.units);
        TQorRulerContainer* left = Design->LeftRuler();
        // The left container fills the 20 pixels left of the page (35 - 20 = 15) and is as tall as
        // the page, whatever the border.
        EXPECT_EQ(left->BoundsRect(), Bounds(15, 55, 20, 325));
        EXPECT_EQ(left->Units(), c.units);
        ASSERT_EQ(left->Rulers().size(), 5u);
        // One ruler per band, five here; the first stands at the header band's top plus the border
        // offset, 0 + 2 with a single border.
        EXPECT_EQ(left->Rulers().front()->Top(), Parts.Head->Top() + c.firstRulerOffset);
        EXPECT_EQ(left->Rulers().back()->Units(), c.units);
    }
}

// With the page deleted, each call must return without moving the rulers or asking the host for a
// band manager; even Select and Data, clicked, ask for nothing.
TEST_F(QorReportDesignTest, OperationsThatNeedThePageDoNothingWithoutOne)
{
    TDesignHostStandIn host;
    Parts.Page->SafeDelete();
    ASSERT_EQ(Parts.Report->Page(), nullptr);
    // The rulers stay where the page last put them.
    const TRect top = Design->TopRuler()->BoundsRect();
    const TRect left = Design->LeftRuler()->BoundsRect();
    Design->RepositionButtons();
    Design->RedrawRuler();
    Design->CreatePageManager();
    EXPECT_EQ(Design->TopRuler()->BoundsRect(), top);
    EXPECT_EQ(Design->LeftRuler()->BoundsRect(), left);
    EXPECT_EQ(host.DoubleClicks, 0);
    Click(Design->SelectButton());
    Click(Design->DataButton());
    EXPECT_EQ(host.DoubleClicks, 0);
}

// RedrawRuler copies the report's pixels per inch and the page setup's units to both rulers.
TEST_F(QorReportDesignTest, RulerOperationsReachBothRulers)
{
    Parts.Page->PageSetup()->SetUnits(unitCentiMeters);
    Parts.Report->SetPixelsPerInchR(120);
    Design->RedrawRuler();
    EXPECT_EQ(Design->TopRuler()->PixelsPerInch(), 120);
    EXPECT_EQ(Design->TopRuler()->Units(), unitCentiMeters);
    EXPECT_EQ(Design->LeftRuler()->PixelsPerInch(), 120);
    EXPECT_EQ(Design->LeftRuler()->Units(), unitCentiMeters);

    // RulerUpdate refits the left rulers to the bands.
    Design->RulerUpdate();
    ASSERT_EQ(Design->LeftRuler()->Rulers().size(), 5u);
    // The foot band must allow deletion before Free; after RulerUpdate the container holds one
    // ruler less, and that ruler is made with the current 120 pixels per inch.
    Parts.Foot->SetAllowDelete(true);
    Free(Parts.Foot);
    Design->RulerUpdate();
    ASSERT_EQ(Design->LeftRuler()->Rulers().size(), 4u);
    EXPECT_EQ(Design->LeftRuler()->Rulers().back()->PixelsPerInch(), 120);

    // RulerXY moves both cross-hairs: y in the page is y in the container. The page
    // header's ruler starts 2 pixels below its band.
    const int y = Parts.PageHead->Top() + 2 + 8;
    Design->RulerXY(100, y);
    EXPECT_EQ(Design->TopRuler()->CrossHairPosition(), 100);
    EXPECT_EQ(Design->LeftRuler()->CrossHairPosition(), y);
    TQorRuler* second = Design->LeftRuler()->Rulers()[1];
    EXPECT_TRUE(second->ShowCrossHair());
    EXPECT_EQ(second->CrossHairPosition(), 8);
    // y = 10 falls inside the first band's ruler, so the second hides its cross-hair and the first
    // shows one.
    Design->RulerXY(120, 10);
    EXPECT_EQ(Design->TopRuler()->CrossHairPosition(), 120);
    EXPECT_FALSE(second->ShowCrossHair());
    EXPECT_TRUE(Design->LeftRuler()->Rulers()[0]->ShowCrossHair());
    Design->RulerInvalid();
}

// The form must be shown for the ruler to be grabbed; SetUnits alone leaves the painted image
// unchanged until RulerInvalid repaints the band rulers.
TEST_F(QorReportDesignTest, RulerInvalidRepaintsTheBandsRulersToo)
{
    Form->SetBounds(0, 0, 820, 420);
    Form->Show();
    Design->RulerUpdate();
    TQorRuler* ruler = Design->LeftRuler()->Rulers().front();
    const QImage inches = ruler->GrabImage();
    ASSERT_FALSE(inches.isNull());
    // New units show once the rulers are repainted.
    Design->LeftRuler()->SetUnits(unitMiliMeters);
    EXPECT_EQ(ruler->GrabImage(), inches);
    Design->RulerInvalid();
    EXPECT_NE(ruler->GrabImage(), inches);
}

TEST_F(QorReportDesignTest, CreatePageManagerAsksTheHostOnlyWhenThereIsNone)
{
    TDesignHostStandIn host;
    Design->CreatePageManager();
    EXPECT_EQ(host.DoubleClicks, 1);
    ASSERT_NE(host.Manager, nullptr);
    EXPECT_EQ(Parts.Page->PageManager(), host.Manager);
    // Made and closed: it stays hidden.
    EXPECT_FALSE(host.Manager->Visible());
    Design->CreatePageManager();
    EXPECT_EQ(host.DoubleClicks, 1);
}

// Until the Fast button has made a drop window, QorDropOK refuses every source, null included, and
// QorDroplabels adds no label to the page.
TEST_F(QorReportDesignTest, DropsAreRefusedWithoutADropWindow)
{
    EXPECT_EQ(Design->DropForm(), nullptr);
    for (TObject* source : {static_cast<TObject*>(nullptr), static_cast<TObject*>(Parts.Detail)})
        EXPECT_FALSE(Design->QorDropOK(source));
    // A page with no label list counts as zero labels, so the before and after counts compare
    // either way.
    const int labels = Parts.Page->Labels() ? int(Parts.Page->Labels()->size()) : 0;
    Design->QorDroplabels(Parts.Detail, Parts.Detail, 10, 10);
    EXPECT_EQ(Parts.Page->Labels() ? int(Parts.Page->Labels()->size()) : 0, labels);
}

TEST_F(QorReportDesignTest, ToolbarButtonsStandWhereTheTableSays)
{
    struct Row {
        const char* hint;
        const char* caption;
        bool glyph;
        TRect bounds;
        const char* handler;
        int tag;
    };
    // W is half the screen's pixels per inch plus 2.
    auto table = [](int w) {
        // Rows in the buttons' z-order: six 35 x 35 buttons in a row from 0, two report buttons
        // stacked at 291, and four 17 x 17 align buttons sharing AlignMouseUp with tags 0 to 3.
        return std::vector<Row>{
            {"Minimize/Maximize Report", "Min", false, Bounds(0, 0, 35, 35), "MinMaxMouseUp", 0},
            {"Select GroupPage", "", true, Bounds(35, 0, 35, 35), "SelectButtonMouseUp", 0},
            {"Band Manager", "Band", false, Bounds(70, 0, 35, 35), "PageManMouseUp", 0},
            {"Data Control", "Data", false, Bounds(105, 0, 35, 35), "DataMouseUp", 0},
            {"Fast Label Placement", "Fast", false, Bounds(140, 0, 35, 35), "AutoLabelMouseUp", 0},
            {"Run Report", "Run", false, Bounds(175, 0, 35, 35), "RunButtonMouseUp", 0},
            {"Run Overview Report", "Overview", false, Bounds(291, 0, w, 17), "ReportMouseUp", 0},
            {"Run Diagnostic Report", "Diagnostic", false, Bounds(291, 17, w, 17), "ReportMouseUp", 0},
            {"Align left Edges", "", true, Bounds(225, 0, 17, 17), "AlignMouseUp", 0},
            {"Align horizontal centers", "", true, Bounds(242, 0, 17, 17), "AlignMouseUp", 1},
            {"Align right edges", "", true, Bounds(259, 0, 17, 17), "AlignMouseUp", 2},
            {"Horizontal page center", "", true, Bounds(242, 17, 17, 17), "AlignMouseUp", 3},
        };
    };
    struct Case {
        int pixelsPerInch;
        int w;
    } cases[] = {{96, 50}, {120, 62}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixelsPerInch);
        // The screen's pixels per inch is set before the form is made, because the report buttons'
        // width is fixed when the companion creates them.
        Screen->SetPixelsPerInch(c.pixelsPerInch);
        TFormPtr form = NewForm(true);
        auto* report = Make<TQorReport>(form.get(), form.get(), QStringLiteral("Report1"));
        std::vector<TSpeedButton*> buttons;
        for (int i = 0; i < report->ControlCount(); ++i)
            if (auto* button = dynamic_cast<TSpeedButton*>(report->Controls(i)))
                buttons.push_back(button);
        const std::vector<Row> rows = table(c.w);
        ASSERT_EQ(buttons.size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(rows[i].hint);
            TSpeedButton* button = buttons[i];
            EXPECT_EQ(button->Hint(), QLatin1String(rows[i].hint));
            EXPECT_EQ(button->Caption(), QLatin1String(rows[i].caption));
            EXPECT_EQ(!button->Glyph()->Empty(), rows[i].glyph);
            EXPECT_EQ(button->BoundsRect(), rows[i].bounds);
            EXPECT_EQ(button->OnMouseUp().HandlerName(), QLatin1String(rows[i].handler));
            EXPECT_EQ(button->Tag(), rows[i].tag);
            // No button has an owner, which the streaming test below relies on: none of them is
            // written with the form.
            EXPECT_EQ(button->Owner(), nullptr);
            EXPECT_TRUE(button->ShowHint());
            EXPECT_EQ(button->Font()->Name(), QStringLiteral("Arial"));
            EXPECT_EQ(button->Font()->Size(), 7);
        }
        auto* design = As<TQorReportDesign>(report->RepDesign());
        EXPECT_EQ(design->MinMaxButton(), buttons[0]);
        EXPECT_EQ(design->SelectButton(), buttons[1]);
        EXPECT_EQ(design->PageManButton(), buttons[2]);
        EXPECT_EQ(design->DataButton(), buttons[3]);
        EXPECT_EQ(design->AutoLabelButton(), buttons[4]);
        EXPECT_EQ(design->RunButton(), buttons[5]);
        // The select button keeps a 5-pixel margin around its 24-pixel glyph, and the align glyphs
        // are 14 x 14 inside their 17-pixel buttons.
        EXPECT_EQ(design->SelectButton()->Margin(), 5);
        EXPECT_EQ(design->SelectButton()->Glyph()->Width(), 24);
        EXPECT_EQ(buttons[8]->Glyph()->Width(), 14);
        EXPECT_EQ(buttons[8]->Glyph()->Height(), 14);
        // Each case's report is made on its own form, so its companion is freed here before the
        // form goes.
        FreeCompanion(report);
    }
}

// Every button is moved 5 right and 40 down, and the page is removed. RepositionButtons then puts
// only the six large buttons back in their row of 35-pixel steps; the small ones keep their moved
// places, e.g. Run Overview Report at 291 + 5, 0 + 40.
TEST_F(QorReportDesignTest, RepositionButtonsPutsTheLargeButtonsBackInTheirRow)
{
    for (TSpeedButton* button : Buttons())
        button->SetBounds(button->Left() + 5, button->Top() + 40, button->Width(), button->Height());
    // Without a page the rulers are left alone, so only the buttons' placing is looked at.
    Parts.Page->SafeDelete();
    Design->RepositionButtons();
    const std::pair<const char*, TRect> places[] = {
        {"Minimize/Maximize Report", Bounds(0, 0, 35, 35)},
        {"Select GroupPage", Bounds(35, 0, 35, 35)},
        {"Band Manager", Bounds(70, 0, 35, 35)},
        {"Data Control", Bounds(105, 0, 35, 35)},
        {"Fast Label Placement", Bounds(140, 0, 35, 35)},
        {"Run Report", Bounds(175, 0, 35, 35)},
        // The small ones keep their places.
        {"Run Overview Report", Bounds(296, 40, 50, 17)},
        {"Align left Edges", Bounds(230, 40, 17, 17)},
    };
    for (const auto& [hint, bounds] : places) {
        SCOPED_TRACE(hint);
        ASSERT_NE(ButtonByHint(hint), nullptr);
        EXPECT_EQ(ButtonByHint(hint)->BoundsRect(), bounds);
    }
}

// Each click toggles Minimized, and the caption names what the next click will do; setting
// Minimized directly updates the caption too.
TEST_F(QorReportDesignTest, MinMaxButtonTogglesAndNamesTheNextStep)
{
    TSpeedButton* button = Design->MinMaxButton();
    Click(button);
    EXPECT_TRUE(Parts.Report->Minimized());
    EXPECT_EQ(button->Caption(), QStringLiteral("Max"));
    Click(button);
    EXPECT_FALSE(Parts.Report->Minimized());
    EXPECT_EQ(button->Caption(), QStringLiteral("Min"));
    Parts.Report->SetMinimized(true);
    EXPECT_EQ(button->Caption(), QStringLiteral("Max"));
}

// The first press asks the host for the band manager once, and every press then posts its request.
// Select GroupPage posts four messages, which must arrive in this order once the queue is
// dispatched.
TEST_F(QorReportDesignTest, ToolButtonsPostTheirMessagesToTheBandManager)
{
    struct Case {
        const char* hint;
        QStringList messages;
    } cases[] = {
        {"Select GroupPage", {"1029,0,0", "513,0,0", "514,0,0", "256,122,0"}},
        {"Data Control", {"1032,0,0"}},
        {"Run Overview Report", {"1035,0,0"}},
        {"Run Diagnostic Report", {"1036,0,0"}},
    };
    TDesignHostStandIn host;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        Click(ButtonByHint(c.hint));
        // Made on the first press, once.
        ASSERT_NE(host.Manager, nullptr);
        EXPECT_EQ(host.DoubleClicks, 1);
        // Posted: nothing arrives before the queue is worked off.
        EXPECT_TRUE(host.Manager->Received.isEmpty());
        DispatchPostedMessages();
        EXPECT_EQ(host.Manager->Received, c.messages);
        // Cleared so the next case compares only its own posts.
        host.Manager->Received.clear();
    }
}

// A left press runs the report into a preview and sets DesignPreview; a right press goes through
// OnPromptPrint, answered false here, so nothing previews; a middle press does neither.
TEST_F(QorReportDesignTest, RunButtonPreviewsOnTheLeftAndAsksOnTheRight)
{
    int prompts = 0;
    int previews = 0;
    Parts.Report->SetSuppressStatus(true);
    Parts.Report->SetOnPromptPrint(TQorPromptPrintEvent([&](TQorPage*, bool& result) {
        ++prompts;
        result = false;
    }));
    // The preview takes the page file the run made.
    std::unique_ptr<TKemKemFile> previewed;
    Parts.Page->SetOnPreview(TNotifyEvent([&](TObject*) {
        ++previews;
        // The page's KemFile is put into a unique_ptr, which frees it when the test ends.
        previewed.reset(Parts.Page->PrintTo()->KemFile());
    }));
    struct Case {
        const char* what;
        unsigned down;
        unsigned up;
        bool designPreview;
        int prompts;
        int previews;
    } cases[] = {
        {"left", WM_LBUTTONDOWN, WM_LBUTTONUP, true, 0, 1},
        {"right", WM_RBUTTONDOWN, WM_RBUTTONUP, false, 1, 0},
        // Nothing, DesignPreview included.
        {"middle", WM_MBUTTONDOWN, WM_MBUTTONUP, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counters are reset so each case counts only its own press.
        prompts = 0;
        previews = 0;
        Press(Design->RunButton(), c.down, c.up);
        EXPECT_EQ(Parts.Report->DesignPreview(), c.designPreview);
        EXPECT_EQ(prompts, c.prompts);
        EXPECT_EQ(previews, c.previews);
    }
}

// What the companion shows on the designed report, kept as a screenshot in
// design-screenshots/.
TEST_F(QorReportDesignTest, CompanionShowsItsToolbarAndRulersBesideThePage)
{
    Form->SetBounds(0, 0, 820, 420);
    Form->Show();
    Design->RepositionButtons();
    // The cross-hair is drawn over what the rulers have painted.
    Form->GrabImage();
    // header = 40 + 2 = 42, the page header ruler's top inside the left container.
    const int header = Parts.PageHead->Top() + 2;
    Design->RulerXY(100, header + 8);
    // Converted to RGB32 so pixel() gives comparable values once the alpha byte is masked off
    // below.
    const QImage shot = Form->GrabImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(shot.isNull());
    shot.save(DesignScreenshotPath(QStringLiteral("companion.png")));
    // Form columns or rows whose pixels are all of one colour over a stretch.
    auto column = [&](int x, int top, int bottom, QRgb colour) {
        for (int y = top; y <= bottom; ++y)
            if ((shot.pixel(x, y) & 0xFFFFFF) != colour)
                return false;
        return true;
    };
    auto row = [&](int y, int left, int right, QRgb colour) {
        for (int x = left; x <= right; ++x)
            if ((shot.pixel(x, y) & 0xFFFFFF) != colour)
                return false;
        return true;
    };
    // The report's client area starts inside its 2-pixel border.
    const int x0 = 2;
    const int y0 = 2;
    // The top ruler at 37, 35: the mark of inch 1 across it, the cross-hair at 100.
    EXPECT_TRUE(column(x0 + 37 + 96, y0 + 35, y0 + 54, 0x000000));
    EXPECT_TRUE(column(x0 + 37 + 100, y0 + 35, y0 + 54, 0xFFFFFF));
    EXPECT_FALSE(column(x0 + 37 + 101, y0 + 35, y0 + 54, 0xFFFFFF));
    // The page header's ruler at 15, 55 + its top: its first mark, and the cross-hair 8
    // rows further down.
    EXPECT_TRUE(row(y0 + 55 + header, x0 + 15, x0 + 34, 0x000000));
    EXPECT_TRUE(row(y0 + 55 + header + 8, x0 + 15, x0 + 34, 0xFFFFFF));
    EXPECT_FALSE(row(y0 + 55 + header + 9, x0 + 15, x0 + 34, 0xFFFFFF));
}

// The package registered into the design host's registry and a form in its form
// designer: the companion reaches the band manager through the real page editor.
class QorReportDesignHostTest : public QorRegTest {
protected:
    // This page has only a detail band 40 high and is a TWatchedPage, whose Rebuilds counter the
    // tests read.
    void SetUp() override
    {
        QorRegTest::SetUp();
        Report = Make<TQorReport>(Form, "Report1");
        Report->SetBounds(0, 0, 800, 400);
        Page = Make<TWatchedPage>(Report, "Page1");
        Page->SetBounds(35, 55, 745, 325);
        Detail = Make<TQorBand>(Page, "Detail");
        Detail->SetHeight(40);
        Page->SetDetail(Detail);
        Design = dynamic_cast<TQorReportDesign*>(Report->RepDesign());
        // Shown so the report has a widget that QTest clicks can reach.
        Designer->ShowForm();
    }
    void TearDown() override
    {
        FreeCompanion(Report);
        QorRegTest::TearDown();
    }

    // A click on the companion's button as the report's window gets it.
    void ClickButton(TSpeedButton* button)
    {
        // Offsets the button's place in the report's client area by ClientOrigin and aims 8 pixels
        // in from the button's corner.
        const QPoint at(Report->ClientOrigin().x + button->Left() + 8, Report->ClientOrigin().y + button->Top() + 8);
        QTest::mouseClick(Report->Widget(), Qt::LeftButton, {}, at);
    }

    TQorReport* Report = nullptr;
    TWatchedPage* Page = nullptr;
    TQorBand* Detail = nullptr;
    TQorReportDesign* Design = nullptr;
};

// The first click on Data makes a hidden band manager bound to the page; the second finds that
// manager and leaves it hidden.
TEST_F(QorReportDesignHostTest, DataButtonHasTheHostMakeTheBandManagerHidden)
{
    ASSERT_NE(Design, nullptr);
    ASSERT_EQ(Page->PageManager(), nullptr);
    // A click on the button as the report's window gets it.
    TSpeedButton* data = Design->DataButton();
    const QPoint at(Report->ClientOrigin().x + data->Left() + 10, Report->ClientOrigin().y + data->Top() + 10);
    ASSERT_NE(Report->Widget(), nullptr);
    QTest::mouseClick(Report->Widget(), Qt::LeftButton, {}, at);
    auto* manager = dynamic_cast<TQorPageManager*>(Page->PageManager());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->Page(), Page);
    EXPECT_FALSE(manager->Visible());
    // The first click's posted requests are worked off before the second click.
    DispatchPostedMessages();
    // The second press finds the manager and leaves it as it is.
    QTest::mouseClick(Report->Widget(), Qt::LeftButton, {}, at);
    EXPECT_EQ(Page->PageManager(), manager);
    EXPECT_FALSE(manager->Visible());
}

// Each press of Band rebuilds the variables once and shows the page's single band manager, which
// is linked to the form designer; closing it and pressing again shows the same manager.
TEST_F(QorReportDesignHostTest, BandButtonRebuildsTheVariablesAndShowsTheBandManager)
{
    ASSERT_NE(Design, nullptr);
    ClickButton(Design->PageManButton());
    auto* manager = dynamic_cast<TQorPageManager*>(Page->PageManager());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(Page->Rebuilds, 1);
    EXPECT_TRUE(manager->Visible());
    EXPECT_EQ(manager->PageDesigner(), Designer.get());
    manager->Close();
    ClickButton(Design->PageManButton());
    EXPECT_EQ(Page->PageManager(), manager) << "one band manager per page";
    EXPECT_EQ(Page->Rebuilds, 2);
    EXPECT_TRUE(manager->Visible());
}

TEST_F(QorReportDesignHostTest, FastButtonMakesOneDropWindowForThePage)
{
    ASSERT_NE(Design, nullptr);
    auto* var = Make<TQorExprVar>(Page, "Amount");
    var->SetDataType(dtypeString);
    // Fast makes a drop window owned by the application for the page, listing the page's variables
    // once shown, and a hidden band manager; a second press shows the same window and rebuilds
    // once more.
    ClickButton(Design->AutoLabelButton());
    auto* window = dynamic_cast<TKemDropLabels*>(Design->DropForm());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Owner(), Application);
    EXPECT_EQ(window->Page(), Page);
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(Page->Rebuilds, 1);
    EXPECT_NE(window->KemVariableList->Items()->IndexOf(QStringLiteral("Amount")), -1) << "filled on showing";
    ASSERT_NE(Page->PageManager(), nullptr);
    EXPECT_FALSE(Page->PageManager()->Visible());
    window->Close();
    ClickButton(Design->AutoLabelButton());
    EXPECT_EQ(Design->DropForm(), window);
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(Page->Rebuilds, 2);
}

// Only the drop window's SList is accepted as a source; null, a band and the window's
// VariableSelection are refused, and dropping them adds nothing.
TEST_F(QorReportDesignHostTest, OnlyTheDropWindowsListDropsLabelsOnABand)
{
    ASSERT_NE(Design, nullptr);
    auto* var = Make<TQorExprVar>(Page, "Amount");
    var->SetDataType(dtypeString);
    ClickButton(Design->AutoLabelButton());
    auto* window = dynamic_cast<TKemDropLabels*>(Design->DropForm());
    ASSERT_NE(window, nullptr);
    TListBox* list = window->SList;
    ASSERT_NE(list, nullptr);
    const int row = list->Items()->IndexOf(QStringLiteral("Amount"));
    ASSERT_GE(row, 0);
    list->SetSelected(row, true);
    // Called as the list's click would call it, with Amount already selected, before any drop is
    // tried.
    window->KemVariableListClick(list);
    for (TObject* source : {static_cast<TObject*>(nullptr), static_cast<TObject*>(Detail),
             static_cast<TObject*>(window->VariableSelection)}) {
        EXPECT_FALSE(Design->QorDropOK(source));
        Design->QorDroplabels(source, Detail, 10, 5);
    }
    EXPECT_FALSE(Detail->Labels() && !Detail->Labels()->empty()) << "refused sources drop nothing";
    EXPECT_TRUE(Design->QorDropOK(list));
    // The label lands on the band at the dropped x, 10.
    Design->QorDroplabels(list, Detail, 10, 5);
    ASSERT_NE(Detail->Labels(), nullptr);
    ASSERT_EQ(Detail->Labels()->size(), 1u);
    auto* label = dynamic_cast<TQorTVLabel*>(Detail->Labels()->front());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Variable(), var);
    EXPECT_EQ(label->Left(), 10);
}

// A spans 10 to 110 and B spans 200 to 250, with A selected first. Right edges: 110 - 50 = 60.
// Centres: 60 - 25 = 35. Left edges: 10.
TEST_F(QorReportDesignHostTest, AlignButtonsAlignTheSelectedLabelsByTheirTag)
{
    ASSERT_NE(Design, nullptr);
    auto place = [this](const char* name, int left, int width) {
        auto* label = Make<TQorvarlabel>(Detail, name);
        label->SetBounds(left, 5, width, 17);
        return label;
    };
    TQorLabel* a = place("A", 10, 100);
    TQorLabel* b = place("B", 200, 50);
    // The first selected label is the reference: b moves to a's right, centre, left.
    struct Case {
        const char* hint;
        int bLeft;
    } cases[] = {
        {"Align right edges", 60},
        {"Align horizontal centers", 35},
        {"Align left Edges", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        // A new selection each case, with A added first so it stays the reference.
        auto selection = CreateSelectionList();
        selection->Add(a);
        selection->Add(b);
        Designer->SetSelections(*selection);
        TSpeedButton* button = nullptr;
        for (int i = 0; i < Report->ControlCount(); ++i) {
            auto* each = dynamic_cast<TSpeedButton*>(Report->Controls(i));
            if (each && each->Hint() == QLatin1String(c.hint))
                button = each;
        }
        ASSERT_NE(button, nullptr);
        ClickButton(button);
        EXPECT_EQ(a->Left(), 10);
        EXPECT_EQ(b->Left(), c.bLeft);
    }
}

// The manager is made through the host while the designer's selection stays Detail, as the user
// left it.
TEST_F(QorReportDesignHostTest, MakingTheBandManagerKeepsTheUsersSelection)
{
    ASSERT_NE(Design, nullptr);
    Designer->SelectComponent(Detail);
    Design->CreatePageManager();
    ASSERT_NE(Page->PageManager(), nullptr);
    EXPECT_FALSE(Page->PageManager()->Visible());
    auto selection = CreateSelectionList();
    Designer->GetSelections(*selection);
    EXPECT_EQ(selection->List(), std::vector<TPersistent*>{Detail});
}

// Destroying the designer clears the manager's link, so PageDesigner reads null rather than a
// freed designer.
TEST_F(QorRegTest, BandManagerLetsGoOfItsDesignerWhenTheDesignerCloses)
{
    const TObjectPtr<TQorPageManager> manager(new TQorPageManager(Application));
    manager->SetPageDesigner(Designer.get());
    EXPECT_EQ(manager->PageDesigner(), Designer.get());
    Designer.reset();
    EXPECT_EQ(manager->PageDesigner(), nullptr);
}

} // namespace
