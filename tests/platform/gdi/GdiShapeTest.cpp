/*
 * Checks the shape, fill, line, clipping, block-transfer and pixel calls of the GDI emulation.
 * Each test draws on a small TImageDC image, which the tests expect to start white, and reads back
 * pixels, ink bounds or returned codes. Pens and brushes are selected through TSelected, which
 * puts the previous object back and deletes its own when the scope ends. Expected bounds follow
 * the GDI rule that right and bottom edges are exclusive, so each QRect is built from inclusive
 * corner points. A last test passes int-limit coordinates and checks that every call still reports
 * success.
 */
#include "tests/platform/gdi/GdiTestSupport.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Selects a GDI object into a context for one scope, keeping whatever SelectObject returned so the
// destructor can put it back.
struct TSelected {
    TSelected(HDC dc, HGDIOBJ object) : DC(dc), Object(object), Previous(SelectObject(dc, object)) {}
    // Restores the previous object before deleting, so the object is no longer selected when
    // DeleteObject runs. Locals declared pen then brush are undone in reverse order.
    ~TSelected()
    {
        SelectObject(DC, Previous);
        DeleteObject(Object);
    }
    HDC DC;
    HGDIOBJ Object;
    HGDIOBJ Previous;
};

TEST(GdiShapeTest, FiguresLeaveOutTheRightAndBottomEdges)
{
    struct TCase {
        const char* Name;
        int PenStyle;
        int PenWidth;
        QRect Expected; // inclusive ink bounds of a figure given as (10, 10, 30, 20)
    };
    // Worked example: the figure (10, 10, 30, 20) with a one-pixel pen inks columns 10 to 29 and
    // rows 10 to 19. With a null pen only the brush draws, ending one pixel sooner at 28 and 18. A
    // width-5 solid pen is centred on the 10 to 29 outline, reaching 2 pixels out to 8..31 by
    // 8..21. PS_INSIDEFRAME keeps even a width-4 pen inside.
    const TCase cases[] = {
        {"solid 1", PS_SOLID, 1, QRect(QPoint(10, 10), QPoint(29, 19))},
        {"null pen is one smaller", PS_NULL, 1, QRect(QPoint(10, 10), QPoint(28, 18))},
        {"inside frame 4", PS_INSIDEFRAME, 4, QRect(QPoint(10, 10), QPoint(29, 19))},
        {"solid 5 centred on the edge", PS_SOLID, 5, QRect(QPoint(8, 8), QPoint(31, 21))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Draws each case once as a rectangle (figure 0) and once as an ellipse (figure 1), each
        // on a fresh image.
        for (int figure = 0; figure < 2; ++figure) {
            TImageDC image(50, 40);
            TSelected pen(image.DC, CreatePen(c.PenStyle, c.PenWidth, RGB(0, 0, 255)));
            TSelected brush(image.DC, CreateSolidBrush(RGB(255, 0, 0)));
            if (figure == 0)
                Rectangle(image.DC, 10, 10, 30, 20);
            else
                Ellipse(image.DC, 10, 10, 30, 20);
            // Exact bounds are expected for rectangles and for every ellipse except one with a
            // wide solid pen, whose curved edge need only fit inside the expected bounds.
            if (figure == 0 || c.PenStyle != PS_SOLID || c.PenWidth == 1)
                EXPECT_EQ(image.Ink(), c.Expected) << (figure ? "ellipse" : "rectangle");
            else
                EXPECT_TRUE(c.Expected.contains(image.Ink())) << "ellipse";
        }
    }
}

TEST(GdiShapeTest, RectangleOutlineUsesPenAndInteriorBrush)
{
    TImageDC image(40, 40);
    TSelected pen(image.DC, CreatePen(PS_SOLID, 1, RGB(0, 0, 255)));
    TSelected brush(image.DC, CreateSolidBrush(RGB(255, 0, 0)));
    // The outline is on columns and rows 5 and 14 and the brush fills 6 to 13. Nothing is drawn at
    // 15 because the right and bottom edges are exclusive.
    Rectangle(image.DC, 5, 5, 15, 15);
    EXPECT_EQ(image.Pixel(5, 5), Blue);
    EXPECT_EQ(image.Pixel(14, 14), Blue);
    EXPECT_EQ(image.Pixel(6, 6), Red);
    EXPECT_EQ(image.Pixel(13, 13), Red);
    EXPECT_TRUE(image.IsWhite(15, 15));
}

TEST(GdiShapeTest, FillRectExcludesEdgesAndIgnoresMixMode)
{
    TImageDC image(30, 30);
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    // R2_NOP would leave a pen drawing undone; FillRect still paints, showing that it does not
    // follow the mix mode.
    SetROP2(image.DC, R2_NOP);
    RECT r{3, 4, 13, 9};
    EXPECT_TRUE(FillRect(image.DC, &r, brush));
    // {3, 4, 13, 9} covers columns 3 to 12 and rows 4 to 8.
    EXPECT_EQ(image.InkOf(Red), QRect(QPoint(3, 4), QPoint(12, 8)));
    DeleteObject(brush);
}

TEST(GdiShapeTest, FrameRectDrawsOneUnitBorder)
{
    TImageDC image(30, 30);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0));
    RECT r{2, 2, 12, 10};
    // The frame lies inside the rectangle: columns 2 and 11 and rows 2 and 9 form the border, and
    // columns 3 to 10 stay white.
    FrameRect(image.DC, &r, brush);
    EXPECT_EQ(image.Ink(), QRect(QPoint(2, 2), QPoint(11, 9)));
    EXPECT_EQ(image.Pixel(2, 5), Black);
    EXPECT_TRUE(image.IsWhite(3, 5));
    EXPECT_TRUE(image.IsWhite(10, 5));
    EXPECT_EQ(image.Pixel(11, 5), Black);
    DeleteObject(brush);
}

