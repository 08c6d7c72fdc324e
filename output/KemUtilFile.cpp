// One-call entry points for applications on saved page files.
#include "output/KemUtilFile.h"

#include "output/KemFile.h"
#include "output/KemFileError.h"
#include "output/KemFilePrinter.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <cerrno>
#include <cstdio>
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

} // namespace

void KemFilePrint(const QString& fileName)
{
    TKemKemFile kemFile;
    kemFile.LoadFromFile(fileName);
    TKemPrinter printer;
    try {
        printer.LoadPages(&kemFile, 1, kemFile.PageCount());
    } catch (EKemFileError& e) {
        e.SetFileName(fileName);
        throw;
    }
    if (!printer.ExceptionText().isEmpty())
        throw EPrinter(printer.ExceptionText());
}

namespace {

// A stream onto the file being written whose failing write names the file and the cause.
class TTargetStream : public THandleStream {
public:
    TTargetStream(int handle, const QString& target) : THandleStream(handle), FTarget(target) {}

    qint64 Write(const void* buffer, qint64 count) override
    {
        errno = 0;
        const qint64 written = THandleStream::Write(buffer, count);
        if (count > 0 && written != count)
            throw EWriteError(CannotWriteText(FTarget, Reason(errno != 0 ? errno : EIO)));
        return written;
    }

private:
    QString FTarget;
};

[[noreturn]] void CannotWrite(const QString& target, int error)
{
    throw EWriteError(CannotWriteText(target, Reason(error)));
}

// A device or pipe is written as it is: renaming a file onto it would replace it.
void WriteInPlace(const QString& target, const std::function<void(TStream&)>& write)
{
    const int handle = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CLOEXEC);
    if (handle < 0)
        throw EFCreateError(CannotWriteText(target, Reason(errno)));
    bool closed = false;
    auto cleanUp = qScopeGuard([&] {
        if (!closed)
            ::close(handle);
    });
    {
        TTargetStream stream(handle, target);
        write(stream);
    }
    closed = true;
    if (::close(handle) != 0)
        CannotWrite(target, errno);
}

// Gives the written file without a name its final one: linked under a new unique name
// beside the target and renamed onto it at once, so that a name of its own exists only
// between the two calls.
void LinkUnnamed(int handle, const QString& target)
{
    const QByteArray source = "/proc/self/fd/" + QByteArray::number(handle);
    const QByteArray final = QFile::encodeName(target);
    for (int attempt = 0;; ++attempt) {
        const QByteArray name = final + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        if (::linkat(AT_FDCWD, source.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST && attempt < 100)
                continue;
            CannotWrite(target, errno);
        }
        if (::rename(name.constData(), final.constData()) != 0) {
            const int error = errno;
            ::unlink(name.constData());
            CannotWrite(target, error);
        }
        return;
    }
}

} // namespace

void KemReplaceFile(const QString& fileName, const std::function<void(TStream&)>& write)
{
    const QString target = QFileInfo(fileName).absoluteFilePath();
    struct stat existing {};
    if (::stat(QFile::encodeName(target).constData(), &existing) == 0 && !S_ISREG(existing.st_mode)
        && !S_ISDIR(existing.st_mode)) {
        WriteInPlace(target, write);
        return;
    }
    // A file without a name, where the file system has them: nothing is left behind
    // whatever ends the process before the rename.
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    int handle = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    const bool unnamed = handle >= 0;
    QByteArray pattern = QFile::encodeName(target + QStringLiteral(".XXXXXX"));
    if (!unnamed) {
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            throw EFCreateError(CannotWriteText(target, Reason(errno)));
        handle = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (handle < 0)
            throw EFCreateError(CannotWriteText(target, Reason(errno)));
    }
    bool closed = false;
    bool renamed = false;
    auto cleanUp = qScopeGuard([&] {
        if (!closed)
            ::close(handle);
        if (!unnamed && !renamed)
            ::unlink(pattern.constData());
    });
    {
        TTargetStream stream(handle, target);
        write(stream);
    }
    if (::fchmod(handle, CreationMode()) != 0 || ::fsync(handle) != 0)
        CannotWrite(target, errno);
    if (unnamed) {
        LinkUnnamed(handle, target);
        renamed = true;
    }
    closed = true;
    if (::close(handle) != 0)
        CannotWrite(target, errno);
    if (!unnamed && ::rename(pattern.constData(), QFile::encodeName(target).constData()) != 0)
        CannotWrite(target, errno);
    renamed = true;
}
