#include "apps/PrintCommand.h"

#include "platform/printers/PdfFileBackend.h"
#include "platform/rtl/FileCalls.h"

#include "CommandRun.h"
#include "RunFolderFixture.h"
#include "tests/support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <map>
#include <new>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

const QString TheForm = QStringLiteral("customers.dfm");

// Where a run writes, and what it leaves in its folder.
class RunOutputTest : public RunFolderTest {
protected:
    void SetUp() override
    {
        RunFolderTest::SetUp();
        UsePdfPrinterOnly();
    }

    // Every file of the folder with its bytes.
    std::map<QString, QByteArray> Contents() const
    {
        std::map<QString, QByteArray> contents;
        for (const QString& name : QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System))
            contents[name] = ReadBytes(Path(name));
        return contents;
    }
};

// An output that is one of the run's inputs is refused before anything is written, by
// the file it is, whatever the name: the form, its database, the file --database names,
// through a link or a hard link; the input is named.
TEST_F(RunOutputTest, AnOutputThatIsAnInputIsRefused)
{
    ASSERT_TRUE(QFile::copy(Path(QStringLiteral("sample.db")), Path(QStringLiteral("other.db"))));
    ASSERT_EQ(::link("sample.db", "same.db"), 0);
    ASSERT_EQ(::symlink("customers.dfm", "form-link.dfm"), 0);
    const QString formFile = QStringLiteral("is the form file; an output never replaces an input\n");
    // The form's own name is found in the current folder; --database is made absolute.
    const auto databaseFile = [](const QString& name) {
        return QStringLiteral("is the database file \"%1\" of SampleDb; an output never replaces an input\n").arg(name);
    };
    const QString sample = QStringLiteral("sample.db");
    struct Case {
        const char* To;
        const char* Output;
        const char* Database; // --database, or null
        QString Refusal;      // after "customers.dfm: --output OUTPUT "
    };
    const Case cases[] = {
        {"pdf", "customers.dfm", nullptr, formFile},
        {"file", "./customers.dfm", nullptr, formFile},
        {"rtf", "form-link.dfm", nullptr, formFile},
        {"file", "sample.db", nullptr, databaseFile(sample)},
        {"pdf", "same.db", nullptr, databaseFile(sample)},
        {"rtf", "other.db", "other.db", databaseFile(Path(QStringLiteral("other.db")))},
        {"file", "sample.db", "sample.db", databaseFile(Path(sample))},
    };
    const std::map<QString, QByteArray> before = Contents();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.To << " " << c.Output);
        QStringList arguments{TheForm, QStringLiteral("--to=") + QLatin1String(c.To),
            QStringLiteral("--output=") + QLatin1String(c.Output)};
        if (c.Database)
            arguments << QStringLiteral("--database=") + QLatin1String(c.Database);
        const TCommandRun run = RunForm(arguments);
        EXPECT_EQ(run.Code, 1);
        EXPECT_EQ(run.Err.toStdString(),
            (TheForm + QStringLiteral(": --output ") + QLatin1String(c.Output) + u' ' + c.Refusal).toStdString());
        EXPECT_TRUE(run.Out.isEmpty());
        EXPECT_TRUE(Contents() == before) << "nothing is written";
    }
}

// print refuses to write the PDF over the page file it prints, by any name.
TEST_F(RunOutputTest, PrintRefusesAnOutputThatIsThePageFile)
{
    ASSERT_EQ(RunForm({TheForm, QStringLiteral("--to=file"), QStringLiteral("--output=out.kem")}).Code, 0);
    ASSERT_EQ(::symlink("out.kem", "out-link.pdf"), 0);
    const std::map<QString, QByteArray> before = Contents();
    for (const char* output : {"out.kem", "out-link.pdf"}) {
        SCOPED_TRACE(output);
        QString out, err;
        QTextStream o(&out), e(&err);
        EXPECT_EQ(
            PrintCommand({QStringLiteral("out.kem"), QStringLiteral("--output=") + QLatin1String(output)}, o, e), 1);
        e.flush();
        EXPECT_EQ(err.toStdString(),
            QStringLiteral("out.kem: --output %1 is the page file being printed; an output never replaces an input\n")
                .arg(QLatin1String(output))
                .toStdString());
        EXPECT_TRUE(Contents() == before);
    }
}

