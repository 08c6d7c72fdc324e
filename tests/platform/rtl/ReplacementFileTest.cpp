#include "ReplacementFileFixture.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ReplacementFileNames.h"

#include "tests/support/ExceptionMessage.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FileFaults.h"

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
// left whose process is gone, and nothing else.
TEST_F(ReplacementFileTest, LeftoversOfAGoneProcessGoAtTheNextWrite)
{
    const QString writer = QString::fromLatin1(WriterIdentity());
    ASSERT_EQ(writer.size(), 12);
    const QString gone = QString::number(GonePid());
    const QString running = QString::number(::getppid());
    const QStringList removed = {
        QStringLiteral("out.kem.~%1.%2.a1b2c3").arg(writer, gone),
        QStringLiteral("out.kem.~%1.%2.XyZ09q").arg(writer, gone),
    };
    const QStringList kept = {
        QStringLiteral("out.kem.~%1.%2.a1b2c3").arg(writer, running), // its process may still rename it
        QStringLiteral("out.kem.~0123456789ab.%1.a1b2c3").arg(gone),  // another machine's or namespace's
        QStringLiteral("out.kem.~%1.a1b2c3").arg(gone),               // whose writer is not known
        QStringLiteral("out.kem.~%1.%2.a1b2").arg(writer, gone),      // not of that shape
        QStringLiteral("out.kem.~%1.%2.a1b2c3.old").arg(writer, gone), QStringLiteral("out.kem.backup"),
        QStringLiteral("other.kem.~%1.%2.a1b2c3").arg(writer, gone), // another output's
    };
    for (const QString& name : removed + kept)
        ASSERT_TRUE(WriteFileBytes(Path(name), "left"));
    const QString folder = QStringLiteral("out.kem.~%1.%2.d1r000").arg(writer, gone);
    ASSERT_TRUE(QDir(Dir.path()).mkdir(folder));
    Replace(Path(QStringLiteral("out.kem")), "new");
    QStringList expected = kept;
    expected << QStringLiteral("out.kem");
    expected.sort();
    EXPECT_EQ(Files(), expected);
    EXPECT_TRUE(QFileInfo(Path(folder)).isDir()) << "a folder stays";
    EXPECT_EQ(ReadBytes(Path(QStringLiteral("out.kem"))), QByteArray("new"));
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
