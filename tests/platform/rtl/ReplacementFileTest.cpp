#include "ReplacementFileFixture.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ReplacementFileNames.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FileFaults.h"
#include "tests/support/QStringPrinter.h"

#include <climits>
#include <optional>
#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using ReplacementFileTest = ReplacementFileFixture;

// A process id that no process has: a child's, once it has ended.
pid_t GonePid()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

} // namespace

// Every failure up to the rename (a write, the sync, the close, the rename) fails the replacement
// with the file and the cause, and leaves the earlier file and nothing else.
TEST_F(ReplacementFileTest, AFailureBeforeTheRenameKeepsTheEarlierFile)
{
    struct Case {
        TFileFault::TCall call;
        int error;
    };
    const Case cases[] = {
        {TFileFault::Write, ENOSPC},
        {TFileFault::Write, EIO},
        {TFileFault::Sync, EIO},
        {TFileFault::Close, EIO},
        {TFileFault::Close, EDQUOT},
        {TFileFault::Rename, EIO},
    };
    const QString target = Path(QStringLiteral("out.kem"));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "call " << c.call << ", " << Reason(c.error).toStdString());
        ASSERT_TRUE(WriteFileBytes(target, "earlier"));
        TFileFault fault(c.call, c.error, Dir.path());
        EXPECT_EQ(MessageOf([&] { Replace(target, QByteArray(100000, 'n')); }),
            QStringLiteral("Cannot write \"%1\": %2").arg(target, Reason(c.error)));
        EXPECT_GT(fault.Hits(), 0);
        EXPECT_EQ(ReadBytes(target), QByteArray("earlier"));
        EXPECT_EQ(Files(), QStringList{QStringLiteral("out.kem")});
    }
    {
        ASSERT_TRUE(WriteFileBytes(target, "earlier"));
        TReplacementFile dropped(target);
        dropped.Stream().WriteBuffer("new", 3);
    }
    EXPECT_EQ(ReadBytes(target), QByteArray("earlier")) << "not committed: dropped";
    EXPECT_EQ(Files(), QStringList{QStringLiteral("out.kem")});
}

// A link at the name is replaced by the new file, whether it points at a file or at
// nothing: what it pointed at is neither written nor made. A device reached through a
// link is written as it is, and the link stays.
TEST_F(ReplacementFileTest, ALinkAtTheNameIsReplacedNeverWrittenThrough)
{
    QTemporaryDir elsewhere;
    const QString theirs = elsewhere.filePath(QStringLiteral("theirs"));
    ASSERT_TRUE(WriteFileBytes(theirs, "theirs"));
    const QString nowhere = elsewhere.filePath(QStringLiteral("nowhere"));
    struct Case {
        const char* name;
        QString pointsAt;
        bool replaced;
    };
    const Case cases[] = {
        {"link to a file", theirs, true},
        {"dangling link", nowhere, true},
        {"link to a device", QStringLiteral("/dev/null"), false},
    };
    const QString target = Path(QStringLiteral("out.pdf"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(target);
        ASSERT_EQ(::symlink(QFile::encodeName(c.pointsAt).constData(), QFile::encodeName(target).constData()), 0);
        Replace(target, "new");
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(target).constData(), &st), 0);
        EXPECT_EQ(S_ISLNK(st.st_mode), !c.replaced);
        if (c.replaced) {
            EXPECT_EQ(ReadBytes(target), QByteArray("new"));
        }
        EXPECT_EQ(ReadBytes(theirs), QByteArray("theirs"));
        EXPECT_FALSE(QFile::exists(nowhere));
        EXPECT_EQ(Files(), QStringList{QStringLiteral("out.pdf")});
    }
}

TEST_F(ReplacementFileTest, AFolderAtTheNameIsRefusedAtOnce)
{
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("out.kem")));
    const QString target = Path(QStringLiteral("out.kem"));
    EXPECT_EQ(MessageOf([&] { TReplacementFile file(target); }),
        QStringLiteral("Cannot write \"%1\": %2").arg(target, Reason(EISDIR)));
}

