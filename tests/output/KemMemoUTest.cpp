/*
 * Tests TKemMemo, which reads text from a stream (UTF-16 after a mark, UTF-8, or ANSI), wraps it
 * into lines for its width, font and resolution, and keeps paragraph ends for justification. It
 * then prints its lines with tab parts onto a TKemCanvas. The fixture sets a 10-point Liberation
 * Sans font, 96 ppi and a width of 200 before each test. Load replaces the stream, and Lines runs
 * UpdateMemo before reading MemoStrings. Results are compared with a reference layout from
 * EditWrapText, with the parts rebuilt from recorded device calls by DrawnParts, or with the ink
 * on an image device.
 */
#include "output/KemMemoU.h"

#include "output/KemOut.h"
#include "platform/gdi/GdiDevice.h"
#include "platform/rtl/Encodings.h"
#include "platform/rtl/Numbers.h"
#include "platform/text/EditWrap.h"
#include "tests/support/ImageDC.h"

#include <algorithm>
#include <functional>

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// One text part as it reached the device: where its output started and its text. The
// justification primitive draws character by character from the current position,
// moving on after spaces; plain text output draws at its own point. Align is the
// device's alignment while the part was drawn.
struct TDrawnPart {
    int X = 0;
    int Y = 0;
    QString Text;
    UINT Align = TA_LEFT;
};

// Rebuilds text parts from recorded call strings. With TA_UPDATECP each character is its own
// TextOutW at the current position, and a MoveToEx that follows a space is taken as justification
// spacing and ignored. A new part starts only when a MoveToEx put the position somewhere other
// than the last part's start, so the words of a spread line stay one part.
std::vector<TDrawnPart> DrawnParts(const QStringList& calls)
{
    static const QRegularExpression align(QStringLiteral("^SetTextAlign\\((\\d+)\\)$"));
    static const QRegularExpression move(QStringLiteral("^MoveToEx\\((-?\\d+),(-?\\d+)\\)$"));
    static const QRegularExpression text(QStringLiteral("^TextOutW\\((-?\\d+),(-?\\d+),\"(.*)\"\\)$"));
    std::vector<TDrawnPart> parts;
    UINT flags = TA_LEFT;
    UINT partAlign = TA_LEFT;
    TPoint position{};
    bool afterSpace = false;
    for (const QString& call : calls) {
        if (auto m = align.match(call); m.hasMatch()) {
            flags = m.captured(1).toUInt();
            // partAlign keeps the last alignment set without TA_UPDATECP; update-mode parts report
            // it as their Align.
            if (!(flags & TA_UPDATECP))
                partAlign = flags;
        } else if (auto m = move.match(call); m.hasMatch()) {
            if (!afterSpace)
                position = {m.captured(1).toInt(), m.captured(2).toInt()};
            afterSpace = false;
        } else if (auto m = text.match(call); m.hasMatch()) {
            // Plain output names its own point, so each call is one whole part.
            if (!(flags & TA_UPDATECP)) {
                parts.push_back({m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3), flags});
                continue;
            }
            if (parts.empty() || parts.back().X != position.x || parts.back().Y != position.y)
                parts.push_back({position.x, position.y, QString(), partAlign});
            // Right-aligned text is drawn from its last character backwards.
            if (partAlign & TA_RIGHT)
                parts.back().Text.prepend(m.captured(3));
            else
                parts.back().Text += m.captured(3);
            afterSpace = m.captured(3) == " ";
        }
    }
    return parts;
}

