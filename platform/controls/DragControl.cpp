// The one drag operation of the process, private to the controls layer.
#include "platform/controls/DragControl.h"

#include <QCursor>
#include <QGuiApplication>
#include <cstdlib>
#include <memory>

namespace {

// The state of the one drag; source and target are kept as message handles and looked up through
// Resolve each time they are used, and Forget clears them when a control goes away.
struct TDragOperation {
    TMessageHandle Source = 0;
    TMessageHandle Target = 0;
    std::unique_ptr<TDragControlObject> Object;
    bool Active = false;
    // Pixels the mouse must move from Start on either axis before a non-immediate drag becomes
    // active: with 5 and Start (10,10), (13,14) stays inactive while (15,10) activates; with -1
    // the second move always activates.
    int Threshold = 0;
    TPoint Start;
    bool HasStart = false;
    TPoint Last;
    // The drag cursor is pushed on the application while the drag is active.
    bool CursorShown = false;
};

TDragOperation& State()
{
    // Function-local static: one operation for the whole process, made on first use.
    static TDragOperation state;
    return state;
}

// Null when the handle resolves to nothing or to a target that is not a control.
TControl* Resolve(TMessageHandle handle) { return dynamic_cast<TControl*>(TMessageTarget::FromHandle(handle)); }

// Sends one drag message to control; answers whether it accepts the drop.
bool SendDrag(TControl* control, TDragMessage msg, TDragOperation& s, TPoint screenPoint)
{
    TDragRec rec;
    rec.Pos = screenPoint;
    rec.Source = s.Object.get();
    rec.Target = control;
    // A nonzero Result means the control accepts; the caller ignores the answer for a drop.
    return control->Perform(CM_DRAG, WPARAM(msg), reinterpret_cast<LPARAM>(&rec)) != 0;
}

void ShowDragCursor(TDragOperation& s, bool accepted)
{
    const Qt::CursorShape shape = accepted ? Qt::DragMoveCursor : Qt::ForbiddenCursor;
    // Only the first call pushes an override cursor and later ones replace it, so HideDragCursor
    // has exactly one to restore.
    if (!s.CursorShown) {
        QGuiApplication::setOverrideCursor(QCursor(shape));
        s.CursorShown = true;
    } else {
        QGuiApplication::changeOverrideCursor(QCursor(shape));
    }
}

void HideDragCursor(TDragOperation& s)
{
    if (s.CursorShown)
        QGuiApplication::restoreOverrideCursor();
    s.CursorShown = false;
}

void Leave(TDragOperation& s)
{
    // The target is cleared before the message, so the leave is sent once even if its handler
    // reenters the drag.
    TControl* old = Resolve(s.Target);
    s.Target = 0;
    if (old)
        SendDrag(old, dmDragLeave, s, s.Last);
}

} // namespace

void TDragControl::Begin(TControl* source, bool immediate, int threshold)
{
    TDragOperation& s = State();
    // A previous drag whose source still exists is cancelled first, so its target gets its leave
    // message.
    if (Resolve(s.Source))
        Drop(s.Last, false);
    HideDragCursor(s);
    s = TDragOperation{};
    s.Source = source->MessageHandle();
    s.Object = std::make_unique<TDragControlObject>(source);
    s.Active = immediate;
    s.Threshold = threshold;
}

void TDragControl::Move(TPoint screenPoint)
{
    TDragOperation& s = State();
    TControl* source = Resolve(s.Source);
    if (!source)
        return;
    if (!s.Active) {
        // The first move only records the start point that the threshold is measured from.
        if (!s.HasStart) {
            s.Start = screenPoint;
            s.HasStart = true;
            s.Last = screenPoint;
            return;
        }
        if (std::abs(screenPoint.x - s.Start.x) < s.Threshold && std::abs(screenPoint.y - s.Start.y) < s.Threshold)
            return;
        s.Active = true;
    }
    TControl* over = FindDragTarget(screenPoint, false);
    TControl* current = Resolve(s.Target);
    s.Last = screenPoint;
    if (over != current) {
        Leave(s);
        // The source is looked up again because the leave handler may have freed it.
        if (over && Resolve(s.Source))
            s.Target = SendDrag(over, dmDragEnter, s, screenPoint) ? over->MessageHandle() : 0;
    } else if (over) {
        // A refusal clears the target, so the next move over the same control sends it an enter
        // again.
        if (!SendDrag(over, dmDragMove, s, screenPoint))
            s.Target = 0;
    }
    if (Resolve(s.Source))
        ShowDragCursor(s, s.Target != 0);
}

void TDragControl::Drop(TPoint screenPoint, bool drop)
{
    TDragOperation& s = State();
    TControl* source = Resolve(s.Source);
    HideDragCursor(s);
    if (!source) {
        s = TDragOperation{};
        return;
    }
    // Dropping at a point not yet moved to runs a Move first, so the control under that point is
    // entered before the drop.
    if (s.Active && drop && (screenPoint.x != s.Last.x || screenPoint.y != s.Last.y))
        Move(screenPoint);
    // Again, since the Move above may have shown the cursor.
    HideDragCursor(s);
    // A cancelled drag leaves the control it was over.
    if (s.Active && !drop)
        Leave(s);
    TControl* target = s.Active && drop ? Resolve(s.Target) : nullptr;
    const bool wasActive = s.Active;
    const TMessageHandle sourceHandle = s.Source;
    // The state is reset before any handler runs so a handler can begin a new drag; done keeps the
    // drag object alive for the drop message.
    TDragOperation done = std::move(s);
    s = TDragOperation{};
    // A drag that never passed its threshold ends without an end-drag event.
    if (!wasActive)
        return;
    TPoint at = screenPoint;
    if (target) {
        const TMessageHandle targetHandle = target->MessageHandle();
        SendDrag(target, dmDragDrop, done, screenPoint);
        // The drop handler may free the target.
        target = Resolve(targetHandle);
        if (target)
            at = target->ScreenToClient(screenPoint);
    }
    if (TControl* src = Resolve(sourceHandle)) {
        const TPoint p = src->ScreenToClient(screenPoint);
        // A drop onto a target reports the target and the point in its client coordinates; a
        // refused or cancelled drop reports null and the point in the source's own client
        // coordinates.
        src->DoEndDrag(target ? static_cast<TObject*>(target) : nullptr, target ? at.x : p.x, target ? at.y : p.y);
    }
}

void TDragControl::Forget(TControl* control)
{
    TDragOperation& s = State();
    if (s.Source == control->MessageHandle()) {
        HideDragCursor(s);
        s = TDragOperation{};
    } else if (s.Target == control->MessageHandle()) {
        s.Target = 0;
    }
}

TControl* TDragControl::Source() { return Resolve(State().Source); }

TControl* TDragControl::Target() { return Resolve(State().Target); }

bool TDragControl::Active() { return State().Active && Source(); }

TPoint TDragControl::LastPoint() { return State().Last; }
