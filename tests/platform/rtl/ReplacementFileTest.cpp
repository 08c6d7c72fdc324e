#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ReplacementFile.h"

#include "tests/support/ExceptionMessage.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FileFaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class ReplacementFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }

    QString Path(const QString& name) const { return Dir.filePath(name); }
    QStringList Files() const
    {
        return QDir(Dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    }
    // Writes bytes through a replacement of name and commits it.
    static void Replace(const QString& name, const QByteArray& bytes)
    {
        TReplacementFile file(name);
        file.Stream().WriteBuffer(bytes.constData(), bytes.size());
        file.Commit();
    }

    QTemporaryDir Dir;
};

QString Reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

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

// Every failure up to the rename (a write, the sync, the close) fails the replacement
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

// A process killed between naming its new file and renaming it leaves
// "NAME.~PID.XXXXXX": the next write of NAME removes those of processes that are gone,
// and nothing else.
TEST_F(ReplacementFileTest, LeftoversOfAGoneProcessGoAtTheNextWrite)
{
    const QString gone = QString::number(GonePid());
    const QString running = QString::number(::getppid());
    const QStringList removed = {
        QStringLiteral("out.kem.~%1.a1b2c3").arg(gone),
        QStringLiteral("out.kem.~%1.XyZ09q").arg(gone),
    };
    const QStringList kept = {
        QStringLiteral("out.kem.~%1.a1b2c3").arg(running), // its process may still rename it
        QStringLiteral("out.kem.~%1.a1b2").arg(gone),      // not of that shape
        QStringLiteral("out.kem.~%1.a1b2c3.old").arg(gone), QStringLiteral("out.kem.backup"),
        QStringLiteral("other.kem.~%1.a1b2c3").arg(gone), // another output's
    };
    for (const QString& name : removed + kept)
        ASSERT_TRUE(WriteFileBytes(Path(name), "left"));
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("out.kem.~%1.d1r000").arg(gone)));
    Replace(Path(QStringLiteral("out.kem")), "new");
    QStringList expected = kept;
    expected << QStringLiteral("out.kem");
    expected.sort();
    EXPECT_EQ(Files(), expected);
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("out.kem.~%1.d1r000").arg(gone))).isDir()) << "a folder stays";
    EXPECT_EQ(ReadBytes(Path(QStringLiteral("out.kem"))), QByteArray("new"));
}
