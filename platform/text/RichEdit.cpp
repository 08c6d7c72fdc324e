// The rich-edit control's stand-in: rich text measured and drawn on device contexts.
#include "platform/text/RichEdit.h"

#include "platform/gdi/GdiDevice.h"
#include "platform/graphics/Metafile.h"
#include "platform/rtl/Streams.h"
#include "platform/text/RichTextFormat_p.h"
#include "platform/text/RtfReader.h"

#include <QHash>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <map>
#include <numeric>

namespace {

constexpr int TwipsPerInch = 1440;

// Rounds v * num / den to the nearest integer, halves away from zero: Scale(7, 1, 2) is 4 and
// Scale(-7, 1, 2) is -4. A zero den gives 0 instead of dividing.
long long Scale(long long v, long long num, long long den)
{
    if (den == 0)
        return 0;
    long long p = v * num;
    return p >= 0 ? (p + den / 2) / den : -((-p + den / 2) / den);
}

// Fonts realised on one device for one layout or render.
class TFontCache {
public:
    // Owns every font it creates and deletes them all when destroyed; std::map keeps each TFace at
    // one address as others are added, so pointers to faces stay valid while the cache lives.
    TFontCache(HDC dc, int ppiY) : FDC(dc), FPpiY(ppiY) {}
    ~TFontCache()
    {
        for (auto& [key, font] : FFonts)
            DeleteObject(font.Handle);
    }
    TFontCache(const TFontCache&) = delete;
    TFontCache& operator=(const TFontCache&) = delete;

    struct TFace {
        HFONT Handle = nullptr;
        int Ascent = 0;
        int Descent = 0;
        QHash<char16_t, int> Widths;
    };

    TFace& Face(const LOGFONTW& log)
    {
        // The key is the LOGFONTW's bytes, so two requests share a font only when every field,
        // face name included, is equal; MakeLogFont zero-fills the structure so unused name
        // characters match.
        QByteArray key(reinterpret_cast<const char*>(&log), sizeof log);
        auto found = FFonts.find(key);
        if (found != FFonts.end())
            return found->second;
        TFace& face = FFonts[key];
        face.Handle = CreateFontIndirectW(&log);
        // The font is selected only to read its metrics, and the previous object is put back so
        // the context's own font is unchanged.
        HGDIOBJ old = SelectObject(FDC, face.Handle);
        TEXTMETRICW tm{};
        GetTextMetricsW(FDC, &tm);
        face.Ascent = tm.tmAscent;
        face.Descent = tm.tmDescent;
        SelectObject(FDC, old);
        return face;
    }

    int Width(TFace& face, char16_t c)
    {
        // Widths are measured per face and per UTF-16 unit on first use, selecting the face only
        // for that measurement.
        auto found = face.Widths.constFind(c);
        if (found != face.Widths.constEnd())
            return *found;
        HGDIOBJ old = SelectObject(FDC, face.Handle);
        SIZE size{};
        char16_t unit = c;
        GetTextExtentPoint32W(FDC, &unit, 1, &size);
        SelectObject(FDC, old);
        face.Widths.insert(c, int(size.cx));
        return int(size.cx);
    }

