#pragma once

#include <QDir>
#include <QString>

// Where the designer tests keep their screenshots: build/tests/design-screenshots/NAME,
// the folder made when missing.
inline QString DesignScreenshotPath(const QString& name)
{
    const QDir out(QStringLiteral(KEM_TEST_OUTPUT_DIR "/design-screenshots"));
    QDir().mkpath(out.path());
    return out.filePath(name);
}
