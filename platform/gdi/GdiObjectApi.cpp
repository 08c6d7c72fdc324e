// Creation and selection of pens, brushes, fonts and bitmaps.
#include "platform/gdi/GdiContext_p.h"

#include <QtEndian>
#include <cstring>

namespace {

// Background of 8 x 8 hatches: lines in the brush colour, the rest in the background
// colour when the background mode is opaque.
bool HatchBit(int hatch, int x, int y)
{
    // For example, HS_BDIAGONAL sets (7,0), (6,1) and so on to (0,7) of the tile. An unknown style
    // sets no bit, so its tile is all background.
    switch (hatch) {
    case HS_HORIZONTAL: return y == 0;
    case HS_VERTICAL: return x == 0;
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x + y == 7;
    case HS_CROSS: return x == 0 || y == 0;
    case HS_DIAGCROSS: return x == y || x + y == 7;
    default: return false;
    }
}

// Twenty static entries. GetSystemPaletteEntries answers the first ten at the bottom of the system
// palette and the last ten at its top.
const PALETTEENTRY StaticColors[20] = {{0, 0, 0, 0}, {128, 0, 0, 0}, {0, 128, 0, 0}, {128, 128, 0, 0}, {0, 0, 128, 0},
    {128, 0, 128, 0}, {0, 128, 128, 0}, {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0},
    {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0}, {0, 255, 0, 0}, {255, 255, 0, 0}, {0, 0, 255, 0},
    {255, 0, 255, 0}, {0, 255, 255, 0}, {255, 255, 255, 0}};

HBRUSH AddBrush(UINT style, COLORREF color, ULONG_PTR hatch)
{
    auto brush = std::make_shared<TGdiBrush>();
    brush->Log.lbStyle = style;
    // Only the low 24 bits of the colour are kept, so the top byte is dropped.
    brush->Log.lbColor = color & 0xFFFFFF;
    brush->Log.lbHatch = hatch;
    return static_cast<HBRUSH>(GdiAddObject(brush));
}

std::shared_ptr<TGdiBitmap> NewBitmap(int width, int height, int bitsPixel)
{
    // Non-positive sizes, and more than 2^28 pixels, answer null. So does an allocation that
    // fails. Pixels are always stored as RGB32 and start black; bitsPixel only records the depth
    // that is reported.
    if (width <= 0 || height <= 0 || qint64(width) * height > (qint64(1) << 28))
        return nullptr;
    auto bitmap = std::make_shared<TGdiBitmap>();
    bitmap->Image = QImage(width, height, QImage::Format_RGB32);
    if (bitmap->Image.isNull())
        return nullptr;
    bitmap->Image.fill(Qt::black);
    bitmap->BitsPixel = bitsPixel;
    return bitmap;
}

// GetObject-style copy. A null buffer asks for the record size. Otherwise at most size bytes are
// copied and the count is answered: size 8 against a 16-byte record copies 8.
int CopyOut(const void* record, int recordSize, int size, void* buffer)
{
    if (!buffer)
        return recordSize;
    if (size <= 0)
        return 0;
    int n = std::min(size, recordSize);
    std::memcpy(buffer, record, size_t(n));
    return n;
}

} // namespace

QString GdiDescribeColor(COLORREF color)
{
    return QStringLiteral("RGB(%1,%2,%3)").arg(GetRValue(color)).arg(GetGValue(color)).arg(GetBValue(color));
}

