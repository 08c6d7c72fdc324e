// File-name parts, with '/' separating directories.
#include "platform/rtl/FileNames.h"

#include "platform/rtl/SystemFileNames.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QChar kPathDelim = u'/';

// Index of the last character of s that is one of delimiters, or -1.
qsizetype LastDelimiter(QStringView delimiters, const QString& s)
{
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        if (delimiters.contains(s.at(i)))
            return i;
    }
    return -1;
}

// The name as the system sees it, or empty when a NUL would cut it short.
QByteArray SystemName(const QString& fileName)
{
    if (fileName.isEmpty() || fileName.contains(QChar(0)))
        return {};
    return SystemFileName(fileName);
}

} // namespace

QString ChangeFileExt(const QString& fileName, const QString& extension)
{
    const qsizetype i = LastDelimiter(u"./", fileName);
    const qsizetype stem = (i >= 0 && fileName.at(i) == u'.') ? i : fileName.size();
    return fileName.left(stem) + extension;
}

QString ExtractFileName(const QString& fileName) { return fileName.mid(LastDelimiter(u"/", fileName) + 1); }

QString ExtractFileExt(const QString& fileName)
{
    const qsizetype i = LastDelimiter(u"./", fileName);
    return (i >= 0 && fileName.at(i) == u'.') ? fileName.mid(i) : QString();
}

QString ExtractFilePath(const QString& fileName) { return fileName.left(LastDelimiter(u"/", fileName) + 1); }

QString ExtractFileDir(const QString& fileName)
{
    qsizetype i = LastDelimiter(u"/", fileName);
    if (i > 0 && fileName.at(i - 1) != kPathDelim)
        --i;
    return fileName.left(i + 1);
}

bool FileExists(const QString& fileName)
{
    const QByteArray name = SystemName(fileName);
    struct stat st {};
    return !name.isEmpty() && ::stat(name.constData(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DeleteFile(const QString& fileName)
{
    const QByteArray name = SystemName(fileName);
    return !name.isEmpty() && ::unlink(name.constData()) == 0;
}
