// The data components a form reaches, and opening what a designed form stores as open.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TComponent;
class TDatabase;
class TDataSet;

// Calls visit with every component owner owns, at any depth (the components of an
// inline frame, which owns them, and of frames within it), with its path from owner:
// the names of the frames that own it and its own, in capitals ("FRAME1.QUERY1").
void ForEachOwned(TComponent* owner, const std::function<void(TComponent* component, const QString& path)>& visit);

// The databases and datasets of a form to open, all gathered before any opens: a dataset
// of an inline frame may use a database of the form or of another frame, and the form's
// a frame's. Each database is there once, in the order it was first used.
struct TDataToOpen {
    std::vector<TDatabase*> Databases;
    std::vector<TDataSet*> DataSets;

    // Adds database unless it is null or there already.
    void Use(TDatabase* database);
};

// Calls gather with every component form owns and its path, as ForEachOwned gives them,
// to add what is to open; then calls openDatabase with each database and only after them
// openDataSet with each dataset. Answers what was gathered.
TDataToOpen OpenOwnedData(TComponent* form,
    const std::function<void(TComponent* component, const QString& path, TDataToOpen& open)>& gather,
    const std::function<void(TDatabase* database)>& openDatabase,
    const std::function<void(TDataSet* dataSet)>& openDataSet);

// Opens what a form read for design stores as open, which reading it left closed: the
// databases it stores as connected or its active datasets use, then the datasets it
// stores as active, wherever they are in the form. A database being designed opens
// read-only. Answers one line for each that does not open, naming the form file, the
// component and the database: "FILE: Db1 does not open the database "NAME": CAUSE",
// "FILE: Query1 does not open: CAUSE" (not said for a dataset whose database failed).
// What opens stays open; a database no stored state asks for is closed again.
QStringList OpenStoredData(TComponent* form, const QString& fileName);