    int PpiY() const { return FPpiY; }

private:
    HDC FDC;
    int FPpiY;
    std::map<QByteArray, TFace> FFonts;
};

// The values a character format falls back on when it sets no size, face or color of its own.
struct TDefaults {
    QString Face;
    int PitchAndFamily;
    int Charset;
    int HalfPoints;
    COLORREF Color;
};

LOGFONTW MakeLogFont(const QTextCharFormat& f, const TDefaults& d, int ppiY)
{
    LOGFONTW log{};
    // Half points: 24 is 12 points. Superscript and subscript take two thirds, at least 1, so 24
    // becomes 16.
    int halfPoints = f.hasProperty(RichText::HalfPoints) ? f.intProperty(RichText::HalfPoints) : d.HalfPoints;
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript
        || f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        halfPoints = std::max(1, halfPoints * 2 / 3);
    // 144 half points to the inch: 24 half points at 96 pixels per inch is 16 pixels. The negative
    // height asks GDI for a character height rather than a cell height, of at least 1 pixel.
    log.lfHeight = -LONG(std::max<long long>(1, Scale(halfPoints, ppiY, 144)));
    log.lfWeight = f.fontWeight() >= QFont::Bold ? FW_BOLD : FW_NORMAL;
    log.lfItalic = f.fontItalic() ? 1 : 0;
    log.lfUnderline = f.fontUnderline() ? 1 : 0;
    log.lfStrikeOut = f.fontStrikeOut() ? 1 : 0;
    // Charset and pitch come with the format's own face only, so a format without a face keeps the
    // default face with the default charset.
    bool own = f.hasProperty(RichText::Face) && !f.stringProperty(RichText::Face).isEmpty();
    QString face = own ? f.stringProperty(RichText::Face) : d.Face;
    log.lfCharSet = BYTE(own ? f.intProperty(RichText::Charset) : d.Charset);
    log.lfPitchAndFamily = BYTE(own ? f.intProperty(RichText::PitchAndFamily) : d.PitchAndFamily);
    // At most LF_FACESIZE - 1 characters, so the last element stays the zero that ends the name.
    face.truncate(LF_FACESIZE - 1);
    for (qsizetype i = 0; i < face.size(); ++i)
        log.lfFaceName[i] = face.at(i).unicode();
    return log;
}

// One laid-out character.
struct TItem {
    // The character's position in the document.
    int Pos = 0;
    char16_t Char = 0;
    QTextCharFormat Format;
    // Points into the TFontCache used for the layout; stays null for pictures.
    TFontCache::TFace* Face = nullptr;
    int X = 0; // from the rectangle's left, device pixels of the target
    int Width = 0;
    // For a picture, Ascent holds its whole height and Descent stays 0.
    int Ascent = 0;
    int Descent = 0;
    int Rise = 0; // baseline shift of superscript (up) and subscript (down)
    bool Picture = false;
    bool CellEnd = false;
};

struct TLine {
    std::vector<TItem> Items;
    // Top and Baseline count from the range's top once the line is placed; NextLine gives Baseline
    // from the line's own top.
    int Top = 0;
    int Height = 0;
    int Baseline = 0;
    int Extra = 0; // justification pixels spread over the spaces
    int Spaces = 0;
    bool ParagraphEnd = false;
};

struct TLayout {
    std::vector<TLine> Lines;
    // The first document position not laid out, where a following range starts.
    LONG Next = 0;
    int Bottom = 0; // device pixels from the rectangle's top
};

class TLayouter {
public:
    TLayouter(const QTextDocument& doc, const TDefaults& defaults, TFontCache& fonts, int ppiX, int ppiY)
        : FDoc(doc),
          FDefaults(defaults),
          FFonts(fonts),
          FPpiX(ppiX),
          FPpiY(ppiY)
    {
    }

    TLayout Run(LONG from, LONG to, int width, int height);

private:
    // Twips to pixels of the layout's target, rounded.
    int PxX(long long twips) const { return int(Scale(twips, FPpiX, TwipsPerInch)); }
    int PxY(long long twips) const { return int(Scale(twips, FPpiY, TwipsPerInch)); }
    TItem Make(int pos, char16_t c, const QTextCharFormat& format);
    int NextTab(const QTextBlockFormat& block, int x) const;
    // Breaks the line that starts at items[i] and moves i past it; has(k) tells whether
    // items[k] exists, making it first where items are made as the layout reaches them.
    template <class THas>
    TLine NextLine(std::vector<TItem>& items, THas has, size_t& i, bool firstLine, const QTextBlockFormat& bf,
        Qt::Alignment align, int firstLeft, int left, int right) const;

    class TBlockItems;

    // Places a table row's lines from top into result: each cell's lines stacked from
    // the row's top, the cells in the order of the text, the items made as the layout
    // reaches them. A line that would end below height stops the row: the row waits for
    // the next range, unless nothing is placed yet; then the row is split before that
    // line (at least one line is taken) and the rest starts the next range. Answers
    // whether the whole row was placed; rowHeight receives its height.
    bool PlaceRow(
        TBlockItems& source, const QTextBlockFormat& bf, int top, int height, TLayout& result, int& rowHeight) const;