TEST(GdiShapeTest, LineToLeavesOutTheLastPixelAndMovesThePosition)
{
    TImageDC image(30, 30);
    MoveToEx(image.DC, 2, 5, nullptr);
    // From (2, 5) to (12, 5) inks columns 2 to 11. The end point is left for the next segment, yet
    // it becomes the current position.
    LineTo(image.DC, 12, 5);
    EXPECT_EQ(image.Ink(), QRect(QPoint(2, 5), QPoint(11, 5)));
    POINT position;
    GetCurrentPositionEx(image.DC, &position);
    EXPECT_EQ(position.x, 12);
    EXPECT_EQ(position.y, 5);
    // Continuing from (12, 5) down to (12, 15) inks rows 5 to 14 of column 12, which widens the
    // ink bounds to (12, 14).
    LineTo(image.DC, 12, 15);
    EXPECT_EQ(image.Ink(), QRect(QPoint(2, 5), QPoint(12, 14)));
    EXPECT_TRUE(image.IsWhite(12, 15));
}

TEST(GdiShapeTest, DashedPenGapsFollowBackgroundMode)
{
    // OPAQUE fills the gaps between dashes with the background colour; TRANSPARENT leaves them
    // white.
    for (int mode : {OPAQUE, TRANSPARENT}) {
        TImageDC image(60, 10);
        TSelected pen(image.DC, CreatePen(PS_DASH, 1, RGB(0, 0, 0)));
        SetBkColor(image.DC, RGB(255, 0, 0));
        SetBkMode(image.DC, mode);
        MoveToEx(image.DC, 0, 5, nullptr);
        LineTo(image.DC, 50, 5);
        int black = 0, red = 0;
        // Counts over the 50 drawn pixels, columns 0 to 49.
        for (int x = 0; x < 50; ++x) {
            black += image.Pixel(x, 5) == Black;
            red += image.Pixel(x, 5) == Red;
        }
        // These bounds only require a line with both dashes and gaps, not any particular dash
        // length.
        EXPECT_GT(black, 20);
        EXPECT_LT(black, 50);
        // In OPAQUE mode every non-black pixel of the line is red, so red equals 50 minus black;
        // in TRANSPARENT mode no red appears.
        EXPECT_EQ(red, mode == OPAQUE ? 50 - black : 0);
    }
}

