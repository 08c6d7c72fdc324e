// A device-independent raster picture with a canvas to draw on.
#pragma once

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphic.h"

#include <QByteArray>
#include <memory>

class QImage;
class QSize;
class TBitmapCanvas;

// A device-independent raster picture with a canvas to draw on. Its pixels live in a
// device bitmap, replaced when the size changes (the old pixels are kept from the
// top-left corner, new ones are white). Loading reads a BMP file and checks it whole,
// but keeps it as it is stored: the device bitmap is made when pixels are first asked
// for, and drawing the loaded file decodes only the pixels it shows. Saving writes the
// file that was loaded while the pixels are unchanged, else a 24-bit BMP file.
class TBitmap : public TGraphic {
    KEM_CLASS(TBitmap, TGraphic)
public:
    TBitmap();
    TBitmap(int width, int height);
    ~TBitmap() override;

    // Copies a bitmap; any other graphic is drawn onto a white bitmap of its size.
    void Assign(const TPersistent* source) override;

    bool Empty() const override { return FWidth == 0 || FHeight == 0; }
    int Width() const override { return FWidth; }
    int Height() const override { return FHeight; }
    void SetWidth(int width) override { SetSize(width, FHeight); }
    void SetHeight(int height) override { SetSize(FWidth, height); }
    // Raises EInvalidGraphic for a negative size or one beyond the image size limit.
    void SetSize(int width, int height);

    // The device bitmap; null for an empty bitmap. It stays the bitmap's own.
    HBITMAP Handle() const;
    // A canvas drawing on the pixels.
    TCanvas* Canvas();
    // A copy of the pixels (32 bits per pixel).
    QImage Image() const;
    void SetImage(const QImage& image);

    // A BMP file from the stream's position: every header form, bit depth and
    // compression that device-independent bitmaps have. The stream is left after the
    // file. Bad data raises EInvalidGraphic and leaves the bitmap unchanged.
    void LoadFromStream(TStream& stream) override;
    void SaveToStream(TStream& stream) override;
    void Draw(TCanvas& canvas, const TRect& rect) override;
    // The BMP file behind a 4-byte length (0 for an empty bitmap). A length beyond
    // the data raises EReadError "Stream read error".
    void ReadData(TStream& stream) override;
    void WriteData(TStream& stream) override;

private:
    friend class TBitmapCanvas;
    void Replace(const QImage& image);
    void ReleaseCanvasHandle();
    // Holds a BMP file without its pixels: the bits start at bitsAt, after the colour
    // table that ends at infoEnd.
    void Hold(const QByteArray& file, qsizetype infoEnd, qsizetype bitsAt, const QSize& size);
    // Makes the device bitmap from the file held, if it is not made yet.
    void Realize() const;

    mutable HBITMAP FHandle = nullptr;
    // The file the pixels were loaded from; dropped when they change.
    QByteArray FFile;
    // Where in the file the colour table ends and the bits start.
    qsizetype FInfoEnd = 0;
    qsizetype FBitsAt = 0;
    // Set while the bitmap's canvas is only read from.
    bool FReading = false;
    int FWidth = 0;
    int FHeight = 0;
    std::unique_ptr<TBitmapCanvas> FCanvas;
};
