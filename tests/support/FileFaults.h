// Makes the file layer's calls fail for the files of one folder, or traces them; makes
// files without a name fail for a whole process.
#pragma once

#include "platform/rtl/FileCalls.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <QStringList>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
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
// not yet named), or a link or rename to a name there, fails with error, as a full disk,
// a failing device or a system without /proc makes it; a close still closes. Hits counts
// the failures made, so that a test knows the call was reached.
class TFileFault {
public:
    enum TCall { Write, Sync, Close, Link, Rename };

    TFileFault(TCall call, int error, const QString& folder)
        : FPrevious(FileCalls()),
          FCall(call),
          FError(error),
          FFolder(QFile::encodeName(QDir(folder).canonicalPath()) + '/')
    {
        Current() = this;
        TFileCalls& calls = FileCalls();
        calls.Write = [](int handle, const void* buffer, std::size_t count) -> ssize_t {
            return Current()->Fails(TFileFault::Write, handle) ? -1 : Current()->FPrevious.Write(handle, buffer, count);
        };
        calls.Sync = [](int handle) {
            return Current()->Fails(TFileFault::Sync, handle) ? -1 : Current()->FPrevious.Sync(handle);
        };
        calls.Close = [](int handle) {
            if (!Current()->Fails(TFileFault::Close, handle))
                return Current()->FPrevious.Close(handle);
            const int error = errno;
            Current()->FPrevious.Close(handle);
            errno = error;
            return -1;
        };
        calls.LinkAt = [](int fromFolder, const char* from, int toFolder, const char* to, int flags) {
            return Current()->FailsOn(TFileFault::Link, to)
                ? -1
                : Current()->FPrevious.LinkAt(fromFolder, from, toFolder, to, flags);
        };
        calls.Rename = [](const char* from, const char* to) {
            return Current()->FailsOn(TFileFault::Rename, to) ? -1 : Current()->FPrevious.Rename(from, to);
        };
    }
    TFileFault(const TFileFault&) = delete;
    TFileFault& operator=(const TFileFault&) = delete;
    ~TFileFault()
    {
        FileCalls() = FPrevious;
        Current() = nullptr;
    }

    int Hits() const { return FHits; }

private:
    static TFileFault*& Current()
    {
        static TFileFault* current = nullptr;
        return current;
    }

    // Whether call on handle is to fail; errno is set then.
    bool Fails(TCall call, int handle) { return call == FCall && FailsOn(call, DescriptorPath(handle)); }
    bool FailsOn(TCall call, const QByteArray& path)
    {
        if (call != FCall || !path.startsWith(FFolder))
            return false;
        ++FHits;
        errno = FError;
        return true;
    }

    TFileCalls FPrevious;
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

// For the rest of the process, the open of a file without a name (O_TMPFILE) fails with
// error, as on a file system that has none; every other open is made. The system call
// filter that does it cannot be undone: it is for a child process (InChild). False when
// the system refuses the filter.
inline bool RefuseUnnamedFiles(int error)
{
    // openat(folder, name, flags, mode): the flag is in the low half of the third argument.
    constexpr unsigned unnamed = O_TMPFILE & ~O_DIRECTORY;
    constexpr unsigned flags = offsetof(seccomp_data, args[2]) + (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? 4 : 0);
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, flags),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, unnamed, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (unsigned(error) & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog filter{static_cast<unsigned short>(sizeof program / sizeof program[0]), program};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}
