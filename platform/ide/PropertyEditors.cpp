// Property editors: how the object inspector edits each published property.
#include "platform/ide/PropertyEditors.h"

#include "platform/classes/Persistent.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/Font.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/Parse.h"
#include "platform/rtl/Strings.h"

TPropertyEditor::TPropertyEditor(IDesigner* designer, std::vector<TPersistent*> instances, const TPropInfo& prop)
    : FDesigner(designer),
      FInstances(std::move(instances)),
      FProp(prop)
{
    // Every value getter reads FInstances.front(), so an editor without objects is refused here.
    if (FInstances.empty())
        throw EPropertyError(QStringLiteral("A property editor needs an object"));
}

TPropertyAttributes TPropertyEditor::GetAttributes()
{
    // A property without a setter shows as read-only but stays selectable for several objects and
    // revertable.
    TPropertyAttributes attributes{paMultiSelect, paRevertable};
    if (!FProp.Writable())
        attributes.Include(paReadOnly);
    return attributes;
}

QString TPropertyEditor::GetValue() { return QStringLiteral("(unknown)"); }

void TPropertyEditor::SetValue(const QString&) { ReadOnlyError(); }

void TPropertyEditor::ReadOnlyError() const
{
    throw EPropertyError(QStringLiteral("Property %1 is read-only").arg(FProp.Name));
}

void TPropertyEditor::GetValues(const TGetStrProc&) {}

void TPropertyEditor::GetProperties(const TGetPropProc&) {}

void TPropertyEditor::Edit()
{
    // Only editors with a value list cycle; read-only ones do nothing.
    if (!GetAttributes().Contains(paValueList) || GetAttributes().Contains(paReadOnly))
        return;
    QStringList values;
    GetValues([&](const QString& v) { values.append(v); });
    if (values.isEmpty())
        return;
    // indexOf gives -1 when the current text is not among the values, so (-1 + 1) % n picks the
    // first; with values {a, b, c} and current c, at is 2 and the result is a, wrapping round.
    const int at = int(values.indexOf(GetValue()));
    SetValue(values[(at + 1) % values.size()]);
}

QString TPropertyEditor::GetName() const { return FProp.Name; }

// The base editor cannot compare values, so it counts them equal only for a single object.
bool TPropertyEditor::AllEqual() { return FInstances.size() == 1; }

void TPropertyEditor::Revert()
{
    // Without a designer nothing is reverted.
    if (!FDesigner)
        return;
    for (TPersistent* instance : FInstances)
        FDesigner->Revert(instance, FProp);
}

TPersistent* TPropertyEditor::GetComponent(int index) const
{
    // Valid indices are 0 to PropCount() - 1; others raise EListError with the index.
    if (index < 0 || index >= PropCount())
        throw EListError(QString::fromLatin1(SListIndexError).arg(index));
    return FInstances[size_t(index)];
}

// Only the first object's value is read; AllEqual tells whether the others match.
std::int64_t TPropertyEditor::GetOrdValue() const { return FProp.GetOrd(*FInstances.front()); }

void TPropertyEditor::SetOrdValue(std::int64_t value)
{
    // ReadOnlyError never returns, so without a setter no object is changed; with one, every
    // object gets the same value and Modified is sent once after all of them.
    if (!FProp.SetOrd)
        ReadOnlyError();
    for (TPersistent* instance : FInstances)
        FProp.SetOrd(*instance, value);
    Modified();
}

double TPropertyEditor::GetFloatValue() const { return FProp.GetFloat(*FInstances.front()); }

void TPropertyEditor::SetFloatValue(double value)
{
    if (!FProp.SetFloat)
        ReadOnlyError();
    for (TPersistent* instance : FInstances)
        FProp.SetFloat(*instance, value);
    Modified();
}

QString TPropertyEditor::GetStrValue() const { return FProp.GetStr(*FInstances.front()); }

void TPropertyEditor::SetStrValue(const QString& value)
{
    if (!FProp.SetStr)
        ReadOnlyError();
    for (TPersistent* instance : FInstances)
        FProp.SetStr(*instance, value);
    Modified();
}

TObject* TPropertyEditor::GetObjValue() const { return FProp.GetObj(*FInstances.front()); }

void TPropertyEditor::SetObjValue(TObject* value)
{
    if (!FProp.SetObj)
        ReadOnlyError();
    for (TPersistent* instance : FInstances)
        FProp.SetObj(*instance, value);
    Modified();
}

void TPropertyEditor::Modified()
{
    if (FDesigner)
        FDesigner->Modified();
}

void TPropertyEditor::InvalidValue() { throw EPropertyError(QStringLiteral("Invalid property value")); }

