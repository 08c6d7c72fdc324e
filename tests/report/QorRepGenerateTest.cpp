/*
 * Runs whole reports over a master data set and compares the log of band prints with an expected
 * string, case by case. Each case appends its records to the master and lets an optional arrange
 * step change the report. The report then runs with application exceptions caught by an empty
 * handler, and the test checks the joined log, the page's page count and the count FilePages()
 * gives. A second test reads the page's band lists from inside before-print handlers during one
 * run and checks that they exist only while the run lasts.
 */
#include "tests/report/QorRepRunFixture.h"

#include "platform/app/Application.h"

#include <gtest/gtest.h>

namespace {

// One run: the master records, an optional change to the report made after the records are in, the
// expected log and the two page counts.
struct TGenerateCase {
    const char* Name;
    // Each pair becomes one master record, the group value first, then the record number the log
    // shows as n.
    std::vector<std::pair<int, int>> Records;
    std::function<void(QorRepRunTest&)> Arrange;
    // The expected log, entries joined by '|': each starts with a band tag, then pN and yN for the
    // page and the top position the band printed at, then a tag for the record, group or line it
    // printed.
    const char* Events;
    // What R.Page->PageCount() must give; FilePages can be lower, as in the page range cases,
    // where 4 pages are counted and 2 kept.
    int PageCount;
    int FilePages;
};

// Runs LogsEveryBandPrint once for each entry of GenerateCases on the run fixture.
class QorRepGenerateCases : public QorRepRunTest, public testing::WithParamInterface<TGenerateCase> {};

// Four details fill a page exactly up to the footer (30 + 4 x 30 + 30 + 20 = 200): the
// fifth breaks; with a footer one pixel lower it still fits.
const std::vector<TGenerateCase> GenerateCases = {
    {"ExactFitBreaks", {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}}, nullptr,
        "PH p1 y0|D p1 y30 n1|D p1 y60 n2|D p1 y90 n3|D p1 y120 n4|PF p1 y180|"
        "PH p2 y0|D p2 y30 n5|D p2 y60 n6|F p2 y90|PF p2 y180",
        2, 2},
    {"OnePixelLessFits", {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}},
        [](QorRepRunTest& t) { t.R.PageFoot->SetHeight(19); },
        "PH p1 y0|D p1 y30 n1|D p1 y60 n2|D p1 y90 n3|D p1 y120 n4|D p1 y150 n5|PF p1 y181|"
        "PH p2 y0|D p2 y30 n6|F p2 y60|PF p2 y181",
        2, 2},
    {"ReportHeaderAloneOnPageOne", {{1, 1}, {1, 2}}, [](QorRepRunTest& t) { t.R.Head->SetVisible(true); },
        "H p1 y0|PH p2 y0|D p2 y30 n1|D p2 y60 n2|F p2 y90|PF p2 y180", 2, 2},
    {"NewPageUnderPageHeadMakesNoEmptyPage", {{1, 1}, {1, 2}}, [](QorRepRunTest& t) { t.R.Detail->SetNewPage(true); },
        "PH p1 y0|D p1 y30 n1|PF p1 y180|PH p2 y0|D p2 y30 n2|F p2 y60|PF p2 y180", 2, 2},
    {"VetoWithoutRoomStillBreaks", {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}},
        [](QorRepRunTest& t) {
            // The handler refuses every break, but the fifth detail still has no room, so the log
            // is the same as in ExactFitBreaks.
            t.R.Page->SetOnBeforeNewPage(TQorOnBeforeNewPage([](TQorPage*, bool& doNewPage) { doNewPage = false; }));
        },
        "PH p1 y0|D p1 y30 n1|D p1 y60 n2|D p1 y90 n3|D p1 y120 n4|PF p1 y180|"
        "PH p2 y0|D p2 y30 n5|D p2 y60 n6|F p2 y90|PF p2 y180",
        2, 2},
    {"VetoThatMakesRoomHolds", {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}},
        [](QorRepRunTest& t) {
            // Moving the page position up by 100 before refusing makes room: the fifth detail
            // prints at 150 - 100 = 50, the sixth at 80, the footer at 110, and no second page is
            // made.
            t.R.Page->SetOnBeforeNewPage(TQorOnBeforeNewPage([](TQorPage* page, bool& doNewPage) {
                page->SetYPos(page->YPos() - 100);
                doNewPage = false;
            }));
        },
        "PH p1 y0|D p1 y30 n1|D p1 y60 n2|D p1 y90 n3|D p1 y120 n4|D p1 y50 n5|D p1 y80 n6|F p1 y110|PF p1 y180", 1, 1},
    {"NoRecordsPrintsHeadersAndFootersOnce", {},
        [](QorRepRunTest& t) {
            // With no records the visible report header still takes page 1 on its own, and the
            // group header and footer print once, with group g0, before the report footer.
            t.R.Head->SetVisible(true);
            t.AddGroup();
        },
        "H p1 y0|PH p2 y0|GH p2 y30 g0|GF p2 y40 g0|F p2 y50|PF p2 y180", 2, 2},
    {"NestedOneGroupBreak", {{1, 1}, {1, 2}, {2, 3}}, [](QorRepRunTest& t) { t.AddGroup(); },
        "PH p1 y0|GH p1 y30 g1|D p1 y40 n1|D p1 y70 n2|GF p1 y100 g1|GH p1 y110 g2|D p1 y120 n3|"
        "GF p1 y150 g2|F p1 y160|PF p1 y180",
        1, 1},
    {"RepeatedGroupHeaderAfterABreak", {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}},
        [](QorRepRunTest& t) { t.AddGroup()->Header()->SetNewPageRepeat(true); },
        "PH p1 y0|GH p1 y30 g1|D p1 y40 n1|D p1 y70 n2|D p1 y100 n3|D p1 y130 n4|PF p1 y180|"
        "PH p2 y0|GH p2 y30 g1|D p2 y40 n5|D p2 y70 n6|GF p2 y100 g1|F p2 y110|PF p2 y180",
        2, 2},
    // The break falls before the second group's header: page 2 repeats no header of the
    // ended group and prints the new one once.
    {"GroupNotYetStartedIsNotRepeated", {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 5}},
        [](QorRepRunTest& t) {
            // With the page footer 25 high it starts at 175: the group footer fits at 160, ending
            // at 170, but the next group header would end at 180, so the break falls between the
            // groups.
            t.AddGroup()->Header()->SetNewPageRepeat(true);
            t.R.PageFoot->SetHeight(25);
        },
        "PH p1 y0|GH p1 y30 g1|D p1 y40 n1|D p1 y70 n2|D p1 y100 n3|D p1 y130 n4|GF p1 y160 g1|PF p1 y175|"
        "PH p2 y0|GH p2 y30 g2|D p2 y40 n5|GF p2 y70 g2|F p2 y80|PF p2 y175",
        2, 2},
    {"BandTallerThanThePageStillMakesProgress", {{1, 1}, {1, 2}, {1, 3}},
        [](QorRepRunTest& t) { t.R.Detail->SetHeight(500); },
        "PH p1 y0|D p1 y30 n1|PF p1 y180|PH p2 y0|D p2 y30 n2|PF p2 y180|PH p3 y0|D p3 y30 n3|PF p3 y180|"
        "PH p4 y0|F p4 y30|PF p4 y180",
        4, 4},
    {"NestedGroupsFootInnermostFirstAndHeadOutermostFirst", {{1, 1}, {1, 2}, {2, 3}},
        [](QorRepRunTest& t) {
            // An outer and an inner group: the change of group on record 3 closes the inner footer
            // before the outer one and then opens the outer header before the inner one.
            t.AddGroup();
            t.AddInnerGroup();
        },
        "PH p1 y0|GH p1 y30 g1|IH p1 y40 n1|D p1 y50 n1|IF p1 y80 n1|IH p1 y90 n2|D p1 y100 n2|"
        "IF p1 y130 n2|GF p1 y140 g1|GH p1 y150 g2|IH p1 y160 n3|PF p1 y180|PH p2 y0|D p2 y30 n3|"
        "IF p2 y60 n3|GF p2 y70 g2|F p2 y80|PF p2 y180",
        2, 2},
    {"OnlyTheOutermostBrokenHeaderStartsAPage", {{1, 1}, {1, 2}, {2, 3}},
        [](QorRepRunTest& t) {
            // The inner header starts a new page when its group changes on record 2, but on record
            // 3 the outer group also changes and its header does not start one, so page 2 holds
            // both.
            t.AddGroup();
            t.AddInnerGroup()->Header()->SetNewPage(true);
        },
        "PH p1 y0|GH p1 y30 g1|IH p1 y40 n1|D p1 y50 n1|IF p1 y80 n1|PF p1 y180|PH p2 y0|IH p2 y30 n2|"
        "D p2 y40 n2|IF p2 y70 n2|GF p2 y80 g1|GH p2 y90 g2|IH p2 y100 n3|D p2 y110 n3|IF p2 y140 n3|"
        "GF p2 y150 g2|F p2 y160|PF p2 y180",
        2, 2},
    {"RepeatedDetailOverSubDataRecords", {{1, 1}},
        [](QorRepRunTest& t) {
            // One detail with six sub-data records: three fit on page 1, and because the detail
            // repeats it prints again at the top of page 2 above the other three.
            t.AddSubData(6);
            t.R.Detail->SetNewPageRepeat(true);
        },
        "PH p1 y0|D p1 y30 n1|S p1 y60 k1|S p1 y90 k2|S p1 y120 k3|PF p1 y180|"
        "PH p2 y0|D p2 y30 n1|S p2 y60 k4|S p2 y90 k5|S p2 y120 k6|F p2 y150|PF p2 y180",
        2, 2},
    {"RepeatedDataHeaderAboveTheContinuingRecords", {{1, 1}},
        [](QorRepRunTest& t) { t.AddDataHead(t.AddSubData(6))->SetNewPageRepeat(true); },
        "PH p1 y0|D p1 y30 n1|DH p1 y60|S p1 y70 k1|S p1 y100 k2|S p1 y130 k3|PF p1 y180|"
        "PH p2 y0|DH p2 y30|S p2 y40 k4|S p2 y70 k5|S p2 y100 k6|F p2 y130|PF p2 y180",
        2, 2},
    {"DetailWithoutRepeatIsNotReprinted", {{1, 1}}, [](QorRepRunTest& t) { t.AddSubData(6); },
        "PH p1 y0|D p1 y30 n1|S p1 y60 k1|S p1 y90 k2|S p1 y120 k3|PF p1 y180|"
        "PH p2 y0|S p2 y30 k4|S p2 y60 k5|S p2 y90 k6|F p2 y120|PF p2 y180",
        2, 2},
    {"StretchingBandContinuesOnTheNextPage", {{1, 1}, {1, 2}},
        [](QorRepRunTest& t) { t.StretchDetail([](int n) { return n == 1 ? 6 : 12; }); },
        "PH p1 y0|D p1 y30 n1|L p1 y30 l6|D p1 y90 n2|L p1 y90 l9|PF p1 y180|PH p2 y0|L p2 y30 l3|F p2 y60|PF p2 y180",
        2, 2},
    {"KeepTogetherMovesTheBandToANewPage", {{1, 1}, {1, 2}},
        [](QorRepRunTest& t) {
            // StretchDetail gives record 1 six lines and record 2 twelve; with KeepTogether the
            // twelve lines of record 2 no longer split, and all of them print on page 2, pushing
            // the report footer to 150.
            t.StretchDetail([](int n) { return n == 1 ? 6 : 12; });
            t.R.Detail->SetKeepTogether(true);
        },
        "PH p1 y0|D p1 y30 n1|L p1 y30 l6|D p1 y90 n2|PF p1 y180|PH p2 y0|L p2 y30 l12|F p2 y150|PF p2 y180", 2, 2},
    {"ChunkThatCannotMoveEndsTheBand", {{1, 1}}, [](QorRepRunTest& t) { t.StretchDetail([](int) { return 1; }, 300); },
        "PH p1 y0|D p1 y30 n1|L p1 y30 l0|L p1 y40 l0|PF p1 y180|PH p2 y0|L p2 y30 l0|F p2 y30|PF p2 y180", 2, 2},
    {"OverlaysBeginAndEndEveryPage", {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}},
        [](QorRepRunTest& t) {
            // The first overlay prints at y5 before the page header on each page and the second at
            // y7 after the page footer, on both pages.
            t.AddOverlay(QStringLiteral("OF"), true, 5);
            t.AddOverlay(QStringLiteral("OL"), false, 7);
        },
        "OF p1 y5|PH p1 y0|D p1 y30 n1|D p1 y60 n2|D p1 y90 n3|D p1 y120 n4|PF p1 y180|OL p1 y7|"
        "OF p2 y5|PH p2 y0|D p2 y30 n5|F p2 y60|PF p2 y180|OL p2 y7",
        2, 2},
    {"PageRangeThreeToFour", {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}},
        [](QorRepRunTest& t) {
            // Each detail starts a page, so pages are counted up to 4 but only pages 3 and 4 are
            // kept; the log ends with the page header and detail of record 5 at page 4, with no
            // report footer.
            t.R.Detail->SetNewPage(true);
            t.R.Page->PageSetup()->SetRangeStart(3);
            t.R.Page->PageSetup()->SetRangeEnd(4);
        },
        "PH p1 y0|D p1 y30 n1|PF p1 y180|PH p2 y0|D p2 y30 n2|PF p2 y180|PH p3 y0|D p3 y30 n3|PF p3 y180|"
        "PH p4 y0|D p4 y30 n4|PF p4 y180|PH p4 y0|D p4 y30 n5",
        4, 2},
    {"RangeFromTwoAfterTheHeaderPageHasNoBlankPage", {{1, 1}, {1, 2}},
        [](QorRepRunTest& t) {
            // The report header alone fills page 1, which the range drops; each detail then starts
            // a page, and pages 2 and 3 are the two kept, with no blank page between them.
            t.R.Head->SetVisible(true);
            t.R.Detail->SetNewPage(true);
            t.R.Page->PageSetup()->SetRangeStart(2);
        },
        "H p1 y0|PH p2 y0|D p2 y30 n1|PF p2 y180|PH p3 y0|D p3 y30 n2|F p3 y60|PF p3 y180", 3, 2},
    {"OmitLastPageFooter", {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}},
        [](QorRepRunTest& t) { t.R.Page->SetOmitLastPgFt(true); },
        "PH p1 y0|D p1 y30 n1|D p1 y60 n2|D p1 y90 n3|D p1 y120 n4|PF p1 y180|PH p2 y0|D p2 y30 n5|F p2 y60", 2, 2},
    {"ExceptionInARecordEndsDataButFootersPrint", {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}},
        [](QorRepRunTest& t) {
            // An exception from the before-new-page handler ends the data at the first break:
            // record 5 never prints, and the report and page footers still close page 1.
            t.R.Page->SetOnBeforeNewPage(
                TQorOnBeforeNewPage([](TQorPage*, bool&) { throw Exception(QStringLiteral("no break")); }));
        },
        "PH p1 y0|D p1 y30 n1|D p1 y60 n2|D p1 y90 n3|D p1 y120 n4|F p1 y150|PF p1 y180", 1, 1},
};