    const QTextDocument& FDoc;
    const TDefaults& FDefaults;
    TFontCache& FFonts;
    int FPpiX, FPpiY;
    // The format whose face FFace holds, so Make skips the cache lookup while the format repeats.
    QTextCharFormat FFaceFormat;
    TFontCache::TFace* FFace = nullptr;
};

TItem TLayouter::Make(int pos, char16_t c, const QTextCharFormat& format)
{
    TItem item;
    item.Pos = pos;
    item.Char = c;
    item.Format = format;
    if (c == QChar::ObjectReplacementCharacter && format.isImageFormat()) {
        QTextImageFormat image = format.toImageFormat();
        item.Picture = true;
        // The picture's size, read as twips, turned into pixels, at least 1 by 1; it stands on the
        // baseline with no descent.
        item.Width = std::max(1, PxX(qRound(image.width())));
        item.Ascent = std::max(1, PxY(qRound(image.height())));
        return item;
    }
    // Characters come in runs of one format: its face is looked up once a run.
    if (!FFace || format != FFaceFormat) {
        FFace = &FFonts.Face(MakeLogFont(format, FDefaults, FPpiY));
        FFaceFormat = format;
    }
    item.Face = FFace;
    item.Ascent = item.Face->Ascent;
    item.Descent = item.Face->Descent;
    // Superscript rises by half the face's height and subscript sinks by a quarter: ascent 9 and
    // descent 3 give Rise 6 or -3.
    int rise = (item.Ascent + item.Descent) / 2;
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        item.Rise = rise;
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        item.Rise = -rise / 2;
    // Line ends, tabs and the soft hyphen take no width here; NextLine gives a tab its width once
    // its position is known.
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == u'\t' || c == u'\u00AD')
        item.Width = 0;
    else
        item.Width = FFonts.Width(*item.Face, c);
    return item;
}

int TLayouter::NextTab(const QTextBlockFormat& block, int x) const
{
    // The first stop in the block's list beyond x; past them, a grid of DefaultTabTwips, where an
    // x on a stop moves to the next one.
    for (const QTextOption::Tab& tab : block.tabPositions()) {
        int stop = PxX(qRound(tab.position));
        if (stop > x)
            return stop;
    }
    int step = std::max(1, PxX(RichText::DefaultTabTwips));
    return (x / step + 1) * step;
}

