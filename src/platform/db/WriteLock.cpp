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
#include <unistd.h>

namespace db {

QString WriteLock::fileIn(const QString& dataDir) { return QDir(dataDir).filePath(QStringLiteral("tarquel-writer.lock")); }

WriteLock::WriteLock(const QString& dataDir) : m_path(fileIn(dataDir)) {}

WriteLock::~WriteLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // releases the lock too
}

bool WriteLock::open()
{
    if (m_fd >= 0)
        return true;
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0660);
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
