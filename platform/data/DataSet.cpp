// A set of records with a current one, read through field objects.
#include "platform/data/DataSet.h"

#include "platform/classes/PropertyBuilder.h"
#include "platform/data/DBConsts.h"
#include "platform/data/DataSource.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"

#include <QVarLengthArray>

#include <algorithm>
#include <atomic>
#include <limits>

// Runs a dataset's open, close and navigation over the abstract record access of derived classes.
// Open calls InternalOpen, binds or creates fields and fetches the first record. Navigation keeps
// FCurrent, FKnown, Bof and Eof in step through InternalFetch and reports to data sources through
// DataEvent, which DisableControls folds into one change. Each opening takes a new session number,
// so bookmarks from an earlier opening fail. Default fields are created on Open and freed on
// Close; persistent fields only get their column numbers refreshed.
KEM_CLASS_IMPL(TDataSet)
{
    p.Boolean("Active", &TDataSet::StoredActive, &TDataSet::SetActive).Default(false);
    p.Event("BeforeOpen", &TDataSet::BeforeOpen, &TDataSet::SetBeforeOpen);
    p.Event("AfterOpen", &TDataSet::AfterOpen, &TDataSet::SetAfterOpen);
    p.Event("BeforeClose", &TDataSet::BeforeClose, &TDataSet::SetBeforeClose);
    p.Event("AfterClose", &TDataSet::AfterClose, &TDataSet::SetAfterClose);
    p.Event("BeforeScroll", &TDataSet::BeforeScroll, &TDataSet::SetBeforeScroll);
    p.Event("AfterScroll", &TDataSet::AfterScroll, &TDataSet::SetAfterScroll);
}

