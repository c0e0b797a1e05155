/*
 * Runs a piece of test work in a forked child and brings its text answer back through a pipe. The
 * parent reads until the child's write end closes, then reaps the child for its exit status.
 * killSaveOf uses this to begin an SQLite transaction in the child and end the child with _exit(9)
 * before any commit, so an interrupted save is left on disk.
 */
#include "ChildProcess.h"
#include <QFileInfo>
#include <QTest>
#include <exception>
#include <sqlite3.h>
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
            // The groups are set before the uid because once setuid drops root, setgroups and
            // setgid would be refused. Any failure ends the child with status 90.
            if (::setgroups(1, &user->gid) != 0 || ::setgid(user->gid) != 0 || ::setuid(user->uid) != 0)
                ::_exit(90);
        }
        QByteArray answer;
        try {
            answer = work().toUtf8();
        } catch (const std::exception& e) {
            answer = QByteArray("exception: ") + e.what();
        }
        // Loops because write may take only part of the buffer; a failed write stops the loop and
        // the parent gets a truncated answer.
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
    // Reads until end of file, which comes only when every write end is closed: the parent's own
    // just above, and the child's when it exits.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        answer.append(buf, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (exitStatus)
        *exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return QString::fromUtf8(answer);
}

void killSaveOf(const QString& file, bool written)
{
    int status = 0;
    inChildProcess([&] {
        sqlite3* h = nullptr;
        sqlite3_open(file.toUtf8().constData(), &h);
        // a cache of a few pages spills the rows into the file long before the commit
        sqlite3_exec(h, written ? "PRAGMA cache_size = 8" : "PRAGMA cache_size = 2000", nullptr, nullptr, nullptr);
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        const char* rows = written ? "CREATE TABLE spill (x BLOB); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                     "FROM n WHERE i < 400) INSERT INTO spill SELECT randomblob(3000) FROM n"
                                   : "CREATE TABLE spill (x BLOB); INSERT INTO spill VALUES (1)";
        // The child ends itself here, mid-transaction, so no COMMIT runs and the parent sees
        // status 9; the return below is never reached.
        sqlite3_exec(h, rows, nullptr, nullptr, nullptr);
        ::_exit(9);
        return QString();
    }, nullptr, &status);
    QCOMPARE(status, 9);
    QVERIFY(QFileInfo(file + QStringLiteral("-journal")).size() > 0);
}

} // namespace testsupport
