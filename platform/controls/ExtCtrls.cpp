// Panels, paint boxes, images and bevels.
#include "platform/controls/ExtCtrls.h"

#include "platform/classes/PropertyBuilder.h"
#include "platform/graphics/Picture.h"
#include "platform/rtl/Exceptions.h"

// Each pass draws the top and left edges in topColor and the right and bottom edges in
// bottomColor, then moves all four edges one pixel inwards. With rect (0,0,10,10) and width 1, the
// lines run on columns and rows 0 and 9, and rect leaves as (1,1,9,9). A width of 0 draws nothing
// and leaves rect as it was.
void Frame3D(TCanvas& canvas, TRect& rect, TColor topColor, TColor bottomColor, int width)
{
    canvas.Pen()->SetWidth(1);
    canvas.Pen()->SetStyle(psSolid);
    // The pen works on pixel coordinates, so right and bottom are moved onto the last pixel inside
    // the rectangle while drawing.
    rect.right -= 1;
    rect.bottom -= 1;
    for (int i = 0; i < width; ++i) {
        canvas.Pen()->SetColor(topColor);
        canvas.Polyline({Point(rect.left, rect.bottom), Point(rect.left, rect.top), Point(rect.right, rect.top)});
        canvas.Pen()->SetColor(bottomColor);
        // The bottom line ends at left - 1, one pixel past the left column, so that its end
        // reaches that column.
        canvas.Polyline(
            {Point(rect.right, rect.top), Point(rect.right, rect.bottom), Point(rect.left - 1, rect.bottom)});
        rect.left += 1;
        rect.top += 1;
        rect.right -= 1;
        rect.bottom -= 1;
    }
    // Puts back the exclusive right and bottom edges, so the caller gets rect shrunk by exactly
    // width on every side.
    rect.right += 1;
    rect.bottom += 1;
}

KEM_CLASS_IMPL(TCustomPanel)
{
    // The defaults given here agree with the field initialisers in the header and the constructor.
    p.Enum("Alignment", &TCustomPanel::Alignment, &TCustomPanel::SetAlignment).Default(taCenter);
    p.Enum("BevelInner", &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner).Default(bvNone);
    p.Enum("BevelOuter", &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter).Default(bvRaised);
    p.Integer("BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth).Default(1);
    p.Integer("BorderWidth", &TCustomPanel::BorderWidth, &TCustomPanel::SetBorderWidth).Default(0);
    p.Enum("BorderStyle", &TCustomPanel::BorderStyle, &TCustomPanel::SetBorderStyle).Default(bsNone);
    p.String("Caption", &TCustomPanel::Caption, &TCustomPanel::SetCaption).Default("");
    // Color is stored only while the panel does not take its colour from its parent.
    p.Integer("Color", &TCustomPanel::Color, &TCustomPanel::SetColor)
        .Idents(ColorIdentTable())
        .Default(clBtnFace)
        .Stored([](TCustomPanel& c) { return !c.ParentColor(); });
    p.Boolean("ParentBackground", &TCustomPanel::ParentBackground, &TCustomPanel::SetParentBackground).Default(true);
}

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner)
{
    SetControlStyle(
        {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque, csDoubleClicks, csReplicatable});
    SetColor(clBtnFace);
    SetBounds(0, 0, 185, 41);
}

void TCustomPanel::SetAlignment(TAlignment value)
{
    FAlignment = value;
    Invalidate();
}

