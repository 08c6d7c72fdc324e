// Decoding of device-independent bitmaps.
#include "platform/gdi/Dib.h"

#include "platform/gdi/GdiConstants.h"
#include "platform/rtl/Exceptions.h"

#include <QImage>
#include <QtEndian>
#include <algorithm>
#include <bit>
#include <numeric>
#include <vector>

namespace {

// Each format error ends here; it throws EInvalidGraphic and never returns.
[[noreturn]] void Fail(const char* message) { throw EInvalidGraphic(QString::fromLatin1(message)); }

// An image of the area's size; running out of memory is an error, not an empty picture.
QImage NewImage(const QSize& area, QImage::Format format)
{
    QImage image(area, format);
    if (image.isNull())
        throw EOutOfMemory(
            QStringLiteral("Not enough memory for a bitmap of %1 x %2 pixels").arg(area.width()).arg(area.height()));
    return image;
}

// Fields are read little-endian byte by byte, so a header at any alignment reads the same on any
// host.
DWORD Dword(const BYTE* p) { return qFromLittleEndian<quint32>(p); }
WORD Word(const BYTE* p) { return qFromLittleEndian<quint16>(p); }
LONG Long(const BYTE* p) { return qFromLittleEndian<qint32>(p); }

struct TMask {
    DWORD Mask = 0;
    int Shift = 0;
    int Bits = 0;
    // Scales the masked value to 0..255 with rounding. For a 5-bit channel, 31 gives
    // (31*255+15)/31 = 255 and 16 gives 4095/31 = 132. The 64-bit product keeps a 32-bit mask from
    // overflowing.
    BYTE Channel(DWORD pixel) const
    {
        DWORD v = (pixel & Mask) >> Shift;
        DWORD max = (Bits >= 32) ? 0xFFFFFFFFu : ((DWORD(1) << Bits) - 1);
        return BYTE((std::uint64_t(v) * 255 + max / 2) / max);
    }
};

// Shift is the count of trailing zeros, and Bits the run of ones that follows. For example, 0x03E0
// gives shift 5 and 5 bits. A mask with a gap, like 0x0F0F, leaves 0xF0 after the run and is
// refused.
TMask MakeMask(DWORD mask)
{
    if (mask == 0)
        Fail("Bitmap colour mask is empty");
    TMask m;
    m.Mask = mask;
    m.Shift = std::countr_zero(mask);
    DWORD shifted = mask >> m.Shift;
    m.Bits = std::countr_one(shifted);
    // Bits reaches 32 only for 0xFFFFFFFF; the test skips that case because shifting a 32-bit
    // value by 32 is undefined.
    if (m.Bits < 32 && (shifted >> m.Bits) != 0)
        Fail("Bitmap colour mask is not contiguous");
    return m;
}

// Everything known about a bitmap from its header, masks and colour table.
struct TDib {
    // Width and Height are always positive once parsed; the sign of a stored height survives only
    // as TopDown.
    int Width = 0;
    int Height = 0;
    bool TopDown = false;
    int BitCount = 0;
    DWORD Compression = BI_RGB;
    DWORD SizeImage = 0;
    TMask Red, Green, Blue;
    std::vector<QRgb> Colors;
    // Bytes of header plus any masks read after it, and after Parse also the colour table: where
    // the bits start in a packed bitmap.
    std::size_t InfoSize = 0;
};

TDib Parse(const BYTE* info, std::size_t size)
{
    if (!info || size < 4)
        Fail("Bitmap header is truncated");
    TDib dib;
    DWORD headerSize = Dword(info);
    std::size_t tableEntry;
    std::size_t colors = 0;
    // A core header has 16-bit unsigned sizes and 3-byte colour entries, and for 8 bits or fewer
    // its table is always full, e.g. 256 entries at 8 bits.
    if (headerSize == 12) {
        if (size < 12)
            Fail("Bitmap header is truncated");
        dib.Width = Word(info + 4);
        dib.Height = Word(info + 6);
        if (Word(info + 8) != 1)
            Fail("Bitmap has more than one plane");
        dib.BitCount = Word(info + 10);
        if (dib.Width == 0 || dib.Height == 0)
            Fail("Bitmap size is not valid");
        if (dib.BitCount != 1 && dib.BitCount != 4 && dib.BitCount != 8 && dib.BitCount != 24)
            Fail("Bitmap bit count is not supported");
        tableEntry = 3;
        if (dib.BitCount <= 8)
            colors = std::size_t(1) << dib.BitCount;
        dib.InfoSize = 12;
    } else if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 108 || headerSize == 124) {
        if (size < headerSize)
            Fail("Bitmap header is truncated");
        LONG width = Long(info + 4);
        LONG height = Long(info + 8);
        if (Word(info + 12) != 1)
            Fail("Bitmap has more than one plane");
        dib.BitCount = Word(info + 14);
        dib.Compression = Dword(info + 16);
        dib.SizeImage = Dword(info + 20);
        DWORD used = Dword(info + 32);
        // A zero or negative width is refused. Height 0 and the smallest LONG are refused too,
        // since negating the latter would overflow.
        if (width <= 0 || height == 0 || height == std::numeric_limits<LONG>::min())
            Fail("Bitmap size is not valid");
        dib.Width = width;
        dib.TopDown = height < 0;
        dib.Height = height < 0 ? -height : height;
        switch (dib.BitCount) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32: break;
        default: Fail("Bitmap bit count is not supported");
        }
        switch (dib.Compression) {
        case BI_RGB: break;
        case BI_RLE8:
            if (dib.BitCount != 8)
                Fail("Bitmap compression does not fit its bit count");
            break;
        case BI_RLE4:
            if (dib.BitCount != 4)
                Fail("Bitmap compression does not fit its bit count");
            break;
        case BI_BITFIELDS:
            if (dib.BitCount != 16 && dib.BitCount != 32)
                Fail("Bitmap compression does not fit its bit count");
            break;
        default: Fail("Bitmap compression is not supported");
        }
        // Run-length data is only accepted bottom-up.
        if (dib.TopDown && (dib.Compression == BI_RLE8 || dib.Compression == BI_RLE4))
            Fail("Compressed bitmap cannot be top-down");
        dib.InfoSize = headerSize;
        // The three masks sit at offset 40. A 40-byte header carries them as 12 extra bytes after
        // it (InfoSize 52); the longer headers hold them inside.
        if (dib.Compression == BI_BITFIELDS) {
            const BYTE* masks = info + 40;
            if (headerSize == 40) {
                if (size < 52)
                    Fail("Bitmap colour masks are truncated");
                dib.InfoSize = 52;
            }
            dib.Red = MakeMask(Dword(masks));
            dib.Green = MakeMask(Dword(masks + 4));
            dib.Blue = MakeMask(Dword(masks + 8));
        } else if (dib.BitCount == 16) {
            dib.Red = MakeMask(0x7C00);
            dib.Green = MakeMask(0x03E0);
            dib.Blue = MakeMask(0x001F);
        } else if (dib.BitCount == 32) {
            dib.Red = MakeMask(0xFF0000);
            dib.Green = MakeMask(0xFF00);
            dib.Blue = MakeMask(0xFF);
        }
        tableEntry = 4;
        if (dib.BitCount <= 8) {
            std::size_t most = std::size_t(1) << dib.BitCount;
            if (used > most)
                Fail("Bitmap colour table is larger than its bit count allows");
            // A used count of 0 means the full table: 8 bits gives 256 entries, 1024 bytes.
            colors = used ? used : most;
        } else {
            if (used > 65536)
                Fail("Bitmap colour table is too large");
            // The table is counted so the bits are found after it, but its colours are not loaded,
            // since these pixels carry their own colour.
            colors = used; // an optional table that the bits do not use
        }
    } else {
        Fail("Bitmap header size is not supported");
    }
    // The size limits are checked before any image is allocated.
    CheckImageSize(QStringLiteral("Bitmap"), dib.Width, dib.Height);
    std::size_t tableSize = colors * tableEntry;
    // InfoSize is compared first and then subtracted, so neither test can wrap around.
    if (size < dib.InfoSize || size - dib.InfoSize < tableSize)
        Fail("Bitmap colour table is truncated");
    if (dib.BitCount <= 8) {
        const BYTE* table = info + dib.InfoSize;
        for (std::size_t i = 0; i < colors; ++i) {
            const BYTE* e = table + i * tableEntry;
            // Table entries are stored blue, green, red.
            dib.Colors.push_back(qRgb(e[2], e[1], e[0]));
        }
    }
    dib.InfoSize += tableSize;
    return dib;
}

