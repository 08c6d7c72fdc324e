/*
 * Lays out and paints a form that shows a group page's data source guides and its expression,
 * total and database variables. The zoom handlers keep one flag per group, with at most one set in
 * each group, and then call FormResize. FormResize turns those flags into panel heights for a
 * four-panel left stack and a two-panel right stack, and then re-spreads the guide grid's columns.
 * The owner-draw handlers check each index against the item vector that belongs to their list,
 * then paint that item. Columns splits a row into rectangles, and DrawColumns fills them, marks
 * used and unmatched entries, and moves each header label to its column's left edge.
 */
#include "designer/QorVOpt.h"

#include "report/QorRep.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Pen.h"
#include "platform/rtl/Numbers.h"

namespace {

constexpr TColor UsedColour = 0x008000;
constexpr TColor UnmatchedColour = 0x0000FF;
const QString UsedMark = QStringLiteral("> ");
const QString UnmatchedMark = QStringLiteral("* ");

// Rounds share times length to a whole pixel count; for example 0.25 of 401 is 100.25, which gives
// 100.
int RoundShare(double share, int length) { return int(Round(share * length)); }

// Gives a row's mark colour to the brush of a selected row, to the font of another.
void SetMarkColour(TCanvas& canvas, bool selected, TColor colour)
{
    if (selected)
        canvas.Brush()->SetColor(colour);
    else
        canvas.Font()->SetColor(colour);
}

// Reads back the colour that SetMarkColour would overwrite, so a caller can put it back
// afterwards.
TColor MarkColour(const TCanvas& canvas, bool selected)
{
    return selected ? canvas.Brush()->Color() : canvas.Font()->Color();
}

// The column rectangles of a variable list's row: the first takes firstShare of the
// list's width, each middle one its share of what is left to the right of its own left
// edge (a negative share: a fixed quarter of what is left after the first column).
std::vector<TRect> Columns(const TListBox* list, TRect rect, double firstShare, const std::vector<double>& middle)
{
    // For a 400-wide list whose row runs from 0 to 404, with firstShare 0.25 and middle {0.33,
    // 0.75}: the columns are 4..104, then 105..204 (0.33 of 299, rounded to 99), then 205..354
    // (0.75 of 199, rounded to 149), and the last is 355..404.
    TRect r = rect;
    // Leaves four pixels of indent before the first column.
    r.left += 4;
    std::vector<TRect> columns;
    int left = r.left;
    // Only the first column is measured against the list's width; every later share is measured
    // against the row's right edge.
    int right = r.left + RoundShare(firstShare, list->Width());
    columns.push_back(Rect(left, r.top, right, r.bottom));
    // The quarter is worked out once, at the first negative share, so every negative share gets
    // the same width; with {-1, -1} and a middle start at 105 of 404, the quarter is 299 / 4 = 74.
    int quarter = -1;
    for (const double share : middle) {
        left = right + 1;
        if (share < 0) {
            if (quarter < 0)
                quarter = (r.right - left) / 4;
            right = left + quarter;
        } else {
            right = left + RoundShare(share, r.right - left);
        }
        columns.push_back(Rect(left, r.top, right, r.bottom));
    }
    // The last column takes whatever is left up to the row's right edge, so the vector always
    // holds middle.size() + 2 rectangles.
    columns.push_back(Rect(right + 1, r.top, r.right, r.bottom));
    return columns;
}

} // namespace

// --- layout and zoom ---

void TQorDSVariableOptions::DataSourceZoomClick(TObject* sender)
{
    // The four left-panel buttons work as one group: the clicked one toggles, every other is
    // cleared, and each glyph is set to match its flag.
    const std::pair<TSpeedButton*, bool*> buttons[] = {{DataSourceZoom, &FDataSourceZoomed}, {ExprZoom, &FExprZoomed},
        {TotalZoom, &FTotalZoomed}, {DbVarZoom, &FDBVarZoomed}};
    for (const auto& [button, flag] : buttons) {
        *flag = button == sender ? !*flag : false;
        button->SetGlyph(*flag ? ZOOMOUT->Glyph() : ZOOMIN->Glyph());
    }
    // Re-running the layout is what actually applies the new flags.
    FormResize(this);
}

