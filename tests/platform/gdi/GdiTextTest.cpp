/*
 * Checks the GDI emulation's text calls: font resolution, metrics, extents, alignment and current
 * position, spacing arrays, clipping, underline and DrawTextW layout. Metric tests use recording
 * contexts. Some of these get true as a second argument, and the tests then expect fixed metrics
 * (ascent 10, descent 2, advance 5 at em 10). Drawing tests render onto TImageDC images and
 * inspect ink bounds, or compare against a QPainter rendering. TFontScope selects a created font
 * for one scope, and Extent measures a null-terminated string.
 */
#include "tests/platform/gdi/GdiTestSupport.h"

#include <QFontInfo>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// The initializer list runs in member declaration order (FDC, FFont, FPrevious), so FFont is
// created before SelectObject uses it.
class TFontScope {
public:
    TFontScope(HDC dc, const LOGFONTW& log)
        : FDC(dc),
          FFont(CreateFontIndirectW(&log)),
          FPrevious(SelectObject(dc, FFont))
    {
    }
    // Puts the previous font back before deleting, so the created font is not selected when freed.
    ~TFontScope()
    {
        SelectObject(FDC, FPrevious);
        DeleteObject(FFont);
    }

private:
    HDC FDC;
    HFONT FFont;
    HGDIOBJ FPrevious;
};

SIZE Extent(HDC dc, const char16_t* text)
{
    SIZE size;
    // Length -1: the tests expect measuring to run up to the terminator, so "Ai" measures 1366 +
    // 455 and an empty string measures 0.
    GetTextExtentPoint32W(dc, text, -1, &size);
    return size;
}

TEST(GdiTextTest, FaceNamesResolveToMetricCompatibleFonts)
{
    HDC dc = GdiCreateRecordingDC({});
    struct TCase {
        const char16_t* Face;
        const char16_t* Resolved;
    };
    // Each requested face is paired with the face it is expected to resolve to.
    const TCase cases[] = {{u"Arial", u"Liberation Sans"}, {u"Times New Roman", u"Liberation Serif"},
        {u"Courier New", u"Liberation Mono"}};
    for (const auto& c : cases) {
        LOGFONTW log = MakeLogFont(c.Face, -20);
        HFONT font = CreateFontIndirectW(&log);
        HGDIOBJ previous = SelectObject(dc, font);
        TEXTMETRICW tm;
        ASSERT_TRUE(GetTextMetricsW(dc, &tm));
        // The extent of the font's own name tells the family: compare with the resolved face.
        SIZE asked = Extent(dc, u"Wide glyphs mmm iii");
        SelectObject(dc, previous);
        LOGFONTW resolved = MakeLogFont(c.Resolved, -20);
        HFONT other = CreateFontIndirectW(&resolved);
        SelectObject(dc, other);
        // Equal widths for the sample string are taken to show that the requested face resolved to
        // a metric-compatible face.
        EXPECT_EQ(Extent(dc, u"Wide glyphs mmm iii").cx, asked.cx) << QString::fromUtf16(c.Face).toStdString();
        SelectObject(dc, previous);
        DeleteObject(font);
        DeleteObject(other);
    }
    DeleteDC(dc);
}

TEST(GdiTextTest, ArialAdvancesAreTheFontDesignWidths)
{
    // At an em of 2048 device pixels an advance equals the design units of the font.
    HDC dc = GdiCreateRecordingDC({});
    // An em of 2048 pixels makes one design unit exactly one pixel, so advances equal the font's
    // design widths and add up over a string.
    TFontScope font(dc, MakeLogFont(u"Arial", -2048));
    EXPECT_EQ(Extent(dc, u"A").cx, 1366);
    EXPECT_EQ(Extent(dc, u"i").cx, 455);
    EXPECT_EQ(Extent(dc, u"Ai").cx, 1366 + 455);
    EXPECT_EQ(Extent(dc, u"").cx, 0);
    DeleteDC(dc);
}

