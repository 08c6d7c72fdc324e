// Speed buttons with glyphs.
#include "platform/controls/Buttons.h"

#include "platform/classes/PropertyBuilder.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/graphics/Bitmap.h"
#include "platform/rtl/Exceptions.h"

#include <QImage>

#include <algorithm>

namespace {

QRgb RgbOf(TColor colour)
{
    // The low byte of the colour is taken as red, the next as green and the third as blue, then
    // repacked in Qt's order.
    const std::uint32_t rgb = ColorToRGB(colour);
    return qRgb(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

} // namespace

KEM_CLASS_IMPL(TSpeedButton)
{
    // Registers the published properties; the defaults match the constructor and fields
    // (ParentColor true, NumGlyphs 1, Margin -1 for centred) so those values count as default.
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

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner), FGlyph(std::make_unique<TBitmap>())
{
    // The button owns its glyph, and any change to the glyph repaints the button.
    FGlyph->SetOnChange(TNotifyEvent(this, &TSpeedButton::GlyphChanged));
    SetControlStyle(TControlStyle{csCaptureMouse, csDoubleClicks});
    SetColor(clBtnFace);
    SetParentColor(true);
    SetBounds(0, 0, 23, 22);
}

// Detaches the handler so the glyph holds nothing that points back at the button while the button
// is torn down.
TSpeedButton::~TSpeedButton() { FGlyph->SetOnChange({}); }

void TSpeedButton::GlyphChanged(TObject*) { Invalidate(); }

template <class F>
void TSpeedButton::ForGroup(F&& f) const
{
    // A GroupIndex of 0 means the button is in no group, and an unparented button has no siblings.
    // Every other control of the same parent with the same nonzero index is visited.
    if (FGroupIndex == 0 || !Parent())
        return;
    for (int i = 0; i < Parent()->ControlCount(); ++i)
        if (auto* other = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
            other && other != this && other->FGroupIndex == FGroupIndex)
            f(*other);
}

void TSpeedButton::SetGlyph(const TBitmap* glyph)
{
    // Assign copies the given bitmap; null empties the owned bitmap rather than replacing it.
    if (glyph)
        FGlyph->Assign(glyph);
    else
        FGlyph->SetSize(0, 0);
}

void TSpeedButton::SetNumGlyphs(int value)
{
    // The range matches the four cells that GlyphIndex chooses from.
    if (value < 1 || value > 4)
        throw EInvalidArgument(QStringLiteral("NumGlyphs must be 1 to 4, not %1").arg(value));
    FNumGlyphs = value;
    Invalidate();
}

void TSpeedButton::SetGroupIndex(int value)
{
    FGroupIndex = value;
    // Leaving every group also releases the button.
    if (value == 0)
        FDown = false;
    Invalidate();
}

void TSpeedButton::SetDown(bool value)
{
    // Outside a group a button cannot stay down, except while loading, when GroupIndex may not
    // have been read yet; Loaded settles it afterwards.
    if (FGroupIndex == 0 && !ComponentState().Contains(csLoading))
        value = false;
    if (value == FDown)
        return;
    // Unless AllowAllUp is set, the down button of a group cannot be raised by itself; only
    // another button going down raises it. A click on the down button gets here and returns.
    if (FDown && !value && !FAllowAllUp && !ComponentState().Contains(csLoading))
        return;
    FDown = value;
    // Going down raises every other down button in the group and repaints each one.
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
    // The setting is copied to the whole group so all its members agree.
    ForGroup([value](TSpeedButton& other) { other.FAllowAllUp = value; });
}

void TSpeedButton::SetFlat(bool value)
{
    FFlat = value;
    Invalidate();
}

void TSpeedButton::SetMargin(int value)
{
    // Values below -1 are clamped to -1, which means centred.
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
            // Siblings that are still loading are left alone; each one runs this itself once
            // loaded, so the button loaded last keeps Down.
            if (!other.ComponentState().Contains(csLoading))
                other.FDown = false;
        });
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == mbLeft && Enabled()) {
        // Only a left press on an enabled button is tracked, so it paints sunken until release.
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
        // Click fires only when the press is released inside the client area of an enabled button;
        // the base MouseUp still runs exactly once on every path.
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
    // In a group a click toggles Down, though SetDown may refuse to raise the button.
    if (FGroupIndex != 0)
        SetDown(!FDown);
    TGraphicControl::Click();
}