TEST(GdiShapeTest, PolygonFillsInsideItsVertices)
{
    TImageDC image(30, 30);
    // A null pen leaves only the brush, so the fill alone shows which pixels count as inside.
    TSelected pen(image.DC, GetStockObject(NULL_PEN));
    TSelected brush(image.DC, CreateSolidBrush(RGB(255, 0, 0)));
    POINT square[] = {{5, 5}, {15, 5}, {15, 15}, {5, 15}};
    Polygon(image.DC, square, 4);
    // Vertices at 5 and 15 give columns and rows 5 to 14: the right and bottom vertex lines fall
    // outside the fill.
    EXPECT_EQ(image.InkOf(Red), QRect(QPoint(5, 5), QPoint(14, 14)));
}

TEST(GdiShapeTest, PieAndChordStayInTheirBoundingBox)
{
    for (int kind = 0; kind < 3; ++kind) {
        TImageDC image(60, 60);
        // Right half: from the top point counterclockwise to the bottom point is the left half.
        if (kind == 0)
            Pie(image.DC, 10, 10, 50, 50, 30, 0, 30, 60);
        else if (kind == 1)
            Chord(image.DC, 10, 10, 50, 50, 30, 0, 30, 60);
        else
            Arc(image.DC, 10, 10, 50, 50, 30, 0, 30, 60);
        // The left half of the box (10, 10, 50, 50) spans columns 10 to 30, and one more column is
        // allowed for the radial lines at x = 30. (10, 30) is the leftmost point of the curve for
        // all three calls.
        QRect ink = image.Ink();
        EXPECT_GE(ink.left(), 10);
        EXPECT_LE(ink.right(), 31);
        EXPECT_GE(ink.top(), 10);
        EXPECT_LE(ink.bottom(), 49);
        EXPECT_FALSE(image.IsWhite(10, 30)) << kind;
        EXPECT_TRUE(image.IsWhite(45, 30)) << kind;
    }
}

TEST(GdiShapeTest, HatchBrushAlignsToDeviceOrigin)
{
    TImageDC image(40, 40);
    TSelected pen(image.DC, GetStockObject(NULL_PEN));
    TSelected brush(image.DC, CreateHatchBrush(HS_VERTICAL, RGB(0, 0, 0)));
    // Transparent mode leaves the gaps between hatch lines undrawn, so only the lines themselves
    // are black.
    SetBkMode(image.DC, TRANSPARENT);
    // A viewport offset does not shift the hatch: it stays on device columns 0, 8, 16...
    SetViewportOrgEx(image.DC, 3, 0, nullptr);
    Rectangle(image.DC, 0, 0, 30, 30);
    // Logical 0 to 30 maps to device columns 3 to 32, so the loop checks device columns 3 to 31.
    // Hatch lines are expected at 8, 16 and 24 and every other column stays empty.
    for (int x = 3; x < 32; ++x)
        EXPECT_EQ(image.Pixel(x, 10) == Black, x % 8 == 0) << x;
}

