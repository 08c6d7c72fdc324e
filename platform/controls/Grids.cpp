#include "platform/controls/Grids.h"

#include "platform/classes/PropertyBuilder.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>

KEM_CLASS_IMPL(TStringGrid)
{
    p.Integer("ColCount", &TStringGrid::ColCount, &TStringGrid::SetColCount).Default(5);
    p.Integer("DefaultColWidth", &TStringGrid::DefaultColWidth, &TStringGrid::SetDefaultColWidth).Default(64);
    p.Integer("DefaultRowHeight", &TStringGrid::DefaultRowHeight, &TStringGrid::SetDefaultRowHeight).Default(24);
    p.Boolean("DefaultDrawing", &TStringGrid::DefaultDrawing, &TStringGrid::SetDefaultDrawing).Default(true);
    p.Integer("FixedCols", &TStringGrid::FixedCols, &TStringGrid::SetFixedCols).Default(1);
    p.Integer("FixedRows", &TStringGrid::FixedRows, &TStringGrid::SetFixedRows).Default(1);
    p.Set("Options", &TStringGrid::Options, &TStringGrid::SetOptions)
        .Default(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect});
    p.Integer("RowCount", &TStringGrid::RowCount, &TStringGrid::SetRowCount).Default(5);
    p.Event("OnDrawCell", &TStringGrid::FOnDrawCell);
    p.Event("OnSelectCell", &TStringGrid::FOnSelectCell);
}

TStringGrid::TStringGrid(TComponent* owner)
    : TCustomControl(owner)
{
    SetTabStop(true);
    SetBorderStyle(bsSingle);
    Resize(5, 5);
    SetBounds(0, 0, 320, 120);
}

void TStringGrid::Resize(int cols, int rows)
{
    FColWidths.resize(size_t(cols), FDefaultColWidth);
    FRowHeights.resize(size_t(rows), FDefaultRowHeight);
    FCells.resize(size_t(rows));
    for (auto& row : FCells)
        row.resize(size_t(cols));
    FCol = std::clamp(FCol, FFixedCols, std::max(cols - 1, FFixedCols));
    FRow = std::clamp(FRow, FFixedRows, std::max(rows - 1, FFixedRows));
    Invalidate();
}

void TStringGrid::SetColCount(int value)
{
    // A grid keeps one column; fewer columns give up fixed ones.
    value = std::max(value, 1);
    if (value <= FFixedCols)
        FFixedCols = value - 1;
    FLeftCol = std::clamp(FLeftCol, FFixedCols, value - 1);
    Resize(value, RowCount());
}

void TStringGrid::SetRowCount(int value)
{
    value = std::max(value, 1);
    if (value <= FFixedRows)
        FFixedRows = value - 1;
    FTopRow = std::clamp(FTopRow, FFixedRows, value - 1);
    Resize(ColCount(), value);
}

void TStringGrid::SetFixedCols(int value)
{
    if (value < 0 || value >= ColCount())
        throw EInvalidArgument(QStringLiteral("Fixed column count must be less than column count"));
    FFixedCols = value;
    FLeftCol = std::max(FLeftCol, value);
    Resize(ColCount(), RowCount());
}

void TStringGrid::SetFixedRows(int value)
{
    if (value < 0 || value >= RowCount())
        throw EInvalidArgument(QStringLiteral("Fixed row count must be less than row count"));
    FFixedRows = value;
    FTopRow = std::max(FTopRow, value);
    Resize(ColCount(), RowCount());
}

void TStringGrid::SetDefaultColWidth(int value)
{
    FDefaultColWidth = std::max(value, 0);
    std::fill(FColWidths.begin(), FColWidths.end(), FDefaultColWidth);
    Invalidate();
}

void TStringGrid::SetDefaultRowHeight(int value)
{
    FDefaultRowHeight = std::max(value, 0);
    std::fill(FRowHeights.begin(), FRowHeights.end(), FDefaultRowHeight);
    Invalidate();
}

void TStringGrid::CheckCell(int col, int row) const
{
    if (col < 0 || col >= ColCount())
        throw EListError(QString::fromLatin1(SListIndexError).arg(col));
    if (row < 0 || row >= RowCount())
        throw EListError(QString::fromLatin1(SListIndexError).arg(row));
}

int TStringGrid::ColWidths(int col) const
{
    CheckCell(col, 0);
    return FColWidths[size_t(col)];
}

void TStringGrid::SetColWidths(int col, int value)
{
    CheckCell(col, 0);
    FColWidths[size_t(col)] = std::max(value, 0);
    Invalidate();
}

int TStringGrid::RowHeights(int row) const
{
    CheckCell(0, row);
    return FRowHeights[size_t(row)];
}

void TStringGrid::SetRowHeights(int row, int value)
{
    CheckCell(0, row);
    FRowHeights[size_t(row)] = std::max(value, 0);
    Invalidate();
}

QString TStringGrid::Cells(int col, int row) const
{
    CheckCell(col, row);
    return FCells[size_t(row)][size_t(col)];
}

