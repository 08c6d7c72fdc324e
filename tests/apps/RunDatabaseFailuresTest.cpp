#include "tests/support/DamagedDatabase.h"
#include "tests/support/FileBytes.h"
#include "tests/support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The exit code of a child that cannot set up what its case needs before the program
// starts (a mount namespace, another user).
constexpr int CannotPrepare = 77;

constexpr uid_t Nobody = 65534;

// Runs of kemreport over SQLite files that do not open or do not read, each failing
// with one line that names the form, the database or the query and the cause. The
// folder is open to every user, for the runs as another user than root.
class RunDatabaseFailuresTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        QFile::setPermissions(Dir.path(),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther
                | QFile::ReadGroup | QFile::ExeGroup);
        ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("runtime")));
        QFile::setPermissions(Path("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_TRUE(QFile::copy(QStringLiteral(KEM_SOURCE_DIR "/examples/open-invoices.dfm"), Path("invoices.dfm")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KEM_SAMPLE_DB), Path("sample.db")));
        QFile::setPermissions(Path("sample.db"), QFile::ReadOwner | QFile::WriteOwner);
    }

    QString Path(const QString& name) const { return Dir.filePath(name); }

    // A copy of the sample database.
    QString Copy(const QString& name)
    {
        const QString path = Path(name);
        EXPECT_TRUE(QFile::copy(Path("sample.db"), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    struct TRun {
        int ExitCode = -1;
        QString Err;
    };

    // `kemreport run form ARGUMENTS --to file` in the folder; modify runs in the child
    // before the program starts.
    TRun Run(const QString& form, const QStringList& arguments, const std::function<void()>& modify = {},
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
    {
        QProcessEnvironment env = environment;
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Path("runtime"));
        QProcess program;
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(Dir.path());
        if (modify)
            program.setChildProcessModifier(modify);
        program.start(QStringLiteral(KEM_KEMREPORT),
            QStringList{QStringLiteral("run"), form} + arguments
                + QStringList{QStringLiteral("--to=file"), QStringLiteral("--output=") + Path("out.kem")});
        EXPECT_TRUE(program.waitForFinished(120000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "not ended by a signal";
        return {program.exitCode(), QString::fromLocal8Bit(program.readAllStandardError())};
    }

    // The run of invoices.dfm over the database file.
    TRun RunInvoices(const QString& database, const std::function<void()>& modify = {})
    {
        return Run(QStringLiteral("invoices.dfm"), {QStringLiteral("--database=") + database}, modify);
    }

    // A form over one query of the SQL text.
    QString FormOver(const QString& sql)
    {
        QByteArray form = ReadBytes(QStringLiteral(KEM_TEST_DATA_DIR "/customers.dfm"));
        form.replace("SELECT CustNo, Company FROM customers ORDER BY CustNo", sql.toUtf8());
        EXPECT_TRUE(WriteFileBytes(Path("sorted.dfm"), form));
        return QStringLiteral("sorted.dfm");
    }

    QTemporaryDir Dir;
};

// Runs the statements on the SQLite file; false when one fails.
bool Execute(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// A damaged row is reported when the run reaches it, with SQLite's cause and the query
// that read it, though the detail query ran on the same connection in between.
TEST_F(RunDatabaseFailuresTest, ADamagedRowNamesItsQueryAndTheCause)
{
    const QString damaged = Copy(QStringLiteral("damaged.db"));
    DamageSecondRow(damaged, QStringLiteral("orders"));
    const TRun run = RunInvoices(damaged);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err.toStdString(), "invoices.dfm: Orders: database disk image is malformed\n");
}

// A file that does not open as a database says why: what it is, or what the system
// or the file itself does not allow to a reader.
TEST_F(RunDatabaseFailuresTest, ADatabaseThatDoesNotOpenSaysWhy)
{
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("folder.db")));
    const TRun folder = RunInvoices(QStringLiteral("folder.db"));
    EXPECT_EQ(folder.ExitCode, 1);
    EXPECT_EQ(folder.Err.toStdString(), "folder.db: is a folder\n");

    // A writer killed in its transaction leaves its journal, which only a writer can
    // roll back: the run leaves the file and the journal as they are.
    const QString hot = Path("hot.db");
    {
        const QString source = Copy(QStringLiteral("writer.db"));
        sqlite3* writer = nullptr;
        ASSERT_EQ(sqlite3_open(source.toUtf8().constData(), &writer), SQLITE_OK);
        // A cache too small for the changes writes them to the file, and the journal
        // is made valid first.
        ASSERT_TRUE(Execute(writer,
            "PRAGMA cache_size = 1; BEGIN; UPDATE orders SET Freight = Freight + 1; "
            "UPDATE customers SET City = City || 'x'"));
        ASSERT_TRUE(QFile::copy(source, hot));
        ASSERT_TRUE(QFile::copy(source + QStringLiteral("-journal"), hot + QStringLiteral("-journal")));
        sqlite3_close(writer);
    }
    const QByteArray journal = ReadBytes(hot + QStringLiteral("-journal"));
    const TRun hotRun = RunInvoices(hot);
    EXPECT_EQ(hotRun.ExitCode, 1);
    EXPECT_EQ(hotRun.Err,
        QStringLiteral("invoices.dfm: SampleDb does not open the database \"%1\": has a journal to roll back: open "
                       "it once with write access\n")
            .arg(hot));
    EXPECT_EQ(ReadBytes(hot + QStringLiteral("-journal")), journal);
}

TEST_F(RunDatabaseFailuresTest, AFileTheUserCannotReadIsNamedSo)
{
    const QString locked = Copy(QStringLiteral("locked.db"));
    ASSERT_EQ(::chown(QFile::encodeName(Path("runtime")).constData(), Nobody, Nobody), 0);
    const TRun run = RunInvoices(locked, [] {
        if (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
            ::_exit(CannotPrepare);
    });
    if (run.ExitCode == CannotPrepare)
        GTEST_SKIP() << "cannot run as another user than the test's";
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err,
        QStringLiteral("invoices.dfm: SampleDb does not open the database \"%1\": Permission denied\n").arg(locked));
}

// On a read-only file system SQLite cannot make the -shm file a WAL database is read
// through; the database file is mounted read-only in a mount namespace of the run's own.
TEST_F(RunDatabaseFailuresTest, AWalDatabaseOnAReadOnlyFileSystemSaysWhatItNeeds)
{
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("mounted")));
    const QString wal = Path("mounted/wal.db");
    ASSERT_TRUE(QFile::copy(Path("sample.db"), wal));
    QFile::setPermissions(wal, QFile::ReadOwner | QFile::WriteOwner);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(wal.toUtf8().constData(), &db), SQLITE_OK);
        ASSERT_TRUE(Execute(db, "PRAGMA journal_mode = WAL"));
        sqlite3_close(db);
    }
    ASSERT_FALSE(QFile::exists(wal + QStringLiteral("-shm")));
    const QByteArray folder = QFile::encodeName(Path("mounted"));
    const TRun run = RunInvoices(wal, [&folder] {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount(folder.constData(), folder.constData(), nullptr, MS_BIND, nullptr) != 0
            || ::mount(nullptr, folder.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            ::_exit(CannotPrepare);
    });
    if (run.ExitCode == CannotPrepare)
        GTEST_SKIP() << "cannot mount a folder read-only in a mount namespace of the run's own";
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err,
        QStringLiteral("invoices.dfm: SampleDb does not open the database \"%1\": a WAL database on a read-only file "
                       "system cannot be read without its -shm file\n")
            .arg(wal));
}

