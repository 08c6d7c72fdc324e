// Rich text measured and drawn in twips for printing.
#pragma once

#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"
#include "platform/rtl/Streams.h"
#include "platform/text/RichEdit.h"

// Rich text measured and drawn through the rich-edit stand-in in twips: how many
// characters from Position fit into OutRect (pixels at PixelsPerInchX/Y) and how high
// they are, measured on the printer; and rendering a range on any device context.
class TKemRtfDraw {
public:
    TKemRtfDraw();
    virtual ~TKemRtfDraw();
    TKemRtfDraw(const TKemRtfDraw&) = delete;
    TKemRtfDraw& operator=(const TKemRtfDraw&) = delete;

    TRichEditText* RichEdit() const { return FRichEdit; }
    int Position() const { return FPosition; }
    void SetPosition(int value);
    TRect OutRect() const { return FOutRect; }
    void SetOutRect(const TRect& value) { FOutRect = value; }
    HDC Handle() const { return FHandle; }
    void SetHandle(HDC value) { FHandle = value; }
    int TextLength() { return GetTextLength(); }
    int PixelsPerInchX() const { return FPixelsPerInchX; }
    void SetPixelsPerInchX(int value) { FPixelsPerInchX = value; }
    int PixelsPerInchY() const { return FPixelsPerInchY; }
    void SetPixelsPerInchY(int value) { FPixelsPerInchY = value; }
    int RangeStart() const { return FRangeStart; }
    void SetRangeStart(int value) { FRangeStart = value; }
    int RangeEnd() const { return FRangeEnd; }
    void SetRangeEnd(int value) { FRangeEnd = value; }
    int PrintCount() { return GetPrintCount(); }
    void SetPrintCount(int value) { FPrintCount = value; }
    int Height() { return GetHeight(); }
    TFont* Font() const { return FFont; }
    void SetFont(TFont* font);

    // Apply Font to the rich text's default character attributes.
    bool SetDefaultFont = false;

    void LoadFromStream(TStream& stream);
    // Renders from Position on Handle and advances Position. Processes no messages, so
    // no other replay can run inside it.
    void Print();
    void Reset();
    // Pixel rectangle (edges inclusive) to twips at PixelsPerInchX/Y.
    TRect ScaleRect(const TRect& rect, HDC dc) const;
    // ScaleRect after the screen correction.
    TRect PScaleRect(const TRect& rect, HDC dc) const;
    void SetCountHeight();

    int GetTextLength();
    int GetPrintCount();
    int GetHeight();

    // The device measuring uses: the printer's, or when no printer can answer, a
    // display-like device at PixelsPerInchX/Y.
    static HDC MeasuringDevice(int pixelsPerInchX, int pixelsPerInchY);

private:
    void ApplyDefaultFont();

    TRichEditText* FRichEdit;
    int FPosition = 0;
    TRect FOutRect{};
    HDC FHandle = nullptr;
    int FTextLength = 0;
    int FPixelsPerInchX = 0;
    int FPixelsPerInchY = 0;
    int FRangeStart = -1;
    int FRangeEnd = -1;
    int FPrintCount = 0;
    int FHeight = 0;
    TFont* FFont;
};
