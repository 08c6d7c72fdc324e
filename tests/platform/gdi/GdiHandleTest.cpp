/*
 * Checks how the GDI layer treats handles. Contexts and objects that were deleted, never created,
 * null or of the wrong kind are refused, each call answering its own failure value. Selection,
 * stock objects, object descriptions and region combination answer as expected. Each test creates
 * its contexts and objects through the layer's create calls and deletes them at its end. Recording
 * contexts made from an empty description serve where nothing is read back, and TImageDC serves
 * where pixels are checked.
 */
#include "tests/platform/gdi/GdiTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(GdiHandleTest, ForeignAndDeletedContextsAreRefused)
{
    HDC deleted = GdiCreateRecordingDC({});
    // Used before it goes: a call on it made it the context found last.
    ASSERT_EQ(SetMapMode(deleted, MM_TEXT), MM_TEXT);
    // The first delete succeeds and the second fails, which shows the handle no longer counts as a
    // context.
    ASSERT_TRUE(DeleteDC(deleted));
    EXPECT_FALSE(DeleteDC(deleted));
    // A made-up handle value that no create call in this test returned.
    HDC foreign = reinterpret_cast<HDC>(std::uintptr_t(0x1234));
    // Every call is tried on each of the three bad handles. The failure values differ by call: 0,
    // FALSE, GDI_ERROR, CLR_INVALID, RGN_ERROR or nullptr.
    for (HDC bad : {deleted, foreign, HDC(nullptr)}) {
        RECT r{0, 0, 10, 10};
        SIZE size;
        TEXTMETRICW tm;
        POINT p;
        EXPECT_EQ(SetMapMode(bad, MM_TEXT), 0);
        EXPECT_EQ(SaveDC(bad), 0);
        EXPECT_FALSE(RestoreDC(bad, -1));
        EXPECT_EQ(SetTextAlign(bad, TA_BASELINE), GDI_ERROR);
        EXPECT_EQ(SetTextColor(bad, 0), CLR_INVALID);
        EXPECT_EQ(SetBkMode(bad, OPAQUE), 0);
        EXPECT_FALSE(MoveToEx(bad, 1, 1, &p));
        EXPECT_FALSE(LineTo(bad, 1, 1));
        EXPECT_FALSE(Rectangle(bad, 0, 0, 5, 5));
        EXPECT_FALSE(TextOutW(bad, 0, 0, u"x", 1));
        EXPECT_EQ(DrawTextW(bad, u"x", 1, &r, 0), 0);
        EXPECT_FALSE(GetTextExtentPoint32W(bad, u"x", 1, &size));
        EXPECT_FALSE(GetTextMetricsW(bad, &tm));
        EXPECT_EQ(GetDeviceCaps(bad, LOGPIXELSX), 0);
        EXPECT_EQ(IntersectClipRect(bad, 0, 0, 1, 1), RGN_ERROR);
        EXPECT_EQ(SelectObject(bad, GetStockObject(BLACK_PEN)), nullptr);
        // A null context is skipped here because CreateCompatibleDC(nullptr) is the valid way to
        // ask for a memory context.
        if (bad) {
            EXPECT_EQ(CreateCompatibleDC(bad), nullptr);
        }
        EXPECT_EQ(CreateCompatibleBitmap(bad, 4, 4), nullptr);
        // The bad handle is both destination and source, so neither side can make the transfer
        // succeed.
        EXPECT_FALSE(BitBlt(bad, 0, 0, 1, 1, bad, 0, 0, SRCCOPY));
    }
}

TEST(GdiHandleTest, ForeignAndDeletedObjectsAreRefused)
{
    HDC dc = GdiCreateRecordingDC({});
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    ASSERT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(pen));
    // An object handle that no create call returned.
    HGDIOBJ foreign = reinterpret_cast<HGDIOBJ>(std::uintptr_t(0x10001));
    LOGPEN log;
    for (HGDIOBJ bad : {HGDIOBJ(pen), foreign, HGDIOBJ(nullptr)}) {
        EXPECT_EQ(SelectObject(dc, bad), nullptr);
        EXPECT_EQ(GetObject(bad, sizeof log, &log), 0);
        EXPECT_EQ(GetObjectType(bad), 0u);
        // The pen, the foreign value and null must all be refused as a bitmap too.
        EXPECT_EQ(CreatePatternBrush(static_cast<HBITMAP>(bad)), nullptr);
    }
    RECT r{0, 0, 1, 1};
    // A deleted pen passed as a brush makes FillRect answer 0.
    EXPECT_EQ(FillRect(dc, &r, reinterpret_cast<HBRUSH>(pen)), 0);
    EXPECT_EQ(SelectClipRgn(dc, reinterpret_cast<HRGN>(foreign)), RGN_ERROR);
    // An object of the wrong kind is refused as well.
    HBRUSH brush = CreateSolidBrush(0);
    // A live brush passed where a region or a bitmap is wanted is refused by its kind, not by its
    // liveness.
    EXPECT_EQ(SelectClipRgn(dc, reinterpret_cast<HRGN>(brush)), RGN_ERROR);
    EXPECT_EQ(CreatePatternBrush(reinterpret_cast<HBITMAP>(brush)), nullptr);
    DeleteObject(brush);
    DeleteDC(dc);
}

