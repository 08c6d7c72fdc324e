// A pen description and the device pen made from it on demand.
#pragma once

#include "platform/classes/TypInfo.h"
#include "platform/gdi/Gdi.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/GraphicsObject.h"

// Ordinals equal the device layer's pen styles (psClear is the null pen).
KEM_ENUM(TPenStyle, psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame, psUserStyle, psAlternate)
KEM_ENUM(TPenMode, pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot, pmMergeNotPen,
    pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor)

// The device mix mode (R2_...) of a pen mode.
int PenModeToRop2(TPenMode mode);

// A pen description and the device pen made from it on demand; Mode is applied by
// the canvas, not part of the device pen. A handle given to SetHandle is adopted, as
// with fonts.
class TPen : public TGraphicsObject {
    KEM_CLASS(TPen, TGraphicsObject)
public:
    TPen() = default;
    ~TPen() override;

    void Assign(const TPersistent* source) override;

    HPEN Handle();
    void SetHandle(HPEN handle);
    bool HandleAllocated() const { return FHandle != nullptr; }

    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    TPenMode Mode() const { return FMode; }
    void SetMode(TPenMode mode);
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle style);
    int Width() const { return FWidth; }
    void SetWidth(int width);

    LOGPEN LogPen() const;

private:
    void ReleaseHandle();
    void DescriptionChanged();

    HPEN FHandle = nullptr;
    TColor FColor = clBlack;
    TPenMode FMode = pmCopy;
    TPenStyle FStyle = psSolid;
    int FWidth = 1;
};
