// Block transfers and raster operations between device contexts.
#include "platform/gdi/Dib.h"
#include "platform/gdi/GdiContext_p.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

namespace {

// Tells whether the code byte (bits 16 to 23) depends on the source. Shifting by 2 lines up each
// S=1 column of 0xCC with its S=0 partner, the xor marks columns that differ, and the mask keeps
// one of each pair. For example, SRCCOPY has code 0xCC: 0xCC>>2 is 0x33, 0x33^0xCC is 0xFF, and
// masking gives 0x33, which is nonzero. PATCOPY has code 0xF0: 0x3C^0xF0 is 0xCC, and masking
// gives 0.
bool UsesSource(DWORD rop) { return (((rop >> 2) ^ rop) & 0x330000) != 0; }
// Tells whether the code depends on the pattern, in the same way, pairing columns four apart under
// mask 0x0F. For example, PATCOPY gives 0x0F^0xF0 = 0xFF, which is nonzero. SRCCOPY gives
// 0x0C^0xCC = 0xC0, which masks to 0.
bool UsesPattern(DWORD rop) { return (((rop >> 4) ^ rop) & 0x0F0000) != 0; }

// A ternary raster operation on whole pixels: the operation's code byte is the truth
// table over pattern (0xF0), source (0xCC) and destination (0xAA) bits.
quint32 Ternary(DWORD rop, quint32 p, quint32 s, quint32 d)
{
    // Sum of products: each set bit k adds the minterm whose pattern, source and destination
    // polarities are bit k of the three column masks. Working on all 32 bits at once treats each
    // channel on its own. With code 0xCC, the four terms cover every pattern and destination
    // combination with source set, so the result is s.
    BYTE code = BYTE((rop >> 16) & 0xFF);
    quint32 result = 0;
    for (int k = 0; k < 8; ++k) {
        if (!(code & (1 << k)))
            continue;
        quint32 term = ((0xF0 >> k) & 1) ? p : ~p;
        term &= ((0xCC >> k) & 1) ? s : ~s;
        term &= ((0xAA >> k) & 1) ? d : ~d;
        result |= term;
    }
    // The alpha byte is forced opaque whatever the code makes of it.
    return result | 0xFF000000u;
}

QString Hex(DWORD rop)
{
    // Eight zero-padded upper-case hex digits, e.g. SRCCOPY gives "0x00CC0020". toUpper also turns
    // the prefix into "0X", which the replace restores.
    return QStringLiteral("0x%1")
        .arg(rop, 8, 16, QLatin1Char('0'))
        .toUpper()
        .replace(QLatin1String("0X"), QLatin1String("0x"));
}

QString DescribeSource(TGdiDC& source)
{
    // Only a memory context with a selected bitmap has pixels to describe. The checksum of the raw
    // bits makes the recorded text change whenever the source pixels change.
    if (source.Target != TGdiTarget::Memory || !source.State.Bitmap)
        return QStringLiteral("DC");
    const QImage& image = source.State.Bitmap->Image;
    return QStringLiteral("DC(%1,%2)")
        .arg(GdiDescribe(*source.State.Bitmap))
        .arg(qChecksum(QByteArrayView(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes())));
}

// The brush as a tile of opaque pixels for raster operations, aligned to the brush origin.
QImage PatternTile(const TGdiDC& dc)
{
    const TGdiBrush& brush = *dc.State.Brush;
    QBrush b = GdiRealizeBrush(dc, brush);
    if (b.style() == Qt::TexturePattern) {
        QImage tile = b.textureImage().convertToFormat(QImage::Format_RGB32);
        // A hatched texture has transparent gaps. Here they are filled with the background colour,
        // so the tile reaching the raster operation has no alpha.
        if (brush.Log.lbStyle == BS_HATCHED && dc.State.BkMode == TRANSPARENT) {
            QImage opaque(tile.size(), QImage::Format_RGB32);
            opaque.fill(GdiColor(dc.State.BkColor));
            QImage source = b.textureImage();
            for (int y = 0; y < tile.height(); ++y)
                for (int x = 0; x < tile.width(); ++x)
                    if (qAlpha(source.pixel(x, y)))
                        opaque.setPixel(x, y, source.pixel(x, y));
            return opaque;
        }
        return tile;
    }
    // A 1x1 tile: the solid colour, or black for any other style. RasterOnImage's modulo then
    // always reads pixel (0,0).
    QImage tile(1, 1, QImage::Format_RGB32);
    tile.fill(b.style() == Qt::SolidPattern ? b.color() : QColor(Qt::black));
    return tile;
}

// Applies a raster operation pixel by pixel on an image target inside the clip.
void RasterOnImage(TGdiDC& dc, QImage& image, const QRect& dest, const QImage* source, DWORD rop)
{
    QImage tile = UsesPattern(rop) ? PatternTile(dc) : QImage();
    // The changed pixels are dest within the image, narrowed by the clip when there is one.
    QRegion area = QRegion(dest).intersected(image.rect());
    if (dc.State.Clip)
        area = area.intersected(*dc.State.Clip);
    int ox = dc.State.BrushOrg.x, oy = dc.State.BrushOrg.y;
    for (const QRect& r : area) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            // Reads each row as 32-bit words, so the image must hold 32-bit pixels.
            auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
            for (int x = r.left(); x <= r.right(); ++x) {
                // The source is indexed relative to dest's top-left, so it must cover dest. No
                // source reads as 0, which matters only to operations that use it.
                quint32 s = source ? source->pixel(x - dest.left(), y - dest.top()) : 0;
                quint32 p = 0;
                if (!tile.isNull()) {
                    // Double modulo keeps the tile index non-negative. For example, x-ox = -3 with
                    // width 8 gives -3%8 = -3, then +8 = 5, then %8 = 5.
                    int tx = ((x - ox) % tile.width() + tile.width()) % tile.width();
                    int ty = ((y - oy) % tile.height() + tile.height()) % tile.height();
                    p = tile.pixel(tx, ty);
                }
                line[x] = Ternary(rop, p, s, line[x]);
            }
        }
    }
    // A monochrome bitmap is brought back to two colours after the per-pixel results.
    if (dc.State.Bitmap && dc.State.Bitmap->BitsPixel == 1)
        GdiThresholdMonochrome(image);
}

