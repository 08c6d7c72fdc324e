// Making device contexts on this platform's targets.
#pragma once

#include "platform/gdi/Gdi.h"

#include <QStringList>
#include <cstddef>
#include <functional>
#include <vector>

class QImage;
class QPainter;
class QSize;

// Making device contexts on this platform's targets. Delete every context made here
// with DeleteDC.

// What GetDeviceCaps answers and how the context maps to its target.
struct TGdiDeviceInfo {
    int PixelsPerInchX = 96;        // LOGPIXELSX
    int PixelsPerInchY = 96;        // LOGPIXELSY
    int Width = 0;                  // HORZRES: printable width in device pixels
    int Height = 0;                 // VERTRES
    int PhysicalWidth = 0;          // PHYSICALWIDTH: whole sheet; 0 takes Width
    int PhysicalHeight = 0;         // PHYSICALHEIGHT; 0 takes Height
    int PhysicalOffsetX = 0;        // PHYSICALOFFSETX: printable corner on the sheet
    int PhysicalOffsetY = 0;        // PHYSICALOFFSETY
    int Technology = DT_RASDISPLAY; // TECHNOLOGY: DT_RASDISPLAY 1, DT_RASPRINTER 2...
    int BitsPerPixel = 32;          // BITSPIXEL
    int SizePalette = 0;            // SIZEPALETTE; above 0 makes a palette device (RC_PALETTE)
};

// Optional page handling of a printing context: StartPage and EndPage call these and
// answer a positive value when they return true (no handler counts as success).
struct TGdiPageEvents {
    std::function<bool()> StartPage;
    std::function<bool()> EndPage;
};

// A context drawing through a painter owned by the caller: a printer or PDF page, a
// widget during its paint, any QPaintDevice. Device pixel (0, 0) is the painter's
// origin under the transform it has when each call draws, and one device pixel is one
// painter unit (a printer's painter is therefore in device pixels; a widget's in
// widget pixels). The painter must stay active while the context draws. The context
// saves the painter when it first draws and keeps its own pen, brush, font and clip on
// it between calls; GdiReleasePainter, StartPage, EndPage and DeleteDC give the painter
// back in the state it had, and the caller changes the painter only after that. The
// caller keeps the painter alive until DeleteDC.
HDC GdiCreatePainterDC(QPainter* painter, const TGdiDeviceInfo& info, TGdiPageEvents events = {});

// Ends a context's drawing on its painter (see GdiCreatePainterDC) or on a memory
// context's bitmap; the next call that draws starts again.
void GdiReleasePainter(HDC hdc);

// Replaces the answers of GetDeviceCaps, e.g. after a printer reset within a document.
BOOL GdiSetDeviceInfo(HDC hdc, const TGdiDeviceInfo& info);

// The screen's device description (96 pixels per inch unless the screen says more).
TGdiDeviceInfo GdiScreenDeviceInfo();

// A recording context for tests: draws nothing, keeps the full context state and logs
// every call that changes state or draws, one readable line per call, e.g.
//   SetTextAlign(24)   TextOutW(10,20,"abc")   SelectObject(PEN(0,1,RGB(0,0,0)))
// Queries (Get..., LPtoDP, GetTextExtentPoint32W) are answered from the state and the
// device description and are not logged. With deterministic metrics a font of em height
// e (device pixels) has every advance (e + 1) / 2, ascent e, descent e / 4, internal
// leading e / 4 and no external leading, whatever fonts are installed.
HDC GdiCreateRecordingDC(const TGdiDeviceInfo& info, bool deterministicMetrics = false);
QStringList GdiRecordedCalls(HDC hdc);
void GdiClearRecordedCalls(HDC hdc);

// Bitmaps and images. GdiCreateBitmapFromImage copies the image into a new 32-bit
// bitmap; GdiBitmapImage answers a copy of a bitmap's pixels (a null image for a bad
// handle); GdiSelectedBitmapImage the pixels of the bitmap selected into a memory context.
HBITMAP GdiCreateBitmapFromImage(const QImage& image);
QImage GdiBitmapImage(HBITMAP bitmap);
QImage GdiSelectedBitmapImage(HDC hdc);

// Draws an image over a logical rectangle as StretchBlt (SRCCOPY) from a bitmap holding
// it would, translucent pixels laid on white; only the part of the image that is seen
// is copied, and no more of its pixels than the device shows there.
BOOL GdiStretchImage(HDC hdc, int x, int y, int width, int height, const QImage& image);
// The same for a packed bitmap (header with masks and colour table, and bits), whose
// run-length skipped pixels are white: only the pixels seen are decoded. Answers 0 for
// a bitmap that cannot be read.
BOOL GdiStretchPackedDib(HDC hdc, int x, int y, int width, int height, const void* info, std::size_t infoSize,
    const void* bits, std::size_t bitsSize);
// The same for a picture of the size given whose pixels only pixels(columns, rows)
// gives: its pixel (i, j) is the picture's (columns[i], rows[j]), both top-down. An
// EInvalidGraphic from it draws nothing and answers 0.
using TGdiPicturePixels = std::function<QImage(const std::vector<int>& columns, const std::vector<int>& rows)>;
BOOL GdiStretchPicture(
    HDC hdc, int x, int y, int width, int height, const QSize& size, const TGdiPicturePixels& pixels);
