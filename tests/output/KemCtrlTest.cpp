/*
 * Checks the Code 39 and Interleaved 2 of 5 bar code classes by drawing them into a recording
 * device context and comparing the filled rectangles with rectangles laid out independently from
 * the published patterns. TBarDC makes the context and reads back every FillRect as a TBar. Lay
 * and Expected39 turn the n/w pattern strings into expected rectangles, so each test compares
 * positions rather than pixels. BarCodeLength is checked against the same element arithmetic,
 * including conversion from thousandths of an inch and the clamp at INT_MAX for codes too long for
 * int coordinates.
 */
#include "output/KemCtrl.h"

#include "platform/gdi/GdiDevice.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <vector>

namespace {

// Code 39 and Interleaved 2 of 5 as published: n narrow, w wide, elements in
// drawing order (bar, space, bar, ...).
const std::map<QChar, const char*> Code39
    = {{'0', "nnnwwnwnn"}, {'1', "wnnwnnnnw"}, {'2', "nnwwnnnnw"}, {'3', "wnwwnnnnn"}, {'4', "nnnwwnnnw"},
        {'5', "wnnwwnnnn"}, {'6', "nnwwwnnnn"}, {'7', "nnnwnnwnw"}, {'8', "wnnwnnwnn"}, {'9', "nnwwnnwnn"},
        {'A', "wnnnnwnnw"}, {'B', "nnwnnwnnw"}, {'C', "wnwnnwnnn"}, {'D', "nnnnwwnnw"}, {'E', "wnnnwwnnn"},
        {'F', "nnwnwwnnn"}, {'G', "nnnnnwwnw"}, {'H', "wnnnnwwnn"}, {'I', "nnwnnwwnn"}, {'J', "nnnnwwwnn"},
        {'K', "wnnnnnnww"}, {'L', "nnwnnnnww"}, {'M', "wnwnnnnwn"}, {'N', "nnnnwnnww"}, {'O', "wnnnwnnwn"},
        {'P', "nnwnwnnwn"}, {'Q', "nnnnnnwww"}, {'R', "wnnnnnwwn"}, {'S', "nnwnnnwwn"}, {'T', "nnnnwnwwn"},
        {'U', "wwnnnnnnw"}, {'V', "nwwnnnnnw"}, {'W', "wwwnnnnnn"}, {'X', "nwnnwnnnw"}, {'Y', "wwnnwnnnn"},
        {'Z', "nwwnwnnnn"}, {'-', "nwnnnnwnw"}, {'.', "wwnnnnwnn"}, {' ', "nwwnnnwnn"}, {'*', "nwnnwnwnn"},
        {'$', "nwnwnwnnn"}, {'/', "nwnwnnnwn"}, {'+', "nwnnnwnwn"}, {'%', "nnnwnwnwn"}};
// Indexed by digit; each five-element pattern serves as bar widths for the first digit of a pair
// and as space widths for the second.
const char* const Code25[10]
    = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw", "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};

// A filled rectangle in device pixels, compared field by field through the defaulted equality.
struct TBar {
    int Left, Top, Right, Bottom;
    bool operator==(const TBar&) const = default;
};

// Lets gtest print bars readably in failure messages.
std::ostream& operator<<(std::ostream& out, const TBar& b)
{
    return out << '(' << b.Left << ',' << b.Top << ',' << b.Right << ',' << b.Bottom << ')';
}

// Lays out elements (n/w, alternating bar and space from a bar) horizontally from x.
void Lay(std::vector<TBar>& bars, int& x, const QString& elements, int narrow, int wide, int y, int height,
    bool firstIsBar = true)
{
    // Only bars become rectangles and spaces merely advance x, so a pattern that starts with a
    // space needs firstIsBar set to false.
    bool bar = firstIsBar;
    for (QChar e : elements) {
        // Any character other than 'w' counts as narrow.
        const int w = e == QLatin1Char('w') ? wide : narrow;
        if (bar)
            bars.push_back({x, y, x + w, y + height});
        // x belongs to the caller, so consecutive calls continue where the last one ended.
        x += w;
        bar = !bar;
    }
}

