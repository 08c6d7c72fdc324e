// The body of an RTF document, private to the report engine.
#pragma once

#include "report/QorRtf.h"

#include <QByteArray>
#include <QString>

// The part of a document body that no longer fits the memory part: a temporary file
// beside the target, so that the final rename stays on one file system. Removed with
// the writer, whether the document was finished or not.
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
    QByteArray Path;
    int Handle = -1;
    qint64 Size = 0;
};
