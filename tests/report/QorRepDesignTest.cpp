/*
 * Drives the report designer on the fixture's design-time form. Drop puts a report on that form,
 * Settle runs the messages that are waiting, and Take returns the companion calls recorded since
 * its last use. Dropping a report posts the work that builds a page with its five main bands, the
 * head under each band, and an update level per band. The later tests cover the parts that use
 * this layout. These are name numbering, minimized bounds, page clamping and band stacking, the
 * variable and guide lists a page manager feeds, the clipboard guard, and the calls made to the
 * design companion.
 */
#include "tests/report/QorDesignFixture.h"

#include "platform/app/Application.h"
#include "platform/classes/Streaming.h"
#include "platform/data/DataSource.h"
#include "platform/data/MemDataSet.h"
#include "tests/report/QorPrintFixture.h"

#include <gtest/gtest.h>

namespace {

// Adds nothing to QorDesignTest, so these tests run with its designing form, its designer and its
// call log.
class QorRepDesign : public QorDesignTest {};

// --- dropping reports ---

TEST_F(QorRepDesign, DroppingAReportGivesOnePageWithTheFiveMainBands)
{
    // One page is expected straight after the drop, named ReportPage and owned by the form rather
    // than by the report.
    TQorReport* report = Drop();
    ASSERT_NE(report->Pages(), nullptr);
    ASSERT_EQ(report->Pages()->size(), 1u);
    TQorPage* page = report->Page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Name(), "ReportPage");
    EXPECT_EQ(page->Owner(), Form.get());
    EXPECT_EQ(page->Order(), 1);
    EXPECT_EQ(page->PageName(), "Page: 1");
    EXPECT_EQ(page->Caption(), " ");

    // Each row pairs a page accessor for one main band with the name, caption, height, header flag
    // and visibility it must have. The report header alone is 5 high and hidden.
    struct Row {
        TQorBand* (TQorPage::*main)() const;
        const char* name;
        const char* bandName;
        int height;
        bool isHeader;
        bool visible;
    } rows[] = {
        {&TQorPage::Head, "ReportHeaderBand", "Report Header", 5, true, false},
        {&TQorPage::PageHead, "PageHeaderBand", "Page Header", 20, true, true},
        {&TQorPage::Detail, "DetailBand", "Detail", 20, false, true},
        {&TQorPage::PageFoot, "PageFooterBand", "Page Footer", 20, false, true},
        {&TQorPage::Foot, "ReportFooterBand", "Report Footer", 20, false, true},
    };
    // The band list keeps the top-to-bottom order: report header, page header, detail, page
    // footer, report footer.
    EXPECT_EQ(Names(page->Bands()), "ReportHeaderBand PageHeaderBand DetailBand PageFooterBand ReportFooterBand");
    ASSERT_NE(page->BandHeads(), nullptr);
    EXPECT_EQ(page->BandHeads()->size(), 5u);
    // y follows the running top of each band.
    int y = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TQorBand* band = (page->*row.main)();
        ASSERT_NE(band, nullptr);
        EXPECT_EQ(band->Name(), row.name);
        EXPECT_EQ(band->Owner(), Form.get());
        EXPECT_EQ(band->BandName(), row.bandName);
        EXPECT_EQ(band->Height(), row.height);
        EXPECT_EQ(band->Visible(), row.visible);
        EXPECT_EQ(band->Caption(), " ");
        ASSERT_NE(band->Updatelevel(), nullptr);
        // Each band gets its own update level, named after the band with "level" appended, whose
        // parent is the page.
        EXPECT_EQ(band->Updatelevel()->Name(), QString::fromLatin1(row.name) + "level");
        EXPECT_EQ(band->Updatelevel()->IsHeader(), row.isHeader);
        EXPECT_EQ(band->Updatelevel()->Parent(), page);
        // Stacked from the top, each band followed by its head.
        EXPECT_EQ(band->Top(), y);
        TQorBandHead* head = page->BandHead(band);
        ASSERT_NE(head, nullptr);
        // The head sits directly under its band. With the 15-pixel heads of ArrangeBands, the
        // report header runs from 0 to 5, its head from 5 to 20, and the page header starts at 20.
        EXPECT_EQ(head->Top(), y + row.height);
        EXPECT_EQ(head->NameLabel()->Caption(), row.bandName);
        EXPECT_EQ(head->VisibleCheck()->Checked(), row.visible);
        y += row.height + head->Height();
    }
    // The new-page check box is hidden on the page header's head and shown on the detail band's
    // head.
    EXPECT_FALSE(page->BandHead(page->PageHead())->NewPagecheck()->Visible());
    EXPECT_TRUE(page->BandHead(page->Detail())->NewPagecheck()->Visible());
}

