/*
 * Checks how the drop window builds and keeps its lists and settings. It covers the window's look
 * from its form resource, the category and caption band entries and which variables each category
 * lists. It also covers indexes kept over a refill, column limits, stay-on-top, selection order,
 * handler bindings and real Ctrl+clicks. The fixture gives the page one variable of each kind and
 * two data sources, each with a guide. Only Orders is entered in the page's data source lists, so
 * only Orders becomes a category.
 */
#include "KemDropTest.h"

#include "platform/controls/Menus.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Font.h"
#include "platform/data/DataSource.h"
#include "platform/data/MemDataSet.h"
#include "platform/rtl/Lists.h"

#include <QRect>

namespace {

QString Rows(const TListBox* list)
{
    QStringList rows;
    for (int i = 0; i < list->Items()->Count(); ++i)
        rows << list->Items()->Strings(i);
    // Rows join with spaces; Items below uses '|' because band entries such as "No Text Label"
    // contain spaces.
    return rows.join(QLatin1Char(' '));
}

QString Items(const TComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->Items()->Count(); ++i)
        items << box->Items()->Strings(i);
    return items.join(QLatin1Char('|'));
}

// Variables of every kind: expression, total, system, manual and automatic DB ones,
// two data sources of which only Orders has a guide on the page.
class KemDropFillTest : public KemDropTest {
protected:
    void SetUp() override
    {
        KemDropTest::SetUp();
        Orders = Make<TDataSource>(nullptr, "OrdersSource");
        Customers = Make<TDataSource>(nullptr, "CustomersSource");
        Var("Amount", dtypeFloat);
        Make<TQorTotalvar>(Page, "Total");
        Make<TQorDateTimeVar>(Page, "Today");
        Make<TQorPageVar>(Page, "PageNo");
        Make<TQorDBVar>(Page, "Manual")->SetDataSource(Orders);
        auto* flagged = Make<TQorDBVar>(Page, "Flagged");
        // Flagged is only marked with SetAutoVar and keeps its default id; the expected rows show
        // it under All but under neither Manual DB nor a data source.
        flagged->SetAutoVar(true);
        AutoDB("AutoCity", Orders, "City");
        AutoDB("AutoName", Customers, "Name");
        AutoDB("AutoNo", Orders, "OrderNo");
        Make<TQorDataSourceGuide>(Page, "Guide1")->SetDataSource(Orders);
        Make<TQorDataSourceGuide>(Page, "Guide2")->SetDataSource(Customers);
        // The data control center keeps these lists: Customers' guide is not in them.
        Page->FullDSList()->Add(Orders);
        Page->FullDSNames()->Add(QStringLiteral("Form1.OrdersSource"));
    }

    void AutoDB(const char* name, TDataSource* source, const char* field)
    {
        auto* var = Make<TQorDBVar>(Page, name);
        // With the vidAutoDataVar id these variables are listed under their data source's category
        // by field name, as the expected rows show.
        var->SetId(vidAutoDataVar);
        var->SetDataSource(source);
        var->SetDataField(QString::fromLatin1(field));
    }

    QString RowsOf(int category)
    {
        Window->VariableSelection->SetItemIndex(category);
        // The change handler is run directly after the index is set; it refills the list for the
        // chosen category.
        Window->VariableSelectionChange(Window->VariableSelection);
        return Rows(Window->KemVariableList);
    }

    TDataSource* Orders = nullptr;
    TDataSource* Customers = nullptr;
};

} // namespace

