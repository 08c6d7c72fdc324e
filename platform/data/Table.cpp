// All rows of one table or view.
#include "platform/data/Table.h"

#include "platform/classes/PropertyBuilder.h"
#include "platform/data/DBConsts.h"
#include "platform/data/DataLink.h"
#include "platform/data/DataSource.h"
#include "platform/data/Database.h"
#include "platform/data/Params.h"
#include "platform/rtl/Exceptions.h"

KEM_CLASS_IMPL(TTable)
{
    p.String("TableName", &TTable::TableName, &TTable::SetTableName).Default("");
    p.String("IndexFieldNames", &TTable::IndexFieldNames, &TTable::SetIndexFieldNames).Default("");
    p.Component("MasterSource", &TTable::MasterSource, &TTable::SetMasterSource);
    p.String("MasterFields", &TTable::MasterFields, &TTable::SetMasterFields).Default("");
    p.Enum("TableType", &TTable::TableType, &TTable::SetTableType).Default(ttDefault);
}

// Keeps the detail table in step with its master: it requeries when the master becomes active or
// reports a record change, but only while MasterFields is set.
class TTable::TMasterLink : public TDataLink {
public:
    explicit TMasterLink(TTable* table) : FTable(table) {}

protected:
    void ActiveChanged() override
    {
        if (Active() && !FTable->MasterFields().isEmpty())
            FTable->Requery();
    }
    // Only a change reported without a field requeries; a change that names a single field leaves
    // the detail as it is.
    void RecordChanged(TField* field) override
    {
        if (!field && !FTable->MasterFields().isEmpty())
            FTable->Requery();
    }
    TDataSet* DrivenDataSet() const override { return FTable; }

private:
    TTable* FTable;
};

namespace {

// Empty and blank names are dropped and the rest trimmed, so "A; ;B " gives A and B.
QStringList SplitNames(const QString& names)
{
    QStringList list;
    for (const QString& n : names.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!n.trimmed().isEmpty())
            list.append(n.trimmed());
    return list;
}

// The column as the table spells it; raises "Field 'X' not found".
QString CheckColumn(const QStringList& columns, const QString& name)
{
    // The match ignores case and answers the table's own spelling, so "custno" against a column
    // CustNo yields CustNo, and that spelling is what gets quoted.
    for (const QString& c : columns)
        if (c.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    throw EDatabaseError(QString::fromLatin1(SFieldNotFound).arg(name));
}

} // namespace

TTable::TTable(TComponent* owner) : TDBDataSet(owner), FMasterLink(std::make_unique<TMasterLink>(this)) {}

TTable::~TTable() = default;

void TTable::SetTableName(const QString& name)
{
    // Setting the same name is a no-op even while open; a different name needs the dataset closed,
    // which CheckInactive enforces.
    if (name == FTableName)
        return;
    CheckInactive();
    FTableName = name;
}

void TTable::SetIndexFieldNames(const QString& names)
{
    if (names == FIndexFieldNames)
        return;
    FIndexFieldNames = names;
    Requery();
}

TDataSource* TTable::MasterSource() const { return FMasterLink->DataSource(); }

void TTable::SetMasterSource(TDataSource* source)
{
    // The free notification moves from the old source to the new one, so Notification hears when
    // the current master source is destroyed.
    if (TDataSource* old = FMasterLink->DataSource())
        RemoveFreeNotification(old);
    FMasterLink->SetDataSource(source);
    if (source)
        FreeNotification(source);
}

void TTable::SetMasterFields(const QString& names)
{
    if (names == FMasterFields)
        return;
    FMasterFields = names;
    Requery();
}

void TTable::SetTableType(TTableType type)
{
    CheckInactive();
    FTableType = type;
}

void TTable::Notification(TComponent* component, TOperation operation)
{
    TDBDataSet::Notification(component, operation);
    // When the master source goes away, the link is cleared through SetMasterSource, which also
    // drops its notification.
    if (operation == opRemove && component == FMasterLink->DataSource())
        SetMasterSource(nullptr);
}

void TTable::BuildSelect(QString& sql, QVariantList& values)
{
    if (FTableName.trimmed().isEmpty())
        throw EDatabaseError(QString::fromLatin1(SNoTableName));
    const QString connection = ConnectionName();
    // The trimmed name passes the database's check, and the name that check answers, not the raw
    // property text, is what gets quoted into the SQL.
    const QString table = Database()->CheckTableName(FTableName.trimmed());
    const QStringList columns = SqlColumnNames(connection, table);
    const auto quote = [&](const QString& name) { return SqlQuoteIdentifier(connection, name); };

    sql = QStringLiteral("SELECT * FROM ") + quote(table);
    values.clear();

    const QStringList index = SplitNames(FIndexFieldNames);
    const QStringList masterFields = SplitNames(FMasterFields);
    // master is null while the link is inactive, and the key values then stay unset.
    TDataSet* master = FMasterLink->Active() ? FMasterLink->DataSet() : nullptr;
    // The filter needs both MasterFields and a MasterSource. Master field i is matched to index
    // field i, or to the column of the same name when IndexFieldNames is shorter. Example:
    // IndexFieldNames "CustNo;OrderNo" with MasterFields "CustNo" gives WHERE CustNo = ? ORDER BY
    // CustNo, OrderNo, with each name quoted.
    if (!masterFields.isEmpty() && FMasterLink->DataSource()) {
        QStringList conditions;
        for (int i = 0; i < masterFields.size(); ++i) {
            const QString detail = CheckColumn(columns, i < index.size() ? index[i] : masterFields[i]);
            conditions.append(quote(detail) + QStringLiteral(" = ?"));
            TParam value(masterFields[i]);
            // Without an open master (or on an empty one) the detail holds no rows.
            if (master && !master->IsEmpty())
                value.SetValue(master->FieldByName(masterFields[i])->AsVariant());
            // One bound value is added per placeholder, in the same order as the conditions.
            values.append(value.BindValue());
        }
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    }
    // Every index field is checked against the table's columns, so an unknown name raises before
    // any SQL is run.
    if (!index.isEmpty()) {
        QStringList order;
        for (const QString& name : index)
            order.append(quote(CheckColumn(columns, name)));
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    }
}
