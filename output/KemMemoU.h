// Multi-line text laid out for printing: word wrap, tabs and alignment.
#pragma once

#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Streams.h"
#include "platform/text/EditWrap.h"

#include <QString>
#include <memory>
#include <vector>

class TKemCanvas;

enum TKemMemoAlignment { maLeft, maCenter, maRight, maJustify };

// One tab-separated part of a line: x offset from the line start, text and width in pixels.
class TKemTabStringPos {
public:
    int Pos = 0;
    QString Text;
    int Width = 0;
};

class TKemMemo;

// The wrapped lines of a memo's last UpdateMemo, read as a string list is read: each line
// is made from the memo's text when asked for (an empty text for an index out of range).
// An ANSI or UTF-8 line is read from MemoStream, which is to stay as it was laid out.
class TKemMemoStrings {
public:
    explicit TKemMemoStrings(const TKemMemo& memo) : FMemo(memo) {}
    int Count() const;
    QString Strings(int index) const;

private:
    const TKemMemo& FMemo;
};

// Multi-line text laid out for printing: the text of MemoStream word-wrapped at Width
// pixels of PixelsPerInch as the edit control wraps it, with line height, paragraph
// ends for justification and half-inch tab stops (wrapping measures tabs at the same
// stops that printing draws them at). The lines are kept as positions in the text, which
// is held once: ANSI and UTF-8 text stays in MemoStream and is decoded a line at a time.
class TKemMemo {
public:
    TKemMemo();
    virtual ~TKemMemo();
    TKemMemo(const TKemMemo&) = delete;
    TKemMemo& operator=(const TKemMemo&) = delete;

    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int value) { FPixelsPerInch = value; }
    TFont* Font() const { return FFont; }
    virtual void SetFont(TFont* font);
    int Width() const { return FWidth; }
    void SetWidth(int value) { FWidth = value; }
    int WrapHeightPercent() const { return FWrapHeightPercent; }
    void SetWrapHeightPercent(int value) { FWrapHeightPercent = value; }
    bool WrapText() const { return FWrapText; }
    void SetWrapText(bool value) { FWrapText = value; }
    bool JustifyLastLine() const { return FJustifyLastLine; }
    void SetJustifyLastLine(bool value) { FJustifyLastLine = value; }
    const TKemMemoStrings* MemoStrings() const { return &FMemoStrings; }
    int MemoLines() const { return FMemoLines; }
    TMemoryStream* MemoStream() const { return FMemoStream; }
    // Replaces the content with the whole stream, read from its start (a memory stream's
    // bytes shared rather than copied).
    void SetMemoStream(TStream* stream);
    // Replaces the content with bytes, shared rather than copied; utf8: UTF-8 text
    // without its byte-order mark (else the text is read as from a stream).
    void SetMemoBytes(const QByteArray& bytes, bool utf8 = false);
    TKemMemoAlignment MemoAlignment() const { return FMemoAlignment; }
    void SetMemoAlignment(TKemMemoAlignment value) { FMemoAlignment = value; }
    int LineHeight() const { return FLineHeight; }
    TList* Parts() const { return FParts; }
    int RangeBegin() const { return FRangeBegin; }
    void SetRangeBegin(int value) { FRangeBegin = value; }
    int RangeEnd() const { return FRangeEnd; }
    void SetRangeEnd(int value) { FRangeEnd = value; }
    bool TextDriverCompatibility() const { return FTextDriverCompatibility; }
    void SetTextDriverCompatibility(bool value) { FTextDriverCompatibility = value; }
    bool SuppressBlankLines() const { return FSuppressBlankLines; }
    void SetSuppressBlankLines(bool value) { FSuppressBlankLines = value; }
    bool SuppressWhiteSpace() const { return FSuppressWhiteSpace; }
    void SetSuppressWhiteSpace(bool value) { FSuppressWhiteSpace = value; }
    int PrintHeight() const { return GetPrintHeight(); }
    // Indexes of wrapped lines that end a paragraph (filled for maJustify only).
    const std::vector<int>& CarriageReturns() const { return FCarriageReturnList; }

    // Wraps the text of MemoStream; the same text in the same layout keeps its lines.
    void UpdateMemo();
    void ClearParts();
    // Splits one line at tabs into Parts; the line's pixel length is kept for PrintLine.
    void ParseString(const QString& s);
    void FindCarriageReturns();
    int GetPrintHeight() const;

    // Draws one line (Spot is its index) in Rect: each tab part at its stop, aligned,
    // through the canvas's justification primitive (plain text output with
    // TextDriverCompatibility); the last part of a justified line spreads to Rect's right.
    void PrintLine(TKemCanvas& kemCanvas, const QString& text, const TRect& rect, int spot);
    // Re-wraps, then draws the lines from RangeBegin to RangeEnd one LineHeight apart
    // from (x, y) in the memo's font.
    void Print(TKemCanvas& kemCanvas, int x, int y);

