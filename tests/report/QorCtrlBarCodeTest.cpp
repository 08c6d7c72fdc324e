/*
 * Tests for the bar-code label. The cases cover where the code is placed and how long it measures
 * for each alignment and direction, which brush the bars and border use, and what is drawn when
 * there is no usable code. They also cover painting at design time and dropping a freed variable.
 * The fixture's Bars() and Texts() return the recorded fill and text calls, and BoxOf reduces the
 * fills to one bounding box. The last test runs a whole report, checks the bar-code calls recorded
 * in the page file, replays the page onto an image and decodes each pixel row back to the values.
 */
#include "tests/report/QorPrintFixture.h"
#include "tests/report/QorRepRunFixture.h"

#include "output/KemCtrl.h"
#include "platform/gdi/GdiDevice.h"
#include "platform/graphics/Brush.h"
#include "report/QorVar.h"
#include "tests/output/RtfProbeFilter.h"
#include "tests/support/ImageDC.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The box round every filled bar and how many bars there are.
struct TBarsBox {
    // Edges of the union of all matched bars, with Count the number of bars that matched.
    int Left = 0, Top = 0, Right = 0, Bottom = 0, Count = 0;
    // Each distinct colour, in the order it first appears.
    QStringList Colours;
};

TBarsBox BoxOf(const QStringList& bars)
{
    TBarsBox box;
    // A recorded fill has the form "left,top,right,bottom colour", for example "58,93,259,94
    // RGB(0,0,0)"; the regex is static, so it is compiled only once.
    static const QRegularExpression bar(QStringLiteral(R"(^(-?\d+),(-?\d+),(-?\d+),(-?\d+) (.*)$)"));
    for (const QString& b : bars) {
        const QRegularExpressionMatch m = bar.match(b);
        // A line that is not in that form is skipped and does not count.
        if (!m.hasMatch())
            continue;
        const int l = m.captured(1).toInt(), t = m.captured(2).toInt();
        const int r = m.captured(3).toInt(), bt = m.captured(4).toInt();
        // The first bar sets the edges outright; without this check, the zero start values would
        // hold Left and Top at 0.
        box.Left = box.Count ? std::min(box.Left, l) : l;
        box.Top = box.Count ? std::min(box.Top, t) : t;
        box.Right = box.Count ? std::max(box.Right, r) : r;
        box.Bottom = box.Count ? std::max(box.Bottom, bt) : bt;
        ++box.Count;
        if (!box.Colours.contains(m.captured(5)))
            box.Colours << m.captured(5);
    }
    return box;
}

class QorBarCodeLabelTest : public QorPrintTest {
protected:
    // A string variable holding text.
    TQorVar* Value(const QString& text)
    {
        auto* var = Make<TQorVar>(Form.get(), Page, QStringLiteral("Code"));
        var->SetDataType(dtypeString);
        var->Initialize();
        var->SetAsString(text);
        return var;
    }

    // At 10, 5 on the detail band: printed at the page's position 48, 48 its rectangle
    // starts at 58, 53.
    TQorBarCodeLabel* BarCode(int width, int height)
    {
        // The label's rectangle is 58..58+width by 53..53+height on the page.
        return MakeLabel<TQorBarCodeLabel>(Parts.Detail, QStringLiteral("BarCode1"), 10, 5, width, height);
    }
};

