// What a component uses to follow a data source.
#include "platform/data/DataLink.h"

#include "platform/classes/PropertyBuilder.h"
#include "platform/data/DBConsts.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"
#include "platform/rtl/Exceptions.h"

// Connects a component to a data source. SetDataSource registers the link with the source, and the
// source passes dataset events back through DataEvent, which hands each one to a virtual hook.
// UpdateState works out Active again and calls ActiveChanged only when it flips. TFieldDataLink
// looks up its field by name whenever its activity, name or layout changes, and raises its own
// events.
KEM_CLASS_IMPL(TDataLink) {}
KEM_CLASS_IMPL(TFieldDataLink) {}

TDataLink::TDataLink() = default;

TDataLink::~TDataLink()
{
    // Unregistering here stops the source from calling back into a link that is being destroyed.
    if (FDataSource)
        FDataSource->RemoveLink(this);
}

TDataSet* TDataLink::DataSet() const { return FDataSource ? FDataSource->DataSet() : nullptr; }

void TDataLink::SetDataSource(TDataSource* source)
{
    if (source == FDataSource)
        return;
    // The cycle check runs before anything changes, so a rejected source leaves the previous one
    // attached.
    if (source && DrivenDataSet() && DataSetLeadsTo(source->DataSet(), DrivenDataSet()))
        throw EDatabaseError(QString::fromLatin1(SCircularDataLink));
    if (FDataSource)
        FDataSource->RemoveLink(this);
    FDataSource = source;
    if (FDataSource)
        FDataSource->AddLink(this);
    // Active follows the new source at once: attaching to the source of an open dataset fires
    // ActiveChanged here.
    UpdateState();
}

void TDataLink::UpdateState()
{
    const bool active = FDataSource && FDataSource->State() != dsInactive;
    if (active == FActive)
        return;
    FActive = active;
    ActiveChanged();
}

void TDataLink::DataSetChanged() { RecordChanged(nullptr); }

void TDataLink::DataSetScrolled(int) { DataSetChanged(); }

void TDataLink::DataEvent(TDataEvent event, std::intptr_t info)
{
    switch (event) {
    case deRecordChange: RecordChanged(reinterpret_cast<TField*>(info)); break;
    case deDataSetChange: DataSetChanged(); break;
    case deDataSetScroll: DataSetScrolled(int(info)); break;
    case deLayoutChange: LayoutChanged(); break;
    case deUpdateState: UpdateState(); break;
    }
}

void TFieldDataLink::SetFieldName(const QString& name)
{
    if (name == FFieldName)
        return;
    FFieldName = name;
    UpdateField();
}

void TFieldDataLink::UpdateField()
{
    // The field is null while inactive or with an empty name, and also when FindField knows no
    // field of that name.
    FField = Active() && !FFieldName.isEmpty() ? DataSet()->FindField(FFieldName) : nullptr;
}

void TFieldDataLink::ActiveChanged()
{
    UpdateField();
    FOnActiveChange(this);
}

void TFieldDataLink::RecordChanged(TField* field)
{
    // A null field stands for the whole record; changes to other fields are ignored.
    if (!field || field == FField)
        FOnDataChange(this);
}

void TFieldDataLink::LayoutChanged()
{
    UpdateField();
    // The field is looked up again before the base class reports a data-set change, so handlers
    // see the new field.
    TDataLink::LayoutChanged();
}

void TFieldDataLink::FieldRemoved(TField* field) noexcept
{
    if (field == FField)
        FField = nullptr;
}