TEST(GdiShapeTest, MonochromePatternTakesTextAndBackgroundColours)
{
    TImageDC image(16, 16);
    const WORD rows[8] = {0x00F0, 0x00F0, 0x00F0, 0x00F0, 0x00F0, 0x00F0, 0x00F0, 0x00F0};
    // A one-plane, one-bit 8 x 8 bitmap. CreateBitmap takes WORD-aligned scan lines, which here is
    // one WORD per row.
    HBITMAP pattern = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH brush = CreatePatternBrush(pattern);
    DeleteObject(pattern); // the brush keeps its own copy
    SetTextColor(image.DC, RGB(255, 0, 0));
    SetBkColor(image.DC, RGB(0, 0, 255));
    // TRANSPARENT does not keep the pattern's background bits from being drawn: both colours are
    // expected below.
    SetBkMode(image.DC, TRANSPARENT);
    RECT r{0, 0, 16, 16};
    FillRect(image.DC, &r, brush);
    EXPECT_EQ(image.Pixel(0, 0), Blue); // 1 bits: background colour
    EXPECT_EQ(image.Pixel(4, 0), Red);  // 0 bits: text colour
    // The 8 x 8 pattern repeats, so (8, 3) and (15, 15) read the same pattern bits as (0, 3) and
    // (7, 7).
    EXPECT_EQ(image.Pixel(8, 3), Blue);
    EXPECT_EQ(image.Pixel(15, 15), Red);
    DeleteObject(brush);
}

TEST(GdiShapeTest, MixModesOnImages)
{
    struct TCase {
        int Mode;
        QRgb Expected; // pen red over a white background
    };
    // Red pen 0xFF0000 over white 0xFFFFFF: XOR gives 0x00FFFF, NOT of the destination gives
    // black, and the inverted pen gives 0x00FFFF. Pen AND destination leaves red, and NOP leaves
    // white.
    const TCase cases[] = {
        {R2_COPYPEN, Red},
        {R2_XORPEN, 0x00FFFF},
        {R2_NOT, Black},
        {R2_BLACK, Black},
        {R2_NOTCOPYPEN, 0x00FFFF},
        {R2_MASKPEN, Red},
        {R2_NOP, 0xFFFFFF},
    };
    for (const auto& c : cases) {
        TImageDC image(20, 20);
        TSelected pen(image.DC, CreatePen(PS_SOLID, 1, RGB(255, 0, 0)));
        SetROP2(image.DC, c.Mode);
        MoveToEx(image.DC, 0, 5, nullptr);
        LineTo(image.DC, 10, 5);
        // Column 3 lies on the line, which covers x = 0 to 9.
        EXPECT_EQ(image.Pixel(3, 5), c.Expected) << c.Mode;
    }
}

TEST(GdiShapeTest, ClippingRestrictsDrawing)
{
    TImageDC image(40, 40);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0));
    RECT all{0, 0, 40, 40};

    // The intersection alone is one rectangle; cutting a hole out of its middle makes the region
    // complex.
    EXPECT_EQ(IntersectClipRect(image.DC, 5, 5, 20, 20), SIMPLEREGION);
    EXPECT_EQ(ExcludeClipRect(image.DC, 10, 10, 15, 15), COMPLEXREGION);
    FillRect(image.DC, &all, brush);
    // Filling everything inks columns 5 to 19 around the hole at 10 to 14, which stays white.
    EXPECT_EQ(image.Ink(), QRect(QPoint(5, 5), QPoint(19, 19)));
    EXPECT_TRUE(image.IsWhite(12, 12));
    RECT box;
    // The clip box bounds the whole region, hole included, with an exclusive right edge of 20.
    EXPECT_EQ(GetClipBox(image.DC, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.right, 20);

    HRGN region = CreateRectRgn(30, 30, 35, 35);
    // SelectClipRgn replaces the earlier clip rather than intersecting with it, so (30, 30) gets
    // ink although it was outside 5 to 19.
    EXPECT_EQ(SelectClipRgn(image.DC, region), SIMPLEREGION);
    DeleteObject(region); // the context keeps its own copy
    FillRect(image.DC, &all, brush);
    EXPECT_EQ(image.Pixel(30, 30), Black);
    EXPECT_TRUE(image.IsWhite(29, 29));
    EXPECT_TRUE(image.IsWhite(35, 35));

    // A null region removes clipping, so the fill reaches the whole 40 x 40 image. QRect(0, 0, 40,
    // 40) is position plus size.
    EXPECT_EQ(SelectClipRgn(image.DC, nullptr), SIMPLEREGION);
    FillRect(image.DC, &all, brush);
    EXPECT_EQ(image.Ink(), QRect(0, 0, 40, 40));
    DeleteObject(brush);
}

