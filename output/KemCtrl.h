// Bar codes drawn on a canvas: Code 39 and 2 of 5.
#pragma once

#include "platform/classes/Object.h"
#include "platform/gdi/Gdi.h"

#include <QString>

#include <cstdint>

class TKemCanvas;

// Characters of Code 39 and their patterns: the first 8 of the 9 elements, most
// significant bit first, 1 = wide; the 9th is wide when the first 8 hold fewer than 3
// wide elements.
extern const QString Bar3of9Char;
extern const std::uint8_t Bar3of9Code[44];
// Digits of Interleaved 2 of 5 and their 5-element patterns in the top 5 bits.
extern const QString Bar2of5Char;
extern const std::uint8_t Bar2of5Code[10];

// A one-dimensional bar code drawn straight on a device context: bars are filled with
// a brush, spaces are left untouched. Lengths are device pixels along the code.
class TKemBarCode : public TObject {
    KEM_CLASS(TKemBarCode, TObject)
public:
    TKemBarCode() = default;

    int NarrowWidth() const { return FNarrowWidth; }
    void SetNarrowWidth(int width) { FNarrowWidth = width; }
    int WideWidth() const { return FWideWidth; }
    void SetWideWidth(int width) { FWideWidth = width; }
    // The code runs top to bottom instead of left to right.
    bool Vertical() const { return FVertical; }
    void SetVertical(bool vertical) { FVertical = vertical; }
    // Length of the bars of a horizontal code.
    int Height() const { return FHeight; }
    void SetHeight(int height) { FHeight = height; }
    // Length of the bars of a vertical code.
    int Width() const { return FWidth; }
    void SetWidth(int width) { FWidth = width; }
    // NarrowWidth and WideWidth are thousandths of an inch instead of device pixels.
    bool WidthInInches_1000() const { return FWidthInInches_1000; }
    void SetWidthInInches_1000(bool inches) { FWidthInInches_1000 = inches; }

    virtual int BarCodeLength(HDC handle, const QString& code) = 0;
    // Draws on the canvas's device context with the canvas's brush.
    virtual void Print(TKemCanvas& kemCanvas, int x, int y, const QString& text);
    // Draws the code for text with its top-left corner at (x, y) in device pixels.
    virtual void PrintDC(HDC handle, HBRUSH brushHandle, int x, int y, const QString& text) = 0;

protected:
    // Element widths in device pixels for the context.
    int Narrow(HDC handle) const;
    int Wide(HDC handle) const;
    // Fills a bar (or skips a space) of the given width at the position and advances it.
    void Element(HDC handle, HBRUSH brushHandle, int& x, int& y, int width, bool bar) const;

private:
    int Scaled(HDC handle, int value) const;

    int FNarrowWidth = 1;
    int FWideWidth = 3;
    bool FVertical = false;
    int FHeight = 0;
    int FWidth = 0;
    bool FWidthInInches_1000 = false;
};

// Code 39 between "*" start and stop characters, without a check character. Characters
// outside the table are skipped.
class TKem3of9BarCode : public TKemBarCode {
    KEM_CLASS(TKem3of9BarCode, TKemBarCode)
public:
    TKem3of9BarCode() = default;
    int BarCodeLength(HDC handle, const QString& code) override;
    void PrintDC(HDC handle, HBRUSH brushHandle, int x, int y, const QString& text) override;
};

// Interleaved 2 of 5 without a check digit; an odd count of digits gets a leading 0,
// and a text with anything but digits draws nothing.
class TKem2of5BarCode : public TKemBarCode {
    KEM_CLASS(TKem2of5BarCode, TKemBarCode)
public:
    TKem2of5BarCode() = default;
    int BarCodeLength(HDC handle, const QString& code) override;
    void PrintDC(HDC handle, HBRUSH brushHandle, int x, int y, const QString& text) override;
};
