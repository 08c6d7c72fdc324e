// Images in page files: bitmaps, metafiles and their signatures.
#pragma once

#include "platform/classes/Object.h"
#include "platform/gdi/Gdi.h"
#include "platform/graphics/Geometry.h"
#include "platform/rtl/Streams.h"

#include <memory>
#include <vector>

class TGraphic;

enum TKemBitmapType { kbtNone, kbtWindows, kbtPresMan };

// Signature tests on the bytes at a stream's position. Each answers false for a null
// stream or one with nothing at or after the position and, except KemIsBlob, leaves
// the position where it was.
// The header of a dataset's graphic field (16-bit 1, 16-bit 256, 32-bit length of the
// rest): true leaves the position after it; false leaves it at 0.
bool KemIsBlob(TStream* stream);
bool KemIsBitmap(TStream* stream);
bool KemIsEMF(TStream* stream);
// A placeable metafile header with a correct checksum.
bool KemIsPlaceWMF(TStream* stream);
bool KemIsIcon(TStream* stream);

// A picture of the kind the bytes hold (bitmap, metafile, icon, PNG, GIF, JPEG, or any
// format the image readers know), loaded from the stream after any graphic-field
// header; null when no kind reads it. Failed trials are dropped silently, but an
// image beyond the size limit raises EImageTooLarge.
std::unique_ptr<TGraphic> KemGetGraphic(TStream* stream);

class TKemImage : public TObject {
    KEM_CLASS(TKemImage, TObject)
public:
    TKemImage() = default;
};

// A BMP file held as it is and drawn with the device-independent-bitmap call, scaled
// by the bitmap's own resolution to the device and with a palette on palette devices.
// Sizes inside the file are checked against the data: what does not fit draws nothing.
class TKemBitmap : public TKemImage {
    KEM_CLASS(TKemBitmap, TKemImage)
public:
    TKemBitmap();
    ~TKemBitmap() override;

    void Clear();
    // A BMP file from the stream's position to its end; anything but a "BM" file leaves
    // the bitmap empty. A bitmap beyond the image size limit raises EImageTooLarge.
    void LoadFromStream(TStream& stream);
    // Stretches the bitmap over rect, whose right and bottom edges are drawn.
    void StretchDraw(HDC hnd, const TRect& rect);
    // At its size on the device, top-left corner at (x, y).
    void Draw(HDC hnd, int x, int y);
    // The size on a device: pixels scaled from the bitmap's resolution to the device's.
    int GetWidth(HDC hnd) const;
    int GetHeight(HDC hnd) const;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int pixelsPerInch) { FPixelsPerInch = pixelsPerInch; }
    TKemBitmapType BitmapType() const { return FBitmapType; }
    bool Monochrome() const { return FMonochrome; }
    // Bytes of colour table (and bit-field masks) and of pixel bits.
    int ColorSize() const { return int(FColorSize); }
    int BitsSize() const { return FBitsSize; }
    // The palette made for the last device drawn on, and its entries.
    HPALETTE Palette() const { return FPalette; }
    const std::vector<PALETTEENTRY>& PaletteEntries() const { return FPaletteEntries; }

private:
    void InitBitmap();
    void CreateBitmapInfo();
    void MakePalette();
    void CreateWinPalette();
    void CreatePMPalette();
    void SetPalette(std::vector<PALETTEENTRY> entries);
    const BYTE* DIBBits() const;
    int BitmapPixelsPerInch(bool across) const;

    HPALETTE FPalette = nullptr;
    std::vector<PALETTEENTRY> FPaletteEntries;
    bool FMonochrome = false;
    TKemBitmapType FBitmapType = kbtNone;
    BITMAPFILEHEADER FBitmapFileHeader;
    TMemoryStream FBitmapStream;
    BITMAPCOREHEADER FCoreHeader;
    BITMAPINFOHEADER FInfoHeader;
    quint32 FColorSize = 0;
    int FBitsSize = 0;
    std::vector<BYTE> FBitmapInfo;
    std::vector<BYTE> FBitmapCoreInfo;
    HDC FDC = nullptr;
    int FWidth = 0;
    int FHeight = 0;
    int FPixelsPerInch;
};