template <class THas>
TLine TLayouter::NextLine(std::vector<TItem>& items, THas has, size_t& i, bool firstLine, const QTextBlockFormat& bf,
    Qt::Alignment align, int firstLeft, int left, int right) const
{
    TLine line;
    int lineLeft = firstLine ? firstLeft : left;
    int x = lineLeft;
    // 0 means no opportunity yet, since any real one is at least j + 1.
    size_t breakAt = 0; // items taken when breaking at the last opportunity
    size_t j = i;
    bool ended = false;
    for (; has(j); ++j) {
        TItem& item = items[j];
        char16_t c = item.Char;
        // A paragraph or line separator belongs to the line it ends and always ends it.
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
            item.X = x;
            ++j;
            ended = true;
            break;
        }
        int next = c == u'\t' ? NextTab(bf, x) : x + item.Width;
        if (c == u'\t')
            item.Width = next - x;
        // A space never breaks the line, so trailing spaces run past right; j > i keeps at least
        // one item, so a word wider than the line is split between characters.
        if (c != u' ' && next > right && j > i) {
            if (breakAt == 0)
                breakAt = j;
            break;
        }
        item.X = x;
        x = next;
        // Breaking after a space or tab keeps it on this line.
        if (c == u' ' || c == u'\t')
            breakAt = j + 1;
    }
    // A separator or the end of the items takes everything scanned; a width break takes up to the
    // last opportunity.
    size_t end = ended || !has(j) ? j : breakAt;
    line.Items.assign(items.begin() + long(i), items.begin() + long(end));
    // A line separator ends the line but not the paragraph, so no bottom margin is added after it.
    line.ParagraphEnd = !line.Items.empty() && line.Items.back().Char == QChar::ParagraphSeparator;

    int ascent = 0, descent = 0;
    for (const TItem& item : line.Items) {
        // Superscript raises the line's ascent and subscript deepens its descent by their shift.
        ascent = std::max(ascent, item.Ascent + std::max(0, item.Rise));
        descent = std::max(descent, item.Descent + std::max(0, -item.Rise));
    }
    int natural = ascent + descent;
    int lineHeight = natural;
    switch (bf.lineHeightType()) {
    // Minimum and fixed heights come in twips; a proportional one is a percentage, so 150 turns a
    // natural 20 into 30.
    case QTextBlockFormat::MinimumHeight: lineHeight = std::max(natural, PxY(qRound(bf.lineHeight()))); break;
    case QTextBlockFormat::FixedHeight: lineHeight = PxY(qRound(bf.lineHeight())); break;
    case QTextBlockFormat::ProportionalHeight: lineHeight = int(Scale(natural, qRound(bf.lineHeight()), 100)); break;
    default: break;
    }
    line.Height = lineHeight;
    // The descent stays at the bottom, so height added by a minimum or proportional line height
    // goes above the text.
    line.Baseline = lineHeight - descent;

    // Horizontal placement of the line's visible part.
    int visible = lineLeft;
    // visible ends at the last item that is not a space or separator, so trailing spaces play no
    // part in alignment.
    for (const TItem& item : line.Items)
        if (item.Char != u' ' && item.Char != QChar::ParagraphSeparator && item.Char != QChar::LineSeparator)
            visible = item.X + item.Width;
    int slack = std::max(0, right - visible);
    int shift = 0;
    if (align & Qt::AlignHCenter)
        shift = slack / 2;
    else if (align & Qt::AlignRight)
        shift = slack;
    else if ((align & Qt::AlignJustify) && !line.ParagraphEnd && !ended && has(end)) {
        for (const TItem& item : line.Items)
            if (item.Char == u' ' && item.X + item.Width <= visible)
                ++line.Spaces;
        line.Extra = line.Spaces ? slack : 0;
    }
    int spaceIndex = 0;
    for (TItem& item : line.Items) {
        item.X += shift;
        if (line.Spaces) {
            // An item after k of the Spaces spaces moves by Extra * k / Spaces, rounded: Extra 10
            // over 3 spaces gives 3, 7 and 10, so each gap widens after its space.
            item.X += int(Scale(line.Extra, spaceIndex, line.Spaces));
            // Trailing spaces lie at or beyond visible + Extra after the shift, so they are not
            // counted, matching Spaces.
            if (item.Char == u' ' && item.X < visible + line.Extra)
                ++spaceIndex;
        }
    }
    i = end;
    return line;
}

// The characters of a block from the start of the range on, with their cells, made into
// items only as the layout reaches them: a range that fills its rectangle early costs
// what it shows, not the rest of its block.
class TLayouter::TBlockItems {
public:
    // FLast starts as the block's format, so the separator of a block with no fragment gets that
    // format.
    TBlockItems(TLayouter& owner, const QTextBlock& block, LONG from, LONG to, bool row)
        : FOwner(owner),
          FBlock(block),
          FIt(block.begin()),
          FFrom(from),
          FTo(to),
          FRow(row),
          FLast(block.charFormat())
    {
        Enter();
    }

    // Whether items[k] exists, making the items up to it.
    bool Has(size_t k)
    {
        while (Items.size() <= k && !FDone)
            Step();
        return k < Items.size();
    }

    std::vector<TItem> Items;
    std::vector<int> CellOf;

private:
    void Enter()
    {
        // At the block's end nothing is loaded, and Step turns to the separator.
        if (FIt.atEnd())
            return;
        const QTextFragment fragment = FIt.fragment();
        FText = fragment.text();
        FStart = fragment.position();
        FLast = fragment.charFormat();
        // Only in a table row do the tabs of a fragment marked CellEnd end cells.
        FCellEnds = FRow && FLast.boolProperty(RichText::CellEnd);
        // Cell ends before the range still count towards the cell of what follows.
        FIndex = FCellEnds ? 0 : std::clamp<qsizetype>(FFrom - FStart, 0, FText.size());
    }

