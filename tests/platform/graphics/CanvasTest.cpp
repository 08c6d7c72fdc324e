/*
 * Drives TCanvas against two test devices: TRecordingDC, which logs each GDI call as text so tests
 * can check which objects are selected and in what order, and TImageDC, whose pixels are read back
 * through InkOf and Pixel. Tests attach a canvas with SetHandle before drawing, and a canvas
 * without a handle throws EInvalidOperation on any drawing call. Pen, brush and font go into the
 * device only when a drawing call needs them and only when they differ from what is already
 * selected. Detaching puts the device's stock objects back.
 */
#include "platform/graphics/Canvas.h"
#include "tests/support/ImageDC.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// Counts the recorded calls whose text begins with prefix, so a test can tell how often an object
// of one kind was selected.
int CountStarting(const QStringList& calls, const QString& prefix)
{
    int n = 0;
    for (const QString& call : calls)
        n += call.startsWith(prefix) ? 1 : 0;
    return n;
}

} // namespace

TEST(Canvas, ToolsAreSelectedOnceUntilTheyChange)
{
    TRecordingDC dc;
    TCanvas canvas;
    canvas.SetHandle(dc.DC);
    canvas.Brush()->SetColor(clRed);
    canvas.Rectangle(1, 2, 30, 40);
    canvas.Rectangle(5, 5, 10, 10);
    QStringList calls = dc.Calls();
    // Two shapes in a row select the pen and the red brush once each, because the second Rectangle
    // finds them already in the device.
    EXPECT_EQ(CountStarting(calls, QStringLiteral("SelectObject(PEN")), 1);
    EXPECT_EQ(CountStarting(calls, QStringLiteral("SelectObject(BRUSH(0,RGB(255,0,0)")), 1);
    EXPECT_EQ(CountStarting(calls, QStringLiteral("SelectObject(FONT")), 0) << "shapes need no font";
    // Mode 2 is the opaque background mode that goes with a solid brush; a clear brush gives mode
    // 1, as the TextRect test shows.
    EXPECT_TRUE(calls.contains(QStringLiteral("SetBkMode(2)")));
    EXPECT_EQ(calls.back(), QStringLiteral("Rectangle(5,5,10,10)"));

    // Clearing the log lets the second half count only the calls that follow the pen change.
    dc.Clear();
    canvas.Pen()->SetWidth(3);
    canvas.Ellipse(0, 0, 9, 9);
    calls = dc.Calls();
    ASSERT_FALSE(calls.isEmpty());
    // The changed pen is first swapped for the stock pen, then the new one goes in.
    EXPECT_EQ(calls.front(), QStringLiteral("SelectObject(PEN(0,0,RGB(0,0,0)))"));
    EXPECT_TRUE(calls.contains(QStringLiteral("SelectObject(PEN(0,3,RGB(0,0,0)))")));
    // The brush did not change, so it is not selected again.
    EXPECT_EQ(CountStarting(calls, QStringLiteral("SelectObject(BRUSH")), 0);
}

