// Whether a database or dataset is open as a form stores it.
#include "platform/data/StoredOpenState.h"

#include "platform/classes/Component.h"

// While the component is read or loaded, the value is only kept for Loaded; otherwise FDesign
// changes only after apply has returned.
void TStoredOpenState::Set(const TComponent& component, bool value, const std::function<void(bool open)>& apply)
{
    if (component.ComponentState().Contains(csReading) || component.ComponentState().Contains(csLoading)) {
        FStreamed = value;
        return;
    }
    apply(value);
    FDesign = value;
}

bool TStoredOpenState::Stored(const TComponent& component, bool open) const
{
    return component.ComponentState().Contains(csDesigning) ? FDesign : open;
}

// Outside design, a streamed true answers true so the caller opens it; in design it only sets
// FDesign and answers false.
bool TStoredOpenState::Loaded(const TComponent& component)
{
    if (!FStreamed)
        return false;
    FStreamed = false;
    if (!component.ComponentState().Contains(csDesigning))
        return true;
    FDesign = true;
    return false;
}
