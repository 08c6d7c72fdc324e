// Device contexts behind HDC handles, private to the device layer.
#pragma once

#include "platform/gdi/GdiDevice.h"
#include "platform/gdi/GdiObjects_p.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRawFont>
#include <QRect>
#include <optional>
#include <vector>

// Device contexts behind HDC handles, private to the device layer.

struct TGdiState {
    int MapMode = MM_TEXT;
    POINT WindowOrg;
    POINT ViewportOrg;
    SIZE WindowExt{1, 1};
    SIZE ViewportExt{1, 1};
    UINT TextAlign = TA_LEFT | TA_TOP | TA_NOUPDATECP;
    COLORREF TextColor = RGB(0, 0, 0);
    COLORREF BkColor = RGB(255, 255, 255);
    int BkMode = OPAQUE;
    int Rop2 = R2_COPYPEN;
    int StretchMode = BLACKONWHITE;
    int PolyFillMode = ALTERNATE;
    POINT BrushOrg;
    POINT Position;
    std::optional<QRegion> Clip; // device pixels; none: the whole device
    std::shared_ptr<TGdiPen> Pen;
    std::shared_ptr<TGdiBrush> Brush;
    std::shared_ptr<TGdiFont> Font;
    std::shared_ptr<TGdiBitmap> Bitmap;
    std::shared_ptr<TGdiPalette> Palette;
};

enum class TGdiTarget { Painter, Memory, Recording };

// The painter a context keeps open while it draws: a memory context's own painter on
// its bitmap, or the caller's painter, saved once when the context first draws on it.
// What the context set on the painter stays set between calls, so that each call
// pushes only what changed; a PDF page then holds each state once, not once per call.
struct TGdiSession {
    QPainter* Painter = nullptr; // none: no session
    std::unique_ptr<QPainter> Own;
    std::shared_ptr<TGdiBitmap> Bitmap; // the bitmap painted on, kept while painted
    const void* Device = nullptr;       // what only one session may paint at a time
    QTransform Base;                    // the caller's transform
    std::optional<QRegion> OwnerClip;   // the caller's clip
    std::optional<QRegion> Clip;        // the clip now set
    std::optional<QFont> Font;          // the font now set
    // The solid pen texts are drawn with, kept so that a text in the colour of the one
    // before sets the very same pen and compares with it at no cost.
    QPen TextPen;
    // On a PDF page the texts drawn one after another in the same state go out as one
    // glyph run when something else is drawn or the state changes: the page then holds
    // one text object for each stretch of texts in one font and colour, not one for each
    // text with its colour and font set again. Each glyph keeps its own place, so lines
    // need no text object of their own.
    bool Batching = false;
    QRawFont PendingFont;
    std::vector<quint32> PendingIndexes;
    std::vector<QPointF> PendingPositions;
};

class TGdiDC {
public:
    TGdiDC(TGdiTarget target, const TGdiDeviceInfo& info);
    ~TGdiDC();
    TGdiDC(const TGdiDC&) = delete;
    TGdiDC& operator=(const TGdiDC&) = delete;

    TGdiTarget Target;
    TGdiDeviceInfo Info;
    TGdiState State;
    std::vector<TGdiState> Saved;
    QPainter* Painter = nullptr;
    TGdiPageEvents Events;
    QStringList Log;
    bool Deterministic = false;
    HDC Handle = nullptr;
    TGdiSession Session;

    bool Recording() const { return Target == TGdiTarget::Recording; }
    void Record(const QString& line) { Log.append(line); }

    // Logical to device mapping and back, rounded to whole device pixels.
    double ScaleX() const;
    double ScaleY() const;
    QPointF ToDeviceF(double x, double y) const;
    POINT ToDevice(long long x, long long y) const;
    POINT ToLogical(long long x, long long y) const;
    // The device rectangle of a logical one: normalised, right and bottom exclusive.
    QRect DeviceRect(long long left, long long top, long long right, long long bottom) const;
    int DeviceLengthX(int logical) const;
    int DeviceLengthY(int logical) const;
    int LogicalLengthX(int device) const;
    int LogicalLengthY(int device) const;

    // The image a memory context draws on; null for other targets.
    QImage* Image();
    // The device pixel bounds of the target.
    QRect Bounds();

    // Ends the painting session: a caller's painter gets back the state it had before.
    void EndSession();
    // Draws the glyphs the session holds back.
    void FlushGlyphs();
};

TGdiDC* GdiFindDC(HDC hdc);