TEST_P(QorRepGenerateCases, LogsEveryBandPrint)
{
    // Each instance gets its case through GetParam.
    const TGenerateCase& c = GetParam();
    // The records go into the master between Open and Close, before Arrange changes the report.
    Master->Open();
    for (const auto& [grp, n] : c.Records)
        Master->AppendRecord({grp, n});
    Master->Close();
    if (c.Arrange)
        c.Arrange(*this);
    // An empty handler keeps an exception raised during the run, as in
    // ExceptionInARecordEndsDataButFootersPrint, away from the application's default handling;
    // clearing it after the run leaves no handler for later tests.
    Application->SetOnException(TApplication::TExceptionEvent([](TObject*, const Exception&) {}));
    R.Report->Run();
    Application->SetOnException(nullptr);
    // Both sides are compared as std::string so that a failure prints the two logs in full.
    EXPECT_EQ(Events.join(QLatin1Char('|')).toStdString(), std::string(c.Events));
    EXPECT_EQ(R.Page->PageCount(), c.PageCount);
    EXPECT_EQ(FilePages(), c.FilePages);
    // Printing must be off again after every run, whether it ended normally or through an
    // exception.
    EXPECT_FALSE(R.Report->Printing());
}

// Each instance is named after its case, so a failure names the case that broke.
INSTANTIATE_TEST_SUITE_P(Cases, QorRepGenerateCases, testing::ValuesIn(GenerateCases),
    [](const testing::TestParamInfo<TGenerateCase>& info) { return std::string(info.param.Name); });

