// The data-source manager: data sources a report activates and restores.
#include "report/KemDS.h"

#include "platform/classes/Component.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/rtl/Exceptions.h"

#include <exception>

// Keeps one TKemDataSource entry for each data source a report asks to activate. Each entry
// records whether it opened the dataset itself and whether it made a query unidirectional.
// ActivateDataSource adds an entry and opens through it, and RaiseOpenFailure reads the failure an
// entry stored. CloseDataSources takes the entries out one at a time, closing only what each
// opened and putting back the query's direction. A private watch component hears when a listed
// data source is freed and clears its pointer in the list, so closing never reaches a freed
// source.
KEM_CLASS_IMPL(TKemDataSource) {}
KEM_CLASS_IMPL(TKemDataSourceManager) {}

TKemDataSource::~TKemDataSource()
{
    try {
        CloseSource();
    } catch (...) {
        // A destructor may not throw: the source goes whether or not closing worked.
    }
}

bool TKemDataSource::OpenSource()
{
    // With no data source or no dataset, nothing is opened and the failure fields are left as they
    // were.
    TDataSet* dataSet = DataSource ? DataSource->DataSet() : nullptr;
    if (!dataSet)
        return false;
    // An already open dataset counts as success, but CloseDataSource stays false, so this entry
    // never closes a dataset that it did not open.
    if (dataSet->Active())
        return true;
    auto* query = dynamic_cast<TQuery*>(dataSet);
    // Only a query that is still bidirectional is switched. FMadeForwardOnly marks the change as
    // this entry's, so RestoreDirection undoes only that.
    if (ForwardOnly && query && !query->UniDirectional()) {
        query->SetUniDirectional(true);
        FMadeForwardOnly = true;
    }
    // Open and Close, not Active: what the run opens and closes leaves the dataset's
    // stored Active as it was at design time.
    try {
        dataSet->Open();
    } catch (const Exception& e) {
        UnableToActivate = true;
        OpenFailure = e.Message();
        // RestoreDirection puts the old direction back only if the query did not stay active.
        RestoreDirection();
        return false;
    }
    // Open can return without raising and still leave the dataset closed. That counts as a failure
    // with an empty OpenFailure, so RaiseOpenFailure says nothing for it.
    CloseDataSource = dataSet->Active();
    UnableToActivate = !CloseDataSource;
    OpenFailure.clear();
    if (!CloseDataSource)
        RestoreDirection();
    return CloseDataSource;
}

void TKemDataSource::RestoreDirection()
{
    TDataSet* dataSet = DataSource ? DataSource->DataSet() : nullptr;
    auto* query = dynamic_cast<TQuery*>(dataSet);
    // An active query is left as it is and the flag stays set, so a later CloseSource can restore
    // the direction once the query is closed.
    if (!FMadeForwardOnly || !query || query->Active())
        return;
    query->SetUniDirectional(false);
    FMadeForwardOnly = false;
}

void TKemDataSource::CloseSource()
{
    // The failure fields are reset first, so a later failed close leaves no stale message behind.
    UnableToActivate = false;
    OpenFailure.clear();
    TDataSet* dataSet = DataSource ? DataSource->DataSet() : nullptr;
    if (CloseDataSource && dataSet && dataSet->Active()) {
        // The flag is cleared before Close, so if Close raises, a second CloseSource, such as the
        // one in the destructor, does not close again.
        CloseDataSource = false;
        dataSet->Close();
    }
    RestoreDirection();
}

// Hears when a data source in the list is freed, so that no entry keeps it.
class TKemDataSourceManager::TWatch : public TComponent {
public:
    explicit TWatch(TKemDataSourceManager* manager) : TComponent(nullptr), FManager(manager) {}

protected:
    void Notification(TComponent* component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        if (operation != opRemove)
            return;
        // Every matching entry is cleared, although ActivateDataSource adds at most one entry per
        // data source.
        for (int i = 0; i < FManager->DSList.Count(); ++i)
            if (FManager->Entry(i)->DataSource == component)
                FManager->Entry(i)->DataSource = nullptr;
    }

private:
    TKemDataSourceManager* FManager;
};

TKemDataSourceManager::TKemDataSourceManager() : FWatch(std::make_unique<TWatch>(this)) {}

TKemDataSourceManager::~TKemDataSourceManager()
{
    try {
        CloseDataSources();
    } catch (...) {
        // A destructor may not throw: the manager goes whether or not closing worked.
    }
}

bool TKemDataSourceManager::ActivateDataSource(TDataSource* dataSource, bool forwardOnly)
{
    if (!dataSource)
        return false;
    // A repeat call reports the present state and does not reopen, so a dataset that was closed
    // since then stays closed.
    for (int i = 0; i < DSList.Count(); ++i)
        if (Entry(i)->DataSource == dataSource) {
            TDataSet* dataSet = dataSource->DataSet();
            return dataSet && dataSet->Active();
        }
    auto* entry = new TKemDataSource(dataSource);
    entry->ForwardOnly = forwardOnly;
    DSList.Add(entry);
    // Registers for notice when the data source is freed; TWatch::Notification then clears the
    // entry.
    FWatch->FreeNotification(dataSource);
    return entry->OpenSource();
}

void TKemDataSourceManager::RaiseOpenFailure(const TDataSource* dataSource) const
{
    for (int i = 0; i < DSList.Count(); ++i) {
        const TKemDataSource* entry = Entry(i);
        // Only an entry whose open failed with a message raises. When there is none, the call
        // simply returns.
        if (entry->DataSource != dataSource || !entry->UnableToActivate || entry->OpenFailure.isEmpty())
            continue;
        const TDataSet* dataSet = dataSource->DataSet();
        // A dataset without a name gives "The dataset does not open: ...".
        const QString name = dataSet && !dataSet->Name().isEmpty() ? dataSet->Name() : QStringLiteral("The dataset");
        throw EDatabaseError(QStringLiteral("%1 does not open: %2").arg(name, entry->OpenFailure));
    }
}

void TKemDataSourceManager::CloseDataSources()
{
    std::exception_ptr failure;
    while (DSList.Count() > 0) {
        // The entry leaves the list and is owned here before it is closed, so a close that raises
        // still frees it and the loop always ends.
        std::unique_ptr<TKemDataSource> entry(Entry(0));
        DSList.Delete(0);
        // A cleared DataSource was freed already and has no notification left to remove.
        if (entry->DataSource)
            FWatch->RemoveFreeNotification(entry->DataSource);
        try {
            entry->CloseSource();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    // Only the first failure is raised; later ones are dropped.
    if (failure)
        std::rethrow_exception(failure);
}
