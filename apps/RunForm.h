// Reads the form file of a run.
#pragma once

#include "apps/OutputChecks.h"

#include "platform/classes/Object.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class TComponent;
class TQorPage;
class TQorReport;

using TRunFormPtr = TObjectPtr<TComponent>;

// Reads the form file of a run: a form with its reports and data components, as the
// design host writes it. The command runs the report itself, so a report's AutoRun is
// not read and the form is not shown; databases connect and datasets open (those the
// form stores as connected or active) only after reading, each failure naming the
// database and the form. Every database the form reaches (those of its inline frames,
// at any depth, too) is read-only, and the connected ones each read one snapshot until
// the form is freed. A relative SQLite database name is the file in
// the current folder, else beside the form, else among the sample data of the program's
// build (BUILD/resources/sample). database points the form's one database component at that SQLite file.
// A root that is a TForm becomes the run's host form (TRunHostForm), whose handlers the
// file may name.
// Every failure raises Exception with one line naming the file and the cause.
TRunFormPtr ReadRunForm(const QString& fileName, const std::optional<QString>& database);

// The form's report named name (any case), or its first report without a name; raises
// Exception "FILE: ..." when there is none.
TQorReport* FindRunReport(TComponent* form, const QString& fileName, const std::optional<QString>& name);

// Raises Exception "FILE: Query1 does not open: ..." for a dataset of the page (the
// master's, the sub-data bands') whose statement fails or would write: the run itself
// would only find it closed. The master opens as the page would open it, for its first
// pass; the sub-data bands' statements are compiled, not run.
void CheckRunData(const TQorPage* page, const QString& fileName);

// What in the form makes the page print other than its author meant, one line each,
// "FILE: warning: ...": a band or variable without an update level (whose variables
// never change), a database variable whose field its dataset does not have, a total
// label without a level (which prints its variable's name). The run goes on.
QStringList RunFormWarnings(TComponent* form, const TQorPage* page, const QString& fileName);

// The files a run of the form reads: the form file and the SQLite file of each of its
// databases (those of its inline frames too).
std::vector<TCommandInput> RunInputs(TComponent* form, const QString& fileName);
