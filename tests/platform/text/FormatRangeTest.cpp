#include "platform/text/RichEdit.h"

#include "platform/gdi/GdiDevice.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/platform/graphics/Fixtures.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

constexpr int Ppi = 300;

HDC Target()
{
    TGdiDeviceInfo info;
    info.PixelsPerInchX = info.PixelsPerInchY = Ppi;
    info.Width = 8 * Ppi;
    info.Height = 11 * Ppi;
    info.Technology = DT_RASPRINTER;
    return GdiCreateRecordingDC(info);
}

// The line height in device pixels of Liberation Sans at a size, on the target.
int LineHeight(HDC dc, int halfPoints)
{
    LOGFONTW log{};
    log.lfHeight = -(halfPoints * Ppi + 72) / 144;
    std::u16string face = u"Liberation Sans";
    std::copy(face.begin(), face.end(), log.lfFaceName);
    HFONT font = CreateFontIndirectW(&log);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    DeleteObject(font);
    return tm.tmHeight;
}

int Twips(int px) { return (px * 1440 + Ppi / 2) / Ppi; }
int Pixels(int twips) { return (twips * Ppi + 720) / 1440; }

// One text output recorded on a device: where it starts, its text and its width.
struct TRun {
    int X = 0;
    int Y = 0;
    QString Text;
    int Width = 0;
    std::vector<int> Advances;
};

std::vector<TRun> Runs(HDC dc)
{
    static const QRegularExpression call(
        QString::fromLatin1(R"re(^ExtTextOutW\((-?\d+),(-?\d+),\d+,.*?,"(.*)",\[([-\d,]*)\]\)$)re"));
    std::vector<TRun> runs;
    for (const QString& line : GdiRecordedCalls(dc)) {
        QRegularExpressionMatch m = call.match(line);
        if (!m.hasMatch())
            continue;
        TRun run{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3), 0, {}};
        for (const QString& dx : m.captured(4).split(u',', Qt::SkipEmptyParts)) {
            run.Advances.push_back(dx.toInt());
            run.Width += dx.toInt();
        }
        runs.push_back(run);
    }
    return runs;
}

class FormatRangeTest : public testing::Test {
protected:
    void SetUp() override
    {
        DC = Target();
        Edit.SetDefaultCharFormat("Liberation Sans", 24, DEFAULT_CHARSET, VARIABLE_PITCH | FF_SWISS, RGB(0, 0, 0));
    }
    void TearDown() override { DeleteDC(DC); }

    // Answers the first character not laid out; bottom receives the used bottom.
    LONG Measure(LONG from, LONG to, RECT rc, LONG* bottom = nullptr)
    {
        FORMATRANGE fr;
        fr.hdc = fr.hdcTarget = DC;
        fr.rc = fr.rcPage = rc;
        fr.chrg = {from, to};
        LONG next = Edit.FormatRange(false, &fr);
        if (bottom)
            *bottom = fr.rc.bottom;
        return next;
    }

    HDC DC = nullptr;
    TRichEditText Edit;
};

TEST_F(FormatRangeTest, CountsTheCharactersThatFitAndTheBottomUsed)
{
    Edit.LoadRtf("{\\rtf1 one\\par two\\par three\\par four}");
    int line = LineHeight(DC, 24);
    // Paragraph k ends at these positions (each end counts one character).
    const std::vector<LONG> ends{4, 8, 14, 18};
    struct TCase {
        int Lines; // the rectangle holds this many lines plus Slack pixels
        int Slack;
        LONG From;
        LONG To;
        LONG Next;
        int UsedLines;
    };
    const std::vector<TCase> cases{
        {1, 0, 0, -1, ends[0], 1}, {2, line - 1, 0, -1, ends[1], 2}, {3, 0, 0, -1, ends[2], 3}, {10, 0, 0, -1, 18, 4},
        {2, 0, 4, -1, ends[2], 2}, {10, 0, 0, 6, 6, 2}, // the range ends inside "two"
        {0, 1, 0, -1, ends[0], 1},                      // the first line is always taken
        {10, 0, 18, -1, 18, 0},                         // nothing left
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Lines << " lines from " << c.From);
        RECT rc{1440, 720, 1440 * 5, 720 + Twips(c.Lines * line + c.Slack)};
        LONG bottom = 0;
        EXPECT_EQ(Measure(c.From, c.To, rc, &bottom), c.Next);
        EXPECT_EQ(bottom, 720 + Twips(c.UsedLines * line));
    }
}