QRgb PaletteColor(const TDib& dib, unsigned index)
{
    // Indexes beyond a short colour table show black rather than reading past it.
    return index < dib.Colors.size() ? dib.Colors[index] : qRgb(0, 0, 0);
}

// In a bottom-up bitmap data row 0 is the image's last row: with Height 10, data row 0 is image
// row 9 and data row 9 is image row 0.
int ImageRow(const TDib& dib, int dataRow) { return dib.TopDown ? dataRow : dib.Height - 1 - dataRow; }

// Where each source pixel of one axis goes among the sampled ones: the samples of
// source index i are Order[First[i]] up to Order[First[i + 1]].
struct TAxisMap {
    std::vector<int> Order;
    std::vector<int> First;
};

// A counting sort. Samples {2, 0, 2} over length 3 give First [0,1,1,3] and Order [1,0,2]: source
// 0 feeds sample 1, source 1 feeds none, and source 2 feeds samples 0 and 2. Samples outside the
// length are left out and never written.
TAxisMap InverseOf(const std::vector<int>& samples, int length)
{
    TAxisMap map;
    map.First.assign(std::size_t(length) + 1, 0);
    for (int s : samples)
        if (s >= 0 && s < length)
            ++map.First[std::size_t(s) + 1];
    for (std::size_t i = 1; i < map.First.size(); ++i)
        map.First[i] += map.First[i - 1];
    map.Order.resize(std::size_t(map.First.back()));
    std::vector<int> next(map.First.begin(), map.First.end() - 1);
    for (std::size_t j = 0; j < samples.size(); ++j)
        if (samples[j] >= 0 && samples[j] < length)
            map.Order[std::size_t(next[std::size_t(samples[j])]++)] = int(j);
    return map;
}