// The ink of the image between two rows (exclusive), as left and right columns.
std::pair<int, int> InkColumns(const QImage& image, int top, int bottom)
{
    // With no non-white pixel between the rows the result stays (width, -1).
    int left = image.width(), right = -1;
    for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

// A canvas drawing on a device at 96 pixels per inch, the memo's resolution.
struct TDrawing {
    explicit TDrawing(HDC dc)
    {
        Canvas.SetPixelsPerInchX(96);
        Canvas.SetPixelsPerInchY(96);
        Canvas.SetHandle(dc);
    }
    // Detaching the handle leaves the device to its owner; the canvas no longer refers to it.
    ~TDrawing() { Canvas.SetHandle(nullptr); }
    TKemCanvas Canvas;
};

class KemMemoTest : public testing::Test {
protected:
    void SetUp() override
    {
        TFont font;
        font.SetName("Liberation Sans");
        font.SetSize(10);
        Memo.SetFont(&font);
        Memo.SetPixelsPerInch(96);
        Memo.SetWidth(200);
    }
    // The preamble goes before the encoded text, so the encoding's mark, if any, leads the stream.
    void Load(const QString& text, TEncoding encoding = TEncoding::Unicode)
    {
        TMemoryStream stream;
        QByteArray bytes = EncodingPreamble(encoding) + EncodeText(text, encoding);
        stream.Write(bytes.constData(), bytes.size());
        Memo.SetMemoStream(&stream);
    }
    QStringList Lines()
    {
        Memo.UpdateMemo();
        QStringList lines;
        for (int i = 0; i < Memo.MemoLines(); ++i)
            lines.append(Memo.MemoStrings()->Strings(i));
        return lines;
    }
    // The calls of Print from (x, y) on a recording device.
    QStringList PrintCalls(int x, int y)
    {
        // The drawing sits in an inner block so the canvas is detached before the calls are read.
        TRecordingDC dc;
        {
            TDrawing drawing(dc.DC);
            Memo.Print(drawing.Canvas, x, y);
        }
        return dc.Calls();
    }
    void PrintOn(TImageDC& image, int x, int y)
    {
        TDrawing drawing(image.DC);
        Memo.Print(drawing.Canvas, x, y);
    }
    TKemMemo Memo;
};

TEST_F(KemMemoTest, EmptyTextHasNoLines)
{
    Load("");
    // No text gives no lines, a print height of 0 and no drawn part.
    EXPECT_TRUE(Lines().isEmpty());
    EXPECT_EQ(Memo.PrintHeight(), 0);
    TRecordingDC dc;
    TDrawing drawing(dc.DC);
    Memo.Print(drawing.Canvas, 0, 0);
    EXPECT_TRUE(DrawnParts(dc.Calls()).empty());
}

TEST_F(KemMemoTest, TextIsUtf16AfterAMarkElseAnsi)
{
    Load(u"caf\u00e9 \u20ac"_qs, TEncoding::Unicode);
    // The same text read from a marked UTF-16 stream and from an unmarked ANSI stream gives the
    // same line.
    EXPECT_EQ(Lines(), QStringList{u"caf\u00e9 \u20ac"_qs});
    Load(u"caf\u00e9 \u20ac"_qs, TEncoding::Ansi);
    EXPECT_EQ(Lines(), QStringList{u"caf\u00e9 \u20ac"_qs});
}

TEST_F(KemMemoTest, BlankLineSuppression)
{
    const QString text = "\r\n\r\na\r\n\r\nb\r\n\r\n";
    struct TCase {
        bool Blank, White;
        QStringList Lines;
    };
    // A trailing line break adds no line of its own: six CR LFs give six lines. White-space
    // suppression drops only leading and trailing empty lines, while blank suppression drops every
    // empty line.
    const std::vector<TCase> cases{
        {false, false, {"", "", "a", "", "b", ""}},
        {false, true, {"a", "", "b"}},
        {true, false, {"a", "b"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Blank << c.White);
        Memo.SetSuppressBlankLines(c.Blank);
        Memo.SetSuppressWhiteSpace(c.White);
        Load(text);
        EXPECT_EQ(Lines(), c.Lines);
    }
}

// The layout as the memo made it before it was made in one pass: paragraph ends from
// wrapping every piece of text up to a line feed on its own, suppressed lines deleted
// one at a time.
struct TLayout {
    QStringList Lines;
    std::vector<int> Ends;
};

// The reference layout, measured with the memo's font at 96 ppi (lfHeight = -MulDiv(10, 96, 72) =
// -13) and tab stops every 48 pixels. Paragraph ends are kept only when justifying. Each piece up
// to and including a line feed is wrapped alone, and a piece of n lines adds an end at counted + n
// - 1: pieces of 2 and 3 lines give ends 1 and 4. A piece of no lines adds no end.
TLayout PieceByPieceLayout(const QString& text, int width, bool justify, bool blank, bool white)
{
    TGdiDeviceInfo info;
    info.PixelsPerInchX = info.PixelsPerInchY = 96;
    info.Width = info.Height = 1000;
    HDC dc = GdiCreateRecordingDC(info);
    TFont font;
    font.SetName("Liberation Sans");
    font.SetSize(10);
    LOGFONTW log = font.LogFont();
    log.lfHeight = -MulDiv(10, 96, 72);
    HFONT measuring = CreateFontIndirectW(&log);
    SelectObject(dc, measuring);
    const int tabStop = 48;
    TLayout layout;
    if (justify) {
        int counted = 0;
        qsizetype start = 0;
        while (start < text.size()) {
            const qsizetype feed = text.indexOf(u'\n', start);
            const qsizetype end = feed < 0 ? text.size() : feed + 1;
            const int n = int(EditWrapText(dc, text.mid(start, end - start), width, tabStop).size());
            if (n > 0) {
                layout.Ends.push_back(counted + n - 1);
                counted += n;
            }
            start = end;
        }
    }
    layout.Lines = EditWrapText(dc, text, width, tabStop);
    DeleteDC(dc);
    DeleteObject(measuring);
    const auto remove = [&](int index) {
        layout.Lines.removeAt(index);
        auto it = std::lower_bound(layout.Ends.begin(), layout.Ends.end(), index);
        if (it != layout.Ends.end() && *it == index)
            it = layout.Ends.erase(it);
        for (; it != layout.Ends.end(); ++it)
            --*it;
    };
    // Walking backwards keeps the indices still to visit valid after each removal.
    if (blank)
        for (int i = int(layout.Lines.size()) - 1; i >= 0; --i)
            if (layout.Lines.at(i).isEmpty())
                remove(i);
    if (white) {
        while (!layout.Lines.isEmpty() && layout.Lines.first().isEmpty())
            remove(0);
        while (!layout.Lines.isEmpty() && layout.Lines.last().isEmpty())
            remove(int(layout.Lines.size()) - 1);
    }
    return layout;
}

TEST_F(KemMemoTest, OnePassLayoutBreaksAsThePieceByPieceOne)
{
    const QString words = QStringLiteral("several words that wrap over more than one line of the memo");
    const QString longWord = QString(80, u'w');
    const QStringList texts{
        "",
        "\n",
        "\r\n",
        "\r",
        "\n\n\n",
        "\r\n\r\n",
        "\r\r\n\n\r",
        "a",
        "a\n",
        "a\r",
        "a\rb\nc",
        "\na",
        "\n\na\n\n",
        "\r\n\r\na\r\n\r\nb\r\n\r\n",
        words,
        words + "\n" + words,
        words + "\r" + words + "\r\n" + words + "\n",
        "   " + words + "   \n   \n" + words,
        QString(300, u' ') + "x",
        longWord + " " + words,
        "x\n" + longWord + "\n\n" + longWord + longWord,
        "a\tb\tc\td\te\tf\tg\th\n\tword\t\t" + words,
        words + "\n\n\n\n" + words + "\r\n",
        QStringLiteral("Zürich – 中文 ☃ \U0001F600 ") + words,
        QStringLiteral("\U0001F600").repeated(60) + "\n" + QStringLiteral("中").repeated(60),
    };
    struct TFlags {
        bool Justify, Blank, White;
    };
    // Without justification the expected ends stay empty, so CarriageReturns must then be empty
    // too.
    const TFlags flagsList[] = {{false, false, false}, {true, false, false}, {true, true, false}, {true, false, true},
        {true, true, true}, {false, true, true}};
    for (const TFlags& flags : flagsList) {
        Memo.SetMemoAlignment(flags.Justify ? maJustify : maLeft);
        Memo.SetSuppressBlankLines(flags.Blank);
        Memo.SetSuppressWhiteSpace(flags.White);
        for (const QString& text : texts) {
            SCOPED_TRACE(testing::Message()
                << flags.Justify << flags.Blank << flags.White << " \"" << text.toStdString() << '"');
            // Each text covers a break form (LF, CR, CR LF, LF CR), words wider than the memo,
            // runs of tabs or spaces, or characters outside the basic plane, and must give the
            // reference's lines and ends in UTF-16 and UTF-8.
            const TLayout expected = PieceByPieceLayout(text, 200, flags.Justify, flags.Blank, flags.White);
            for (TEncoding encoding : {TEncoding::Unicode, TEncoding::Utf8}) {
                SCOPED_TRACE(int(encoding));
                Load(text, encoding);
                EXPECT_EQ(Lines(), expected.Lines);
                EXPECT_EQ(Memo.CarriageReturns(), expected.Ends);
            }
        }
    }
}

// A memo of some megabytes, with breaks where ANSI text is cut into pieces for wrapping
// (a CR LF across a cut, a lone CR, LF CR, a paragraph over several pieces): the lines
// and paragraph ends are those of the whole text wrapped at once, in every encoding.
TEST_F(KemMemoTest, AMemoOfMegabytesWrapsAsTheWholeText)
{
    // Pieces of 64 KiB; the replacements below put each break form on a piece boundary.
    constexpr qsizetype Piece = 64 * 1024;
    const QString words
        = QStringLiteral("Several words, some longer ones: wrapping\tacross lines ÄÖÜ äöü € and more. ");
    QString text;
    while (text.size() < 2 * 1024 * 1024) {
        text += words.repeated(8);
        text += QStringLiteral("\r\n");
    }
    // Puts the CR at index Piece - 1 and the LF at Piece, so the pair straddles the first
    // boundary.
    text.replace(Piece - 1, 2, QStringLiteral("\r\n"));
    text.replace(2 * Piece - 1, 1, QStringLiteral("\r"));
    text.replace(3 * Piece - 1, 2, QStringLiteral("\n\r"));
    text.replace(5 * Piece - 1, 2, QStringLiteral("\r\r"));
    // Three pieces of words with no break in them, one paragraph running over two boundaries.
    text.replace(7 * Piece, 3 * Piece, words.repeated(int(3 * Piece / words.size()) + 1).left(3 * Piece));
    Memo.SetMemoAlignment(maJustify);
    const TLayout expected = PieceByPieceLayout(text, 200, true, false, false);
    // Guards that the reference really covers a text of many lines.
    ASSERT_GT(expected.Lines.size(), 20000);
    for (TEncoding encoding : {TEncoding::Ansi, TEncoding::Unicode, TEncoding::Utf8}) {
        SCOPED_TRACE(int(encoding));
        Load(text, encoding);
        EXPECT_EQ(Lines(), expected.Lines);
        EXPECT_EQ(Memo.CarriageReturns(), expected.Ends);
    }
}

// UTF-8 text that is not well formed has no byte for each character: it is wrapped as
// it decodes, each malformed sequence one replacement character; a byte-order mark
// after the stream's own is text, wherever it is.
TEST_F(KemMemoTest, MalformedUtf8WrapsAsItDecodes)
{
    const QByteArray words("several words that wrap over more than one line of the memo ");
    const QByteArray texts[] = {
        words + "\xFF" + words,
        words + "\xE4\xB8" + words + "\r\n\xC3",
        "\xF0\x9F\x98" + words.repeated(3),
        words.repeated(2000) + "\xED\xA0\x80 lone surrogate",
        "\xEF\xBB\xBF a mark that is text\r\n\xEF\xBB\xBF" + words.repeated(2000) + "\n\xEF\xBB\xBF",
    };
    for (const QByteArray& bytes : texts) {
        SCOPED_TRACE(bytes.left(40).toStdString());
        TMemoryStream stream;
        stream.LoadFromBytes(EncodingPreamble(TEncoding::Utf8) + bytes);
        Memo.SetMemoStream(&stream);
        // The expected text is decoded by DecodeText from the same bytes without the preamble, so
        // each malformed sequence becomes whatever that decoder yields.
        const QString text = DecodeText(bytes, TEncoding::Utf8);
        EXPECT_EQ(Lines(), PieceByPieceLayout(text, 200, false, false, false).Lines);
    }
}

// The memo keeps its lines only while nothing they were made from has changed.
TEST_F(KemMemoTest, AnyChangeOfTextOrLayoutMakesTheLinesAgain)
{
    const QString words = QStringLiteral("several words that wrap over more than one line of the memo");
    TMemoryStream source;
    // Rewrites the same stream object in place, so setting it again passes an unchanged pointer.
    const auto write = [&](const QString& text) {
        source.Clear();
        const QByteArray bytes = EncodingPreamble(TEncoding::Unicode) + EncodeText(text, TEncoding::Unicode);
        source.Write(bytes.constData(), bytes.size());
    };
    write(words);
    Memo.SetMemoStream(&source);
    const QStringList wide = Lines();
    ASSERT_GT(wide.size(), 1);
    // Without a change the lines must come out the same.
    EXPECT_EQ(Lines(), wide);

    struct TChange {
        const char* What;
        std::function<void()> Make;
        std::function<void()> Undo;
    };
    TFont bigger;
    bigger.SetName("Liberation Sans");
    bigger.SetSize(14);
    TFont normal;
    normal.SetName("Liberation Sans");
    normal.SetSize(10);
    // Each change must alter the lines and its undo must restore them. For "own stream written"
    // the undo only sets source again, which shows that writing into MemoStream() left source
    // untouched.
    const std::vector<TChange> changes{
        {"width", [&] { Memo.SetWidth(120); }, [&] { Memo.SetWidth(200); }},
        {"font", [&] { Memo.SetFont(&bigger); }, [&] { Memo.SetFont(&normal); }},
        {"resolution", [&] { Memo.SetPixelsPerInch(144); }, [&] { Memo.SetPixelsPerInch(96); }},
        {"wrapping", [&] { Memo.SetWrapText(false); }, [&] { Memo.SetWrapText(true); }},
        {"source changed in place",
            [&] {
                write("short");
                Memo.SetMemoStream(&source);
            },
            [&] {
                write(words);
                Memo.SetMemoStream(&source);
            }},
        {"own stream written",
            [&] {
                Memo.MemoStream()->SetPosition(Memo.MemoStream()->Size());
                const QByteArray more = EncodeText(" and more", TEncoding::Unicode);
                Memo.MemoStream()->Write(more.constData(), more.size());
            },
            [&] { Memo.SetMemoStream(&source); }},
    };
    for (const TChange& change : changes) {
        SCOPED_TRACE(change.What);
        change.Make();
        EXPECT_NE(Lines(), wide);
        change.Undo();
        EXPECT_EQ(Lines(), wide);
    }

    Memo.SetMemoAlignment(maJustify);
    Memo.UpdateMemo();
    // A justified text with no line break is one paragraph ending at its last line.
    EXPECT_EQ(Memo.CarriageReturns(), std::vector<int>{int(wide.size()) - 1});
    write("\n\nx\n\n");
    Memo.SetMemoStream(&source);
    Memo.SetSuppressWhiteSpace(true);
    EXPECT_EQ(Lines(), QStringList{"x"});
    Memo.SetSuppressWhiteSpace(false);
    // Without suppression "\n\nx\n\n" gives four lines, the last break adding none.
    EXPECT_EQ(Lines(), (QStringList{"", "", "x", ""}));
}

TEST_F(KemMemoTest, WrapTextOffKeepsTheFirstLine)
{
    Load("many words that wrap over several lines of a narrow memo surely");
    Memo.UpdateMemo();
    ASSERT_GT(Memo.MemoLines(), 2);
    Memo.SetWrapText(false);
    Memo.UpdateMemo();
    // With wrapping off only the first line of the text is kept.
    EXPECT_EQ(Memo.MemoLines(), 1);
}

TEST_F(KemMemoTest, LineHeightFollowsTheFontAndPercent)
{
    Load("x");
    Memo.UpdateMemo();
    int natural = Memo.LineHeight();
    EXPECT_GT(natural, 10);
    Memo.SetWrapHeightPercent(150);
    Memo.UpdateMemo();
    // The percent is applied with rounding: a natural height of 15 at 150 % gives (2250 + 50) /
    // 100 = 23.
    EXPECT_EQ(Memo.LineHeight(), (natural * 150 + 50) / 100);
    Memo.SetPixelsPerInch(192);
    Memo.SetWrapHeightPercent(100);
    Memo.UpdateMemo();
    // Doubling the resolution doubles the height, within one pixel of rounding.
    EXPECT_NEAR(Memo.LineHeight(), 2 * natural, 1);
}

TEST_F(KemMemoTest, TabPartsStartAtHalfInchStops)
{
    Memo.ParseString("a\tb");
    ASSERT_EQ(Memo.Parts()->Count(), 2);
    auto part = [&](int i) { return static_cast<TKemTabStringPos*>(Memo.Parts()->Items(i)); };
    EXPECT_EQ(part(0)->Pos, 0);
    // Tab stops lie every half inch, 48 pixels at 96 ppi.
    EXPECT_EQ(part(1)->Pos, 48);
    // A first part between 48 and 95 pixels wide moves the next one to 96.
    QString wide = "a";
    // Lengthens the first part until it reaches the first stop, so its width lies between 48 and
    // 95.
    do {
        wide += "a";
        Memo.ParseString(wide);
    } while (part(0)->Width < 48);
    ASSERT_LT(part(0)->Width, 96);
    Memo.ParseString(wide + "\tb");
    EXPECT_EQ(part(1)->Pos, 96);
    EXPECT_EQ(part(1)->Text, "b");
}

// Justified lines spread to the memo's right edge; a paragraph's last line keeps its
// natural width, and so does the text's last line unless JustifyLastLine is on.
TEST_F(KemMemoTest, JustifiedLinesExceptParagraphEnds)
{
    Memo.SetMemoAlignment(maJustify);
    Load("several words that wrap over more than one line here\nsecond paragraph with enough words to wrap too");
    Memo.UpdateMemo();
    ASSERT_GE(Memo.MemoLines(), 4);
    const auto& ends = Memo.CarriageReturns();
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends.back(), Memo.MemoLines() - 1);
    const int h = Memo.LineHeight();
    for (bool last : {false, true}) {
        SCOPED_TRACE(last);
        Memo.SetJustifyLastLine(last);
        TImageDC image(300, 20 + Memo.MemoLines() * h + 20);
        PrintOn(image, 20, 20);
        const QImage drawn = image.Image();
        for (int i = 0; i < Memo.MemoLines(); ++i) {
            SCOPED_TRACE(i);
            // The natural width is the first part's width of the trimmed line, whose text has no
            // tabs.
            Memo.ParseString(Memo.MemoStrings()->Strings(i).trimmed());
            const int natural
                = Memo.Parts()->Count() ? static_cast<TKemTabStringPos*>(Memo.Parts()->Items(0))->Width : 0;
            // The last line is spread only with JustifyLastLine; any other line is spread unless
            // it ends the first paragraph.
            const bool spread = i == Memo.MemoLines() - 1 ? last : i != ends.front();
            auto [left, right] = InkColumns(drawn, 20 + i * h, 20 + (i + 1) * h);
            EXPECT_NEAR(left, 20, 2);
            if (spread) {
                EXPECT_NEAR(right, 20 + 200, 2);
            } else {
                ASSERT_LT(natural, 200 - 10) << "the line must be short enough to tell";
                EXPECT_NEAR(right, 20 + natural, 2);
            }
        }
    }
}

// Where each alignment puts a line's parts, on the device and in pixels drawn.
TEST_F(KemMemoTest, AlignedPartsLandInTheMemoRectangle)
{
    Load("abc");
    Memo.UpdateMemo();
    Memo.ParseString("abc");
    const int w = static_cast<TKemTabStringPos*>(Memo.Parts()->Items(0))->Width;
    struct TCase {
        TKemMemoAlignment Alignment;
        UINT Align; // set by the memo; centred text is drawn left-aligned from its left
        UINT DrawAlign;
        int Start;     // where the device output starts
        int InkCentre; // where the drawn text is centred
    };
    const std::vector<TCase> cases{
        {maLeft, TA_LEFT, TA_LEFT, 30, 30 + w / 2},
        {maCenter, TA_CENTER, TA_LEFT, 30 + (200 - w) / 2, 30 + 100},
        {maRight, TA_RIGHT, TA_RIGHT, 30 + 200, 30 + 200 - w / 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Alignment);
        Memo.SetMemoAlignment(c.Alignment);
        const QStringList calls = PrintCalls(30, 40);
        auto parts = DrawnParts(calls);
        ASSERT_EQ(parts.size(), 1u);
        EXPECT_EQ(parts[0].Text, "abc");
        EXPECT_TRUE(calls.contains(QStringLiteral("SetTextAlign(%1)").arg(c.Align)));
        EXPECT_EQ(parts[0].Align, c.DrawAlign);
        EXPECT_NEAR(parts[0].X, c.Start, 1);
        EXPECT_EQ(parts[0].Y, 40);

        TImageDC image(300, 100);
        PrintOn(image, 30, 40);
        QRect ink = image.Ink();
        EXPECT_NEAR(ink.center().x(), c.InkCentre, 2);
        EXPECT_GE(ink.top(), 40);
        EXPECT_LT(ink.bottom(), 40 + Memo.LineHeight());
    }
}

// Every tab part of an aligned line lands where the line's alignment puts it (the
// device's own alignment is set again for each part), and the ink stays in the memo's box.
TEST_F(KemMemoTest, TabbedPartsKeepTheLineAlignment)
{
    const QString line = QStringLiteral("abcd\tefgh\tijkl");
    Load(line);
    Memo.ParseString(line);
    std::vector<TKemTabStringPos> parts;
    for (int i = 0; i < Memo.Parts()->Count(); ++i)
        parts.push_back(*static_cast<TKemTabStringPos*>(Memo.Parts()->Items(i)));
    ASSERT_EQ(parts.size(), 3u);
    // The line's printed length runs from its start to the end of the last part, stops included.
    const int length = parts.back().Pos + parts.back().Width;
    struct TCase {
        TKemMemoAlignment Alignment;
        UINT Align;
        int Shift; // of the line from the memo's left
    };
    const std::vector<TCase> cases{
        {maLeft, TA_LEFT, 0}, {maCenter, TA_CENTER, (200 - length) / 2}, {maRight, TA_RIGHT, 200 - length}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Alignment);
        Memo.SetMemoAlignment(c.Alignment);
        const QStringList calls = PrintCalls(30, 40);
        EXPECT_TRUE(calls.contains(QStringLiteral("SetTextAlign(%1)").arg(c.Align)));
        const auto drawn = DrawnParts(calls);
        ASSERT_EQ(drawn.size(), parts.size());
        for (size_t i = 0; i < parts.size(); ++i)
            EXPECT_EQ(drawn[i].Text, parts[i].Text);
        TImageDC image(300, 100);
        PrintOn(image, 30, 40);
        const QRect ink = image.Ink();
        EXPECT_NEAR(ink.left(), 30 + c.Shift, 2);
        EXPECT_NEAR(ink.right(), 30 + c.Shift + length, 2);
        EXPECT_LT(ink.right(), 30 + 200);
    }
}

