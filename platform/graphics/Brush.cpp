// A brush description and the device brush made from it on demand.
#include "platform/graphics/Brush.h"

#include "platform/classes/PropertyBuilder.h"

// The property defaults match the field initialisers, so a new brush stores neither property.
KEM_CLASS_IMPL(TBrush)
{
    p.Integer("Color", &TBrush::Color, &TBrush::SetColor).Idents(ColorIdentTable()).Default(clWhite);
    p.Enum("Style", &TBrush::Style, &TBrush::SetStyle).Default(bsSolid);
}

TBrush::~TBrush() { ReleaseHandle(); }

void TBrush::Assign(const TPersistent* source)
{
    const auto* brush = dynamic_cast<const TBrush*>(source);
    if (!brush) {
        TGraphicsObject::Assign(source);
        return;
    }
    // An identical description returns without notifying, so no device brush is rebuilt.
    if (brush == this || (FColor == brush->FColor && FStyle == brush->FStyle))
        return;
    FColor = brush->FColor;
    FStyle = brush->FStyle;
    DescriptionChanged();
}

// Hatch styles map in enum order: bsHorizontal gives hatch 0 (HS_HORIZONTAL) and bsDiagCross gives
// 5 (HS_DIAGCROSS). lbHatch is left unset for solid and hollow brushes, where GDI ignores it.
LOGBRUSH TBrush::LogBrush() const
{
    LOGBRUSH log;
    log.lbColor = ColorToRGB(FColor);
    switch (FStyle) {
    case bsSolid: log.lbStyle = BS_SOLID; break;
    case bsClear: log.lbStyle = BS_HOLLOW; break;
    default:
        log.lbStyle = BS_HATCHED;
        log.lbHatch = ULONG_PTR(int(FStyle) - int(bsHorizontal));
        break;
    }
    return log;
}

HBRUSH TBrush::Handle()
{
    if (!FHandle) {
        const LOGBRUSH log = LogBrush();
        FHandle = CreateBrushIndirect(&log);
    }
    return FHandle;
}

// The handle is adopted and the description read back from it. A handle GetObjectW cannot describe
// as a LOGBRUSH is treated as null; a hatch beyond HS_DIAGCROSS or another style becomes bsSolid;
// the colour keeps its low 24 bits.
void TBrush::SetHandle(HBRUSH handle)
{
    if (handle == FHandle)
        return;
    LOGBRUSH log;
    if (handle && GetObjectW(handle, sizeof log, &log) != int(sizeof log))
        handle = nullptr;
    ReleaseHandle();
    if (handle) {
        FColor = TColor(log.lbColor & 0xFFFFFF);
        if (log.lbStyle == BS_HOLLOW)
            FStyle = bsClear;
        else if (log.lbStyle == BS_HATCHED && log.lbHatch <= ULONG_PTR(HS_DIAGCROSS))
            FStyle = TBrushStyle(int(bsHorizontal) + int(log.lbHatch));
        else
            FStyle = bsSolid;
        FHandle = handle;
    }
    Changed();
}

void TBrush::ReleaseHandle()
{
    if (FHandle)
        DeleteObject(FHandle);
    FHandle = nullptr;
}

void TBrush::DescriptionChanged()
{
    ReleaseHandle();
    Changed();
}

void TBrush::SetColor(TColor color)
{
    // An unchanged colour returns early only when the brush is not clear, so setting even the same
    // colour makes a clear brush solid.
    if (color == FColor && FStyle != bsClear)
        return;
    FColor = color;
    // Giving a clear brush a colour makes it paint.
    if (FStyle == bsClear)
        FStyle = bsSolid;
    DescriptionChanged();
}

void TBrush::SetStyle(TBrushStyle style)
{
    if (style == FStyle)
        return;
    FStyle = style;
    DescriptionChanged();
}
