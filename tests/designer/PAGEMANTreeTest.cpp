/*
 * Tests the band tree helpers, which give a band's depth, its group, whether it is first or last
 * in its family, and the line segments drawn for one row of the band list. Each test builds a page
 * through the fixture, takes its rows in order and checks the helpers against expected values.
 * Segment cases use 14-pixel rows, so row 3 has top 42 and its horizontal tick at the middle, y
 * 49. Ticks start at x 5 for depth 1, 15 for depth 2 and 25 for depth 3.
 */
#include "tests/designer/PAGEMANFixture.h"

#include <gtest/gtest.h>

#include <ostream>

// Lets googletest print a failing segment as (x1,y1)-(x2,y2) instead of raw bytes.
void PrintTo(const TQorTreeSegment& s, std::ostream* os)
{
    *os << "(" << s.X1 << "," << s.Y1 << ")-(" << s.X2 << "," << s.Y2 << ")";
}

namespace {

using PageManTreeTest = PageManTest;

// The rectangle of row i of a 200-pixel-wide list of 14-pixel rows.
TRect RowRect(int i) { return Bounds(0, 14 * i, 200, 14); }

// The expected depth and family position of one named band.
struct TFamilyCase {
    const char* Band;
    int Depth;
    bool First;
    bool Last;
};

TEST_F(PageManTreeTest, DepthAndFamilyFollowOwnersGroupsAndTheDetail)
{
    // The true argument places the sub band above the Detail, as the band order below shows.
    auto* above = Sub("DetailAbove", Detail, true);
    auto* data = Attach<TQorSubDataBand>("Data", Detail);
    Attach<TQorDataHeadBand>("DataHeader", data);
    Sub("DataSub", data);
    Sub("DetailBelow", Detail);
    Overlay("Over", true);
    (void)above;
    const std::vector<TQorBand*> rows = BandRows();
    ASSERT_EQ(Names(Page->Bands()),
        QStringLiteral("Head PageHead DetailAbove Detail DataHeader Data DataSub DetailBelow PageFoot Foot Over"));

    // The Detail sits at depth 1 and the bands hanging from it at 2, with those of the data band
    // at 3. DetailAbove opens the Detail's family and DetailBelow closes it, while the overlay
    // stays at depth 0.
    const TFamilyCase cases[] = {
        {"Head", 0, true, false},
        {"Detail", 1, false, false},
        {"DetailAbove", 2, true, false},
        {"Data", 2, false, false},
        {"DataHeader", 3, true, false},
        {"DataSub", 3, false, true},
        {"DetailBelow", 2, false, true},
        {"PageFoot", 0, false, false},
        {"Over", 0, false, false},
    };
    for (const TFamilyCase& c : cases) {
        SCOPED_TRACE(c.Band);
        const auto* band = As<TQorBand>(Named(c.Band));
        EXPECT_EQ(QorBandDepth(Page, band), c.Depth);
        EXPECT_EQ(QorFirstInFamily(rows, band), c.First);
        EXPECT_EQ(QorLastInFamily(rows, band), c.Last);
    }
}

TEST_F(PageManTreeTest, GroupBandsSitAtTheirLevelAndTheDetailInsideAllGroups)
{
    TQorGroup* outer = Group("Outer", 0);
    TQorGroup* inner = Group("Inner", 1);
    auto* sub = Sub("InnerSub", inner->Header());
    // Each group adds a level, so the Detail inside both is at 3, and a sub of the inner header is
    // one below that header, also 3.
    EXPECT_EQ(QorBandDepth(Page, outer->Header()), 1);
    EXPECT_EQ(QorBandDepth(Page, outer->Footer()), 1);
    EXPECT_EQ(QorBandDepth(Page, inner->Header()), 2);
    EXPECT_EQ(QorBandDepth(Page, inner->Footer()), 2);
    EXPECT_EQ(QorBandDepth(Page, Detail), 3);
    EXPECT_EQ(QorBandDepth(Page, sub), 3);
    // A group band maps to its group, and the Detail belongs to none.
    EXPECT_EQ(QorBandGroup(Page, inner->Footer()), inner);
    EXPECT_EQ(QorBandGroup(Page, Detail), nullptr);
}

TEST_F(PageManTreeTest, SegmentsOfAPageWithoutGroups)
{
    Sub("Sub1", Detail);
    Sub("Sub2", Detail);
    const std::vector<TQorBand*> rows = BandRows();
    ASSERT_EQ(Names(Page->Bands()), QStringLiteral("Head PageHead Detail Sub1 Sub2 PageFoot Foot"));
    using S = std::vector<TQorTreeSegment>;
    // Main bands other than the Detail have no lines; the Detail, alone at its depth,
    // its tick; the sub bands hang from it.
    EXPECT_EQ(QorBandTreeSegments(Page, rows, 0, RowRect(0), 14), S{});
    // Row 2 is the Detail, which gets only its tick from x 5 to 9 at y 35.
    EXPECT_EQ(QorBandTreeSegments(Page, rows, 2, RowRect(2), 14), (S{{5, 35, 9, 35}}));
    // Sub2 follows Sub1 in the family, so row 3's trunk runs down to 57 past its bottom and up to
    // 41 into the Detail's row.
    EXPECT_EQ(
        QorBandTreeSegments(Page, rows, 3, RowRect(3), 14), (S{{15, 49, 19, 49}, {15, 49, 15, 57}, {15, 49, 15, 41}}));
    // Sub2 is last, so its trunk only goes up.
    EXPECT_EQ(QorBandTreeSegments(Page, rows, 4, RowRect(4), 14), (S{{15, 63, 19, 63}, {15, 63, 15, 55}}));
    EXPECT_EQ(QorBandTreeSegments(Page, rows, 5, RowRect(5), 14), S{});
}

TEST_F(PageManTreeTest, SegmentsOfNestedGroupsCarryTheOuterTrunks)
{
    TQorGroup* outer = Group("Outer", 0);
    TQorGroup* inner = Group("Inner", 1);
    Sub("FootSub", inner->Footer());
    const std::vector<TQorBand*> rows = BandRows();
    ASSERT_EQ(Names(Page->Bands()),
        QStringLiteral("Head PageHead OuterHeader InnerHeader Detail InnerFooter FootSub "
                       "OuterFooter PageFoot Foot"));
    (void)outer;
    using S = std::vector<TQorTreeSegment>;
    struct TCase {
        int Row;
        S Lines;
    };
    // Each row carries a vertical at x 5 for every open outer trunk and at x 15 for the inner one,
    // besides its own tick.
    const TCase cases[] = {
        // A group header opens its trunk downwards.
        {2, {{5, 35, 9, 35}, {5, 35, 5, 43}}},
        {3, {{15, 49, 19, 49}, {15, 49, 15, 57}, {5, 41, 5, 57}}},
        // The Detail carries both groups' trunks.
        {4, {{25, 63, 29, 63}, {15, 55, 15, 71}, {5, 55, 5, 71}}},
        {5, {{15, 77, 19, 77}, {15, 77, 15, 69}, {5, 69, 5, 85}}},
        // Below a footer its own trunk has ended; the outer one goes on.
        {6, {{25, 91, 29, 91}, {25, 91, 25, 83}, {5, 83, 5, 99}}},
        {7, {{5, 105, 9, 105}, {5, 105, 5, 97}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Row);
        EXPECT_EQ(QorBandTreeSegments(Page, rows, c.Row, RowRect(c.Row), 14), c.Lines);
    }
}

} // namespace