// A printer that cannot take the run names the form, as the run's other failures do.
TEST_F(RunOutputTest, APrinterThatCannotTakeTheRunNamesTheForm)
{
    const struct {
        QStringList Arguments;
        QString Err;
    } cases[] = {
        {{TheForm, QStringLiteral("--to=printer")},
            TheForm + QStringLiteral(": The \"PDF file\" printer needs --output FILE.pdf\n")},
        {{TheForm, QStringLiteral("--printer=nosuch")},
            TheForm + QStringLiteral(": Printer \"nosuch\" is not installed\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
        const TCommandRun run = RunForm(c.Arguments);
        EXPECT_EQ(run.Code, 1);
        EXPECT_EQ(run.Err.toStdString(), c.Err.toStdString());
    }
}

// A custom paper side of 0 or less has no page to lay the report out on: the run fails
// naming the property and its value, and writes nothing.
TEST_F(RunOutputTest, ACustomPaperSideMustBeMoreThanZero)
{
    const QByteArray form = ReadBytes(Path(TheForm));
    const QByteArray sides = "      PageSetup.Height = 3.0\n      PageSetup.Width = 3.0\n";
    ASSERT_TRUE(form.contains(sides));
    const struct {
        const char* Sides;
        const char* Err;
    } cases[] = {
        {"      PageSetup.Height = 0.0\n      PageSetup.Width = 0.0\n",
            "PageSetup.Height 0 is out of range (more than 0, up to 129.004)"},
        {"      PageSetup.Height = -3.0\n      PageSetup.Width = -3.0\n",
            "PageSetup.Height -3 is out of range (more than 0, up to 129.004)"},
        {"      PageSetup.Height = 3.0\n      PageSetup.Width = -0.5\n",
            "PageSetup.Width -0.5 is out of range (more than 0, up to 129.004)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Sides);
        ASSERT_TRUE(WriteFileBytes(Path(QStringLiteral("flat.dfm")), QByteArray(form).replace(sides, c.Sides)));
        const TCommandRun run
            = RunForm({QStringLiteral("flat.dfm"), QStringLiteral("--to=file"), QStringLiteral("--output=out.kem")});
        EXPECT_EQ(run.Code, 1);
        EXPECT_EQ(run.Err.toStdString(), "flat.dfm: " + std::string(c.Err) + "\n");
        EXPECT_FALSE(QFile::exists(Path(QStringLiteral("out.kem"))));
    }
}

// The file that handle is open on, as /proc shows it.
QString OpenFile(int handle)
{
    char target[PATH_MAX];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(handle);
    const ssize_t n = ::readlink(link.constData(), target, sizeof target);
    return n > 0 ? QFile::decodeName(QByteArray(target, n)) : QString();
}

// Raises SIGTERM as the new output is put in place: as it is synced, the last step
// before the rename (only a replacement is synced), or at the rename itself.
class TSignalAtTheRename {
public:
    enum TWhen { BeforeTheRename, AtTheRename };

    TSignalAtTheRename(TWhen when, const QString& folder)
        : FPrevious(FileCalls()),
          FFolder(QDir(folder).canonicalPath() + u'/')
    {
        Current() = this;
        if (when == BeforeTheRename)
            FileCalls().Sync = [](int handle) {
                Current()->RaiseIn(OpenFile(handle));
                return Current()->FPrevious.Sync(handle);
            };
        else
            FileCalls().Rename = [](const char* from, const char* to) {
                Current()->RaiseIn(QFile::decodeName(to));
                return Current()->FPrevious.Rename(from, to);
            };
    }
    TSignalAtTheRename(const TSignalAtTheRename&) = delete;
    TSignalAtTheRename& operator=(const TSignalAtTheRename&) = delete;
    ~TSignalAtTheRename()
    {
        FileCalls() = FPrevious;
        Current() = nullptr;
    }

    int Raised() const { return FRaised; }

private:
    static TSignalAtTheRename*& Current()
    {
        static TSignalAtTheRename* current = nullptr;
        return current;
    }

    void RaiseIn(const QString& file)
    {
        if (!file.startsWith(FFolder))
            return;
        ++FRaised;
        std::raise(SIGTERM);
    }

    TFileCalls FPrevious;
    QString FFolder;
    int FRaised = 0;
};

// A stop that comes as the output is put in place either wins or does not count, never
// both: before the rename the earlier output stays, with nothing beside it, and the run
// ends as stopped; at the rename the new output is in place and the run ends as a success.
TEST_F(RunOutputTest, AStopAtTheRenameIsEitherAStopOrASuccess)
{
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("out")));
    const QString folder = Path(QStringLiteral("out"));
    for (const TSignalAtTheRename::TWhen when :
        {TSignalAtTheRename::BeforeTheRename, TSignalAtTheRename::AtTheRename}) {
        for (const char* to : {"file", "pdf", "rtf"}) {
            SCOPED_TRACE(testing::Message() << to << (when == TSignalAtTheRename::AtTheRename ? " at" : " before"));
            const bool stopped = when == TSignalAtTheRename::BeforeTheRename;
            const QString target = folder + QStringLiteral("/earlier.") + QLatin1String(to);
            ASSERT_TRUE(WriteFileBytes(target, "earlier"));
            TSignalAtTheRename stop(when, folder);
            const TCommandRun run
                = RunForm({TheForm, QStringLiteral("--to=") + QLatin1String(to), QStringLiteral("--output=") + target});
            EXPECT_EQ(stop.Raised(), 1);
            EXPECT_EQ(run.Code, stopped ? 128 + SIGTERM : 0);
            EXPECT_EQ(run.Err.toStdString(),
                stopped ? (TheForm + QStringLiteral(": stopped by SIGTERM\n")).toStdString() : std::string());
            EXPECT_EQ(run.Out.isEmpty(), stopped);
            EXPECT_EQ(ReadBytes(target) == "earlier", stopped);
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(target).fileName()});
            QFile::remove(target);
        }
    }
}

