#include "ChildProcess.h"
#include <exception>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

bool canActAsOtherUsers() { return ::geteuid() == 0; }

QString inChildProcess(const std::function<QString()>& work, const OtherUser* user, int* exitStatus)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return QStringLiteral("no pipe");
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return QStringLiteral("no fork");
    }
    if (pid == 0) {
        ::close(fds[0]);
        if (user) {
            ::umask(user->umask);
            if (::setgroups(1, &user->gid) != 0 || ::setgid(user->gid) != 0 || ::setuid(user->uid) != 0)
                ::_exit(90);
        }
        QByteArray answer;
        try {
            answer = work().toUtf8();
        } catch (const std::exception& e) {
            answer = QByteArray("exception: ") + e.what();
        }
        for (qsizetype done = 0; done < answer.size();) {
            const ssize_t n = ::write(fds[1], answer.constData() + done, size_t(answer.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray answer;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        answer.append(buf, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (exitStatus)
        *exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return QString::fromUtf8(answer);
}

} // namespace testsupport
