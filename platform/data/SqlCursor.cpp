// Statement execution over a named Qt SQL connection, for the SQL datasets.
#include "platform/data/SqlCursor.h"

#include "platform/data/SqliteFailures_p.h"
#include "platform/rtl/Encodings.h"
#include "platform/rtl/Exceptions.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QScopeGuard>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <atomic>
#include <optional>
#include <utility>

namespace {

constexpr char NoResultSet[] = "The statement returns no result set";

// One line: PostgreSQL's text puts its error code on a line of its own. Qt's driver
// adds the code in parentheses, empty for an error of the client library's own (a lost
// connection).
QString Message(const QSqlError& error)
{
    QString db = error.databaseText().simplified();
    if (error.nativeErrorCode().isEmpty() && db.endsWith(QLatin1String("()")))
        db = db.chopped(2).trimmed();
    return db.isEmpty() ? error.driverText().simplified() : db;
}

QSqlDatabase Connection(const QString& name)
{
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (!db.isValid() || !db.isOpen())
        throw EDatabaseError(QStringLiteral("Database is not connected"));
    return db;
}

bool IsSqlite(const QSqlDatabase& db) { return db.driver()->dbmsType() == QSqlDriver::SQLite; }

struct TStatementFinalizer {
    void operator()(sqlite3_stmt* stmt) const noexcept { sqlite3_finalize(stmt); }
};
using TSqliteStatement = std::unique_ptr<sqlite3_stmt, TStatementFinalizer>;

// Compiles the SQL text with SQLite itself, whose driver runs one statement and names
// no cause when the text holds more; a database opened read-only refuses a statement
// that would write before it runs. Answers the text of the one statement, without
// what follows it (blanks, comments); columns, when given, the names of its columns;
// statement, when given, the statement compiled.
QString CheckSqlite(
    const QSqlDatabase& db, const QString& sql, QStringList* columns = nullptr, TSqliteStatement* statement = nullptr)
{
    sqlite3* handle = SqliteHandle(db);
    if (!handle)
        return sql;
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &raw, &tail);
    TSqliteStatement stmt(raw);
    if (rc != SQLITE_OK)
        throw EDatabaseError(SqliteFailure(handle));
    const QString first = QString::fromUtf8(text.constData(), tail ? tail - text.constData() : text.size());
    if (tail && *tail) {
        sqlite3_stmt* rawNext = nullptr;
        const int nextRc = sqlite3_prepare_v2(handle, tail, -1, &rawNext, nullptr);
        TSqliteStatement next(rawNext);
        if (nextRc != SQLITE_OK || next)
            throw EDatabaseError(QStringLiteral("The SQL text holds more than one statement; a query runs one. "
                                                "The text goes on after \"%1\"")
                                     .arg(first.trimmed()));
    }
    if (stmt && !sqlite3_stmt_readonly(stmt.get()) && sqlite3_db_readonly(handle, "main") == 1)
        throw EDatabaseError(QStringLiteral("The statement would write to the database, which is open read-only"));
    if (columns && stmt)
        for (int i = 0; i < sqlite3_column_count(stmt.get()); ++i)
            columns->append(QString::fromUtf8(sqlite3_column_name(stmt.get(), i)));
    if (statement)
        *statement = std::move(stmt);
    return first;
}

// A value to bind on SQLite. Qt binds text as UTF-16, where SQLite takes a leading
// U+FEFF (or U+FFFE) for a byte-order mark and drops it (or reads the rest swapped);
// a mark of the native order put in front is the one it takes.
QVariant SqliteBindValue(const QVariant& value)
{
    if (value.typeId() != QMetaType::QString)
        return value;
    const QString text = value.toString();
    if (text.isEmpty() || (text.front() != QChar(0xFEFF) && text.front() != QChar(0xFFFE)))
        return value;
    return QVariant(QChar(0xFEFF) + text);
}

void CheckPostgres(const QSqlDatabase& db, const QString& sql);

