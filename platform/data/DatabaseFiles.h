// Where the SQLite file a database names is.
#pragma once

#include <QString>

#include <functional>

class TComponent;

// The SQLite file a database name means: an absolute name, ":memory:" or a file of the
// current folder as it is; else the file beside the form file the database belongs to
// (formFile, "" when it has none); else the one among the sample data of the build
// the program belongs to (BUILD/resources/sample beside BUILD/apps), so that the example
// forms open wherever the build is. A name found nowhere stays as it is.
QString DatabaseFile(const QString& name, const QString& formFile);

// The name a chosen database file is stored by: its bare name when it lies beside the
// form file, so that the form and its database move together; else its absolute path.
QString DatabaseNameFor(const QString& file, const QString& formFile);

// The name a database name is stored by in formFile: an absolute name of a file beside
// it by its bare name, as DatabaseNameFor names a chosen file; any other as it is.
QString StoredDatabaseName(const QString& name, const QString& formFile);

// The form file a component belongs to, as the program that holds the form knows it;
// "" when it knows none.
using TFormFileHandler = std::function<QString(const TComponent* component)>;
// Installs the handler; answers the one it replaces.
TFormFileHandler SetFormFileHandler(TFormFileHandler handler);
QString FormFileOf(const TComponent* component);

// While it lives, FormFileOf answers file for the components of root (root included):
// the form is being written to that file, which may not be the one it was read from.
class TFormFileWriting {
public:
    TFormFileWriting(const TComponent* root, const QString& file);
    ~TFormFileWriting();
    TFormFileWriting(const TFormFileWriting&) = delete;
    TFormFileWriting& operator=(const TFormFileWriting&) = delete;

private:
    TFormFileHandler FPrevious;
};
