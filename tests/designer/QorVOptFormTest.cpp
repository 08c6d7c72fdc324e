/*
 * Checks the data control center window in three ways. The first looks at what its form resource
 * sets on the source grid, the owner-drawn variable and field lists, their popup menus, the legend
 * labels and the buttons. The second, with no page manager, looks at how the screen width and
 * pixel density pick the client size and the font. The third uses the fixture's page to show that
 * only guides of sources the page lists get grid rows, that variables are still synchronised for
 * the other guides, and that the Close button hides the window.
 */
#include "tests/designer/QorVOptFixture.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Font.h"

#include <gtest/gtest.h>

namespace {

using QorVOptFormTest = QorVOptTest;

TEST_F(QorVOptFormTest, TheFormResourceGivesListsAndMenus)
{
    EXPECT_EQ(Center->Caption(), QStringLiteral("Data Control Center"));
    EXPECT_EQ(Center->Position(), poScreenCenter);
    EXPECT_EQ(Center->BorderIcons(), (TBorderIcons{biSystemMenu, biMaximize}));
    EXPECT_EQ(Center->Font()->Name(), QStringLiteral("Arial"));
    EXPECT_EQ(Center->Font()->Height(), -11);
    // Three columns and no fixed rows or columns, so the first guide sits in row 0. The last test
    // in this file reads its cells at row 0.
    EXPECT_EQ(Center->DataSourceList->ColCount(), 3);
    EXPECT_EQ(Center->DataSourceList->FixedRows(), 0);
    EXPECT_EQ(Center->DataSourceList->FixedCols(), 0);
    EXPECT_EQ(Center->DataSourceList->DefaultRowHeight(), 17);
    EXPECT_TRUE(Center->DataSourceList->Options().Contains(goRowSelect));
    // One row for each list, giving its expected item height, column count, drag mode and popup.
    // TotalVarList is the only one dragged manually, and flist and clist are the only ones with
    // 14-pixel items in two columns.
    const struct {
        TListBox* List;
        int ItemHeight;
        int Columns;
        TDragMode Drag;
        TPopupMenu* Popup;
    } lists[] = {
        {Center->ExprVarList, 15, 0, dmAutomatic, Center->ExprListPopup},
        {Center->TotalVarList, 15, 0, dmManual, Center->TotalListPopup},
        {Center->DBVarList, 15, 0, dmAutomatic, Center->DBListPopup},
        {Center->flist, 14, 2, dmAutomatic, Center->flistpopup},
        {Center->clist, 14, 2, dmAutomatic, Center->clistPopup},
    };
    for (const auto& row : lists) {
        // Labels any failure with the list's name, because the loop body is shared by all five
        // lists.
        SCOPED_TRACE(row.List->Name().toStdString());
        EXPECT_EQ(row.List->Style(), lbOwnerDrawFixed);
        EXPECT_TRUE(row.List->MultiSelect());
        EXPECT_EQ(row.List->ItemHeight(), row.ItemHeight);
        EXPECT_EQ(row.List->Columns(), row.Columns);
        EXPECT_EQ(row.List->DragMode(), row.Drag);
        EXPECT_EQ(row.List->PopupMenu(), row.Popup);
    }
    // Joins a menu's item captions with '|' and appends each item's Tag when it is nonzero. An
    // item "Float" with Tag 2 gives "Float2", while Tag 0 adds nothing, so "&Delete" stays as it
    // is.
    auto captions = [](const TMenuItem* items) {
        QStringList list;
        for (int i = 0; i < items->Count(); ++i)
            list << items->Items(i)->Caption()
                    + (items->Items(i)->Tag() ? QString::number(items->Items(i)->Tag()) : QString());
        return list.join(QLatin1Char('|'));
    };
    EXPECT_EQ(captions(Center->DSListPopup->Items()), QStringLiteral("Revert to Ancestor|Delete|Add"));
    EXPECT_EQ(captions(Center->flistpopup->Items()), QStringLiteral("&Define|Se&lect All"));
    EXPECT_EQ(captions(Center->clistPopup->Items()), QStringLiteral("Un&Define|Select All &Unused|Se&lect All"));
    EXPECT_EQ(captions(Center->ExprListPopup->Items()),
        QStringLiteral("&Delete|Select All &Unused|Se&lect All|&Add Expression Type"));
    // ExprAdd is passed directly as a menu item rather than through a popup's Items(). Its nine
    // subitems carry the tags 1 to 9, which appear after the type names.
    EXPECT_EQ(captions(Center->ExprAdd),
        QStringLiteral("String1|Float2|Integer3|Boolean4|DateTime5|Blob6|Memo7|Graphic8|Currency9"));
    EXPECT_EQ(captions(Center->TotalListPopup->Items()), QStringLiteral("&Delete|Select All &Unused|Se&lect All"));
    EXPECT_EQ(captions(Center->DBListPopup->Items()), QStringLiteral("&Delete|Select All &Unused|Se&lect All|&Add"));
    EXPECT_EQ(Center->Label1->Caption(), QStringLiteral("> Used in Report"));
    EXPECT_EQ(Center->Label1->Font()->Color(), clGreen);
    EXPECT_EQ(Center->Label2->Caption(), QStringLiteral("* Unmatched Levels"));
    EXPECT_EQ(Center->Label2->Font()->Color(), clRed);
    EXPECT_EQ(Center->Label2->Font()->Height(), -13);
    // Button1 to Button4 are, in that order, Close, Help, Optimize and Print. The last test in
    // this file clicks Button1 to close the window.
    const TButton* buttons[] = {Center->Button1, Center->Button2, Center->Button3, Center->Button4};
    QStringList names;
    for (const TButton* button : buttons)
        names << button->Caption();
    EXPECT_EQ(names.join(QLatin1Char('|')), QStringLiteral("&Close|&Help|&Optimize|&Print"));
}

TEST(QorVOptForm, ScreenDecidesSizeAndFont)
{
    // A width of 800 still gets 700 by 500, and one pixel less, 799, drops the size to 600 by 450.
    // Only the 120 ppi row expects a fixed font size of 7. A FontSize of 0 means the size measured
    // at 96 ppi is expected.
    const struct {
        int ScreenWidth;
        int PixelsPerInch;
        int Width;
        int Height;
        int FontSize;
    } table[] = {{1024, 96, 700, 500, 0}, {800, 96, 700, 500, 0}, {799, 96, 600, 450, 0}, {1024, 120, 700, 500, 7}};
    for (const auto& row : table) {
        Screen->SetWidth(row.ScreenWidth);
        // The reference font size comes from a temporary form built at 96 ppi with the same screen
        // width, before the row's own density is set.
        Screen->SetPixelsPerInch(96);
        const int defaultSize = TQorDSVariableOptions(Application).Font()->Size();
        Screen->SetPixelsPerInch(row.PixelsPerInch);
        // Built with Application as owner and without a page manager, then freed at the end of
        // each row so the next row starts from a new form.
        auto* center = new TQorDSVariableOptions(Application);
        EXPECT_EQ(center->ClientWidth(), row.Width) << row.ScreenWidth;
        EXPECT_EQ(center->ClientHeight(), row.Height) << row.ScreenWidth;
        EXPECT_EQ(center->Font()->Size(), row.FontSize ? row.FontSize : defaultSize) << row.PixelsPerInch;
        EXPECT_EQ(center->PageManager, nullptr);
        EXPECT_EQ(center->DataSourceZoom->Glyph()->Width(), center->ZOOMIN->Glyph()->Width());
        // Without a band manager every lookup answers none and the lists stay empty.
        EXPECT_EQ(center->GetGroupPage(), nullptr);
        EXPECT_EQ(center->GetVar(QStringLiteral("x")), nullptr);
        EXPECT_FALSE(center->VarUsed(nullptr));
        EXPECT_TRUE(center->UpdateVars());
        center->RefreshLists();
        EXPECT_TRUE(center->DsgList().empty());
        Free(center);
    }
    // Screen width and density go back to 0 so this test's values do not carry into later tests.
    Screen->SetWidth(0);
    Screen->SetPixelsPerInch(0);
}

TEST_F(QorVOptFormTest, OnlyGuidesOfListedSourcesGetRowsAndTheCloseButtonHides)
{
    Table(QStringLiteral("Seen"), {QStringLiteral("A")});
    TQorDataSourceGuide* unseen = Table(QStringLiteral("Unseen"), {QStringLiteral("B")});
    // Table added "Unseen" second, so deleting index 1 from both parallel lists takes only its
    // source out of what the page lists.
    Page->FullDSList()->Delete(1);
    Page->FullDSNames()->Delete(1);
    Center->Show();
    ASSERT_EQ(Center->DsgList().size(), 1u);
    EXPECT_EQ(Center->DsgList()[0]->DataSourceName, QStringLiteral("SeenSource"));
    // The first column of the guide's row holds a single blank, and the third holds the level
    // name.
    EXPECT_EQ(Center->DataSourceList->Cells(0, 0), QStringLiteral(" "));
    EXPECT_EQ(Center->DataSourceList->Cells(2, 0), QStringLiteral("DetailLevel"));
    // Shown: fresh lists and the current guide in the inspector.
    EXPECT_EQ(Selection(), Named("SeenGuide"));
    // The guide whose source was removed from the page's lists is still synchronised: table
    // "Unseen" with field "B" gets the variable "unseenBVar".
    EXPECT_TRUE(Center->UpdateVars());
    EXPECT_EQ(AutoVars(unseen), QStringLiteral("unseenBVar"));
    Center->Button1->Click();
    EXPECT_FALSE(Center->Visible());
}

} // namespace
