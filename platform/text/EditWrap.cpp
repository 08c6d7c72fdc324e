// The line breaking of a word-wrapping multi-line edit control.
#include "platform/text/EditWrap.h"

#include <QHash>

#include <array>

namespace {

std::array<int, 256> MakeUnmeasured()
{
    std::array<int, 256> advances;
    advances.fill(-1);
    return advances;
}

class TMeasure {
public:
    TMeasure(HDC dc, int tabStop) : FDC(dc), FTab(tabStop > 0 ? tabStop : EditTabStop(dc)) {}

    int Advance(QChar c)
    {
        // Most text is Latin: its advances sit in a table, the rest in a hash.
        if (c.unicode() < FLatin.size()) {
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
        if (c == u'\t')
            return (x / FTab + 1) * FTab;
        return x + Advance(c);
    }

private:
    int Measure(char16_t unit) const
    {
        SIZE size{};
        GetTextExtentPoint32W(FDC, &unit, 1, &size);
        return int(size.cx);
    }

    HDC FDC;
    int FTab;
    std::array<int, 256> FLatin = MakeUnmeasured();
    QHash<char16_t, int> FCache;
};

void WrapParagraph(TMeasure& measure, const QString& paragraph, int width, QStringList& lines)
{
    qsizetype start = 0;
    const qsizetype n = paragraph.size();
    if (n == 0) {
        lines.append(QString());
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
            if (next > width && i > start) {
                if (breakAt < 0)
                    breakAt = i;
                break;
            }
            x = next;
            ++i;
            if (c == u'\t')
                breakAt = i;
        }
        if (i >= n)
            breakAt = n;
        lines.append(paragraph.mid(start, breakAt - start));
        start = breakAt;
    }
}

} // namespace

int EditTabStop(HDC dc)
{
    static const char16_t Letters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE size{};
    GetTextExtentPoint32W(dc, Letters, 52, &size);
    int baseX = (int(size.cx) / 26 + 1) / 2;
    return std::max(1, baseX * 8);
}

QStringList EditWrapText(HDC dc, const QString& text, int width, int tabStop)
{
    QStringList lines;
    TMeasure measure(dc, tabStop);
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && text.at(end) != u'\r' && text.at(end) != u'\n')
            ++end;
        WrapParagraph(measure, text.mid(start, end - start), width, lines);
        if (end < n && text.at(end) == u'\r' && end + 1 < n && text.at(end + 1) == u'\n')
            ++end;
        start = end + 1;
    }
    return lines;
}
