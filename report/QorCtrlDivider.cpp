// Labels: the vertical divider.
#include "report/QorCtrl.h"

#include "output/KemOut.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Pen.h"
#include "report/QorRep.h"
#include "report/QorRep_p.h"

namespace {

[[maybe_unused]] const bool QorCtrlDividerClassRegistered
    = (RegisterClasses({&TQorVerticalDivider::StaticClass()}), true);

} // namespace

KEM_CLASS_IMPL(TQorVerticalDivider)
{
    p.Integer("DividerWidth", &TQorVerticalDivider::DividerWidth, &TQorVerticalDivider::SetDividerWidth).Default(1);
    p.Integer("DividerColor", &TQorVerticalDivider::DividerColor, &TQorVerticalDivider::SetDividerColor)
        .Idents(ColorIdentTable())
        .Default(clBlack);
    p.Boolean("ParentColor", &TQorVerticalDivider::ParentColor, &TQorVerticalDivider::SetParentColor).Default(true);
}

// The arguments are ignored by SetBounds below; the call only forces the divider's fixed geometry
// from the start.
TQorVerticalDivider::TQorVerticalDivider(TComponent* owner) : TQorLabel(owner)
{
    SetParentColor(true);
    SetBounds(Left(), Top(), Width(), Height());
}

void TQorVerticalDivider::SetDividerWidth(int value)
{
    // The label is one pixel wider than the rule. A width of 0 gives a label 1 wide, and
    // PrintLabel then draws a pen line instead of a filled bar.
    QorCheckExtent("DividerWidth", value);
    FDividerWidth = value;
    SetWidth(value + 1);
}

void TQorVerticalDivider::SetDividerColor(TColor value)
{
    if (value == FDividerColor)
        return;
    FDividerColor = value;
    Invalidate();
}

// Top, width and height from the caller are ignored: the top is fixed at 1 and the height follows
// the band, so a band 50 high with DividerWidth 2 gives bounds (left, 1, 3, 49). Without a band, a
// 2 by 1000 placeholder is used.
void TQorVerticalDivider::SetBounds(int left, int, int, int)
{
    if (TQorBand* band = Band()) {
        TQorLabel::SetBounds(left, 1, FDividerWidth + 1, band->Height() - 1);
        return;
    }
    TQorLabel::SetBounds(left, 1, 2, 1000);
    Invalidate();
}

// Geometry is re-applied after reparenting because the band, and so the height, may have changed.
void TQorVerticalDivider::SetParent(TWinControl* parent)
{
    TQorLabel::SetParent(parent);
    SetBounds(Left(), Top(), Width(), Height());
}

int TQorVerticalDivider::PrintHeight(TQorPage* page, int, int taking)
{
    // Every chunk of the band gets its rule, also after the first one has ended the
    // divider.
    SetEndPrint(false);
    // Passes taking as the space and returns 0, so the divider never claims vertical room of its
    // own.
    TQorLabel::PrintHeight(page, taking, taking);
    SetEndPrint(true);
    return 0;
}

// For spending, the divider reports only its own height.
int TQorVerticalDivider::SpendHeight(TQorPage*, int) { return Height(); }

void TQorVerticalDivider::PrintLabel(TKemCanvas* canvas, const TRect& rect, int space)
{
    // The divider's top is 1: the rule starts at the band's top.
    const int top = rect.top - 1;
    // A positive width fills a bar DividerWidth wide and space high, using the divider colour.
    if (FDividerWidth > 0) {
        canvas->Brush()->SetColor(FDividerColor);
        canvas->Brush()->SetStyle(bsSolid);
        canvas->FillRect(Bounds(rect.left, top, FDividerWidth, space));
        return;
    }
    // With width 0, a zero-width pen draws a single vertical line from the band's top down through
    // the space.
    TPen* pen = canvas->Pen();
    pen->SetStyle(psSolid);
    pen->SetWidth(0);
    pen->SetColor(FDividerColor);
    canvas->MoveTo(rect.left, top);
    canvas->LineTo(rect.left, rect.top + space);
}
