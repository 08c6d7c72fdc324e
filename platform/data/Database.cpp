// A connection to an SQL database.
#include "platform/data/Database.h"

#include "platform/classes/PropertyBuilder.h"
#include "platform/data/DBConsts.h"
#include "platform/data/DBDataSet.h"
#include "platform/data/DatabaseFiles.h"
#include "platform/data/SqlCursor.h"
#include "platform/data/SqliteFailures_p.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QUrl>
#include <atomic>

// DatabaseName and Connected are written through their Stored getters but read back through the
// plain setters, so a form keeps a name that moves with it and the connection state the form was
// designed with.
KEM_CLASS_IMPL(TDatabase)
{
    p.String("DriverName", &TDatabase::DriverName, &TDatabase::SetDriverName).Default("SQLITE");
    p.String("DatabaseName", &TDatabase::StoredDatabaseName, &TDatabase::SetDatabaseName).Default("");
    p.String("HostName", &TDatabase::HostName, &TDatabase::SetHostName).Default("");
    p.Integer("Port", &TDatabase::Port, &TDatabase::SetPort).Default(0);
    p.String("UserName", &TDatabase::UserName, &TDatabase::SetUserName).Default("");
    p.Boolean("Connected", &TDatabase::StoredConnected, &TDatabase::SetConnected).Default(false);
    p.Event("AfterConnect", &TDatabase::AfterConnect, &TDatabase::SetAfterConnect);
    p.Event("AfterDisconnect", &TDatabase::AfterDisconnect, &TDatabase::SetAfterDisconnect);
}

namespace {

QString QtDriver(const QString& name)
{
    // The name is trimmed and upper-cased before matching, so " sqlite " and "Sqlite" are
    // accepted; any other name raises EDatabaseError.
    const QString upper = name.trimmed().toUpper();
    if (upper == QLatin1String("SQLITE"))
        return QStringLiteral("QSQLITE");
    if (upper == QLatin1String("PSQL"))
        return QStringLiteral("QPSQL");
    throw EDatabaseError(QString::fromLatin1(SUnknownDriver).arg(name));
}

// Seconds a PostgreSQL server has to answer a connection.
constexpr int PostgresConnectTimeout = 10;

QString NewConnectionName()
{
    // The atomic counter gives each connection its own Qt connection name: the first call answers
    // "kem-database-1", the next "kem-database-2", so two databases never share one registration.
    static std::atomic<unsigned> counter{0};
    return QStringLiteral("kem-database-%1").arg(++counter);
}

} // namespace

TDatabase::TDatabase(TComponent* owner) : TComponent(owner) {}

TDatabase::~TDatabase()
{
    // PrepareDestroy may already have run both; running them again does nothing, because the list
    // is then empty and Disconnect returns on an empty connection name.
    ReleaseDataSets();
    Disconnect();
}

void TDatabase::PrepareDestroy() noexcept
{
    ReleaseDataSets();
    Disconnect();
    TComponent::PrepareDestroy();
}

void TDatabase::ReleaseDataSets() noexcept
{
    // The walk is over a copy, so the loop stays valid whatever DatabaseGone does to FDataSets.
    const std::vector<TDBDataSet*> dataSets = FDataSets;
    for (TDBDataSet* ds : dataSets)
        ds->DatabaseGone();
    FDataSets.clear();
}

void TDatabase::CheckDisconnected() const
{
    if (Connected())
        throw EDatabaseError(QStringLiteral("Cannot change the connection of an open database"));
}

void TDatabase::SetDriverName(const QString& name)
{
    CheckDisconnected();
    // Called only to validate: an unknown name raises before anything is stored, and the stored
    // form is the normalized one that Open and StartSnapshot compare against.
    QtDriver(name);
    FDriverName = name.trimmed().toUpper();
}

void TDatabase::SetDatabaseName(const QString& name)
{
    CheckDisconnected();
    FDatabaseName = name;
}

void TDatabase::SetHostName(const QString& name)
{
    CheckDisconnected();
    FHostName = name;
}

void TDatabase::SetPort(int port)
{
    CheckDisconnected();
    // Port 0 is kept and means the driver's default; Open sets a port only when it is above 0.
    if (port < 0 || port > 65535)
        throw EDatabaseError(QStringLiteral("Invalid port %1").arg(port));
    FPort = port;
}

void TDatabase::SetUserName(const QString& name)
{
    CheckDisconnected();
    FUserName = name;
}

void TDatabase::SetPassword(const QString& password)
{
    CheckDisconnected();
    FPassword = password;
}

void TDatabase::SetReadOnly(bool value)
{
    CheckDisconnected();
    FReadOnly = value;
}

void TDatabase::SetConnected(bool value)
{
    FConnectedState.Set(*this, value, [this](bool open) { open ? Open() : Close(); });
}

QString TDatabase::StoredDatabaseName() const
{
    // Only SQLite names are paths; a server database name is stored exactly as set.
    if (FDriverName.trimmed().compare(QLatin1String("SQLITE"), Qt::CaseInsensitive) != 0)
        return FDatabaseName;
    return ::StoredDatabaseName(FDatabaseName, FormFileOf(this));
}

bool TDatabase::StoredConnected() const { return FConnectedState.Stored(*this, Connected()); }

void TDatabase::Loaded()
{
    TComponent::Loaded();
    if (FConnectedState.Loaded(*this))
        Open();
}

