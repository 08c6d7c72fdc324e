#include "platform/data/Database.h"
#include "tests/support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace {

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
        ASSERT_TRUE(QFile::copy(QStringLiteral(KEM_SAMPLE_DB), Path("sample.db")));
        QFile::setPermissions(Path("sample.db"), QFile::ReadOwner | QFile::WriteOwner);
        TDatabase db(nullptr);
        db.SetDatabaseName(Path("sample.db"));
        db.Open();
        db.Execute(QStringLiteral("INSERT INTO customers (CustNo, Company) WITH RECURSIVE n(i) AS "
                                  "(SELECT 100000 UNION ALL SELECT i + 1 FROM n WHERE i < 400000) "
                                  "SELECT i, 'Company ' || i FROM n"));
        db.Close();
    }

    QString Path(const char* name) const { return Dir.filePath(QLatin1String(name)); }

    // Starts the run with arguments and waits until it holds open a file that isSpill
    // takes for its temporary file.
    void StartAndWaitFor(const QStringList& arguments, const std::function<bool(const QString&)>& isSpill)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), Path("tmp"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Path("runtime"));
        Program.setProcessEnvironment(environment);
        Program.setWorkingDirectory(Dir.path());
        Program.start(QStringLiteral(KEM_KEMREPORT),
            QStringList{QStringLiteral("run"), QStringLiteral("customers.dfm")} + arguments);
        ASSERT_TRUE(Program.waitForStarted(60000));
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
};

} // namespace

// A stop keeps the page file of an earlier run whole, and no temporary file survives it:
// SIGINT and SIGTERM end the run through its abort path, and not even SIGKILL leaves the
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
        {SIGKILL, QProcess::CrashExit, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Signal);
        QFile earlier(Path("out.kem"));
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly | QIODevice::Truncate));
        earlier.write("the earlier run's pages");
        earlier.close();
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
    QFile earlier(Path("out.rtf"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly | QIODevice::Truncate));
    earlier.write("{\\rtf1 earlier}");
    earlier.close();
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
