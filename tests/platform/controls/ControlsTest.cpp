/*
 * Tests the control layer: alignment layout, parent and owner rules, message routing, mouse and
 * key input, scaling, painting, scroll boxes, form modality and closing, and drag and drop. The
 * fixture fixes the screen at 96 pixels per inch and 1024 x 768, so screen-dependent positions
 * such as centring are predictable, and sets these values back to zero in TearDown. Each test
 * starts from an unowned 200 x 100 form that is destroyed afterwards. Painting is checked through
 * a recording device context and through grabbed screenshots, and modal loops run through a
 * replaceable modal handler.
 */
#include "platform/app/Screen.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/gdi/GdiDevice.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct TFixture : ::testing::Test {
    void SetUp() override
    {
        Screen->SetPixelsPerInch(96);
        Screen->SetWidth(1024);
        Screen->SetHeight(768);
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 200, 100);
    }
    void TearDown() override
    {
        DestroyObject(Form);
        Screen->SetPixelsPerInch(0);
        Screen->SetWidth(0);
        Screen->SetHeight(0);
    }
    // Panels are always owned by Form, whatever their parent, so destroying Form frees them. The
    // size sets both width and height before parenting and aligning, and alignment keeps only the
    // extent across the edge the panel takes.
    TPanel* AddPanel(TWinControl* parent, TAlign align, int size)
    {
        auto* p = new TPanel(Form);
        p->SetBounds(0, 0, size, size);
        p->SetParent(parent);
        p->SetAlign(align);
        return p;
    }
    TForm* Form = nullptr;
};

using TAlignTest = TFixture;

// Tracing the cases: top takes rows 0 to 10, bottom takes its 20 rows at 80 to 100, left takes 30
// columns of rows 10 to 80, right takes 40 columns at 160 to 200, and client fills 30 to 160, so
// its size of 5 is ignored.
TEST_F(TAlignTest, EachAlignmentTakesItsEdgeInOrder)
{
    struct TCase {
        TAlign Align;
        TRect Expected;
    };
    // Placed one after another on a 200 x 100 client area; each takes what is left.
    const TCase cases[] = {
        {alTop, Rect(0, 0, 200, 10)},
        {alBottom, Rect(0, 80, 200, 100)},
        {alLeft, Rect(0, 10, 30, 80)},
        {alRight, Rect(160, 10, 200, 80)},
        {alClient, Rect(30, 10, 160, 80)},
    };
    const int sizes[] = {10, 20, 30, 40, 5};
    std::vector<TPanel*> panels;
    for (size_t i = 0; i < std::size(cases); ++i)
        panels.push_back(AddPanel(Form, cases[i].Align, sizes[i]));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(panels[i]->BoundsRect(), cases[i].Expected) << EnumName(cases[i].Align).toStdString();

    // Resizing the parent lays everything out again.
    Form->SetBounds(0, 0, 300, 150);
    // At 300 x 150 the bottom panel keeps its height of 20 (rows 130 to 150), and the client panel
    // spans 30 to 300 - 40 = 260 across and rows 10 to 130.
    EXPECT_EQ(panels[1]->BoundsRect(), Rect(0, 130, 300, 150));
    EXPECT_EQ(panels[4]->BoundsRect(), Rect(30, 10, 260, 130));
}

// Top-aligned controls stack by their current Top. b, placed at 50, goes below a and lands at 10;
// moved to 0, it goes first and pushes a down by b's height of 20.
TEST_F(TAlignTest, TopControlsStackByPositionAndHiddenOnesMakeRoom)
{
    TPanel* a = AddPanel(Form, alTop, 10);
    auto* b = new TPanel(Form);
    b->SetBounds(0, 50, 20, 20);
    b->SetParent(Form);
    b->SetAlign(alTop);
    EXPECT_EQ(b->Top(), 10);
    // Moving b above a puts it first.
    b->SetTop(0);
    EXPECT_EQ(b->Top(), 0);
    EXPECT_EQ(a->Top(), 20);
    b->SetVisible(false);
    EXPECT_EQ(a->Top(), 0);
    b->SetVisible(true);
    // Shown again at its old place, it takes the top back.
    EXPECT_EQ(b->Top(), 0);
    EXPECT_EQ(a->Top(), 20);
}

