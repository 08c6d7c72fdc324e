// Makes the file layer's writes, syncs or closes fail for the files of one folder.
#pragma once

#include "platform/rtl/FileCalls.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <climits>
#include <unistd.h>

// While it lives, every call of one kind on a descriptor of a file in folder (named or
// not yet named) fails with error, as a full disk or a failing device makes it; a close
// still closes. Hits counts the failures made, so that a test knows the call was reached.
class TFileFault {
public:
    enum TCall { Write, Sync, Close };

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
    bool Fails(TCall call, int handle)
    {
        if (call != FCall)
            return false;
        char target[PATH_MAX];
        const QByteArray link = "/proc/self/fd/" + QByteArray::number(handle);
        const ssize_t n = ::readlink(link.constData(), target, sizeof target);
        if (n <= 0 || !QByteArray(target, n).startsWith(FFolder))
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
