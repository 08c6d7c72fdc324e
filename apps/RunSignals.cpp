// SIGINT and SIGTERM while a report runs.
#include "apps/RunSignals.h"

#include "platform/rtl/Exceptions.h"

#include <QSocketNotifier>
#include <QTextStream>

#include <array>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <semaphore.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr std::array<int, 2> Signals = {SIGINT, SIGTERM};

volatile std::sig_atomic_t CaughtSignal = 0;
// The pipe that wakes the event loop: the handler writes, the notifier reads.
int WakeRead = -1;
int WakeWrite = -1;
// Wakes the watchdog; sem_post is safe in a handler.
sem_t* WakeWatchdog = nullptr;
std::array<struct sigaction, Signals.size()> Saved{};

extern "C" void NoteSignal(int signal)
{
    const int saved = errno;
    if (CaughtSignal == 0)
        CaughtSignal = signal;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(WakeWrite, &byte, 1);
    if (WakeWatchdog)
        ::sem_post(WakeWatchdog);
    errno = saved;
}

[[noreturn]] void CannotWatch()
{
    throw Exception(QStringLiteral("Cannot watch for signals: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
}

QString StopText(const QString& file, int signal)
{
    return QStringLiteral("%1: stopped by %2\n").arg(file, QLatin1String(TRunSignals::Name(signal)));
}

} // namespace

// Ends the process StopGraceMs after the first signal unless the run is over by then.
// Its thread blocks the signals, so that they interrupt the run's own calls.
class TRunSignals::TWatchdog {
public:
    explicit TWatchdog(const QString& file)
    {
        for (std::size_t i = 0; i < Signals.size(); ++i)
            FMessages[i] = StopText(file, Signals[i]).toUtf8();
        if (::sem_init(&FWake, 0, 0) != 0)
            CannotWatch();
        sigset_t blocked;
        sigset_t saved;
        sigemptyset(&blocked);
        for (int signal : Signals)
            sigaddset(&blocked, signal);
        ::pthread_sigmask(SIG_BLOCK, &blocked, &saved);
        try {
            FThread = std::thread([this] { Watch(); });
        } catch (...) {
            ::pthread_sigmask(SIG_SETMASK, &saved, nullptr);
            ::sem_destroy(&FWake);
            throw;
        }
        ::pthread_sigmask(SIG_SETMASK, &saved, nullptr);
        WakeWatchdog = &FWake;
    }

    ~TWatchdog()
    {
        WakeWatchdog = nullptr;
        {
            const std::lock_guard lock(FMutex);
            FOver = true;
        }
        FChanged.notify_all();
        ::sem_post(&FWake);
        FThread.join();
        ::sem_destroy(&FWake);
    }

    TWatchdog(const TWatchdog&) = delete;
    TWatchdog& operator=(const TWatchdog&) = delete;

    // The message of a stop, written once: by the run or by the watchdog.
    void Report(QTextStream& err, int signal)
    {
        const std::lock_guard lock(FMutex);
        if (FReported)
            return;
        FReported = true;
        err << FMessages[Index(signal)];
        err.flush();
    }

private:
    static std::size_t Index(int signal) { return signal == Signals[0] ? 0 : 1; }

    void Watch()
    {
        while (::sem_wait(&FWake) != 0 && errno == EINTR) {}
        std::unique_lock lock(FMutex);
        if (FChanged.wait_for(lock, std::chrono::milliseconds(StopGraceMs), [this] { return FOver; }))
            return;
        const int signal = CaughtSignal;
        if (!FReported) {
            const QByteArray& message = FMessages[Index(signal)];
            [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, message.constData(), size_t(message.size()));
        }
        ::_exit(128 + signal);
    }

    std::array<QByteArray, Signals.size()> FMessages;
    sem_t FWake{};
    std::mutex FMutex;
    std::condition_variable FChanged;
    bool FOver = false;
    bool FReported = false;
    std::thread FThread;
};

TRunSignals::TRunSignals(const QString& file, std::function<void()> onSignal) : FOnSignal(std::move(onSignal))
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        CannotWatch();
    WakeRead = ends[0];
    WakeWrite = ends[1];
    CaughtSignal = 0;
    try {
        FWatchdog = std::make_unique<TWatchdog>(file);
    } catch (...) {
        ::close(WakeRead);
        ::close(WakeWrite);
        WakeRead = WakeWrite = -1;
        throw;
    }
    FNotifier = std::make_unique<QSocketNotifier>(WakeRead, QSocketNotifier::Read);
    QObject::connect(FNotifier.get(), &QSocketNotifier::activated, [this] { Notified(); });
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a call blocked in the kernel returns EINTR, and the run stops there.
    action.sa_flags = 0;
    for (std::size_t i = 0; i < Signals.size(); ++i)
        ::sigaction(Signals[i], &action, &Saved[i]);
}

TRunSignals::~TRunSignals()
{
    for (std::size_t i = 0; i < Signals.size(); ++i)
        ::sigaction(Signals[i], &Saved[i], nullptr);
    FWatchdog.reset();
    FNotifier.reset();
    ::close(WakeRead);
    ::close(WakeWrite);
    WakeRead = WakeWrite = -1;
}

int TRunSignals::Caught() const { return CaughtSignal; }

const char* TRunSignals::Name(int number) { return number == SIGINT ? "SIGINT" : "SIGTERM"; }

int TRunSignals::ReportStop(QTextStream& err)
{
    const int signal = CaughtSignal;
    FWatchdog->Report(err, signal);
    return 128 + signal;
}

void TRunSignals::Notified()
{
    char bytes[16];
    while (::read(WakeRead, bytes, sizeof bytes) > 0) {}
    if (FOnSignal)
        FOnSignal();
}