QString GdiQuote(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString GdiArgs(std::initializer_list<long long> values)
{
    QStringList parts;
    for (long long v : values)
        parts << QString::number(v);
    return parts.join(QLatin1Char(','));
}

QString GdiDescribe(const TGdiObject& object)
{
    switch (object.Kind) {
    case TGdiKind::Pen: {
        const auto& p = static_cast<const TGdiPen&>(object).Log;
        return QStringLiteral("PEN(%1,%2,%3)").arg(p.lopnStyle).arg(p.lopnWidth.x).arg(GdiDescribeColor(p.lopnColor));
    }
    case TGdiKind::Brush: {
        const auto& b = static_cast<const TGdiBrush&>(object);
        // A pattern brush is logged by its pattern's size and checksum, not by lbHatch, which
        // holds a bitmap handle.
        if (!b.Pattern.isNull())
            return QStringLiteral("BRUSH(%1,%2x%3,%4)")
                .arg(b.Log.lbStyle)
                .arg(b.Pattern.width())
                .arg(b.Pattern.height())
                .arg(qChecksum(
                    QByteArrayView(reinterpret_cast<const char*>(b.Pattern.constBits()), b.Pattern.sizeInBytes())));
        return QStringLiteral("BRUSH(%1,%2,%3)")
            .arg(b.Log.lbStyle)
            .arg(GdiDescribeColor(b.Log.lbColor))
            .arg(b.Log.lbHatch);
    }
    case TGdiKind::Font: {
        const auto& f = static_cast<const TGdiFont&>(object).Log;
        int length = 0;
        // The face name need not end within LF_FACESIZE, so its length is counted only up to that
        // bound.
        while (length < LF_FACESIZE && f.lfFaceName[length])
            ++length;
        return QStringLiteral("FONT(%1,%2,%3,%4,%5,%6,%7,%8,%9,%10,%11)")
            .arg(f.lfHeight)
            .arg(f.lfWidth)
            .arg(f.lfEscapement)
            .arg(f.lfOrientation)
            .arg(f.lfWeight)
            .arg(f.lfItalic)
            .arg(f.lfUnderline)
            .arg(f.lfStrikeOut)
            .arg(f.lfCharSet)
            .arg(f.lfPitchAndFamily)
            .arg(GdiQuote(QString::fromUtf16(f.lfFaceName, length)));
    }
    case TGdiKind::Bitmap: {
        const auto& b = static_cast<const TGdiBitmap&>(object);
        return QStringLiteral("BITMAP(%1,%2,%3)").arg(b.Image.width()).arg(b.Image.height()).arg(b.BitsPixel);
    }
    case TGdiKind::Region: {
        QStringList rects;
        // Each rectangle is written as left,top,right,bottom with right and bottom exclusive, and
        // they are joined by semicolons.
        for (const QRect& r : static_cast<const TGdiRegion&>(object).Region)
            rects << QStringLiteral("%1,%2,%3,%4")
                         .arg(r.left())
                         .arg(r.top())
                         .arg(r.left() + r.width())
                         .arg(r.top() + r.height());
        return QStringLiteral("REGION(%1)").arg(rects.join(QLatin1Char(';')));
    }
    case TGdiKind::Palette:
        return QStringLiteral("PALETTE(%1)").arg(static_cast<const TGdiPalette&>(object).Entries.size());
    }
    return {};
}

QBrush GdiRealizeBrush(const TGdiDC& dc, const TGdiBrush& brush)
{
    QBrush result;
    switch (brush.Log.lbStyle) {
    case BS_SOLID: return QBrush(GdiColor(brush.Log.lbColor));
    case BS_HATCHED: {
        QImage tile(8, 8, QImage::Format_ARGB32);
        QRgb line = GdiColor(brush.Log.lbColor).rgb();
        // The tile is rebuilt on each call from the current background mode and colour. A
        // transparent mode leaves the gaps with alpha 0.
        QRgb back = dc.State.BkMode == OPAQUE ? GdiColor(dc.State.BkColor).rgb() : qRgba(0, 0, 0, 0);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                tile.setPixel(x, y, HatchBit(int(brush.Log.lbHatch), x, y) ? line : back);
        result = QBrush(tile);
        break;
    }
    case BS_PATTERN:
        if (brush.Pattern.isNull())
            return QBrush(Qt::NoBrush);
        // A monochrome pattern takes the context's current text and background colours each time
        // it is realised.
        result = QBrush(brush.MonoPattern ? GdiColorizeMonochrome(brush.Pattern, dc.State.TextColor, dc.State.BkColor)
                                          : brush.Pattern);
        break;
    default: return QBrush(Qt::NoBrush);
    }
    // Solid and hollow brushes return before this point, so only tiled brushes are shifted to the
    // brush origin.
    result.setTransform(QTransform::fromTranslate(dc.State.BrushOrg.x, dc.State.BrushOrg.y));
    return result;
}

int GdiPenDeviceWidth(const TGdiDC& dc, const TGdiPen& pen)
{
    // Widths 0 and 1 stay at one device pixel whatever the mapping. Wider pens are scaled along x
    // and never fall below 1.
    if (pen.Log.lopnWidth.x <= 1)
        return 1;
    return std::max(1, dc.DeviceLengthX(pen.Log.lopnWidth.x));
}

HFONT CreateFontIndirectW(const LOGFONTW* log)
{
    if (!log)
        return nullptr;
    auto font = std::make_shared<TGdiFont>();
    font->Log = *log;
    // A terminator is forced into the last face-name slot of the copy.
    font->Log.lfFaceName[LF_FACESIZE - 1] = 0;
    font->Family = GdiResolveFamily(font->Log);
    return static_cast<HFONT>(GdiAddObject(font));
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    UINT kind = UINT(style) & PS_STYLE_MASK;
    // Only the basic kind under PS_STYLE_MASK is checked; the other style bits are kept in
    // lopnStyle. A negative width is stored as its absolute value.
    if (style < 0 || kind > PS_INSIDEFRAME)
        return nullptr;
    auto pen = std::make_shared<TGdiPen>();
    pen->Log.lopnStyle = UINT(style);
    pen->Log.lopnWidth.x = std::abs(width);
    pen->Log.lopnColor = color & 0xFFFFFF;
    return static_cast<HPEN>(GdiAddObject(pen));
}

HPEN CreatePenIndirect(const LOGPEN* log)
{
    return log ? CreatePen(int(log->lopnStyle), log->lopnWidth.x, log->lopnColor) : nullptr;
}

HBRUSH CreateSolidBrush(COLORREF color) { return AddBrush(BS_SOLID, color, 0); }

HBRUSH CreateHatchBrush(int hatch, COLORREF color)
{
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
        return nullptr;
    return AddBrush(BS_HATCHED, color, ULONG_PTR(hatch));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap)
{
    auto source = GdiFind<TGdiBitmap>(bitmap, TGdiKind::Bitmap);
    if (!source)
        return nullptr;
    auto brush = std::make_shared<TGdiBrush>();
    brush->Log.lbStyle = BS_PATTERN;
    // lbHatch keeps the bitmap's handle, as a LOGBRUSH does for patterns. The pixels are
    // deep-copied, so later drawing on the bitmap, or deleting it, leaves the brush unchanged.
    brush->Log.lbHatch = reinterpret_cast<ULONG_PTR>(bitmap);
    brush->Pattern = source->Image.copy();
    // A 1-bit source makes a monochrome pattern, which GdiRealizeBrush draws in the text and
    // background colours.
    brush->MonoPattern = source->BitsPixel == 1;
    return static_cast<HBRUSH>(GdiAddObject(brush));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* log)
{
    if (!log)
        return nullptr;
    switch (log->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(log->lbColor);
    // A hollow brush is stored with colour 0. GdiRealizeBrush answers Qt::NoBrush for it.
    case BS_NULL: return AddBrush(BS_NULL, 0, 0);
    case BS_HATCHED: return CreateHatchBrush(int(log->lbHatch), log->lbColor);
    case BS_PATTERN: return CreatePatternBrush(reinterpret_cast<HBITMAP>(log->lbHatch));
    default: return nullptr;
    }
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    // Only single-plane bitmaps of 1, 24 or 32 bits can be made.
    if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32))
        return nullptr;
    auto bitmap = NewBitmap(width, height, int(bitsPerPixel));
    if (!bitmap)
        return nullptr;
    if (bits) {
        const auto* data = static_cast<const BYTE*>(bits);
        // Source rows are padded to whole 16-bit words. Width 10 at 24 bits gives (240 + 15) / 16
        // * 2 = 30 bytes.
        int stride = ((width * int(bitsPerPixel) + 15) / 16) * 2;
        for (int y = 0; y < height; ++y) {
            const BYTE* row = data + qsizetype(y) * stride;
            auto* out = reinterpret_cast<QRgb*>(bitmap->Image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                if (bitsPerPixel == 1)
                    out[x] = (row[x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFFFF : 0xFF000000;
                else {
                    const BYTE* p = row + x * int(bitsPerPixel / 8);
                    // Bytes come in blue, green, red order. At 32 bits the fourth byte of each
                    // pixel is not read.
                    out[x] = qRgb(p[2], p[1], p[0]);
                }
            }
        }
    } else if (bitsPerPixel == 1) {
        bitmap->Image.fill(Qt::black);
    }
    return static_cast<HBITMAP>(GdiAddObject(bitmap));
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height)
{
    TGdiDC* dc = GdiFindDC(hdc);
    if (!dc || width < 0 || height < 0)
        return nullptr;
    // The depth follows the context: 1 on a monochrome device and otherwise 32. A memory context
    // with a selected bitmap takes that bitmap's depth instead.
    int bits = dc->Info.BitsPerPixel == 1 ? 1 : 32;
    if (dc->Target == TGdiTarget::Memory && dc->State.Bitmap)
        bits = dc->State.Bitmap->BitsPixel;
    // A zero width or height gives a 1 x 1 monochrome bitmap. Negative sizes were refused above.
    if (width == 0 || height == 0) {
        width = height = 1;
        bits = 1;
    }
    auto bitmap = NewBitmap(width, height, bits);
    return bitmap ? static_cast<HBITMAP>(GdiAddObject(bitmap)) : nullptr;
}

HBITMAP GdiCreateBitmapFromImage(const QImage& image)
{
    if (image.isNull())
        return nullptr;
    auto bitmap = std::make_shared<TGdiBitmap>();
    bitmap->Image = image.convertToFormat(QImage::Format_RGB32);
    bitmap->BitsPixel = 32;
    return static_cast<HBITMAP>(GdiAddObject(bitmap));
}

QImage GdiBitmapImage(HBITMAP bitmap)
{
    auto object = GdiFind<TGdiBitmap>(bitmap, TGdiKind::Bitmap);
    // QImage's implicit sharing makes the answer a copy: writing to it detaches from the bitmap.
    return object ? object->Image : QImage();
}

QImage GdiSelectedBitmapImage(HDC hdc)
{
    TGdiDC* dc = GdiFindDC(hdc);
    if (!dc || dc->Target != TGdiTarget::Memory || !dc->State.Bitmap)
        return QImage();
    return dc->State.Bitmap->Image;
}

HPALETTE CreatePalette(const LOGPALETTE* log)
{
    // Only version 0x300 palettes with at least one entry are accepted.
    if (!log || log->palVersion != 0x300 || log->palNumEntries == 0)
        return nullptr;
    auto palette = std::make_shared<TGdiPalette>();
    palette->Entries.assign(log->palPalEntry, log->palPalEntry + log->palNumEntries);
    return static_cast<HPALETTE>(GdiAddObject(palette));
}

HGDIOBJ GetStockObject(int index)
{
    auto object = GdiStock(index);
    // An index with no stock object answers null.
    return object ? object->Handle : nullptr;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ handle)
{
    TGdiDC* dc = GdiFindDC(hdc);
    auto object = GdiFindObject(handle);
    if (!dc || !object)
        return nullptr;
    auto& s = dc->State;
    HGDIOBJ previous = nullptr;
    // Each kind answers the handle of the object it replaces in the state. The new object is held
    // by shared ownership for as long as it stays selected.
    switch (object->Kind) {
    case TGdiKind::Pen:
        previous = s.Pen->Handle;
        s.Pen = std::static_pointer_cast<TGdiPen>(object);
        break;
    case TGdiKind::Brush:
        previous = s.Brush->Handle;
        s.Brush = std::static_pointer_cast<TGdiBrush>(object);
        break;
    case TGdiKind::Font:
        previous = s.Font->Handle;
        s.Font = std::static_pointer_cast<TGdiFont>(object);
        break;
    case TGdiKind::Bitmap:
        // Bitmaps can be selected only into memory contexts. Any other context answers null and
        // keeps its state.
        if (dc->Target != TGdiTarget::Memory)
            return nullptr;
        previous = s.Bitmap->Handle;
        s.Bitmap = std::static_pointer_cast<TGdiBitmap>(object);
        break;
    // A region is handed to SelectClipRgn, and its result, a region type, is answered cast to a
    // handle. No previous object is answered, and nothing is logged here.
    case TGdiKind::Region: return reinterpret_cast<HGDIOBJ>(ULONG_PTR(SelectClipRgn(hdc, static_cast<HRGN>(handle))));
    // Palettes are selected only through SelectPalette. Here they answer null.
    case TGdiKind::Palette: return nullptr;
    }
    // The log line is written only after the selection has been made.
    if (dc->Recording())
        dc->Record(QStringLiteral("SelectObject(%1)").arg(GdiDescribe(*object)));
    return previous;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type)
{
    TGdiDC* dc = GdiFindDC(hdc);
    if (!dc)
        return nullptr;
    switch (type) {
    case OBJ_PEN: return dc->State.Pen->Handle;
    case OBJ_BRUSH: return dc->State.Brush->Handle;
    case OBJ_FONT: return dc->State.Font->Handle;
    case OBJ_PAL: return dc->State.Palette->Handle;
    // The bitmap is the only slot that may be empty. Then null is answered.
    case OBJ_BITMAP: return dc->State.Bitmap ? dc->State.Bitmap->Handle : nullptr;
    default: return nullptr;
    }
}

BOOL DeleteObject(HGDIOBJ handle) { return GdiRemoveObject(handle) ? 1 : 0; }

int GetObjectW(HGDIOBJ handle, int size, void* buffer)
{
    auto object = GdiFindObject(handle);
    if (!object)
        return 0;
    switch (object->Kind) {
    case TGdiKind::Pen: {
        const LOGPEN& log = static_cast<TGdiPen&>(*object).Log;
        return CopyOut(&log, sizeof log, size, buffer);
    }
    case TGdiKind::Brush: {
        const LOGBRUSH& log = static_cast<TGdiBrush&>(*object).Log;
        return CopyOut(&log, sizeof log, size, buffer);
    }
    case TGdiKind::Font: {
        const LOGFONTW& log = static_cast<TGdiFont&>(*object).Log;
        return CopyOut(&log, sizeof log, size, buffer);
    }
    case TGdiKind::Bitmap: {
        const auto& b = static_cast<TGdiBitmap&>(*object);
        BITMAP record;
        record.bmWidth = b.Image.width();
        record.bmHeight = b.Image.height();
        record.bmPlanes = 1;
        record.bmBitsPixel = WORD(b.BitsPixel);
        // bmWidthBytes uses the same 16-bit row padding that CreateBitmap reads its bits with.
        record.bmWidthBytes = ((record.bmWidth * b.BitsPixel + 15) / 16) * 2;
        return CopyOut(&record, sizeof record, size, buffer);
    }
    case TGdiKind::Palette: {
        // For a palette, the record is just its entry count as a WORD.
        WORD count = WORD(static_cast<TGdiPalette&>(*object).Entries.size());
        return CopyOut(&count, sizeof count, size, buffer);
    }
    // Regions have no record, so they answer 0.
    case TGdiKind::Region: return 0;
    }
    return 0;
}

HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL)
{
    TGdiDC* dc = GdiFindDC(hdc);
    auto object = GdiFind<TGdiPalette>(palette, TGdiKind::Palette);
    if (!dc || !object)
        return nullptr;
    // The BOOL argument is not used. The previous handle is read before the log line and the
    // change, and only when both handles are valid.
    HGDIOBJ previous = dc->State.Palette->Handle;
    if (dc->Recording())
        dc->Record(QStringLiteral("SelectPalette(%1)").arg(GdiDescribe(*object)));
    dc->State.Palette = object;
    return static_cast<HPALETTE>(previous);
}