QImage DecodeUncompressed(
    const TDib& dib, const BYTE* bits, std::size_t size, const std::vector<int>& columns, const std::vector<int>& rows)
{
    // Rows are padded to 4 bytes; width 3 at 24 bits is 72 bits, which becomes 12 bytes.
    std::size_t stride = ((std::size_t(dib.Width) * dib.BitCount + 31) / 32) * 4;
    // Dividing rather than multiplying stride by Height cannot overflow. All rows must be present
    // even when only a few are sampled.
    if (!bits || size / stride < std::size_t(dib.Height))
        Fail("Bitmap data is truncated");
    QImage image = NewImage(QSize(int(columns.size()), int(rows.size())), QImage::Format_RGB32);
    // Samples outside the bitmap keep this 0.
    image.fill(0);
    for (std::size_t j = 0; j < rows.size(); ++j) {
        if (rows[j] < 0 || rows[j] >= dib.Height)
            continue;
        const BYTE* line = bits + std::size_t(ImageRow(dib, rows[j])) * stride;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(int(j)));
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const int x = columns[i];
            if (x < 0 || x >= dib.Width)
                continue;
            QRgb& pixel = out[i];
            switch (dib.BitCount) {
            // The most significant bit is the leftmost pixel: x = 9 reads byte 1, bit 6.
            case 1: pixel = PaletteColor(dib, (line[x / 8] >> (7 - x % 8)) & 1); break;
            // The high nibble holds the even pixel and the low nibble the odd one.
            case 4: pixel = PaletteColor(dib, (line[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F); break;
            case 8: pixel = PaletteColor(dib, line[x]); break;
            case 16: {
                DWORD p = Word(line + 2 * x);
                pixel = qRgb(dib.Red.Channel(p), dib.Green.Channel(p), dib.Blue.Channel(p));
                break;
            }
            case 24: pixel = qRgb(line[3 * x + 2], line[3 * x + 1], line[3 * x]); break;
            default: {
                DWORD p = Dword(line + 4 * x);
                pixel = qRgb(dib.Red.Channel(p), dib.Green.Channel(p), dib.Blue.Channel(p));
                break;
            }
            }
        }
    }
    return image;
}

