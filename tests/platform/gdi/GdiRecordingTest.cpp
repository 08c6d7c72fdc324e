/*
 * Checks the recording context. GetDeviceCaps answers from the description the context was given.
 * Mapping modes and extents turn logical points into device points. SaveDC and RestoreDC keep a
 * numbered stack of states, setters answer the previous value and refuse values out of range, and
 * each drawing call is logged as a readable line. Page start and end reach the callbacks of a
 * painter context. Printer600 describes a 600-dpi page with margins, and ToDevice maps one logical
 * point through LPtoDP.
 */
#include "tests/platform/gdi/GdiTestSupport.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// An 8.5 x 11 inch page at 600 dpi (5100 x 6600), with a printable 4800 x 6360 area offset by 150
// and 120 pixels.
TGdiDeviceInfo Printer600()
{
    TGdiDeviceInfo info;
    info.PixelsPerInchX = info.PixelsPerInchY = 600;
    info.Width = 4800;
    info.Height = 6360;
    info.PhysicalWidth = 5100;
    info.PhysicalHeight = 6600;
    info.PhysicalOffsetX = 150;
    info.PhysicalOffsetY = 120;
    info.Technology = DT_RASPRINTER;
    info.BitsPerPixel = 24;
    return info;
}

POINT ToDevice(HDC dc, int x, int y)
{
    POINT p{x, y};
    LPtoDP(dc, &p, 1);
    return p;
}

TEST(GdiRecordingTest, DeviceCapsComeFromTheDescription)
{
    HDC dc = GdiCreateRecordingDC(Printer600());
    struct TCase {
        int Index;
        int Expected;
    };
    const TCase cases[] = {
        {LOGPIXELSX, 600},
        {LOGPIXELSY, 600},
        {HORZRES, 4800},
        {VERTRES, 6360},
        {HORZSIZE, 203},
        {VERTSIZE, 269},
        {PHYSICALWIDTH, 5100},
        {PHYSICALHEIGHT, 6600},
        {PHYSICALOFFSETX, 150},
        {PHYSICALOFFSETY, 120},
        {TECHNOLOGY, DT_RASPRINTER},
        {BITSPIXEL, 24},
        {PLANES, 1},
        {NUMCOLORS, -1},
        {SIZEPALETTE, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetDeviceCaps(dc, c.Index), c.Expected) << c.Index;
    EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, 0);
    EXPECT_NE(GetDeviceCaps(dc, RASTERCAPS) & RC_STRETCHDIB, 0);

    TGdiDeviceInfo palette;
    palette.SizePalette = 256;
    palette.BitsPerPixel = 8;
    // The new description replaces the old one whole. Fields left at their defaults give a display
    // technology and a physical width of 0.
    GdiSetDeviceInfo(dc, palette);
    EXPECT_EQ(GetDeviceCaps(dc, SIZEPALETTE), 256);
    EXPECT_NE(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, 0);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASDISPLAY);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 0);
    PALETTEENTRY entries[256];
    ASSERT_EQ(GetSystemPaletteEntries(dc, 0, 256, entries), 256u);
    EXPECT_EQ(entries[1].peRed, 128);
    EXPECT_EQ(entries[255].peBlue, 255);
    DeleteDC(dc);
}

TEST(GdiRecordingTest, FixedMappingModesMapAnInchToTheResolution)
{
    HDC dc = GdiCreateRecordingDC(Printer600());
    struct TCase {
        int Mode;
        int UnitsPerInch;
        bool YUp;
    };
    // Logical units per inch in each fixed mode. For example, MM_LOMETRIC counts tenths of a
    // millimetre, so 25.4 mm makes 254. Half an inch then maps to 300 device pixels, with y
    // negated in the modes where y grows upward.
    const TCase cases[] = {{MM_TEXT, 600, false}, {MM_LOMETRIC, 254, true}, {MM_HIMETRIC, 2540, true},
        {MM_LOENGLISH, 100, true}, {MM_HIENGLISH, 1000, true}, {MM_TWIPS, 1440, true}};
    for (const auto& c : cases) {
        SetMapMode(dc, c.Mode);
        EXPECT_EQ(GetMapMode(dc), c.Mode);
        int y = c.YUp ? -c.UnitsPerInch : c.UnitsPerInch;
        POINT p = ToDevice(dc, c.UnitsPerInch / 2, y / 2);
        EXPECT_EQ(p.x, 300) << c.Mode;
        EXPECT_EQ(p.y, 300) << c.Mode;
        // Extents cannot be changed in the fixed modes.
        EXPECT_TRUE(SetWindowExtEx(dc, 7, 7, nullptr));
        EXPECT_EQ(ToDevice(dc, c.UnitsPerInch, 0).x, 600) << c.Mode;
    }
    DeleteDC(dc);
}

