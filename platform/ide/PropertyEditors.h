// Property editors: how the object inspector edits each published property.
#pragma once

#include "platform/ide/DesignIntf.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TPersistent;
class TComponent;
class TPropertyEditor;

using TGetPropProc = std::function<void(std::unique_ptr<TPropertyEditor> editor)>;

// Edits one published property of one or more objects (the selection) for the object
// inspector: the value as text, the values to choose from, the sub-properties and a
// dialog. Every change made through it is reported to the designer as Modified.
class TPropertyEditor {
public:
    TPropertyEditor(IDesigner* designer, std::vector<TPersistent*> instances, const TPropInfo& prop);
    virtual ~TPropertyEditor() = default;
    TPropertyEditor(const TPropertyEditor&) = delete;
    TPropertyEditor& operator=(const TPropertyEditor&) = delete;

    // By default paMultiSelect and paRevertable, and paReadOnly without a setter.
    virtual TPropertyAttributes GetAttributes();
    // The value of the first object as text.
    virtual QString GetValue();
    // Sets the value of every object from text; raises for text that is no value.
    virtual void SetValue(const QString& value);
    // The values offered when paValueList is set.
    virtual void GetValues(const TGetStrProc& proc);
    // An editor per sub-property when paSubProperties is set.
    virtual void GetProperties(const TGetPropProc& proc);
    // The dialog (paDialog), or what a double click on the value does: the next of the
    // offered values.
    virtual void Edit();
    virtual QString GetName() const;
    // Whether every object has the same value (the inspector shows none otherwise).
    virtual bool AllEqual();
    // Sets every object's value back to its ancestor's.
    void Revert();

    IDesigner* Designer() const { return FDesigner; }
    const TPropInfo& GetPropInfo() const { return FProp; }
    int PropCount() const { return int(FInstances.size()); }
    TPersistent* GetComponent(int index) const;
    const std::vector<TPersistent*>& Instances() const { return FInstances; }

protected:
    std::int64_t GetOrdValue() const;
    void SetOrdValue(std::int64_t value);
    double GetFloatValue() const;
    void SetFloatValue(double value);
    QString GetStrValue() const;
    void SetStrValue(const QString& value);
    TObject* GetObjValue() const;
    void SetObjValue(TObject* value);
    // Tells the designer (if any) that the designed form has changed.
    void Modified();
    // Raises EPropertyError "Invalid property value".
    [[noreturn]] static void InvalidValue();
    // Raises EPropertyError "Property X is read-only".
    [[noreturn]] void ReadOnlyError() const;

private:
    IDesigner* FDesigner;
    std::vector<TPersistent*> FInstances;
    const TPropInfo& FProp;
};

class TOrdinalProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    bool AllEqual() override;
};

// Decimal text; integers with identifiers (character sets) also by name.
class TIntegerProperty : public TOrdinalProperty {
public:
    using TOrdinalProperty::TOrdinalProperty;
    TPropertyAttributes GetAttributes() override;
    QString GetValue() override;
    void SetValue(const QString& value) override;
    void GetValues(const TGetStrProc& proc) override;
};

// Colour names (clRed, clBtnFace) or hexadecimal values ($00FF8000).
class TColorProperty : public TIntegerProperty {
public:
    using TIntegerProperty::TIntegerProperty;
    TPropertyAttributes GetAttributes() override;
    QString GetValue() override;
    void SetValue(const QString& value) override;
    void GetValues(const TGetStrProc& proc) override;
};

class TFloatProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    QString GetValue() override;
    void SetValue(const QString& value) override;
    bool AllEqual() override;
};

class TStringProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    QString GetValue() override;
    void SetValue(const QString& value) override;
    bool AllEqual() override;
};

// A component's Name: one component at a time; raises on a clash or a bad name.
class TComponentNameProperty : public TStringProperty {
public:
    using TStringProperty::TStringProperty;
    TPropertyAttributes GetAttributes() override;
};

