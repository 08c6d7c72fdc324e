/*
 * Tests of window-control behaviour shared by all controls: z-order and painting, deferred and
 * immediate repaint, opaque and transparent styles, caption following the name, custom alignment,
 * focus rules, mouse and key routing, manual dragging and hit testing. Each test runs on the white
 * form of TWhiteFormFixture, shows it, and checks results through grabbed pixels, widget hit
 * tests, event logs or exceptions. Pixel checks read colours from Form->GrabImage() after the form
 * is shown, so they depend on the form's white background.
 */
#include "platform/app/Screen.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Menus.h"
#include "platform/controls/StdCtrls.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/controls/WhiteFormFixture.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using TWinControlFixture = TWhiteFormFixture;

// Masks off the alpha byte so colours compare as plain 0xRRGGBB.
QRgb Rgb(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

using TZOrderTest = TWinControlFixture;

TEST_F(TZOrderTest, BringToFrontAndSendToBackReorderChildrenAndPainting)
{
    // The boxes overlap from (30, 30) to (50, 50), so (40, 40) shows whichever is on top.
    auto* red = Add<TPaintBox>(Form, 10, 10, 40, 40);
    auto* blue = Add<TPaintBox>(Form, 30, 30, 40, 40);
    auto fill = [](TPaintBox* box, TColor colour) {
        box->SetOnPaint(TNotifyEvent([box, colour](TObject*) {
            box->Canvas()->Brush()->SetColor(colour);
            box->Canvas()->FillRect(box->ClientRect());
        }));
    };
    fill(red, clRed);
    fill(blue, clBlue);
    // The panels overlap from (120, 30) to (150, 60); (130, 40) falls in both, so the widget found
    // there is the one on top.
    auto* panel = Add<TPanel>(Form, 100, 10, 50, 50);
    auto* other = Add<TPanel>(Form, 120, 30, 50, 50);
    Form->Show();
    EXPECT_EQ(Rgb(Form->GrabImage(), 40, 40), 0x0000FFu); // the later child on top
    red->BringToFront();
    EXPECT_EQ(Form->Controls(Form->ControlCount() - 1), red);
    EXPECT_EQ(Rgb(Form->GrabImage(), 40, 40), 0xFF0000u);
    red->SendToBack();
    EXPECT_EQ(Form->Controls(0), red);
    EXPECT_EQ(Rgb(Form->GrabImage(), 40, 40), 0x0000FFu);
    // Windowed children reorder their widgets too.
    panel->BringToFront();
    EXPECT_EQ(Form->Widget()->childAt(130, 40), panel->Widget());
    panel->SendToBack();
    EXPECT_EQ(Form->Widget()->childAt(130, 40), other->Widget());
}

using TRepaintTest = TWinControlFixture;

TEST_F(TRepaintTest, InvalidatePaintsLaterUpdateAndRepaintAtOnce)
{
    auto* box = Add<TPaintBox>(Form, 10, 10, 40, 40);
    int paints = 0;
    box->SetOnPaint(TNotifyEvent([&](TObject*) { ++paints; }));
    // Before the form is shown, Invalidate paints nothing, now or later.
    box->Invalidate(); // not shown: nothing to paint
    Form->Show();
    QCoreApplication::processEvents();
    const int shown = paints;
    box->Invalidate();
    // Invalidate only marks the box; the paint comes when events are processed.
    EXPECT_EQ(paints, shown);
    QCoreApplication::processEvents();
    EXPECT_EQ(paints, shown + 1);
    // Repaint paints at once, and so does Update after an Invalidate.
    box->Repaint();
    EXPECT_EQ(paints, shown + 2);
    box->Invalidate();
    box->Update();
    EXPECT_EQ(paints, shown + 3);
    box->Hide();
    box->Invalidate();
    QCoreApplication::processEvents();
    // A hidden box is not painted when events are processed.
    EXPECT_EQ(paints, shown + 3);
}

using TStyleTest = TWinControlFixture;

TEST_F(TStyleTest, OpaqueControlsPaintTheirBackgroundAndSetCaptionFollowsTheName)
{
    auto* label = Add<TLabel>(Form, 10, 10, 60, 20);
    label->SetAutoSize(false);
    label->SetColor(clYellow);
    Form->Show();
    EXPECT_TRUE(label->Transparent());
    EXPECT_FALSE(label->ControlStyle().Contains(csOpaque));
    // (65, 25) is inside the 60 x 20 label; while it is transparent, its yellow is not painted and
    // the form's white shows.
    EXPECT_EQ(Rgb(Form->GrabImage(), 65, 25), 0xFFFFFFu);
    label->SetTransparent(false);
    EXPECT_TRUE(label->ControlStyle().Contains(csOpaque));
    EXPECT_EQ(Rgb(Form->GrabImage(), 65, 25), 0xFFFF00u);

    // A panel's caption is its name until set otherwise; a label's is not.
    auto* panel = new TPanel(Form);
    EXPECT_TRUE(panel->ControlStyle().Contains(csSetCaption));
    panel->SetName(QStringLiteral("Panel1"));
    EXPECT_EQ(panel->Caption(), QStringLiteral("Panel1"));
    // While its caption has not been set, the panel's caption follows each rename.
    panel->SetName(QStringLiteral("Totals"));
    EXPECT_EQ(panel->Caption(), QStringLiteral("Totals"));
    panel->SetCaption(QStringLiteral("Sums"));
    panel->SetName(QStringLiteral("Other"));
    // Once set by code, the caption no longer follows the name.
    EXPECT_EQ(panel->Caption(), QStringLiteral("Sums"));
    label->SetCaption(QString());
    label->SetName(QStringLiteral("Label1"));
    // With its caption emptied, the label takes its new name as caption as well.
    EXPECT_EQ(label->Caption(), QStringLiteral("Label1"));
}

using TCustomAlignTest = TWinControlFixture;

TEST_F(TCustomAlignTest, CustomAlignedControlsKeepTheirBounds)
{
    auto* top = Add<TPanel>(Form, 0, 0, 50, 30);
    top->SetAlign(alTop);
    auto* custom = Add<TPanel>(Form, 20, 5, 40, 40);
    custom->SetAlign(alCustom);
    auto* client = Add<TPanel>(Form, 0, 0, 10, 10);
    client->SetAlign(alClient);
    Form->Realign();
    // Top-aligned takes the full width at its height of 30 and client-aligned takes the rest below
    // it, while the custom-aligned panel keeps its (20, 5, 40, 40) bounds.
    EXPECT_EQ(top->BoundsRect(), Rect(0, 0, Form->ClientWidth(), 30));
    EXPECT_EQ(client->BoundsRect(), Rect(0, 30, Form->ClientWidth(), Form->ClientHeight()));
    EXPECT_EQ(custom->BoundsRect(), Rect(20, 5, 60, 45));
}

using TFocusTest = TWinControlFixture;

TEST_F(TFocusTest, OnlyShownEnabledVisibleControlsTakeTheFocus)
{
    auto* panel = Add<TPanel>(Form, 0, 0, 100, 100);
    auto* edit = Add<TEdit>(panel, 5, 5, 60, 20);
    EXPECT_FALSE(edit->CanFocus()); // the form is not shown
    Form->Show();
    EXPECT_TRUE(edit->CanFocus());
    edit->SetFocus();
    EXPECT_TRUE(edit->Focused());
    // Disabling the parent panel is enough to stop the edit taking focus.
    panel->SetEnabled(false);
    EXPECT_FALSE(edit->CanFocus());
    panel->SetEnabled(true);
    edit->SetVisible(false);
    EXPECT_FALSE(edit->CanFocus());
    try {
        edit->SetFocus();
        ADD_FAILURE() << "focused an invisible control";
    } catch (const EInvalidOperation& e) {
        // SetFocus on a control that cannot take focus throws EInvalidOperation with this message.
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot focus a disabled or invisible window"));
    }
}

using TInputTest = TWinControlFixture;

TEST_F(TInputTest, MouseEventsCarryButtonAndShiftState)
{
    auto* box = Add<TPaintBox>(Form, 10, 10, 50, 50);
    std::vector<QString> log;
    // Turns a shift state into letters, so the log shows keys and held buttons together.
    auto describe = [](TShiftState s) {
        QString out;
        for (auto [item, letter] : {std::pair{ssShift, 'S'}, std::pair{ssCtrl, 'C'}, std::pair{ssLeft, 'L'},
                 std::pair{ssRight, 'R'}, std::pair{ssDouble, 'D'}})
            if (s.Contains(item))
                out += QLatin1Char(letter);
        return out;
    };
    box->SetOnMouseDown(TMouseEvent([&](TObject*, TMouseButton b, TShiftState s, int x, int y) {
        log.push_back(QStringLiteral("down %1 %2 %3,%4").arg(int(b)).arg(describe(s)).arg(x).arg(y));
    }));
    box->SetOnMouseUp(TMouseEvent([&](TObject*, TMouseButton b, TShiftState s, int x, int y) {
        log.push_back(QStringLiteral("up %1 %2 %3,%4").arg(int(b)).arg(describe(s)).arg(x).arg(y));
    }));
    box->SetOnMouseMove(TMouseMoveEvent([&](TObject*, TShiftState s, int x, int y) {
        log.push_back(QStringLiteral("move %1 %2,%3").arg(describe(s)).arg(x).arg(y));
    }));
    Form->Show();
    QTest::mousePress(Form->Widget(), Qt::RightButton, Qt::ShiftModifier, QPoint(15, 20));
    QTest::mouseRelease(Form->Widget(), Qt::RightButton, Qt::ShiftModifier, QPoint(15, 20));
    QTest::mousePress(Form->Widget(), Qt::LeftButton, Qt::ControlModifier, QPoint(30, 30));
    QTest::mouseMove(Form->Widget(), QPoint(35, 32));
    QTest::mouseRelease(Form->Widget(), Qt::LeftButton, Qt::ControlModifier, QPoint(35, 32));
    // Form points are shifted by the box's origin (10, 10), so (15, 20) arrives as (5, 10); button
    // 1 is the right, 0 the left, and the pressed button is in the state on down and move but not
    // on up.
    const std::vector<QString> expected = {
        QStringLiteral("down 1 SR 5,10"),
        QStringLiteral("up 1 S 5,10"),
        QStringLiteral("down 0 CL 20,20"),
        QStringLiteral("move L 25,22"),
        QStringLiteral("up 0 C 25,22"),
    };
    EXPECT_EQ(log, expected);
}

TEST_F(TInputTest, KeyPressReachesTheFocusedControlAfterAPreviewingForm)
{
    auto* edit = Add<TEdit>(Form, 5, 5, 100, 20);
    std::vector<QString> log;
    edit->SetOnKeyPress(TKeyPressEvent([&](TObject*, QChar& key) {
        log.push_back(QStringLiteral("edit ") + key);
        if (key == QLatin1Char('x'))
            key = QLatin1Char('y');
    }));
    Form->SetOnKeyPress(TKeyPressEvent([&](TObject*, QChar& key) {
        log.push_back(QStringLiteral("form ") + key);
        if (key == QLatin1Char('q'))
            key = QChar();
    }));
    Form->Show();
    edit->SetFocus();
    QTest::keyClicks(edit->Widget(), QStringLiteral("ax"));
    // Without key preview the form's handler is not called.
    EXPECT_EQ(log, (std::vector<QString>{QStringLiteral("edit a"), QStringLiteral("edit x")}));
    // The edit types the key its handler leaves in key, so "x" comes out as "y".
    EXPECT_EQ(edit->Text(), QStringLiteral("ay")); // the handler's changed key is typed
    log.clear();
    Form->SetKeyPreview(true);
    QTest::keyClicks(edit->Widget(), QStringLiteral("bq"));
    EXPECT_EQ(
        log, (std::vector<QString>{QStringLiteral("form b"), QStringLiteral("edit b"), QStringLiteral("form q")}));
    EXPECT_EQ(edit->Text(), QStringLiteral("ayb")); // a key the form cleared is dropped
}

using TManualDragTest = TWinControlFixture;

TEST_F(TManualDragTest, ManualDragStartsOnlyFromCode)
{
    auto* source = Add<TPaintBox>(Form, 10, 10, 20, 20);
    // Manual drag mode is the default, so a plain press starts no drag.
    EXPECT_EQ(source->DragMode(), dmManual);
    Form->Show();
    QTest::mousePress(Form->Widget(), Qt::LeftButton, {}, QPoint(15, 15));
    EXPECT_FALSE(source->Dragging());
    QTest::mouseRelease(Form->Widget(), Qt::LeftButton, {}, QPoint(15, 15));
    source->SetOnMouseDown(
        TMouseEvent([&](TObject*, TMouseButton, TShiftState, int, int) { source->BeginDrag(true); }));
    QTest::mousePress(Form->Widget(), Qt::LeftButton, {}, QPoint(15, 15));
    EXPECT_TRUE(source->Dragging());
    // EndDrag is static and ends the current drag; false is passed as its argument.
    TControl::EndDrag(false);
    EXPECT_FALSE(source->Dragging());
}

using TControlAtPosTest = TWinControlFixture;

// What the form shows is what is hit: a hidden control is passed over, unless it is
// designed (and its style does not hide it at design time).
TEST_F(TControlAtPosTest, HiddenControlsAreHitOnlyWhileDesigned)
{
    struct Case {
        const char* name;
        bool visible;
        bool designing;
        bool noDesignVisible;
        bool hit;
    } cases[] = {
        {"shown", true, false, false, true},
        {"hidden", false, false, false, false},
        {"hidden, designed", false, true, false, true},
        {"hidden, designed, not shown at design time", false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh panel for each case, destroyed at the end of it, so cases do not affect each
        // other.
        auto* panel = Add<TPanel>(Form, 10, 10, 50, 50);
        panel->SetVisible(c.visible);
        if (c.noDesignVisible) {
            TControlStyle style = panel->ControlStyle();
            style.Include(csNoDesignVisible);
            panel->SetControlStyle(style);
        }
        panel->SetDesigning(c.designing);
        // (20, 20) lies inside the panel's 10..60 square, so only its visibility and design state
        // decide the hit.
        EXPECT_EQ(Form->ControlAtPos(Point(20, 20), false) == panel, c.hit);
        DestroyObject(panel);
    }
}

} // namespace