// Cell 0 is up, 1 disabled, 2 pressed, 3 down. A cell beyond NumGlyphs falls back to 0: with
// NumGlyphs 2, a down button shows cell 0.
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
    const TRect bounds = ClientRect();
    canvas.Brush()->SetColor(Color());
    canvas.Brush()->SetStyle(bsSolid);
    canvas.FillRect(bounds);
    // A disabled button shows raised whatever its Down.
    const bool sunken = Enabled() && (FPressed || FDown);
    // A flat button draws its frame only while sunken.
    if (!FFlat || sunken) {
        TRect frame = bounds;
        Frame3D(canvas, frame, sunken ? clBtnShadow : clBtnHighlight, sunken ? clBtnHighlight : clBtnShadow, 1);
    }
    // The area inside the one-pixel frame.
    const TRect inner = Rect(bounds.left + 1, bounds.top + 1, bounds.right - 1, bounds.bottom - 1);
    // Contents shift one pixel right and down while sunken.
    const int offset = sunken ? 1 : 0;

    // The glyph strip is split into NumGlyphs cells of equal width.
    const int glyphWidth = FGlyph->Empty() ? 0 : FGlyph->Width() / FNumGlyphs;
    const int glyphHeight = FGlyph->Empty() ? 0 : FGlyph->Height();
    canvas.Font()->Assign(Font());
    const QString caption = Caption();
    HDC dc = canvas.Handle();
    TSize text{0, 0};
    if (!caption.isEmpty()) {
        canvas.TextExtent(caption); // selects the font into the context
        TRect measured = Rect(0, 0, 0, 0);
        // DT_CALCRECT measures the caption without drawing it.
        DrawTextW(dc, reinterpret_cast<LPCWSTR>(caption.utf16()), int(caption.size()), &measured,
            DT_CALCRECT | DT_SINGLELINE);
        text = {RectWidth(measured), RectHeight(measured)};
    }
    // The 4-pixel gap appears only when there is both a glyph and a caption.
    const int spacing = glyphWidth > 0 && text.cx > 0 ? 4 : 0;
    const int total = glyphWidth + spacing + text.cx;
    // Margin -1 centres the glyph-plus-caption block; for example, an inner width of 21 with a
    // 16-pixel glyph and no caption gives x = inner.left + 2.
    int x = inner.left + (FMargin >= 0 ? FMargin : (RectWidth(inner) - total) / 2) + offset;
    if (glyphWidth > 0) {
        // The +1 rounds the centring down the odd pixel: an inner height of 20 with a 15-pixel
        // glyph gives top offset (20 - 15 + 1) / 2 = 3.
        const int y = inner.top + (RectHeight(inner) - glyphHeight + 1) / 2 + offset;
        // Only what lies inside the frame.
        const TRect shown = Rect(std::max(x, inner.left), std::max(y, inner.top), std::min(x + glyphWidth, inner.right),
            std::min(y + glyphHeight, inner.bottom));
        if (shown.right > shown.left && shown.bottom > shown.top) {
            const QImage image = GlyphImage();
            TBitmap part;
            // Copies only the visible part of the cell, offset from the glyph's own origin.
            part.SetImage(image.copy(shown.left - x, shown.top - y, RectWidth(shown), RectHeight(shown)));
            canvas.Draw(shown.left, shown.top, &part);
        }
        // The caption starts after the glyph and the gap.
        x += glyphWidth + spacing;
    }
    if (text.cx > 0) {
        const int y = inner.top + (RectHeight(inner) - text.cy + 1) / 2 + offset;
        // A clear brush leaves the face colour behind the caption.
        canvas.Brush()->SetStyle(bsClear);
        auto drawCaption = [&](int dx, TColor colour) {
            canvas.Font()->SetColor(colour);
            canvas.TextExtent(caption); // selects the font in its new colour
            SetBkMode(dc, TRANSPARENT);
            TRect at = Rect(x + dx, y + dx, x + dx + text.cx, y + dx + text.cy);
            DrawTextW(
                dc, reinterpret_cast<LPCWSTR>(caption.utf16()), int(caption.size()), &at, DT_SINGLELINE | DT_NOCLIP);
        };
        if (Enabled()) {
            drawCaption(0, Font()->Color());
        } else {
            // A disabled caption is drawn in highlight one pixel down and right, then in shadow on
            // top, which gives an engraved look.
            drawCaption(1, clBtnHighlight);
            drawCaption(0, clBtnShadow);
        }
    }
}

QImage TSpeedButton::GlyphImage() const
{
    const QImage glyph = FGlyph->Image();
    const int width = glyph.width() / FNumGlyphs;
    const int height = glyph.height();
    // The bottom-left pixel sets the transparent colour; alpha is masked off so only RGB is
    // compared.
    const QRgb transparent = glyph.pixel(0, height - 1) & 0xFFFFFF;
    const QRgb face = RgbOf(Color());
    const int index = GlyphIndex();
    // Converting to RGB32 lets each scan line be treated as an array of QRgb below.
    QImage part = glyph.copy(index * width, 0, width, height).convertToFormat(QImage::Format_RGB32);
    // Disabled with index 0 means there is no disabled cell (NumGlyphs below 2), so one is made
    // from the up cell.
    if (!Enabled() && index == 0) {
        // No disabled image: the glyph's shape embossed, a highlight one pixel down
        // and right under a shadow. White pixels are no part of the shape.
        QImage greyed(width, height, QImage::Format_RGB32);
        greyed.fill(face);
        auto shape = [&](int x, int y) {
            const QRgb p = part.pixel(x, y) & 0xFFFFFF;
            return p != transparent && p != 0xFFFFFF;
        };
        const QRgb highlight = RgbOf(clBtnHighlight);
        const QRgb shadow = RgbOf(clBtnShadow);
        // The loops stop one short so that x + 1 and y + 1 stay inside the image.
        for (int y = 0; y + 1 < height; ++y)
            for (int x = 0; x + 1 < width; ++x)
                if (shape(x, y))
                    greyed.setPixel(x + 1, y + 1, highlight);
        // The shadow pass runs second so it overwrites the highlight wherever the two overlap.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (shape(x, y))
                    greyed.setPixel(x, y, shadow);
        return greyed;
    }
    // Normal path: pixels in the transparent colour take the button's face colour.
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(part.scanLine(y));
        for (int x = 0; x < width; ++x)
            if ((line[x] & 0xFFFFFF) == transparent)
                line[x] = face;
    }
    return part;
}
