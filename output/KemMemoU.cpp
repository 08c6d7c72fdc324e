// Multi-line text laid out for printing: word wrap, tabs and alignment.
#include "output/KemMemoU.h"

#include "output/KemOut.h"

#include "platform/gdi/GdiDevice.h"
#include "platform/rtl/Encodings.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Strings.h"
#include "platform/text/EditWrap.h"

#include <QByteArray>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int DefaultPixelsPerInch = 96;

// The font that measures and wraps the memo's text at pixelsPerInch.
LOGFONTW MeasuringFont(const TFont& font, int pixelsPerInch)
{
    LOGFONTW log = font.LogFont();
    log.lfHeight = -MulDiv(font.Size(), std::max(1, pixelsPerInch), 72);
    log.lfEscapement = log.lfOrientation = 0;
    return log;
}

// ANSI text is decoded for wrapping a piece of about this many bytes at a time.
constexpr qsizetype WrapPiece = 64 * 1024;

QString AnsiText(const char* bytes, qsizetype count) { return AnsiDecode(QByteArray::fromRawData(bytes, count)); }

// The end of the piece of text from start that is wrapped at a time: about WrapPiece
// bytes, ending after a line break (a CR LF pair whole) or at the text's end. A line
// break is one byte in ANSI and UTF-8 alike, and never part of another character.
qsizetype PieceEnd(const char* bytes, qsizetype start, qsizetype size)
{
    qsizetype end = std::min(size, start + WrapPiece);
    while (end < size && bytes[end - 1] != '\n' && !(bytes[end - 1] == '\r' && bytes[end] != '\n'))
        ++end;
    return end;
}

} // namespace

// The measuring and wrapping surface: a memory context, which unlike a recording one keeps
// no log of its calls, at the memo's resolution with the memo's font selected.
class TKemMemo::TSurface {
public:
    TSurface(int pixelsPerInch, const LOGFONTW& log) : FPixelsPerInch(pixelsPerInch), FLog(log)
    {
        TGdiDeviceInfo info;
        info.PixelsPerInchX = info.PixelsPerInchY = pixelsPerInch;
        info.Width = info.Height = 1000;
        FDC = CreateCompatibleDC(nullptr);
        GdiSetDeviceInfo(FDC, info);
        FFont = CreateFontIndirectW(&FLog);
        FOld = SelectObject(FDC, FFont);
    }
    ~TSurface()
    {
        SelectObject(FDC, FOld);
        DeleteObject(FFont);
        DeleteDC(FDC);
    }
    TSurface(const TSurface&) = delete;
    TSurface& operator=(const TSurface&) = delete;

    bool Measures(int pixelsPerInch, const LOGFONTW& log) const
    {
        return pixelsPerInch == FPixelsPerInch && std::memcmp(&log, &FLog, sizeof log) == 0;
    }
    HDC DC() const { return FDC; }
    int Width(const QString& s) const
    {
        SIZE size{};
        GetTextExtentPoint32W(FDC, reinterpret_cast<const char16_t*>(s.utf16()), int(s.size()), &size);
        return size.cx;
    }

private:
    int FPixelsPerInch;
    LOGFONTW FLog;
    HDC FDC = nullptr;
    HFONT FFont = nullptr;
    HGDIOBJ FOld = nullptr;
};

int TKemMemo::TabStop() const { return std::max(1, FPixelsPerInch / 2); }

TKemMemo::TKemMemo()
    : FPixelsPerInch(DefaultPixelsPerInch),
      FFont(new TFont),
      FWidth(DefaultPixelsPerInch),
      FMemoStream(new TMemoryStream),
      FParts(new TList)
{
}

TKemMemo::~TKemMemo()
{
    ClearParts();
    delete FParts;
    delete FMemoStream;
    delete FFont;
}

void TKemMemo::SetFont(TFont* font) { FFont->Assign(font); }

void TKemMemo::SetMemoStream(TStream* stream)
{
    // A memo printed over many pages is handed the same value for every page.
    const auto* memory = dynamic_cast<const TMemoryStream*>(stream);
    if (memory && memory == FLoadedFrom && memory->Generation() == FLoadedFromGeneration
        && FMemoStream->Generation() == FLoadedGeneration)
        return;
    FMemoStream->Clear();
    if (stream)
        FMemoStream->LoadFromStream(*stream);
    FLoadedFrom = memory;
    FLoadedFromGeneration = memory ? memory->Generation() : 0;
    FLoadedGeneration = FMemoStream->Generation();
    FUnmarkedUtf8 = false;
}