TEST(GdiRecordingTest, AnisotropicAndIsotropicTransforms)
{
    HDC dc = GdiCreateRecordingDC({});
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, 100, 50, nullptr);
    SetWindowExtEx(dc, 1000, 1000, nullptr);
    SetViewportExtEx(dc, 500, -250, nullptr);
    SetViewportOrgEx(dc, 10, 300, nullptr);
    POINT p = ToDevice(dc, 300, 450);
    EXPECT_EQ(p.x, 110); // 10 + (300 - 100) / 2
    EXPECT_EQ(p.y, 200); // 300 - (450 - 50) / 4
    // This mapping has exact integer steps, so DPtoLP brings the point back unchanged.
    DPtoLP(dc, &p, 1);
    EXPECT_EQ(p.x, 300);
    EXPECT_EQ(p.y, 450);
    // A zero extent is refused.
    EXPECT_FALSE(SetWindowExtEx(dc, 0, 10, nullptr));

    // Isotropic keeps one scale: the viewport extent of the larger scale shrinks.
    SetMapMode(dc, MM_ISOTROPIC);
    // The scales are 400 / 100 = 4 across and 200 / 100 = 2 down. The larger one shrinks to match,
    // giving a viewport of 200 across that keeps each sign.
    SetWindowExtEx(dc, 100, 100, nullptr);
    SetViewportExtEx(dc, 400, -200, nullptr);
    SIZE extent;
    GetViewportExtEx(dc, &extent);
    EXPECT_EQ(extent.cx, 200);
    EXPECT_EQ(extent.cy, -200);

    // MM_TEXT resets to one to one; origins stay.
    SetMapMode(dc, MM_TEXT);
    // With 1:1 extents, window origin (100, 50) still meets viewport origin (10, 300).
    p = ToDevice(dc, 100, 50);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 300);
    POINT previous;
    // The offset moves the viewport origin to (0, 0) and answers the old origin (10, 300).
    OffsetViewportOrgEx(dc, -10, -300, &previous);
    EXPECT_EQ(previous.x, 10);
    p = ToDevice(dc, 100, 50);
    EXPECT_EQ(p.x, 0);
    DeleteDC(dc);
}

// Extents of the same value map a point unchanged in scale, whatever their sign; other
// extents scale it, rounding halves away from zero; far points stop at the device range.
TEST(GdiRecordingTest, ExtentsScaleAndRoundLogicalPoints)
{
    struct Case {
        const char* Name;
        SIZE Window;
        SIZE Viewport;
        POINT Logical;
        POINT Device;
    };
    // For example, window 2 and viewport 3 scale 1 to 1.5, which rounds to 2 (and -1.5 to -2).
    // Window 3 and viewport 1 scale 4 to 1.33, which becomes 1. Results beyond ±2^27 = 134217728
    // are held at that bound, even when scaling 2^20 by 1000 would give about 10^9.
    const Case cases[] = {
        {"equal extents", {1000, 1000}, {1000, 1000}, {-37, 41}, {-37, 41}},
        {"equal negative extents", {-500, -500}, {-500, -500}, {12, -13}, {12, -13}},
        {"opposite extents flip", {1000, 1000}, {1000, -1000}, {12, 13}, {12, -13}},
        {"halves round away from zero", {2, 2}, {3, 3}, {1, -1}, {2, -2}},
        {"below a half rounds down", {3, 3}, {1, 1}, {4, -4}, {1, -1}},
        {"far points stop at the device range", {1, 1}, {1, 1}, {INT32_MAX, INT32_MIN}, {1 << 27, -(1 << 27)}},
        {"far scaled points too", {1, 1}, {1000, 1000}, {1 << 20, -(1 << 20)}, {1 << 27, -(1 << 27)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        HDC dc = GdiCreateRecordingDC({});
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExtEx(dc, c.Window.cx, c.Window.cy, nullptr);
        SetViewportExtEx(dc, c.Viewport.cx, c.Viewport.cy, nullptr);
        const POINT p = ToDevice(dc, c.Logical.x, c.Logical.y);
        EXPECT_EQ(p.x, c.Device.x);
        EXPECT_EQ(p.y, c.Device.y);
        DeleteDC(dc);
    }
}

TEST(GdiRecordingTest, SaveAndRestoreTheState)
{
    HDC dc = GdiCreateRecordingDC({});
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(1, 2, 3));
    // Each save answers the new depth, starting at 1.
    EXPECT_EQ(SaveDC(dc), 1);
    SetTextColor(dc, RGB(255, 0, 0));
    SetMapMode(dc, MM_LOMETRIC);
    SelectObject(dc, pen);
    EXPECT_EQ(SaveDC(dc), 2);
    SetTextAlign(dc, TA_BASELINE | TA_CENTER);
    MoveToEx(dc, 5, 6, nullptr);
    EXPECT_EQ(SaveDC(dc), 3);
    SetBkMode(dc, TRANSPARENT);

    // Level 4 does not exist yet, 0 names no level, and -4 reaches past the three saved states.
    EXPECT_FALSE(RestoreDC(dc, 4));
    EXPECT_FALSE(RestoreDC(dc, 0));
    EXPECT_FALSE(RestoreDC(dc, -4));
    // Restoring the last state undoes only the change made after the third save. Alignment and
    // position, set before that save, stay.
    EXPECT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetTextAlign(dc), TA_BASELINE | TA_CENTER);
    POINT position;
    GetCurrentPositionEx(dc, &position);
    EXPECT_EQ(position.x, 5);
    EXPECT_TRUE(RestoreDC(dc, 1)); // drops level 2 as well
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetTextAlign(dc), TA_LEFT | TA_TOP);
    // The stack is empty now, so a relative restore fails and the next save starts again at 1.
    EXPECT_FALSE(RestoreDC(dc, -1));
    EXPECT_EQ(SaveDC(dc), 1);
    DeleteDC(dc);
    DeleteObject(pen);
}

