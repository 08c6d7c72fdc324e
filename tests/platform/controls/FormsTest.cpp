/*
 * Tests forms and controls at run time. A form whose resource makes it visible shows itself after
 * OnCreate. Move and resize notices reach windowed and graphic controls. Stay-on-top and topmost
 * changes leave a form's visibility as it was. Posted mouse and key messages reach a hidden form,
 * and a right click opens a popup menu. The fixture sets a 1024 by 768 screen at 96 pixels per
 * inch and registers the classes the status window's resource uses.
 */
#include "platform/app/Screen.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormResources.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Menus.h"
#include "platform/controls/StdCtrls.h"

#include "tests/support/QStringPrinter.h"

#include <QWidget>
#include <gtest/gtest.h>

// A status window of the system's kind: visible in its resource, so it shows itself
// once it is created.
class TStatusWindow : public TForm {
    KEM_CLASS(TStatusWindow, TForm)
public:
    // Log is held by reference, so the caller's vector must outlive the form.
    explicit TStatusWindow(TComponent* owner, std::vector<QString>& log) : TForm(owner), Log(log)
    {
        ReadFormResource(this);
    }
    TPanel* Panel1 = nullptr;
    TLabel* lbPage = nullptr;
    std::vector<QString>& Log;
    // Logs 1 if the widget is already showing when OnCreate runs, else 0.
    void FormCreate(TObject*) { Log.push_back(QStringLiteral("create %1").arg(Widget() && !Widget()->isHidden())); }
    void FormShow(TObject*) { Log.push_back(QStringLiteral("show %1").arg(Left())); }
    // Panel1's resize handler is bound by name from the resource.
    void Panel1Resize(TObject*) { Log.push_back(QStringLiteral("resize %1").arg(Panel1->Width())); }
};

KEM_CLASS_IMPL(TStatusWindow)
{
    p.Field("Panel1", &TStatusWindow::Panel1);
    p.Field("lbPage", &TStatusWindow::lbPage);
    p.Method("FormCreate", &TStatusWindow::FormCreate);
    p.Method("FormShow", &TStatusWindow::FormShow);
    p.Method("Panel1Resize", &TStatusWindow::Panel1Resize);
}

