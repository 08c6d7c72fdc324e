/*
 * Exercises TKemMeter, a meter that paints the Progress share of its Min to Max range as a bar,
 * with optional percentage text. The fixture builds a 100 by 20 meter before each test and
 * destroys it after. RecordedPaint captures one paint's device calls as text, while Bar paints
 * onto an image and measures where red ink landed. The tests cover defaults, text and bar for edge
 * ranges, the frame, which setters repaint the parent, streaming, and a shown form.
 */
#include "output/KemMeter.h"

#include "platform/app/Screen.h"
#include "platform/classes/Streaming.h"
#include "platform/controls/Forms.h"
#include "platform/gdi/GdiDevice.h"
#include "tests/support/ImageDC.h"
#include "tests/support/QStringPrinter.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Plain 0xRRGGBB values without alpha, matched by InkOf and, on screen, against pixels masked to
// 24 bits.
constexpr QRgb kRed = 0xFF0000;
constexpr QRgb kBlue = 0x0000FF;

// A parent that counts the repaints its children ask for.
class TCountingPanel : public TPanel {
public:
    using TPanel::TPanel;
    // Counts before forwarding so the panel still repaints; the repaint test expects each meter
    // change that needs painting to reach here once.
    void Invalidate() override
    {
        ++Invalidations;
        TPanel::Invalidate();
    }
    int Invalidations = 0;
};

struct TKemMeterTest : ::testing::Test {
    void SetUp() override
    {
        Meter = new TKemMeter(nullptr);
        // These bounds fix the numbers below: the text is centred at x 50, and with a single
        // border the frame's inside runs from 1 to 98 across and 1 to 18 down.
        Meter->SetBounds(0, 0, 100, 20);
        Meter->Font()->SetHeight(-10);
    }
    void TearDown() override { DestroyObject(Meter); }

    QString RecordedPaint()
    {
        TRecordingDC dc;
        Meter->PaintTo(dc.DC);
        return dc.Calls().join(u'\n');
    }
    // The red bar's extent painted onto a white image, text left out.
    QRect Bar()
    {
        // This stays off for the rest of the test, as every case of a loop shares the one meter.
        Meter->SetShowText(false);
        TImageDC dc(Meter->Width(), Meter->Height());
        Meter->PaintTo(dc.DC);
        // The bounding rectangle of red pixels, a null QRect when the bar paints nothing.
        return dc.InkOf(kRed);
    }

    TKemMeter* Meter = nullptr;
};

TEST_F(TKemMeterTest, StartsAsAnEmptyRedOnWhiteFramedMeter)
{
    EXPECT_EQ(Meter->MeterColor(), clRed);
    EXPECT_EQ(Meter->BackGroundColor(), clWhite);
    EXPECT_EQ(Meter->BorderStyle(), bsSingle);
    EXPECT_EQ(Meter->Style(), msHorizontal);
    EXPECT_EQ(Meter->Min(), 0);
    EXPECT_EQ(Meter->Max(), 100);
    EXPECT_EQ(Meter->Progress(), 0);
    EXPECT_TRUE(Meter->ShowText());
}

TEST_F(TKemMeterTest, WritesThePercentageCentredAcrossTheMeter)
{
    struct Case {
        int Min, Max, Progress;
        const char* Text;
    };
    // The text is (Progress - Min) / (Max - Min) to one decimal, capped at 100.0%, and an empty or
    // reversed range shows 0.0%. For -100, 100, 0 that is 100 / 200 = 50.0%, and the INT_MIN to
    // INT_MAX case expects 50.0% too, though that span does not fit in an int.
    const Case cases[] = {
        {0, 100, 50, "50.0%"},
        {0, 100, 100, "100.0%"},
        {0, 100, 150, "100.0%"},
        {0, 3, 1, "33.3%"},
        {0, 100, 0, "0.0%"},
        {10, 10, 10, "0.0%"},
        {50, 10, 30, "0.0%"},
        {-100, 100, 0, "50.0%"},
        {INT_MIN, INT_MAX, 0, "50.0%"},
    };
    for (const Case& c : cases) {
        Meter->SetMin(c.Min);
        Meter->SetMax(c.Max);
        Meter->SetProgress(c.Progress);
        const QString calls = RecordedPaint();
        // x = Width div 2, y = (Height + font height) div 2 with the font height -10.
        const QString expected = QStringLiteral("TextOutW(50,5,\"%1\")").arg(QLatin1String(c.Text));
        EXPECT_TRUE(calls.contains(expected)) << c.Min << " " << c.Max << " " << c.Progress << "\n"
                                              << calls.toStdString();
        EXPECT_TRUE(calls.contains(QStringLiteral("SetTextAlign(6)"))) << calls.toStdString();
    }
}