    // Makes at most one item.
    void Step()
    {
        if (!FIt.atEnd()) {
            // A used-up fragment moves on to the next without making an item, which is why Has
            // loops.
            if (FIndex >= FText.size()) {
                ++FIt;
                Enter();
                return;
            }
            const int pos = FStart + int(FIndex);
            const char16_t c = FText.at(FIndex++).unicode();
            // The first character at or after to finishes the block, its separator included.
            if (pos >= FTo) {
                FDone = true;
                return;
            }
            const bool cellEnd = FCellEnds && c == u'\t';
            // Characters before the range make no item, but a cell end among them still moves
            // FCell.
            if (pos >= FFrom) {
                Items.push_back(FOwner.Make(pos, c, FLast));
                Items.back().CellEnd = cellEnd;
                CellOf.push_back(FCell);
            }
            if (cellEnd)
                ++FCell;
            return;
        }
        // The block's separator sits at its last position, since QTextBlock::length counts it; it
        // becomes an item only inside the range, with the last fragment's format.
        const int separator = FBlock.position() + FBlock.length() - 1;
        if (separator >= FFrom && separator < FTo) {
            Items.push_back(FOwner.Make(separator, QChar::ParagraphSeparator, FLast));
            CellOf.push_back(FCell);
        }
        FDone = true;
    }

    TLayouter& FOwner;
    QTextBlock FBlock;
    QTextBlock::iterator FIt;
    const LONG FFrom, FTo;
    const bool FRow;
    QTextCharFormat FLast;
    QString FText;
    int FStart = 0;
    qsizetype FIndex = 0;
    bool FCellEnds = false;
    int FCell = 0;
    bool FDone = false;
};

bool TLayouter::PlaceRow(
    TBlockItems& source, const QTextBlockFormat& bf, int top, int height, TLayout& result, int& rowHeight) const
{
    // Cell edges are right edges in twips; gap pads each cell on both sides.
    const QList<int> edges = bf.property(RichText::CellEdges).value<QList<int>>();
    const QList<int> aligns = bf.property(RichText::CellAligns).value<QList<int>>();
    const int gap = PxX(bf.intProperty(RichText::CellGap));
    int edge = PxX(bf.intProperty(RichText::RowLeft));
    std::vector<TLine> lines;
    rowHeight = 0;
    bool whole = true;
    size_t next = 0; // the first of source's items not yet taken into a cell
    for (int cell = 0; cell < int(edges.size()) && whole; ++cell) {
        // Text beyond the last defined cell stays in the last one.
        const bool last = cell == int(edges.size()) - 1;
        // A cell runs from the previous edge plus gap to its own edge minus gap; edges never move
        // left and right stays past left. RowLeft 0, gap 108 twips at 96 pixels per inch, edges
        // 1440 and 2880: cells span 7 to 89 and 103 to 185.
        const int left = std::max(0, edge + gap);
        edge = std::max(edge, PxX(edges[cell]));
        const int right = std::max(left + 1, edge - gap);
        std::vector<TItem> own;
        // Pulls source items into own while they belong to this cell, or to any later cell for the
        // last one; next is shared, so the following cell resumes at the first item this one left.
        // Cell-end tabs are consumed, not placed.
        auto has = [&](size_t k) {
            while (own.size() <= k && source.Has(next)) {
                const int of = source.CellOf[next];
                if (of != cell && !(last && of > cell))
                    break;
                const TItem& item = source.Items[next++];
                if (!item.CellEnd)
                    own.push_back(item);
            }
            return k < own.size();
        };
        const Qt::Alignment align
            = cell < int(aligns.size()) ? Qt::Alignment(aligns[cell]) : bf.alignment() & Qt::AlignHorizontal_Mask;
        int cellTop = 0;
        for (size_t i = 0; has(i);) {
            // Cell lines get no first-line indent.
            TLine line = NextLine(own, has, i, i == 0, bf, align & Qt::AlignHorizontal_Mask, left, left, right);
            // A line overflows only when something is already placed, so the range's first line
            // always goes in.
            if (top + cellTop + line.Height > height && !(result.Lines.empty() && lines.empty())) {
                // Lines of earlier blocks are placed: this row's lines are dropped and result.Next
                // still points before the row, so the next range starts with it.
                if (!result.Lines.empty())
                    return false;
                // The row opens the range, so it is split before this line; whole going false also
                // stops the later cells.
                result.Next = line.Items.front().Pos;
                whole = false;
                break;
            }
            line.Top = top + cellTop;
            line.Baseline += line.Top;
            cellTop += line.Height;
            lines.push_back(std::move(line));
        }
        rowHeight = std::max(rowHeight, cellTop);
    }
    for (TLine& line : lines) {
        // A split row sets Bottom here; Run sets it for a whole row.
        if (!whole) {
            result.Bottom = std::max(result.Bottom, line.Top + line.Height);
        }
        result.Lines.push_back(std::move(line));
    }
    return whole;
}