// A second report on the same form gets names with 1 appended, because the first report holds the
// plain names. The page title still restarts at "Page: 1".
TEST_F(QorRepDesign, ASecondReportOnTheFormNumbersItsNames)
{
    Drop();
    TQorReport* second = Drop(QStringLiteral("Report2"));
    TQorPage* page = second->Page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Name(), "ReportPage1");
    EXPECT_EQ(page->PageName(), "Page: 1");
    EXPECT_EQ(Names(page->Bands()), "ReportHeaderBand1 PageHeaderBand1 DetailBand1 PageFooterBand1 ReportFooterBand1");
    EXPECT_EQ(page->Detail()->Updatelevel()->Name(), "DetailBand1level");
}

// Added pages take the next order number and title, and a numbered name because ReportPage is
// taken.
TEST_F(QorRepDesign, AddedPagesFollowTheReportsPages)
{
    TQorReport* report = Drop();
    report->ToolAddPage(nullptr);
    ASSERT_EQ(report->Pages()->size(), 2u);
    TQorPage* added = report->Page();
    EXPECT_EQ(added->Name(), "ReportPage1");
    EXPECT_EQ(added->Order(), 2);
    EXPECT_EQ(added->PageName(), "Page: 2");
    // The added page's bands appear only once the posted messages run.
    Settle();
    EXPECT_EQ(Names(added->Bands()), "ReportHeaderBand1 PageHeaderBand1 DetailBand1 PageFooterBand1 ReportFooterBand1");
    // The report has a page: a later RM_CREATEPAGE adds none.
    PostMessage(report, RM_CREATEPAGE, 0, 0);
    Settle();
    EXPECT_EQ(report->Pages()->size(), 2u);
}

// On a form made outside the designer, the page comes only from this explicit Make, bands never
// appear, and no companion exists.
TEST_F(QorRepDesign, AtRunTimeNoPageIsMadeAndAPageGetsNoBands)
{
    TFormPtr form = NewForm();
    auto* report = Make<TQorReport>(form.get(), form.get(), QStringLiteral("Report1"));
    auto* page = Make<TQorGrouppage>(form.get(), report, QStringLiteral("Page1"));
    Settle();
    EXPECT_EQ(report->Pages()->size(), 1u);
    EXPECT_EQ(page->Bands(), nullptr);
    EXPECT_EQ(page->BandHeads(), nullptr);
    EXPECT_EQ(report->RepDesign(), nullptr);
}

// Band heads are not streamed, so reading the form back must rebuild them from the bands once
// messages settle.
TEST_F(QorRepDesign, ALoadedReportKeepsItsBandsAndGetsItsHeads)
{
    Drop();
    const QString text = WriteComponentText(Form.get());
    ASSERT_FALSE(text.contains("TQorBandHead"));
    TFormPtr loaded(new TForm(nullptr));
    loaded->SetDesigning(true);
    ReadComponentText(text, loaded.get());
    Settle();
    auto* page = Find<TQorGrouppage>(loaded.get(), "ReportPage");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Names(page->Bands()), "ReportHeaderBand PageHeaderBand DetailBand PageFooterBand ReportFooterBand");
    ASSERT_NE(page->BandHeads(), nullptr);
    ASSERT_EQ(page->BandHeads()->size(), 5u);
    TQorBandHead* head = page->BandHead(page->Head());
    EXPECT_FALSE(head->VisibleCheck()->Checked());
    EXPECT_FALSE(head->NewPagecheck()->Visible());
    EXPECT_TRUE(page->BandHead(page->Detail())->VisibleCheck()->Checked());
    // Report header 5 plus its head 15, then page header 20 plus its head 15, puts the detail band
    // at 55.
    EXPECT_EQ(page->Detail()->Top(), 5 + 15 + 20 + 15);
    EXPECT_TRUE(Log.contains("RulerUpdate"));
}