// A limit of open files too small for Qt (which aborted under 5) and the database
// driver (which did not load under 8) is named before either starts. The limits leave
// the sanitizers of a checked build room of their own: their memory checks open a pipe,
// and with 5 files they can report a false fault before the program's first line runs.
TEST_F(RunDatabaseFailuresTest, TooFewOpenFilesAreNamedBeforeQtStarts)
{
    for (const rlim_t files : {rlim_t(7), rlim_t(15)}) {
        SCOPED_TRACE(files);
        const TRun run = RunInvoices(Path("sample.db"), [files] {
            const rlimit limit{files, files};
            ::setrlimit(RLIMIT_NOFILE, &limit);
        });
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Err.toStdString(),
            QStringLiteral("kemreport needs to open 16 files at a time; the limit of open files (ulimit -n) is %1\n")
                .arg(files)
                .toStdString());
    }
}

// A sort larger than SQLite keeps in memory goes to a temporary file: when that cannot
// be made or grown, the query names the cause.
TEST_F(RunDatabaseFailuresTest, ASortThatCannotUseATemporaryFileNamesTheCause)
{
    const QString form = FormOver(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                                 "WHERE i < 300000) SELECT i AS CustNo, hex(randomblob(60)) AS "
                                                 "Company FROM n ORDER BY Company"));
    const QStringList database{QStringLiteral("--database=") + Path("sample.db")};
    const TRun limited = Run(form, database, [] {
        const rlimit limit{4 << 20, 4 << 20};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    EXPECT_EQ(limited.ExitCode, 1);
    EXPECT_EQ(limited.Err.toStdString(),
        "sorted.dfm: Customers does not open: disk I/O error: File too large (beyond the file size limit, ulimit "
        "-f)\n");

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), QStringLiteral("/proc"));
    environment.remove(QStringLiteral("SQLITE_TMPDIR"));
    const TRun nowhere = Run(form, database, {}, environment);
    EXPECT_EQ(nowhere.ExitCode, 1);
    EXPECT_EQ(nowhere.Err.toStdString(),
        "sorted.dfm: Customers does not open: unable to open database file: a temporary file cannot be created in "
        "\"/proc\" (TMPDIR): No such file or directory\n");
}

} // namespace
