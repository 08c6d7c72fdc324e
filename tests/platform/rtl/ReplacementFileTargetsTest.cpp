#include "ReplacementFileFixture.h"

#include "platform/rtl/Exceptions.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/FileBytes.h"

#include <atomic>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

// Every umask call of the process is counted: reading the umask by setting it would
// change it for the other threads in that moment.
namespace {
std::atomic<int> UmaskCalls{0};
}
extern "C" mode_t umask(mode_t mask)
{
    ++UmaskCalls;
    return mode_t(::syscall(SYS_umask, mask));
}

namespace {

using ReplacementFileTargetsTest = ReplacementFileFixture;

// Opens name for writing, emptied, and answers the descriptor.
int OpenSink(const QString& name, int flags = 0)
{
    return ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | flags, 0600);
}

// The umask in place while it lives.
class TUmask {
public:
    explicit TUmask(mode_t mask) : FSaved(::umask(mask)) {}
    ~TUmask() { ::umask(FSaved); }
    TUmask(const TUmask&) = delete;
    TUmask& operator=(const TUmask&) = delete;

private:
    mode_t FSaved;
};

} // namespace

// A name that means an open descriptor is written through that descriptor as it stands:
// the file it is open on gets the bytes, nothing is made or renamed, and /dev and /proc
// stay as they are. A descriptor that is not open is named as such.
TEST_F(ReplacementFileTargetsTest, ADescriptorNameIsWrittenThroughTheDescriptor)
{
    const QString sink = Path(QStringLiteral("sink"));
    for (const char* pattern : {"/dev/fd/%1", "/proc/self/fd/%1", "/dev//fd/%1"}) {
        SCOPED_TRACE(pattern);
        const int handle = OpenSink(sink);
        ASSERT_GE(handle, 0);
        Replace(QString::fromLatin1(pattern).arg(handle), "through the descriptor");
        EXPECT_EQ(::fcntl(handle, F_GETFD), FD_CLOEXEC) << "still open";
        ::close(handle);
        EXPECT_EQ(ReadBytes(sink), QByteArray("through the descriptor"));
        EXPECT_EQ(Files(), QStringList{QStringLiteral("sink")});
        EXPECT_TRUE(S_ISLNK(LinkStat(QStringLiteral("/dev/fd")).st_mode));
    }
    const QString closed = QStringLiteral("/dev/fd/%1").arg(::sysconf(_SC_OPEN_MAX) + 10);
    EXPECT_EQ(
        MessageOf([&] { Replace(closed, "x"); }), QStringLiteral("Cannot write \"%1\": %2").arg(closed, Reason(EBADF)));
}

// /dev/stdout, with standard output redirected to a file, puts the bytes in that file
// and leaves /dev/stdout the link it was (in a mount namespace of its own, whose /dev is
// the test's).
TEST_F(ReplacementFileTargetsTest, StandardOutputIsWrittenAsItStands)
{
    const QString sink = Path(QStringLiteral("out.pdf"));
    const QString answer = InChild([&] {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("none", "/dev", "tmpfs", 0, nullptr) != 0 || ::symlink("/proc/self/fd/1", "/dev/stdout") != 0)
            return QStringLiteral("skip");
        const int handle = OpenSink(sink);
        if (handle < 0 || ::dup2(handle, STDOUT_FILENO) != STDOUT_FILENO)
            return QStringLiteral("no standard output to the file");
        Replace(QStringLiteral("/dev/stdout"), "%PDF");
        if (!S_ISLNK(LinkStat(QStringLiteral("/dev/stdout")).st_mode))
            return QStringLiteral("/dev/stdout was replaced");
        return QString();
    });
    if (answer == QLatin1String("skip"))
        GTEST_SKIP() << "no mount namespace may be made here";
    EXPECT_EQ(answer, QString());
    EXPECT_EQ(ReadBytes(sink), QByteArray("%PDF"));
}

// What the stream says of seeking: a replaced file and a descriptor open at the start
// of a file seek; a pipe, and a descriptor that appends or stands past its file's
// start, do not.
TEST_F(ReplacementFileTargetsTest, SeekableSaysWhetherTheOutputTakesASeek)
{
    const QString sink = Path(QStringLiteral("sink"));
    int pipeEnds[2];
    ASSERT_EQ(::pipe2(pipeEnds, O_CLOEXEC), 0);
    const int atStart = OpenSink(sink);
    const int appending = OpenSink(sink, O_APPEND);
    const int pastStart = OpenSink(sink);
    ASSERT_EQ(::write(pastStart, "x", 1), 1);
    struct Case {
        QString name;
        bool seekable;
    };
    const Case cases[] = {
        {Path(QStringLiteral("out.kem")), true},
        {QStringLiteral("/dev/fd/%1").arg(atStart), true},
        {QStringLiteral("/dev/fd/%1").arg(pipeEnds[1]), false},
        {QStringLiteral("/dev/fd/%1").arg(appending), false},
        {QStringLiteral("/dev/fd/%1").arg(pastStart), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(TReplacementFile(c.name).Seekable(), c.seekable);
    }
    for (const int handle : {pipeEnds[0], pipeEnds[1], atStart, appending, pastStart})
        ::close(handle);
}

// Written through a link, the file the link points to is replaced, at the end of a chain
// of links, relative or absolute; a link to nothing makes the file it names. The links
// stay.
TEST_F(ReplacementFileTargetsTest, WritingThroughALinkReplacesTheFileItPointsTo)
{
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("forms")));
    const QString real = Path(QStringLiteral("forms/real.dfm"));
    struct Case {
        const char* name;
        QStringList links; // each points at the next, the last at real
        bool exists;
    };
    const Case cases[] = {
        {"absolute link", {Path(QStringLiteral("link.dfm"))}, true},
        {"chain of relative links", {Path(QStringLiteral("a.dfm")), Path(QStringLiteral("forms/b.dfm"))}, true},
        {"link to nothing", {Path(QStringLiteral("link.dfm"))}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(real);
        if (c.exists) {
            ASSERT_TRUE(WriteFileBytes(real, "old"));
            ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0600), 0);
        }
        for (int i = 0; i < c.links.size(); ++i) {
            const QString next = i + 1 < c.links.size() ? c.links[i + 1] : real;
            const QString to = i == 0 ? next : QFileInfo(c.links[i]).dir().relativeFilePath(next);
            QFile::remove(c.links[i]);
            ASSERT_EQ(::symlink(QFile::encodeName(to).constData(), QFile::encodeName(c.links[i]).constData()), 0);
        }
        Replace(c.links.front(), "new", TReplacementFile::WriteThroughLink);
        for (const QString& link : c.links)
            EXPECT_TRUE(S_ISLNK(LinkStat(link).st_mode)) << link.toStdString();
        EXPECT_EQ(ReadBytes(real), QByteArray("new"));
        EXPECT_TRUE(S_ISREG(LinkStat(real).st_mode));
        if (c.exists) {
            EXPECT_EQ(LinkStat(real).st_mode & 07777, 0600u);
        }
        for (const QString& link : c.links)
            QFile::remove(link);
    }
}

