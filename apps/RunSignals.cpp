// SIGINT and SIGTERM while a report runs.
#include "apps/RunSignals.h"

#include "platform/rtl/Exceptions.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 2> Signals = {SIGINT, SIGTERM};

volatile std::sig_atomic_t CaughtSignal = 0;
// The pipe that wakes the event loop: the handler writes, the notifier reads.
int WakeRead = -1;
int WakeWrite = -1;
std::array<struct sigaction, Signals.size()> Saved{};

extern "C" void NoteSignal(int signal)
{
    const int saved = errno;
    if (CaughtSignal == 0)
        CaughtSignal = signal;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(WakeWrite, &byte, 1);
    errno = saved;
}

} // namespace

TRunSignals::TRunSignals(std::function<void()> onSignal) : FOnSignal(std::move(onSignal))
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        throw Exception(
            QStringLiteral("Cannot watch for signals: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    WakeRead = ends[0];
    WakeWrite = ends[1];
    CaughtSignal = 0;
    FNotifier = std::make_unique<QSocketNotifier>(WakeRead, QSocketNotifier::Read);
    QObject::connect(FNotifier.get(), &QSocketNotifier::activated, [this] { Notified(); });
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < Signals.size(); ++i)
        ::sigaction(Signals[i], &action, &Saved[i]);
}

TRunSignals::~TRunSignals()
{
    for (std::size_t i = 0; i < Signals.size(); ++i)
        ::sigaction(Signals[i], &Saved[i], nullptr);
    FNotifier.reset();
    ::close(WakeRead);
    ::close(WakeWrite);
    WakeRead = WakeWrite = -1;
}

int TRunSignals::Caught() const { return CaughtSignal; }

const char* TRunSignals::Name(int number) { return number == SIGINT ? "SIGINT" : "SIGTERM"; }

void TRunSignals::Notified()
{
    char bytes[16];
    while (::read(WakeRead, bytes, sizeof bytes) > 0) {}
    if (FOnSignal)
        FOnSignal();
}