// The inner panel is inset 2 + 3 + 2 = 7 on each side: 200 - 7 = 193 and 100 - 7 = 93. A bevel
// width of zero is rejected.
TEST_F(TAlignTest, PanelBordersAndBevelsShrinkTheClientArea)
{
    TPanel* outer = AddPanel(Form, alClient, 0);
    outer->SetBorderWidth(3);
    outer->SetBevelInner(bvLowered);
    outer->SetBevelWidth(2);
    TPanel* inner = AddPanel(outer, alClient, 0);
    // Outer bevel 2, border 3, inner bevel 2 on every side.
    EXPECT_EQ(inner->BoundsRect(), Rect(7, 7, 193, 93));
    EXPECT_THROW(outer->SetBevelWidth(0), EInvalidArgument);
}

// While alignment is disabled the panel keeps its initial Top of 0. Enabling realigns it to the
// bottom at 100 - 10 = 90.
TEST_F(TAlignTest, DisabledAlignWaitsUntilEnabled)
{
    Form->DisableAlign();
    TPanel* p = AddPanel(Form, alBottom, 10);
    EXPECT_EQ(p->Top(), 0);
    Form->EnableAlign();
    EXPECT_EQ(p->Top(), 90);
}

using TControlTest = TFixture;

// A control may not become its own parent or a child of its own descendant, and a rejected
// SetParent leaves the parent unchanged.
TEST_F(TControlTest, ParentRulesAndChildLifetime)
{
    TPanel* a = AddPanel(Form, alNone, 10);
    TPanel* b = AddPanel(a, alNone, 10);
    EXPECT_THROW(a->SetParent(b), EInvalidOperation);
    EXPECT_THROW(a->SetParent(a), EInvalidOperation);
    EXPECT_EQ(a->Parent(), Form);
    // Freeing a parent frees its children, and the owner forgets them.
    const int owned = Form->ComponentCount();
    Free(a);
    // Both a and its child b are owned by Form, so freeing a removes two components.
    EXPECT_EQ(Form->ComponentCount(), owned - 2);
    EXPECT_EQ(Form->ControlCount(), 0);
    // A control deleted directly leaves its parent too.
    TPanel* c = AddPanel(Form, alNone, 10);
    delete c;
    EXPECT_EQ(Form->ControlCount(), 0);
    // With no children left, indexing Controls is a list error rather than a null.
    EXPECT_THROW(Form->Controls(0), EListError);
}

// A child follows its parent's font and colour while ParentFont and ParentColor are set. Changing
// its own font size clears ParentFont, and setting ParentFont again adopts the parent's current
// size of 20.
TEST_F(TControlTest, ParentFontAndColorFollowTheParentUntilSetOwn)
{
    TPanel* p = AddPanel(Form, alNone, 10);
    p->SetParentColor(true);
    Form->Font()->SetSize(14);
    Form->SetColor(clYellow);
    EXPECT_EQ(p->Font()->Size(), 14);
    EXPECT_EQ(p->Color(), clYellow);
    p->Font()->SetSize(8);
    EXPECT_FALSE(p->ParentFont());
    Form->Font()->SetSize(20);
    EXPECT_EQ(p->Font()->Size(), 8);
    p->SetParentFont(true);
    EXPECT_EQ(p->Font()->Size(), 20);
}

TEST_F(TControlTest, MessagesAndNotificationsReachWndProc)
{
    struct TSpy : TPanel {
        using TPanel::TPanel;
        std::vector<unsigned> Seen;
        // Records only messages from CM_BASE up, so notifications are logged without ordinary
        // window messages. It answers WM_USER + 5 with WParam + LParam, giving 2 + 3 = 5 for the
        // Perform call.
        void WndProc(TMessage& m) override
        {
            if (m.Msg >= CM_BASE)
                Seen.push_back(m.Msg);
            if (m.Msg == WM_USER + 5)
                m.Result = LRESULT(m.WParam + m.LParam);
            TPanel::WndProc(m);
        }
    };
    auto* spy = new TSpy(Form);
    spy->SetParent(Form);
    EXPECT_EQ(spy->Perform(WM_USER + 5, 2, 3), 5);
    spy->SetCaption(QStringLiteral("x"));
    spy->Font()->SetSize(11);
    spy->SetColor(clRed);
    spy->SetVisible(false);
    spy->SetEnabled(false);
    const std::vector<unsigned> expected{
        CM_TEXTCHANGED, CM_FONTCHANGED, CM_COLORCHANGED, CM_VISIBLECHANGED, CM_ENABLEDCHANGED};
    // Each property change sends one notification, in the order of the calls above.
    EXPECT_EQ(spy->Seen, expected);
    EXPECT_EQ(PostMessage(spy->Handle(), WM_USER + 5, 1, 1), true);
    // The posted message waits in a queue until dispatched, and dispatching is expected to deliver
    // exactly that one message.
    EXPECT_EQ(DispatchPostedMessages(), 1);
}

