#pragma once

#include "platform/data/Database.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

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
