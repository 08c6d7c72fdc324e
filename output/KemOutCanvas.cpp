// The output job's canvas: drawing calls that the page file records.
#include "output/KemCtrl.h"
#include "output/KemFile.h"
#include "output/KemImg.h"
#include "output/KemOut.h"
#include "output/KemRtfP.h"
#include "output/KemUtilDraw.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/app/Screen.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Graphic.h"
#include "platform/graphics/Pen.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Streams.h"

KEM_CLASS_IMPL(TKemCanvas) {}

namespace {

// Selects the stock object into dc before deleting the canvas's own object, so that the
// device context never holds a deleted object.
void Release(HDC dc, HGDIOBJ& held, int stock)
{
    // A null handle does nothing at all, and a null device context skips the select and only
    // deletes.
    if (!held)
        return;
    if (dc)
        SelectObject(dc, GetStockObject(stock));
    DeleteObject(held);
    held = nullptr;
}

template <typename T>
void ReleaseTyped(HDC dc, T& held, int stock)
{
    // Release takes a generic object handle by reference, so the typed handle is copied into one
    // and cleared after.
    HGDIOBJ object = held;
    Release(dc, object, stock);
    held = nullptr;
}

} // namespace

TKemCanvas::TKemCanvas()
    : FFont(std::make_unique<TFont>()),
      FBrush(std::make_unique<TBrush>()),
      FPen(std::make_unique<TPen>())
{
    FPixelsPerInchX = Screen->PixelsPerInch();
    FPixelsPerInchY = Screen->PixelsPerInch();
    // Descriptions are taken from a fresh font, pen and brush, so the Select methods can create
    // device objects before any Set call.
    FLogFont = FFont->LogFont();
    FLogPen = FPen->LogPen();
    FLogBrush = FBrush->LogBrush();
    AttachHandlers();
}

TKemCanvas::~TKemCanvas()
{
    SetHandle(nullptr);
    DetachHandlers();
}

void TKemCanvas::AttachHandlers()
{
    FFont->SetOnChange(TNotifyEvent(this, &TKemCanvas::UpdateFont));
    FPen->SetOnChange(TNotifyEvent(this, &TKemCanvas::UpdatePen));
    FBrush->SetOnChange(TNotifyEvent(this, &TKemCanvas::UpdateBrush));
}

void TKemCanvas::DetachHandlers()
{
    FFont->SetOnChange(nullptr);
    FPen->SetOnChange(nullptr);
    FBrush->SetOnChange(nullptr);
}

bool TKemCanvas::HasTarget() const
{
    if (Drawing())
        return FHandle != nullptr;
    return Recording() && FKemOutput && FKemOutput->KemFile();
}

TKemKemFile& TKemCanvas::Recorder() const
{
    if (!FKemOutput || !FKemOutput->KemFile())
        throw EInvalidOperation(TKemOutput::SNotRecording);
    return *FKemOutput->KemFile();
}

void TKemCanvas::SetHandle(HDC value)
{
    DetachHandlers();
    // This releases from FHandle while it is still the old context, so stock objects go into the
    // context that held the canvas's own. Then the new context is stored.
    ReleaseTyped(FHandle, FSelectFont, SYSTEM_FONT);
    ReleaseTyped(FHandle, FSelectPen, BLACK_PEN);
    ReleaseTyped(FHandle, FSelectBrush, NULL_BRUSH);
    AttachHandlers();
    FHandle = value;
    // Clearing this makes the next SetFont push the font to the new target even when it compares
    // equal.
    FFontCurrent = false;
}

HFONT TKemCanvas::SelectFont()
{
    // This is created only on first use after a release. SetSelectFont(nullptr) forces the next
    // call to build one from FLogFont.
    if (!FSelectFont)
        FSelectFont = CreateFontIndirectW(&FLogFont);
    return FSelectFont;
}

void TKemCanvas::SetSelectFont(HFONT value)
{
    ReleaseTyped(FHandle, FSelectFont, SYSTEM_FONT);
    FSelectFont = value;
}

