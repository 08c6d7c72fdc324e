/*
 * Tests drawing on a control's canvas outside its paint handler. Such drawing shows at once and
 * lasts until that area is painted again. A graphic control draws on its parent's surface, clipped
 * to its own bounds, and hidden controls can still measure text. Pixels are read back by grabbing
 * the control's image.
 */
#include "platform/app/Screen.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/controls/StdCtrls.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// A control with a cross-hair drawn outside painting, the way a ruler follows the
// mouse: the old strip is invalidated, the new one drawn at once.
class THairControl : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    int Hair = -1;
    int Paints = 0;
    // Invalidates the old one-pixel column before drawing the new one, so only the old column gets
    // repainted gray. Hair starts at -1, so the first move invalidates nothing.
    void MoveHair(int x)
    {
        if (Hair >= 0)
            InvalidateRect(Rect(Hair, 0, Hair + 1, Height()));
        Hair = x;
        Canvas()->Brush()->SetColor(clWhite);
        Canvas()->Brush()->SetStyle(bsSolid);
        Canvas()->FillRect(Rect(x, 0, x + 1, Height()));
    }

protected:
    // Fills the whole client area gray and counts each call, so tests can tell a repaint from
    // drawing done outside painting.
    void Paint() override
    {
        ++Paints;
        Canvas()->Brush()->SetColor(clGray);
        Canvas()->FillRect(ClientRect());
    }
};

struct TControlCanvasTest : ::testing::Test {
    // Each test gets an unowned 200 x 100 form, destroyed in TearDown along with the controls it
    // owns.
    void SetUp() override
    {
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 200, 100);
    }
    void TearDown() override { DestroyObject(Form); }
    TForm* Form = nullptr;
};

// Masks off the alpha byte so the grabbed pixel compares against plain RGB constants such as
// kGray.
QRgb At(TWinControl* control, int x, int y) { return control->GrabImage().pixel(x, y) & 0xFFFFFF; }

constexpr QRgb kGray = 0x808080;
constexpr QRgb kWhite = 0xFFFFFF;

TEST_F(TControlCanvasTest, DrawingOutsidePaintingShowsUntilThatPartIsPaintedAgain)
{
    auto* hair = new THairControl(Form);
    hair->SetParent(Form);
    hair->SetBounds(10, 10, 100, 20);
    Form->Show();
    ASSERT_EQ(At(hair, 20, 5), kGray);

    hair->MoveHair(20);
    EXPECT_EQ(At(hair, 20, 5), kWhite);
    // Paints is sampled here so the next move can be shown to cost exactly one repaint, the one
    // for the invalidated old column.
    const int paints = hair->Paints;
    hair->MoveHair(30);
    // Only the old strip is painted again; the new one stays as drawn.
    EXPECT_EQ(At(hair, 20, 5), kGray);
    EXPECT_EQ(At(hair, 30, 5), kWhite);
    EXPECT_EQ(hair->Paints, paints + 1);
    // Invalidating the whole control repaints over the drawn column, so column 30 turns gray
    // again.
    hair->Invalidate();
    EXPECT_EQ(At(hair, 30, 5), kGray);
}

TEST_F(TControlCanvasTest, GraphicControlsDrawOnTheirParentsSurfaceWithinTheirBounds)
{
    auto* box = new TPaintBox(Form);
    box->SetParent(Form);
    box->SetBounds(40, 30, 20, 20);
    box->SetOnPaint(TNotifyEvent([box](TObject*) {
        box->Canvas()->Brush()->SetColor(clRed);
        box->Canvas()->FillRect(box->ClientRect());
    }));
    Form->Show();
    ASSERT_EQ(At(Form, 45, 35), 0xFF0000u);
    box->Canvas()->Brush()->SetColor(clBlue);
    box->Canvas()->FillRect(Rect(-50, -50, 5, 5)); // clipped to the box
    EXPECT_EQ(At(Form, 42, 32), 0x0000FFu);
    // Form point (35, 25) lies left of and above the box at (40, 30), so the fill there was
    // clipped away and the pixel must equal the form's own background sampled at (5, 5).
    EXPECT_EQ(At(Form, 35, 25), Form->GrabImage().pixel(5, 5) & 0xFFFFFF);
    // Form point (50, 40) is box point (10, 10), outside the 5 x 5 blue fill, so the red painted
    // by OnPaint remains.
    EXPECT_EQ(At(Form, 50, 40), 0xFF0000u);
    box->Invalidate();
    EXPECT_EQ(At(Form, 42, 32), 0xFF0000u);
}

TEST_F(TControlCanvasTest, HiddenControlsAndFormsMeasureTextOutsidePainting)
{
    auto* label = new TLabel(Form);
    label->SetParent(Form);
    TCanvas* canvas = label->Canvas();
    canvas->Font()->SetName(QStringLiteral("Liberation Sans"));
    canvas->Font()->SetSize(10);
    const int small = canvas->TextWidth(QStringLiteral("Measure me"));
    canvas->Font()->SetSize(20);
    const int large = canvas->TextWidth(QStringLiteral("Measure me"));
    EXPECT_GT(small, 0);
    // Doubling the point size must more than grow the width by half, for example 60 pixels to over
    // 90.
    EXPECT_GT(large, small * 3 / 2);
    // Drawing on what is never shown is harmless.
    canvas->TextOut(0, 0, QStringLiteral("nowhere"));
    // The form copies the label's font and is set back to size 10, so its width must match the
    // label's small measurement before the form is ever shown.
    Form->Canvas()->Font()->Assign(canvas->Font());
    Form->Canvas()->Font()->SetSize(10);
    EXPECT_EQ(Form->Canvas()->TextWidth(QStringLiteral("Measure me")), small);
    // Freeing a control with a context of its own leaves nothing behind.
    DestroyObject(label);
    // After freeing the label and the control canvases, the shown form's canvas must still measure
    // text.
    FreeControlCanvases();
    Form->Show();
    EXPECT_GT(Form->Canvas()->TextHeight(QStringLiteral("X")), 0);
}

} // namespace