using QorRepGenerate = QorRepRunTest;

// Joins the band names with single spaces, in vector order; an empty vector gives an empty string.
QString BandNames(const std::vector<TQorBand*>& bands)
{
    QStringList names;
    for (const TQorBand* band : bands)
        names << band->Name();
    return names.join(QLatin1Char(' '));
}

// While a run lasts the page shows its band lists: one per main, group, attached and
// overlay band (each band's ListPos its index), the main bands in print order, and the
// stack of the lists being printed; before and after it there are none.
TEST_F(QorRepGenerate, ThePageShowsItsBandListsWhileARunLasts)
{
    // One record, a group, a sub-data band with one record and an overlay: enough to fill every
    // kind of band list once.
    AddRecords({{1, 1}});
    TQorGroup* group = AddGroup();
    TQorSubDataBand* sub = AddSubData(1);
    AddOverlay(QStringLiteral("Overlay"), true, 0);
    const TQorPage* page = R.Page;
    // Before any run the page has neither list.
    EXPECT_EQ(page->PageList(), nullptr);
    EXPECT_EQ(page->MainList(), nullptr);
    QString mainList;
    QStringList bandLists;
    QStringList printing;
    // The lists are read while the detail prints, since they exist only during the run; ASSERT_NE
    // ends the handler early if a list is missing.
    R.Detail->SetOnBeforePrint(TQorBandPrintEvent([&](TQorBand*) {
        ASSERT_NE(page->PageList(), nullptr);
        ASSERT_NE(page->MainList(), nullptr);
        mainList = BandNames(*page->MainList());
        // A band's ListPos indexes the page list: the detail's list holds the detail and the
        // sub-data band attached to it, the group header's only itself, and the sub-data band's
        // only itself.
        for (const TQorBand* band : {R.Detail, group->Header(), static_cast<TQorBand*>(sub)})
            bandLists << BandNames(page->PageList()->at(std::size_t(band->ListPos())));
        bandLists << QString::number(page->PageList()->size());
        // PrintList is the stack of lists being printed: only Detail while the detail prints, then
        // Detail and Sub while the sub-data band prints.
        printing << BandNames(page->PrintList());
    }));
    sub->SetOnBeforePrint(TQorBandPrintEvent([&](TQorBand*) { printing << BandNames(page->PrintList()); }));
    R.Report->Run();
    EXPECT_EQ(mainList, QStringLiteral("Head PageHead Group1Header Detail Group1Footer PageFoot Foot"));
    // Seven main bands, the sub-data band and the overlay.
    EXPECT_EQ(bandLists,
        QStringList({QStringLiteral("Detail Sub"), QStringLiteral("Group1Header"), QStringLiteral("Sub"),
            QStringLiteral("9")}));
    EXPECT_EQ(printing, QStringList({QStringLiteral("Detail"), QStringLiteral("Detail Sub")}));
    // After the run the page drops its lists again and the print stack is empty.
    EXPECT_EQ(page->PageList(), nullptr);
    EXPECT_EQ(page->MainList(), nullptr);
    EXPECT_TRUE(page->PrintList().empty());
    // Grouplist stays null both before and after a run.
    EXPECT_EQ(page->Grouplist(), nullptr) << "no run fills it";
}

} // namespace
