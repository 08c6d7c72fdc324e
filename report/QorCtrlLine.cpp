// Labels: the line.
#include "report/QorCtrl.h"

#include "output/KemOut.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Pen.h"

namespace {

// Registers TQorLine with the class registry during static initialisation; the comma expression
// yields true so that the registration can initialise a constant.
[[maybe_unused]] const bool QorCtrlLineClassRegistered = (RegisterClasses({&TQorLine::StaticClass()}), true);

} // namespace

KEM_CLASS_IMPL(TQorLine)
{
    p.Enum("LineType", &TQorLine::LineType, &TQorLine::SetLineType).Default(ltHorizontal);
    p.Object("Pen", &TQorLine::Pen, &TQorLine::SetPen);
    p.Enum("AlignVertical", &TQorLine::AlignVertical, &TQorLine::SetAlignVertical).Default(laBottom);
    p.Enum("AlignHorizontal", &TQorLine::AlignHorizontal, &TQorLine::SetAlignHorizontal).Default(laLeft);
    p.Boolean("Transparent", &TQorLine::Transparent, &TQorLine::SetTransparent).Default(true);
}

TQorLine::TQorLine(TComponent* owner) : TQorLabel(owner) {}

void TQorLine::SetLineType(TQorLineType value)
{
    // An unchanged value returns early, so no repaint is requested.
    if (value == FLineType)
        return;
    FLineType = value;
    Invalidate();
}

void TQorLine::PrintLabel(TKemCanvas* canvas, const TRect& rect, int)
{
    InitPrint(canvas, rect);
    canvas->SetPen(Pen());
    canvas->SetBrush(Brush());
    const int thickness = Pen()->Width();
    // Straight lines are bars in the pen's colour, so that they keep their width exactly.
    auto bar = [&](const TRect& r) {
        // A pen width of zero or less draws no straight line, while the diagonal cases below still
        // stroke with the pen.
        if (thickness <= 0)
            return;
        canvas->Brush()->SetColor(Pen()->Color());
        canvas->Brush()->SetStyle(bsSolid);
        canvas->FillRect(r);
    };
    switch (FLineType) {
    case ltHorizontal: {
        // The default puts the bar's top edge thickness pixels above rect.bottom; this covers
        // bottom and any other vertical alignment. Top puts it at rect.top, and middle or
        // centre-vertical puts it half the label's Height below the top. Example: top 10, bottom
        // 40, thickness 2 gives y 38 for bottom.
        int y = rect.bottom - thickness;
        if (AlignVertical() == laTop)
            y = rect.top;
        else if (AlignVertical() == laMiddle || AlignVertical() == laCenterVert)
            y = rect.top + Height() / 2;
        // The width counts rect.right itself, so left 0 and right 99 give a 100-pixel bar.
        bar(Bounds(rect.left, y, rect.right - rect.left + 1, thickness));
        break;
    }
    case ltVertical: {
        // The default puts the bar thickness pixels left of rect.right; this covers laRight and
        // any other value. laLeft puts it at rect.left, and laCenter at half the label's Width.
        int x = rect.right - thickness;
        if (AlignHorizontal() == laLeft)
            x = rect.left;
        else if (AlignHorizontal() == laCenter)
            x = rect.left + Width() / 2;
        bar(Bounds(x, rect.top, thickness, rect.bottom - rect.top + 1));
        break;
    }
    // Diagonals are stroked with the pen instead of filled as bars: left runs from top-left to
    // bottom-right, right from top-right to bottom-left.
    case ltDiagonalLeft:
        canvas->MoveTo(rect.left, rect.top);
        canvas->LineTo(rect.right, rect.bottom);
        break;
    case ltDiagonalRight:
        canvas->MoveTo(rect.right, rect.top);
        canvas->LineTo(rect.left, rect.bottom);
        break;
    }
    // The border is drawn after the line, so it lies on top of it.
    PrintBorder(canvas, rect);
}
