// Draws an image stretched into a logical rectangle of a device context.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/graphics/Geometry.h"

#include <QImage>
#include <QSize>

// Draws an image stretched into a logical rectangle of a device context.
void DrawImageOnDC(HDC dc, const TRect& rect, const QImage& image);

// The size in device pixels of a logical rectangle, for rendering vector pictures at
// the target's own resolution: each side at least 1, scaled down to keep within
// MaxRenderPixels so that a huge target cannot exhaust memory.
inline constexpr qint64 MaxRenderPixels = qint64(4096) * 4096;
QSize DeviceSizeOf(HDC dc, const TRect& rect);