TEST(GdiTextTest, HeightsAreWholeDevicePixels)
{
    struct TCase {
        const char* Name;
        int Resolution;
        int MapMode;
        LONG Height;
        int UnitsPerPixel; // logical units in one device pixel
        int DeviceEm;      // expected em height in device pixels (0: not checked)
        int DeviceCell;    // expected cell height in device pixels (0: not checked)
    };
    // Worked numbers: 10 points at 600 dpi is 10 / 72 * 600 = 83.3, so 83 pixels. MM_TWIPS at 96
    // dpi is 1440 / 96 = 15 twips per pixel, so -240 gives 16 pixels and -250 (16.7) rounds to 17,
    // which is 255 twips. MM_LOMETRIC at 254 dpi is 10 pixels per millimetre, one pixel per 0.1 mm
    // unit.
    const TCase cases[] = {
        {"negative is the em height", 96, MM_TEXT, -20, 1, 20, 0},
        {"positive is the cell height", 96, MM_TEXT, 20, 1, 0, 20},
        {"10 points at 600 dpi", 600, MM_TEXT, -83, 1, 83, 0},
        {"twips map to device pixels", 96, MM_TWIPS, -240, 15, 16, 0},
        {"twips round to a whole pixel", 96, MM_TWIPS, -250, 15, 17, 0},
        {"low metric at 254 dpi", 254, MM_LOMETRIC, -100, 1, 100, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TGdiDeviceInfo info;
        info.PixelsPerInchX = info.PixelsPerInchY = c.Resolution;
        HDC dc = GdiCreateRecordingDC(info);
        SetMapMode(dc, c.MapMode);
        TFontScope font(dc, MakeLogFont(u"Arial", c.Height));
        TEXTMETRICW tm;
        ASSERT_TRUE(GetTextMetricsW(dc, &tm));
        if (c.DeviceEm) {
            // The em is the cell height less the internal leading, both in logical units, hence
            // the scaling by UnitsPerPixel.
            EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, c.DeviceEm * c.UnitsPerPixel);
        }
        if (c.DeviceCell) {
            EXPECT_EQ(tm.tmHeight, c.DeviceCell * c.UnitsPerPixel);
        }
        // A whole number of device pixels means the logical height is a multiple of the units per
        // pixel.
        EXPECT_EQ(tm.tmHeight % c.UnitsPerPixel, 0);
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
        EXPECT_EQ(tm.tmPitchAndFamily & TMPF_TRUETYPE, TMPF_TRUETYPE);
        DeleteDC(dc);
    }
}

TEST(GdiTextTest, DeterministicMetrics)
{
    // Here the test expects fixed metrics: em 10 gives ascent 10, descent 2, internal leading 2
    // and 5 per character, so "abcd" measures 20 by 12.
    HDC dc = GdiCreateRecordingDC({}, true);
    TFontScope font(dc, MakeLogFont(u"Arial", -10));
    TEXTMETRICW tm;
    ASSERT_TRUE(GetTextMetricsW(dc, &tm));
    EXPECT_EQ(tm.tmAscent, 10);
    EXPECT_EQ(tm.tmDescent, 2);
    EXPECT_EQ(tm.tmHeight, 12);
    EXPECT_EQ(tm.tmInternalLeading, 2);
    EXPECT_EQ(tm.tmAveCharWidth, 5);
    EXPECT_EQ(Extent(dc, u"abcd").cx, 20);
    EXPECT_EQ(Extent(dc, u"abcd").cy, 12);
    DeleteDC(dc);
}

TEST(GdiTextTest, UpdateCurrentPositionFollowsTheAlignment)
{
    struct TCase {
        UINT Align;
        LONG Escapement;
        POINT After; // after "abc" (width 15) drawn at the current position (100, 50)
    };
    // Worked numbers: "abc" is 3 x 5 = 15 wide. Left alignment moves the position to 100 + 15,
    // right draws leftwards to 85, and centre keeps 100. Escapement 900 advances upwards to 50 -
    // 15. Without TA_UPDATECP the position does not move.
    const TCase cases[] = {
        {TA_UPDATECP | TA_LEFT, 0, {115, 50}},
        {TA_UPDATECP | TA_RIGHT, 0, {85, 50}},
        {TA_UPDATECP | TA_CENTER, 0, {100, 50}},
        {TA_UPDATECP | TA_LEFT | TA_BASELINE, 900, {100, 35}},
        {TA_LEFT, 0, {100, 50}},
    };
    for (const auto& c : cases) {
        HDC dc = GdiCreateRecordingDC({}, true);
        TFontScope font(dc, MakeLogFont(u"Arial", -10, FW_NORMAL, c.Escapement));
        SetTextAlign(dc, c.Align);
        MoveToEx(dc, 100, 50, nullptr);
        // In no case do the (7, 7) arguments become the position: with TA_UPDATECP drawing starts
        // at the current position instead.
        TextOutW(dc, 7, 7, u"abc", 3);
        POINT p;
        GetCurrentPositionEx(dc, &p);
        EXPECT_EQ(p.x, c.After.x) << c.Align << " " << c.Escapement;
        EXPECT_EQ(p.y, c.After.y) << c.Align << " " << c.Escapement;
        DeleteDC(dc);
    }
}

