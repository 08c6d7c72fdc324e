// Connects a dataset to the data links of the components that show or use it.
#include "platform/data/DataSource.h"

#include "platform/classes/PropertyBuilder.h"
#include "platform/data/DBConsts.h"
#include "platform/data/DataLink.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Exceptions.h"

#include <QVarLengthArray>

#include <algorithm>

KEM_CLASS_IMPL(TDataSource)
{
    p.Component("DataSet", &TDataSource::DataSet, &TDataSource::SetDataSet);
    p.Boolean("Enabled", &TDataSource::Enabled, &TDataSource::SetEnabled).Default(true);
    p.Event("OnDataChange", &TDataSource::OnDataChange, &TDataSource::SetOnDataChange);
    p.Event("OnStateChange", &TDataSource::OnStateChange, &TDataSource::SetOnStateChange);
}

TDataSource::TDataSource(TComponent* owner) : TComponent(owner) {}

TDataSource::~TDataSource() { DetachAll(); }

void TDataSource::PrepareDestroy() noexcept
{
    DetachAll();
    TComponent::PrepareDestroy();
}

void TDataSource::DetachAll() noexcept
{
    if (FDataSet) {
        FDataSet->RemoveDataSource(this);
        RemoveFreeNotification(FDataSet);
        FDataSet = nullptr;
    }
    FState = dsInactive;
    while (!FLinks.empty()) {
        TDataLink* link = FLinks.back();
        FLinks.pop_back();
        ++FLinkRemovals;
        link->FDataSource = nullptr;
        const bool wasActive = link->FActive;
        link->FActive = false;
        if (wasActive) {
            try {
                link->ActiveChanged();
            } catch (...) {
                // Nothing may leave here: every link is detached whatever one answers.
            }
        }
    }
}

void TDataSource::SetDataSet(TDataSet* dataSet)
{
    if (dataSet == FDataSet)
        return;
    if (dataSet && WouldCycle(dataSet))
        throw EDatabaseError(QString::fromLatin1(SCircularDataLink));
    if (FDataSet) {
        FDataSet->RemoveDataSource(this);
        RemoveFreeNotification(FDataSet);
        // The links leave the old dataset first, so that none keeps a field of it when
        // the new one is open as well.
        FDataSet = nullptr;
        UpdateState();
    }
    FDataSet = dataSet;
    if (FDataSet) {
        FDataSet->AddDataSource(this);
        FreeNotification(FDataSet);
    }
    UpdateState();
}

void TDataSource::SetEnabled(bool value)
{
    if (value == FEnabled)
        return;
    FEnabled = value;
    UpdateState();
}

bool DataSetLeadsTo(const TDataSet* from, const TDataSet* target)
{
    // The walk is bounded: a chain longer than this is a cycle made behind our back.
    for (int steps = 0; from && steps < 1000; ++steps) {
        if (from == target)
            return true;
        const TDataSource* master = from->GetDataSource();
        from = master ? master->DataSet() : nullptr;
    }
    return from != nullptr;
}

bool TDataSource::WouldCycle(TDataSet* dataSet) const
{
    for (TDataLink* link : FLinks)
        if (TDataSet* driven = link->DrivenDataSet(); driven && DataSetLeadsTo(dataSet, driven))
            return true;
    return false;
}

void TDataSource::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == FDataSet)
        SetDataSet(nullptr);
}

void TDataSource::UpdateState()
{
    const TDataSetState state = FEnabled && FDataSet ? FDataSet->State() : dsInactive;
    const bool changed = state != FState;
    FState = state;
    const std::vector<TDataLink*> links = FLinks;
    for (TDataLink* link : links)
        if (std::find(FLinks.begin(), FLinks.end(), link) != FLinks.end())
            link->UpdateState();
    if (changed)
        FOnStateChange(this);
}

void TDataSource::DataEvent(TDataEvent event, std::intptr_t info)
{
    if (event == deUpdateState) {
        UpdateState();
        return;
    }
    if (FState == dsInactive)
        return;
    // Off the heap for the usual number of links: this runs for every record. A link
    // is looked for only once some link has left during the walk.
    const QVarLengthArray<TDataLink*, 16> links(FLinks.begin(), FLinks.end());
    const std::uint64_t removals = FLinkRemovals;
    for (TDataLink* link : links)
        if (FLinkRemovals == removals || std::find(FLinks.begin(), FLinks.end(), link) != FLinks.end())
            link->DataEvent(event, info);
    FOnDataChange(this, event == deRecordChange ? reinterpret_cast<TField*>(info) : nullptr);
}

void TDataSource::FieldRemoved(TField* field) noexcept
{
    for (TDataLink* link : FLinks)
        link->FieldRemoved(field);
}

void TDataSource::FieldDisplayChanging(TField* field)
{
    for (TDataLink* link : FLinks)
        link->FieldDisplayChanging(field);
}

void TDataSource::AddLink(TDataLink* link) { FLinks.push_back(link); }

void TDataSource::RemoveLink(TDataLink* link) noexcept
{
    FLinks.erase(std::remove(FLinks.begin(), FLinks.end(), link), FLinks.end());
    ++FLinkRemovals;
}