TEST_F(FormatRangeTest, ConsecutiveRangesCoverTheTextOnce)
{
    QByteArray rtf = "{\\rtf1 ";
    for (int i = 0; i < 12; ++i)
        rtf += "Paragraph " + QByteArray::number(i)
            + " has words that wrap over lines in a narrow column of text.\\par ";
    rtf += "{\\fs48 Large} end}";
    Edit.LoadRtf(rtf);
    const int length = Edit.GetTextLengthEx({GTL_PRECISE, 0});
    for (int height : {300, 700, 1440}) {
        SCOPED_TRACE(height);
        RECT rc{0, 0, 1440 * 2, height};
        LONG from = 0;
        int ranges = 0;
        QString drawn;
        while (from < length) {
            LONG bottom = 0;
            LONG next = Measure(from, -1, rc, &bottom);
            ASSERT_GT(next, from) << "no progress";
            // Only a line higher than the whole rectangle may overrun it.
            if (height >= 700) {
                EXPECT_LE(bottom, rc.bottom);
            }
            // Rendering the range draws exactly the characters measured.
            FORMATRANGE fr;
            fr.hdc = fr.hdcTarget = DC;
            fr.rc = fr.rcPage = rc;
            fr.chrg = {from, -1};
            GdiClearRecordedCalls(DC);
            EXPECT_EQ(Edit.FormatRange(true, &fr), next);
            for (const TRun& run : Runs(DC))
                drawn += run.Text;
            from = next;
            ++ranges;
        }
        EXPECT_EQ(from, length);
        EXPECT_GT(ranges, 3);
        // Nothing is lost or drawn twice: the runs of all ranges are the text.
        EXPECT_EQ(drawn, Edit.Text().remove(u'\r'));
    }
}

// A word longer than many lines breaks between characters: each line holds as many as fit
// its width and no more, page after page, and every character is drawn once.
TEST_F(FormatRangeTest, AnUnbreakableWordBreaksWhereTheNextCharacterWouldOverflow)
{
    const QString pattern = QStringLiteral("iWlmQ.jwAf");
    QString word;
    for (int i = 0; i < 4000; ++i)
        word += pattern.at((i * 7 + i / 13) % pattern.size());
    Edit.LoadRtf(word.toLatin1()); // not rich text: read as plain text
    const int length = Edit.GetTextLengthEx({GTL_PRECISE, 0});
    ASSERT_EQ(length, word.size());
    const RECT rc{0, 0, 1440 * 2, 1440};
    const int width = Pixels(rc.right);
    std::vector<TRun> lines;
    for (LONG from = 0; from < length;) {
        FORMATRANGE fr;
        fr.hdc = fr.hdcTarget = DC;
        fr.rc = fr.rcPage = rc;
        fr.chrg = {from, -1};
        GdiClearRecordedCalls(DC);
        const LONG next = Edit.FormatRange(true, &fr);
        ASSERT_GT(next, from);
        const std::vector<TRun> runs = Runs(DC);
        ASSERT_FALSE(runs.empty());
        lines.insert(lines.end(), runs.begin(), runs.end());
        from = next;
    }
    QString drawn;
    for (size_t k = 0; k < lines.size(); ++k) {
        SCOPED_TRACE(k);
        drawn += lines[k].Text;
        EXPECT_EQ(lines[k].X, 0);
        EXPECT_LE(lines[k].Width, width);
        if (k + 1 < lines.size()) {
            EXPECT_GT(lines[k].Width + lines[k + 1].Advances.front(), width);
        }
    }
    EXPECT_GT(lines.size(), 50u);
    EXPECT_EQ(drawn, word);
}

