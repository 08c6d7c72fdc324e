// What SQLite's failures say, with the cause SQLite leaves out.
#include "platform/data/SqliteFailures_p.h"

#include "platform/rtl/SystemReason.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <sqlite3.h>

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// The database file is in WAL mode: its header's read version is 2.
bool IsWalFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(20);
    return header.size() == 20 && header[18] == 2;
}

bool OnReadOnlyFileSystem(const QString& path)
{
    struct statvfs info {};
    return ::statvfs(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &info) == 0
        && (info.f_flag & ST_RDONLY) != 0;
}

struct TTempFolder {
    QString Path;
    // The environment variable that chose it, "" for a folder of SQLite's own.
    QString Variable;
};

// The folder SQLite creates its temporary files in, chosen as SQLite chooses it: the
// first of these that is a folder the process may write to.
TTempFolder SqliteTempFolder()
{
    TTempFolder candidates[] = {{qEnvironmentVariable("SQLITE_TMPDIR"), QStringLiteral("SQLITE_TMPDIR")},
        {qEnvironmentVariable("TMPDIR"), QStringLiteral("TMPDIR")}, {QStringLiteral("/var/tmp"), QString()},
        {QStringLiteral("/usr/tmp"), QString()}, {QStringLiteral("/tmp"), QString()}, {QStringLiteral("."), QString()}};
    for (const TTempFolder& folder : candidates) {
        if (folder.Path.isEmpty())
            continue;
        const QByteArray name = QFile::encodeName(folder.Path);
        struct stat info {};
        if (::stat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode)
            && ::access(name.constData(), W_OK | X_OK) == 0)
            return folder;
    }
    return {};
}

// Where a read-only connection's failure to open a file lies: the only files it makes
// are a WAL database's -shm file and temporary files, whose folder is tried here.
QString CannotOpenCause(sqlite3* handle)
{
    const QString database = QString::fromUtf8(sqlite3_db_filename(handle, "main"));
    if (IsWalFile(database)) {
        if (!QFileInfo::exists(database + QStringLiteral("-shm")) && OnReadOnlyFileSystem(database))
            return QStringLiteral("a WAL database on a read-only file system cannot be read without its -shm file");
        return {};
    }
    const TTempFolder folder = SqliteTempFolder();
    if (folder.Path.isEmpty())
        return {};
    QByteArray name = QFile::encodeName(folder.Path) + "/kem-XXXXXX";
    const int file = ::mkstemp(name.data());
    const int error = errno;
    if (file >= 0) {
        ::close(file);
        ::unlink(name.constData());
        return {};
    }
    return QStringLiteral("%1: a temporary file cannot be created in \"%2\"%3: %4")
        .arg(QString::fromUtf8(sqlite3_errmsg(handle)), folder.Path,
            folder.Variable.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(folder.Variable), SystemReason(error));
}

} // namespace

sqlite3* SqliteHandle(const QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

QString SqliteFailure(sqlite3* handle)
{
    const QString message = QString::fromUtf16(static_cast<const char16_t*>(sqlite3_errmsg16(handle))).trimmed();
    const int code = sqlite3_extended_errcode(handle);
    if (code == SQLITE_READONLY_ROLLBACK)
        return QStringLiteral("has a journal to roll back: open it once with write access");
    if ((code & 0xff) == SQLITE_CANTOPEN && sqlite3_db_readonly(handle, "main") == 1) {
        const QString cause = CannotOpenCause(handle);
        if (!cause.isEmpty())
            return cause;
    }
    const int error = sqlite3_system_errno(handle);
    if ((code & 0xff) != SQLITE_IOERR || error == 0)
        return message;
    if (error == EFBIG)
        return QStringLiteral("%1: %2 (beyond the file size limit, ulimit -f)").arg(message, SystemReason(error));
    return QStringLiteral("%1: %2").arg(message, SystemReason(error));
}

QString SqliteOpenFailure(const QString& path, const QString& message)
{
    if (QFileInfo(path).isDir())
        return QStringLiteral("is a folder");
    const int handle = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    const int error = errno;
    if (handle >= 0) {
        ::close(handle);
        return message;
    }
    // A file that is not there keeps SQLite's message.
    return error == ENOENT ? message : SystemReason(error);
}

QString SqliteReadFailure(sqlite3* handle)
{
    if (sqlite3_exec(handle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK)
        return {};
    return SqliteFailure(handle);
}