class TBarDC {
public:
    explicit TBarDC(int dpi = 96)
    {
        TGdiDeviceInfo info;
        // Both axes get the same resolution here; the uneven case later builds its own context.
        info.PixelsPerInchX = info.PixelsPerInchY = dpi;
        info.Width = info.Height = 5000;
        DC = GdiCreateRecordingDC(info);
        // Colour 0 is black; the brush is released before the context in the destructor.
        Brush = CreateSolidBrush(0);
    }
    ~TBarDC()
    {
        DeleteObject(Brush);
        DeleteDC(DC);
    }
    std::vector<TBar> Bars() const
    {
        // Only FillRect calls count: the pattern takes the first four integers of the recorded
        // rectangle, negatives allowed, and ignores the rest of the call text.
        static const QRegularExpression fill(QStringLiteral("^FillRect\\(\\[(-?\\d+),(-?\\d+),(-?\\d+),(-?\\d+)"));
        std::vector<TBar> bars;
        // Calls come back in recorded order, so the vector's order is the drawing order.
        for (const QString& call : GdiRecordedCalls(DC)) {
            const auto m = fill.match(call);
            if (m.hasMatch())
                bars.push_back(
                    {m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt()});
        }
        return bars;
    }
    HDC DC;
    HBRUSH Brush;
};

// Start and stop '*' wrap the text, and a narrow gap follows every character, the stop included.
// For "A" at 1 and 3 pixels this gives three characters of 16 pixels each, 48 in all.
std::vector<TBar> Expected39(const QString& text, int x, int y, int narrow, int wide, int height)
{
    std::vector<TBar> bars;
    for (QChar c : QLatin1Char('*') + text + QLatin1Char('*')) {
        Lay(bars, x, QString::fromLatin1(Code39.at(c)), narrow, wide, y, height);
        x += narrow;
    }
    return bars;
}

} // namespace

TEST(KemBarCode, DefaultsAreOneAndThreePixelsHorizontal)
{
    TKem3of9BarCode code;
    EXPECT_EQ(code.NarrowWidth(), 1);
    EXPECT_EQ(code.WideWidth(), 3);
    EXPECT_FALSE(code.Vertical());
    EXPECT_EQ(code.Height(), 0);
    EXPECT_EQ(code.Width(), 0);
    EXPECT_FALSE(code.WidthInInches_1000());
}

TEST(KemBarCode, Code39TablesMatchThePublishedPatterns)
{
    // Ten digits, 26 letters and eight symbols.
    ASSERT_EQ(Bar3of9Char.size(), 44);
    for (int i = 0; i < 44; ++i) {
        // Bar3of9Char and Bar3of9Code share one order, so i links a character to its byte.
        const QString pattern = QString::fromLatin1(Code39.at(Bar3of9Char.at(i)));
        int byte = 0;
        // Packs the first eight elements with wide as 1, first element in the top bit; the ninth
        // element is not in the byte. For '1', wnnwnnnn gives 10010000, the 0x90 checked below.
        for (int e = 0; e < 8; ++e)
            byte = byte << 1 | (pattern.at(e) == QLatin1Char('w') ? 1 : 0);
        EXPECT_EQ(Bar3of9Code[i], byte) << Bar3of9Char.at(i).toLatin1();
    }
    EXPECT_EQ(Bar3of9Code[Bar3of9Char.indexOf(QLatin1Char('1'))], 0x90);
    EXPECT_EQ(Bar3of9Code[Bar3of9Char.indexOf(QLatin1Char('*'))], 0x4A);
    // The byte for 0 holds nnwwn in its top five bits: 00110 followed by three zero bits.
    EXPECT_EQ(Bar2of5Code[0], 0x30);
}

TEST(KemBarCode, Code39DrawsEveryCharacterBetweenStartAndStop)
{
    struct Case {
        const char* Text;
        const char* Drawn; // characters drawn between the start and stop characters
    };
    const Case cases[] = {
        {"ab", "AB"},                             // lower case takes the upper-case pattern
        {"AB", "AB"}, {"5%", "5%"},               // the percent sign has its own pattern
        {"A#B", "AB"},                            // characters outside the table are skipped with no gap
        {"- .$/+", "- .$/+"}, {"a\u00DFb", "AB"}, // no full case mapping: "ß" has no upper-case letter of its own
        {"\uFB01x", "X"},                         // nor does the ligature "ﬁ"
    };
    for (const Case& c : cases) {
        // A fresh context per case keeps recorded calls from piling up across cases.
        TBarDC dc;
        TKem3of9BarCode code;
        code.SetHeight(50);
        code.PrintDC(dc.DC, dc.Brush, 10, 20, QString::fromUtf8(c.Text));
        // The default widths of 1 and 3 pixels and the same origin (10, 20).
        EXPECT_EQ(dc.Bars(), Expected39(QString::fromLatin1(c.Drawn), 10, 20, 1, 3, 50)) << c.Text;
    }
}

