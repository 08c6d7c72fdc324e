#pragma once

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

// LibreOffice in headless mode, for tests whose documents a real reader must open.

// The soffice program; empty when LibreOffice is not installed.
inline QString Soffice() { return QStandardPaths::findExecutable(QStringLiteral("soffice")); }

// LibreOffice's conversion of file into format (a --convert-to argument) as UTF-8 text
// without its byte-order mark; every run has a profile of its own so runs in parallel
// do not meet. Empty when the tool fails.
inline QString OfficeConverted(
    const QString& soffice, const QString& file, const QString& format, const QString& extension)
{
    QTemporaryDir work;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), work.path());
    process.setProcessEnvironment(environment);
    process.start(soffice,
        {QStringLiteral("-env:UserInstallation=")
                + QUrl::fromLocalFile(work.filePath(QStringLiteral("profile"))).toString(),
            QStringLiteral("--headless"), QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"),
            work.filePath(QStringLiteral("out")), file});
    if (!process.waitForFinished(180000) || process.exitCode() != 0)
        return {};
    QFile converted(work.filePath(QStringLiteral("out/%1.%2").arg(QFileInfo(file).completeBaseName(), extension)));
    if (!converted.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(converted.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}
