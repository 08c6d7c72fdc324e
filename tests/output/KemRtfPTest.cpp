/*
 * Tests the rich text drawer: conversion of pixel rectangles to twips, screen correction of a
 * device context, measuring how much text fits in a rectangle, rendering a character range onto
 * recording device contexts, and a check that neither measuring nor rendering handles queued
 * messages or events. Load writes RTF bytes into a memory stream and hands the stream to the
 * drawer. LongText builds twenty paragraphs that wrap. Recording device contexts keep their GDI
 * calls, so ExtTextOut entries show what was drawn.
 */
#include "output/KemRtfP.h"

#include "platform/app/Messages.h"
#include "platform/gdi/GdiDevice.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

void Load(TKemRtfDraw& draw, const QByteArray& rtf)
{
    TMemoryStream stream;
    stream.Write(rtf.constData(), rtf.size());
    draw.LoadFromStream(stream);
}

QByteArray LongText()
{
    QByteArray rtf = "{\\rtf1{\\fonttbl{\\f0\\fswiss Liberation Sans;}}\\f0 ";
    for (int i = 0; i < 20; ++i)
        rtf += "Paragraph " + QByteArray::number(i) + " with words enough to wrap in the rectangle.\\par ";
    return rtf + "end}";
}

TEST(KemRtfDrawTest, ScaleRectIsInclusiveTwips)
{
    TKemRtfDraw draw;
    draw.SetPixelsPerInchX(96);
    draw.SetPixelsPerInchY(192);
    // At 96 pixels per inch horizontally and 192 vertically, one inch is 96 or 192 pixels, and
    // 1440 twips either way. The inclusive right edge 191 maps to (191 + 1) * 15 - 1 = 2879.
    TRect r = draw.ScaleRect(Rect(96, 192, 191, 383), nullptr);
    EXPECT_EQ(r, Rect(1440, 1440, 1440 + 1440 - 1, 1440 + 1440 - 1));
}

TEST(KemRtfDrawTest, ScreenCorrectionScalesTheContext)
{
    HDC screen = GdiCreateRecordingDC(GdiScreenDeviceInfo());
    ASSERT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
    TKemRtfDraw draw;
    draw.SetPixelsPerInchX(96);
    draw.SetPixelsPerInchY(96);
    TRect r = draw.PScaleRect(Rect(90, 90, 270, 150), screen);
    EXPECT_EQ(r, draw.ScaleRect(Rect(100, 100, 300, 150), screen));
    EXPECT_EQ(GetMapMode(screen), MM_ANISOTROPIC);
    SIZE window{}, viewport{};
    GetWindowExtEx(screen, &window);
    GetViewportExtEx(screen, &viewport);
    // The viewport is the window extent times 96/107, rounded to nearest, because 53 is half of
    // 107 rounded down.
    EXPECT_EQ(viewport.cx, (window.cx * 96 + 53) / 107);
    DeleteDC(screen);
}

TEST(KemRtfDrawTest, EmptyOrFinishedTextMeasuresNothing)
{
    TKemRtfDraw draw;
    draw.SetPixelsPerInchX(96);
    draw.SetPixelsPerInchY(96);
    draw.SetOutRect(Bounds(0, 0, 300, 300));
    // Empty input and a position at the end of "abc" both measure 0 characters, and Print then
    // draws no text.
    Load(draw, "");
    EXPECT_EQ(draw.PrintCount(), 0);
    EXPECT_EQ(draw.Height(), 0);
    Load(draw, "{\\rtf1 abc}");
    draw.SetPosition(3);
    EXPECT_EQ(draw.PrintCount(), 0);
    HDC dc = GdiCreateRecordingDC(GdiScreenDeviceInfo());
    draw.SetHandle(dc);
    draw.Print();
    EXPECT_TRUE(GdiRecordedCalls(dc).filter("ExtTextOut").isEmpty());
    DeleteDC(dc);
}

TEST(KemRtfDrawTest, ChunksCoverTheTextWithinTheirHeight)
{
    TKemRtfDraw draw;
    draw.SetPixelsPerInchX(96);
    draw.SetPixelsPerInchY(96);
    Load(draw, LongText());
    const int length = draw.TextLength();
    ASSERT_GT(length, 500);
    // The rectangle is 250 x 120. Each chunk must fit within the inclusive bottom, so its height
    // is at most 119. PrintCount above 0 makes the loop advance, and it ends exactly at
    // TextLength.
    draw.SetOutRect(Bounds(100, 100, 250, 120));
    int chunks = 0;
    while (draw.Position() < length) {
        int count = draw.PrintCount();
        ASSERT_GT(count, 0);
        EXPECT_LE(draw.Height(), 120 - 1);
        draw.SetPosition(draw.Position() + count);
        ++chunks;
    }
    EXPECT_EQ(draw.Position(), length);
    EXPECT_GT(chunks, 3);
}