private:
    friend class TKemMemoStrings;
    class TSurface;
    // The text of MemoStream and its wrapped lines.
    struct TWrapping {
        // The lines are positions in MemoStream's bytes, ANSI or UTF-8 text (read a
        // line at a time), or in the decoded Text.
        enum TForm { Ansi, Utf8, Decoded };
        TForm Form = Ansi;
        QString Text;
        std::vector<TEditLine> Lines;
    };

    // Pixels between tab stops: half an inch.
    int TabStop() const;
    // The measuring context at the memo's resolution with its font.
    TSurface& Surface();
    TWrapping Wrap();
    // Wraps the UTF-8 text of MemoStream from start as byte positions; false when the
    // text is malformed or a line would split a character, to be wrapped decoded.
    bool WrapUtf8(TEditWrapper& wrapper, qsizetype start, std::vector<TEditLine>& lines);
    // Paragraph ends of the lines of a wrapping.
    void FindCarriageReturns(const TWrapping& wrapping);
    // Removes the lines marked in drop, keeping the paragraph ends of the others.
    void DeleteLines(std::vector<TEditLine>& lines, const std::vector<bool>& drop);

    // What the layout of the last UpdateMemo was made from; an equal key leaves it.
    struct TLayoutKey {
        quint64 Generation = 0;
        LOGFONTW Font{};
        int PixelsPerInch = 0;
        int Width = 0;
        int WrapHeightPercent = 0;
        bool WrapText = false;
        bool SuppressBlankLines = false;
        bool SuppressWhiteSpace = false;
        TKemMemoAlignment MemoAlignment = maLeft;
        bool operator==(const TLayoutKey& other) const;
    };
    TLayoutKey LayoutKey() const;

    int FPixelsPerInch;
    TFont* FFont;
    int FWidth;
    int FWrapHeightPercent = 100;
    bool FWrapText = true;
    bool FJustifyLastLine = false;
    std::vector<int> FCarriageReturnList;
    TWrapping FWrapping;
    TKemMemoStrings FMemoStrings{*this};
    int FMemoLines = 0;
    TMemoryStream* FMemoStream;
    TKemMemoAlignment FMemoAlignment = maLeft;
    int FLineHeight = 10;
    TList* FParts;
    int FRangeBegin = -1;
    int FRangeEnd = -1;
    int FTextLen = 0;
    bool FTextDriverCompatibility = false;
    bool FSuppressBlankLines = false;
    bool FSuppressWhiteSpace = false;
    bool FLaidOut = false;
    TLayoutKey FLayoutKey;
    std::unique_ptr<TSurface> FSurface;
    // The stream that SetMemoStream last loaded, by identity and generation, and the
    // generation of MemoStream that the load left: loading it again unchanged is skipped.
    const void* FLoadedFrom = nullptr;
    quint64 FLoadedFromGeneration = 0;
    quint64 FLoadedGeneration = 0;
    // SetMemoBytes loaded UTF-8 text without its mark, which MemoStream holds while
    // its generation is the one the load left.
    bool FUnmarkedUtf8 = false;
};
