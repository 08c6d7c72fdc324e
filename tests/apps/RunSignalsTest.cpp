#include "apps/RunSignals.h"

#include "platform/data/Database.h"
#include "platform/rtl/ReplacementGate.h"
#include "tests/support/FileBytes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The file that the main thread of process pid is blocked opening, as the system call it
// waits in shows ("NUMBER ARGUMENTS... STACK PC", openat's second argument the name);
// empty while it is anywhere else.
QByteArray BlockedOpen(qint64 pid)
{
    QFile call(QStringLiteral("/proc/%1/syscall").arg(pid));
    if (!call.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> fields = call.readAll().split(' ');
    if (fields.size() < 3 || fields[0].toLong() != SYS_openat)
        return {};
    bool ok = false;
    const qulonglong name = fields[2].toULongLong(&ok, 0);
    const int memory = ::open(QStringLiteral("/proc/%1/mem").arg(pid).toLatin1().constData(), O_RDONLY | O_CLOEXEC);
    if (!ok || memory < 0)
        return {};
    char bytes[PATH_MAX];
    const ssize_t n = ::pread(memory, bytes, sizeof bytes, off_t(name));
    ::close(memory);
    return n > 0 ? QByteArray(bytes, int(::strnlen(bytes, size_t(n)))) : QByteArray();
}

// A run of customers.dfm over 300 000 more customers than the sample's, into a page file:
// long enough to be stopped on its way, and large enough to move its pages out of memory
// into a temporary file. The program runs with a temporary folder of its own.
class RunSignalsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("tmp")));
        ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("runtime")));
        QFile::setPermissions(Path("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_TRUE(QFile::copy(QStringLiteral(KEM_TEST_DATA_DIR "/customers.dfm"), Path("customers.dfm")));
        ASSERT_NO_FATAL_FAILURE(CopySample("sample.db", 400000));
    }

    QString Path(const char* name) const { return Dir.filePath(QLatin1String(name)); }

    // Copies the sample database to name with the customers 100 000 to last added.
    void CopySample(const char* name, int last) const
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(KEM_SAMPLE_DB), Path(name)));
        QFile::setPermissions(Path(name), QFile::ReadOwner | QFile::WriteOwner);
        TDatabase db(nullptr);
        db.SetDatabaseName(Path(name));
        db.Open();
        db.Execute(QStringLiteral("INSERT INTO customers (CustNo, Company) WITH RECURSIVE n(i) AS "
                                  "(SELECT 100000 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                  "SELECT i, 'Company ' || i FROM n"),
            {last});
        db.Close();
    }

    // Starts `run form` with arguments in the folder, with its own temporary folder.
    void Start(const QString& form, const QStringList& arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), Path("tmp"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Path("runtime"));
        Program.setProcessEnvironment(environment);
        Program.setWorkingDirectory(Dir.path());
        Program.start(QStringLiteral(KEM_KEMREPORT), QStringList{QStringLiteral("run"), form} + arguments);
        ASSERT_TRUE(Program.waitForStarted(60000));
    }

    // Waits until the run's main thread is blocked opening the file named.
    void WaitUntilOpening(const char* name)
    {
        const QByteArray file = QFile::encodeName(QFileInfo(Path(name)).absoluteFilePath());
        for (int tries = 0; tries < 1200; ++tries) {
            if (BlockedOpen(Program.processId()) == file)
                return;
            ASSERT_EQ(Program.state(), QProcess::Running) << Program.readAllStandardError().toStdString();
            QThread::msleep(50);
        }
        FAIL() << "the run never waited in opening " << file.constData();
    }

    // SIGTERM ends the run of form as a stop: its exit code, its message last. StopSaidMs
    // is then how long after the signal the message came.
    void ExpectStoppedBySigterm(const QString& form)
    {
        QElapsedTimer sent;
        sent.start();
        ASSERT_EQ(::kill(pid_t(Program.processId()), SIGTERM), 0);
        Program.setReadChannel(QProcess::StandardError);
        QByteArray err;
        while (!err.endsWith('\n') && Program.waitForReadyRead(60000))
            err += Program.readAll();
        StopSaidMs = sent.elapsed();
        ASSERT_TRUE(Program.waitForFinished(60000)) << "the run goes on after SIGTERM";
        err += Program.readAll();
        EXPECT_EQ(Program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(Program.exitCode(), 143);
        EXPECT_EQ(
            QString::fromLocal8Bit(err).toStdString(), (form + QStringLiteral(": stopped by SIGTERM\n")).toStdString());
    }

    // Starts the run with arguments and waits until it holds open a file that isSpill
    // takes for its temporary file.
    void StartAndWaitFor(const QStringList& arguments, const std::function<bool(const QString&)>& isSpill)
    {
        Start(QStringLiteral("customers.dfm"), arguments);
        const QString fds = QStringLiteral("/proc/%1/fd").arg(Program.processId());
        for (int tries = 0; tries < 1200; ++tries) {
            for (const QFileInfo& fd : QDir(fds).entryInfoList(QDir::System | QDir::Files))
                if (isSpill(fd.symLinkTarget()))
                    return;
            ASSERT_EQ(Program.state(), QProcess::Running) << Program.readAllStandardError().toStdString();
            QThread::msleep(50);
        }
        FAIL() << "the run made no temporary file";
    }

    // Starts the run into a page file and waits until it holds its temporary file open.
    void StartAndWaitForTheSpill()
    {
        const QString spill = Path("tmp") + QStringLiteral("/Kem");
        StartAndWaitFor({QStringLiteral("--to=file"), QStringLiteral("--output=out.kem")},
            [&](const QString& file) { return file.startsWith(spill); });
    }

    QTemporaryDir Dir;
    QProcess Program;
    qint64 StopSaidMs = -1;
};

