#include "platform/data/DBDataSet.h"

#include "platform/classes/PropertyBuilder.h"
#include "platform/data/DBConsts.h"
#include "platform/data/Database.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>

KEM_CLASS_IMPL(TDBDataSet)
{
    p.Component("Database", &TDBDataSet::Database, &TDBDataSet::SetDatabase);
}

TDBDataSet::TDBDataSet(TComponent* owner) : TDataSet(owner) {}

TDBDataSet::~TDBDataSet()
{
    if (FDatabase) {
        auto& list = FDatabase->FDataSets;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

void TDBDataSet::SetDatabase(TDatabase* database)
{
    if (database == FDatabase)
        return;
    Close();
    if (FDatabase) {
        auto& list = FDatabase->FDataSets;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        RemoveFreeNotification(FDatabase);
    }
    FDatabase = database;
    if (FDatabase) {
        FDatabase->FDataSets.push_back(this);
        FreeNotification(FDatabase);
    }
}

void TDBDataSet::DatabaseGone() noexcept
{
    try {
        Close();
    } catch (...) {
    }
    FDatabase = nullptr;
}

void TDBDataSet::Notification(TComponent* component, TOperation operation)
{
    TDataSet::Notification(component, operation);
    if (operation == opRemove && component == FDatabase)
        SetDatabase(nullptr);
}

QString TDBDataSet::ConnectionName()
{
    if (!FDatabase)
        throw EDatabaseError(QString::fromLatin1(SMissingDatabase).arg(Name().isEmpty() ? ClassName() : Name()));
    FDatabase->Open();
    return FDatabase->ConnectionName();
}

void TDBDataSet::FillFieldDefs(const std::vector<TSqlColumn>& columns)
{
    FieldDefs()->Clear();
    for (const TSqlColumn& c : columns)
        FieldDefs()->Add(c.Name, c.Type.Type, c.Type.Size, c.Required, c.Type.Precision);
}

void TDBDataSet::InternalOpen()
{
    const QString connection = ConnectionName();
    QString sql;
    QVariantList values;
    BuildSelect(sql, values);
    TSqlResult result = SqlSelect(connection, sql, values, true);
    FillFieldDefs(result.Columns);
    FRows = std::move(result.Rows);
}

void TDBDataSet::InternalClose()
{
    FRows.clear();
    FRows.shrink_to_fit();
}

void TDBDataSet::InternalInitFieldDefs()
{
    const QString connection = ConnectionName();
    QString sql;
    QVariantList values;
    BuildSelect(sql, values);
    FillFieldDefs(SqlSelect(connection, sql, values, false).Columns);
}

QVariant TDBDataSet::InternalValue(int record, int column) const
{
    const auto& row = FRows[std::size_t(record)];
    return column >= 0 && column < int(row.size()) ? row[std::size_t(column)] : QVariant();
}

void TDBDataSet::Requery()
{
    if (!Active())
        return;
    const QString connection = ConnectionName();
    QString sql;
    QVariantList values;
    BuildSelect(sql, values);
    TSqlResult result = SqlSelect(connection, sql, values, true);
    FRows = std::move(result.Rows);
    RecordsReplaced();
}