// The first line is taken even when higher than the rectangle; the bottom then steps up
// past the rectangle's top, and the height stays within the rectangle, never below 0.
TEST(KemRtfDrawTest, AFirstLineHigherThanTheRectangleStillCounts)
{
    TKemRtfDraw draw;
    draw.SetPixelsPerInchX(96);
    draw.SetPixelsPerInchY(96);
    // Font sizes from 15 to 40 points go into rectangles 1, 3 or 12 pixels high. The count of 4 is
    // "big" and the paragraph break after it.
    for (int halfPoints = 30; halfPoints <= 80; halfPoints += 5) {
        Load(draw,
            "{\\rtf1{\\fonttbl{\\f0\\fswiss Liberation Sans;}}\\f0\\fs" + QByteArray::number(halfPoints)
                + " big\\par next}");
        for (int height : {1, 3, 12}) {
            SCOPED_TRACE(testing::Message() << halfPoints << " half points into " << height);
            draw.SetOutRect(Bounds(100, 100, 300, height));
            draw.SetPosition(0);
            EXPECT_EQ(draw.PrintCount(), 4);
            EXPECT_GE(draw.Height(), 0);
            EXPECT_LE(draw.Height(), height - 1);
        }
    }
}

TEST(KemRtfDrawTest, PrintRendersTheRangeAndAdvances)
{
    TGdiDeviceInfo info;
    info.PixelsPerInchX = info.PixelsPerInchY = 300;
    info.Width = 2400;
    info.Height = 3300;
    info.Technology = DT_RASPRINTER;
    HDC dc = GdiCreateRecordingDC(info);
    TKemRtfDraw draw;
    draw.SetPixelsPerInchX(300);
    draw.SetPixelsPerInchY(300);
    Load(draw, "{\\rtf1 first\\par second\\par third}");
    draw.SetHandle(dc);
    draw.SetOutRect(Bounds(300, 300, 900, 600));
    // Range end 7 covers "first" and its paragraph break (6 characters) plus the "s" of "second".
    // That gives two ExtTextOut calls and leaves the position at 7. Range end -1 then prints the
    // rest up to TextLength.
    draw.SetRangeEnd(7);
    draw.Print();
    EXPECT_EQ(draw.Position(), 7);
    QStringList calls = GdiRecordedCalls(dc).filter("ExtTextOut");
    ASSERT_EQ(calls.size(), 2);
    EXPECT_TRUE(calls[0].contains("\"first\""));
    EXPECT_TRUE(calls[1].contains("\"s\""));
    draw.SetRangeEnd(-1);
    draw.Print();
    EXPECT_EQ(draw.Position(), draw.TextLength());
    DeleteDC(dc);
}

// A page replay that renders rich text must not run a second replay from its own queue:
// neither measuring nor rendering delivers posted messages or queued events.
TEST(KemRtfDrawTest, MeasuringAndRenderingProcessNoMessages)
{
    class TProbe : public TMessageTarget {
    public:
        TProbe()
        {
            SetMessageHandler(WM_USER + 1, [this](TMessage&) { ++Delivered; });
        }
        int Delivered = 0;
    } probe;
    bool queued = false;
    // A posted message and a queued event are made before the drawer runs. Both must still be
    // pending after measuring and printing, and they arrive only through the explicit dispatch and
    // processEvents calls.
    ASSERT_TRUE(PostMessage(&probe, WM_USER + 1, 0, 0));
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&queued] { queued = true; }, Qt::QueuedConnection);

    TKemRtfDraw draw;
    draw.SetPixelsPerInchX(96);
    draw.SetPixelsPerInchY(96);
    Load(draw, LongText());
    draw.SetOutRect(Bounds(10, 10, 250, 200));
    EXPECT_GT(draw.PrintCount(), 0);
    EXPECT_GT(draw.Height(), 0);
    HDC dc = GdiCreateRecordingDC(GdiScreenDeviceInfo());
    draw.SetHandle(dc);
    draw.Print();
    EXPECT_GT(draw.Position(), 0);
    DeleteDC(dc);

    EXPECT_EQ(probe.Delivered, 0);
    EXPECT_FALSE(queued);
    DispatchPostedMessages();
    QCoreApplication::processEvents();
    EXPECT_EQ(probe.Delivered, 1);
    EXPECT_TRUE(queued);
}

} // namespace
