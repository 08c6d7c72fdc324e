// The published properties of the selection as the object inspector edits them.
#include "platform/ide/DesignRegistry.h"
#include "platform/ide/PropertyEditors.h"

#include "platform/classes/Component.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/graphics/Font.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"

#include <QFontDatabase>
#include <QSet>
#include <algorithm>

namespace {

// The components of the designed module: the root first, then what it owns.
std::vector<TComponent*> ModuleComponents(TComponent* root)
{
    // A null root gives an empty list. Otherwise only the components the root directly owns follow
    // it, in ComponentCount order.
    std::vector<TComponent*> list;
    if (!root)
        return list;
    list.push_back(root);
    for (int i = 0; i < root->ComponentCount(); ++i)
        list.push_back(root->Components(i));
    return list;
}

std::vector<TPersistent*> SubObjects(const std::vector<TPersistent*>& instances, const TPropInfo& prop)
{
    // All or nothing: if any instance's property holds no TPersistent, the whole list is empty, so
    // a mixed selection shows no subproperties.
    std::vector<TPersistent*> subs;
    for (TPersistent* instance : instances) {
        auto* sub = dynamic_cast<TPersistent*>(prop.GetObj(*instance));
        if (!sub)
            return {};
        subs.push_back(sub);
    }
    return subs;
}

// The dialog of the string list editor: the lines in a memo, OK and Cancel.
class TStringsEditorForm : public TForm {
public:
    // The form is made without an owner; Edit frees it through TObjectPtr.
    TStringsEditorForm() : TForm(nullptr)
    {
        SetCaption(QStringLiteral("String List Editor"));
        SetBorderStyle(bsDialog);
        SetPosition(poScreenCenter);
        SetClientWidth(420);
        SetClientHeight(300);
        auto* buttons = new TPanel(this);
        buttons->SetParent(this);
        buttons->SetAlign(alBottom);
        buttons->SetHeight(40);
        buttons->SetBevelOuter(bvNone);
        Lines = new TMemo(this);
        Lines->SetParent(this);
        Lines->SetAlign(alClient);
        Lines->SetScrollBars(ssBoth);
        // The buttons are 75 wide at left 252 and 336. 252 + 75 = 327 leaves a 9-pixel gap before
        // 336, and 336 + 75 = 411 leaves 9 pixels inside the 420 client width. At top 8 and height
        // 25 they sit within the 40-pixel panel.
        OkButton = AddButton(buttons, QStringLiteral("OK"), mrOk, 252);
        // Enter answers OK; Escape answers Cancel through SetCancel.
        OkButton->SetDefault(true);
        AddButton(buttons, QStringLiteral("Cancel"), mrCancel, 336)->SetCancel(true);
    }

    // Both are created with the form as owner, so they live exactly as long as the form.
    TMemo* Lines;
    TButton* OkButton;

private:
    TButton* AddButton(TWinControl* parent, const QString& caption, TModalResult result, int left)
    {
        auto* button = new TButton(this);
        button->SetParent(parent);
        button->SetCaption(caption);
        button->SetModalResult(result);
        button->SetBounds(left, 8, 75, 25);
        return button;
    }
};

} // namespace

TPropertyAttributes TClassProperty::GetAttributes()
{
    return TPropertyAttributes{paMultiSelect, paSubProperties, paReadOnly};
}

// Shows the property's declared class, not the held object's class, for example "(TFont)".
QString TClassProperty::GetValue() { return QStringLiteral("(%1)").arg(GetPropInfo().PropClass().ClassName()); }

void TClassProperty::GetProperties(const TGetPropProc& proc)
{
    const std::vector<TPersistent*> subs = SubObjects(Instances(), GetPropInfo());
    if (!subs.empty())
        GetComponentProperties(Designer(), subs, false, proc);
}

TPropertyAttributes TFontNameProperty::GetAttributes()
{
    return TStringProperty::GetAttributes() + TPropertyAttributes{paValueList, paSortList};
}

void TFontNameProperty::GetValues(const TGetStrProc& proc)
{
    for (const QString& family : QFontDatabase::families())
        proc(family);
}

TPropertyAttributes TStringListProperty::GetAttributes()
{
    TPropertyAttributes attributes{paDialog, paRevertable};
    // Without a GetStrings accessor the lines cannot be reached, so the value is marked read-only.
    if (!GetPropInfo().GetStrings)
        attributes.Include(paReadOnly);
    return attributes;
}

QString TStringListProperty::GetValue() { return QStringLiteral("(TStrings)"); }

