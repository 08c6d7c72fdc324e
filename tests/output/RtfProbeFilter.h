/*
 * A test double for the export filter that records what the code under test draws. RtfDraw copies
 * the rest of the given stream into a TCall together with its rectangle, positions and
 * default-font flag. The two bar-code printers turn their arguments into one text line in
 * BarCodes. The other drawing calls only add to Others, while the document, page, font, pen, brush
 * and alignment calls do nothing. A test runs the code against this filter and then checks Calls,
 * BarCodes and Others; the filter itself never clears them, so one filter serves one run.
 */
#pragma once

#include "output/KemXport.h"
#include "platform/rtl/Streams.h"

#include <QByteArray>
#include <QStringList>

#include <initializer_list>
#include <vector>

// An export filter that keeps the arguments of its rich-text and bar-code calls and counts
// the others.
class TRtfProbeFilter : public TKemExportFilter {
public:
    using TKemExportFilter::TKemExportFilter;
    // One recorded RtfDraw call; Bytes holds only the part of the stream from its position at call
    // time to its end.
    struct TCall {
        TRect Rect;
        QByteArray Bytes;
        int StartPos;
        int EndPos;
        bool SetDefault;
    };
    // One entry for each RtfDraw call, in call order.
    std::vector<TCall> Calls;
    // "3of9" or "2of5", then x, y, width, height, narrow, wide, inches, vertical and the text.
    QStringList BarCodes;
    // Counts the drawing calls other than RtfDraw and the bar codes; SetBkColor counts, but the
    // font, pen, brush, alignment, document and page calls do not.
    int Others = 0;

    void RtfDraw(const TRect& rect, TStream& stream, int startPos, int endPos, bool setDefaultFont) override
    {
        // Sizes the buffer to what is left after the current position, so a stream of 10 bytes
        // whose position is 4 gives a buffer of 6 bytes.
        QByteArray bytes(qsizetype(stream.Size() - stream.Position()), '\0');
        stream.ReadBuffer(bytes.data(), bytes.size());
        Calls.push_back({rect, bytes, startPos, endPos, setDefaultFont});
    }
    // The generation entry points are empty, so the probe sees only the drawing calls made on it
    // directly.
    void GenerateToFile(TStream&, const QString&, int) override {}
    void GenerateToStream(TStream&, TStream&) override {}
    void BeginDoc() override {}
    void EndDoc() override {}
    void BeginPage() override {}
    void EndPage() override {}
    void SetFont(TFont*) override {}
    void SetLogFont(TFont*, const TKemLogFont&) override {}
    void SetPen(TPen*) override {}
    void SetBrush(TBrush*) override {}
    void SetTextAlign(std::uint16_t) override {}
    void Textout(int, int, const QString&) override { ++Others; }
    void MoveTo(int, int) override { ++Others; }
    void LineTo(int, int) override { ++Others; }
    void PTextout(int, int, const QChar*, int) override { ++Others; }
    void ExtTextout(int, int, std::uint16_t, const TRect&, const QChar*, std::uint16_t) override { ++Others; }
    void TextRect(const TRect&, int, int, const QString&) override { ++Others; }
    void FillRect(const TRect&) override { ++Others; }
    void Rectangle(int, int, int, int) override { ++Others; }
    void RoundRect(int, int, int, int, int, int) override { ++Others; }
    void Ellipse(int, int, int, int) override { ++Others; }
    void Draw(int, int, TGraphic*) override { ++Others; }
    void StretchDraw(const TRect&, TGraphic*) override { ++Others; }
    void DrawBitmap(int, int, TStream&) override { ++Others; }
    void StretchDrawBitmap(const TRect&, TStream&) override { ++Others; }
    void ShadeRect(const TRect&, TKemShadePercent) override { ++Others; }
    void SetBkColor(std::int32_t) override { ++Others; }
    void TextJustify(const TRect&, int, int, const QString&, bool, const TRect&) override { ++Others; }
    void DrawCheckBox(const TRect&, TKemCheckStyle, std::int32_t, int) override { ++Others; }
    void DrawShapeType(TKemDrawType, int, int, int, int, int, int, int, int) override { ++Others; }
    void PolyDrawType(TKemPolyType, const TPoint*, int) override { ++Others; }
    void Print3of9Barcode(int x, int y, int width, int height, int narrow, int wide, bool inches, bool vertical,
        const QString& text) override
    {
        // The two booleans are stored as 0 or 1 so that every value can be written as an int.
        BarCode(QStringLiteral("3of9"), {x, y, width, height, narrow, wide, int(inches), int(vertical)}, text);
    }
    void Print2of5Barcode(int x, int y, int width, int height, int narrow, int wide, bool inches, bool vertical,
        const QString& text) override
    {
        BarCode(QStringLiteral("2of5"), {x, y, width, height, narrow, wide, int(inches), int(vertical)}, text);
    }

private:
    void BarCode(const QString& kind, std::initializer_list<int> values, const QString& text)
    {
        QStringList parts;
        for (int v : values)
            parts << QString::number(v);
        // Kind, a space, the comma-joined numbers, a space, then the text: Print3of9Barcode(10,
        // 20, 300, 50, 1, 3, true, false, "AB") gives "3of9 10,20,300,50,1,3,1,0 AB".
        BarCodes << kind + QLatin1Char(' ') + parts.join(QLatin1Char(',')) + QLatin1Char(' ') + text;
    }
};
