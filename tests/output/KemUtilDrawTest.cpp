/*
 * Checks the drawing helpers of KemUtilDraw on two kinds of context: recording contexts, whose
 * calls are read back as text such as "MoveToEx(100,40)", and image contexts, whose pixels are
 * read back. TTextDC gives a recording context a font with a known advance for every character, so
 * the positions of justified, aligned and clipped text can be worked out by hand. Those positions
 * are compared with the recorded moves and the final current position. The other tests cover shade
 * patterns, check-mark strokes, the mapping from shape and polygon kinds to GDI calls, and bitmap
 * and metafile drawing inside a saved device state.
 */
#include "output/KemUtilDraw.h"

#include "platform/gdi/GdiDevice.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Metafile.h"
#include "platform/rtl/Streams.h"
#include "tests/platform/graphics/Fixtures.h"
#include "tests/support/ImageDC.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// A recording context whose font has an em of `em` pixels: every advance is (em + 1) / 2.
class TTextDC : public TRecordingDC {
public:
    // A negative lfHeight asks GDI for a character (em) height of em pixels rather than a cell
    // height; the font is then selected into the recording context.
    explicit TTextDC(int em)
    {
        LOGFONTW log;
        log.lfHeight = -em;
        FFont = CreateFontIndirectW(&log);
        SelectObject(DC, FFont);
        // Empties the record after the font set-up, so Calls() and Moves() afterwards hold only
        // what the code under test does.
        Clear();
    }
    ~TTextDC() { DeleteObject(FFont); }
    // Keeps only the MoveToEx records; in these tests the justify code makes one move per word, so
    // the list gives where each word starts.
    QStringList Moves() const
    {
        QStringList moves;
        for (const QString& call : Calls())
            if (call.startsWith(QStringLiteral("MoveToEx")))
                moves << call;
        return moves;
    }
    // Reads the context's current position, which the tests use as the end of the drawn line.
    POINT Position() const
    {
        POINT p;
        GetCurrentPositionEx(DC, &p);
        return p;
    }

private:
    // Created in the constructor and deleted in the destructor.
    HFONT FFont;
};

} // namespace

TEST(KemUtilDraw, JustifiedTextSharesTheFreeSpaceAmongInnerSpaces)
{
    TTextDC dc(12); // 6 pixels a character
    SetTextAlign(dc.DC, TA_BASELINE);
    // The natural width is 5 × 6 = 30 pixels and the line must end at 100 + 50 − 1 = 149, so 19
    // spare pixels go to the two inner spaces. The moves are therefore 100, then 100 + 12 + 9 =
    // 121, then 121 + 12 + 10 = 143.
    KemSetTextJustify(dc.DC, 100, 40, QStringLiteral("a b c"), 30 + 20);
    // 9 pixels after the first space, 10 after the second.
    EXPECT_EQ(dc.Moves(), QStringList({"MoveToEx(100,40)", "MoveToEx(121,40)", "MoveToEx(143,40)"}));
    EXPECT_EQ(dc.Position().x, 100 + 50 - 1) << "the last character ends at X + Width - 1";
    EXPECT_EQ(GetTextAlign(dc.DC), TA_BASELINE) << "the alignment is restored";
}

TEST(KemUtilDraw, RightAlignedTextIsJustifiedFromTheLastCharacter)
{
    TTextDC dc(12);
    // With TA_RIGHT the walk starts at X and runs leftwards: 200, then 200 − 12 − 9 = 179, then
    // 179 − 12 − 10 = 157, and the last character ends at 157 − 6 = 151 = 200 − 49.
    SetTextAlign(dc.DC, TA_RIGHT | TA_UPDATECP);
    KemSetTextJustify(dc.DC, 200, 10, QStringLiteral("a b c"), 50);
    EXPECT_EQ(dc.Moves(), QStringList({"MoveToEx(200,10)", "MoveToEx(179,10)", "MoveToEx(157,10)"}));
    EXPECT_EQ(dc.Position().x, 200 - 49);
    // Each TextOutW record is cut from its first quote, which leaves the drawn string and the
    // closing parenthesis. The order shows the characters drawn one at a time, from the last back
    // to the first.
    QStringList texts;
    for (const QString& call : dc.Calls())
        if (call.startsWith(QStringLiteral("TextOutW")))
            texts << call.mid(call.indexOf(QLatin1Char('"')));
    EXPECT_EQ(texts, QStringList({"\"c\")", "\" \")", "\"b\")", "\" \")", "\"a\")"}));
}

