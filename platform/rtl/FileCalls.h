// The system calls through which files are written.
#pragma once

#include <cstddef>
#include <sys/types.h>

// The calls that make a file without a name and write, sync, close, link and rename a
// file. Tests replace them to make a call fail as a full disk, a failing device, a file
// system without files without a name or a system without /proc would, or to see the
// order in which they come.
struct TFileCalls {
    // open(2) of a file without a name (O_TMPFILE) in folder.
    int (*OpenUnnamed)(const char* folder, int flags, mode_t mode);
    ssize_t (*Write)(int handle, const void* buffer, std::size_t count);
    int (*Sync)(int handle);
    int (*Close)(int handle);
    int (*LinkAt)(int fromFolder, const char* from, int toFolder, const char* to, int flags);
    int (*Rename)(const char* from, const char* to);
};

// The calls in use: the system's unless replaced.
TFileCalls& FileCalls();

// Makes a write beyond the process's file size limit (ulimit -f) fail with "File too
// large", which the writers report and recover from, instead of SIGXFSZ ending the
// process without a word. A program calls it first thing.
void FailWritesBeyondFileSizeLimit();
