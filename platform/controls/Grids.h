// A grid of text cells with fixed (heading) rows and columns.
#pragma once

#include "platform/controls/Controls.h"

#include <memory>
#include <vector>

class TOwnScrollBars;

KEM_ENUM(TGridOption, goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goDrawFocusSelected,
    goRowSizing, goColSizing, goRowMoving, goColMoving, goEditing, goTabs, goRowSelect, goAlwaysShowEditor,
    goThumbTracking)
using TGridOptions = TSet<TGridOption>;
KEM_ENUM(TGridDrawStateItem, gdSelected, gdFocused, gdFixed)
using TGridDrawState = TSet<TGridDrawStateItem>;
// Sender, ACol, ARow, Rect, State.
using TDrawCellEvent = TEvent<TObject*, int, int, TRect, TGridDrawState>;

// A grid of text cells with fixed (heading) rows and columns. Each cell is painted by
// OnDrawCell when assigned, after the default drawing unless DefaultDrawing is off.
// The scrolling rows and columns move under the fixed ones with the scroll bars;
// the current cell is kept in view. OnClick fires whenever the user picks a cell
// (mouse or keys).
class TStringGrid : public TCustomControl {
    KEM_CLASS(TStringGrid, TCustomControl)
public:
    explicit TStringGrid(TComponent* owner);
    ~TStringGrid() override;

    int ColCount() const { return int(FColWidths.size()); }
    // At least 1; a count not above the fixed ones lowers them to the count minus 1.
    void SetColCount(int value);
    int RowCount() const { return int(FRowHeights.size()); }
    void SetRowCount(int value);
    int FixedCols() const { return FFixedCols; }
    // Raises EInvalidArgument "Fixed column count must be less than column count".
    void SetFixedCols(int value);
    int FixedRows() const { return FFixedRows; }
    void SetFixedRows(int value);
    int DefaultColWidth() const { return FDefaultColWidth; }
    void SetDefaultColWidth(int value);
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int value);
    // Raise EListError "List index out of bounds (i)" outside the grid.
    int ColWidths(int col) const;
    void SetColWidths(int col, int value);
    int RowHeights(int row) const;
    void SetRowHeights(int row, int value);
    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString& value);
    TGridOptions Options() const { return FOptions; }
    void SetOptions(TGridOptions value);
    bool DefaultDrawing() const { return FDefaultDrawing; }
    void SetDefaultDrawing(bool value) { FDefaultDrawing = value; }
    int Col() const { return FCol; }
    void SetCol(int value);
    int Row() const { return FRow; }
    void SetRow(int value);
    int TopRow() const { return FTopRow; }
    void SetTopRow(int value);
    int LeftCol() const { return FLeftCol; }
    void SetLeftCol(int value);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle value);
    // Scrolling rows (columns) wholly in view from TopRow (LeftCol) on.
    int VisibleRowCount() const;
    int VisibleColCount() const;

    TRect CellRect(int col, int row) const;
    // The cell at a client point; false outside every cell.
    bool MouseToCell(int x, int y, int& col, int& row) const;

    const TDrawCellEvent& OnDrawCell() const { return FOnDrawCell; }
    void SetOnDrawCell(TDrawCellEvent e) { FOnDrawCell = std::move(e); }
    const TNotifyEvent& OnSelectCell() const { return FOnSelectCell; }
    void SetOnSelectCell(TNotifyEvent e) { FOnSelectCell = std::move(e); }

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(WORD& key, TShiftState shift) override;
    // Without the scroll bars that are shown.
    TRect ClientRect() const override;
    void WndProc(TMessage& message) override;

protected:
    void Paint() override;
    void CreateWidgetParts(QWidget* widget) override;

private:
    void ShownBars(bool& horizontal, bool& vertical) const;
    // The first TopRow (LeftCol) that shows the last row (column) wholly.
    int MaxTopRow() const;
    int MaxLeftCol() const;
    void UpdateScrollBars();
    void ScrollInView();
    int ColLeft(int col) const;
    int RowTop(int row) const;
    void CheckCell(int col, int row) const;
    void ResizeCells(int cols, int rows);

    std::vector<int> FColWidths;
    std::vector<int> FRowHeights;
    std::vector<std::vector<QString>> FCells;
    int FFixedCols = 1;
    int FFixedRows = 1;
    int FDefaultColWidth = 64;
    int FDefaultRowHeight = 24;
    TGridOptions FOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
    bool FDefaultDrawing = true;
    int FCol = 1;
    int FRow = 1;
    int FTopRow = 1;
    int FLeftCol = 1;
    TScrollStyle FScrollBars = ssBoth;
    std::unique_ptr<TOwnScrollBars> FBars;
    TDrawCellEvent FOnDrawCell;
    TNotifyEvent FOnSelectCell;
};
