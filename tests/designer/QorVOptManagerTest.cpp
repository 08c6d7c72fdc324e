/*
 * Drives the data control center through the band manager's messages, using a fixture that adds
 * in-memory tables to the page. PM_DATACONTROL builds the center once, owned by Application,
 * synchronises its variables and shows it. PM_DATAUPDATEVARS only synchronises. The tests also
 * cover the modal warning past 99 fields, the refreshes that reach the lists only once posted
 * messages are processed, and the center being freed together with its manager.
 */
#include "tests/designer/QorVOptFixture.h"

#include <gtest/gtest.h>

namespace {

// The band manager's messages that make, synchronise, show and refresh the center.
class QorVOptManagerTest : public PageManTest {
protected:
    void SetUp() override
    {
        PageManTest::SetUp();
        RegisterClass<TMemDataSet>();
        // A width of 1024 gives the center its full 700 by 500 size.
        Screen->SetWidth(1024);
    }
    void TearDown() override
    {
        // Hides any center the test left shown before the base fixture tears down the page and
        // manager. The Manager check covers the test that frees the manager itself.
        if (TQorDSVariableOptions* center = Manager ? Manager->DataControl() : nullptr)
            center->Hide();
        Screen->SetWidth(0);
        PageManTest::TearDown();
    }
    // Builds a memory dataset with integer fields F1 to Fn and a data source named name plus
    // "Source". It adds that source to the page's name and source lists at the same index, then
    // gives it a guide named name plus "Guide". Table("Orders", 3) gives OrdersSource with fields
    // F1, F2 and F3.
    TQorDataSourceGuide* Table(const QString& name, int fields)
    {
        auto* data = new TMemDataSet(Form);
        data->SetName(name);
        for (int i = 1; i <= fields; ++i)
            data->FieldDefs()->Add(QStringLiteral("F%1").arg(i), ftInteger);
        auto* source = new TDataSource(Form);
        source->SetName(name + QStringLiteral("Source"));
        source->SetDataSet(data);
        Page->FullDSNames()->Add(source->Name());
        Page->FullDSList()->Add(source);
        auto* guide = Make<TQorDataSourceGuide>(Page, name + QStringLiteral("Guide"));
        guide->SetDataSource(source);
        return guide;
    }
    // Counts the guide's variables through FillDsgVarList.
    int AutoVarCount(const TQorDataSourceGuide* guide)
    {
        std::vector<TQorDBVar*> vars;
        FillDsgVarList(guide, vars);
        return int(vars.size());
    }
};

TEST_F(QorVOptManagerTest, DataControlMakesSynchronisesAndShowsTheCenter)
{
    TQorDataSourceGuide* guide = Table(QStringLiteral("Orders"), 3);
    EXPECT_EQ(Manager->DataControl(), nullptr);
    // The manager has no center until the first PM_DATACONTROL creates it.
    Manager->Perform(PM_DATACONTROL);
    TQorDSVariableOptions* center = Manager->DataControl();
    ASSERT_NE(center, nullptr);
    EXPECT_EQ(center->Owner(), Application);
    EXPECT_EQ(center->PageManager, Manager);
    EXPECT_EQ(center->Caption(), QStringLiteral("Data Control Center"));
    EXPECT_EQ(AutoVarCount(guide), 3);
    EXPECT_TRUE(center->Visible());
    // Shown with fresh lists and the current guide in the inspector.
    EXPECT_EQ(center->DsgList().size(), 1u);
    // One guide with three fields: the guide's defined-field list shows all three after the
    // automatic synchronisation.
    EXPECT_EQ(center->clist->Items()->Count(), 3);

    // Made once and kept.
    Manager->Perform(PM_DATACONTROL);
    EXPECT_EQ(Manager->DataControl(), center);
}

TEST_F(QorVOptManagerTest, DataUpdateVarsSynchronisesWithoutShowing)
{
    TQorDataSourceGuide* guide = Table(QStringLiteral("Lines"), 4);
    Manager->Perform(PM_DATAUPDATEVARS);
    ASSERT_NE(Manager->DataControl(), nullptr);
    EXPECT_FALSE(Manager->DataControl()->Visible());
    EXPECT_EQ(AutoVarCount(guide), 4);
}

TEST_F(QorVOptManagerTest, PastTheLimitTheCenterIsNotShownAgainAfterItsModalShow)
{
    // 120 missing fields is over the limit of 99, so synchronising warns once and the center is
    // shown modally instead.
    Table(QStringLiteral("Wide"), 120);
    TScriptedDialogs dialogs;
    int modal = 0;
    // The replacement modal handler counts the shows and closes each one with mrCancel, so the
    // test never blocks. The previous handler is restored right after the message.
    const TModalHandler previous = SetModalHandler([&](TCustomForm& form) {
        ++modal;
        form.SetModalResult(mrCancel);
    });
    Manager->Perform(PM_DATACONTROL);
    SetModalHandler(previous);
    EXPECT_EQ(modal, 1);
    // After the modal show returns, the center stays hidden.
    EXPECT_FALSE(Manager->DataControl()->Visible());
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].Text,
        QStringLiteral("There is 120 fields.  You must manually create the db Variables when > 99."));
}

TEST_F(QorVOptManagerTest, ChangesReachTheListsByPostedRefreshes)
{
    Table(QStringLiteral("Orders"), 2);
    Manager->Perform(PM_DATAUPDATEVARS);
    TQorDSVariableOptions* center = Manager->DataControl();
    center->RefreshLists();
    // The fixture's page has no expression variable yet, so the list starts empty.
    ASSERT_EQ(center->ExprVarList->Items()->Count(), 0);

    auto* expr = Make<TQorExprVar>(Page, "Price");
    // PM_VARCHANGED, from the page, posts the refresh.
    Page->VarChanged();
    // The refresh has only been posted, so the list is unchanged until the message queue is
    // processed.
    EXPECT_EQ(center->ExprVarList->Items()->Count(), 0);
    Application->ProcessMessages();
    EXPECT_EQ(center->ExprVarList->Items()->Count(), 1);

    // PM_UPDATEFORM refreshes the manager's lists, then the center's.
    expr->SetName(QStringLiteral("Cost"));
    Manager->Perform(PM_UPDATEFORM);
    Application->ProcessMessages();
    EXPECT_EQ(center->ExprVarList->Items()->Strings(0), QStringLiteral("Cost"));
}

TEST_F(QorVOptManagerTest, TheCenterGoesWithItsManager)
{
    Manager->Perform(PM_DATAUPDATEVARS);
    TQorDSVariableOptions* center = Manager->DataControl();
    ASSERT_NE(center, nullptr);
    const int before = Application->ComponentCount();
    // Detaches the page first, so the page no longer points at the manager being freed.
    Page->SetPageManager(nullptr);
    Free(Manager);
    Manager = nullptr;
    // Freeing the manager takes two components from Application's list, and the loop below checks
    // that the center is one of them.
    EXPECT_EQ(Application->ComponentCount(), before - 2);
    for (int i = 0; i < Application->ComponentCount(); ++i)
        EXPECT_NE(Application->Components(i), center);
}

} // namespace