TEST(GdiTextTest, SpacingArrayDrivesTheAdvance)
{
    HDC dc = GdiCreateRecordingDC({}, true);
    TFontScope font(dc, MakeLogFont(u"Arial", -10));
    SetTextAlign(dc, TA_UPDATECP);
    MoveToEx(dc, 0, 0, nullptr);
    // The spacing array replaces the 5-unit advances: 20 + 30 + 1 = 51.
    const INT dx[] = {20, 30, 1};
    ExtTextOutW(dc, 0, 0, 0, nullptr, u"abc", 3, dx);
    POINT p;
    GetCurrentPositionEx(dc, &p);
    EXPECT_EQ(p.x, 51);
    DeleteDC(dc);
}

TEST(GdiTextTest, ReferencePointsOnAnImage)
{
    struct TCase {
        UINT Align;
        const char* Name;
    };
    const TCase cases[] = {{TA_LEFT | TA_TOP, "left top"}, {TA_RIGHT | TA_BOTTOM, "right bottom"},
        {TA_CENTER | TA_BASELINE, "centre baseline"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TImageDC image(200, 120);
        TFontScope font(image.DC, MakeLogFont(u"Arial", -40));
        SetBkMode(image.DC, TRANSPARENT);
        SetTextAlign(image.DC, c.Align);
        TextOutW(image.DC, 100, 60, u"HH", 2);
        QRect ink = image.Ink();
        SIZE size = Extent(image.DC, u"HH");
        TEXTMETRICW tm;
        GetTextMetricsW(image.DC, &tm);
        ASSERT_FALSE(ink.isEmpty());
        // Masking with TA_CENTER picks out the horizontal bits, since TA_CENTER includes the
        // TA_RIGHT bit and TA_LEFT is zero.
        switch (c.Align & TA_CENTER) {
        case TA_LEFT:
            EXPECT_GE(ink.left(), 100);
            EXPECT_LE(ink.right(), 100 + size.cx);
            break;
        case TA_RIGHT:
            EXPECT_LT(ink.right(), 100);
            EXPECT_GE(ink.left(), 100 - size.cx);
            break;
        default: EXPECT_NEAR((ink.left() + ink.right()) / 2.0, 100, 2); break;
        }
        // Likewise TA_BASELINE includes the TA_BOTTOM bit and TA_TOP is zero.
        switch (c.Align & TA_BASELINE) {
        case TA_TOP:
            EXPECT_GE(ink.top(), 60);
            EXPECT_NEAR(ink.bottom(), 60 + tm.tmAscent - 1, 1); // H sits on the baseline
            break;
        // With TA_BOTTOM the cell bottom is at 60, so the baseline lies the descent above it and
        // the last inked row one above that.
        case TA_BOTTOM: EXPECT_NEAR(ink.bottom(), 60 - tm.tmDescent - 1, 1); break;
        // With the baseline at y = 60, the H ends on row 59.
        default: EXPECT_NEAR(ink.bottom(), 59, 1); break;
        }
    }
}

// A text is drawn in one go, yet each character lands where the measured advances put
// it: the same pixels as drawing every character on its own at those offsets.
TEST(GdiTextTest, TextDrawsEachCharacterAtItsMeasuredOffset)
{
    const QString text = QStringLiteral("Wave To, Tiffany: 1.234,50 \u20AC");
    for (bool smooth : {false, true}) {
        SCOPED_TRACE(smooth ? "antialiased" : "aliased");
        TImageDC image(400, 60);
        LOGFONTW log = MakeLogFont(u"Arial", -30);
        log.lfQuality = smooth ? DEFAULT_QUALITY : NONANTIALIASED_QUALITY;
        TFontScope font(image.DC, log);
        SetBkMode(image.DC, TRANSPARENT);
        // Drawn in a single call; text.size() counts UTF-16 units.
        TextOutW(image.DC, 10, 10, reinterpret_cast<LPCWSTR>(text.utf16()), int(text.size()));
        TEXTMETRICW tm;
        GetTextMetricsW(image.DC, &tm);

        QImage expected(400, 60, QImage::Format_RGB32);
        expected.fill(Qt::white);
        // Uses the family the toolkit resolves for the requested face, at 30 pixels with kerning
        // and hinting off, so the expected image depends only on where each character is placed.
        QFont face(QFontInfo(QFont(QStringLiteral("Arial"))).family());
        face.setPixelSize(30);
        face.setKerning(false);
        face.setHintingPreference(QFont::PreferNoHinting);
        face.setStyleStrategy(smooth ? QFont::PreferAntialias : QFont::NoAntialias);
        QPainter p(&expected);
        p.setRenderHint(QPainter::TextAntialiasing, smooth);
        p.setFont(face);
        p.setPen(Qt::black);
        // Each character goes at x = 10 plus the measured extent of the characters before it, on
        // the baseline at 10 + ascent, since TextOutW used the default top reference point.
        for (qsizetype i = 0; i < text.size(); ++i) {
            SIZE before;
            GetTextExtentPoint32W(image.DC, reinterpret_cast<LPCWSTR>(text.utf16()), int(i), &before);
            p.drawText(QPointF(10 + before.cx, 10 + tm.tmAscent), text.mid(i, 1));
        }
        p.end();
        EXPECT_EQ(image.Image(), expected);
    }
}

// Marks and characters from other fonts are drawn through the text layout, still within
// the measured width.
TEST(GdiTextTest, CharactersOutsideTheFontStillDraw)
{
    // Each sample is drawn and measured in UTF-16 units.
    for (const QString& text :
        {QStringLiteral("e\u0301"), QStringLiteral("\u4E2D\u6587"), QStringLiteral("\U0001F600")}) {
        SCOPED_TRACE(text.toStdString());
        TImageDC image(200, 60);
        TFontScope font(image.DC, MakeLogFont(u"Arial", -30));
        SetBkMode(image.DC, TRANSPARENT);
        TextOutW(image.DC, 10, 10, reinterpret_cast<LPCWSTR>(text.utf16()), int(text.size()));
        SIZE size;
        GetTextExtentPoint32W(image.DC, reinterpret_cast<LPCWSTR>(text.utf16()), int(text.size()), &size);
        const QRect ink = image.Ink();
        if (ink.isEmpty())
            continue; // no installed font has the character
        EXPECT_GE(ink.left(), 10);
        // Two pixels of slack past the measured width allow for glyph overhang.
        EXPECT_LE(ink.right(), 10 + size.cx + 2);
    }
}

TEST(GdiTextTest, EscapementRotatesTheBaselineCounterclockwise)
{
    TImageDC image(120, 200);
    // Escapement is in tenths of a degree, so 900 turns the baseline 90 degrees counterclockwise.
    TFontScope font(image.DC, MakeLogFont(u"Arial", -30, FW_NORMAL, 900));
    SetBkMode(image.DC, TRANSPARENT);
    SetTextAlign(image.DC, TA_BASELINE);
    TextOutW(image.DC, 60, 180, u"HHHH", 4);
    QRect ink = image.Ink();
    // Four H glyphs along a vertical baseline make the ink more than twice as tall as it is wide.
    EXPECT_GT(ink.height(), 2 * ink.width());
    EXPECT_LE(ink.bottom(), 180); // the text runs upwards from the reference point
    EXPECT_LE(ink.right(), 60);   // glyph tops point left
    // With an em of 30, the glyphs reach no further left than 60 - 30.
    EXPECT_GE(ink.left(), 60 - 30);
}

TEST(GdiTextTest, OpaqueBackgroundAndOpaqueRectangle)
{
    TImageDC image(200, 60);
    TFontScope font(image.DC, MakeLogFont(u"Arial", -20));
    SetBkColor(image.DC, RGB(255, 0, 0));
    SetBkMode(image.DC, OPAQUE);
    TextOutW(image.DC, 10, 10, u"ab", 2);
    SIZE size = Extent(image.DC, u"ab");
    // In OPAQUE mode the whole text cell, size.cx by size.cy from (10, 10), takes the background
    // red. This QRect is position and size.
    EXPECT_EQ(image.InkOf(Red), QRect(10, 10, size.cx, size.cy));

    TImageDC second(200, 60);
    TFontScope secondFont(second.DC, MakeLogFont(u"Arial", -20));
    SetBkColor(second.DC, RGB(0, 0, 255));
    SetBkMode(second.DC, TRANSPARENT);
    RECT r{5, 5, 150, 50};
    // ETO_OPAQUE fills the rectangle with the background colour even in TRANSPARENT mode, covering
    // columns 5 to 149 and rows 5 to 49, and the text draws over it.
    ExtTextOutW(second.DC, 10, 10, ETO_OPAQUE, &r, u"ab", 2, nullptr);
    EXPECT_EQ(second.InkOf(Blue), QRect(QPoint(5, 5), QPoint(149, 49)));
    EXPECT_EQ(second.InkOf(Black).isEmpty(), false);
}

// Each text takes the colour set before it, also back to a colour used before, and a
// shape between texts leaves their colour alone.
TEST(GdiTextTest, EachTextTakesTheTextColourSetBeforeIt)
{
    TImageDC image(200, 60);
    TFontScope font(image.DC, MakeLogFont(u"Arial", -30));
    SetBkMode(image.DC, TRANSPARENT);
    const struct {
        int X;
        COLORREF Color;
    } texts[] = {{10, RGB(255, 0, 0)}, {50, RGB(0, 0, 255)}, {90, RGB(255, 0, 0)}, {130, RGB(255, 0, 0)}};
    for (const auto& text : texts) {
        SetTextColor(image.DC, text.Color);
        TextOutW(image.DC, text.X, 10, u"H", 1);
        const RECT mark{text.X, 50, text.X + 5, 55};
        // A black mark below each text puts a shape between consecutive texts.
        FillRect(image.DC, &mark, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    const QImage drawn = image.Image();
    // Looks for a colour in the 40-column band above the marks. The mask drops the alpha byte that
    // QImage::pixel returns.
    const auto inkIn = [&](int left, QRgb color) {
        for (int y = 0; y < 50; ++y)
            for (int x = left; x < left + 40; ++x)
                if ((drawn.pixel(x, y) & 0xFFFFFF) == color)
                    return true;
        return false;
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text.X);
        const QRgb own = text.Color == RGB(255, 0, 0) ? Red : Blue;
        EXPECT_TRUE(inkIn(text.X, own));
        EXPECT_FALSE(inkIn(text.X, own == Red ? Blue : Red));
    }
    // The marks run from x = 10 to 134 (the last ends at 130 + 5, exclusive) on rows 50 to 54.
    EXPECT_EQ(image.InkOf(Black), QRect(QPoint(10, 50), QPoint(134, 54)));
}

TEST(GdiTextTest, ClippedTextStaysInItsRectangle)
{
    TImageDC image(200, 60);
    TFontScope font(image.DC, MakeLogFont(u"Arial", -30));
    SetBkMode(image.DC, TRANSPARENT);
    RECT r{10, 10, 30, 25};
    // The text is drawn at y = 5 with a clip rectangle starting at 10, so the clip cuts both the
    // tops of the glyphs and everything past column 29.
    ExtTextOutW(image.DC, 10, 5, ETO_CLIPPED, &r, u"WWWW", 4, nullptr);
    QRect ink = image.Ink();
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(QRect(QPoint(10, 10), QPoint(29, 24)).contains(ink));
}

// Clipping to a rectangle the whole text lies in, tight or wide, leaves the text as it is.
TEST(GdiTextTest, TextInsideItsClipRectangleDrawsAsUnclipped)
{
    auto draw = [](const RECT* clip, bool italic) {
        TImageDC image(200, 60);
        LOGFONTW log = MakeLogFont(u"Arial", -30);
        log.lfItalic = italic;
        log.lfUnderline = 1;
        TFontScope font(image.DC, log);
        // A null clip draws unclipped; otherwise the text is drawn with ETO_CLIPPED to the given
        // rectangle.
        ExtTextOutW(image.DC, 10, 5, clip ? ETO_CLIPPED : 0, clip, u"fjord", 5, nullptr);
        return image.Image();
    };
    for (bool italic : {false, true}) {
        SCOPED_TRACE(italic ? "italic" : "upright");
        const QImage unclipped = draw(nullptr, italic);
        // Measured with an upright, non-underlined font of the same size.
        TImageDC measure(10, 10);
        TFontScope font(measure.DC, MakeLogFont(u"Arial", -30));
        SIZE size;
        GetTextExtentPoint32W(measure.DC, u"fjord", 5, &size);
        // The tight rectangle is exactly the text cell from the reference point (10, 5).
        const RECT tight{10, 5, 10 + size.cx, 5 + size.cy};
        const RECT wide{0, 0, 200, 60};
        EXPECT_EQ(draw(&wide, italic), unclipped);
        // The tight rectangle cuts whatever ink lies outside the cell, and nothing else.
        QImage cut = unclipped;
        // Whitens every pixel outside the inclusive cell from (10, 5) to (9 + cx, 4 + cy).
        for (int y = 0; y < cut.height(); ++y)
            for (int x = 0; x < cut.width(); ++x)
                if (!QRect(QPoint(10, 5), QPoint(9 + size.cx, 4 + size.cy)).contains(x, y))
                    cut.setPixel(x, y, qRgb(255, 255, 255));
        EXPECT_EQ(draw(&tight, italic), cut);
    }
}

TEST(GdiTextTest, UnderlineSpansTheText)
{
    TImageDC image(200, 60);
    LOGFONTW log = MakeLogFont(u"Arial", -20);
    log.lfUnderline = 1;
    TFontScope font(image.DC, log);
    SetBkMode(image.DC, TRANSPARENT);
    SetTextAlign(image.DC, TA_BASELINE);
    TextOutW(image.DC, 10, 30, u"a a", 3);
    SIZE size = Extent(image.DC, u"a a");
    int row = -1;
    // Searches the rows below the baseline at 30 for one inked at the left end, the middle and the
    // right end of the measured width. The middle falls on the space of "a a", so only an
    // underline spanning the gap inks all three.
    for (int y = 31; y < 40 && row < 0; ++y)
        if (!image.IsWhite(10, y) && !image.IsWhite(10 + size.cx - 1, y) && !image.IsWhite(10 + size.cx / 2, y))
            row = y;
    EXPECT_GE(row, 31);
}

TEST(GdiTextTest, DrawTextLayout)
{
    // Deterministic metrics: em 10, advance 5, line height 12.
    HDC dc = GdiCreateRecordingDC({}, true);
    TFontScope font(dc, MakeLogFont(u"Arial", -10));
    struct TCase {
        const char* Name;
        const char16_t* Text;
        UINT Format;
        RECT Rect;
        int Height;
        RECT Calculated;
    };
    // Worked numbers at 5 per character and 12 per line: "aaa bbb" is 35 and fits in 40, so "ccc"
    // wraps. Ten a's make 50, more than 20, yet stay on one line. "cc c" is the widest line at 20.
    // The ampersand is hidden in "&File" (4 x 5 = 20) unless DT_NOPREFIX is given (25), and "&&"
    // shows one. The tab stop at 8 characters puts b at 40, ending at 45. Empty text gives height
    // 0 and collapses the rectangle onto its top-left corner.
    const TCase cases[] = {
        {"single line", u"abcd", DT_SINGLELINE, {0, 0, 100, 50}, 12, {0, 0, 20, 12}},
        {"word break", u"aaa bbb ccc", DT_WORDBREAK, {0, 0, 40, 50}, 24, {0, 0, 35, 24}},
        {"long word stays whole", u"aaaaaaaaaa b", DT_WORDBREAK, {0, 0, 20, 50}, 24, {0, 0, 50, 24}},
        {"line breaks", u"a\r\nbb\ncc c", 0, {0, 0, 100, 50}, 36, {0, 0, 20, 36}},
        {"prefix removed", u"&File", DT_SINGLELINE, {0, 0, 100, 50}, 12, {0, 0, 20, 12}},
        {"prefix kept", u"&File", DT_SINGLELINE | DT_NOPREFIX, {0, 0, 100, 50}, 12, {0, 0, 25, 12}},
        {"double ampersand", u"a&&b", DT_SINGLELINE, {0, 0, 100, 50}, 12, {0, 0, 15, 12}},
        {"tabs expand to 8 characters", u"a\tb", DT_SINGLELINE | DT_EXPANDTABS, {0, 0, 100, 50}, 12, {0, 0, 45, 12}},
        {"empty", u"", 0, {3, 4, 100, 50}, 0, {3, 4, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        RECT r = c.Rect;
        // The drawing call must leave r unchanged, because the DT_CALCRECT call that follows lays
        // out within the same width and then rewrites r.
        EXPECT_EQ(DrawTextW(dc, c.Text, -1, &r, c.Format), c.Height);
        EXPECT_EQ(DrawTextW(dc, c.Text, -1, &r, c.Format | DT_CALCRECT), c.Height);
        EXPECT_EQ(r.left, c.Calculated.left);
        EXPECT_EQ(r.top, c.Calculated.top);
        EXPECT_EQ(r.right, c.Calculated.right);
        EXPECT_EQ(r.bottom, c.Calculated.bottom);
    }
    // Vertical placement answers the offset of the text bottom from the top.
    RECT box{0, 0, 100, 50};
    // Centring a 12-high line in 50 puts its top at (50 - 12) / 2 = 19, so the answer is 19 + 12 =
    // 31; bottom placement answers 50.
    EXPECT_EQ(DrawTextW(dc, u"x", 1, &box, DT_SINGLELINE | DT_VCENTER), 19 + 12);
    EXPECT_EQ(DrawTextW(dc, u"x", 1, &box, DT_SINGLELINE | DT_BOTTOM), 50);
    DeleteDC(dc);
}

TEST(GdiTextTest, DrawTextAlignsOnAnImage)
{
    struct TCase {
        UINT Format;
        const char* Name;
    };
    const TCase cases[]
        = {{DT_LEFT | DT_TOP, "left top"}, {DT_RIGHT | DT_BOTTOM, "right bottom"}, {DT_CENTER | DT_VCENTER, "centre"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TImageDC image(200, 100);
        TFontScope font(image.DC, MakeLogFont(u"Arial", -20));
        SetBkMode(image.DC, TRANSPARENT);
        // The box covers columns 20 to 179 and rows 10 to 89, centred at (100, 50).
        RECT r{20, 10, 180, 90};
        DrawTextW(image.DC, u"HH", 2, &r, c.Format | DT_SINGLELINE);
        QRect ink = image.Ink();
        ASSERT_FALSE(ink.isEmpty());
        if (c.Format & DT_RIGHT)
            EXPECT_NEAR(ink.right(), 179, 3);
        else if (c.Format & DT_CENTER)
            EXPECT_NEAR((ink.left() + ink.right()) / 2.0, 100, 2);
        else
            EXPECT_NEAR(ink.left(), 20, 3);
        if (c.Format & DT_BOTTOM)
            EXPECT_GT(ink.bottom(), 70);
        else if (c.Format & DT_VCENTER)
            EXPECT_NEAR((ink.top() + ink.bottom()) / 2.0, 50, 4);
        else
            EXPECT_LT(ink.top(), 20);
    }
}

TEST(GdiTextTest, DrawTextClipsUnlessAskedNotTo)
{
    for (bool noClip : {false, true}) {
        TImageDC image(200, 60);
        TFontScope font(image.DC, MakeLogFont(u"Arial", -30));
        SetBkMode(image.DC, TRANSPARENT);
        RECT r{10, 10, 40, 50};
        DrawTextW(image.DC, u"WWWWW", -1, &r, DT_SINGLELINE | (noClip ? DT_NOCLIP : 0));
        // The box's last column is 39. The test expects five W glyphs at em 30 to be wider than
        // its 30 columns, so ink beyond 39 appears only with DT_NOCLIP.
        EXPECT_EQ(image.Ink().right() > 39, noClip);
    }
}

} // namespace
