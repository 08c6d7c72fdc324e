/*
 * Tests the data control center's actions by calling its event handlers directly. These cover drag
 * and drop between the field, variable and total lists, clicks on a guide's check box in the grid,
 * popup menu enabling, variables made from menus and drops, deletion that keeps inherited items,
 * guide deletion and optimizing. The fixture builds two guides with their variables and makes
 * Customers current. Each test then reads back list rows, selections, the inspector selection and
 * components found by name. TScriptedDialogs records each message box and scripts the answers.
 * After a guide's CreateVariables or ancestor flag changes, the tests call Current again so the
 * lists show the change.
 */
#include "tests/designer/QorVOptFixture.h"

#include <gtest/gtest.h>

namespace {

// The message expected whenever an action's selection holds an item introduced in an ancestor
// form.
const QString AncestorMessage
    = QStringLiteral("Selection contains a component introduced in an ancestor form which cannot be deleted");

// Two guides: Customers (fields Name, City, Phone) and Orders (OrderNo, Amount), their
// variables made, with Customers current.
class QorVOptActionsTest : public QorVOptTest {
protected:
    // The variables must exist before any test runs, so UpdateVars runs here, and Customers is
    // made current so clist and flist show its fields.
    void SetUp() override
    {
        QorVOptTest::SetUp();
        Customers = Table(
            QStringLiteral("Customers"), {QStringLiteral("Name"), QStringLiteral("City"), QStringLiteral("Phone")});
        Orders = Table(QStringLiteral("Orders"), {QStringLiteral("OrderNo"), QStringLiteral("Amount")});
        ASSERT_TRUE(Center->UpdateVars());
        Current(QStringLiteral("CustomersSource"));
    }
    // Returns null when no component has that name or the one found is not a variable.
    TQorVar* Var(const char* name) const { return dynamic_cast<TQorVar*>(Named(name)); }
    // Calls the target's drag-over handler at a fixed point with a move, starting from false, so a
    // handler that never sets accept refuses.
    bool Accepts(TListBox* target, TObject* source)
    {
        bool accept = false;
        target->OnDragOver()(target, source, 1, 1, dsDragMove, accept);
        return accept;
    }

