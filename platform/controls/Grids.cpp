// A grid of text cells with fixed (heading) rows and columns.
#include "platform/controls/Grids.h"

#include "platform/classes/PropertyBuilder.h"
#include "platform/controls/OwnScrollBars.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>

// Keeps a grid of text cells together with a width for each column and a height for each row. The
// first FixedCols columns and FixedRows rows stay in place, and the rest scroll: LeftCol and
// TopRow name the first scrollable column and row shown. ColLeft and RowTop turn those indices
// into pixel positions, which painting, hit testing and CellRect then use. MaxLeftCol, MaxTopRow
// and the Visible counts measure how much fits, and they feed both the clamping in the setters and
// the own scroll bars. Every change of counts, sizes or scroll position ends in UpdateScrollBars
// and Invalidate, so the bars and the picture follow the state.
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
    p.Enum("ScrollBars", &TStringGrid::ScrollBars, &TStringGrid::SetScrollBars).Default(ssBoth);
    p.Event("OnDrawCell", &TStringGrid::FOnDrawCell);
    p.Event("OnSelectCell", &TStringGrid::FOnSelectCell);
}

TStringGrid::TStringGrid(TComponent* owner) : TCustomControl(owner), FBars(std::make_unique<TOwnScrollBars>(this))
{
    // The grid fires Click itself, from MouseDown and KeyDown, only when the current cell changes,
    // so the generic click handling is taken away.
    SetControlStyle(ControlStyle() - TControlStyle{csClickEvents});
    SetTabStop(true);
    SetBorderStyle(bsSingle);
    // Sizes the cell storage before the first SetBounds, so the size handling that follows finds
    // vectors of the right length.
    ResizeCells(5, 5);
    SetBounds(0, 0, 320, 120);
}

TStringGrid::~TStringGrid() = default;

void TStringGrid::ResizeCells(int cols, int rows)
{
    // resize keeps the existing widths, heights and texts; new columns and rows take the current
    // default size and empty text.
    FColWidths.resize(size_t(cols), FDefaultColWidth);
    FRowHeights.resize(size_t(rows), FDefaultRowHeight);
    FCells.resize(size_t(rows));
    for (auto& row : FCells)
        row.resize(size_t(cols));
    // The current cell, top row and left column are pulled back into [fixed, count - 1], so every
    // index stays valid after shrinking. The upper bound is never below the fixed count.
    FCol = std::clamp(FCol, FFixedCols, std::max(cols - 1, FFixedCols));
    FRow = std::clamp(FRow, FFixedRows, std::max(rows - 1, FFixedRows));
    FTopRow = std::clamp(FTopRow, FFixedRows, std::max(rows - 1, FFixedRows));
    FLeftCol = std::clamp(FLeftCol, FFixedCols, std::max(cols - 1, FFixedCols));
    UpdateScrollBars();
    Invalidate();
}

void TStringGrid::SetColCount(int value)
{
    // A grid keeps one column; fewer columns give up fixed ones.
    value = std::max(value, 1);
    // For example, ColCount 1 with FixedCols 1 leaves FixedCols 0, which keeps the rule that at
    // least one column is not fixed.
    if (value <= FFixedCols)
        FFixedCols = value - 1;
    FLeftCol = std::clamp(FLeftCol, FFixedCols, value - 1);
    ResizeCells(value, RowCount());
}

void TStringGrid::SetRowCount(int value)
{
    value = std::max(value, 1);
    if (value <= FFixedRows)
        FFixedRows = value - 1;
    FTopRow = std::clamp(FTopRow, FFixedRows, value - 1);
    ResizeCells(ColCount(), value);
}

void TStringGrid::SetFixedCols(int value)
{
    // Equal to ColCount is refused too, because at least one scrollable column must remain.
    if (value < 0 || value >= ColCount())
        throw EInvalidArgument(QStringLiteral("Fixed column count must be less than column count"));
    FFixedCols = value;
    // LeftCol never points into the fixed block. ResizeCells then re-clamps the current column to
    // the new lower bound.
    FLeftCol = std::max(FLeftCol, value);
    ResizeCells(ColCount(), RowCount());
}

void TStringGrid::SetFixedRows(int value)
{
    if (value < 0 || value >= RowCount())
        throw EInvalidArgument(QStringLiteral("Fixed row count must be less than row count"));
    FFixedRows = value;
    FTopRow = std::max(FTopRow, value);
    ResizeCells(ColCount(), RowCount());
}

void TStringGrid::SetDefaultColWidth(int value)
{
    FDefaultColWidth = std::max(value, 0);
    // Overwrites every width, including ones set one by one through SetColWidths.
    std::fill(FColWidths.begin(), FColWidths.end(), FDefaultColWidth);
    Invalidate();
}

