// Whether a database or dataset is open as a form stores it.
#pragma once

#include <functional>

class TComponent;

// The published open state of a data component (Connected, Active). While a form is
// read, a value waits until the form is loaded; at design time the state stored is the
// one read or set, whatever the designer's opens do meanwhile; elsewhere it is whether
// the component is open.
class TStoredOpenState {
public:
    // Takes a value the form or the user sets: kept for Loaded while component is read,
    // else apply(value) opens or closes it and, unless that raises, value is the state
    // a designed form stores.
    void Set(const TComponent& component, bool value, const std::function<void(bool open)>& apply);
    // The state to store: at design time the one read or set, else open.
    bool Stored(const TComponent& component, bool open) const;
    // Called once component is loaded: answers whether it opens now (the form stores it
    // open and is not being designed; at design time that becomes the stored state).
    bool Loaded(const TComponent& component);

private:
    bool FStreamed = false;
    bool FDesign = false;
};
