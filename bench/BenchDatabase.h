#pragma once

#include "platform/data/Database.h"

#include <QFile>
#include <QString>

// Connects db to a new, empty SQLite file at path (an earlier file of that name is
// removed); false when the file cannot be made.
inline bool OpenEmptyDatabase(TDatabase& db, const QString& path)
{
    QFile::remove(path);
    QFile create(path);
    if (!create.open(QIODevice::WriteOnly))
        return false;
    create.close();
    db.SetDatabaseName(path);
    db.Open();
    return true;
}
