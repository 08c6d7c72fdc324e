#include "apps/DumpCommand.h"
#include "apps/RunCommand.h"

#include "platform/printers/PdfFileBackend.h"
#include "platform/printers/Printers.h"

#include "RunFolderFixture.h"
#include "tests/support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Runs of the form to the places an output can name.
class RunOutputTargetsTest : public RunFolderTest {
protected:
    void SetUp() override
    {
        RunFolderTest::SetUp();
        UsePdfPrinterOnly();
    }

    // Runs the form to (file, pdf or rtf) into output; answers the exit code, and what
    // went to standard error in err and to standard output in said.
    int Run(const char* to, const QString& output, QString* err = nullptr, QString* said = nullptr) const
    {
        QString saidText, errors;
        QTextStream o(&saidText), e(&errors);
        const int code = RunCommand(
            {Form, QStringLiteral("--to=") + QLatin1String(to), QStringLiteral("--output=") + output}, o, e, false);
        o.flush();
        e.flush();
        if (err)
            *err = errors;
        if (said)
            *said = saidText;
        return code;
    }
};

// What dump says of the pages the page file name holds, from their count on: the
// header before it holds the output's name.
QString DumpOf(const QString& name)
{
    QString out, err;
    QTextStream o(&out), e(&err);
    DumpCommand({name}, o, e);
    o.flush();
    return out.mid(out.indexOf(QStringLiteral("\npages "))) + err;
}

// Reads all that comes through handle until it is closed, in a thread of its own.
class TPipeReader {
public:
    explicit TPipeReader(std::function<int()> open)
        : FThread([this, open] {
              const int handle = open();
              char buffer[65536];
              for (ssize_t n; handle >= 0 && (n = ::read(handle, buffer, sizeof buffer)) > 0;)
                  FBytes.append(buffer, int(n));
              if (handle >= 0)
                  ::close(handle);
          })
    {
    }
    // Everything that came, once the writing end is closed.
    QByteArray Bytes()
    {
        FThread.join();
        return FBytes;
    }

private:
    QByteArray FBytes;
    std::thread FThread;
};

} // namespace

// A page file to a pipe or a FIFO, which cannot seek, arrives whole, as it reads from a
// file: the writer writes it where it can seek and copies it when whole.
TEST_F(RunOutputTargetsTest, APageFileGoesWholeToAPipeOrAFifo)
{
    InstallStandard();
    ASSERT_EQ(Run("file", QStringLiteral("reference.kem")), 0);
    const QString reference = DumpOf(QStringLiteral("reference.kem"));
    ASSERT_TRUE(reference.startsWith(QStringLiteral("\npages 3\n"))) << reference.toStdString();

    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    TPipeReader pipe([&] { return ends[0]; });
    QString err;
    EXPECT_EQ(Run("file", QStringLiteral("/dev/fd/%1").arg(ends[1]), &err), 0) << err.toStdString();
    ::close(ends[1]);
    ASSERT_TRUE(WriteFileBytes(Dir.filePath(QStringLiteral("piped.kem")), pipe.Bytes()));
    EXPECT_EQ(DumpOf(QStringLiteral("piped.kem")).toStdString(), reference.toStdString());

    const QString fifo = Dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    TPipeReader reader([&] { return ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_CLOEXEC); });
    EXPECT_EQ(Run("file", QStringLiteral("fifo"), &err), 0) << err.toStdString();
    ASSERT_TRUE(WriteFileBytes(Dir.filePath(QStringLiteral("fifo.kem")), reader.Bytes()));
    EXPECT_EQ(DumpOf(QStringLiteral("fifo.kem")).toStdString(), reference.toStdString());
}

// Every output named by an open descriptor is written through it, into the file it is
// open on; nothing else is made.
TEST_F(RunOutputTargetsTest, EveryOutputGoesThroughTheDescriptorItNames)
{
    for (const char* to : {"file", "pdf", "rtf"}) {
        SCOPED_TRACE(to);
        ASSERT_EQ(Run(to, QStringLiteral("reference")), 0);
        const QByteArray reference = ReadBytes(Dir.filePath(QStringLiteral("reference")));
        const QString sink = Dir.filePath(QStringLiteral("sink"));
        const int handle = ::open(QFile::encodeName(sink).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(handle, 0);
        QString err;
        EXPECT_EQ(Run(to, QStringLiteral("/proc/self/fd/%1").arg(handle), &err), 0) << err.toStdString();
        ::close(handle);
        const QByteArray written = ReadBytes(sink);
        EXPECT_EQ(written.left(8), reference.left(8));
        EXPECT_GT(written.size(), reference.size() / 2);
        EXPECT_EQ(Files(),
            (QStringList{Form, QStringLiteral("reference"), QStringLiteral("sample.db"), QStringLiteral("sink")}));
    }
}

// A replaced output keeps its mode, a private one too; a new one gets what the umask
// leaves.
TEST_F(RunOutputTargetsTest, EveryOutputKeepsTheModeOfTheFileItReplaces)
{
    const mode_t mask = ::umask(022);
    for (const char* to : {"file", "pdf", "rtf"}) {
        SCOPED_TRACE(to);
        const QString output = Dir.filePath(QStringLiteral("out"));
        QFile::remove(output);
        ASSERT_EQ(Run(to, QStringLiteral("out")), 0);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(output).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0644u);
        ASSERT_EQ(::chmod(QFile::encodeName(output).constData(), 0600), 0);
        ASSERT_EQ(Run(to, QStringLiteral("out")), 0);
        ASSERT_EQ(::stat(QFile::encodeName(output).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    ::umask(mask);
}

// With the output on standard output, what the run made is said on standard error, so
// that the output is the PDF alone.
TEST_F(RunOutputTargetsTest, AnOutputToStandardOutputIsNotMixedWithWhatTheRunSays)
{
    const QString sink = Dir.filePath(QStringLiteral("stdout.pdf"));
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    const int handle = ::open(QFile::encodeName(sink).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(handle, 0);
    ASSERT_EQ(::dup2(handle, STDOUT_FILENO), STDOUT_FILENO);
    QString err, said;
    const int code = Run("pdf", QStringLiteral("/proc/self/fd/1"), &err, &said);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    ::close(handle);
    EXPECT_EQ(code, 0) << err.toStdString();
    EXPECT_EQ(said, QString());
    EXPECT_TRUE(err.endsWith(QStringLiteral(" to /proc/self/fd/1\n"))) << err.toStdString();
    const QByteArray pdf = ReadBytes(sink);
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
}
