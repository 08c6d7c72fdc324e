/*
 * Drives the shown data control center with mouse messages sent to its grid and lists. SetUp
 * builds two tables, Orders with two fields and Lines with one, synchronises their variables,
 * shows the window and lets it paint, so each guide's check box rectangle is set. The tests cover
 * clicking check boxes and rows, picking from the right-click menu's Add items, and dragging
 * fields between the defined, free and totals lists.
 */
#include "tests/designer/QorVOptFixture.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// The shown window driven by mouse messages, as a user drives it.
class QorVOptWindowTest : public QorVOptTest {
protected:
    void SetUp() override
    {
        QorVOptTest::SetUp();
        Orders = Table(QStringLiteral("Orders"), {QStringLiteral("OrderNo"), QStringLiteral("Amount")});
        Lines = Table(QStringLiteral("Lines"), {QStringLiteral("Quantity")});
        // Synchronising has to succeed first, so both guides already have their variables when the
        // window opens.
        ASSERT_TRUE(Center->UpdateVars());
        Center->Show();
        Paint();
    }
    // Invalidates the grid and waits 20 ms so its paint runs. Painting is what stores each guide's
    // CheckRect.
    void Paint()
    {
        Center->DataSourceList->Invalidate();
        QTest::qWait(20);
    }
    static void Click(TControl* control, int x, int y, bool right = false)
    {
        // A button-down followed by a button-up at the same point. The up message carries no key
        // flags, and right selects the right-button pair.
        control->Perform(right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON, MakeLParam(x, y));
        control->Perform(right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, MakeLParam(x, y));
    }

    // Drags the row of from onto to's middle with the mouse.
    static void Drag(TListBox* from, int row, TListBox* to)
    {
        // Presses 5 pixels right of and 3 pixels below the row's top-left corner, then moves 8
        // pixels each way with the button still held.
        const TRect r = from->ItemRect(row);
        const int x = r.left + 5;
        const int y = r.top + 3;
        from->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(x, y));
        from->Perform(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(x + 8, y + 8));
        // Two drag moves reach the target: first its middle in screen coordinates, then one pixel
        // further.
        const TPoint target = to->ClientToScreen(Point(to->Width() / 2, to->Height() / 2));
        TControl::DragTo(target);
        TControl::DragTo(Point(target.x + 1, target.y + 1));
        // The release goes to the source list, so the drop point is converted back into the source
        // list's client coordinates.
        const TPoint release = from->ScreenToClient(Point(target.x + 1, target.y + 1));
        from->Perform(WM_LBUTTONUP, 0, MakeLParam(release.x, release.y));
    }

    TQorDataSourceGuide* Orders = nullptr;
    TQorDataSourceGuide* Lines = nullptr;
};

TEST_F(QorVOptWindowTest, ClickingARowsCheckBoxTogglesItsGuide)
{
    TStringGrid* grid = Center->DataSourceList;
    // Painting placed the boxes where the rows are.
    const TRect box = Center->DsgList()[1]->CheckRect;
    // The box is the 12-pixel square from (5,3) to (17,15) inside column 0 of the row. Clicking 6
    // pixels in from its corner lands inside it.
    ASSERT_EQ(box,
        Rect(grid->CellRect(0, 1).left + 5, grid->CellRect(0, 1).top + 3, grid->CellRect(0, 1).left + 17,
            grid->CellRect(0, 1).top + 15));
    Click(grid, box.left + 6, box.top + 6);
    EXPECT_FALSE(Lines->CreateVariables());
    EXPECT_TRUE(Orders->CreateVariables());
    // The click also made the row current and showed its guide.
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(Selection(), Lines);
    EXPECT_EQ(Rows(Center->clist), QStringLiteral("Quantity"));
    // Lets posted work finish and repaints before the next click, so the boxes are placed again.
    Application->ProcessMessages();
    Paint();
    // Outside the box only the row is picked.
    const TRect name = grid->CellRect(1, 0);
    Click(grid, name.left + 10, name.top + 5);
    EXPECT_TRUE(Orders->CreateVariables());
    EXPECT_EQ(Selection(), Orders);
}

TEST_F(QorVOptWindowTest, RightClickOpensTheGuideMenuWithItsAddItems)
{
    Page->NoDsgList()->Add(QStringLiteral("GoneSource"));
    Page->NoDsgList()->Add(QStringLiteral("OtherSource"));
    QStringList offered;
    // For the guide menu only, the handler records the captions under AddDsgItem and answers with
    // the second item. Any other menu gets nullptr, as if it were dismissed.
    const TPopupMenu::TPopupHandler old = TPopupMenu::SetPopupHandler([&](TPopupMenu& menu, int, int) -> TMenuItem* {
        if (&menu != Center->DSListPopup)
            return nullptr;
        const TMenuItem* add = Center->AddDsgItem;
        for (int i = 0; i < add->Count(); ++i)
            offered << add->Items(i)->Caption();
        return add->Count() > 1 ? add->Items(1) : nullptr;
    });
    Click(Center->DataSourceList, 40, 5, true);
    TPopupMenu::SetPopupHandler(old);
    EXPECT_EQ(offered.join(QLatin1Char(' ')), QStringLiteral("GoneSource OtherSource"));
    // Choosing OtherSource removes it from NoDsgList, which leaves only GoneSource.
    EXPECT_EQ(Page->NoDsgList()->CommaText(), QStringLiteral("GoneSource"));
}

TEST_F(QorVOptWindowTest, DraggingFieldsBetweenTheListsUndefinesAndDefinesThem)
{
    ASSERT_EQ(Rows(Center->clist), QStringLiteral("OrderNo Amount"));
    // Refused while the guide creates its variables itself.
    Drag(Center->clist, 1, Center->flist);
    EXPECT_NE(Named("ordersAmountVar"), nullptr);
    EXPECT_EQ(Rows(Center->flist), QString());

    // With automatic creation off for Orders and its source made current again, the same drag now
    // removes the variable.
    Orders->SetCreateVariables(false);
    Current(QStringLiteral("OrdersSource"));
    Drag(Center->clist, 1, Center->flist);
    EXPECT_EQ(Named("ordersAmountVar"), nullptr);
    EXPECT_EQ(Rows(Center->flist), QStringLiteral("Amount"));

    // Dragging the field back from the free list to the defined list creates its variable again.
    Drag(Center->flist, 0, Center->clist);
    EXPECT_NE(Named("ordersAmountVar"), nullptr);
    EXPECT_EQ(Rows(Center->clist), QStringLiteral("OrderNo Amount"));

    // A defined field dropped on the totals list makes its total.
    Drag(Center->clist, 0, Center->TotalVarList);
    EXPECT_EQ(Rows(Center->TotalVarList), QStringLiteral("TotalOfOrderNo"));
}

} // namespace