TLayout TLayouter::Run(LONG from, LONG to, int width, int height)
{
    TLayout result;
    // With no line laid out, the answer stays from.
    result.Next = from;
    int y = 0;
    QTextBlock block = FDoc.findBlock(from);
    while (block.isValid() && block.position() < to) {
        QTextBlockFormat bf = block.blockFormat();
        const bool row = !bf.property(RichText::CellEdges).value<QList<int>>().isEmpty();
        TBlockItems source(*this, block, from, to, row);
        std::vector<TItem>& items = source.Items;
        // A block begun in an earlier range gets neither its top margin nor its first-line indent
        // again.
        const bool blockStart = block.position() >= from;
        const int before = blockStart ? PxY(qRound(bf.topMargin())) : 0;
        const int after = PxY(qRound(bf.bottomMargin()));

        if (row) {
            // A row that fits is placed whole: its height is that of its highest cell.
            int rowHeight = 0;
            // When PlaceRow fails, result holds only what was placed before the row.
            if (!PlaceRow(source, bf, y + before, height, result, rowHeight))
                return result;
            y += before + rowHeight;
            // The bottom margin follows only the paragraph's end within the range, and only where
            // it still fits.
            if (!items.empty() && items.back().Char == QChar::ParagraphSeparator && y + after <= height)
                y += after;
            if (!items.empty())
                result.Next = items.back().Pos + 1;
            result.Bottom = y;
            block = block.next();
            continue;
        }

        const int left = PxX(qRound(bf.leftMargin()));
        const int right = width - PxX(qRound(bf.rightMargin()));
        const int firstLeft = left + (blockStart ? PxX(qRound(bf.textIndent())) : 0);
        const Qt::Alignment align = bf.alignment() & Qt::AlignHorizontal_Mask;
        auto has = [&source](size_t k) { return source.Has(k); };
        bool firstLine = true;
        // Items are made only as lines need them, so the loop ends with the range or the block,
        // whichever comes first.
        for (size_t i = 0; source.Has(i);) {
            TLine line = NextLine(items, has, i, firstLine, bf, align, firstLeft, left, right);
            const int space = firstLine ? before : 0;
            // The range's first line is placed even when taller than the rectangle, so each call
            // moves forward.
            if (!result.Lines.empty() && y + space + line.Height > height)
                return result;
            line.Top = y + space;
            line.Baseline += line.Top;
            y = line.Top + line.Height;
            if (line.ParagraphEnd && y + after <= height)
                y += after;
            result.Next = line.Items.back().Pos + 1;
            result.Bottom = y;
            result.Lines.push_back(std::move(line));
            firstLine = false;
        }
        block = block.next();
    }
    return result;
}

// Draws a picture of the document stretched into a logical rectangle of dc; a picture
// whose data could not be read leaves its place blank.
void DrawPicture(HDC dc, const QTextDocument& doc, const QTextImageFormat& format, const TRect& rect)
{
    const QUrl name(format.name());
    switch (format.intProperty(RichText::PictureKind)) {
    case RichText::RasterPicture: {
        QImage image = doc.resource(QTextDocument::ImageResource, name).value<QImage>();
        if (image.isNull())
            return;
        HBITMAP bitmap = GdiCreateBitmapFromImage(image);
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, bitmap);
        // COLORONCOLOR drops the rows and columns a shrink removes rather than blending them.
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, memory, 0, 0, image.width(),
            image.height(), SRCCOPY);
        // The old object is put back in the memory context before the context and the bitmap are
        // freed.
        SelectObject(memory, old);
        DeleteDC(memory);
        DeleteObject(bitmap);
        return;
    }
    case RichText::MetafilePicture: {
        TBytesStream stream(doc.resource(QTextDocument::UserResource, name).toByteArray());
        TMetafile metafile;
        metafile.LoadFromStream(stream);
        metafile.DrawOnDC(dc, rect);
        return;
    }
    default: return;
    }
}