void TStringGrid::SetDefaultRowHeight(int value)
{
    FDefaultRowHeight = std::max(value, 0);
    std::fill(FRowHeights.begin(), FRowHeights.end(), FDefaultRowHeight);
    Invalidate();
}

// The message argument is the offending index, column or row.
void TStringGrid::CheckCell(int col, int row) const
{
    if (col < 0 || col >= ColCount())
        throw EListError(QString::fromLatin1(SListIndexError).arg(col));
    if (row < 0 || row >= RowCount())
        throw EListError(QString::fromLatin1(SListIndexError).arg(row));
}

int TStringGrid::ColWidths(int col) const
{
    // Checks only the column; row 0 always exists because RowCount is at least 1.
    CheckCell(col, 0);
    return FColWidths[size_t(col)];
}

void TStringGrid::SetColWidths(int col, int value)
{
    CheckCell(col, 0);
    FColWidths[size_t(col)] = std::max(value, 0);
    UpdateScrollBars();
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
    UpdateScrollBars();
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
    // Out-of-range values, including fixed columns, are clamped rather than refused. An unchanged
    // value fires no event.
    value = std::clamp(value, FFixedCols, ColCount() - 1);
    if (value == FCol)
        return;
    FCol = value;
    // Scrolls before OnSelectCell, so the handler sees the new cell already in view. The event
    // comes after the change and cannot refuse it.
    ScrollInView();
    FOnSelectCell(this);
    Invalidate();
}

void TStringGrid::SetRow(int value)
{
    value = std::clamp(value, FFixedRows, RowCount() - 1);
    if (value == FRow)
        return;
    FRow = value;
    ScrollInView();
    FOnSelectCell(this);
    Invalidate();
}

void TStringGrid::SetTopRow(int value)
{
    // The upper bound is the top row from which the last row still shows wholly, so the grid never
    // scrolls past its end.
    value = std::clamp(value, FFixedRows, std::max(MaxTopRow(), FFixedRows));
    if (value == FTopRow)
        return;
    FTopRow = value;
    // Moves the bar to the new position.
    UpdateScrollBars();
    Invalidate();
}

void TStringGrid::SetLeftCol(int value)
{
    value = std::clamp(value, FFixedCols, std::max(MaxLeftCol(), FFixedCols));
    if (value == FLeftCol)
        return;
    FLeftCol = value;
    UpdateScrollBars();
    Invalidate();
}

void TStringGrid::SetScrollBars(TScrollStyle value)
{
    FScrollBars = value;
    UpdateScrollBars();
    Invalidate();
}

namespace {

// The extent of items [from, to) with their grid lines.
int Extent(const std::vector<int>& sizes, int from, int to, int line)
{
    // Each item counts one grid line after it: three 64-pixel columns with lines give 195.
    int total = 0;
    for (int i = from; i < to; ++i)
        total += sizes[size_t(i)] + line;
    return total;
}

// How many items from first on fit wholly into room.
int Fitting(const std::vector<int>& sizes, int first, int room, int line)
{
    int count = 0;
    for (int i = first; i < int(sizes.size()); ++i) {
        room -= sizes[size_t(i)] + line;
        if (room < -line)
            break;
        ++count;
    }
    return count;
}

// The first item from which the last one still fits wholly into room.
int LastStart(const std::vector<int>& sizes, int fixed, int room, int line)
{
    int first = int(sizes.size()) - 1;
    room -= sizes.empty() ? 0 : sizes.back() + line;
    while (first > fixed && room - sizes[size_t(first - 1)] - line >= -line) {
        room -= sizes[size_t(first - 1)] + line;
        --first;
    }
    return std::max(first, fixed);
}

} // namespace

void TStringGrid::ShownBars(bool& horizontal, bool& vertical) const
{
    const TRect base = TCustomControl::ClientRect();
    const int hLine = FOptions.Contains(goHorzLine) ? 1 : 0;
    const int vLine = FOptions.Contains(goVertLine) ? 1 : 0;
    const int width = Extent(FColWidths, 0, ColCount(), vLine);
    const int height = Extent(FRowHeights, 0, RowCount(), hLine);
    const bool hAllowed = FScrollBars == ssHorizontal || FScrollBars == ssBoth;
    const bool vAllowed = FScrollBars == ssVertical || FScrollBars == ssBoth;
    // The "+ line" lets the last trailing grid line fall outside without a bar. Five 64-pixel
    // columns (extent 325) in a 324-pixel client need none.
    horizontal = hAllowed && width > RectWidth(base) + vLine;
    // The vertical bar is tested against the height the horizontal bar leaves.
    vertical = vAllowed && height > RectHeight(base) - (horizontal ? TOwnScrollBars::Size : 0) + hLine;
    // A vertical bar narrows the width, which may in turn call for a horizontal bar. A horizontal
    // bar added here only narrows the height, so vertical still holds.
    if (vertical && !horizontal)
        horizontal = hAllowed && width > RectWidth(base) - TOwnScrollBars::Size + vLine;
}