    TQorDataSourceGuide* Customers = nullptr;
    TQorDataSourceGuide* Orders = nullptr;
};

TEST_F(QorVOptActionsTest, DragAndDropAcceptsOnlyTheListedSources)
{
    TListBox* const lists[]
        = {Center->flist, Center->clist, Center->ExprVarList, Center->TotalVarList, Center->DBVarList};
    const char* const names[] = {"flist", "clist", "ExprVarList", "TotalVarList", "DBVarList"};
    // Targets and the sources they take; flist takes clist only once the guide's Auto
    // box is clear.
    const struct {
        TListBox* Target;
        const char* Accepted;
        const char* AcceptedWithoutAuto;
    } table[] = {
        {Center->clist, "flist", "flist"},
        {Center->flist, "", "clist"},
        {Center->TotalVarList, "clist ExprVarList DBVarList", "clist ExprVarList DBVarList"},
        {Center->DBVarList, "flist clist", "flist clist"},
        {Center->ExprVarList, "", ""},
    };
    // Current follows each change of the Auto box, so the center reloads the guide's lists before
    // the drag checks.
    for (const bool autoOn : {true, false}) {
        Customers->SetCreateVariables(autoOn);
        Current(QStringLiteral("CustomersSource"));
        for (const auto& row : table) {
            QStringList accepted;
            for (size_t i = 0; i < std::size(lists); ++i)
                if (row.Target->OnDragOver() && Accepts(row.Target, lists[i]))
                    accepted << QLatin1String(names[i]);
            EXPECT_EQ(accepted.join(QLatin1Char(' ')), QLatin1String(autoOn ? row.Accepted : row.AcceptedWithoutAuto))
                << names[std::find(std::begin(lists), std::end(lists), row.Target) - std::begin(lists)];
        }
    }
}

TEST_F(QorVOptActionsTest, UndefiningIsRefusedWhileAutoIsOnThenDeletes)
{
    // clist holds the fields with a variable and flist those without; with Auto on, every field is
    // defined.
    EXPECT_EQ(Rows(Center->clist), QStringLiteral("Name City Phone"));
    SelectRows(Center->clist, {QStringLiteral("City")});
    // Undefining by drag is refused while Auto is on.
    EXPECT_FALSE(Accepts(Center->flist, Center->clist));

    // Unticking the Auto box by its check box in the grid.
    Center->RefreshLists();
    // The boxes are set by hand, and DsgList only gives const access. Every row gets the same box,
    // then the second row's box moves down, so (17, 15), the box's bottom right corner, hits only
    // the first row.
    const TRect box = Rect(5, 3, 17, 15);
    for (auto& item : const_cast<std::vector<std::unique_ptr<TDsgItem>>&>(Center->DsgList()))
        item->CheckRect = box;
    const_cast<TDsgItem&>(*Center->DsgList()[1]).CheckRect = Rect(5, 20, 17, 32);
    Center->DataSourceListMouseUp(Center->DataSourceList, mbLeft, {}, 17, 15);
    EXPECT_FALSE(Customers->CreateVariables());
    EXPECT_TRUE(Orders->CreateVariables());

    Current(QStringLiteral("CustomersSource"));
    SelectRows(Center->clist, {QStringLiteral("City")});
    ASSERT_TRUE(Accepts(Center->flist, Center->clist));
    // Dropping the clist selection on flist deletes City's variable and moves the field across.
    Center->flist->OnDragDrop()(Center->flist, Center->clist, 1, 1);
    EXPECT_EQ(Rows(Center->clist), QStringLiteral("Name Phone"));
    EXPECT_EQ(Rows(Center->flist), QStringLiteral("City"));
    EXPECT_EQ(Named("customersCityVar"), nullptr);

    // Defining it again by dropping it back.
    SelectRows(Center->flist, {QStringLiteral("City")});
    // Dropping it back defines City again and adds it at the end of clist.
    Center->clist->OnDragDrop()(Center->clist, Center->flist, 1, 1);
    EXPECT_EQ(Rows(Center->clist), QStringLiteral("Name Phone City"));
    EXPECT_NE(Named("customersCityVar"), nullptr);
}

TEST_F(QorVOptActionsTest, CheckBoxMissesOutsideItsEdges)
{
    Center->RefreshLists();
    for (auto& item : const_cast<std::vector<std::unique_ptr<TDsgItem>>&>(Center->DsgList()))
        item->CheckRect = Rect(5, 3, 17, 15);
    // Each point lies one step outside the box (left of 5, right of 17, below 15), so none of them
    // toggles the guide.
    for (const TPoint p : {TPoint{4, 3}, TPoint{18, 15}, TPoint{10, 16}}) {
        Center->DataSourceListMouseUp(Center->DataSourceList, mbLeft, {}, p.x, p.y);
        EXPECT_TRUE(Customers->CreateVariables()) << p.x << "," << p.y;
    }
    // The first row whose box holds the point, edges included; an inherited guide stays.
    Customers->SetAncestor(true);
    Center->DataSourceListMouseUp(Center->DataSourceList, mbLeft, {}, 5, 3);
    EXPECT_TRUE(Customers->CreateVariables());
    EXPECT_TRUE(Orders->CreateVariables());
    Customers->SetAncestor(false);
    // The top left corner counts as inside the box, so the click now toggles Customers off.
    Center->DataSourceListMouseUp(Center->DataSourceList, mbLeft, {}, 5, 3);
    EXPECT_FALSE(Customers->CreateVariables());
}

TEST_F(QorVOptActionsTest, PopupItemsFollowTheirEnablingRules)
{
    struct TRule {
        const char* Name;
        std::function<void()> Arrange;
        const char* Expected; // enabled items, in menu order
    };
    // Collects the names of items that are both enabled and visible, in menu order.
    auto enabled = [](const TPopupMenu* menu) {
        QStringList names;
        const TMenuItem* items = menu->Items();
        for (int i = 0; i < items->Count(); ++i)
            if (items->Items(i)->Enabled() && items->Items(i)->Visible())
                names << items->Items(i)->Name();
        return names.join(QLatin1Char(' '));
    };
    const TRule rules[] = {
        {"clist auto on, selection", [&] { SelectRows(Center->clist, {QStringLiteral("Name")}); },
            "SelectAllUnused1 SelectAll1"},
        {"clist auto off, selection",
            [&] {
                Customers->SetCreateVariables(false);
                Current(QStringLiteral("CustomersSource"));
                SelectRows(Center->clist, {QStringLiteral("Name")});
            },
            "Delete1 SelectAllUnused1 SelectAll1"},
        {"clist auto off, inherited guide",
            [&] {
                Customers->SetCreateVariables(false);
                Customers->SetAncestor(true);
                Current(QStringLiteral("CustomersSource"));
                SelectRows(Center->clist, {QStringLiteral("Name")});
            },
            "SelectAllUnused1 SelectAll1"},
        {"clist auto off, no selection",
            [&] {
                Customers->SetCreateVariables(false);
                Current(QStringLiteral("CustomersSource"));
            },
            "SelectAllUnused1 SelectAll1"},
    };
    // Each rule starts from Customers not inherited, with Auto on and current, and then arranges
    // its own state.
    for (const TRule& rule : rules) {
        Customers->SetAncestor(false);
        Customers->SetCreateVariables(true);
        Current(QStringLiteral("CustomersSource"));
        rule.Arrange();
        // The popup handlers set the enabling rules, so each is called just as the menu would call
        // it on opening.
        Center->clistPopupPopup(Center->clistPopup);
        EXPECT_EQ(enabled(Center->clistPopup), QLatin1String(rule.Expected)) << rule.Name;
    }
    Customers->SetAncestor(false);

    // flist: empty while every field is defined; then with a field and its selection.
    Center->flistpopupPopup(Center->flistpopup);
    EXPECT_EQ(enabled(Center->flistpopup), QString());
    Customers->SetCreateVariables(false);
    Current(QStringLiteral("CustomersSource"));
    SelectRows(Center->clist, {QStringLiteral("Phone")});
    Center->CListDelete();
    Center->flistpopupPopup(Center->flistpopup);
    EXPECT_EQ(enabled(Center->flistpopup), QStringLiteral("flistSelectAll"));
    SelectRows(Center->flist, {QStringLiteral("Phone")});
    Center->flistpopupPopup(Center->flistpopup);
    EXPECT_EQ(enabled(Center->flistpopup), QStringLiteral("flistAdd flistSelectAll"));
    Customers->SetAncestor(true);
    Center->flistpopupPopup(Center->flistpopup);
    EXPECT_EQ(enabled(Center->flistpopup), QStringLiteral("flistSelectAll"));
    Customers->SetAncestor(false);

    // The three variable lists: Delete needs a selection, the selections rows; Add always.
    Center->ExprListPopupPopup(Center->ExprListPopup);
    EXPECT_EQ(enabled(Center->ExprListPopup), QStringLiteral("ExprAdd"));
    Center->TotalListPopupPopup(Center->TotalListPopup);
    EXPECT_EQ(enabled(Center->TotalListPopup), QString());
    Center->DBListPopupPopup(Center->DBListPopup);
    EXPECT_EQ(enabled(Center->DBListPopup), QStringLiteral("Add1"));
    Center->ExprTypeClick(Center->Float1);
    Center->ExprListPopupPopup(Center->ExprListPopup);
    EXPECT_EQ(enabled(Center->ExprListPopup), QStringLiteral("ExprDelete ExprUnused ExprSelectAll ExprAdd"));
    // Clearing the only selection removes Delete and keeps the rest.
    Center->ExprVarList->SetSelected(0, false);
    Center->ExprListPopupPopup(Center->ExprListPopup);
    EXPECT_EQ(enabled(Center->ExprListPopup), QStringLiteral("ExprUnused ExprSelectAll ExprAdd"));
}

TEST_F(QorVOptActionsTest, MenuVariablesGetFixedBaseNamesAndTheDetailLevel)
{
    const struct {
        TMenuItem* Item;
        const char* Name;
        TQorDataTypes Type;
    } table[] = {
        {Center->String1, "ExprVar", dtypeString},
        {Center->Integer1, "ExprVar1", dtypeInteger},
        {Center->Currency1, "ExprVar2", dtypeCurrency},
    };
    // The first variable made from the menus takes the bare base name and later ones a number:
    // ExprVar, ExprVar1, ExprVar2.
    for (const auto& row : table) {
        Center->ExprTypeClick(row.Item);
        auto* var = dynamic_cast<TQorExprVar*>(Named(row.Name));
        ASSERT_NE(var, nullptr) << row.Name;
        EXPECT_EQ(var->DataType(), row.Type);
        EXPECT_EQ(var->Id(), vidExprVar);
        EXPECT_EQ(var->UpdateLevel(), Detail->Updatelevel());
        // The new variable's row is selected and shown in the inspector.
        EXPECT_EQ(SelectedRows(Center->ExprVarList), QLatin1String(row.Name));
        EXPECT_EQ(Selection(), var);
    }
    EXPECT_EQ(Rows(Center->ExprVarList), QStringLiteral("ExprVar ExprVar1 ExprVar2"));
    // The center's rows carry display texts: the type name and the placeholder event text.
    EXPECT_EQ(Center->ExprList()[2]->ExprTypeName, QStringLiteral("Currency"));
    EXPECT_EQ(Center->ExprList()[0]->ExprEventName, QStringLiteral("Fill in OnGetData event."));

    // Two clicks give DB and DB1 with no data source, and their rows show placeholder texts and a
    // level match.
    Center->Add1Click(Center->Add1);
    Center->Add1Click(Center->Add1);
    EXPECT_EQ(Rows(Center->DBVarList), QStringLiteral("DB DB1"));
    auto* db = dynamic_cast<TQorDBVar*>(Named("DB"));
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->DataSource(), nullptr);
    EXPECT_EQ(db->UpdateLevel(), Detail->Updatelevel());
    EXPECT_EQ(Center->DBList()[0]->DataSourceName, QStringLiteral("Fill in DataSource."));
    EXPECT_EQ(Center->DBList()[0]->DataField, QStringLiteral("Fill in Field."));
    EXPECT_TRUE(Center->DBList()[0]->LevelMatch);

