// The rulers of the design surface.
#include "report/QorUtil.h"

#include "platform/app/Screen.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Pen.h"
#include "platform/rtl/Numbers.h"
#include "report/QorRep.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Where a tick of a step ends, measured from the ruler's far edge across extent
// pixels: the numbered tick runs across, the middle one half way, the others a quarter.
int TickEnd(int j, int ticks, int extent)
{
    // Tick lengths are measured from the far edge. For example, with ticks 8 and extent 20, j 0
    // runs from 20 to 0, the full width. j 4 ends at 10, half way. Every other j, including j
    // equal to ticks, ends at 15, a quarter of the way.
    if (j == 0)
        return 0;
    if (j == ticks / 2)
        return extent / 2;
    return extent - extent / 4;
}

int RoundToInt(double value) { return int(Round(value)); }

// The pen and font are set again on every paint, so the scale never draws with whatever the canvas
// held from the panel's own painting.
void PrepareScaleCanvas(TCanvas& canvas)
{
    canvas.Pen()->SetColor(clBlack);
    canvas.Pen()->SetStyle(psSolid);
    canvas.Pen()->SetWidth(1);
    canvas.Font()->SetName(QStringLiteral("Arial"));
    canvas.Font()->SetSize(7);
}

} // namespace

KEM_CLASS_IMPL(TQorRuler) {}

// The ruler owns its unit master through FUM. The resolution starts at the screen's, and a
// container overrides it through SetPixelsPerInch.
TQorRuler::TQorRuler(TComponent* owner)
    : TCustomPanel(owner),
      FUM(std::make_unique<TQorUnitMaster>()),
      FPixelsPerInch(Screen->PixelsPerInch())
{
    SetBevelInner(bvLowered);
    SetBevelOuter(bvRaised);
    SetBevelWidth(1);
    SetParentBackground(false);
}

// Ignoring the scaling factors leaves bounds, fonts and resolution untouched.
void TQorRuler::ChangeScale(int, int) {}

void TQorRuler::Paint()
{
    TCustomPanel::Paint();
    // One numbered mark per inch, per 10 millimetres or per centimetre.
    double step = FPixelsPerInch / FUM->InTo(1, FUnits);
    if (FUnits == unitMiliMeters)
        step *= 10;
    // A unit without a size or a resolution without pixels has no scale to draw.
    if (!std::isfinite(step) || step <= 0)
        return;
    // Each step is split into ticks equal parts: eighths of an inch, otherwise sixths.
    const int ticks = FUnits == unitInches ? 8 : 6;
    PrepareScaleCanvas(*Canvas());
    if (FVertical)
        PaintVerticalScale(step, ticks);
    else
        PaintHorizontalScale(step, ticks);
}

void TQorRuler::PaintHorizontalScale(double step, int ticks)
{
    TCanvas& canvas = *Canvas();
    // This counts the numbered marks that cover the width plus the scroll offset. For example, a
    // width of 500, StartPixels 0 and a step of 96 give round(5.2) = 5, and the loop draws marks 0
    // to 5.
    const int count = RoundToInt((Width() + std::abs(FStartPixels)) / step);
    for (int i = 0; i <= count; ++i) {
        const int number = FUnits == unitMiliMeters ? i * 10 : i;
        // Each number sits 3 pixels right of its tick and 2 pixels below the top.
        canvas.TextOut(RoundToInt(i * step + 3 + FStartPixels), 2, QString::number(number));
        for (int j = 0; j <= ticks; ++j) {
            // j runs up to ticks inclusive, so the last tick of one step falls on the first of the
            // next and is drawn twice.
            const int x = RoundToInt(i * step + FStartPixels + j * step / ticks);
            canvas.MoveTo(x, Height());
            canvas.LineTo(x, TickEnd(j, ticks, Height()));
        }
    }
}

void TQorRuler::PaintVerticalScale(double step, int ticks)
{
    TCanvas& canvas = *Canvas();
    // Unlike the horizontal scale, the offset is added here with its sign.
    const int count = RoundToInt((Height() + FStartPixels) / step);
    for (int i = 0; i <= count; ++i) {
        const int number = FUnits == unitMiliMeters ? i * 10 : i;
        canvas.TextOut(4, RoundToInt(i * step + 3 + FStartPixels), QString::number(number));
        for (int j = 0; j <= ticks; ++j) {
            const int y = RoundToInt(i * step + FStartPixels + j * step / ticks);
            canvas.MoveTo(Width(), y);
            // Ticks run leftwards from the right edge.
            canvas.LineTo(TickEnd(j, ticks, Width()), y);
        }
    }
}

// A vertical ruler takes pos as a row as given. A horizontal one shifts pos by StartPixels, so it
// lines up with the scrolled scale.
TRect TQorRuler::HairRect(int pos) const
{
    if (FVertical)
        return Rect(0, pos, Width(), pos + 1);
    return Rect(pos + FStartPixels, 0, pos + FStartPixels + 1, Height());
}