TEST_F(KemDropFillTest, TheWindowIsTheFormResourcesAndStartsHorizontalWithCaptionsAbove)
{
    EXPECT_EQ(Window->Caption(), QStringLiteral("FAST Label Utility"));
    EXPECT_EQ(Window->Owner(), Application);
    EXPECT_TRUE(Window->Visible());
    EXPECT_EQ(Window->BorderIcons(), TBorderIcons{biSystemMenu});
    EXPECT_EQ(Window->Font()->Name(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(Window->Font()->Height(), -11);
    EXPECT_EQ(Window->SList, Window->KemVariableList);
    EXPECT_EQ(Window->Page(), Page);
    EXPECT_TRUE(Window->sbHoriz->Down());
    EXPECT_FALSE(Window->sbHorizdiv->Down());
    EXPECT_FALSE(Window->sbVert->Down());
    EXPECT_TRUE(Window->sbTop->Down());
    EXPECT_FALSE(Window->sbLeft->Down());
    EXPECT_EQ(Window->KemVariableList->Columns(), 3);
    EXPECT_TRUE(Window->KemVariableList->MultiSelect());
    EXPECT_EQ(Window->KemVariableList->DragMode(), dmAutomatic);
    // The undo panel is the rightmost control, with a margin of 3 pixels to the client edge.
    EXPECT_EQ(Window->ClientWidth(), Window->UndoPanel->Left() + Window->UndoPanel->Width() + 3);
    // Beside the report's form, hiding none of its toolbar or bands.
    const QRect window(Window->Left(), Window->Top(), Window->Width(), Window->Height());
    EXPECT_FALSE(window.intersects(QRect(Form->Left(), Form->Top(), Form->Width(), Form->Height())));
    const struct {
        TControl* Control;
        const char* Hint;
    } hints[] = {
        {Window->sbHoriz, "Horizontal Layout"},
        {Window->sbHorizdiv, "Horizontal Layout with dividers"},
        {Window->sbVert, "Vertical Layout"},
        {Window->VariableSelection, "Select Variables here"},
        {Window->sbTop, "Text Label above VarLabel"},
        {Window->sbLeft, "Text Label To Left of VarLabel"},
        {Window->TextBand, "Text Field Destination"},
        {Window->SpeedButton1, "Undo last label drop"},
        {Window->SpeedButton2, "Increase the number of columns"},
        {Window->SpeedButton3, "Decrease the number of columns"},
    };
    for (const auto& h : hints)
        EXPECT_EQ(h.Control->Hint(), QString::fromLatin1(h.Hint)) << h.Control->Name().toStdString();
    // Only these four buttons are checked for a glyph.
    for (TSpeedButton* button : {Window->sbHoriz, Window->sbVert, Window->SpeedButton1, Window->SpeedButton3})
        EXPECT_FALSE(button->Glyph()->Empty()) << button->Name().toStdString();
}

TEST_F(KemDropFillTest, TheCategoriesAreTheFixedOnesAndTheListedGuidesDataSources)
{
    Window->FillComboBoxes();
    EXPECT_EQ(
        Items(Window->VariableSelection), QStringLiteral("All|Expression|Total|System|Manual DB|Form1.OrdersSource"));
    EXPECT_EQ(Window->VariableSelection->ItemIndex(), 0);
    // The band box starts with the no-caption entry, then lists the page's bands in the order they
    // were made.
    EXPECT_EQ(Items(Window->TextBand), QStringLiteral("No Text Label|Head|Detail"));
    EXPECT_EQ(Window->TextBand->ItemIndex(), 0);
}

TEST_F(KemDropFillTest, EachCategoryListsItsVariables)
{
    Window->FillComboBoxes();
    const struct {
        int Category;
        const char* Rows;
    } cases[] = {
        {0, "Amount Total Today PageNo Manual Flagged AutoCity AutoName AutoNo"},
        {1, "Amount"},
        {2, "Total"},
        {3, "Today PageNo"},
        {4, "Manual"},
        // A data source's category shows the automatic variables' fields.
        {5, "City OrderNo"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RowsOf(c.Category), QString::fromLatin1(c.Rows)) << c.Category;
    TListBox* list = Window->KemVariableList;
    // The loop reads the list left by the last case, the Orders category, whose rows all carry DB
    // variables, so the static_cast holds.
    for (int i = 0; i < list->Items()->Count(); ++i) {
        auto* var = static_cast<TQorDBVar*>(list->Items()->Objects(i));
        EXPECT_EQ(var->DataField(), list->Items()->Strings(i)) << "each row carries its variable";
    }
}

TEST_F(KemDropFillTest, ARefillKeepsTheChosenIndexesWhileTheyStillExist)
{
    Window->FillComboBoxes();
    Window->VariableSelection->SetItemIndex(5);
    Window->TextBand->SetItemIndex(2);
    // The second fill finds indexes 5 and 2 still valid, keeps them and refills the list for the
    // kept category.
    Window->FillComboBoxes();
    EXPECT_EQ(Window->VariableSelection->ItemIndex(), 5);
    EXPECT_EQ(Rows(Window->KemVariableList), QStringLiteral("City OrderNo"));
    EXPECT_EQ(Window->TextBand->ItemIndex(), 2);

    // The guide and the band go: the indexes fall back to "All" and "No Text Label".
    DestroyObject(Form->FindComponent(QStringLiteral("Guide1")));
    // Orders stays in the page's lists; losing its guide alone removes the category, so index 5 no
    // longer exists.
    Detail->SafeDelete();
    Window->FillComboBoxes();
    EXPECT_EQ(Window->VariableSelection->ItemIndex(), 0);
    EXPECT_EQ(Window->TextBand->ItemIndex(), 0);
    EXPECT_EQ(Items(Window->TextBand), QStringLiteral("No Text Label|Head"));
}

TEST_F(KemDropFillTest, ADataSourceCategoryWithoutItsSourceInTheListsShowsNothing)
{
    Window->FillComboBoxes();
    // Entries added to the box itself are looked up in FullDSNames only when chosen, and an
    // unknown name lists no rows.
    Window->VariableSelection->Items()->Add(QStringLiteral("Form1.Missing"));
    EXPECT_EQ(RowsOf(6), QString());
    // Names compare without regard to case.
    Window->VariableSelection->Items()->Add(QStringLiteral("FORM1.ORDERSSOURCE"));
    EXPECT_EQ(RowsOf(7), QStringLiteral("City OrderNo"));
}

TEST_F(KemDropFillTest, ColumnsStayBetweenTwoAndTen)
{
    TListBox* list = Window->KemVariableList;
    // Columns start at 3, so 7 of the 12 clicks take effect and the rest stop at 10.
    for (int i = 0; i < 12; ++i)
        Window->SpeedButton2Click(nullptr);
    EXPECT_EQ(list->Columns(), 10);
    // Increasing leaves the window's hint empty, while decreasing sets it.
    EXPECT_EQ(Window->Hint(), QString());
    for (int i = 0; i < 12; ++i)
        Window->SpeedButton3Click(nullptr);
    EXPECT_EQ(list->Columns(), 2);
    EXPECT_EQ(Window->Hint(), QStringLiteral("Decreasing the number of columns by one."));
}

TEST_F(KemDropFillTest, StayOnTopTogglesForAMenuItemOnly)
{
    auto* item = new TMenuItem(Window.get());
    Window->Stayontop1Click(item);
    EXPECT_EQ(Window->FormStyle(), fsStayOnTop);
    EXPECT_TRUE(item->Checked());
    Window->Stayontop1Click(item);
    EXPECT_EQ(Window->FormStyle(), fsNormal);
    EXPECT_FALSE(item->Checked());
    // A sender that is not a menu item leaves the style unchanged.
    Window->Stayontop1Click(Window->sbHoriz);
    EXPECT_EQ(Window->FormStyle(), fsNormal);
    Window->Hide1Click(nullptr);
    EXPECT_FALSE(Window->Visible());
}

// Rows selected one after another keep that order; rows selected by one click join in
// row order; unselected rows leave; a click with nothing selected empties the order.
TEST_F(KemDropFillTest, TheSelectionKeepsTheOrderOfTheClicks)
{
    Window->FillComboBoxes();
    TListBox* list = Window->KemVariableList;
    auto order = [&] {
        // Each drop is vertical on Head at 0,0 with no captions, since FillComboBoxes left the
        // band box at its no-caption entry; the undo after reading clears the band for the next
        // call.
        Window->DropLabels(Head, 0, 0);
        QStringList names;
        for (TQorLabel* label : ValueLabels(Head)) {
            auto* text = dynamic_cast<TQorTVLabel*>(label);
            auto* total = dynamic_cast<TQorTotalvarLabel*>(label);
            // A label bound to neither kind of variable shows its class name, so a stray label
            // would show up in the result.
            names << (text ? text->Variable()->Name() : total ? total->TotalVariable()->Name() : label->ClassName());
        }
        Window->SpeedButton1Click(nullptr);
        return names.join(QLatin1Char(' '));
    };
    Window->sbVert->SetDown(true);
    auto click = [&](std::initializer_list<int> select, std::initializer_list<int> unselect) {
        for (int row : select)
            list->SetSelected(row, true);
        for (int row : unselect)
            list->SetSelected(row, false);
        Window->KemVariableListClick(list);
    };
    // In the All category rows 0 to 3 are Amount, Total, Today and PageNo, so clicking Today, then
    // Amount, then Total and PageNo together gives Today Amount Total PageNo.
    click({2}, {});
    click({0}, {});
    click({3, 1}, {});
    EXPECT_EQ(order(), QStringLiteral("Today Amount Total PageNo"));
    // Amount leaves when unselected and rejoins at the end when selected again.
    click({}, {0});
    click({0}, {});
    EXPECT_EQ(order(), QStringLiteral("Today Total PageNo Amount"));
    // The click with every row unselected empties the order, so Total is then alone.
    click({}, {0, 1, 2, 3});
    click({1}, {});
    EXPECT_EQ(order(), QStringLiteral("Total"));
}

TEST_F(KemDropFillTest, TheFormBindsItsHandlers)
{
    const struct {
        QString Handler;
        const char* Expected;
    } cases[] = {
        {Window->OnCreate().HandlerName(), "FormCreate"},
        {Window->OnDestroy().HandlerName(), "FormDestroy"},
        {Window->VariableSelection->OnChange().HandlerName(), "VariableSelectionChange"},
        {Window->KemVariableList->OnClick().HandlerName(), "KemVariableListClick"},
        {Window->SpeedButton1->OnClick().HandlerName(), "SpeedButton1Click"},
        {Window->SpeedButton2->OnClick().HandlerName(), "SpeedButton2Click"},
        {Window->SpeedButton3->OnClick().HandlerName(), "SpeedButton3Click"},
    };
    // Each event must name the method that the other tests call directly.
    for (const auto& c : cases)
        EXPECT_EQ(c.Handler, QLatin1String(c.Expected));
}

// Ctrl+clicks on the list, as the user makes them, give the order of the drop.
TEST_F(KemDropFillTest, CtrlClicksOnTheListGiveTheOrderOfTheDrop)
{
    Window->FillComboBoxes();
    Window->sbVert->SetDown(true);
    TListBox* list = Window->KemVariableList;
    for (const char* name : {"PageNo", "Amount", "Today"}) {
        const TRect r = list->ItemRect(list->Items()->IndexOf(QLatin1String(name)));
        // Each message hits 3 pixels inside the item's top-left corner, with the Control key held
        // on both the down and the up.
        const LPARAM at = MakeLParam(r.left + 3, r.top + 3);
        list->Perform(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, at);
        list->Perform(WM_LBUTTONUP, MK_CONTROL, at);
    }
    Window->DropLabels(Head, 0, 0);
    QStringList names;
    for (TQorLabel* label : ValueLabels(Head))
        names << static_cast<TQorvarlabel*>(label)->Variable()->Name();
    // Row order would be Amount Today PageNo; the drop follows the order of the clicks instead.
    EXPECT_EQ(names.join(QLatin1Char(' ')), QStringLiteral("PageNo Amount Today"));
}
