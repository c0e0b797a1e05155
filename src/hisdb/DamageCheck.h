#pragma once
#include <QString>
#include <QStringList>
#include <QVector>
#include <atomic>
#include <functional>
#include <mutex>

struct sqlite3;

namespace hisdb {

// How far a check of every page of a folder's files has come, file by file.
// The threads that check write it; whoever shows it reads a copy at any time.
class DamageCheckProgress {
public:
    enum class Stage {
        Waiting,  // not begun
        Opening,  // opened: its catalogue is read (waits while another program holds the file)
        Queued,   // to be read ahead once the file before it has been
        Reading,  // read ahead into the system's cache, start to end
        Checking, // its pages are checked
        Done,
    };
    struct File {
        QString name;        // "STATION.db"
        qint64 pages = 0;    // its pages (until it is opened: its size in pages of 4 KB)
        qint64 pageSize = 4096;
        qint64 pagesRead = 0;    // read ahead
        qint64 pagesChecked = 0; // read by the check (each page once)
        bool readAhead = true;   // false: too large to be kept in the cache, checked as it is
        Stage stage = Stage::Waiting;
    };

    // The files, each with its size in bytes.
    void setFiles(const QStringList& names, const QVector<qint64>& bytes);
    QVector<File> files() const;
    // Of every page of every file, the share read ahead and checked, in
    // thousandths (a file not read ahead counts as read when its check begins).
    int permille() const;
    int filesDone() const;

    // Asks the check to stop (from any thread): the files under way are let go
    // at once, their reading and waiting cut short, and nothing else is begun;
    // no journal is rolled back after it. The check then throws db::DbError.
    void requestStop();
    bool stopRequested() const { return m_stop; }

    // For the check: the file with this name, by its index; the handle that
    // reads it (null once it is closed), which a stop interrupts.
    int indexOf(const QString& name) const;
    void update(int index, const std::function<void(File&)>& change);
    void setHandle(int index, sqlite3* h);

private:
    mutable std::mutex m_mutex;
    QVector<File> m_files;
    QVector<sqlite3*> m_handles;
    std::atomic<bool> m_stop{ false };
};

// The busy handler of a file the check reads: waits up to 30 seconds for
// another program that holds the file, unless the check is asked to stop.
// `progress` (a DamageCheckProgress*) may be null.
int waitForFileUnlessStopped(void* progress, int calls);

// SQLite's check of every page of an open database (PRAGMA quick_check): empty
// when it is sound, else the first problem it reports. The file is first read
// from start to end, so that the check, which walks its trees in key order,
// finds its pages in the system's cache instead of seeking for each one; a file
// too large for the memory left is checked without it. `progress` (may be null)
// follows the file with this index; the handle must have been opened with
// kDamageCheckVfs for its pages to be counted.
QString damageIn(sqlite3* h, DamageCheckProgress* progress = nullptr, int index = -1);

// The SQLite VFS the damage check opens its files with: the system's own, with
// the pages read counted for the progress.
const char* damageCheckVfs();

// Runs `job(i)` for i in [0, count) on up to `threads` threads at once, the
// largest first (`size(i)`); returns when all are done. A job must not throw.
void runInParallel(int count, int threads, const std::function<qint64(int)>& size,
                   const std::function<void(int)>& job);

} // namespace hisdb
