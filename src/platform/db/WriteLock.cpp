#include "WriteLock.h"
#include "BusyWait.h"
#include "DbError.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

QString WriteLock::fileIn(const QString& dataDir) { return QDir(dataDir).filePath(QStringLiteral("tarquel-writer.lock")); }

WriteLock::WriteLock(const QString& dataDir, const QString& permissionsOf)
    : m_path(fileIn(dataDir)), m_permissionsOf(permissionsOf)
{
}

WriteLock::~WriteLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // releases the lock too
}

// Gives the open lock file the mode and group of `like` (and its owner, for a
// process run as root, as SQLite does with its journals). Done only by the file's
// owner; a failure leaves the file as it is.
static void takeLockFilePermissions(int fd, const struct stat& like)
{
    struct stat own {};
    if (::fstat(fd, &own) != 0 || (own.st_uid != ::geteuid() && ::geteuid() != 0))
        return;
    if (::geteuid() == 0)
        (void)::fchown(fd, like.st_uid, like.st_gid);
    else if (own.st_gid != like.st_gid)
        (void)::fchown(fd, uid_t(-1), like.st_gid);
    if ((own.st_mode & 07777) != (like.st_mode & 0666))
        (void)::fchmod(fd, like.st_mode & 0666);
}

bool WriteLock::open()
{
    if (m_fd >= 0)
        return true;
    const QByteArray path = QFile::encodeName(m_path);
    struct stat like {};
    const bool haveLike = !m_permissionsOf.isEmpty() && ::stat(QFile::encodeName(m_permissionsOf).constData(), &like) == 0;
    for (int attempt = 0; attempt < 2 && m_fd < 0; ++attempt) {
        m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, haveLike ? (like.st_mode & 0666) : 0660);
        if (m_fd >= 0 || errno != EEXIST)
            break;
        m_fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
        // flock needs no write access: a lock file that another user made too
        // narrow (an older version did) still serves when it can be read.
        if (m_fd < 0 && errno == EACCES)
            m_fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    }
    if (m_fd >= 0 && haveLike)
        takeLockFilePermissions(m_fd, like);
    return m_fd >= 0;
}

bool WriteLock::tryLock()
{
    if (m_depth > 0) {
        ++m_depth;
        return true;
    }
    if (!open())
        throw DbError(QStringLiteral("The lock file %1 cannot be opened: %2").arg(m_path, QString::fromLocal8Bit(strerror(errno))));
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0)
        return false;
    m_depth = 1;
    return true;
}

void WriteLock::lock(int timeoutMs)
{
    if (tryLock())
        return;
    // The window is told of the wait, as for a wait on SQLite's own locks.
    startBusyWait();
    QElapsedTimer t;
    t.start();
    int pause = 1;
    while (!tryLock()) {
        if (timeoutMs >= 0 && t.elapsed() >= timeoutMs) {
            endBusyWait();
            throw DbError(busyErrorText(QStringLiteral("Another workstation's save did not finish within %1 seconds.")
                                            .arg(timeoutMs / 1000)));
        }
        QThread::msleep(pause);
        pause = qMin(pause * 2, 20);
    }
    endBusyWait();
}

void WriteLock::unlock()
{
    if (m_depth == 0)
        return;
    if (--m_depth == 0)
        ::flock(m_fd, LOCK_UN);
}

} // namespace db