void TStringListProperty::Edit()
{
    TStrings* first = GetPropInfo().GetStrings(*GetComponent(0));
    if (!first)
        return;
    TObjectPtr<TStringsEditorForm> form(new TStringsEditorForm());
    // The dialog starts from the first selected component's lines only.
    form->Lines->Lines()->Assign(*first);
    // Cancel leaves every instance unchanged.
    if (form->ShowModal() != mrOk)
        return;
    // On OK, the memo's lines are copied into each selected instance that has lines, and Modified
    // is called once after all of them.
    for (TPersistent* instance : Instances())
        if (TStrings* lines = GetPropInfo().GetStrings(*instance))
            lines->Assign(*form->Lines->Lines());
    Modified();
}

TPropertyAttributes TComponentProperty::GetAttributes()
{
    return TPropertyEditor::GetAttributes() + TPropertyAttributes{paValueList, paSortList};
}

QString TComponentProperty::GetValue()
{
    // The value shown is the one GetObjValue answers. A null or non-component object shows as
    // empty text.
    auto* component = dynamic_cast<TComponent*>(GetObjValue());
    if (!component)
        return {};
    return Designer() ? Designer()->GetComponentName(component) : component->Name();
}

void TComponentProperty::SetValue(const QString& value)
{
    // Blank or whitespace-only text clears the reference.
    if (value.trimmed().isEmpty())
        return SetObjValue(nullptr);
    TComponent* component = Designer() ? Designer()->GetComponent(value.trimmed()) : nullptr;
    // A name the designer cannot resolve, or a component not of the property's class, goes to
    // InvalidValue. Without a designer no name resolves.
    if (!component || !component->InheritsFrom(GetPropInfo().PropClass()))
        InvalidValue();
    SetObjValue(component);
}

void TComponentProperty::GetValues(const TGetStrProc& proc)
{
    if (Designer())
        Designer()->GetComponentNames(GetPropInfo().PropClass(), proc);
}

bool TComponentProperty::AllEqual()
{
    // Objects are compared by identity, not by name.
    TObject* first = GetObjValue();
    for (TPersistent* instance : Instances())
        if (GetPropInfo().GetObj(*instance) != first)
            return false;
    return true;
}

TPropertyAttributes TMethodProperty::GetAttributes()
{
    return TPropertyAttributes{paMultiSelect, paValueList, paSortList, paRevertable};
}

QString TMethodProperty::GetValue() { return GetPropInfo().GetMethodName(*GetComponent(0)); }

void TMethodProperty::SetValue(const QString& value)
{
    const QString name = value.trimmed();
    if (!name.isEmpty() && !IsValidIdent(name))
        throw EPropertyError(QStringLiteral("%1 is not a valid method name").arg(name));
    TComponent* root = Designer() ? Designer()->GetRoot() : nullptr;
    // The method is looked up on the root's class only when there is both a root and a name.
    const TMethodInfo* method = root && !name.isEmpty() ? root->ClassType().FindMethod(name) : nullptr;
    for (TPersistent* instance : Instances()) {
        // An empty name calls SetMethod with a null method, which is the clearing case. A name the
        // root's class implements is bound to root. Any other valid name, for example
        // "Button1Click" with no such method, is recorded by name alone through SetHandlerName.
        if (name.isEmpty() || method)
            GetPropInfo().SetMethod(*instance, method, root);
        else
            GetPropInfo().SetHandlerName(*instance, name);
    }
    Modified();
}

void TMethodProperty::GetValues(const TGetStrProc& proc)
{
    TComponent* root = Designer() ? Designer()->GetRoot() : nullptr;
    QStringList names;
    for (TComponent* c : ModuleComponents(root))
        if (const TPropInfo* prop = ::GetPropInfo(c, GetPropInfo().Name); prop && prop->Kind == pkMethod)
            if (const QString handler = prop->GetMethodName(*c); !handler.isEmpty())
                names.append(handler);
    if (root)
        names.append(root->ClassType().MethodNames());
    // Handlers already used for this event and the root class's method names are merged once each,
    // then sorted without regard to case.
    names.removeDuplicates();
    names.sort(Qt::CaseInsensitive);
    for (const QString& name : names)
        proc(name);
}

void TMethodProperty::Edit()
{
    // An event that already has a handler is left as it is.
    if (!GetValue().isEmpty())
        return;
    // Only a handler the form's class implements: a name that nothing implements would
    // make the form unusable at run time.
    TComponent* root = Designer() ? Designer()->GetRoot() : nullptr;
    const QString name = DefaultHandlerName();
    if (root && root->ClassType().FindMethod(name))
        SetValue(name);
}

bool TMethodProperty::AllEqual()
{
    const QString first = GetValue();
    // Handler names are compared with case sensitivity.
    for (TPersistent* instance : Instances())
        if (GetPropInfo().GetMethodName(*instance) != first)
            return false;
    return true;
}