TEST(KemUtilDraw, SpacesOnlyOrNoInnerSpaceDrawAtNaturalWidth)
{
    TTextDC dc(12);
    // Spaces alone leave no gap between words to widen, so the position stops at the natural 3 × 6
    // = 18 and not at 100.
    KemSetTextJustify(dc.DC, 0, 0, QStringLiteral("   "), 100);
    EXPECT_EQ(dc.Position().x, 18);
    dc.Clear();
    // Not natural, but without inner space: by the alignment, left here.
    KemTextJustify(dc.DC, Rect(0, 0, 500, 20), 10, 5, QStringLiteral("word  "), false, Rect(0, 0, 500, 20));
    // Only "word" is measured: 4 characters of 6 pixels, starting at X = 10.
    EXPECT_EQ(dc.Position().x, 10 + 24) << "trailing spaces are dropped";
}

TEST(KemUtilDraw, NaturalWidthLinesStayInsideTheClipRectangle)
{
    struct Case {
        const char* Name;
        UINT Align;
        int X;
        int StartX; // where the walk starts
        int EndX;   // the current position after the last character
        UINT AlignAfter;
    };
    // "aaaa aaaaa": 10 characters of 10 pixels, one inner space.
    const Case cases[] = {
        // Centred at 50 in a clip from 20 to 200: left 20, right 100, drawn in 81 pixels.
        {"centred", TA_CENTER | TA_BASELINE, 50, 20, 100, TA_BASELINE},
        {"left", TA_LEFT, 150, 150, 200, TA_LEFT},
        {"right", TA_RIGHT, 60, 60, 60 - 40, TA_RIGHT},
    };
    // Each line is naturally 100 pixels wide and is held inside the clip from 20 to 200. The left
    // case at 150 can run only to 200, the right case at 60 only back to 20, and the centred case
    // spans 0 to 100 and loses its first 20.
    for (const Case& c : cases) {
        TTextDC dc(20);
        SetTextAlign(dc.DC, c.Align);
        KemTextJustify(dc.DC, Rect(0, 0, 1000, 30), c.X, 25, QStringLiteral("aaaa aaaaa"), true, Rect(20, 0, 200, 30));
        ASSERT_FALSE(dc.Moves().isEmpty()) << c.Name;
        EXPECT_EQ(dc.Moves().front(), QStringLiteral("MoveToEx(%1,25)").arg(c.StartX)) << c.Name;
        EXPECT_EQ(dc.Position().x, c.EndX) << c.Name;
        // The expected alignment afterwards drops TA_CENTER from the centred case but keeps its
        // TA_BASELINE, and the right case keeps TA_RIGHT.
        EXPECT_EQ(GetTextAlign(dc.DC), c.AlignAfter) << c.Name;
    }
}

TEST(KemUtilDraw, JustifiedLinesRunToTheRectanglesRight)
{
    TTextDC dc(12);
    // The line ends on the rectangle's right at 149, the same end the first test reached with X =
    // 100 and Width 50, and the clip's right at 120 does not cut it short.
    KemTextJustify(dc.DC, Rect(0, 0, 149, 20), 100, 5, QStringLiteral("a b c"), false, Rect(0, 0, 120, 20));
    EXPECT_EQ(dc.Position().x, 149) << "from X to the rectangle's right, whatever the clip";
}

