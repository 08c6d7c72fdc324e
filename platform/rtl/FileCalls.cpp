// The system calls through which files are written.
#include "platform/rtl/FileCalls.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

TFileCalls& FileCalls()
{
    // open(2) is variadic, so a lambda with a fixed signature wraps it; the static is shared, and
    // a replaced member applies to every later caller.
    static TFileCalls calls{[](const char* folder, int flags, mode_t mode) { return ::open(folder, flags, mode); },
        ::write, ::fsync, ::close, ::linkat, std::rename};
    return calls;
}

// With SIGXFSZ ignored, such a write returns EFBIG instead.
void FailWritesBeyondFileSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }
