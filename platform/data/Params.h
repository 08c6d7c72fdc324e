// A named value of an SQL statement.
#pragma once

#include "platform/data/DataTypes.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

// A named value of an SQL statement. It is always sent to the database as a bound
// value, never as text inside the statement.
class TParam {
public:
    explicit TParam(const QString& name) : FName(name) {}

    const QString& Name() const { return FName; }
    TFieldType DataType() const { return FDataType; }
    // A parameter given no value yet; a detail query fills those from its master.
    bool Bound() const { return FBound; }
    bool IsNull() const { return FValue.isNull(); }
    const QVariant& Value() const { return FValue; }
    void SetValue(const QVariant& value);
    void Clear();

    void SetAsString(const QString& value);
    void SetAsInteger(int value);
    void SetAsLargeInt(qint64 value);
    void SetAsFloat(double value);
    void SetAsCurrency(Currency value);
    void SetAsBoolean(bool value);
    void SetAsDate(TDateTime value);
    void SetAsTime(TDateTime value);
    void SetAsDateTime(TDateTime value);

    // The value as the database receives it.
    QVariant BindValue() const;

private:
    friend class TParams;

    void Set(TFieldType type, const QVariant& value);

    QString FName;
    TFieldType FDataType = ftUnknown;
    QVariant FValue;
    bool FBound = false;
};

// The parameters of a statement, one per distinct name in order of appearance.
// Names are compared without regard to case.
class TParams {
public:
    int Count() const { return int(FItems.size()); }
    TParam* Items(int index) const;
    TParam* operator[](int index) const { return Items(index); }
    TParam* FindParam(const QString& name) const;
    // Raises EDatabaseError "Parameter 'X' not found".
    TParam* ParamByName(const QString& name) const;
    // Makes the list match names, keeping the values of names already present.
    void Rebuild(const QStringList& names);

private:
    std::vector<std::unique_ptr<TParam>> FItems;
};

// A statement with ":name" parameters turned into '?' placeholders, with the name of
// each placeholder in order. Quoted text, quoted identifiers, comments and "::" casts
// are left alone.
struct TParsedSQL {
    QString Sql;
    QStringList Names;
};
TParsedSQL ParseSQLParams(const QString& sql);
