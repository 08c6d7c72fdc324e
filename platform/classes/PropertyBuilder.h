// Fills a class's published-property and handler tables inside KEM_CLASS_IMPL.
#pragma once

#include "platform/classes/Component.h"
#include "platform/classes/Events.h"
#include "platform/classes/TypInfo.h"

#include <functional>
#include <limits>
#include <memory>
#include <type_traits>

// Recognises TSet<E> and exposes E, so Set can find the enumeration's info and Default can store a
// set as its bits.
template <class E>
struct KemSetTraits : std::false_type {
};
template <class E>
struct KemSetTraits<TSet<E>> : std::true_type {
    using Element = E;
};

// Only TEvent instantiations pass Event's static_assert.
template <class V>
struct KemEventTraits : std::false_type {
};
template <class... Args>
struct KemEventTraits<TEvent<Args...>> : std::true_type {
};

// Fills a class's published-property and handler tables inside KEM_CLASS_IMPL.
// Getters are const or non-const member functions (or callables taking T&); setters
// are member functions, data members or callables (T&, value); nullptr makes a
// property read-only. Every kind returns an entry for a default and a stored test:
//   p.Integer("Width", &TFoo::Width, &TFoo::SetWidth).Default(100);
//   p.Enum("Align", &TFoo::Align, &TFoo::SetAlign).Default(alNone);
//   p.Set("Style", &TFoo::Style, &TFoo::SetStyle).Default(TFontStyles{});
//   p.String("Caption", &TFoo::Caption, &TFoo::SetCaption).Default("");
//   p.Object("Font", &TFoo::Font, &TFoo::SetFont);      // owned persistent
//   p.Component("Variable", &TFoo::Variable, &TFoo::SetVariable);
//   p.Event("OnClick", &TFoo::OnClick, &TFoo::SetOnClick);
//   p.Strings("Lines", &TFoo::Lines);
//   p.Method("Button1Click", &TForm1::Button1Click);    // handler of a form class
//   p.Field("Button1", &TForm1::Button1);               // owned component kept in a field
// Without Default a value is always written.
template <class T>
class TPropertyBuilder {
public:
    // The builder holds the TClassInfo being filled; every entry it creates is owned by that
    // info's tables.
    explicit TPropertyBuilder(TClassInfo& info) : FInfo(info) {}

    class TEntry {
    public:
        // TEntry refers to a TPropInfo owned by a unique_ptr in FOwnProps. Growing the vector
        // moves the pointers, not the objects, so the reference stays valid while later properties
        // are added.
        explicit TEntry(TPropInfo& prop) : FProp(prop) {}

        template <class V>
        TEntry& Default(const V& value)
        {
            // The storage for the default is chosen by the value's type. Strings go to StrDefault
            // and sets go to OrdDefault as their bit mask. A floating value, or an integer literal
            // on a Float property, goes to FloatDefault, so Default(0) on a Float stores 0.0.
            // Integers, enums and booleans are stored as int64.
            if constexpr (std::is_convertible_v<V, QString>)
                FProp.StrDefault = QString(value);
            else if constexpr (KemSetTraits<V>::value)
                FProp.OrdDefault = std::int64_t(value.Bits());
            else if constexpr (std::is_floating_point_v<V>)
                FProp.FloatDefault = double(value);
            else if (FProp.Kind == pkFloat)
                FProp.FloatDefault = double(value);
            else
                FProp.OrdDefault = std::int64_t(value);
            return *this;
        }
        // Names written and read in place of some values of an integer property.
        TEntry& Idents(std::vector<std::pair<std::int64_t, QString>> table)
        {
            // The table is held as a shared pointer to const, so copies of the TPropInfo share one
            // table.
            FProp.IntIdents = std::make_shared<const std::vector<std::pair<std::int64_t, QString>>>(std::move(table));
            return *this;
        }
        TEntry& Stored(bool stored)
        {
            // A constant stored flag that ignores the object.
            FProp.StoredFn = [stored](const TObject&) { return stored; };
            return *this;
        }
        template <class F>
        TEntry& Stored(F predicate)
        {
            // The predicate is invoked on the object as T, so it may be a member function pointer
            // or a callable taking T&.
            FProp.StoredFn = [predicate](const TObject& o) { return bool(std::invoke(predicate, Self(o))); };
            return *this;
        }

    private:
        TPropInfo& FProp;
    };

