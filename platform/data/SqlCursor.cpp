#include "platform/data/SqlCursor.h"

#include "platform/rtl/Exceptions.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <sqlite3.h>

namespace {

QString Message(const QSqlError& error)
{
    const QString db = error.databaseText().trimmed();
    return db.isEmpty() ? error.driverText().trimmed() : db;
}

QSqlDatabase Connection(const QString& name)
{
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (!db.isValid() || !db.isOpen())
        throw EDatabaseError(QStringLiteral("Database is not connected"));
    return db;
}

bool IsSqlite(const QSqlDatabase& db)
{
    return db.driver()->dbmsType() == QSqlDriver::SQLite;
}

void Run(QSqlQuery& query, const QString& sql, const QVariantList& values)
{
    // PostgreSQL cannot prepare every statement (DDL); without values none is needed.
    if (values.isEmpty()) {
        if (!query.exec(sql))
            throw EDatabaseError(Message(query.lastError()));
        return;
    }
    if (!query.prepare(sql))
        throw EDatabaseError(Message(query.lastError()));
    for (const QVariant& v : values)
        query.addBindValue(v);
    if (!query.exec())
        throw EDatabaseError(Message(query.lastError()));
}

// The declared type of a result column that comes straight from a table.
QString SqliteDeclaredType(const QSqlQuery& query, int column)
{
    const QVariant handle = query.result()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return {};
    sqlite3_stmt* stmt = *static_cast<sqlite3_stmt* const*>(handle.constData());
    if (!stmt)
        return {};
    const char* decl = sqlite3_column_decltype(stmt, column);
    return decl ? QString::fromUtf8(decl) : QString();
}

// Columns without a declared type (expressions) take the type of what they hold.
TColumnType FromStorage(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return {ftLargeint, 0, 0};
    case QMetaType::Double:
        return {ftFloat, 0, 0};
    case QMetaType::QByteArray:
        return {ftBlob, 0, 0};
    case QMetaType::Bool:
        return {ftBoolean, 0, 0};
    default:
        return {ftWideString, 0, 0};
    }
}

std::vector<TSqlColumn> Describe(const QSqlDatabase& db, const QSqlQuery& query)
{
    const QSqlRecord record = query.record();
    std::vector<TSqlColumn> columns;
    columns.reserve(std::size_t(record.count()));
    const bool sqlite = IsSqlite(db);
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField f = record.field(i);
        TSqlColumn c;
        c.Name = f.name();
        c.Required = f.requiredStatus() == QSqlField::Required;
        if (sqlite)
            c.Type = MapDeclaredType(SqliteDeclaredType(query, i));
        else
            c.Type = MapPostgresType(f.typeID(), f.length(), f.precision());
        if (c.Type.Type == ftUnknown)
            c.Type = FromStorage(f.metaType());
        columns.push_back(c);
    }
    return columns;
}

} // namespace

TSqlResult SqlSelect(const QString& connection, const QString& sql, const QVariantList& values, bool fetchRows)
{
    QSqlDatabase db = Connection(connection);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(IsSqlite(db) ? QSql::LowPrecisionDouble : QSql::HighPrecision);
    Run(query, sql, values);
    if (!query.isSelect())
        throw EDatabaseError(QStringLiteral("The statement returns no result set"));
    TSqlResult result;
    result.Columns = Describe(db, query);
    if (fetchRows) {
        const int n = int(result.Columns.size());
        while (query.next()) {
            std::vector<QVariant> row;
            row.reserve(std::size_t(n));
            for (int i = 0; i < n; ++i) {
                const QVariant v = query.value(i);
                row.push_back(v.isNull() ? QVariant() : v);
            }
            result.Rows.push_back(std::move(row));
        }
        if (query.lastError().isValid())
            throw EDatabaseError(Message(query.lastError()));
    }
    return result;
}

int SqlExecute(const QString& connection, const QString& sql, const QVariantList& values)
{
    QSqlDatabase db = Connection(connection);
    QSqlQuery query(db);
    Run(query, sql, values);
    return query.numRowsAffected();
}

QStringList SqlTables(const QString& connection)
{
    QSqlDatabase db = Connection(connection);
    return db.tables(QSql::Tables) + db.tables(QSql::Views);
}

QStringList SqlColumnNames(const QString& connection, const QString& table)
{
    const QSqlRecord record = Connection(connection).record(table);
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names.append(record.fieldName(i));
    return names;
}

QString SqlQuoteIdentifier(const QString& connection, const QString& name)
{
    const auto quote = [](QString part) { return QLatin1Char('"') + part.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"'); };
    // PostgreSQL lists tables outside the search path as schema.table.
    if (!IsSqlite(Connection(connection)) && name.count(QLatin1Char('.')) == 1) {
        const int dot = name.indexOf(QLatin1Char('.'));
        return quote(name.left(dot)) + QLatin1Char('.') + quote(name.mid(dot + 1));
    }
    return quote(name);
}