TEST_F(TControlTest, ClientToScreenAddsEveryOffset)
{
    Form->SetBounds(100, 50, 200, 100);
    auto* box = new TScrollBox(Form);
    box->SetParent(Form);
    box->SetBounds(10, 20, 100, 50);
    TPanel* p = AddPanel(box, alNone, 5);
    p->SetBounds(3, 4, 5, 5);
    // Form at (100, 50), box at (10, 20) with a 2-pixel border, panel at (3, 4).
    EXPECT_EQ(p->ClientToScreen(Point(1, 1)), Point(116, 77));
    EXPECT_EQ(p->ScreenToClient(Point(116, 77)), Point(1, 1));
}

TEST_F(TControlTest, MouseClicksOnGraphicChildrenThroughTheWidget)
{
    auto* box = new TPaintBox(Form);
    box->SetParent(Form);
    box->SetBounds(20, 10, 50, 30);
    std::vector<QString> events;
    box->SetOnMouseDown(TMouseEvent([&](TObject*, TMouseButton b, TShiftState s, int x, int y) {
        events.push_back(QStringLiteral("down %1 %2 %3 %4").arg(int(b)).arg(s.Contains(ssLeft)).arg(x).arg(y));
    }));
    box->SetOnClick(TNotifyEvent([&](TObject*) { events.push_back(QStringLiteral("click")); }));
    box->SetOnDblClick(TNotifyEvent([&](TObject*) { events.push_back(QStringLiteral("dbl")); }));
    Form->Show();
    ASSERT_TRUE(Form->HandleAllocated());
    // A real widget click at form (25, 15) reaches the graphic box at local (5, 5), with button 0
    // and ssLeft set in the shift state.
    QTest::mouseClick(Form->Widget(), Qt::LeftButton, {}, QPoint(25, 15));
    QTest::mouseDClick(Form->Widget(), Qt::LeftButton, {}, QPoint(25, 15));
    // Outside the box the form gets the click, not the box.
    QTest::mouseClick(Form->Widget(), Qt::LeftButton, {}, QPoint(150, 80));
    // The release after a double click is no further click.
    const std::vector<QString> expected{
        QStringLiteral("down 0 1 5 5"), QStringLiteral("click"), QStringLiteral("dbl"), QStringLiteral("down 0 1 5 5")};
    // The double click adds dbl and one more down but no second click, and the click outside the
    // box adds nothing to the box's log.
    EXPECT_EQ(events, expected);
}

TEST_F(TControlTest, KeyPreviewGivesTheFormTheKeysFirst)
{
    auto* panel = AddPanel(Form, alNone, 20);
    std::vector<QString> seen;
    Form->SetOnKeyDown(TKeyEvent([&](TObject*, WORD& key, TShiftState) {
        seen.push_back(QStringLiteral("form %1").arg(key));
        if (key == 0x1B)
            key = 0;
    }));
    panel->SetOnKeyDown(
        TKeyEvent([&](TObject*, WORD& key, TShiftState) { seen.push_back(QStringLiteral("panel %1").arg(key)); }));
    Form->Show();
    panel->SetFocus();
    // Without KeyPreview only the focused panel sees 'A' (65).
    panel->Perform(WM_KEYDOWN, 0x41);
    Form->SetKeyPreview(true);
    panel->Perform(WM_KEYDOWN, 0x42);
    // With KeyPreview the form sees each key before the panel. It zeroes Escape (27), so the panel
    // never receives it.
    panel->Perform(WM_KEYDOWN, 0x1B);
    const std::vector<QString> expected{
        QStringLiteral("panel 65"), QStringLiteral("form 66"), QStringLiteral("panel 66"), QStringLiteral("form 27")};
    EXPECT_EQ(seen, expected);
    panel->SetVisible(false);
    // A hidden control cannot take focus.
    EXPECT_THROW(panel->SetFocus(), EInvalidOperation);
}

