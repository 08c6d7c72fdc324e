// The body of an RTF document, private to the report engine.
#pragma once

#include "report/QorRtf.h"

#include <QByteArray>
#include <QString>

// The part of a document body that no longer fits the memory part: a file without a
// name in the target's folder, so that nothing of it outlives the process however it
// ends, and the body is copied on the target's own file system.
struct TQorRtfFile::TBodyFile {
    // Raises EFCreateError naming target.
    explicit TBodyFile(const QString& target);
    ~TBodyFile();
    TBodyFile(const TBodyFile&) = delete;
    TBodyFile& operator=(const TBodyFile&) = delete;

    // Appends bytes; raises EWriteError naming the target.
    void Write(const QByteArray& bytes);
    // What was written, in pieces of at most a fixed size, to copy.
    void CopyTo(TStream& stream) const;
    QByteArray ReadAll() const;

    const QString Target;
    int Handle = -1;
    qint64 Size = 0;
};
