// SIGINT, SIGTERM and SIGHUP while a report runs.
#include "apps/RunSignals.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ReplacementGate.h"
#include "platform/rtl/SystemReason.h"

#include <QSocketNotifier>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <semaphore.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> Signals = {SIGINT, SIGTERM, SIGHUP};
constexpr std::array<const char*, Signals.size()> SignalNames = {"SIGINT", "SIGTERM", "SIGHUP"};

// The first signal, 0 before one came, or InPlace once the output is in place: a signal
// that comes then does not count. Lock-free, for the handler.
constexpr int InPlace = -1;
std::atomic<int> CaughtSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);
// The pipe that wakes the event loop: the handler writes, the notifier reads.
int WakeRead = -1;
int WakeWrite = -1;
// Wakes the watchdog; sem_post is safe in a handler.
std::atomic<sem_t*> WakeWatchdog{nullptr};
static_assert(std::atomic<sem_t*>::is_always_lock_free);
// Whether each signal was watched (not ignored when the run started), and its handler then.
std::array<bool, Signals.size()> Watched{};
std::array<struct sigaction, Signals.size()> Saved{};

extern "C" void NoteSignal(int signal)
{
    const int saved = errno;
    int none = 0;
    if (CaughtSignal.compare_exchange_strong(none, signal)) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(WakeWrite, &byte, 1);
        if (sem_t* wake = WakeWatchdog.load())
            ::sem_post(wake);
    }
    errno = saved;
}

// The replacement gate while a run is watched: the output goes in place unless a stop came.
bool PutInPlace()
{
    int none = 0;
    return CaughtSignal.compare_exchange_strong(none, InPlace);
}

// Where signal stands in Signals; any other is no signal of a run, and asking is a fault
// of the caller.
std::size_t Index(int signal)
{
    const auto at = std::find(Signals.begin(), Signals.end(), signal);
    if (at == Signals.end())
        throw EInvalidArgument(QStringLiteral("Signal %1 is not one a run watches").arg(signal));
    return std::size_t(at - Signals.begin());
}

[[noreturn]] void CannotWatch()
{
    throw Exception(QStringLiteral("Cannot watch for signals: %1").arg(SystemReason(errno)));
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
        WakeWatchdog.store(&FWake);
    }

    ~TWatchdog()
    {
        WakeWatchdog.store(nullptr);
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

    // The message of a stop, written once: by the run or by the watchdog. Written outside
    // the lock, so that a blocked standard error never holds up the watchdog.
    void Report(QTextStream& err, int signal)
    {
        const QByteArray& message = FMessages[Index(signal)];
        {
            const std::lock_guard lock(FMutex);
            if (FReported)
                return;
            FReported = true;
        }
        err << message;
        err.flush();
    }

private:
    void Watch()
    {
        while (::sem_wait(&FWake) != 0 && errno == EINTR) {}
        std::unique_lock lock(FMutex);
        if (FChanged.wait_for(lock, std::chrono::milliseconds(StopGraceMs), [this] { return FOver; }))
            return;
        const int signal = CaughtSignal.load();
        if (!FReported) {
            // Only what standard error takes at once: a full pipe must not keep the end away.
            const QByteArray& message = FMessages[Index(signal)];
            pollfd out{STDERR_FILENO, POLLOUT, 0};
            if (::poll(&out, 1, 0) == 1 && (out.revents & POLLOUT) != 0) {
                [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, message.constData(), size_t(message.size()));
            }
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
    CaughtSignal.store(0);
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
    for (std::size_t i = 0; i < Signals.size(); ++i) {
        ::sigaction(Signals[i], nullptr, &Saved[i]);
        Watched[i] = Saved[i].sa_handler != SIG_IGN;
        if (Watched[i])
            ::sigaction(Signals[i], &action, nullptr);
    }
    FSavedGate = SetReplacementGate(PutInPlace);
}

TRunSignals::~TRunSignals()
{
    SetReplacementGate(FSavedGate);
    for (std::size_t i = 0; i < Signals.size(); ++i)
        if (Watched[i])
            ::sigaction(Signals[i], &Saved[i], nullptr);
    FWatchdog.reset();
    FNotifier.reset();
    ::close(WakeRead);
    ::close(WakeWrite);
    WakeRead = WakeWrite = -1;
}

int TRunSignals::Caught() const { return std::max(CaughtSignal.load(), 0); }

const char* TRunSignals::Name(int number) { return SignalNames[Index(number)]; }

int TRunSignals::ReportStop(QTextStream& err)
{
    const int signal = Caught();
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