// --- minimizing ---

TEST_F(QorRepDesign, MinimizingKeepsTheExpandedBoundsAndAlignment)
{
    struct Case {
        TAlign align;
    } cases[] = {{alNone}, {alRight}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "align " << c.align);
        // Each case drops its own report, named after the alignment, so the two cases do not share
        // one.
        TQorReport* report = Drop(QStringLiteral("R%1").arg(int(c.align)));
        report->SetBounds(100, 50, 600, 300);
        report->SetAlign(c.align);
        const TRect expanded = report->BoundsRect();
        // MLeft and MTop are where the minimized report will sit.
        report->SetMLeft(10);
        report->SetMTop(20);
        // Clears earlier log entries, so the check below sees the call made by minimizing.
        Take();
        const int changes = Designer.Changes;
        report->SetMinimized(true);
        // Minimized, the report is 82 by 44 at its minimized position. Align is cleared, SAlign
        // keeps the old alignment, and the S fields keep the expanded rectangle.
        EXPECT_EQ(report->BoundsRect(), Bounds(10, 20, 82, 44));
        EXPECT_EQ(report->Align(), alNone);
        EXPECT_EQ(report->SAlign(), c.align);
        EXPECT_EQ(Bounds(report->SLeft(), report->STop(), report->SWidth(), report->SHeight()), expanded);
        // Each SetMinimized call counts as one designer change, even a repeat. The three calls
        // give changes + 3 at the end.
        EXPECT_EQ(Designer.Changes, changes + 1);
        EXPECT_EQ(Take().first(), "SetMinMax");
        // Minimizing again keeps the expanded bounds.
        report->SetMinimized(true);
        EXPECT_EQ(Bounds(report->SLeft(), report->STop(), report->SWidth(), report->SHeight()), expanded);
        report->SetMinimized(false);
        EXPECT_EQ(report->BoundsRect(), expanded);
        EXPECT_EQ(report->Align(), c.align);
        EXPECT_EQ(Designer.Changes, changes + 3);
    }
}

// While minimized, SetBounds only moves the report. It keeps the 82 by 44 size, records the
// position in MLeft and MTop, and leaves the expanded rectangle alone.
TEST_F(QorRepDesign, MovingAMinimizedReportRecordsOnlyItsMinimizedPosition)
{
    TQorReport* report = Drop();
    report->SetBounds(100, 50, 600, 300);
    report->SetMinimized(true);
    report->SetBounds(7, 9, 500, 500);
    EXPECT_EQ(report->BoundsRect(), Bounds(7, 9, 82, 44));
    EXPECT_EQ(report->MLeft(), 7);
    EXPECT_EQ(report->MTop(), 9);
    EXPECT_EQ(Bounds(report->SLeft(), report->STop(), report->SWidth(), report->SHeight()), Bounds(100, 50, 600, 300));
    report->SetMinimized(false);
    EXPECT_EQ(report->BoundsRect(), Bounds(100, 50, 600, 300));
}

// A stream round trip keeps both the minimized rectangle and the expanded width of 600.
TEST_F(QorRepDesign, AMinimizedReportReadFromAStreamKeepsItsBounds)
{
    TQorReport* report = Drop();
    report->SetBounds(100, 50, 600, 300);
    report->SetMinimized(true);
    const QString text = WriteComponentText(Form.get());
    TFormPtr loaded(new TForm(nullptr));
    loaded->SetDesigning(true);
    ReadComponentText(text, loaded.get());
    auto* read = Find<TQorReport>(loaded.get(), "Report1");
    EXPECT_TRUE(read->Minimized());
    EXPECT_EQ(read->BoundsRect(), report->BoundsRect());
    EXPECT_EQ(read->SWidth(), 600);
}

// --- the page inside its report ---

