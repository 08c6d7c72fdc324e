// The band manager: drawing the band and group lists.
#include "designer/PAGEMAN.h"

#include "report/QorRep.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/data/DataSource.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Pen.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/StringList.h"

namespace {

// Prefix that BandListDrawItem puts on the manager's caption when a drawn row shows a data source
// whose update level differs from its band's; the startsWith check keeps it from being added
// twice, and nothing here removes it.
const QString MismatchMark = QStringLiteral("* ");

// Sets the row's colour where a row of its state shows it: the brush of a selected
// row, the font of any other.
void SetRowColour(TCanvas& canvas, bool selected, TColor colour)
{
    // On a selected row the brush carries the colour, so FillRect paints the highlight in it; on
    // other rows only the text takes the colour.
    if (selected)
        canvas.Brush()->SetColor(colour);
    else
        canvas.Font()->SetColor(colour);
}

// Rounds length times share, e.g. a 250-pixel length with share 0.4 gives 100.
int Percent(int length, double share) { return int(Round(length * share)); }

} // namespace

// Owner-draw handler for one band row; it draws nothing while the lists are updating or no page is
// set, or when the index falls outside Rows().
void TQorPageManager::BandListDrawItem(TWinControl*, int index, TRect rect, TOwnerDrawState state)
{
    if (InUpdateLists || !FPage)
        return;
    const std::vector<TQorBand*> rows = Rows();
    if (index < 0 || index >= int(rows.size()))
        return;
    const TQorBand* band = rows[size_t(index)];
    TCanvas& canvas = *BandList->Canvas();
    const bool selected = state.Contains(odSelected);
    const TColor colour = QorBandRowColour(FPage, band);
    SetRowColour(canvas, selected, colour);

    // Text is indented 10 pixels per depth level, e.g. depth 2 starts it 20 pixels in;
    // QorBandTreeSegments uses the same 10-pixel step, so its lines end where the text begins.
    const int textLeft = rect.left + 10 * QorBandDepth(FPage, band);
    // The fill uses the brush as set above, so a selected row is filled in its row colour before
    // the lines and name are drawn over it.
    canvas.FillRect(rect);
    canvas.Pen()->SetWidth(1);
    canvas.Pen()->SetColor(clBlack);
    for (const TQorTreeSegment& line : QorBandTreeSegments(FPage, rows, index, rect, BandList->ItemHeight())) {
        canvas.MoveTo(line.X1, line.Y1);
        canvas.LineTo(line.X2, line.Y2);
    }
    canvas.TextRect(Rect(textLeft, rect.top, rect.right, rect.bottom), textLeft + 2, rect.top + 1, band->BandName());

    // The second column starts 40% of the row width from the right edge, e.g. a row from 0 to 300
    // puts it at 180.
    const int columnLeft = rect.right - Percent(rect.right - rect.left, 0.4);
    const auto* dataBand = dynamic_cast<const TQorSubDataBand*>(band);
    // Only sub-data bands and the page's Detail band show a data source: a sub-data band shows its
    // own, the Detail shows the page's.
    if (dataBand || band == FPage->Detail()) {
        const TDataSource* source = dataBand ? dataBand->DataSource() : FPage->DataSource();
        QString text;
        bool mismatch = false;
        if (source) {
            text = source->Name();
            // On a mismatch the name gets a suffix, is drawn in red and marks the caption.
            mismatch = !IsSameLevel(source, band);
            if (mismatch)
                text += QStringLiteral(" (UpdateLevels do not match)");
        } else {
            text = dataBand ? QStringLiteral("Fill in DataSource.") : QStringLiteral("Fill in DataSource");
        }
        if (mismatch) {
            SetRowColour(canvas, selected, clRed);
            if (!Caption().startsWith(MismatchMark))
                SetCaption(MismatchMark + Caption());
        }
        canvas.TextOut(columnLeft, rect.top + 1, text);
        // Puts the row colour back after the red so the canvas is not left in red.
        SetRowColour(canvas, selected, colour);
        // Moves the column's heading label to line up with the text just drawn.
        dslabel->SetLeft(columnLeft);
    } else if (const auto* overlay = dynamic_cast<const TQorOverlayBand*>(band)) {
        // Overlay bands show whether they print first or last and their top offset in the second
        // column.
        const QString text
            = overlay->First() ? QStringLiteral("PrintFirst at Offset: ") : QStringLiteral("PrintLast at Offset: ");
        canvas.TextOut(columnLeft, rect.top + 1, text + QString::number(overlay->TopOffset()));
    }
}

// Owner-draw handler for one group row, drawn as three columns: group name, variable name and
// OnCheckBroken handler; rows come from FGroupPosList by index.
void TQorPageManager::grouplistDrawItem(TWinControl*, int index, TRect rect, TOwnerDrawState)
{
    if (index < 0 || index >= int(FGroupPosList.size()))
        return;
    const TQorGroup* group = FGroupPosList[size_t(index)];
    QString variable = group->Variable() ? group->Variable()->Name() : QString();
    QString event = KemGetMethodValue(group, QStringLiteral("OnCheckBroken"), PageDesigner());
    // When neither is set both columns prompt to be filled in; when only one is set the other
    // reads "Not assigned.".
    if (variable.isEmpty() && event.isEmpty()) {
        event = QStringLiteral("Fill in OnCheckBroken event.");
        variable = QStringLiteral("Fill in Variable");
    }
    if (variable.isEmpty())
        variable = QStringLiteral("Not assigned.");
    if (event.isEmpty())
        event = QStringLiteral("Not assigned.");

    rect.left += 4;
    // The name column takes 30% of the whole list width and the variable column 40% of what
    // remains, e.g. width 400 and rect 0..400 give name 4..124, variable 125..235, handler
    // 236..400.
    const TRect name = Rect(rect.left, rect.top, rect.left + Percent(grouplist->Width(), 0.3), rect.bottom);
    const int variableLeft = name.right + 1;
    const TRect var = Rect(variableLeft, rect.top, variableLeft + Percent(rect.right - variableLeft, 0.4), rect.bottom);
    const TRect handler = Rect(var.right + 1, rect.top, rect.right, rect.bottom);
    // The heading labels move with the columns on every draw, so they follow list resizing.
    GroupLabel->SetLeft(name.left);
    VariableLabel->SetLeft(var.left);
    EventLabel->SetLeft(handler.left);

    TCanvas& canvas = *grouplist->Canvas();
    canvas.FillRect(rect);
    canvas.TextRect(name, name.left + 2, rect.top + 1, group->Name());
    canvas.TextRect(var, var.left + 2, rect.top + 1, variable);
    canvas.TextRect(handler, handler.left + 2, rect.top + 1, event);
}