TRect TStringGrid::ClientRect() const
{
    TRect r = TCustomControl::ClientRect();
    // Without the bar helper, no room is taken for bars.
    if (!FBars)
        return r;
    bool horizontal = false;
    bool vertical = false;
    ShownBars(horizontal, vertical);
    if (vertical)
        r.right = std::max(r.right - TOwnScrollBars::Size, 0);
    if (horizontal)
        r.bottom = std::max(r.bottom - TOwnScrollBars::Size, 0);
    return r;
}

int TStringGrid::MaxTopRow() const
{
    const int line = FOptions.Contains(goHorzLine) ? 1 : 0;
    // The room is the client height minus the fixed rows, which never scroll.
    return LastStart(FRowHeights, FFixedRows, ClientHeight() - Extent(FRowHeights, 0, FFixedRows, line), line);
}

int TStringGrid::MaxLeftCol() const
{
    const int line = FOptions.Contains(goVertLine) ? 1 : 0;
    return LastStart(FColWidths, FFixedCols, ClientWidth() - Extent(FColWidths, 0, FFixedCols, line), line);
}

int TStringGrid::VisibleRowCount() const
{
    const int line = FOptions.Contains(goHorzLine) ? 1 : 0;
    return Fitting(FRowHeights, FTopRow, ClientHeight() - Extent(FRowHeights, 0, FFixedRows, line), line);
}

int TStringGrid::VisibleColCount() const
{
    const int line = FOptions.Contains(goVertLine) ? 1 : 0;
    return Fitting(FColWidths, FLeftCol, ClientWidth() - Extent(FColWidths, 0, FFixedCols, line), line);
}

void TStringGrid::ScrollInView()
{
    // A row above the view becomes the top row. A row below the last fully shown row advances the
    // top row until it fits.
    if (FRow < FTopRow)
        SetTopRow(FRow);
    else if (FRow >= FTopRow + std::max(VisibleRowCount(), 1)) {
        // The first top row that shows the current one wholly.
        int top = FTopRow;
        while (top < FRow) {
            ++top;
            const int line = FOptions.Contains(goHorzLine) ? 1 : 0;
            // Stops at the first top row from which the rows that fit reach past FRow. If none
            // does, top ends at FRow itself.
            if (top + Fitting(FRowHeights, top, ClientHeight() - Extent(FRowHeights, 0, FFixedRows, line), line) > FRow)
                break;
        }
        SetTopRow(top);
    }
    if (FCol < FLeftCol)
        SetLeftCol(FCol);
    else if (FCol >= FLeftCol + std::max(VisibleColCount(), 1)) {
        int left = FLeftCol;
        while (left < FCol) {
            ++left;
            const int line = FOptions.Contains(goVertLine) ? 1 : 0;
            if (left + Fitting(FColWidths, left, ClientWidth() - Extent(FColWidths, 0, FFixedCols, line), line) > FCol)
                break;
        }
        SetLeftCol(left);
    }
}

void TStringGrid::UpdateScrollBars()
{
    // Nothing to place until the widget exists. CreateWidgetParts calls back here once it does.
    if (!FBars || !Widget())
        return;
    bool horizontal = false;
    bool vertical = false;
    ShownBars(horizontal, vertical);
    TOwnScrollBars::TBar h;
    TOwnScrollBars::TBar v;
    if (vertical)
        v = {true, MaxTopRow() - FFixedRows, std::max(VisibleRowCount(), 1), FTopRow - FFixedRows};
    if (horizontal)
        h = {true, MaxLeftCol() - FFixedCols, std::max(VisibleColCount(), 1), FLeftCol - FFixedCols};
    FBars->Place(ClientRect(), h, v);
}

void TStringGrid::CreateWidgetParts(QWidget* widget)
{
    FBars->Create(widget);
    UpdateScrollBars();
}

