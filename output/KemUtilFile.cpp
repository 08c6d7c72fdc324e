#include "output/KemUtilFile.h"

#include "output/KemFile.h"
#include "output/KemFileError.h"
#include "output/KemFilePrinter.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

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

void KemReplaceFile(const QString& fileName, const std::function<void(TStream&)>& write)
{
    const QString target = QFileInfo(fileName).absoluteFilePath();
    QByteArray pattern = QFile::encodeName(target + QStringLiteral(".XXXXXX"));
    const int handle = ::mkstemp(pattern.data());
    if (handle < 0)
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(target, Reason(errno)));
    bool closed = false;
    bool renamed = false;
    auto cleanUp = qScopeGuard([&] {
        if (!closed)
            ::close(handle);
        if (!renamed)
            ::unlink(pattern.constData());
    });
    {
        THandleStream stream(handle);
        write(stream);
    }
    if (::fchmod(handle, CreationMode()) != 0 || ::fsync(handle) != 0)
        throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2").arg(target, Reason(errno)));
    closed = true;
    if (::close(handle) != 0)
        throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2").arg(target, Reason(errno)));
    if (::rename(pattern.constData(), QFile::encodeName(target).constData()) != 0)
        throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2").arg(target, Reason(errno)));
    renamed = true;
}
