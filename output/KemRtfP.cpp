// Rich text measured and drawn in twips for printing.
#include "output/KemRtfP.h"

#include "output/KemUtil.h"
#include "platform/gdi/GdiDevice.h"
#include "platform/printers/Printers.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Numbers.h"

#include <QByteArray>
#include <map>

namespace {

// Twips cut from the measuring rectangle's bottom on each retry in SetCountHeight; at 1440 twips
// an inch, 140 is just under a tenth of an inch.
constexpr int ShrinkStep = 140; // twips

// An unset (zero) or negative resolution counts as 96, so the MulDiv divisions never divide by
// zero.
int Ppi(int value) { return value > 0 ? value : 96; }

} // namespace

TKemRtfDraw::TKemRtfDraw() : FRichEdit(new TRichEditText), FFont(new TFont) { Reset(); }

TKemRtfDraw::~TKemRtfDraw()
{
    delete FRichEdit;
    delete FFont;
}

void TKemRtfDraw::SetFont(TFont* font) { FFont->Assign(font); }

void TKemRtfDraw::Reset()
{
    FPosition = 0;
    FHandle = nullptr;
    FTextLength = 0;
    FRichEdit->Clear();
    FPixelsPerInchX = FPixelsPerInchY = 0;
    FRangeStart = FRangeEnd = -1;
    FPrintCount = FHeight = 0;
    SetDefaultFont = false;
}

void TKemRtfDraw::LoadFromStream(TStream& stream)
{
    FRichEdit->Clear();
    stream.SetPosition(0);
    QByteArray data(qsizetype(stream.Size()), '\0');
    data.resize(qsizetype(stream.Read(data.data(), data.size())));
    FRichEdit->LoadRtf(data);
    FTextLength = FPrintCount = FHeight = 0;
    GetTextLength();
}

int TKemRtfDraw::GetTextLength()
{
    // Cached: zero means unknown, so empty text is asked for again on every call.
    if (FTextLength == 0)
        FTextLength = FRichEdit->GetTextLengthEx({GTL_PRECISE, 0});
    return FTextLength;
}

void TKemRtfDraw::SetPosition(int value)
{
    FPosition = value;
    FPrintCount = FHeight = 0;
}

int TKemRtfDraw::GetPrintCount()
{
    // Zero marks the cached count and height stale; SetPosition, LoadFromStream and Print clear
    // them, and SetCountHeight fills both.
    if (FPrintCount == 0)
        SetCountHeight();
    return FPrintCount;
}

int TKemRtfDraw::GetHeight()
{
    if (FHeight == 0)
        SetCountHeight();
    return FHeight;
}

TRect TKemRtfDraw::ScaleRect(const TRect& rect, HDC) const
{
    int ppiX = Ppi(FPixelsPerInchX), ppiY = Ppi(FPixelsPerInchY);
    // Edges are inclusive, so the width is right - left + 1: left 0 and right 95 at 96 ppi give
    // 1440 twips, and the result's right edge is 1439.
    int w = MulDiv(rect.right - rect.left + 1, 1440, ppiX);
    int h = MulDiv(rect.bottom - rect.top + 1, 1440, ppiY);
    TRect r;
    r.left = MulDiv(rect.left, 1440, ppiX);
    r.top = MulDiv(rect.top, 1440, ppiY);
    r.right = r.left + w - 1;
    r.bottom = r.top + h - 1;
    return r;
}

TRect TKemRtfDraw::PScaleRect(const TRect& rect, HDC dc) const
{
    TRect r = rect;
    if (KemIsScreen(dc)) {
        // On a screen the device resolution is raised by 10/9 (96 becomes 107). When the page's
        // resolution differs, the DC is mapped anisotropically by their ratio; left, top and width
        // are scaled by 10/9 while bottom keeps its pixel value.
        int cx = MulDiv(GetDeviceCaps(dc, LOGPIXELSX), 10, 9);
        int cy = MulDiv(GetDeviceCaps(dc, LOGPIXELSY), 10, 9);
        if (FPixelsPerInchX != cx || FPixelsPerInchY != cy) {
            int horz = GetDeviceCaps(dc, HORZRES), vert = GetDeviceCaps(dc, VERTRES);
            SetMapMode(dc, MM_ANISOTROPIC);
            SetWindowExtEx(dc, horz, vert, nullptr);
            SetViewportExtEx(dc, MulDiv(horz, FPixelsPerInchX, cx), MulDiv(vert, FPixelsPerInchY, cy), nullptr);
        }
        int width = rect.right - rect.left;
        r.left = MulDiv(rect.left, 10, 9);
        r.top = MulDiv(rect.top, 10, 9);
        r.right = r.left + MulDiv(width, 10, 9);
    }
    return ScaleRect(r, dc);
}