TEST_F(TControlTest, ChangeScaleScalesBoundsAndOwnFonts)
{
    TPanel* p = AddPanel(Form, alNone, 10);
    p->SetBounds(10, 20, 30, 40);
    p->Font()->SetHeight(-12);
    // Scaling by 3/2 maps left 10 to 15, top 20 to 30, width 30 to 45 and height 40 to 60, giving
    // Rect(15, 30, 60, 90). The font height -12 becomes -18.
    p->ChangeScale(3, 2);
    EXPECT_EQ(p->BoundsRect(), Rect(15, 30, 60, 90));
    EXPECT_EQ(p->Font()->Height(), -18);
}

// ---------------------------------------------------------------------------------

using TPaintTest = TFixture;

TEST_F(TPaintTest, GraphicChildrenPaintAtTheirPlaceOnTheParentsCanvas)
{
    auto* box = new TPaintBox(Form);
    box->SetParent(Form);
    box->SetBounds(20, 10, 50, 30);
    box->SetOnPaint(TNotifyEvent([box](TObject*) {
        box->Canvas()->Brush()->SetColor(clRed);
        box->Canvas()->FillRect(Rect(0, 0, 10, 10));
        box->Canvas()->TextOut(1, 2, QStringLiteral("hi"));
    }));
    // A recording device context logs each GDI call as text, so the test can check how a graphic
    // child's painting is placed without rasterizing it.
    HDC dc = GdiCreateRecordingDC(GdiScreenDeviceInfo(), true);
    Form->PaintTo(dc);
    const QStringList calls = GdiRecordedCalls(dc);
    DeleteDC(dc);
    const QString all = calls.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("TextOutW(1,2,\"hi\")"))) << all.toStdString();
    // The child draws in its own coordinates (text at 1, 2), and the parent shifts the viewport by
    // the box's position (20, 10) first.
    EXPECT_TRUE(all.contains(QStringLiteral("OffsetViewportOrgEx(20,10)"))) << all.toStdString();
}

// On a 60 x 40 form the red top panel covers rows 0 to 10 and the blue client panel the rest. The
// lime box at (5, 5) inside the client panel lands at form (5, 15) to (15, 25). No bevels are
// drawn, so every other pixel is a flat colour.
TEST_F(TPaintTest, ScreenshotOfASmallFormShowsItsPanels)
{
    Form->SetBounds(0, 0, 60, 40);
    TPanel* top = AddPanel(Form, alTop, 10);
    top->SetBevelOuter(bvNone);
    top->SetColor(clRed);
    TPanel* rest = AddPanel(Form, alClient, 0);
    rest->SetBevelOuter(bvNone);
    rest->SetColor(clBlue);
    auto* box = new TPaintBox(Form);
    box->SetParent(rest);
    box->SetBounds(5, 5, 10, 10);
    box->SetOnPaint(TNotifyEvent([box](TObject*) {
        box->Canvas()->Brush()->SetColor(clLime);
        box->Canvas()->FillRect(Rect(0, 0, 10, 10));
    }));
    Form->Show();
    const QImage shot = Form->GrabImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), QSize(60, 40));

    QImage expected(60, 40, QImage::Format_RGB32);
    expected.fill(QColor(0, 0, 255));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 60; ++x)
            expected.setPixel(x, y, qRgb(255, 0, 0));
    for (int y = 15; y < 25; ++y)
        for (int x = 5; x < 15; ++x)
            expected.setPixel(x, y, qRgb(0, 255, 0));
    const QString path = QDir::temp().filePath(QStringLiteral("kem_controls_shot.png"));
    // The screenshot is saved as PNG and reloaded, so the comparison also holds after a file round
    // trip.
    ASSERT_TRUE(shot.save(path, "PNG"));
    const QImage reloaded = QImage(path).convertToFormat(QImage::Format_RGB32);
    QFile::remove(path);
    EXPECT_EQ(reloaded, expected);
}

// ---------------------------------------------------------------------------------

using TScrollTest = TFixture;