void TKemMemo::SetMemoBytes(const QByteArray& bytes, bool utf8)
{
    // The same bytes for every page of a memo printed over many leave its layout.
    if (FMemoStream->Bytes().isSharedWith(bytes) && FMemoStream->Generation() == FLoadedGeneration
        && FUnmarkedUtf8 == utf8)
        return;
    FMemoStream->LoadFromBytes(bytes);
    FLoadedFrom = nullptr;
    FLoadedGeneration = FMemoStream->Generation();
    FUnmarkedUtf8 = utf8;
}

TKemMemo::TSurface& TKemMemo::Surface()
{
    const int pixelsPerInch = std::max(1, FPixelsPerInch);
    const LOGFONTW log = MeasuringFont(*FFont, pixelsPerInch);
    if (!FSurface || !FSurface->Measures(pixelsPerInch, log)) {
        FSurface.reset();
        FSurface = std::make_unique<TSurface>(pixelsPerInch, log);
    }
    return *FSurface;
}

TKemMemo::TWrapping TKemMemo::Wrap()
{
    TWrapping wrapping;
    TEditWrapper wrapper(Surface().DC(), FWidth, TabStop());
    const char* bytes = static_cast<const char*>(FMemoStream->Memory());
    const qsizetype size = qsizetype(FMemoStream->Size());
    int preamble = 0;
    TEncoding encoding = DetectEncoding(QByteArray::fromRawData(bytes, size), TEncoding::Ansi, preamble);
    if (FUnmarkedUtf8 && FMemoStream->Generation() == FLoadedGeneration) {
        encoding = TEncoding::Utf8;
        preamble = 0;
    }
    if (encoding == TEncoding::Utf8 && WrapUtf8(wrapper, preamble, wrapping.Lines)) {
        wrapping.Form = TWrapping::Utf8;
        return wrapping;
    }
    if (encoding != TEncoding::Ansi) {
        wrapping.Form = TWrapping::Decoded;
        wrapping.Lines.clear();
        wrapping.Text = DecodeText(QByteArray::fromRawData(bytes + preamble, size - preamble), encoding);
        wrapper.Wrap(wrapping.Text, 0, wrapping.Lines);
        return wrapping;
    }
    qsizetype start = 0;
    while (start < size) {
        const qsizetype end = PieceEnd(bytes, start, size);
        wrapper.Wrap(AnsiText(bytes + start, end - start), start, wrapping.Lines);
        start = end;
    }
    return wrapping;
}

bool TKemMemo::WrapUtf8(TEditWrapper& wrapper, qsizetype start, std::vector<TEditLine>& lines)
{
    const char* bytes = static_cast<const char*>(FMemoStream->Memory());
    const qsizetype size = qsizetype(FMemoStream->Size());
    std::vector<TEditLine> pieceLines;
    while (start < size) {
        const qsizetype end = PieceEnd(bytes, start, size);
        const QByteArray piece = QByteArray::fromRawData(bytes + start, end - start);
        const QString text = DecodeText(piece, TEncoding::Utf8);
        // Only well-formed text has a byte position for every character.
        if (text.toUtf8() != piece)
            return false;
        pieceLines.clear();
        wrapper.Wrap(text, 0, pieceLines);
        // Character positions become byte positions, walking the piece once.
        qsizetype unit = 0;
        qsizetype byte = 0;
        const auto advance = [&](qsizetype to) {
            while (unit < to) {
                const char16_t c = text[unit].unicode();
                if (QChar::isHighSurrogate(c)) {
                    byte += 4;
                    unit += 2;
                } else {
                    byte += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
                    ++unit;
                }
            }
            return unit == to;
        };
        for (const TEditLine& line : pieceLines) {
            if (!advance(line.Start))
                return false;
            const qsizetype first = byte;
            if (!advance(line.Start + line.Length))
                return false;
            lines.push_back({start + first, byte - first});
        }
        start = end;
    }
    return true;
}

int TKemMemoStrings::Count() const { return int(FMemo.FWrapping.Lines.size()); }

QString TKemMemoStrings::Strings(int index) const
{
    const TKemMemo::TWrapping& wrapping = FMemo.FWrapping;
    if (index < 0 || index >= Count())
        return {};
    const TEditLine& line = wrapping.Lines[std::size_t(index)];
    if (wrapping.Form == TKemMemo::TWrapping::Decoded)
        return wrapping.Text.mid(line.Start, line.Length);
    const TMemoryStream& stream = *FMemo.FMemoStream;
    if (line.Start + line.Length > stream.Size())
        return {};
    const char* bytes = static_cast<const char*>(stream.Memory()) + line.Start;
    if (wrapping.Form == TKemMemo::TWrapping::Utf8)
        return DecodeText(QByteArray::fromRawData(bytes, line.Length), TEncoding::Utf8);
    return AnsiText(bytes, line.Length);
}