    // Without the band manager the menu makes nothing.
    TQorPageManager* manager = std::exchange(Center->PageManager, nullptr);
    Center->ExprTypeClick(Center->Blob1);
    Center->PageManager = manager;
    EXPECT_EQ(Named("ExprVar3"), nullptr);
}

TEST_F(QorVOptActionsTest, DroppedFieldsMakeManualVariablesOfTheCurrentGuide)
{
    // With Auto off, undefining City and Phone moves them to flist so they can be dragged to the
    // DB list.
    Customers->SetCreateVariables(false);
    Current(QStringLiteral("CustomersSource"));
    SelectRows(Center->clist, {QStringLiteral("City"), QStringLiteral("Phone")});
    Center->CListDelete();
    SelectRows(Center->flist, {QStringLiteral("City"), QStringLiteral("Phone")});
    // Each dropped field makes a variable named "DB" plus the field. Both new rows are selected,
    // the last one is the item index and the inspector selection, and source and level come from
    // the current guide.
    Center->DBVarList->OnDragDrop()(Center->DBVarList, Center->flist, 1, 1);
    EXPECT_EQ(Rows(Center->DBVarList), QStringLiteral("DBCity DBPhone"));
    EXPECT_EQ(SelectedRows(Center->DBVarList), QStringLiteral("DBCity DBPhone"));
    EXPECT_EQ(Center->DBVarList->ItemIndex(), 1);
    auto* phone = dynamic_cast<TQorDBVar*>(Named("DBPhone"));
    ASSERT_NE(phone, nullptr);
    EXPECT_EQ(Selection(), phone);
    EXPECT_EQ(phone->DataSource(), Customers->DataSource());
    EXPECT_EQ(phone->UpdateLevel(), Customers->UpdateLevel());
    EXPECT_EQ(phone->DataField(), QStringLiteral("Phone"));
    EXPECT_EQ(phone->Id(), vidDBVar);
    EXPECT_EQ(Center->DBList()[1]->DataSourceName, QStringLiteral("CustomersSource"));
}