TEST(KemBarCode, Code39OfAbIsFourCharactersOfSixteenPixels)
{
    TBarDC dc;
    TKem3of9BarCode code;
    code.SetHeight(5);
    code.PrintDC(dc.DC, dc.Brush, 0, 0, QStringLiteral("ab"));
    const std::vector<TBar> bars = dc.Bars();
    // *AB* is four characters of five bars each.
    ASSERT_EQ(bars.size(), 20u);
    // The trailing gap of the stop character is a space: the last bar ends one pixel early.
    EXPECT_EQ(bars.back().Right, 4 * 16 - 1);
    // Each character is 3 wide, 6 narrow and a 1-pixel gap, 16 pixels; four characters make 64.
    EXPECT_EQ(code.BarCodeLength(dc.DC, QStringLiteral("ab")), 64);
}

TEST(KemBarCode, Code39Lengths)
{
    TBarDC dc;
    TKem3of9BarCode code;
    // *ABC* is five characters of 16 pixels.
    EXPECT_EQ(code.BarCodeLength(dc.DC, QStringLiteral("ABC")), 80);
    EXPECT_EQ(code.BarCodeLength(dc.DC, QStringLiteral("A#")), 64) << "skipped characters still count";
    // Start and stop alone: 2 × 16.
    EXPECT_EQ(code.BarCodeLength(dc.DC, QString()), 32);
    code.SetNarrowWidth(2);
    code.SetWideWidth(5);
    // Per character 3 × 5 + 6 × 2 + 2 for the gap is 29; five characters.
    EXPECT_EQ(code.BarCodeLength(dc.DC, QStringLiteral("ABC")), 5 * 29);
}

TEST(KemBarCode, EmptyTextDrawsNothing)
{
    TBarDC dc;
    TKem3of9BarCode code39;
    TKem2of5BarCode code25;
    code39.PrintDC(dc.DC, dc.Brush, 0, 0, QString());
    code25.PrintDC(dc.DC, dc.Brush, 0, 0, QString());
    // Both classes drew into one context and neither recorded a FillRect.
    EXPECT_TRUE(dc.Bars().empty());
}

TEST(KemBarCode, Interleaved2of5PadsOddTextAndRefusesNonDigits)
{
    struct Case {
        const char* Text;
        const char* Digits; // nullptr: nothing drawn
    };
    // Odd-length text gets a leading zero; any non-digit, a space included, suppresses the whole
    // code.
    const Case cases[] = {{"123", "0123"}, {"0123", "0123"}, {"90", "90"}, {"12A", nullptr}, {"1 2", nullptr}};
    for (const Case& c : cases) {
        TBarDC dc;
        TKem2of5BarCode code;
        code.SetHeight(7);
        code.PrintDC(dc.DC, dc.Brush, 3, 4, QString::fromLatin1(c.Text));
        std::vector<TBar> expected;
        if (c.Digits) {
            int x = 3;
            // The start pattern is four narrow elements beginning with a bar.
            Lay(expected, x, QStringLiteral("nnnn"), 1, 3, 4, 7);
            const QByteArray digits(c.Digits);
            for (int i = 0; i < digits.size(); i += 2) {
                // The first digit of a pair gives the five bar widths and the second the five
                // space widths, laid alternately.
                const char* bars = Code25[digits[i] - '0'];
                const char* spaces = Code25[digits[i + 1] - '0'];
                for (int e = 0; e < 5; ++e)
                    Lay(expected, x, QString(QLatin1Char(bars[e])) + QLatin1Char(spaces[e]), 1, 3, 4, 7);
            }
            // The stop pattern is a wide bar, a narrow space and a narrow bar.
            Lay(expected, x, QStringLiteral("wnn"), 1, 3, 4, 7);
        }
        EXPECT_EQ(dc.Bars(), expected) << c.Text;
    }
}

TEST(KemBarCode, Interleaved2of5Lengths)
{
    TBarDC dc;
    TKem2of5BarCode code;
    // wide + 6 narrow + digits rounded up to even x (2 wide + 3 narrow)
    EXPECT_EQ(code.BarCodeLength(dc.DC, QStringLiteral("123")), 3 + 6 + 4 * 9);
    EXPECT_EQ(code.BarCodeLength(dc.DC, QStringLiteral("12")), 3 + 6 + 2 * 9);
    EXPECT_EQ(code.BarCodeLength(dc.DC, QStringLiteral("1A")), 3 + 6 + 2 * 9) << "digits are not tested";
    TKem2of5BarCode drawn;
    drawn.SetHeight(1);
    drawn.PrintDC(dc.DC, dc.Brush, 0, 0, QStringLiteral("1234"));
    // The stop pattern ends in a narrow bar, so the last bar ends at the code's length.
    EXPECT_EQ(dc.Bars().back().Right, drawn.BarCodeLength(dc.DC, QStringLiteral("1234")));
}