    template <class G, class S>
    TEntry Integer(const char* name, G get, S set)
    {
        return Ordinal(name, pkInteger, nullptr, get, set);
    }
    template <class G, class S>
    TEntry Int64(const char* name, G get, S set)
    {
        return Ordinal(name, pkInt64, nullptr, get, set);
    }
    template <class G, class S>
    TEntry Boolean(const char* name, G get, S set)
    {
        // BooleanInfo supplies the count that limits the setter's range check.
        return Ordinal(name, pkBoolean, &BooleanInfo(), get, set);
    }
    template <class G, class S>
    TEntry Enum(const char* name, G get, S set)
    {
        using E = Result<G>;
        static_assert(std::is_enum_v<E>, "Enum needs a getter returning an enumeration");
        // The enumeration is taken from the getter's return type, and its info limits stored
        // values to 0..Count-1.
        return Ordinal(name, pkEnumeration, &EnumTypeInfo<E>(), get, set);
    }
    template <class G, class S>
    TEntry Set(const char* name, G get, S set)
    {
        using R = Result<G>;
        static_assert(KemSetTraits<R>::value, "Set needs a getter returning a TSet");
        const TEnumInfo* info = &EnumTypeInfo<typename KemSetTraits<R>::Element>();
        TPropInfo& p = Add(name, pkSet);
        p.EnumType = info;
        // A set travels as its bit mask in an int64.
        p.GetOrd = [get](const TObject& o) { return std::int64_t(Get(o, get).Bits()); };
        if constexpr (!std::is_null_pointer_v<S>)
            p.SetOrd = [set, info](TObject& o, std::int64_t v) {
                const int n = info->Count();
                // The mask keeps only bits of existing elements: with 3 elements it is 0b111, so
                // an incoming 0b1010 becomes 0b010. The n >= 64 branch avoids shifting by 64,
                // which is undefined.
                const std::uint64_t mask = n >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << n) - 1;
                Put(o, set, R::FromBits(std::uint64_t(v) & mask));
            };
        return TEntry(p);
    }
    template <class G, class S>
    TEntry Float(const char* name, G get, S set)
    {
        TPropInfo& p = Add(name, pkFloat);
        p.GetFloat = [get](const TObject& o) { return double(Get(o, get)); };
        if constexpr (!std::is_null_pointer_v<S>)
            p.SetFloat = [set](TObject& o, double v) { Put(o, set, Result<G>(v)); };
        return TEntry(p);
    }
    template <class G, class S>
    TEntry String(const char* name, G get, S set)
    {
        TPropInfo& p = Add(name, pkString);
        p.GetStr = [get](const TObject& o) { return QString(Get(o, get)); };
        if constexpr (!std::is_null_pointer_v<S>)
            p.SetStr = [set](TObject& o, const QString& v) { Put(o, set, v); };
        return TEntry(p);
    }
    // An owned sub-object streamed by its own properties (Font.Name = ...); a
    // collection is streamed as its items.
    template <class G, class S = std::nullptr_t>
    TEntry Object(const char* name, G get, S set = nullptr)
    {
        using X = std::remove_pointer_t<Result<G>>;
        static_assert(std::is_base_of_v<TPersistent, X>, "Object needs a TPersistent getter");
        TPropInfo& p = Add(name, pkPersistent);
        p.PropClass = &X::StaticClass;
        // GetObj returns the sub-object the getter yields; SetObj accepts only an object of X.
        p.GetObj = [get](const TObject& o) -> TObject* { return Get(o, get); };
        if constexpr (!std::is_null_pointer_v<S>)
            p.SetObj = [set](TObject& o, TObject* v) { Put(o, set, CheckedCast<X>(v)); };
        return TEntry(p);
    }
    // A reference to a component, stored by name and fixed up after reading.
    template <class G, class S>
    TEntry Component(const char* name, G get, S set)
    {
        using X = std::remove_pointer_t<Result<G>>;
        static_assert(std::is_base_of_v<TComponent, X>, "Component needs a TComponent getter");
        TPropInfo& p = Add(name, pkComponent);
        // PropClass stores the StaticClass function rather than its result, so the referenced
        // class's description is not built while this one is filled.
        p.PropClass = &X::StaticClass;
        p.GetObj = [get](const TObject& o) -> TObject* { return Get(o, get); };
        if constexpr (!std::is_null_pointer_v<S>)
            p.SetObj = [set](TObject& o, TObject* v) { Put(o, set, CheckedCast<X>(v)); };
        return TEntry(p);
    }
    template <class G, class S>
    TEntry Event(const char* name, G get, S set)
    {
        using E = Result<G>;
        static_assert(KemEventTraits<E>::value, "Event needs a getter returning a TEvent");
        TPropInfo& p = Add(name, pkMethod);
        // The property name is copied into the lambda so the mismatch message can name the event.
        const QString propName = p.Name;
        p.GetMethodName = [get](const TObject& o) { return Get(o, get).HandlerName(); };
        // A null method clears the handler. Otherwise the handler is bound to root and must yield
        // exactly the event's TFunction type. Bind returns an empty std::any when root is not of
        // the method's class, which fails the same any_cast.
        p.SetMethod = [set, propName](TObject& o, const TMethodInfo* method, TObject* root) {
            if (!method) {
                Put(o, set, E());
                return;
            }
            const std::any bound = method->Bind(root);
            const auto* fn = std::any_cast<typename E::TFunction>(&bound);
            if (!fn)
                throw EPropertyError(QStringLiteral("Method %1 does not fit event %2").arg(method->Name, propName));
            Put(o, set, E(*fn, method->Name));
        };
        // Stores only the name with a callable that does nothing, so GetMethodName reports it
        // while the event does nothing when called. An empty name clears the event.
        p.SetHandlerName = [set](TObject& o, const QString& handlerName) {
            if (handlerName.isEmpty())
                Put(o, set, E());
            else
                Put(o, set, E([](auto&&...) {}, handlerName));
        };
        return TEntry(p);
    }
    // An event kept in a data member: p.Event("OnClick", &TFoo::FOnClick).
    template <class M>
    TEntry Event(const char* name, M field)
    {
        // The data member serves as both getter and setter: std::invoke on a member object pointer
        // reads it, and Put assigns it.
        static_assert(std::is_member_object_pointer_v<M>, "single-argument Event needs a data member");
        return Event(name, field, field);
    }
    template <class G>
    TEntry Strings(const char* name, G get)
    {
        TPropInfo& p = Add(name, pkStrings);
        // No setter is taken: the list is reached through the getter's pointer.
        p.GetStrings = [get](const TObject& o) -> TStrings* { return Get(o, get); };
        return TEntry(p);
    }

    template <class... Args>
    void Method(const char* name, void (T::*method)(Args...))
    {
        auto m = std::make_unique<TMethodInfo>();
        m->Name = QString::fromLatin1(name);
        // Returns an empty std::any when the instance is not a T. Otherwise it returns a
        // std::function<void(Args...)>, whose type must equal the event's TFunction for Event's
        // any_cast to accept it.
        m->Bind = [method](TObject* instance) -> std::any {
            T* self = dynamic_cast<T*>(instance);
            if (!self)
                return {};
            return std::function<void(Args...)>([self, method](Args... args) { (self->*method)(args...); });
        };
        FInfo.AddMethod(std::move(m));
    }

    template <class X>
    void Field(const char* name, X* T::*field)
    {
        auto f = std::make_unique<TFieldInfo>();
        f->Name = QString::fromLatin1(name);
        f->FieldClass = &X::StaticClass;
        f->Get = [field](const TObject& o) -> TObject* { return Self(o).*field; };
        // dynamic_cast stores null when the component is not an X.
        f->Set = [field](TObject& o, TObject* value) { static_cast<T&>(o).*field = dynamic_cast<X*>(value); };
        FInfo.AddField(std::move(f));
    }