// The names of the enumeration's values.
class TEnumProperty : public TOrdinalProperty {
public:
    using TOrdinalProperty::TOrdinalProperty;
    TPropertyAttributes GetAttributes() override;
    QString GetValue() override;
    void SetValue(const QString& value) override;
    void GetValues(const TGetStrProc& proc) override;
};

class TBoolProperty : public TEnumProperty {
public:
    using TEnumProperty::TEnumProperty;
};

// "[a, b]"; each element unfolds as a True/False sub-property.
class TSetProperty : public TOrdinalProperty {
public:
    using TOrdinalProperty::TOrdinalProperty;
    TPropertyAttributes GetAttributes() override;
    QString GetValue() override;
    void SetValue(const QString& value) override;
    void GetProperties(const TGetPropProc& proc) override;
};

// One element of a set: True when the set holds it.
class TSetElementProperty : public TPropertyEditor {
public:
    TSetElementProperty(IDesigner* designer, std::vector<TPersistent*> instances, const TPropInfo& prop, int element);
    TPropertyAttributes GetAttributes() override;
    QString GetName() const override;
    QString GetValue() override;
    void SetValue(const QString& value) override;
    void GetValues(const TGetStrProc& proc) override;
    bool AllEqual() override;

private:
    int FElement;
};

// An owned sub-object: "(TFont)", read-only, its published properties unfolding.
class TClassProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    TPropertyAttributes GetAttributes() override;
    QString GetValue() override;
    void GetProperties(const TGetPropProc& proc) override;
};

// A font: its name (from the installed families), size, colour, style and the rest.
class TFontProperty : public TClassProperty {
public:
    using TClassProperty::TClassProperty;
};

// The family name of a font, chosen from the installed families.
class TFontNameProperty : public TStringProperty {
public:
    using TStringProperty::TStringProperty;
    TPropertyAttributes GetAttributes() override;
    void GetValues(const TGetStrProc& proc) override;
};

// A list of lines, edited in a dialog with one line per item.
class TStringListProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    TPropertyAttributes GetAttributes() override;
    QString GetValue() override;
    void Edit() override;
};

// A reference to a component: its name as the designer lists it.
class TComponentProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    TPropertyAttributes GetAttributes() override;
    QString GetValue() override;
    // The empty string clears the reference; a name the designer does not list, or of
    // a component of another class, raises EPropertyError "Invalid property value".
    void SetValue(const QString& value) override;
    void GetValues(const TGetStrProc& proc) override;
    bool AllEqual() override;
};

// An event: the name of its handler. A designed form has no code, so a new name binds a
// handler known by its name only, unless the form's class has a handler of that name.
class TMethodProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    TPropertyAttributes GetAttributes() override;
    QString GetValue() override;
    // Raises EPropertyError "X is not a valid method name" for a name that is no
    // identifier; the empty string clears the event.
    void SetValue(const QString& value) override;
    // The handler names the form's events of this name already call, and the form
    // class's handlers.
    void GetValues(const TGetStrProc& proc) override;
    // Without a handler: binds the one named after the component and the event
    // (Button1Click) when the form's class implements it; nothing otherwise.
    void Edit() override;
    bool AllEqual() override;
    // The name a new handler of this event gets.
    QString DefaultHandlerName() const;
};

// The inspector's entry point: editors for the published properties of instances that
// every one of them has, properties or events (pkMethod) only, in the class's order.
// Each is the registered editor for its type, class and name, else the kind's default.
void GetComponentProperties(
    IDesigner* designer, const std::vector<TPersistent*>& instances, bool events, const TGetPropProc& proc);
// One editor for one property of instances.
std::unique_ptr<TPropertyEditor> CreatePropertyEditor(
    IDesigner* designer, const std::vector<TPersistent*>& instances, const TPropInfo& prop);
// The type a property editor is registered for: the class of an object property, the
// enumeration of an enumeration ("set of X" for a set of it), TColor and TFontCharset
// for integers named by those identifiers, else Integer, Int64, Double, string,
// Boolean, TStrings or event.
QString PropertyTypeName(const TPropInfo& prop);
