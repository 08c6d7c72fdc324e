// Labels: the memo label's layout over several lines.
#include "report/QorCtrl.h"

#include "output/KemMemoU.h"
#include "output/KemOut.h"
#include "platform/graphics/Font.h"
#include "platform/rtl/Encodings.h"
#include "platform/rtl/StringList.h"
#include "report/QorCtrl_p.h"
#include "report/QorRep.h"
#include "report/QorRep_p.h"
#include "report/QorVar.h"

#include <algorithm>

namespace {

// Replaces the stream's contents by UTF-16LE with the byte-order mark; an empty text
// writes nothing.
void WriteText(TMemoryStream& stream, const QString& text)
{
    // Clearing first means an empty text leaves the stream empty instead of holding the previous
    // text.
    stream.Clear();
    if (text.isEmpty())
        return;
    const QByteArray bom = EncodingPreamble(TEncoding::Unicode);
    stream.WriteBuffer(bom.constData(), bom.size());
    const QByteArray units = EncodeText(text, TEncoding::Unicode);
    stream.WriteBuffer(units.constData(), units.size());
}

// laLeft and any value not listed map to maLeft.
TKemMemoAlignment MemoAlignment(TQorHorizontalAlign align)
{
    switch (align) {
    case laCenter: return maCenter;
    case laRight: return maRight;
    case laLeft: break;
    }
    return maLeft;
}

} // namespace

// The page counts as at its top while its current Y position has not moved past LastPagePos.
bool QorAtPageTop(const TQorPage* page) { return page->YPos() <= page->LastPagePos(); }

// Copies the label's layout settings into the memo, then fills the memo's text from the first
// source that applies: an active variable, then Caption, then Lines, then DisplayText. It ends
// with the memo's own UpdateMemo to lay out the lines. PrintMemo and SpendMemo both call it first,
// so measuring and printing see the same lines.
void TQorTVLabel::UpdateMemo()
{
    TKemMemo& memo = *FKemMemo;
    TMemoryStream& stream = *memo.MemoStream();
    const TQorPage* page = Page();
    // Without a page the memo gets no text-driver compatibility.
    memo.SetTextDriverCompatibility(page && page->PageSetup()->TextDriverCompatibility());
    memo.SetPixelsPerInch(PixelsPerInch());
    memo.SetFont(Font());
    if (QorDesigning(this))
        memo.Font()->SetSize(QorDesignFontSize(memo.Font()->Size()));
    // The memo's width leaves the border margin free on both sides.
    memo.SetWidth(Width() - 2 * BorderMargin());
    memo.SetWrapText(WrapText());
    memo.SetWrapHeightPercent(FWrapHeightPercent);
    memo.SetSuppressBlankLines(FSuppressBlankLines);
    memo.SetSuppressWhiteSpace(FSuppressWhiteSpace);
    // Justification overrides the horizontal alignment.
    memo.SetMemoAlignment(FJustifyMemo ? maJustify : MemoAlignment(AlignHorizontal()));

    // The variable is initialised before its Active state is read.
    if (FVariable && !FVariable->Initialized())
        FVariable->Initialize();
    if (FVariable && FVariable->Active()) {
        // With an active variable, the sources are tried in this order. A database variable's
        // display text is used when UseDisplayText is set, then a TQorMemo value's saved lines. A
        // memo or blob variable's stream comes next, then the current data formatted as a stream.
        // Failing all of these, the stream is emptied.
        auto* dbVar = dynamic_cast<TQorDBVar*>(FVariable);
        if (dbVar && FUseDisplayText)
            WriteText(stream, dbVar->DisplayText());
        else if (auto* saved = QorCast<TQorMemo>(FVariable->DataNow()))
            // Shared, not copied; what the lines owe makes no line.
            memo.SetMemoBytes(saved->SavedLines(), saved->Utf8MarkOwed());
        else if (FVariable->DataType() == dtypeMemo || FVariable->DataType() == dtypeBlob)
            memo.SetMemoStream(FVariable->AsStream());
        else if (TQorData* data = FVariable->DataNow())
            memo.SetMemoStream(FDataFormat->FormatAsStream(*data));
        else
            stream.Clear();
    } else if (!Caption().isEmpty()) {
        WriteText(stream, Caption());
    } else if (FLines->Count() > 0) {
        WriteText(stream, FLines->Text());
    } else {
        WriteText(stream, DisplayText());
    }
    memo.UpdateMemo();
}