TEST_F(QorVOptActionsTest, DroppedVariablesMakeTotalsNamedAfterTheirSource)
{
    // Three Float expressions are made: ExprVar, ExprVar1 and ExprVar2.
    for (int i = 0; i < 3; ++i)
        Center->ExprTypeClick(Center->Float1);
    SelectRows(
        Center->ExprVarList, {QStringLiteral("ExprVar"), QStringLiteral("ExprVar1"), QStringLiteral("ExprVar2")});
    // Each total is named "TotalOf" plus its source variable's name and gets the Detail level.
    Center->TotalVarList->OnDragDrop()(Center->TotalVarList, Center->ExprVarList, 1, 1);
    EXPECT_EQ(Rows(Center->TotalVarList), QStringLiteral("TotalOfExprVar TotalOfExprVar1 TotalOfExprVar2"));
    EXPECT_EQ(SelectedRows(Center->TotalVarList), Rows(Center->TotalVarList));
    auto* last = dynamic_cast<TQorTotalvar*>(Named("TotalOfExprVar2"));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(Selection(), last);
    EXPECT_EQ(last->Variable(), Var("ExprVar2"));
    EXPECT_EQ(last->UpdateLevel(), Detail->Updatelevel());

    // From a defined field: named after the field, not the variable.
    Current(QStringLiteral("OrdersSource"));
    SelectRows(Center->clist, {QStringLiteral("Amount")});
    // Made from a defined field, the total is named after the field (Amount) but sums the field's
    // variable, ordersAmountVar.
    Center->AddTotal(Center->clist);
    auto* amount = dynamic_cast<TQorTotalvar*>(Named("TotalOfAmount"));
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->Variable(), Var("ordersAmountVar"));
    EXPECT_EQ(SelectedRows(Center->TotalVarList), QStringLiteral("TotalOfAmount"));

    // A total on another level than its variable is marked; the variable is now used.
    amount->SetUpdateLevel(PageFoot->Updatelevel());
    Center->RefreshLists();
    EXPECT_FALSE(Center->TotalList()[3]->LevelMatch);
    EXPECT_TRUE(Center->TotalList()[0]->LevelMatch);
    EXPECT_TRUE(Center->VarUsed(Var("ordersAmountVar")));
    // A total whose variable has no level matches.
    Var("ordersAmountVar")->SetUpdateLevel(nullptr);
    Center->RefreshLists();
    EXPECT_TRUE(Center->TotalList()[3]->LevelMatch);
}