TEST_F(TKemMeterTest, BarCoversTheShareDoneInsideTheFrame)
{
    struct Case {
        int Min, Max, Progress;
        QRect Expected; // null: no bar
    };
    // The bar's exclusive right edge is Round(Width * share) - 1, so 50% gives Round(50) - 1 = 49
    // and a last column of 48. Shares of 100% or more stop at 98 inside the frame, and a zero
    // share, an empty range or a rounded width of 1 or less paints nothing.
    const Case cases[] = {
        {0, 100, 50, QRect(QPoint(1, 1), QPoint(48, 18))}, {0, 100, 100, QRect(QPoint(1, 1), QPoint(98, 18))},
        {0, 100, 150, QRect(QPoint(1, 1), QPoint(98, 18))},
        {0, 3, 1, QRect(QPoint(1, 1), QPoint(31, 18))},                         // Round(33.33) - 1 = 32
        {0, 8, 1, QRect(QPoint(1, 1), QPoint(10, 18))},                         // Round(12.5) = 12, halves to even
        {0, 100, 0, QRect()}, {20, 100, 20, QRect()}, {100, 100, 150, QRect()}, // beyond the end of an empty range
        {0, 100, 1, QRect()}, // Round(1) - 1 leaves nothing right of the frame
    };
    for (const Case& c : cases) {
        Meter->SetMin(c.Min);
        Meter->SetMax(c.Max);
        Meter->SetProgress(c.Progress);
        EXPECT_EQ(Bar(), c.Expected) << c.Min << " " << c.Max << " " << c.Progress;
    }
}

TEST_F(TKemMeterTest, FrameOnlyWithASingleBorder)
{
    Meter->SetBackgroundColor(clBlue);
    Meter->SetShowText(false);
    {
        TImageDC dc(100, 20);
        Meter->PaintTo(dc.DC);
        EXPECT_EQ(dc.Pixel(0, 0), 0x000000u);
        EXPECT_EQ(dc.Pixel(99, 19), 0x000000u);
        EXPECT_EQ(dc.InkOf(kBlue), QRect(QPoint(1, 1), QPoint(98, 18)));
    }
    Meter->SetBorderStyle(bsNone);
    TImageDC dc(100, 20);
    Meter->PaintTo(dc.DC);
    EXPECT_EQ(dc.InkOf(kBlue), QRect(0, 0, 100, 20));
}

TEST_F(TKemMeterTest, RepaintsOnlyWhenAValueChanges)
{
    auto* panel = new TCountingPanel(nullptr);
    Meter->SetParent(panel);
    // Zeroed after SetParent so only the setters count: one for the first Progress change, none
    // for the eight calls passing current values, and one for each of the three real changes, four
    // in all.
    panel->Invalidations = 0;
    Meter->SetProgress(40);
    EXPECT_EQ(panel->Invalidations, 1);
    Meter->SetProgress(40);
    Meter->SetMin(0);
    Meter->SetMax(100);
    Meter->SetMeterColor(clRed);
    Meter->SetBackgroundColor(clWhite);
    Meter->SetBorderStyle(bsSingle);
    Meter->SetStyle(msHorizontal);
    Meter->SetShowText(true);
    EXPECT_EQ(panel->Invalidations, 1);
    Meter->SetMax(200);
    Meter->SetShowText(false);
    Meter->SetMeterColor(clYellow);
    EXPECT_EQ(panel->Invalidations, 4);
    // Unparented before the panel is destroyed, since TearDown still destroys the meter.
    Meter->SetParent(nullptr);
    DestroyObject(panel);
}

TEST_F(TKemMeterTest, EveryPropertyIsStored)
{
    // Only MeterColor differs from its default, so the stream must carry every property even at
    // its default value.
    Meter->SetName(QStringLiteral("LoadMeter"));
    Meter->SetMeterColor(clYellow);
    const QString text = WriteComponentText(Meter);
    for (const char* line : {"MeterColor = clYellow", "BackGroundColor = clWhite", "BorderStyle = bsSingle",
             "Style = msHorizontal", "Min = 0", "Max = 100", "Progress = 0", "ShowText = True"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line << "\n" << text.toStdString();
}

TEST(KemMeterOnScreen, ShownMeterPaintsItsShare)
{
    Screen->SetPixelsPerInch(96);
    auto* form = new TForm(nullptr);
    form->SetBounds(0, 0, 220, 60);
    auto* meter = new TKemMeter(form);
    meter->SetParent(form);
    meter->SetBounds(10, 10, 200, 24);
    meter->SetProgress(25);
    form->Show();
    QTest::qWait(10);
    const QImage shot = form->GrabImage().convertToFormat(QImage::Format_RGB32);
    QRect red;
    QRect ink;
    // Red pixels give the bar's extent; any other non-white pixel right of x 60 and strictly
    // inside the meter counts as text ink, which keeps the bar and frame out.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb pixel = shot.pixel(x, y) & 0xFFFFFF;
            if (pixel == kRed)
                red |= QRect(x, y, 1, 1);
            else if (pixel != 0xFFFFFF && x > 10 + 50 && x < 10 + 199 && y > 10 && y < 33)
                ink |= QRect(x, y, 1, 1);
        }
    // Round(200 * 0.25) - 1 = 49: the bar ends at x 10 + 48.
    EXPECT_EQ(red, QRect(QPoint(11, 11), QPoint(58, 32)));
    // The text "25.0%" is written right of the bar's end, in the middle.
    EXPECT_FALSE(ink.isNull());
    // Ink on both sides of x 110, the meter's centre at 10 + 200 / 2, shows the text is centred.
    EXPECT_LT(ink.left(), 110);
    EXPECT_GT(ink.right(), 110);
    DestroyObject(form);
    Screen->SetPixelsPerInch(0);
}

} // namespace
