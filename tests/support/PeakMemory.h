#pragma once

#include <cstdio>
#include <functional>
#include <malloc.h>

// How much resident memory a piece of work takes at its peak (Linux): the peak is reset
// before the work, and the memory resident before it is not counted.

namespace peakmemory {

inline long StatusKiB(const char* field)
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, field, &kib) == 1)
            break;
    std::fclose(f);
    return kib;
}

} // namespace peakmemory

// The growth of resident memory at the work's peak, in MiB; negative when the system
// does not tell it.
inline double PeakGrowthMiB(const std::function<void()>& work)
{
    malloc_trim(0);
    FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f)
        return -1;
    std::fputs("5", f);
    std::fclose(f);
    const long before = peakmemory::StatusKiB("VmRSS: %ld kB");
    work();
    const long peak = peakmemory::StatusKiB("VmHWM: %ld kB");
    return before < 0 || peak < 0 ? -1 : (peak - before) / 1024.0;
}
