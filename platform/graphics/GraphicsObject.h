// Base of fonts, pens and brushes.
#pragma once

#include "platform/classes/Events.h"
#include "platform/classes/Persistent.h"

// Base of fonts, pens and brushes: a persistent description that tells its holder
// when it changes.
class TGraphicsObject : public TPersistent {
    KEM_CLASS(TGraphicsObject, TPersistent)
public:
    TGraphicsObject() = default;

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent handler) { FOnChange = std::move(handler); }

protected:
    virtual void Changed();

private:
    TNotifyEvent FOnChange;
};
