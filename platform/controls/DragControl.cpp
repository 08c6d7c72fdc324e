#include "platform/controls/DragControl.h"

#include <cstdlib>

namespace {

struct TDragOperation {
    TMessageHandle Source = 0;
    TMessageHandle Target = 0;
    bool Active = false;
    int Threshold = 0;
    TPoint Start;
    bool HasStart = false;
    TPoint Last;
};

TDragOperation& State()
{
    static TDragOperation state;
    return state;
}

TControl* Resolve(TMessageHandle handle)
{
    return dynamic_cast<TControl*>(TMessageTarget::FromHandle(handle));
}

void Leave(TDragOperation& s, TControl* source)
{
    if (TControl* old = Resolve(s.Target)) {
        bool accept = false;
        const TPoint p = old->ScreenToClient(s.Last);
        old->DragOver(source, p.x, p.y, dsDragLeave, accept);
    }
    s.Target = 0;
}

} // namespace

void TDragControl::Begin(TControl* source, bool immediate, int threshold)
{
    TDragOperation& s = State();
    if (Resolve(s.Source))
        Drop(s.Last, false);
    s = TDragOperation{};
    s.Source = source->MessageHandle();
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
        Leave(s, source);
        if (!over)
            return;
        bool accept = false;
        const TPoint p = over->ScreenToClient(screenPoint);
        over->DragOver(source, p.x, p.y, dsDragEnter, accept);
        s.Target = accept ? over->MessageHandle() : 0;
        return;
    }
    if (!over)
        return;
    bool accept = false;
    const TPoint p = over->ScreenToClient(screenPoint);
    over->DragOver(source, p.x, p.y, dsDragMove, accept);
    if (!accept)
        s.Target = 0;
}

void TDragControl::Drop(TPoint screenPoint, bool drop)
{
    TDragOperation& s = State();
    TControl* source = Resolve(s.Source);
    if (!source) {
        s = TDragOperation{};
        return;
    }
    if (s.Active && drop && (screenPoint.x != s.Last.x || screenPoint.y != s.Last.y))
        Move(screenPoint);
    TControl* target = s.Active && drop ? Resolve(s.Target) : nullptr;
    const bool wasActive = s.Active;
    const TMessageHandle sourceHandle = s.Source;
    s = TDragOperation{};
    if (!wasActive)
        return;
    TPoint at = screenPoint;
    if (target) {
        const TPoint p = target->ScreenToClient(screenPoint);
        target->DragDrop(source, p.x, p.y);
        at = p;
    }
    if (TControl* src = Resolve(sourceHandle)) {
        const TPoint p = src->ScreenToClient(screenPoint);
        src->DoEndDrag(target ? static_cast<TObject*>(target) : nullptr, target ? at.x : p.x, target ? at.y : p.y);
    }
}

void TDragControl::Forget(TControl* control)
{
    TDragOperation& s = State();
    if (s.Source == control->MessageHandle())
        s = TDragOperation{};
    else if (s.Target == control->MessageHandle())
        s.Target = 0;
}

TControl* TDragControl::Source()
{
    return Resolve(State().Source);
}

TControl* TDragControl::Target()
{
    return Resolve(State().Target);
}

bool TDragControl::Active()
{
    return State().Active && Source();
}

TPoint TDragControl::LastPoint()
{
    return State().Last;
}