// Pattern operations through the painter, for targets without pixel access.
void PatternOnPainter(TGdiDC& dc, TGdiPaintScope& scope, const QRect& dest, DWORD rop)
{
    // Without pixel reads only fixed results are drawn. Any operation other than the three named
    // ones is drawn as a plain fill with the brush, and a null brush draws nothing.
    switch (rop) {
    case BLACKNESS: scope.Fill(dest, Qt::black); break;
    case WHITENESS: scope.Fill(dest, Qt::white); break;
    case DSTINVERT: break;
    default: {
        QBrush brush = GdiRealizeBrush(dc, *dc.State.Brush);
        if (brush.style() != Qt::NoBrush)
            scope.Fill(dest, brush);
        break;
    }
    }
}

QRect DestRect(TGdiDC& dc, int x, int y, int width, int height, bool& flipX, bool& flipY)
{
    // The far corner is computed in long long so that x+width cannot overflow int.
    POINT a = dc.ToDevice(x, y);
    POINT b = dc.ToDevice((long long)x + width, (long long)y + height);
    // A mapping that reverses an axis gives flip flags and a normalised rectangle. For example,
    // a=(10,0) and b=(4,5) give flipX, left 4, width 6.
    flipX = b.x < a.x;
    flipY = b.y < a.y;
    return QRect(QPoint(std::min(a.x, b.x), std::min(a.y, b.y)), QSize(std::abs(b.x - a.x), std::abs(b.y - a.y)));
}

