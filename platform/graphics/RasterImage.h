// A picture in a compressed raster format, decoded by the image readers.
#pragma once

#include "platform/graphics/Graphic.h"

#include <QByteArray>
#include <QSize>

class QImage;

// A picture in a compressed raster format, decoded by the image readers. It keeps the
// bytes it was loaded from, saves them unchanged and decodes no more of them than a
// draw shows. Loading takes the rest of the stream from its position and checks the
// data without keeping its pixels: a PNG file by its chunks, other formats by
// decoding them (shrunk as they decode where the reader can).
class TRasterImage : public TGraphic {
    KEM_CLASS(TRasterImage, TGraphic)
public:
    TRasterImage();
    ~TRasterImage() override;

    void Assign(const TPersistent* source) override;

    bool Empty() const override;
    int Width() const override;
    int Height() const override;

    void LoadFromStream(TStream& stream) override;
    void SaveToStream(TStream& stream) override;
    void Draw(TCanvas& canvas, const TRect& rect) override;

    // Every pixel, decoded on each call; a null image for an empty picture.
    QImage Image() const;
    const QByteArray& Data() const { return FData; }

protected:
    // The reader's format name ("png"); empty lets the reader tell by content.
    virtual QByteArray Format() const = 0;
    // The text of EInvalidGraphic for data this class cannot read.
    virtual QString InvalidMessage() const = 0;
    // Refuses data whose structure does not hold together before the reader sees it.
    virtual bool Acceptable(const QByteArray&) const { return true; }

private:
    QByteArray FData;
    QSize FSize;
};

class TPngImage : public TRasterImage {
    KEM_CLASS(TPngImage, TRasterImage)
public:
    TPngImage() = default;

protected:
    QByteArray Format() const override { return "png"; }
    QString InvalidMessage() const override { return QStringLiteral("PNG image is not valid"); }
    // The signature is checked first: the PNG reader prints on the console what it
    // cannot read.
    bool Acceptable(const QByteArray& data) const override;
};

class TJPEGImage : public TRasterImage {
    KEM_CLASS(TJPEGImage, TRasterImage)
public:
    TJPEGImage() = default;

    // The JPEG file behind a 4-byte length (0 for an empty image).
    void ReadData(TStream& stream) override;
    void WriteData(TStream& stream) override;

protected:
    QByteArray Format() const override { return "jpeg"; }
    QString InvalidMessage() const override { return QStringLiteral("JPEG image is not valid"); }
};

// The first frame of a GIF.
class TGIFImage : public TRasterImage {
    KEM_CLASS(TGIFImage, TRasterImage)
public:
    TGIFImage() = default;

protected:
    QByteArray Format() const override { return "gif"; }
    QString InvalidMessage() const override { return QStringLiteral("GIF image is not valid"); }
};

// An icon file: the first image of its directory.
class TIcon : public TRasterImage {
    KEM_CLASS(TIcon, TRasterImage)
public:
    TIcon() = default;

protected:
    QByteArray Format() const override { return "ico"; }
    QString InvalidMessage() const override { return QStringLiteral("Icon image is not valid"); }
    // The directory's entries must lie within the data.
    bool Acceptable(const QByteArray& data) const override;
};

// Any raster format the image readers know, told by content.
class TWICImage : public TRasterImage {
    KEM_CLASS(TWICImage, TRasterImage)
public:
    TWICImage() = default;

protected:
    QByteArray Format() const override { return {}; }
    QString InvalidMessage() const override { return QStringLiteral("Image is not valid"); }
};
