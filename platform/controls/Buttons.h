// Speed buttons with glyphs.
#pragma once

#include "platform/controls/Controls.h"

#include <memory>

class QImage;
class TBitmap;

// A tool button painted on its parent. Its glyph holds NumGlyphs images side by side:
// up, disabled, pressed and down (missing ones fall back to the up image; a disabled
// button without a disabled image shows the up image greyed). The colour of the
// glyph's lower-left pixel is transparent. In the caption "&x" underlines x and "&&"
// is one '&'. Buttons of one parent with the same non-zero GroupIndex stay down one at
// a time; AllowAllUp lets the down one be raised again. A click on a grouped button
// puts it down.
class TSpeedButton : public TGraphicControl {
    KEM_CLASS(TSpeedButton, TGraphicControl)
public:
    explicit TSpeedButton(TComponent* owner);
    ~TSpeedButton() override;

    TBitmap* Glyph() const { return FGlyph.get(); }
    // Copies the bitmap (null empties the glyph).
    void SetGlyph(const TBitmap* glyph);
    int NumGlyphs() const { return FNumGlyphs; }
    // Raises EInvalidArgument outside 1..4.
    void SetNumGlyphs(int value);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int value);
    bool Down() const { return FDown; }
    // Only a grouped button goes down; raising the down button of a group needs
    // AllowAllUp. Putting one down raises the others of its group. No OnClick.
    void SetDown(bool value);
    bool AllowAllUp() const { return FAllowAllUp; }
    // Shared by the whole group.
    void SetAllowAllUp(bool value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool value);
    // Pixels between the inside of the frame and the glyph; -1 centres glyph and
    // caption.
    int Margin() const { return FMargin; }
    void SetMargin(int value);

    void Click() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void Loaded() override;

    // The glyph image shown now: 0 up, 1 disabled, 2 pressed, 3 down.
    int GlyphIndex() const;

protected:
    void Paint() override;

private:
    // The image of GlyphIndex with the glyph's transparent colour (its lower-left
    // pixel) turned into the button's face colour; greyed when disabled without an
    // image of its own.
    QImage GlyphImage() const;
    void GlyphChanged(TObject*);
    // The other buttons of the group on the same parent.
    template <class F>
    void ForGroup(F&& f) const;

    std::unique_ptr<TBitmap> FGlyph;
    int FNumGlyphs = 1;
    int FGroupIndex = 0;
    bool FDown = false;
    bool FAllowAllUp = false;
    bool FFlat = false;
    int FMargin = -1;
    bool FPressed = false;
};
