// The designer's interfaces: the selection, the designer and design-time notification.
#include "platform/ide/DesignIntf.h"

#include "platform/classes/Persistent.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <utility>

TPersistent* IDesignerSelections::Items(int index) const
{
    // A negative or past-the-end index raises EListError with that index instead of reading
    // outside FItems.
    if (index < 0 || index >= Count())
        throw EListError(QString::fromLatin1(SListIndexError).arg(index));
    return FItems[size_t(index)];
}

int IDesignerSelections::Add(TPersistent* item)
{
    // A linear search keeps each object listed once. For example, adding B to [A, B] answers 1,
    // and the list stays two long.
    const auto it = std::find(FItems.begin(), FItems.end(), item);
    if (it != FItems.end())
        return int(it - FItems.begin());
    FItems.push_back(item);
    return Count() - 1;
}

bool IDesignerSelections::Contains(const TPersistent* item) const
{
    return std::find(FItems.begin(), FItems.end(), item) != FItems.end();
}

void IDesignerSelections::Remove(const TPersistent* item)
{
    // Drops every occurrence; removing an object that is not listed does nothing.
    FItems.erase(std::remove(FItems.begin(), FItems.end(), item), FItems.end());
}

std::unique_ptr<IDesignerSelections> CreateSelectionList() { return std::make_unique<IDesignerSelections>(); }

IDesigner* DesignerOf(const TComponent* component)
{
    const TComponent* c = component;
    // Climbs towards a form: a control with a parent follows its Parent, and anything else follows
    // its Owner, until it reaches a TCustomForm or null.
    while (c && !dynamic_cast<const TCustomForm*>(c)) {
        if (auto* control = dynamic_cast<const TControl*>(c); control && control->Parent())
            c = control->Parent();
        else
            c = c->Owner();
    }
    auto* form = dynamic_cast<const TCustomForm*>(c);
    // A form that is not in the csDesigning state gives null even when it has a Designer.
    if (!form || !form->ComponentState().Contains(csDesigning))
        return nullptr;
    // Null when the form's Designer hook is not an IDesigner.
    return dynamic_cast<IDesigner*>(form->Designer());
}

namespace {

std::vector<IDesignNotification*>& DesignNotifications()
{
    static std::vector<IDesignNotification*> list;
    return list;
}

TInspectorHandler& InspectorHandler()
{
    static TInspectorHandler handler;
    return handler;
}

// Each notification registered when the call starts, unless it leaves meanwhile.
template <class F>
void TellNotifications(F&& tell)
{
    // The loop runs over a copy because a notification may register or unregister others while it
    // is being told. One registered during the loop waits for the next call.
    const std::vector<IDesignNotification*> snapshot = DesignNotifications();
    for (IDesignNotification* n : snapshot) {
        const auto& now = DesignNotifications();
        if (std::find(now.begin(), now.end(), n) != now.end())
            tell(*n);
    }
}

} // namespace

void RegisterDesignNotification(IDesignNotification* notification)
{
    auto& list = DesignNotifications();
    // A null pointer or one already listed is ignored.
    if (notification && std::find(list.begin(), list.end(), notification) == list.end())
        list.push_back(notification);
}

void UnregisterDesignNotification(IDesignNotification* notification)
{
    auto& list = DesignNotifications();
    list.erase(std::remove(list.begin(), list.end(), notification), list.end());
}

void NotifyDesignerOpened(IDesigner* designer)
{
    TellNotifications([designer](IDesignNotification& n) { n.DesignerOpened(designer); });
}

void NotifyDesignerClosed(IDesigner* designer)
{
    TellNotifications([designer](IDesignNotification& n) { n.DesignerClosed(designer); });
}

TDesignerWatch::TDesignerWatch(IDesigner* designer) : FDesigner(designer) { RegisterDesignNotification(this); }

TDesignerWatch::~TDesignerWatch() { UnregisterDesignNotification(this); }

void TDesignerWatch::DesignerClosed(IDesigner* designer)
{
    // Only the watched designer's closing counts, and a null designer never clears the watch.
    if (!designer || designer != FDesigner)
        return;
    // FDesigner is cleared first, so OnClosed already sees Designer() as null.
    FDesigner = nullptr;
    if (OnClosed)
        OnClosed();
}

TInspectorHandler SetInspectorHandler(TInspectorHandler handler)
{
    // Installs the new handler and answers the old one in a single step.
    return std::exchange(InspectorHandler(), std::move(handler));
}

bool InspectComponent(TComponent* component, const QString& propertyName)
{
    // Answers false without calling anything when the component is null, no handler is installed,
    // or the component has no designer.
    if (!component || !InspectorHandler() || !DesignerOf(component))
        return false;
    // A copy: the handler may install another one.
    const TInspectorHandler handler = InspectorHandler();
    handler(component, propertyName);
    return true;
}
