// Colours of controls as the pixels of a grab show them.
#pragma once

#include "platform/graphics/Colors.h"

#include <QColor>

#include <cstdint>

inline QRgb RgbOf(TColor colour)
{
    const std::uint32_t bgr = ColorToRGB(colour);
    return QRgb((bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF));
}
