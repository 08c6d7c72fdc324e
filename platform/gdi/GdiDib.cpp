// Device-independent bitmaps drawn onto and read from device contexts.
#include "platform/gdi/Dib.h"
#include "platform/gdi/GdiContext_p.h"
#include "platform/rtl/Exceptions.h"

#include <QtEndian>
#include <cstring>
#include <optional>

namespace {

// Log form of a decoded image: its width and height and a qChecksum over all of its bytes, so a
// recorded line changes whenever any pixel of the bitmap does.
QString Describe(const QImage& image)
{
    return QStringLiteral("DIB(%1,%2,%3)")
        .arg(image.width())
        .arg(image.height())
        .arg(qChecksum(QByteArrayView(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes())));
}

// A 12-byte header, the core form, is always read as bottom-up. Other headers hold a signed 32-bit
// height at offset 8, and a positive height means the rows are stored bottom-up. A size below 12
// counts as top-down.
bool BottomUp(const BITMAPINFO* info, DWORD infoSize)
{
    const auto* bytes = reinterpret_cast<const BYTE*>(info);
    if (qFromLittleEndian<quint32>(bytes) == 12)
        return true;
    return infoSize >= 12 && qFromLittleEndian<qint32>(bytes + 8) > 0;
}

// The source rectangle in top-down image rows, normalised, with its mirroring.
QRect SourceRect(const QSize& image, bool bottomUp, int x, int y, int width, int height, bool& flipX, bool& flipY)
{
    flipX = width < 0;
    flipY = height < 0;
    int left = std::min(x, x + width), w = std::abs(width);
    int low = std::min(y, y + height), h = std::abs(height);
    // Bottom-up rows are counted from the image's last row. In a 100-row image, y 10 with height
    // 20 gives low 10 and top 100 - 10 - 20 = 70. A negative extent sets the flip and spans
    // backwards: x 5 with width -3 gives left 2, w 3 and flipX true.
    int top = bottomUp ? image.height() - low - h : low;
    return QRect(left, top, w, h);
}

QImage Decode(const BITMAPINFO* info, DWORD infoSize, const void* bits, DWORD bitsSize, UINT usage)
{
    // Only DIB_RGB_COLORS is accepted. An unreadable bitmap comes back as a null image rather than
    // an EInvalidGraphic, so callers test isNull.
    if (!info || usage != DIB_RGB_COLORS)
        return QImage();
    try {
        return DecodeDib(info, infoSize, bits, bitsSize);
    } catch (const EInvalidGraphic&) {
        return QImage();
    }
}

// Only the pixels a sampling draws; a sampling of nothing still has the bits checked,
// on one pixel. Null for a bitmap that cannot be read.
QImage Decode(const BITMAPINFO* info, DWORD infoSize, const void* bits, DWORD bitsSize, UINT usage,
    const std::optional<TGdiSampling>& sampling)
{
    if (!info || usage != DIB_RGB_COLORS)
        return QImage();
    try {
        // With no sampling nothing will be drawn, but a 1 x 1 decode still makes a call with
        // unreadable bits fail.
        if (!sampling)
            return DecodeDib(info, infoSize, bits, bitsSize, QRect(0, 0, 1, 1));
        return DecodeDib(info, infoSize, bits, bitsSize, sampling->Columns, sampling->Rows);
    } catch (const EInvalidGraphic&) {
        return QImage();
    }
}

} // namespace

int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSource, int ySource,
    int sourceWidth, int sourceHeight, const void* bits, DWORD bitsSize, const BITMAPINFO* info, DWORD infoSize,
    UINT usage, DWORD rop)
{
    TGdiDC* dc = GdiFindDC(hdc);
    // Extents and source origins beyond 2^27 in magnitude are refused with 0 before any arithmetic
    // on them.
    constexpr int limit = 1 << 27;
    if (!dc || std::abs(std::int64_t(destWidth)) > limit || std::abs(std::int64_t(destHeight)) > limit
        || std::abs(std::int64_t(sourceWidth)) > limit || std::abs(std::int64_t(sourceHeight)) > limit
        || std::abs(std::int64_t(xSource)) > limit || std::abs(std::int64_t(ySource)) > limit)
        return 0;
    // A recording context decodes the whole bitmap only to describe it in the log. Nothing is
    // drawn, and it answers what the drawing path answers.
    if (dc->Recording()) {
        QImage image = Decode(info, infoSize, bits, bitsSize, usage);
        if (image.isNull())
            return 0;
        dc->Record(QStringLiteral("StretchDIBits(%1,%2,%3,%4,%5,%6,%7,%8,%9,0x%10)")
                       .arg(xDest)
                       .arg(yDest)
                       .arg(destWidth)
                       .arg(destHeight)
                       .arg(xSource)
                       .arg(ySource)
                       .arg(sourceWidth)
                       .arg(sourceHeight)
                       .arg(Describe(image), QString::number(rop, 16).toUpper().rightJustified(8, QLatin1Char('0'))));
        // Success answers the number of source scan lines, whatever part of them is seen.
        return std::abs(sourceHeight);
    }
    QSize size;
    try {
        // Only the header is read here, for the size that the source rectangle is measured
        // against. The bits are decoded later, once it is known which pixels are seen.
        size = DibSize(info, infoSize);
    } catch (const EInvalidGraphic&) {
        return 0;
    }
    bool sx, sy;
    QRect from = SourceRect(size, BottomUp(info, infoSize), xSource, ySource, sourceWidth, sourceHeight, sx, sy);
    POINT a = dc->ToDevice(xDest, yDest);
    POINT b = dc->ToDevice((long long)xDest + destWidth, (long long)yDest + destHeight);
    // A negative destination extent, or a mapping that reverses an axis, puts b before a. That
    // mirroring combines with the source's own: mirrored on both sides cancels out, hence fx !=
    // sx.
    bool fx = b.x < a.x, fy = b.y < a.y;
    QRect dest(QPoint(std::min(a.x, b.x), std::min(a.y, b.y)), QSize(std::abs(b.x - a.x), std::abs(b.y - a.y)));
    // Empty source or destination rectangles draw nothing and answer 0 rather than the line count.
    if (from.isEmpty() || dest.isEmpty())
        return 0;
    // Only the pixels drawn are decoded: a huge bitmap in a small place costs what it shows.
    const std::optional<TGdiSampling> sampling = GdiSampling(*dc, dest, from, fx != sx, fy != sy);
    QImage image = Decode(info, infoSize, bits, bitsSize, usage, sampling);
    if (image.isNull())
        return 0;
    // Without a sampling, dest is not seen at all. The call still succeeds because the bits were
    // checked.
    if (sampling)
        GdiTransferImage(*dc, *sampling, image, rop);
    return std::abs(sourceHeight);
}

