/*
 * Checks the report package's property editors for references to variables, levels, bands, data
 * sources and data sets, on two reports built on one designed form. Each test gets the registered
 * editor of a published property through EditorOf, then drives it over a table of cases in a loop,
 * naming the instance's class and property in each failure. Values joins what GetValues offers
 * with blanks, and Outcome folds a SetValue call into one string. Because TWatchedPage records
 * each variable-list rebuild, the tests can see what an editor did to the page before the rebuild
 * ran.
 */
#include "QORREGTest.h"

#include "platform/app/ScriptedDialogs.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/data/DataSource.h"
#include "platform/data/MemDataSet.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Lists.h"

// A group page of a form written when pages still published their data set.
class TDataSetPage : public TQorGrouppage {
    KEM_CLASS(TDataSetPage, TQorGrouppage)
public:
    explicit TDataSetPage(TComponent* owner) : TQorGrouppage(owner) {}
};

// Publishes DataSet with the page's own getter and setter. FindProperty therefore finds it on this
// class, while the report's own page class does not publish it, as the last test checks.
KEM_CLASS_IMPL(TDataSetPage) { p.Component("DataSet", &TDataSetPage::DataSet, &TDataSetPage::SetDataSet); }

namespace {

// What SetValue did: the referenced object's name ("nil" for none) or the exception's
// class and message.
QString Outcome(const std::function<void()>& body, const std::function<TObject*()>& value)
{
    // EPropertyError is caught before the wider Exception so the two are told apart in the result.
    // Exceptions of any other type are not caught here and reach the test.
    try {
        body();
    } catch (const EPropertyError& e) {
        return QStringLiteral("EPropertyError: ") + e.Message();
    } catch (const Exception& e) {
        return QStringLiteral("Exception: ") + e.Message();
    }
    // value() is read only when body did not throw. A null or non-component result gives "nil".
    // For example, setting VarLabel.Variable from "amount" yields "Amount".
    const auto* component = dynamic_cast<const TComponent*>(value());
    return component ? component->Name() : QStringLiteral("nil");
}

// Two reports on one form. The first page has named and unnamed bands and levels, a
// header level, plain and total variables, a group, a guide and two labels; the second
// page has parts of its own that the first page's editors must not offer.
class QorRegEditorsTest : public QorRegTest {
protected:
    // The order of creation is the form's order that the editors list. LevHead is made before
    // LevDetail, so the expected lists read "LevHead LevDetail".
    void SetUp() override
    {
        QorRegTest::SetUp();
        auto* report = Make<TQorReport>(Form, "Report1");
        Page = Make<TWatchedPage>(report, "Page1");
        Detail = Make<TQorBand>(Page, "Detail");
        GroupHead = Make<TQorBand>(Page, "GroupHead");
        // An unnamed band, so the Band list can show that unnamed bands are left out. The unnamed
        // level below serves the same purpose for levels.
        Make<TQorBand>(Page, "");
        LevHead = Make<TQorLevel>(Page, "LevHead");
        // As a header level, LevHead is offered for UpdateLevel but not for the total label's
        // Level.
        LevHead->SetIsHeader(true);
        LevDetail = Make<TQorLevel>(Page, "LevDetail");
        Make<TQorLevel>(Page, "");
        Amount = Make<TQorExprVar>(Page, "Amount");
        TotalAmount = Make<TQorTotalvar>(Page, "TotalAmount");
        Count = Make<TQorExprVar>(Page, "Count");
        Group = Make<TQorGroup>(Page, "Group1");
        Guide = Make<TQorDataSourceGuide>(Page, "Guide1");
        // The labels sit on Detail, so the editors find their page through the band. Make only
        // sets a parent for control classes.
        VarLabel = Make<TQorvarlabel>(Detail, "VarLabel1");
        TotalLabel = Make<TQorTotalvarLabel>(Detail, "TotalLabel1");

        // A second report whose parts must never appear in the first page's lists or be accepted
        // by its editors.
        auto* other = Make<TQorReport>(Form, "Report2");
        OtherPage = Make<TWatchedPage>(other, "Page2");
        OtherBand = Make<TQorBand>(OtherPage, "OtherBand");
        OtherLevel = Make<TQorLevel>(OtherPage, "OtherLevel");
        OtherVar = Make<TQorExprVar>(OtherPage, "OtherVar");
        // No field keeps this total variable, because the tests only name it as text
        // ("OtherTotal").
        Make<TQorTotalvar>(OtherPage, "OtherTotal");
    }

