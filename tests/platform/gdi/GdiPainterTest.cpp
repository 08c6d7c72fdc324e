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

TEST(GdiPainterTest, DrawsThroughTheCallersPainterAndLeavesItsState)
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
    HGDIOBJ previous = SelectObject(dc, brush);
    IntersectClipRect(dc, 0, 0, 15, 100);
    Rectangle(dc, 5, 5, 25, 15);
    EXPECT_EQ(painter.pen(), callerPen);
    EXPECT_EQ(painter.transform(), QTransform::fromTranslate(10, 20));
    EXPECT_FALSE(painter.hasClipping());
    painter.end();
    // Device (5, 5)-(24, 14) at the painter's offset, cut at device column 15.
    EXPECT_EQ(InkOf(page), QRect(QPoint(15, 25), QPoint(24, 34)));

    // Without an active painter the context draws nothing and stays usable.
    EXPECT_TRUE(Rectangle(dc, 0, 0, 5, 5));
    SelectObject(dc, previous);
    DeleteObject(brush);
    DeleteDC(dc);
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