HBRUSH TKemCanvas::SelectBrush()
{
    if (!FSelectBrush)
        FSelectBrush = CreateBrushIndirect(&FLogBrush);
    return FSelectBrush;
}

void TKemCanvas::SetSelectBrush(HBRUSH value)
{
    ReleaseTyped(FHandle, FSelectBrush, NULL_BRUSH);
    FSelectBrush = value;
}

HPEN TKemCanvas::SelectPen()
{
    if (!FSelectPen)
        FSelectPen = CreatePenIndirect(&FLogPen);
    return FSelectPen;
}

void TKemCanvas::SetSelectPen(HPEN value)
{
    ReleaseTyped(FHandle, FSelectPen, BLACK_PEN);
    FSelectPen = value;
}

void TKemCanvas::SetLogFont(const LOGFONTW& value)
{
    FLogFont = value;
    // The height always comes from FFont's point size at the canvas resolution, not from value.
    // For example, size 10 at 600 dpi gives -MulDiv(10, 600, 72) = -83, and a negative height asks
    // for that character height. So SetFontAngle keeps the size.
    FLogFont.lfHeight = -MulDiv(FFont->Size(), FPixelsPerInchY, 72);
    SetSelectFont(nullptr);
    FontChanged();
}

void TKemCanvas::SetLogPen(const LOGPEN& value)
{
    FLogPen = value;
    SetSelectPen(nullptr);
}

void TKemCanvas::SetLogBrush(const LOGBRUSH& value)
{
    FLogBrush = value;
    SetSelectBrush(nullptr);
}

void TKemCanvas::SetFont(const TFont* value)
{
    // A font that differs from the held one fires OnChange, which runs UpdateFont.
    FFont->Assign(value);
    // An equal font fires no change, yet the device or page file may not have it yet
    // (nor its height at the current resolution).
    if (!FFontCurrent && HasTarget())
        UpdateFont(nullptr);
}

void TKemCanvas::SetPen(const TPen* value)
{
    // This is cleared before Assign, so it shows whether Assign itself fired UpdatePen. If it did,
    // the pen is not recorded or selected twice.
    FPenUpdated = false;
    FPen->Assign(value);
    if (FPenUpdated)
        return;
    if (Recording())
        Recorder().SetPen(FPen.get());
    else if (Drawing())
        UpdatePen(FPen.get());
}

void TKemCanvas::SetBrush(const TBrush* value)
{
    // A null value always goes to Assign. Only colour and style are compared, so a brush differing
    // only elsewhere is not assigned.
    FBrushUpdated = false;
    // Most labels hand over the brush the canvas holds: only another one is assigned.
    if (!value || value->Color() != FBrush->Color() || value->Style() != FBrush->Style())
        FBrush->Assign(value);
    if (FBrushUpdated)
        return;
    if (Recording())
        Recorder().SetBrush(FBrush.get());
    else if (Drawing())
        UpdateBrush(FBrush.get());
}

void TKemCanvas::SetFontAngle(int angle)
{
    LOGFONTW log = FLogFont;
    // The angle is in degrees and the escapement in tenths of a degree, so 45 becomes 450.
    log.lfEscapement = angle * 10;
    SetLogFont(log);
}

void TKemCanvas::UpdateFont(TObject*) { SetLogFont(FFont->LogFont()); }

void TKemCanvas::FontChanged()
{
    // This notes whether the font had anywhere to go, so SetFont later knows whether to push it
    // again. When recording with no page file, Recorder throws after this is set.
    FFontCurrent = HasTarget();
    if (Drawing()) {
        SelectObject(FHandle, SelectFont());
        ::SetTextColor(FHandle, ColorToRGB(FFont->Color()));
    } else if (Recording()) {
        Recorder().SetLogFont(FFont.get(), FLogFont);
    }
}