// ---------------------------------------------------------------------------------

bool TOrdinalProperty::AllEqual()
{
    // The first object is compared with itself too, so a single object is always equal.
    const std::int64_t first = GetOrdValue();
    for (TPersistent* instance : Instances())
        if (GetPropInfo().GetOrd(*instance) != first)
            return false;
    return true;
}

TPropertyAttributes TIntegerProperty::GetAttributes()
{
    TPropertyAttributes attributes = TOrdinalProperty::GetAttributes();
    // Only integers with identifiers offer a value list.
    if (GetPropInfo().IntIdents)
        attributes.Include(paValueList);
    return attributes;
}

QString TIntegerProperty::GetValue()
{
    const std::int64_t value = GetOrdValue();
    // The identifier of the value when it has one, else the decimal number.
    if (const auto& idents = GetPropInfo().IntIdents)
        for (const auto& [v, name] : *idents)
            if (v == value)
                return name;
    return IntToStr(value);
}

void TIntegerProperty::SetValue(const QString& value)
{
    // Identifiers are matched case-insensitively on the trimmed text before any number parsing, so
    // a name always wins over a number.
    if (const auto& idents = GetPropInfo().IntIdents)
        for (const auto& [v, name] : *idents)
            if (name.compare(value.trimmed(), Qt::CaseInsensitive) == 0)
                return SetOrdValue(v);
    std::int64_t number = 0;
    if (!TryStrToInt64(value, number))
        throw EPropertyError(QStringLiteral("'%1' is not a valid integer value").arg(value));
    // pkInteger values must fit 32 bits, pkInt64 values do not; "3000000000" is refused for an
    // Integer but accepted for an Int64.
    if (GetPropInfo().Kind == pkInteger && (number < INT32_MIN || number > INT32_MAX))
        throw EPropertyError(QStringLiteral("'%1' is not a valid integer value").arg(value));
    SetOrdValue(number);
}

void TIntegerProperty::GetValues(const TGetStrProc& proc)
{
    if (const auto& idents = GetPropInfo().IntIdents)
        for (const auto& entry : *idents)
            proc(entry.second);
}

TPropertyAttributes TColorProperty::GetAttributes()
{
    // Colours always offer the colour names, whatever the integer identifiers are.
    return TIntegerProperty::GetAttributes() + TPropertyAttributes{paValueList};
}

QString TColorProperty::GetValue() { return ColorToString(TColor(GetOrdValue())); }

void TColorProperty::SetValue(const QString& value)
{
    TColor color = 0;
    // A colour name is tried first; otherwise the text must parse as an int.
    if (IdentToColor(value.trimmed(), color))
        return SetOrdValue(color);
    int number = 0;
    if (!TryStrToInt(value, number))
        throw EPropertyError(QStringLiteral("'%1' is not a valid colour").arg(value));
    SetOrdValue(number);
}

void TColorProperty::GetValues(const TGetStrProc& proc)
{
    for (const auto& entry : ColorIdentTable())
        proc(entry.second);
}

QString TFloatProperty::GetValue() { return FloatToStr(GetFloatValue()); }

void TFloatProperty::SetValue(const QString& value)
{
    double number = 0;
    if (!TryStrToFloat(value, number))
        throw EPropertyError(QStringLiteral("'%1' is not a valid floating point value").arg(value));
    SetFloatValue(number);
}

bool TFloatProperty::AllEqual()
{
    // Values are compared exactly, with no tolerance.
    const double first = GetFloatValue();
    for (TPersistent* instance : Instances())
        if (GetPropInfo().GetFloat(*instance) != first)
            return false;
    return true;
}

QString TStringProperty::GetValue() { return GetStrValue(); }

void TStringProperty::SetValue(const QString& value) { SetStrValue(value); }

bool TStringProperty::AllEqual()
{
    const QString first = GetStrValue();
    for (TPersistent* instance : Instances())
        if (GetPropInfo().GetStr(*instance) != first)
            return false;
    return true;
}

TPropertyAttributes TComponentNameProperty::GetAttributes()
{
    TPropertyAttributes attributes = TStringProperty::GetAttributes();
    // A component's name is edited for one component only and never reverted.
    attributes.Exclude(paMultiSelect);
    attributes.Exclude(paRevertable);
    return attributes;
}

TPropertyAttributes TEnumProperty::GetAttributes()
{
    // The enumeration's names are offered sorted.
    return TOrdinalProperty::GetAttributes() + TPropertyAttributes{paValueList, paSortList};
}

QString TEnumProperty::GetValue() { return GetEnumName(*GetPropInfo().EnumType, int(GetOrdValue())); }

