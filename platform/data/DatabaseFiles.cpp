// Where the SQLite file a database names is.
#include "platform/data/DatabaseFiles.h"

#include "platform/classes/Component.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

TFormFileHandler& FormFileHandler()
{
    // The handler is a function-local static, built on first use; it stays empty until
    // SetFormFileHandler installs one.
    static TFormFileHandler handler;
    return handler;
}

} // namespace

QString DatabaseFile(const QString& name, const QString& formFile)
{
    // These names are answered untouched; a relative name counts as found when it exists relative
    // to the current folder.
    if (name.isEmpty() || name == QLatin1String(":memory:") || QFileInfo(name).isAbsolute() || QFileInfo::exists(name))
        return name;
    QStringList candidates;
    // The form's folder is tried before the sample folder, so a form's own database wins over a
    // sample of the same name.
    if (!formFile.isEmpty())
        candidates << QFileInfo(formFile).absoluteDir().filePath(name);
    candidates << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../resources/sample/") + name);
    for (const QString& candidate : candidates)
        if (QFileInfo(candidate).isFile())
            return QDir::cleanPath(QFileInfo(candidate).absoluteFilePath());
    return name;
}

QString DatabaseNameFor(const QString& file, const QString& formFile)
{
    const QFileInfo chosen(file);
    // With form "/f/a.kem", the file "/f/d.db" is stored as "d.db" and "/g/d.db" as "/g/d.db".
    if (!formFile.isEmpty() && chosen.absoluteDir() == QFileInfo(formFile).absoluteDir())
        return chosen.fileName();
    return chosen.absoluteFilePath();
}

QString StoredDatabaseName(const QString& name, const QString& formFile)
{
    // Without a form file, or with a relative name, the name is stored as given.
    if (formFile.isEmpty() || !QFileInfo(name).isAbsolute())
        return name;
    const QFileInfo file(name);
    return file.absoluteDir() == QFileInfo(formFile).absoluteDir() ? file.fileName() : name;
}

TFormFileHandler SetFormFileHandler(TFormFileHandler handler)
{
    TFormFileHandler previous = std::move(FormFileHandler());
    FormFileHandler() = std::move(handler);
    return previous;
}

QString FormFileOf(const TComponent* component)
{
    const TFormFileHandler& handler = FormFileHandler();
    return handler ? handler(component) : QString();
}

TFormFileWriting::TFormFileWriting(const TComponent* root, const QString& file)
{
    // The previous handler is captured when the object is made, so each writer either answers for
    // its own root or defers to the one it replaced.
    FPrevious = SetFormFileHandler([root, file, previous = FormFileHandler()](const TComponent* component) {
        const TComponent* top = component;
        // The walk stops at root or at a component with no owner; only reaching root answers file.
        while (top && top->Owner() && top != root)
            top = top->Owner();
        if (top == root)
            return file;
        return previous ? previous(component) : QString();
    });
}

// Each object restores the handler it saw, so nested objects must be destroyed in the reverse
// order of their construction.
TFormFileWriting::~TFormFileWriting() { SetFormFileHandler(std::move(FPrevious)); }
