// Multi-line text laid out for printing: word wrap, tabs and alignment.
#include "output/KemMemoU.h"

#include "output/KemOut.h"

#include "platform/gdi/GdiDevice.h"
#include "platform/rtl/Encodings.h"
#include "platform/rtl/Numbers.h"
#include "platform/text/EditWrap.h"

#include <QByteArray>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>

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

// The measuring and wrapping surface: one device per resolution, shared by every memo,
// with the memo's font re-made at that resolution while in scope.
class TSurface {
public:
    TSurface(int pixelsPerInch, const TFont& font)
    {
        pixelsPerInch = std::max(1, pixelsPerInch);
        static std::map<int, HDC> devices;
        HDC& dc = devices[pixelsPerInch];
        if (!dc) {
            TGdiDeviceInfo info;
            info.PixelsPerInchX = info.PixelsPerInchY = pixelsPerInch;
            info.Width = info.Height = 1000;
            dc = GdiCreateRecordingDC(info);
        }
        FDC = dc;
        const LOGFONTW log = MeasuringFont(font, pixelsPerInch);
        FFont = CreateFontIndirectW(&log);
        FOld = SelectObject(FDC, FFont);
    }
    ~TSurface()
    {
        SelectObject(FDC, FOld);
        DeleteObject(FFont);
    }
    TSurface(const TSurface&) = delete;
    TSurface& operator=(const TSurface&) = delete;

    HDC DC() const { return FDC; }
    int Width(const QString& s) const
    {
        SIZE size{};
        GetTextExtentPoint32W(FDC, reinterpret_cast<const char16_t*>(s.utf16()), int(s.size()), &size);
        return size.cx;
    }

private:
    HDC FDC = nullptr;
    HFONT FFont = nullptr;
    HGDIOBJ FOld = nullptr;
};

} // namespace

int TKemMemo::TabStop() const { return std::max(1, FPixelsPerInch / 2); }

TKemMemo::TKemMemo()
    : FPixelsPerInch(DefaultPixelsPerInch),
      FFont(new TFont),
      FWidth(DefaultPixelsPerInch),
      FMemoStrings(new TStringList),
      FMemoStream(new TMemoryStream),
      FParts(new TList)
{
}

TKemMemo::~TKemMemo()
{
    ClearParts();
    delete FParts;
    delete FMemoStream;
    delete FMemoStrings;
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
}

QString TKemMemo::StreamText() const
{
    QByteArray bytes(static_cast<const char*>(FMemoStream->Memory()), qsizetype(FMemoStream->Size()));
    int preamble = 0;
    TEncoding encoding = DetectEncoding(bytes, TEncoding::Ansi, preamble);
    return DecodeText(bytes.mid(preamble), encoding);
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

void TKemMemo::DeleteLines(QStringList& lines, const std::vector<bool>& drop)
{
    // A paragraph end on a dropped line goes with it; the others move up by the lines
    // dropped before them.
    std::vector<int> shifted(lines.size() + 1, 0);
    for (qsizetype i = 0; i < lines.size(); ++i)
        shifted[i + 1] = shifted[i] + (drop[i] ? 1 : 0);
    std::vector<int> kept;
    for (int end : FCarriageReturnList)
        if (end >= 0 && end < lines.size() && !drop[end])
            kept.push_back(end - shifted[end]);
    FCarriageReturnList = std::move(kept);
    QStringList rest;
    rest.reserve(lines.size() - shifted[lines.size()]);
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (!drop[i])
            rest.append(std::move(lines[i]));
    lines = std::move(rest);
}

void TKemMemo::UpdateMemo()
{
    // The same text in the same layout keeps its lines: a memo printed over many pages
    // is laid out once, not once for every page.
    const TLayoutKey key = LayoutKey();
    if (FLaidOut && key == FLayoutKey)
        return;
    FLaidOut = false;
    FMemoStrings->Clear();
    FMemoLines = 0;
    FCarriageReturnList.clear();
    TSurface surface(FPixelsPerInch, *FFont);
    TEXTMETRICW tm{};
    GetTextMetricsW(surface.DC(), &tm);
    FLineHeight = MulDiv(std::abs(int(tm.tmHeight)), FWrapHeightPercent, 100);
    const QString text = StreamText();
    QStringList lines = EditWrapText(surface.DC(), text, FWidth, TabStop());
    if (FMemoAlignment == maJustify)
        FindCarriageReturns(text, lines);
    if (FSuppressBlankLines || FSuppressWhiteSpace) {
        std::vector<bool> drop(lines.size(), false);
        if (FSuppressBlankLines) {
            for (qsizetype i = 0; i < lines.size(); ++i)
                drop[i] = lines.at(i).isEmpty();
        } else {
            for (qsizetype i = 0; i < lines.size() && lines.at(i).isEmpty(); ++i)
                drop[i] = true;
            for (qsizetype i = lines.size() - 1; i >= 0 && lines.at(i).isEmpty(); --i)
                drop[i] = true;
        }
        DeleteLines(lines, drop);
    }
    FMemoLines = int(lines.size());
    if (FMemoLines > 0 && !FWrapText)
        FMemoLines = 1;
    for (const QString& line : lines)
        FMemoStrings->Add(line);
    FLayoutKey = key;
    FLaidOut = true;
}

void TKemMemo::FindCarriageReturns()
{
    FCarriageReturnList.clear();
    if (FMemoAlignment != maJustify)
        return;
    TSurface surface(FPixelsPerInch, *FFont);
    const QString text = StreamText();
    FindCarriageReturns(text, EditWrapText(surface.DC(), text, FWidth, TabStop()));
}

void TKemMemo::FindCarriageReturns(const QString& text, const QStringList& lines)
{
    // The lines hold every character but the breaks, in order: a line followed by a break
    // ends its paragraph, and one followed by a line feed (alone or after a carriage
    // return) ends a piece of text up to a line feed, whose last line is not justified.
    FCarriageReturnList.clear();
    qsizetype pos = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        pos += lines.at(i).size();
        if (pos >= n)
            break;
        if (text.at(pos) == u'\r') {
            ++pos;
            if (pos < n && text.at(pos) == u'\n') {
                ++pos;
                FCarriageReturnList.push_back(int(i));
            }
        } else if (text.at(pos) == u'\n') {
            ++pos;
            FCarriageReturnList.push_back(int(i));
        }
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
    TSurface surface(FPixelsPerInch, *FFont);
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
    for (int i = first; i <= last && i < FMemoStrings->Count(); ++i)
        PrintLine(
            kemCanvas, FMemoStrings->Strings(i), Bounds(x, y + (i - first) * FLineHeight, FWidth, FLineHeight), i);
}