TEST_F(QorRepDesign, APageAlwaysSitsInsideItsReport)
{
    // The page keeps 35 pixels left, 55 top and 20 right and bottom inside the report, whatever it
    // asks for. At 800 by 400 that gives 745 by 325. Shrinking the report to 600 by 300 gives 545
    // by 225.
    TQorReport* report = Drop();
    report->SetBounds(0, 0, 800, 400);
    TQorPage* page = report->Page();
    const TRect asked[] = {Bounds(0, 0, 10, 10), Bounds(-5, 900, 2000, 3000), Bounds(35, 55, 745, 325)};
    for (const TRect& r : asked) {
        page->SetBoundsRect(r);
        EXPECT_EQ(page->BoundsRect(), Bounds(35, 55, 745, 325));
    }
    report->SetBounds(0, 0, 600, 300);
    EXPECT_EQ(page->BoundsRect(), Bounds(35, 55, 545, 225));
}

// With only two bands, ArrangeBands leaves their tops alone but still gives each one a head.
TEST_F(QorRepDesign, APageWithFewerThanFiveBandsIsNotArranged)
{
    auto* report = Make<TQorReport>(Form.get(), nullptr, QStringLiteral("Report1"));
    auto* page = Make<TQorGrouppage>(Form.get(), nullptr, QStringLiteral("Page1"));
    page->SetParent(report);
    TQorBand* a = MakeBand(Form.get(), page, QStringLiteral("A"));
    TQorBand* b = MakeBand(Form.get(), page, QStringLiteral("B"));
    a->SetBounds(0, 100, 50, 20);
    b->SetBounds(0, 300, 50, 20);
    page->ArrangeBands();
    EXPECT_EQ(a->Top(), 100);
    EXPECT_EQ(b->Top(), 300);
    EXPECT_EQ(page->BandHeads()->size(), 2u);
}

// A page with no report still stacks its five bands, each followed by a 15-pixel head, and grows
// to fit them.
TEST_F(QorRepDesign, ArrangingStacksBandsAndHeadsAndGrowsALoosePage)
{
    auto* page = Make<TQorGrouppage>(Form.get(), nullptr, QStringLiteral("Page1"));
    page->SetBounds(0, 0, 300, 60);
    std::vector<TQorBand*> bands;
    for (int i = 0; i < 5; ++i) {
        bands.push_back(MakeBand(Form.get(), page, QStringLiteral("B%1").arg(i)));
        bands.back()->SetBandName(QStringLiteral("Band %1").arg(i));
        bands.back()->SetBounds(0, 0, 10, 10 + i);
    }
    page->ArrangeBands();
    // Letter paper with half-inch margins: 7.5 inches printable at 96 pixels per inch.
    ASSERT_EQ(page->PageWidth(), 720);
    int y = 0;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        TQorBandHead* head = page->BandHead(bands[size_t(i)]);
        // Bands and heads are 50 pixels wider than the 720-pixel printable width, so 770.
        EXPECT_EQ(bands[size_t(i)]->BoundsRect(), Bounds(0, y, 770, 10 + i));
        EXPECT_EQ(head->BoundsRect(), Bounds(0, y + 10 + i, 770, 15));
        EXPECT_EQ(head->NameLabel()->Caption(), QStringLiteral("Band %1").arg(i));
        y += 10 + i + 15;
    }
    // The bands take 10 to 14 pixels plus 15 for each head, 135 in all. The page grows to that
    // plus 10, so 145.
    EXPECT_EQ(page->Height(), y + 10);
    // A band that grows moves the bands below it.
    bands[0]->SetHeight(40);
    EXPECT_EQ(bands[1]->Top(), 40 + 15);
    // The arranging flag is cleared once the stacking finishes.
    EXPECT_FALSE(page->PageState().Contains(psArrangeBands));
}

TEST_F(QorRepDesign, AWiderPageGivesWiderBands)
{
    // A report 1000 wide leaves a page of 1000 - 35 - 20 = 945, and bands and heads follow the
    // page width plus 50.
    TQorReport* report = Drop();
    report->SetBounds(0, 0, 1000, 400);
    TQorPage* page = report->Page();
    ASSERT_EQ(page->Width(), 945);
    EXPECT_EQ(page->Detail()->Width(), 945 + 50);
    EXPECT_EQ(page->BandHead(page->Detail())->Width(), 945 + 50);
}