private:
    // The decayed type of calling the getter on T&, e.g. "int Width() const" gives int. It picks
    // conversions and range limits.
    template <class G>
    using Result = std::remove_cvref_t<std::invoke_result_t<G, T&>>;

    // Casts away const so non-const getters can be called. The static_cast assumes o really is a
    // T.
    static T& Self(const TObject& o) { return const_cast<T&>(static_cast<const T&>(o)); }

    template <class G>
    static decltype(auto) Get(const TObject& o, const G& get)
    {
        return std::invoke(get, Self(o));
    }
    template <class S, class V>
    static void Put(TObject& o, const S& set, V&& value)
    {
        // A data-member setter is assigned directly, while any other setter is invoked with the
        // object and the value.
        if constexpr (std::is_member_object_pointer_v<S>)
            static_cast<T&>(o).*set = std::forward<V>(value);
        else
            std::invoke(set, static_cast<T&>(o), std::forward<V>(value));
    }
    template <class X>
    static X* CheckedCast(TObject* v)
    {
        if (!v)
            return nullptr;
        X* x = dynamic_cast<X*>(v);
        if (!x)
            throw EPropertyError(QStringLiteral("Invalid property value"));
        return x;
    }

    template <class G, class S>
    TEntry Ordinal(const char* name, TPropKind kind, const TEnumInfo* info, G get, S set)
    {
        using R = Result<G>;
        TPropInfo& p = Add(name, kind);
        p.EnumType = info;
        p.GetOrd = [get](const TObject& o) { return std::int64_t(Get(o, get)); };
        if constexpr (!std::is_null_pointer_v<S>)
            p.SetOrd = [set, info](TObject& o, std::int64_t v) {
                // With enumeration info the range is 0..Count-1. For integer types narrower than
                // int64 the type's limits apply, so 3000000000 is refused for an int. Any other
                // type accepts every value.
                bool inRange;
                if (info)
                    inRange = v >= 0 && v < info->Count();
                else if constexpr (std::is_integral_v<R> && sizeof(R) < sizeof(std::int64_t)) {
                    using L = std::numeric_limits<R>;
                    inRange = v >= std::int64_t(L::min()) && v <= std::int64_t(L::max());
                } else
                    inRange = true;
                if (!inRange)
                    throw EPropertyError(QStringLiteral("Value %1 out of range").arg(v));
                Put(o, set, static_cast<R>(v));
            };
        return TEntry(p);
    }

    // Appends the property to the class's own table and returns a reference to it for TEntry and
    // the accessor setup.
    TPropInfo& Add(const char* name, TPropKind kind)
    {
        auto p = std::make_unique<TPropInfo>();
        p->Name = QString::fromLatin1(name);
        p->Kind = kind;
        TPropInfo& ref = *p;
        FInfo.AddProperty(std::move(p));
        return ref;
    }

    TClassInfo& FInfo;
};
