// One column of a dataset, read at the dataset's current record.
#pragma once

#include "platform/classes/Component.h"
#include "platform/data/DataTypes.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

#include <QString>
#include <QVariant>
#include <vector>

class TDataSet;
class TStream;

// One column of a dataset, read at the dataset's current record. A field that
// belongs to no open dataset, or to an empty one, reads as null. The As...
// accessors of a type the field cannot give raise EDatabaseError "Cannot access
// field 'X' as type Y"; null reads as "", 0, False or 0.0.
class TField : public TComponent {
    KEM_CLASS(TField, TComponent)
public:
    explicit TField(TComponent* owner);
    ~TField() override;

    // Joining a dataset adds the field to its Fields; only while it is closed.
    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* dataSet);

    TFieldType DataType() const { return FDataType; }
    const QString& FieldName() const { return FFieldName; }
    void SetFieldName(const QString& name);
    // The column's number in the dataset's field definitions, from 1; 0 while unbound.
    int FieldNo() const { return FFieldNo; }
    // The place in the dataset's Fields; -1 without a dataset.
    int Index() const;
    int Size() const { return FSize; }
    void SetSize(int size);

    // The field name unless set.
    QString DisplayLabel() const;
    void SetDisplayLabel(const QString& label);
    // In characters; a type-dependent default unless set.
    int DisplayWidth() const;
    void SetDisplayWidth(int width);
    const QString& EditMask() const { return FEditMask; }
    void SetEditMask(const QString& mask)
    {
        if (mask != FEditMask)
            DisplayChanging();
        FEditMask = mask;
    }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment alignment) { FAlignment = alignment; }

    bool IsNull() const;
    // The value as shown: formatted by the field's display format or edit mask.
    virtual QString DisplayText() const;
    // The current record's value as the dataset stores it (null when there is none):
    // cheap to keep, so that its display text can be made after the record has gone.
    QVariant StoredValue() const { return RawValue(); }
    // The display text of a value that StoredValue gave, with the field's settings now.
    QString DisplayTextOf(const QVariant& stored) const;
    // Every read of the field in read (the accessors, DisplayText) sees stored, a value
    // that StoredValue gave, in place of the current record's: a reader that has just
    // taken the value does not ask the dataset for it again.
    template <class F>
    decltype(auto) ReadStored(const QVariant& stored, F read) const
    {
        const TShownValue shown(*this, stored);
        return read();
    }
    virtual QString AsString() const;
    virtual int AsInteger() const;
    virtual qint64 AsLargeInt() const;
    virtual double AsFloat() const;
    virtual Currency AsCurrency() const;
    virtual bool AsBoolean() const;
    virtual TDateTime AsDateTime() const;
    // The value in its natural type; an invalid QVariant for null.
    virtual QVariant AsVariant() const;
    QVariant Value() const { return AsVariant(); }

    virtual bool IsBlob() const { return false; }

    // A field is the child of its dataset in form files.
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    // Joins the dataset; raises EDatabaseError for a component that is no dataset.
    void SetParentComponent(TComponent* parent) override;

protected:
    void SetDataType(TFieldType type) { FDataType = type; }
    virtual int DefaultWidth() const { return 10; }
    // The stored value of the current record; null when there is none.
    QVariant RawValue() const;
    // The same without a copy while ReadStored runs, else fetched into holder: a
    // report reads every field of every record this way.
    const QVariant& RawValue(QVariant& holder) const
    {
        if (FShownValue)
            return *FShownValue;
        holder = RawValue();
        return holder;
    }
    [[noreturn]] void AccessError(const char* typeName) const;
    // Raises EDatabaseError "'text' is not a valid value for field 'X'".
    [[noreturn]] void ValueError(const QString& text) const;
    // Called before a setting that changes the display text takes effect, so that data
    // links can make the texts they still owe with the old setting.
    void DisplayChanging();

    void PrepareDestroy() noexcept override;

private:
    friend class TDataSet;
    friend class TFieldDef;

    TDataSet* FDataSet = nullptr;
    TFieldType FDataType = ftUnknown;
    QString FFieldName;
    int FFieldNo = 0;
    int FSize = 0;
    QString FDisplayLabel;
    int FDisplayWidth = 0;
    QString FEditMask;
    TAlignment FAlignment = taLeftJustify;
    // While ReadStored runs: the value read instead of the current record's.
    mutable const QVariant* FShownValue = nullptr;

    class TShownValue {
    public:
        TShownValue(const TField& field, const QVariant& stored) : FField(field), FSaved(field.FShownValue)
        {
            field.FShownValue = &stored;
        }
        ~TShownValue() { FField.FShownValue = FSaved; }
        TShownValue(const TShownValue&) = delete;
        TShownValue& operator=(const TShownValue&) = delete;

    private:
        const TField& FField;
        const QVariant* const FSaved;
    };
};

// The fields of a dataset in column order. Names are compared without regard to case.
class TFields {
public:
    int Count() const { return int(FList.size()); }
    // Raises EListError outside 0..Count-1.
    TField* Fields(int index) const;
    TField* operator[](int index) const { return Fields(index); }
    TField* FindField(const QString& name) const;
    // Raises EDatabaseError "Field 'X' not found".
    TField* FieldByName(const QString& name) const;
    int IndexOf(const TField* field) const;

private:
    friend class TDataSet;

    std::vector<TField*> FList;
};