void TQorRuler::UpdateHair(int pos)
{
    if (pos != FCrossHairPosition) {
        // The old strip is only invalidated, so the next paint restores the scale beneath it.
        InvalidateRect(HairRect(FCrossHairPosition));
        FCrossHairPosition = pos;
    }
    // The position is recorded even while hidden, so the strip cleared later is the right one.
    if (!FShowCrossHair)
        return;
    TCanvas& canvas = *Canvas();
    canvas.Brush()->SetColor(clWhite);
    canvas.Brush()->SetStyle(bsSolid);
    // The strip is drawn straight onto the canvas outside Paint, so any repaint of that area
    // erases it.
    canvas.FillRect(HairRect(pos));
}

KEM_CLASS_IMPL(TQorRulerContainer) {}

TQorRulerContainer::TQorRulerContainer(TComponent* owner) : TCustomPanel(owner), FPixelsPerInch(Screen->PixelsPerInch())
{
    SetBevelInner(bvLowered);
    SetBevelOuter(bvRaised);
    SetBevelWidth(1);
}

void TQorRulerContainer::ChangeScale(int, int) {}

void TQorRulerContainer::Notification(TComponent* component, TOperation operation)
{
    TCustomPanel::Notification(component, operation);
    // Dropping a ruler that is being removed keeps Rulers and RulerAt from reaching a freed
    // pointer.
    if (operation == opRemove)
        FRulers.erase(std::remove(FRulers.begin(), FRulers.end(), component), FRulers.end());
}

void TQorRulerContainer::Invalidate()
{
    TCustomPanel::Invalidate();
    for (TQorRuler* ruler : FRulers)
        ruler->Invalidate();
}

void TQorRulerContainer::SetPixelsPerInchR(int value)
{
    FPixelsPerInch = value;
    // Existing rulers are updated here; rulers made later get the value in UpdateRulers.
    for (TQorRuler* ruler : FRulers)
        ruler->SetPixelsPerInch(value);
}

void TQorRulerContainer::SetUnits(TQorUnits value)
{
    FUnits = value;
    for (TQorRuler* ruler : FRulers)
        ruler->SetUnits(value);
}

TQorPage* TQorRulerContainer::GetPage() const
{
    // Only a TQorReport parent gives a page.
    auto* report = dynamic_cast<TQorReport*>(Parent());
    if (!report || !report->Pages() || report->Pages()->empty())
        return nullptr;
    return report->Pages()->front();
}

void TQorRulerContainer::UpdateRulers()
{
    TQorPage* page = GetPage();
    if (!page || !page->Bands())
        return;
    // The container keeps its own width and sits flush against the page's left edge.
    SetBounds(page->Left() - Width(), page->Top(), Width(), page->Height());
    const TQorList<TQorBand>& bands = *page->Bands();
    while (FRulers.size() < bands.size()) {
        auto* ruler = new TQorRuler(this);
        ruler->SetPixelsPerInch(FPixelsPerInch);
        ruler->SetUnits(FUnits);
        ruler->SetParent(this);
        FRulers.push_back(ruler);
    }
    // A surplus ruler leaves the list before it is freed, so the list never holds the freed
    // pointer.
    while (FRulers.size() > bands.size()) {
        TQorRuler* ruler = FRulers.back();
        FRulers.pop_back();
        ruler->SetParent(nullptr);
        Free(ruler);
    }
    // The bands lie inside the page's border.
    const int offset = page->BorderStyle() != bsNone ? 2 : 0;
    for (size_t i = 0; i < bands.size(); ++i) {
        TQorRuler* ruler = FRulers[i];
        const TQorBand* band = bands[i];
        ruler->SetVertical(true);
        const int top = band->Top() + offset;
        int height = band->Height();
        // Band tops are in container coordinates. A ruler that runs past the bottom is clipped.
        // For example, a container height of 300 with top 250 and band height 80 gives 300 - 1 -
        // 250 = 49.
        const bool inside = top >= 0 && top < Height();
        if (inside && top + height > Height())
            height = Height() - 1 - top;
        ruler->SetBounds(0, top, Width(), height);
        ruler->SetVisible(inside);
        ruler->Repaint();
    }
}

TQorRuler* TQorRulerContainer::RulerAt(int pos) const
{
    // Both ends are inclusive, so at a shared boundary the later ruler wins. For example, with A
    // at top 0, height 50, and B at top 50, pos 50 gives B.
    for (auto it = FRulers.rbegin(); it != FRulers.rend(); ++it)
        if ((*it)->Top() <= pos && pos <= (*it)->Top() + (*it)->Height())
            return *it;
    return nullptr;
}

void TQorRulerContainer::UpdateHair(int pos)
{
    // The previous ruler is looked up from the old position against the current layout.
    TQorRuler* previous = RulerAt(FCrossHairPosition);
    TQorRuler* current = RulerAt(pos);
    if (previous && previous != current) {
        previous->SetShowCrossHair(false);
        // With the hair hidden, -1 only invalidates the old strip.
        previous->UpdateHair(-1);
    }
    if (current) {
        current->SetShowCrossHair(true);
        // The position is converted to the ruler's own rows.
        current->UpdateHair(pos - current->Top());
    }
    FCrossHairPosition = pos;
}
