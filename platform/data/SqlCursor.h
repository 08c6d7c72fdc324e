#pragma once

#include "platform/data/ColumnTypes.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// Statement execution over a named Qt SQL connection, for the SQL datasets. Errors
// raise EDatabaseError with the database's own message.
struct TSqlColumn {
    QString Name;
    TColumnType Type;
    bool Required = false;
};

struct TSqlResult {
    std::vector<TSqlColumn> Columns;
    std::vector<std::vector<QVariant>> Rows;
};

// Runs a statement with '?' placeholders bound, in order, to values. Without
// fetchRows only the columns are described.
TSqlResult SqlSelect(const QString& connection, const QString& sql, const QVariantList& values, bool fetchRows);
// Runs a statement that returns no rows; answers the number of rows affected.
int SqlExecute(const QString& connection, const QString& sql, const QVariantList& values);
// Tables and views.
QStringList SqlTables(const QString& connection);
QStringList SqlColumnNames(const QString& connection, const QString& table);
QString SqlQuoteIdentifier(const QString& connection, const QString& name);