UINT RealizePalette(HDC hdc)
{
    TGdiDC* dc = GdiFindDC(hdc);
    if (!dc)
        return GDI_ERROR;
    if (dc->Recording())
        dc->Record(QStringLiteral("RealizePalette()"));
    // Only palette devices, with SizePalette above 0, answer the count of entries realised. Other
    // devices answer 0.
    return dc->Info.SizePalette > 0 ? UINT(dc->State.Palette->Entries.size()) : 0;
}

UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, PALETTEENTRY* entries)
{
    TGdiDC* dc = GdiFindDC(hdc);
    if (!dc || dc->Info.SizePalette <= 0)
        return 0;
    UINT size = UINT(dc->Info.SizePalette);
    // A null buffer asks for the size of the system palette.
    if (!entries)
        return size;
    UINT n = 0;
    // Copies from start until count entries have been copied or the palette ends. Indices below 10
    // take the first ten static colours, the last ten take the second ten, and those between come
    // out zeroed. With size 256, index 250 takes StaticColors[10 + (250 - 246)], which is entry
    // 14.
    for (UINT i = start; i < size && n < count; ++i, ++n) {
        PALETTEENTRY entry{};
        if (i < 10)
            entry = StaticColors[i];
        else if (i >= size - 10)
            entry = StaticColors[10 + (i - (size - 10))];
        entries[n] = entry;
    }
    return n;
}
