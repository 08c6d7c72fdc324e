// The data components a form reaches, and opening what a designed form stores as open.
#include "platform/data/StoredData.h"

#include "platform/data/DBDataSet.h"
#include "platform/data/Database.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <vector>

namespace {

void Visit(TComponent* owner, const std::function<void(TComponent*, const QString&)>& visit, const QString& prefix)
{
    for (int i = 0; i < owner->ComponentCount(); ++i) {
        TComponent* component = owner->Components(i);
        const QString path = prefix + component->Name().toUpper();
        visit(component, path);
        Visit(component, visit, path + QLatin1Char('.'));
    }
}

} // namespace

void ForEachOwned(TComponent* owner, const std::function<void(TComponent*, const QString&)>& visit)
{
    Visit(owner, visit, QString());
}

QStringList OpenStoredData(TComponent* form, const QString& fileName)
{
    // The databases first, so that a failure names the database file once, not once for
    // each of its datasets.
    std::vector<TDatabase*> databases;
    std::vector<TDataSet*> dataSets;
    auto use = [&](TDatabase* database) {
        if (database && std::find(databases.begin(), databases.end(), database) == databases.end())
            databases.push_back(database);
    };
    auto databaseOf = [](TDataSet* dataSet) {
        auto* sql = dynamic_cast<TDBDataSet*>(dataSet);
        return sql ? sql->Database() : nullptr;
    };
    ForEachOwned(form, [&](TComponent* component, const QString&) {
        if (auto* database = dynamic_cast<TDatabase*>(component); database && database->StoredConnected())
            use(database);
        if (auto* dataSet = dynamic_cast<TDataSet*>(component); dataSet && dataSet->StoredActive()) {
            dataSets.push_back(dataSet);
            use(databaseOf(dataSet));
        }
    });
    QStringList problems;
    for (TDatabase* database : databases) {
        try {
            database->Open();
        } catch (const Exception& e) {
            problems << QStringLiteral("%1: %2 does not open the database \"%3\": %4")
                            .arg(fileName, database->Name(), database->DatabaseName(), e.Message());
        }
    }
    for (TDataSet* dataSet : dataSets) {
        TDatabase* database = databaseOf(dataSet);
        if (database && !database->Connected())
            continue;
        try {
            dataSet->Open();
        } catch (const Exception& e) {
            problems << QStringLiteral("%1: %2 does not open: %3").arg(fileName, dataSet->Name(), e.Message());
        }
    }
    // A database connected only for datasets none of which opened is closed again.
    for (TDatabase* database : databases)
        if (!database->StoredConnected() && std::none_of(dataSets.begin(), dataSets.end(), [&](TDataSet* d) {
                return d->Active() && databaseOf(d) == database;
            }))
            database->Close();
    return problems;
}
