// What design packages register: components, property and component editors.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class IDesigner;
class TClassInfo;
class TComponent;
class TComponentEditor;
class TPersistent;
class TPropertyEditor;
struct TPropInfo;

// What a design package's Register tells the design host: the components of the
// palette, the property editors and the component editors.

using TPropertyEditorClass = std::unique_ptr<TPropertyEditor> (*)(
    IDesigner* designer, const std::vector<TPersistent*>& instances, const TPropInfo& prop);
using TComponentEditorClass = std::unique_ptr<TComponentEditor> (*)(TComponent* component, IDesigner* designer);

template <class T>
TPropertyEditorClass PropertyEditorClass()
{
    return [](IDesigner* designer, const std::vector<TPersistent*>& instances,
               const TPropInfo& prop) -> std::unique_ptr<TPropertyEditor> {
        return std::make_unique<T>(designer, instances, prop);
    };
}

template <class T>
TComponentEditorClass ComponentEditorClass()
{
    return [](TComponent* component, IDesigner* designer) -> std::unique_ptr<TComponentEditor> {
        return std::make_unique<T>(component, designer);
    };
}

// One registration call of a design package, as the registration observer hears it.
struct TDesignRegistration {
    // "RegisterComponents", "RegisterNoIcon", "RegisterClasses", "RegisterPropertyEditor"
    // or "RegisterComponentEditor".
    QString Routine;
    // The palette page of RegisterComponents.
    QString Page;
    // The classes of RegisterComponents, RegisterNoIcon and RegisterClasses, in call order.
    std::vector<const TClassInfo*> Classes;
    // The property type and name of a property editor (empty name: any name).
    QString PropertyType;
    QString PropertyName;
    // The class an editor is for (null: any class).
    const TClassInfo* ComponentClass = nullptr;
    TPropertyEditorClass PropertyEditor = nullptr;
    TComponentEditorClass ComponentEditor = nullptr;
};
using TDesignRegistrationObserver = std::function<void(const TDesignRegistration& call)>;

// Installs the observer that hears every registration call from now on (empty: none)
// and returns the one it replaces.
TDesignRegistrationObserver SetDesignRegistrationObserver(TDesignRegistrationObserver observer);

// Puts the classes on the palette page (made on first use, pages and classes in the
// order of registration) and registers them for streaming.
void RegisterComponents(const QString& page, std::initializer_list<const TClassInfo*> classes);
// Makes the classes known to the designer as components that are not on the palette.
void RegisterNoIcon(std::initializer_list<const TClassInfo*> classes);
// RegisterClasses as a design package calls it: registers the classes for streaming
// (platform/classes/ClassRegistry.h) and reports the call to the observer.
void RegisterPackageClasses(std::initializer_list<const TClassInfo*> classes);
// The editor for properties of a type (see PropertyTypeName; a class type also covers
// its descendants), of componentClass and its descendants (null: of any class), named
// propertyName (empty: any name). Where several fit, one with a name wins over one
// without, then one for a class over one for any class, then the one for the nearer
// class, then the one for the nearer property type; among equals the last registered.
void RegisterPropertyEditor(const QString& propertyType, const TClassInfo* componentClass, const QString& propertyName,
    TPropertyEditorClass editorClass);
void RegisterPropertyEditor(const TClassInfo& propertyType, const TClassInfo* componentClass,
    const QString& propertyName, TPropertyEditorClass editorClass);
// The component editor of componentClass and its descendants; the nearest class wins,
// among equals the last registered.
void RegisterComponentEditor(const TClassInfo& componentClass, TComponentEditorClass editorClass);

QStringList PalettePages();
// Empty for a page that does not exist.
std::vector<const TClassInfo*> PaletteClasses(const QString& page);
// Whether RegisterNoIcon named the class.
bool IsNoIconClass(const TClassInfo& cls);
// The registered editor for a property of instance's class; null when none fits.
TPropertyEditorClass FindPropertyEditor(const TPropInfo& prop, const TClassInfo& instanceClass);
// The editor of a component: the registered one, else the default editor.
std::unique_ptr<TComponentEditor> GetComponentEditor(TComponent* component, IDesigner* designer);

// Keeps what is registered now and restores it when it ends (how a test or a closed
// package leaves the registrations as they were).
class TDesignRegistryScope {
public:
    TDesignRegistryScope();
    ~TDesignRegistryScope();
    TDesignRegistryScope(const TDesignRegistryScope&) = delete;
    TDesignRegistryScope& operator=(const TDesignRegistryScope&) = delete;

private:
    struct TSaved;
    std::unique_ptr<TSaved> FSaved;
};
