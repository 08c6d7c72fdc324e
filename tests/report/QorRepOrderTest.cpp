/*
 * Tests that a page's OrderBands puts its registered bands into print order and renumbers their
 * Order values. Each case builds a fresh form holding one report, adds bands, orders it, then
 * compares the band names and the Order values with expected strings. The main bands lead, and any
 * group headers and footers wrap Detail. Sub and sub-data bands sit around their parent, and
 * overlays come last. Two more tests check that groups are renumbered by level and that the page's
 * parallel band-head list is reordered with its bands.
 */
#include "tests/report/QorRepFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class QorRepOrder : public QorRepTest {};

// Joins each band's Order value with single spaces, in list order, so a whole ordering compares as
// one string; a null list gives an empty string.
QString Orders(const TQorList<TQorBand>* bands)
{
    QStringList orders;
    if (bands)
        for (const TQorBand* band : *bands)
            orders << QString::number(band->Order());
    return orders.join(QLatin1Char(' '));
}

TEST_F(QorRepOrder, PutsBandsIntoPrintOrderWithEachTieRule)
{
    struct Case {
        const char* what;
        // Adds bands to the report's page before ordering; the empty lambda leaves only the five
        // main bands.
        std::function<void(TForm* form, TReportParts& r)> build;
        const char* bands;
        // Expected Order values, matched one-for-one with the names in bands; nullptr skips that
        // check.
        const char* orders;
    } cases[] = {
        {"main bands only", [](TForm*, TReportParts&) {}, "Head PageHead Detail PageFoot Foot", "0 0 0 0 0"},
        {"group headers outermost first, footers innermost first",
            [](TForm* form, TReportParts& r) {
                // Inner is given level 1 and Outer keeps its default level, yet Outer's header
                // prints first and its footer last, so headers nest outermost first and footers
                // innermost first.
                auto* inner = Make<TQorGroup>(form, r.Page, "Inner");
                inner->SetLevel(1);
                inner->AddBands(r.Page);
                auto* outer = Make<TQorGroup>(form, r.Page, "Outer");
                outer->AddBands(r.Page);
            },
            "Head PageHead OuterHeader InnerHeader Detail InnerFooter OuterFooter PageFoot Foot", "0 0 0 0 0 0 0 0 0"},
        {"above sub bands with equal Order: the later registered first",
            [](TForm* form, TReportParts& r) {
                // With equal Order, A2 (registered later) prints first and is renumbered 0, and A1
                // becomes 1.
                MakeBand<TQorSubBand>(form, r.Page, "A1", r.Detail)->SetAbove(true);
                MakeBand<TQorSubBand>(form, r.Page, "A2", r.Detail)->SetAbove(true);
            },
            "Head PageHead A2 A1 Detail PageFoot Foot", "0 0 0 1 0 0 0"},
        {"below sub bands by Order, renumbered from 0",
            [](TForm* form, TReportParts& r) {
                // B2 (3) prints before B1 (7) and they become 0 and 1, while A1 above Detail
                // becomes 0 on its own, so above and below bands are numbered separately.
                MakeBand<TQorSubBand>(form, r.Page, "B1", r.Detail)->SetOrderDirect(7);
                MakeBand<TQorSubBand>(form, r.Page, "B2", r.Detail)->SetOrderDirect(3);
                auto* above = MakeBand<TQorSubBand>(form, r.Page, "A1", r.Detail);
                above->SetAbove(true);
                above->SetOrderDirect(9);
            },
            "Head PageHead A1 Detail B2 B1 PageFoot Foot", "0 0 0 0 0 1 0 0"},
        {"sub-data bands with equal Order keep registry order",
            [](TForm* form, TReportParts& r) {
                // Sub-data bands tie on Order here, so registry order is kept and they are
                // numbered 0 and 1.
                MakeBand<TQorSubDataBand>(form, r.Page, "S1", r.Detail);
                MakeBand<TQorSubDataBand>(form, r.Page, "S2", r.Detail);
            },
            "Head PageHead Detail S1 S2 PageFoot Foot", "0 0 0 0 1 0 0"},
        {"sub-data bands by Order",
            [](TForm* form, TReportParts& r) {
                MakeBand<TQorSubDataBand>(form, r.Page, "S1", r.Detail)->SetOrderDirect(4);
                MakeBand<TQorSubDataBand>(form, r.Page, "S2", r.Detail)->SetOrderDirect(1);
            },
            "Head PageHead Detail S2 S1 PageFoot Foot", "0 0 0 0 1 0 0"},
        {"a sub-data band between its data header and footer, with its own sub bands, before below sub bands",
            [](TForm* form, TReportParts& r) {
                // Expected result: Detail, then the sub-data block (Head1, Head1's sub band, S1's
                // above band, S1, S1's below band, Foot1), and only then Detail's own below band.
                MakeBand<TQorSubBand>(form, r.Page, "Below", r.Detail);
                MakeBand<TQorDataFootBand>(form, r.Page, "Foot1", nullptr);
                auto* sub = MakeBand<TQorSubDataBand>(form, r.Page, "S1", r.Detail);
                // Foot1 is made without a band and pointed at S1 afterwards, so a footer can be
                // linked after its creation.
                Find<TQorDataFootBand>(form, "Foot1")->SetBand(sub);
                MakeBand<TQorDataHeadBand>(form, r.Page, "Head1", sub);
                MakeBand<TQorSubBand>(form, r.Page, "S1Above", sub)->SetAbove(true);
                MakeBand<TQorSubBand>(form, r.Page, "S1Below", sub);
                MakeBand<TQorSubBand>(form, r.Page, "Head1Below", Find<TQorBand>(form, "Head1"));
            },
            "Head PageHead Detail Head1 Head1Below S1Above S1 S1Below Foot1 Below PageFoot Foot",
            "0 0 0 0 0 0 0 0 0 0 0 0"},
        {"nested sub-data bands",
            [](TForm* form, TReportParts& r) {
                // Inner hangs off Outer, not off Detail, and each is numbered 0 under its own
                // parent; Sub attached to the report footer follows Foot.
                auto* outer = MakeBand<TQorSubDataBand>(form, r.Page, "Outer", r.Detail);
                MakeBand<TQorSubDataBand>(form, r.Page, "Inner", outer);
                MakeBand<TQorSubBand>(form, r.Page, "Sub", r.Foot);
            },
            "Head PageHead Detail Outer Inner PageFoot Foot Sub", "0 0 0 0 0 0 0 0"},
        {"overlays: those printed first, then the others, each set by Order, the last on equal Order",
            [](TForm* form, TReportParts& r) {
                // Overlays not set with SetFirst(false) form the first set. Equal Order puts
                // First2 before First1 (0, 1), and Last1 precedes Last2 whose Order is 5 (0, 1).
                MakeBand<TQorOverlayBand>(form, r.Page, "Last1")->SetFirst(false);
                MakeBand<TQorOverlayBand>(form, r.Page, "First1");
                MakeBand<TQorOverlayBand>(form, r.Page, "First2");
                auto* last = MakeBand<TQorOverlayBand>(form, r.Page, "Last2");
                last->SetFirst(false);
                last->SetOrderDirect(5);
            },
            "Head PageHead Detail PageFoot Foot First2 First1 Last1 Last2", "0 0 0 0 0 0 1 0 1"},
        {"an attached band outside the tree leaves the list",
            [](TForm* form, TReportParts& r) {
                // Loose is made with no parent band, so neither it nor OnLoose, which hangs off
                // it, is kept.
                MakeBand<TQorSubBand>(form, r.Page, "Loose");
                MakeBand<TQorSubBand>(form, r.Page, "OnLoose", Find<TQorBand>(form, "Loose"));
            },
            "Head PageHead Detail PageFoot Foot", "0 0 0 0 0"},
        {"a band of another page leaves the list",
            [](TForm* form, TReportParts& r) {
                // MakeReport with a second name builds another report on the same form; Stray
                // belongs to this page but hangs off that report's Detail.
                TReportParts other = MakeReport(form, "2");
                MakeBand<TQorSubBand>(form, r.Page, "Stray", other.Detail);
            },
            "Head PageHead Detail PageFoot Foot", "0 0 0 0 0"},
        {"a band named in two main places is placed once",
            [](TForm* form, TReportParts& r) {
                MakeBand<TQorSubBand>(form, r.Page, "Below", r.Detail);
                // Detail now also fills the foot slot, so it appears once, and the former Foot
                // band is dropped.
                r.Page->SetFoot(r.Detail);
            },
            "Head PageHead Detail Below PageFoot", "0 0 0 0 0"},
        {"a page without a report footer orders the bands it has",
            [](TForm* form, TReportParts& r) {
                MakeBand<TQorSubBand>(form, r.Page, "A1", r.Detail)->SetAbove(true);
                r.Page->SetFoot(nullptr);
            },
            "Head PageHead A1 Detail PageFoot", nullptr},
        {"no order while a band is being inserted",
            [](TForm* form, TReportParts& r) {
                MakeBand<TQorSubBand>(form, r.Page, "A1", r.Detail)->SetAbove(true);
                // In psInsertBand state OrderBands leaves the list as registered, so A1 stays at
                // the end.
                r.Page->SetPageState(TQorPageState{psInsertBand});
            },
            "Head PageHead Detail PageFoot Foot A1", nullptr},
    };
    // Each case gets its own form so bands from one case never reach another; c.what labels any
    // failure.
    for (const auto& c : cases) {
        TFormPtr form = NewForm();
        TReportParts r = MakeReport(form.get());
        c.build(form.get(), r);
        r.Page->OrderBands();
        EXPECT_EQ(Names(r.Page->Bands()), QString::fromLatin1(c.bands)) << c.what;
        if (c.orders) {
            EXPECT_EQ(Orders(r.Page->Bands()), QString::fromLatin1(c.orders)) << c.what;
        }
    }
}

