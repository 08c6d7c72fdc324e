/*
 * Checks the report model outside of a run: which parts refuse deletion or a new parent, how
 * pages, bands, labels, groups, levels and guides register in each other's lists, and how each
 * reference is cleared when its target is freed. Most tests build a form with NewForm and
 * MakeReport, change it, and look at the lists and references the parts expose. MessageOf turns
 * what a call throws into text, so a refusal with a message, a silent abort and success can be
 * compared as strings. Design-time cases use a form marked designing, scripted dialogs answer or
 * record the questions the model asks, and small subclasses count calls or throw on destruction.
 * The registry tests exercise TQorRegistry directly with plain items.
 */
#include "tests/report/QorRepFixture.h"

#include "platform/app/Messages.h"
#include "platform/app/ScriptedDialogs.h"
#include "platform/data/FieldDefs.h"
#include "platform/data/MemDataSet.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/StringList.h"
#include "report/QorCtrl.h"
#include "report/QorVar.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Model tests share the report fixture unchanged.
class QorRepModel : public QorRepTest {};

// An empty item: the registry tests only compare its address.
struct TItem {};

// Runs check when freed. A form frees its controls through their parents, the last
// placed first: placed on the page after the parts that refer and before the parts
// referred to, the hook goes after these and before those.
class THookBand : public TQorBand {
public:
    // Keeps the check to run when the band is destroyed.
    THookBand(TComponent* owner, std::function<void()> check) : TQorBand(owner), FCheck(std::move(check)) {}
    // Runs the check when the band is destroyed.
    ~THookBand() override { FCheck(); }

private:
    std::function<void()> FCheck;
};

// EAbort is caught first, so it reads as "silent abort" and not as its own message; any other
// Exception gives its message, no exception gives "none", and other exception types pass through.
QString MessageOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EAbort&) {
        return QStringLiteral("silent abort");
    } catch (const Exception& e) {
        return e.Message();
    }
    return QStringLiteral("none");
}

TEST_F(QorRepModel, DesignedPartsRefuseToBeDeletedOnTheirOwn)
{
    // One deletable part per case: its name on the form, the message freeing it must raise, and
    // the call that deletes it anyway.
    struct Case {
        const char* what;
        const char* name;
        const char* refusal;
        std::function<void(TComponent*)> safeDelete;
    } cases[] = {
        {"page", "Page1", "You cannot delete this Group Page", [](TComponent* c) { As<TQorPage>(c)->SafeDelete(); }},
        {"band", "Detail", "You are not allowed to delete a band outside of the page manager.",
            [](TComponent* c) { As<TQorBand>(c)->SafeDelete(); }},
        {"group", "Group1", "You are not allowed to delete a group outside of the page manager",
            [](TComponent* c) { As<TQorGroup>(c)->SafeDelete(); }},
    };
    // Each case gets a fresh designing form, so one case's deletion cannot affect the next.
    for (const auto& c : cases) {
        TFormPtr form = NewForm(true);
        TReportParts r = MakeReport(form.get());
        // The group makes its header and footer bands on the page, so a group with bands is in
        // place.
        Make<TQorGroup>(form.get(), r.Page, "Group1")->AddBands(r.Page);
        TComponent* part = form->FindComponent(QString::fromLatin1(c.name));
        // Freeing the part directly is refused with the case's message.
        EXPECT_EQ(MessageOf([&] { Free(part); }), QString::fromLatin1(c.refusal)) << c.what;
        ASSERT_EQ(form->FindComponent(QString::fromLatin1(c.name)), part) << c.what;
        // The refused part is still on the form and was never marked as being destroyed.
        EXPECT_FALSE(part->ComponentState().Contains(csDestroying)) << c.what;
        // SafeDelete removes the same part.
        c.safeDelete(part);
        EXPECT_EQ(form->FindComponent(QString::fromLatin1(c.name)), nullptr) << c.what;
    }
}

// A band whose deletion fails for a reason of its own.
class TStubbornBand : public TQorBand {
public:
    explicit TStubbornBand(TComponent* owner) : TQorBand(owner) {}
    // Throws from BeforeDestruction, so any attempt to free this band fails.
    void BeforeDestruction() override { throw Exception(QStringLiteral("kept")); }
};

TEST_F(QorRepModel, AFailedSafeDeleteKeepsThePartAndDropsTheError)
{
    TFormPtr form = NewForm(true);
    TReportParts r = MakeReport(form.get());
    auto* band = MakeBand<TStubbornBand>(form.get(), r.Page, "Stubborn");
    // SafeDelete drops the error from BeforeDestruction, so nothing reaches the caller.
    EXPECT_EQ(MessageOf([&] { band->SafeDelete(); }), "none");
    EXPECT_EQ(form->FindComponent(QStringLiteral("Stubborn")), band);
    // The band stays on the form and on its page, and AllowDelete reads false after the failed
    // attempt.
    EXPECT_FALSE(band->AllowDelete());
    EXPECT_EQ(band->Page(), r.Page);
}