TEST(GdiHandleTest, SelectObjectAnswersThePreviousObject)
{
    HDC dc = GdiCreateRecordingDC({});
    // A fresh context starts with the black pen, the white brush and the system font selected.
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
    HPEN red = CreatePen(PS_DOT, 1, RGB(255, 0, 0));
    HPEN blue = CreatePen(PS_SOLID, 3, RGB(0, 0, 255));
    EXPECT_EQ(SelectObject(dc, red), GetStockObject(BLACK_PEN));
    // Each selection answers the object it replaced, so red comes back when blue goes in.
    EXPECT_EQ(SelectObject(dc, blue), red);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), blue);
    // A bitmap goes only into a memory context.
    HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, nullptr);
    EXPECT_EQ(SelectObject(dc, bitmap), nullptr);
    HDC memory = CreateCompatibleDC(nullptr);
    // A memory context starts with a bitmap of its own selected, so the first selection answers a
    // non-null object that must be put back before deleting.
    HGDIOBJ initial = SelectObject(memory, bitmap);
    EXPECT_NE(initial, nullptr);
    EXPECT_EQ(SelectObject(memory, initial), bitmap);
    // Only the object type tells a memory context from a recording one.
    EXPECT_EQ(GetObjectType(memory), OBJ_MEMDC);
    EXPECT_EQ(GetObjectType(dc), OBJ_DC);
    EXPECT_EQ(GetObjectType(red), OBJ_PEN);
    DeleteDC(memory);
    DeleteDC(dc);
    // By now none of the three is selected in a live context, so each delete succeeds.
    for (HGDIOBJ o : {HGDIOBJ(red), HGDIOBJ(blue), HGDIOBJ(bitmap)})
        EXPECT_TRUE(DeleteObject(o));
}

TEST(GdiHandleTest, DeletingASelectedObjectLeavesTheContextSafe)
{
    TImageDC image(20, 20);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    SelectObject(image.DC, pen);
    // The pen is deleted while still selected; the context must keep drawing with it.
    DeleteObject(pen);
    MoveToEx(image.DC, 0, 0, nullptr);
    EXPECT_TRUE(LineTo(image.DC, 10, 0));
    // The line still comes out red after the delete.
    EXPECT_EQ(image.Pixel(5, 0), Red);
    EXPECT_NE(SelectObject(image.DC, GetStockObject(BLACK_PEN)), nullptr);
}

TEST(GdiHandleTest, StockObjectsSurviveDeletion)
{
    HGDIOBJ stock = GetStockObject(NULL_BRUSH);
    ASSERT_NE(stock, nullptr);
    // Deleting a stock object answers TRUE but leaves it in place, and it still describes itself
    // afterwards.
    EXPECT_TRUE(DeleteObject(stock));
    EXPECT_EQ(GetStockObject(NULL_BRUSH), stock);
    LOGBRUSH log;
    ASSERT_EQ(GetObject(stock, sizeof log, &log), int(sizeof log));
    EXPECT_EQ(log.lbStyle, BS_NULL);
    // Indexes outside the stock table answer null.
    EXPECT_EQ(GetStockObject(9), nullptr);
    EXPECT_EQ(GetStockObject(-1), nullptr);
}

