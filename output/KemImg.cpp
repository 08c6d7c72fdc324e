// Images in page files: bitmaps, metafiles and their signatures.
#include "output/KemImg.h"

#include "output/KemTypes.h"
#include "platform/app/Screen.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/gdi/Dib.h"
#include "platform/graphics/GraphicClasses.h"
#include "platform/graphics/Picture.h"
#include "platform/rtl/Numbers.h"

#include <cstring>

namespace {

// Compared with the 32-bit word at offset 40 of a candidate enhanced-metafile header.
constexpr quint32 EnhancedMetafileSignature = 0x464D4520;

// Reads little-endian whatever the host: bytes 0x34, 0x12 give 0x1234; Word32 joins two such
// halves, low half first.
quint16 Word16(const BYTE* p) { return quint16(p[0] | p[1] << 8); }
quint32 Word32(const BYTE* p) { return quint32(Word16(p)) | quint32(Word16(p + 2)) << 16; }

// Reads count bytes at the position when at least `needed` bytes are there, and puts
// the position back.
bool Peek(TStream* stream, BYTE* buffer, qint64 count, qint64 needed)
{
    // Every path leaves the position where it was, so the KemIs tests can be chained on one
    // stream. A null stream, or fewer than max(needed, 1) bytes left, fails without reading.
    if (!stream)
        return false;
    const qint64 position = stream->Position();
    if (stream->Size() - position < std::max<qint64>(needed, 1))
        return false;
    const qint64 got = stream->Read(buffer, count);
    stream->SetPosition(position);
    return got == count;
}

// Colour-table entries implied by a pixel depth; other depths, such as 24-bit, carry no table and
// give 0.
int ColorsFor(int bitCount)
{
    switch (bitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

std::unique_ptr<TGraphic> TryLoad(TGraphicClass graphicClass, TStream& stream, qint64 position)
{
    std::unique_ptr<TGraphic> graphic = NewGraphic(graphicClass);
    // Each attempt gets a fresh graphic of the class. A size refusal is rethrown, so it ends the
    // whole search. Any other failure rewinds to the start position and returns null, so the
    // caller tries the next format.
    try {
        stream.SetPosition(position);
        graphic->LoadFromStream(stream);
        return graphic;
    } catch (const EImageTooLarge&) {
        throw;
    } catch (const Exception&) {
        stream.SetPosition(position);
        return nullptr;
    }
}

} // namespace

bool KemIsBlob(TStream* stream)
{
    if (!stream)
        return false;
    // Always rewinds first. When the eight-byte header matches and its 32-bit length equals the
    // rest of the stream (100 for a 108-byte stream), the position stays at 8, past the header;
    // otherwise it goes back to 0.
    stream->SetPosition(0);
    BYTE header[8];
    const qint64 size = stream->Size();
    if (size >= 8 && stream->Read(header, 8) == 8 && Word16(header) == 1 && Word16(header + 2) == 256
        && qint64(Word32(header + 4)) == size - 8)
        return true;
    stream->SetPosition(0);
    return false;
}

bool KemIsBitmap(TStream* stream)
{
    BYTE header[14];
    return Peek(stream, header, 14, 14) && Word16(header) == 19778;
}

bool KemIsEMF(TStream* stream)
{
    BYTE header[108];
    // The first 32-bit word must be 1 and the word at offset 40 the enhanced-metafile signature.
    return Peek(stream, header, 108, 109) && Word32(header) == 1 && Word32(header + 40) == EnhancedMetafileSignature;
}

bool KemIsPlaceWMF(TStream* stream)
{
    BYTE header[22];
    if (!Peek(stream, header, 22, 23) || Word32(header) != quint32(KemPlaceHeadKey))
        return false;
    // The first ten 16-bit words XORed together must equal the word at offset 20, so a header with
    // one changed word fails.
    quint16 sum = 0;
    for (int i = 0; i < 10; ++i)
        sum ^= Word16(header + 2 * i);
    return sum == Word16(header + 20);
}

bool KemIsIcon(TStream* stream)
{
    BYTE header[6];
    return Peek(stream, header, 6, 6) && Word16(header + 2) <= 1;
}

std::unique_ptr<TGraphic> KemGetGraphic(TStream* stream)
{
    if (!stream)
        return nullptr;
    // Called for its effect on the position: afterwards it is 8 for a wrapped image and 0
    // otherwise, and every TryLoad below starts there.
    KemIsBlob(stream);
    const qint64 position = stream->Position();
    std::unique_ptr<TGraphic> graphic;
    // Formats with a cheap signature test go first. PNG, GIF, JPEG and the WIC class are then
    // tried blindly in turn, each only if all before it failed, so the result is null only when
    // every decoder rejected the data.
    if (KemIsBitmap(stream))
        graphic = TryLoad(BitmapGraphicClass(), *stream, position);
    if (!graphic && (KemIsEMF(stream) || KemIsPlaceWMF(stream)))
        graphic = TryLoad(MetafileGraphicClass(), *stream, position);
    if (!graphic && KemIsIcon(stream))
        graphic = TryLoad(IconGraphicClass(), *stream, position);
    if (!graphic)
        graphic = TryLoad(PngGraphicClass(), *stream, position);
    if (!graphic)
        graphic = TryLoad(GifGraphicClass(), *stream, position);
    if (!graphic)
        graphic = TryLoad(JpegGraphicClass(), *stream, position);
    if (!graphic)
        graphic = TryLoad(WicGraphicClass(), *stream, position);
    return graphic;
}

KEM_CLASS_IMPL(TKemImage) {}
KEM_CLASS_IMPL(TKemBitmap) {}

// The screen resolution is the fallback when the header gives none.
TKemBitmap::TKemBitmap() : FPixelsPerInch(Screen->PixelsPerInch()) {}

TKemBitmap::~TKemBitmap() { Clear(); }

void TKemBitmap::Clear()
{
    FBitmapStream.Clear();
    FBitmapInfo.clear();
    FBitmapCoreInfo.clear();
    // The palette handle belongs to this object and is deleted. FDC is only the context of the
    // last draw, so it is just forgotten.
    if (FPalette)
        DeleteObject(FPalette);
    FPalette = nullptr;
    FPaletteEntries.clear();
    FDC = nullptr;
}

void TKemBitmap::LoadFromStream(TStream& stream)
{
    Clear();
    // An empty remainder leaves the bitmap cleared and raises no error.
    if (stream.Size() - stream.Position() <= 0)
        return;
    stream.ReadBuffer(&FBitmapFileHeader, sizeof FBitmapFileHeader);
    // Any other type leaves the bitmap cleared, so it draws as nothing.
    if (FBitmapFileHeader.bfType != 19778)
        return;
    // The BMP must start the stream: the rest of it is the bitmap.
    const qint64 rest = stream.Size() - qint64(sizeof FBitmapFileHeader);
    if (rest > 0)
        FBitmapStream.CopyFrom(stream, rest);
    FBitmapStream.SetPosition(0);
    InitBitmap();
}

void TKemBitmap::InitBitmap()
{
    const qint64 size = FBitmapStream.Size();
    const auto* memory = static_cast<const BYTE*>(FBitmapStream.Memory());
    if (size < 4) {
        Clear();
        return;
    }
    // The first 32-bit word is the header size: 12 selects the core header, 40 the Windows info
    // header. Any other size, or data shorter than the header, clears the bitmap.
    const quint32 headerSize = Word32(memory);
    if (headerSize == 12 && size >= 12) {
        std::memcpy(&FCoreHeader, memory, 12);
        FCoreHeader.bcSize = 12;
        FMonochrome = FCoreHeader.bcPlanes == 1 && FCoreHeader.bcBitCount == 1;
        FBitmapType = kbtPresMan;
        // Core colour entries are three bytes each: an 8-bit image has 256 × 3 = 768 bytes of
        // table.
        FColorSize = quint32(ColorsFor(FCoreHeader.bcBitCount)) * 3;
        FWidth = FCoreHeader.bcWidth;
        FHeight = FCoreHeader.bcHeight;
        CreateBitmapInfo();
    } else if (headerSize == 40 && size >= 40) {
        std::memcpy(&FInfoHeader, memory, 40);
        FInfoHeader.biSize = 40;
        FMonochrome = FInfoHeader.biPlanes == 1 && FInfoHeader.biBitCount == 1;
        FBitmapType = kbtWindows;
        // A zero colour count means the full table for the depth: 8-bit gives 256 entries, 1024
        // bytes; 24-bit gives none.
        if (FInfoHeader.biClrUsed == 0)
            FInfoHeader.biClrUsed = DWORD(ColorsFor(FInfoHeader.biBitCount));
        // Kept wide: a lying colour count must not wrap round to a small table.
        FColorSize = quint32(std::min<quint64>(quint64(FInfoHeader.biClrUsed) * 4, 0xFFFFFFF0u));
        // With bit fields, three 32-bit masks follow the header, adding 12 bytes before the
        // pixels.
        if ((FInfoHeader.biBitCount == 16 || FInfoHeader.biBitCount == 32) && FInfoHeader.biCompression == BI_BITFIELDS)
            FColorSize += 12;
        FWidth = FInfoHeader.biWidth;
        FHeight = FInfoHeader.biHeight;
        CreateBitmapInfo();
    } else {
        Clear();
    }
    FBitmapStream.SetPosition(0);
    // A bitmap whose bits hold all it claims is refused for its size; one that cannot
    // hold them draws nothing, as any damaged bitmap.
    if (FBitmapType == kbtNone)
        return;
    const int bitCount = FBitmapType == kbtWindows ? FInfoHeader.biBitCount : FCoreHeader.bcBitCount;
    const bool compressed
        = FBitmapType == kbtWindows && (FInfoHeader.biCompression == BI_RLE8 || FInfoHeader.biCompression == BI_RLE4);
    const qint64 height = std::abs(qint64(FHeight));
    // Rows are padded to four bytes. Width 10 at 24 bits gives (240 + 31) / 32 × 4 = 32 bytes a
    // row, times the absolute height, compared with the bits present. Compressed data skips this
    // comparison.
    if (compressed || (qint64(FWidth) * bitCount + 31) / 32 * 4 * height <= FBitsSize)
        CheckImageSize(QStringLiteral("Bitmap"), FWidth, height);
}

void TKemBitmap::CreateBitmapInfo()
{
    const qint64 size = FBitmapStream.Size();
    const auto* memory = static_cast<const BYTE*>(FBitmapStream.Memory());
    const quint32 headerSize = FBitmapType == kbtWindows ? 40 : 12;
    // A colour table running past the data leaves nothing to draw.
    if (qint64(headerSize) + FColorSize > size) {
        Clear();
        return;
    }
    if (FBitmapType == kbtWindows) {
        // The stored info is the header plus colour table copied from the data. Its header part is
        // then overwritten with FInfoHeader, whose size and colour count may have been corrected.
        FBitmapInfo.assign(memory, memory + headerSize + FColorSize);
        std::memcpy(FBitmapInfo.data(), &FInfoHeader, 40);
        const qint64 bits = size - (qint64(FColorSize) + 40);
        // The bits run to the end of the data, capped to fit an int. A nonzero biSizeImage smaller
        // than that lowers them further.
        FBitsSize = int(std::min<qint64>(bits, INT32_MAX));
        if (FInfoHeader.biSizeImage != 0 && FBitsSize >= 0 && qint64(FInfoHeader.biSizeImage) < FBitsSize)
            FBitsSize = int(FInfoHeader.biSizeImage);
    } else {
        FBitmapCoreInfo.assign(memory, memory + headerSize + FColorSize);
        std::memcpy(FBitmapCoreInfo.data(), &FCoreHeader, 12);
        // Rows times padded row length: width 10 at 8 bits gives (80 + 31) / 32 × 4 = 12 bytes a
        // row.
        const qint64 stride = (qint64(FCoreHeader.bcWidth) * FCoreHeader.bcBitCount + 31) / 32 * 4;
        const qint64 available = size - (qint64(FColorSize) + 12);
        // Never more than the data holds: the bits are read through this size.
        FBitsSize = int(std::min<qint64>(std::min(stride * FCoreHeader.bcHeight, available), INT32_MAX));
    }
}

const BYTE* TKemBitmap::DIBBits() const
{
    const quint32 headerSize = FBitmapType == kbtWindows ? 40 : 12;
    // The pixels follow the header and colour table in FBitmapStream, at the same offsets
    // CreateBitmapInfo used.
    return static_cast<const BYTE*>(FBitmapStream.Memory()) + headerSize + FColorSize;
}

void TKemBitmap::SetPalette(std::vector<PALETTEENTRY> entries)
{
    // LOGPALETTE has variable length, so it is built in a byte block sized for the header plus
    // every entry. The entries are also kept in FPaletteEntries.
    std::vector<BYTE> block(sizeof(LOGPALETTE) + entries.size() * sizeof(PALETTEENTRY));
    auto* log = reinterpret_cast<LOGPALETTE*>(block.data());
    log->palVersion = 0x300;
    log->palNumEntries = WORD(entries.size());
    std::memcpy(log->palPalEntry, entries.data(), entries.size() * sizeof(PALETTEENTRY));
    FPalette = CreatePalette(log);
    FPaletteEntries = std::move(entries);
}

void TKemBitmap::MakePalette()
{
    if (FBitmapType == kbtWindows)
        CreateWinPalette();
    else if (FBitmapType == kbtPresMan)
        CreatePMPalette();
}

void TKemBitmap::CreateWinPalette()
{
    // Built at most once while FPalette is set, and only during StretchDraw, which supplies FDC.
    if (FPalette || !FDC || FBitmapInfo.empty())
        return;
    const quint32 count = FInfoHeader.biClrUsed;
    // Only tables of 3 to 256 colours that fit in the stored info get a palette.
    if (count <= 2 || count > 256 || 40 + count * 4 > FBitmapInfo.size())
        return;
    std::vector<PALETTEENTRY> entries(count);
    // For 16 colours on a palette device, the first and last eight system palette entries are used
    // instead of the file's table.
    if (count == 16 && GetDeviceCaps(FDC, SIZEPALETTE) >= 16) {
        const UINT systemSize = UINT(GetDeviceCaps(FDC, SIZEPALETTE));
        GetSystemPaletteEntries(FDC, 0, 8, entries.data());
        GetSystemPaletteEntries(FDC, systemSize - 8, 8, entries.data() + 8);
    } else {
        const BYTE* quads = FBitmapInfo.data() + 40;
        for (quint32 i = 0; i < count; ++i)
            entries[i] = PALETTEENTRY{quads[4 * i + 2], quads[4 * i + 1], quads[4 * i], 0};
    }
    SetPalette(std::move(entries));
}

void TKemBitmap::CreatePMPalette()
{
    if (FPalette || !FDC || FBitmapCoreInfo.empty())
        return;
    const int count = ColorsFor(FCoreHeader.bcBitCount);
    if (count == 0)
        return;
    std::vector<PALETTEENTRY> entries(static_cast<size_t>(count));
    const BYTE* triples = FBitmapCoreInfo.data() + 12;
    for (int i = 0; i < count; ++i)
        entries[size_t(i)] = PALETTEENTRY{triples[3 * i + 2], triples[3 * i + 1], triples[3 * i], 0};
    SetPalette(std::move(entries));
}

int TKemBitmap::BitmapPixelsPerInch(bool across) const
{
    if (FBitmapType == kbtWindows) {
        const LONG perMetre = across ? FInfoHeader.biXPelsPerMeter : FInfoHeader.biYPelsPerMeter;
        // Converts pixels per metre to per inch: 3780 × 254 / 10000 rounds to 96. A zero or
        // negative value falls back to FPixelsPerInch.
        const int perInch = perMetre > 0 ? MulDiv(perMetre, 254, 10000) : 0;
        if (perInch > 0)
            return perInch;
    }
    return FPixelsPerInch;
}

int TKemBitmap::GetWidth(HDC hnd) const
{
    if (FBitmapType == kbtNone)
        return 0;
    // Scales from the bitmap's resolution to the device's: 100 pixels at 96 per inch on a
    // 600-per-inch device give 625.
    return MulDiv(FWidth, GetDeviceCaps(hnd, LOGPIXELSX), BitmapPixelsPerInch(true));
}

int TKemBitmap::GetHeight(HDC hnd) const
{
    if (FBitmapType == kbtNone)
        return 0;
    // A top-down bitmap stores a negative height; it is as tall as a bottom-up one.
    return MulDiv(std::abs(FHeight), GetDeviceCaps(hnd, LOGPIXELSY), BitmapPixelsPerInch(false));
}

void TKemBitmap::Draw(HDC hnd, int x, int y)
{
    // The rectangle is inclusive, so one is taken off here and StretchDraw adds it back to keep
    // the full size.
    StretchDraw(hnd, Rect(x, y, x + GetWidth(hnd) - 1, y + GetHeight(hnd) - 1));
}

void TKemBitmap::StretchDraw(HDC hnd, const TRect& rect)
{
    if (FBitmapType == kbtNone || (FBitmapInfo.empty() && FBitmapCoreInfo.empty()))
        return;
    // SaveDC and the matching RestoreDC keep the stretch mode and palette choice from outlasting
    // this draw.
    SaveDC(hnd);
    FDC = hnd;
    MakePalette();
    // Monochrome images keep the context's current stretch mode. Colour ones drop rows and columns
    // rather than blend them.
    if (!FMonochrome)
        SetStretchBltMode(hnd, COLORONCOLOR);
    HPALETTE previous = nullptr;
    if (FPalette) {
        // Selected as a background palette and realized, then swapped back for the previous one
        // once drawn.
        previous = SelectPalette(hnd, FPalette, 1);
        RealizePalette(hnd);
    }
    const std::vector<BYTE>& info = FBitmapType == kbtWindows ? FBitmapInfo : FBitmapCoreInfo;
    const int width = FBitmapType == kbtWindows ? FInfoHeader.biWidth : FCoreHeader.bcWidth;
    const int height = FBitmapType == kbtWindows ? std::abs(FInfoHeader.biHeight) : FCoreHeader.bcHeight;
    // The source is always the whole image, and the bits size passed is never negative.
    StretchDIBits(hnd, rect.left, rect.top, rect.right - rect.left + 1, rect.bottom - rect.top + 1, 0, 0, width, height,
        DIBBits(), DWORD(std::max(FBitsSize, 0)), reinterpret_cast<const BITMAPINFO*>(info.data()), DWORD(info.size()),
        DIB_RGB_COLORS, SRCCOPY);
    if (FPalette)
        SelectPalette(hnd, previous, 1);
    RestoreDC(hnd, -1);
}
