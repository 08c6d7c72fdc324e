// A connection to an SQL database.
#pragma once

#include "platform/classes/Component.h"
#include "platform/classes/Events.h"
#include "platform/data/StoredOpenState.h"

#include <QString>
#include <vector>

class TDBDataSet;
class TStrings;

// A connection to an SQL database: DriverName "SQLITE" (DatabaseName is the file,
// which must exist, or ":memory:"; a relative name is found as DatabaseFile finds it,
// beside the form file FormFileOf tells) or "PSQL" (DatabaseName, HostName (a host or a
// socket folder), Port, UserName; a server that does not complete the connection
// within 10 seconds fails it, unless PGCONNECT_TIMEOUT sets another limit). The
// password is set from code only: it is not a published property, so it is never
// streamed, and no message contains it. Failures raise EDatabaseError with the
// database's own message.
class TDatabase : public TComponent {
    KEM_CLASS(TDatabase, TComponent)
public:
    explicit TDatabase(TComponent* owner);
    ~TDatabase() override;

    const QString& DriverName() const { return FDriverName; }
    void SetDriverName(const QString& name);
    const QString& DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const QString& name);
    // The published DatabaseName: an SQLite file beside the form file by its bare name,
    // so that the form and its database move together.
    QString StoredDatabaseName() const;
    const QString& HostName() const { return FHostName; }
    void SetHostName(const QString& name);
    // 0 for the driver's default.
    int Port() const { return FPort; }
    void SetPort(int port);
    const QString& UserName() const { return FUserName; }
    void SetUserName(const QString& name);
    void SetPassword(const QString& password);
    // Opens the database read-only (set while disconnected): SQLite opens the file
    // read-only and refuses a statement that would write before it runs; PostgreSQL
    // runs every transaction read-only, so the server refuses writes. A database
    // being designed always opens read-only, on PostgreSQL inside a read-only
    // transaction held while it is connected.
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);

    bool Connected() const { return !FConnection.isEmpty(); }
    void SetConnected(bool value);
    // The published Connected: at design time what the form was read with or the user
    // set, whatever the designer's reads connect or fail to connect meanwhile (the
    // design host opens what the form stores as connected after reading it); else
    // Connected().
    bool StoredConnected() const;
    void Open();
    // Closes the datasets that use the database first.
    void Close();

    // Starts a transaction in which every statement reads one state of the database,
    // whatever other connections change meanwhile, until the database closes: a read
    // transaction begun at once on SQLite, REPEATABLE READ on PostgreSQL.
    void StartSnapshot();

    // Tables and views, in the database's order.
    void GetTableNames(TStrings* list) const;
    // The table's name as the database spells it, matched exactly or else without
    // regard to case; raises EDatabaseError "Table 'X' does not exist".
    QString CheckTableName(const QString& name) const;
    // Runs a statement that returns no rows, with '?' placeholders bound to values.
    int Execute(const QString& sql, const QVariantList& values = {});

    // The Qt SQL connection's name while connected (for the SQL datasets).
    const QString& ConnectionName() const { return FConnection; }

    TNotifyEvent AfterConnect() const { return FAfterConnect; }
    void SetAfterConnect(const TNotifyEvent& e) { FAfterConnect = e; }
    TNotifyEvent AfterDisconnect() const { return FAfterDisconnect; }
    void SetAfterDisconnect(const TNotifyEvent& e) { FAfterDisconnect = e; }

    void Loaded() override;

protected:
    void PrepareDestroy() noexcept override;

private:
    friend class TDBDataSet;

    void CheckDisconnected() const;
    void Disconnect() noexcept;
    void ReleaseDataSets() noexcept;

    QString FDriverName = QStringLiteral("SQLITE");
    QString FDatabaseName;
    QString FHostName;
    int FPort = 0;
    bool FReadOnly = false;
    QString FUserName;
    QString FPassword;
    QString FConnection;
    TStoredOpenState FConnectedState;
    std::vector<TDBDataSet*> FDataSets;
    TNotifyEvent FAfterConnect;
    TNotifyEvent FAfterDisconnect;
};
