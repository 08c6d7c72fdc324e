// The property editors of the data access components.
#pragma once

#include "platform/ide/PropertyEditors.h"

// The property editors of the data access components.

// The file of an SQLite database, chosen in the file dialog ("..."), which starts at
// the file the name means now; a file beside the form file is stored by its bare name.
// The name of a database of another driver is typed.
class TDatabaseNameProperty : public TStringProperty {
public:
    using TStringProperty::TStringProperty;
    TPropertyAttributes GetAttributes() override;
    void Edit() override;
};

// A table of the table's database, chosen from the tables it holds; the database is
// opened for the list when it is closed, and closed again.
class TTableNameProperty : public TStringProperty {
public:
    using TStringProperty::TStringProperty;
    TPropertyAttributes GetAttributes() override;
    void GetValues(const TGetStrProc& proc) override;
};

// A field name, chosen from a data set: a field's FieldName among the columns of its
// data set, a table's IndexFieldNames among its fields, its MasterFields among its
// master's fields (the persistent ones when there are any). The data set's database is
// left as connected as it was.
class TFieldNameProperty : public TStringProperty {
public:
    using TStringProperty::TStringProperty;
    TPropertyAttributes GetAttributes() override;
    void GetValues(const TGetStrProc& proc) override;
};

// Registers the editors above for the properties they edit.
void RegisterDataAccessEditors();