TEST_F(QorRepModel, DeleteGuardsLetGoOutsideTheDesignerWithoutParentForAncestorsAndWithTheForm)
{
    {
        // On a form that is not designing, groups, bands and pages are freed without any refusal.
        TFormPtr form = NewForm();
        TReportParts r = MakeReport(form.get());
        auto* group = Make<TQorGroup>(form.get(), r.Page, "Group1");
        Free(group);
        Free(r.Detail);
        Free(r.Page);
        // Freeing the page also removed the bands and levels still parented to it, though the form
        // owns them.
        EXPECT_EQ(form->ComponentCount(), 1) << "the report stays";
    }
    {
        TFormPtr form = NewForm(true);
        TReportParts r = MakeReport(form.get());
        // At design time a band marked as an ancestor, or one without a parent, can still be freed
        // directly.
        r.Head->SetAncestor(true);
        Free(r.Head);
        r.Foot->SetParent(nullptr);
        Free(r.Foot);
        EXPECT_EQ(form->FindComponent(QStringLiteral("Head")), nullptr);
        EXPECT_EQ(form->FindComponent(QStringLiteral("Foot")), nullptr);
        // Freeing the whole designing form raises no question.
        TScriptedDialogs dialogs;
        form.reset();
        EXPECT_TRUE(dialogs.Requests().empty());
    }
}

TEST_F(QorRepModel, DeletingADesignedReportAsksOnce)
{
    TScriptedDialogs dialogs;
    TFormPtr form = NewForm(true);
    TReportParts r = MakeReport(form.get());
    // Answering No aborts silently and keeps both the report and its page.
    dialogs.Answer(IDNO);
    EXPECT_EQ(MessageOf([&] { Free(r.Report); }), "silent abort");
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].Text, "Are you sure you want to delete this report?");
    EXPECT_EQ(dialogs.Requests()[0].Caption, "Delete?");
    EXPECT_EQ(Find<TQorReport>(form.get(), "Report1"), r.Report);
    EXPECT_EQ(r.Page->Report(), r.Report);
    // Answering Yes asks a second time, and the report goes together with its page.
    dialogs.Answer(IDYES);
    Free(r.Report);
    EXPECT_EQ(dialogs.Requests().size(), 2u);
    EXPECT_EQ(form->FindComponent(QStringLiteral("Report1")), nullptr);
    EXPECT_EQ(form->FindComponent(QStringLiteral("Page1")), nullptr);
}

TEST_F(QorRepModel, SafeDeleteOfAPageFreesItsGroupsWithTheirBandsAndLevels)
{
    TFormPtr form = NewForm(true);
    TReportParts r = MakeReport(form.get());
    for (const char* name : {"G1", "G2", "G3"})
        Make<TQorGroup>(form.get(), r.Page, name)->AddBands(r.Page);
    EXPECT_EQ(Names(r.Page->Groups()), "G1 G2 G3");
    // DeleteAllGroups leaves the page with only its five main bands and their levels, and with no
    // group list at all.
    r.Page->DeleteAllGroups();
    EXPECT_EQ(r.Page->Groups(), nullptr);
    EXPECT_EQ(Names(r.Page->Bands()), "Head PageHead Detail PageFoot Foot");
    EXPECT_EQ(Names(r.Page->Levels()), "HeadLevel PageHeadLevel DetailLevel PageFootLevel FootLevel");
    Make<TQorGroup>(form.get(), r.Page, "G4")->AddBands(r.Page);
    // SafeDelete of the page also frees G4, the main bands and every level: only the report stays
    // on the form, and its page list is gone.
    r.Page->SafeDelete();
    EXPECT_EQ(form->ComponentCount(), 1);
    EXPECT_EQ(r.Report->Pages(), nullptr);
}

TEST_F(QorRepModel, PartsRefuseWrongParentsSilently)
{
    // A part, the parent it is moved to, and whether the move is accepted.
    struct Case {
        const char* what;
        std::function<TControl*(TForm*, TReportParts&)> make;
        std::function<TWinControl*(TForm*, TReportParts&)> parent;
        bool accepted;
    } cases[] = {
        {"page on a form", [](TForm* f, TReportParts&) { return new TQorGrouppage(f); },
            [](TForm* f, TReportParts&) { return f; }, false},
        {"page on a report", [](TForm* f, TReportParts&) { return new TQorGrouppage(f); },
            [](TForm*, TReportParts& r) { return r.Report; }, true},
        {"band on a report", [](TForm* f, TReportParts&) { return new TQorBand(f); },
            [](TForm*, TReportParts& r) { return r.Report; }, false},
        {"band on a plain page", [](TForm* f, TReportParts&) { return new TQorBand(f); },
            [](TForm* f, TReportParts&) { return new TQorPage(f); }, true},
        {"sub band on a plain page", [](TForm* f, TReportParts&) { return new TQorSubBand(f); },
            [](TForm* f, TReportParts&) { return new TQorPage(f); }, false},
        {"overlay on a plain page", [](TForm* f, TReportParts&) { return new TQorOverlayBand(f); },
            [](TForm* f, TReportParts&) { return new TQorPage(f); }, false},
        {"sub-data band on a plain page", [](TForm* f, TReportParts&) { return new TQorSubDataBand(f); },
            [](TForm* f, TReportParts&) { return new TQorPage(f); }, false},
        {"data header on a plain page", [](TForm* f, TReportParts&) { return new TQorDataHeadBand(f); },
            [](TForm* f, TReportParts&) { return new TQorPage(f); }, false},
        {"data footer on a group page", [](TForm* f, TReportParts&) { return new TQorDataFootBand(f); },
            [](TForm*, TReportParts& r) { return r.Page; }, true},
        {"group on a plain page", [](TForm* f, TReportParts&) { return new TQorGroup(f); },
            [](TForm* f, TReportParts&) { return new TQorPage(f); }, false},
        {"group on a band", [](TForm* f, TReportParts&) { return new TQorGroup(f); },
            [](TForm*, TReportParts& r) { return r.Detail; }, false},
        {"level on a report", [](TForm* f, TReportParts&) { return new TQorLevel(f); },
            [](TForm*, TReportParts& r) { return r.Report; }, false},
        {"level on a plain page", [](TForm* f, TReportParts&) { return new TQorLevel(f); },
            [](TForm* f, TReportParts&) { return new TQorPage(f); }, true},
        {"guide on a report", [](TForm* f, TReportParts&) { return new TQorDataSourceGuide(f); },
            [](TForm*, TReportParts& r) { return r.Report; }, false},
        {"guide on a plain page", [](TForm* f, TReportParts&) { return new TQorDataSourceGuide(f); },
            [](TForm* f, TReportParts&) { return new TQorPage(f); }, false},
        {"label on a page", [](TForm* f, TReportParts&) { return new TQorLabel(f); },
            [](TForm*, TReportParts& r) { return r.Page; }, false},
        {"label on a sub band", [](TForm* f, TReportParts&) { return new TQorLabel(f); },
            [](TForm* f, TReportParts& r) { return MakeBand<TQorSubBand>(f, r.Page, "Sub", r.Detail); }, true},
    };
    // Each case builds its own form and report, so parts made for one case never meet another.
    for (const auto& c : cases) {
        TFormPtr form = NewForm();
        TReportParts r = MakeReport(form.get());
        TControl* part = c.make(form.get(), r);
        TWinControl* parent = c.parent(form.get(), r);
        // An accepted move raises nothing; a refused one aborts silently and leaves the part
        // without a parent.
        EXPECT_EQ(MessageOf([&] { part->SetParent(parent); }), c.accepted ? "none" : "silent abort") << c.what;
        EXPECT_EQ(part->Parent(), c.accepted ? parent : nullptr) << c.what;
        // A refused move keeps the parent the part had.
        if (c.accepted) {
            // Moving an accepted part on to the form raises nothing for a TQorVar and aborts
            // silently for any other part, and either way the part keeps the parent it had.
            EXPECT_EQ(
                MessageOf([&] { part->SetParent(form.get()); }), dynamic_cast<TQorVar*>(part) ? "none" : "silent abort")
                << c.what;
            EXPECT_EQ(part->Parent(), parent) << c.what;
        }
    }
}