namespace {

// The counter starts its answers at 1, so 0, the session value of a closed dataset, never names an
// opening. Being atomic, it gives datasets on different threads distinct numbers.
std::uint64_t NextSession()
{
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

} // namespace

TDataSet::TDataSet(TComponent* owner) : TComponent(owner), FFieldDefs(this) {}

TDataSet::~TDataSet()
{
    // Deleted without Free, or the last step of Free: the records are the derived
    // class's and already gone; leave the links and fields consistent.
    FState = dsInactive;
    FreeDefaultFields();
    Detach();
}

void TDataSet::PrepareDestroy() noexcept
{
    // Default fields are freed before InternalClose, so links drop references to them while they
    // still exist.
    if (Active()) {
        FState = dsInactive;
        FreeDefaultFields();
        try {
            InternalClose();
        } catch (...) {
            // Nothing may leave here: the dataset goes whether or not closing worked.
        }
    }
    Detach();
    TComponent::PrepareDestroy();
}

void TDataSet::Detach() noexcept
{
    // Each SetDataSet(nullptr) removes the source from FDataSources. If it raises, the source is
    // removed directly, so the loop always ends.
    while (!FDataSources.empty()) {
        TDataSource* source = FDataSources.back();
        try {
            source->SetDataSet(nullptr);
        } catch (...) {
            RemoveDataSource(source);
        }
    }
    // Persistent fields survive the dataset; they are only cut loose here.
    for (TField* f : FFields.FList) {
        f->FDataSet = nullptr;
        f->FFieldNo = 0;
    }
    FFields.FList.clear();
}

void TDataSet::SetActive(bool value)
{
    // FActiveState decides whether to open or close now or to defer, for example while the form is
    // being read; the callback does the actual work.
    FActiveState.Set(*this, value, [this](bool open) { open ? Open() : Close(); });
}

bool TDataSet::StoredActive() const { return FActiveState.Stored(*this, Active()); }

void TDataSet::Loaded()
{
    TComponent::Loaded();
    if (FActiveState.Loaded(*this))
        Open();
}

void TDataSet::Open()
{
    if (Active())
        return;
    // BeforeOpen runs while the state is still inactive, so a handler that raises leaves the
    // dataset untouched.
    FBeforeOpen(this);
    // Set directly rather than through SetState: links get no state event for dsOpening and first
    // hear of it at dsBrowse, although Active() is already true.
    FState = dsOpening;
    try {
        InternalOpen();
        BindFields();
        StartRecords();
    } catch (...) {
        // Failure resets everything Close would, then closes the source; only a std::exception
        // from InternalClose is swallowed before the first error is rethrown.
        FreeDefaultFields();
        for (TField* f : FFields.FList)
            f->FFieldNo = 0;
        FState = dsInactive;
        FCurrent = -1;
        FKnown = 0;
        FBof = FEof = true;
        FSession = 0;
        try {
            InternalClose();
        } catch (const std::exception&) {
            // The failure of opening is the one the caller hears of.
        }
        throw;
    }
    // Links hear the state change first, then a data-set change. AfterScroll fires only when there
    // is a current record.
    SetState(dsBrowse);
    DataEvent(deDataSetChange);
    FAfterOpen(this);
    if (!IsEmpty())
        DoAfterScroll();
}

void TDataSet::Close()
{
    if (!Active())
        return;
    FBeforeClose(this);
    // Fields are dropped and the position is reset before InternalClose; the state goes inactive
    // last, so links see a consistent closed dataset.
    FreeDefaultFields();
    for (TField* f : FFields.FList)
        f->FFieldNo = 0;
    FCurrent = -1;
    FKnown = 0;
    FBof = FEof = true;
    FSession = 0;
    InternalClose();
    SetState(dsInactive);
    FAfterClose(this);
}

void TDataSet::SetState(TDataSetState state)
{
    if (FState == state)
        return;
    FState = state;
    DataEvent(deUpdateState);
}

void TDataSet::BindFields()
{
    // Without fields, one default field is made per definition. Types with no field class are
    // skipped, so FieldCount can be below the number of definitions.
    if (FFields.Count() == 0) {
        FDefaultFields = true;
        for (int i = 0; i < FFieldDefs.Count(); ++i) {
            TFieldDef* def = FFieldDefs[i];
            if (!FieldClassOf(def->DataType()))
                continue;
            TField* f = def->CreateField(this);
            f->FDataSet = this;
            f->FFieldNo = def->FieldNo();
            FFields.FList.push_back(f);
        }
        return;
    }
    FDefaultFields = false;
    for (TField* f : FFields.FList) {
        TFieldDef* def = FFieldDefs.Find(f->FieldName());
        // Persistent fields take their column number from the definition of the same name.
        f->FFieldNo = def->FieldNo();
    }
}

void TDataSet::FreeDefaultFields() noexcept
{
    if (!FDefaultFields)
        return;
    FDefaultFields = false;
    std::vector<TField*> fields;
    // The list is emptied first, so FFields is already empty while links react and the fields are
    // destroyed.
    fields.swap(FFields.FList);
    for (TField* f : fields) {
        f->FDataSet = nullptr;
        for (TDataSource* s : FDataSources)
            s->FieldRemoved(f);
        DestroyObject(f);
    }
}

void TDataSet::AddField(TField* field)
{
    CheckInactive();
    if (FFields.IndexOf(field) >= 0)
        return;
    // A name clash raises only for named fields; several fields with empty names may coexist.
    if (TField* other = FFields.FindField(field->FieldName()); other && !field->FieldName().isEmpty())
        throw EDatabaseError(QString::fromLatin1(SDuplicateFieldName).arg(field->FieldName()));
    FFields.FList.push_back(field);
}

void TDataSet::RemoveField(TField* field) noexcept
{
    auto& list = FFields.FList;
    auto it = std::find(list.begin(), list.end(), field);
    if (it == list.end())
        return;
    list.erase(it);
    field->FDataSet = nullptr;
    field->FFieldNo = 0;
    for (TDataSource* s : FDataSources)
        s->FieldRemoved(field);
}

void TDataSet::FieldDisplayChanging(TField* field)
{
    for (TDataSource* s : FDataSources)
        s->FieldDisplayChanging(field);
}

void TDataSet::CheckActive() const
{
    if (!Active())
        throw EDatabaseError(QString::fromLatin1(SDataSetClosed));
}

void TDataSet::CheckInactive() const
{
    if (Active())
        throw EDatabaseError(QString::fromLatin1(SDataSetOpen));
}

void TDataSet::CheckBiDirectional() const
{
    if (FUniDirectional)
        throw EDatabaseError(QString::fromLatin1(SDataSetUniDirectional));
}

void TDataSet::SetUniDirectional(bool value)
{
    if (value == FUniDirectional)
        return;
    CheckInactive();
    FUniDirectional = value;
}

void TDataSet::InternalRestart() { CheckBiDirectional(); }

void TDataSet::StartRecords()
{
    FSession = NextSession();
    // InternalFetch(0) answers at least 1 when record 0 exists; an answer of 0 means empty, so
    // FCurrent becomes -1 and both flags are set.
    FKnown = InternalFetch(0);
    FCurrent = FKnown > 0 ? 0 : -1;
    FBof = true;
    FEof = FCurrent < 0;
}

int TDataSet::RecordCount() const
{
    CheckActive();
    return InternalRecordCount();
}

int TDataSet::RecNo() const
{
    CheckActive();
    // An empty dataset has FCurrent -1, so RecNo is 0.
    return FCurrent + 1;
}

bool TDataSet::IsEmpty() const { return !Active() || FCurrent < 0; }

QVariant TDataSet::CurrentValue(int column) const
{
    if (FState != dsBrowse || FCurrent < 0)
        return {};
    return InternalValue(FCurrent, column);
}

void TDataSet::DoAfterScroll() { FAfterScroll(this); }

void TDataSet::First()
{
    CheckActive();
    FBeforeScroll(this);
    // A unidirectional dataset past record 0 cannot go back, so it reads from the start again; the
    // new session invalidates earlier bookmarks.
    if (FUniDirectional && FCurrent > 0) {
        InternalRestart();
        StartRecords();
    } else {
        FCurrent = FKnown > 0 ? 0 : -1;
        FBof = true;
        FEof = FCurrent < 0;
    }
    DataEvent(deDataSetChange);
    DoAfterScroll();
}

void TDataSet::Last()
{
    CheckActive();
    CheckBiDirectional();
    FBeforeScroll(this);
    // Asking up to one below the int limit fetches everything, while an answer one above upTo
    // still fits in an int.
    FKnown = InternalFetch(std::numeric_limits<int>::max() - 1);
    const int count = FKnown;
    FCurrent = count - 1;
    FEof = true;
    FBof = count == 0;
    DataEvent(deDataSetChange);
    DoAfterScroll();
}

void TDataSet::Next() { MoveBy(1); }

void TDataSet::Prior() { MoveBy(-1); }

int TDataSet::MoveBy(int distance)
{
    CheckActive();
    if (distance < 0)
        CheckBiDirectional();
    // Nothing happens at the edge in the direction of travel, and no scroll events fire.
    if (distance == 0 || (distance > 0 && FEof) || (distance < 0 && FBof))
        return 0;
    FBeforeScroll(this);
    const int old = FCurrent;
    if (distance > 0) {
        // For example, FCurrent 3 and distance 5 give target 8. A source with 6 records answers
        // FKnown 6, which is at most 8, so Eof is set, FCurrent becomes 5 and 2 is returned.
        // qint64 keeps large distances from overflowing.
        const qint64 target = qint64(FCurrent) + distance;
        // A fetch that fails raises before the position changes.
        FKnown = InternalFetch(int(std::min<qint64>(target, std::numeric_limits<int>::max() - 1)));
        FBof = false;
        FEof = FKnown <= target;
        FCurrent = FEof ? FKnown - 1 : int(target);
    } else {
        FEof = false;
        // For example, FCurrent 2 with distance -5 sets Bof and lands on 0. Distance -2 also lands
        // on 0 but leaves Bof clear, since Bof marks only a move that was cut short.
        FBof = -distance > FCurrent;
        FCurrent = FBof ? (FKnown > 0 ? 0 : -1) : FCurrent + distance;
    }
    if (FKnown == 0)
        FBof = FEof = true;
    const int moved = FCurrent - old;
    // The scroll event needs an actual move, but AfterScroll fires anyway, for example for Next on
    // the last record, which only sets Eof.
    if (moved != 0)
        DataEvent(deDataSetScroll, moved);
    DoAfterScroll();
    return moved;
}

TBookmark TDataSet::GetBookmark() const
{
    if (!Active() || FCurrent < 0)
        return {};
    return TBookmark{FSession, FCurrent};
}

bool TDataSet::BookmarkValid(const TBookmark& bookmark) const
{
    // A unidirectional dataset holds just the current record, so only that record's bookmark is
    // valid.
    return Active() && !bookmark.Empty() && bookmark.Session == FSession && bookmark.Record >= 0
        && bookmark.Record < FKnown && (!FUniDirectional || bookmark.Record == FCurrent);
}

void TDataSet::GotoBookmark(const TBookmark& bookmark)
{
    CheckActive();
    CheckBiDirectional();
    if (!BookmarkValid(bookmark))
        throw EDatabaseError(QString::fromLatin1(SInvalidBookmark));
    FBeforeScroll(this);
    FCurrent = bookmark.Record;
    FBof = FEof = false;
    DataEvent(deDataSetChange);
    DoAfterScroll();
}

void TDataSet::RecordsChanged(int newCurrent)
{
    // Every record is fetched again and the position clamped: going from 10 records to 4 with
    // newCurrent 7 gives FCurrent 3. Eof stays set only when the position is still the last
    // record.
    FKnown = InternalFetch(std::numeric_limits<int>::max() - 1);
    const int count = FKnown;
    FCurrent = count == 0 ? -1 : std::clamp(newCurrent, 0, count - 1);
    if (count == 0)
        FBof = FEof = true;
    else if (FEof && FCurrent < count - 1)
        FEof = false;
    DataEvent(deDataSetChange);
}

void TDataSet::RecordsReplaced()
{
    // A new session makes every earlier bookmark invalid.
    StartRecords();
    DataEvent(deDataSetChange);
}

void TDataSet::UpdateFieldDefs()
{
    // Field definitions are refreshed only while closed; an open dataset keeps the ones it opened
    // with.
    if (Active())
        return;
    InternalInitFieldDefs();
}

void TDataSet::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    TComponent::GetChildren(proc, root);
    // Default fields come and go with Open and Close; storing them would make them persistent.
    if (FDefaultFields)
        return;
    // Iterating a copy lets proc change the field list; only fields owned by root are passed on.
    for (TField* f : std::vector<TField*>(FFields.FList))
        if (f->Owner() == root)
            proc(f);
}