TEST(Canvas, LeavingAContextPutsTheStockObjectsBack)
{
    TRecordingDC dc;
    {
        TCanvas canvas;
        canvas.SetHandle(dc.DC);
        canvas.TextOut(0, 0, QStringLiteral("x"));
        // Detaching with nullptr deselects the canvas tools and restores SYSTEM_FONT, BLACK_PEN
        // and WHITE_BRUSH, so the device holds no canvas object afterwards.
        canvas.SetHandle(nullptr);
        EXPECT_FALSE(canvas.HandleAllocated());
        EXPECT_EQ(GetCurrentObject(dc.DC, OBJ_FONT), GetStockObject(SYSTEM_FONT));
        EXPECT_EQ(GetCurrentObject(dc.DC, OBJ_PEN), GetStockObject(BLACK_PEN));
        EXPECT_EQ(GetCurrentObject(dc.DC, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
        EXPECT_THROW(canvas.MoveTo(1, 1), EInvalidOperation);
    }
    // A canvas that was never given a handle refuses drawing with the same exception, and the test
    // pins its message.
    TCanvas canvas;
    try {
        canvas.LineTo(1, 1);
        ADD_FAILURE();
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Canvas does not allow drawing"));
    }
}

TEST(Canvas, TextOutMovesThePenToTheEndOfTheText)
{
    TRecordingDC dc;
    TCanvas canvas;
    canvas.SetHandle(dc.DC);
    canvas.Font()->SetPixelsPerInch(96);
    canvas.Font()->SetHeight(-12);
    canvas.Font()->SetColor(clBlue);
    // Deterministic metrics: every advance of a 12-pixel em is 6 pixels.
    EXPECT_EQ(canvas.TextWidth(QStringLiteral("abcd")), 24);
    EXPECT_EQ(canvas.TextExtent(QStringLiteral("ab")), (TSize{12, 15}));
    canvas.TextOut(10, 20, QStringLiteral("abc"));
    // TextOut advances the pen by the text width: 10 + 3 * 6 = 28, with y unchanged.
    EXPECT_EQ(canvas.PenPos(), Point(28, 20));
    const QStringList calls = dc.Calls();
    EXPECT_TRUE(calls.contains(QStringLiteral("SetTextColor(RGB(0,0,255))")));
    EXPECT_TRUE(calls.contains(QStringLiteral("TextOutW(10,20,\"abc\")")));
}

TEST(Canvas, TextRectIsOpaqueUnlessTheBrushIsClear)
{
    TRecordingDC dc;
    TCanvas canvas;
    canvas.SetHandle(dc.DC);
    // With the default solid brush, TextRect asks for ETO_OPAQUE so the rectangle is filled; after
    // bsClear only ETO_CLIPPED is passed.
    canvas.TextRect(Rect(1, 2, 50, 20), 3, 4, QStringLiteral("ab"));
    canvas.Brush()->SetStyle(bsClear);
    canvas.TextRect(Rect(1, 2, 50, 20), 3, 4, QStringLiteral("ab"));
    QStringList texts;
    for (const QString& call : dc.Calls())
        if (call.startsWith(QStringLiteral("ExtTextOutW")))
            texts << call;
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("ExtTextOutW(3,4,%1,").arg(ETO_CLIPPED | ETO_OPAQUE)));
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("ExtTextOutW(3,4,%1,").arg(ETO_CLIPPED)));
    EXPECT_TRUE(dc.Calls().contains(QStringLiteral("SetBkMode(1)"))) << "a clear brush draws transparently";
}

TEST(Canvas, ShapesAndPixelsOnAnImage)
{
    TImageDC image(40, 40);
    TCanvas canvas;
    canvas.SetHandle(image.DC);
    canvas.Brush()->SetColor(clRed);
    canvas.FillRect(Rect(2, 3, 12, 8));
    // FillRect covers x 2..11 and y 3..7: width 12 - 2 = 10, height 8 - 3 = 5.
    EXPECT_EQ(image.InkOf(0xFF0000), QRect(2, 3, 10, 5)) << "right and bottom edges are left out";

    canvas.Brush()->SetColor(clLime);
    canvas.Pen()->SetColor(clBlue);
    canvas.Rectangle(20, 20, 30, 26);
    // The blue pen draws a one-pixel outline over the whole 10 x 6 rectangle, and the lime brush
    // fills the 8 x 4 inside it.
    EXPECT_EQ(image.InkOf(0x0000FF), QRect(20, 20, 10, 6));
    EXPECT_EQ(image.InkOf(0x00FF00), QRect(21, 21, 8, 4));

    canvas.SetPixel(35, 1, clYellow);
    EXPECT_EQ(canvas.Pixel(35, 1), clYellow);
    EXPECT_EQ(canvas.Pixel(0, 0), clWhite);
    EXPECT_EQ(image.Pixel(35, 1), 0xFFFF00u);

    canvas.Pen()->SetColor(clBlack);
    canvas.MoveTo(0, 39);
    canvas.LineTo(10, 39);
    // Drawn from x 0 to x 10, the line inks x 0..9, a width of 10.
    EXPECT_EQ(image.InkOf(0x000000), QRect(0, 39, 10, 1)) << "a line leaves out its last point";
    EXPECT_EQ(canvas.PenPos(), Point(10, 39));
}

TEST(Canvas, PolygonsArcsAndFramesReachTheDevice)
{
    TRecordingDC dc;
    TCanvas canvas;
    canvas.SetHandle(dc.DC);
    canvas.Polygon({Point(0, 0), Point(10, 0), Point(5, 8)});
    canvas.Polyline({Point(1, 1), Point(2, 2)});
    canvas.Arc(0, 0, 10, 10, 10, 5, 0, 5);
    canvas.Chord(0, 0, 10, 10, 10, 5, 0, 5);
    canvas.Pie(0, 0, 10, 10, 10, 5, 0, 5);
    canvas.RoundRect(0, 0, 20, 20, 4, 4);
    canvas.FrameRect(Rect(1, 1, 5, 5));
    QStringList names;
    // Dropping the Select and Set calls leaves one device call per canvas method, and the list
    // checks their names in call order.
    for (const QString& call : dc.Calls())
        if (!call.startsWith(QStringLiteral("Select")) && !call.startsWith(QStringLiteral("Set")))
            names << call.left(call.indexOf(QLatin1Char('(')));
    EXPECT_EQ(names, QStringList({"Polygon", "Polyline", "Arc", "Chord", "Pie", "RoundRect", "FrameRect"}));
}

TEST(Canvas, CopyRectStretchesWithTheCopyMode)
{
    TImageDC source(10, 10);
    TImageDC target(40, 40);
    TCanvas from;
    from.SetHandle(source.DC);
    from.Brush()->SetColor(clRed);
    from.FillRect(Rect(0, 0, 5, 10));
    TCanvas to;
    to.SetHandle(target.DC);
    // The 10 x 10 source, with its left half red, is stretched twice over onto 20 x 20, so the red
    // half becomes 10 x 20.
    to.CopyRect(Rect(0, 0, 20, 20), &from, Rect(0, 0, 10, 10));
    EXPECT_EQ(target.InkOf(0xFF0000), QRect(0, 0, 10, 20));
    to.SetCopyMode(cmNotSrcCopy);
    // This copy is the same size with the source inverted: the red half lands at x 20..24 and the
    // white half at x 25..29.
    to.CopyRect(Rect(20, 20, 30, 30), &from, Rect(0, 0, 10, 10));
    EXPECT_EQ(target.InkOf(0x00FFFF), QRect(20, 20, 5, 10)) << "inverted red is cyan";
    EXPECT_EQ(target.InkOf(0x000000), QRect(25, 20, 5, 10)) << "inverted white is black";
}

TEST(Canvas, ArialIsMeasuredWithItsMetricTwin)
{
    TImageDC image(10, 10);
    TCanvas canvas;
    canvas.SetHandle(image.DC);
    canvas.Font()->SetHeight(-40);
    canvas.Font()->SetName(QStringLiteral("Arial"));
    // Arial and Liberation Sans must give equal extents at a 40-pixel em, while a monospaced face
    // must differ.
    const TSize arial = canvas.TextExtent(QStringLiteral("Hello, world"));
    canvas.Font()->SetName(QStringLiteral("Liberation Sans"));
    const TSize liberation = canvas.TextExtent(QStringLiteral("Hello, world"));
    EXPECT_EQ(arial, liberation);
    canvas.Font()->SetName(QStringLiteral("Liberation Mono"));
    EXPECT_NE(canvas.TextExtent(QStringLiteral("Hello, world")), arial);
}