// Prints the next chunk of lines, beginning at FDataRow, and returns the height it used. FDataRow
// advances by the lines printed, so the next call continues where this one stopped.
int TQorTVLabel::PrintMemo(TKemCanvas* canvas, const TRect& rect, int space, bool pageTop)
{
    canvas->SetFontAngle(0);
    UpdateMemo();
    TKemMemo& memo = *FKemMemo;
    const int total = memo.MemoLines();
    // The number of memo lines not yet printed, never negative.
    const int left = std::max(0, total - FDataRow);
    // A line height of at least 1 keeps the divisions below defined.
    const int lineHeight = std::max(1, memo.LineHeight());
    const int margins = 2 * BorderMargin();
    int lines;
    int h;
    if (Stretch()) {
        // Example: space 100, margins 4 and line height 12 give (100 − 4) / 12 = 8 lines, later
        // capped by the lines left.
        lines = std::max(0, (space - margins) / lineHeight);
        // A line taller than the room prints alone: on the first chunk, and at the top of
        // a page, where no later page has more room.
        if (FirstTime() || pageTop)
            lines = std::max(lines, 1);
        lines = std::min(lines, left);
        h = lines * lineHeight + margins;
        // Printing ends once this chunk reaches the last line, or at once for an empty memo.
        if (total == 0 || FDataRow + lines >= total)
            SetEndPrint(true);
        // When no line fits but some remain, the label takes all the space given, so the rest
        // moves to the next page.
        if (lines == 0 && left > 0)
            h = space;
        // The first chunk is never shorter than the designed height.
        if (FirstTime())
            h = std::max(h, Height());
    } else {
        h = Height();
        // A fixed-height label prints as many lines as its height holds, at least one and no more
        // than are left, and ends in a single print.
        lines = std::min(std::max(1, (h - margins) / lineHeight), left);
        SetEndPrint(true);
    }
    // The background covers the used height less one pixel, at the label's full Width.
    InitPrint(canvas, Bounds(rect.left, rect.top, Width(), h - 1));
    if (lines > 0) {
        memo.SetRangeBegin(FDataRow);
        memo.SetRangeEnd(FDataRow + lines - 1);
        memo.Print(*canvas, rect.left + BorderMargin(), rect.top + BorderMargin());
    }
    // In the designer the border follows the whole rectangle given; when printing, it follows the
    // height actually used.
    PrintBorder(canvas, Painting() ? rect : Bounds(rect.left, rect.top, Width(), h));
    FDataRow += lines;
    return h;
}

// Returns the extent the next chunk would need without printing it. FDataRow moves only past
// suppressed blank lines.
int TQorTVLabel::SpendMemo(TQorPage* page, int space)
{
    UpdateMemo();
    const TKemMemo& memo = *FKemMemo;
    const int total = memo.MemoLines();
    // A continuation never starts with blank lines.
    if (FSuppressWhiteSpace && !FirstTime())
        while (FDataRow < total && memo.MemoStrings()->Strings(FDataRow).isEmpty())
            ++FDataRow;
    // A label that does not stretch always needs its designed extent.
    if (!Stretch())
        return Top() + Height();
    const int left = std::max(0, total - FDataRow);
    const int lineHeight = std::max(1, memo.LineHeight());
    const int margins = 2 * BorderMargin();
    if (FirstTime()) {
        const int avail = space - Top();
        // When the designed height does not fit below Top, the designed extent is returned even
        // though it exceeds space.
        if (avail < Height())
            return Top() + Height();
        // Measured with the line the first chunk always prints, so that a line that does
        // not fit below moves the band to the next page instead of running over its foot.
        const int lines = std::min(std::max(1, (avail - margins) / lineHeight), left);
        const int answer = Top() + lines * lineHeight + margins;
        // The designed extent wins when it is larger than the measured one and still within space.
        // Example: Top 10, Height 50 and two 12-pixel lines with margins 4 give answer 38; 60 is
        // larger and, with space 100, within it, so 60 is returned.
        return Top() + Height() > answer && Top() + Height() <= space ? Top() + Height() : answer;
    }
    // A continuation is measured from the page position, without Top. Example: space 50, margins 4
    // and line height 12 give 3 lines, so 3 × 12 + 4 + 1 = 41.
    int lines = std::max(0, (space - margins) / lineHeight);
    // At the top of a page one line is counted even if it does not fit, matching what PrintMemo
    // prints there.
    if (lines == 0 && QorAtPageTop(page))
        lines = 1;
    return std::min(lines, left) * lineHeight + margins + 1;
}