// A label made without an owner hears no removal notice: freeing it must still take it
// off its band's and page's lists, which are walked later.
TEST_F(QorRepModel, AFreedLabelWithoutOwnerLeavesItsBandAndPage)
{
    TFormPtr form = NewForm();
    TReportParts r = MakeReport(form.get());
    // Made without an owner, the label gets no removal notice from a form.
    auto* label = new TQorLabel(nullptr);
    label->SetParent(r.Detail);
    ASSERT_EQ(Names(r.Detail->Labels()), label->Name());
    ASSERT_NE(r.Page->Labels(), nullptr);
    // DestroyObject frees the label with no owner to notice it.
    DestroyObject(label);
    EXPECT_EQ(r.Detail->Labels(), nullptr);
    EXPECT_EQ(r.Page->Labels(), nullptr);
}

TEST_F(QorRepModel, RegistriesExistOnlyWhileTheyHoldSomething)
{
    TFormPtr form = NewForm();
    TReportParts r = MakeReport(form.get());
    auto* label = Make<TQorLabel>(form.get(), r.Detail, "Label1");
    // Inserting by hand a label that its parent already registered leaves a single entry in each
    // list.
    r.Page->InsertLabel(label);
    r.Detail->InsertLabel(label);
    EXPECT_EQ(Names(r.Page->Labels()), "Label1");
    EXPECT_EQ(Names(r.Detail->Labels()), "Label1");
    EXPECT_EQ(label->Page(), r.Page);
    // A new parent moves the label from one band's list to the other's; with no parent it leaves
    // the page's list as well, and each emptied list goes back to null.
    label->SetParent(r.Head);
    EXPECT_EQ(r.Detail->Labels(), nullptr);
    EXPECT_EQ(Names(r.Head->Labels()), "Label1");
    label->SetParent(nullptr);
    EXPECT_EQ(r.Page->Labels(), nullptr);
    EXPECT_EQ(r.Head->Labels(), nullptr);

    auto* second = new TQorGrouppage(form.get());
    r.Report->InsertPage(second);
    // The same page inserted twice is held once, next to the first page, and becomes the current
    // page.
    r.Report->InsertPage(second);
    EXPECT_EQ(r.Report->Pages()->size(), 2u);
    EXPECT_EQ(r.Report->Page(), second);
    // RemovePage clears the current page even though the page removed is another one.
    r.Report->RemovePage(r.Page);
    EXPECT_EQ(r.Report->Page(), nullptr);
    r.Report->RemovePage(second);
    EXPECT_EQ(r.Report->Pages(), nullptr);
    // A page registered by hand forgets a report that goes before it.
    auto* other = new TQorReport(form.get());
    other->InsertPage(second);
    EXPECT_EQ(second->Report(), other);
    Free(other);
    EXPECT_EQ(second->Report(), nullptr);
}

TEST(QorRegistry, HoldsEachItemOnceInJoiningOrderAndIsAbsentWhenEmpty)
{
    TItem a, b, c;
    TQorRegistry<TItem> list;
    // An empty registry converts to false and holds no list.
    EXPECT_FALSE(list);
    EXPECT_EQ(list.get(), nullptr);

    QorListAddOnce(list, &a);
    QorListAddOnce(list, &b);
    // Adding an item a second time keeps it in its first place.
    QorListAddOnce(list, &a);
    QorListAddOnce(list, &c);
    EXPECT_EQ(*list, (TQorList<TItem>{&a, &b, &c}));

    QorListRemove(list, &b); // from the middle: the others keep their order
    EXPECT_EQ(*list, (TQorList<TItem>{&a, &c}));
    EXPECT_FALSE(QorListHas(list, &b));
    // Removing an item that is not held does nothing.
    QorListRemove(list, &b);
    QorListAddOnce(list, &b); // joins again at the end
    EXPECT_EQ(*list, (TQorList<TItem>{&a, &c, &b}));

    QorListRemove(list, &a);
    QorListRemove(list, &c);
    QorListRemove(list, &b);
    // Removing the last item drops the list, and the registry is absent again.
    EXPECT_FALSE(list);
    EXPECT_EQ(list.get(), nullptr);
}

