// The line breaking of a word-wrapping multi-line edit control.
#include "platform/text/EditWrap.h"

#include <QHash>

#include <array>

namespace {

// Each entry starts at -1, meaning not yet measured; a measured advance can be 0, so 0 cannot
// serve as that mark.
std::array<int, 256> MakeUnmeasured()
{
    std::array<int, 256> advances;
    advances.fill(-1);
    return advances;
}

} // namespace

class TEditWrapper::TMeasure {
public:
    // A tabStop of 0 or below takes the control's stop from the font, which EditTabStop keeps at 1
    // or more, so Next never divides by zero.
    TMeasure(HDC dc, int tabStop) : FDC(dc), FTab(tabStop > 0 ? tabStop : EditTabStop(dc)) {}

    int Advance(QChar c)
    {
        // Most text is Latin: its advances sit in a table, the rest in a hash.
        if (c.unicode() < FLatin.size()) {
            // A reference, so the advance measured on first use is stored in the table for every
            // later call.
            int& advance = FLatin[c.unicode()];
            if (advance < 0)
                advance = Measure(c.unicode());
            return advance;
        }
        auto found = FCache.constFind(c.unicode());
        if (found != FCache.constEnd())
            return *found;
        const int advance = Measure(c.unicode());
        FCache.insert(c.unicode(), advance);
        return advance;
    }

    // The x behind character c drawn at x.
    int Next(int x, QChar c)
    {
        // Moves to the first stop strictly beyond x: with FTab 32, x 0 and x 31 go to 32, and x 32
        // goes to 64.
        if (c == u'\t')
            return (x / FTab + 1) * FTab;
        return x + Advance(c);
    }

private:
    int Measure(char16_t unit) const
    {
        SIZE size{};
        // Each UTF-16 unit is measured alone, so the advance takes no account of its neighbours.
        GetTextExtentPoint32W(FDC, &unit, 1, &size);
        return int(size.cx);
    }

    HDC FDC;
    int FTab;
    std::array<int, 256> FLatin = MakeUnmeasured();
    QHash<char16_t, int> FCache;
};

namespace {

// Appends the lines of one paragraph (no line break in it), which starts at offset.
void WrapParagraph(
    TEditWrapper::TMeasure& measure, QStringView paragraph, qsizetype offset, int width, std::vector<TEditLine>& lines)
{
    qsizetype start = 0;
    const qsizetype n = paragraph.size();
    // An empty paragraph still gives one empty line, which is how two breaks in a row make a blank
    // line.
    if (n == 0) {
        lines.push_back({offset, 0});
        return;
    }
    while (start < n) {
        int x = 0;
        qsizetype breakAt = -1; // first index of the next line after a space run
        qsizetype i = start;
        while (i < n) {
            QChar c = paragraph.at(i);
            if (c == u' ') {
                // Spaces at a line end do not count: take the whole run.
                while (i < n && paragraph.at(i) == u' ')
                    x = measure.Next(x, paragraph.at(i++));
                breakAt = i;
                continue;
            }
            int next = measure.Next(x, c);
            // i > start keeps at least one character per line. With advances of 3, width 10 and
            // "ab cd": the space run ends at x 9 with breakAt 3, c reaches 12, so the line is "ab
            // " and "cd" starts the next.
            if (next > width && i > start) {
                if (breakAt < 0)
                    breakAt = i;
                break;
            }
            x = next;
            ++i;
            // A tab that fits is a break opportunity after itself, as a space run is.
            if (c == u'\t')
                breakAt = i;
        }
        // Reaching the paragraph's end takes the rest of it whole, whatever break was found.
        if (i >= n)
            breakAt = n;
        lines.push_back({offset + start, breakAt - start});
        start = breakAt;
    }
}

} // namespace

int EditTabStop(HDC dc)
{
    static const char16_t Letters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE size{};
    GetTextExtentPoint32W(dc, Letters, 52, &size);
    // cx / 26 over 52 letters is twice the average width, and (+1) / 2 rounds it: cx 390 gives 15,
    // then 8. 32 dialog units are 8 such averages.
    int baseX = (int(size.cx) / 26 + 1) / 2;
    return std::max(1, baseX * 8);
}

TEditWrapper::TEditWrapper(HDC dc, int width, int tabStop)
    : FMeasure(std::make_unique<TMeasure>(dc, tabStop)),
      FWidth(width)
{
}

// Defined here, where TMeasure is complete, as destroying it through the unique_ptr requires.
TEditWrapper::~TEditWrapper() = default;

void TEditWrapper::Wrap(QStringView piece, qsizetype offset, std::vector<TEditLine>& lines)
{
    qsizetype start = 0;
    const qsizetype n = piece.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && piece[end] != u'\r' && piece[end] != u'\n')
            ++end;
        WrapParagraph(*FMeasure, piece.sliced(start, end - start), offset + start, FWidth, lines);
        // CR then LF is one break; a lone CR or LF, or LF then CR, each end a paragraph. A break
        // at the piece's end moves start to n, so no empty line follows it.
        if (end < n && piece[end] == u'\r' && end + 1 < n && piece[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
}

QStringList EditWrapText(HDC dc, const QString& text, int width, int tabStop)
{
    std::vector<TEditLine> spans;
    TEditWrapper(dc, width, tabStop).Wrap(text, 0, spans);
    QStringList lines;
    lines.reserve(qsizetype(spans.size()));
    for (const TEditLine& line : spans)
        lines.append(text.mid(line.Start, line.Length));
    return lines;
}
