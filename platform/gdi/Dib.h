// Decoding of device-independent bitmaps.
#pragma once

#include "platform/gdi/GdiTypes.h"

#include <QByteArray>
#include <cstddef>

class QImage;

// Decoding of device-independent bitmaps: a BITMAPCOREHEADER (12 bytes) or a
// BITMAPINFOHEADER (40 bytes, or the 52, 56, 108 and 124-byte forms that extend it),
// its colour masks and colour table, then the pixel bits; 1, 4, 8, 16, 24 and 32 bits
// per pixel, uncompressed, BI_BITFIELDS, BI_RLE8 and BI_RLE4, bottom-up or top-down.
// Everything is checked against the sizes given: a truncated, contradictory or
// unsupported bitmap raises EInvalidGraphic and nothing is read out of bounds. The
// image answered is top-down; pixels an RLE bitmap skips are fully transparent, all
// others opaque.

// The size of the header, masks and colour table at the start of `info` (what the
// bits follow in a packed bitmap). Raises EInvalidGraphic as DecodeDib does.
std::size_t DibInfoSize(const void* info, std::size_t size);

// A packed bitmap: header, masks and colour table, then the bits.
QImage DecodeDib(const QByteArray& packed);
QImage DecodeDib(const void* data, std::size_t size);

// Header with its masks and colour table, and the bits, held apart.
QImage DecodeDib(const void* info, std::size_t infoSize, const void* bits, std::size_t bitsSize);