// Runs the statement as it stands.
void Exec(const QSqlDatabase& db, QSqlQuery& query, const QString& sql, const QVariantList& values)
{
    const bool sqlite = IsSqlite(db);
    // PostgreSQL cannot prepare every statement (DDL); without values none is needed.
    if (values.isEmpty()) {
        if (!query.exec(sql))
            throw EDatabaseError(Message(query.lastError()));
        return;
    }
    if (!query.prepare(sql))
        throw EDatabaseError(Message(query.lastError()));
    for (const QVariant& v : values)
        query.addBindValue(sqlite ? SqliteBindValue(v) : v);
    if (!query.exec())
        throw EDatabaseError(Message(query.lastError()));
}

// Runs the statement; answers its text as run (on SQLite without what follows it).
QString Run(const QSqlDatabase& db, QSqlQuery& query, const QString& text, const QVariantList& values)
{
    const bool sqlite = IsSqlite(db);
    const QString sql = sqlite ? CheckSqlite(db, text) : text;
    // The driver sends a PostgreSQL text as it is, and the server runs each of its
    // statements, a COMMIT ending the snapshot among them.
    if (!sqlite && sql.contains(u';'))
        CheckPostgres(db, sql);
    Exec(db, query, sql, values);
    return sql;
}

// The SQLite statement behind a query; null for other drivers.
sqlite3_stmt* SqliteStatement(const QSqlQuery& query)
{
    const QVariant handle = query.result()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt* const*>(handle.constData());
}

// The declared type of a result column that comes straight from a table.
QString SqliteDeclaredType(const QSqlQuery& query, int column)
{
    sqlite3_stmt* stmt = SqliteStatement(query);
    if (!stmt)
        return {};
    const char* decl = sqlite3_column_decltype(stmt, column);
    return decl ? QString::fromUtf8(decl) : QString();
}

// A column of the statement's current row as Qt's SQLite driver gives it (text as text,
// integers as 64-bit, reals as double), null as an invalid value. Text of a memo column
// stays in its UTF-8 bytes, which its field decodes when asked for a string: a long memo
// is copied out of SQLite once, at half the size of its UTF-16 form.
QVariant SqliteValue(sqlite3_stmt* stmt, int column, TFieldType type)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_BLOB: {
        const char* data = static_cast<const char*>(sqlite3_column_blob(stmt, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(stmt, column)));
    }
    default: {
        // Text is stored as UTF-8: taken here without SQLite's own UTF-16 copy, a
        // U+FEFF at its start kept as the driver keeps it. The length is valid only
        // once the text has been asked for.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        const int size = sqlite3_column_bytes(stmt, column);
        if (type == ftMemo)
            return QVariant(QByteArray(text, size));
        return QVariant(DecodeText(QByteArray::fromRawData(text, size), TEncoding::Utf8));
    }
    }
}

// The text of the current row's column as PostgreSQL sent it; null for other drivers.
QString ServerText(const QSqlQuery& query, int column)
{
    const QVariant handle = query.result()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "pg_result*") != 0)
        return {};
    return QString::fromUtf8(PQgetvalue(*static_cast<PGresult* const*>(handle.constData()), query.at(), column));
}

// Whether the driver gave a date or time other than the database holds: it reads
// PostgreSQL's 'infinity' and a year after 9999 as no date, a year before Christ as the
// year after, the time 24:00 as midnight.
bool Misread(const QSqlQuery& query, int column, const QVariant& value)
{
    bool valid = true;
    switch (value.typeId()) {
    case QMetaType::QDate: valid = value.toDate().isValid(); break;
    case QMetaType::QTime: valid = value.toTime().isValid(); break;
    case QMetaType::QDateTime: valid = value.toDateTime().isValid(); break;
    default: return false;
    }
    const QString text = ServerText(query, column);
    return !valid || text.endsWith(QLatin1String(" BC")) || text.startsWith(QLatin1String("24:"));
}