// Draws laid-out lines on a device whose coordinates relate to the target's pixels by
// the ratio of their resolutions.
void Render(HDC dc, const QTextDocument& doc, const TDefaults& defaults, const TLayout& layout, POINT origin,
    int targetPpiX, int targetPpiY)
{
    int ppiX = GetDeviceCaps(dc, LOGPIXELSX), ppiY = GetDeviceCaps(dc, LOGPIXELSY);
    // Target pixels scale to dc's pixels by the ratio of resolutions, then move to origin: with a
    // target at 96 and dc at 600, x 96 becomes origin.x + 600.
    auto X = [&](int px) { return origin.x + int(Scale(px, ppiX, targetPpiX)); };
    auto Y = [&](int px) { return origin.y + int(Scale(px, ppiY, targetPpiY)); };
    // Fonts are made anew at dc's resolution, so glyphs fit the device while positions come from
    // the layout.
    TFontCache fonts(dc, ppiY);
    // RestoreDC at the end undoes the text alignment, background mode and text color set below.
    int savedState = SaveDC(dc);
    // With TA_BASELINE, the y given to ExtTextOutW is the baseline.
    SetTextAlign(dc, TA_LEFT | TA_BASELINE | TA_NOUPDATECP);
    SetBkMode(dc, TRANSPARENT);
    for (const TLine& line : layout.Lines) {
        size_t i = 0;
        while (i < line.Items.size()) {
            const TItem& first = line.Items[i];
            if (first.Picture) {
                int top = line.Baseline - first.Ascent;
                DrawPicture(dc, doc, first.Format.toImageFormat(),
                    TRect{X(first.X), Y(top), X(first.X + first.Width), Y(top + first.Ascent)});
                ++i;
                continue;
            }
            // A run: consecutive printable characters of one format.
            size_t j = i;
            std::u16string text;
            std::vector<INT> dx;
            while (j < line.Items.size() && !line.Items[j].Picture && line.Items[j].Format == first.Format) {
                const TItem& item = line.Items[j];
                char16_t c = item.Char;
                // Separators, tabs and soft hyphens are not drawn: skipped at a run's start, they
                // end a run reached later.
                if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == u'\t' || c == u'\u00AD') {
                    if (j == i) {
                        ++i;
                        ++j;
                        continue;
                    }
                    break;
                }
                text.push_back(c);
                int nextX = j + 1 < line.Items.size() ? line.Items[j + 1].X : item.X + item.Width;
                // Each advance is the distance to the next item's laid-out X, so tabs,
                // justification and the layout's widths are kept whatever dc's font measures.
                dx.push_back(INT(X(nextX) - X(item.X)));
                ++j;
            }
            if (!text.empty()) {
                const TItem& start = line.Items[i];
                if (start.Format.hasProperty(RichText::Highlight)) {
                    HBRUSH brush = CreateSolidBrush(COLORREF(start.Format.intProperty(RichText::Highlight)));
                    // The highlight spans the run's advances over the line's full height.
                    RECT r{X(start.X), Y(line.Top), X(start.X) + std::accumulate(dx.begin(), dx.end(), 0),
                        Y(line.Top + line.Height)};
                    FillRect(dc, &r, brush);
                    DeleteObject(brush);
                }
                TFontCache::TFace& face = fonts.Face(MakeLogFont(start.Format, defaults, ppiY));
                HGDIOBJ old = SelectObject(dc, face.Handle);
                SetTextColor(dc,
                    start.Format.hasProperty(RichText::Color) ? COLORREF(start.Format.intProperty(RichText::Color))
                                                              : defaults.Color);
                // Rise lifts superscript and lowers subscript from the baseline.
                ExtTextOutW(dc, X(start.X), Y(line.Baseline - start.Rise), 0, nullptr, text.data(), UINT(text.size()),
                    dx.data());
                SelectObject(dc, old);
            }
            // i reaches j also when the run skipped items and drew nothing.
            i = std::max(j, i);
        }
    }
    RestoreDC(dc, savedState);
}

} // namespace

TRichEditText::TRichEditText() : FDocument(std::make_unique<QTextDocument>()) {}

TRichEditText::~TRichEditText() = default;

void TRichEditText::LoadRtf(const QByteArray& data) { RtfReadDocument(data, *FDocument); }

void TRichEditText::Clear() { FDocument->clear(); }