TEST(KemUtilDraw, ShadesFillWithTheirPattern)
{
    // The shade covers only the top-left 8 × 8 quarter of the 16 × 16 image, so pixel (8, 0) lies
    // outside it and keeps the image's white.
    TImageDC image(16, 16);
    SetTextColor(image.DC, RGB(255, 0, 0));
    SetBkColor(image.DC, RGB(0, 0, 255));
    KemShadeRect(image.DC, Rect(0, 0, 8, 8), spNone);
    EXPECT_TRUE(image.Ink().isEmpty()) << "no shade draws nothing";
    KemShadeRect(image.DC, Rect(0, 0, 8, 8), spVeryDark);
    // The context is expected to be left in TRANSPARENT background mode after a shade is drawn.
    EXPECT_EQ(GetBkMode(image.DC), TRANSPARENT);
    // Row 0 is $55: 0 1 0 1 ...; zero bits in the text colour, one bits in the background.
    EXPECT_EQ(image.Pixel(0, 0), 0xFF0000u);
    // Neighbouring pixels alternate between the two colours along row 0, and row 1 starts with the
    // other colour.
    EXPECT_EQ(image.Pixel(1, 0), 0x0000FFu);
    EXPECT_EQ(image.Pixel(0, 1), 0x0000FFu);
    EXPECT_EQ(image.Pixel(8, 0), 0xFFFFFFu);

    TImageDC light(8, 8);
    SetTextColor(light.DC, RGB(0, 0, 0));
    SetBkColor(light.DC, RGB(255, 255, 255));
    KemShadeRect(light.DC, Rect(0, 0, 8, 8), spLight);
    // $FF BF FF FF FF FD FF FF: two dark pixels.
    EXPECT_EQ(light.InkOf(0x000000), QRect(1, 1, 6, 5));
    EXPECT_EQ(light.Pixel(1, 1), 0u);
    EXPECT_EQ(light.Pixel(6, 5), 0u);
    TImageDC other(8, 8);
    SetTextColor(other.DC, RGB(0, 0, 0));
    // 42 is no named shade. Neither this image nor the medium one sets a background colour, so the
    // two pictures can be compared as a whole.
    KemShadeRect(other.DC, Rect(0, 0, 8, 8), TKemShadePercent(42));
    TImageDC medium(8, 8);
    SetTextColor(medium.DC, RGB(0, 0, 0));
    KemShadeRect(medium.DC, Rect(0, 0, 8, 8), spMedium);
    EXPECT_EQ(other.Image(), medium.Image()) << "unknown shades use the medium pattern";
}

TEST(KemUtilDraw, CheckMarksUseTenPercentMarginsOfAtLeastTwo)
{
    struct Case {
        TKemCheckStyle Style;
        TRect Rect;
        QStringList Strokes;
    };
    const Case cases[] = {
        {kcsCross, Rect(0, 0, 9, 9), {"MoveToEx(2,2)", "LineTo(8,8)", "MoveToEx(8,2)", "LineTo(2,8)"}},
        {kcsCheck, Rect(0, 0, 9, 9), {"MoveToEx(8,2)", "LineTo(6,8)", "LineTo(4,5)"}},
        // 50 x 30: margins 5 and 3, stroke step 10.
        {kcsCheck, Rect(10, 20, 59, 49), {"MoveToEx(50,23)", "LineTo(35,47)", "LineTo(25,35)"}},
    };
    // Rectangles count both edges, so Rect(0, 0, 9, 9) is 10 pixels wide. Its 10 % margin of 1 is
    // raised to 2, and the cross runs from 2 to 10 − 2 = 8 on each axis.
    for (const Case& c : cases) {
        TRecordingDC dc;
        HGDIOBJ pen = GetCurrentObject(dc.DC, OBJ_PEN);
        SetROP2(dc.DC, R2_XORPEN);
        // The XOR mode is set before Clear, so only KemDrawCheckBox's calls are recorded. The mode
        // is then expected to end at R2_COPYPEN rather than the XOR set here.
        dc.Clear();
        KemDrawCheckBox(dc.DC, c.Rect, c.Style, clRed, 3);
        QStringList strokes;
        for (const QString& call : dc.Calls())
            if (call.startsWith(QStringLiteral("MoveToEx")) || call.startsWith(QStringLiteral("LineTo")))
                strokes << call;
        EXPECT_EQ(strokes, c.Strokes);
        // A pen of style 0 (solid in GDI), width 3 and colour clRed is selected for the strokes.
        EXPECT_TRUE(dc.Calls().contains(QStringLiteral("SelectObject(PEN(0,3,RGB(255,0,0)))")));
        EXPECT_EQ(GetCurrentObject(dc.DC, OBJ_PEN), pen) << "the pen is put back";
        EXPECT_EQ(GetROP2(dc.DC), R2_COPYPEN);
    }
}