// Painting scope of one call: draws through the context's session in the caller's
// coordinates, clipped by the context's clip region and a further device rectangle for
// this call alone. Inactive (nothing to draw on) for recording contexts and for memory
// contexts without a real bitmap. The setters change the painter only where it differs.
class TGdiPaintScope {
public:
    explicit TGdiPaintScope(TGdiDC& dc, const std::optional<QRect>& clip = std::nullopt);
    ~TGdiPaintScope();
    TGdiPaintScope(const TGdiPaintScope&) = delete;
    TGdiPaintScope& operator=(const TGdiPaintScope&) = delete;

    bool Active() const { return FPainter != nullptr; }
    // The painter to draw on directly; glyphs held back are drawn first.
    QPainter& Painter();
    // Pixel-level raster operations are possible (image targets only).
    bool HasImage() const { return FImage != nullptr; }

    void SetPen(const QPen& pen);
    // Sets a solid pen of one pixel in the colour, as texts are drawn with.
    void SetTextPen(const QColor& color);
    void SetBrush(const QBrush& brush);
    void SetFont(const QFont& font);
    void SetRenderHint(QPainter::RenderHint hint, bool on);
    // Clips to the context's clip region and a further device rectangle.
    void ClipTo(const std::optional<QRect>& clip);
    // The caller's transform, then translated and rotated (degrees, clockwise on screen).
    void SetTransform(QPointF origin = {}, double angle = 0);
    // Fills a rectangle or a path without an outline.
    void Fill(const QRect& rect, const QBrush& brush);
    void Fill(const QPainterPath& path, const QBrush& brush);
    // Draws glyphs at their places in the painter's coordinates, or holds them back
    // while the session batches texts.
    void DrawGlyphs(const QRawFont& font, const std::vector<quint32>& indexes, const std::vector<QPointF>& positions);

private:
    TGdiDC& FDC;
    QPainter* FPainter = nullptr;
    QImage* FImage = nullptr;
};

// Colours and realised drawing tools.
QColor GdiColor(COLORREF color);
// A brush as the context draws it (hatch backgrounds follow the background mode;
// monochrome patterns take the text and background colours), aligned to the brush
// origin in device pixels. Answers Qt::NoBrush for a hollow brush.
QBrush GdiRealizeBrush(const TGdiDC& dc, const TGdiBrush& brush);
// Device width of the selected pen: at least 1.
int GdiPenDeviceWidth(const TGdiDC& dc, const TGdiPen& pen);
// Applies the mix mode to the painter and answers the colour to draw with; false when
// the mix mode draws nothing (R2_NOP).
bool GdiApplyMix(TGdiDC& dc, QPainter& painter, bool hasImage, QColor& color);

// What a source rectangle stretched over a device rectangle shows on a context: the
// source pixels to draw, one column and row of them for each device pixel seen where
// the source is shrunk (under any stretch mode but HALFTONE), else each source pixel
// seen; in device order, so mirroring is done by the order.
struct TGdiSampling {
    std::vector<int> Columns; // source column of each pixel to draw
    std::vector<int> Rows;
    QRectF Target; // device pixels those cover
    QRect Visible; // device pixels drawn: within the target's bounds and clip
};
// None when nothing of dest is seen (or the context draws on nothing). flipX and flipY
// tell that the source is mirrored onto dest.
std::optional<TGdiSampling> GdiSampling(TGdiDC& dc, const QRect& dest, const QRect& from, bool flipX, bool flipY);
// The pixels of image that a sampling draws; 0 for those outside the image.
QImage GdiSampled(const QImage& image, const TGdiSampling& sampling);

// Draws image, the pixels that sampling names, over its target with a raster operation
// (pixel-exact on image targets; copies elsewhere). Under HALFTONE an image with more
// pixels than its target covers is scaled down smoothly first, so that no device holds
// more pixels of a picture than it shows. A null image (an allocation that failed)
// raises EOutOfMemory.
BOOL GdiTransferImage(TGdiDC& dc, const TGdiSampling& sampling, QImage image, DWORD rop);

// Log line helpers.
QString GdiDescribe(const TGdiObject& object);
QString GdiDescribeColor(COLORREF color);
QString GdiQuote(const QString& text);
// Numbers joined by commas, as the log lines list arguments.
QString GdiArgs(std::initializer_list<long long> values);

// MulDiv with rounding to nearest (halves away from zero); 0 when the divisor is 0.
long long GdiMulDiv(long long value, long long numerator, long long denominator);