QString TMethodProperty::DefaultHandlerName() const
{
    TComponent* root = Designer() ? Designer()->GetRoot() : nullptr;
    auto* component = dynamic_cast<TComponent*>(GetComponent(0));
    // A component gives its own name. A root form gives "Form" instead, and a non-component gives
    // an empty base.
    QString base = component ? component->Name() : QString();
    if (component && component == root && dynamic_cast<TCustomForm*>(root))
        base = QStringLiteral("Form");
    QString event = GetPropInfo().Name;
    // "On" is stripped whatever its case, so OnClick gives "Click".
    if (event.startsWith(QLatin1String("On"), Qt::CaseInsensitive))
        event = event.mid(2);
    // Handler names already taken by other events of the module.
    QSet<QString> taken;
    for (TComponent* c : ModuleComponents(root))
        for (const TPropInfo* prop : GetPropList(c))
            if (prop->Kind == pkMethod && !(c == component && prop == &GetPropInfo()))
                // NOLINTNEXTLINE(clang-analyzer-core.NonNullParamChecker): a module lists no null component.
                taken.insert(prop->GetMethodName(*c).toUpper());
    // For example, Button1 with OnClick gives "Button1Click". If that is taken in any case, it
    // becomes "Button1Click1", then "Button1Click2", and so on. The loop ends because the taken
    // set is finite.
    const QString name = base + event;
    if (!taken.contains(name.toUpper()))
        return name;
    for (int n = 1;; ++n)
        if (!taken.contains((name + QString::number(n)).toUpper()))
            return name + QString::number(n);
}

// ---------------------------------------------------------------------------------

std::unique_ptr<TPropertyEditor> CreatePropertyEditor(
    IDesigner* designer, const std::vector<TPersistent*>& instances, const TPropInfo& prop)
{
    // at(0) throws std::out_of_range for an empty selection. An editor registered for the property
    // and the first instance's class wins over every built-in choice.
    TPersistent* first = instances.at(0);
    if (const TPropertyEditorClass registered = FindPropertyEditor(prop, first->ClassType()))
        return registered(designer, instances, prop);
    switch (prop.Kind) {
    case pkInteger:
        if (PropertyTypeName(prop) == QLatin1String("TColor"))
            return std::make_unique<TColorProperty>(designer, instances, prop);
        return std::make_unique<TIntegerProperty>(designer, instances, prop);
    case pkInt64: return std::make_unique<TIntegerProperty>(designer, instances, prop);
    case pkFloat: return std::make_unique<TFloatProperty>(designer, instances, prop);
    case pkEnumeration: return std::make_unique<TEnumProperty>(designer, instances, prop);
    case pkBoolean: return std::make_unique<TBoolProperty>(designer, instances, prop);
    case pkSet: return std::make_unique<TSetProperty>(designer, instances, prop);
    case pkString:
        // A string property named Name gets the rename editor on a component and the family list
        // on a font.
        if (prop.Name == QLatin1String("Name") && Is<TComponent>(first))
            return std::make_unique<TComponentNameProperty>(designer, instances, prop);
        if (prop.Name == QLatin1String("Name") && Is<TFont>(first))
            return std::make_unique<TFontNameProperty>(designer, instances, prop);
        return std::make_unique<TStringProperty>(designer, instances, prop);
    case pkPersistent:
        if (prop.PropClass().InheritsFrom(TFont::StaticClass()))
            return std::make_unique<TFontProperty>(designer, instances, prop);
        return std::make_unique<TClassProperty>(designer, instances, prop);
    case pkComponent: return std::make_unique<TComponentProperty>(designer, instances, prop);
    case pkMethod: return std::make_unique<TMethodProperty>(designer, instances, prop);
    case pkStrings: return std::make_unique<TStringListProperty>(designer, instances, prop);
    }
    // Kinds not handled in the switch get the base editor.
    return std::make_unique<TPropertyEditor>(designer, instances, prop);
}

void GetComponentProperties(
    IDesigner* designer, const std::vector<TPersistent*>& instances, bool events, const TGetPropProc& proc)
{
    if (instances.empty())
        return;
    for (const TPropInfo* prop : GetPropList(instances.front())) {
        // With events true only method properties are listed; with events false only the others.
        if ((prop->Kind == pkMethod) != events)
            continue;
        // Only a property of one declaration: its accessors fit every object.
        const bool shared = std::all_of(instances.begin(), instances.end(),
            [&](const TPersistent* instance) { return GetPropInfo(instance, prop->Name) == prop; });
        if (!shared)
            continue;
        std::unique_ptr<TPropertyEditor> editor = CreatePropertyEditor(designer, instances, *prop);
        // The editor is made and then dropped when several objects are selected and it lacks
        // paMultiSelect. For example, TStringListProperty lacks it, so two selected lists show no
        // Lines property, while TMethodProperty keeps it.
        if (instances.size() > 1 && !editor->GetAttributes().Contains(paMultiSelect))
            continue;
        proc(std::move(editor));
    }
}
