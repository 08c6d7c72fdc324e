#include "tests/report/QorPrintFixture.h"
#include "tests/report/QorRepRunFixture.h"

#include "output/KemFile.h"
#include "platform/graphics/Pen.h"

#include <gtest/gtest.h>

namespace {

class QorCtrlDivider : public QorPrintTest {};

TEST_F(QorCtrlDivider, OnlyTheLeftEdgeMovesAndTheHeightFollowsTheBand)
{
    TQorBand* band = Parts.Detail;
    band->SetHeight(40);
    auto* divider = MakeLabel<TQorVerticalDivider>(band, "Divider1", 30, 10, 50, 5);
    EXPECT_EQ(divider->BoundsRect(), Bounds(30, 1, 2, 39));
    divider->SetDividerWidth(3);
    EXPECT_EQ(divider->Width(), 4);
    divider->SetBounds(12, 0, 100, 100);
    EXPECT_EQ(divider->BoundsRect(), Bounds(12, 1, 4, 39));
    band->SetHeight(60);
    EXPECT_EQ(divider->Height(), 59);
    // Without a band it keeps a fixed size; back on a band it takes the band's height.
    divider->SetParent(nullptr);
    EXPECT_EQ(divider->BoundsRect(), Bounds(12, 1, 2, 1000));
    divider->SetParent(Parts.Foot);
    EXPECT_EQ(divider->BoundsRect(), Bounds(12, 1, 4, Parts.Foot->Height() - 1));
}

TEST_F(QorCtrlDivider, RuleCoversTheBandFromItsTop)
{
    struct Case {
        int width;
        QStringList bars;
        QStringList lines;
    } cases[] = {
        // At the page's position 48, 48 a band 40 high: the rule from 48 to 88.
        {2, {"78,48,80,88 RGB(255,0,0)"}, {}},
        {0, {}, {"MoveToEx(78,48)", "LineTo(78,89)"}},
    };
    TQorBand* band = Parts.Detail;
    band->SetHeight(40);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width);
        auto* divider = MakeLabel<TQorVerticalDivider>(band, "Divider1", 30, 0, 2, 40);
        divider->SetDividerWidth(c.width);
        divider->SetDividerColor(clRed);
        int before = 0;
        divider->SetOnBeforePrint(TQorLabelPrintEvent([&](TQorLabel*) { ++before; }));
        Dc.Clear();
        band->Print(Page);
        EXPECT_EQ(Bars(), c.bars);
        EXPECT_EQ(Calls({QStringLiteral("MoveToEx("), QStringLiteral("LineTo(")}), c.lines);
        if (!c.lines.isEmpty()) {
            EXPECT_EQ(Canvas().Pen()->Width(), 0);
        }
        EXPECT_EQ(before, 1);
        Free(divider);
    }
}

TEST_F(QorCtrlDivider, AStretchingBandDrawsItOverEachChunkWithoutAskingForHeight)
{
    TQorBand* band = Parts.Detail;
    band->SetStretch(true);
    band->SetHeight(40);
    auto* divider = MakeLabel<TQorVerticalDivider>(band, "Divider1", 30, 0, 2, 40);
    divider->SetDividerColor(clRed);
    band->StartPrint();
    EXPECT_EQ(divider->SpendHeight(Page, 100), 39);
    // The band's chunk is its designed height; each further chunk draws the rule again
    // over the height the band takes for it.
    EXPECT_EQ(divider->PrintHeight(Page, 100, 40), 0);
    EXPECT_TRUE(divider->EndPrint());
    EXPECT_EQ(divider->PrintHeight(Page, 100, 25), 0);
    EXPECT_EQ(Bars(), QStringList({"78,48,79,88 RGB(255,0,0)", "78,48,79,73 RGB(255,0,0)"}));
    // An invisible divider draws nothing.
    divider->SetIsVisible(false);
    Dc.Clear();
    EXPECT_EQ(divider->PrintHeight(Page, 100, 25), 0);
    EXPECT_TRUE(Bars().isEmpty());
}

// A run of one record whose detail stretches over 25 lines of 10 pixels: 15 lines fit on
// the first page below the page header, 10 go to the second.
class QorCtrlDividerRun : public QorRepRunTest {};

TEST_F(QorCtrlDividerRun, ARuleSpansBothPagesOfABandThatBreaks)
{
    AddRecords({{1, 25}});
    StretchDetail([](int n) { return n; });
    auto* divider = Make<TQorVerticalDivider>(Form.get(), R.Detail, QStringLiteral("Divider1"));
    divider->SetLeft(60);
    divider->SetDividerWidth(2);
    divider->SetDividerColor(clRed);
    ASSERT_EQ(divider->Height(), 9);
    R.Report->Run();
    EXPECT_EQ(Events.join(QLatin1Char('|')).toStdString(),
        "PH p1 y0|D p1 y30 n25|L p1 y30 l15|PF p1 y180|PH p2 y0|L p2 y30 l10|F p2 y130|PF p2 y180");

    TKemKemFile file;
    file.LoadFromFile(R.Page->KemFileName());
    ASSERT_EQ(file.PageCount(), 2);
    // Replayed at the report's 100 pixels per inch: the rule starts at the band's top,
    // 50 + 30, and covers the chunk: 150 pixels on the first page, 100 on the second.
    const QStringList expected[] = {{"110,80,112,230"}, {"110,80,112,180"}};
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        TRecordingDC dc(100);
        file.PlayPage(dc.DC, page);
        QStringList red;
        for (const QString& call : dc.Calls())
            if (call.startsWith(QStringLiteral("FillRect(")) && call.contains(QStringLiteral("RGB(255,0,0)")))
                red << call.section(QLatin1Char('['), 1).section(QLatin1Char(']'), 0, 0);
        EXPECT_EQ(red, expected[page - 1]);
    }
}

} // namespace