// The value the SQL driver gave for a column of the current row, stored as the cursor's
// own rows store it: a memo's text in its UTF-8 bytes, null as an invalid value. A date
// the driver misread is refused: printed blank or as another date it would say what the
// database does not hold.
QVariant DriverValue(const QSqlQuery& query, int column, const TSqlColumn& described)
{
    const QVariant value = query.value(column);
    if (value.isNull())
        return {};
    if (Misread(query, column, value))
        throw EDatabaseError(QStringLiteral("Field '%1' holds \"%2\", which is not a date or time a report can show "
                                            "(years 1 to 9999, times before 24:00)")
                                 .arg(described.Name, ServerText(query, column)));
    if (described.Type.Type == ftMemo && value.typeId() == QMetaType::QString)
        return QVariant(value.toString().toUtf8());
    return value;
}

// The message of a failed step; a generic error names its cause once the statement is
// reset.
QString SqliteError(sqlite3_stmt* stmt, int result)
{
    if (result == SQLITE_ERROR)
        sqlite3_reset(stmt);
    return SqliteFailure(sqlite3_db_handle(stmt));
}

// Columns without a declared type (expressions) take the type of what they hold.
TColumnType FromStorage(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::LongLong: return {ftLargeint, 0, 0};
    case QMetaType::Double: return {ftFloat, 0, 0};
    case QMetaType::QByteArray: return {ftBlob, 0, 0};
    case QMetaType::Bool: return {ftBoolean, 0, 0};
    default: return {ftWideString, 0, 0};
    }
}

// The storage type Qt's SQLite driver gives a column of a declared type.
QMetaType StorageOfDeclared(const QString& declared)
{
    const QString name = declared.toLower();
    if (name == QLatin1String("integer") || name == QLatin1String("int"))
        return QMetaType(QMetaType::Int);
    if (name == QLatin1String("double") || name == QLatin1String("float") || name == QLatin1String("real")
        || name.startsWith(QLatin1String("numeric")))
        return QMetaType(QMetaType::Double);
    if (name == QLatin1String("blob"))
        return QMetaType(QMetaType::QByteArray);
    if (name == QLatin1String("boolean") || name == QLatin1String("bool"))
        return QMetaType(QMetaType::Bool);
    return QMetaType(QMetaType::QString);
}

// The columns of a statement stepped once (onRow: to a row), described as Qt's SQLite
// driver describes them: a column without a declared type takes the type of the first
// row's value.
std::vector<TSqlColumn> DescribeSqlite(sqlite3_stmt* stmt, bool onRow)
{
    std::vector<TSqlColumn> columns;
    const int n = sqlite3_column_count(stmt);
    columns.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        TSqlColumn c;
        c.Name = QString::fromUtf8(sqlite3_column_name(stmt, i)).remove(QLatin1Char('"'));
        const char* decl = sqlite3_column_decltype(stmt, i);
        const QString declared = decl ? QString::fromUtf8(decl) : QString();
        c.Type = MapDeclaredType(declared);
        if (c.Type.Type == ftUnknown) {
            QMetaType storage;
            if (!declared.isEmpty())
                storage = StorageOfDeclared(declared);
            else if (onRow)
                switch (sqlite3_column_type(stmt, i)) {
                case SQLITE_INTEGER: storage = QMetaType(QMetaType::Int); break;
                case SQLITE_FLOAT: storage = QMetaType(QMetaType::Double); break;
                case SQLITE_BLOB: storage = QMetaType(QMetaType::QByteArray); break;
                case SQLITE_TEXT: storage = QMetaType(QMetaType::QString); break;
                default: break;
                }
            c.Type = FromStorage(storage);
        }
        columns.push_back(c);
    }
    return columns;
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

// Rows a batched cursor holds at a time.
constexpr int BatchRows = 1000;

PGconn* PostgresHandle(const QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "pg_conn*") != 0)
        return nullptr;
    return *static_cast<PGconn* const*>(handle.constData());
}

struct TPgResultClear {
    void operator()(PGresult* result) const noexcept { PQclear(result); }
};
using TPgResult = std::unique_ptr<PGresult, TPgResultClear>;

