// Labels: the shape.
#include "report/QorCtrl.h"

#include "output/KemOut.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/graphics/Pen.h"

#include <algorithm>

namespace {

// Registers TQorShape with the class registry during static initialisation.
[[maybe_unused]] const bool QorCtrlShapeClassRegistered = (RegisterClasses({&TQorShape::StaticClass()}), true);

} // namespace

KEM_CLASS_IMPL(TQorShape)
{
    p.Enum("ShapeType", &TQorShape::ShapeType, &TQorShape::SetShapeType).Default(sstRectangle);
    p.Object("Brush", &TQorShape::Brush, &TQorShape::SetBrush);
    p.Object("Pen", &TQorShape::Pen, &TQorShape::SetPen);
}

TQorShape::TQorShape(TComponent* owner) : TQorLabel(owner) {}

void TQorShape::SetShapeType(TQorShapeType value)
{
    if (value == FShapeType)
        return;
    FShapeType = value;
    Invalidate();
}

void TQorShape::PrintLabel(TKemCanvas* canvas, const TRect& rect, int)
{
    InitPrint(canvas, rect);
    // The shape's own brush and pen replace the ones InitPrint selected after filling the
    // background.
    canvas->SetBrush(Brush());
    canvas->SetPen(Pen());
    // The figure lies inside the pen's stroke; circles and squares are centred.
    const int thickness = Pen()->Width();
    // Example: Width 100, Height 60 and pen 4 give offsets 2, w 97, h 57 and m 57; a circle then
    // moves right by (97 − 57) / 2 = 20, to x offset 22.
    int xOffset = thickness / 2;
    int yOffset = thickness / 2;
    int w = Width() - thickness + 1;
    int h = Height() - thickness + 1;
    const int m = std::min(w, h);
    if (FShapeType == sstCircle || FShapeType == sstRoundSquare || FShapeType == sstSquare) {
        xOffset += (w - m) / 2;
        yOffset += (h - m) / 2;
        w = m;
        h = m;
    }
    const int x = rect.left + xOffset;
    const int y = rect.top + yOffset;
    // The designer's rectangle includes its right and bottom edges.
    const int edge = Painting() ? 1 : 0;
    switch (FShapeType) {
    case sstCircle:
    case sstEllipse: canvas->Ellipse(x, y, x + w, y + h); break;
    case sstRoundRect:
    // The corner radius is a quarter of the shorter side.
    case sstRoundSquare: canvas->RoundRect(x, y, x + w, y + h, m / 4, m / 4); break;
    // A rectangle fills the label's whole rectangle and ignores the pen offsets.
    case sstRectangle: canvas->Rectangle(rect.left, rect.top, rect.right - edge, rect.bottom - edge); break;
    case sstSquare: canvas->Rectangle(x, y, x + w - edge, y + h - edge); break;
    }
}
