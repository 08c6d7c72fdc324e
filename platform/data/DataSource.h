// Connects a dataset to the data links of the components that show or use it.
#pragma once

#include "platform/classes/Component.h"
#include "platform/classes/Events.h"
#include "platform/data/DataTypes.h"

#include <cstdint>
#include <vector>

class TDataLink;
class TDataSet;
class TField;

class TDataSource;
using TDataChangeEvent = TEvent<TObject*, TField*>;

// Whether from, or a master reached through the datasets' master sources, is target.
bool DataSetLeadsTo(const TDataSet* from, const TDataSet* target);

// Connects a dataset to the data links of the components that show or use it.
// Links hear of a change first, then the data source's own events fire.
class TDataSource : public TComponent {
    KEM_CLASS(TDataSource, TComponent)
public:
    explicit TDataSource(TComponent* owner);
    ~TDataSource() override;

    TDataSet* DataSet() const { return FDataSet; }
    // Another dataset takes the links through the inactive state, open or not.
    void SetDataSet(TDataSet* dataSet);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    // The dataset's state while enabled, else dsInactive.
    TDataSetState State() const { return FState; }

    TDataChangeEvent OnDataChange() const { return FOnDataChange; }
    void SetOnDataChange(const TDataChangeEvent& e) { FOnDataChange = e; }
    TNotifyEvent OnStateChange() const { return FOnStateChange; }
    void SetOnStateChange(const TNotifyEvent& e) { FOnStateChange = e; }

protected:
    void Notification(TComponent* component, TOperation operation) override;
    void PrepareDestroy() noexcept override;

private:
    friend class TDataSet;
    friend class TDataLink;

    void DataEvent(TDataEvent event, std::intptr_t info);
    void FieldRemoved(TField* field) noexcept;
    void FieldDisplayChanging(TField* field);
    void AddLink(TDataLink* link);
    void RemoveLink(TDataLink* link) noexcept;
    void UpdateState();
    void DetachAll() noexcept;
    bool WouldCycle(TDataSet* dataSet) const;

    TDataSet* FDataSet = nullptr;
    bool FEnabled = true;
    TDataSetState FState = dsInactive;
    std::vector<TDataLink*> FLinks;
    // Counts the links that left, so that a walk over the links knows whether one did.
    std::uint64_t FLinkRemovals = 0;
    TDataChangeEvent FOnDataChange;
    TNotifyEvent FOnStateChange;
};
