// The report package's registration of components and their editors.
#pragma once

#include "platform/ide/ComponentEditors.h"
#include "platform/ide/PropertyEditors.h"

class TQorPage;

// The design package's entry point: the design host calls it once after loading the
// package, to register the report components and their editors. C linkage, so that
// the host finds it by name.
extern "C" void Register();

// The component editor of a group page: the page's band manager. The first editor of
// a page makes the band manager, hidden; the Edit that follows at once (the design
// companion's own double click) leaves it hidden.
class TQorGrouppageEditor : public TComponentEditor {
public:
    TQorGrouppageEditor(TComponent* component, IDesigner* designer);

    // Shows the band manager, except right after this editor made it.
    void Edit() override;
    void ExecuteVerb(int index) override;
    // "Page Manager" for 0.
    QString GetVerb(int index) override;
    int GetVerbCount() override;

private:
    // This editor made the band manager and no Edit has followed yet.
    bool FFirst = false;
};

// The component-reference editors below show the referenced object's Name and take a
// name in any letter case; the empty string clears the reference and a name that is
// no candidate raises EPropertyError "Invalid Property".

// A variable of the inspected component's page; never a total variable.
class TQorVarProperty : public TComponentProperty {
public:
    using TComponentProperty::TComponentProperty;

    QString GetValue() override;
    // Refreshes the page's data-source lists and variables first.
    void GetValues(const TGetStrProc& proc) override;
    void SetValue(const QString& value) override;

    // The page of the first inspected component: a group's, a label's or a variable's.
    // Raises "variable property editor can not find page" for anything else.
    TQorPage* GetPage() const;
    // Refills the page's FullDSList and FullDSNames with every data source the form
    // designer lists.
    void SetDataLists();
    // Appends the component of that name when it is a data source.
    void AddDataLists(const QString& name);
};

// A total variable of the inspected component's page.
class TQorTotalVarProperty : public TComponentProperty {
public:
    using TComponentProperty::TComponentProperty;

    QString GetValue() override;
    void GetValues(const TGetStrProc& proc) override;
    void SetValue(const QString& value) override;
};

// A named level of the designed form that belongs to the inspected component's page.
class TQorLevelProperty : public TComponentProperty {
public:
    using TComponentProperty::TComponentProperty;

    QString GetValue() override;
    void GetValues(const TGetStrProc& proc) override;
    void SetValue(const QString& value) override;
};

// A total label's level: as TQorLevelProperty, without header levels.
class TQorTotalLevelProperty : public TComponentProperty {
public:
    using TComponentProperty::TComponentProperty;

    QString GetValue() override;
    void GetValues(const TGetStrProc& proc) override;
    void SetValue(const QString& value) override;
};

// Bands and band levels are set by the band manager: shown with their sub-properties,
// never chosen in the inspector.
class TQorReadOnlySubProperty : public TClassProperty {
public:
    using TClassProperty::TClassProperty;

    TPropertyAttributes GetAttributes() override;
};

// The data set of group pages and sub-data bands, which only the data source sets now:
// the value list says so, and only clearing is taken.
class TQorDataSetProperty : public TComponentProperty {
public:
    using TComponentProperty::TComponentProperty;

    QString GetValue() override;
    // Shows "Dataset is no longer being supported, use the DataSource property instead".
    void GetValues(const TGetStrProc& proc) override;
    // The empty string clears the data set; any other text is ignored.
    void SetValue(const QString& value) override;
};

// A data-source guide's data source: read-only, with its sub-properties; its text is
// the class name, as for any sub-object.
class TQorDataSourceDSGProperty : public TClassProperty {
public:
    using TClassProperty::TClassProperty;

    TPropertyAttributes GetAttributes() override;
};

// The band of a reserve-space setting: a named band of the page that holds the band
// owning the setting.
class TQorReserveBandProperty : public TComponentProperty {
public:
    using TComponentProperty::TComponentProperty;

    QString GetValue() override;
    // Raises EInvalidCast when the owning band's parent is not a page.
    void GetValues(const TGetStrProc& proc) override;
    void SetValue(const QString& value) override;
};