// Code 39 of "12" with narrow 1 and wide 3 is 4 characters of 16 pixels, the last a
// narrow gap; Interleaved 2 of 5 of "12" is 3 + 6 + 2 x 9 = 27 pixels ending in a bar.
TEST_F(QorBarCodeLabelTest, CodeIsPlacedByTheAlignmentAndMeasuredLength)
{
    // Expected bounding box and bar count for one setting.
    struct Case {
        const char* what;
        TQorBarCodeType type;
        TQorDirection direction;
        TQorHorizontalAlign horizontal;
        TQorVerticalAlign vertical;
        int width, height;
        const char* text;
        bool inches;
        int left, top, right, bottom, bars;
    } cases[] = {
        // (200 - 64) div 2 = 68 from the left; bars of 40 - 2 x 2 pixels.
        {"centred code 39", bct3of9, bdHorizontal, laCenter, laBottom, 200, 40, "12", false, 126, 55, 189, 91, 20},
        {"left code 39", bct3of9, bdHorizontal, laLeft, laTop, 200, 40, "12", false, 60, 55, 123, 91, 20},
        {"right code 39", bct3of9, bdHorizontal, laRight, laTop, 200, 40, "12", false, 192, 55, 255, 91, 20},
        {"lower case is upper-cased", bct3of9, bdHorizontal, laCenter, laTop, 200, 40, "ab", false, 126, 55, 189, 91,
            20},
        // Ten and thirty thousandths of an inch are 1 and 3 pixels at 96 dpi.
        {"thousandths of an inch", bct3of9, bdHorizontal, laCenter, laTop, 200, 40, "12", true, 126, 55, 189, 91, 20},
        // Bars 30 - 2 x 2 = 26 pixels long, the code running down from the alignment.
        {"vertical top", bct3of9, bdVertical, laLeft, laTop, 30, 100, "12", false, 60, 55, 86, 118, 20},
        {"vertical middle", bct3of9, bdVertical, laLeft, laMiddle, 30, 100, "12", false, 60, 71, 86, 134, 20},
        {"vertical centred", bct3of9, bdVertical, laRight, laCenterVert, 30, 100, "12", false, 60, 71, 86, 134, 20},
        {"vertical bottom", bct3of9, bdVertical, laCenter, laBottom, 30, 100, "12", false, 60, 87, 86, 150, 20},
        // (200 - 27) div 2 = 86.
        {"centred 2 of 5", bct2of5, bdHorizontal, laCenter, laTop, 200, 40, "12", false, 144, 55, 171, 91, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TQorVar* var = Value(QString::fromLatin1(c.text));
        TQorBarCodeLabel* label = BarCode(c.width, c.height);
        label->SetVariable(var);
        label->SetBarCodeType(c.type);
        label->SetDirection(c.direction);
        label->SetAlignHorizontal(c.horizontal);
        label->SetAlignVertical(c.vertical);
        if (c.inches) {
            label->SetWidthInInches_1000(true);
            label->SetNarrowWidth(10);
            label->SetWideWidth(30);
        }
        // Clears the calls recorded by the previous case.
        Dc.Clear();
        label->Print(Page, 100);
        const TBarsBox box = BoxOf(Bars());
        EXPECT_EQ(box.Left, c.left);
        EXPECT_EQ(box.Top, c.top);
        EXPECT_EQ(box.Right, c.right);
        EXPECT_EQ(box.Bottom, c.bottom);
        EXPECT_EQ(box.Count, c.bars);
        EXPECT_EQ(box.Colours, QStringList{"RGB(0,0,0)"});
        // A bar code draws no text.
        EXPECT_TRUE(Texts().isEmpty());
        EXPECT_TRUE(label->EndPrint());
        // Each case makes its own label and variable, so both are freed before the next case.
        Free(label);
        Free(var);
    }
}

TEST_F(QorBarCodeLabelTest, BarsTakeTheBarCodeBrushAndTheBorderFollows)
{
    TQorVar* var = Value(QStringLiteral("12"));
    TQorBarCodeLabel* label = BarCode(200, 40);
    label->SetVariable(var);
    label->BarCodeBrush()->SetColor(clRed);
    label->SetBorderType(btUnderLine);
    label->Print(Page, 100);
    const QStringList bars = Bars();
    // 20 red bars, then one black fill of the underline along the bottom edge at 93: the bar brush
    // does not reach the border.
    ASSERT_EQ(bars.size(), 21);
    EXPECT_EQ(BoxOf(bars.mid(0, 20)).Colours, QStringList{"RGB(255,0,0)"});
    EXPECT_EQ(bars.last(), QStringLiteral("58,93,259,94 RGB(0,0,0)"));
}

// Without an active variable the label prints its text like a plain label; a 2 of 5 value
// with a letter prints only background and border.
TEST_F(QorBarCodeLabelTest, WithoutACodeThereIsTextOrNothing)
{
    struct Case {
        const char* what;
        bool bound;
        bool active;
        TQorBarCodeType type;
        const char* value;
        QStringList texts;
    } cases[] = {
        {"no variable", false, true, bct3of9, "12", {"TextOutW(60,68,\"Fill in variable.\")"}},
        {"inactive variable", true, false, bct3of9, "12", {"TextOutW(60,68,\"Code\")"}},
        {"2 of 5 with a letter", true, true, bct2of5, "1A", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TQorVar* var = Value(QString::fromLatin1(c.value));
        var->SetActive(c.active);
        TQorBarCodeLabel* label = BarCode(200, 17);
        label->SetBarCodeType(c.type);
        if (c.bound)
            label->SetVariable(var);
        label->SetTransparent(false);
        label->SetColor(clYellow);
        label->SetBorderType(btSingle);
        Dc.Clear();
        label->Print(Page, 100);
        EXPECT_EQ(Texts(), c.texts);
        const QStringList bars = Bars();
        // The first of the five fills is the yellow background over the whole 58,53,258,70
        // rectangle, and the other four come with the single border. In the 2 of 5 case, no bars
        // are added.
        ASSERT_EQ(bars.size(), 5) << bars.join(u' ').toStdString();
        EXPECT_EQ(bars.front(), QStringLiteral("58,53,258,70 RGB(255,255,0)"));
        Free(label);
        Free(var);
    }
}

TEST_F(QorBarCodeLabelTest, PaintInitializesTheVariableAndDrawsTheCode)
{
    auto* var = Make<TQorVar>(Form.get(), Page, QStringLiteral("Code"));
    var->SetDataType(dtypeString);
    TQorBarCodeLabel* label = BarCode(200, 40);
    label->SetVariable(var);
    label->SetAlignHorizontal(laCenter);
    // Paints in the label's own coordinates, so the centred code starts at 68 rather than 58 + 68.
    label->PaintTo(Dc.DC);
    EXPECT_TRUE(var->Initialized());
    // The empty value of a new variable draws nothing.
    EXPECT_TRUE(Bars().isEmpty());
    var->SetAsString(QStringLiteral("12"));
    Dc.Clear();
    label->PaintTo(Dc.DC);
    const TBarsBox box = BoxOf(Bars());
    EXPECT_EQ(box.Count, 20);
    EXPECT_EQ(box.Left, 68);
    EXPECT_EQ(box.Right, 68 + 63);
}

TEST_F(QorBarCodeLabelTest, FreedVariableIsDropped)
{
    TQorVar* var = Value(QStringLiteral("12"));
    TQorBarCodeLabel* label = BarCode(200, 40);
    label->SetVariable(var);
    // While bound, the label shows the variable's name; once the variable is freed, it shows the
    // fill-in prompt.
    EXPECT_EQ(label->DisplayText(), QStringLiteral("Code"));
    Free(var);
    EXPECT_EQ(label->Variable(), nullptr);
    EXPECT_EQ(label->DisplayText(), QStringLiteral("Fill in variable."));
}

// The text of the Code 39 symbol on one row of an image, start and stop characters
// included; empty when the row holds no whole symbol.
QString DecodeCode39Row(const QImage& image, int y)
{
    // Scans the row into run lengths of dark (grey below 128) and light pixels. It starts at the
    // first dark pixel, and a trailing light run is never stored, so the runs begin and end dark.
    std::vector<int> runs; // dark, light, dark, ... from the first dark pixel
    bool dark = true;
    int run = 0;
    for (int x = 0; x < image.width(); ++x) {
        const bool d = qGray(image.pixel(x, y)) < 128;
        // Skips the light margin before the first dark pixel.
        if (runs.empty() && run == 0 && !d)
            continue;
        if (d == dark) {
            ++run;
            continue;
        }
        // Stores the finished run and starts the new one with this pixel.
        runs.push_back(run);
        dark = d;
        run = 1;
    }
    if (dark && run > 0)
        runs.push_back(run);
    // Each character has 9 elements, and characters are joined by 1 gap, so n characters give 10n
    // - 1 runs. Any other count is not one whole symbol.
    if (runs.size() < 9 || runs.size() % 10 != 9)
        return {};
    // The smallest run is taken as narrow, and a run is wide when it is more than 1.5 narrow: with
    // narrow 2, a 5 is wide and a 2 is not.
    const int narrow = *std::min_element(runs.begin(), runs.end());
    auto wide = [narrow](int width) { return 2 * width > 3 * narrow; };
    QString text;
    for (std::size_t i = 0; i < runs.size(); i += 10) {
        // The first eight elements become the bits of one byte, highest bit first, and the wide
        // ones are counted.
        std::uint8_t pattern = 0;
        int wideCount = 0;
        for (int e = 0; e < 8; ++e)
            if (wide(runs[i + e])) {
                pattern |= std::uint8_t(0x80 >> e);
                ++wideCount;
            }
        // The ninth element must be wide exactly when fewer than three of the first eight were,
        // and the gap after the character must be narrow; otherwise the row is rejected.
        if (wide(runs[i + 8]) != (wideCount < 3) || (i + 9 < runs.size() && wide(runs[i + 9])))
            return {};
        // The byte is looked up in Bar3of9Code, and the same index in Bar3of9Char gives the
        // character; an unknown byte rejects the row.
        const auto* found = std::find(std::begin(Bar3of9Code), std::end(Bar3of9Code), pattern);
        if (found == std::end(Bar3of9Code))
            return {};
        text += Bar3of9Char.at(found - std::begin(Bar3of9Code));
    }
    return text;
}

using QorBarCodeRun = QorRepRunTest;

// A run records one bar-code call per label print; replayed onto an image, the bars
// read back as the values.
TEST_F(QorBarCodeRun, RecordedCodesReplayAndDecodeToTheValues)
{
    // Two records. The label's NVar holds 4711 and then 815, as the expected codes below show.
    AddRecords({{1, 4711}, {1, 815}});
    auto* label = Make<TQorBarCodeLabel>(Form.get(), R.Detail, QStringLiteral("BarCode1"));
    label->SetBounds(0, 0, 180, 30);
    label->SetVariable(NVar);
    label->SetNarrowWidth(2);
    label->SetWideWidth(5);
    // The run writes the page file that is loaded next.
    R.Report->Run();

    TKemKemFile file;
    file.LoadFromFile(R.Page->KemFileName());
    ASSERT_EQ(file.PageCount(), 1);
    // While exporting, playback hands each bar-code call to this filter, which records it as text.
    TRtfProbeFilter filter(nullptr);
    file.SetExporting(true);
    file.SetExportFilter(&filter);
    TGdiDeviceInfo info;
    // The replay goes to a recording DC that reports itself as a 100 dpi raster printer.
    info.PixelsPerInchX = info.PixelsPerInchY = 100;
    info.Technology = DT_RASPRINTER;
    HDC dc = GdiCreateRecordingDC(info);
    file.PlayPage(dc, 1);
    DeleteDC(dc);
    file.SetExporting(false);
    file.SetExportFilter(nullptr);
    // Detail bands at 30 and 60 pixels below the half-inch top margin, after the page
    // header; bars 30 - 2 x 2 pixels long.
    EXPECT_EQ(filter.BarCodes, QStringList({"3of9 52,82,0,26,2,5,0,0 4711", "3of9 52,112,0,26,2,5,0,0 815"}));

    // A second replay draws the real bars on a 300 by 300 image.
    TImageDC image(300, 300);
    file.PlayPage(image.DC, 1);
    const QImage page = image.Image();
    QStringList decoded;
    for (int y = 0; y < page.height(); ++y) {
        const QString text = DecodeCode39Row(page, y);
        // One symbol covers many rows, so a text equal to the previous one is not added again;
        // start and stop characters stay in the text.
        if (!text.isEmpty() && (decoded.isEmpty() || decoded.last() != text))
            decoded << text;
    }
    EXPECT_EQ(decoded, QStringList({"*4711*", "*815*"}));
}

} // namespace