int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD width, DWORD height, int xSource, int ySource,
    UINT startScan, UINT lines, const void* bits, DWORD bitsSize, const BITMAPINFO* info, DWORD infoSize, UINT usage)
{
    TGdiDC* dc = GdiFindDC(hdc);
    constexpr int limit = 1 << 27;
    // Sizes, scan numbers and line counts above 65535 are refused, as are zero lines and headers
    // too short to hold a height.
    if (!dc || !info || infoSize < 12 || std::abs(std::int64_t(xSource)) > limit
        || std::abs(std::int64_t(ySource)) > limit || width > 65535 || height > 65535 || lines == 0 || lines > 65535
        || startScan > 65535)
        return 0;
    const auto* bytes = reinterpret_cast<const BYTE*>(info);
    bool core = qFromLittleEndian<quint32>(bytes) == 12;
    if (!core && infoSize < 16)
        return 0;
    // A core header stores the height as an unsigned 16-bit value at offset 6. Other headers store
    // a signed 32-bit value at offset 8, whose sign only gives the row order.
    int fullHeight = core ? qFromLittleEndian<quint16>(bytes + 6) : std::abs(qFromLittleEndian<qint32>(bytes + 8));
    bool bottomUp = BottomUp(info, infoSize);
    QImage image;
    // When the lines cover the whole bitmap from scan 0, it is decoded as it is.
    if (startScan == 0 && int(lines) >= fullHeight) {
        image = Decode(info, infoSize, bits, bitsSize, usage);
    } else {
        // A band of scan lines: decode it as a bitmap of its own height, then place it.
        if (int(startScan) + int(lines) > fullHeight)
            return 0;
        // The copied header is given the band's height with the original row-order sign kept, so
        // the bits are read as exactly lines rows.
        QByteArray header(reinterpret_cast<const char*>(info), qsizetype(infoSize));
        if (core)
            qToLittleEndian<quint16>(quint16(lines), header.data() + 6);
        else
            qToLittleEndian<qint32>(bottomUp ? qint32(lines) : -qint32(lines), header.data() + 8);
        // For a band, the compression field at offset 16 must be BI_RGB or BI_BITFIELDS. Any other
        // compression answers 0.
        if (!core && qFromLittleEndian<quint32>(bytes + 16) != BI_RGB
            && qFromLittleEndian<quint32>(bytes + 16) != BI_BITFIELDS)
            return 0;
        QImage band = Decode(reinterpret_cast<const BITMAPINFO*>(header.constData()), infoSize, bits, bitsSize, usage);
        if (band.isNull())
            return 0;
        image = QImage(band.width(), fullHeight, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        int top = bottomUp ? fullHeight - int(startScan) - int(lines) : int(startScan);
        for (int y = 0; y < band.height(); ++y)
            std::memcpy(image.scanLine(top + y), band.convertToFormat(QImage::Format_ARGB32).constScanLine(y),
                size_t(band.width()) * 4);
    }
    if (image.isNull())
        return 0;
    // Logging comes after decoding, so a bitmap that cannot be read answers 0 without a log line.
    if (dc->Recording()) {
        dc->Record(QStringLiteral("SetDIBitsToDevice(%1,%2,%3,%4,%5,%6,%7,%8,%9)")
                       .arg(xDest)
                       .arg(yDest)
                       .arg(width)
                       .arg(height)
                       .arg(xSource)
                       .arg(ySource)
                       .arg(startScan)
                       .arg(lines)
                       .arg(Describe(image)));
        return int(lines);
    }
    bool sx, sy;
    QRect from = SourceRect(image.size(), bottomUp, xSource, ySource, int(width), int(height), sx, sy);
    POINT a = dc->ToDevice(xDest, yDest);
    // The destination has the source's size: nothing is stretched. Only its corner is mapped to
    // the device.
    QRect dest(a.x, a.y, from.width(), from.height());
    if (from.isEmpty())
        return 0;
    if (const std::optional<TGdiSampling> sampling = GdiSampling(*dc, dest, from, false, false))
        GdiTransferImage(*dc, *sampling, GdiSampled(image, *sampling), SRCCOPY);
    return int(lines);
}