void TDatabase::Open()
{
    // Open does nothing when already connected, so Execute and StartSnapshot can call it on an
    // open database.
    if (Connected())
        return;
    const QString driver = QtDriver(FDriverName);
    if (!QSqlDatabase::isDriverAvailable(driver))
        throw EDatabaseError(QStringLiteral("The database driver %1 is not installed").arg(driver));
    const QString name = NewConnectionName();
    // The design host only reads: a database being designed never writes.
    const bool readOnly = FReadOnly || ComponentState().Contains(csDesigning);
    QString message;
    {
        // The handle lives only in this block, because removeDatabase below must run after every
        // QSqlDatabase copy for the name is gone.
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, name);
        QString path;
        if (driver == QLatin1String("QSQLITE")) {
            if (FDatabaseName == QLatin1String(":memory:"))
                db.setDatabaseName(FDatabaseName);
            else {
                // Open an existing file only: a mistyped name must not leave an empty
                // database behind.
                path = QFileInfo(DatabaseFile(FDatabaseName, FormFileOf(this))).absoluteFilePath();
                db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)
                    + (readOnly ? QStringLiteral("?mode=ro") : QStringLiteral("?mode=rw")));
                db.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY")
                                              : QStringLiteral("QSQLITE_OPEN_URI"));
            }
        } else {
            db.setDatabaseName(FDatabaseName);
            db.setHostName(FHostName);
            if (FPort > 0)
                db.setPort(FPort);
            db.setUserName(FUserName);
            db.setPassword(FPassword);
            // A server that takes the connection and never answers would hold the
            // program for good; the client library's own variable sets another limit.
            if (qEnvironmentVariableIsEmpty("PGCONNECT_TIMEOUT"))
                db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(PostgresConnectTimeout));
        }
        if (!db.open()) {
            const QSqlError error = db.lastError();
            // The server's text is preferred; the driver's text is the fallback when the server
            // gave none.
            message = error.databaseText().trimmed();
            if (message.isEmpty())
                message = error.driverText().trimmed();
            if (!path.isEmpty())
                message = SqliteOpenFailure(path, message);
        } else if (!path.isEmpty()) {
            // SQLite reads the file first when a statement runs: what keeps it from
            // being read (a journal to roll back, a missing -shm file) is told now.
            message = SqliteReadFailure(SqliteHandle(db));
        }
    }
    // An open failure or a failed read check both drop the registration and raise, and FConnection
    // stays empty, so Connected() stays false.
    if (!message.isEmpty()) {
        QSqlDatabase::removeDatabase(name);
        throw EDatabaseError(message);
    }
    // Connected() becomes true only here, after the open and the SQLite read check have both
    // succeeded.
    FConnection = name;
    if (readOnly && driver == QLatin1String("QPSQL")) {
        try {
            SqlExecute(FConnection, QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"), {});
            // A statement can change the session's default: the designer reads inside a
            // read-only transaction of its own, as a run reads inside its snapshot.
            if (ComponentState().Contains(csDesigning))
                SqlHoldReadOnlyTransaction(FConnection);
        } catch (...) {
            // A connection that cannot be made read-only is dropped before the error passes on, so
            // it never stays open for writing.
            Disconnect();
            throw;
        }
    }
    // AfterConnect fires only on a fresh connection, not when Open returns early.
    FAfterConnect(this);
}

void TDatabase::Close()
{
    if (!Connected())
        return;
    // Datasets are closed before the connection is dropped, over a copy of the list for the same
    // reason as ReleaseDataSets.
    const std::vector<TDBDataSet*> dataSets = FDataSets;
    for (TDBDataSet* ds : dataSets)
        ds->Close();
    Disconnect();
    // AfterDisconnect fires only from Close, and only when there was a connection; the
    // destructor's Disconnect fires no event.
    FAfterDisconnect(this);
}

void TDatabase::Disconnect() noexcept
{
    if (FConnection.isEmpty())
        return;
    {
        // Passing false looks up the connection without opening it.
        QSqlDatabase db = QSqlDatabase::database(FConnection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(FConnection);
    FConnection.clear();
}

void TDatabase::StartSnapshot()
{
    // A snapshot on a closed database connects first.
    Open();
    // An exact comparison is enough because SetDriverName stores the upper-cased name.
    const bool postgres = FDriverName == QLatin1String("PSQL");
    SqlExecute(
        FConnection, postgres ? QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ") : QStringLiteral("BEGIN"), {});
    // Both take the state at the transaction's first read, not at its start: read now.
    SqlExecute(
        FConnection, postgres ? QStringLiteral("SELECT 1") : QStringLiteral("SELECT count(*) FROM sqlite_master"), {});
}

void TDatabase::GetTableNames(TStrings* list) const
{
    if (!Connected())
        throw EDatabaseError(QStringLiteral("Database is not connected"));
    // A disconnected database raises before this point, so the caller's list is left unchanged.
    list->Clear();
    for (const QString& t : SqlTables(FConnection))
        list->Add(t);
}

QString TDatabase::CheckTableName(const QString& name) const
{
    if (!Connected())
        throw EDatabaseError(QStringLiteral("Database is not connected"));
    const QStringList tables = SqlTables(FConnection);
    // An exact match wins outright; requesting "Orders" answers "Orders" even when "ORDERS" also
    // exists, but requesting "orders" then raises as ambiguous.
    if (tables.contains(name))
        return name;
    QString found;
    for (const QString& t : tables) {
        if (t.compare(name, Qt::CaseInsensitive) == 0) {
            if (!found.isEmpty())
                throw EDatabaseError(QStringLiteral("Table name '%1' is ambiguous").arg(name));
            found = t;
        }
    }
    if (found.isEmpty())
        throw EDatabaseError(QString::fromLatin1(STableNotFound).arg(name));
    return found;
}

int TDatabase::Execute(const QString& sql, const QVariantList& values)
{
    Open();
    return SqlExecute(FConnection, sql, values);
}
