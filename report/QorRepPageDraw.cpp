// The report model: the page's measures and design surface.
#include "report/QorRep.h"

#include "output/KemOut.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Numbers.h"
#include "report/QorRep_p.h"

namespace {

// Converts value from the units the setup is kept in to inches, so that the page measures below
// only need one more factor, pixels per inch, to become pixels.
double Inches(const TQorPageSetup* setup, double value)
{
    return TQorUnitMaster::UnitToUnit(value, setup->Units(), unitInches);
}

} // namespace

int TQorPage::PageWidth() const
{
    // The width in inches times pixels per inch, rounded; for example a print width of 8 inches at
    // 96 pixels per inch gives 768.
    return int(Round(Inches(FPageSetup.get(), FPageSetup->PrintWidth()) * PixelsPerInch()));
}

int TQorPage::PageHeight() const
{
    return int(Round(Inches(FPageSetup.get(), FPageSetup->PrintHeight()) * PixelsPerInch()));
}

int TQorPage::LeftMarginPixels() const
{
    return int(Round(Inches(FPageSetup.get(), FPageSetup->LeftMargin()) * PixelsPerInch()));
}

int TQorPage::TopMarginPixels() const
{
    return int(Round(Inches(FPageSetup.get(), FPageSetup->TopMargin()) * PixelsPerInch()));
}

// A page before RangeStart is skipped, a page up to RangeEnd prints, and a RangeEnd of 0 puts no
// upper limit on the range. A page past RangeEnd also sets FAbortPrinting so that the run stops.
// With a range of 3 to 5, page 2 gives false, page 4 gives true, and page 6 gives false and
// aborts.
bool TQorPage::GetPrintOk()
{
    if (FPageSetup->RangeStart() > FPgNum)
        return false;
    if (FPageSetup->RangeEnd() >= FPgNum || FPageSetup->RangeEnd() == 0)
        return true;
    FAbortPrinting = true;
    return false;
}

// The later drawing calls add their offsets to this origin, which is measured from the corner
// inside the left and top margins.
void TQorPage::Position(int x, int y)
{
    FxPos = LeftMarginPixels() + x;
    FyPos = TopMarginPixels() + y;
}

void TQorPage::MoveTo(int x, int y)
{
    // Draws nothing when there is no canvas or when PrintOk says no.
    if (TKemCanvas* canvas = GetCanvas(); canvas && PrintOk())
        canvas->MoveTo(FxPos + x, FyPos + y);
}

void TQorPage::LineTo(int x, int y)
{
    if (TKemCanvas* canvas = GetCanvas(); canvas && PrintOk())
        canvas->LineTo(FxPos + x, FyPos + y);
}

void TQorPage::FillRect(const TRect& rect)
{
    if (TKemCanvas* canvas = GetCanvas(); canvas && PrintOk())
        canvas->FillRect(Rect(FxPos + rect.left, FyPos + rect.top, FxPos + rect.right, FyPos + rect.bottom));
}

// A page without a canvas raises EInvalidOperation, and the message names the printer component.
TKemCanvas* QorPrintCanvas(TQorPage* page, const TComponent* printer)
{
    if (TKemCanvas* canvas = page->Canvas())
        return canvas;
    throw EInvalidOperation(QStringLiteral("%1 cannot print: the page has no output job").arg(printer->Name()));
}
