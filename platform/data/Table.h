// All rows of one table or view.
#pragma once

#include "platform/data/DBDataSet.h"

#include <memory>

class TDataSource;

KEM_ENUM(TTableType, ttDefault, ttParadox, ttDBase, ttFoxPro, ttASCII)

// All rows of one table or view. The name is checked against the database's tables
// and quoted, so it can never carry SQL. IndexFieldNames ("A;B") orders the rows.
// With MasterSource and MasterFields ("A;B") the table is a detail: it holds the
// rows whose key fields (the first fields of IndexFieldNames, or the master's field
// names when there are fewer) equal the master's current values, and follows the
// master as it moves. TableType is kept for report definitions; every type reads
// the same database table.
class TTable : public TDBDataSet {
    KEM_CLASS(TTable, TDBDataSet)
public:
    explicit TTable(TComponent* owner);
    ~TTable() override;

    const QString& TableName() const { return FTableName; }
    void SetTableName(const QString& name);
    const QString& IndexFieldNames() const { return FIndexFieldNames; }
    void SetIndexFieldNames(const QString& names);
    TDataSource* MasterSource() const;
    void SetMasterSource(TDataSource* source);
    const QString& MasterFields() const { return FMasterFields; }
    void SetMasterFields(const QString& names);
    TTableType TableType() const { return FTableType; }
    void SetTableType(TTableType type);

    TDataSource* GetDataSource() const override { return MasterSource(); }

protected:
    void BuildSelect(QString& sql, QVariantList& values) override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    class TMasterLink;

    QString FTableName;
    QString FIndexFieldNames;
    QString FMasterFields;
    TTableType FTableType = ttDefault;
    std::unique_ptr<TMasterLink> FMasterLink;
};
