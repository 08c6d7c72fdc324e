#include "output/KemMemoU.h"

#include "output/KemOut.h"

#include "platform/gdi/GdiDevice.h"
#include "platform/rtl/Encodings.h"
#include "platform/rtl/Numbers.h"
#include "platform/text/EditWrap.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <map>

namespace {

constexpr int DefaultPixelsPerInch = 96;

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
        LOGFONTW log = font.LogFont();
        log.lfHeight = -MulDiv(font.Size(), pixelsPerInch, 72);
        log.lfEscapement = log.lfOrientation = 0;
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

int TKemMemo::TabStop() const
{
    return std::max(1, FPixelsPerInch / 2);
}

TKemMemo::TKemMemo()
    : FPixelsPerInch(DefaultPixelsPerInch), FFont(new TFont), FWidth(DefaultPixelsPerInch),
      FMemoStrings(new TStringList), FMemoStream(new TMemoryStream), FParts(new TList)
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

void TKemMemo::SetFont(TFont* font)
{
    FFont->Assign(font);
}

void TKemMemo::SetMemoStream(TStream* stream)
{
    FMemoStream->Clear();
    if (stream)
        FMemoStream->LoadFromStream(*stream);
}

QString TKemMemo::StreamText() const
{
    QByteArray bytes(static_cast<const char*>(FMemoStream->Memory()), qsizetype(FMemoStream->Size()));
    int preamble = 0;
    TEncoding encoding = DetectEncoding(bytes, TEncoding::Ansi, preamble);
    return DecodeText(bytes.mid(preamble), encoding);
}

void TKemMemo::DeleteLine(QStringList& lines, int index)
{
    lines.removeAt(index);
    auto it = std::lower_bound(FCarriageReturnList.begin(), FCarriageReturnList.end(), index);
    if (it != FCarriageReturnList.end() && *it == index)
        it = FCarriageReturnList.erase(it);
    for (; it != FCarriageReturnList.end(); ++it)
        --*it;
}

void TKemMemo::UpdateMemo()
{
    FMemoStrings->Clear();
    FMemoLines = 0;
    TSurface surface(FPixelsPerInch, *FFont);
    TEXTMETRICW tm{};
    GetTextMetricsW(surface.DC(), &tm);
    FLineHeight = MulDiv(std::abs(int(tm.tmHeight)), FWrapHeightPercent, 100);
    FindCarriageReturns();
    QStringList lines = EditWrapText(surface.DC(), StreamText(), FWidth, TabStop());
    if (FSuppressBlankLines) {
        for (int i = int(lines.size()) - 1; i >= 0; --i)
            if (lines.at(i).isEmpty())
                DeleteLine(lines, i);
    }
    if (FSuppressWhiteSpace) {
        while (!lines.isEmpty() && lines.first().isEmpty())
            DeleteLine(lines, 0);
        while (!lines.isEmpty() && lines.last().isEmpty())
            DeleteLine(lines, int(lines.size()) - 1);
    }
    FMemoLines = int(lines.size());
    if (FMemoLines > 0 && !FWrapText)
        FMemoLines = 1;
    for (const QString& line : lines)
        FMemoStrings->Add(line);
}

void TKemMemo::FindCarriageReturns()
{
    FCarriageReturnList.clear();
    if (FMemoAlignment != maJustify)
        return;
    TSurface surface(FPixelsPerInch, *FFont);
    QString text = StreamText();
    int counted = 0;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype feed = text.indexOf(u'\n', start);
        qsizetype end = feed < 0 ? text.size() : feed + 1;
        int n = int(EditWrapText(surface.DC(), text.mid(start, end - start), FWidth, TabStop()).size());
        if (n > 0) {
            FCarriageReturnList.push_back(counted + n - 1);
            counted += n;
        }
        start = end;
    }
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
            justify = std::find(FCarriageReturnList.begin(), FCarriageReturnList.end(), spot) == FCarriageReturnList.end();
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
        PrintLine(kemCanvas, FMemoStrings->Strings(i), Bounds(x, y + (i - first) * FLineHeight, FWidth, FLineHeight), i);
}
