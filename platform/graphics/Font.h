// A font description and the device font made from it.
#pragma once

#include "platform/classes/Sets.h"
#include "platform/classes/TypInfo.h"
#include "platform/gdi/Gdi.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/GraphicsObject.h"

KEM_ENUM(TFontStyle, fsBold, fsItalic, fsUnderline, fsStrikeOut)
using TFontStyles = TSet<TFontStyle>;
KEM_ENUM(TFontPitch, fpDefault, fpVariable, fpFixed)
using TFontCharset = BYTE;

// A font description and the device font made from it. The device font is made on
// first use of Handle and remade after a change of a property that it depends on
// (everything but Color). A handle given to SetHandle is adopted: the font takes its
// description from it and deletes it when it no longer needs it.
class TFont : public TGraphicsObject {
    KEM_CLASS(TFont, TGraphicsObject)
public:
    TFont();
    ~TFont() override;

    void Assign(const TPersistent* source) override;

    HFONT Handle();
    void SetHandle(HFONT handle);
    bool HandleAllocated() const { return FHandle != nullptr; }

    const QString& Name() const { return FName; }
    void SetName(const QString& name);
    // Negative: the em height in pixels at PixelsPerInch; positive: the cell height.
    int Height() const { return FHeight; }
    void SetHeight(int height);
    // Points of the character height: -MulDiv(Height, 72, PixelsPerInch) for an em
    // height; for a cell height, that cell less the internal leading of its face.
    int Size() const;
    void SetSize(int size);
    // The resolution that Height refers to; changing it keeps Height, so Size follows.
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int pixelsPerInch);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles style);
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    TFontPitch Pitch() const { return FPitch; }
    void SetPitch(TFontPitch pitch);
    TFontCharset Charset() const { return FCharset; }
    void SetCharset(TFontCharset charset);
    // Tenths of a degree, counter-clockwise.
    int Orientation() const { return FOrientation; }
    void SetOrientation(int orientation);

    // The device description of the current properties.
    LOGFONTW LogFont() const;

private:
    void ReleaseHandle();
    void DescriptionChanged();

    HFONT FHandle = nullptr;
    QString FName;
    int FHeight;
    int FPixelsPerInch;
    TFontStyles FStyle;
    TColor FColor = clWindowText;
    TFontPitch FPitch = fpDefault;
    TFontCharset FCharset = DEFAULT_CHARSET;
    int FOrientation = 0;
};

// Value and name of the character sets (ANSI_CHARSET...), for property tables that
// write integers as identifiers.
std::vector<std::pair<std::int64_t, QString>> CharsetIdentTable();