// With no border and 300-wide content, the horizontal range is 300 and its bar appears, taking
// ScrollBarSize from the client height. The 50-high content still fits, so no vertical bar
// appears.
TEST_F(TScrollTest, RangesFollowTheChildrenAndPositionsScrollThem)
{
    auto* box = new TScrollBox(Form);
    box->SetParent(Form);
    box->SetBorderStyle(bsNone);
    box->SetBounds(0, 0, 100, 100);
    auto* content = new TPaintBox(Form);
    content->SetParent(box);
    content->SetBounds(0, 0, 300, 50);
    EXPECT_EQ(box->HorzScrollBar()->Range(), 300);
    EXPECT_TRUE(box->HorzScrollBar()->IsScrollBarVisible());
    EXPECT_FALSE(box->VertScrollBar()->IsScrollBarVisible());
    EXPECT_EQ(box->ClientHeight(), 100 - TScrollingWinControl::ScrollBarSize);

    struct TCase {
        int Code;
        int Position;
        int Expected;
    };
    // Line steps are 8 and page steps are the client width of 100, so positions run 8, 16, 8, then
    // 108. The maximum is 300 - 100 = 200. Thumb tracking leaves the position unchanged, and an
    // out-of-range thumb position is clamped to 200.
    const TCase cases[] = {
        {SB_LINEDOWN, 0, 8},
        {SB_LINEDOWN, 0, 16},
        {SB_LINEUP, 0, 8},
        {SB_PAGEDOWN, 0, 108},
        {SB_BOTTOM, 0, 200},
        {SB_PAGEDOWN, 0, 200},
        {SB_TOP, 0, 0},
        {SB_LINEUP, 0, 0},
        {SB_THUMBPOSITION, 150, 150},
        {SB_THUMBTRACK, 20, 150},
        {SB_THUMBPOSITION, 5000, 200},
    };
    for (const TCase& c : cases) {
        // The thumb position travels in the high word of WPARAM and the scroll code in the low
        // word. Each scroll moves the content left by the position.
        SendMessage(box, WM_HSCROLL, WPARAM(c.Code) | (WPARAM(c.Position) << 16), 0);
        EXPECT_EQ(box->HorzScrollBar()->Position(), c.Expected) << c.Code;
        EXPECT_EQ(content->Left(), -c.Expected);
    }
    // A wider box needs less scrolling: the position is kept within the new range.
    box->SetWidth(250);
    // At width 250 the maximum becomes 300 - 250 = 50, so position 200 is clamped to 50.
    EXPECT_EQ(box->HorzScrollBar()->Position(), 50);
    EXPECT_EQ(content->Left(), -50);
}

TEST_F(TScrollTest, FixedRangeAndSizeMessage)
{
    struct TBox : TScrollBox {
        using TScrollBox::TScrollBox;
        int Sizes = 0;
        void WndProc(TMessage& m) override
        {
            if (m.Msg == WM_SIZE)
                ++Sizes;
            TScrollBox::WndProc(m);
        }
    };
    auto* box = new TBox(Form);
    box->SetParent(Form);
    box->SetAutoScroll(false);
    box->SetBorderStyle(bsNone);
    box->SetBounds(0, 0, 100, 100);
    // With AutoScroll off the range stays as set. Position 2000 is clamped to 1000 minus the
    // client height of 100, giving 900.
    box->VertScrollBar()->SetRange(1000);
    box->VertScrollBar()->SetPosition(2000);
    EXPECT_EQ(box->VertScrollBar()->Position(), 900);
    box->VertScrollBar()->SetVisible(false);
    EXPECT_FALSE(box->VertScrollBar()->IsScrollBarVisible());
    // Hiding the vertical bar gives its width back, so the client width is the full 100.
    EXPECT_EQ(box->ClientWidth(), 100);
    const int before = box->Sizes;
    box->SetHeight(120);
    // A single height change sends exactly one WM_SIZE.
    EXPECT_EQ(box->Sizes, before + 1);
}

TEST_F(TScrollTest, NativeScrollBarSendsScrollMessages)
{
    auto* box = new TScrollBox(Form);
    box->SetParent(Form);
    box->SetBounds(0, 0, 100, 80);
    auto* content = new TPaintBox(Form);
    content->SetParent(box);
    content->SetBounds(0, 0, 50, 400);
    Form->Show();
    QScrollBar* bar = nullptr;
    // The box's widget owns a native QScrollBar. The vertical one is searched for so that a user
    // action can be simulated on it.
    for (QScrollBar* b : box->Widget()->findChildren<QScrollBar*>())
        if (b->orientation() == Qt::Vertical)
            bar = b;
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // A native single step moves by the same 8 pixels as SB_LINEDOWN and scrolls the content up
    // accordingly.
    EXPECT_EQ(box->VertScrollBar()->Position(), 8);
    EXPECT_EQ(content->Top(), -8);
}

// ---------------------------------------------------------------------------------

using TFormTest = TFixture;