TEST(GdiRecordingTest, AttributeSettersAnswerThePreviousValueAndCheckRanges)
{
    HDC dc = GdiCreateRecordingDC({});
    // The defaults come back as previous values: white background, OPAQUE, R2_COPYPEN,
    // BLACKONWHITE, ALTERNATE and TA_LEFT. A value outside a setter's range answers 0.
    EXPECT_EQ(SetBkColor(dc, RGB(1, 2, 3)), RGB(255, 255, 255));
    EXPECT_EQ(GetBkColor(dc), RGB(1, 2, 3));
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetBkMode(dc, 3), 0);
    EXPECT_EQ(SetROP2(dc, R2_XORPEN), R2_COPYPEN);
    EXPECT_EQ(SetROP2(dc, 17), 0);
    EXPECT_EQ(SetStretchBltMode(dc, COLORONCOLOR), BLACKONWHITE);
    EXPECT_EQ(SetStretchBltMode(dc, 9), 0);
    EXPECT_EQ(SetPolyFillMode(dc, WINDING), ALTERNATE);
    EXPECT_EQ(SetMapMode(dc, 9), 0);
    EXPECT_EQ(SetTextAlign(dc, TA_RIGHT | TA_UPDATECP), TA_LEFT);
    EXPECT_EQ(GetTextAlign(dc), TA_RIGHT | TA_UPDATECP);
    DeleteDC(dc);
}