// The statement with its '?' placeholders numbered as PostgreSQL's $1, $2...; a '?'
// in a string, a quoted name or a comment stays.
QString NumberedPlaceholders(const QString& sql)
{
    QString out;
    out.reserve(sql.size() + 8);
    int number = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        const QChar next = i + 1 < sql.size() ? sql[i + 1] : QChar();
        QString end;
        if (c == u'\'' || c == u'"')
            end = c;
        else if (c == u'-' && next == u'-')
            end = QStringLiteral("\n");
        else if (c == u'/' && next == u'*')
            end = QStringLiteral("*/");
        if (!end.isEmpty()) {
            const qsizetype stop = sql.indexOf(end, i + (end.size() == 1 ? 1 : 2));
            const qsizetype to = stop < 0 ? sql.size() : stop + end.size();
            out += QStringView(sql).mid(i, to - i);
            i = to - 1;
        } else if (c == u'?') {
            out += u'$' + QString::number(++number);
        } else {
            out += c;
        }
    }
    return out;
}

// A value as a parameter's text; byte arrays go as they are, in binary.
QByteArray ParameterText(const QVariant& value, int& format)
{
    format = 0;
    switch (value.metaType().id()) {
    case QMetaType::Bool: return value.toBool() ? "t" : "f";
    case QMetaType::Double: return QByteArray::number(value.toDouble(), 'g', 17);
    case QMetaType::QDate: return value.toDate().toString(Qt::ISODate).toLatin1();
    case QMetaType::QTime: return value.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1();
    case QMetaType::QDateTime: return value.toDateTime().toString(Qt::ISODateWithMs).toLatin1();
    case QMetaType::QByteArray: format = 1; return value.toByteArray();
    default: return value.toString().toUtf8();
    }
}

// The error of a statement the server refused, with its code; a text of more than one
// statement, which the server parses as one, is named as on SQLite.
EDatabaseError PostgresError(PGconn* connection, const PGresult* result)
{
    const QString message = QString::fromUtf8(PQerrorMessage(connection)).simplified();
    if (message.contains(QLatin1String("cannot insert multiple commands")))
        return EDatabaseError(QStringLiteral("The SQL text holds more than one statement; a query runs one"));
    const char* code = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    return EDatabaseError(message + (code && *code ? QStringLiteral(" (%1)").arg(QLatin1String(code)) : QString()));
}

// Declares the server cursor name over the statement in the open transaction, whose
// snapshot it reads, its values bound as parameters (SQL's own PREPARE takes no
// DECLARE).
void DeclareCursor(PGconn* connection, const QByteArray& name, const QString& sql, const QVariantList& values)
{
    const QByteArray text = "DECLARE " + name + " NO SCROLL CURSOR FOR " + NumberedPlaceholders(sql).toUtf8();
    std::vector<QByteArray> texts(std::size_t(values.size()));
    std::vector<const char*> pointers(texts.size());
    std::vector<int> lengths(texts.size());
    std::vector<int> formats(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const QVariant& value = values[qsizetype(i)];
        if (value.isNull())
            continue;
        texts[i] = ParameterText(value, formats[i]);
        pointers[i] = texts[i].constData();
        lengths[i] = int(texts[i].size());
    }
    const TPgResult result(PQexecParams(
        connection, text.constData(), int(texts.size()), nullptr, pointers.data(), lengths.data(), formats.data(), 0));
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
        throw PostgresError(connection, result.get());
}

// Runs a command that returns no rows.
void Command(PGconn* connection, const char* sql)
{
    const TPgResult result(PQexec(connection, sql));
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
        throw PostgresError(connection, result.get());
}

// Has the server parse the text as the unnamed prepared statement, which it refuses to
// be more than one statement; nothing of the text runs.
void Prepare(PGconn* connection, const QString& sql)
{
    const TPgResult result(PQprepare(connection, "", NumberedPlaceholders(sql).toUtf8().constData(), 0, nullptr));
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
        throw PostgresError(connection, result.get());
}

void CheckPostgres(const QSqlDatabase& db, const QString& sql)
{
    if (PGconn* connection = PostgresHandle(db))
        Prepare(connection, sql);
}