TEST_F(QorRepOrder, NumbersGroupsByLevelKeepingTheFirstOnEqualLevels)
{
    TFormPtr form = NewForm();
    TReportParts r = MakeReport(form.get());
    // Two groups tie at level 2 to show that the first registered keeps its place.
    const int levels[] = {5, 2, 2};
    const char* names[] = {"G5", "G2a", "G2b"};
    for (int i = 0; i < 3; ++i)
        Make<TQorGroup>(form.get(), r.Page, names[i])->SetLevel(levels[i]);
    r.Page->OrderBands();
    EXPECT_EQ(Names(r.Page->Groups()), "G2a G2b G5");
    QStringList numbered;
    for (const TQorGroup* g : *r.Page->Groups())
        numbered << QStringLiteral("%1=%2 %3").arg(g->Name()).arg(g->Level()).arg(g->GroupName());
    // Levels are rewritten to 0, 1 and 2 by position, and each GroupName follows its new level.
    EXPECT_EQ(numbered.join(QStringLiteral(", ")), "G2a=0 Group: 0, G2b=1 Group: 1, G5=2 Group: 2");
}

TEST_F(QorRepOrder, ParallelBandHeadsAreNeverReadPastTheirEnd)
{
    // NewForm(true) gives the page a BandHeads list kept parallel to Bands, as the assertion below
    // confirms.
    TFormPtr form = NewForm(true);
    TReportParts r = MakeReport(form.get());
    ASSERT_NE(r.Page->BandHeads(), nullptr);
    // A band registered last that prints second: ordering moves it and its head.
    auto* sub = MakeBand<TQorSubBand>(form.get(), r.Page, "Sub", r.Head);
    // Records each band's head before ordering so the pairs can be checked once the list moves.
    std::vector<std::pair<TQorBand*, TQorBandHead*>> heads;
    for (TQorBand* band : *r.Page->Bands())
        heads.emplace_back(band, r.Page->BandHead(band));
    ASSERT_EQ(heads.size(), 6u);
    r.Page->OrderBands();
    // Sub, registered last but attached to Head, moves from index 5 to index 1.
    EXPECT_EQ(Names(r.Page->Bands()), "Head Sub PageHead Detail PageFoot Foot");
    ASSERT_EQ(r.Page->BandHeads()->size(), 6u);
    // Each band must still map to the same head object, which shows the heads were moved along
    // with their bands.
    for (const auto& [band, head] : heads) {
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(r.Page->BandHead(band), head) << band->Name().toStdString();
    }
    // Sub's head must sit at index 1, in step with Sub's new position in Bands.
    EXPECT_EQ(r.Page->BandHead(sub), r.Page->BandHeads()->at(1));
}

} // namespace