int TRichEditText::GetTextLengthEx(const GETTEXTLENGTHEX& request) const
{
    // characterCount includes the last block's separator, which is not text: blocks "ab" and "c"
    // give 4, and 5 with GTL_USECRLF, each break between blocks counting as CR and LF.
    int length = FDocument->characterCount() - 1;
    if (request.flags & GTL_USECRLF)
        length += FDocument->blockCount() - 1;
    return length;
}

QString TRichEditText::Text() const
{
    QString text;
    for (QTextBlock block = FDocument->begin(); block.isValid(); block = block.next()) {
        if (block != FDocument->begin())
            text.append(u'\r');
        QString part = block.text();
        part.replace(QChar::LineSeparator, u'\v');
        text.append(part);
    }
    return text;
}

const QTextDocument& TRichEditText::Document() const { return *FDocument; }

void TRichEditText::SetDefaultCharFormat(
    const QString& face, int halfPoints, BYTE charset, BYTE pitchAndFamily, COLORREF color)
{
    FDefaultFace = face;
    // Sizes outside 1 to 3276 half points are clamped.
    FDefaultHalfPoints = std::clamp(halfPoints, 1, 3276);
    FDefaultCharset = charset;
    FDefaultPitchAndFamily = pitchAndFamily;
    FDefaultColor = color;
}

LONG TRichEditText::FormatRange(bool render, FORMATRANGE* range)
{
    if (!range)
        return 0;
    // Measured without GTL_USECRLF, so from and to are document positions, one per block break.
    int length = GetTextLengthEx({});
    LONG from = std::clamp<LONG>(range->chrg.cpMin, 0, length);
    // A negative cpMax means up to the end; otherwise to lies between from and the length.
    LONG to = range->chrg.cpMax < 0 ? length : std::clamp<LONG>(range->chrg.cpMax, from, length);
    HDC target = range->hdcTarget ? range->hdcTarget : range->hdc;
    // With nothing to lay out or no usable target, the rectangle gets no height and from is
    // answered.
    if (from >= to || !target || GetObjectType(target) == 0) {
        range->rc.bottom = range->rc.top;
        return from;
    }

    TDefaults defaults{FDefaultFace, FDefaultPitchAndFamily, FDefaultCharset, FDefaultHalfPoints, FDefaultColor};

    int ppiX = std::max(1, GetDeviceCaps(target, LOGPIXELSX));
    int ppiY = std::max(1, GetDeviceCaps(target, LOGPIXELSY));
    const RECT rc = range->rc;
    // rc is in twips; width and height become target pixels: 1440 twips at 96 pixels per inch is
    // 96.
    int width = int(Scale(rc.right - rc.left, ppiX, TwipsPerInch));
    int height = int(Scale(rc.bottom - rc.top, ppiY, TwipsPerInch));
    TLayout layout;
    {
        // The layout measures in device pixels, so the target's mapping is set to MM_TEXT with
        // zero origins and restored afterwards.
        int saved = SaveDC(target);
        SetMapMode(target, MM_TEXT);
        SetWindowOrgEx(target, 0, 0, nullptr);
        SetViewportOrgEx(target, 0, 0, nullptr);
        TFontCache fonts(target, ppiY);
        layout = TLayouter(*FDocument, defaults, fonts, ppiX, ppiY).Run(from, to, width, height);
        RestoreDC(target, saved);
    }
    // rc.bottom receives the height used, back in twips: 96 pixels at 96 per inch adds 1440.
    range->rc.bottom = rc.top + LONG(Scale(layout.Bottom, TwipsPerInch, ppiY));
    if (render && range->hdc) {
        int renderX = std::max(1, GetDeviceCaps(range->hdc, LOGPIXELSX));
        int renderY = std::max(1, GetDeviceCaps(range->hdc, LOGPIXELSY));
        // rc's corner is converted at the rendering device's resolution; Render scales layout
        // pixels to it from the target's resolution.
        POINT origin{LONG(Scale(rc.left, renderX, TwipsPerInch)), LONG(Scale(rc.top, renderY, TwipsPerInch))};
        Render(range->hdc, *FDocument, defaults, layout, origin, ppiX, ppiY);
    }
    // The position after the last character laid out, for the next call's cpMin.
    return layout.Next;
}
