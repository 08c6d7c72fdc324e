// The data components a form reaches, and opening what a designed form stores as open.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TComponent;

// Calls visit with every component owner owns, at any depth (the components of an
// inline frame, which owns them, and of frames within it), with its path from owner:
// the names of the frames that own it and its own, in capitals ("FRAME1.QUERY1").
void ForEachOwned(TComponent* owner, const std::function<void(TComponent* component, const QString& path)>& visit);

// Opens what a form read for design stores as open, which reading it left closed: the
// databases it stores as connected or its active datasets use, then the datasets it
// stores as active, wherever they are in the form. A database being designed opens
// read-only. Answers one line for each that does not open, naming the form file, the
// component and the database: "FILE: Db1 does not open the database "NAME": CAUSE",
// "FILE: Query1 does not open: CAUSE" (not said for a dataset whose database failed).
// What opens stays open; a database no stored state asks for is closed again.
QStringList OpenStoredData(TComponent* form, const QString& fileName);