    TWatchedPage* Page = nullptr;
    TQorBand* Detail = nullptr;
    TQorBand* GroupHead = nullptr;
    TQorLevel* LevHead = nullptr;
    TQorLevel* LevDetail = nullptr;
    TQorVar* Amount = nullptr;
    TQorVar* TotalAmount = nullptr;
    TQorVar* Count = nullptr;
    TQorGroup* Group = nullptr;
    TQorDataSourceGuide* Guide = nullptr;
    TQorvarlabel* VarLabel = nullptr;
    TQorTotalvarLabel* TotalLabel = nullptr;
    TWatchedPage* OtherPage = nullptr;
    TQorBand* OtherBand = nullptr;
    TQorLevel* OtherLevel = nullptr;
    TQorVar* OtherVar = nullptr;
};

} // namespace

TEST_F(QorRegEditorsTest, ReferenceEditorsOfferTheCandidatesOfTheirPage)
{
    // Made with no parent, so the band lies on no page. The second loose band shows that other
    // parentless bands are still not offered.
    auto* looseBand = Make<TQorBand>(nullptr, "LooseBand");
    Make<TQorBand>(nullptr, "LooseBand2");
    struct TCase {
        TPersistent* Instance;
        const char* Property;
        const char* Values;
    };
    const TCase cases[] = {
        // Total variables are never offered for a Variable; list order.
        {VarLabel, "Variable", "Amount Count"},
        {Group, "Variable", "Amount Count"},
        {TotalAmount, "Variable", "Amount Count"},
        {TotalLabel, "TotalVariable", "TotalAmount"},
        // The form's order; header levels only where they are allowed; no unnamed
        // levels, none of the other page.
        {Amount, "UpdateLevel", "LevHead LevDetail"},
        {Guide, "UpdateLevel", "LevHead LevDetail"},
        {TotalLabel, "Level", "LevDetail"},
        // The bands of the page holding the setting's band; no unnamed ones.
        {Detail->ReserveSpace(), "Band", "Detail GroupHead"},
        {OtherBand->ReserveSpace(), "Band", "OtherBand"},
        // A band on no page has no neighbours, whatever else lies on no page.
        {looseBand->ReserveSpace(), "Band", ""},
    };
    // Each case gets a fresh editor. The failure message names the instance's class and property,
    // for example "TQorvarlabel.Variable".
    for (const TCase& c : cases) {
        auto editor = EditorOf(c.Instance, QString::fromLatin1(c.Property));
        EXPECT_EQ(Values(*editor), QString::fromLatin1(c.Values))
            << c.Instance->ClassType().ClassName().toStdString() << '.' << c.Property;
    }
}

