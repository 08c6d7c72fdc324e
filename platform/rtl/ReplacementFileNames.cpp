// What a replacement file is called while it has a name, and the clean-up of those a
// killed writer left.
#include "platform/rtl/ReplacementFileNames.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Digest digits kept of the writer's identity, and the widest process id a name may carry; Stem
// reserves PidDigits so that any pid fits.
constexpr int IdentityLength = 12;
constexpr int PidDigits = 10;
constexpr int RandomLength = 6; // what mkostemp's XXXXXX becomes

// Reads at most 4096 bytes and trims surrounding whitespace, so a trailing newline stays out of
// the digest; an unreadable file gives an empty array.
QByteArray ReadSmallFile(const char* name)
{
    QFile file(QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.read(4096).trimmed() : QByteArray();
}

QByteArray PidNamespace()
{
    char link[256];
    // readlink puts no NUL after the text, so the length it answers bounds the copy; a failure
    // gives an empty array.
    const ssize_t n = ::readlink("/proc/self/ns/pid", link, sizeof link);
    return n > 0 ? QByteArray(link, int(n)) : QByteArray();
}

QByteArray RandomLetters(int count)
{
    static const char letters[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    QByteArray text(count, '0');
    for (char& c : text)
        c = letters[QRandomGenerator::global()->bounded(36)];
    return text;
}

int Slash(const QByteArray& path) { return int(path.lastIndexOf('/')); }

// "NAME.~WRITER." with NAME cut to leave room for the longest process id and the
// random letters.
QByteArray Stem(const QByteArray& path, const QByteArray& writer)
{
    const QByteArray tail = ".~" + writer + '.';
    // With a 12-digit writer the tail is 15 bytes, so a NAME_MAX of 255 leaves 255 - 15 - 10 - 1
    // (the dot after the pid) - 6 = 223 bytes for NAME.
    const int room = NAME_MAX - int(tail.size()) - PidDigits - 1 - RandomLength;
    return path.mid(Slash(path) + 1).left(room) + tail;
}

bool IsDigits(const QByteArray& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsAlphanumeric(const QByteArray& text)
{
    return std::all_of(text.begin(), text.end(),
        [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

// The process id of a leftover's name after its stem: "PID.XXXXXX"; 0 for another shape.
pid_t LeftoverPid(const QByteArray& rest)
{
    const int dot = int(rest.indexOf('.'));
    // Example: "1234.ab12cd" has its dot at 4 and six characters after it, so it answers 1234;
    // "1234.abc" and ".ab12cd" answer 0.
    if (dot < 1 || dot > PidDigits || rest.size() - dot - 1 != RandomLength)
        return 0;
    const QByteArray pid = rest.left(dot);
    if (!IsDigits(pid) || !IsAlphanumeric(rest.mid(dot + 1)))
        return 0;
    const qint64 value = pid.toLongLong();
    return value > 0 && value <= INT_MAX ? pid_t(value) : 0;
}

// Signal 0 only probes: ESRCH means no such process, while EPERM, a process of another user,
// counts as running, so its file is kept.
bool ProcessGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

} // namespace

QByteArray FolderOf(const QByteArray& path)
{
    const int slash = Slash(path);
    // No slash (-1) and the root's own slash (0) both answer "/"; "/a/b" answers "/a".
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

QByteArray WriterIdentity()
{
    const QByteArray boot = ReadSmallFile("/proc/sys/kernel/random/boot_id");
    const QByteArray space = PidNamespace();
    if (boot.isEmpty() || space.isEmpty())
        return QByteArray();
    return QCryptographicHash::hash(boot + '\n' + space, QCryptographicHash::Sha256).toHex().left(IdentityLength);
}

QByteArray TemporaryPrefix(const QByteArray& path)
{
    const QByteArray identity = WriterIdentity();
    const QByteArray writer = identity.isEmpty() ? RandomLetters(IdentityLength) : identity;
    // getpid is read on each call, so a forked child names its files with its own pid.
    return FolderOf(path) + '/' + Stem(path, writer) + QByteArray::number(::getpid()) + '.';
}

QByteArray TemporaryName(const QByteArray& path) { return TemporaryPrefix(path) + RandomLetters(RandomLength); }

void RemoveLeftovers(const QByteArray& path)
{
    const QByteArray identity = WriterIdentity();
    if (identity.isEmpty())
        return;
    const QByteArray folder = FolderOf(path);
    const QByteArray stem = Stem(path, identity);
    DIR* entries = ::opendir(folder.constData());
    if (!entries)
        return;
    while (const dirent* entry = ::readdir(entries)) {
        const QByteArray name(entry->d_name);
        // Only names starting with this writer's stem and ending in a well-formed "PID.XXXXXX"
        // yield a pid; the rest give 0 and are skipped.
        const pid_t pid = name.startsWith(stem) ? LeftoverPid(name.mid(stem.size())) : 0;
        if (pid == 0 || !ProcessGone(pid))
            continue;
        const QByteArray leftover = folder + '/' + name;
        struct stat st {};
        // lstat does not follow a link, and the type and owner checks leave directories, links and
        // other users' files in place even when the name matches.
        if (::lstat(leftover.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            ::unlink(leftover.constData());
    }
    ::closedir(entries);
}
