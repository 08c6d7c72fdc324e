#include "platform/controls/Forms.h"
#include "platform/controls/Grids.h"

#include <gtest/gtest.h>

namespace {

TEST(TStringGridTest, CountsKeepOneRowAndColumnAndGiveUpFixedOnes)
{
    auto* form = new TForm(nullptr);
    auto* grid = new TStringGrid(form);
    grid->SetParent(form);
    // A list grid without fixed cells emptied to no items keeps one empty row.
    grid->SetFixedCols(0);
    grid->SetFixedRows(0);
    grid->SetColCount(3);
    grid->SetRowCount(0);
    EXPECT_EQ(grid->RowCount(), 1);
    EXPECT_EQ(grid->Row(), 0);
    grid->SetCells(2, 0, QStringLiteral("x"));
    EXPECT_EQ(grid->Cells(2, 0), QStringLiteral("x"));
    // Fewer rows or columns than fixed ones lower the fixed count.
    grid->SetRowCount(5);
    grid->SetFixedRows(3);
    grid->SetRowCount(2);
    EXPECT_EQ(grid->FixedRows(), 1);
    EXPECT_EQ(grid->Row(), 1);
    grid->SetFixedCols(2);
    grid->SetColCount(-4);
    EXPECT_EQ(grid->ColCount(), 1);
    EXPECT_EQ(grid->FixedCols(), 0);
    DestroyObject(form);
}

TEST(TStringGridTest, RowsScrollTheCurrentRowStaysInViewAndPickingAClickIsOne)
{
    auto* form = new TForm(nullptr);
    auto* grid = new TStringGrid(form);
    grid->SetParent(form);
    grid->SetBorderStyle(bsNone);
    grid->SetFixedCols(0);
    grid->SetFixedRows(0);
    grid->SetColCount(3);
    grid->SetRowCount(10);
    grid->SetDefaultRowHeight(17);
    grid->SetOptions(grid->Options() + TGridOptions{goRowSelect});
    grid->SetBounds(0, 0, 150, 60);
    grid->SetColWidths(0, 30);
    grid->SetColWidths(1, 50);
    grid->SetColWidths(2, 50);
    int clicks = 0;
    grid->SetOnClick(TNotifyEvent([&](TObject*) { ++clicks; }));
    form->Show();

    // Ten rows of 18 pixels (with their lines) in 60: a vertical bar, three rows shown.
    EXPECT_EQ(grid->ClientWidth(), 150 - 17);
    EXPECT_EQ(grid->VisibleRowCount(), 3);
    grid->SetRow(5);
    EXPECT_EQ(grid->TopRow(), 3);
    struct TCase {
        WPARAM Request;
        int Top;
    };
    for (const TCase& c : {TCase{SB_BOTTOM, 7}, TCase{SB_LINEUP, 6}, TCase{SB_PAGEUP, 3}, TCase{SB_TOP, 0},
             TCase{SB_THUMBTRACK | (9 << 16), 7}}) {
        grid->Perform(WM_VSCROLL, c.Request);
        EXPECT_EQ(grid->TopRow(), c.Top) << c.Request;
    }
    EXPECT_EQ(clicks, 0);
    WORD key = 0x23; // end
    grid->KeyDown(key, {});
    EXPECT_EQ(grid->Row(), 9);
    EXPECT_EQ(grid->TopRow(), 7);
    key = 0x24; // home
    grid->KeyDown(key, {});
    EXPECT_EQ(grid->Row(), 0);
    EXPECT_EQ(grid->TopRow(), 0);
    EXPECT_EQ(clicks, 2);
    // A press on a cell picks it and clicks once; the release adds nothing.
    grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(40, 20));
    grid->Perform(WM_LBUTTONUP, 0, MakeLParam(40, 20));
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(clicks, 3);
    grid->SetScrollBars(ssNone);
    EXPECT_EQ(grid->ClientWidth(), 150);
    DestroyObject(form);
}

} // namespace
