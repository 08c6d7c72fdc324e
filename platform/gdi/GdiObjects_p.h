// The device layer's objects behind their handles, private to the device layer.
#pragma once

#include "platform/gdi/GdiTypes.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QRawFont>
#include <QRegion>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

// Graphic objects behind the handles, private to the device layer. Objects are shared:
// a device context keeps what it has selected alive even after DeleteObject has made
// the handle invalid.

enum class TGdiKind { Pen, Brush, Font, Bitmap, Region, Palette };

struct TGdiObject {
    explicit TGdiObject(TGdiKind kind) : Kind(kind) {}
    virtual ~TGdiObject() = default;
    TGdiKind Kind;
    HGDIOBJ Handle = nullptr;
    bool Stock = false;
};

struct TGdiPen : TGdiObject {
    TGdiPen() : TGdiObject(TGdiKind::Pen) {}
    LOGPEN Log;
};

struct TGdiBrush : TGdiObject {
    TGdiBrush() : TGdiObject(TGdiKind::Brush) {}
    LOGBRUSH Log;
    // Pattern brushes: a copy of the bitmap; a monochrome pattern keeps black for
    // 0 bits (drawn in the text colour) and white for 1 bits (the background colour).
    QImage Pattern;
    bool MonoPattern = false;
};

// One realisation of a font at a device pixel height.
struct TGdiFontFace {
    QFont Font;
    int Em = 0;
    int Ascent = 0;
    int Descent = 0;
    int InternalLeading = 0;
    int ExternalLeading = 0;
    int AveCharWidth = 0;
    int MaxCharWidth = 0;
    bool FixedPitch = false;
    bool Deterministic = false;
    int UnderlinePos = 0;
    int StrikeOutPos = 0;
    int LineWidth = 1;
    // A character's advance in device pixels.
    int Advance(uint codePoint)
    {
        if (codePoint < FLatin1.size() && FLatin1[codePoint].Measured)
            return FLatin1[codePoint].Advance;
        return Glyph(codePoint).Advance;
    }
    // How a character is drawn: its glyph in the face's own font and that glyph's ink
    // about its origin on the baseline. Index 0 where the character is drawn through the
    // text layout instead: marks, controls and characters the font lacks (another font
    // stands in for those).
    struct TDrawn {
        quint32 Index = 0;
        QRectF Ink;
    };
    const TDrawn& Drawn(uint codePoint)
    {
        if (codePoint < FLatin1.size() && FLatin1[codePoint].Looked)
            return FLatin1[codePoint].Drawn;
        return LookUp(codePoint);
    }
    // The face's own font as glyphs are drawn with.
    const QRawFont& Raw();

private:
    struct TGlyph {
        int Advance = 0;
        TDrawn Drawn;
        bool Measured = false; // Advance is known
        bool Looked = false;   // Drawn is known
    };
    TGlyph& Glyph(uint codePoint);
    // Drawn for a character beyond Latin-1 or not looked up before.
    const TDrawn& LookUp(uint codePoint);
    TGlyph Measure(uint codePoint);

    // The first 256 characters, which most texts are made of, without a hash lookup.
    std::array<TGlyph, 256> FLatin1;
    QHash<uint, TGlyph> FGlyphs;
    std::optional<QRawFont> FRaw;
};

struct TGdiFont : TGdiObject {
    TGdiFont() : TGdiObject(TGdiKind::Font) {}
    LOGFONTW Log;
    QString Family;
    // Realisations keyed by device cell or em height, width and metrics mode.
    QHash<quint64, std::shared_ptr<TGdiFontFace>> Faces;
};

struct TGdiBitmap : TGdiObject {
    TGdiBitmap() : TGdiObject(TGdiKind::Bitmap) {}
    QImage Image; // always Format_RGB32
    int BitsPixel = 32;
};

struct TGdiRegion : TGdiObject {
    TGdiRegion() : TGdiObject(TGdiKind::Region) {}
    QRegion Region;
};

struct TGdiPalette : TGdiObject {
    TGdiPalette() : TGdiObject(TGdiKind::Palette) {}
    std::vector<PALETTEENTRY> Entries;
};

// The handle table. Handles are never reused, so a stale handle stays invalid.
HGDIOBJ GdiAddObject(std::shared_ptr<TGdiObject> object);
std::shared_ptr<TGdiObject> GdiFindObject(HGDIOBJ handle);
bool GdiRemoveObject(HGDIOBJ handle);
std::uintptr_t GdiNextHandleValue();

template <class T>
std::shared_ptr<T> GdiFind(HGDIOBJ handle, TGdiKind kind)
{
    auto object = GdiFindObject(handle);
    if (!object || object->Kind != kind)
        return nullptr;
    return std::static_pointer_cast<T>(object);
}

std::shared_ptr<TGdiObject> GdiStock(int index);

// Resolves a face name and family through the font configuration.
QString GdiResolveFamily(const LOGFONTW& log);

// The monochrome form of an image: pixels equal to `background` become white, the
// others black; used for colour to monochrome transfers.
QImage GdiToMonochrome(const QImage& image, COLORREF background);
// Maps a monochrome image's black to `zero` and white to `one`.
QImage GdiColorizeMonochrome(const QImage& image, COLORREF zero, COLORREF one);
// Snaps every pixel of a monochrome bitmap to black or white after drawing.
void GdiThresholdMonochrome(QImage& image);