TEST(GdiShapeTest, ClipRegionIsSavedAndRestored)
{
    TImageDC image(20, 20);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0));
    int level = SaveDC(image.DC);
    IntersectClipRect(image.DC, 0, 0, 5, 5);
    // Restoring the saved level drops the 0..5 clip, so the fill below covers the full image.
    RestoreDC(image.DC, level);
    RECT all{0, 0, 20, 20};
    FillRect(image.DC, &all, brush);
    EXPECT_EQ(image.Ink(), QRect(0, 0, 20, 20));
    DeleteObject(brush);
}

TEST(GdiShapeTest, BlockTransfers)
{
    TImageDC image(40, 40);
    HDC memory = CreateCompatibleDC(image.DC);
    const WORD rows[2] = {0x0080, 0x0040}; // 2 x 2 monochrome rows, pattern byte first: (0,0) and (1,1) set
    HBITMAP mono = CreateBitmap(2, 2, 1, 1, rows);
    HGDIOBJ previous = SelectObject(memory, mono);
    ASSERT_NE(previous, nullptr);

    // Monochrome to colour: 0 bits take the text colour, 1 bits the background colour.
    SetTextColor(image.DC, RGB(255, 0, 0));
    SetBkColor(image.DC, RGB(0, 0, 255));
    // SRCCOPY from a monochrome source: the bit at (0, 0) comes out as the background blue and the
    // bit at (1, 0) as the text red.
    BitBlt(image.DC, 0, 0, 2, 2, memory, 0, 0, SRCCOPY);
    EXPECT_EQ(image.Pixel(0, 0), Blue);
    EXPECT_EQ(image.Pixel(1, 0), Red);
    EXPECT_EQ(image.Pixel(1, 1), Blue);

    // Stretched four times and mirrored by a negative width.
    StretchBlt(image.DC, 18, 10, -8, 8, memory, 0, 0, 2, 2, SRCCOPY);
    // The negative width runs the destination leftwards from 18 over columns 10 to 17, and each
    // source column fills 4 of them.
    EXPECT_EQ(image.Pixel(10, 10), Red);  // mirrored: source (1, 0)
    EXPECT_EQ(image.Pixel(17, 10), Blue); // source (0, 0)

    // BLACKNESS blackens columns 20 to 23. DSTINVERT then turns columns 20 and 21 white and leaves
    // 23 black.
    PatBlt(image.DC, 20, 20, 4, 4, BLACKNESS);
    PatBlt(image.DC, 20, 20, 2, 4, DSTINVERT);
    EXPECT_EQ(image.Pixel(20, 20), 0xFFFFFFu);
    EXPECT_EQ(image.Pixel(23, 20), Black);

    // Source AND destination on an image.
    BitBlt(image.DC, 30, 30, 2, 2, memory, 0, 0, SRCAND);
    // The monochrome source is first mapped to blue and red, and ANDing those with white leaves
    // them unchanged.
    EXPECT_EQ(image.Pixel(30, 30), Blue);
    EXPECT_EQ(image.Pixel(31, 30), Red);

    // The original bitmap goes back into the memory context before the context and the mono bitmap
    // are deleted.
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(mono);
}