// The new file takes the mode and group of the file it replaces; a new name gets
// rw-rw-rw- less the umask, which is read, never set.
TEST_F(ReplacementFileTargetsTest, TheNewFileTakesTheModeOfTheFileItReplaces)
{
    const QString target = Path(QStringLiteral("out.pdf"));
    const TUmask mask(022);
    for (const mode_t mode : {0600u, 0640u, 0755u, 0444u}) {
        SCOPED_TRACE(testing::Message() << std::oct << mode);
        ASSERT_TRUE(WriteFileBytes(target, "earlier"));
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), mode), 0);
        ASSERT_EQ(::chown(QFile::encodeName(target).constData(), uid_t(-1), NobodyGroup), 0);
        const int calls = UmaskCalls;
        Replace(target, "new");
        EXPECT_EQ(UmaskCalls, calls);
        EXPECT_EQ(ReadBytes(target), QByteArray("new"));
        EXPECT_EQ(LinkStat(target).st_mode & 07777, mode);
        EXPECT_EQ(LinkStat(target).st_gid, NobodyGroup);
    }
    for (const mode_t umaskValue : {022u, 077u, 002u}) {
        SCOPED_TRACE(testing::Message() << "umask " << std::oct << umaskValue);
        QFile::remove(target);
        const TUmask newMask(umaskValue);
        const int calls = UmaskCalls;
        Replace(target, "new");
        EXPECT_EQ(UmaskCalls, calls);
        EXPECT_EQ(LinkStat(target).st_mode & 07777, 0666 & ~umaskValue);
    }
}

// As a user without root's rights: a file the user may not write is refused and kept,
// its own read-only file as well as another's; a group the user is not in is not given
// to the new file, which replaces the earlier one all the same.
TEST_F(ReplacementFileTargetsTest, AFileTheUserMayNotWriteIsRefused)
{
    ASSERT_EQ(::chown(QFile::encodeName(Dir.path()).constData(), NobodyUser, NobodyGroup), 0);
    const QString ownReadOnly = Path(QStringLiteral("own.pdf"));
    const QString others = Path(QStringLiteral("others.pdf"));
    const QString otherGroup = Path(QStringLiteral("group.pdf"));
    for (const QString& name : {ownReadOnly, others, otherGroup})
        ASSERT_TRUE(WriteFileBytes(name, "earlier"));
    ASSERT_EQ(::chown(QFile::encodeName(ownReadOnly).constData(), NobodyUser, NobodyGroup), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(ownReadOnly).constData(), 0444), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(others).constData(), 0644), 0);
    ASSERT_EQ(::chown(QFile::encodeName(otherGroup).constData(), NobodyUser, 0), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(otherGroup).constData(), 0660), 0);
    const QString answer = AsNobody([&] {
        QStringList wrong;
        for (const QString& name : {ownReadOnly, others}) {
            const QString message = MessageOf([&] { Replace(name, "new"); });
            if (message != QStringLiteral("Cannot write \"%1\": %2").arg(name, Reason(EACCES)))
                wrong << message;
        }
        Replace(otherGroup, "new");
        return wrong.join(u'\n');
    });
    EXPECT_EQ(answer, QString());
    EXPECT_EQ(ReadBytes(ownReadOnly), QByteArray("earlier"));
    EXPECT_EQ(LinkStat(ownReadOnly).st_mode & 07777, 0444u);
    EXPECT_EQ(ReadBytes(others), QByteArray("earlier"));
    EXPECT_EQ(ReadBytes(otherGroup), QByteArray("new"));
    EXPECT_EQ(LinkStat(otherGroup).st_mode & 07777, 0660u);
    EXPECT_EQ(LinkStat(otherGroup).st_gid, NobodyGroup);
    EXPECT_EQ(
        Files(), (QStringList{QStringLiteral("group.pdf"), QStringLiteral("others.pdf"), QStringLiteral("own.pdf")}));
}
