// The report model: printing a band and its labels.
#include "report/QorRep.h"

#include "output/KemOut.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Pen.h"
#include "report/QorRep_p.h"

#include <QScopeGuard>

#include <algorithm>

namespace {

// The width of a band's strip: from the print position to the right edge of the
// printable area, less one.
int StripWidth(TQorPage* page) { return page->PageWidth() - (page->XPos() - page->LeftMarginPixels()) - 1; }

} // namespace

// A copy, so that label calls which change FLabels cannot invalidate the loop; it is empty when
// the band has no list.
std::vector<TQorLabel*> TQorBand::LabelSnapshot() const { return FLabels ? *FLabels : std::vector<TQorLabel*>{}; }

// Each label is checked against the live FLabels just before its call, so a label removed from the
// band since the snapshot was taken is skipped.
void TQorBand::ForEachLabel(const std::vector<TQorLabel*>& labels, const std::function<void(TQorLabel*)>& f) const
{
    for (TQorLabel* label : labels)
        if (QorListHas(FLabels, label))
            f(label);
}

bool TQorBand::AllLabelsEnded() const
{
    // A band with no list, or with an empty one, counts as ended.
    return !FLabels || std::all_of(FLabels->begin(), FLabels->end(), [](const TQorLabel* l) { return l->EndPrint(); });
}

bool TQorBand::DoOnPrintWhen() { return QorAskPrintWhen(FOnPrintWhen, this); }

bool TQorBand::GetPrintOk()
{
    // A band prints when it is visible and is either not continued or set to repeat on a new page.
    // OnPrintWhen is asked only when these pass, and its answer then decides.
    const bool result = FVisible && (!FContinued || FNewPageRepeat);
    if (result && FOnPrintWhen)
        return DoOnPrintWhen();
    return result;
}

int TQorBand::GetPrintHeight() { return GetPrintOk() ? Height() : 0; }

void TQorBand::BeforePrint() { QorFirePrintEvent(FOnBeforePrint, this); }

void TQorBand::AfterPrint() { QorFirePrintEvent(FOnAfterPrint, this); }

// A band that will not print is marked ended at once, so callers treat it as done. Otherwise the
// labels are restarted and the next PrintHeight is a first pass.
void TQorBand::StartPrint()
{
    if (!GetPrintOk()) {
        FEndPrint = true;
        return;
    }
    BeforePrint();
    FBandState.Include(bsPrinting);
    ForEachLabel(LabelSnapshot(), [](TQorLabel* label) { label->StartPrint(); });
    FEndPrint = false;
    FFirstPass = true;
}

void TQorBand::FinishedPrint() { FBandState.Exclude(bsPrinting); }

// Returns the tallest need among labels that have not ended; it is 0 when all have ended or there
// are none.
int TQorBand::LabelsSpendHeight(TQorPage* page, int space)
{
    int height = 0;
    ForEachLabel(LabelSnapshot(), [&](TQorLabel* label) {
        if (!label->EndPrint())
            height = std::max(height, label->SpendHeight(page, space));
    });
    return height;
}

int TQorBand::SpendHeight(TQorPage* page, int space)
{
    if (!GetPrintOk())
        return 0;
    // A fixed band needs its whole height or nothing: with a height of 30, space 25 gives 0 and
    // space 30 gives 30.
    if (!FStretch)
        return space >= Height() ? Height() : 0;
    const bool atTop = page->LastPagePos() == page->YPos();
    // Space -1 means no limit. At the top of a page the labels are measured even when space is
    // short, so a band taller than the page is not deferred forever.
    if (space < Height() && space != -1 && !atTop)
        return 0;
    return LabelsSpendHeight(page, space);
}

void TQorBand::DrawBackground(TQorPage* page, const TRect& shadeRect, int height)
{
    TKemCanvas* canvas = QorPrintCanvas(page, this);
    if (FShade != spNone) {
        canvas->SetFont(Font());
        TBrush* brush = canvas->Brush();
        // Shading is painted on white, and the brush is cleared after it. The fill below is drawn
        // only for a band colour other than white.
        brush->SetColor(clWhite);
        brush->SetStyle(bsSolid);
        canvas->ShadeRect(shadeRect, FShade);
        brush->SetStyle(bsClear);
    }
    FPen->SetWidth(1);
    FPen->SetColor(clBlack);
    canvas->SetPen(FPen.get());
    FBrush->SetColor(Color());
    canvas->SetBrush(FBrush.get());
    if (Color() != clWhite)
        page->FillRect(Bounds(0, 1, StripWidth(page), height));
}

void TQorBand::Print(TQorPage* page)
{
    if (!GetPrintOk())
        return;
    BeforePrint();
    FBandState.Include(bsPrinting);
    if (page->PrintOk()) {
        // The border rectangle spans from the print position to the strip's right edge. Background
        // shading is inset one pixel inside it. The events still fire when the page is not
        // printing; only the drawing is skipped.
        const TRect r = Bounds(page->XPos(), page->YPos(), StripWidth(page), Height());
        DrawBackground(page, Rect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1), Height());
        QorDrawBorder(page->Canvas(), r, FBorderType, false);
        ForEachLabel(LabelSnapshot(), [&](TQorLabel* label) { label->Print(page, Height()); });
    }
    FBandState.Exclude(bsPrinting);
    AfterPrint();
}

int TQorBand::PrintHeight(TQorPage* page, int space)
{
    if (!GetPrintOk()) {
        FEndPrint = true;
        return 0;
    }
    const bool atTop = page->LastPagePos() == page->YPos();
    // h starts as the whole space, so a band that is not printed now reports the rest of the page
    // as used.
    int h = space;
    // Less room than the band's height below other bands: the band takes the rest of
    // the page and the next height test breaks it. Nothing of the band is printed, so
    // its first chunk, with the designed height at least, is still to come.
    if (space >= Height() || atTop) {
        h = LabelsSpendHeight(page, space);
        if (h > 0 && page->PrintOk()) {
            // The first chunk is padded to the designed height: labels needing 12 in a band of 30
            // give 30.
            if (FFirstPass && Height() > h)
                h = Height();
            DrawBackground(page, Bounds(page->XPos() + 1, page->YPos() + 1, page->PageWidth() - 2, h - 2), h);
            QorDrawBorder(
                page->Canvas(), Bounds(page->XPos(), page->YPos(), page->PageWidth() - 1, h), FBorderType, false);
        }
        {
            // While the labels print, output goes nowhere when the page is not printing. The guard
            // restores the destination even if a label throws.
            PushDest();
            auto restore = qScopeGuard([this] { PopDest(); });
            ForEachLabel(
                LabelSnapshot(), [&](TQorLabel* label) { h = std::max(h, label->PrintHeight(page, space, h)); });
        }
        if (AllLabelsEnded())
            FEndPrint = true;
        if (FFirstPass && Height() > h)
            h = Height();
        // Later chunks of the band take only the height their labels need.
        FFirstPass = false;
    }
    // AfterPrint fires once, on the call where the band ends.
    if (FEndPrint)
        AfterPrint();
    return h;
}

void TQorBand::PushDest()
{
    TKemOutput* output = FPage ? FPage->PrintTo() : nullptr;
    if (!output)
        return;
    // A single slot holds the destination, so a second push before the pop would overwrite the
    // first saved value.
    FSaveOutputDest = output->Destination();
    if (!FPage->PrintOk())
        output->SetDestination(kdNoWhere);
}

void TQorBand::PopDest()
{
    if (TKemOutput* output = FPage ? FPage->PrintTo() : nullptr)
        output->SetDestination(FSaveOutputDest);
}