QImage DecodeRle(
    const TDib& dib, const BYTE* bits, std::size_t size, const std::vector<int>& columns, const std::vector<int>& rows)
{
    // A smaller SizeImage limits how far the run data is read.
    if (dib.SizeImage && dib.SizeImage < size)
        size = dib.SizeImage;
    if (!bits && size)
        Fail("Bitmap data is truncated");
    QImage image = NewImage(QSize(int(columns.size()), int(rows.size())), QImage::Format_ARGB32);
    // Pixels the runs never reach stay fully transparent; only written pixels become opaque
    // palette colours.
    image.fill(Qt::transparent);
    const TAxisMap across = InverseOf(columns, dib.Width);
    const TAxisMap down = InverseOf(rows, dib.Height);
    bool four = dib.Compression == BI_RLE4;
    std::size_t pos = 0;
    int x = 0, row = 0;
    // pos never exceeds size, so the subtraction cannot wrap.
    auto need = [&](std::size_t n) {
        if (size - pos < n)
            Fail("Bitmap run-length data is truncated");
    };
    // Writes the colour for (x, row) into every sampled position that maps to it, then advances x.
    // A pixel at or past the width or height raises instead of being written.
    auto put = [&](unsigned index) {
        if (x >= dib.Width || row >= dib.Height)
            Fail("Bitmap run-length data runs past the image");
        const auto y = std::size_t(ImageRow(dib, row));
        const auto column = std::size_t(x++);
        for (int r = down.First[y]; r < down.First[y + 1]; ++r) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(down.Order[std::size_t(r)]));
            for (int c = across.First[column]; c < across.First[column + 1]; ++c)
                line[across.Order[std::size_t(c)]] = PaletteColor(dib, index);
        }
    };
    while (pos < size) {
        need(2);
        BYTE count = bits[pos], value = bits[pos + 1];
        pos += 2;
        if (count > 0) {
            for (int i = 0; i < count; ++i)
                put(four ? ((i % 2) ? value & 0x0F : value >> 4) : value);
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            ++row;
        } else if (value == 1) { // end of bitmap
            break;
        } else if (value == 2) { // delta
            need(2);
            x += bits[pos];
            row += bits[pos + 1];
            pos += 2;
            // A delta may land exactly on the right or bottom edge; a pixel written there still
            // raises in put.
            if (x > dib.Width || row > dib.Height)
                Fail("Bitmap run-length delta leaves the image");
        } else { // absolute run, padded to a 16-bit boundary
            std::size_t bytes = four ? (std::size_t(value) + 1) / 2 : value;
            need(bytes);
            for (int i = 0; i < value; ++i) {
                BYTE b = bits[pos + (four ? std::size_t(i / 2) : std::size_t(i))];
                put(four ? ((i % 2) ? b & 0x0F : b >> 4) : b);
            }
            // The run's bytes are padded to an even count, so 3 bytes advance pos by 4.
            pos += bytes + (bytes & 1);
        }
    }
    return image;
}

} // namespace

void CheckImageSize(const QString& kind, std::int64_t width, std::int64_t height)
{
    // The product is taken in 64 bits, so even 65535 by 65535 compares correctly. 8192 x 8192
    // (2^26 pixels) is accepted, and 8193 x 8192 is refused.
    if (width * height <= MaxImagePixels && width <= MaxImageSide && height <= MaxImageSide)
        return;
    throw EImageTooLarge(QStringLiteral("%1 of %2 x %3 pixels is too large (at most %4 pixels, %5 a side)")
                             .arg(kind)
                             .arg(width)
                             .arg(height)
                             .arg(MaxImagePixels)
                             .arg(MaxImageSide));
}

std::size_t DibInfoSize(const void* info, std::size_t size)
{
    // The whole header and table are checked even though only their size is answered.
    return Parse(static_cast<const BYTE*>(info), size).InfoSize;
}

QSize DibSize(const void* info, std::size_t size)
{
    const TDib dib = Parse(static_cast<const BYTE*>(info), size);
    return QSize(dib.Width, dib.Height);
}

QImage DecodeDib(const void* info, std::size_t infoSize, const void* bits, std::size_t bitsSize,
    const std::vector<int>& columns, const std::vector<int>& rows)
{
    TDib dib = Parse(static_cast<const BYTE*>(info), infoSize);
    const auto* data = static_cast<const BYTE*>(bits);
    if (dib.Compression == BI_RLE8 || dib.Compression == BI_RLE4)
        return DecodeRle(dib, data, bitsSize, columns, rows);
    return DecodeUncompressed(dib, data, bitsSize, columns, rows);
}

QImage DecodeDib(const void* info, std::size_t infoSize, const void* bits, std::size_t bitsSize, const QRect& area)
{
    // A negative area width or height gives no columns or rows; otherwise columns run from left to
    // left + width - 1.
    std::vector<int> columns(std::size_t(std::max(area.width(), 0)));
    std::vector<int> rows(std::size_t(std::max(area.height(), 0)));
    std::iota(columns.begin(), columns.end(), area.left());
    std::iota(rows.begin(), rows.end(), area.top());
    return DecodeDib(info, infoSize, bits, bitsSize, columns, rows);
}

QImage DecodeDib(const void* info, std::size_t infoSize, const void* bits, std::size_t bitsSize)
{
    const QSize size = DibSize(info, infoSize);
    return DecodeDib(info, infoSize, bits, bitsSize, QRect(QPoint(0, 0), size));
}

QImage DecodeDib(const void* data, std::size_t size)
{
    std::size_t infoSize = DibInfoSize(data, size);
    // Parse has already checked that infoSize fits within size, so the remainder cannot underflow.
    return DecodeDib(data, infoSize, static_cast<const BYTE*>(data) + infoSize, size - infoSize);
}

QImage DecodeDib(const QByteArray& packed) { return DecodeDib(packed.constData(), std::size_t(packed.size())); }
