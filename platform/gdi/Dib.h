// Decoding of device-independent bitmaps.
#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/rtl/Exceptions.h"

#include <QByteArray>
#include <QRect>
#include <cstddef>
#include <cstdint>
#include <vector>

class QImage;

// Decoding of device-independent bitmaps: a BITMAPCOREHEADER (12 bytes) or a
// BITMAPINFOHEADER (40 bytes, or the 52, 56, 108 and 124-byte forms that extend it),
// its colour masks and colour table, then the pixel bits; 1, 4, 8, 16, 24 and 32 bits
// per pixel, uncompressed, BI_BITFIELDS, BI_RLE8 and BI_RLE4, bottom-up or top-down.
// Everything is checked against the sizes given: a truncated, contradictory or
// unsupported bitmap raises EInvalidGraphic and nothing is read out of bounds. The
// image answered is top-down; pixels an RLE bitmap skips are fully transparent, all
// others opaque.

// The largest image held or drawn: 64 million pixels (8 192 x 8 192; an A4 page scanned
// at 600 dpi has 35 million), and no side longer than 65 535 pixels.
inline constexpr std::int64_t MaxImagePixels = std::int64_t(1) << 26;
inline constexpr int MaxImageSide = 65535;
// An image refused for its size rather than its data.
class EImageTooLarge : public EInvalidGraphic {
public:
    using EInvalidGraphic::EInvalidGraphic;
};
// Raises EImageTooLarge "<kind> of W x H pixels is too large (...)" for an image beyond
// those limits.
void CheckImageSize(const QString& kind, std::int64_t width, std::int64_t height);

// The size of the header, masks and colour table at the start of `info` (what the
// bits follow in a packed bitmap). Raises EInvalidGraphic as DecodeDib does.
std::size_t DibInfoSize(const void* info, std::size_t size);

// A packed bitmap: header, masks and colour table, then the bits.
QImage DecodeDib(const QByteArray& packed);
QImage DecodeDib(const void* data, std::size_t size);

// The width and height of the bitmap a header describes (checked as DecodeDib checks).
QSize DibSize(const void* info, std::size_t size);

// Header with its masks and colour table, and the bits, held apart.
QImage DecodeDib(const void* info, std::size_t infoSize, const void* bits, std::size_t bitsSize);
// Only the pixels at the given columns and rows (top-down): pixel (i, j) of the image
// answered is the bitmap's pixel (columns[i], rows[j]), 0 where that lies outside the
// bitmap. The bits are checked as a whole all the same.
QImage DecodeDib(const void* info, std::size_t infoSize, const void* bits, std::size_t bitsSize,
    const std::vector<int>& columns, const std::vector<int>& rows);
// The pixels of area, given as its columns and rows.
QImage DecodeDib(const void* info, std::size_t infoSize, const void* bits, std::size_t bitsSize, const QRect& area);
