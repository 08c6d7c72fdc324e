// Labels: the custom-drawn label.
#include "report/QorCtrl.h"

#include "output/KemOut.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/PropertyBuilder.h"

namespace {

[[maybe_unused]] const bool QorCtrlCustomClassRegistered = (RegisterClasses({&TQorCustomLabel::StaticClass()}), true);

} // namespace

KEM_CLASS_IMPL(TQorCustomLabel)
{
    p.Event("OnDraw", &TQorCustomLabel::OnDraw, &TQorCustomLabel::SetOnDraw);
    p.Boolean("Transparent", &TQorCustomLabel::Transparent, &TQorCustomLabel::SetTransparent).Default(true);
    p.Enum("BorderType", &TQorCustomLabel::BorderType, &TQorCustomLabel::SetBorderType).Default(btNone);
    p.Enum("Shade", &TQorCustomLabel::Shade, &TQorCustomLabel::SetShade).Default(spNone);
}

TQorCustomLabel::TQorCustomLabel(TComponent* owner) : TQorLabel(owner) {}

// Drawing is delegated entirely to the OnDraw handler, which gets the label, the canvas and the
// target rectangle, but not the space.
void TQorCustomLabel::DrawLabel(TKemCanvas* canvas, const TRect& rect, int) { FOnDraw(this, canvas, rect); }

// The border is printed after the handler has drawn, so the handler cannot paint over it.
void TQorCustomLabel::PrintLabel(TKemCanvas* canvas, const TRect& rect, int space)
{
    InitPrint(canvas, rect);
    DrawLabel(canvas, rect, space);
    PrintBorder(canvas, rect);
}
