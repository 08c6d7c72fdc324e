// File-name parts, with '/' separating directories.
#pragma once

#include <QString>

// File-name parts, with '/' separating directories.
// "dir/name.ext" -> "dir/name" + extension (extension includes its '.').
QString ChangeFileExt(const QString& fileName, const QString& extension);
// The part after the last '/'.
QString ExtractFileName(const QString& fileName);
// From the last '.' of the name part, including it; empty without one.
QString ExtractFileExt(const QString& fileName);
// Up to and including the last '/'.
QString ExtractFilePath(const QString& fileName);
// Up to the last '/', which is kept only when it is the root.
QString ExtractFileDir(const QString& fileName);

// True for an existing file (or a link to one); false for directories.
bool FileExists(const QString& fileName);
// Removes a file; answers whether it was removed.
bool DeleteFile(const QString& fileName);
