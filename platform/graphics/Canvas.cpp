// Drawing on a device context with a font, a pen and a brush.
#include "platform/graphics/Canvas.h"

#include "platform/classes/PropertyBuilder.h"
#include "platform/graphics/Graphic.h"

namespace {

// QString holds UTF-16, so its buffer passes as a wide string; every caller also passes the
// length.
LPCWSTR Chars(const QString& text) { return reinterpret_cast<LPCWSTR>(text.utf16()); }

} // namespace

KEM_CLASS_IMPL(TCanvas) {}

TCanvas::TCanvas()
    : FFont(std::make_unique<TFont>()),
      FPen(std::make_unique<TPen>()),
      FBrush(std::make_unique<TBrush>())
{
    // Each tool reports its changes, so the canvas can deselect it and select its new handle on
    // the next drawing.
    FFont->SetOnChange(TNotifyEvent(this, &TCanvas::FontChanged));
    FPen->SetOnChange(TNotifyEvent(this, &TCanvas::PenChanged));
    FBrush->SetOnChange(TNotifyEvent(this, &TCanvas::BrushChanged));
}

// Selects the stock objects back but never deletes the context.
TCanvas::~TCanvas() { DeselectHandles(); }

HDC TCanvas::Handle()
{
    RequiredState({csHandleValid});
    return FHandle;
}

void TCanvas::SetHandle(HDC handle)
{
    if (handle == FHandle)
        return;
    // Tools are deselected while the old context is still current; the new one starts with only
    // csHandleValid, so each tool is selected again when a drawing needs it.
    DeselectHandles();
    FHandle = handle;
    FState = handle ? TCanvasStates{csHandleValid} : TCanvasStates{};
}

void TCanvas::DeselectHandles()
{
    // Stock objects are selected back only when some tool was selected, so no tool's handle stays
    // selected in the context.
    if (FHandle && !(FState * TCanvasStates{csFontValid, csPenValid, csBrushValid}).Empty()) {
        SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
        SelectObject(FHandle, GetStockObject(BLACK_PEN));
        SelectObject(FHandle, GetStockObject(WHITE_BRUSH));
    }
    FState = FState - TCanvasStates{csFontValid, csPenValid, csBrushValid};
}

// Only the missing states are handled: TextOut with the font already selected selects just the
// brush. The context comes first because selecting a tool needs it.
void TCanvas::RequiredState(TCanvasStates state)
{
    const TCanvasStates needed = state - FState;
    if (needed.Empty())
        return;
    if (needed.Contains(csHandleValid)) {
        CreateHandle();
        // CreateHandle may leave no context, as the base version does.
        if (!FHandle)
            throw EInvalidOperation(QStringLiteral("Canvas does not allow drawing"));
        FState.Include(csHandleValid);
    }
    if (needed.Contains(csFontValid)) {
        SelectObject(FHandle, FFont->Handle());
        SetTextColor(FHandle, ColorToRGB(FFont->Color()));
        FState.Include(csFontValid);
    }
    if (needed.Contains(csPenValid)) {
        SelectObject(FHandle, FPen->Handle());
        SetROP2(FHandle, PenModeToRop2(FPen->Mode()));
        FState.Include(csPenValid);
    }
    if (needed.Contains(csBrushValid)) {
        SelectObject(FHandle, FBrush->Handle());
        // A solid brush paints the gaps of styled lines and text backgrounds in its
        // colour; any other brush leaves them open.
        SetBkColor(FHandle, ColorToRGB(FBrush->Color()));
        SetBkMode(FHandle, FBrush->Style() == bsSolid ? OPAQUE : TRANSPARENT);
        FState.Include(csBrushValid);
    }
}

// The stock font replaces the changed one, and clearing csFontValid makes the next text drawing
// select the font's current handle; the pen and brush handlers work the same way.
void TCanvas::FontChanged(TObject*)
{
    if (FState.Contains(csFontValid)) {
        FState.Exclude(csFontValid);
        SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
    }
}

void TCanvas::PenChanged(TObject*)
{
    if (FState.Contains(csPenValid)) {
        FState.Exclude(csPenValid);
        SelectObject(FHandle, GetStockObject(BLACK_PEN));
    }
}

void TCanvas::BrushChanged(TObject*)
{
    if (FState.Contains(csBrushValid)) {
        FState.Exclude(csBrushValid);
        SelectObject(FHandle, GetStockObject(WHITE_BRUSH));
    }
}