TEST(QorRegistry, ANewOrderIsWhatTheListHoldsFromThenOn)
{
    TItem a, b, c;
    TQorRegistry<TItem> list;
    for (TItem* item : {&a, &b, &c})
        QorListAddOnce(list, item);
    // Assign replaces the content and the order: b leaves, c now comes first.
    list.Assign({&c, &a});
    EXPECT_EQ(*list, (TQorList<TItem>{&c, &a}));
    EXPECT_TRUE(QorListHas(list, &a));
    EXPECT_FALSE(QorListHas(list, &b));
    QorListAddOnce(list, &b);
    // b joins at the end; c is already held and stays where Assign put it.
    QorListAddOnce(list, &c);
    EXPECT_EQ(*list, (TQorList<TItem>{&c, &a, &b}));
}

TEST_F(QorRepModel, PagesRegisterWithTheirReportAndAskForTheirBands)
{
    TFormPtr form = NewForm();
    TReportParts r = MakeReport(form.get());
    auto* other = Make<TQorReport>(form.get(), form.get(), "Report2");
    // Moves are counted from here, so messages posted while the form was built do not count.
    const int posted = PostedMessageCount();
    // Moving the page to another report takes it off the first report's list and posts one
    // message.
    r.Page->SetParent(other);
    EXPECT_EQ(PostedMessageCount(), posted + 1);
    EXPECT_EQ(r.Report->Pages(), nullptr);
    EXPECT_EQ(Names(other->Pages()), "Page1");
    EXPECT_EQ(r.Page->Report(), other);
    // Setting the same report again posts another message, while taking the page off any report
    // posts none.
    r.Page->SetParent(other);
    EXPECT_EQ(PostedMessageCount(), posted + 2);
    r.Page->SetParent(nullptr);
    EXPECT_EQ(other->Pages(), nullptr);
    EXPECT_EQ(r.Page->Report(), nullptr);
    EXPECT_EQ(PostedMessageCount(), posted + 2);
    // The form is freed before the messages still queued are dispatched.
    form.reset();
    DispatchPostedMessages();
}

TEST_F(QorRepModel, FreeingAPageThatIsNotTheCurrentOneTakesItOutOfTheReport)
{
    TFormPtr form = NewForm();
    TReportParts r = MakeReport(form.get());
    // The newest page becomes the report's current page.
    auto* second = Make<TQorGrouppage>(form.get(), r.Report, "Page2");
    EXPECT_EQ(r.Report->Page(), second);
    // Freeing a page that is not current takes it off the list and keeps the current page; freeing
    // the current one clears it.
    Free(r.Page);
    EXPECT_EQ(Names(r.Report->Pages()), "Page2");
    EXPECT_EQ(r.Report->Page(), second);
    Free(second);
    EXPECT_EQ(r.Report->Pages(), nullptr);
    EXPECT_EQ(r.Report->Page(), nullptr);
}

// The designer's companion: counts what the report asks of it.
class TCountingDesign : public TQorRptDsgn {
public:
    // Counts each call the report makes to SetMinMax.
    void SetMinMax() override { ++MinMax; }
    int MinMax = 0;
};

TEST_F(QorRepModel, DesignedReportsGetTheirCompanionThroughTheHook)
{
    // The report owns its companion.
    TCountingDesign* design = nullptr;
    // The hook gives the designed report its companion and is cleared before any other report is
    // made.
    QorDesignCreate = [&](TQorReport* report) {
        design = new TCountingDesign();
        report->SetRepDesign(design);
    };
    TFormPtr form = NewForm(true);
    auto* report = Make<TQorReport>(form.get(), form.get(), "Report1");
    // The plain report's form is released from its pointer and freed through the report's owner,
    // once the checks on the plain report are done.
    auto* plain = new TQorReport(NewForm().release());
    QorDesignCreate = nullptr;
    EXPECT_EQ(report->RepDesign(), design);
    // A report with a companion hides both scroll bars; a plain one without a companion shows
    // them.
    EXPECT_FALSE(report->HorzScrollBar()->Visible());
    EXPECT_FALSE(report->VertScrollBar()->Visible());
    EXPECT_EQ(plain->RepDesign(), nullptr);
    EXPECT_TRUE(plain->HorzScrollBar()->Visible());
    DestroyObject(plain->Owner());
    // Minimizing the report calls its companion's SetMinMax once.
    report->SetMinimized(true);
    EXPECT_TRUE(report->Minimized());
    EXPECT_EQ(design->MinMax, 1);

    TQorRptDsgn base;
    // The base companion refuses the drop.
    EXPECT_FALSE(base.QorDropOK(report));
    form.reset();
}