TEST(GdiHandleTest, GetObjectAnswersTheDescriptions)
{
    LOGFONTW font = MakeLogFont(u"Arial", -13, FW_BOLD, 900);
    font.lfItalic = 1;
    font.lfCharSet = EASTEUROPE_CHARSET;
    HFONT hfont = CreateFontIndirectW(&font);
    LOGFONTW readFont;
    // With no buffer, GetObject answers the size of the description it would write.
    EXPECT_EQ(GetObject(hfont, 0, nullptr), int(sizeof(LOGFONTW)));
    ASSERT_EQ(GetObject(hfont, sizeof readFont, &readFont), int(sizeof readFont));
    EXPECT_EQ(readFont.lfHeight, -13);
    EXPECT_EQ(readFont.lfWeight, FW_BOLD);
    EXPECT_EQ(readFont.lfEscapement, 900);
    EXPECT_EQ(readFont.lfItalic, 1);
    EXPECT_EQ(readFont.lfCharSet, EASTEUROPE_CHARSET);
    EXPECT_EQ(QString::fromUtf16(readFont.lfFaceName), QStringLiteral("Arial"));

    LOGPEN pen{PS_DASHDOT, {3, 0}, RGB(1, 2, 3)};
    HPEN hpen = CreatePenIndirect(&pen);
    LOGPEN readPen;
    ASSERT_EQ(GetObject(hpen, sizeof readPen, &readPen), int(sizeof readPen));
    EXPECT_EQ(readPen.lopnStyle, PS_DASHDOT);
    EXPECT_EQ(readPen.lopnWidth.x, 3);
    EXPECT_EQ(readPen.lopnColor, RGB(1, 2, 3));

    struct TBrushCase {
        LOGBRUSH Log;
    };
    // Three brush styles: solid, null and hatched with a hatch index. Each one reads back field by
    // field.
    const TBrushCase brushes[]
        = {{{BS_SOLID, RGB(9, 8, 7), 0}}, {{BS_NULL, 0, 0}}, {{BS_HATCHED, RGB(1, 1, 1), HS_CROSS}}};
    for (const auto& c : brushes) {
        HBRUSH hbrush = CreateBrushIndirect(&c.Log);
        ASSERT_NE(hbrush, nullptr);
        LOGBRUSH read;
        ASSERT_EQ(GetObject(hbrush, sizeof read, &read), int(sizeof read));
        EXPECT_EQ(read.lbStyle, c.Log.lbStyle);
        EXPECT_EQ(read.lbColor, c.Log.lbColor);
        EXPECT_EQ(read.lbHatch, c.Log.lbHatch);
        DeleteObject(hbrush);
    }
    // A short buffer receives only what fits.
    BYTE two[2] = {0, 0};
    // A two-byte buffer receives only the first two bytes of the LOGPEN. On a little-endian
    // machine that is the low half of lopnStyle.
    EXPECT_EQ(GetObject(hpen, 2, two), 2);
    EXPECT_EQ(two[0], PS_DASHDOT);
    DeleteObject(hfont);
    DeleteObject(hpen);
}

TEST(GdiHandleTest, InvalidDescriptionsAreRefused)
{
    // Pen styles 9 and -1 and hatch style 6 lie outside the accepted ranges.
    EXPECT_EQ(CreatePen(9, 1, 0), nullptr);
    EXPECT_EQ(CreatePen(-1, 1, 0), nullptr);
    EXPECT_EQ(CreateHatchBrush(6, 0), nullptr);
    EXPECT_EQ(CreateFontIndirectW(nullptr), nullptr);
    EXPECT_EQ(CreatePenIndirect(nullptr), nullptr);
    EXPECT_EQ(CreateBrushIndirect(nullptr), nullptr);
    LOGBRUSH dib{BS_DIBPATTERNPT, 0, 0};
    // A DIB pattern brush cannot be made through CreateBrushIndirect.
    EXPECT_EQ(CreateBrushIndirect(&dib), nullptr);
    // Bitmaps are refused for a zero width, for 8 bits per pixel, and for 2^20 x 2^20 pixels,
    // which is 2^40 pixels.
    EXPECT_EQ(CreateBitmap(0, 4, 1, 32, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(4, 4, 1, 8, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(1 << 20, 1 << 20, 1, 32, nullptr), nullptr);
    EXPECT_EQ(CreateRectRgnIndirect(nullptr), nullptr);
}

TEST(GdiHandleTest, RegionsCombine)
{
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(5, 5, 15, 15);
    HRGN out = CreateRectRgn(0, 0, 0, 0);
    RECT box;
    struct TCase {
        int Mode;
        int Kind;
        RECT Box;
    };
    // For a = (0,0)-(10,10) and b = (5,5)-(15,15): AND is the overlap (5,5)-(10,10), OR is an
    // L-shaped union boxed by (0,0)-(15,15), DIFF is a with a corner cut out (still boxed by a),
    // and COPY is a itself.
    const TCase cases[] = {
        {RGN_AND, SIMPLEREGION, {5, 5, 10, 10}},
        {RGN_OR, COMPLEXREGION, {0, 0, 15, 15}},
        {RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10}},
        {RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CombineRgn(out, a, b, c.Mode), c.Kind) << c.Mode;
        ASSERT_EQ(GetRgnBox(out, &box), c.Kind);
        EXPECT_EQ(box.left, c.Box.left);
        EXPECT_EQ(box.top, c.Box.top);
        EXPECT_EQ(box.right, c.Box.right);
        EXPECT_EQ(box.bottom, c.Box.bottom);
    }
    // A combine mode outside the known ones fails with RGN_ERROR.
    EXPECT_EQ(CombineRgn(out, a, b, 99), RGN_ERROR);
    for (HRGN r : {a, b, out})
        DeleteObject(r);
}

} // namespace
