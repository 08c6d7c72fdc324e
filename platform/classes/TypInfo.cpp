// Names of the values of an enumeration, ordinals from 0 in declaration order.
#include "platform/classes/TypInfo.h"

#include "platform/classes/Events.h"
#include "platform/rtl/StringList.h"

namespace {

// Returns p itself so calls can chain straight into an accessor; the first kind that matches is
// enough, and no match throws with the property's name.
const TPropInfo& CheckKind(const TPropInfo& p, std::initializer_list<TPropKind> kinds)
{
    for (TPropKind k : kinds)
        if (p.Kind == k)
            return p;
    throw EPropertyError(QStringLiteral("Invalid property type: %1").arg(p.Name));
}

// Marked noreturn so Writable can simply go on to return p when a setter exists.
[[noreturn]] void ReadOnly(const TPropInfo& p)
{
    throw EPropertyError(QStringLiteral("Property %1 is read-only").arg(p.Name));
}

// The caller passes whether the setter for this kind exists, so one helper serves every accessor,
// as in Writable(p, bool(p.SetStr)).SetStr(...).
const TPropInfo& Writable(const TPropInfo& p, bool hasSetter)
{
    if (!hasSetter)
        ReadOnly(p);
    return p;
}

// The kinds held through GetOrd/SetOrd; GetOrdProp and SetOrdProp accept any of the five.
constexpr std::initializer_list<TPropKind> OrdinalKinds = {pkInteger, pkInt64, pkEnumeration, pkSet, pkBoolean};

} // namespace

TEnumInfo::TEnumInfo(QString typeName, QStringList names) : FTypeName(std::move(typeName)), FNames(std::move(names)) {}