void TQorDSVariableOptions::FieldZoomClick(TObject* sender)
{
    // Same scheme as the left group, for the two right panels; the two groups don't affect each
    // other.
    const std::pair<TSpeedButton*, bool*> buttons[] = {{FieldZoom, &FFieldZoomed}, {VarZoom, &FVarZoomed}};
    for (const auto& [button, flag] : buttons) {
        *flag = button == sender ? !*flag : false;
        button->SetGlyph(*flag ? ZOOMOUT->Glyph() : ZOOMIN->Glyph());
    }
    FormResize(this);
}

void TQorDSVariableOptions::FormResize(TObject*)
{
    const int h = ClientHeight();
    const int c = ClientWidth();
    // A zoomed panel gets 70% of the client height and each of the other three gets 10%; with h =
    // 600 and the expression panel zoomed, the heights are 60, 420, 60 and 60, against the normal
    // 240, 120, 120 and 120.
    const int big = RoundShare(0.7, h);
    const int small = RoundShare(0.1, h);
    int heights[4] = {RoundShare(0.4, h), RoundShare(0.2, h), RoundShare(0.2, h), RoundShare(0.2, h)};
    const bool zoomed[4] = {FDataSourceZoomed, FExprZoomed, FTotalZoomed, FDBVarZoomed};
    for (int i = 0; i < 4; ++i)
        if (zoomed[i]) {
            for (int j = 0; j < 4; ++j)
                heights[j] = j == i ? big : small;
            // The first set flag decides; the click handlers never leave more than one set.
            break;
        }
    const int leftWidth = RoundShare(0.7, c);
    DataSourcePanel->SetBounds(0, 0, leftWidth, heights[0]);
    int top = heights[0];
    TPanel* const below[] = {ExprPanel, totalpanel, DBVarPanel};
    for (int i = 0; i < 3; ++i) {
        // Each lower panel is one pixel shorter than its share, which leaves a gap line above the
        // next panel.
        below[i]->SetBounds(0, top, leftWidth, heights[i + 1] - 1);
        top += heights[i + 1];
    }
    // All four panels are leftWidth wide, so measuring from the data source panel also places the
    // buttons on the other three.
    for (TSpeedButton* button : {DataSourceZoom, ExprZoom, TotalZoom, DbVarZoom})
        button->SetLeft(DataSourcePanel->Width() - 20);

    // The right column takes the width that is left, minus one pixel for a gap.
    const int rightWidth = c - leftWidth - 1;
    ButtonPanel->SetBounds(leftWidth, h - ButtonPanel->Height(), rightWidth, ButtonPanel->Height());
    const int h2 = h - ButtonPanel->Height();
    // The space above the button panel is split 50/50, or 90/10 toward the zoomed side.
    int fieldsHeight = RoundShare(0.5, h2);
    int varHeight = fieldsHeight;
    if (FFieldZoomed) {
        fieldsHeight = RoundShare(0.9, h2);
        varHeight = RoundShare(0.1, h2);
    } else if (FVarZoomed) {
        fieldsHeight = RoundShare(0.1, h2);
        varHeight = RoundShare(0.9, h2);
    }
    FieldsPanel->SetBounds(leftWidth, 0, rightWidth, fieldsHeight - 1);
    VarPanel->SetBounds(leftWidth, fieldsHeight, rightWidth, varHeight - 1);
    // Both right zoom buttons are placed from flist's width.
    FieldZoom->SetLeft(flist->Width() - 20);
    VarZoom->SetLeft(flist->Width() - 20);
    // The guide panel's own resize handler runs only once its window is shown.
    DataSourcePanelResize(DataSourcePanel);
}

