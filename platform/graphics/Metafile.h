// A vector picture.
#pragma once

#include "platform/graphics/Graphic.h"

#include <QByteArray>

// A vector picture: an enhanced metafile, or a Windows metafile behind its placeable
// header. It keeps the metafile's bytes and draws them by converting them to SVG.
// Sizes are hundredths of a millimetre (MMWidth, MMHeight) and pixels at the screen's
// resolution (Width, Height). Loading checks the headers and the chain of records
// against the data and raises EInvalidGraphic "Metafile is not valid" for anything
// that does not hold together, and for a Windows metafile without placeable header.
class TMetafile : public TGraphic {
    KEM_CLASS(TMetafile, TGraphic)
public:
    TMetafile() = default;

    void Assign(const TPersistent* source) override;

    bool Empty() const override { return FData.isEmpty(); }
    int Width() const override;
    int Height() const override;
    int MMWidth() const { return FMMWidth; }
    int MMHeight() const { return FMMHeight; }
    // An enhanced metafile; false for a Windows metafile.
    bool Enhanced() const { return FEnhanced; }
    // Units per inch of a Windows metafile's placeable header.
    int Inch() const { return FInch; }

    // Reads one metafile from the stream's position and leaves the stream after it.
    void LoadFromStream(TStream& stream) override;
    // Writes an enhanced metafile as it is, a Windows metafile with its placeable header.
    void SaveToStream(TStream& stream) override;
    // The metafile behind a 4-byte length that counts itself (4 for an empty one).
    void ReadData(TStream& stream) override;
    void WriteData(TStream& stream) override;
    void Draw(TCanvas& canvas, const TRect& rect) override;
    // Plays the metafile stretched into a logical rectangle of a device context.
    void DrawOnDC(HDC dc, const TRect& rect) const;

    // The picture as SVG, empty when the metafile draws nothing readable.
    QByteArray ToSvg() const;
    // The bytes as saved.
    const QByteArray& Data() const { return FData; }

private:
    QByteArray FData;
    bool FEnhanced = false;
    int FMMWidth = 0;
    int FMMHeight = 0;
    int FInch = 0;
};
