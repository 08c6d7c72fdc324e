#include "platform/controls/Buttons.h"

#include "platform/classes/PropertyBuilder.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/graphics/Bitmap.h"
#include "platform/rtl/Exceptions.h"

KEM_CLASS_IMPL(TSpeedButton)
{
    p.Boolean("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp).Default(false);
    p.Integer("GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex).Default(0);
    p.Boolean("Down", &TSpeedButton::Down, &TSpeedButton::SetDown).Default(false);
    p.String("Caption", &TSpeedButton::Caption, &TSpeedButton::SetCaption).Default("");
    p.Boolean("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat).Default(false);
    p.Object("Glyph", &TSpeedButton::Glyph, &TSpeedButton::SetGlyph);
    p.Integer("Margin", &TSpeedButton::Margin, &TSpeedButton::SetMargin).Default(-1);
    p.Integer("NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs).Default(1);
    p.Boolean("ParentColor", &TSpeedButton::ParentColor, &TSpeedButton::SetParentColor).Default(true);
}

TSpeedButton::TSpeedButton(TComponent* owner)
    : TGraphicControl(owner), FGlyph(std::make_unique<TBitmap>())
{
    SetControlStyle(TControlStyle{csCaptureMouse, csDoubleClicks});
    SetColor(clBtnFace);
    SetParentColor(true);
    SetBounds(0, 0, 23, 22);
}

TSpeedButton::~TSpeedButton() = default;

template <class F>
void TSpeedButton::ForGroup(F&& f) const
{
    if (FGroupIndex == 0 || !Parent())
        return;
    for (int i = 0; i < Parent()->ControlCount(); ++i)
        if (auto* other = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
            other && other != this && other->FGroupIndex == FGroupIndex)
            f(*other);
}

void TSpeedButton::SetGlyph(const TBitmap* glyph)
{
    if (glyph)
        FGlyph->Assign(glyph);
    else
        FGlyph->SetSize(0, 0);
    Invalidate();
}

void TSpeedButton::SetNumGlyphs(int value)
{
    if (value < 1 || value > 4)
        throw EInvalidArgument(QStringLiteral("NumGlyphs must be 1 to 4, not %1").arg(value));
    FNumGlyphs = value;
    Invalidate();
}

void TSpeedButton::SetGroupIndex(int value)
{
    FGroupIndex = value;
    if (value == 0)
        FDown = false;
    Invalidate();
}

void TSpeedButton::SetDown(bool value)
{
    if (FGroupIndex == 0 && !ComponentState().Contains(csLoading))
        value = false;
    if (value == FDown)
        return;
    if (FDown && !value && !FAllowAllUp && !ComponentState().Contains(csLoading))
        return;
    FDown = value;
    if (value)
        ForGroup([](TSpeedButton& other) {
            if (other.FDown) {
                other.FDown = false;
                other.Invalidate();
            }
        });
    Invalidate();
}

void TSpeedButton::SetAllowAllUp(bool value)
{
    FAllowAllUp = value;
    ForGroup([value](TSpeedButton& other) { other.FAllowAllUp = value; });
}

void TSpeedButton::SetFlat(bool value)
{
    FFlat = value;
    Invalidate();
}

void TSpeedButton::SetMargin(int value)
{
    FMargin = std::max(value, -1);
    Invalidate();
}

void TSpeedButton::Loaded()
{
    TGraphicControl::Loaded();
    // Read before its GroupIndex, Down may need taking back; one down per group.
    if (FGroupIndex == 0)
        FDown = false;
    else if (FDown)
        ForGroup([](TSpeedButton& other) {
            if (!other.ComponentState().Contains(csLoading))
                other.FDown = false;
        });
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == mbLeft && Enabled()) {
        FPressed = true;
        Invalidate();
    }
    TGraphicControl::MouseDown(button, shift, x, y);
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == mbLeft && FPressed) {
        FPressed = false;
        Invalidate();
        if (x >= 0 && y >= 0 && x < Width() && y < Height() && Enabled()) {
            TGraphicControl::MouseUp(button, shift, x, y);
            Click();
            return;
        }
    }
    TGraphicControl::MouseUp(button, shift, x, y);
}

void TSpeedButton::Click()
{
    if (FGroupIndex != 0)
        SetDown(!FDown);
    TGraphicControl::Click();
}

int TSpeedButton::GlyphIndex() const
{
    int index = 0;
    if (!Enabled())
        index = 1;
    else if (FPressed)
        index = 2;
    else if (FDown)
        index = 3;
    return index < FNumGlyphs ? index : 0;
}

void TSpeedButton::Paint()
{
    TCanvas& canvas = *Canvas();
    TRect rect = ClientRect();
    canvas.Brush()->SetColor(Color());
    canvas.Brush()->SetStyle(bsSolid);
    canvas.FillRect(rect);
    const bool sunken = FPressed || FDown;
    if (!FFlat || sunken)
        Frame3D(canvas, rect, sunken ? clBtnShadow : clBtnHighlight, sunken ? clBtnHighlight : clBtnShadow, 1);
    const int offset = sunken ? 1 : 0;

    const int glyphWidth = FGlyph->Empty() ? 0 : FGlyph->Width() / FNumGlyphs;
    const int glyphHeight = FGlyph->Empty() ? 0 : FGlyph->Height();
    canvas.Font()->Assign(Font());
    const QString caption = WithoutAccelerator(Caption());
    const TSize text = caption.isEmpty() ? TSize{0, 0} : canvas.TextExtent(caption);
    const int spacing = glyphWidth > 0 && text.cx > 0 ? 4 : 0;
    const int total = glyphWidth + spacing + text.cx;
    int x = FMargin >= 0 ? FMargin : (Width() - total) / 2;
    x += offset;
    if (glyphWidth > 0) {
        TBitmap part;
        part.SetImage(FGlyph->Image().copy(GlyphIndex() * glyphWidth, 0, glyphWidth, glyphHeight));
        const int y = (Height() - glyphHeight) / 2 + offset;
        canvas.Draw(x, y, &part);
        x += glyphWidth + spacing;
    }
    if (text.cx > 0) {
        canvas.Brush()->SetStyle(bsClear);
        if (!Enabled())
            canvas.Font()->SetColor(clGrayText);
        canvas.TextOut(x, (Height() - text.cy) / 2 + offset, caption);
    }
}
