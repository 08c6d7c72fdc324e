#include "platform/ide/ComponentEditors.h"

#include "platform/classes/Component.h"
#include "platform/ide/PropertyEditors.h"

TComponentEditor::TComponentEditor(TComponent* component, IDesigner* designer)
    : FComponent(component), FDesigner(designer)
{
}

void TComponentEditor::Edit()
{
    if (GetVerbCount() > 0)
        ExecuteVerb(0);
}

void TComponentEditor::ExecuteVerb(int) {}

QString TComponentEditor::GetVerb(int)
{
    return {};
}

int TComponentEditor::GetVerbCount()
{
    return 0;
}

void TDefaultEditor::Edit()
{
    const TPropInfo* event = nullptr;
    for (const char* name : {"OnCreate", "OnChange", "OnClick"})
        if (const TPropInfo* prop = GetPropInfo(Component(), QString::fromLatin1(name)); prop && prop->Kind == pkMethod) {
            event = prop;
            break;
        }
    if (!event)
        for (const TPropInfo* prop : GetPropList(Component()))
            if (prop->Kind == pkMethod) {
                event = prop;
                break;
            }
    if (!event || !event->SetHandlerName)
        return;
    TMethodProperty editor(Designer(), {Component()}, *event);
    editor.Edit();
}