// The device pixels a context shows: its bitmap, or the caller's paint device as the
// context's device pixels lie on it; within the clip. None for a context that draws on
// nothing.
std::optional<QRect> ShownBounds(TGdiDC& dc)
{
    QRect bounds;
    if (dc.Target == TGdiTarget::Memory) {
        const QImage* image = dc.Image();
        if (!image)
            return std::nullopt;
        bounds = image->rect();
    } else if (dc.Target == TGdiTarget::Painter && dc.Painter && dc.Painter->device()) {
        const QPaintDevice* device = dc.Painter->device();
        bool invertible = false;
        // The paint device's rectangle is mapped back into this context's device pixels, through
        // the session base when a session is open and the painter transform otherwise. A transform
        // that cannot be inverted, such as a zero scale, shows nothing.
        const QTransform toDevice
            = (dc.Session.Painter ? dc.Session.Base : dc.Painter->transform()).inverted(&invertible);
        if (!invertible)
            return std::nullopt;
        bounds = toDevice.mapRect(QRectF(0, 0, device->width(), device->height())).toAlignedRect();
        if (dc.Session.Painter && dc.Session.OwnerClip)
            bounds &= dc.Session.OwnerClip->boundingRect();
    } else {
        return std::nullopt;
    }
    if (dc.State.Clip)
        bounds &= dc.State.Clip->boundingRect();
    return bounds;
}

// The source pixels along one axis that cover the device pixels [low, high) of a
// destination span: one for each device pixel, nearest its centre, where sampled (the
// source shrunk), else each source pixel that reaches into the span; in device order.
struct TAxis {
    std::vector<int> Samples;
    double Start = 0; // device pixels the samples cover
    double Length = 0;
};

TAxis SampleAxis(int destStart, int destLength, int fromStart, int fromLength, int low, int high, bool flip, bool thin)
{
    const double scale = double(destLength) / fromLength;
    // A flipped axis counts source pixels back from the far edge, so the samples stay in device
    // order.
    auto source = [&](int at) { return flip ? fromStart + fromLength - 1 - at : fromStart + at; };
    TAxis axis;
    // Shrinking without halftone takes one sample per device pixel at its centre. For example,
    // with destLength 2 and fromLength 4 (scale 0.5), v=0 gives 0.5/0.5 = 1 and v=1 gives 1.5/0.5
    // = 3.
    if (thin && scale < 1) {
        for (int v = low; v < high; ++v)
            axis.Samples.push_back(
                source(std::clamp(int(std::floor((v + 0.5 - destStart) / scale)), 0, fromLength - 1)));
        axis.Start = low;
        axis.Length = high - low;
        return axis;
    }
    // Source pixels counted in device order from the start of the span.
    const int first = std::clamp(int(std::floor((low - destStart) / scale)), 0, fromLength - 1);
    // At least one sample is kept. For example, with scale 2, low 3 and high 6, first = floor(3/2)
    // = 1 and last = ceil(6/2) = 3, giving samples 1 and 2 with Start 2 and Length 4. These cover
    // device pixels 2 to 6, a little beyond the span.
    const int last = std::clamp(int(std::ceil((high - destStart) / scale)), first + 1, fromLength);
    for (int at = first; at < last; ++at)
        axis.Samples.push_back(source(at));
    axis.Start = destStart + first * scale;
    axis.Length = (last - first) * scale;
    return axis;
}

// An image that was to be made; a null one means that memory ran out.
QImage Allocated(QImage image, const QSize& size)
{
    // QImage gives a null image when it cannot allocate, so every image made here passes through
    // this check.
    if (image.isNull())
        throw EOutOfMemory(
            QStringLiteral("Not enough memory for an image of %1 x %2 pixels").arg(size.width()).arg(size.height()));
    return image;
}

// The image drawn over target as the device pixels of visible show it.
QImage Rendered(const QImage& image, const QRectF& target, const QRect& visible, bool smooth)
{
    QImage shown = Allocated(
        QImage(visible.size(), image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32), visible.size());
    shown.fill(Qt::transparent);
    QPainter painter(&shown);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    // Source composition replaces the transparent fill instead of blending with it. The
    // translation puts visible's top-left at pixel (0,0), matching RasterOnImage's indexing from
    // dest.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.translate(-visible.topLeft());
    painter.drawImage(target, image);
    return shown;
}

// Block transfers carry no alpha: translucent pixels are laid on paper white.
QImage OnWhite(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return image;
    QImage opaque = Allocated(QImage(image.size(), QImage::Format_RGB32), image.size());
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    // Default source-over drawing blends translucent pixels onto the white fill.
    painter.drawImage(0, 0, image);
    return opaque;
}

