// A new file that takes the place of an output file only once it is whole.
#include "platform/rtl/ReplacementFile.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileCalls.h"
#include "platform/rtl/NewFiles.h"
#include "platform/rtl/ReplacementFileNames.h"
#include "platform/rtl/ReplacementGate.h"
#include "platform/rtl/SystemFileNames.h"
#include "platform/rtl/SystemReason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a new file of path is called where it must have a name, its last six X yet to become
// letters or digits.
QByteArray NamePattern(const QByteArray& path) { return TemporaryPrefix(path) + "XXXXXX"; }

// The descriptor a name means, written as it stands rather than reopened or replaced;
// -1 for any other name.
int DescriptorNamed(const QString& fileName)
{
    const QString name = QDir::cleanPath(fileName);
    if (name == QLatin1String("/dev/stdout"))
        return STDOUT_FILENO;
    if (name == QLatin1String("/dev/stderr"))
        return STDERR_FILENO;
    static const QRegularExpression numbered(QStringLiteral("^/(?:dev|proc/self)/fd/(\\d{1,9})$"));
    const QRegularExpressionMatch match = numbered.match(name);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The umask, read where the process keeps it: setting it to read it would change it
// for every thread in that moment. Without /proc, a new file is the user's alone.
mode_t CreationMode()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (!line.startsWith("Umask:"))
                continue;
            bool ok = false;
            const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok)
                return 0666 & ~mode_t(mask);
        }
    }
    return 0600;
}

} // namespace

bool IsStandardOutput(const QString& fileName)
{
    const int descriptor = DescriptorNamed(QFileInfo(fileName).absoluteFilePath());
    struct stat output {};
    struct stat named {};
    return descriptor >= 0 && ::fstat(STDOUT_FILENO, &output) == 0 && ::fstat(descriptor, &named) == 0
        && output.st_dev == named.st_dev && output.st_ino == named.st_ino;
}

TReplacementFile::TReplacementFile(const QString& fileName, TLinks links)
    : FTarget(QFileInfo(fileName).absoluteFilePath()),
      FPath(SystemFileName(FTarget))
{
    if (const int descriptor = DescriptorNamed(FTarget); descriptor >= 0) {
        OpenInPlace(::fcntl(descriptor, F_DUPFD_CLOEXEC, 0));
    } else {
        if (links == WriteThroughLink)
            FollowLinks();
        struct stat existing {};
        const bool exists = ::stat(FPath.constData(), &existing) == 0;
        if (exists && S_ISDIR(existing.st_mode))
            throw EFCreateError(CannotWriteText(FTarget, SystemReason(EISDIR)));
        // A device or pipe: renaming a file onto it would replace it. An open that a
        // signal interrupts fails as it is.
        if (exists && !S_ISREG(existing.st_mode))
            OpenInPlace(::open(FPath.constData(), O_WRONLY | O_CLOEXEC));
        else
            OpenReplacement();
    }
    MakeStream();
}

TReplacementFile::~TReplacementFile() { Discard(); }

void TReplacementFile::MakeStream()
{
    FStream = std::make_unique<TCheckedHandleStream>(
        FHandle, [this](const QString& reason) { return CannotWriteText(FTarget, reason); });
}

void TReplacementFile::FollowLinks()
{
    for (int hops = 0; hops < 40; ++hops) {
        char target[PATH_MAX];
        const ssize_t n = ::readlink(FPath.constData(), target, sizeof target);
        if (n < 0)
            return;
        const QByteArray to(target, n);
        FPath = to.startsWith('/') ? to : FolderOf(FPath) + '/' + to;
    }
    throw EFCreateError(CannotWriteText(FTarget, SystemReason(ELOOP)));
}

void TReplacementFile::OpenInPlace(int handle)
{
    FInPlace = true;
    FHandle = handle;
    if (FHandle < 0)
        throw EFCreateError(CannotWriteText(FTarget, SystemReason(errno)));
}