TEST_F(QorRepModel, PageNumbersAndReportPixelsPerInch)
{
    TFormPtr form = NewForm();
    form->SetPixelsPerInch(120);
    TReportParts r = MakeReport(form.get());
    // The report and its bands take the form's 120 pixels per inch, a report on a frame placed on
    // the form gives 120 too, and one with no owner gives 96.
    EXPECT_EQ(r.Report->PixelsPerInch(), 120);
    EXPECT_EQ(r.Detail->PixelsPerInch(), 120);
    auto* frame = Make<TFrame>(form.get(), form.get(), "Frame1");
    EXPECT_EQ((new TQorReport(frame))->PixelsPerInch(), 120);
    TObjectPtr<TQorReport> unowned(new TQorReport(nullptr));
    EXPECT_EQ(unowned->PixelsPerInch(), 96);
    r.Page->SetOrder(2);
    EXPECT_EQ(r.Page->Order(), 2);
    // The page name is built from its order: 2 gives "Page: 2".
    EXPECT_EQ(r.Page->PageName(), "Page: 2");
}

TEST_F(QorRepModel, BandAttachmentsNeverFormALoop)
{
    TFormPtr form = NewForm();
    TReportParts r = MakeReport(form.get());
    // Chain: A hangs from Detail, B from A, C from B.
    auto* a = MakeBand<TQorSubBand>(form.get(), r.Page, "A", r.Detail);
    auto* b = MakeBand<TQorSubBand>(form.get(), r.Page, "B", a);
    auto* c = MakeBand<TQorSubDataBand>(form.get(), r.Page, "C", b);
    // Attaching A to itself, or to C, which hangs from A through B, is refused with a message and
    // leaves A on Detail.
    EXPECT_EQ(MessageOf([&] { a->SetBand(a); }), "Band A cannot be attached to itself");
    EXPECT_EQ(MessageOf([&] { a->SetBand(c); }), "Band A cannot be attached to C, which is attached to it");
    EXPECT_EQ(a->Band(), r.Detail);
    // MainBand follows the chain up from C to Detail.
    EXPECT_EQ(c->MainBand(), r.Detail);
    // Only the attachments of main bands, sub-data bands and data headers and footers
    // are walked: B and C hang from a sub band and leave the list.
    r.Page->OrderBands();
    EXPECT_EQ(Names(r.Page->Bands()), "Head PageHead Detail A PageFoot Foot");
}

TEST_F(QorRepModel, ReferencesAreClearedWhenTheirTargetGoes)
{
    TFormPtr form = NewForm();
    TFormPtr other = NewForm();
    TReportParts r = MakeReport(form.get());
    // The data source, the band on the sub-data band, the label and one level belong to a second
    // form, so the references below cross from one form to the other.
    auto* source = new TDataSource(other.get());
    r.Page->SetDataSource(source);
    auto* sub = MakeBand<TQorSubDataBand>(form.get(), r.Page, "Sub", r.Detail);
    sub->SetDataSource(source);
    auto* onSub = MakeBand<TQorSubBand>(other.get(), r.Page, "OnSub", sub);
    r.Detail->ReserveSpace()->SetBand(onSub);
    auto* label = Make<TQorLabel>(other.get(), sub, "Label1");
    auto* group = Make<TQorGroup>(form.get(), r.Page, "Group1");
    group->SetHeader(onSub);
    auto* level = Make<TQorLevel>(other.get(), r.Page, "OtherLevel");
    sub->SetUpdatelevel(level);

    // Freeing the source clears it from the page and from the sub-data band.
    Free(source);
    EXPECT_EQ(r.Page->DataSource(), nullptr);
    EXPECT_EQ(sub->DataSource(), nullptr);
    Free(level);
    EXPECT_EQ(sub->Updatelevel(), nullptr);
    Free(label);
    // Freeing the label takes it off both the page's and the sub-data band's label lists.
    EXPECT_EQ(r.Page->Labels(), nullptr);
    EXPECT_EQ(sub->Labels(), nullptr);
    // Freeing the sub-data band detaches OnSub from it and empties the page's sub-data list.
    Free(sub);
    EXPECT_EQ(onSub->Band(), nullptr);
    EXPECT_EQ(onSub->MainBand(), nullptr);
    EXPECT_EQ(r.Page->SubDataBands(), nullptr);
    // Freeing OnSub clears the reserve-space reference, the group header and the page's sub band
    // list.
    Free(onSub);
    EXPECT_EQ(r.Detail->ReserveSpace()->Band(), nullptr);
    EXPECT_EQ(group->Header(), nullptr);
    EXPECT_EQ(r.Page->SubBands(), nullptr);
    // Freeing the detail clears the page's Detail and takes it out of the band list.
    Free(r.Detail);
    EXPECT_EQ(r.Page->Detail(), nullptr);
    EXPECT_EQ(Names(r.Page->Bands()), "Head PageHead PageFoot Foot");
}