void TStringGrid::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_VSCROLL:
        // The bar's new position is turned back into a row index, and SetTopRow clamps it.
        SetTopRow(FFixedRows
            + TOwnScrollBars::Scrolled(
                message.WParam, FTopRow - FFixedRows, std::max(VisibleRowCount(), 1), MaxTopRow() - FFixedRows));
        return;
    case WM_HSCROLL:
        SetLeftCol(FFixedCols
            + TOwnScrollBars::Scrolled(
                message.WParam, FLeftCol - FFixedCols, std::max(VisibleColCount(), 1), MaxLeftCol() - FFixedCols));
        return;
    // The wheel becomes line scrolling, handled by the helper.
    case WM_MOUSEWHEEL: TOwnScrollBars::WheelToLines(*this, message); return;
    case WM_SIZE:
        // A new client size changes MaxTopRow and MaxLeftCol. The setters re-clamp against them,
        // and the message then goes on to the base class.
        SetTopRow(FTopRow);
        SetLeftCol(FLeftCol);
        UpdateScrollBars();
        break;
    // Asks the dialog to pass the arrow keys to the grid instead of using them to move the focus.
    case WM_GETDLGCODE: message.Result = DLGC_WANTARROWS; return;
    default: break;
    }
    TCustomControl::WndProc(message);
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
    // -1 marks a scrollable column scrolled off to the left. Columns past the right edge still get
    // a position, and callers compare it with the client width.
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
        // A point on a grid line or beyond the last cell matches no cell and leaves -1.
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
    // Only a left click on a scrollable cell moves the selection. Fixed cells and misses go
    // straight to the base class.
    if (button == mbLeft && MouseToCell(x, y, col, row) && col >= FFixedCols && row >= FFixedRows) {
        SetCol(col);
        SetRow(row);
        const TMessageHandle self = MessageHandle();
        Click();
        // Click may free the grid. The handle lookup detects that, so freed memory is never
        // touched.
        if (!TMessageTarget::FromHandle(self))
            return;
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

void TStringGrid::KeyDown(WORD& key, TShiftState shift)
{
    // The base class runs first and may set key to 0, which leaves it to the default branch below.
    TCustomControl::KeyDown(key, shift);
    const int page = std::max(VisibleRowCount(), 1);
    switch (key) {
    // The column moves do nothing under goRowSelect. The page moves use the number of rows fully
    // shown, at least one.
    case 0x25: SetCol(FOptions.Contains(goRowSelect) ? FCol : FCol - 1); break;
    case 0x27: SetCol(FOptions.Contains(goRowSelect) ? FCol : FCol + 1); break;
    case 0x26: SetRow(FRow - 1); break;
    case 0x28: SetRow(FRow + 1); break;
    case 0x21: SetRow(FRow - page); break;
    case 0x22: SetRow(FRow + page); break;
    case 0x24: SetRow(FFixedRows); break;
    case 0x23: SetRow(RowCount() - 1); break;
    default: return;
    }
    // Zero marks the key as handled. Keys not listed return without changing it and fire no Click.
    key = 0;
    Click();
}

void TStringGrid::Paint()
{
    TCanvas& canvas = *Canvas();
    canvas.Brush()->SetColor(clWindow);
    canvas.FillRect(ClientRect());
    for (int row = 0; row < RowCount(); ++row) {
        const int top = RowTop(row);
        // Skips rows scrolled off above (-1) or starting below the client area; columns are
        // skipped the same way.
        if (top < 0 || top >= ClientHeight())
            continue;
        for (int col = 0; col < ColCount(); ++col) {
            const int left = ColLeft(col);
            if (left < 0 || left >= ClientWidth())
                continue;
            const TRect rect = Bounds(left, top, FColWidths[size_t(col)], FRowHeights[size_t(row)]);
            TGridDrawState state;
            const bool fixed = col < FFixedCols || row < FFixedRows;
            // Fixed cells are never drawn as selected. Under goRowSelect, the whole current row is
            // drawn selected, but only the current cell is drawn focused.
            if (fixed)
                state.Include(gdFixed);
            else if (row == FRow && (col == FCol || FOptions.Contains(goRowSelect))) {
                state.Include(gdSelected);
                if (col == FCol && Focused())
                    state.Include(gdFocused);
            }
            // The font and brush are reset for each cell, so changes made by the OnDrawCell
            // handler do not leak into the next cell.
            canvas.Font()->Assign(Font());
            canvas.Brush()->SetStyle(bsSolid);
            if (FDefaultDrawing) {
                canvas.Brush()->SetColor(fixed ? clBtnFace : state.Contains(gdSelected) ? clHighlight : Color());
                if (state.Contains(gdSelected))
                    canvas.Font()->SetColor(clHighlightText);
                // The text is inset 2 pixels and clipped to the cell.
                canvas.TextRect(rect, rect.left + 2, rect.top + 2, FCells[size_t(row)][size_t(col)]);
            }
            // Called after any default drawing, so the handler can draw over it. With
            // DefaultDrawing off, only the background filled at the start stays.
            FOnDrawCell(this, col, row, rect, state);
        }
    }
}
