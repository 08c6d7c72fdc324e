// The root class, its run-time class description and two-phase destruction.
#pragma once

#include "platform/rtl/Exceptions.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

class TObject;
class TClassInfo;
struct TPropInfo;
struct TMethodInfo;
struct TFieldInfo;
template <class T>
class TPropertyBuilder;

// Run-time description of one class: its name, its parent, how to create an instance
// and its published properties and handler methods. One static instance per class,
// made by KEM_CLASS_IMPL; the tables are filled on first use so that classes may
// refer to each other's descriptions in any order.
class TClassInfo {
public:
    // Creates an instance; arg is what the class's constructor takes (the owner of a
    // component, the collection of an item), null for classes built without one.
    using TFactory = TObject* (*)(TObject* arg);
    using TPublisher = void (*)(TClassInfo& info);

    TClassInfo(QString name, const TClassInfo* parent, TFactory factory, TPublisher publisher);
    ~TClassInfo();
    TClassInfo(const TClassInfo&) = delete;
    TClassInfo& operator=(const TClassInfo&) = delete;

    const QString& ClassName() const { return FName; }
    const TClassInfo* ClassParent() const { return FParent; }
    // The class's own name followed by its ancestors' names up to TObject.
    QStringList ClassNames() const;
    bool InheritsFrom(const TClassInfo& ancestor) const;
    // Compares names without regard to case, as identifiers are compared.
    bool InheritsFrom(const QString& ancestorName) const;

    bool CanCreate() const { return FFactory != nullptr; }
    // Raises EComponentError when the class cannot be instantiated (abstract, or no
    // public constructor of the expected form).
    TObject* CreateInstance(TObject* arg) const;

    // Published properties of the class and its ancestors: ancestors' first, each in
    // declaration order; a property declared again by a descendant keeps its place
    // and takes the descendant's definition.
    const std::vector<const TPropInfo*>& Properties() const;
    // Case-insensitive; null when absent.
    const TPropInfo* FindProperty(const QString& name) const;
    // Published handler methods of the class and its ancestors; null when absent.
    const TMethodInfo* FindMethod(const QString& name) const;
    QStringList MethodNames() const;
    // Published component fields of the class and its ancestors; null when absent.
    const TFieldInfo* FindField(const QString& name) const;

    // Used by TPropertyBuilder while the tables are filled.
    void AddProperty(std::unique_ptr<TPropInfo> prop);
    void AddMethod(std::unique_ptr<TMethodInfo> method);
    void AddField(std::unique_ptr<TFieldInfo> field);

private:
    void Publish() const;

    QString FName;
    const TClassInfo* FParent;
    TFactory FFactory;
    TPublisher FPublisher;
    mutable std::once_flag FPublished;
    mutable std::vector<std::unique_ptr<TPropInfo>> FOwnProps;
    mutable std::vector<std::unique_ptr<TMethodInfo>> FOwnMethods;
    mutable std::vector<std::unique_ptr<TFieldInfo>> FOwnFields;
    mutable std::vector<const TPropInfo*> FAllProps;
};

// The root of every class with run-time type information.
class TObject {
public:
    // What a factory hands to the constructor: nothing at this level.
    using TCreateArg = void;

    TObject() = default;
    virtual ~TObject();
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;

    static const TClassInfo& StaticClass();
    virtual const TClassInfo& ClassType() const { return StaticClass(); }

    QString ClassName() const { return ClassType().ClassName(); }
    bool ClassNameIs(const QString& name) const;
    const TClassInfo* ClassParent() const { return ClassType().ClassParent(); }
    bool InheritsFrom(const TClassInfo& ancestor) const { return ClassType().InheritsFrom(ancestor); }
    bool InheritsFrom(const QString& name) const { return ClassType().InheritsFrom(name); }

    // The veto step of Free: raising here (EAbort included) keeps the object intact.
    virtual void BeforeDestruction() {}

protected:
    // The tear-down step of Free, run after the veto and before the destructors while
    // the most-derived class is still alive. It must not raise.
    virtual void PrepareDestroy() noexcept {}

    friend void DestroyObject(TObject* obj) noexcept;
};

// Two-phase destruction: the veto step, then tear-down and delete. Freeing null does
// nothing. Exceptions from the veto propagate and leave the object untouched.
void Free(TObject* obj);
// Tear-down and delete without asking: how owners and parents release what they hold,
// and how partly built objects are discarded.
void DestroyObject(TObject* obj) noexcept;

// The one owning pointer for TObject-derived objects: it releases as owners do, without
// the veto step.
struct TObjectDeleter {
    void operator()(TObject* obj) const noexcept { DestroyObject(obj); }
};
template <class T>
using TObjectPtr = std::unique_ptr<T, TObjectDeleter>;

template <class T>
void FreeAndNil(T*& obj)
{
    T* p = obj;
    Free(p);
    obj = nullptr;
}

// Checked cast: null stays null, an object of another class raises EInvalidCast.
template <class T>
T* As(TObject* obj)
{
    if (!obj)
        return nullptr;
    if (T* t = dynamic_cast<T*>(obj))
        return t;
    throw EInvalidCast(QString::fromLatin1(SInvalidCast));
}

template <class T>
const T* As(const TObject* obj)
{
    return As<T>(const_cast<TObject*>(obj));
}

template <class T>
bool Is(const TObject* obj)
{
    return obj && dynamic_cast<const T*>(obj) != nullptr;
}

template <class T>
TObject* KemCreateInstance(TObject* arg)
{
    using A = typename T::TCreateArg;
    if constexpr (std::is_void_v<A>)
        return new T();
    else
        return new T(dynamic_cast<A>(arg));
}

template <class T>
constexpr TClassInfo::TFactory KemFactoryOf()
{
    using A = typename T::TCreateArg;
    if constexpr (std::is_abstract_v<T>)
        return nullptr;
    else if constexpr (std::is_void_v<A>) {
        if constexpr (std::is_default_constructible_v<T>)
            return &KemCreateInstance<T>;
        else
            return nullptr;
    } else if constexpr (std::is_constructible_v<T, A>)
        return &KemCreateInstance<T>;
    else
        return nullptr;
}

// Declares the run-time type information of a class; first thing in the class body.
//   class TFoo : public TComponent {
//       KEM_CLASS(TFoo, TComponent)
//   public: ...
//   };
#define KEM_CLASS(Name, Base)                                                                                          \
public:                                                                                                                \
    using inherited = Base;                                                                                            \
    static const TClassInfo& StaticClass();                                                                            \
    const TClassInfo& ClassType() const override { return StaticClass(); }                                             \
    static void KemPublish(TPropertyBuilder<Name>& p);                                                                 \
                                                                                                                       \
private:

// Defines it in the .cpp, followed by the block that lists the published properties
// and handler methods through the builder p (see PropertyBuilder.h):
//   KEM_CLASS_IMPL(TFoo)
//   {
//       p.Integer("Width", &TFoo::Width, &TFoo::SetWidth).Default(100);
//   }
#define KEM_CLASS_IMPL(Name)                                                                                           \
    const TClassInfo& Name::StaticClass()                                                                              \
    {                                                                                                                  \
        static const TClassInfo info(                                                                                  \
            QStringLiteral(#Name), &Name::inherited::StaticClass(), KemFactoryOf<Name>(), [](TClassInfo& ci) {         \
                TPropertyBuilder<Name> builder(ci);                                                                    \
                Name::KemPublish(builder);                                                                             \
            });                                                                                                        \
        return info;                                                                                                   \
    }                                                                                                                  \
    void Name::KemPublish([[maybe_unused]] TPropertyBuilder<Name>& p)