TEST(GdiShapeTest, CompatibleBitmapOfFreshMemoryContextIsMonochrome)
{
    HDC memory = CreateCompatibleDC(nullptr);
    // A memory context created from no device, before any bitmap is selected into it, yields a
    // 1-bit bitmap.
    HBITMAP mono = CreateCompatibleBitmap(memory, 4, 4);
    BITMAP info;
    ASSERT_EQ(GetObject(mono, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmBitsPixel, 1);
    HDC screen = CreateCompatibleDC(nullptr);
    SelectObject(screen, mono);
    HBITMAP colour = CreateCompatibleBitmap(memory, 4, 4);
    HBITMAP fromColourTarget = GdiCreateBitmapFromImage(QImage(2, 2, QImage::Format_RGB32));
    // Once a 32-bit bitmap built from an RGB32 image is selected, a compatible bitmap takes its 32
    // bits per pixel and the requested size.
    SelectObject(memory, fromColourTarget);
    HBITMAP second = CreateCompatibleBitmap(memory, 3, 3);
    ASSERT_EQ(GetObject(second, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmBitsPixel, 32);
    EXPECT_EQ(info.bmWidth, 3);
    DeleteDC(memory);
    DeleteDC(screen);
    for (HBITMAP b : {mono, colour, fromColourTarget, second})
        DeleteObject(b);
}

TEST(GdiShapeTest, PixelsReadBackOnlyFromImages)
{
    TImageDC image(10, 10);
    // SetPixel answers the colour it set, and GetPixel then reads the same colour back.
    EXPECT_EQ(SetPixel(image.DC, 3, 4, RGB(10, 20, 30)), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(image.DC, 3, 4), RGB(10, 20, 30));
    // x = 10 is one past the last column of a 10-pixel-wide image.
    EXPECT_EQ(GetPixel(image.DC, 10, 4), CLR_INVALID);
    // A recording context keeps no pixels, so the read at (0, 0) answers CLR_INVALID.
    HDC recording = GdiCreateRecordingDC({});
    EXPECT_EQ(GetPixel(recording, 0, 0), CLR_INVALID);
    DeleteDC(recording);
}

} // namespace

namespace {

// Every drawing, clipping, mapping and text call given int-limit coordinates must still report
// success. The image must end up fully inked by the huge fill.
TEST(GdiShapeTest, ExtremeCoordinatesAreHarmless)
{
    TImageDC image(20, 20);
    const int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0));
    RECT huge{lo, lo, hi, hi};
    EXPECT_TRUE(Rectangle(image.DC, lo, lo, hi, hi));
    EXPECT_TRUE(Ellipse(image.DC, lo, 0, hi, 10));
    EXPECT_TRUE(FillRect(image.DC, &huge, brush));
    EXPECT_TRUE(PatBlt(image.DC, hi, hi, hi, hi, PATCOPY));
    EXPECT_EQ(IntersectClipRect(image.DC, lo, lo, hi, hi), SIMPLEREGION);
    // Window extent 1 and viewport extent INT_MAX scale each logical unit to INT_MAX device units,
    // so the line's end points map far outside the int range.
    SetMapMode(image.DC, MM_ANISOTROPIC);
    SetWindowExtEx(image.DC, 1, 1, nullptr);
    SetViewportExtEx(image.DC, hi, hi, nullptr);
    MoveToEx(image.DC, lo, lo, nullptr);
    EXPECT_TRUE(LineTo(image.DC, hi, hi));
    // An em height of INT_MIN must still measure and draw.
    LOGFONTW log = MakeLogFont(u"Arial", lo);
    HFONT font = CreateFontIndirectW(&log);
    SelectObject(image.DC, font);
    SIZE size;
    EXPECT_TRUE(GetTextExtentPoint32W(image.DC, u"ab", 2, &size));
    EXPECT_TRUE(TextOutW(image.DC, hi, hi, u"ab", 2));
    // The stock font goes back in before the created font is deleted.
    SelectObject(image.DC, GetStockObject(SYSTEM_FONT));
    // The huge FillRect blackened the whole 20 x 20 image, so the ink covers it entirely.
    EXPECT_EQ(image.Ink(), QRect(0, 0, 20, 20));
    DeleteObject(font);
    DeleteObject(brush);
}

} // namespace
