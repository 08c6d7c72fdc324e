// Whether the process may open as many files at a time as a program needs.
#include "platform/app/OpenFilesLimit.h"

#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>

void RequireOpenFiles(const char* program)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY
        || limit.rlim_cur >= rlim_t(MinimumOpenFiles))
        return;
    std::fprintf(stderr, "%s needs to open %d files at a time; the limit of open files (ulimit -n) is %llu\n", program,
        MinimumOpenFiles, static_cast<unsigned long long>(limit.rlim_cur));
    std::exit(1);
}
