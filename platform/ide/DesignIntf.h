// The designer's interfaces: the selection, the designer and design-time notification.
#pragma once

#include "platform/classes/Events.h"
#include "platform/classes/Sets.h"
#include "platform/classes/TypInfo.h"
#include "platform/controls/Forms.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TPersistent;

// What an inspector may do with a property.
KEM_ENUM(TPropertyAttribute, paValueList, paSubProperties, paDialog, paMultiSelect, paAutoUpdate, paSortList,
    paReadOnly, paRevertable)
using TPropertyAttributes = TSet<TPropertyAttribute>;

using TGetStrProc = std::function<void(const QString& value)>;

// An ordered list of selected objects (components or their sub-objects); each at most
// once.
class IDesignerSelections {
public:
    int Count() const { return int(FItems.size()); }
    // Raises EListError "List index out of bounds (i)".
    TPersistent* Items(int index) const;
    // Answers the index; an object already listed keeps its place.
    int Add(TPersistent* item);
    bool Contains(const TPersistent* item) const;
    void Remove(const TPersistent* item);
    void Clear() { FItems.clear(); }
    bool Equals(const IDesignerSelections& other) const { return FItems == other.FItems; }
    const std::vector<TPersistent*>& List() const { return FItems; }

private:
    std::vector<TPersistent*> FItems;
};

std::unique_ptr<IDesignerSelections> CreateSelectionList();

// The form designer of one designed form, as editors and designed components see it;
// the form's Designer hook is one.
class IDesigner : public TDesignerHook {
public:
    // Selects instance alone (null: the designed root).
    virtual void SelectComponent(TPersistent* instance) = 0;
    // Replaces the selection by list (empty: the root).
    virtual void SetSelections(const IDesignerSelections& list) = 0;
    // Lists the selection into list, replacing what it held.
    virtual void GetSelections(IDesignerSelections& list) const = 0;
    // The names of the components of type (or a descendant) that the designed form may
    // refer to: those it owns by name, those of other designed forms as "Form2.Name";
    // the forms themselves are not listed.
    virtual void GetComponentNames(const TClassInfo& type, const TGetStrProc& proc) const = 0;
    // A name as GetComponentNames lists it, or the designed form's own; null when none.
    virtual TComponent* GetComponent(const QString& name) const = 0;
    // The name GetComponentNames gives component; empty when it is not linkable.
    virtual QString GetComponentName(const TComponent* component) const = 0;
    virtual TComponent* GetRoot() const = 0;
    // Whether the designed form may refer to component: one of its own or of another
    // form being designed.
    virtual bool IsComponentLinkable(const TComponent* component) const = 0;
    // Sets the property of instance back to its ancestor's value, that of a new
    // component of its class.
    virtual void Revert(TPersistent* instance, const TPropInfo& prop) = 0;
    // A component name not yet taken in the designed form: stem followed by 1, 2...
    virtual QString UniqueName(const QString& stem) const = 0;

    // The name of the handler an event calls; empty when it calls none.
    template <class... Args>
    QString GetMethodName(const TEvent<Args...>& method) const
    {
        return method.HandlerName();
    }
};

// The designer of the form that holds component (a designed control or one owned by a
// designed form); null when it is not being designed.
IDesigner* DesignerOf(const TComponent* component);

// Told when a form designer starts and just before it ends, its form still whole, so
// that what outlives designers (windows owned by the application) lets go of them.
class IDesignNotification {
public:
    virtual ~IDesignNotification() = default;
    virtual void DesignerOpened(IDesigner* designer) = 0;
    virtual void DesignerClosed(IDesigner* designer) = 0;
};

// A notification registered twice is told once; one unregistered while others are told
// is not told any more.
void RegisterDesignNotification(IDesignNotification* notification);
void UnregisterDesignNotification(IDesignNotification* notification);
// Tells every registered notification (what a form designer calls).
void NotifyDesignerOpened(IDesigner* designer);
void NotifyDesignerClosed(IDesigner* designer);

// A designer kept by something that may outlive it (a tool window owned by the
// application): Designer() becomes null, and OnClosed is called, when that designer
// ends.
class TDesignerWatch : public IDesignNotification {
public:
    explicit TDesignerWatch(IDesigner* designer = nullptr);
    ~TDesignerWatch() override;
    TDesignerWatch(const TDesignerWatch&) = delete;
    TDesignerWatch& operator=(const TDesignerWatch&) = delete;

    IDesigner* Designer() const { return FDesigner; }
    void SetDesigner(IDesigner* designer) { FDesigner = designer; }
    std::function<void()> OnClosed;

    void DesignerOpened(IDesigner*) override {}
    void DesignerClosed(IDesigner* designer) override;

private:
    IDesigner* FDesigner;
};

// The design host's object inspector, as editors and tool windows reach it: shows
// component (selected in its designer) with the row of propertyName current (an event's
// row is on the events page); an empty name shows the component alone.
using TInspectorHandler = std::function<void(TComponent* component, const QString& propertyName)>;
// Installs the host's handler (empty: none) and answers the one it replaces.
TInspectorHandler SetInspectorHandler(TInspectorHandler handler);
// False when the component is not being designed or no host shows an inspector.
bool InspectComponent(TComponent* component, const QString& propertyName = QString());