HDC TKemRtfDraw::MeasuringDevice(int pixelsPerInchX, int pixelsPerInchY)
{
    try {
        HDC printer = Printer().Handle();
        if (printer)
            return printer;
    } catch (const Exception&) {
        // No printer can answer: measure on a display-like device instead.
    }
    // One recording device per resolution pair, created on first need and kept for the process; it
    // is 9 by 12 inches, e.g. 864 by 1152 pixels at 96 ppi.
    static std::map<std::pair<int, int>, HDC> devices;
    HDC& dc = devices[{Ppi(pixelsPerInchX), Ppi(pixelsPerInchY)}];
    if (!dc) {
        TGdiDeviceInfo info;
        info.PixelsPerInchX = Ppi(pixelsPerInchX);
        info.PixelsPerInchY = Ppi(pixelsPerInchY);
        info.Width = info.PixelsPerInchX * 9;
        info.Height = info.PixelsPerInchY * 12;
        dc = GdiCreateRecordingDC(info);
    }
    return dc;
}

void TKemRtfDraw::ApplyDefaultFont()
{
    if (!SetDefaultFont)
        return;
    LOGFONTW log = FFont->LogFont();
    FRichEdit->SetDefaultCharFormat(QString::fromUtf16(log.lfFaceName), std::max(1, FFont->Size() * 2), log.lfCharSet,
        log.lfPitchAndFamily, ColorToRGB(FFont->Color()));
}

void TKemRtfDraw::SetCountHeight()
{
    // With Position at or past the end, count and height stay zero, so each later read measures
    // again.
    if (FPosition >= GetTextLength())
        return;
    ApplyDefaultFont();
    FORMATRANGE fr;
    fr.hdc = fr.hdcTarget = MeasuringDevice(FPixelsPerInchX, FPixelsPerInchY);
    fr.rc = fr.rcPage = ScaleRect(FOutRect, fr.hdc);
    fr.chrg.cpMin = std::max(FRangeStart, FPosition);
    fr.chrg.cpMax = FRangeEnd;
    // A FORMATRANGE call with no range frees the control's cached formatting; it is done before
    // and after measuring.
    FRichEdit->FormatRange(false, nullptr);
    const LONG requested = fr.rc.bottom;
    FPrintCount = FRichEdit->FormatRange(false, &fr);
    LONG bottom = fr.rc.bottom;
    // The bottom is raised 140 twips per retry until it is no lower than the requested one; the
    // value the formatter returns is not used again. Example: requested 14399, returned 14500: one
    // retry at 14360 ends the loop, while a return of 14700 needs three retries.
    while (requested < bottom) {
        FRichEdit->FormatRange(false, nullptr);
        bottom -= ShrinkStep;
        fr.rc.bottom = bottom;
        FPrintCount = FRichEdit->FormatRange(false, &fr);
        fr.rc.bottom = bottom;
    }
    // FormatRange returns the first character that did not fit, so subtracting the start gives the
    // count: start 100 and result 340 give 240. The height then turns the twip span back into
    // pixels, at most the rectangle's height less one.
    FPrintCount -= fr.chrg.cpMin;
    // A first line higher than the rectangle moves the bottom above the top: no height.
    FHeight = std::max(0,
        std::min(MulDiv(fr.rc.bottom - fr.rc.top + 1, Ppi(FPixelsPerInchY), 1440), FOutRect.bottom - FOutRect.top - 1));
    FRichEdit->FormatRange(false, nullptr);
}

void TKemRtfDraw::Print()
{
    if (!FHandle || FPosition >= GetTextLength())
        return;
    // Saved and restored around the render, so the map mode and extents set here and in PScaleRect
    // do not stay on the caller's DC.
    int saved = SaveDC(FHandle);
    ApplyDefaultFont();
    FORMATRANGE fr;
    fr.hdc = fr.hdcTarget = FHandle;
    fr.rc = fr.rcPage = PScaleRect(FOutRect, FHandle);
    // A printer DC goes back to MM_TEXT after PScaleRect; a screen DC keeps any anisotropic
    // mapping PScaleRect set.
    if (!KemIsScreen(FHandle))
        SetMapMode(FHandle, MM_TEXT);
    // Lets rendering run 5000 twips (about 3.5 inches) below the rectangle.
    fr.rc.bottom += 5000;
    fr.chrg.cpMin = std::max(FRangeStart, FPosition);
    fr.chrg.cpMax = FRangeEnd;
    FRichEdit->FormatRange(false, nullptr);
    // Position moves to the first character not rendered, and the stale count and height are
    // cleared below.
    FPosition = FRichEdit->FormatRange(true, &fr);
    FRichEdit->FormatRange(false, nullptr);
    FHeight = FPrintCount = 0;
    // The message queue is left alone: a page replay rendering rich text must not run
    // queued work (another replay of the same page file among it) in its midst.
    RestoreDC(FHandle, saved);
}