TEST_F(QorVOptActionsTest, DeletingKeepsInheritedVariablesAndSaysSo)
{
    for (int i = 0; i < 3; ++i)
        Center->ExprTypeClick(Center->String1);
    // Only the middle variable is inherited. Deleting all three removes the other two, shows the
    // message once and hands the selection back to the page.
    Var("ExprVar1")->SetAncestor(true);
    SelectRows(
        Center->ExprVarList, {QStringLiteral("ExprVar"), QStringLiteral("ExprVar1"), QStringLiteral("ExprVar2")});
    TScriptedDialogs dialogs;
    Center->DeleteClick(Center->ExprDelete);
    EXPECT_EQ(Rows(Center->ExprVarList), QStringLiteral("ExprVar1"));
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].Text, AncestorMessage);
    EXPECT_EQ(Selection(), Page);

    // Undefining fields of an inherited guide is refused.
    Customers->SetCreateVariables(false);
    Customers->SetAncestor(true);
    Current(QStringLiteral("CustomersSource"));
    SelectRows(Center->clist, {QStringLiteral("Name")});
    // Undefining on an inherited guide shows the message and leaves the variable in place.
    Center->CListDelete();
    ASSERT_EQ(dialogs.Requests().size(), 2u);
    EXPECT_EQ(dialogs.Requests()[1].Text, AncestorMessage);
    EXPECT_NE(Named("customersNameVar"), nullptr);
    SelectRows(Center->flist, {});
    // Defining on an inherited guide is refused with its own text, even though the flist selection
    // is empty.
    Center->FListDefine();
    ASSERT_EQ(dialogs.Requests().size(), 3u);
    EXPECT_EQ(dialogs.Requests()[2].Text,
        QStringLiteral("Selection contains a component introduced in an ancestor form.  Define fields there."));
}