// Memory that runs out while the PDF writer writes (std::bad_alloc from the output's
// writes) fails the run in one line with exit code 1, and the earlier PDF stays.
TEST_F(RunOutputTest, MemoryRunningOutInThePdfWriterFailsTheRun)
{
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("out")));
    const QString target = Path(QStringLiteral("out/earlier.pdf"));
    ASSERT_TRUE(WriteFileBytes(target, "earlier"));
    static TFileCalls previous;
    previous = FileCalls();
    const auto restore = qScopeGuard([] { FileCalls() = previous; });
    static QString folder;
    folder = QDir(Path(QStringLiteral("out"))).canonicalPath() + u'/';
    FileCalls().Write = [](int handle, const void* buffer, std::size_t count) -> ssize_t {
        if (OpenFile(handle).startsWith(folder))
            throw std::bad_alloc();
        return previous.Write(handle, buffer, count);
    };
    const TCommandRun run = RunForm({TheForm, QStringLiteral("--to=pdf"), QStringLiteral("--output=") + target});
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Err.toStdString(),
        (TheForm + QStringLiteral(": Cannot write \"%1\": Not enough memory\n").arg(target)).toStdString());
    EXPECT_EQ(ReadBytes(target), QByteArray("earlier"));
    EXPECT_EQ(QDir(Path(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden), QStringList{"earlier.pdf"});
}

// Runs kemreport with arguments given as bytes, as a shell passes them; answers its exit code.
int RunKemreportWithBytes(const std::vector<QByteArray>& arguments)
{
    std::vector<char*> argv{const_cast<char*>(KEM_KEMREPORT)};
    for (const QByteArray& argument : arguments)
        argv.push_back(const_cast<char*>(argument.constData()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, KEM_KEMREPORT, nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

bool NameExists(const QByteArray& name)
{
    struct stat st {};
    return ::lstat(name.constData(), &st) == 0;
}

// A name that is not UTF-8 reaches the file system as given: the form at such a name is
// read, and the output is written at exactly its name, not at a name of its own making.
TEST_F(RunOutputTest, NamesThatAreNotUtf8AreUsedByteForByte)
{
    const QByteArray folder = QFile::encodeName(Dir.path()) + '/';
    const QByteArray form = folder + "customers-\xe4.dfm";
    ASSERT_EQ(::rename(QFile::encodeName(Path(TheForm)).constData(), form.constData()), 0);
    for (const char* to : {"file", "pdf", "rtf"}) {
        SCOPED_TRACE(to);
        const QByteArray output = folder + "report-\xe4." + to;
        const QByteArray lossy = folder + "report-\xef\xbf\xbd." + to;
        EXPECT_EQ(RunKemreportWithBytes({"run", form, QByteArray("--to=") + to, "--output=" + output}), 0);
        EXPECT_TRUE(NameExists(output));
        EXPECT_FALSE(NameExists(lossy));
    }
}

} // namespace
