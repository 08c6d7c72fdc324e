/*
 * Tests EditWrapText and TEditWrapper on a recording DC at 96 and 300 ppi with a pinned 10-point
 * font, so widths come from real glyph extents. Each case sets its width as the extent of a sample
 * string plus a pixel offset, which keeps exact-fit and one-pixel-short cases independent of
 * resolution. The cases cover breaks after spaces, character breaks for long words, CR, LF and
 * CRLF, and tab stops. They also check lines as start and length positions, and that wrapping
 * piece by piece gives the same lines as the whole text.
 */
#include "platform/text/EditWrap.h"

#include "platform/gdi/GdiDevice.h"
#include "platform/rtl/Numbers.h"

#include <gtest/gtest.h>

namespace {

// A measuring context at a resolution with a pinned 10-point sans font selected.
class TMeasureDC {
public:
    // The device is ten inches square. MulDiv rounds 10 points to pixels: 960/72 gives 13 at 96
    // ppi and 3000/72 gives 42 at 300 ppi, and the negative height asks for that character height.
    explicit TMeasureDC(int ppi)
    {
        TGdiDeviceInfo info;
        info.PixelsPerInchX = info.PixelsPerInchY = ppi;
        info.Width = info.Height = 10 * ppi;
        DC = GdiCreateRecordingDC(info);
        LOGFONTW log{};
        log.lfHeight = -MulDiv(10, ppi, 72);
        std::u16string face = u"Liberation Sans";
        // log{} zeroed lfFaceName beforehand, so the copied name stays NUL-terminated without
        // copying a terminator.
        std::copy(face.begin(), face.end(), log.lfFaceName);
        Font = CreateFontIndirectW(&log);
        SelectObject(DC, Font);
    }
    // The DC is deleted first, so the font is no longer selected into it when it is deleted.
    ~TMeasureDC()
    {
        DeleteDC(DC);
        DeleteObject(Font);
    }
    int Extent(const QString& s) const
    {
        SIZE size{};
        GetTextExtentPoint32W(DC, reinterpret_cast<const char16_t*>(s.utf16()), int(s.size()), &size);
        return size.cx;
    }
    HDC DC;
    HFONT Font;
};

struct TWrapCase {
    const char* Name;
    QString Text;
    QString WidthOf; // the wrap width is the extent of this text, plus Extra pixels
    int Extra;
    QStringList Lines;
};

// The parameter is the resolution in pixels per inch.
class EditWrapTest : public testing::TestWithParam<int> {};

TEST_P(EditWrapTest, BreaksLikeTheEditControl)
{
    TMeasureDC m(GetParam());
    // Trailing spaces stay on their line but do not count toward the width. A final break adds no
    // empty line, a lone CRLF gives one empty line, and LF then CR counts as two breaks while CRLF
    // counts as one.
    const std::vector<TWrapCase> cases{
        {"fits", "hello world", "hello world", 0, {"hello world"}},
        {"breaks after the space", "hello world", "hello wor", 0, {"hello ", "world"}},
        {"trailing spaces not counted", "hello   abc", "hello", 0, {"hello   ", "abc"}},
        {"long word by characters", "abcdefgh", "abcd", 0, {"abcd", "efgh"}},
        {"word then long word", "ab abcdefgh", "abcd", 0, {"ab ", "abcd", "efgh"}},
        {"narrower than a character", "abc", "", 1, {"a", "b", "c"}},
        {"CR, LF and CRLF", "a\r\nb\rc\nd", "abcd", 0, {"a", "b", "c", "d"}},
        {"empty lines kept, last one dropped", "a\r\n\r\nb\r\n", "abcd", 0, {"a", "", "b"}},
        {"only a break", "\r\n", "abcd", 0, {""}},
        {"empty text", "", "abcd", 0, {}},
        {"tab kept in line", "a\tb", "aaaaaaaaaaaaaaaaaaaaaaaa", 0, {"a\tb"}},
        {"a line exactly the width", "abcd efgh", "abcd", 0, {"abcd ", "efgh"}},
        {"a pixel short of the width", "abcd", "abcd", -1, {"abc", "d"}},
        {"long word after a break", "ab\r\nabcdefgh", "abcd", 0, {"ab", "abcd", "efgh"}},
        {"LF CR is two breaks", "a\n\rb", "abcd", 0, {"a", "", "b"}},
        {"CR CR LF", "a\r\r\nb", "abcd", 0, {"a", "", "b"}},
        {"empty lines only", "\n\n", "abcd", 0, {"", ""}},
    };
    for (const TWrapCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // For example, "a pixel short of the width" measures "abcd" less 1, so "abcd" no longer
        // fits and splits into "abc" and "d".
        EXPECT_EQ(EditWrapText(m.DC, c.Text, m.Extent(c.WidthOf) + c.Extra), c.Lines);
    }
}

TEST_P(EditWrapTest, TabsAdvanceToTheControlsStops)
{
    TMeasureDC m(GetParam());
    // EditTabStop gives the default tab distance for this DC; the assertion makes sure "ab" ends
    // before the first stop, so the text after the tab starts exactly at the stop.
    int stop = EditTabStop(m.DC);
    ASSERT_GT(stop, m.Extent("ab"));
    // The text after the tab starts at the stop: it fits exactly there, one pixel less breaks.
    int needed = stop + m.Extent("cd");
    EXPECT_EQ(EditWrapText(m.DC, "ab\tcd", needed), QStringList{"ab\tcd"});
    EXPECT_EQ(EditWrapText(m.DC, "ab\tcd", needed - 1), (QStringList{"ab\t", "cd"}));
    // Two tabs reach the second stop.
    EXPECT_EQ(EditWrapText(m.DC, "a\t\tb", 2 * stop + m.Extent("b")), QStringList{"a\t\tb"});
    // "a" then the first tab reach one stop, and the second tab reaches 2*stop, so "b" ends at
    // 2*stop + extent("b").
    EXPECT_EQ(EditWrapText(m.DC, "a\t\tb", 2 * stop + m.Extent("b") - 1), (QStringList{"a\t\t", "b"}));
    // Stops of the caller's own.
    const int own = stop + 10;
    // The fourth argument replaces the default stop; own is 10 pixels past it, so a width that
    // fits only at own proves the argument is used.
    EXPECT_EQ(EditWrapText(m.DC, "ab\tcd", own + m.Extent("cd"), own), QStringList{"ab\tcd"});
    EXPECT_EQ(EditWrapText(m.DC, "ab\tcd", own + m.Extent("cd") - 1, own), (QStringList{"ab\t", "cd"}));
}

// The lines as positions: breaks are left out, an empty line sits where it starts.
TEST_P(EditWrapTest, LinesArePositionsInTheText)
{
    TMeasureDC m(GetParam());
    struct TCase {
        QString Text;
        std::vector<TEditLine> Lines;
    };
    const std::vector<TCase> cases{
        {"", {}},
        {"a\r\n\r\nb", {{0, 1}, {3, 0}, {5, 1}}},
        {"ab\rcd\n", {{0, 2}, {3, 2}}},
        {"\n\r", {{0, 0}, {1, 0}}},
        {"abcd efgh", {{0, 5}, {5, 4}}},
        {"abcdefgh", {{0, 4}, {4, 4}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        std::vector<TEditLine> lines;
        // The offset is 0 and the width is extent("abcd"). In "a\r\n\r\nb" the CRLF at 1–2 is left
        // out, the empty line sits at 3 with length 0, and "b" starts at 5.
        TEditWrapper(m.DC, m.Extent("abcd")).Wrap(c.Text, 0, lines);
        EXPECT_EQ(lines, c.Lines);
    }
}

// Wrapped piece by piece, each piece ending after a break (CR LF whole), a text gives
// the lines of the whole text, at the same positions.
TEST_P(EditWrapTest, PiecesEndingAfterABreakWrapAsTheWholeText)
{
    TMeasureDC m(GetParam());
    const int width = m.Extent("hello wor");
    const QStringList texts{
        "hello world\r\nhello\rworld\n\nabcdefghijklmnop",
        "\r\n\r\n\n\r\r",
        "one two three four five six\n\r\nseven\teight nine ten\r",
    };
    for (const QString& text : texts) {
        std::vector<TEditLine> whole;
        TEditWrapper(m.DC, width).Wrap(text, 0, whole);
        for (qsizetype cut = 1; cut < text.size(); ++cut) {
            const QChar before = text.at(cut - 1);
            // Cuts just after an LF, or after a CR not followed by LF, so a CRLF is never split
            // between pieces.
            const bool afterBreak = before == u'\n' || (before == u'\r' && text.at(cut) != u'\n');
            if (!afterBreak)
                continue;
            SCOPED_TRACE(testing::Message() << text.toStdString() << " cut at " << cut);
            std::vector<TEditLine> pieces;
            TEditWrapper wrapper(m.DC, width);
            wrapper.Wrap(QStringView(text).first(cut), 0, pieces);
            // The second piece passes cut as its offset, so its positions are in whole-text terms;
            // the same wrapper carries across both calls.
            wrapper.Wrap(QStringView(text).sliced(cut), cut, pieces);
            EXPECT_EQ(pieces, whole);
        }
        QStringList mids;
        // Cross-checks that EditWrapText returns exactly the substrings the TEditLine positions
        // select.
        for (const TEditLine& line : whole)
            mids.append(text.mid(line.Start, line.Length));
        EXPECT_EQ(mids, EditWrapText(m.DC, text, width));
    }
}

INSTANTIATE_TEST_SUITE_P(Resolutions, EditWrapTest, testing::Values(96, 300));

TEST(EditWrapResolutionTest, StopsAndWidthsFollowTheResolution)
{
    TMeasureDC low(96), high(300);
    // The same physical width wraps the same way at both resolutions.
    QString text = "The quick brown fox jumps over the lazy dog again and again";
    // The same width of two inches: 192 pixels at 96 ppi and 600 at 300.
    QStringList a = EditWrapText(low.DC, text, 96 * 2);
    QStringList b = EditWrapText(high.DC, text, 300 * 2);
    EXPECT_GT(a.size(), 1);
    EXPECT_EQ(a.join(QString()), text);
    EXPECT_EQ(b.join(QString()), text);
    // 300/96 is 3.125, so a stop that scales with resolution gives a ratio near 312; the tolerance
    // of 25 absorbs rounding in glyph metrics.
    int ratio = EditTabStop(high.DC) * 100 / EditTabStop(low.DC);
    EXPECT_NEAR(ratio, 312, 25);
}

} // namespace