TEST_F(QorVOptActionsTest, DeletingAGuideAsksWhenUsedAndRemembersItsSource)
{
    Show(Var("customersNameVar"), "NameLabel");
    TScriptedDialogs dialogs;
    // Answering No keeps the guide, its variables and an empty list of removed sources.
    dialogs.Answer(IDNO);
    Center->DeleteDsgItemClick(Center->DeleteDsgItem);
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(
        dialogs.Requests()[0].Text, QStringLiteral("There are variables that are being used from this DataSource."));
    EXPECT_EQ(dialogs.Requests()[0].Caption, QStringLiteral("Confirm Delete?"));
    EXPECT_EQ(Named("CustomersGuide"), Customers);
    EXPECT_EQ(Page->NoDsgList()->Count(), 0);

    dialogs.Answer(IDYES);
    // Yes deletes the guide and its variables and records its source name among the removed
    // sources.
    Center->DeleteDsgItemClick(Center->DeleteDsgItem);
    EXPECT_EQ(Named("CustomersGuide"), nullptr);
    EXPECT_EQ(Named("customersNameVar"), nullptr);
    EXPECT_EQ(Page->NoDsgList()->CommaText(), QStringLiteral("CustomersSource"));
    ASSERT_EQ(Center->DsgList().size(), 1u);

    // Unused variables need no question.
    Current(QStringLiteral("OrdersSource"));
    Center->DeleteDsgItemClick(Center->DeleteDsgItem);
    EXPECT_EQ(dialogs.Requests().size(), 2u);
    EXPECT_EQ(Page->NoDsgList()->CommaText(), QStringLiteral("CustomersSource,OrdersSource"));
    EXPECT_TRUE(Center->DsgList().empty());

    // The popup offers both back under Add, rebuilt at each opening.
    Center->DSListPopupPopup(Center->DSListPopup);
    Center->DSListPopupPopup(Center->DSListPopup);
    ASSERT_TRUE(Center->AddDsgItem->Visible());
    ASSERT_EQ(Center->AddDsgItem->Count(), 2);
    EXPECT_EQ(Center->AddDsgItem->Items(0)->Caption(), QStringLiteral("CustomersSource"));
    // Clicking an entry takes that source back out of the removed list.
    Center->AddDsgItem->Items(0)->Click();
    EXPECT_EQ(Page->NoDsgList()->CommaText(), QStringLiteral("OrdersSource"));
    // With nothing removed, Add is hidden and Revert shown.
    Page->NoDsgList()->Clear();
    Center->DSListPopupPopup(Center->DSListPopup);
    EXPECT_FALSE(Center->AddDsgItem->Visible());
    EXPECT_TRUE(Center->RevertDsgItem->Visible());
}