TEST_F(QorRegEditorsTest, ReferenceEditorsTakeACandidateByNameInAnyCase)
{
    // Records any dialog the editors ask for. The test ends by checking that none was asked,
    // because failures must raise rather than show.
    TScriptedDialogs dialogs;
    struct TCase {
        TPersistent* Instance;
        const char* Property;
        TComponent* Start;
        const char* Text;
        const char* Outcome;
    };
    const TCase cases[] = {
        {VarLabel, "Variable", Count, "amount", "Amount"},
        {VarLabel, "Variable", Count, "", "nil"},
        {VarLabel, "Variable", Count, "totalamount",
            "Exception: You cannot assign a Total Variable to a Variable Property"},
        {VarLabel, "Variable", Count, "OtherVar", "EPropertyError: Invalid Property"},
        {VarLabel, "Variable", Count, "LevDetail", "EPropertyError: Invalid Property"},
        {Group, "Variable", nullptr, "COUNT", "Count"},
        {TotalLabel, "TotalVariable", nullptr, "TOTALAMOUNT", "TotalAmount"},
        {TotalLabel, "TotalVariable", TotalAmount, "Amount", "Exception: You must assign a Total Variable."},
        {TotalLabel, "TotalVariable", TotalAmount, "OtherTotal", "EPropertyError: Invalid Property"},
        {TotalLabel, "TotalVariable", TotalAmount, "", "nil"},
        {TotalLabel, "Level", LevDetail, "levhead", "EPropertyError: Invalid Property"},
        {TotalLabel, "Level", nullptr, "levdetail", "LevDetail"},
        {TotalLabel, "Level", LevDetail, "", "nil"},
        {Amount, "UpdateLevel", LevDetail, "LEVHEAD", "LevHead"},
        {Amount, "UpdateLevel", LevDetail, "OtherLevel", "EPropertyError: Invalid Property"},
        {Amount, "UpdateLevel", LevDetail, "", "nil"},
        {Detail->ReserveSpace(), "Band", nullptr, "grouphead", "GroupHead"},
        {Detail->ReserveSpace(), "Band", GroupHead, "OtherBand", "EPropertyError: Invalid Property"},
        {Detail->ReserveSpace(), "Band", GroupHead, "", "nil"},
    };
    for (const TCase& c : cases) {
        const QString property = QString::fromLatin1(c.Property);
        // Start is set before the editor is made, so a failing case can be checked to have kept
        // it.
        SetObjectProp(c.Instance, property, c.Start);
        auto editor = EditorOf(c.Instance, property);
        // The property is read only after SetValue returns. A thrown exception turns into its
        // class and message instead.
        const QString outcome = Outcome([&] { editor->SetValue(QString::fromLatin1(c.Text)); },
            [&] { return GetObjectProp(c.Instance, property); });
        const std::string where
            = c.Instance->ClassType().ClassName().toStdString() + '.' + c.Property + " = '" + c.Text + "'";
        EXPECT_EQ(outcome, QString::fromLatin1(c.Outcome)) << where;
        // Only failure outcomes contain a colon, because names and "nil" never do. For example,
        // "OtherVar" on VarLabel.Variable gives "EPropertyError: Invalid Property" and leaves
        // Count in place.
        if (outcome.contains(QLatin1Char(':'))) {
            EXPECT_EQ(GetObjectProp(c.Instance, property), c.Start) << where << " keeps its value";
        }
        // The value shown is the referenced object's name.
        const auto* now = dynamic_cast<const TComponent*>(GetObjectProp(c.Instance, property));
        // After success or failure, GetValue shows the referenced object's name, or an empty
        // string when the property holds nil.
        EXPECT_EQ(editor->GetValue(), now ? now->Name() : QString()) << where;
    }
    EXPECT_TRUE(dialogs.Requests().empty()) << "errors are raised, nothing is shown";
}