// Draws a picture of the size given as StretchBlt from a bitmap holding it would;
// pixels(sampling) answers only the pixels that the sampling names.
BOOL StretchPixels(HDC hdc, int x, int y, int width, int height, const QSize& size,
    const std::function<QImage(const TGdiSampling&)>& pixels)
{
    TGdiDC* dc = GdiFindDC(hdc);
    if (!dc)
        return 0;
    bool fx, fy;
    const QRect dest = DestRect(*dc, x, y, width, height, fx, fy);
    // When recording, the whole picture is sampled into a temporary bitmap and sent through
    // StretchBlt, so the record reads as that transfer. The previous selection is put back before
    // the context and bitmap are deleted.
    if (dc->Recording()) {
        // Logged as the transfer from a bitmap that it stands for.
        TGdiSampling whole;
        whole.Columns.resize(std::size_t(size.width()));
        whole.Rows.resize(std::size_t(size.height()));
        std::iota(whole.Columns.begin(), whole.Columns.end(), 0);
        std::iota(whole.Rows.begin(), whole.Rows.end(), 0);
        HBITMAP bitmap = GdiCreateBitmapFromImage(OnWhite(pixels(whole)));
        HDC source = CreateCompatibleDC(hdc);
        HGDIOBJ previous = SelectObject(source, bitmap);
        const BOOL done = StretchBlt(hdc, x, y, width, height, source, 0, 0, size.width(), size.height(), SRCCOPY);
        SelectObject(source, previous);
        DeleteDC(source);
        DeleteObject(bitmap);
        return done;
    }
    const std::optional<TGdiSampling> sampling = GdiSampling(*dc, dest, QRect(QPoint(0, 0), size), fx, fy);
    // An empty or unseen destination is a success that draws nothing.
    if (!sampling)
        return 1;
    QImage part = OnWhite(pixels(*sampling));
    if (dc->Target == TGdiTarget::Memory && dc->State.Bitmap && dc->State.Bitmap->BitsPixel == 1)
        part = GdiToMonochrome(part, RGB(255, 255, 255));
    return GdiTransferImage(*dc, *sampling, part, SRCCOPY);
}

} // namespace

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop)
{
    TGdiDC* dc = GdiFindDC(hdc);
    // Operations that read a source are refused with 0; they belong to BitBlt and StretchBlt.
    if (!dc || UsesSource(rop))
        return 0;
    // Recording happens before any geometry, so even an empty rectangle is recorded.
    if (dc->Recording()) {
        dc->Record(QStringLiteral("PatBlt(%1,%2)").arg(GdiArgs({x, y, width, height}), Hex(rop)));
        return 1;
    }
    bool fx, fy;
    QRect dest = DestRect(*dc, x, y, width, height, fx, fy);
    if (dest.isEmpty())
        return 1;
    // An image target takes the per-pixel path except for PATCOPY. PATCOPY, like any painter
    // target, goes through the paint scope.
    if (QImage* image = dc->Image(); image && rop != PATCOPY) {
        RasterOnImage(*dc, *image, dest, nullptr, rop);
        return 1;
    }
    TGdiPaintScope scope(*dc);
    if (scope.Active())
        PatternOnPainter(*dc, scope, dest, rop);
    return 1;
}

