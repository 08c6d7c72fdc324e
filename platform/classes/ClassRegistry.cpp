// The classes that streaming and the designer may create by name.
#include "platform/classes/ClassRegistry.h"

#include <QHash>
#include <mutex>

namespace {

struct TRegistry {
    std::mutex Lock;
    QHash<QString, const TClassInfo*> Classes;
};

// The registry is a function-local static, created on first use, so registrations made while other
// files' statics initialize find it ready.
TRegistry& Registry()
{
    static TRegistry registry;
    return registry;
}

// Keys are the upper-cased names, so "TButton" and "TBUTTON" share one entry.
QString Key(const QString& name) { return name.toUpper(); }

} // namespace

void RegisterClass(const TClassInfo& cls)
{
    TRegistry& r = Registry();
    std::lock_guard guard(r.Lock);
    // The walk goes from the class up through its ancestors and stops at the first one already
    // registered as itself, because its ancestors were registered along with it; a clash partway
    // through leaves the classes inserted earlier in the walk registered.
    for (const TClassInfo* c = &cls; c; c = c->ClassParent()) {
        const TClassInfo* known = r.Classes.value(Key(c->ClassName()));
        if (known == c)
            break;
        if (known)
            throw EFilerError(QStringLiteral("A class named %1 already exists").arg(c->ClassName()));
        r.Classes.insert(Key(c->ClassName()), c);
    }
}

void RegisterClasses(std::initializer_list<const TClassInfo*> classes)
{
    for (const TClassInfo* c : classes)
        if (c)
            RegisterClass(*c);
}

void UnRegisterClass(const TClassInfo& cls)
{
    TRegistry& r = Registry();
    std::lock_guard guard(r.Lock);
    // The entry is removed only when the name maps to this very class, and its ancestors stay
    // registered.
    if (r.Classes.value(Key(cls.ClassName())) == &cls)
        r.Classes.remove(Key(cls.ClassName()));
}

const TClassInfo* GetClass(const QString& name)
{
    TRegistry& r = Registry();
    std::lock_guard guard(r.Lock);
    // The lock covers only the lookup; the returned pointer is used after the lock is released.
    return r.Classes.value(Key(name));
}

const TClassInfo& FindClass(const QString& name)
{
    if (const TClassInfo* c = GetClass(name))
        return *c;
    throw EClassNotFound(QStringLiteral("Class %1 not found").arg(name));
}

TComponent* CreateComponent(const QString& className, TComponent* owner)
{
    return CreateComponent(FindClass(className), owner);
}

TComponent* CreateComponent(const TClassInfo& cls, TComponent* owner)
{
    // Both checks run before anything is created: the class must derive from TComponent and must
    // be creatable.
    if (!cls.InheritsFrom(TComponent::StaticClass()) || !cls.CanCreate())
        throw EComponentError(QStringLiteral("Cannot create an instance of %1").arg(cls.ClassName()));
    return dynamic_cast<TComponent*>(cls.CreateInstance(owner));
}