TEST_F(QorRepDesign, ScrollingSidewaysKeepsBandsAndHeadsTogether)
{
    TQorReport* report = Drop();
    report->SetBounds(0, 0, 800, 400);
    TQorPage* page = report->Page();
    Take();
    // The thumb position, 30, goes in the high word of WPARAM, as WM_HSCROLL carries it.
    page->Perform(WM_HSCROLL, WPARAM(SB_THUMBPOSITION) | (WPARAM(30) << 16), 0);
    const int position = page->HorzScrollBar()->Position();
    ASSERT_GT(position, 0);
    // Every band and its head shift left by the same scroll amount, and each head stays directly
    // under its band.
    for (TQorBand* band : *page->Bands()) {
        SCOPED_TRACE(band->Name().toStdString());
        EXPECT_EQ(band->Left(), -position);
        EXPECT_EQ(page->BandHead(band)->Left(), -position);
        EXPECT_EQ(page->BandHead(band)->Top(), band->Top() + band->Height());
    }
    EXPECT_TRUE(Take().contains("RepositionButtons"));
}

// --- variables and guides ---

class QorRepDesignVars : public QorRepDesign {
protected:
    // Each test here gets a dropped report whose page is served by a listing manager. The manager
    // supplies the data sources and counts the calls it gets.
    void SetUp() override
    {
        QorRepDesign::SetUp();
        Report = Drop();
        Page = Report->Page();
        Manager = new TListingManager(nullptr);
        Manager->Page = Page;
        Page->SetPageManager(Manager);
    }

    // Counts the page's variables with the given id; a page with no variable list counts 0.
    int Count(TQorVarId id) const
    {
        int n = 0;
        if (Page->VarList())
            for (const TQorVar* v : *Page->VarList())
                n += v->Id() == id ? 1 : 0;
        return n;
    }

    // The new source is owned by the form and listed in the manager, where the page looks for data
    // sources to guide.
    TDataSource* Source(const QString& name)
    {
        auto* source = new TDataSource(Form.get());
        source->SetName(name);
        Manager->Sources.push_back(source);
        return source;
    }

    TQorReport* Report = nullptr;
    TQorPage* Page = nullptr;
    TListingManager* Manager = nullptr;
};

// Two rebuilds still leave one date-time and one page variable. The manager is asked to update
// vars once per rebuild, so 2.
TEST_F(QorRepDesignVars, TheAutomaticVariablesAreMadeOnce)
{
    Page->UpdateVarList();
    Page->UpdateVarList();
    EXPECT_EQ(Count(vidDateTimeVar), 1);
    EXPECT_EQ(Count(vidPageVar), 1);
    auto* date = Find<TQorVar>(Form.get(), "svarDateTime");
    auto* number = Find<TQorVar>(Form.get(), "svarPage");
    ASSERT_NE(date, nullptr);
    ASSERT_NE(number, nullptr);
    EXPECT_TRUE(date->AutoVar());
    EXPECT_TRUE(number->AutoVar());
    // The page-number variable updates at the page header's level.
    EXPECT_EQ(number->UpdateLevel(), Page->PageHead()->Updatelevel());
    EXPECT_EQ(date->Parent(), Page);
    EXPECT_EQ(Manager->DataUpdateVars, 2);
    EXPECT_FALSE(Page->PageState().Contains(psUpdateVarList));
}

TEST_F(QorRepDesignVars, APageWithItsOwnVariablesGetsNoAutomaticOnes)
{
    // Variables of the automatic kinds that already exist on the page stop the automatic ones from
    // being added.
    Make<TQorDateTimeVar>(Form.get(), Page, QStringLiteral("MyDate"));
    Make<TQorPageVar>(Form.get(), Page, QStringLiteral("MyPage"));
    Page->UpdateVarList();
    EXPECT_EQ(Names(Page->VarList()), "MyDate MyPage");
}