void TEnumProperty::SetValue(const QString& value)
{
    const int ordinal = GetEnumValue(*GetPropInfo().EnumType, value.trimmed());
    // GetEnumValue gives a negative value for a name the enumeration does not have.
    if (ordinal < 0)
        InvalidValue();
    SetOrdValue(ordinal);
}

void TEnumProperty::GetValues(const TGetStrProc& proc)
{
    for (const QString& name : GetPropInfo().EnumType->Names())
        proc(name);
}

TPropertyAttributes TSetProperty::GetAttributes()
{
    // The whole set is read-only as text; its elements are changed through the per-element
    // sub-properties.
    return TOrdinalProperty::GetAttributes() + TPropertyAttributes{paSubProperties, paReadOnly};
}

QString TSetProperty::GetValue() { return SetToString(*GetPropInfo().EnumType, std::uint64_t(GetOrdValue())); }

void TSetProperty::SetValue(const QString& value)
{
    SetOrdValue(std::int64_t(StringToSet(*GetPropInfo().EnumType, value)));
}

void TSetProperty::GetProperties(const TGetPropProc& proc)
{
    // One sub-editor per enumeration element index, sharing this editor's objects and property.
    for (int i = 0; i < GetPropInfo().EnumType->Count(); ++i)
        proc(std::make_unique<TSetElementProperty>(Designer(), Instances(), GetPropInfo(), i));
}

TSetElementProperty::TSetElementProperty(
    IDesigner* designer, std::vector<TPersistent*> instances, const TPropInfo& prop, int element)
    : TPropertyEditor(designer, std::move(instances), prop),
      FElement(element)
{
}

TPropertyAttributes TSetElementProperty::GetAttributes()
{
    // Built on TPropertyEditor directly, so paReadOnly follows whether the set has a setter.
    return TPropertyEditor::GetAttributes() + TPropertyAttributes{paValueList, paSortList};
}

QString TSetElementProperty::GetName() const { return GetPropInfo().EnumType->Names()[FElement]; }

// Bit FElement of the first object's set picks the Boolean name: index 1 when set, 0 when clear;
// for bits 0b101 and element 2 the bit is 1.
QString TSetElementProperty::GetValue() { return BooleanInfo().Names()[(GetOrdValue() >> FElement) & 1]; }

void TSetElementProperty::SetValue(const QString& value)
{
    const int on = GetEnumValue(BooleanInfo(), value.trimmed());
    if (on < 0)
        InvalidValue();
    if (!GetPropInfo().SetOrd)
        ReadOnlyError();
    // Each object's own set is read and only this bit changed, so elements on which the objects
    // differ are kept; bits 0b011 with element 2 turned on become 0b111.
    const std::int64_t bit = std::int64_t(1) << FElement;
    for (TPersistent* instance : Instances()) {
        const std::int64_t bits = GetPropInfo().GetOrd(*instance);
        GetPropInfo().SetOrd(*instance, on ? bits | bit : bits & ~bit);
    }
    Modified();
}

void TSetElementProperty::GetValues(const TGetStrProc& proc)
{
    for (const QString& name : BooleanInfo().Names())
        proc(name);
}

bool TSetElementProperty::AllEqual()
{
    const std::int64_t bit = std::int64_t(1) << FElement;
    // Only this element's bit is compared, so objects with otherwise different sets still count as
    // equal.
    const bool first = GetOrdValue() & bit;
    for (TPersistent* instance : Instances())
        if (bool(GetPropInfo().GetOrd(*instance) & bit) != first)
            return false;
    return true;
}

QString PropertyTypeName(const TPropInfo& prop)
{
    switch (prop.Kind) {
    case pkInteger:
        // Colour and character set integers are told apart only by comparing their identifier
        // table with the known tables, colours first.
        if (prop.IntIdents && *prop.IntIdents == ColorIdentTable())
            return QStringLiteral("TColor");
        if (prop.IntIdents && *prop.IntIdents == CharsetIdentTable())
            return QStringLiteral("TFontCharset");
        return QStringLiteral("Integer");
    case pkInt64: return QStringLiteral("Int64");
    case pkFloat: return QStringLiteral("Double");
    case pkEnumeration: return prop.EnumType->TypeName();
    case pkSet: return QStringLiteral("set of ") + prop.EnumType->TypeName();
    case pkString: return QStringLiteral("string");
    case pkBoolean: return QStringLiteral("Boolean");
    case pkPersistent:
    case pkComponent: return prop.PropClass().ClassName();
    case pkMethod: return QStringLiteral("event");
    case pkStrings: return QStringLiteral("TStrings");
    }
    // Reached only for a kind the switch does not list; the result is then empty.
    return {};
}
