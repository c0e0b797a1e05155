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
    if (m_depth > 0)
        markHeld(false); // let go in order, not by a death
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

void takePermissionsOf(const QString& path, const QString& like)
{
    struct stat of {};
    if (like.isEmpty() || ::stat(QFile::encodeName(like).constData(), &of) != 0)
        return;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    takeLockFilePermissions(fd, of);
    ::close(fd);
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

// The queue's part of the lock file, in byte-range locks of the open file
// description (each connection's own, as its flock is; they do not meet flock):
// the counter of tickets in bytes 0-7, guarded by a lock on them while a ticket
// is drawn, and byte kMarks + t locked (shared) by the holder of ticket t.
static constexpr off_t kMarks = off_t(1) << 20;
// ... and byte 8 is 1 while the lock is held.
static constexpr off_t kHeldMark = 8;

static bool rangeLock(int fd, int cmd, short type, off_t start, off_t len, struct flock* found = nullptr)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = len;
    if (::fcntl(fd, cmd, &fl) != 0)
        return false;
    if (found)
        *found = fl;
    return true;
}

// The first ticket below `before` (or any, for -1) that another writer holds
// marked; -1 when there is none.
static qint64 ticketAhead(int fd, qint64 before)
{
    struct flock fl {};
    if (!rangeLock(fd, F_OFD_GETLK, F_WRLCK, kMarks, before < 0 ? 0 : off_t(before), &fl) || fl.l_type == F_UNLCK)
        return -1;
    return qint64(fl.l_start - kMarks);
}

bool WriteLock::drawTicket()
{
    // The counter is written: a lock file this user may only read keeps no queue.
    if (!rangeLock(m_fd, F_OFD_SETLKW, F_WRLCK, 0, 8))
        return false;
    quint64 last = 0;
    const bool read = ::pread(m_fd, &last, sizeof last, 0) >= 0;
    const quint64 next = last + 1;
    bool drawn = read && next < quint64(1) << 60 && ::pwrite(m_fd, &next, sizeof next, 0) == qint64(sizeof next)
                 && rangeLock(m_fd, F_OFD_SETLK, F_RDLCK, kMarks + off_t(next), 1);
    if (drawn)
        m_ticket = qint64(next);
    rangeLock(m_fd, F_OFD_SETLK, F_UNLCK, 0, 8);
    return drawn;
}

// Written only by the holder. A lock file this user may only read keeps no mark
// (and tells nothing of the holder before).
void WriteLock::markHeld(bool held)
{
    const char mark = held ? 1 : 0;
    (void)!::pwrite(m_fd, &mark, 1, kHeldMark);
}

void WriteLock::taken()
{
    m_depth = 1;
    char mark = 0;
    m_lastHolderDied = ::pread(m_fd, &mark, 1, kHeldMark) == 1 && mark == 1;
    markHeld(true);
}

void WriteLock::dropTicket()
{
    if (m_ticket < 0)
        return;
    rangeLock(m_fd, F_OFD_SETLK, F_UNLCK, kMarks + off_t(m_ticket), 1);
    m_ticket = -1;
}

bool WriteLock::tryLock()
{
    if (m_depth > 0) {
        ++m_depth;
        return true;
    }
    if (!open())
        throw DbError(QStringLiteral("The lock file %1 cannot be opened: %2").arg(m_path, QString::fromLocal8Bit(strerror(errno))));
    if (ticketAhead(m_fd, -1) >= 0)
        return false; // others wait for it: they come first
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0)
        return false;
    taken();
    return true;
}

void WriteLock::lock(int timeoutMs)
{
    if (tryLock())
        return;
    const bool queued = drawTicket();
    // The window is told of the wait, as for a wait on SQLite's own locks.
    startBusyWait();
    QElapsedTimer still; // since the queue last moved
    still.start();
    qint64 ahead = -2;
    for (;;) {
        const qint64 first = queued ? ticketAhead(m_fd, m_ticket) : -1;
        if (first < 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
            break;
        if (first != ahead) {
            ahead = first;
            still.start();
        }
        if (timeoutMs >= 0 && still.elapsed() >= timeoutMs) {
            dropTicket();
            endBusyWait();
            throw DbError(busyErrorText(QStringLiteral("Another workstation's save did not finish within %1 seconds.")
                                            .arg(timeoutMs / 1000)));
        }
        QThread::usleep(500);
    }
    taken();
    endBusyWait();
}

void WriteLock::unlock()
{
    if (m_depth == 0)
        return;
    if (--m_depth == 0) {
        markHeld(false);
        ::flock(m_fd, LOCK_UN);
        dropTicket();
    }
}

} // namespace db
