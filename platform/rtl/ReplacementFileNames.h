// What a replacement file is called while it has a name, and the clean-up of those a
// killed writer left.
#pragma once

#include <QByteArray>

// The folder of an absolute path.
QByteArray FolderOf(const QByteArray& path);

// Who writes: a digest of this boot of this machine and of the process's PID namespace,
// twelve hexadecimal digits; empty where /proc does not tell. Read each time, as a
// child may live in a namespace of its own.
QByteArray WriterIdentity();

// The beginning of the names of path's new files, "FOLDER/NAME.~WRITER.PID.", to which
// six letters or digits are added. NAME is cut where needed so that the whole name stays
// within NAME_MAX however long the output's name is. An unknown writer is named by
// random letters, which no clean-up takes for its own.
QByteArray TemporaryPrefix(const QByteArray& path);
// A name of path's new files with its six letters and digits, made at random.
QByteArray TemporaryName(const QByteArray& path);

// Removes the new files of path that a writer ended between naming and renaming them
// left: regular files of this user named with this writer's identity whose process no
// longer runs. A name of another machine, boot or PID namespace is never removed, as its
// process cannot be seen from here; with no identity nothing is.
void RemoveLeftovers(const QByteArray& path);