// A tabbed line is wrapped with the stops it is printed at: it stays whole exactly
// when its printed length fits.
TEST_F(KemMemoTest, WrappingMeasuresTabsAtThePrintedStops)
{
    const QString line = QStringLiteral("x\tx\tx\tx");
    Load(line);
    Memo.ParseString(line);
    const auto* last = static_cast<TKemTabStringPos*>(Memo.Parts()->Last());
    const int length = last->Pos + last->Width;
    // The last x sits at the third stop, 3 * 48 = 144 pixels.
    ASSERT_EQ(last->Pos, 3 * 48);
    Memo.SetWidth(length + 1);
    EXPECT_EQ(Lines(), QStringList{line});
    Memo.SetWidth(length - 2);
    // Two pixels too narrow, the line breaks before the last x, and the tab before it stays at the
    // end of the first line.
    EXPECT_EQ(Lines(), (QStringList{QStringLiteral("x\tx\tx\t"), QStringLiteral("x")}));
}

TEST_F(KemMemoTest, PrintCoversTheRange)
{
    Load("1\r\n2\tx\r\n3\r\n4\r\n5");
    Memo.UpdateMemo();
    const int h = Memo.LineHeight();
    struct TCase {
        int Begin, End;
        QStringList Texts;
        int Height;
    };
    const std::vector<TCase> cases{
        {-1, -1, {"1", "2", "x", "3", "4", "5"}, 5 * h},
        {1, 2, {"2", "x", "3"}, 2 * h},
        {3, 99, {"4", "5"}, 2 * h},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Begin);
        Memo.SetRangeBegin(c.Begin);
        Memo.SetRangeEnd(c.End);
        TRecordingDC dc;
        {
            TDrawing drawing(dc.DC);
            Memo.Print(drawing.Canvas, 10, 20);
        }
        QStringList texts;
        int line = 0;
        for (const TDrawnPart& part : DrawnParts(dc.Calls())) {
            texts.append(part.Text);
            if (part.Text == "x") {
                // The part behind the tab starts at the first half-inch stop.
                EXPECT_EQ(part.X, 10 + 48);
                // The line counter has already moved past "2", so the tab part belongs to the line
                // before.
                EXPECT_EQ(part.Y, 20 + (line - 1) * h);
                continue;
            }
            EXPECT_EQ(part.X, 10);
            EXPECT_EQ(part.Y, 20 + line * h);
            ++line;
        }
        EXPECT_EQ(texts, c.Texts);
        EXPECT_EQ(Memo.PrintHeight(), c.Height);
    }
    // Plain text output, right-aligned at the memo's right edge.
    Memo.SetMemoAlignment(maRight);
    Memo.SetTextDriverCompatibility(true);
    Memo.SetRangeBegin(0);
    // A range of 0 to 0 prints only the first line, "1".
    Memo.SetRangeEnd(0);
    TRecordingDC dc;
    {
        TDrawing drawing(dc.DC);
        Memo.Print(drawing.Canvas, 0, 0);
    }
    auto parts = DrawnParts(dc.Calls());
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].Align, UINT(TA_RIGHT));
    EXPECT_EQ(parts[0].X, 200);
    // With text driver compatibility the line is one plain TextOutW at the right edge, x = 200.
    EXPECT_FALSE(dc.Calls().filter(QRegularExpression("^TextOutW\\(200,0,\"1\"\\)$")).isEmpty());
}

// The memo's font is made current on the device even when the canvas already describes
// that font: a fresh canvas has selected nothing yet.
TEST(KemMemoFontTest, TheFontIsCurrentBeforeTheText)
{
    TKemMemo memo;
    TFont font;
    memo.SetFont(&font);
    // The stream has no mark, so the text is read as ANSI.
    TMemoryStream stream;
    stream.Write("text", 4);
    memo.SetMemoStream(&stream);
    TRecordingDC dc;
    {
        TDrawing drawing(dc.DC);
        memo.Print(drawing.Canvas, 0, 0);
    }
    const QStringList calls = dc.Calls();
    const auto selected
        = std::find_if(calls.begin(), calls.end(), [](const QString& c) { return c.startsWith("SelectObject(FONT("); });
    const auto drawn
        = std::find_if(calls.begin(), calls.end(), [](const QString& c) { return c.startsWith("TextOutW("); });
    ASSERT_NE(drawn, calls.end());
    // A font selection missing from the calls leaves selected at end, which fails this check as
    // well.
    EXPECT_LT(selected, drawn);
}

} // namespace