TEST_F(TFormTest, ModalResultsEndShowModal)
{
    struct TCase {
        TModalResult Result;
        bool CloseInstead;
    };
    const TCase cases[] = {{mrOk, false}, {mrYes, false}, {mrCancel, true}};
    for (const TCase& c : cases) {
        int shows = 0;
        Form->SetOnShow(TNotifyEvent([&](TObject*) { ++shows; }));
        // The modal handler runs in place of a message loop while the form is modal and showing.
        // Setting ModalResult ends ShowModal with that result, and Close ends it with mrCancel.
        TModalHandler old = SetModalHandler([&](TCustomForm& f) {
            EXPECT_TRUE(f.Modal());
            EXPECT_TRUE(f.Showing());
            if (c.CloseInstead)
                f.Close();
            else
                f.SetModalResult(c.Result);
        });
        EXPECT_EQ(Form->ShowModal(), c.Result);
        SetModalHandler(old);
        EXPECT_EQ(shows, 1);
        EXPECT_FALSE(Form->Visible());
        // After ShowModal returns, the form has been hidden and has left modal state, and OnShow
        // ran once per call.
        EXPECT_FALSE(Form->Modal());
    }
}

TEST_F(TFormTest, ModalFormErrors)
{
    TModalHandler old = SetModalHandler([](TCustomForm&) {});
    // A handler that sets no result and does not close makes ShowModal throw, and the form is left
    // hidden.
    EXPECT_THROW(Form->ShowModal(), EInvalidOperation);
    EXPECT_FALSE(Form->Visible());
    Form->Show();
    // A form that is already visible cannot be shown modally.
    EXPECT_THROW(Form->ShowModal(), EInvalidOperation);
    SetModalHandler(old);
}

TEST_F(TFormTest, CloseActions)
{
    struct TCase {
        TCloseAction Action;
        bool CanClose;
        bool VisibleAfter;
        bool FreedAfterMessages;
    };
    // OnClose always receives caHide and may change it. caNone keeps the form shown, and a refused
    // close query keeps it shown too. caFree leaves it visible until posted messages run, then
    // frees it.
    const TCase cases[] = {
        {caHide, true, false, false},
        {caNone, true, true, false},
        {caHide, false, true, false},
        {caFree, true, true, true},
    };
    for (const TCase& c : cases) {
        auto* form = new TForm(nullptr);
        form->SetOnCloseQuery(TCloseQueryEvent([&](TObject*, bool& can) { can = c.CanClose; }));
        form->SetOnClose(TCloseEvent([&](TObject*, TCloseAction& a) {
            EXPECT_EQ(a, caHide);
            a = c.Action;
        }));
        bool destroyed = false;
        form->SetOnDestroy(TNotifyEvent([&](TObject*) { destroyed = true; }));
        form->Show();
        form->Close();
        // The handle is taken before dispatching because a freed form can no longer be asked for
        // it. A freed form is detected by its handle no longer resolving.
        const TMessageHandle handle = form->Handle();
        EXPECT_EQ(form->Visible(), c.VisibleAfter);
        DispatchPostedMessages();
        EXPECT_EQ(TMessageTarget::FromHandle(handle) == nullptr, c.FreedAfterMessages);
        EXPECT_EQ(destroyed, c.FreedAfterMessages);
        // Forms that were not freed by caFree are freed here so each case starts clean.
        if (!c.FreedAfterMessages)
            Free(form);
    }
}

TEST_F(TFormTest, ModalFormFreedOnCloseIsReleasedAfterwards)
{
    auto* form = new TForm(nullptr);
    form->SetOnClose(TCloseEvent([](TObject*, TCloseAction& a) { a = caFree; }));
    TModalHandler old = SetModalHandler([](TCustomForm& f) { f.SetModalResult(mrOk); });
    const TMessageHandle handle = form->Handle();
    // A modal form closed with caFree still exists when ShowModal returns and is freed only once
    // posted messages are dispatched.
    EXPECT_EQ(form->ShowModal(), mrOk);
    SetModalHandler(old);
    EXPECT_NE(TMessageTarget::FromHandle(handle), nullptr);
    DispatchPostedMessages();
    EXPECT_EQ(TMessageTarget::FromHandle(handle), nullptr);
}