TEST_F(QorRepDesignVars, TheVariableListIsRebuiltOnceTheMessageArrives)
{
    // Posting only schedules the rebuild, so the list stays empty until Settle runs it.
    Page->PostUpdateVarlist();
    EXPECT_EQ(Page->VarList(), nullptr);
    Settle();
    EXPECT_EQ(Names(Page->VarList()), "svarDateTime svarPage");
}

TEST_F(QorRepDesignVars, DataSourcesGetGuidesUnlessListedAsNone)
{
    TDataSource* customers = Source(QStringLiteral("Customers"));
    TDataSource* orders = Source(QStringLiteral("Orders"));
    // NoDsgList holds sources by their owner-qualified name; a source listed there gets no guide.
    Page->NoDsgList()->Add(QStringLiteral("Form1.Orders"));
    Page->UpdateVarList();
    ASSERT_NE(Page->DataSourceList(), nullptr);
    ASSERT_EQ(Page->DataSourceList()->size(), 1u);
    TQorDataSourceGuide* guide = Page->DataSourceList()->front();
    EXPECT_EQ(guide->Name(), "DataSourceGuide");
    EXPECT_EQ(guide->DataSource(), customers);
    EXPECT_EQ(guide->UpdateLevel(), Page->Detail()->Updatelevel());
    EXPECT_EQ(guide->Owner(), Form.get());
    // Guides are looked up by qualified name without regard to case.
    EXPECT_EQ(Page->GetDataSourceGuide(QStringLiteral("form1.customers")), guide);
    EXPECT_EQ(Page->GetDataSourceGuide(QStringLiteral("Form1.Orders")), nullptr);
    // A second rebuild finds the guide in place.
    Page->UpdateVarList();
    EXPECT_EQ(Page->DataSourceList()->size(), 1u);
    (void)orders;
}

// A guide whose source was freed loses its reference. A rebuild then frees the guide, unless the
// guide is inherited. An inherited guide is freed by hand at the end, so the next case starts
// clean.
TEST_F(QorRepDesignVars, AGuideWhoseSourceWentIsFreedUnlessInherited)
{
    struct Case {
        bool inherited;
        const char* left;
    } cases[] = {{false, "nil"}, {true, "Kept"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inherited);
        TDataSource* source = new TDataSource(Form.get());
        auto* guide = Make<TQorDataSourceGuide>(Form.get(), Page, QStringLiteral("Kept"));
        guide->SetDataSource(source);
        if (c.inherited)
            guide->SetAncestor(true);
        Free(source);
        EXPECT_EQ(guide->DataSource(), nullptr);
        Page->UpdateVarList();
        // An empty guide list prints as nil.
        EXPECT_EQ(Names(Page->DataSourceList()), c.left);
        if (c.inherited) {
            guide->SetAncestor(false);
            Free(guide);
        }
    }
}

// Automatic data variables survive a rebuild only when their source has a data set. A variable
// that is not automatic stays even with no source.
TEST_F(QorRepDesignVars, AutomaticDataVariablesWithoutDataAreFreed)
{
    auto* data = new TMemDataSet(Form.get());
    data->SetName(QStringLiteral("Data"));
    TDataSource* withData = Source(QStringLiteral("WithData"));
    withData->SetDataSet(data);
    struct Case {
        const char* name;
        TDataSource* source;
        TQorVarId id;
    } cases[] = {
        {"KeepsData", withData, vidAutoDataVar},
        {"NoSource", nullptr, vidAutoDataVar},
        {"NoDataSet", new TDataSource(Form.get()), vidAutoDataVar},
        {"NotAutomatic", nullptr, vidDBVar},
    };
    for (const Case& c : cases) {
        auto* var = Make<TQorDBVar>(Form.get(), Page, QString::fromLatin1(c.name));
        var->SetDataSource(c.source);
        var->SetId(c.id);
    }
    Page->UpdateVarList();
    // Surviving variables keep their creation order, with the automatic date and page variables
    // after them.
    EXPECT_EQ(Names(Page->VarList()), "KeepsData NotAutomatic svarDateTime svarPage");
}

// A page whose guides cannot be made.
class TFailingGuidesPage : public TQorGrouppage {
public:
    using TQorGrouppage::TQorGrouppage;
    // Throws while Fail is set, otherwise counts the guides it was asked to make.
    void AddDataSource(TDataSource*) override
    {
        if (Fail)
            throw Exception(QStringLiteral("no guide"));
        ++Added;
    }
    bool Fail = true;
    int Added = 0;
};

