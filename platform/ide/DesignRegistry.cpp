// What design packages register: components, property and component editors.
#include "platform/ide/DesignRegistry.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/ide/ComponentEditors.h"
#include "platform/ide/PropertyEditors.h"

#include <algorithm>
#include <utility>

namespace {

// One RegisterPropertyEditor call. TypeClass is set only by the class overload, which also stores
// the class name in TypeName; an empty PropertyName matches any name.
struct TPropertyEditorEntry {
    QString TypeName;
    const TClassInfo* TypeClass = nullptr;
    const TClassInfo* ComponentClass = nullptr;
    QString PropertyName;
    TPropertyEditorClass Editor = nullptr;
};

struct TComponentEditorEntry {
    const TClassInfo* ComponentClass = nullptr;
    TComponentEditorClass Editor = nullptr;
};

struct TPalettePage {
    QString Name;
    std::vector<const TClassInfo*> Classes;
};

// All registrations live in one function-local static, which TDesignRegistryScope copies and
// restores as a whole.
struct TRegistry {
    std::vector<TPalettePage> Pages;
    std::vector<const TClassInfo*> NoIcon;
    std::vector<TPropertyEditorEntry> PropertyEditors;
    std::vector<TComponentEditorEntry> ComponentEditors;
};

TRegistry& Registry()
{
    static TRegistry registry;
    return registry;
}

TDesignRegistrationObserver& Observer()
{
    static TDesignRegistrationObserver observer;
    return observer;
}

void Tell(const TDesignRegistration& call)
{
    // With no observer installed, calls are registered without telling anyone.
    if (Observer())
        Observer()(call);
}

TDesignRegistration ClassesCall(const char* routine, std::initializer_list<const TClassInfo*> classes)
{
    TDesignRegistration call;
    call.Routine = QString::fromLatin1(routine);
    call.Classes.assign(classes.begin(), classes.end());
    return call;
}

TDesignRegistration PropertyEditorCall(const QString& propertyType, const TClassInfo* componentClass,
    const QString& propertyName, TPropertyEditorClass editorClass)
{
    TDesignRegistration call;
    call.Routine = QStringLiteral("RegisterPropertyEditor");
    call.PropertyType = propertyType;
    call.PropertyName = propertyName;
    call.ComponentClass = componentClass;
    call.PropertyEditor = editorClass;
    return call;
}

// How many steps cls is below ancestor.
int Distance(const TClassInfo& cls, const TClassInfo& ancestor)
{
    // For C derived from B derived from A: Distance(C, C) is 0 and Distance(C, A) is 2. An
    // unrelated ancestor gives -1 once the walk passes the root.
    int steps = 0;
    for (const TClassInfo* c = &cls; c; c = c->ClassParent(), ++steps)
        if (c == &ancestor)
            return steps;
    return -1;
}

bool Fits(const TPropertyEditorEntry& entry, const TPropInfo& prop, const TClassInfo& instanceClass)
{
    if (entry.TypeClass) {
        // A class-typed entry fits only pkPersistent or pkComponent properties whose class is the
        // entry's class or descends from it. Other entries match the type name without regard to
        // case.
        if ((prop.Kind != pkPersistent && prop.Kind != pkComponent) || !prop.PropClass().InheritsFrom(*entry.TypeClass))
            return false;
    } else if (entry.TypeName.compare(PropertyTypeName(prop), Qt::CaseInsensitive) != 0) {
        return false;
    }
    if (entry.ComponentClass && !instanceClass.InheritsFrom(*entry.ComponentClass))
        return false;
    return entry.PropertyName.isEmpty() || entry.PropertyName.compare(prop.Name, Qt::CaseInsensitive) == 0;
}

// Whether candidate is to be preferred to best, by the rule of RegisterPropertyEditor.
bool Better(const TPropertyEditorEntry& candidate, const TPropertyEditorEntry& best, const TPropInfo& prop,
    const TClassInfo& instanceClass)
{
    // The rules are checked in order: named beats unnamed, then bound to a class beats any class,
    // then the nearer component class wins, then the nearer property class.
    const bool named = !candidate.PropertyName.isEmpty();
    if (named != !best.PropertyName.isEmpty())
        return named;
    if ((candidate.ComponentClass != nullptr) != (best.ComponentClass != nullptr))
        return candidate.ComponentClass != nullptr;
    if (candidate.ComponentClass && candidate.ComponentClass != best.ComponentClass)
        return Distance(instanceClass, *candidate.ComponentClass) < Distance(instanceClass, *best.ComponentClass);
    if (candidate.TypeClass && best.TypeClass && candidate.TypeClass != best.TypeClass)
        return Distance(prop.PropClass(), *candidate.TypeClass) < Distance(prop.PropClass(), *best.TypeClass);
    // A tie answers false, so the entry found first stays best; scanning newest first makes the
    // last registered win.
    return false;
}

} // namespace

