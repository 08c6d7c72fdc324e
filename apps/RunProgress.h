// The progress of a run on a terminal.
#pragma once

#include "report/QorRep.h"

#include <QString>

class QTextStream;

// The progress of a run on a terminal: one line, "page 12 (40%)", rewritten in place
// at every status update and cleared at the end. Without a terminal it writes nothing.
class TRunProgress {
public:
    // terminal: the stream on a terminal, or null.
    explicit TRunProgress(QTextStream* terminal) : FTerminal(terminal) {}
    ~TRunProgress() { Clear(); }
    TRunProgress(const TRunProgress&) = delete;
    TRunProgress& operator=(const TRunProgress&) = delete;

    void Update(const TQorPage* page, TQorStatus status);
    // Removes the line, so that what follows starts on a clean one.
    void Clear();

    // The line for the page's state.
    static QString Text(const TQorPage* page, TQorStatus status);

private:
    QTextStream* FTerminal;
    QString FShown;
};