// The form tells only itself of each part it frees: a part that refers to one freed
// before it hears of that one's going through the link it set.
TEST_F(QorRepModel, FreeingTheFormTellsEachPartOfThePartsItRefersTo)
{
    TFormPtr form = NewForm();
    TReportParts r = MakeReport(form.get());
    auto* text = Make<TQorTVLabel>(form.get(), r.Detail, "Text1");
    auto* totalLabel = Make<TQorTotalvarLabel>(form.get(), r.Detail, "TotalLabel1");
    auto* group = Make<TQorGroup>(form.get(), r.Page, "Group1");
    auto* var = Make<TQorDBVar>(form.get(), r.Page, "Var1");
    auto* guide = Make<TQorDataSourceGuide>(form.get(), r.Page, "Guide1");
    auto* sub = MakeBand<TQorSubDataBand>(form.get(), r.Page, "Sub1", r.Detail);
    // Each entry names a reference and tells whether it is still set.
    const std::vector<std::pair<QString, std::function<bool()>>> references = {
        {"Text1.Variable", [&] { return text->Variable() != nullptr; }},
        {"TotalLabel1.Variable", [&] { return totalLabel->TotalVariable() != nullptr; }},
        {"TotalLabel1.Level", [&] { return totalLabel->Level() != nullptr; }},
        {"Group1.Variable", [&] { return group->Variable() != nullptr; }},
        {"Group1.Header", [&] { return group->Header() != nullptr; }},
        {"Group1.Footer", [&] { return group->Footer() != nullptr; }},
        {"Var1.UpdateLevel", [&] { return var->UpdateLevel() != nullptr; }},
        {"Guide1.UpdateLevel", [&] { return guide->UpdateLevel() != nullptr; }},
        {"Sub1.Updatelevel", [&] { return sub->Updatelevel() != nullptr; }},
        {"Page1.Detail", [&] { return r.Page->Detail() != nullptr; }},
    };
    QStringList dangling;
    // The hook is placed after the referring parts and before the targets made below, so it is
    // destroyed after the targets and before the parts that refer to them.
    auto* hook = new THookBand(form.get(), [&] {
        for (const auto& [name, refers] : references)
            if (refers())
                dangling << name;
    });
    hook->SetParent(r.Page);

    // The targets are made after the hook, so the form frees them first.
    auto* level = Make<TQorLevel>(form.get(), r.Page, "LaterLevel");
    auto* total = Make<TQorTotalvar>(form.get(), r.Page, "Total1");
    auto* shown = Make<TQorDBVar>(form.get(), r.Page, "Shown");
    text->SetVariable(shown);
    totalLabel->SetVariable(total);
    totalLabel->SetLevel(level);
    group->SetVariable(shown);
    group->SetHeader(MakeBand(form.get(), r.Page, "GroupHead"));
    group->SetFooter(MakeBand(form.get(), r.Page, "GroupFoot"));
    var->SetUpdateLevel(level);
    guide->SetUpdateLevel(level);
    sub->SetUpdatelevel(level);
    r.Page->SetDetail(MakeBand(form.get(), r.Page, "Detail2"));
    // Every reference is set before the form goes.
    for (const auto& [name, refers] : references)
        ASSERT_TRUE(refers()) << name.toStdString();

    form.reset();
    // When the hook runs, all targets are gone and no reference still points at one.
    EXPECT_EQ(dangling, QStringList());
}

TEST_F(QorRepModel, PartsMovedStraightToAnotherPageLeaveTheOldOne)
{
    TFormPtr form = NewForm();
    TReportParts r = MakeReport(form.get());
    TReportParts s = MakeReport(form.get(), QStringLiteral("b"));
    auto* sub = MakeBand<TQorSubBand>(form.get(), r.Page, "Sub", r.Detail);
    auto* guide = Make<TQorDataSourceGuide>(form.get(), r.Page, "Guide1");
    auto* group = Make<TQorGroup>(form.get(), r.Page, "Group1");
    // Moving straight from one page to another, with no parent in between, takes each part off the
    // old page's lists.
    sub->SetParent(s.Page);
    guide->SetParent(s.Page);
    group->SetParent(s.Page);
    EXPECT_EQ(r.Page->SubBands(), nullptr);
    EXPECT_EQ(Names(r.Page->Bands()), "Head PageHead Detail PageFoot Foot");
    EXPECT_EQ(r.Page->DataSourceList(), nullptr);
    EXPECT_EQ(r.Page->Groups(), nullptr);
    EXPECT_EQ(Names(s.Page->SubBands()), "Sub");
    EXPECT_EQ(sub->Page(), s.Page);
    EXPECT_EQ(Names(s.Page->DataSourceList()), "Guide1");
    EXPECT_EQ(Names(s.Page->Groups()), "Group1");
}

TEST_F(QorRepModel, GuidesFallBackToTheDetailLevel)
{
    TFormPtr form = NewForm();
    TReportParts r = MakeReport(form.get());
    // The manager has no parent; the page only sends it messages.
    auto* manager = Make<TCountingManager>(form.get(), nullptr, "Manager");
    r.Page->SetPageManager(manager);
    auto* guide = Make<TQorDataSourceGuide>(form.get(), r.Page, "Guide1");
    // A new guide creates variables and starts with no update level.
    EXPECT_TRUE(guide->CreateVariables());
    EXPECT_EQ(guide->UpdateLevel(), nullptr);
    auto* own = Make<TQorLevel>(form.get(), r.Page, "Own");
    guide->SetUpdateLevel(own);
    // Setting its own level sends one variable-change message.
    EXPECT_EQ(manager->VarChanged, 1);
    // Setting the level to null falls back to the detail's level, and so does freeing the guide's
    // own level.
    guide->SetUpdateLevel(nullptr);
    EXPECT_EQ(guide->UpdateLevel(), r.Detail->Updatelevel());
    guide->SetUpdateLevel(own);
    Free(own);
    EXPECT_EQ(guide->UpdateLevel(), r.Detail->Updatelevel());
    // Four variable-change messages so far: one for each level change and one for freeing the
    // guide's own level.
    EXPECT_EQ(manager->VarChanged, 4);
    Free(r.Detail->Updatelevel());
    // Once the detail's level is freed too, the guide has no level left.
    EXPECT_EQ(guide->UpdateLevel(), nullptr);
    guide->SetCreateVariables(false);
    EXPECT_EQ(manager->VarChanged, 6);
    // Freeing the manager clears the page's reference, and later changes run with no manager to
    // tell.
    Free(manager);
    EXPECT_EQ(r.Page->PageManager(), nullptr);
    guide->SetCreateVariables(true);

    // A guide on no page keeps a null level and can turn variable creation off.
    auto* loose = new TQorDataSourceGuide(form.get());
    loose->SetUpdateLevel(nullptr);
    loose->SetCreateVariables(false);
    EXPECT_EQ(loose->UpdateLevel(), nullptr);
    EXPECT_FALSE(loose->CreateVariables());
}