TEST(KemUtilDraw, ShapeAndPolygonKinds)
{
    TRecordingDC dc;
    KemDrawShapeType(dc.DC, dtArc, 0, 0, 10, 10, 1, 2, 3, 4);
    KemDrawShapeType(dc.DC, dtChord, 0, 0, 10, 10, 1, 2, 3, 4);
    KemDrawShapeType(dc.DC, dtPie, 0, 0, 10, 10, 1, 2, 3, 4);
    const TPoint points[] = {Point(0, 0), Point(5, 5), Point(9, 0)};
    KemPolyDrawType(dc.DC, ptPolygon, points, 3);
    KemPolyDrawType(dc.DC, ptPolyLine, points, 2);
    QStringList names;
    for (const QString& call : dc.Calls())
        names << call.left(call.indexOf(QLatin1Char('(')));
    EXPECT_EQ(names, QStringList({"Arc", "Chord", "Pie", "Polygon", "Polyline"}));
}

TEST(KemUtilDraw, GraphicsDrawAtTheirSizeOrStretchedInsideASavedState)
{
    // A 3 × 2 bitmap filled with blue, which the image reads back as 0x0000FF.
    TBitmap bitmap(3, 2);
    bitmap.Canvas()->Brush()->SetColor(clBlue);
    bitmap.Canvas()->FillRect(Rect(0, 0, 3, 2));
    TImageDC image(40, 40);
    // SaveDC returns the level it creates, so a later SaveDC that again returns level + 1 shows
    // that the drawings left no saved state behind.
    const int level = SaveDC(image.DC);
    KemDrawBitMap(image.DC, 5, 6, &bitmap);
    // The bitmap is drawn at its own 3 × 2 size with its top-left corner at (5, 6).
    EXPECT_EQ(image.InkOf(0x0000FF), QRect(5, 6, 3, 2));
    KemStretchDrawBitMap(image.DC, Rect(20, 20, 30, 25), &bitmap);
    // The stretched copy fills 20..29 × 20..24, because the target's right and bottom are
    // exclusive. The blue bounding box therefore grows from (5, 6) to (29, 24), which is 25 × 19.
    EXPECT_EQ(image.InkOf(0x0000FF), QRect(5, 6, 25, 19));
    EXPECT_EQ(SaveDC(image.DC), level + 1) << "every drawing restored the state it saved";

    TMetafile metafile;
    TBytesStream stream(fixtures::Emf());
    metafile.LoadFromStream(stream);
    TImageDC vector(40, 40);
    // The metafile is stretched into the top half only: a pixel inside that half reads 0 (black),
    // and one at y = 30, below the target, stays white.
    KemDrawMetaFile(vector.DC, Rect(0, 0, 40, 20), &metafile);
    EXPECT_EQ(vector.Pixel(20, 10), 0u);
    EXPECT_EQ(vector.Pixel(20, 30), 0xFFFFFFu);

    // A null graphic is expected to draw nothing and not fail.
    KemDrawBitMap(vector.DC, 0, 0, nullptr);
    TRecordingDC dc;
    KemStretchDrawBitMap(dc.DC, Rect(0, 0, 10, 10), &bitmap);
    // On a recording context the stretched draw is bracketed by SaveDC and RestoreDC(-1); in GDI,
    // −1 restores the most recently saved state.
    EXPECT_EQ(dc.Calls().front(), QStringLiteral("SaveDC()"));
    EXPECT_EQ(dc.Calls().back(), QStringLiteral("RestoreDC(-1)"));
}