void TQorDSVariableOptions::DataSourcePanelResize(TObject*)
{
    // Realign runs first so the grid already has its new width when its columns are sized.
    DataSourcePanel->Realign();
    DataSourceList->SetColWidths(0, 30);
    // Column 0 is 30 pixels for the check box and column 2 is 150 for the level; column 1 gets the
    // rest less 190, so a 500-wide grid gives 310.
    DataSourceList->SetColWidths(1, DataSourceList->Width() - 190);
    DataSourceList->SetColWidths(2, 150);
    ArrangeGuideHeader();
}

void TQorDSVariableOptions::ArrangeGuideHeader()
{
    AutoLabel->SetLeft(5);
    // With rows present, the labels sit over the grid's columns: with column 0 at 30, the data
    // source label lands at 35 and the level label at 35 plus column 1's width.
    if (!FDsgList.empty()) {
        DataSourceLabel->SetLeft(DataSourceList->ColWidths(0) + 5);
        LevelLabel->SetLeft(DataSourceLabel->Left() + DataSourceList->ColWidths(1));
    } else {
        // With no guides, the label positions come from the form's pixels per inch and from the
        // grid's whole width instead of from its columns.
        DataSourceLabel->SetLeft(PixelsPerInch());
        LevelLabel->SetLeft(DataSourceLabel->Left() + DataSourceList->Width() + 20);
    }
}

// --- drawing ---

void TQorDSVariableOptions::DataSourceListDrawCell(TObject*, int col, int row, TRect rect, TGridDrawState state)
{
    TCanvas& canvas = *DataSourceList->Canvas();
    // UpdateDsgList keeps at least one grid row even when FDsgList is empty, so rows without an
    // item are only filled with background.
    if (row < 0 || row >= int(FDsgList.size())) {
        canvas.FillRect(rect);
        return;
    }
    TDsgItem& item = *FDsgList[size_t(row)];
    const bool selected = state.Contains(gdSelected);
    canvas.Brush()->SetColor(selected ? clNavy : clWhite);
    canvas.Font()->SetColor(selected ? clWhite : clBlack);
    // The whole cell is filled first, so every column of a selected row shows the selection
    // colours.
    canvas.FillRect(rect);
    if (col == 0) {
        // A 12-by-12 box set 5 pixels in from the left and 3 down from the top.
        const TRect box = Rect(rect.left + 5, rect.top + 3, rect.left + 17, rect.top + 15);
        canvas.Pen()->SetStyle(psSolid);
        canvas.Pen()->SetWidth(0);
        // Drawing the box in the font colour keeps it visible on both white and selected rows.
        canvas.Pen()->SetColor(canvas.Font()->Color());
        canvas.Rectangle(box);
        // The item stores where its box was last drawn.
        item.CheckRect = box;
        if (item.CreateVariables) {
            // A CreateVariables guide gets a cross drawn in a 2-pixel pen, corner to corner, 2
            // pixels inside the box.
            canvas.Pen()->SetWidth(2);
            canvas.MoveTo(box.left + 2, box.top + 2);
            canvas.LineTo(box.left + 10, box.top + 10);
            canvas.MoveTo(box.left + 10, box.top + 2);
            canvas.LineTo(box.left + 2, box.top + 10);
        }
        return;
    }
    // Column 1 shows the data source name and any other column the update level name.
    const QString& text = col == 1 ? item.DataSourceName : item.UpdateLevelName;
    canvas.TextRect(rect, rect.left + 2, rect.top + 1, text);
}

void TQorDSVariableOptions::flistDrawItem(TWinControl*, int index, TRect rect, TOwnerDrawState)
{
    if (index < 0 || index >= flist->Items()->Count())
        return;
    TCanvas& canvas = *flist->Canvas();
    canvas.FillRect(rect);
    // Plain text with a 4-pixel indent, with no marks.
    canvas.TextOut(rect.left + 4, rect.top, flist->Items()->Strings(index));
}

