// Where the SQLite file a database names is.
#include "platform/data/DatabaseFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

TFormFileHandler& FormFileHandler()
{
    static TFormFileHandler handler;
    return handler;
}

} // namespace

QString DatabaseFile(const QString& name, const QString& formFile)
{
    if (name.isEmpty() || name == QLatin1String(":memory:") || QFileInfo(name).isAbsolute() || QFileInfo::exists(name))
        return name;
    QStringList candidates;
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
    if (!formFile.isEmpty() && chosen.absoluteDir() == QFileInfo(formFile).absoluteDir())
        return chosen.fileName();
    return chosen.absoluteFilePath();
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