void TDataSet::GetFieldNames(TStrings* list)
{
    list->Clear();
    if (FFields.Count() > 0) {
        for (TField* f : FFields.FList)
            list->Add(f->FieldName());
        return;
    }
    // With no fields, the names come from definitions refreshed from the source, which happens
    // only while closed.
    UpdateFieldDefs();
    for (int i = 0; i < FFieldDefs.Count(); ++i)
        list->Add(FFieldDefs[i]->Name());
}

void TDataSet::DisableControls()
{
    // The first DisableControls starts a fresh pending flag, so older changes never cause a later
    // notice.
    if (FDisableCount == 0)
        FEnableEventPending = false;
    ++FDisableCount;
}

void TDataSet::EnableControls()
{
    // An EnableControls without a matching DisableControls is ignored, so the count never goes
    // negative.
    if (FDisableCount == 0)
        return;
    if (--FDisableCount == 0 && FEnableEventPending) {
        FEnableEventPending = false;
        DataEvent(deDataSetChange);
    }
}

void TDataSet::DataEvent(TDataEvent event, std::intptr_t info)
{
    // State events pass even while controls are disabled, so each link's Active stays correct.
    if (FDisableCount > 0 && event != deUpdateState) {
        FEnableEventPending = true;
        return;
    }
    // A handler may detach sources; walk a copy and skip the ones that left. The copy
    // stays off the heap for the few sources a dataset has: this runs for every record.
    const QVarLengthArray<TDataSource*, 8> sources(FDataSources.begin(), FDataSources.end());
    for (TDataSource* s : sources)
        if (std::find(FDataSources.begin(), FDataSources.end(), s) != FDataSources.end())
            s->DataEvent(event, info);
}

void TDataSet::AddDataSource(TDataSource* source)
{
    // A source added twice is kept once, so it hears each event once.
    if (std::find(FDataSources.begin(), FDataSources.end(), source) == FDataSources.end())
        FDataSources.push_back(source);
}

void TDataSet::RemoveDataSource(TDataSource* source) noexcept
{
    FDataSources.erase(std::remove(FDataSources.begin(), FDataSources.end(), source), FDataSources.end());
}
