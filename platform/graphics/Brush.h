// A brush description and the device brush made from it on demand.
#pragma once

#include "platform/classes/TypInfo.h"
#include "platform/gdi/Gdi.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/GraphicsObject.h"

KEM_ENUM(TBrushStyle, bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross)

// A brush description and the device brush made from it on demand. A handle given to
// SetHandle is adopted, as with fonts.
class TBrush : public TGraphicsObject {
    KEM_CLASS(TBrush, TGraphicsObject)
public:
    TBrush() = default;
    ~TBrush() override;

    void Assign(const TPersistent* source) override;

    HBRUSH Handle();
    void SetHandle(HBRUSH handle);
    bool HandleAllocated() const { return FHandle != nullptr; }

    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle style);

    LOGBRUSH LogBrush() const;

private:
    void ReleaseHandle();
    void DescriptionChanged();

    HBRUSH FHandle = nullptr;
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
};
