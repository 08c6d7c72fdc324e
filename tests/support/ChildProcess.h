// Runs a check in a child process: as a user without root's rights (the tests run as
// root), or in namespaces of its own.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

// The user "nobody", whose rights a test takes on in a child process.
constexpr uid_t NobodyUser = 65534;
constexpr gid_t NobodyGroup = 65534;

// Runs check in a child process and answers what it answered: empty for success, else
// what was wrong. The child ends without running the parent's clean-up.
inline QString InChild(const std::function<QString()>& check)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return QStringLiteral("no pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const QByteArray answer = check().toUtf8();
        const ssize_t written = ::write(channel[1], answer.constData(), size_t(answer.size()));
        ::_exit(written == answer.size() ? 0 : 1);
    }
    ::close(channel[1]);
    QByteArray answer;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, int(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("the child failed: ") + QString::fromUtf8(answer);
    return QString::fromUtf8(answer);
}

// Runs check as InChild does, as NobodyUser.
inline QString AsNobody(const std::function<QString()>& check)
{
    return InChild([&] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(NobodyGroup) != 0 || ::setuid(NobodyUser) != 0)
            return QStringLiteral("cannot become nobody");
        return check();
    });
}