// Has the server parse and describe the text before anything of it runs: a statement
// without result columns (COPY, SET, a DELETE without RETURNING) is refused unrun,
// whatever it would do.
void CheckPostgresRows(const QSqlDatabase& db, const QString& sql)
{
    PGconn* connection = PostgresHandle(db);
    if (!connection)
        return;
    Prepare(connection, sql);
    const TPgResult description(PQdescribePrepared(connection, ""));
    if (PQresultStatus(description.get()) != PGRES_COMMAND_OK)
        throw PostgresError(connection, description.get());
    if (PQnfields(description.get()) == 0)
        throw EDatabaseError(QString::fromLatin1(NoResultSet));
}

// The driver property of a connection whose transaction outlives a failed statement.
constexpr char KeepsTransactionProperty[] = "kemKeepsTransaction";

bool KeepsTransaction(const QSqlDatabase& db) { return db.driver()->property(KeepsTransactionProperty).toBool(); }

// A savepoint over the statements of its scope in an open PostgreSQL transaction, where
// wanted: unless released, it is rolled back to when the scope ends, so that a statement
// that failed leaves the transaction usable and as it was (its snapshot, its cursors,
// its settings). Nothing on SQLite or outside a transaction.
class TSavepoint {
public:
    TSavepoint(const QSqlDatabase& db, bool wanted)
    {
        PGconn* connection = wanted ? PostgresHandle(db) : nullptr;
        if (!connection || PQtransactionStatus(connection) != PQTRANS_INTRANS)
            return;
        Command(connection, "SAVEPOINT kem_statement");
        FConnection = connection;
    }
    ~TSavepoint()
    {
        if (FConnection)
            PQclear(PQexec(FConnection, "ROLLBACK TO SAVEPOINT kem_statement; RELEASE SAVEPOINT kem_statement"));
    }
    TSavepoint(const TSavepoint&) = delete;
    TSavepoint& operator=(const TSavepoint&) = delete;

    void Release()
    {
        if (FConnection)
            Command(std::exchange(FConnection, nullptr), "RELEASE SAVEPOINT kem_statement");
    }

private:
    PGconn* FConnection = nullptr;
};

QByteArray NewCursorName()
{
    static std::atomic<unsigned> last{0};
    return "kem_cursor_" + QByteArray::number(++last);
}

} // namespace