// A table row: each cell wraps within its own column (\\cellx less the gap on both
// sides), the row is as high as its highest cell and moves to the next range whole
// unless it is higher than a whole range.
TEST_F(FormatRangeTest, TableRowsLayTheirCellsOutInColumns)
{
    Edit.LoadRtf(
        "{\\rtf1 top\\par\\trowd\\trgaph60\\cellx1440\\cellx4320\\pard\\intbl one two three four five six\\cell"
        "\\pard\\intbl\\qr right\\cell\\row\\pard below}");
    const int line = LineHeight(DC, 24);
    const int length = Edit.GetTextLengthEx({GTL_PRECISE, 0});
    const LONG rowEnd = length - 5;
    FORMATRANGE fr;
    fr.hdc = fr.hdcTarget = DC;
    fr.rc = fr.rcPage = RECT{0, 0, 1440 * 5, 14400};
    fr.chrg = {0, -1};
    GdiClearRecordedCalls(DC);
    ASSERT_EQ(Edit.FormatRange(true, &fr), length);
    std::vector<TRun> runs = Runs(DC);
    std::vector<TRun> first, second;
    TRun top, below;
    for (const TRun& run : runs) {
        if (run.Text == "top")
            top = run;
        else if (run.Text == "below")
            below = run;
        else if (run.Text == "right")
            second.push_back(run);
        else
            first.push_back(run);
    }
    ASSERT_EQ(second.size(), 1u);
    ASSERT_GE(first.size(), 2u) << "the first cell wraps";
    QString words;
    for (const TRun& run : first) {
        EXPECT_GE(run.X, Pixels(60));
        EXPECT_LE(run.X + run.Width, Pixels(1440) - Pixels(60) + 1) << run.Text.toStdString();
        words += run.Text;
    }
    EXPECT_EQ(words.simplified().remove(u' '), "onetwothreefourfivesix");
    // The second cell is right-aligned in its column, on the row's first baseline.
    EXPECT_NEAR(second[0].X + second[0].Width, Pixels(4320) - Pixels(60), 1);
    EXPECT_EQ(second[0].Y, first.front().Y);
    EXPECT_EQ(first.front().Y - top.Y, line);
    EXPECT_EQ(below.Y - first.back().Y, line);
    EXPECT_EQ(below.X, 0);
    const int rowLines = (first.back().Y - first.front().Y) / line + 1;
    EXPECT_NEAR(fr.rc.bottom, Twips((rowLines + 2) * line), 3);

    // Room for "top" and one more line: the row waits for the next range. Higher than
    // a whole rectangle, it is split by lines in the order of its text: every range
    // keeps inside its rectangle, and each character is drawn once.
    ASSERT_GT(rowLines, 2);
    RECT small{0, 0, 1440 * 5, Twips(2 * line)};
    LONG bottom = 0;
    EXPECT_EQ(Measure(0, -1, small, &bottom), 4);
    LONG from = 4;
    QString drawn;
    bool splitInsideTheRow = false;
    while (from < length) {
        SCOPED_TRACE(from);
        fr.rc = fr.rcPage = small;
        fr.chrg = {from, -1};
        GdiClearRecordedCalls(DC);
        const LONG next = Edit.FormatRange(true, &fr);
        ASSERT_GT(next, from) << "no progress";
        EXPECT_LE(fr.rc.bottom, small.bottom);
        for (const TRun& run : Runs(DC)) {
            EXPECT_LE(run.Y, Pixels(small.bottom)) << run.Text.toStdString();
            drawn += run.Text;
        }
        splitInsideTheRow = splitInsideTheRow || (next > 4 && next < rowEnd);
        from = next;
    }
    EXPECT_EQ(from, length);
    EXPECT_TRUE(splitInsideTheRow);
    EXPECT_EQ(drawn.remove(u' ').toStdString(), "onetwothreefourfivesixrightbelow");
}

TEST_F(FormatRangeTest, ParagraphSpacingCountsInTheBottom)
{
    Edit.LoadRtf("{\\rtf1\\sb300\\sa150 a\\par b}");
    int line = LineHeight(DC, 24);
    LONG bottom = 0;
    EXPECT_EQ(Measure(0, -1, RECT{0, 0, 2880, 14400}, &bottom), 3);
    // The last paragraph's end lies beyond the text, so its space after is not used.
    int px = 2 * (line + (300 * Ppi + 720) / 1440) + (150 * Ppi + 720) / 1440;
    EXPECT_NEAR(bottom, Twips(px), 3);
}

