// Lines, shapes and regions drawn on a device context.
#include "platform/gdi/GdiContext_p.h"

#include <QPainterPath>
#include <cmath>

namespace {

// Keeps only the line style, dropping the end cap, join and other bits held in lopnStyle.
UINT PenStyle(const TGdiPen& pen) { return pen.Log.lopnStyle & PS_STYLE_MASK; }

// Formats points for the recording log, e.g. (1,2) and (3,4) give [1,2;3,4].
QString Points(const POINT* points, int count)
{
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts << QStringLiteral("%1,%2").arg(points[i].x).arg(points[i].y);
    return QLatin1Char('[') + parts.join(QLatin1Char(';')) + QLatin1Char(']');
}

// The pen as GDI draws it: styles other than solid apply to one-pixel pens only, a
// one-pixel pen is cosmetic and leaves out the last pixel of a line.
QPen MakePen(const TGdiDC& dc, const TGdiPen& pen, QColor color)
{
    int width = GdiPenDeviceWidth(dc, pen);
    // A one-pixel pen becomes Qt's cosmetic width 0, so it stays one pixel wide under any painter
    // transform.
    QPen result(color, width == 1 ? 0 : width);
    UINT style = PenStyle(pen);
    if (width == 1) {
        // The dash lengths count in pixels for this cosmetic pen: a dash pen draws 18 pixels and
        // skips 6.
        switch (style) {
        case PS_DASH: result.setDashPattern({18, 6}); break;
        case PS_DOT: result.setDashPattern({3, 3}); break;
        case PS_DASHDOT: result.setDashPattern({9, 6, 3, 6}); break;
        case PS_DASHDOTDOT: result.setDashPattern({9, 3, 3, 3, 3, 3}); break;
        case PS_ALTERNATE: result.setDashPattern({1, 1}); break;
        default: break;
        }
        result.setCapStyle(Qt::FlatCap);
        result.setJoinStyle(Qt::MiterJoin);
        return result;
    }
    // Pens wider than one pixel take end cap and join from lopnStyle, rounding both when no flag
    // matches.
    switch (pen.Log.lopnStyle & PS_ENDCAP_MASK) {
    case PS_ENDCAP_SQUARE: result.setCapStyle(Qt::SquareCap); break;
    case PS_ENDCAP_FLAT: result.setCapStyle(Qt::FlatCap); break;
    default: result.setCapStyle(Qt::RoundCap); break;
    }
    switch (pen.Log.lopnStyle & PS_JOIN_MASK) {
    case PS_JOIN_BEVEL: result.setJoinStyle(Qt::BevelJoin); break;
    case PS_JOIN_MITER: result.setJoinStyle(Qt::MiterJoin); break;
    default: result.setJoinStyle(Qt::RoundJoin); break;
    }
    return result;
}

// True only for one-pixel pens with a style from PS_DASH to PS_DASHDOTDOT; Stroke paints the gaps
// of these in the background colour when the mode is OPAQUE.
bool Dashed(const TGdiDC& dc, const TGdiPen& pen)
{
    UINT style = PenStyle(pen);
    return GdiPenDeviceWidth(dc, pen) == 1 && style >= PS_DASH && style <= PS_DASHDOTDOT;
}

// One drawing call with the context's pen, brush and mix mode.
class TShape {
public:
    explicit TShape(TGdiDC& dc) : FDC(dc), FScope(dc) {}

    bool Active() const { return FScope.Active(); }
    QPainter& Painter() { return FScope.Painter(); }
    bool HasPen() const { return PenStyle(*FDC.State.Pen) != PS_NULL; }
    int PenWidth() const { return GdiPenDeviceWidth(FDC, *FDC.State.Pen); }
    // The width a figure's outline takes: 0 without a pen.
    int OutlineWidth() const { return HasPen() ? PenWidth() : 0; }
    bool InsideFrame() const { return PenStyle(*FDC.State.Pen) == PS_INSIDEFRAME; }

