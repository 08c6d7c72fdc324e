// The one drag operation of the process, private to the controls layer.
#pragma once

#include "platform/controls/Controls.h"

// The one drag operation of the process, private to the controls layer. A drag that
// waits for its threshold is pending (not Active); the target is the control under
// the last point that accepted the source. The source is dropped from the operation
// when it is freed, and a freed target is never reached.
class TDragControl {
public:
    static void Begin(TControl* source, bool immediate, int threshold);
    static void Move(TPoint screenPoint);
    // Ends the drag: drops on the accepting target (when drop is true) and tells the
    // source with OnEndDrag (target null when nothing took the drop).
    static void Drop(TPoint screenPoint, bool drop);
    static void Forget(TControl* control);

    static TControl* Source();
    static TControl* Target();
    static bool Active();
    static TPoint LastPoint();
};
