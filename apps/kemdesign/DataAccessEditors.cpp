// The property editors of the data access components.
#include "apps/kemdesign/DataAccessEditors.h"

#include "platform/classes/Object.h"
#include "platform/controls/CommonDialogs.h"
#include "platform/data/DataSource.h"
#include "platform/data/DBDataSet.h"
#include "platform/data/Database.h"
#include "platform/data/DatabaseFiles.h"
#include "platform/data/Field.h"
#include "platform/data/Table.h"
#include "platform/ide/DesignRegistry.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <memory>

namespace {

// Pairs of a description and its patterns, separated by '|', as the open dialog's filter takes
// them.
const QString DatabaseFilter
    = QStringLiteral("SQLite databases (*.db;*.sqlite;*.sqlite3)|*.db;*.sqlite;*.sqlite3|All files (*)|*");

// The driver name is compared ignoring case, so "sqlite" counts; anything that is not a TDatabase
// is not SQLite.
bool IsSqlite(const TPersistent* instance)
{
    auto* database = dynamic_cast<const TDatabase*>(instance);
    return database && database->DriverName().compare(QLatin1String("SQLITE"), Qt::CaseInsensitive) == 0;
}

// Runs list with database connected, and leaves it as connected as it was.
template <class F>
void WithConnection(TDatabase* database, F&& list)
{
    const bool wasConnected = database->Connected();
    // The guard runs on every way out, including when Open or list raises, and closes the database
    // only if it was closed before and is connected now.
    auto restore = qScopeGuard([&] {
        if (!wasConnected && database->Connected())
            database->Close();
    });
    try {
        database->Open();
    } catch (const EDatabaseError& e) {
        // The driver's message alone does not say which database it means.
        throw EDatabaseError(QStringLiteral("%1 does not open the database \"%2\": %3")
                                 .arg(database->Name(), database->DatabaseName(), e.Message()));
    }
    list();
}

// The data set whose fields a field-name property of instance names; null when none.
TDataSet* FieldSource(TPersistent* instance, const QString& propertyName)
{
    if (auto* field = dynamic_cast<TField*>(instance))
        return field->DataSet();
    // A table's MasterFields names fields of the master source's data set, and gives null when the
    // table has no master source rather than falling back to the table itself.
    if (auto* table = dynamic_cast<TTable*>(instance); table && propertyName == QLatin1String("MasterFields"))
        return table->MasterSource() ? table->MasterSource()->DataSet() : nullptr;
    // Any other data set names its own fields; an instance that is not a data set gives null.
    return dynamic_cast<TDataSet*>(instance);
}

} // namespace

TPropertyAttributes TDatabaseNameProperty::GetAttributes()
{
    TPropertyAttributes attributes = TStringProperty::GetAttributes();
    // The dialog is offered only when every selected instance is an SQLite database; a mixed
    // selection or another driver keeps the name typed. With no instances all_of is true.
    if (std::all_of(Instances().begin(), Instances().end(), IsSqlite))
        attributes.Include(paDialog);
    return attributes;
}

void TDatabaseNameProperty::Edit()
{
    // Without the dialog attribute the name is only typed, so Edit does nothing.
    if (!GetAttributes().Contains(paDialog))
        return;
    TObjectPtr<TOpenDialog> dialog(new TOpenDialog(nullptr));
    dialog->SetTitle(QStringLiteral("Database File"));
    dialog->SetFilter(DatabaseFilter);
    // The chosen file and its folder must both exist.
    dialog->SetOptions(dialog->Options() + TOpenOptions{ofPathMustExist, ofFileMustExist});
    // The dialog starts at the file the name means now, found as a run finds it, or
    // beside the form when it is found nowhere.
    const QString formFile = FormFileOf(dynamic_cast<TComponent*>(GetComponent(0)));
    const QString current = GetValue();
    if (!current.isEmpty()) {
        // DatabaseFile resolves the name as a run would; when that finds no file and the form has
        // a file, the name is tried beside the form instead. The dialog starts there even if
        // neither exists.
        QString found = DatabaseFile(current, formFile);
        if (!QFileInfo::exists(found) && !formFile.isEmpty())
            found = QFileInfo(formFile).absoluteDir().filePath(current);
        const QFileInfo file(found);
        dialog->SetFileName(file.absoluteFilePath());
        dialog->SetInitialDir(file.absolutePath());
    } else if (!formFile.isEmpty()) {
        dialog->SetInitialDir(QFileInfo(formFile).absolutePath());
    }
    if (!dialog->Execute())
        return;
    // DatabaseNameFor turns the chosen path into the stored name. Setting it only when it differs
    // keeps a pick of the same file from changing the property.
    const QString name = DatabaseNameFor(dialog->FileName(), formFile);
    if (name != current)
        SetValue(name);
}

TPropertyAttributes TTableNameProperty::GetAttributes()
{
    // The value list is offered sorted.
    return TStringProperty::GetAttributes() + TPropertyAttributes{paValueList, paSortList};
}

void TTableNameProperty::GetValues(const TGetStrProc& proc)
{
    // Only the first selected component is asked; a non-table, or a table with no database, gives
    // an empty list.
    auto* table = dynamic_cast<TTable*>(GetComponent(0));
    TDatabase* database = table ? table->Database() : nullptr;
    if (!database)
        return;
    TStringList names;
    // A closed database is opened for the list and closed again afterwards.
    WithConnection(database, [&] { database->GetTableNames(&names); });
    for (int i = 0; i < names.Count(); ++i)
        proc(names.Strings(i));
}

TPropertyAttributes TFieldNameProperty::GetAttributes()
{
    return TStringProperty::GetAttributes() + TPropertyAttributes{paValueList, paSortList};
}

void TFieldNameProperty::GetValues(const TGetStrProc& proc)
{
    TDataSet* dataSet = FieldSource(GetComponent(0), GetPropInfo().Name);
    if (!dataSet)
        return;
    // A field names a column of its data set; the others name the data set's fields.
    const bool columns = dynamic_cast<TField*>(GetComponent(0)) != nullptr;
    TStringList names;
    auto list = [&] {
        if (!columns)
            return dataSet->GetFieldNames(&names);
        dataSet->UpdateFieldDefs();
        for (int i = 0; i < dataSet->FieldDefs()->Count(); ++i)
            names.Add((*dataSet->FieldDefs())[i]->Name());
    };
    auto* sql = dynamic_cast<TDBDataSet*>(dataSet);
    // Only a TDBDataSet with a database gets its connection opened around the list; any other data
    // set is listed as it stands.
    if (sql && sql->Database())
        WithConnection(sql->Database(), list);
    else
        list();
    for (int i = 0; i < names.Count(); ++i)
        proc(names.Strings(i));
}

void RegisterDataAccessEditors()
{
    RegisterPropertyEditor(QStringLiteral("string"), &TDatabase::StaticClass(), QStringLiteral("DatabaseName"),
        PropertyEditorClass<TDatabaseNameProperty>());
    RegisterPropertyEditor(QStringLiteral("string"), &TTable::StaticClass(), QStringLiteral("TableName"),
        PropertyEditorClass<TTableNameProperty>());
    // Both table properties share one editor; FieldSource tells MasterFields apart by the property
    // name.
    for (const char* name : {"IndexFieldNames", "MasterFields"})
        RegisterPropertyEditor(QStringLiteral("string"), &TTable::StaticClass(), QLatin1String(name),
            PropertyEditorClass<TFieldNameProperty>());
    RegisterPropertyEditor(QStringLiteral("string"), &TField::StaticClass(), QStringLiteral("FieldName"),
        PropertyEditorClass<TFieldNameProperty>());
}