TEST_F(QorRegEditorsTest, ComponentsOffNoPageHaveNoCandidates)
{
    // A label and a variable with no parent, so no page can be reached from them.
    auto* loose = Make<TQorvarlabel>(nullptr, "LooseLabel");
    auto* looseVar = Make<TQorExprVar>(nullptr, "LooseVar");
    // Property infos taken from the fixture's instances are reused with instances that are loose
    // or of the wrong class. Every case expects the same message about not finding a page.
    const TPropInfo& variable = PropInfoOf(VarLabel, QStringLiteral("Variable"));
    const TPropInfo& level = PropInfoOf(Amount, QStringLiteral("UpdateLevel"));
    struct TCase {
        const char* Name;
        std::function<void()> Body;
    };
    const TCase cases[] = {
        {"label on no band",
            [&] { TQorVarProperty(Designer.get(), {loose}, variable).GetValues([](const QString&) {}); }},
        {"variable on no page",
            [&] { TQorLevelProperty(Designer.get(), {looseVar}, level).GetValues([](const QString&) {}); }},
        {"band for a variable",
            [&] { TQorVarProperty(Designer.get(), {Detail}, variable).SetValue(QStringLiteral("Amount")); }},
        {"group for a level",
            [&] { TQorLevelProperty(Designer.get(), {Group}, level).GetValues([](const QString&) {}); }},
        {"report for a total level",
            [&] {
                TQorTotalLevelProperty(Designer.get(), {Page->Report()}, level).SetValue(QStringLiteral("LevDetail"));
            }},
        {"level for a total variable",
            [&] { TQorTotalVarProperty(Designer.get(), {LevDetail}, variable).GetValues([](const QString&) {}); }},
    };
    // The value callback is reached only when the body does not throw. The outcome would then be
    // "nil", and the expectation fails.
    for (const TCase& c : cases)
        EXPECT_EQ(Outcome(c.Body, [] { return nullptr; }),
            QStringLiteral("Exception: variable property editor can not find page"))
            << c.Name;
}

TEST_F(QorRegEditorsTest, AVariableListRefreshesTheDataSourcesAndRebuildsTheVariablesFirst)
{
    // Three parentless data objects. Only the two TDataSource ones are expected in the page's
    // list, so the TMemDataSet named Orders is left out.
    Make<TDataSource>(nullptr, "Customers");
    Make<TMemDataSet>(nullptr, "Orders");
    Make<TDataSource>(nullptr, "Invoices");
    // A stale name and a null entry are put in the page's lists so the test can see them replaced.
    Page->FullDSNames()->Add(QStringLiteral("Stale"));
    Page->FullDSList()->Add(nullptr);

    // Listing the variables refreshed the data-source lists before calling UpdateVarList. At
    // rebuild time the names were already "Customers,Invoices" and LetUpdateDataList was false;
    // afterwards it is true again.
    auto editor = EditorOf(VarLabel, QStringLiteral("Variable"));
    EXPECT_EQ(Values(*editor), QStringLiteral("Amount Count"));
    EXPECT_EQ(Page->Rebuilds, 1);
    EXPECT_FALSE(Page->LetUpdateDataListInRebuild) << "the lists were fresh already";
    EXPECT_TRUE(Page->LetUpdateDataList());
    EXPECT_EQ(Page->DataSourceNamesInRebuild, QStringLiteral("Customers,Invoices"));
    ASSERT_EQ(Page->FullDSList()->Count(), 2);
    EXPECT_EQ(static_cast<TDataSource*>(Page->FullDSList()->Items(0))->Name(), QStringLiteral("Customers"));
    EXPECT_EQ(static_cast<TDataSource*>(Page->FullDSList()->Items(1))->Name(), QStringLiteral("Invoices"));

    // A total variable list rebuilds the variables too, leaving the data sources alone.
    Page->FullDSNames()->Clear();
    // The names were cleared just before this. The total variable editor rebuilds the variables
    // with LetUpdateDataList left true and does not refill the names.
    auto totals = EditorOf(TotalLabel, QStringLiteral("TotalVariable"));
    EXPECT_EQ(Values(*totals), QStringLiteral("TotalAmount"));
    EXPECT_EQ(Page->Rebuilds, 2);
    EXPECT_TRUE(Page->LetUpdateDataListInRebuild);
    EXPECT_EQ(Page->FullDSNames()->Count(), 0);

    // A failing rebuild still lets the page refill its lists afterwards.
    Page->FailRebuild = true;
    // The rebuild now throws std::runtime_error, which passes through Values uncaught.
    // LetUpdateDataList must still be true afterwards.
    EXPECT_THROW(Values(*editor), std::runtime_error);
    EXPECT_TRUE(Page->LetUpdateDataList());
    // Only the page that holds the edited label was ever rebuilt.
    EXPECT_EQ(OtherPage->Rebuilds, 0);
}

