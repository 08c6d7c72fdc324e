// The description of one column.
#pragma once

#include "platform/data/DataTypes.h"

#include <QString>
#include <memory>
#include <vector>

class TComponent;
class TDataSet;
class TField;

// The description of one column: what a field object is made from.
class TFieldDef {
public:
    TFieldDef(TDataSet* dataSet, const QString& name, TFieldType dataType, int size, int precision, bool required);

    const QString& Name() const { return FName; }
    TFieldType DataType() const { return FDataType; }
    int Size() const { return FSize; }
    int Precision() const { return FPrecision; }
    bool Required() const { return FRequired; }
    // From 1 in column order.
    int FieldNo() const { return FFieldNo; }

    // A field of the class for DataType joined to the dataset (which must be
    // closed) and owned by owner. Raises EDatabaseError for a type no field class
    // stands for.
    TField* CreateField(TComponent* owner) const;

private:
    friend class TFieldDefs;

    TDataSet* FDataSet;
    QString FName;
    TFieldType FDataType;
    int FSize;
    int FPrecision;
    bool FRequired;
    int FFieldNo = 0;
};

// The column descriptions of a dataset, known without opening it after Update.
class TFieldDefs {
public:
    explicit TFieldDefs(TDataSet* dataSet) : FDataSet(dataSet) {}

    int Count() const { return int(FItems.size()); }
    // Raises EListError outside 0..Count-1.
    TFieldDef* Items(int index) const;
    TFieldDef* operator[](int index) const { return Items(index); }
    // Raises EDatabaseError "Duplicate field name 'X'" for a name already present.
    TFieldDef* Add(const QString& name, TFieldType dataType, int size = 0, bool required = false, int precision = 0);
    void Clear();
    // Case-insensitive; -1 / null when absent.
    int IndexOf(const QString& name) const;
    TFieldDef* FindDef(const QString& name) const;
    // Raises EDatabaseError "Field 'X' not found".
    TFieldDef* Find(const QString& name) const;
    // Reads the descriptions from the dataset's source, open or not.
    void Update();

private:
    TDataSet* FDataSet;
    std::vector<std::unique_ptr<TFieldDef>> FItems;
};

// The field class that stands for a field type; null when there is none.
const TClassInfo* FieldClassOf(TFieldType type);