// A page that counts its repaints.
class TCountingPage : public TQorGrouppage {
public:
    explicit TCountingPage(TComponent* owner) : TQorGrouppage(owner) {}
    // Counts repaints instead of drawing.
    void Redraw() override { ++Redraws; }
    int Redraws = 0;
};

TEST_F(QorRepModel, ADesignedGuideRepaintsItsPageWhenItsDataSetOpensOrCloses)
{
    // The same steps run on a designing form and on a plain one.
    for (const bool designing : {true, false}) {
        TFormPtr form = NewForm(designing);
        auto* report = Make<TQorReport>(form.get(), form.get(), "Report1");
        auto* page = Make<TCountingPage>(form.get(), report, "Page1");
        auto* data = new TMemDataSet(form.get());
        data->FieldDefs()->Add(QStringLiteral("Id"), ftInteger);
        auto* source = new TDataSource(form.get());
        source->SetDataSet(data);
        Make<TQorDataSourceGuide>(form.get(), page, "Guide1")->SetDataSource(source);
        data->Open();
        data->Close();
        // At design time opening and then closing the data set repaints the page twice; otherwise
        // never.
        EXPECT_EQ(page->Redraws, designing ? 2 : 0) << designing;
    }
}

TEST_F(QorRepModel, FindsTheGuideOfADataSourceByItsNameInAnyCase)
{
    TFormPtr form = NewForm();
    TReportParts r = MakeReport(form.get());
    auto* orders = new TDataSource(form.get());
    auto* items = new TDataSource(form.get());
    auto* unguided = new TDataSource(form.get());
    // With no guide on the page no name finds one.
    EXPECT_EQ(r.Page->GetDataSourceGuide(QStringLiteral("Form1.Orders")), nullptr);
    auto* guide = Make<TQorDataSourceGuide>(form.get(), r.Page, "Guide1");
    guide->SetDataSource(items);
    // Adds a name and its source to the two parallel lists.
    auto add = [&](const char* name, TDataSource* source) {
        r.Page->FullDSNames()->Add(QString::fromLatin1(name));
        r.Page->FullDSList()->Add(source);
    };
    add("Form1.Orders", orders);
    add("Form1.Twice", unguided);
    add("Form1.Twice", items);
    add("Form1.Nothing", nullptr);
    add("Form1.Items", items);
    // A name without a source in the parallel list.
    r.Page->FullDSNames()->Add(QStringLiteral("Form1.Dangling"));
    // Names match in any case.
    EXPECT_EQ(r.Page->GetDataSourceGuide(QStringLiteral("form1.ITEMS")), guide);
    // The first Twice entry's source has no guide, and the lookup goes on to the second entry,
    // whose source has one.
    EXPECT_EQ(r.Page->GetDataSourceGuide(QStringLiteral("Form1.Twice")), guide);
    // A source with no guide, a null source, a name with no source beside it, an unknown name and
    // an empty one all give null.
    EXPECT_EQ(r.Page->GetDataSourceGuide(QStringLiteral("Form1.Orders")), nullptr);
    EXPECT_EQ(r.Page->GetDataSourceGuide(QStringLiteral("Form1.Nothing")), nullptr);
    EXPECT_EQ(r.Page->GetDataSourceGuide(QStringLiteral("Form1.Dangling")), nullptr);
    EXPECT_EQ(r.Page->GetDataSourceGuide(QStringLiteral("Form1.Gone")), nullptr);
    EXPECT_EQ(r.Page->GetDataSourceGuide(QString()), nullptr);
}

TEST_F(QorRepModel, GroupsMakeNameAndBreak)
{
    TScriptedDialogs dialogs;
    TFormPtr form = NewForm();
    TReportParts r = MakeReport(form.get());
    auto* group = Make<TQorGroup>(form.get(), r.Page, "Group1");
    // AddBands makes a header and a footer named after the group, each with a level, a height of
    // 20 and the page as parent.
    group->AddBands(r.Page);
    EXPECT_EQ(group->Header()->Name(), "Group1Header");
    EXPECT_EQ(group->Header()->Updatelevel()->Name(), "Group1HeaderLevel");
    EXPECT_EQ(group->Footer()->Updatelevel()->Name(), "Group1FooterLevel");
    EXPECT_EQ(group->Header()->Height(), 20);
    EXPECT_EQ(group->Header()->Parent(), r.Page);
    EXPECT_EQ(group->Footer()->BandName(), "Group1 Footer");
    // Renaming the group changes the band names it shows but not the component names.
    group->SetName(QStringLiteral("Orders"));
    EXPECT_EQ(group->Header()->BandName(), "Orders Header");
    EXPECT_EQ(group->Footer()->BandName(), "Orders Footer");
    EXPECT_EQ(group->Header()->Name(), "Group1Header");
    group->SetBounds(5, 6, 7, 8);
    // SetBounds is ignored: the group keeps an empty rectangle.
    EXPECT_EQ(group->BoundsRect(), Bounds(0, 0, 0, 0));

    // A group with no variable never breaks.
    EXPECT_FALSE(group->CheckBroken());
    auto* var = Make<TQorVar>(form.get(), r.Page, "Var1");
    var->SetDataType(dtypeString);
    var->Initialize();
    group->SetVariable(var);
    var->SetAsString(QStringLiteral("abc"));
    var->UpdateLast();
    EXPECT_FALSE(group->CheckBroken());
    // "abc" was recorded as the last value, and "ABC" counts as a break, so the comparison is
    // case-sensitive.
    var->SetAsString(QStringLiteral("ABC"));
    EXPECT_TRUE(group->IsBroken());
    // The handler can overrule the break: setting Broken false makes CheckBroken return false.
    group->SetOnCheckBroken(TNotifyEvent([&](TObject*) { group->SetBroken(false); }));
    EXPECT_FALSE(group->CheckBroken());
    // A handler that throws makes CheckBroken return true and shows the error in a single dialog.
    group->SetOnCheckBroken(TNotifyEvent([](TObject*) { throw Exception(QStringLiteral("break test failed")); }));
    EXPECT_TRUE(group->CheckBroken());
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].Text, "break test failed");

    // DeleteBands frees both bands with their levels and leaves the five main bands.
    group->DeleteBands();
    EXPECT_EQ(group->Header(), nullptr);
    EXPECT_EQ(form->FindComponent(QStringLiteral("Group1HeaderLevel")), nullptr);
    EXPECT_EQ(form->FindComponent(QStringLiteral("Group1Footer")), nullptr);
    EXPECT_EQ(Names(r.Page->Bands()), "Head PageHead Detail PageFoot Foot");
}