TEST_F(QorRegEditorsTest, BandsAndTheirLevelsAndGuideSourcesAreReadOnlySubProperties)
{
    // Each object gets a value to show, so GetValue gives the referenced object's class name in
    // parentheses.
    auto* source = Make<TDataSource>(nullptr, "Customers");
    Guide->SetDataSource(source);
    Detail->SetUpdatelevel(LevDetail);
    Page->SetDetail(Detail);
    struct TCase {
        TPersistent* Instance;
        const char* Property;
        const char* Value;
    };
    const TCase cases[] = {
        {Page, "Detail", "(TQorBand)"},
        {Detail, "Updatelevel", "(TQorLevel)"},
        {Guide, "DataSource", "(TDataSource)"},
    };
    for (const TCase& c : cases) {
        auto editor = EditorOf(c.Instance, QString::fromLatin1(c.Property));
        // The sub-properties flag and the read-only flag: 66.
        EXPECT_EQ(editor->GetAttributes().Bits(), 66u) << c.Property;
        EXPECT_EQ(editor->GetValue(), QString::fromLatin1(c.Value)) << c.Property;
        int subProperties = 0;
        // Counts the sub-property editors handed out. Any positive count means the reference
        // unfolds in the inspector.
        editor->GetProperties([&](std::unique_ptr<TPropertyEditor>) { ++subProperties; });
        EXPECT_GT(subProperties, 0) << c.Property << " unfolds";
    }
}

TEST_F(QorRegEditorsTest, ADataSetPropertyOnlyTellsThatDataSetsAreNoLongerSupported)
{
    // The report's own classes publish none: the editor serves classes that still do.
    for (const TClassInfo* info : {&TQorGrouppage::StaticClass(), &TQorSubDataBand::StaticClass()})
        EXPECT_EQ(info->FindProperty(QStringLiteral("DataSet")), nullptr) << info->ClassName().toStdString();
    // TDataSetPage exists only so that a published DataSet property can be edited at all.
    EXPECT_NE(TDataSetPage::StaticClass().FindProperty(QStringLiteral("DataSet")), nullptr);

    // The page goes on a third report, so the fixture's pages are untouched.
    auto* page = Make<TDataSetPage>(Make<TQorReport>(Form, "Report3"), "Page3");
    auto* data = Make<TMemDataSet>(nullptr, "Orders");
    page->SetDataSet(data);
    TScriptedDialogs dialogs;

    auto editor = EditorOf(page, QStringLiteral("DataSet"));
    // Registration gives TDataSet properties on group pages this editor, and the page class
    // derives from the group page.
    ASSERT_NE(dynamic_cast<TQorDataSetProperty*>(editor.get()), nullptr);
    EXPECT_EQ(editor->GetValue(), QStringLiteral("Orders"));
    // Listing offers no values and instead shows one notice through the scripted dialogs.
    EXPECT_EQ(Values(*editor), QString());
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].Text,
        QStringLiteral("Dataset is no longer being supported, use the DataSource property instead"));

    // Non-empty text leaves the data set as it was, and empty text clears it. Neither shows a
    // dialog.
    editor->SetValue(QStringLiteral("Orders2"));
    EXPECT_EQ(page->DataSet(), data) << "other text is ignored";
    editor->SetValue(QString());
    EXPECT_EQ(page->DataSet(), nullptr);
    EXPECT_EQ(editor->GetValue(), QString());
    EXPECT_EQ(dialogs.Requests().size(), 1u) << "setting shows nothing";
}
