// What SQLite's failures say, with the cause SQLite leaves out.
#pragma once

#include <QString>

class QSqlDatabase;
struct sqlite3;

// The connection's SQLite handle; null for other drivers.
sqlite3* SqliteHandle(const QSqlDatabase& db);

// SQLite's message of the failure just now on the connection, read before another
// statement runs on it, with the cause where the system or the file tells it: a hot
// journal that a read-only connection cannot roll back, a WAL database whose -shm file
// a read-only file system cannot hold, a temporary file that cannot be created, the
// system's error of a failed read or write.
QString SqliteFailure(sqlite3* handle);

// Why the SQLite file at path did not open, which SQLite (message) does not say: a
// folder, or the system's error of opening it; else message.
QString SqliteOpenFailure(const QString& path, const QString& message);

// Reads the schema of the database just opened, as every statement does first; answers
// the failure, "" when it reads.
QString SqliteReadFailure(sqlite3* handle);
