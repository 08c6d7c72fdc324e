// Statement execution over a named Qt SQL connection, for the SQL datasets.
#pragma once

#include "platform/data/ColumnTypes.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

// Statement execution over a named Qt SQL connection, for the SQL datasets. Errors
// raise EDatabaseError with the database's own message.
struct TSqlColumn {
    QString Name;
    TColumnType Type;
    bool Required = false;
};

// An open statement whose rows are read one at a time, forward. Where the driver
// can keep a pending statement while others run on the same connection (SQLite),
// rows come from the database as they are read. On PostgreSQL, whose row-by-row
// results are dropped by the next statement, a batched cursor in an open transaction
// reads its rows a batch at a time from a cursor of the server's, which reads the
// transaction's snapshot while other statements run between the batches; otherwise
// the client library holds the whole result and rows are converted as they are read.
class TSqlCursor {
public:
    // Runs a statement with '?' placeholders bound, in order, to values; batched: read
    // in batches from a server cursor (PostgreSQL, in an open transaction), in flat memory.
    // A statement without result columns is refused (on PostgreSQL before it runs).
    TSqlCursor(const QString& connection, const QString& sql, const QVariantList& values, bool batched = false);
    ~TSqlCursor();
    TSqlCursor(const TSqlCursor&) = delete;
    TSqlCursor& operator=(const TSqlCursor&) = delete;

    const std::vector<TSqlColumn>& Columns() const;
    // Reads the next row into row, one value per column (null as an invalid QVariant);
    // false after the last row, when the statement is finished.
    bool Next(std::vector<QVariant>& row);
    // The number of rows the statement selects, whatever has been read so far.
    int Count();

private:
    bool OpenOwnStatement(const QString& sql);
    bool TakeStep(int result, std::vector<QVariant>& row);
    // Steps the statement to the row after the one just read.
    void StepAhead();
    // Ends the stepped statement: SQLite frees its current row and its hold on the table.
    void ReleaseStatement() noexcept;
    bool NextBatched(std::vector<QVariant>& row);
    void CloseCursor() noexcept;

    struct TImpl;
    std::unique_ptr<TImpl> d;
};

// Runs a statement that returns no rows; answers the number of rows affected.
int SqlExecute(const QString& connection, const QString& sql, const QVariantList& values);
// Compiles a statement with '?' placeholders without running it: raises as running it
// would for a statement that does not compile, for more than one statement, for one
// that would write to a database opened read-only (SQLite) and for one without result
// columns (PostgreSQL), leaving an open transaction as it was. Answers the
// names of its result columns where compiling tells them (SQLite), else nothing.
QStringList SqlCheck(const QString& connection, const QString& sql);
// Begins a read-only transaction on a PostgreSQL connection (nothing on SQLite) that
// lasts until the connection closes; a statement that fails in it, each in a savepoint
// of its own, leaves the transaction usable and as it was. For a database being
// designed, which goes on reading after a failure.
void SqlHoldReadOnlyTransaction(const QString& connection);
// Tables and views.
QStringList SqlTables(const QString& connection);
QStringList SqlColumnNames(const QString& connection, const QString& table);
QString SqlQuoteIdentifier(const QString& connection, const QString& name);