// After AddDataSource throws, the busy flag and the in-update state must both be cleared, or a
// retry could not run.
TEST_F(QorRepDesignVars, AFailedRebuildLeavesTheVariableListFreeToRebuild)
{
    auto* page = new TFailingGuidesPage(Form.get());
    page->SetName(QStringLiteral("Failing"));
    page->SetParent(Report);
    Manager->Page = page;
    page->SetPageManager(Manager);
    // The original page is detached, so only the failing page is fed by the manager.
    Page->SetPageManager(nullptr);
    Source(QStringLiteral("Customers"));
    EXPECT_THROW(page->UpdateVarList(), Exception);
    EXPECT_FALSE(page->PageState().Contains(psUpdateVarList));
    EXPECT_FALSE(page->InUpdateDataLists());
    page->Fail = false;
    page->UpdateVarList();
    EXPECT_EQ(page->Added, 1);
}

// UpdatePageManager posts its work. UpdateForm moves only after Settle, and only once.
TEST_F(QorRepDesignVars, TheBandManagerIsToldOfChanges)
{
    Manager->UpdateForm = 0;
    Page->UpdatePageManager();
    EXPECT_EQ(Manager->UpdateForm, 0);
    Settle();
    EXPECT_EQ(Manager->UpdateForm, 1);
    Take();
    // UpdateDataLists asks for a page manager unless LetUpdateDataList is false, in which case it
    // does nothing.
    Page->UpdateDataLists();
    EXPECT_EQ(Take(), QStringList{"CreatePageManager"});
    Page->SetLetUpdateDataList(false);
    Page->UpdateDataLists();
    EXPECT_TRUE(Take().isEmpty());
}

// --- the clipboard guard ---

TEST_F(QorRepDesign, ACopiedReportIsRefusedAndTheClipboardCleared)
{
    // Text whose object header is a TQorReport is refused, even after a button header. A button, a
    // text label, or ": TQorReport" inside a quoted caption is left on the clipboard as it was.
    TQorReport* report = Drop();
    struct Case {
        const char* text;
        bool refused;
    } cases[] = {
        {"object Report1: TQorReport\n  Left = 8\nend\n", true},
        {"object Button1: TQorReportButton\nend\n", false},
        {"object Button1: TQorReportButton\nend\nobject Report2: TQorReport\nend\n", true},
        {"object Label1: TQorTextLabel\nend\n", false},
        {"  Caption = ': TQorReport'\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Clipboard().SetAsText(QString::fromLatin1(c.text));
        if (c.refused) {
            try {
                report->NoCopyReport();
                ADD_FAILURE() << "no exception";
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(), "You cannot copy a report.");
            }
            EXPECT_FALSE(Clipboard().HasText());
        } else {
            report->NoCopyReport();
            EXPECT_EQ(Clipboard().AsText(), QString::fromLatin1(c.text));
        }
    }
    // Sent as a message, the refusal goes to the application's exception handler.
    TShownMessages shown;
    Clipboard().SetAsText(QStringLiteral("object Report1: TQorReport\nend\n"));
    SendMessage(report, RM_NOCOPYREPORT, 0, 0);
    EXPECT_EQ(shown.Messages, QStringList{"You cannot copy a report."});
}

// --- the companion ---

TEST_F(QorRepDesign, TheReportFreesItsCompanionWhileItsControlsExist)
{
    // A control placed on the report stands for the companion's rulers and buttons.
    TQorReport* report = Drop();
    // A control the companion placed on the report, as its rulers and buttons are.
    auto* button = new TPanel(nullptr);
    button->SetParent(report);
    struct TCheckingCompanion : TQorRptDsgn {
        TCheckingCompanion(TQorReport* report, TControl* button, bool* sawButton)
            : Report(report),
              Button(button),
              SawButton(sawButton)
        {
        }
        // Records whether the button was still on the report when the companion was destroyed.
        ~TCheckingCompanion() override { *SawButton = Report->ContainsControl(Button); }
        TQorReport* Report;
        TControl* Button;
        bool* SawButton;
    };
    bool sawButton = false;
    Take();
    // Replacing the companion frees the one Drop made, which logs "freed".
    report->SetRepDesign(new TCheckingCompanion(report, button, &sawButton));
    EXPECT_EQ(Take(), QStringList{"freed"});
    // Destroying the form shows the report frees its companion before its child controls go.
    Form.reset();
    EXPECT_TRUE(sawButton);
}

