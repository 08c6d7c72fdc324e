#pragma once

#include "platform/classes/Component.h"

// Component states the report model asks about.
inline bool QorDesigning(const TComponent* c)
{
    return c->ComponentState().Contains(csDesigning);
}

inline bool QorDestroying(const TComponent* c)
{
    return c->ComponentState().Contains(csDestroying);
}

// Being loaded or read from a stream.
inline bool QorReading(const TComponent* c)
{
    return c->ComponentState().Contains(csLoading) || c->ComponentState().Contains(csReading);
}