TEST_F(QorVOptActionsTest, AnInheritedGuideIsNotDeleted)
{
    // An inherited guide gets the ancestor message and stays.
    Customers->SetAncestor(true);
    TScriptedDialogs dialogs;
    Center->DeleteDsgItemClick(Center->DeleteDsgItem);
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].Text, AncestorMessage);
    EXPECT_EQ(Named("CustomersGuide"), Customers);
}

TEST_F(QorVOptActionsTest, OptimizeKeepsOnlyGuidesThatFeedUsedVariables)
{
    // Only Amount is used, so Orders is the one guide that feeds a used variable.
    Show(Var("ordersAmountVar"), "AmountLabel");
    TScriptedDialogs dialogs;
    dialogs.Answer(IDNO);
    // Answering No leaves every automatic variable of Customers in place.
    Center->Optimize();
    EXPECT_EQ(AutoVars(Customers), QStringLiteral("customersNameVar customersCityVar customersPhoneVar"));
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].Caption, QStringLiteral("Confirm Optimize?"));
    EXPECT_EQ(dialogs.Requests()[0].Text,
        QStringLiteral("This will delete any unused auto dbvars.  If you use any variables in code, I cannot detect "
                       "that.  Optimize?"));

    dialogs.Answer(IDYES);
    // With Yes, Customers goes and its source is recorded as removed. Orders keeps only its used
    // variable, and its Auto box is cleared so the deleted ones are not made again.
    Center->Optimize();
    EXPECT_EQ(Named("CustomersGuide"), nullptr);
    EXPECT_EQ(Named("customersNameVar"), nullptr);
    EXPECT_EQ(Named("OrdersGuide"), Orders);
    EXPECT_FALSE(Orders->CreateVariables());
    EXPECT_EQ(AutoVars(Orders), QStringLiteral("ordersAmountVar"));
    EXPECT_EQ(Page->NoDsgList()->CommaText(), QStringLiteral("CustomersSource"));
    EXPECT_EQ(Selection(), Page);
}

TEST_F(QorVOptActionsTest, ClicksSelectInTheDesignerAndClearTheOtherLists)
{
    // A Float expression and a label on City make ExprVar exist and City used before the clicks.
    Center->ExprTypeClick(Center->Float1);
    Show(Var("customersCityVar"), "CityLabel");
    Current(QStringLiteral("CustomersSource"));
    EXPECT_EQ(Selection(), Customers);

    SelectRows(Center->ExprVarList, {QStringLiteral("ExprVar")});
    SelectRows(Center->clist, {QStringLiteral("City")});
    // Selecting a field's row selects its variable in the designer and clears every other list's
    // selection.
    Center->clistClick(Center->clist);
    EXPECT_EQ(Selection(), Var("customersCityVar"));
    EXPECT_EQ(SelectedRows(Center->ExprVarList), QString());
    EXPECT_EQ(SelectedRows(Center->clist), QStringLiteral("City"));

    // Select unused picks the defined fields no label uses, leaving out City.
    Center->SelectUnusedClick(Center->SelectAllUnused1);
    EXPECT_EQ(SelectedRows(Center->clist), QStringLiteral("Name Phone"));
    Center->SelectAllClick(Center->SelectAll1);
    EXPECT_EQ(SelectedRows(Center->clist), QStringLiteral("Name City Phone"));

    Center->ExprVarList->SetItemIndex(0);
    Center->ExprVarListClick(Center->ExprVarList);
    EXPECT_EQ(Selection(), Var("ExprVar"));
    EXPECT_EQ(SelectedRows(Center->clist), QString());
    // flist is empty because every field is defined, so its click falls back to selecting the
    // page.
    Center->flistClick(Center->flist);
    EXPECT_EQ(Selection(), Page);
}

} // namespace