TPoint TCanvas::PenPos()
{
    RequiredState({csHandleValid});
    TPoint position;
    GetCurrentPositionEx(FHandle, &position);
    return position;
}

TRect TCanvas::ClipRect()
{
    RequiredState({csHandleValid});
    TRect rect;
    GetClipBox(FHandle, &rect);
    return rect;
}

// The font is needed to measure the text as well, so the pen position ends at x plus the text
// width.
void TCanvas::TextOut(int x, int y, const QString& text)
{
    RequiredState({csHandleValid, csFontValid, csBrushValid});
    TextOutW(FHandle, x, y, Chars(text), int(text.size()));
    MoveTo(x + TextWidth(text), y);
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const QString& text)
{
    RequiredState({csHandleValid, csFontValid, csBrushValid});
    // ETO_OPAQUE fills rect with the background colour, which selecting the brush set to its
    // colour.
    UINT options = ETO_CLIPPED;
    if (FBrush->Style() != bsClear)
        options |= ETO_OPAQUE;
    ExtTextOutW(FHandle, x, y, options, &rect, Chars(text), UINT(text.size()), nullptr);
}

TSize TCanvas::TextExtent(const QString& text)
{
    RequiredState({csHandleValid, csFontValid});
    TSize size;
    GetTextExtentPoint32W(FHandle, Chars(text), int(text.size()), &size);
    return size;
}

void TCanvas::FillRect(const TRect& rect)
{
    // Selecting the brush is needed for its background colour and mode; the fill itself passes the
    // brush handle directly.
    RequiredState({csHandleValid, csBrushValid});
    ::FillRect(FHandle, &rect, FBrush->Handle());
}

void TCanvas::FrameRect(const TRect& rect)
{
    RequiredState({csHandleValid, csBrushValid});
    ::FrameRect(FHandle, &rect, FBrush->Handle());
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::Rectangle(FHandle, x1, y1, x2, y2);
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3)
{
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::RoundRect(FHandle, x1, y1, x2, y2, x3, y3);
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::Ellipse(FHandle, x1, y1, x2, y2);
}

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::Arc(FHandle, x1, y1, x2, y2, x3, y3, x4, y4);
}

void TCanvas::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::Chord(FHandle, x1, y1, x2, y2, x3, y3, x4, y4);
}

void TCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::Pie(FHandle, x1, y1, x2, y2, x3, y3, x4, y4);
}

void TCanvas::Polygon(const std::vector<TPoint>& points)
{
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::Polygon(FHandle, points.data(), int(points.size()));
}

void TCanvas::Polyline(const std::vector<TPoint>& points)
{
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::Polyline(FHandle, points.data(), int(points.size()));
}

void TCanvas::MoveTo(int x, int y)
{
    RequiredState({csHandleValid});
    MoveToEx(FHandle, x, y, nullptr);
}

void TCanvas::LineTo(int x, int y)
{
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::LineTo(FHandle, x, y);
}

void TCanvas::Draw(int x, int y, TGraphic* graphic)
{
    if (!graphic || graphic->Empty())
        return;
    // Draws at the graphic's own size through StretchDraw.
    StretchDraw(Bounds(x, y, graphic->Width(), graphic->Height()), graphic);
}

void TCanvas::StretchDraw(const TRect& rect, TGraphic* graphic)
{
    if (!graphic || graphic->Empty())
        return;
    // The context is made before the graphic draws itself onto this canvas.
    RequiredState({csHandleValid});
    graphic->Draw(*this, rect);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect)
{
    if (!source)
        return;
    // The destination's brush is selected because raster operations such as PATCOPY and MERGECOPY
    // paint with it. Asking the source for its context lets a bitmap's canvas make its memory
    // context here; differing rectangle sizes stretch the copy.
    RequiredState({csHandleValid, csBrushValid});
    source->RequiredState({csHandleValid});
    StretchBlt(FHandle, dest.left, dest.top, RectWidth(dest), RectHeight(dest), source->FHandle, sourceRect.left,
        sourceRect.top, RectWidth(sourceRect), RectHeight(sourceRect), FCopyMode);
}

TColor TCanvas::Pixel(int x, int y)
{
    RequiredState({csHandleValid});
    return TColor(GetPixel(FHandle, x, y));
}

void TCanvas::SetPixel(int x, int y, TColor color)
{
    RequiredState({csHandleValid, csPenValid});
    ::SetPixel(FHandle, x, y, ColorToRGB(color));
}
