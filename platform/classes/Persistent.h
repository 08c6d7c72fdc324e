// An object that can be assigned from another and streamed.
#pragma once

#include "platform/classes/Object.h"

class TFiler;

// An object that can be assigned from another and streamed.
class TPersistent : public TObject {
    KEM_CLASS(TPersistent, TObject)
public:
    TPersistent() = default;

    // Copies source into this object. The default asks source to AssignTo this and
    // raises EConvertError "Cannot assign a X to a Y" when neither side knows how.
    virtual void Assign(const TPersistent* source);
    // The dotted path of the object for the designer and for messages.
    virtual QString GetNamePath() const;
    // Declares values beyond the published properties (see TFiler::DefineProperty).
    virtual void DefineProperties(TFiler& filer);
    virtual TPersistent* GetOwner() const { return nullptr; }

protected:
    // The reverse side of Assign, used when the destination's class does not know the
    // source's.
    virtual void AssignTo(TPersistent* dest) const;
    [[noreturn]] void AssignError(const TPersistent* source) const;
};
