// New files that have no name where the file system allows.
#pragma once

#include <QByteArray>

// Creates a new file in folder, open to read and write, closed on exec and for the user
// alone: one without a name where the kernel and the file system have them, else the file
// named by pattern, whose last six X become letters or digits. Answers the descriptor,
// with pattern now the name made (empty for a file without one), or -1 with errno set and
// pattern empty.
int CreateNewFile(const QByteArray& folder, QByteArray& pattern);

// Creates the named file alone, as CreateNewFile does where a file cannot go without a name.
int CreateNamedFile(QByteArray& pattern);