void TKemCanvas::UpdatePen(TObject*)
{
    // This is set first so SetPen sees that the change handler ran.
    FPenUpdated = true;
    // SetLogPen releases the old pen, selecting BLACK_PEN in its place. So SelectPen below builds
    // the pen anew from the new description.
    SetLogPen(FPen->LogPen());
    if (Drawing())
        SelectObject(FHandle, SelectPen());
    else if (Recording())
        Recorder().SetPen(FPen.get());
}

void TKemCanvas::UpdateBrush(TObject*)
{
    FBrushUpdated = true;
    SetLogBrush(FBrush->LogBrush());
    if (Drawing()) {
        SelectObject(FHandle, SelectBrush());
        ::SetBkColor(FHandle, ColorToRGB(FBrush->Color()));
        // Text and hatch backgrounds are filled only for a solid brush and are left transparent
        // otherwise.
        SetBkMode(FHandle, FBrush->Style() == bsSolid ? OPAQUE : TRANSPARENT);
    } else if (Recording()) {
        Recorder().SetBrush(FBrush.get());
    }
}

void TKemCanvas::SetTextAlign(std::uint16_t flags)
{
    if (Drawing())
        ::SetTextAlign(FHandle, flags);
    else if (Recording())
        Recorder().SetTextAlign(flags);
}

void TKemCanvas::Textout(int x, int y, const QString& text)
{
    if (Drawing()) {
        // Empty text is skipped on the device but still passed to the page file.
        if (!text.isEmpty())
            TextOutW(FHandle, x, y, reinterpret_cast<LPCWSTR>(text.utf16()), int(text.size()));
    } else if (Recording()) {
        Recorder().Textout(x, y, text);
    }
}

void TKemCanvas::MoveTo(int x, int y)
{
    if (Drawing())
        MoveToEx(FHandle, x, y, nullptr);
    else if (Recording())
        Recorder().MoveTo(x, y);
}

void TKemCanvas::LineTo(int x, int y)
{
    if (Drawing())
        ::LineTo(FHandle, x, y);
    else if (Recording())
        Recorder().LineTo(x, y);
}

void TKemCanvas::PTextOut(int x, int y, const QChar* text, int count)
{
    // This check runs for every destination, kdNoWhere included. A count of zero with text is
    // accepted.
    if (!text || count < 0)
        throw EInvalidArgument(QStringLiteral("PTextOut: no text or a negative count"));
    if (Drawing())
        TextOutW(FHandle, x, y, reinterpret_cast<LPCWSTR>(text), count);
    else if (Recording())
        Recorder().PTextout(x, y, text, count);
}

void TKemCanvas::ExtTextout(
    int x, int y, std::uint16_t options, const TRect& rect, const QChar* text, std::uint16_t count)
{
    // Null text is accepted when count is zero, so only the rectangle options take effect.
    if (!text && count > 0)
        throw EInvalidArgument(QStringLiteral("ExtTextout: no text"));
    if (Drawing())
        ExtTextOutW(FHandle, x, y, options, &rect, reinterpret_cast<LPCWSTR>(text), count, nullptr);
    else if (Recording())
        Recorder().ExtTextout(x, y, options, rect, text, count);
}

void TKemCanvas::TextRect(const TRect& rect, int x, int y, const QString& text)
{
    if (Drawing()) {
        // The text is clipped to rect, and the rect is filled with the background unless the brush
        // is clear.
        const UINT options = ETO_CLIPPED | (FBrush->Style() != bsClear ? ETO_OPAQUE : 0);
        ExtTextOutW(FHandle, x, y, options, &rect, reinterpret_cast<LPCWSTR>(text.utf16()), UINT(text.size()), nullptr);
    } else if (Recording()) {
        Recorder().TextRect(rect, x, y, text);
    }
}

void TKemCanvas::FillRect(const TRect& rect)
{
    if (Drawing())
        ::FillRect(FHandle, &rect, SelectBrush());
    else if (Recording())
        Recorder().FillRect(rect);
}

void TKemCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    if (Drawing())
        ::Rectangle(FHandle, x1, y1, x2, y2);
    else if (Recording())
        Recorder().Rectangle(x1, y1, x2, y2);
}

void TKemCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3)
{
    if (Drawing())
        ::RoundRect(FHandle, x1, y1, x2, y2, x3, y3);
    else if (Recording())
        Recorder().RoundRect(x1, y1, x2, y2, x3, y3);
}

void TKemCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    if (Drawing())
        ::Ellipse(FHandle, x1, y1, x2, y2);
    else if (Recording())
        Recorder().Ellipse(x1, y1, x2, y2);
}

void TKemCanvas::SetBkColor(std::int32_t color)
{
    if (Drawing())
        ::SetBkColor(FHandle, COLORREF(color));
    else if (Recording())
        Recorder().SetBkColor(color);
}

void TKemCanvas::GraphicColors()
{
    ::SetBkColor(FHandle, ColorToRGB(FBrush->Color()));
    ::SetTextColor(FHandle, ColorToRGB(FFont->Color()));
}

namespace {

// Null or empty inputs make Draw, StretchDraw, DrawBitmap, StretchDrawBitmap and RtfDraw return
// before reaching any destination.
bool NoGraphic(TGraphic* graphic) { return !graphic || graphic->Empty(); }

bool NoData(TStream* stream) { return !stream || stream->Size() == 0; }

} // namespace

void TKemCanvas::Draw(int x, int y, TGraphic* graphic)
{
    if (NoGraphic(graphic))
        return;
    if (Drawing()) {
        GraphicColors();
        KemDrawBitMap(FHandle, x, y, graphic);
    } else if (Recording()) {
        Recorder().Draw(x, y, graphic);
    }
}

void TKemCanvas::StretchDraw(const TRect& rect, TGraphic* graphic)
{
    if (NoGraphic(graphic))
        return;
    if (Drawing()) {
        GraphicColors();
        KemStretchDrawBitMap(FHandle, rect, graphic);
    } else if (Recording()) {
        Recorder().StretchDraw(rect, graphic);
    }
}

void TKemCanvas::ShadeRect(const TRect& rect, TKemShadePercent shade)
{
    if (Drawing())
        KemShadeRect(FHandle, rect, shade);
    else if (Recording())
        Recorder().ShadeRect(rect, shade);
}

void TKemCanvas::TextJustify(
    const TRect& rect, int x, int y, const QString& text, bool naturalWidth, const TRect& clipRect)
{
    if (Drawing())
        KemTextJustify(FHandle, rect, x, y, text, naturalWidth, clipRect);
    else if (Recording())
        Recorder().TextJustify(rect, x, y, text, naturalWidth, clipRect);
}

void TKemCanvas::DrawBitmap(int x, int y, TStream* stream)
{
    if (NoData(stream))
        return;
    if (Drawing()) {
        GraphicColors();
        TKemBitmap bitmap;
        // Rewinding reads the whole stream whatever its position. Afterwards the position is
        // wherever loading left it.
        stream->SetPosition(0);
        bitmap.LoadFromStream(*stream);
        bitmap.Draw(FHandle, x, y);
    } else if (Recording()) {
        Recorder().DrawBitmap(x, y, *stream);
    }
}

void TKemCanvas::StretchDrawBitmap(const TRect& rect, TStream* stream)
{
    if (NoData(stream))
        return;
    if (Drawing()) {
        GraphicColors();
        TKemBitmap bitmap;
        stream->SetPosition(0);
        bitmap.LoadFromStream(*stream);
        bitmap.StretchDraw(FHandle, rect);
    } else if (Recording()) {
        Recorder().StretchDrawBitmap(rect, *stream);
    }
}

