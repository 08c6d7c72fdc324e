#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/graphics/Geometry.h"

#include <QImage>
#include <QSize>

// Draws an image stretched into a logical rectangle of a device context.
void DrawImageOnDC(HDC dc, const TRect& rect, const QImage& image);

// The size in device pixels of a logical rectangle, each side at least 1 and at most
// MaxRenderSide, for rendering vector pictures at the target's own resolution.
inline constexpr int MaxRenderSide = 8192;
QSize DeviceSizeOf(HDC dc, const TRect& rect);