// A PostgreSQL server that falls silent: it takes one connection on a port of its own
// and answers nothing, or first lets the client log in and then answers nothing more.
class TSilentServer {
public:
    TSilentServer()
    {
        FListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (FListen < 0 || ::bind(FListen, reinterpret_cast<sockaddr*>(&address), size) != 0
            || ::listen(FListen, 1) != 0 || ::getsockname(FListen, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            ADD_FAILURE() << "no server socket: " << std::strerror(errno);
        FPort = ntohs(address.sin_port);
    }
    ~TSilentServer()
    {
        if (FClient >= 0)
            ::close(FClient);
        if (FListen >= 0)
            ::close(FListen);
    }
    TSilentServer(const TSilentServer&) = delete;
    TSilentServer& operator=(const TSilentServer&) = delete;

    int Port() const { return FPort; }

    // Takes the connection and reads the client's first packet; with logIn, refuses
    // encryption, logs the client in and reads the start of its first query. True when
    // the client is then waiting for an answer.
    bool Serve(bool logIn)
    {
        if (!Wait(FListen))
            return false;
        FClient = ::accept4(FListen, nullptr, nullptr, SOCK_CLOEXEC);
        if (FClient < 0)
            return false;
        for (;;) {
            QByteArray head = Read(8);
            if (head.size() < 8)
                return false;
            if (!logIn)
                return true;
            const quint32 length = At32(head, 0);
            const quint32 code = At32(head, 4);
            if (code == SslRequest || code == GssRequest) {
                if (!Send("N"))
                    return false;
                continue;
            }
            if (Read(qsizetype(length) - 8).size() != qsizetype(length) - 8)
                return false;
            break;
        }
        const QByteArray answer = Message('R', Be32(0)) + Parameter("server_version", "15.0")
            + Parameter("client_encoding", "UTF8") + Parameter("integer_datetimes", "on")
            + Parameter("standard_conforming_strings", "on") + Message('K', Be32(4242) + Be32(1)) + Message('Z', "I");
        return Send(answer) && Read(1).size() == 1;
    }

private:
    static constexpr quint32 SslRequest = 80877103;
    static constexpr quint32 GssRequest = 80877104;

    static quint32 At32(const QByteArray& bytes, qsizetype at)
    {
        quint32 value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 8 | quint8(bytes[at + i]);
        return value;
    }
    static QByteArray Be32(quint32 value)
    {
        QByteArray bytes(4, '\0');
        for (int i = 0; i < 4; ++i)
            bytes[i] = char(value >> (24 - 8 * i));
        return bytes;
    }
    static QByteArray Message(char type, const QByteArray& body)
    {
        return QByteArray(1, type) + Be32(quint32(body.size() + 4)) + body;
    }
    static QByteArray Parameter(const char* name, const char* value)
    {
        return Message('S', QByteArray(name) + '\0' + QByteArray(value) + '\0');
    }

    static bool Wait(int socket)
    {
        pollfd p{socket, POLLIN, 0};
        return ::poll(&p, 1, 60000) == 1;
    }
    QByteArray Read(qsizetype count)
    {
        QByteArray bytes;
        while (bytes.size() < count && Wait(FClient)) {
            char buffer[4096];
            const ssize_t n = ::recv(FClient, buffer, size_t(std::min<qsizetype>(count - bytes.size(), 4096)), 0);
            if (n <= 0)
                break;
            bytes.append(buffer, qsizetype(n));
        }
        return bytes;
    }
    bool Send(const QByteArray& bytes) const
    {
        return ::send(FClient, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == ssize_t(bytes.size());
    }

    int FListen = -1;
    int FClient = -1;
    int FPort = 0;
};

} // namespace

// A run whose output is a FIFO without a reader waits in opening it; SIGTERM interrupts
// the open, and the run ends as a stop by itself, before the watchdog would: it leaves the
// FIFO as it was and no file beside it.
TEST_F(RunSignalsTest, AStopEndsARunWaitingForAReaderOfItsOutput)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(KEM_SAMPLE_DB), Path("small.db")));
    for (const char* target : {"file", "pdf", "rtf"}) {
        SCOPED_TRACE(target);
        ASSERT_EQ(::mkfifo(QFile::encodeName(Path("out.fifo")).constData(), 0600), 0);
        Start(QStringLiteral("customers.dfm"),
            {QStringLiteral("--to=") + QLatin1String(target), QStringLiteral("--output=out.fifo"),
                QStringLiteral("--database=small.db")});
        WaitUntilOpening("out.fifo");
        ExpectStoppedBySigterm(QStringLiteral("customers.dfm"));
        EXPECT_LT(StopSaidMs, TRunSignals::StopGraceMs) << "the open went on until the watchdog ended the run";
        struct stat fifo {};
        ASSERT_EQ(::lstat(QFile::encodeName(Path("out.fifo")).constData(), &fifo), 0);
        EXPECT_TRUE(S_ISFIFO(fifo.st_mode));
        EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name),
            (QStringList{"customers.dfm", "out.fifo", "sample.db", "small.db"}));
        EXPECT_EQ(QDir(Path("tmp")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        ASSERT_TRUE(QFile::remove(Path("out.fifo")));
    }
}

