#include "tests/designer/QorVOptFixture.h"

#include <gtest/gtest.h>

namespace {

using QorVOptVarsTest = QorVOptTest;

TEST_F(QorVOptVarsTest, UpdateDSGCreatesNamedVariablesInPropertyOrder)
{
    TQorDataSourceGuide* guide = Table(QStringLiteral("Customers"), {QStringLiteral("Name"), QStringLiteral("City")});
    // A component that takes the first name pushes the variable to the next one.
    Make<TQorExprVar>(Page, "customersNameVar");
    Center->UpdateDSG(guide);
    EXPECT_EQ(AutoVars(guide), QStringLiteral("customersNameVar1 customersCityVar"));
    auto* var = dynamic_cast<TQorDBVar*>(Named("customersCityVar"));
    ASSERT_NE(var, nullptr);
    EXPECT_EQ(var->Owner(), Form);
    EXPECT_EQ(var->Parent(), Page);
    EXPECT_EQ(var->Id(), vidAutoDataVar);
    EXPECT_TRUE(var->AutoVar());
    EXPECT_EQ(var->DataSource(), guide->DataSource());
    EXPECT_EQ(var->DataField(), QStringLiteral("City"));
    EXPECT_EQ(var->UpdateLevel(), Detail->Updatelevel());
    EXPECT_GT(ModifiedCount, 0);

    // Again: nothing new.
    Center->UpdateDSG(guide);
    EXPECT_EQ(AutoVars(guide), QStringLiteral("customersNameVar1 customersCityVar"));
}

TEST_F(QorVOptVarsTest, UpdateDSGDeletesVanishedFieldsButKeepsInheritedOnes)
{
    TQorDataSourceGuide* guide = Table(QStringLiteral("Orders"), {QStringLiteral("OrderNo"), QStringLiteral("Total")});
    Center->UpdateDSG(guide);
    auto* inherited = dynamic_cast<TQorDBVar*>(Named("ordersOrderNoVar"));
    ASSERT_NE(inherited, nullptr);
    inherited->SetAncestor(true);

    // Both fields renamed: the plain variable goes, the inherited one stays, and the
    // new names get variables.
    auto* data = static_cast<TMemDataSet*>(guide->DataSource()->DataSet());
    data->FieldDefs()->Clear();
    data->FieldDefs()->Add(QStringLiteral("OrderNumber"), ftString, 10);
    data->FieldDefs()->Add(QStringLiteral("Amount"), ftString, 10);
    Center->UpdateDSG(guide);
    EXPECT_EQ(AutoVars(guide), QStringLiteral("ordersOrderNoVar ordersOrderNumberVar ordersAmountVar"));
    EXPECT_EQ(Named("ordersTotalVar"), nullptr);
}

struct TSyncCase {
    const char* Name;
    bool CreateVariables;
    const char* Fields;   // the dataset's fields, blank-separated
    const char* Existing; // fields that have variables before
    const char* Expected; // the variables' fields afterwards
    bool AutoVarAfter;
};

class QorVOptSyncTest : public QorVOptTest, public testing::WithParamInterface<TSyncCase> {};

TEST_P(QorVOptSyncTest, BringsVariablesInLineWithTheFields)
{
    const TSyncCase& c = GetParam();
    const QStringList fields = QString::fromLatin1(c.Fields).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    TQorDataSourceGuide* guide = Table(QStringLiteral("Items"), fields);
    for (const QString& field : QString::fromLatin1(c.Existing).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        auto* var = Make<TQorDBVar>(Page, QStringLiteral("old") + field);
        var->SetId(vidAutoDataVar);
        var->SetAutoVar(true);
        var->SetDataSource(guide->DataSource());
        var->SetDataField(field);
        var->SetUpdateLevel(PageHead->Updatelevel());
    }
    guide->SetCreateVariables(c.CreateVariables);
    Center->UpdateDSG(guide);
    std::vector<TQorDBVar*> vars;
    FillDsgVarList(guide, vars);
    QStringList after;
    for (const TQorDBVar* var : vars) {
        after << var->DataField();
        EXPECT_EQ(var->AutoVar(), c.AutoVarAfter) << var->Name().toStdString();
        // The guide's level always wins.
        EXPECT_EQ(var->UpdateLevel(), Detail->Updatelevel()) << var->Name().toStdString();
    }
    EXPECT_EQ(after.join(QLatin1Char(' ')), QLatin1String(c.Expected));
}

const TSyncCase SyncCases[] = {
    {"CreatesMissing", true, "A B C", "B", "B A C", true},
    {"OffKeepsAndAddsNothing", false, "A B C", "B", "B", false},
    {"OffStillDeletesVanished", false, "A B", "B Z", "B", false},
    // Kept by the case-blind field list, yet made again by the exact lookup once any
    // field is missing.
    {"CaseOnlyKeepsAndAddsExact", true, "name X", "Name", "Name name X", true},
    {"CaseOnlyWithNothingMissing", true, "name", "Name", "Name", true},
    {"NoFieldsDeletesNothing", true, "", "A B", "A B", true},
};
INSTANTIATE_TEST_SUITE_P(Cases, QorVOptSyncTest, testing::ValuesIn(SyncCases),
    [](const testing::TestParamInfo<TSyncCase>& info) { return std::string(info.param.Name); });

TEST_F(QorVOptVarsTest, AFailingDatasetCountsAsOneWithoutFields)
{
    auto* failing = new TFailingDataSet(Form);
    TQorDataSourceGuide* guide = Table(QStringLiteral("Broken"), {}, true, failing);
    auto* var = Make<TQorDBVar>(Page, "brokenKeptVar");
    var->SetId(vidAutoDataVar);
    var->SetDataSource(guide->DataSource());
    var->SetDataField(QStringLiteral("Kept"));
    TStringList names;
    FillDsgFieldList(guide, names);
    EXPECT_EQ(names.Count(), 0);
    EXPECT_TRUE(Center->UpdateVars());
    EXPECT_EQ(AutoVars(guide), QStringLiteral("brokenKeptVar"));
}

TEST_F(QorVOptVarsTest, NinetyNineMissingFieldsAreAllCreated)
{
    TQorDataSourceGuide* a = Table(QStringLiteral("A"), Fields(QStringLiteral("F"), 50));
    TQorDataSourceGuide* b = Table(QStringLiteral("B"), Fields(QStringLiteral("G"), 49));
    // A guide that is not among the data sources the page lists is synchronised too.
    Page->FullDSList()->Delete(1);
    Page->FullDSNames()->Delete(1);
    TScriptedDialogs dialogs;
    EXPECT_TRUE(Center->UpdateVars());
    EXPECT_TRUE(dialogs.Requests().empty());
    std::vector<TQorDBVar*> vars;
    FillDsgVarList(a, vars);
    EXPECT_EQ(vars.size(), 50u);
    FillDsgVarList(b, vars);
    EXPECT_EQ(vars.size(), 49u);
    EXPECT_FALSE(Center->DSOptionsState().Contains(dsoUpdatingVars));
}

// Past the limit nothing is created, the guides that lack variables stop creating
// them, and the window is shown modally; a window that was already shown is hidden
// for it and shown again afterwards instead of the modal show failing half-way.
struct TLimitCase {
    const char* Name;
    bool ShownBefore;
};

class QorVOptLimitTest : public QorVOptTest, public testing::WithParamInterface<TLimitCase> {};

TEST_P(QorVOptLimitTest, HundredMissingFieldsStopAutomaticCreation)
{
    // Complete already, so it keeps creating variables.
    TQorDataSourceGuide* done = Table(QStringLiteral("C"), {QStringLiteral("X")});
    Center->UpdateDSG(done);
    done->SetCreateVariables(true);
    // Shown before the tables come: showing works off the page's pending variable update,
    // which would ask about the missing fields itself.
    if (GetParam().ShownBefore)
        Center->Show();
    TQorDataSourceGuide* a = Table(QStringLiteral("A"), Fields(QStringLiteral("F"), 60));
    TQorDataSourceGuide* b = Table(QStringLiteral("B"), Fields(QStringLiteral("G"), 40));
    TScriptedDialogs dialogs;
    bool modal = false;
    bool updatingWhileModal = false;
    const TModalHandler previous = SetModalHandler([&](TCustomForm& form) {
        modal = &form == Center;
        updatingWhileModal = Center->DSOptionsState().Contains(dsoUpdatingVars);
        form.SetModalResult(mrCancel);
    });
    const bool result = Center->UpdateVars();
    SetModalHandler(previous);
    EXPECT_FALSE(result);
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].Text,
        QStringLiteral("There is 100 fields.  You must manually create the db Variables when > 99."));
    EXPECT_TRUE(modal);
    EXPECT_TRUE(updatingWhileModal);
    EXPECT_FALSE(Center->DSOptionsState().Contains(dsoUpdatingVars));
    EXPECT_FALSE(a->CreateVariables());
    EXPECT_FALSE(b->CreateVariables());
    EXPECT_TRUE(done->CreateVariables());
    EXPECT_EQ(AutoVars(a), QString());
    EXPECT_EQ(AutoVars(b), QString());
    EXPECT_EQ(Center->Visible(), GetParam().ShownBefore);
}

const TLimitCase LimitCases[] = {{"Hidden", false}, {"AlreadyShown", true}};
INSTANTIATE_TEST_SUITE_P(Cases, QorVOptLimitTest, testing::ValuesIn(LimitCases),
    [](const testing::TestParamInfo<TLimitCase>& info) { return std::string(info.param.Name); });

TEST_F(QorVOptVarsTest, NestedCallsAreDroppedOrAnsweredAtOnce)
{
    TQorDataSourceGuide* guide = Table(QStringLiteral("A"), Fields(QStringLiteral("F"), 101));
    TScriptedDialogs dialogs;
    bool nested = false;
    const TModalHandler previous = SetModalHandler([&](TCustomForm& form) {
        // Asked again while the modal window is up.
        nested = Center->UpdateVars();
        form.SetModalResult(mrCancel);
    });
    EXPECT_FALSE(Center->UpdateVars());
    SetModalHandler(previous);
    EXPECT_TRUE(nested);
    EXPECT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(AutoVars(guide), QString());
}

} // namespace