struct TSqlCursor::TImpl {
    TImpl(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
        : Db(db),
          Sql(sql),
          Values(values),
          Query(db)
    {
    }

    // Counts with a second statement, so the cursor's own position stays.
    int CountApart()
    {
        QSqlQuery count(Db);
        count.setForwardOnly(true);
        QString inner = Sql.trimmed();
        while (inner.endsWith(QLatin1Char(';')))
            inner.chop(1);
        try {
            // The text on lines of its own: a comment on its last line ends before the
            // parenthesis. A count that fails leaves the transaction as it was.
            TSavepoint savepoint(Db, true);
            Run(Db, count, QStringLiteral("SELECT COUNT(*) FROM (\n") + inner + QStringLiteral("\n) AS kem_count"),
                Values);
            savepoint.Release();
            if (count.next())
                return count.value(0).toInt();
        } catch (const EDatabaseError&) {
            // Not a statement that nests (a PRAGMA, say): step through it instead.
        }
        TSavepoint savepoint(Db, KeepsTransaction(Db));
        QSqlQuery steps(Db);
        steps.setForwardOnly(true);
        Run(Db, steps, Sql, Values);
        int n = 0;
        while (steps.next())
            ++n;
        savepoint.Release();
        return n;
    }

    // Runs the next FETCH of a batched cursor into Query.
    void FetchBatch()
    {
        TSavepoint savepoint(Db, KeepsTransaction(Db));
        Query.setForwardOnly(false);
        if (!Query.exec(QStringLiteral("FETCH FORWARD %1 FROM %2").arg(BatchRows).arg(QLatin1String(CursorName))))
            throw EDatabaseError(Message(Query.lastError()));
        Fetched = Query.size();
        savepoint.Release();
    }

    QSqlDatabase Db;
    QString Sql;
    QVariantList Values;
    QSqlQuery Query;
    std::vector<TSqlColumn> Columns;
    int Size = -1;
    bool Finished = false;
    // A forward-only SQLite statement is stepped here once the driver has given its
    // first row: the driver's row cache would copy every value once more.
    sqlite3_stmt* Statement = nullptr;
    // A SQLite statement without values is compiled and stepped here from its first row:
    // the driver would read that row as UTF-16, which SQLite then keeps beside the
    // driver's copy while the row is current. Stepped once on opening, as the driver
    // does.
    TSqliteStatement Own;
    // The result of the step ahead of the rows read: a stepped statement goes on to the
    // next row as soon as it has given one, so that after the last row it lets go of
    // the row's data (and the table) while the row stays current. A failure's message
    // is taken with it: the next statement on the connection replaces SQLite's.
    std::optional<int> Pending;
    QString PendingError;
    // The server cursor a batched statement is read from, and the rows of its batch.
    QByteArray CursorName;
    int Fetched = 0;
};

TSqlCursor::TSqlCursor(const QString& connection, const QString& sql, const QVariantList& values, bool batched)
{
    QSqlDatabase db = Connection(connection);
    d = std::make_unique<TImpl>(db, sql, values);
    const bool sqlite = IsSqlite(db);
    d->Query.setForwardOnly(sqlite);
    d->Query.setNumericalPrecisionPolicy(sqlite ? QSql::LowPrecisionDouble : QSql::HighPrecision);
    if (sqlite && values.isEmpty() && OpenOwnStatement(sql))
        return;
    TSavepoint savepoint(db, KeepsTransaction(db));
    if (!sqlite)
        CheckPostgresRows(db, sql);
    // Outside a transaction a cursor would have to hold its whole result on the server
    // before the first row; the statement then runs as any other.
    PGconn* postgres = batched && !sqlite ? PostgresHandle(db) : nullptr;
    if (postgres && PQtransactionStatus(postgres) == PQTRANS_INTRANS) {
        d->CursorName = NewCursorName();
        DeclareCursor(postgres, d->CursorName, sql, values);
        auto closeOnFailure = qScopeGuard([this] { CloseCursor(); });
        d->FetchBatch();
        d->Columns = Describe(db, d->Query);
        closeOnFailure.dismiss();
        savepoint.Release();
        return;
    }
    if (sqlite)
        d->Sql = Run(db, d->Query, sql, values);
    else
        Exec(db, d->Query, sql, values);
    if (!d->Query.isSelect())
        throw EDatabaseError(QString::fromLatin1(NoResultSet));
    d->Columns = Describe(db, d->Query);
    d->Size = d->Query.size();
    if (sqlite)
        d->Statement = SqliteStatement(d->Query);
    savepoint.Release();
}

bool TSqlCursor::OpenOwnStatement(const QString& sql)
{
    TSqliteStatement stmt;
    const QString first = CheckSqlite(d->Db, sql, nullptr, &stmt);
    // A statement that returns no rows runs through the driver, which reports it.
    if (!stmt || sqlite3_column_count(stmt.get()) == 0)
        return false;
    const int result = sqlite3_step(stmt.get());
    if (result != SQLITE_ROW && result != SQLITE_DONE)
        throw EDatabaseError(SqliteError(stmt.get(), result));
    d->Sql = first;
    d->Columns = DescribeSqlite(stmt.get(), result == SQLITE_ROW);
    d->Statement = stmt.get();
    d->Own = std::move(stmt);
    d->Pending = result;
    return true;
}

TSqlCursor::~TSqlCursor() { CloseCursor(); }

void TSqlCursor::CloseCursor() noexcept
{
    // A cursor left open would hold its rows on the server until the transaction
    // ends; in a failed or ended transaction it is gone already, and CLOSE fails
    // harmlessly.
    if (d->CursorName.isEmpty() || !d->Db.isOpen())
        return;
    d->Query.finish();
    QSqlQuery close(d->Db);
    close.exec(QStringLiteral("CLOSE %1").arg(QLatin1String(d->CursorName)));
    d->CursorName.clear();
}

const std::vector<TSqlColumn>& TSqlCursor::Columns() const { return d->Columns; }

bool TSqlCursor::Next(std::vector<QVariant>& row)
{
    if (d->Finished)
        return false;
    if (d->Pending) {
        const int result = *d->Pending;
        d->Pending.reset();
        return TakeStep(result, row);
    }
    if (!d->CursorName.isEmpty())
        return NextBatched(row);
    if (!d->Query.next()) {
        d->Finished = true;
        const QSqlError error = d->Query.lastError();
        // Releases the statement: an unfinished SQLite statement keeps its table busy.
        d->Query.finish();
        if (error.isValid())
            throw EDatabaseError(Message(error));
        return false;
    }
    const std::size_t n = d->Columns.size();
    row.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        row[i] = DriverValue(d->Query, int(i), d->Columns[i]);
    if (d->Statement)
        StepAhead();
    return true;
}

void TSqlCursor::StepAhead()
{
    d->Pending = sqlite3_step(d->Statement);
    if (*d->Pending == SQLITE_ROW)
        return;
    if (*d->Pending != SQLITE_DONE)
        d->PendingError = SqliteError(d->Statement, *d->Pending);
    ReleaseStatement();
}

bool TSqlCursor::TakeStep(int result, std::vector<QVariant>& row)
{
    sqlite3_stmt* stmt = d->Statement;
    if (result == SQLITE_ROW) {
        const std::size_t n = d->Columns.size();
        row.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            row[i] = SqliteValue(stmt, int(i), d->Columns[i].Type.Type);
        StepAhead();
        return true;
    }
    d->Finished = true;
    ReleaseStatement();
    if (result != SQLITE_DONE)
        throw EDatabaseError(d->PendingError);
    return false;
}

void TSqlCursor::ReleaseStatement() noexcept
{
    d->Query.finish();
    d->Own.reset();
    d->Statement = nullptr;
}

bool TSqlCursor::NextBatched(std::vector<QVariant>& row)
{
    while (!d->Query.next()) {
        if (d->Fetched < BatchRows) {
            d->Finished = true;
            d->Query.finish();
            return false;
        }
        d->FetchBatch();
    }
    const std::size_t n = d->Columns.size();
    row.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        row[i] = DriverValue(d->Query, int(i), d->Columns[i]);
    return true;
}

int TSqlCursor::Count() { return d->Size >= 0 ? d->Size : d->CountApart(); }

int SqlExecute(const QString& connection, const QString& sql, const QVariantList& values)
{
    QSqlDatabase db = Connection(connection);
    QSqlQuery query(db);
    TSavepoint savepoint(db, KeepsTransaction(db));
    Run(db, query, sql, values);
    savepoint.Release();
    return query.numRowsAffected();
}

QStringList SqlCheck(const QString& connection, const QString& sql)
{
    QSqlDatabase db = Connection(connection);
    QStringList columns;
    if (IsSqlite(db)) {
        CheckSqlite(db, sql, &columns);
        return columns;
    }
    // Not the driver's prepare, which sends the text inside an SQL PREPARE as it is. A
    // statement that does not compile leaves the transaction as it was, for the
    // statement that runs it to name its cause.
    TSavepoint savepoint(db, true);
    CheckPostgresRows(db, sql);
    savepoint.Release();
    return columns;
}

void SqlHoldReadOnlyTransaction(const QString& connection)
{
    QSqlDatabase db = Connection(connection);
    PGconn* postgres = PostgresHandle(db);
    if (!postgres)
        return;
    Command(postgres, "BEGIN READ ONLY");
    db.driver()->setProperty(KeepsTransactionProperty, true);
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
    const auto quote = [](QString part) {
        return QLatin1Char('"') + part.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    };
    // PostgreSQL lists tables outside the search path as schema.table.
    if (!IsSqlite(Connection(connection)) && name.count(QLatin1Char('.')) == 1) {
        const int dot = name.indexOf(QLatin1Char('.'));
        return quote(name.left(dot)) + QLatin1Char('.') + quote(name.mid(dot + 1));
    }
    return quote(name);
}
