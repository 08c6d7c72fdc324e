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

} // namespace
