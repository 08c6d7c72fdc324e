// The data components a form reaches, and opening what a designed form stores as open.
#include "platform/data/StoredData.h"

#include "platform/data/DBDataSet.h"
#include "platform/data/Database.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>

namespace {

// Walks depth first, each component before the ones it owns, so a frame "Frame1" owning "Query1"
// gives the paths "FRAME1" and then "FRAME1.QUERY1".
void Visit(TComponent* owner, const std::function<void(TComponent*, const QString&)>& visit, const QString& prefix)
{
    for (int i = 0; i < owner->ComponentCount(); ++i) {
        TComponent* component = owner->Components(i);
        const QString path = prefix + component->Name().toUpper();
        visit(component, path);
        // The owned components get this component's path and a dot as their prefix, so a path
        // nests one level per owning frame.
        Visit(component, visit, path + QLatin1Char('.'));
    }
}

// The database an SQL dataset reads; null for another dataset.
TDatabase* DatabaseOf(TDataSet* dataSet)
{
    // A dataset that is not a TDBDataSet has no database here, so the callers skip it when they
    // look for a dataset's database.
    auto* sql = dynamic_cast<TDBDataSet*>(dataSet);
    return sql ? sql->Database() : nullptr;
}

} // namespace

void ForEachOwned(TComponent* owner, const std::function<void(TComponent*, const QString&)>& visit)
{
    Visit(owner, visit, QString());
}

void TDataToOpen::Use(TDatabase* database)
{
    // A linear search keeps each database once and in the order it was first used; the lists stay
    // as short as a form's components.
    if (database && std::find(Databases.begin(), Databases.end(), database) == Databases.end())
        Databases.push_back(database);
}

TDataToOpen OpenOwnedData(TComponent* form,
    const std::function<void(TComponent* component, const QString& path, TDataToOpen& open)>& gather,
    const std::function<void(TDatabase* database)>& openDatabase,
    const std::function<void(TDataSet* dataSet)>& openDataSet)
{
    TDataToOpen open;
    // Everything is gathered before anything opens, so a database owned by a later frame is still
    // opened before a dataset of an earlier frame that uses it.
    ForEachOwned(form, [&](TComponent* component, const QString& path) { gather(component, path, open); });
    for (TDatabase* database : open.Databases)
        openDatabase(database);
    for (TDataSet* dataSet : open.DataSets)
        openDataSet(dataSet);
    return open;
}

QStringList OpenStoredData(TComponent* form, const QString& fileName)
{
    // The databases first, so that a failure names the database file once, not once for
    // each of its datasets.
    QStringList problems;
    const TDataToOpen opened = OpenOwnedData(
        form,
        [](TComponent* component, const QString&, TDataToOpen& open) {
            // A database opens when it is stored as connected or when a stored-active dataset uses
            // it, even one not stored as connected.
            if (auto* database = dynamic_cast<TDatabase*>(component); database && database->StoredConnected())
                open.Use(database);
            if (auto* dataSet = dynamic_cast<TDataSet*>(component); dataSet && dataSet->StoredActive()) {
                open.DataSets.push_back(dataSet);
                open.Use(DatabaseOf(dataSet));
            }
        },
        [&](TDatabase* database) {
            try {
                database->Open();
            } catch (const Exception& e) {
                problems << QStringLiteral("%1: %2 does not open the database \"%3\": %4")
                                .arg(fileName, database->Name(), database->DatabaseName(), e.Message());
            }
        },
        [&](TDataSet* dataSet) {
            // A dataset whose database failed to open is skipped, so the failure is reported once,
            // on the database's line.
            if (TDatabase* database = DatabaseOf(dataSet); database && !database->Connected())
                return;
            try {
                dataSet->Open();
            } catch (const Exception& e) {
                problems << QStringLiteral("%1: %2 does not open: %3").arg(fileName, dataSet->Name(), e.Message());
            }
        });
    // A database connected only for datasets none of which opened is closed again.
    for (TDatabase* database : opened.Databases)
        if (!database->StoredConnected()
            && std::none_of(opened.DataSets.begin(), opened.DataSets.end(),
                [&](TDataSet* d) { return d->Active() && DatabaseOf(d) == database; }))
            database->Close();
    // Empty when everything that was asked for opened.
    return problems;
}
