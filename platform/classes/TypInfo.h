// Names of the values of an enumeration, ordinals from 0 in declaration order.
#pragma once

#include "platform/classes/Object.h"

#include <QString>
#include <QStringList>
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TStrings;

// Names of the values of an enumeration, ordinals from 0 in declaration order.
class TEnumInfo {
public:
    TEnumInfo(QString typeName, QStringList names);
    // Builds the table from the text of a declaration list: "alNone, alTop, alBottom".
    static TEnumInfo Parse(const char* typeName, const char* valueList);

    const QString& TypeName() const { return FTypeName; }
    const QStringList& Names() const { return FNames; }
    int Count() const { return int(FNames.size()); }

private:
    QString FTypeName;
    QStringList FNames;
};

// The names False and True.
const TEnumInfo& BooleanInfo();

// The value's name; empty for an ordinal outside the enumeration.
QString GetEnumName(const TEnumInfo& info, int value);
// Case-insensitive; -1 when the name is none of the values.
int GetEnumValue(const TEnumInfo& info, const QString& name);

// "[a, b]" (or "a, b" without brackets) for a set mask; bits beyond the enumeration are
// left out.
QString SetToString(const TEnumInfo& elementInfo, std::uint64_t bits, bool brackets = true);
// Accepts the form above with or without brackets, names in any case; raises
// EPropertyError "Invalid property element: x" for an unknown name.
std::uint64_t StringToSet(const TEnumInfo& elementInfo, const QString& text);

// Declares an enumeration with ordinals from 0 and its name table:
//   KEM_ENUM(TAlign, alNone, alTop, alBottom, alLeft, alRight, alClient)
#define KEM_ENUM(Name, ...)                                                                                            \
    enum Name { __VA_ARGS__ };                                                                                         \
    KEM_ENUM_INFO(Name, __VA_ARGS__)

// The name table of an enumeration declared elsewhere, values listed in their order.
#define KEM_ENUM_INFO(Name, ...)                                                                                       \
    inline const TEnumInfo& KemEnumInfo(Name)                                                                          \
    {                                                                                                                  \
        static const TEnumInfo info = TEnumInfo::Parse(#Name, #__VA_ARGS__);                                           \
        return info;                                                                                                   \
    }

template <class E>
const TEnumInfo& EnumTypeInfo()
{
    return KemEnumInfo(E{});
}

template <class E>
QString EnumName(E value)
{
    return GetEnumName(EnumTypeInfo<E>(), int(value));
}

enum TPropKind {
    pkInteger,
    pkInt64,
    pkFloat,
    pkEnumeration,
    pkSet,
    pkString,
    pkBoolean,
    pkPersistent,
    pkComponent,
    pkMethod,
    pkStrings
};

// A published handler method of a class: Bind gives, for an instance of that class,
// a std::function of the handler's signature wrapped in std::any (empty for an
// instance of another class).
struct TMethodInfo {
    QString Name;
    std::function<std::any(TObject* instance)> Bind;
};

// A published field of a form class: the component of that name owned by an
// instance of the class is kept in it while it has that name and owner.
struct TFieldInfo {
    QString Name;
    const TClassInfo& (*FieldClass)() = nullptr;
    std::function<TObject*(const TObject&)> Get;
    std::function<void(TObject&, TObject*)> Set;
};

// One published property. Only the accessors of its kind are set: ordinal kinds
// (integer, int64, enumeration, set as a bit mask, boolean as 0/1) use GetOrd/SetOrd.
struct TPropInfo {
    QString Name;
    TPropKind Kind = pkInteger;
    const TEnumInfo* EnumType = nullptr;
    const TClassInfo& (*PropClass)() = nullptr;

    std::function<std::int64_t(const TObject&)> GetOrd;
    std::function<void(TObject&, std::int64_t)> SetOrd;
    std::function<double(const TObject&)> GetFloat;
    std::function<void(TObject&, double)> SetFloat;
    std::function<QString(const TObject&)> GetStr;
    std::function<void(TObject&, const QString&)> SetStr;
    std::function<TObject*(const TObject&)> GetObj;
    std::function<void(TObject&, TObject*)> SetObj;
    std::function<TStrings*(const TObject&)> GetStrings;
    std::function<QString(const TObject&)> GetMethodName;
    // Binds the handler of root named by method (null clears the event); raises
    // EPropertyError when the handler's signature does not fit the event.
    std::function<void(TObject&, const TMethodInfo* method, TObject* root)> SetMethod;
    // Binds a handler known only by its name (one of a designed form, which has no
    // code): calling it does nothing, streaming writes the name.
    std::function<void(TObject&, const QString& handlerName)> SetHandlerName;

    // Integer properties may be written as identifiers (colour names): value, name.
    std::shared_ptr<const std::vector<std::pair<std::int64_t, QString>>> IntIdents;

    std::optional<std::int64_t> OrdDefault;
    std::optional<double> FloatDefault;
    std::optional<QString> StrDefault;
    std::function<bool(const TObject&)> StoredFn;

    bool Writable() const;
    // The stored predicate (true without one).
    bool IsStored(const TObject& obj) const;
    // Whether the value equals the declared default; a property without a default
    // never does. Sub-objects, references, events and lists: whether they are empty.
    bool IsDefaultValue(const TObject& obj) const;
};

// Lookup by name, case-insensitive: null when absent, or EPropertyError
// "Property X does not exist" for the Prop forms.
const TPropInfo* GetPropInfo(const TObject* obj, const QString& name);
const TPropInfo& PropInfoOf(const TObject* obj, const QString& name);
std::vector<const TPropInfo*> GetPropList(const TObject* obj);

// Typed access by name. A property of another kind raises EPropertyError
// "Invalid property type: X"; one without setter "Property X is read-only".
std::int64_t GetOrdProp(const TObject* obj, const QString& name);
void SetOrdProp(TObject* obj, const QString& name, std::int64_t value);
QString GetEnumProp(const TObject* obj, const QString& name);
// Raises EPropertyError "Invalid property value" for a name outside the enumeration.
void SetEnumProp(TObject* obj, const QString& name, const QString& value);
QString GetSetProp(const TObject* obj, const QString& name, bool brackets = false);
void SetSetProp(TObject* obj, const QString& name, const QString& value);
QString GetStrProp(const TObject* obj, const QString& name);
void SetStrProp(TObject* obj, const QString& name, const QString& value);
double GetFloatProp(const TObject* obj, const QString& name);
void SetFloatProp(TObject* obj, const QString& name, double value);
std::int64_t GetInt64Prop(const TObject* obj, const QString& name);
void SetInt64Prop(TObject* obj, const QString& name, std::int64_t value);
TObject* GetObjectProp(const TObject* obj, const QString& name);
void SetObjectProp(TObject* obj, const QString& name, TObject* value);
QString GetMethodProp(const TObject* obj, const QString& name);
// Binds the handler named handlerName of root (empty clears); raises EPropertyError
// "Method X not found" when root has no such handler.
void SetMethodProp(TObject* obj, const QString& name, TObject* root, const QString& handlerName);
