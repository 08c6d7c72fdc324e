// SIGINT, SIGTERM and SIGHUP while a report runs.
#pragma once

#include "platform/rtl/ReplacementGate.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QSocketNotifier;
class QTextStream;

// SIGINT, SIGTERM and SIGHUP while a report runs (one the process ignored when the run
// started, as under nohup, stays ignored): the handler only notes the signal, and the run
// acts on it where that is safe. OnSignal is called from the event loop as soon as it
// runs (a modal viewer closes there); Caught tells the generation, which may not run the
// event loop for a while, to stop at its next page. A call blocked in the kernel (a FIFO
// without a reader) returns EINTR, since the handler does not restart it. A run that is
// still not over StopGrace after the signal (blocked in a library call that waits on,
// such as a database server that does not answer) is ended by a watchdog with the same
// message and exit code; its temporary files have no name on disk and the earlier output
// is replaced only at the end, so ending there loses nothing. The output goes in place
// through the replacement gate, which decides between a stop and the output: a stop that
// came first keeps the earlier file, and one that comes after the output is in place does
// not count. The earlier handlers come back when the object goes. One at a time.
class TRunSignals {
public:
    static constexpr int StopGraceMs = 500;

    // file is the form file the stop message names.
    TRunSignals(const QString& file, std::function<void()> onSignal);
    ~TRunSignals();
    TRunSignals(const TRunSignals&) = delete;
    TRunSignals& operator=(const TRunSignals&) = delete;

    // The first signal that came before the output went in place, or 0.
    int Caught() const;
    // "SIGINT", "SIGTERM" or "SIGHUP"; raises EInvalidArgument for any other signal.
    static const char* Name(int number);
    // Writes "FILE: stopped by SIGNAL" to err unless the watchdog has, and answers the exit
    // code of a stop (128 + the signal). Only after Caught.
    int ReportStop(QTextStream& err);

private:
    class TWatchdog;

    void Notified();

    std::function<void()> FOnSignal;
    std::unique_ptr<QSocketNotifier> FNotifier;
    std::unique_ptr<TWatchdog> FWatchdog;
    TReplacementGate FSavedGate = nullptr;
};