void TStringGrid::SetCells(int col, int row, const QString& value)
{
    CheckCell(col, row);
    FCells[size_t(row)][size_t(col)] = value;
    Invalidate();
}

void TStringGrid::SetOptions(TGridOptions value)
{
    FOptions = value;
    Invalidate();
}

void TStringGrid::SetCol(int value)
{
    value = std::clamp(value, FFixedCols, ColCount() - 1);
    if (value == FCol)
        return;
    FCol = value;
    FOnSelectCell(this);
    Invalidate();
}

void TStringGrid::SetRow(int value)
{
    value = std::clamp(value, FFixedRows, RowCount() - 1);
    if (value == FRow)
        return;
    FRow = value;
    FOnSelectCell(this);
    Invalidate();
}

void TStringGrid::SetTopRow(int value)
{
    FTopRow = std::clamp(value, FFixedRows, RowCount() - 1);
    Invalidate();
}

void TStringGrid::SetLeftCol(int value)
{
    FLeftCol = std::clamp(value, FFixedCols, ColCount() - 1);
    Invalidate();
}

int TStringGrid::ColLeft(int col) const
{
    // Fixed columns stay put; the others start at LeftCol after the fixed ones.
    const int line = FOptions.Contains(goVertLine) ? 1 : 0;
    int x = 0;
    for (int c = 0; c < std::min(col, FFixedCols); ++c)
        x += FColWidths[size_t(c)] + line;
    if (col < FFixedCols)
        return x;
    if (col < FLeftCol)
        return -1;
    for (int c = FLeftCol; c < col; ++c)
        x += FColWidths[size_t(c)] + line;
    return x;
}

int TStringGrid::RowTop(int row) const
{
    const int line = FOptions.Contains(goHorzLine) ? 1 : 0;
    int y = 0;
    for (int r = 0; r < std::min(row, FFixedRows); ++r)
        y += FRowHeights[size_t(r)] + line;
    if (row < FFixedRows)
        return y;
    if (row < FTopRow)
        return -1;
    for (int r = FTopRow; r < row; ++r)
        y += FRowHeights[size_t(r)] + line;
    return y;
}

TRect TStringGrid::CellRect(int col, int row) const
{
    CheckCell(col, row);
    const int x = ColLeft(col);
    const int y = RowTop(row);
    if (x < 0 || y < 0)
        return {};
    return Bounds(x, y, FColWidths[size_t(col)], FRowHeights[size_t(row)]);
}

bool TStringGrid::MouseToCell(int x, int y, int& col, int& row) const
{
    col = -1;
    row = -1;
    for (int c = 0; c < ColCount(); ++c) {
        const int left = ColLeft(c);
        if (left >= 0 && x >= left && x < left + FColWidths[size_t(c)])
            col = c;
    }
    for (int r = 0; r < RowCount(); ++r) {
        const int top = RowTop(r);
        if (top >= 0 && y >= top && y < top + FRowHeights[size_t(r)])
            row = r;
    }
    return col >= 0 && row >= 0;
}

void TStringGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    int col, row;
    if (button == mbLeft && MouseToCell(x, y, col, row) && col >= FFixedCols && row >= FFixedRows) {
        SetCol(col);
        SetRow(row);
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

void TStringGrid::KeyDown(WORD& key, TShiftState shift)
{
    TCustomControl::KeyDown(key, shift);
    switch (key) {
    case 0x25: SetCol(FCol - 1); break;
    case 0x27: SetCol(FCol + 1); break;
    case 0x26: SetRow(FRow - 1); break;
    case 0x28: SetRow(FRow + 1); break;
    default: break;
    }
}

void TStringGrid::Paint()
{
    TCanvas& canvas = *Canvas();
    canvas.Brush()->SetColor(clWindow);
    canvas.FillRect(ClientRect());
    for (int row = 0; row < RowCount(); ++row) {
        const int top = RowTop(row);
        if (top < 0 || top >= ClientHeight())
            continue;
        for (int col = 0; col < ColCount(); ++col) {
            const int left = ColLeft(col);
            if (left < 0 || left >= ClientWidth())
                continue;
            const TRect rect = Bounds(left, top, FColWidths[size_t(col)], FRowHeights[size_t(row)]);
            TGridDrawState state;
            const bool fixed = col < FFixedCols || row < FFixedRows;
            if (fixed)
                state.Include(gdFixed);
            else if (row == FRow && (col == FCol || FOptions.Contains(goRowSelect))) {
                state.Include(gdSelected);
                if (col == FCol && Focused())
                    state.Include(gdFocused);
            }
            canvas.Font()->Assign(Font());
            canvas.Brush()->SetStyle(bsSolid);
            if (FDefaultDrawing) {
                canvas.Brush()->SetColor(fixed ? clBtnFace : state.Contains(gdSelected) ? clHighlight : Color());
                if (state.Contains(gdSelected))
                    canvas.Font()->SetColor(clHighlightText);
                canvas.TextRect(rect, rect.left + 2, rect.top + 2, FCells[size_t(row)][size_t(col)]);
            }
            FOnDrawCell(this, col, row, rect, state);
        }
    }
}
