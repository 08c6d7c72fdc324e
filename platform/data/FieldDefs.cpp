// The description of one column.
#include "platform/data/FieldDefs.h"

#include "platform/data/BinaryFields.h"
#include "platform/data/BooleanField.h"
#include "platform/data/DBConsts.h"
#include "platform/data/DataSet.h"
#include "platform/data/DateTimeFields.h"
#include "platform/data/NumericFields.h"
#include "platform/data/StringFields.h"
#include "platform/rtl/Exceptions.h"

// Several field types share one class: ftShortint and ftByte make a TSmallintField, ftLongWord a
// TLargeintField and ftSingle a TFloatField. Any type not listed, ftUnknown among them, gives
// null, which CreateField turns into EDatabaseError.
const TClassInfo* FieldClassOf(TFieldType type)
{
    switch (type) {
    case ftString:
    case ftFixedChar: return &TStringField::StaticClass();
    case ftWideString:
    case ftFixedWideChar: return &TWideStringField::StaticClass();
    case ftSmallint:
    case ftShortint:
    case ftByte: return &TSmallintField::StaticClass();
    case ftInteger: return &TIntegerField::StaticClass();
    case ftWord: return &TWordField::StaticClass();
    case ftAutoInc: return &TAutoIncField::StaticClass();
    case ftLargeint:
    case ftLongWord: return &TLargeintField::StaticClass();
    case ftBoolean: return &TBooleanField::StaticClass();
    case ftFloat:
    case ftSingle: return &TFloatField::StaticClass();
    case ftCurrency: return &TCurrencyField::StaticClass();
    case ftBCD: return &TBCDField::StaticClass();
    case ftFMTBcd: return &TFMTBCDField::StaticClass();
    case ftDate: return &TDateField::StaticClass();
    case ftTime: return &TTimeField::StaticClass();
    case ftDateTime: return &TDateTimeField::StaticClass();
    case ftTimeStamp: return &TSQLTimeStampField::StaticClass();
    case ftBytes: return &TBytesField::StaticClass();
    case ftVarBytes: return &TVarBytesField::StaticClass();
    case ftBlob: return &TBlobField::StaticClass();
    case ftMemo: return &TMemoField::StaticClass();
    case ftWideMemo: return &TWideMemoField::StaticClass();
    case ftGraphic: return &TGraphicField::StaticClass();
    default: return nullptr;
    }
}

TFieldDef::TFieldDef(
    TDataSet* dataSet, const QString& name, TFieldType dataType, int size, int precision, bool required)
    : FDataSet(dataSet),
      FName(name),
      FDataType(dataType),
      FSize(size),
      FPrecision(precision),
      FRequired(required)
{
}

TField* TFieldDef::CreateField(TComponent* owner) const
{
    // Both checks run before anything is created, so a refused call has nothing to destroy.
    const TClassInfo* cls = FieldClassOf(FDataType);
    if (!cls)
        throw EDatabaseError(QString::fromLatin1(SFieldTypeNotSupported).arg(FName));
    // An open dataset only accepts a field that it owns itself. Even then, the field is not joined
    // to it below, because joining needs a closed dataset.
    if (FDataSet && FDataSet->Active() && owner != FDataSet)
        throw EDatabaseError(QString::fromLatin1(SDataSetOpen));
    // The cast relies on FieldClassOf naming only TField descendants.
    TField* field = static_cast<TField*>(cls->CreateInstance(owner));
    // If any setter throws, the half-built field is destroyed before the exception goes on, so the
    // caller never gets it back.
    try {
        field->SetDataType(FDataType);
        field->SetFieldName(FName);
        // A size of 0 or less keeps the class's own size; for example, TBCDField starts at 4.
        if (FSize > 0)
            field->SetSize(FSize);
        // A precision of 0 keeps the class default. TFloatField clamps what it is given to 2..15.
        // TFMTBCDField is a TBCDField, so the second cast covers it too.
        if (auto* f = dynamic_cast<TFloatField*>(field); f && FPrecision > 0)
            f->SetPrecision(FPrecision);
        if (auto* b = dynamic_cast<TBCDField*>(field); b && FPrecision > 0)
            b->SetPrecision(FPrecision);
        // Joining comes last, once the type and name are set.
        if (FDataSet && !FDataSet->Active())
            field->SetDataSet(FDataSet);
    } catch (...) {
        DestroyObject(field);
        throw;
    }
    return field;
}

TFieldDef* TFieldDefs::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(QString::fromLatin1(SListIndexError).arg(index));
    return FItems[std::size_t(index)].get();
}

// The duplicate check ignores case, so "Total" after "TOTAL" raises. FieldNo is taken before the
// push, so the third definition gets 3. Definitions are only ever appended, so the numbers stay
// consecutive from 1.
TFieldDef* TFieldDefs::Add(const QString& name, TFieldType dataType, int size, bool required, int precision)
{
    if (IndexOf(name) >= 0)
        throw EDatabaseError(QString::fromLatin1(SDuplicateFieldName).arg(name));
    auto def = std::make_unique<TFieldDef>(FDataSet, name, dataType, size, precision, required);
    def->FFieldNo = Count() + 1;
    FItems.push_back(std::move(def));
    return FItems.back().get();
}

// This destroys every TFieldDef, so pointers taken from Items, FindDef or Find must not be used
// afterwards.
void TFieldDefs::Clear() { FItems.clear(); }

// This is a linear scan; the first match wins.
int TFieldDefs::IndexOf(const QString& name) const
{
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->Name().compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

TFieldDef* TFieldDefs::FindDef(const QString& name) const
{
    const int i = IndexOf(name);
    return i < 0 ? nullptr : FItems[std::size_t(i)].get();
}

TFieldDef* TFieldDefs::Find(const QString& name) const
{
    TFieldDef* def = FindDef(name);
    if (!def)
        throw EDatabaseError(QString::fromLatin1(SFieldNotFound).arg(name));
    return def;
}

// Without a dataset, this does nothing.
void TFieldDefs::Update()
{
    if (FDataSet)
        FDataSet->UpdateFieldDefs();
}