TEST(KemBarCode, ThousandthsOfAnInchFollowTheResolutionAlongTheCode)
{
    TBarDC dc(600);
    TKem3of9BarCode code;
    code.SetWidthInInches_1000(true);
    code.SetNarrowWidth(10);
    code.SetWideWidth(25);
    code.SetHeight(3);
    // 10 thousandths at 600 dpi: 6 pixels; 25: 15 pixels.
    EXPECT_EQ(code.BarCodeLength(dc.DC, QStringLiteral("A")), 3 * (3 * 15 + 7 * 6));
    code.PrintDC(dc.DC, dc.Brush, 0, 0, QStringLiteral("A"));
    EXPECT_EQ(dc.Bars(), Expected39(QStringLiteral("A"), 0, 0, 6, 15, 3));

    TGdiDeviceInfo info;
    info.PixelsPerInchX = 300;
    info.PixelsPerInchY = 1200;
    HDC uneven = GdiCreateRecordingDC(info);
    code.SetVertical(false);
    // Horizontal codes convert along X: at 300 dpi, 10 thousandths give 3 pixels and 25 give 7.5,
    // taken as 8. Empty text is start and stop only.
    EXPECT_EQ(code.BarCodeLength(uneven, QString()), 2 * (3 * 8 + 7 * 3));
    code.SetVertical(true);
    // Vertical codes convert along Y: 1200 dpi gives 12 and 30 pixels.
    EXPECT_EQ(code.BarCodeLength(uneven, QString()), 2 * (3 * 30 + 7 * 12));
    DeleteDC(uneven);
}

TEST(KemBarCode, VerticalCodesStackBarsDownwards)
{
    TBarDC dc;
    TKem2of5BarCode code;
    code.SetVertical(true);
    code.SetWidth(40);
    code.SetHeight(999); // not used by a vertical code
    // Bars span x from 5 to 5 + 40 and stack from y = 100 downward.
    code.PrintDC(dc.DC, dc.Brush, 5, 100, QStringLiteral("00"));
    std::vector<TBar> expected;
    // Start: bar, space, bar, space; "00" interleaves two copies of nnwwn; stop wnn.
    int pos = 100;
    bool bar = true;
    // The default widths of 1 and 3 pixels; each bar is 40 wide and as tall as its element.
    for (QChar e : QStringLiteral("nnnnnnnnwwwwnnwnn")) {
        const int w = e == QLatin1Char('w') ? 3 : 1;
        if (bar)
            expected.push_back({5, pos, 45, pos + w});
        pos += w;
        bar = !bar;
    }
    EXPECT_EQ(dc.Bars(), expected);
}

// Wide elements from a page file or a form: a code longer than the coordinate range
// measures as the whole range, and its bars stop at the range's end instead of wrapping.
TEST(KemBarCode, CodesPastTheEndOfTheCoordinatesStopThere)
{
    struct Case {
        const char* Name;
        bool Code39;
        bool Vertical;
    };
    const Case cases[] = {{"3 of 9", true, false}, {"3 of 9 vertical", true, true}, {"2 of 5", false, false},
        {"2 of 5 vertical", false, true}};
    // 16000 characters at 32767 pixels per element far exceed INT_MAX in either class.
    const QString text(16000, QLatin1Char('8'));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TBarDC dc;
        std::unique_ptr<TKemBarCode> code;
        if (c.Code39)
            code = std::make_unique<TKem3of9BarCode>();
        else
            code = std::make_unique<TKem2of5BarCode>();
        code->SetNarrowWidth(32767);
        code->SetWideWidth(32767);
        code->SetVertical(c.Vertical);
        code->SetWidth(5);
        code->SetHeight(5);
        // The length saturates instead of overflowing.
        EXPECT_EQ(code->BarCodeLength(dc.DC, text), INT_MAX);
        code->PrintDC(dc.DC, dc.Brush, 0, 0, text);
        const std::vector<TBar> bars = dc.Bars();
        ASSERT_FALSE(bars.empty());
        // A bar that starts before the previous one would show a wrap; each bar must also have a
        // non-negative extent.
        int previous = 0;
        for (const TBar& bar : bars) {
            const int start = c.Vertical ? bar.Top : bar.Left;
            const int end = c.Vertical ? bar.Bottom : bar.Right;
            EXPECT_GE(start, previous);
            EXPECT_GE(end, start);
            previous = start;
        }
        // The last bar is clamped to end exactly at INT_MAX.
        EXPECT_EQ(c.Vertical ? bars.back().Bottom : bars.back().Right, INT_MAX);
    }
}