TEST(GdiRecordingTest, CallsAreLoggedReadably)
{
    HDC dc = GdiCreateRecordingDC({});
    LOGFONTW log = MakeLogFont(u"Arial", -13);
    HFONT font = CreateFontIndirectW(&log);
    HPEN pen = CreatePen(PS_DASH, 1, RGB(255, 0, 0));
    HBRUSH brush = CreateHatchBrush(HS_CROSS, RGB(0, 0, 255));
    HRGN region = CreateRectRgn(1, 2, 3, 4);
    RECT r{1, 2, 30, 40};
    const INT dx[] = {5, 6};
    POINT triangle[] = {{0, 0}, {10, 0}, {5, 5}};
    HDC memory = CreateCompatibleDC(nullptr);

    SetMapMode(dc, MM_ANISOTROPIC);
    SetViewportOrgEx(dc, -5, 7, nullptr);
    SetTextAlign(dc, TA_BASELINE);
    SetTextColor(dc, RGB(1, 2, 3));
    SelectObject(dc, font);
    SelectObject(dc, pen);
    SelectObject(dc, brush);
    TextOutW(dc, 10, 20, u"a\"b", -1);
    ExtTextOutW(dc, 1, 2, ETO_CLIPPED | ETO_OPAQUE, &r, u"xy", 2, dx);
    ExtTextOutW(dc, 1, 2, 0, nullptr, u"", 0, nullptr);
    DrawTextW(dc, u"Hi", 2, &r, DT_CENTER | DT_SINGLELINE);
    MoveToEx(dc, 3, 4, nullptr);
    LineTo(dc, 5, 6);
    Rectangle(dc, 1, 2, 3, 4);
    Ellipse(dc, 5, 6, 7, 8);
    Pie(dc, 0, 0, 10, 10, 1, 2, 3, 4);
    Polygon(dc, triangle, 3);
    FillRect(dc, &r, brush);
    PatBlt(dc, 0, 0, 4, 4, PATCOPY);
    BitBlt(dc, 0, 0, 1, 1, memory, 0, 0, SRCCOPY);
    SelectClipRgn(dc, region);
    IntersectClipRect(dc, 0, 0, 8, 9);
    SaveDC(dc);
    RestoreDC(dc, -1);
    StartPage(dc);
    EndPage(dc);

    // Modes, flags and styles are logged as their numbers. For example, ETO_CLIPPED | ETO_OPAQUE
    // shows as 6, DT_CENTER | DT_SINGLELINE as 33, and PATCOPY as 0x00F00021. Objects are logged
    // by their descriptions, and the quote inside the TextOutW string is escaped.
    const QStringList expected = {
        "SetMapMode(8)",
        "SetViewportOrgEx(-5,7)",
        "SetTextAlign(24)",
        "SetTextColor(RGB(1,2,3))",
        "SelectObject(FONT(-13,0,0,0,400,0,0,0,0,0,\"Arial\"))",
        "SelectObject(PEN(1,1,RGB(255,0,0)))",
        "SelectObject(BRUSH(2,RGB(0,0,255),4))",
        "TextOutW(10,20,\"a\\\"b\")",
        "ExtTextOutW(1,2,6,[1,2,30,40],\"xy\",[5,6])",
        "ExtTextOutW(1,2,0,NULL,\"\",NULL)",
        "DrawTextW(\"Hi\",[1,2,30,40],33)",
        "MoveToEx(3,4)",
        "LineTo(5,6)",
        "Rectangle(1,2,3,4)",
        "Ellipse(5,6,7,8)",
        "Pie(0,0,10,10,1,2,3,4)",
        "Polygon([0,0;10,0;5,5])",
        "FillRect([1,2,30,40],BRUSH(2,RGB(0,0,255),4))",
        "PatBlt(0,0,4,4,0x00F00021)",
        "SelectClipRgn(REGION(1,2,3,4))",
        "IntersectClipRect(0,0,8,9)",
        "SaveDC()",
        "RestoreDC(-1)",
        "StartPage()",
        "EndPage()",
    };
    QStringList calls = GdiRecordedCalls(dc);
    // One line more than the list: the BitBlt, whose pixel checksum the list does not fix.
    ASSERT_EQ(calls.size(), expected.size() + 1);
    // The source is named by its bitmap and a checksum of its pixels.
    EXPECT_TRUE(calls[19].startsWith("BitBlt(0,0,1,1,DC(BITMAP(1,1,1),")) << calls[19].toStdString();
    EXPECT_TRUE(calls[19].endsWith("),0,0,0x00CC0020)")) << calls[19].toStdString();
    // With the BitBlt line taken out, the rest must match in order.
    calls.removeAt(19);
    EXPECT_EQ(calls, expected);
    GdiClearRecordedCalls(dc);
    EXPECT_TRUE(GdiRecordedCalls(dc).isEmpty());
    DeleteDC(memory);
    DeleteDC(dc);
    for (HGDIOBJ o : {HGDIOBJ(font), HGDIOBJ(pen), HGDIOBJ(brush), HGDIOBJ(region)})
        DeleteObject(o);
}

TEST(GdiRecordingTest, PageEventsReachTheTarget)
{
    int started = 0, ended = 0;
    QImage page(10, 10, QImage::Format_RGB32);
    QPainter painter(&page);
    TGdiPageEvents events;
    // StartPage's callback answers true and EndPage's answers false. The context passes each
    // answer on once, as a positive count or as 0.
    events.StartPage = [&] { return ++started > 0; };
    events.EndPage = [&] {
        ++ended;
        return false;
    };
    HDC dc = GdiCreatePainterDC(&painter, {}, events);
    EXPECT_GT(StartPage(dc), 0);
    EXPECT_EQ(EndPage(dc), 0);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(ended, 1);
    DeleteDC(dc);
    // A context cannot be made without a painter.
    EXPECT_EQ(GdiCreatePainterDC(nullptr, {}), nullptr);
}

} // namespace
