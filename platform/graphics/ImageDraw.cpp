// Draws an image stretched into a logical rectangle of a device context.
#include "platform/graphics/ImageDraw_p.h"

#include "platform/gdi/GdiDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

void DrawImageOnDC(HDC dc, const TRect& rect, const QImage& image)
{
    if (image.isNull())
        return;
    // Stretching uses COLORONCOLOR, and the previous mode is put back afterwards, so the DC's
    // setting is unchanged for later drawing.
    const int previousMode = SetStretchBltMode(dc, COLORONCOLOR);
    GdiStretchImage(dc, rect.left, rect.top, RectWidth(rect), RectHeight(rect), image);
    SetStretchBltMode(dc, previousMode);
}

QSize DeviceSizeOf(HDC dc, const TRect& rect)
{
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    // The corners are mapped to device units, so the DC's mapping mode and scaling are taken into
    // account.
    LPtoDP(dc, corners, 2);
    // abs allows for a mapping that flips an axis, and each side is at least one pixel.
    double width = std::max(1.0, std::abs(double(corners[1].x) - corners[0].x));
    double height = std::max(1.0, std::abs(double(corners[1].y) - corners[0].y));
    const double area = width * height;
    // Example: 8192 by 8192 is 67108864 pixels. The scale is sqrt(16777216 / 67108864) = 0.5,
    // which gives 4096 by 4096.
    if (area > double(MaxRenderPixels)) {
        const double scale = std::sqrt(double(MaxRenderPixels) / area);
        width = std::max(1.0, std::floor(width * scale));
        height = std::max(1.0, std::floor(height * scale));
    }
    return QSize(int(width), int(height));
}