// A writer killed between naming its new file and renaming it leaves
// "NAME.~WRITER.PID.XXXXXX": the next write of NAME removes those this machine's writers
// left whose process is gone, and nothing else: neither what only looks like one (a link,
// a folder, a FIFO, another user's file) nor another name.
TEST_F(ReplacementFileTest, LeftoversOfAGoneProcessGoAtTheNextWrite)
{
    const QString writer = QString::fromLatin1(WriterIdentity());
    ASSERT_EQ(writer.size(), 12);
    const QString gone = QString::number(GonePid());
    const QString running = QString::number(::getppid());
    const auto leftover = [&](const QString& pid, const char* letters) {
        return QStringLiteral("out.kem.~%1.%2.%3").arg(writer, pid, QLatin1String(letters));
    };
    QTemporaryDir elsewhere;
    const QString theirs = elsewhere.filePath(QStringLiteral("theirs"));
    ASSERT_TRUE(WriteFileBytes(theirs, "theirs"));
    enum TKind { File, Link, Folder, Fifo, OtherUsersFile };
    struct Case {
        const char* what;
        QString name;
        TKind kind;
        bool removed;
    };
    const Case cases[] = {
        {"a gone process's", leftover(gone, "a1b2c3"), File, true},
        {"a gone process's, in both cases", leftover(gone, "XyZ09q"), File, true},
        {"a live process's: it may still rename it", leftover(running, "a1b2c3"), File, false},
        {"a link", leftover(gone, "l1nk00"), Link, false},
        {"a folder", leftover(gone, "d1r000"), Folder, false},
        {"a FIFO", leftover(gone, "f1f000"), Fifo, false},
        {"another user's", leftover(gone, "n0b0dy"), OtherUsersFile, false},
        {"another machine's or namespace's", QStringLiteral("out.kem.~0123456789ab.%1.a1b2c3").arg(gone), File, false},
        {"of a writer not known", QStringLiteral("out.kem.~%1.a1b2c3").arg(gone), File, false},
        {"not of that shape", leftover(gone, "a1b2"), File, false},
        {"not of that shape either", leftover(gone, "a1b2c3.old"), File, false},
        {"another name", QStringLiteral("out.kem.backup"), File, false},
        {"another output's", QStringLiteral("other.kem.~%1.%2.a1b2c3").arg(writer, gone), File, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray name = QFile::encodeName(Path(c.name));
        switch (c.kind) {
        case File: ASSERT_TRUE(WriteFileBytes(Path(c.name), "left")); break;
        case Link: ASSERT_EQ(::symlink(QFile::encodeName(theirs).constData(), name.constData()), 0); break;
        case Folder: ASSERT_EQ(::mkdir(name.constData(), 0700), 0); break;
        case Fifo: ASSERT_EQ(::mkfifo(name.constData(), 0600), 0); break;
        case OtherUsersFile:
            ASSERT_TRUE(WriteFileBytes(Path(c.name), "left"));
            ASSERT_EQ(::chown(name.constData(), NobodyUser, NobodyGroup), 0) << "the tests run as root";
            break;
        }
    }
    Replace(Path(QStringLiteral("out.kem")), "new");
    EXPECT_EQ(ReadBytes(Path(QStringLiteral("out.kem"))), QByteArray("new"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        struct stat st {};
        const bool stays = ::lstat(QFile::encodeName(Path(c.name)).constData(), &st) == 0;
        EXPECT_EQ(stays, !c.removed);
        if (!stays)
            continue;
        const bool sameKind = (c.kind == Link && S_ISLNK(st.st_mode)) || (c.kind == Folder && S_ISDIR(st.st_mode))
            || (c.kind == Fifo && S_ISFIFO(st.st_mode))
            || ((c.kind == File || c.kind == OtherUsersFile) && S_ISREG(st.st_mode));
        EXPECT_TRUE(sameKind);
    }
    QStringList left{QStringLiteral("out.kem")};
    for (const Case& c : cases)
        if (!c.removed)
            left << c.name;
    left.sort();
    EXPECT_EQ(
        QDir(Dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
        left);
    EXPECT_EQ(ReadBytes(theirs), QByteArray("theirs")) << "what the link points at is not touched";
}

// A writer in a PID namespace of its own, whose process id names no process here, is
// alive all the same: its new file stays.
TEST_F(ReplacementFileTest, ALiveWritersFileOfAnotherPidNamespaceIsKept)
{
    const QString target = Path(QStringLiteral("out.kem"));
    pid_t unseen = 3;
    while (::kill(unseen, 0) == 0 || errno != ESRCH)
        ++unseen;
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t outer = ::fork();
    if (outer == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        if (::unshare(CLONE_NEWPID) != 0)
            ::_exit(2);
        // The first child is process 1 of the new namespace; the ids that follow are given
        // in turn, up to the writer's.
        const pid_t first = ::fork();
        if (first == 0) {
            for (;;) {
                const pid_t next = ::fork();
                if (next == 0)
                    break;
                ::waitpid(next, nullptr, 0);
                if (next >= unseen)
                    ::_exit(0);
            }
            if (::getpid() != unseen)
                ::_exit(0);
            const QByteArray name = TemporaryName(QFile::encodeName(target));
            const int handle = ::open(name.constData(), O_CREAT | O_EXCL | O_WRONLY, 0600);
            char c = handle >= 0 ? 'y' : 'n';
            if (::write(ready[1], &c, 1) != 1 || ::read(release[0], &c, 1) < 0)
                ::_exit(1);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(first, &status, 0);
        ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
    }
    ::close(ready[1]);
    ::close(release[0]);
    char made = 0;
    const bool written = ::read(ready[0], &made, 1) == 1 && made == 'y';
    int status = 0;
    if (!written) {
        ::close(release[1]);
        ::waitpid(outer, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 2)
            GTEST_SKIP() << "no PID namespace may be made here";
        FAIL() << "the writer made no file";
    }
    const QStringList left = Files();
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(left.front().endsWith(QStringLiteral(".%1.").arg(unseen) + left.front().right(6)));
    EXPECT_NE(::kill(unseen, 0), 0) << "its process id names no process here";
    Replace(target, "new");
    EXPECT_EQ(Files(), (QStringList{QStringLiteral("out.kem"), left.front()}));
    ::close(release[1]);
    ::waitpid(outer, &status, 0);
    ::close(ready[0]);
}

// Where a file without a name cannot be made (a file system without them says
// EOPNOTSUPP, an older system EISDIR or EINVAL), the new file is named from the start: it
// is synced under its name and renamed, and takes the mode of the file it replaces. A
// failed write drops it, name and all; another error of the open fails the write. Either
// failure keeps the earlier file.
TEST_F(ReplacementFileTest, WithoutFilesWithoutANameTheNewFileIsNamedFromTheStart)
{
    struct Case {
        int unnamed; // the error of the open of a file without a name
        int write;   // the error of the writes, or 0
        bool written;
    };
    const Case cases[] = {
        {EOPNOTSUPP, 0, true},
        {EISDIR, 0, true},
        {EINVAL, 0, true},
        {EOPNOTSUPP, ENOSPC, false},
        {ENOSPC, 0, false},
    };
    const QString target = Path(QStringLiteral("out.kem"));
    const QByteArray bytes(200000, 'n');
    const QString named = QStringLiteral("sync %1/out.kem.~").arg(QDir(Dir.path()).canonicalPath());
    for (const Case& c : cases) {
        SCOPED_TRACE(Reason(c.unnamed).toStdString() + (c.write != 0 ? ", then " + Reason(c.write).toStdString() : ""));
        ASSERT_TRUE(WriteFileBytes(target, "earlier"));
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
        {
            const TFileFault noUnnamed(TFileFault::OpenUnnamed, c.unnamed, Dir.path());
            std::optional<TFileFault> failing;
            if (c.write != 0)
                failing.emplace(TFileFault::Write, c.write, Dir.path());
            TFileCallTrace trace;
            const QString message = MessageOf([&] { Replace(target, bytes); });
            EXPECT_EQ(noUnnamed.Hits(), 1);
            if (c.written) {
                EXPECT_EQ(message, QStringLiteral("<no exception>"));
                EXPECT_TRUE(!trace.Calls().isEmpty() && trace.Calls().front().startsWith(named))
                    << "not named from the start: " << trace.Calls().join(QLatin1String("; ")).toStdString();
            } else {
                EXPECT_EQ(message,
                    QStringLiteral("Cannot write \"%1\": %2").arg(target, Reason(c.write != 0 ? c.write : c.unnamed)));
            }
        }
        EXPECT_TRUE(ReadBytes(target) == (c.written ? bytes : QByteArray("earlier")));
        EXPECT_EQ(LinkStat(target).st_mode & 07777, 0640u);
        EXPECT_EQ(Files(), QStringList{QStringLiteral("out.kem")});
    }
}

// After the rename the folder is synced, so that a crash brings back neither the earlier
// file nor the new file's temporary name.
TEST_F(ReplacementFileTest, TheFolderIsSyncedAfterTheRename)
{
    const QString target = Path(QStringLiteral("out.kem"));
    ASSERT_TRUE(WriteFileBytes(target, "earlier"));
    TFileCallTrace trace;
    Replace(target, "new");
    const QStringList calls = trace.Calls();
    ASSERT_EQ(calls.size(), 3) << calls.join(u'\n').toStdString();
    EXPECT_TRUE(calls[0].startsWith(QStringLiteral("sync ") + QDir(Dir.path()).canonicalPath() + u'/')) << "the file";
    EXPECT_TRUE(calls[1].startsWith(QStringLiteral("rename "))) << calls[1].toStdString();
    EXPECT_TRUE(calls[1].endsWith(u' ' + target)) << calls[1].toStdString();
    EXPECT_EQ(calls[2], QStringLiteral("sync ") + QDir(Dir.path()).canonicalPath());
}

// A new file whose name is in the folder before the rename, with or without /proc to link
// the file without a name (refused, every output takes the named path), fits the file
// system's limit whatever the output's name: a 250-byte name is written like any other.
TEST_F(ReplacementFileTest, AnyOutputNameAndNoProcStillWrite)
{
    const QString longName = QString(250, u'r');
    for (const QString& name : {QStringLiteral("out.kem"), longName}) {
        for (const bool proc : {true, false}) {
            SCOPED_TRACE(testing::Message() << name.size() << " bytes, " << (proc ? "with" : "without") << " /proc");
            const QString target = Path(name);
            ASSERT_TRUE(WriteFileBytes(target, "earlier"));
            ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
            std::optional<TFileFault> noProc;
            if (!proc)
                noProc.emplace(TFileFault::Link, ENOENT, Dir.path());
            Replace(target, QByteArray(200000, 'n'));
            if (noProc) {
                EXPECT_GT(noProc->Hits(), 0);
            }
            EXPECT_EQ(ReadBytes(target), QByteArray(200000, 'n'));
            EXPECT_EQ(LinkStat(target).st_mode & 07777, 0640u);
            EXPECT_EQ(Files(), QStringList{name});
            QFile::remove(target);
        }
    }
    const QByteArray named = TemporaryName(QFile::encodeName(Path(QString(NAME_MAX, u'x'))));
    EXPECT_LE(named.size() - named.lastIndexOf('/') - 1, NAME_MAX);
    EXPECT_TRUE(named.startsWith(QFile::encodeName(Path(QStringLiteral("xxxx")))));
}