TEST_F(QorRepModel, TheBandManagerHearsOfChangesAtDesignTimeOnly)
{
    for (const bool designing : {true, false}) {
        TFormPtr form = NewForm(designing);
        TReportParts r = MakeReport(form.get());
        auto* manager = Make<TCountingManager>(form.get(), nullptr, "Manager");
        r.Page->SetPageManager(manager);
        auto* label = Make<TQorLabel>(form.get(), r.Detail, "Label1");
        auto* var = Make<TQorVar>(form.get(), r.Page, "Var1");
        auto* group = Make<TQorGroup>(form.get(), r.Page, "Group1");
        auto* source = new TDataSource(form.get());
        // Messages posted while the form was built are dispatched first, so only the changes below
        // are counted.
        DispatchPostedMessages();
        const int before = manager->UpdateForm;
        r.Detail->SetBandName(QStringLiteral("Details"));
        var->SetName(QStringLiteral("Total"));
        group->SetName(QStringLiteral("Orders"));
        Free(label);
        Free(var);
        group->SafeDelete();
        Free(source);
        DispatchPostedMessages();
        // The seven changes above bring seven UpdateForm messages in all at design time and none
        // otherwise.
        EXPECT_EQ(manager->UpdateForm - before, designing ? 7 : 0) << designing;
    }
}

TEST_F(QorRepModel, RepeatIsRefusedOnDesignedSubDataBands)
{
    TScriptedDialogs dialogs;
    TFormPtr form = NewForm(true);
    TReportParts r = MakeReport(form.get());
    auto* sub = MakeBand<TQorSubDataBand>(form.get(), r.Page, "Sub", r.Detail);
    // At design time repeat on a sub-data band is refused and a dialog explains it, while a main
    // band accepts it.
    sub->SetNewPageRepeat(true);
    EXPECT_FALSE(sub->NewPageRepeat());
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].Text, "Look in the help on how to set repeat on a subdata band.");
    r.Detail->SetNewPageRepeat(true);
    EXPECT_TRUE(r.Detail->NewPageRepeat());
    // Once the form is not designing, the sub-data band takes repeat.
    form->SetDesigning(false);
    sub->SetNewPageRepeat(true);
    EXPECT_TRUE(sub->NewPageRepeat());
}

} // namespace

TEST_F(QorRepModel, VarUsedAnswersForEachWayAPageUsesAVariable)
{
    // One way a page can use Var1, or none, and whether VarUsed must see it.
    struct Case {
        const char* What;
        std::function<void(TForm*, TReportParts&, TQorVar*)> Use;
        bool Used;
    };
    const Case cases[] = {
        {"nothing uses it", [](TForm*, TReportParts&, TQorVar*) {}, false},
        {"a variable label",
            [](TForm* f, TReportParts& r, TQorVar* v) { Make<TQorvarlabel>(f, r.Detail, "L")->SetVariable(v); }, true},
        {"a check label",
            [](TForm* f, TReportParts& r, TQorVar* v) { Make<TQorCheckLabel>(f, r.Detail, "L")->SetVariable(v); },
            true},
        {"a label showing another variable",
            [](TForm* f, TReportParts& r, TQorVar*) {
                // A label showing another variable does not make Var1 used.
                Make<TQorvarlabel>(f, r.Detail, "L")->SetVariable(Make<TQorVar>(f, r.Page, "Other"));
            },
            false},
        {"a total of it",
            [](TForm* f, TReportParts& r, TQorVar* v) { Make<TQorTotalvar>(f, r.Page, "T")->SetVariable(v); }, true},
        {"a group breaking on it",
            [](TForm* f, TReportParts& r, TQorVar* v) { Make<TQorGroup>(f, r.Page, "G")->SetVariable(v); }, true},
    };
    for (const Case& c : cases) {
        // Each case's text is attached to any failure inside the loop.
        SCOPED_TRACE(c.What);
        TFormPtr form = NewForm();
        TReportParts r = MakeReport(form.get());
        auto* var = Make<TQorVar>(form.get(), r.Page, "Var1");
        c.Use(form.get(), r, var);
        EXPECT_EQ(r.Page->VarUsed(var), c.Used);
        // VarUsed is false for a null variable.
        EXPECT_FALSE(r.Page->VarUsed(nullptr));
    }
}