bool TKemMemo::TLayoutKey::operator==(const TLayoutKey& other) const
{
    return Generation == other.Generation && std::memcmp(&Font, &other.Font, sizeof Font) == 0
        && PixelsPerInch == other.PixelsPerInch && Width == other.Width && WrapHeightPercent == other.WrapHeightPercent
        && WrapText == other.WrapText && SuppressBlankLines == other.SuppressBlankLines
        && SuppressWhiteSpace == other.SuppressWhiteSpace && MemoAlignment == other.MemoAlignment;
}

TKemMemo::TLayoutKey TKemMemo::LayoutKey() const
{
    TLayoutKey key;
    key.Generation = FMemoStream->Generation();
    key.Font = MeasuringFont(*FFont, FPixelsPerInch);
    key.PixelsPerInch = FPixelsPerInch;
    key.Width = FWidth;
    key.WrapHeightPercent = FWrapHeightPercent;
    key.WrapText = FWrapText;
    key.SuppressBlankLines = FSuppressBlankLines;
    key.SuppressWhiteSpace = FSuppressWhiteSpace;
    key.MemoAlignment = FMemoAlignment;
    return key;
}

void TKemMemo::DeleteLines(std::vector<TEditLine>& lines, const std::vector<bool>& drop)
{
    // A paragraph end on a dropped line goes with it; the others move up by the lines
    // dropped before them.
    const int n = int(lines.size());
    std::vector<int> shifted(std::size_t(n) + 1, 0);
    for (int i = 0; i < n; ++i)
        shifted[i + 1] = shifted[i] + (drop[i] ? 1 : 0);
    std::vector<int> kept;
    for (int end : FCarriageReturnList)
        if (end >= 0 && end < n && !drop[end])
            kept.push_back(end - shifted[end]);
    FCarriageReturnList = std::move(kept);
    std::size_t rest = 0;
    for (int i = 0; i < n; ++i)
        if (!drop[i])
            lines[rest++] = lines[i];
    lines.resize(rest);
}

void TKemMemo::UpdateMemo()
{
    // The same text in the same layout keeps its lines: a memo printed over many pages
    // is laid out once, not once for every page.
    const TLayoutKey key = LayoutKey();
    if (FLaidOut && key == FLayoutKey)
        return;
    FLaidOut = false;
    FWrapping = TWrapping();
    FMemoLines = 0;
    FCarriageReturnList.clear();
    TEXTMETRICW tm{};
    GetTextMetricsW(Surface().DC(), &tm);
    FLineHeight = MulDiv(std::abs(int(tm.tmHeight)), FWrapHeightPercent, 100);
    FWrapping = Wrap();
    std::vector<TEditLine>& lines = FWrapping.Lines;
    if (FMemoAlignment == maJustify)
        FindCarriageReturns(FWrapping);
    if (FSuppressBlankLines || FSuppressWhiteSpace) {
        const auto blank = [&](std::size_t i) { return lines[i].Length == 0; };
        std::vector<bool> drop(lines.size(), false);
        if (FSuppressBlankLines) {
            for (std::size_t i = 0; i < lines.size(); ++i)
                drop[i] = blank(i);
        } else {
            for (std::size_t i = 0; i < lines.size() && blank(i); ++i)
                drop[i] = true;
            for (std::size_t i = lines.size(); i > 0 && blank(i - 1); --i)
                drop[i - 1] = true;
        }
        DeleteLines(lines, drop);
    }
    lines.shrink_to_fit();
    FMemoLines = int(lines.size());
    if (FMemoLines > 0 && !FWrapText)
        FMemoLines = 1;
    FLayoutKey = key;
    FLaidOut = true;
}

void TKemMemo::FindCarriageReturns()
{
    FCarriageReturnList.clear();
    if (FMemoAlignment != maJustify)
        return;
    FindCarriageReturns(Wrap());
}