TDesignRegistrationObserver SetDesignRegistrationObserver(TDesignRegistrationObserver observer)
{
    return std::exchange(Observer(), std::move(observer));
}

void RegisterComponents(const QString& page, std::initializer_list<const TClassInfo*> classes)
{
    TDesignRegistration call = ClassesCall("RegisterComponents", classes);
    call.Page = page;
    Tell(call);
    auto& pages = Registry().Pages;
    auto it = std::find_if(pages.begin(), pages.end(), [&](const TPalettePage& p) { return p.Name == page; });
    if (it == pages.end())
        it = pages.insert(pages.end(), TPalettePage{page, {}});
    for (const TClassInfo* cls : classes) {
        // Every class is registered for streaming, even one already on the page; only the page's
        // own list skips duplicates.
        RegisterClass(*cls);
        if (std::find(it->Classes.begin(), it->Classes.end(), cls) == it->Classes.end())
            it->Classes.push_back(cls);
    }
}

void RegisterNoIcon(std::initializer_list<const TClassInfo*> classes)
{
    Tell(ClassesCall("RegisterNoIcon", classes));
    auto& list = Registry().NoIcon;
    for (const TClassInfo* cls : classes)
        if (std::find(list.begin(), list.end(), cls) == list.end())
            list.push_back(cls);
}

void RegisterPackageClasses(std::initializer_list<const TClassInfo*> classes)
{
    Tell(ClassesCall("RegisterClasses", classes));
    RegisterClasses(classes);
}

void RegisterPropertyEditor(const QString& propertyType, const TClassInfo* componentClass, const QString& propertyName,
    TPropertyEditorClass editorClass)
{
    Tell(PropertyEditorCall(propertyType, componentClass, propertyName, editorClass));
    // TypeClass stays null, so Fits compares this entry by type name.
    Registry().PropertyEditors.push_back({propertyType, nullptr, componentClass, propertyName, editorClass});
}

void RegisterPropertyEditor(const TClassInfo& propertyType, const TClassInfo* componentClass,
    const QString& propertyName, TPropertyEditorClass editorClass)
{
    Tell(PropertyEditorCall(propertyType.ClassName(), componentClass, propertyName, editorClass));
    Registry().PropertyEditors.push_back(
        {propertyType.ClassName(), &propertyType, componentClass, propertyName, editorClass});
}

void RegisterComponentEditor(const TClassInfo& componentClass, TComponentEditorClass editorClass)
{
    TDesignRegistration call;
    call.Routine = QStringLiteral("RegisterComponentEditor");
    call.ComponentClass = &componentClass;
    call.ComponentEditor = editorClass;
    Tell(call);
    // Repeated registrations are all kept; the lookup prefers the newest.
    Registry().ComponentEditors.push_back({&componentClass, editorClass});
}

QStringList PalettePages()
{
    QStringList names;
    for (const TPalettePage& page : Registry().Pages)
        names.append(page.Name);
    return names;
}

std::vector<const TClassInfo*> PaletteClasses(const QString& page)
{
    for (const TPalettePage& p : Registry().Pages)
        if (p.Name == page)
            return p.Classes;
    return {};
}

bool IsNoIconClass(const TClassInfo& cls)
{
    const auto& list = Registry().NoIcon;
    return std::find(list.begin(), list.end(), &cls) != list.end();
}

TPropertyEditorClass FindPropertyEditor(const TPropInfo& prop, const TClassInfo& instanceClass)
{
    const TPropertyEditorEntry* best = nullptr;
    const auto& entries = Registry().PropertyEditors;
    // The newest first, so that among equals the last registered wins.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (Fits(*it, prop, instanceClass) && (!best || Better(*it, *best, prop, instanceClass)))
            best = &*it;
    return best ? best->Editor : nullptr;
}

std::unique_ptr<TComponentEditor> GetComponentEditor(TComponent* component, IDesigner* designer)
{
    const TComponentEditorEntry* best = nullptr;
    const auto& entries = Registry().ComponentEditors;
    const TClassInfo& cls = component->ClassType();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const int distance = Distance(cls, *it->ComponentClass);
        // Classes the component does not descend from give -1 and are skipped. The strict < keeps
        // the first entry found, that is, the newest among equal distances.
        if (distance >= 0 && (!best || distance < Distance(cls, *best->ComponentClass)))
            best = &*it;
    }
    if (best)
        return best->Editor(component, designer);
    // When no registered class fits, the default editor is made.
    return std::make_unique<TDefaultEditor>(component, designer);
}

struct TDesignRegistryScope::TSaved {
    TRegistry Registry;
};

// Copies the whole registry as it stands when the scope starts.
TDesignRegistryScope::TDesignRegistryScope() : FSaved(std::make_unique<TSaved>(TSaved{Registry()})) {}

// Everything registered during the scope is discarded. The observer is kept outside TRegistry, so
// one installed meanwhile is not undone.
TDesignRegistryScope::~TDesignRegistryScope() { Registry() = std::move(FSaved->Registry); }