TEST(RichRenderTest, DrawsTheStyledTextInsideItsRectangle)
{
    TImageDC image(400, 200);
    TRichEditText edit;
    edit.SetDefaultCharFormat("Liberation Sans", 24, DEFAULT_CHARSET, VARIABLE_PITCH | FF_SWISS, RGB(0, 0, 0));
    edit.LoadRtf("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red255\\green255\\blue0;}"
                 "\\qc{\\b\\cf1\\fs32 Red}\\par\\pard {\\highlight2 marked} plain}");
    const int ppi = GetDeviceCaps(image.DC, LOGPIXELSX);
    FORMATRANGE fr;
    fr.hdc = fr.hdcTarget = image.DC;
    fr.rc = fr.rcPage = RECT{1440 / 2, 1440 / 4, 1440 * 3, 1440 * 2};
    fr.chrg = {0, -1};
    EXPECT_EQ(edit.FormatRange(true, &fr), edit.GetTextLengthEx({GTL_PRECISE, 0}));
    const QRect rect(ppi / 2, ppi / 4, ppi * 3 - ppi / 2, ppi * 2 - ppi / 4);
    QRect ink = image.Ink();
    EXPECT_TRUE(rect.contains(ink)) << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    QRect red = image.InkOf(qRgb(255, 0, 0));
    QRect yellow = image.InkOf(qRgb(255, 255, 0));
    ASSERT_FALSE(red.isEmpty());
    ASSERT_FALSE(yellow.isEmpty());
    // The red heading is centred and above the highlighted second paragraph.
    EXPECT_NEAR(red.center().x(), rect.center().x(), 3);
    EXPECT_LT(red.bottom(), yellow.top());
    EXPECT_EQ(yellow.left(), rect.left());
}

// Metafile pictures play into their goal size (scaled); one that does not hold together
// keeps its place blank.
TEST(RichRenderTest, MetafilePicturesFillTheirGoalRectangle)
{
    const QByteArray emf = fixtures::Emf().toHex();
    const QByteArray placeable = fixtures::PlaceableWmf();
    const QByteArray wmf = placeable.mid(22).toHex();
    QByteArray lyingLargest = placeable.mid(22);
    fixtures::SetDword(lyingLargest, 12, 0x7FFFFFFF); // the header's largest record: 4 GB
    struct TCase {
        const char* Name;
        QByteArray Picture;
        int Width, Height; // twips drawn black; 0 for a blank place
    };
    const std::vector<TCase> cases{
        {"enhanced", "\\emfblip\\picw2540\\pich1270\\picwgoal1440\\pichgoal720 " + emf, 1440, 720},
        {"enhanced, frame size", "\\emfblip " + emf, 1440, 720},
        {"windows", "\\wmetafile8\\picw2540\\pich1270\\picwgoal1440\\pichgoal720 " + wmf, 1440, 720},
        {"windows, placeable", "\\wmetafile8\\picwgoal1440\\pichgoal720 " + placeable.toHex(), 1440, 720},
        {"windows, scaled", "\\wmetafile8\\picw2540\\pich1270\\picscalex200\\picscaley50 " + wmf, 2880, 360},
        {"windows, cut off", "\\wmetafile8\\picw2540\\pich1270\\picwgoal1440\\pichgoal720 " + wmf.left(60), 0, 0},
        {"windows, largest record lies",
            "\\wmetafile8\\picw2540\\pich1270\\picwgoal1440\\pichgoal720 " + lyingLargest.toHex(), 0, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TImageDC image(400, 200);
        const int ppi = GetDeviceCaps(image.DC, LOGPIXELSX);
        auto px = [ppi](int twips) { return (twips * ppi + 720) / 1440; };
        TRichEditText edit;
        edit.SetDefaultCharFormat("Liberation Sans", 16, DEFAULT_CHARSET, VARIABLE_PITCH | FF_SWISS, RGB(0, 0, 0));
        edit.LoadRtf("{\\rtf1{\\pict" + c.Picture + "}\\par}");
        FORMATRANGE fr;
        fr.hdc = fr.hdcTarget = image.DC;
        fr.rc = fr.rcPage = RECT{360, 360, 1440 * 4, 1440 * 2};
        fr.chrg = {0, -1};
        EXPECT_EQ(edit.FormatRange(true, &fr), 2);
        const QRect black = image.InkOf(Black);
        if (c.Width == 0) {
            EXPECT_TRUE(black.isEmpty());
            EXPECT_GE(fr.rc.bottom - 360, 720) << "the blank picture keeps its height";
            continue;
        }
        EXPECT_NEAR(black.left(), px(360), 1);
        EXPECT_NEAR(black.width(), px(c.Width), 2);
        EXPECT_NEAR(black.height(), px(c.Height), 2);
        // The picture stands on the first line's baseline, taller than the small text.
        EXPECT_NEAR(black.top(), px(360), 2);
    }
}

} // namespace