TEST_F(QorRepDesign, TheDesignStepsCallTheCompanion)
{
    TQorReport* report = Drop();
    Take();
    // PositionButtons goes to the companion and leaves both scroll bars hidden.
    report->PositionButtons();
    EXPECT_EQ(Take(), QStringList{"RepositionButtons"});
    EXPECT_FALSE(report->HorzScrollBar()->Visible());
    EXPECT_FALSE(report->VertScrollBar()->Visible());
    // A one-inch left margin with a half-inch right one leaves 7 of Letter's 8.5 inches, so bands
    // are 672 + 50 = 722 wide.
    report->Page()->PageSetup()->SetLeftMargin(1.0);
    EXPECT_TRUE(Take().contains("RulerInvalid"));
    // Bands are wider than the printable width by 50 pixels: 7 inches now.
    EXPECT_EQ(report->Page()->Detail()->Width(), 7 * 96 + 50);
    // Without a companion the steps skip the calls.
    report->SetRepDesign(nullptr);
    Take();
    report->PositionButtons();
    report->SetMinimized(true);
    EXPECT_TRUE(Take().isEmpty());
}

TEST_F(QorRepDesign, TheReportScalesAtDesignTimeOnly)
{
    TQorReport* designed = Drop();
    designed->SetBounds(0, 0, 400, 200);
    // ChangeScale doubles a designed report, but a report on a run-time form keeps its width.
    designed->ChangeScale(2, 1);
    EXPECT_EQ(designed->Width(), 800);

    TFormPtr form = NewForm();
    auto* running = Make<TQorReport>(form.get(), form.get(), QStringLiteral("Report1"));
    running->SetBounds(0, 0, 400, 200);
    running->ChangeScale(2, 1);
    EXPECT_EQ(running->Width(), 400);
}

TEST_F(QorRepDesign, TheReportNeverBecomesVisible)
{
    TFormPtr form = NewForm();
    auto* report = Make<TQorReport>(form.get(), form.get(), QStringLiteral("Report1"));
    // Asking a run-time report to show itself leaves it hidden.
    report->SetVisible(true);
    EXPECT_FALSE(report->Visible());
}

TEST_F(QorRepDesign, APageOnAFrameTellsTheFormThatOwnsTheFrame)
{
    // The report sits on a frame, so the page has to reach the designer of the form that holds the
    // frame.
    auto* frame = new TFrame(Form.get());
    frame->SetName(QStringLiteral("Frame1"));
    frame->SetParent(Form.get());
    auto* report = Make<TQorReport>(frame, frame, QStringLiteral("Report1"));
    Settle();
    ASSERT_NE(report->Page(), nullptr);
    const int changes = Designer.Changes;
    report->Page()->DesignerModified();
    EXPECT_EQ(Designer.Changes, changes + 1);

    // A form without a designer is left alone.
    Form->SetDesigner(nullptr);
    report->Page()->DesignerModified();
    EXPECT_EQ(Designer.Changes, changes + 1);
}

TEST_F(QorRepDesign, TwoAddBandsMessagesGiveOneSetOfBands)
{
    // Both objects start with no parent, so the page's parent is set by hand below.
    auto* report = Make<TQorReport>(Form.get(), nullptr, QStringLiteral("Report1"));
    auto* page = Make<TQorGrouppage>(Form.get(), nullptr, QStringLiteral("Page1"));
    page->SetParent(report);
    // Posted twice: the second message finds the bands of the first.
    page->SetParent(report);
    Settle();
    EXPECT_EQ(page->Bands()->size(), 5u);
    EXPECT_EQ(page->BandHeads()->size(), 5u);
}

} // namespace