namespace {

// Records the moves a windowed control is told of.
class TMovePanel : public TPanel {
public:
    using TPanel::TPanel;
    std::vector<QString> Moves;
    // Logs each WM_MOVE with the new position unpacked from LParam, then passes it on.
    void WndProc(TMessage& m) override
    {
        if (m.Msg == WM_MOVE)
            Moves.push_back(QStringLiteral("%1,%2").arg(LParamX(m.LParam)).arg(LParamY(m.LParam)));
        TPanel::WndProc(m);
    }
};

struct TFormsTest : ::testing::Test {
    void SetUp() override
    {
        Screen->SetPixelsPerInch(96);
        Screen->SetWidth(1024);
        Screen->SetHeight(768);
        RegisterClasses({&TPanel::StaticClass(), &TLabel::StaticClass()});
    }
    void TearDown() override
    {
        Screen->SetPixelsPerInch(0);
        Screen->SetWidth(0);
        Screen->SetHeight(0);
    }
};

TEST_F(TFormsTest, FormReadVisibleShowsAfterOnCreateCentredAtItsClientSize)
{
    std::vector<QString> log;
    auto* form = new TStatusWindow(nullptr, log);
    // The form is centred at its client width: (1024 - 302) / 2 = 361.
    const int left = (1024 - 302) / 2;
    // OnCreate runs while the form is still hidden; it shows centred right after.
    EXPECT_EQ(log, (std::vector<QString>{QStringLiteral("create 0"), QStringLiteral("show %1").arg(left)}));
    EXPECT_TRUE(form->Showing());
    ASSERT_TRUE(form->Widget());
    EXPECT_FALSE(form->Widget()->isHidden());
    EXPECT_EQ(form->ClientWidth(), 302);
    EXPECT_EQ(form->ClientHeight(), 131);
    // The same centring gives (768 - 131) / 2 = 318.
    EXPECT_EQ(form->Top(), (768 - 131) / 2);
    EXPECT_EQ(form->HelpContext(), 1001);
    // A right-justified label read with AutoSize fits its caption and keeps its right edge.
    EXPECT_EQ(form->lbPage->Left() + form->lbPage->Width(), 87);
    EXPECT_LT(form->lbPage->Width(), 45);
    log.clear();
    // Panel1 follows the new client width of 400, so its OnResize fires once.
    form->SetClientWidth(400);
    EXPECT_EQ(log, std::vector<QString>{QStringLiteral("resize 400")});
    DestroyObject(form);
}

TEST_F(TFormsTest, MovesAndResizesReachWindowedAndGraphicControls)
{
    auto* form = new TForm(nullptr);
    auto* panel = new TMovePanel(form);
    panel->SetParent(form);
    panel->SetBounds(0, 0, 50, 20);
    auto* box = new TPaintBox(form);
    box->SetParent(form);
    int panelResized = 0;
    int boxResized = 0;
    panel->SetOnResize(TNotifyEvent([&](TObject* s) { panelResized += s == panel; }));
    box->SetOnResize(TNotifyEvent([&](TObject* s) { boxResized += s == box; }));
    // Moves logged while the panel was set up are dropped.
    panel->Moves.clear();

    // Only the first call changes the position, so only one WM_MOVE is logged. The second call
    // only changes the size, and the third changes nothing.
    panel->SetBounds(10, 5, 50, 20); // moved only
    panel->SetBounds(10, 5, 60, 20); // resized only
    panel->SetBounds(10, 5, 60, 20); // unchanged
    // The box counts one resize: SetBounds changes its size, while SetLeft only moves it.
    box->SetBounds(3, 3, 10, 10);
    box->SetLeft(4);
    EXPECT_EQ(panel->Moves, std::vector<QString>{QStringLiteral("10,5")});
    EXPECT_EQ(panelResized, 1);
    EXPECT_EQ(boxResized, 1);
    DestroyObject(form);
}

TEST_F(TFormsTest, StayOnTopChangeKeepsAShownFormShown)
{
    auto* form = new TForm(nullptr);
    form->Show();
    form->SetFormStyle(fsStayOnTop);
    EXPECT_TRUE(form->Widget()->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(form->Widget()->isHidden());
    form->SetFormStyle(fsNormal);
    EXPECT_FALSE(form->Widget()->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(form->Widget()->isHidden());
    // A form that is hidden when the style changes stays hidden.
    form->Hide();
    form->SetFormStyle(fsStayOnTop);
    EXPECT_TRUE(form->Widget()->isHidden());
    DestroyObject(form);
}

TEST_F(TFormsTest, TopMostCanBeLiftedForAWhileWithoutChangingTheStyle)
{
    auto* form = new TForm(nullptr);
    form->SetFormStyle(fsStayOnTop);
    // The widget is not made yet, so the style is not in force yet.
    EXPECT_FALSE(form->TopMost()); // not realised yet
    // This call comes before Show, and the style still puts the form on top once it shows.
    form->SetTopMost(false);
    form->SetBounds(30, 40, 200, 100);
    form->Show();
    EXPECT_TRUE(form->TopMost());
    const QRect geometry = form->Widget()->geometry();
    // Lowering keeps the style, the visibility and the geometry.
    form->SetTopMost(false);
    EXPECT_FALSE(form->TopMost());
    EXPECT_EQ(form->FormStyle(), fsStayOnTop);
    EXPECT_FALSE(form->Widget()->isHidden());
    EXPECT_EQ(form->Widget()->geometry(), geometry);
    EXPECT_EQ(form->Left(), geometry.x());
    form->SetTopMost(true);
    EXPECT_TRUE(form->TopMost());
    DestroyObject(form);
}

TEST_F(TFormsTest, MouseAndKeyMessagesPostedToAHiddenFormReachItsEvents)
{
    auto* form = new TForm(nullptr);
    std::vector<QString> log;
    form->SetOnMouseDown(TMouseEvent([&](TObject*, TMouseButton, TShiftState, int x, int y) {
        log.push_back(QStringLiteral("down %1 %2").arg(x).arg(y));
    }));
    form->SetOnClick(TNotifyEvent([&](TObject*) { log.push_back(QStringLiteral("click")); }));
    form->SetOnKeyDown(
        TKeyEvent([&](TObject*, WORD& key, TShiftState) { log.push_back(QStringLiteral("key %1").arg(key)); }));
    // Posted messages wait in a queue until they are dispatched, then run in order. The down and
    // up become a click.
    PostMessage(form, WM_LBUTTONDOWN, 0, 0);
    PostMessage(form, WM_LBUTTONUP, 0, 0);
    PostMessage(form, WM_KEYDOWN, VK_F11, 0);
    EXPECT_TRUE(log.empty());
    DispatchPostedMessages();
    EXPECT_EQ(log,
        (std::vector<QString>{
            QStringLiteral("down 0 0"), QStringLiteral("click"), QStringLiteral("key %1").arg(VK_F11)}));
    DestroyObject(form);
}

TEST_F(TFormsTest, RightClickOpensThePopupMenuOnlyWithAutoPopup)
{
    auto* form = new TForm(nullptr);
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    auto* menu = new TPopupMenu(form);
    panel->SetPopupMenu(menu);
    int shown = 0;
    // The handler stands in for showing the menu. It counts a show only for this menu with the
    // panel as its popup component. The old handler is kept and restored later.
    TPopupMenu::TPopupHandler old = TPopupMenu::SetPopupHandler([&](TPopupMenu& m, int, int) {
        shown += &m == menu && m.PopupComponent() == panel;
        return nullptr;
    });
    panel->Perform(WM_RBUTTONUP, 0, MakeLParam(5, 5));
    menu->SetAutoPopup(false);
    // With AutoPopup off, the second right click opens nothing, so the count stays 1.
    panel->Perform(WM_RBUTTONUP, 0, MakeLParam(5, 5));
    EXPECT_EQ(shown, 1);
    TPopupMenu::SetPopupHandler(old);
    DestroyObject(form);
}

} // namespace
