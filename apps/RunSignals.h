// SIGINT and SIGTERM while a report runs.
#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

// SIGINT and SIGTERM while a report runs: the handler only notes the signal, and the run
// acts on it where that is safe. OnSignal is called from the event loop as soon as it
// runs (a modal viewer closes there); Caught tells the generation, which may not run the
// event loop for a while, to stop at its next page. The earlier handlers come back when
// the object goes. One at a time.
class TRunSignals {
public:
    explicit TRunSignals(std::function<void()> onSignal);
    ~TRunSignals();
    TRunSignals(const TRunSignals&) = delete;
    TRunSignals& operator=(const TRunSignals&) = delete;

    // The first signal that came, or 0.
    int Caught() const;
    // "SIGINT" or "SIGTERM".
    static const char* Name(int number);

private:
    void Notified();

    std::function<void()> FOnSignal;
    std::unique_ptr<QSocketNotifier> FNotifier;
};