void TKemCanvas::RtfDraw(const TRect& rect, TStream* stream, int startPos, int endPos, bool setDefaultFont)
{
    if (NoData(stream))
        return;
    if (Drawing()) {
        TKemRtfDraw rtf;
        rtf.SetFont(FFont.get());
        rtf.SetDefaultFont = setDefaultFont;
        rtf.SetRangeStart(startPos);
        rtf.SetRangeEnd(endPos);
        rtf.SetPixelsPerInchX(FPixelsPerInchX);
        rtf.SetPixelsPerInchY(FPixelsPerInchY);
        rtf.SetOutRect(rect);
        rtf.SetHandle(FHandle);
        stream->SetPosition(0);
        rtf.LoadFromStream(*stream);
        // Colours are set after loading, right before printing, from the current brush and font.
        GraphicColors();
        rtf.Print();
    } else if (Recording()) {
        Recorder().RtfDraw(rect, *stream, startPos, endPos, setDefaultFont);
    }
}

void TKemCanvas::DrawCheckBox(const TRect& rect, TKemCheckStyle style, TColor color, int thickness)
{
    if (Drawing())
        KemDrawCheckBox(FHandle, rect, style, color, thickness);
    else if (Recording())
        Recorder().DrawCheckBox(rect, style, color, thickness);
}

void TKemCanvas::DrawShapeType(TKemDrawType kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    if (Drawing())
        KemDrawShapeType(FHandle, kind, x1, y1, x2, y2, x3, y3, x4, y4);
    else if (Recording())
        Recorder().DrawShapeType(kind, x1, y1, x2, y2, x3, y3, x4, y4);
}

void TKemCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    DrawShapeType(dtArc, x1, y1, x2, y2, x3, y3, x4, y4);
}

void TKemCanvas::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    DrawShapeType(dtChord, x1, y1, x2, y2, x3, y3, x4, y4);
}

void TKemCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    DrawShapeType(dtPie, x1, y1, x2, y2, x3, y3, x4, y4);
}

void TKemCanvas::PolyDrawType(TKemPolyType kind, std::span<const TPoint> points)
{
    // The device gets the point count, but the page file gets one less. Four points pass 4 to the
    // device and 3 to the file.
    if (Drawing())
        KemPolyDrawType(FHandle, kind, points.data(), int(points.size()));
    else if (Recording())
        Recorder().PolyDrawType(kind, points.data(), int(points.size()) - 1);
}

void TKemCanvas::Polygon(std::span<const TPoint> points) { PolyDrawType(ptPolygon, points); }

void TKemCanvas::Polyline(std::span<const TPoint> points) { PolyDrawType(ptPolyLine, points); }

namespace {

// The barcode draws through the canvas it is given, so its bars go through the canvas's own calls
// to the device. This is used only on the Drawing path, and recording stores the parameters
// instead.
void PrintBarcode(TKemBarCode& code, TKemCanvas& canvas, int left, int top, int width, int height, int narrow, int wide,
    bool inches, bool vertical, const QString& text)
{
    code.SetNarrowWidth(narrow);
    code.SetWideWidth(wide);
    code.SetVertical(vertical);
    code.SetWidthInInches_1000(inches);
    code.SetWidth(width);
    code.SetHeight(height);
    code.Print(canvas, left, top, text);
}

} // namespace

void TKemCanvas::Print3of9Barcode(int left, int top, int width, int height, int narrowWidth, int wideWidth, bool inches,
    bool vertical, const QString& barData)
{
    if (Drawing()) {
        TKem3of9BarCode code;
        PrintBarcode(code, *this, left, top, width, height, narrowWidth, wideWidth, inches, vertical, barData);
    } else if (Recording()) {
        Recorder().Print3of9Barcode(left, top, width, height, narrowWidth, wideWidth, inches, vertical, barData);
    }
}

void TKemCanvas::Print2of5Barcode(int left, int top, int width, int height, int narrowWidth, int wideWidth, bool inches,
    bool vertical, const QString& barData)
{
    if (Drawing()) {
        TKem2of5BarCode code;
        PrintBarcode(code, *this, left, top, width, height, narrowWidth, wideWidth, inches, vertical, barData);
    } else if (Recording()) {
        Recorder().Print2of5Barcode(left, top, width, height, narrowWidth, wideWidth, inches, vertical, barData);
    }
}
