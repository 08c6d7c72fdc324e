// The grab handles around the form designer's selection.
#include "platform/ide/GrabHandles_p.h"

#include "platform/controls/Forms.h"
#include "platform/ide/FormDesigner.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Cursor for each handle position, indexed like HandleCentre: positions 0 and 4 (top-left and
// bottom-right) get the falling diagonal, 2 and 6 the rising diagonal, 1 and 5 the vertical arrow
// and 3 and 7 the horizontal one.
const Qt::CursorShape HandleCursors[8] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
    Qt::SizeHorCursor, Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor};

// The centre of handle position on rect, clockwise from the top-left corner.
QPoint HandleCentre(const QRect& r, int position)
{
    // rr and b are left + width and top + height, one past QRect::right() and QRect::bottom(), so
    // the handles sit centred on the control's outer border; for r(10, 20, 100, 50) rr is 110 and
    // b is 70.
    const int l = r.left(), t = r.top(), rr = r.left() + r.width(), b = r.top() + r.height();
    const int cx = l + r.width() / 2, cy = t + r.height() / 2;
    const QPoint centres[8] = {{l, t}, {cx, t}, {rr, t}, {rr, cy}, {rr, b}, {cx, b}, {l, b}, {l, cy}};
    // position must be 0 to 7; nothing checks the range.
    return centres[position];
}

} // namespace

TGrabHandleWidget::TGrabHandleWidget(TFormDesigner& designer, int position, bool active, QWidget* parent)
    : QWidget(parent),
      FDesigner(designer),
      FPosition(position),
      FActive(active)
{
    setObjectName(QStringLiteral("kemGrabHandle%1").arg(position));
    setFixedSize(TGrabHandles::Size, TGrabHandles::Size);
    // Inactive handles keep the parent's cursor, and mousePressEvent ignores them, so only the
    // eight handles of a single selection can size a control.
    if (active)
        setCursor(HandleCursors[position]);
}

void TGrabHandleWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), FActive ? Qt::black : Qt::gray);
}

void TGrabHandleWidget::mousePressEvent(QMouseEvent* event)
{
    if (!FActive || event->button() != Qt::LeftButton)
        return;
    FPressed = true;
    // Global coordinates keep the offset right while the control, and with it this handle, moves
    // under the mouse during the drag.
    FStart = event->globalPosition().toPoint();
}

void TGrabHandleWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!FPressed)
        return;
    // The designer gets the whole offset since the press on every move, not the step since the
    // previous move.
    const QPoint d = event->globalPosition().toPoint() - FStart;
    FDesigner.HandleDrag(FPosition, d.x(), d.y(), false);
}

void TGrabHandleWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing another button while dragging with the left one leaves the drag going.
    if (!FPressed || event->button() != Qt::LeftButton)
        return;
    FPressed = false;
    const QPoint d = event->globalPosition().toPoint() - FStart;
    // The handle may be made anew by the last step: nothing of this is used after it.
    FDesigner.HandleDrag(FPosition, d.x(), d.y(), true);
}

TGrabHandles::~TGrabHandles() { Clear(); }

void TGrabHandles::Clear()
{
    // An entry is null when Qt has already deleted the widget, for example with its parent
    // surface; such entries are skipped.
    for (const QPointer<TGrabHandleWidget>& handle : FHandles)
        if (handle) {
            // Later: the handle may be the one whose mouse event got here.
            handle->hide();
            // Hidden and unnamed at once, so until the deferred deletion it is neither seen nor
            // found under the name its replacement gets.
            handle->setObjectName(QString());
            handle->deleteLater();
        }
    FHandles.clear();
}

void TGrabHandles::Update()
{
    TCustomForm* form = FDesigner.Form();
    QWidget* surface = form->Widget();
    std::vector<TControl*> controls;
    for (TPersistent* item : FDesigner.Selection())
        if (auto* control = dynamic_cast<TControl*>(item);
            control && control != form && !TFormDesigner::ShownAsIcon(*control))
            controls.push_back(control);
    const bool single = controls.size() == 1;
    // One control gives 8 handles, three give 12 (4 each); without a surface the count is 0, which
    // clears every handle.
    const size_t wanted = surface ? controls.size() * (single ? 8 : 4) : 0;
    // Handles being dragged stay: only their places change.
    if (FHandles.size() != wanted || single != FSingle
        || std::any_of(FHandles.begin(), FHandles.end(), [](const auto& h) { return !h; })) {
        Clear();
        FSingle = single;
        for (size_t i = 0; i < wanted; ++i) {
            // In a larger selection i % 4 * 2 yields 0, 2, 4, 6, the four corners, repeated for
            // each control in order.
            const int position = single ? int(i) : int(i % 4) * 2;
            FHandles.emplace_back(new TGrabHandleWidget(FDesigner, position, single, surface));
        }
    }
    if (!surface)
        return;
    const TPoint origin = form->ClientOrigin();
    size_t next = 0;
    for (TControl* control : controls) {
        // Left and Top are relative to the control's parent; they are mapped through screen
        // coordinates into the form's client coordinates, and then shifted by the form's
        // ClientOrigin.
        const TPoint topLeft = form->ScreenToClient(control->Parent()
                ? control->Parent()->ClientToScreen(Point(control->Left(), control->Top()))
                : Point(control->Left(), control->Top()));
        const QRect r(topLeft.x + origin.x, topLeft.y + origin.y, control->Width(), control->Height());
        for (int k = 0; k < (single ? 8 : 4); ++k) {
            // FHandles holds exactly wanted entries, in the same control order, so next walks them
            // in step with this loop.
            TGrabHandleWidget* handle = FHandles[next++];
            const int position = single ? k : k * 2;
            const QPoint c = HandleCentre(r, position);
            // With Size 6 the handle's top-left corner is 3 pixels up and left of the centre.
            handle->move(c.x() - Size / 2, c.y() - Size / 2);
            // Raised so the handle stays above the controls placed on the same surface.
            handle->raise();
            handle->show();
        }
    }
}