void TCustomPanel::SetBevelInner(TPanelBevel value)
{
    FBevelInner = value;
    // The bevels change the client area computed in AdjustClientRect, so children are realigned
    // before repainting.
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelOuter(TPanelBevel value)
{
    FBevelOuter = value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelWidth(TBevelWidth value)
{
    // The check comes before the assignment, so a rejected width leaves the panel unchanged.
    if (value < 1)
        throw EInvalidArgument(QStringLiteral("Bevel width must be at least 1"));
    FBevelWidth = value;
    Realign();
    Invalidate();
}

// Each bevel that is not bvNone takes FBevelWidth from every side of the rect the base class
// gives. With both bevels set and a width of 2, the inset is 4, so a 185 by 41 rect becomes 177 by
// 33.
void TCustomPanel::AdjustClientRect(TRect& rect) const
{
    TCustomControl::AdjustClientRect(rect);
    int inset = 0;
    if (FBevelOuter != bvNone)
        inset += FBevelWidth;
    if (FBevelInner != bvNone)
        inset += FBevelWidth;
    rect.left += inset;
    rect.top += inset;
    rect.right -= inset;
    rect.bottom -= inset;
}

void TCustomPanel::Paint()
{
    TCanvas& canvas = *Canvas();
    TRect rect = ClientRect();
    auto colors = [](TPanelBevel bevel, TColor& top, TColor& bottom) {
        // A lowered bevel is dark at the top and left and light at the bottom and right; every
        // other style is drawn the other way round.
        top = bevel == bvLowered ? clBtnShadow : clBtnHighlight;
        bottom = bevel == bvLowered ? clBtnHighlight : clBtnShadow;
    };
    TColor top, bottom;
    if (FBevelOuter != bvNone) {
        colors(FBevelOuter, top, bottom);
        Frame3D(canvas, rect, top, bottom, FBevelWidth);
    }
    // The border band is drawn in the panel's own colour, so it only separates the two bevels.
    // Each Frame3D call shrinks rect, so the inner bevel lands inside the outer bevel and the
    // border.
    Frame3D(canvas, rect, Color(), Color(), BorderWidth());
    if (FBevelInner != bvNone) {
        colors(FBevelInner, top, bottom);
        Frame3D(canvas, rect, top, bottom, FBevelWidth);
    }
    canvas.Brush()->SetColor(Color());
    canvas.FillRect(rect);
    if (Caption().isEmpty())
        return;
    // A clear brush keeps the text from painting a background over the fill just made.
    canvas.Brush()->SetStyle(bsClear);
    canvas.Font()->Assign(Font());
    const TSize extent = canvas.TextExtent(Caption());
    int x = rect.left;
    // Left justification keeps rect.left. Centring in a rect 100 wide with text 40 wide gives x =
    // left + 30.
    if (FAlignment == taCenter)
        x = rect.left + (RectWidth(rect) - extent.cx) / 2;
    else if (FAlignment == taRightJustify)
        x = rect.right - extent.cx;
    // The caption is centred vertically in whatever the bevels left over, and TextRect keeps it
    // within that rect.
    canvas.TextRect(rect, x, rect.top + (RectHeight(rect) - extent.cy) / 2, Caption());
}

KEM_CLASS_IMPL(TPanel) {}

TPanel::TPanel(TComponent* owner) : TCustomPanel(owner) {}

KEM_CLASS_IMPL(TPaintBox)
{
    p.Integer("Color", &TPaintBox::Color, &TPaintBox::SetColor)
        .Idents(ColorIdentTable())
        .Default(clWindow)
        .Stored([](TPaintBox& c) { return !c.ParentColor(); });
    p.Event("OnPaint", &TPaintBox::FOnPaint);
}

TPaintBox::TPaintBox(TComponent* owner) : TGraphicControl(owner)
{
    SetControlStyle(ControlStyle() + TControlStyle{csReplicatable});
    SetBounds(0, 0, 105, 105);
}

void TPaintBox::Paint()
{
    // At design time a dashed outline is drawn, so that a paint box with no painting of its own
    // can still be seen.
    if (ComponentState().Contains(csDesigning)) {
        Canvas()->Pen()->SetStyle(psDash);
        Canvas()->Brush()->SetStyle(bsClear);
        Canvas()->Rectangle(0, 0, Width(), Height());
    }
    FOnPaint(this);
}

KEM_CLASS_IMPL(TBevel)
{
    p.Enum("Shape", &TBevel::Shape, &TBevel::SetShape).Default(bsBox);
    p.Enum("Style", &TBevel::Style, &TBevel::SetStyle).Default(bsLowered);
}

TBevel::TBevel(TComponent* owner) : TGraphicControl(owner)
{
    SetControlStyle(ControlStyle() + TControlStyle{csReplicatable});
    SetBounds(0, 0, 50, 50);
}

void TBevel::SetShape(TBevelShape value)
{
    FShape = value;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle value)
{
    FStyle = value;
    Invalidate();
}

void TBevel::Paint()
{
    TCanvas& canvas = *Canvas();
    // first colours the top or left line and second the bottom or right line. Lowered puts the
    // shadow first.
    const TColor first = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
    const TColor second = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
    const int w = Width();
    const int h = Height();
    auto line = [&canvas](TColor color, int x1, int y1, int x2, int y2) {
        canvas.Pen()->SetColor(color);
        canvas.MoveTo(x1, y1);
        canvas.LineTo(x2, y2);
    };
    TRect rect = Rect(0, 0, w, h);
    switch (FShape) {
    case bsBox: Frame3D(canvas, rect, first, second, 1); break;
    case bsFrame: {
        // The frame is two one-pixel frames offset by one pixel: the outer one in the first colour
        // and the inner one in the second, which gives an etched look.
        TRect outer = Rect(0, 0, w - 1, h - 1);
        Frame3D(canvas, outer, first, first, 1);
        TRect inner = Rect(1, 1, w, h);
        Frame3D(canvas, inner, second, second, 1);
        break;
    }
    case bsTopLine:
        line(first, 0, 0, w, 0);
        line(second, 0, 1, w, 1);
        break;
    case bsBottomLine:
        // The bottom and right lines use the last two rows or columns of the control.
        line(first, 0, h - 2, w, h - 2);
        line(second, 0, h - 1, w, h - 1);
        break;
    case bsLeftLine:
        line(first, 0, 0, 0, h);
        line(second, 1, 0, 1, h);
        break;
    case bsRightLine:
        line(first, w - 2, 0, w - 2, h);
        line(second, w - 1, 0, w - 1, h);
        break;
    case bsSpacer: break;
    }
}

// ---------------------------------------------------------------------------------

KEM_CLASS_IMPL(TImage)
{
    p.Boolean("AutoSize", &TImage::AutoSize, &TImage::SetAutoSize).Default(false);
    p.Boolean("Center", &TImage::Center, &TImage::SetCenter).Default(false);
    p.Object("Picture", &TImage::Picture, &TImage::SetPicture);
    p.Boolean("Stretch", &TImage::Stretch, &TImage::SetStretch).Default(false);
}

// The image owns its picture and hears of every change to it through PictureChanged.
TImage::TImage(TComponent* owner) : TGraphicControl(owner), FPicture(std::make_unique<TPicture>())
{
    FPicture->SetOnChange(TNotifyEvent(this, &TImage::PictureChanged));
    SetBounds(0, 0, 105, 105);
}

// The handler is cleared because the picture is destroyed after this body runs, and it must not
// call back into an image that is being torn down.
TImage::~TImage() { FPicture->SetOnChange({}); }

void TImage::SetPicture(const TPicture* picture) { FPicture->Assign(picture); }

void TImage::SetStretch(bool value)
{
    FStretch = value;
    Invalidate();
}

void TImage::SetCenter(bool value)
{
    FCenter = value;
    Invalidate();
}

void TImage::SetAutoSize(bool value)
{
    FAutoSize = value;
    // Running the change handler at once makes a newly set AutoSize resize the control to the
    // current picture.
    PictureChanged(FPicture.get());
}

void TImage::PictureChanged(TObject*)
{
    // A picture with no width or height leaves the control's size as it is.
    if (FAutoSize && FPicture->Width() > 0 && FPicture->Height() > 0)
        SetBounds(Left(), Top(), FPicture->Width(), FPicture->Height());
    Invalidate();
}

// For a 41 by 21 picture centred in a 105 by 105 control, this returns a rect at (32,42), 41 wide
// and 21 high. Stretch takes precedence over Center.
TRect TImage::DestRect() const
{
    const int w = FPicture->Width();
    const int h = FPicture->Height();
    if (w <= 0 || h <= 0)
        return Rect(0, 0, 0, 0);
    if (FStretch)
        return ClientRect();
    if (FCenter)
        return Bounds((Width() - w) / 2, (Height() - h) / 2, w, h);
    return Bounds(0, 0, w, h);
}

void TImage::Paint()
{
    TCanvas& canvas = *Canvas();
    if (ComponentState().Contains(csDesigning)) {
        canvas.Pen()->SetStyle(psDash);
        canvas.Brush()->SetStyle(bsClear);
        canvas.Rectangle(ClientRect());
    }
    // StretchDraw fills DestRect. Unless Stretch is set, that rect is exactly the picture's size,
    // so the picture is drawn at its natural size.
    if (TGraphic* graphic = FPicture->Graphic(); graphic && !graphic->Empty())
        canvas.StretchDraw(DestRect(), graphic);
}