void TKemMemo::FindCarriageReturns(const TWrapping& wrapping)
{
    // The lines hold every character but the breaks, in order: a line followed by a break
    // ends its paragraph, and one followed by a line feed (alone or after a carriage
    // return) ends a piece of text up to a line feed, whose last line is not justified.
    // A line break is the same byte in ANSI and UTF-8 as in the decoded text.
    const char* bytes = static_cast<const char*>(FMemoStream->Memory());
    const bool decoded = wrapping.Form == TWrapping::Decoded;
    const qsizetype n = decoded ? wrapping.Text.size() : qsizetype(FMemoStream->Size());
    const auto at = [&](qsizetype pos) { return decoded ? wrapping.Text[pos].unicode() : char16_t(uchar(bytes[pos])); };
    FCarriageReturnList.clear();
    const std::vector<TEditLine>& lines = wrapping.Lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        qsizetype pos = lines[i].Start + lines[i].Length;
        if (pos >= n)
            break;
        if (at(pos) == u'\n' || (at(pos) == u'\r' && pos + 1 < n && at(pos + 1) == u'\n'))
            FCarriageReturnList.push_back(int(i));
    }
    const int last = int(lines.size()) - 1;
    if (last >= 0 && (FCarriageReturnList.empty() || FCarriageReturnList.back() != last))
        FCarriageReturnList.push_back(last);
}

void TKemMemo::ClearParts()
{
    for (int i = 0; i < FParts->Count(); ++i)
        delete static_cast<TKemTabStringPos*>(FParts->Items(i));
    FParts->Clear();
}

void TKemMemo::ParseString(const QString& s)
{
    ClearParts();
    const TSurface& surface = Surface();
    const int stop = TabStop();
    int x = 0;
    QString current;
    auto close = [&]() {
        auto* part = new TKemTabStringPos;
        part->Text = current;
        part->Pos = x;
        part->Width = surface.Width(current);
        FParts->Add(part);
        return part;
    };
    for (QChar c : s) {
        if (c == u'\t') {
            TKemTabStringPos* part = close();
            x = ((x + part->Width) / stop) * stop + stop;
            current.clear();
        } else {
            current.append(c);
        }
    }
    if (!current.isEmpty())
        close();
    FTextLen = 0;
    if (FParts->Count() > 0) {
        auto* last = static_cast<TKemTabStringPos*>(FParts->Last());
        FTextLen = last->Pos + last->Width;
    }
}

int TKemMemo::GetPrintHeight() const
{
    int first = std::max(FRangeBegin, 0);
    if (FRangeEnd >= 0 && FRangeEnd < FMemoLines)
        return FLineHeight * (FRangeEnd - first + 1);
    return FLineHeight * (FMemoLines - first);
}

void TKemMemo::PrintLine(TKemCanvas& kemCanvas, const QString& text, const TRect& rect, int spot)
{
    bool justify = false;
    if (FMemoAlignment == maJustify) {
        if (spot == FMemoLines - 1)
            justify = FJustifyLastLine;
        else
            justify = !std::binary_search(FCarriageReturnList.begin(), FCarriageReturnList.end(), spot);
    }
    kemCanvas.SetFont(FFont);
    const std::uint16_t align = FMemoAlignment == maCenter ? TA_CENTER : FMemoAlignment == maRight ? TA_RIGHT : TA_LEFT;
    ParseString(text);
    for (int i = 0; i < FParts->Count(); ++i) {
        // Set for every part: the justification primitive draws centred text from its
        // left end and leaves the device left-aligned.
        kemCanvas.SetTextAlign(align);
        const auto* part = static_cast<TKemTabStringPos*>(FParts->Items(i));
        const int w = part->Width;
        int x, right;
        switch (FMemoAlignment) {
        case maCenter:
            x = rect.left + part->Pos + w / 2 + (FWidth - FTextLen) / 2;
            right = x + w / 2;
            break;
        case maRight:
            x = rect.left + part->Pos + w + (FWidth - FTextLen);
            right = x;
            break;
        default:
            x = rect.left + part->Pos;
            right = x + w;
            break;
        }
        if (FTextDriverCompatibility) {
            kemCanvas.Textout(x, rect.top, part->Text);
        } else if (justify && i == FParts->Count() - 1) {
            kemCanvas.TextJustify(rect, x, rect.top, part->Text, false, rect);
        } else {
            TRect partRect = rect;
            partRect.right = right;
            kemCanvas.TextJustify(partRect, x, rect.top, part->Text, true, rect);
        }
    }
}

void TKemMemo::Print(TKemCanvas& kemCanvas, int x, int y)
{
    UpdateMemo();
    kemCanvas.SetFont(FFont);
    if (FMemoLines <= 0)
        return;
    int first = std::max(FRangeBegin, 0);
    int last = FRangeEnd >= 0 && FRangeEnd < FMemoLines ? FRangeEnd : FMemoLines - 1;
    for (int i = first; i <= last && i < FMemoStrings.Count(); ++i)
        PrintLine(kemCanvas, FMemoStrings.Strings(i), Bounds(x, y + (i - first) * FLineHeight, FWidth, FLineHeight), i);
}
