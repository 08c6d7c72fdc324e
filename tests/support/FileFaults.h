// Makes the file layer's calls fail for the files of one folder, or traces them.
#pragma once

#include "platform/rtl/FileCalls.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <QStringList>

#include <cerrno>
#include <climits>
#include <unistd.h>

// The file a descriptor is open on, as /proc names it.
inline QByteArray DescriptorPath(int handle)
{
    char target[PATH_MAX];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(handle);
    const ssize_t n = ::readlink(link.constData(), target, sizeof target);
    return n > 0 ? QByteArray(target, n) : QByteArray();
}

// While it lives, every call of one kind on a descriptor of a file in folder (named or
// not yet named), a link or rename to a name there, or the open of a file without a name
// there, fails with error, as a full disk, a failing device, a file system without files
// without a name or a system without /proc makes it; a close still closes. Faults made
// while another lives hold together, the latest asked first. Hits counts the failures
// made, so that a test knows the call was reached.
class TFileFault {
public:
    enum TCall { OpenUnnamed, Write, Sync, Close, Link, Rename };

    TFileFault(TCall call, int error, const QString& folder)
        : FOuter(Current()),
          FBase(FOuter ? FOuter->FBase : FileCalls()),
          FCall(call),
          FError(error),
          FFolder(Canonical(folder))
    {
        Current() = this;
        // The outermost fault's calls ask every fault that lives.
        if (FOuter)
            return;
        TFileCalls& calls = FileCalls();
        calls.OpenUnnamed = [](const char* folder, int flags, mode_t mode) {
            return FailsOn(OpenUnnamed, [folder] { return Canonical(QFile::decodeName(folder)); })
                ? -1
                : Base().OpenUnnamed(folder, flags, mode);
        };
        calls.Write = [](int handle, const void* buffer, std::size_t count) -> ssize_t {
            return Fails(Write, handle) ? -1 : Base().Write(handle, buffer, count);
        };
        calls.Sync = [](int handle) { return Fails(Sync, handle) ? -1 : Base().Sync(handle); };
        calls.Close = [](int handle) {
            if (!Fails(Close, handle))
                return Base().Close(handle);
            const int error = errno;
            Base().Close(handle);
            errno = error;
            return -1;
        };
        calls.LinkAt = [](int fromFolder, const char* from, int toFolder, const char* to, int flags) {
            return FailsOn(Link, [to] { return QByteArray(to); })
                ? -1
                : Base().LinkAt(fromFolder, from, toFolder, to, flags);
        };
        calls.Rename = [](const char* from, const char* to) {
            return FailsOn(Rename, [to] { return QByteArray(to); }) ? -1 : Base().Rename(from, to);
        };
    }
    TFileFault(const TFileFault&) = delete;
    TFileFault& operator=(const TFileFault&) = delete;
    ~TFileFault()
    {
        Current() = FOuter;
        if (!FOuter)
            FileCalls() = FBase;
    }

    int Hits() const { return FHits; }

private:
    static TFileFault*& Current()
    {
        static TFileFault* current = nullptr;
        return current;
    }
    static const TFileCalls& Base() { return Current()->FBase; }
    static QByteArray Canonical(const QString& folder) { return QFile::encodeName(QDir(folder).canonicalPath()) + '/'; }

    // Whether call on handle is to fail; errno is set then.
    static bool Fails(TCall call, int handle)
    {
        return FailsOn(call, [handle] { return DescriptorPath(handle); });
    }
    // Whether call on the path that path() gives is to fail by a fault that lives, the
    // latest first; errno is set then. The path is found only for a call that may fail.
    template <typename F>
    static bool FailsOn(TCall call, F path)
    {
        QByteArray at;
        for (TFileFault* fault = Current(); fault; fault = fault->FOuter) {
            if (fault->FCall != call)
                continue;
            if (at.isEmpty())
                at = path();
            if (at.startsWith(fault->FFolder)) {
                ++fault->FHits;
                errno = fault->FError;
                return true;
            }
        }
        return false;
    }

    TFileFault* FOuter;
    TFileCalls FBase;
    TCall FCall;
    int FError;
    QByteArray FFolder;
    int FHits = 0;
};

// While it lives, records the syncs and renames of the file layer, in order: "sync PATH"
// (a file not yet named shows as /proc shows it) and "rename FROM TO".
class TFileCallTrace {
public:
    TFileCallTrace() : FPrevious(FileCalls())
    {
        Current() = this;
        TFileCalls& calls = FileCalls();
        calls.Sync = [](int handle) {
            Current()->FCalls << QStringLiteral("sync ") + QFile::decodeName(DescriptorPath(handle));
            return Current()->FPrevious.Sync(handle);
        };
        calls.Rename = [](const char* from, const char* to) {
            Current()->FCalls << QStringLiteral("rename %1 %2").arg(QFile::decodeName(from), QFile::decodeName(to));
            return Current()->FPrevious.Rename(from, to);
        };
    }
    TFileCallTrace(const TFileCallTrace&) = delete;
    TFileCallTrace& operator=(const TFileCallTrace&) = delete;
    ~TFileCallTrace()
    {
        FileCalls() = FPrevious;
        Current() = nullptr;
    }

    const QStringList& Calls() const { return FCalls; }

private:
    static TFileCallTrace*& Current()
    {
        static TFileCallTrace* current = nullptr;
        return current;
    }

    TFileCalls FPrevious;
    QStringList FCalls;
};
