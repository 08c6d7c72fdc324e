// What a component uses to follow a data source.
#pragma once

#include "platform/classes/Events.h"
#include "platform/classes/Persistent.h"
#include "platform/data/DataTypes.h"

#include <QString>

class TComponent;
class TDataSet;
class TDataSource;
class TField;

// What a component uses to follow a data source: it hears when the dataset opens
// or closes (ActiveChanged, on each change of Active only), moves (DataSetScrolled)
// or changes (DataSetChanged, RecordChanged).
class TDataLink : public TPersistent {
    KEM_CLASS(TDataLink, TPersistent)
public:
    TDataLink();
    ~TDataLink() override;

    TDataSource* DataSource() const { return FDataSource; }
    // Raises EDatabaseError "Circular datalinks are not allowed" when the source's
    // dataset is the dataset this link drives.
    void SetDataSource(TDataSource* source);
    TDataSet* DataSet() const;
    // The data source is enabled and its dataset open.
    bool Active() const { return FActive; }

protected:
    virtual void ActiveChanged() {}
    // Field is null when the whole record changed.
    virtual void RecordChanged(TField*) {}
    // By default a record change for the whole record.
    virtual void DataSetChanged();
    // By default a data-set change. Distance is the number of records moved.
    virtual void DataSetScrolled(int distance);
    virtual void LayoutChanged() { DataSetChanged(); }
    // A field of the dataset is about to go; drop any reference to it.
    virtual void FieldRemoved(TField*) noexcept {}
    // A setting of a field of the dataset that changes its display text is about to
    // change; texts still to be made with the old one are made now.
    virtual void FieldDisplayChanging(TField*) {}
    // The dataset this link drives (a detail's link to its master), if any.
    virtual TDataSet* DrivenDataSet() const { return nullptr; }

private:
    friend class TDataSource;

    void DataEvent(TDataEvent event, std::intptr_t info);
    void UpdateState();

    TDataSource* FDataSource = nullptr;
    bool FActive = false;
};

// A data link bound to one field by name. Field is found when the dataset opens
// (or the name or source changes while it is open) and is null otherwise, also
// when the dataset has no field of that name.
class TFieldDataLink : public TDataLink {
    KEM_CLASS(TFieldDataLink, TDataLink)
public:
    TFieldDataLink() = default;

    const QString& FieldName() const { return FFieldName; }
    void SetFieldName(const QString& name);
    TField* Field() const { return FField; }
    TComponent* Control() const { return FControl; }
    void SetControl(TComponent* control) { FControl = control; }

    TNotifyEvent OnActiveChange() const { return FOnActiveChange; }
    void SetOnActiveChange(const TNotifyEvent& e) { FOnActiveChange = e; }
    TNotifyEvent OnDataChange() const { return FOnDataChange; }
    void SetOnDataChange(const TNotifyEvent& e) { FOnDataChange = e; }

protected:
    void ActiveChanged() override;
    void RecordChanged(TField* field) override;
    void LayoutChanged() override;
    void FieldRemoved(TField* field) noexcept override;

private:
    void UpdateField();

    QString FFieldName;
    TField* FField = nullptr;
    TComponent* FControl = nullptr;
    TNotifyEvent FOnActiveChange;
    TNotifyEvent FOnDataChange;
};
