// One column of a dataset, read at the dataset's current record.
#include "platform/classes/PropertyBuilder.h"
#include "platform/data/Field.h"

#include "platform/data/DBConsts.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>

KEM_CLASS_IMPL(TField)
{
    p.String("FieldName", &TField::FieldName, &TField::SetFieldName).Default("");
    // DisplayLabel and DisplayWidth are published through the raw members, so the defaults, the
    // field name and DefaultWidth, are not stored.
    p.String(
         "DisplayLabel", [](TField& f) { return f.FDisplayLabel; }, &TField::SetDisplayLabel)
        .Default("");
    p.Integer(
         "DisplayWidth", [](TField& f) { return f.FDisplayWidth; }, &TField::SetDisplayWidth)
        .Default(0);
    p.String("EditMask", &TField::EditMask, &TField::SetEditMask).Default("");
    p.Enum("Alignment", &TField::Alignment, &TField::SetAlignment).Default(taLeftJustify);
    p.Integer("Size", &TField::Size, &TField::SetSize).Default(0);
}

TField::TField(TComponent* owner) : TComponent(owner) {}

TField::~TField()
{
    if (FDataSet)
        FDataSet->RemoveField(this);
}

void TField::PrepareDestroy() noexcept
{
    if (FDataSet)
        FDataSet->RemoveField(this);
    TComponent::PrepareDestroy();
}

void TField::SetDataSet(TDataSet* dataSet)
{
    if (dataSet == FDataSet)
        return;
    // The field cannot move while either the old or the new dataset is open.
    if ((FDataSet && FDataSet->Active()) || (dataSet && dataSet->Active()))
        throw EDatabaseError(QString::fromLatin1(SDataSetOpen));
    // The field joins the new dataset before leaving the old, so if AddField raises, the field and
    // FDataSet stay as they were.
    if (dataSet)
        dataSet->AddField(this);
    if (FDataSet)
        FDataSet->RemoveField(this);
    FDataSet = dataSet;
}

TComponent* TField::GetParentComponent() const { return FDataSet; }

void TField::SetParentComponent(TComponent* parent)
{
    auto* dataSet = dynamic_cast<TDataSet*>(parent);
    if (parent && !dataSet)
        throw EDatabaseError(QStringLiteral("%1 cannot hold the field %2").arg(parent->ClassName(), Name()));
    SetDataSet(dataSet);
}

void TField::SetFieldName(const QString& name)
{
    if (FDataSet && FDataSet->Active())
        throw EDatabaseError(QString::fromLatin1(SDataSetOpen));
    if (FDataSet) {
        // FindField ignores case, so renaming to "ID" clashes with another field "id"; a field
        // renamed to itself with a different case passes because other is this.
        TField* other = FDataSet->Fields()->FindField(name);
        if (other && other != this)
            throw EDatabaseError(QString::fromLatin1(SDuplicateFieldName).arg(name));
    }
    FFieldName = name;
}

int TField::Index() const { return FDataSet ? FDataSet->Fields()->IndexOf(this) : -1; }

void TField::SetSize(int size)
{
    if (size < 0)
        throw EDatabaseError(QStringLiteral("Invalid field size %1").arg(size));
    FSize = size;
}

QString TField::DisplayLabel() const { return FDisplayLabel.isEmpty() ? FFieldName : FDisplayLabel; }

// A label equal to the field name is stored empty, so it keeps following FieldName if that changes
// later.
void TField::SetDisplayLabel(const QString& label) { FDisplayLabel = label == FFieldName ? QString() : label; }

int TField::DisplayWidth() const { return FDisplayWidth > 0 ? FDisplayWidth : DefaultWidth(); }

// A negative width clamps to 0, which means the type's default width.
void TField::SetDisplayWidth(int width) { FDisplayWidth = std::max(width, 0); }

QVariant TField::RawValue() const
{
    // A shown value overrides the dataset's current record.
    if (FShownValue)
        return *FShownValue;
    // FFieldNo is 1-based; 0 or less, or no dataset, reads as null.
    if (!FDataSet || FFieldNo <= 0)
        return {};
    return FDataSet->CurrentValue(FFieldNo - 1);
}

bool TField::IsNull() const { return RawValue().isNull(); }

QString TField::DisplayText() const { return AsString(); }

QString TField::DisplayTextOf(const QVariant& stored) const
{
    return ReadStored(stored, [this] { return DisplayText(); });
}

void TField::DisplayChanging()
{
    if (FDataSet)
        FDataSet->FieldDisplayChanging(this);
}

QString TField::AsString() const
{
    QVariant holder;
    const QVariant& v = RawValue(holder);
    return v.isNull() ? QString() : v.toString();
}

void TField::AccessError(const char* typeName) const
{
    throw EDatabaseError(QString::fromLatin1(SFieldAccessError).arg(DisplayLabel(), QLatin1String(typeName)));
}

void TField::ValueError(const QString& text) const
{
    throw EDatabaseError(QString::fromLatin1(SFieldValueError).arg(text, DisplayLabel()));
}

// The base accessors all raise a message naming the requested type; subclasses override the
// conversions they support.
int TField::AsInteger() const { AccessError("Integer"); }

qint64 TField::AsLargeInt() const { AccessError("LargeInt"); }

double TField::AsFloat() const { AccessError("Float"); }

Currency TField::AsCurrency() const { AccessError("Currency"); }

bool TField::AsBoolean() const { AccessError("Boolean"); }

TDateTime TField::AsDateTime() const { AccessError("DateTime"); }

QVariant TField::AsVariant() const { return RawValue(); }

TField* TFields::Fields(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(QString::fromLatin1(SListIndexError).arg(index));
    return FList[std::size_t(index)];
}

TField* TFields::FindField(const QString& name) const
{
    // This is a linear search ignoring case, and the first match wins.
    for (TField* f : FList)
        if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

TField* TFields::FieldByName(const QString& name) const
{
    TField* f = FindField(name);
    if (!f)
        throw EDatabaseError(QString::fromLatin1(SFieldNotFound).arg(name));
    return f;
}

int TFields::IndexOf(const TField* field) const
{
    auto it = std::find(FList.begin(), FList.end(), field);
    // A field that is not in the list answers -1.
    return it == FList.end() ? -1 : int(it - FList.begin());
}