void TQorDSVariableOptions::clistDrawItem(TWinControl*, int index, TRect rect, TOwnerDrawState state)
{
    if (index < 0 || index >= clist->Items()->Count())
        return;
    TCanvas& canvas = *clist->Canvas();
    const QString field = clist->Items()->Strings(index);
    // A field counts as used when the variable GetDbVar finds for it on the current guide passes
    // VarUsed.
    const bool used = VarUsed(GetDbVar(CurrentGuide(), field));
    if (used)
        SetMarkColour(canvas, state.Contains(odSelected), UsedColour);
    canvas.FillRect(rect);
    canvas.TextOut(rect.left + 4, rect.top, used ? UsedMark + field : field);
}

void TQorDSVariableOptions::DrawColumns(TListBox* list, TRect rect, TOwnerDrawState state,
    const std::vector<TRect>& columns, const std::vector<QString>& texts, bool used, int unmatchedColumn,
    const std::vector<TLabel*>& captions)
{
    TCanvas& canvas = *list->Canvas();
    const bool selected = state.Contains(odSelected);
    // For a selected row the used colour becomes the background of the whole row, because the
    // brush is set before the fill.
    if (used)
        SetMarkColour(canvas, selected, UsedColour);
    canvas.FillRect(rect);
    // Only as many columns are drawn as there are both rectangles and texts; all three callers
    // pass equal counts.
    for (size_t i = 0; i < columns.size() && i < texts.size(); ++i) {
        const TRect& column = columns[i];
        if (int(i) == unmatchedColumn) {
            // The unmatched column is drawn in its own colour and mark, and the previous colour is
            // put back so the columns after it look normal again.
            const TColor replaced = MarkColour(canvas, selected);
            SetMarkColour(canvas, selected, UnmatchedColour);
            canvas.TextRect(column, column.left + 2, column.top + 1, UnmatchedMark + texts[i]);
            SetMarkColour(canvas, selected, replaced);
        } else {
            // The used mark goes only in front of the first column's text.
            canvas.TextRect(column, column.left + 2, column.top + 1, i == 0 && used ? UsedMark + texts[i] : texts[i]);
        }
        if (i < captions.size())
            captions[i]->SetLeft(column.left);
    }
}

void TQorDSVariableOptions::ExprVarListDrawItem(TWinControl*, int index, TRect rect, TOwnerDrawState state)
{
    if (index < 0 || index >= int(FExprList.size()))
        return;
    const TExprItem& item = *FExprList[size_t(index)];
    // Passing -1 as the unmatched column means an expression row never gets the unmatched mark.
    DrawColumns(ExprVarList, rect, state, Columns(ExprVarList, rect, 0.25, {0.33, 0.75}),
        {item.ExprName, item.ExprLevelName, item.ExprEventName, item.ExprTypeName}, item.Used, -1,
        {ExprLabel, ExprLevelLabel, ExprEventLabel, ExprTypeLabel});
}

void TQorDSVariableOptions::TotalVarListDrawItem(TWinControl*, int index, TRect rect, TOwnerDrawState state)
{
    if (index < 0 || index >= int(FTotalList.size()))
        return;
    const TTotalItem& item = *FTotalList[size_t(index)];
    // A total whose level doesn't match has its level column (index 1) marked.
    DrawColumns(TotalVarList, rect, state, Columns(TotalVarList, rect, 0.45, {0.5}),
        {item.TotalName, item.TotalLevelName, item.TotalVarName}, item.Used, item.LevelMatch ? -1 : 1,
        {TotalLabel, totalLevelLabel, TotalVariableLabel});
}

void TQorDSVariableOptions::DBVarListDrawItem(TWinControl*, int index, TRect rect, TOwnerDrawState state)
{
    if (index < 0 || index >= int(FDBList.size()))
        return;
    const TDBItem& item = *FDBList[size_t(index)];
    // A database variable whose level doesn't match has its level column (index 3) marked.
    DrawColumns(DBVarList, rect, state, Columns(DBVarList, rect, 0.25, {-1, -1}),
        {item.DBName, item.DataSourceName, item.DataField, item.LevelName}, item.Used, item.LevelMatch ? -1 : 3,
        {DBLabel, DBSourceLabel, DBFieldLabel, DBLevelLabel});
}