void TReplacementFile::OpenReplacement()
{
    struct stat existing {};
    if (::lstat(FPath.constData(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        // As a shell's redirection and cp do, a file the user may not write is kept.
        if (::faccessat(AT_FDCWD, FPath.constData(), W_OK, AT_EACCESS) != 0)
            throw EFCreateError(CannotWriteText(FTarget, SystemReason(errno)));
        FReplaces = true;
        FMode = existing.st_mode & 07777;
        FGroup = existing.st_gid;
    }
    RemoveLeftovers(FPath);
    // Read and write: where it cannot be linked, it is copied to a named file.
    FName = NamePattern(FPath);
    FHandle = CreateNewFile(FolderOf(FPath), FName);
    if (FHandle < 0)
        throw EFCreateError(CannotWriteText(FTarget, SystemReason(errno)));
}

void TReplacementFile::Discard()
{
    if (FHandle >= 0)
        ::close(FHandle);
    FHandle = -1;
    if (!FName.isEmpty())
        ::unlink(FName.constData());
    FName.clear();
}

void TReplacementFile::Fail(int error) const { throw EWriteError(CannotWriteText(FTarget, SystemReason(error))); }

bool TReplacementFile::Seekable() const
{
    if (!FInPlace)
        return true;
    const int flags = ::fcntl(FHandle, F_GETFL);
    return flags >= 0 && !(flags & O_APPEND) && ::lseek(FHandle, 0, SEEK_CUR) == 0;
}

// The order keeps every failure ahead of the rename: the data reaches the disk, the file
// gets a name and is closed, and only then replaces the earlier one.
void TReplacementFile::Commit()
{
    if (FHandle < 0)
        Fail(EBADF);
    if (!FInPlace) {
        Finish(FHandle);
        if (FName.isEmpty())
            NameNewFile();
    }
    const int handle = FHandle;
    FHandle = -1;
    if (FileCalls().Close(handle) != 0)
        Fail(errno);
    if (!FInPlace)
        PutInPlace();
}

// The mode and group of the file replaced (a group the user is not in stays the
// user's own), then the data to the disk.
void TReplacementFile::Finish(int handle) const
{
    if (FReplaces && ::fchown(handle, uid_t(-1), gid_t(FGroup)) != 0 && errno != EPERM)
        Fail(errno);
    if (::fchmod(handle, FReplaces ? mode_t(FMode) : CreationMode()) != 0 || FileCalls().Sync(handle) != 0)
        Fail(errno);
}

// Links the file without a name through /proc; where that is refused (no /proc), the
// bytes go to a named file instead.
void TReplacementFile::NameNewFile()
{
    const QByteArray source = "/proc/self/fd/" + QByteArray::number(FHandle);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = TemporaryName(FPath);
        if (FileCalls().LinkAt(AT_FDCWD, source.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
            FName = name;
            return;
        }
        if (errno != EEXIST)
            break;
    }
    CopyToNamed();
}

void TReplacementFile::CopyToNamed()
{
    const int unnamed = FHandle;
    const auto closeUnnamed = qScopeGuard([unnamed] { ::close(unnamed); });
    FName = NamePattern(FPath);
    FHandle = CreateNamedFile(FName);
    if (FHandle < 0)
        Fail(errno);
    MakeStream();
    char buffer[65536];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(unnamed, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            Fail(errno);
        if (n == 0)
            break;
        FStream->WriteBuffer(buffer, n);
        at += n;
    }
    Finish(FHandle);
}

// The one point where the new file takes the earlier one's place; the folder is synced
// after, so that the rename too survives a crash.
void TReplacementFile::PutInPlace()
{
    if (!PassReplacementGate())
        Abort();
    if (FileCalls().Rename(FName.constData(), FPath.constData()) != 0)
        Fail(errno);
    FName.clear();
    const int folder = ::open(FolderOf(FPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        Fail(errno);
    const int synced = FileCalls().Sync(folder);
    const int error = errno;
    ::close(folder);
    // A file system that cannot sync a folder says EINVAL: the rename is as durable as it makes it.
    if (synced != 0 && error != EINVAL)
        Fail(error);
}