// Splits on commas, trims each part and skips empty parts, so "alNone, alTop," yields two names; a
// name's position in the list is its ordinal.
TEnumInfo TEnumInfo::Parse(const char* typeName, const char* valueList)
{
    QStringList names;
    for (const QString& part : QString::fromLatin1(valueList).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return TEnumInfo(QString::fromLatin1(typeName), names);
}

const TEnumInfo& BooleanInfo()
{
    // Built once on first use and shared by reference with every caller.
    static const TEnumInfo info(QStringLiteral("Boolean"), {QStringLiteral("False"), QStringLiteral("True")});
    return info;
}

QString GetEnumName(const TEnumInfo& info, int value)
{
    // Both ends are checked so Names() is never indexed out of range; a negative ordinal also
    // gives an empty string.
    if (value < 0 || value >= info.Count())
        return QString();
    return info.Names()[value];
}

int GetEnumValue(const TEnumInfo& info, const QString& name)
{
    // Linear scan; if two names differ only by case, the first one wins.
    for (int i = 0; i < info.Count(); ++i)
        if (info.Names()[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString SetToString(const TEnumInfo& elementInfo, std::uint64_t bits, bool brackets)
{
    QStringList names;
    // Stops at both Count and 64, so set bits past the enumeration are dropped. Names always come
    // in ordinal order: for names {a, b, c} and bits 0b101 the result is "[a, c]".
    for (int i = 0; i < elementInfo.Count() && i < 64; ++i)
        if (bits & (std::uint64_t(1) << i))
            names << elementInfo.Names()[i];
    const QString list = names.join(QStringLiteral(", "));
    return brackets ? QLatin1Char('[') + list + QLatin1Char(']') : list;
}

std::uint64_t StringToSet(const TEnumInfo& elementInfo, const QString& text)
{
    QString body = text.trimmed();
    // Brackets are removed only when both are present; "[a" keeps its bracket, and the element
    // "[a" then fails lookup.
    if (body.startsWith(QLatin1Char('[')) && body.endsWith(QLatin1Char(']')))
        body = body.mid(1, body.size() - 2);
    std::uint64_t bits = 0;
    // Empty parts are skipped, so "", "[]" and trailing commas all give 0.
    for (const QString& part : body.split(QLatin1Char(','))) {
        const QString name = part.trimmed();
        if (name.isEmpty())
            continue;
        const int v = GetEnumValue(elementInfo, name);
        // An ordinal of 64 or more has no bit in the mask.
        if (v < 0 || v >= 64)
            throw EPropertyError(QStringLiteral("Invalid property element: %1").arg(name));
        bits |= std::uint64_t(1) << v;
    }
    return bits;
}

// Reports on the accessor that the property's kind uses; for string lists that is the getter
// GetStrings. A Kind outside the switch gives false.
bool TPropInfo::Writable() const
{
    switch (Kind) {
    case pkInteger:
    case pkInt64:
    case pkEnumeration:
    case pkSet:
    case pkBoolean: return bool(SetOrd);
    case pkFloat: return bool(SetFloat);
    case pkString: return bool(SetStr);
    case pkPersistent:
    case pkComponent: return bool(SetObj);
    case pkMethod: return bool(SetMethod);
    case pkStrings: return bool(GetStrings);
    }
    return false;
}

// A property with no stored predicate is always stored.
bool TPropInfo::IsStored(const TObject& obj) const { return !StoredFn || StoredFn(obj); }

bool TPropInfo::IsDefaultValue(const TObject& obj) const
{
    switch (Kind) {
    case pkInteger:
    case pkInt64:
    case pkEnumeration:
    case pkSet:
    // A missing default makes the result false, so such a property never counts as default; with
    // default 0 and value 0 it does.
    case pkBoolean: return OrdDefault && GetOrd(obj) == *OrdDefault;
    case pkFloat: return FloatDefault && GetFloat(obj) == *FloatDefault;
    case pkString: return StrDefault && GetStr(obj) == *StrDefault;
    case pkPersistent:
    // Object kinds count as default only when their getter returns null.
    case pkComponent: return GetObj(obj) == nullptr;
    case pkMethod: return GetMethodName(obj).isEmpty();
    // Both a null list and an empty list count as default.
    case pkStrings: {
        const TStrings* list = GetStrings(obj);
        return !list || list->Count() == 0;
    }
    }
    return false;
}

const TPropInfo* GetPropInfo(const TObject* obj, const QString& name)
{
    // A null obj gives null instead of throwing; PropInfoOf turns that into "does not exist".
    return obj ? obj->ClassType().FindProperty(name) : nullptr;
}

const TPropInfo& PropInfoOf(const TObject* obj, const QString& name)
{
    if (const TPropInfo* p = GetPropInfo(obj, name))
        return *p;
    throw EPropertyError(QStringLiteral("Property %1 does not exist").arg(name));
}

std::vector<const TPropInfo*> GetPropList(const TObject* obj)
{
    return obj ? obj->ClassType().Properties() : std::vector<const TPropInfo*>{};
}

std::int64_t GetOrdProp(const TObject* obj, const QString& name)
{
    return CheckKind(PropInfoOf(obj, name), OrdinalKinds).GetOrd(*obj);
}

void SetOrdProp(TObject* obj, const QString& name, std::int64_t value)
{
    const TPropInfo& p = CheckKind(PropInfoOf(obj, name), OrdinalKinds);
    Writable(p, bool(p.SetOrd)).SetOrd(*obj, value);
}

QString GetEnumProp(const TObject* obj, const QString& name)
{
    const TPropInfo& p = CheckKind(PropInfoOf(obj, name), {pkEnumeration, pkBoolean});
    // The ordinal is narrowed to int, and one outside the enumeration gives an empty name. Relies
    // on EnumType being set for enumeration and boolean properties.
    return GetEnumName(*p.EnumType, int(p.GetOrd(*obj)));
}

void SetEnumProp(TObject* obj, const QString& name, const QString& value)
{
    const TPropInfo& p = CheckKind(PropInfoOf(obj, name), {pkEnumeration, pkBoolean});
    // The name is checked before writability, so a bad name on a read-only property reports
    // "Invalid property value" first.
    const int v = GetEnumValue(*p.EnumType, value);
    if (v < 0)
        throw EPropertyError(QStringLiteral("Invalid property value"));
    Writable(p, bool(p.SetOrd)).SetOrd(*obj, v);
}

QString GetSetProp(const TObject* obj, const QString& name, bool brackets)
{
    const TPropInfo& p = CheckKind(PropInfoOf(obj, name), {pkSet});
    // The mask sits in a signed int64 and is cast back to unsigned, so bit 63 survives the round
    // trip.
    return SetToString(*p.EnumType, std::uint64_t(p.GetOrd(*obj)), brackets);
}

void SetSetProp(TObject* obj, const QString& name, const QString& value)
{
    const TPropInfo& p = CheckKind(PropInfoOf(obj, name), {pkSet});
    // StringToSet throws before any write, so an invalid element leaves the property unchanged.
    Writable(p, bool(p.SetOrd)).SetOrd(*obj, std::int64_t(StringToSet(*p.EnumType, value)));
}

QString GetStrProp(const TObject* obj, const QString& name)
{
    return CheckKind(PropInfoOf(obj, name), {pkString}).GetStr(*obj);
}

void SetStrProp(TObject* obj, const QString& name, const QString& value)
{
    const TPropInfo& p = CheckKind(PropInfoOf(obj, name), {pkString});
    Writable(p, bool(p.SetStr)).SetStr(*obj, value);
}

double GetFloatProp(const TObject* obj, const QString& name)
{
    return CheckKind(PropInfoOf(obj, name), {pkFloat}).GetFloat(*obj);
}

void SetFloatProp(TObject* obj, const QString& name, double value)
{
    const TPropInfo& p = CheckKind(PropInfoOf(obj, name), {pkFloat});
    Writable(p, bool(p.SetFloat)).SetFloat(*obj, value);
}

std::int64_t GetInt64Prop(const TObject* obj, const QString& name)
{
    // Also accepts pkInteger, so integer properties can be read and written through the Int64
    // forms.
    return CheckKind(PropInfoOf(obj, name), {pkInt64, pkInteger}).GetOrd(*obj);
}

void SetInt64Prop(TObject* obj, const QString& name, std::int64_t value)
{
    const TPropInfo& p = CheckKind(PropInfoOf(obj, name), {pkInt64, pkInteger});
    Writable(p, bool(p.SetOrd)).SetOrd(*obj, value);
}

TObject* GetObjectProp(const TObject* obj, const QString& name)
{
    return CheckKind(PropInfoOf(obj, name), {pkPersistent, pkComponent}).GetObj(*obj);
}

void SetObjectProp(TObject* obj, const QString& name, TObject* value)
{
    const TPropInfo& p = CheckKind(PropInfoOf(obj, name), {pkPersistent, pkComponent});
    Writable(p, bool(p.SetObj)).SetObj(*obj, value);
}

QString GetMethodProp(const TObject* obj, const QString& name)
{
    return CheckKind(PropInfoOf(obj, name), {pkMethod}).GetMethodName(*obj);
}

void SetMethodProp(TObject* obj, const QString& name, TObject* root, const QString& handlerName)
{
    const TPropInfo& p = CheckKind(PropInfoOf(obj, name), {pkMethod});
    // An empty name clears the event without looking at root, so root may be null here.
    if (handlerName.isEmpty()) {
        p.SetMethod(*obj, nullptr, root);
        return;
    }
    // The handler is looked up on root's class, not on obj's; a null root with a nonempty name
    // throws "not found".
    const TMethodInfo* m = root ? root->ClassType().FindMethod(handlerName) : nullptr;
    if (!m)
        throw EPropertyError(QStringLiteral("Method %1 not found").arg(handlerName));
    p.SetMethod(*obj, m, root);
}
