#pragma once

#include "platform/data/Database.h"
#include "platform/data/MemDataSet.h"
#include "platform/data/Query.h"
#include "platform/rtl/StringList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <tuple>

// A writable copy of the sample database in a temporary folder, connected.
struct TSampleDatabase {
    QTemporaryDir Dir;
    std::unique_ptr<TDatabase> Database;

    TSampleDatabase()
    {
        const QString path = Dir.filePath(QStringLiteral("sample.db"));
        if (!QFile::copy(QStringLiteral(KEM_SAMPLE_DB), path))
            throw std::runtime_error("cannot copy the sample database");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        Database = std::make_unique<TDatabase>(nullptr);
        Database->SetDriverName(QStringLiteral("SQLITE"));
        Database->SetDatabaseName(path);
        Database->Open();
    }
};

// The local PostgreSQL server that scripts/test starts, from KEM_PG_HOST (its socket
// folder), KEM_PG_PORT, KEM_PG_USER and KEM_PG_DATABASE; null when it is not there.
// Under CI the server must be there.
inline std::unique_ptr<TDatabase> PostgresDatabase()
{
    const QString host = qEnvironmentVariable("KEM_PG_HOST");
    if (host.isEmpty()) {
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            ADD_FAILURE() << "KEM_PG_HOST is not set under CI";
        return nullptr;
    }
    auto db = std::make_unique<TDatabase>(nullptr);
    db->SetDriverName(QStringLiteral("PSQL"));
    db->SetHostName(host);
    db->SetPort(qEnvironmentVariableIntValue("KEM_PG_PORT"));
    db->SetUserName(qEnvironmentVariable("KEM_PG_USER"));
    db->SetDatabaseName(qEnvironmentVariable("KEM_PG_DATABASE"));
    db->Open();
    return db;
}

// The first column of the first row a statement gives on the database, as text.
inline QString FirstValue(TDatabase* database, const QString& sql)
{
    TQuery query(nullptr);
    query.SetDatabase(database);
    query.SQL()->SetText(sql);
    query.Open();
    return query.Fields()->Count() > 0 ? (*query.Fields())[0]->AsString() : QString();
}

// The same of an SQLite file.
inline QString FirstValue(const QString& file, const QString& sql)
{
    TDatabase database(nullptr);
    database.SetDatabaseName(file);
    return FirstValue(&database, sql);
}

// A table of 40 customers (CustNo 1 to 40, Company "Company <CustNo>") of the test
// program's own on the local PostgreSQL server (test programs running side by side
// share it), dropped at the end, and a folder the server may write files into. Server
// is null when there is no server.
struct TPostgresCustomers {
    std::unique_ptr<TDatabase> Server = PostgresDatabase();
    QString Table;
    QTemporaryDir Files;

    explicit TPostgresCustomers(const QString& prefix)
        : Table(QStringLiteral("%1_%2").arg(prefix).arg(QCoreApplication::applicationPid()))
    {
        if (!Server)
            return;
        Server->Execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(Table));
        Server->Execute(QStringLiteral("CREATE TABLE %1 (CustNo INTEGER, Company VARCHAR(30))").arg(Table));
        Server->Execute(
            QStringLiteral("INSERT INTO %1 SELECT i, 'Company ' || i FROM generate_series(1, 40) AS i").arg(Table));
        // The server writes files as its own user.
        QFile::setPermissions(Files.path(), QFileDevice::Permissions(0x7777));
    }
    ~TPostgresCustomers()
    {
        if (Server)
            Server->Execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(Table));
    }
    TPostgresCustomers(const TPostgresCustomers&) = delete;
    TPostgresCustomers& operator=(const TPostgresCustomers&) = delete;

    // The number of rows and the sum of their CustNo.
    QString Rows() const
    {
        return FirstValue(Server.get(), QStringLiteral("SELECT count(*) || ' ' || sum(CustNo) FROM %1").arg(Table));
    }
    // The files in the folder.
    QStringList Made() const { return QDir(Files.path()).entryList(QDir::Files); }
    // The statements that write a file on the server and run a program there.
    QStringList Copies() const
    {
        return {QStringLiteral("COPY %1 TO '%2'").arg(Table, Files.filePath(QStringLiteral("copy.csv"))),
            QStringLiteral("COPY (SELECT 1) TO PROGRAM 'touch %1'").arg(Files.filePath(QStringLiteral("ran")))};
    }
};

enum class Backend { Memory, SQLite, PostgreSQL };

// A dataset of n rows (Id 1..n, Name "row<Id>") on one back end.
struct TRows {
    std::unique_ptr<TSampleDatabase> Sample;
    std::unique_ptr<TDatabase> Postgres;
    std::unique_ptr<TDataSet> DataSet;

    TRows(Backend backend, int n)
    {
        if (backend == Backend::Memory) {
            auto mem = std::make_unique<TMemDataSet>(nullptr);
            mem->FieldDefs()->Add(QStringLiteral("Id"), ftInteger);
            mem->FieldDefs()->Add(QStringLiteral("Name"), ftString, 20);
            mem->Open();
            for (int i = 1; i <= n; ++i)
                mem->AppendRecord({i, QStringLiteral("row%1").arg(i)});
            mem->Close();
            DataSet = std::move(mem);
            return;
        }
        TDatabase* db = nullptr;
        if (backend == Backend::SQLite) {
            Sample = std::make_unique<TSampleDatabase>();
            db = Sample->Database.get();
        } else {
            Postgres = PostgresDatabase();
            if (!Postgres)
                return;
            db = Postgres.get();
        }
        // A temporary table: test programs running side by side share the server.
        db->Execute(QStringLiteral("CREATE TEMP TABLE nav_rows (Id INTEGER, Name VARCHAR(20))"));
        for (int i = 1; i <= n; ++i)
            db->Execute(QStringLiteral("INSERT INTO nav_rows VALUES (?, ?)"), {i, QStringLiteral("row%1").arg(i)});
        auto q = std::make_unique<TQuery>(nullptr);
        q->SetDatabase(db);
        q->SQL()->SetText(QStringLiteral("SELECT Id, Name FROM nav_rows ORDER BY Id"));
        DataSet = std::move(q);
    }
};

inline std::string BackendCaseName(const testing::TestParamInfo<std::tuple<Backend, int>>& info)
{
    static const char* const names[] = {"Memory", "SQLite", "PostgreSQL"};
    return std::string(names[int(std::get<0>(info.param))]) + "_" + std::to_string(std::get<1>(info.param)) + "rows";
}
