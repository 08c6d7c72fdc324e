// Block transfers and raster operations between device contexts.
#include "platform/gdi/GdiContext_p.h"

#include <cmath>

namespace {

bool UsesSource(DWORD rop) { return (((rop >> 2) ^ rop) & 0x330000) != 0; }
bool UsesPattern(DWORD rop) { return (((rop >> 4) ^ rop) & 0x0F0000) != 0; }

// A ternary raster operation on whole pixels: the operation's code byte is the truth
// table over pattern (0xF0), source (0xCC) and destination (0xAA) bits.
quint32 Ternary(DWORD rop, quint32 p, quint32 s, quint32 d)
{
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
    return result | 0xFF000000u;
}

QString Hex(DWORD rop)
{
    return QStringLiteral("0x%1")
        .arg(rop, 8, 16, QLatin1Char('0'))
        .toUpper()
        .replace(QLatin1String("0X"), QLatin1String("0x"));
}

QString DescribeSource(TGdiDC& source)
{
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
    QImage tile(1, 1, QImage::Format_RGB32);
    tile.fill(b.style() == Qt::SolidPattern ? b.color() : QColor(Qt::black));
    return tile;
}

// Applies a raster operation pixel by pixel on an image target inside the clip.
void RasterOnImage(TGdiDC& dc, QImage& image, const QRect& dest, const QImage* source, DWORD rop)
{
    QImage tile = UsesPattern(rop) ? PatternTile(dc) : QImage();
    QRegion area = QRegion(dest).intersected(image.rect());
    if (dc.State.Clip)
        area = area.intersected(*dc.State.Clip);
    int ox = dc.State.BrushOrg.x, oy = dc.State.BrushOrg.y;
    for (const QRect& r : area) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
            for (int x = r.left(); x <= r.right(); ++x) {
                quint32 s = source ? source->pixel(x - dest.left(), y - dest.top()) : 0;
                quint32 p = 0;
                if (!tile.isNull()) {
                    int tx = ((x - ox) % tile.width() + tile.width()) % tile.width();
                    int ty = ((y - oy) % tile.height() + tile.height()) % tile.height();
                    p = tile.pixel(tx, ty);
                }
                line[x] = Ternary(rop, p, s, line[x]);
            }
        }
    }
    if (dc.State.Bitmap && dc.State.Bitmap->BitsPixel == 1)
        GdiThresholdMonochrome(image);
}

// Pattern operations through the painter, for targets without pixel access.
void PatternOnPainter(TGdiDC& dc, TGdiPaintScope& scope, const QRect& dest, DWORD rop)
{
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
    POINT a = dc.ToDevice(x, y);
    POINT b = dc.ToDevice((long long)x + width, (long long)y + height);
    flipX = b.x < a.x;
    flipY = b.y < a.y;
    return QRect(QPoint(std::min(a.x, b.x), std::min(a.y, b.y)), QSize(std::abs(b.x - a.x), std::abs(b.y - a.y)));
}

} // namespace

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop)
{
    TGdiDC* dc = GdiFindDC(hdc);
    if (!dc || UsesSource(rop))
        return 0;
    if (dc->Recording()) {
        dc->Record(QStringLiteral("PatBlt(%1,%2)").arg(GdiArgs({x, y, width, height}), Hex(rop)));
        return 1;
    }
    bool fx, fy;
    QRect dest = DestRect(*dc, x, y, width, height, fx, fy);
    if (dest.isEmpty())
        return 1;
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
    if (!UsesSource(rop))
        return PatBlt(hdc, x, y, width, height, rop);
    TGdiDC* source = GdiFindDC(hdcSource);
    if (!source)
        return 0;
    constexpr long long limit = 1 << 27;
    for (long long v : {(long long)xSource, (long long)ySource, (long long)sourceWidth, (long long)sourceHeight})
        if (std::llabs(v) > limit)
            return 0;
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
    if (dest.isEmpty() || from.isEmpty())
        return 1;
    QImage part = source->State.Bitmap->Image.copy(from);
    bool sourceMono = source->State.Bitmap->BitsPixel == 1;
    bool destMono = dc->Target == TGdiTarget::Memory && dc->State.Bitmap && dc->State.Bitmap->BitsPixel == 1;
    if (sourceMono && !destMono)
        part = GdiColorizeMonochrome(part, dc->State.TextColor, dc->State.BkColor);
    else if (!sourceMono && destMono)
        part = GdiToMonochrome(part, source->State.BkColor);
    return GdiTransferImage(*dc, dest, part.mirrored(fx != sx, fy != sy), rop);
}

BOOL GdiTransferImage(TGdiDC& dc, const QRect& dest, QImage part, DWORD rop)
{
    if (dest.isEmpty() || part.isNull())
        return 1;
    if (part.size() != dest.size())
        part = part.scaled(dest.size(), Qt::IgnoreAspectRatio,
            dc.State.StretchMode == HALFTONE ? Qt::SmoothTransformation : Qt::FastTransformation);
    if (QImage* image = dc.Image(); image && rop != SRCCOPY) {
        part = part.convertToFormat(QImage::Format_RGB32);
        RasterOnImage(dc, *image, dest, &part, rop);
        return 1;
    }
    if (rop == NOTSRCCOPY)
        part.invertPixels();
    TGdiPaintScope scope(dc);
    if (scope.Active())
        scope.Painter().drawImage(dest.topLeft(), part);
    return 1;
}

BOOL BitBlt(HDC hdc, int x, int y, int width, int height, HDC source, int xSource, int ySource, DWORD rop)
{
    TGdiDC* dc = GdiFindDC(hdc);
    if (!dc)
        return 0;
    if (!UsesSource(rop))
        return PatBlt(hdc, x, y, width, height, rop);
    if (dc->Recording()) {
        TGdiDC* src = GdiFindDC(source);
        if (!src)
            return 0;
        dc->Record(
            QStringLiteral("BitBlt(%1,%2,%3,%4)")
                .arg(GdiArgs({x, y, width, height}), DescribeSource(*src), GdiArgs({xSource, ySource}), Hex(rop)));
        return 1;
    }
    return StretchBlt(hdc, x, y, width, height, source, xSource, ySource, width, height, rop);
}