BOOL StretchBlt(HDC hdc, int x, int y, int width, int height, HDC hdcSource, int xSource, int ySource, int sourceWidth,
    int sourceHeight, DWORD rop)
{
    TGdiDC* dc = GdiFindDC(hdc);
    if (!dc)
        return 0;
    // Operations that do not read the source are handed to PatBlt, which ignores the source
    // context.
    if (!UsesSource(rop))
        return PatBlt(hdc, x, y, width, height, rop);
    TGdiDC* source = GdiFindDC(hdcSource);
    if (!source)
        return 0;
    // Source values beyond 2^27 in magnitude are refused with 0. Destination values are not
    // checked here.
    constexpr long long limit = 1 << 27;
    for (long long v : {(long long)xSource, (long long)ySource, (long long)sourceWidth, (long long)sourceHeight})
        if (std::llabs(v) > limit)
            return 0;
    // Recording happens before the source is checked for being a memory context with a bitmap.
    if (dc->Recording()) {
        dc->Record(QStringLiteral("StretchBlt(%1,%2,%3,%4)")
                       .arg(GdiArgs({x, y, width, height}), DescribeSource(*source),
                           GdiArgs({xSource, ySource, sourceWidth, sourceHeight}), Hex(rop)));
        return 1;
    }
    if (source->Target != TGdiTarget::Memory || !source->State.Bitmap)
        return 0;
    bool fx, fy, sx, sy;
    QRect dest = DestRect(*dc, x, y, width, height, fx, fy);
    QRect from = DestRect(*source, xSource, ySource, sourceWidth, sourceHeight, sx, sy);
    // A flip on both the destination and the source cancels out, so only a mismatch flips the
    // sampling.
    const std::optional<TGdiSampling> sampling = GdiSampling(*dc, dest, from, fx != sx, fy != sy);
    if (!sampling)
        return 1;
    QImage part = GdiSampled(source->State.Bitmap->Image, *sampling);
    bool sourceMono = source->State.Bitmap->BitsPixel == 1;
    bool destMono = dc->Target == TGdiTarget::Memory && dc->State.Bitmap && dc->State.Bitmap->BitsPixel == 1;
    // A monochrome source is coloured with the target's text and background colours. A colour
    // source going into a monochrome bitmap is split using the source's background colour.
    if (sourceMono && !destMono)
        part = GdiColorizeMonochrome(part, dc->State.TextColor, dc->State.BkColor);
    else if (!sourceMono && destMono)
        part = GdiToMonochrome(part, source->State.BkColor);
    return GdiTransferImage(*dc, *sampling, part, rop);
}

std::optional<TGdiSampling> GdiSampling(TGdiDC& dc, const QRect& dest, const QRect& from, bool flipX, bool flipY)
{
    // No sampling means nothing to draw: an empty rectangle, a context showing nothing, or no
    // overlap with what it shows.
    if (dest.isEmpty() || from.isEmpty())
        return std::nullopt;
    const std::optional<QRect> bounds = ShownBounds(dc);
    if (!bounds)
        return std::nullopt;
    const QRect visible = dest & *bounds;
    if (visible.isEmpty())
        return std::nullopt;
    const bool thin = dc.State.StretchMode != HALFTONE;
    TAxis across = SampleAxis(
        dest.left(), dest.width(), from.left(), from.width(), visible.left(), visible.right() + 1, flipX, thin);
    TAxis down = SampleAxis(
        dest.top(), dest.height(), from.top(), from.height(), visible.top(), visible.bottom() + 1, flipY, thin);
    TGdiSampling sampling;
    sampling.Columns = std::move(across.Samples);
    sampling.Rows = std::move(down.Samples);
    sampling.Target = QRectF(across.Start, down.Start, across.Length, down.Length);
    sampling.Visible = visible;
    return sampling;
}

QImage GdiSampled(const QImage& image, const TGdiSampling& sampling)
{
    const QSize size(int(sampling.Columns.size()), int(sampling.Rows.size()));
    const QImage::Format format = image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const QImage source = Allocated(image.convertToFormat(format), image.size());
    QImage sampled = Allocated(QImage(size, format), size);
    // Rows and columns outside the image are left at the fill value 0.
    sampled.fill(0);
    for (int j = 0; j < size.height(); ++j) {
        const int y = sampling.Rows[std::size_t(j)];
        if (y < 0 || y >= source.height())
            continue;
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(sampled.scanLine(j));
        for (int i = 0; i < size.width(); ++i) {
            const int x = sampling.Columns[std::size_t(i)];
            if (x >= 0 && x < source.width())
                out[i] = in[x];
        }
    }
    return sampled;
}

