#include "tests/platform/gdi/GdiTestSupport.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

QRect InkOf(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST(GdiPainterTest, DrawsThroughTheCallersPainterAndGivesItsStateBack)
{
    QImage page(100, 100, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.translate(10, 20); // e.g. a widget's offset inside its window
    QPen callerPen(Qt::green);
    painter.setPen(callerPen);
    TGdiDeviceInfo info;
    info.Width = 100;
    info.Height = 100;
    HDC dc = GdiCreatePainterDC(&painter, info);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 100);
    EXPECT_EQ(GetObjectType(dc), OBJ_DC);

    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(dc, brush);
    IntersectClipRect(dc, 0, 0, 15, 100);
    Rectangle(dc, 5, 5, 25, 15);
    GdiReleasePainter(dc);
    EXPECT_EQ(painter.pen(), callerPen);
    EXPECT_EQ(painter.transform(), QTransform::fromTranslate(10, 20));
    EXPECT_FALSE(painter.hasClipping());
    // Once released, the caller may move the painter; the next call draws there.
    painter.translate(0, 50);
    Rectangle(dc, 5, 5, 25, 15);
    DeleteDC(dc);
    EXPECT_EQ(painter.pen(), callerPen);
    EXPECT_EQ(painter.transform(), QTransform::fromTranslate(10, 70));
    EXPECT_FALSE(painter.hasClipping());
    painter.end();
    // Device (5, 5)-(24, 14) at the painter's offsets, cut at device column 15.
    EXPECT_EQ(InkOf(page.copy(0, 0, 100, 50)), QRect(QPoint(15, 25), QPoint(24, 34)));
    EXPECT_EQ(InkOf(page.copy(0, 50, 100, 50)), QRect(QPoint(15, 25), QPoint(24, 34)));
    DeleteObject(brush);
}

TEST(GdiPainterTest, WithoutAnActivePainterNothingIsDrawn)
{
    QImage page(10, 10, QImage::Format_RGB32);
    QPainter painter(&page);
    TGdiDeviceInfo info;
    HDC dc = GdiCreatePainterDC(&painter, info);
    EXPECT_TRUE(Rectangle(dc, 0, 0, 5, 5));
    painter.end();
    EXPECT_TRUE(Rectangle(dc, 0, 0, 5, 5));
    EXPECT_TRUE(DeleteDC(dc));
}

// A memory context keeps drawing on its bitmap between calls: what is read meanwhile
// is the bitmap as it stands, and keeps its pixels while drawing goes on.
TEST(GdiPainterTest, ImagesReadBetweenCallsAreSnapshots)
{
    TImageDC image(4, 2);
    SetPixel(image.DC, 0, 0, RGB(255, 0, 0));
    const QImage first = image.Image();
    SetPixel(image.DC, 1, 0, RGB(0, 0, 255));
    EXPECT_EQ(first.pixel(0, 0) & 0xFFFFFF, Red);
    EXPECT_EQ(first.pixel(1, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(image.Pixel(1, 0), Blue);
    EXPECT_EQ(GetPixel(image.DC, 1, 0), RGB(0, 0, 255));
    EXPECT_EQ(GdiBitmapImage(image.Bitmap).pixel(1, 0) & 0xFFFFFF, Blue);
}

// A bitmap drawn by one context and then selected into another takes the drawing of both.
TEST(GdiPainterTest, ABitmapPassesFromContextToContext)
{
    TImageDC image(4, 2);
    SetPixel(image.DC, 0, 0, RGB(255, 0, 0));
    HGDIOBJ bitmap = SelectObject(image.DC, image.Previous);
    HDC other = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(other, bitmap);
    SetPixel(other, 1, 0, RGB(0, 0, 255));
    SelectObject(other, previous);
    DeleteDC(other);
    SelectObject(image.DC, bitmap);
    SetPixel(image.DC, 2, 0, RGB(255, 0, 0));
    EXPECT_EQ(image.Pixel(0, 0), Red);
    EXPECT_EQ(image.Pixel(1, 0), Blue);
    EXPECT_EQ(image.Pixel(2, 0), Red);
}

// The clip follows the context from call to call, narrowed and widened again.
TEST(GdiPainterTest, ClipChangesBetweenCallsApply)
{
    TImageDC image(20, 10);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    const RECT all{0, 0, 20, 10};
    SaveDC(image.DC);
    IntersectClipRect(image.DC, 0, 0, 5, 10);
    FillRect(image.DC, &all, red);
    EXPECT_EQ(image.InkOf(Red), QRect(0, 0, 5, 10));
    RestoreDC(image.DC, -1);
    const RECT right{15, 0, 20, 10};
    FillRect(image.DC, &right, red);
    EXPECT_TRUE(image.IsWhite(10, 5));
    EXPECT_EQ(image.Pixel(17, 5), Red);
    DeleteObject(red);
}

TEST(GdiPainterTest, BitmapsCopyImagesInAndOut)
{
    QImage source(4, 3, QImage::Format_ARGB32);
    source.fill(qRgb(10, 20, 30));
    HBITMAP bitmap = GdiCreateBitmapFromImage(source);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    SetPixel(memory, 0, 0, RGB(255, 0, 0));
    EXPECT_EQ(source.pixel(0, 0), qRgb(10, 20, 30)); // the source image is not shared
    QImage out = GdiBitmapImage(bitmap);
    EXPECT_EQ(out.size(), QSize(4, 3));
    EXPECT_EQ(out.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(out.pixel(1, 0) & 0xFFFFFF, 0x0A141Eu);
    EXPECT_EQ(GdiSelectedBitmapImage(memory).size(), QSize(4, 3));
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(bitmap);
    EXPECT_TRUE(GdiBitmapImage(bitmap).isNull());
    EXPECT_EQ(GdiCreateBitmapFromImage(QImage()), nullptr);
}

TEST(GdiPainterTest, ScreenDescription)
{
    TGdiDeviceInfo screen = GdiScreenDeviceInfo();
    EXPECT_GE(screen.PixelsPerInchX, 96);
    EXPECT_EQ(screen.Technology, DT_RASDISPLAY);
    HDC memory = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(memory, LOGPIXELSY), screen.PixelsPerInchY);
    EXPECT_EQ(GetDeviceCaps(memory, BITSPIXEL), 1); // a fresh memory context holds a monochrome bitmap
    DeleteDC(memory);
}

} // namespace