    // Draws nothing with a null pen or when GdiApplyMix refuses the mix, which may also change the
    // colour. The brush is cleared so the path is only outlined.
    void Stroke(const QPainterPath& path)
    {
        if (!HasPen())
            return;
        QPainter& p = Painter();
        QColor color = GdiColor(FDC.State.Pen->Log.lopnColor);
        if (!GdiApplyMix(FDC, p, FScope.HasImage(), color))
            return;
        FScope.SetBrush(Qt::NoBrush);
        // Paths run through pixel centres; the aliased one-pixel rasteriser covers the
        // pixel below and right of a point, so its path moves back a little.
        const QPainterPath drawn = PenWidth() == 1 ? path.translated(-0.25, -0.25) : path;
        // With an opaque background the whole line is first drawn in BkColor and the dashes over
        // it, so the gaps show BkColor.
        if (Dashed(FDC, *FDC.State.Pen) && FDC.State.BkMode == OPAQUE) {
            QPen back(GdiColor(FDC.State.BkColor), 0);
            back.setCapStyle(Qt::FlatCap);
            FScope.SetPen(back);
            p.drawPath(drawn);
        }
        FScope.SetPen(MakePen(FDC, *FDC.State.Pen, color));
        p.drawPath(drawn);
    }

    // A solid brush, or the R2_BLACK and R2_WHITE mixes, is drawn as the plain colour GdiApplyMix
    // returned, so those mixes ignore a hatch or pattern. The fill rule follows PolyFillMode.
    void Fill(const QPainterPath& path)
    {
        QBrush brush = Brush();
        if (brush.style() == Qt::NoBrush)
            return;
        QColor color = brush.color();
        if (!GdiApplyMix(FDC, Painter(), FScope.HasImage(), color))
            return;
        if (brush.style() == Qt::SolidPattern || FDC.State.Rop2 == R2_BLACK || FDC.State.Rop2 == R2_WHITE)
            brush = QBrush(color);
        QPainterPath filled = path;
        filled.setFillRule(FDC.State.PolyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
        FScope.Fill(filled, brush);
    }

    // Fills with the pen colour when usePen is set, as for the bands of a rectangle's border, or
    // else with the brush. An empty rectangle does nothing.
    void FillRect(const QRect& rect, bool usePen)
    {
        if (rect.isEmpty())
            return;
        QColor color = usePen ? GdiColor(FDC.State.Pen->Log.lopnColor) : QColor();
        QBrush brush = usePen ? QBrush(color) : Brush();
        if (!usePen)
            color = brush.color();
        if (brush.style() != Qt::NoBrush && GdiApplyMix(FDC, Painter(), FScope.HasImage(), color)) {
            if (usePen || brush.style() == Qt::SolidPattern || FDC.State.Rop2 == R2_BLACK || FDC.State.Rop2 == R2_WHITE)
                brush = QBrush(color);
            FScope.Fill(rect, brush);
        }
    }

private:
    QBrush Brush() const { return GdiRealizeBrush(FDC, *FDC.State.Brush); }

    TGdiDC& FDC;
    TGdiPaintScope FScope;
};

// A rectangle from exclusive edges.
QRect Edges(int left, int top, int right, int bottom)
{
    // Clamps a negative width or height to zero, so crossed edges give an empty rectangle:
    // Edges(5, 5, 3, 8) is empty.
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

// The outline rectangle and pen width of a figure in the device rectangle d: the path
// runs through the centres of the outermost pixels, an inside-frame pen is moved in so
// that its whole width stays inside d.
QRectF PathRect(const QRect& d, int width, bool insideFrame)
{
    // For d at 0,0 of 10 by 10 pixels: no pen gives 0,0,9,9 and a one-pixel pen 0.5,0.5,9,9. An
    // inside-frame pen 4 wide gives 2,2,6,6, so its stroke covers pixels 0 to 9.
    if (width == 0)
        return QRectF(d.left(), d.top(), d.width() - 1, d.height() - 1);
    if (insideFrame && width > 1)
        return QRectF(d.left() + width / 2.0, d.top() + width / 2.0, d.width() - width, d.height() - width);
    return QRectF(d.left() + 0.5, d.top() + 0.5, d.width() - 1, d.height() - 1);
}

// An unknown context gives 0. A recording context only logs the call and reports success, as does
// a context whose paint scope is inactive, which draws nothing.
template <class F>
BOOL WithShape(HDC hdc, const QString& log, F draw)
{
    TGdiDC* dc = GdiFindDC(hdc);
    if (!dc)
        return 0;
    if (dc->Recording()) {
        dc->Record(log);
        return 1;
    }
    TShape shape(*dc);
    if (shape.Active())
        draw(*dc, shape);
    return 1;
}

QPointF Center(POINT p) { return QPointF(p.x + 0.5, p.y + 0.5); }

enum class TArcKind { Arc, Chord, Pie };

// Shared body of Arc, Chord and Pie: the radials through (x3, y3) and (x4, y4) give the start and
// end angles, and the arc runs counterclockwise from one to the other.
BOOL ArcShape(HDC hdc, const char* name, TArcKind kind, int l, int t, int r, int b, int x3, int y3, int x4, int y4)
{
    return WithShape(hdc, QStringLiteral("%1(%2)").arg(QLatin1String(name), GdiArgs({l, t, r, b, x3, y3, x4, y4})),
        [&](TGdiDC& dc, TShape& shape) {
            QRect d = dc.DeviceRect(l, t, r, b);
            if (d.width() < 2 || d.height() < 2)
                return;
            QRectF box = PathRect(d, shape.OutlineWidth(), shape.InsideFrame());
            QPointF c = box.center();
            double a = box.width() / 2, bb = box.height() / 2;
            auto angle = [&](int x, int y) {
                QPointF p = dc.ToDeviceF(x, y) + QPointF(0.5, 0.5);
                // Dividing by the semi-axes measures the angle on the circle the ellipse is
                // stretched from, matching how Qt places arc angles. y is flipped because device y
                // grows downward, and the 1e-9 floor avoids dividing by zero for a flat box.
                double t = std::atan2((c.y() - p.y()) / std::max(bb, 1e-9), (p.x() - c.x()) / std::max(a, 1e-9));
                return t * 180.0 / M_PI;
            };
            double start = angle(x3, y3);
            double sweep = angle(x4, y4) - start;
            // Forces a positive sweep: start 90 and end 0 give -90, then 270; equal points give a
            // full 360-degree ellipse.
            while (sweep <= 0)
                sweep += 360;
            QPainterPath path;
            // A pie runs from the centre along the arc and back, and a chord closes the arc with a
            // straight line. An arc stays open and is never filled.
            if (kind == TArcKind::Pie) {
                path.moveTo(c);
                path.arcTo(box, start, sweep);
                path.closeSubpath();
            } else {
                path.arcMoveTo(box, start);
                path.arcTo(box, start, sweep);
                if (kind == TArcKind::Chord)
                    path.closeSubpath();
            }
            if (kind != TArcKind::Arc)
                shape.Fill(path);
            shape.Stroke(path);
        });
}

} // namespace

// The current position is read before drawing and moved to x, y even when the context only records
// or draws nothing. An unknown context returns 0 and moves nothing.
BOOL LineTo(HDC hdc, int x, int y)
{
    TGdiDC* dc = GdiFindDC(hdc);
    if (!dc)
        return 0;
    POINT from = dc->State.Position;
    BOOL done = WithShape(hdc, QStringLiteral("LineTo(%1)").arg(GdiArgs({x, y})), [&](TGdiDC& c, TShape& shape) {
        QPainterPath path(Center(c.ToDevice(from.x, from.y)));
        path.lineTo(Center(c.ToDevice(x, y)));
        shape.Stroke(path);
    });
    dc->State.Position = {x, y};
    return done;
}

BOOL Polyline(HDC hdc, const POINT* points, int count)
{
    // Null points or fewer than two give 0 before the context is looked up. The current position
    // is neither used nor changed.
    if (!points || count < 2)
        return 0;
    return WithShape(hdc, QStringLiteral("Polyline(%1)").arg(Points(points, count)), [&](TGdiDC& dc, TShape& shape) {
        QPainterPath path(Center(dc.ToDevice(points[0].x, points[0].y)));
        for (int i = 1; i < count; ++i)
            path.lineTo(Center(dc.ToDevice(points[i].x, points[i].y)));
        shape.Stroke(path);
    });
}

BOOL Polygon(HDC hdc, const POINT* points, int count)
{
    if (!points || count < 2)
        return 0;
    return WithShape(hdc, QStringLiteral("Polygon(%1)").arg(Points(points, count)), [&](TGdiDC& dc, TShape& shape) {
        // The fill path runs through each vertex's pixel corner and the outline through its pixel
        // centre.
        QPainterPath area, outline;
        for (int i = 0; i < count; ++i) {
            POINT d = dc.ToDevice(points[i].x, points[i].y);
            if (i == 0) {
                area.moveTo(d.x, d.y);
                outline.moveTo(Center(d));
            } else {
                area.lineTo(d.x, d.y);
                outline.lineTo(Center(d));
            }
        }
        area.closeSubpath();
        outline.closeSubpath();
        shape.Fill(area);
        shape.Stroke(outline);
    });
}

// A solid pen is drawn as filled bands in the pen colour and the interior with the brush, instead
// of a stroked path.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    return WithShape(
        hdc, QStringLiteral("Rectangle(%1)").arg(GdiArgs({left, top, right, bottom})), [&](TGdiDC& dc, TShape& shape) {
            QRect d = dc.DeviceRect(left, top, right, bottom);
            // Without a pen the brush covers one pixel less on the right and bottom, so a 10 by 10
            // device rectangle fills 9 by 9.
            if (!shape.HasPen()) {
                shape.FillRect(Edges(d.left(), d.top(), d.left() + d.width() - 1, d.top() + d.height() - 1), false);
                return;
            }
            int w = shape.PenWidth();
            // A dashed pen takes the interior inset by one pixel and a one-pixel outline through
            // the outermost pixel centres.
            if (Dashed(dc, *dc.State.Pen)) {
                shape.FillRect(d.adjusted(1, 1, -1, -1), false);
                QPainterPath path;
                path.addRect(PathRect(d, 1, false));
                shape.Stroke(path);
                return;
            }
            // A centred pen grows outward by (w - 1) / 2 and ends w pixels past the last pixel; an
            // inside-frame pen keeps exactly d. For d at 0,0, 10 by 10, w 3 gives edges -1 to 11,
            // an interior from 2 to 8 and borders 3 pixels wide.
            int a = shape.InsideFrame() ? 0 : (w - 1) / 2;
            int l = d.left() - a, t = d.top() - a;
            int r = shape.InsideFrame() ? d.left() + d.width() : d.left() + d.width() - 1 - a + w;
            int b = shape.InsideFrame() ? d.top() + d.height() : d.top() + d.height() - 1 - a + w;
            // When the borders would meet, the whole rectangle is filled with the pen colour.
            if (r - l <= 2 * w || b - t <= 2 * w) {
                shape.FillRect(Edges(l, t, r, b), true);
                return;
            }
            // The top and bottom bands span the full width and the side bands only the height
            // between them, so no pixel is mixed twice.
            shape.FillRect(Edges(l + w, t + w, r - w, b - w), false);
            shape.FillRect(Edges(l, t, r, t + w), true);
            shape.FillRect(Edges(l, b - w, r, b), true);
            shape.FillRect(Edges(l, t + w, l + w, b - w), true);
            shape.FillRect(Edges(r - w, t + w, r, b - w), true);
        });
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height)
{
    return WithShape(hdc, QStringLiteral("RoundRect(%1)").arg(GdiArgs({left, top, right, bottom, width, height})),
        [&](TGdiDC& dc, TShape& shape) {
            QRect d = dc.DeviceRect(left, top, right, bottom);
            if (d.width() < 2 || d.height() < 2)
                return;
            QRectF box = PathRect(d, shape.OutlineWidth(), shape.InsideFrame());
            // Corner radii are half the given width and height in device units, capped at half the
            // box, so an oversized corner turns the figure into an ellipse.
            double rx = std::min(box.width() / 2, dc.DeviceLengthX(width) / 2.0);
            double ry = std::min(box.height() / 2, dc.DeviceLengthY(height) / 2.0);
            QPainterPath path;
            path.addRoundedRect(box, rx, ry);
            shape.Fill(path);
            shape.Stroke(path);
        });
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    return WithShape(
        hdc, QStringLiteral("Ellipse(%1)").arg(GdiArgs({left, top, right, bottom})), [&](TGdiDC& dc, TShape& shape) {
            QRect d = dc.DeviceRect(left, top, right, bottom);
            if (d.width() < 2 || d.height() < 2)
                return;
            QPainterPath path;
            path.addEllipse(PathRect(d, shape.OutlineWidth(), shape.InsideFrame()));
            shape.Fill(path);
            shape.Stroke(path);
        });
}

