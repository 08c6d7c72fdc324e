// A set of records with a current one, read through field objects.
#pragma once

#include "platform/classes/Component.h"
#include "platform/classes/Events.h"
#include "platform/data/DataTypes.h"
#include "platform/data/Field.h"
#include "platform/data/FieldDefs.h"
#include "platform/data/StoredOpenState.h"

#include <QVariant>
#include <memory>
#include <vector>

class TDataSource;
class TStrings;

class TDataSet;
using TDataSetNotifyEvent = TEvent<TDataSet*>;

// A set of records with a current one, read through field objects. Records are
// fetched from the source as navigation reaches them. A bidirectional dataset keeps
// the records it has reached, so it can move back; a unidirectional one keeps only
// the current record, so walking any number of records takes the same memory, and
// refuses to move back (First starts the records over). Without persistent fields
// (fields made by TFieldDef::CreateField, joined with TField::SetDataSet or read as
// children of the dataset from a form file) opening makes one field per column and
// closing frees them.
//
// Bof and Eof follow the class library: First sets Bof, Last sets Eof, Next on the
// last record sets Eof and Prior on the first sets Bof without moving; any move
// clears the other flag. An empty dataset has both.
class TDataSet : public TComponent {
    KEM_CLASS(TDataSet, TComponent)
public:
    explicit TDataSet(TComponent* owner);
    ~TDataSet() override;

    bool Active() const { return FState != dsInactive; }
    void SetActive(bool value);
    // The published Active: at design time what the form was read with or the user
    // set, whatever the designer's reads open, close or fail to open meanwhile (the
    // design host opens what the form stores as active after reading it); else
    // Active().
    bool StoredActive() const;
    // On failure nothing stays open and the exception carries the source's message.
    void Open();
    void Close();
    TDataSetState State() const { return FState; }

    void First();
    void Last();
    void Next();
    void Prior();
    // Answers the number of records actually moved (negative backwards).
    int MoveBy(int distance);
    bool Eof() const { return FEof; }
    bool Bof() const { return FBof; }
    // Raise EDatabaseError on a closed dataset. RecNo counts from 1; 0 when empty.
    // RecordCount may ask the source to count the records not yet reached.
    int RecordCount() const;
    int RecNo() const;
    bool IsEmpty() const;
    bool IsUniDirectional() const { return FUniDirectional; }

    TFields* Fields() { return &FFields; }
    const TFields* Fields() const { return &FFields; }
    int FieldCount() const { return FFields.Count(); }
    TField* FindField(const QString& name) const { return FFields.FindField(name); }
    TField* FieldByName(const QString& name) const { return FFields.FieldByName(name); }
    TFieldDefs* FieldDefs() { return &FFieldDefs; }
    // The field names when there are fields, else the field definitions' names
    // (brought up to date first).
    void GetFieldNames(TStrings* list);

    void DisableControls();
    // The last call sends one data-set change to the data links when anything
    // happened in between.
    void EnableControls();
    bool ControlsDisabled() const { return FDisableCount > 0; }

    TBookmark GetBookmark() const;
    // Raises EDatabaseError "Invalid bookmark" for a bookmark of another session or
    // a record that is gone.
    void GotoBookmark(const TBookmark& bookmark);
    void FreeBookmark(TBookmark& bookmark) const { bookmark = TBookmark(); }
    bool BookmarkValid(const TBookmark& bookmark) const;

    TDataSetNotifyEvent BeforeOpen() const { return FBeforeOpen; }
    void SetBeforeOpen(const TDataSetNotifyEvent& e) { FBeforeOpen = e; }
    TDataSetNotifyEvent AfterOpen() const { return FAfterOpen; }
    void SetAfterOpen(const TDataSetNotifyEvent& e) { FAfterOpen = e; }
    TDataSetNotifyEvent BeforeClose() const { return FBeforeClose; }
    void SetBeforeClose(const TDataSetNotifyEvent& e) { FBeforeClose = e; }
    TDataSetNotifyEvent AfterClose() const { return FAfterClose; }
    void SetAfterClose(const TDataSetNotifyEvent& e) { FAfterClose = e; }
    TDataSetNotifyEvent BeforeScroll() const { return FBeforeScroll; }
    void SetBeforeScroll(const TDataSetNotifyEvent& e) { FBeforeScroll = e; }
    TDataSetNotifyEvent AfterScroll() const { return FAfterScroll; }
    void SetAfterScroll(const TDataSetNotifyEvent& e) { FAfterScroll = e; }

    // The value of a column (from 0) at the current record; null when there is none.
    QVariant CurrentValue(int column) const;
    // Brings FieldDefs up to date from the source without opening.
    void UpdateFieldDefs();

    void Loaded() override;
    // The master's data source of a detail dataset; null for others.
    virtual TDataSource* GetDataSource() const { return nullptr; }

    // Persistent fields owned by root stream as children of their dataset.
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;

protected:
    // Fill FieldDefs and make the records available; raise on failure.
    virtual void InternalOpen() = 0;
    virtual void InternalClose() = 0;
    // Fill FieldDefs from the source, open or not.
    virtual void InternalInitFieldDefs() = 0;
    // Makes the records up to upTo (from 0) available; answers how many records are
    // known to exist: more than upTo when record upTo exists, else all there are.
    virtual int InternalFetch(int upTo) = 0;
    // Every record, counted.
    virtual int InternalRecordCount() const = 0;
    // A record that InternalFetch made available (for a unidirectional dataset, the
    // last one fetched).
    virtual QVariant InternalValue(int record, int column) const = 0;
    // A unidirectional dataset's way back to its first record: the records again from
    // the start. Raises by default.
    virtual void InternalRestart();

    // Only while closed.
    void SetUniDirectional(bool value);

    // Tells the data links; folded into one change while controls are disabled.
    void DataEvent(TDataEvent event, std::intptr_t info = 0);
    // For datasets whose records change while open (appends, re-queries): keeps the
    // position in range and tells the data links.
    void RecordsChanged(int newCurrent);
    // For datasets whose records were all replaced: the first record becomes current
    // and earlier bookmarks are no longer valid.
    void RecordsReplaced();
    void CheckActive() const;
    void CheckInactive() const;
    // Raises EDatabaseError "Operation not allowed on a unidirectional dataset".
    void CheckBiDirectional() const;

    void PrepareDestroy() noexcept override;

private:
    friend class TField;
    friend class TDataSource;

    void AddField(TField* field);
    void RemoveField(TField* field) noexcept;
    void FieldDisplayChanging(TField* field);
    void Detach() noexcept;
    void BindFields();
    void FreeDefaultFields() noexcept;
    void AddDataSource(TDataSource* source);
    void RemoveDataSource(TDataSource* source) noexcept;
    void SetState(TDataSetState state);
    void DoAfterScroll();
    void StartRecords();

    TDataSetState FState = dsInactive;
    bool FBof = true;
    bool FEof = true;
    int FCurrent = -1;
    int FKnown = 0;
    bool FUniDirectional = false;
    std::uint64_t FSession = 0;
    bool FDefaultFields = false;
    TStoredOpenState FActiveState;
    int FDisableCount = 0;
    bool FEnableEventPending = false;
    TFields FFields;
    TFieldDefs FFieldDefs;
    std::vector<TDataSource*> FDataSources;
    TDataSetNotifyEvent FBeforeOpen, FAfterOpen, FBeforeClose, FAfterClose, FBeforeScroll, FAfterScroll;
};
