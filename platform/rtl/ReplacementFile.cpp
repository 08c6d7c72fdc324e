// A new file that takes the place of an output file only once it is whole.
#include "platform/rtl/ReplacementFile.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileCalls.h"
#include "platform/rtl/ReplacementGate.h"
#include "platform/rtl/SystemFileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The mode a newly created file gets: what the process's umask leaves of rw-rw-rw-.
mode_t CreationMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// What a new file of target is called while it has a name: "NAME.~PID." and six letters
// or digits, so that one whose process is gone is known for a leftover.
QByteArray NamePrefix(const QString& target)
{
    return SystemFileName(target) + ".~" + QByteArray::number(::getpid()) + '.';
}

QByteArray RandomSuffix()
{
    static const char letters[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    QByteArray suffix(6, '0');
    for (char& c : suffix)
        c = letters[QRandomGenerator::global()->bounded(36)];
    return suffix;
}

bool ProcessGone(qint64 pid) { return pid > 0 && pid <= INT_MAX && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH; }

// Removes the named new files of target that a process ended between naming and
// renaming them left: regular files of this user whose process no longer runs.
void RemoveLeftovers(const QString& target)
{
    const QFileInfo info(target);
    const QString name = info.fileName();
    static const QString suffix = QStringLiteral("\\.~(\\d{1,10})\\.[A-Za-z0-9]{6}");
    const QRegularExpression leftover(QRegularExpression::anchoredPattern(QRegularExpression::escape(name) + suffix));
    const QDir folder = info.dir();
    for (const QString& entry :
        folder.entryList({name + QStringLiteral(".~*")}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = leftover.match(entry);
        if (!match.hasMatch() || !ProcessGone(match.captured(1).toLongLong()))
            continue;
        const QByteArray path = QFile::encodeName(folder.filePath(entry));
        struct stat st {};
        if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            ::unlink(path.constData());
    }
}

} // namespace

TReplacementFile::TReplacementFile(const QString& fileName) : FTarget(QFileInfo(fileName).absoluteFilePath())
{
    const QByteArray target = SystemFileName(FTarget);
    struct stat existing {};
    const bool exists = ::stat(target.constData(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        throw EFCreateError(CannotWriteText(FTarget, Reason(EISDIR)));
    if (exists && !S_ISREG(existing.st_mode)) {
        // A device or pipe: renaming a file onto it would replace it. An open that a
        // signal interrupts fails as it is.
        FInPlace = true;
        FHandle = ::open(target.constData(), O_WRONLY | O_CLOEXEC);
    } else {
        RemoveLeftovers(FTarget);
        const QByteArray folder = SystemFileName(QFileInfo(FTarget).absolutePath());
        FHandle = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (FHandle < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
            FName = NamePrefix(FTarget) + "XXXXXX";
            FHandle = ::mkostemp(FName.data(), O_CLOEXEC);
            if (FHandle < 0)
                FName.clear();
        }
    }
    if (FHandle < 0)
        throw EFCreateError(CannotWriteText(FTarget, Reason(errno)));
    FStream = std::make_unique<TCheckedHandleStream>(
        FHandle, [this](const QString& reason) { return CannotWriteText(FTarget, reason); });
}

TReplacementFile::~TReplacementFile() { Discard(); }

void TReplacementFile::Discard()
{
    if (FHandle >= 0)
        ::close(FHandle);
    FHandle = -1;
    if (!FName.isEmpty())
        ::unlink(FName.constData());
    FName.clear();
}

void TReplacementFile::Fail(int error) const { throw EWriteError(CannotWriteText(FTarget, Reason(error))); }

// The order keeps every failure ahead of the rename: the data reaches the disk, the file
// gets a name and is closed, and only then replaces the earlier one.
void TReplacementFile::Commit()
{
    if (FHandle < 0)
        Fail(EBADF);
    if (!FInPlace) {
        if (::fchmod(FHandle, CreationMode()) != 0 || FileCalls().Sync(FHandle) != 0)
            Fail(errno);
        if (FName.isEmpty()) {
            const QByteArray source = "/proc/self/fd/" + QByteArray::number(FHandle);
            for (int attempt = 0; FName.isEmpty(); ++attempt) {
                const QByteArray name = NamePrefix(FTarget) + RandomSuffix();
                if (::linkat(AT_FDCWD, source.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0)
                    FName = name;
                else if (errno != EEXIST || attempt >= 100)
                    Fail(errno);
            }
        }
    }
    const int handle = FHandle;
    FHandle = -1;
    if (FileCalls().Close(handle) != 0)
        Fail(errno);
    if (FInPlace)
        return;
    if (!PassReplacementGate())
        Abort();
    if (::rename(FName.constData(), SystemFileName(FTarget).constData()) != 0)
        Fail(errno);
    FName.clear();
}