TEST_F(TFormTest, ScreenCenterAndStyles)
{
    Form->SetPosition(poScreenCenter);
    Form->SetFormStyle(fsStayOnTop);
    Form->Show();
    // Centred on the fixture's 1024 x 768 screen: (1024 - 200) / 2 = 412 and (768 - 100) / 2 =
    // 334.
    EXPECT_EQ(Form->Left(), (1024 - 200) / 2);
    EXPECT_EQ(Form->Top(), (768 - 100) / 2);
    EXPECT_TRUE(Form->Widget()->windowFlags() & Qt::WindowStaysOnTopHint);
    Form->SetClientWidth(150);
    EXPECT_EQ(Form->ClientWidth(), 150);
    // The client width matches the Qt widget's width, so setting it adds no frame width to the
    // widget.
    EXPECT_EQ(Form->Widget()->width(), 150);
}

// ---------------------------------------------------------------------------------

using TDragTest = TFixture;

TEST_F(TDragTest, DragFromOneFormToAnother)
{
    auto* target = new TForm(nullptr);
    // Its frame on the screen, so that it shows where it was put.
    target->SetBounds(300, 20, 200, 100);
    auto* source = new TPaintBox(Form);
    source->SetParent(Form);
    source->SetBounds(10, 10, 20, 20);
    source->SetDragMode(dmAutomatic);
    auto* drop = new TPanel(target);
    drop->SetParent(target);
    drop->SetBounds(50, 20, 40, 40);
    std::vector<QString> log;
    // Accepts only drags from source, and logs each drag-over with panel-local coordinates and the
    // drag state.
    drop->SetOnDragOver(TDragOverEvent([&](TObject*, TObject* src, int x, int y, TDragState st, bool& accept) {
        log.push_back(QStringLiteral("over %1 %2 %3").arg(x).arg(y).arg(int(st)));
        accept = src == source;
    }));
    drop->SetOnDragDrop(TDragDropEvent([&](TObject*, TObject* src, int x, int y) {
        log.push_back(QStringLiteral("drop %1 %2 %3").arg(x).arg(y).arg(src == source));
    }));
    source->SetOnEndDrag(TEndDragEvent([&](TObject*, TObject* t, int x, int y) {
        log.push_back(QStringLiteral("end %1 %2 %3").arg(t == drop).arg(x).arg(y));
    }));
    Form->Show();
    target->Show();

    // Pressing starts a pending drag; moving past the threshold starts it for real.
    source->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 5));
    EXPECT_TRUE(source->Dragging());
    source->Perform(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(5, 5));
    source->Perform(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(6, 6));
    EXPECT_TRUE(log.empty());
    // Over the panel of the other form (screen 360, 60 = panel point 10, 20).
    TControl::DragTo(Point(360, 60));
    TControl::DragTo(Point(361, 61));
    EXPECT_EQ(TControl::DragTarget(), drop);
    // Releasing at the last drag point, converted to the source's client coordinates, drops on the
    // panel. OnEndDrag then gets the panel and the same panel-local point.
    const TPoint release = source->ScreenToClient(Point(361, 61));
    source->Perform(WM_LBUTTONUP, 0, MakeLParam(release.x, release.y));
    const std::vector<QString> expected{QStringLiteral("over 10 20 0"), QStringLiteral("over 11 21 2"),
        QStringLiteral("drop 11 21 1"), QStringLiteral("end 1 11 21")};
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(source->Dragging());
    DestroyObject(target);
}

TEST_F(TDragTest, RefusedDropEndsWithoutTargetAndFreedSourceEndsTheDrag)
{
    auto* source = new TPaintBox(Form);
    source->SetParent(Form);
    source->SetBounds(10, 10, 20, 20);
    TObject* endTarget = source;
    source->SetOnEndDrag(TEndDragEvent([&](TObject*, TObject* t, int, int) { endTarget = t; }));
    Form->Show();
    source->BeginDrag(true);
    // Form point (100, 50) has no control accepting drags, so there is no drag target, and ending
    // the drag reports a null target to OnEndDrag.
    TControl::DragTo(Point(100, 50));
    EXPECT_EQ(TControl::DragTarget(), nullptr);
    TControl::EndDrag(true);
    EXPECT_EQ(endTarget, nullptr);

    source->BeginDrag(true);
    // Freeing the source in mid-drag must leave later DragTo and EndDrag calls harmless, with no
    // drag target left behind.
    Free(source);
    TControl::DragTo(Point(100, 50));
    TControl::EndDrag(true);
    EXPECT_EQ(TControl::DragTarget(), nullptr);
}

} // namespace
