// A pen description and the device pen made from it on demand.
#include "platform/graphics/Pen.h"

#include "platform/classes/PropertyBuilder.h"

// Registers the published properties; each default equals the field's initializer in the header,
// and Color is also read and written by its colour identifier names.
KEM_CLASS_IMPL(TPen)
{
    p.Integer("Color", &TPen::Color, &TPen::SetColor).Idents(ColorIdentTable()).Default(clBlack);
    p.Enum("Mode", &TPen::Mode, &TPen::SetMode).Default(pmCopy);
    p.Enum("Style", &TPen::Style, &TPen::SetStyle).Default(psSolid);
    p.Integer("Width", &TPen::Width, &TPen::SetWidth).Default(1);
}

// The table is indexed by the mode's ordinal, so its order must follow TPenMode: pmXor, ordinal
// 14, gives R2_XORPEN. An ordinal outside the enum gives R2_COPYPEN.
int PenModeToRop2(TPenMode mode)
{
    static const int modes[]
        = {R2_BLACK, R2_WHITE, R2_NOP, R2_NOT, R2_COPYPEN, R2_NOTCOPYPEN, R2_MERGEPENNOT, R2_MASKPENNOT, R2_MERGENOTPEN,
            R2_MASKNOTPEN, R2_MERGEPEN, R2_NOTMERGEPEN, R2_MASKPEN, R2_NOTMASKPEN, R2_XORPEN, R2_NOTXORPEN};
    return int(mode) >= 0 && int(mode) <= int(pmNotXor) ? modes[mode] : R2_COPYPEN;
}

TPen::~TPen() { ReleaseHandle(); }

void TPen::Assign(const TPersistent* source)
{
    const auto* pen = dynamic_cast<const TPen*>(source);
    if (!pen) {
        TGraphicsObject::Assign(source);
        return;
    }
    // The same object, or an equal description, returns early: the device pen is kept and no
    // change is reported.
    if (pen == this || (FColor == pen->FColor && FMode == pen->FMode && FStyle == pen->FStyle && FWidth == pen->FWidth))
        return;
    FColor = pen->FColor;
    FMode = pen->FMode;
    FStyle = pen->FStyle;
    FWidth = pen->FWidth;
    // Drops the device pen so that the next Handle() builds one from the copied description.
    DescriptionChanged();
}

LOGPEN TPen::LogPen() const
{
    LOGPEN log;
    // The user-defined and alternate styles need a style array; they draw solid.
    log.lopnStyle = FStyle <= psInsideFrame ? UINT(FStyle) : PS_SOLID;
    log.lopnWidth.x = FWidth;
    log.lopnColor = ColorToRGB(FColor);
    return log;
}

HPEN TPen::Handle()
{
    // The pen is made on the first call and cached until the description changes; if creation
    // fails, the null result is not cached and the next call tries again.
    if (!FHandle) {
        const LOGPEN log = LogPen();
        FHandle = CreatePenIndirect(&log);
    }
    return FHandle;
}

void TPen::SetHandle(HPEN handle)
{
    if (handle == FHandle)
        return;
    LOGPEN log;
    // A handle that does not yield a full LOGPEN is treated as null: the old pen is released and
    // the description stays as it was.
    if (handle && GetObjectW(handle, sizeof log, &log) != int(sizeof log))
        handle = nullptr;
    ReleaseHandle();
    if (handle) {
        // Only the low 24 bits are kept as the colour.
        FColor = TColor(log.lopnColor & 0xFFFFFF);
        FWidth = log.lopnWidth.x;
        const UINT style = log.lopnStyle & PS_STYLE_MASK;
        // Style ordinals match the device styles up to PS_INSIDEFRAME; any other style becomes
        // psSolid.
        FStyle = style <= PS_INSIDEFRAME ? TPenStyle(style) : psSolid;
        // The handle is adopted, so ReleaseHandle and the destructor delete it; Mode is left
        // untouched.
        FHandle = handle;
    }
    Changed();
}

void TPen::ReleaseHandle()
{
    if (FHandle)
        DeleteObject(FHandle);
    FHandle = nullptr;
}

void TPen::DescriptionChanged()
{
    // The old pen is released before listeners are told, so a listener calling Handle() gets a pen
    // built from the new description.
    ReleaseHandle();
    Changed();
}

void TPen::SetColor(TColor color)
{
    if (color != FColor) {
        FColor = color;
        DescriptionChanged();
    }
}

void TPen::SetMode(TPenMode mode)
{
    if (mode != FMode) {
        FMode = mode;
        // Mode is applied by the canvas and is not part of the device pen, so the handle is kept.
        Changed();
    }
}

void TPen::SetStyle(TPenStyle style)
{
    if (style != FStyle) {
        FStyle = style;
        DescriptionChanged();
    }
}

void TPen::SetWidth(int width)
{
    // A negative width is ignored without any notice.
    if (width >= 0 && width != FWidth) {
        FWidth = width;
        DescriptionChanged();
    }
}
