// Unique temporary files (mode 0600), held open.
#include "platform/rtl/TempFile.h"

#include "platform/rtl/Environment.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SystemReason.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Answers the open descriptor and stores the file's name in name.
int Create(const QString& prefix, QString& name)
{
    // The prefix names a file, never a path elsewhere.
    QString safePrefix = prefix;
    safePrefix.replace(u'/', u'_').replace(QChar(0), u'_');
    QString dir = TempDirectory();
    if (!dir.endsWith(u'/'))
        dir += u'/';
    const QString pattern = dir + safePrefix + QStringLiteral("XXXXXX");
    QByteArray path = QFile::encodeName(pattern);
    // mkstemp creates the file with mode 0600 and O_EXCL, so no other file is reused.
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) {
        throw EFCreateError(QString::fromLatin1(SFCreateError).arg(pattern, SystemReason(errno)));
    }
    name = QFile::decodeName(path);
    return fd;
}

} // namespace

QString TempDirectory()
{
    const QString dir = GetEnvironmentVariable(QStringLiteral("TMPDIR"));
    return dir.isEmpty() ? QStringLiteral("/tmp") : dir;
}

// FName is constructed before FStream, so Create can fill it in.
TTempFile::TTempFile(const QString& prefix)
    : FStream(Create(prefix, FName),
        [this](const QString& reason) {
            return QStringLiteral("Cannot write a temporary file in \"%1\": %2").arg(QFileInfo(FName).path(), reason);
        }),
      FNamed(::unlink(QFile::encodeName(FName).constData()) != 0)
{
}

TTempFile::~TTempFile()
{
    if (FNamed)
        ::unlink(QFile::encodeName(FName).constData());
    ::close(FStream.Handle());
}

QString CreateTempFile(const QString& prefix)
{
    QString name;
    ::close(Create(prefix, name));
    return name;
}
