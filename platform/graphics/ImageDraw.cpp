// Draws an image stretched into a logical rectangle of a device context.
#include "platform/graphics/ImageDraw_p.h"

#include "platform/gdi/GdiDevice.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

void DrawImageOnDC(HDC dc, const TRect& rect, const QImage& image)
{
    if (image.isNull())
        return;
    // Block transfers carry no alpha: translucent pixels are laid on paper white.
    QImage opaque = image;
    if (image.hasAlphaChannel()) {
        opaque = QImage(image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
    }
    HBITMAP bitmap = GdiCreateBitmapFromImage(opaque);
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(source, bitmap);
    const int previousMode = SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, rect.left, rect.top, RectWidth(rect), RectHeight(rect), source, 0, 0, image.width(), image.height(),
        SRCCOPY);
    SetStretchBltMode(dc, previousMode);
    SelectObject(source, previous);
    DeleteDC(source);
    DeleteObject(bitmap);
}

QSize DeviceSizeOf(HDC dc, const TRect& rect)
{
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    LPtoDP(dc, corners, 2);
    double width = std::max(1.0, std::abs(double(corners[1].x) - corners[0].x));
    double height = std::max(1.0, std::abs(double(corners[1].y) - corners[0].y));
    const double area = width * height;
    if (area > double(MaxRenderPixels)) {
        const double scale = std::sqrt(double(MaxRenderPixels) / area);
        width = std::max(1.0, std::floor(width * scale));
        height = std::max(1.0, std::floor(height * scale));
    }
    return QSize(int(width), int(height));
}