// A run whose output is a FIFO with a reader that takes nothing waits in writing it, a
// call that goes on after a signal: the watchdog ends the run as a stop once the grace is
// over, and leaves the FIFO as it was and no file beside it.
TEST_F(RunSignalsTest, TheWatchdogEndsARunWhoseReaderTakesNothing)
{
    ASSERT_NO_FATAL_FAILURE(CopySample("medium.db", 101000));
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("out.fifo")).constData(), 0600), 0);
    const int reader = ::open(QFile::encodeName(Path("out.fifo")).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const auto closeReader = qScopeGuard([reader] { ::close(reader); });
    // A page at most: far less than the page file of a thousand customers.
    ASSERT_GT(::fcntl(reader, F_SETPIPE_SZ, 4096), 0);
    Start(QStringLiteral("customers.dfm"),
        {QStringLiteral("--to=file"), QStringLiteral("--output=out.fifo"), QStringLiteral("--database=medium.db")});
    // The page file goes to a pipe whole, once made: from its first byte on, the run
    // waits for the reader.
    int queued = 0;
    for (int tries = 0; tries < 1200; ++tries) {
        ASSERT_EQ(::ioctl(reader, FIONREAD, &queued), 0);
        if (queued > 0)
            break;
        ASSERT_EQ(Program.state(), QProcess::Running) << Program.readAllStandardError().toStdString();
        QThread::msleep(50);
    }
    ASSERT_GT(queued, 0) << "the run wrote nothing";
    ExpectStoppedBySigterm(QStringLiteral("customers.dfm"));
    EXPECT_GE(StopSaidMs, TRunSignals::StopGraceMs) << "the write ended before the watchdog did";
    struct stat fifo {};
    ASSERT_EQ(::lstat(QFile::encodeName(Path("out.fifo")).constData(), &fifo), 0);
    EXPECT_TRUE(S_ISFIFO(fifo.st_mode));
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name),
        (QStringList{"customers.dfm", "medium.db", "out.fifo", "sample.db"}));
    EXPECT_EQ(QDir(Path("tmp")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// A database server that stops answering, while the run connects or after it has
// logged in, keeps the run waiting; SIGTERM still ends it as a stop, and the earlier
// page file stays whole.
TEST_F(RunSignalsTest, AStopEndsARunWhoseDatabaseServerFallsSilent)
{
    const QByteArray sqlite = "    DatabaseName = 'sample.db'\n";
    const QByteArray customers = ReadBytes(Path("customers.dfm"));
    ASSERT_TRUE(customers.contains(sqlite));
    ASSERT_TRUE(WriteFileBytes(Path("out.kem"), "the earlier run's pages"));
    for (bool logIn : {false, true}) {
        SCOPED_TRACE(logIn ? "after logging in" : "while connecting");
        TSilentServer server;
        QByteArray form = customers;
        form.replace(sqlite,
            "    DriverName = 'PSQL'\n    DatabaseName = 'kem'\n    HostName = '127.0.0.1'\n    Port = "
                + QByteArray::number(server.Port()) + "\n    UserName = 'kem'\n");
        ASSERT_TRUE(WriteFileBytes(Path("silent.dfm"), form));
        Start(QStringLiteral("silent.dfm"), {QStringLiteral("--to=file"), QStringLiteral("--output=out.kem")});
        ASSERT_TRUE(server.Serve(logIn)) << Program.readAllStandardError().toStdString();
        ExpectStoppedBySigterm(QStringLiteral("silent.dfm"));
        EXPECT_EQ(ReadBytes(Path("out.kem")), "the earlier run's pages");
    }
}

// A stop keeps the page file of an earlier run whole, and no temporary file survives it:
// SIGINT, SIGTERM and SIGHUP end the run through its abort path, and not even SIGKILL leaves the
// temporary file behind.
TEST_F(RunSignalsTest, AStoppedRunLeavesTheEarlierFileAndNoTemporaryFile)
{
    struct Case {
        int Signal;
        QProcess::ExitStatus Status;
        int Code;
        const char* Err;
    } cases[] = {
        {SIGINT, QProcess::NormalExit, 130, "customers.dfm: stopped by SIGINT\n"},
        {SIGTERM, QProcess::NormalExit, 143, "customers.dfm: stopped by SIGTERM\n"},
        {SIGHUP, QProcess::NormalExit, 129, "customers.dfm: stopped by SIGHUP\n"},
        {SIGKILL, QProcess::CrashExit, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Signal);
        ASSERT_TRUE(WriteFileBytes(Path("out.kem"), "the earlier run's pages"));
        StartAndWaitForTheSpill();
        ASSERT_EQ(::kill(pid_t(Program.processId()), c.Signal), 0);
        ASSERT_TRUE(Program.waitForFinished(120000));
        EXPECT_EQ(Program.exitStatus(), c.Status);
        if (c.Status == QProcess::NormalExit) {
            EXPECT_EQ(Program.exitCode(), c.Code);
        }
        EXPECT_EQ(QString::fromLocal8Bit(Program.readAllStandardError()).toStdString(), c.Err);
        EXPECT_EQ(ReadBytes(Path("out.kem")), "the earlier run's pages");
        EXPECT_EQ(QDir(Path("tmp")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files, QDir::Name),
            (QStringList{"customers.dfm", "out.kem", "sample.db"}));
    }
}

// An RTF run keeps the part of its body that left memory in a file beside the target:
// a stop, even SIGKILL, leaves neither it nor a half-written document behind, and the
// earlier document stays whole.
TEST_F(RunSignalsTest, AKilledRtfRunLeavesNoFileBesideTheTarget)
{
    ASSERT_TRUE(WriteFileBytes(Path("out.rtf"), "{\\rtf1 earlier}"));
    // Whether named or not, the body file shows in /proc as one in the target's folder.
    const QString folder = QFileInfo(Dir.path()).canonicalFilePath() + u'/';
    const QStringList inputs{folder + QStringLiteral("sample.db"), folder + QStringLiteral("customers.dfm")};
    StartAndWaitFor({QStringLiteral("--to=rtf"), QStringLiteral("--output=out.rtf")},
        [&](const QString& file) { return file.startsWith(folder) && !inputs.contains(file); });
    ASSERT_EQ(::kill(pid_t(Program.processId()), SIGKILL), 0);
    ASSERT_TRUE(Program.waitForFinished(120000));
    EXPECT_EQ(Program.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(ReadBytes(Path("out.rtf")), "{\\rtf1 earlier}");
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
        (QStringList{"customers.dfm", "out.rtf", "sample.db"}));
    EXPECT_EQ(QDir(Path("tmp")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// A standard error that takes nothing more (a full pipe nobody reads) holds up the stop
// message, but not the end: the watchdog ends the run as a stop all the same.
TEST_F(RunSignalsTest, AStopEndsTheRunThoughStandardErrorIsFull)
{
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);
    const auto closeEnds = qScopeGuard([&] {
        ::close(ends[0]);
        ::close(ends[1]);
    });
    const QByteArray filler(4096, 'x');
    while (::write(ends[1], filler.constData(), size_t(filler.size())) > 0) {}
    ASSERT_EQ(errno, EAGAIN);
    ASSERT_EQ(::fcntl(ends[1], F_SETFL, 0), 0) << "the run's writes block";
    const int full = ends[1];
    Program.setChildProcessModifier([full] { ::dup2(full, STDERR_FILENO); });
    StartAndWaitForTheSpill();
    ASSERT_EQ(::kill(pid_t(Program.processId()), SIGTERM), 0);
    ASSERT_TRUE(Program.waitForFinished(20000)) << "the run waits on its standard error";
    EXPECT_EQ(Program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Program.exitCode(), 143);
}

// The replacement gate decides between a stop and the output: a signal that comes once
// the output may go in place does not count, and one that came before holds it back.
TEST(RunSignalsGate, AStopComesBeforeTheOutputIsInPlaceOrNotAtAll)
{
    {
        TRunSignals watch(QStringLiteral("a.dfm"), nullptr);
        EXPECT_TRUE(PassReplacementGate());
        ASSERT_EQ(std::raise(SIGTERM), 0);
        EXPECT_EQ(watch.Caught(), 0) << "the output won";
    }
    {
        TRunSignals watch(QStringLiteral("a.dfm"), nullptr);
        ASSERT_EQ(std::raise(SIGINT), 0);
        EXPECT_FALSE(PassReplacementGate());
        EXPECT_EQ(watch.Caught(), SIGINT);
        QString err;
        QTextStream stream(&err);
        EXPECT_EQ(watch.ReportStop(stream), 130);
        EXPECT_EQ(err, QStringLiteral("a.dfm: stopped by SIGINT\n"));
    }
    EXPECT_TRUE(PassReplacementGate()) << "no gate once the run is over";
}