BOOL Arc(HDC hdc, int l, int t, int r, int b, int x3, int y3, int x4, int y4)
{
    return ArcShape(hdc, "Arc", TArcKind::Arc, l, t, r, b, x3, y3, x4, y4);
}

BOOL Chord(HDC hdc, int l, int t, int r, int b, int x3, int y3, int x4, int y4)
{
    return ArcShape(hdc, "Chord", TArcKind::Chord, l, t, r, b, x3, y3, x4, y4);
}

BOOL Pie(HDC hdc, int l, int t, int r, int b, int x3, int y3, int x4, int y4)
{
    return ArcShape(hdc, "Pie", TArcKind::Pie, l, t, r, b, x3, y3, x4, y4);
}

namespace {

// Fills device rectangles with a brush by copying it, whatever the mix mode.
int FillWithBrush(HDC hdc, const RECT* rect, HBRUSH brush, const char* name, bool frame)
{
    TGdiDC* dc = GdiFindDC(hdc);
    auto object = GdiFind<TGdiBrush>(brush, TGdiKind::Brush);
    if (!dc || !rect || !object)
        return 0;
    if (dc->Recording()) {
        dc->Record(QStringLiteral("%1([%2],%3)")
                       .arg(QLatin1String(name), GdiArgs({rect->left, rect->top, rect->right, rect->bottom}),
                           GdiDescribe(*object)));
        return 1;
    }
    TGdiPaintScope scope(*dc);
    if (!scope.Active())
        return 1;
    QRect d = dc->DeviceRect(rect->left, rect->top, rect->right, rect->bottom);
    QBrush b = GdiRealizeBrush(*dc, *object);
    if (b.style() == Qt::NoBrush || d.isEmpty())
        return 1;
    if (!frame) {
        scope.Fill(d, b);
        return 1;
    }
    // Frame bands are one logical unit thick in device pixels, never under one. For a 10 by 10
    // frame at 0,0 with 1-pixel bands: top 0,0 to 10,1, bottom 0,9 to 10,10, sides 0,1 to 1,9 and
    // 9,1 to 10,9.
    int bx = std::max(1, dc->DeviceLengthX(1)), by = std::max(1, dc->DeviceLengthY(1));
    int l = d.left(), t = d.top(), r = d.left() + d.width(), btm = d.top() + d.height();
    for (const QRect& edge : {Edges(l, t, r, std::min(btm, t + by)), Edges(l, std::max(t, btm - by), r, btm),
             Edges(l, t + by, std::min(r, l + bx), btm - by), Edges(std::max(l, r - bx), t + by, r, btm - by)})
        if (!edge.isEmpty())
            scope.Fill(edge, b);
    return 1;
}

} // namespace

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) { return FillWithBrush(hdc, rect, brush, "FillRect", false); }

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) { return FillWithBrush(hdc, rect, brush, "FrameRect", true); }

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    TGdiDC* dc = GdiFindDC(hdc);
    if (!dc)
        return CLR_INVALID;
    // Drops the high byte, so the plain RGB value is what is recorded, drawn and returned. The
    // return is that requested colour, not the pixel as drawn.
    color &= 0xFFFFFF;
    if (dc->Recording()) {
        dc->Record(QStringLiteral("SetPixel(%1,%2,%3)").arg(x).arg(y).arg(GdiDescribeColor(color)));
        return color;
    }
    TGdiPaintScope scope(*dc);
    if (scope.Active()) {
        POINT d = dc->ToDevice(x, y);
        scope.Fill(QRect(d.x, d.y, 1, 1), GdiColor(color));
    }
    return color;
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    TGdiDC* dc = GdiFindDC(hdc);
    if (!dc)
        return CLR_INVALID;
    QImage* image = dc->Image();
    POINT d = dc->ToDevice(x, y);
    // CLR_INVALID when the context has no image, the point lies outside it, or a clip region is
    // set and excludes the point. Alpha is dropped from the result.
    if (!image || !image->rect().contains(d.x, d.y) || (dc->State.Clip && !dc->State.Clip->contains(QPoint(d.x, d.y))))
        return CLR_INVALID;
    QRgb pixel = image->pixel(d.x, d.y);
    return RGB(BYTE(qRed(pixel)), BYTE(qGreen(pixel)), BYTE(qBlue(pixel)));
}
