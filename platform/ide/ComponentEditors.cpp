// What the designer does with a component beyond its properties.
#include "platform/ide/ComponentEditors.h"

#include "platform/classes/Component.h"
#include "platform/ide/DesignIntf.h"

TComponentEditor::TComponentEditor(TComponent* component, IDesigner* designer)
    : FComponent(component),
      FDesigner(designer)
{
}

void TComponentEditor::Edit()
{
    // The base class has no verbs, so its Edit does nothing.
    if (GetVerbCount() > 0)
        ExecuteVerb(0);
}

void TComponentEditor::ExecuteVerb(int) {}

QString TComponentEditor::GetVerb(int) { return {}; }

int TComponentEditor::GetVerbCount() { return 0; }

const TPropInfo* TDefaultEditor::MainEvent() const
{
    // Each preferred name counts only if it is a method property. Otherwise the first method
    // property in GetPropList order is used, and null means the component has no events.
    for (const char* name : {"OnCreate", "OnChange", "OnClick"})
        if (const TPropInfo* prop = GetPropInfo(Component(), QString::fromLatin1(name)); prop && prop->Kind == pkMethod)
            return prop;
    for (const TPropInfo* prop : GetPropList(Component()))
        if (prop->Kind == pkMethod)
            return prop;
    return nullptr;
}

void TDefaultEditor::Edit()
{
    if (Designer())
        Designer()->SelectComponent(Component());
    const TPropInfo* event = MainEvent();
    // The component is selected before the inspector opens. With no event the inspector gets an
    // empty name.
    InspectComponent(Component(), event ? event->Name : QString());
}