BOOL GdiTransferImage(TGdiDC& dc, const TGdiSampling& sampling, QImage image, DWORD rop)
{
    image = Allocated(std::move(image), QSize(int(sampling.Columns.size()), int(sampling.Rows.size())));
    const bool smooth = dc.State.StretchMode == HALFTONE;
    // With halftone, an image with more pixels than its target covers, rounded up, is smoothed
    // down first, on each axis separately.
    const QSize most(int(std::ceil(sampling.Target.width())), int(std::ceil(sampling.Target.height())));
    if (smooth && (image.width() > most.width() || image.height() > most.height()))
        image = Allocated(
            image.scaled(image.size().boundedTo(most), Qt::IgnoreAspectRatio, Qt::SmoothTransformation), most);
    // Any operation other than SRCCOPY on an image target is rendered into the visible pixels and
    // then combined pixel by pixel.
    if (QImage* bitmap = dc.Image(); bitmap && rop != SRCCOPY) {
        // The raster operation meets the source pixel by pixel where it is seen.
        const QImage opaque = Allocated(image.convertToFormat(QImage::Format_RGB32), image.size());
        const QImage shown = Rendered(opaque, sampling.Target, sampling.Visible, smooth);
        RasterOnImage(dc, *bitmap, sampling.Visible, &shown, rop);
        return 1;
    }
    // On a paint scope, only NOTSRCCOPY changes the pixels (by inverting them). Every other
    // operation is drawn as a copy.
    if (rop == NOTSRCCOPY)
        image.invertPixels();
    TGdiPaintScope scope(dc);
    if (scope.Active()) {
        scope.SetRenderHint(QPainter::SmoothPixmapTransform, smooth);
        scope.Painter().drawImage(sampling.Target, image);
    }
    return 1;
}

BOOL GdiStretchImage(HDC hdc, int x, int y, int width, int height, const QImage& image)
{
    // A null image is refused with 0. The lambda refers to the image only during this call.
    if (image.isNull())
        return 0;
    return StretchPixels(hdc, x, y, width, height, image.size(),
        [&image](const TGdiSampling& sampling) { return GdiSampled(image, sampling); });
}

BOOL GdiStretchPackedDib(HDC hdc, int x, int y, int width, int height, const void* info, std::size_t infoSize,
    const void* bits, std::size_t bitsSize)
{
    QSize size;
    try {
        // DibSize throws EInvalidGraphic for an unreadable header. Decoding errors are caught
        // instead in GdiStretchPicture.
        size = DibSize(info, infoSize);
    } catch (const EInvalidGraphic&) {
        return 0;
    }
    return GdiStretchPicture(
        hdc, x, y, width, height, size, [&](const std::vector<int>& columns, const std::vector<int>& rows) {
            return DecodeDib(info, infoSize, bits, bitsSize, columns, rows);
        });
}

BOOL GdiStretchPicture(HDC hdc, int x, int y, int width, int height, const QSize& size, const TGdiPicturePixels& pixels)
{
    try {
        // Only EInvalidGraphic becomes 0. EOutOfMemory from Allocated passes on to the caller.
        return StretchPixels(hdc, x, y, width, height, size,
            [&](const TGdiSampling& sampling) { return pixels(sampling.Columns, sampling.Rows); });
    } catch (const EInvalidGraphic&) {
        return 0;
    }
}

BOOL BitBlt(HDC hdc, int x, int y, int width, int height, HDC source, int xSource, int ySource, DWORD rop)
{
    TGdiDC* dc = GdiFindDC(hdc);
    if (!dc)
        return 0;
    if (!UsesSource(rop))
        return PatBlt(hdc, x, y, width, height, rop);
    // Recording needs the source context found here, because StretchBlt is not reached.
    if (dc->Recording()) {
        TGdiDC* src = GdiFindDC(source);
        if (!src)
            return 0;
        dc->Record(
            QStringLiteral("BitBlt(%1,%2,%3,%4)")
                .arg(GdiArgs({x, y, width, height}), DescribeSource(*src), GdiArgs({xSource, ySource}), Hex(rop)));
        return 1;
    }
    // Equal source and destination sizes make the scale 1 on both axes.
    return StretchBlt(hdc, x, y, width, height, source, xSource, ySource, width, height, rop);
}
