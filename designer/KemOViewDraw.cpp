/*
 * Draws the band-tree row of the band at Spot for the overview report, using the tree helpers
 * shared with the band manager for its colour, connector lines and indentation.
 */
#include "designer/KemOView.h"

#include "designer/PAGEMAN.h"
#include "output/KemOut.h"
#include "report/QorRep.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Pen.h"

#include <vector>

void TKemOverview::DrawBand(TObject* canvasObject, const TRect& rect)
{
    // Nothing is drawn on a canvas that is not a TKemCanvas, or when Spot is past the end of GP's
    // bands.
    auto* canvas = dynamic_cast<TKemCanvas*>(canvasObject);
    const TQorBand* band = BandAt(Spot);
    if (!canvas || !band)
        return;
    // The bands are copied into a vector because the segment helper takes its rows that way; Spot
    // indexes the same order that BandAt uses.
    const std::vector<TQorBand*> rows(GP->Bands()->begin(), GP->Bands()->end());
    TFont* font = canvas->Font();
    font->SetColor(QorBandRowColour(GP, band));
    font->SetSize(12);
    font->SetStyle({fsBold, fsItalic});
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetColor(clBlack);
    // The rect's own height is passed as the item height, so each row counts as exactly one item
    // tall.
    for (const TQorTreeSegment& line : QorBandTreeSegments(GP, rows, Spot, rect, rect.bottom - rect.top)) {
        canvas->MoveTo(line.X1, line.Y1);
        canvas->LineTo(line.X2, line.Y2);
    }
    // Each tree level indents by 10; for example, depth 2 in a rect starting at 5 puts the text
    // box at 25 and the text at 27.
    const int textLeft = rect.left + 10 * QorBandDepth(GP, band);
    canvas->SetTextAlign(TA_LEFT | TA_TOP);
    canvas->TextRect(Rect(textLeft, rect.top, rect.right, rect.bottom), textLeft + 2, rect.top + 1, band->BandName());
}
