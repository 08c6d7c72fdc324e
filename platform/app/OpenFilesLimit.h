// Whether the process may open as many files at a time as a program needs.
#pragma once

// The files a program of this system has open at a time at most: Qt's own (its event
// pipes, the display, fonts being read), the database driver being loaded, a form, its
// databases with their journals and temporary files, and the output. With fewer, Qt
// aborts on starting or the database driver does not load.
inline constexpr int MinimumOpenFiles = 16;

// Ends the process with exit code 1 and a line naming the program and its limit of open
// files (ulimit -n) when the limit is below MinimumOpenFiles. A program calls it first
// thing, before Qt starts.
void RequireOpenFiles(const char* program);
