#pragma once

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <vector>
#include <malloc.h>
#include <time.h>

// Measures shared by the benchmarks (Linux).

// Starts a new peak of resident memory. Memory that earlier runs freed goes back to the
// system first, so that it does not count as resident; resetting needs Linux 4.0.
inline void ResetPeak()
{
    malloc_trim(0);
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

// The peak resident memory since the last reset, in MiB.
inline double PeakMiB()
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1)
            break;
    std::fclose(f);
    return kib / 1024.0;
}

// The process's processor time in seconds: on a busy machine a steadier measure than
// the clock on the wall.
inline double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

// The positive whole numbers among the arguments, else the defaults.
inline std::vector<int> CountArguments(int argc, char** argv, std::initializer_list<int> defaults)
{
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i)
        if (std::atoi(argv[i]) > 0)
            counts.push_back(std::atoi(argv[i]));
    if (counts.empty())
        counts = defaults;
    return counts;
}
