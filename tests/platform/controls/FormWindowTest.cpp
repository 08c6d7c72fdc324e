/*
 * Tests how a TForm's border style, border icons, form style and window state become Qt window
 * flags, sizes and states. It also tests how a form read from text scales its children to the
 * screen resolution. The fixture makes a 200 by 120 form at 10,10 at 96 pixels per inch and
 * destroys it afterwards.
 */
#include "platform/app/Screen.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Streaming.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct TFormWindowTest : ::testing::Test {
    void SetUp() override
    {
        Screen->SetPixelsPerInch(96);
        Form = new TForm(nullptr);
        Form->SetBounds(10, 10, 200, 120);
    }
    void TearDown() override
    {
        DestroyObject(Form);
        Screen->SetPixelsPerInch(0);
    }
    TForm* Form = nullptr;
};

TEST_F(TFormWindowTest, BorderStyleAndIconsShapeTheWindow)
{
    // all asks for every icon, which the style may still drop.
    const TBorderIcons all{biSystemMenu, biMinimize, biMaximize};
    struct TCase {
        TFormBorderStyle style;
        TBorderIcons icons;
        Qt::WindowType kind;
        bool frameless;
        bool close;
        bool minimise;
        bool maximise;
        bool help;
        bool sizeable;
    };
    // Dialogs and tool windows get no minimise or maximise button even when asked for one. A close
    // button needs biSystemMenu. bsNone is frameless. Only the sizeable styles let the user
    // resize.
    const TCase cases[] = {
        {bsSizeable, all, Qt::Window, false, true, true, true, false, true},
        {bsSizeable, TBorderIcons{biSystemMenu, biMinimize}, Qt::Window, false, true, true, false, false, true},
        {bsSizeable, TBorderIcons{biMinimize, biMaximize}, Qt::Window, false, false, false, false, false, true},
        {bsSingle, all, Qt::Window, false, true, true, true, false, false},
        {bsSingle, TBorderIcons{biSystemMenu, biHelp}, Qt::Window, false, true, false, false, true, false},
        {bsDialog, all, Qt::Dialog, false, true, false, false, false, false},
        {bsDialog, TBorderIcons{biSystemMenu, biHelp}, Qt::Dialog, false, true, false, false, true, false},
        {bsDialog, TBorderIcons{}, Qt::Dialog, false, false, false, false, false, false},
        {bsToolWindow, all, Qt::Tool, false, true, false, false, false, false},
        {bsSizeToolWin, all, Qt::Tool, false, true, false, false, false, true},
        {bsNone, all, Qt::Window, true, false, false, false, false, false},
    };
    // The form is shown first, so every case also checks that a style change keeps it visible and
    // at its size.
    Form->Show();
    for (const TCase& c : cases) {
        // This label tells a failing case apart by style name and icon bits.
        const QString what = QStringLiteral("%1 %2").arg(EnumName(c.style)).arg(int(c.icons.Bits()));
        Form->SetBorderStyle(c.style);
        Form->SetBorderIcons(c.icons);
        QWidget* w = Form->Widget();
        const Qt::WindowFlags flags = w->windowFlags();
        EXPECT_EQ(w->windowType(), c.kind) << what.toStdString();
        EXPECT_EQ(bool(flags & Qt::FramelessWindowHint), c.frameless) << what.toStdString();
        EXPECT_EQ(bool(flags & Qt::WindowCloseButtonHint), c.close) << what.toStdString();
        EXPECT_EQ(bool(flags & Qt::WindowMinimizeButtonHint), c.minimise) << what.toStdString();
        EXPECT_EQ(bool(flags & Qt::WindowMaximizeButtonHint), c.maximise) << what.toStdString();
        EXPECT_EQ(bool(flags & Qt::WindowContextHelpButtonHint), c.help) << what.toStdString();
        // A fixed window is held by setting the minimum size equal to the maximum size.
        EXPECT_EQ(w->minimumSize() != w->maximumSize(), c.sizeable) << what.toStdString();
        EXPECT_TRUE(w->isVisible()) << "a shown form stays shown: " << what.toStdString();
        EXPECT_EQ(w->size(), QSize(200, 120)) << what.toStdString();
    }
}

TEST_F(TFormWindowTest, FixedWindowsStillTakeSizesFromCode)
{
    Form->SetBorderStyle(bsDialog);
    Form->SetFormStyle(fsStayOnTop);
    Form->Show();
    QWidget* w = Form->Widget();
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w->windowType(), Qt::Dialog);
    // Code can still resize a fixed window: the minimum and maximum limits move with the new
    // bounds.
    Form->SetBounds(20, 30, 250, 90);
    EXPECT_EQ(w->size(), QSize(250, 90));
    EXPECT_EQ(w->minimumSize(), QSize(250, 90));
    EXPECT_EQ(w->maximumSize(), QSize(250, 90));
    // Here the window's width follows the client width, 180.
    Form->SetClientWidth(180);
    EXPECT_EQ(w->width(), 180);
    // The user cannot make it larger: the window keeps its size.
    w->resize(400, 300);
    EXPECT_EQ(w->size(), QSize(180, 90));
    EXPECT_EQ(Form->Width(), 180);
    // Once the style is sizeable, a user resize reaches Width and Height.
    Form->SetBorderStyle(bsSizeable);
    w->resize(400, 300);
    EXPECT_EQ(Form->Width(), 400);
    EXPECT_EQ(Form->Height(), 300);
}

TEST_F(TFormWindowTest, MdiChildWithoutMainFormIsAnOrdinaryWindow)
{
    // With no main form to host it, an MDI child becomes a top-level window at its own bounds.
    Form->SetFormStyle(fsMDIChild);
    Form->Show();
    QWidget* w = Form->Widget();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isWindow());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->pos(), QPoint(10, 10));
    // Close hides both the form and its widget.
    Form->Close();
    EXPECT_FALSE(Form->Visible());
    EXPECT_FALSE(w->isVisible());
}

TEST_F(TFormWindowTest, WindowStateReachesTheWindowWhenShown)
{
    // The state is kept until the widget is made at Show.
    Form->SetWindowState(wsMaximized);
    EXPECT_EQ(Form->Widget(), nullptr); // nothing realised before it shows
    Form->Show();
    EXPECT_TRUE(Form->Widget()->windowState() & Qt::WindowMaximized);
    Form->SetWindowState(wsMinimized);
    EXPECT_TRUE(Form->Widget()->windowState() & Qt::WindowMinimized);
    Form->SetWindowState(wsNormal);
    EXPECT_FALSE(Form->Widget()->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
}

TEST_F(TFormWindowTest, ScaledFormsFollowTheScreenResolution)
{
    RegisterClasses({&TForm::StaticClass(), &TPanel::StaticClass()});
    // The text is written at 120 pixels per inch. Scaled = False keeps it as written.
    auto text = [](bool scaled) {
        return QStringLiteral("object Wide: TForm\n"
                              "  Width = 300\n"
                              "  Height = 200\n"
                              "  PixelsPerInch = 120\n")
            + (scaled ? QString() : QStringLiteral("  Scaled = False\n"))
            + QStringLiteral("  object Box: TPanel\n"
                             "    Left = 10\n"
                             "    Top = 20\n"
                             "    Width = 100\n"
                             "    Height = 50\n"
                             "  end\n"
                             "end\n");
    };
    for (bool scaled : {true, false}) {
        auto* form = new TForm(nullptr);
        ReadComponentText(text(scaled), form);
        auto* box = static_cast<TControl*>(form->FindComponent(QStringLiteral("Box")));
        ASSERT_NE(box, nullptr);
        if (scaled) {
            // Scaling by 96/120 turns 10,20 into 8,16 and turns the 100 by 50 size into 80 by 40.
            // The form then takes the screen's 96.
            EXPECT_EQ(box->BoundsRect(), Rect(8, 16, 88, 56)); // 96 / 120
            EXPECT_EQ(form->PixelsPerInch(), 96);
        } else {
            EXPECT_EQ(box->BoundsRect(), Rect(10, 20, 110, 70));
            EXPECT_EQ(form->PixelsPerInch(), 120);
        }
        Free(form);
    }
}

} // namespace
