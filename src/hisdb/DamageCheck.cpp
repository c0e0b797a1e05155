#include "DamageCheck.h"
#include <QFile>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <numeric>
#include <set>
#include <sqlite3.h>
#include <thread>
#include <vector>

namespace hisdb {

// ---- progress ---------------------------------------------------------------

void DamageCheckProgress::setFiles(const QStringList& names, const QVector<qint64>& bytes)
{
    // Each call starts over: earlier files are dropped, and one null handle slot is kept for each
    // name.
    std::lock_guard<std::mutex> hold(m_mutex);
    m_files.clear();
    m_handles.fill(nullptr, names.size());
    for (int i = 0; i < names.size(); ++i) {
        File f;
        f.name = names[i];
        // Pages are the bytes rounded up to whole pages, at least 1; e.g. 10000 bytes at a page
        // size of 4096 give 3. damageIn later replaces both with the file's own figures.
        f.pages = std::max<qint64>(1, (bytes.value(i) + f.pageSize - 1) / f.pageSize);
        m_files << f;
    }
}

QVector<DamageCheckProgress::File> DamageCheckProgress::files() const
{
    std::lock_guard<std::mutex> hold(m_mutex);
    // A copy is taken under the mutex, so the caller can read it while workers keep updating.
    return m_files;
}

int DamageCheckProgress::permille() const
{
    std::lock_guard<std::mutex> hold(m_mutex);
    // A file's work is reading it ahead and checking it, a page each.
    qint64 all = 0, done = 0;
    for (const File& f : m_files) {
        all += 2 * f.pages;
        if (f.stage == Stage::Done) {
            done += 2 * f.pages;
            continue;
        }
        const bool readDone = f.stage == Stage::Checking && !f.readAhead;
        // Reading and checking each count up to pages, capped so that extra reads cannot push a
        // file past its share. A file read ahead up to page 40 of 100, and not yet checked, gives
        // 40 of its 200 units. A file checked without read-ahead counts its reading as done and
        // starts from 100.
        done += std::min(f.pages, readDone ? f.pages : f.pagesRead) + std::min(f.pages, f.pagesChecked);
    }
    // With no files the result is 0; e.g. 40 of 200 units give 200.
    return all > 0 ? int(done * 1000 / all) : 0;
}

int DamageCheckProgress::filesDone() const
{
    std::lock_guard<std::mutex> hold(m_mutex);
    return int(std::count_if(m_files.begin(), m_files.end(), [](const File& f) { return f.stage == Stage::Done; }));
}

int DamageCheckProgress::indexOf(const QString& name) const
{
    std::lock_guard<std::mutex> hold(m_mutex);
    // The first file with that name wins; -1 means none.
    for (int i = 0; i < m_files.size(); ++i)
        if (m_files[i].name == name)
            return i;
    return -1;
}

void DamageCheckProgress::update(int index, const std::function<void(File&)>& change)
{
    std::lock_guard<std::mutex> hold(m_mutex);
    // An out-of-range index, such as a job's -1, changes nothing. change runs while the mutex is
    // held, so it must not call back into this object.
    if (index >= 0 && index < m_files.size())
        change(m_files[index]);
}

void DamageCheckProgress::setHandle(int index, sqlite3* h)
{
    std::lock_guard<std::mutex> hold(m_mutex);
    if (index >= 0 && index < m_handles.size())
        m_handles[index] = h;
    // A handle set after requestStop is interrupted at once, so a check that starts late stops as
    // well.
    if (h && m_stop)
        sqlite3_interrupt(h);
}

void DamageCheckProgress::requestStop()
{
    std::lock_guard<std::mutex> hold(m_mutex);
    // The flag and the interrupts share one lock with setHandle. A handle set at the same moment
    // is therefore either in m_handles here or sees m_stop there.
    m_stop = true;
    // (a handle is set to null under the mutex before it is closed)
    for (sqlite3* h : m_handles)
        if (h)
            sqlite3_interrupt(h);
}

int waitForFileUnlessStopped(void* progress, int calls)
{
    constexpr int kPauseMs = 20, kWaitMs = 30000;
    // Used as an SQLite busy handler, where returning 0 gives up with SQLITE_BUSY. With 20 ms
    // pauses the wait ends after 1500 calls, about 30 s, or at once when a stop has been
    // requested. A null progress leaves only the time limit.
    if ((progress && static_cast<DamageCheckProgress*>(progress)->stopRequested()) || calls * kPauseMs >= kWaitMs)
        return 0;
    sqlite3_sleep(kPauseMs);
    return 1;
}

// ---- the VFS that counts the pages read -----------------------------------
//
// The system's own VFS below; each file it opens is wrapped, and while the
// check runs the pages its pager reads are counted.

namespace {

// This struct starts the block SQLite allocates per file (szOsFile), with the lower VFS's file
// right after it. base must stay first so that the sqlite3_file pointer can be cast to it.
struct CountedFile {
    sqlite3_file base;
    sqlite3_file* below; // the file of the VFS below, right after this one
    DamageCheckProgress* progress;
    int index;
    qint64 pageSize;
    // Bytes read but not yet reported. reportReads turns them into whole pages and clears them.
    qint64 unreported; // bytes read since the progress last heard
};

CountedFile* counted(sqlite3_file* f) { return reinterpret_cast<CountedFile*>(f); }
const sqlite3_io_methods* belowOf(sqlite3_file* f) { return counted(f)->below->pMethods; }

void reportReads(CountedFile* p)
{
    if (!p->progress || p->unreported == 0)
        return;
    // For example, 1048576 bytes at a page size of 4096 give 256 pages.
    const qint64 pages = p->unreported / std::max<qint64>(1, p->pageSize);
    p->unreported = 0;
    p->progress->update(p->index, [&](DamageCheckProgress::File& f) { f.pagesChecked += pages; });
}

int cfClose(sqlite3_file* f) { return belowOf(f)->xClose(counted(f)->below); }
int cfRead(sqlite3_file* f, void* buf, int amount, sqlite3_int64 offset)
{
    CountedFile* p = counted(f);
    const int rc = p->below->pMethods->xRead(p->below, buf, amount, offset);
    // Only successful reads count, and only while damageIn has attached a progress to this file.
    if (p->progress && rc == SQLITE_OK) {
        p->unreported += amount;
        // Reporting every 256 pages, e.g. 1 MiB at 4096-byte pages, keeps the progress mutex away
        // from each single read.
        if (p->unreported >= 256 * p->pageSize)
            reportReads(p);
    }
    return rc;
}
int cfWrite(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset)
{
    return belowOf(f)->xWrite(counted(f)->below, buf, amount, offset);
}
int cfTruncate(sqlite3_file* f, sqlite3_int64 size) { return belowOf(f)->xTruncate(counted(f)->below, size); }
int cfSync(sqlite3_file* f, int flags) { return belowOf(f)->xSync(counted(f)->below, flags); }
int cfFileSize(sqlite3_file* f, sqlite3_int64* size) { return belowOf(f)->xFileSize(counted(f)->below, size); }
int cfLock(sqlite3_file* f, int level) { return belowOf(f)->xLock(counted(f)->below, level); }
int cfUnlock(sqlite3_file* f, int level) { return belowOf(f)->xUnlock(counted(f)->below, level); }
int cfCheckReservedLock(sqlite3_file* f, int* out) { return belowOf(f)->xCheckReservedLock(counted(f)->below, out); }
int cfFileControl(sqlite3_file* f, int op, void* arg) { return belowOf(f)->xFileControl(counted(f)->below, op, arg); }
int cfSectorSize(sqlite3_file* f) { return belowOf(f)->xSectorSize(counted(f)->below); }
int cfDeviceCharacteristics(sqlite3_file* f) { return belowOf(f)->xDeviceCharacteristics(counted(f)->below); }
int cfShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out)
{
    // A lower file of version 1 has no shared-memory methods. Mapping and locking then fail with
    // SQLite's shared-memory I/O errors, and barrier and unmap do nothing.
    return belowOf(f)->iVersion >= 2 ? belowOf(f)->xShmMap(counted(f)->below, region, size, extend, out)
                                     : SQLITE_IOERR_SHMMAP;
}
int cfShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return belowOf(f)->iVersion >= 2 ? belowOf(f)->xShmLock(counted(f)->below, offset, n, flags) : SQLITE_IOERR_SHMLOCK;
}
void cfShmBarrier(sqlite3_file* f)
{
    if (belowOf(f)->iVersion >= 2)
        belowOf(f)->xShmBarrier(counted(f)->below);
}
int cfShmUnmap(sqlite3_file* f, int deleteFlag)
{
    return belowOf(f)->iVersion >= 2 ? belowOf(f)->xShmUnmap(counted(f)->below, deleteFlag) : SQLITE_OK;
}
int cfFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out)
{
    // Without xFetch, a null page with SQLITE_OK makes SQLite read the page with xRead, so it
    // still passes through cfRead.
    if (belowOf(f)->iVersion >= 3)
        return belowOf(f)->xFetch(counted(f)->below, offset, amount, out);
    *out = nullptr;
    return SQLITE_OK;
}
int cfUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page)
{
    return belowOf(f)->iVersion >= 3 ? belowOf(f)->xUnfetch(counted(f)->below, offset, page) : SQLITE_OK;
}

// Version 3 offers all eighteen methods. Each hands its work to the file below, and only cfRead
// counts.
const sqlite3_io_methods kCountedMethods = {
    3,           cfClose,         cfRead,      cfWrite,           cfTruncate,   cfSync,
    cfFileSize,  cfLock,          cfUnlock,    cfCheckReservedLock, cfFileControl, cfSectorSize,
    cfDeviceCharacteristics,      cfShmMap,    cfShmLock,         cfShmBarrier, cfShmUnmap,
    cfFetch,     cfUnfetch,
};

// pAppData holds the lower VFS, as set by registerCountingVfs.
sqlite3_vfs* vfsBelow(sqlite3_vfs* v) { return static_cast<sqlite3_vfs*>(v->pAppData); }

int cvOpen(sqlite3_vfs* v, const char* name, sqlite3_file* f, int flags, int* outFlags)
{
    CountedFile* p = counted(f);
    // The lower file lives in the same allocation, right after CountedFile, which szOsFile leaves
    // room for.
    p->below = reinterpret_cast<sqlite3_file*>(p + 1);
    // A new file is not counted until damageIn attaches a progress. damageIn also replaces
    // pageSize with the page size read from the database.
    p->progress = nullptr;
    p->index = -1;
    p->pageSize = 4096;
    p->unreported = 0;
    const int rc = vfsBelow(v)->xOpen(vfsBelow(v), name, p->below, flags, outFlags);
    // SQLite closes a file that has methods, even when its open failed.
    p->base.pMethods = p->below->pMethods ? &kCountedMethods : nullptr;
    return rc;
}
int cvDelete(sqlite3_vfs* v, const char* name, int syncDir) { return vfsBelow(v)->xDelete(vfsBelow(v), name, syncDir); }
int cvAccess(sqlite3_vfs* v, const char* name, int flags, int* out)
{
    return vfsBelow(v)->xAccess(vfsBelow(v), name, flags, out);
}
int cvFullPathname(sqlite3_vfs* v, const char* name, int n, char* out)
{
    return vfsBelow(v)->xFullPathname(vfsBelow(v), name, n, out);
}
void* cvDlOpen(sqlite3_vfs* v, const char* name) { return vfsBelow(v)->xDlOpen(vfsBelow(v), name); }
void cvDlError(sqlite3_vfs* v, int n, char* out) { vfsBelow(v)->xDlError(vfsBelow(v), n, out); }
void (*cvDlSym(sqlite3_vfs* v, void* h, const char* symbol))(void) { return vfsBelow(v)->xDlSym(vfsBelow(v), h, symbol); }
void cvDlClose(sqlite3_vfs* v, void* h) { vfsBelow(v)->xDlClose(vfsBelow(v), h); }
int cvRandomness(sqlite3_vfs* v, int n, char* out) { return vfsBelow(v)->xRandomness(vfsBelow(v), n, out); }
int cvSleep(sqlite3_vfs* v, int us) { return vfsBelow(v)->xSleep(vfsBelow(v), us); }
int cvCurrentTime(sqlite3_vfs* v, double* out) { return vfsBelow(v)->xCurrentTime(vfsBelow(v), out); }
int cvGetLastError(sqlite3_vfs* v, int n, char* out) { return vfsBelow(v)->xGetLastError(vfsBelow(v), n, out); }
int cvCurrentTimeInt64(sqlite3_vfs* v, sqlite3_int64* out)
{
    return vfsBelow(v)->xCurrentTimeInt64(vfsBelow(v), out);
}
int cvSetSystemCall(sqlite3_vfs* v, const char* name, sqlite3_syscall_ptr call)
{
    return vfsBelow(v)->xSetSystemCall(vfsBelow(v), name, call);
}
sqlite3_syscall_ptr cvGetSystemCall(sqlite3_vfs* v, const char* name)
{
    return vfsBelow(v)->xGetSystemCall(vfsBelow(v), name);
}
const char* cvNextSystemCall(sqlite3_vfs* v, const char* name) { return vfsBelow(v)->xNextSystemCall(vfsBelow(v), name); }

const char kVfsName[] = "tarquel-damage-check";

sqlite3_vfs* registerCountingVfs()
{
    static sqlite3_vfs vfs;
    sqlite3_vfs* below = sqlite3_vfs_find(nullptr);
    // Version 3 is needed because the system-call methods forwarded below only exist from that
    // version on.
    if (!below || below->iVersion < 3)
        return nullptr; // the default one is used, its pages not counted
    // Copying the lower VFS first keeps its path length and version. The file size grows by
    // CountedFile, and every method is then pointed at a forwarder.
    vfs = *below;
    vfs.zName = kVfsName;
    vfs.szOsFile = int(sizeof(CountedFile)) + below->szOsFile;
    vfs.pAppData = below;
    vfs.pNext = nullptr;
    vfs.xOpen = cvOpen;
    vfs.xDelete = cvDelete;
    vfs.xAccess = cvAccess;
    vfs.xFullPathname = cvFullPathname;
    vfs.xDlOpen = cvDlOpen;
    vfs.xDlError = cvDlError;
    vfs.xDlSym = cvDlSym;
    vfs.xDlClose = cvDlClose;
    vfs.xRandomness = cvRandomness;
    vfs.xSleep = cvSleep;
    vfs.xCurrentTime = cvCurrentTime;
    vfs.xGetLastError = cvGetLastError;
    vfs.xCurrentTimeInt64 = cvCurrentTimeInt64;
    vfs.xSetSystemCall = cvSetSystemCall;
    vfs.xGetSystemCall = cvGetSystemCall;
    vfs.xNextSystemCall = cvNextSystemCall;
    // Registered with makeDflt 0, so only connections that name this VFS use it. The static struct
    // outlives the registration, and null is returned if registration fails.
    return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK ? &vfs : nullptr;
}

// The file of a handle opened through the counting VFS, else null.
CountedFile* countedFileOf(sqlite3* h)
{
    sqlite3_file* f = nullptr;
    // SQLITE_FCNTL_FILE_POINTER gives the main database's sqlite3_file. Matching its pMethods
    // against kCountedMethods tells a file opened by cvOpen apart from one opened by another VFS.
    if (sqlite3_file_control(h, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f
        || f->pMethods != &kCountedMethods)
        return nullptr;
    return counted(f);
}

// ---- reading ahead ------------------------------------------------------------
//
// One file is read ahead at a time, so that the disk reads in order instead of
// seeking between files, while the files read before it are checked; the
// largest of those waiting goes first, so that the last one read, whose check
// the whole wait ends with, is a small one. A file
// read ahead stays in the system's cache only while there is room for it:
// files are read ahead while together they take at most half the memory the
// system has available (its own cache counted in), the rest checked as they
// are; so are small files, which cost little either way.

constexpr qint64 kReadAheadFrom = 4 << 20;
// Bytes reserved by files being read ahead, guarded by g_roomMutex. takeRoomToReadAhead adds to it
// and giveRoomBack subtracts.
std::mutex g_roomMutex;
qint64 g_readAheadHeld = 0;

// The disk's turn for reading ahead.
class DiskTurn {
public:
    // The waiting sizes form a multiset. A waiter goes on when the disk is idle and its size is
    // the largest waiting. When two waiters have equal sizes, both pass the test, and the first to
    // get the mutex takes the turn while the other waits again.
    explicit DiskTurn(qint64 bytes)
    {
        std::unique_lock<std::mutex> hold(s_mutex);
        s_waiting.insert(bytes);
        s_free.wait(hold, [&] { return !s_busy && *s_waiting.rbegin() == bytes; });
        // erase(find) removes a single copy, so another waiter of the same size stays queued.
        // Erasing by value would remove them all.
        s_waiting.erase(s_waiting.find(bytes));
        s_busy = true;
    }
    ~DiskTurn()
    {
        {
            std::lock_guard<std::mutex> hold(s_mutex);
            s_busy = false;
        }
        // notify_all is needed because each waiter checks whether it is now the largest. Waking
        // only one might skip the waiter whose turn it is.
        s_free.notify_all();
    }
    DiskTurn(const DiskTurn&) = delete;
    DiskTurn& operator=(const DiskTurn&) = delete;

private:
    static inline std::mutex s_mutex;
    static inline std::condition_variable s_free;
    static inline std::multiset<qint64> s_waiting;
    static inline bool s_busy = false;
};

qint64 memoryAvailable()
{
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (!meminfo.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : meminfo.readAll().split('\n'))
        if (line.startsWith("MemAvailable:"))
            return line.mid(13).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

bool takeRoomToReadAhead(qint64 bytes)
{
    // Files under 4 MiB are never read ahead.
    if (bytes < kReadAheadFrom)
        return false;
    // Memory is read before the lock, so reading the file does not hold g_roomMutex.
    const qint64 available = memoryAvailable();
    std::lock_guard<std::mutex> hold(g_roomMutex);
    // An available figure of 0 refuses every file. For example, with 8 GiB available and 3 GiB
    // held, a 2 GiB file would bring the total to 5 GiB, over the 4 GiB limit; it is refused and
    // checked without read-ahead.
    if (g_readAheadHeld + bytes > available / 2)
        return false;
    g_readAheadHeld += bytes;
    return true;
}

void giveRoomBack(qint64 bytes)
{
    std::lock_guard<std::mutex> hold(g_roomMutex);
    g_readAheadHeld -= bytes;
}

qint64 pragmaNumber(sqlite3* h, const char* sql, int* rc)
{
    sqlite3_stmt* st = nullptr;
    qint64 n = 0;
    *rc = sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
    if (*rc == SQLITE_OK) {
        *rc = sqlite3_step(st);
        if (*rc == SQLITE_ROW) {
            n = sqlite3_column_int64(st, 0);
            *rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(st);
    return n;
}

// PRAGMA quick_check(1): empty when sound, else the problem it reports.
QString quickCheck(sqlite3* h)
{
    sqlite3_stmt* st = nullptr;
    QString problem;
    // The limit of 1 makes quick_check stop at the first problem, so at most one message comes
    // back.
    int rc = sqlite3_prepare_v2(h, "PRAGMA quick_check(1)", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            // "*** in database main ***\nPage 27: ..." : the problem without its heading
            QStringList lines = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            lines.removeIf([](const QString& l) { return l.startsWith(QLatin1String("*** ")); });
            // A lone "ok" left after the headings means the file is sound.
            if (lines.join(QLatin1Char(' ')) != QLatin1String("ok"))
                problem = lines.join(QStringLiteral("; "));
            rc = SQLITE_OK;
        }
    }
    // SQLITE_DONE (no row) leaves the problem empty; any other failure reports SQLite's error
    // message.
    if (rc != SQLITE_OK && rc != SQLITE_DONE)
        problem = QString::fromUtf8(sqlite3_errmsg(h));
    sqlite3_finalize(st);
    return problem;
}

} // namespace

const char* damageCheckVfs()
{
    // Registration happens once, on the first call. Null means it failed, and callers then open
    // files with the default VFS, whose pages are not counted.
    static sqlite3_vfs* vfs = registerCountingVfs();
    return vfs ? kVfsName : nullptr;
}

QString damageIn(sqlite3* h, DamageCheckProgress* progress, int index)
{
    // The file is read ahead and checked in one read transaction: nobody can
    // change it in between.
    if (sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(h));
    int rc = SQLITE_OK;
    const qint64 pageSize = pragmaNumber(h, "PRAGMA page_size", &rc);
    const qint64 pages = rc == SQLITE_OK ? pragmaNumber(h, "PRAGMA page_count", &rc) : 0;
    if (rc != SQLITE_OK) {
        const QString why = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        return why;
    }
    CountedFile* file = countedFileOf(h);
    // For example, 2500 pages of 4096 bytes make 10240000 bytes. That is over 4 MiB, so the file
    // may be read ahead.
    const qint64 bytes = pages * pageSize;
    // Reading ahead needs the counted file, to reach the file below directly, and room in memory.
    const bool readAhead = file && takeRoomToReadAhead(bytes);
    if (progress)
        progress->update(index, [&](DamageCheckProgress::File& f) {
            f.pages = std::max<qint64>(1, pages);
            f.pageSize = pageSize;
            f.readAhead = readAhead;
            // Queued means waiting for the disk's turn; without read-ahead the file goes straight
            // to Checking.
            f.stage = readAhead ? DamageCheckProgress::Stage::Queued : DamageCheckProgress::Stage::Checking;
        });
    if (readAhead) {
        // Read straight from the file below SQLite's pager, in large pieces: the
        // system reads them in order, at the disk's full speed. What cannot be
        // read is left to the check, which reports it.
        const DiskTurn turn(bytes);
        // The turn is held until the end of this block, so only one file is read ahead at a time.
        if (progress)
            progress->update(index, [](DamageCheckProgress::File& f) { f.stage = DamageCheckProgress::Stage::Reading; });
        constexpr qint64 kPiece = 1 << 20;
        // The buffer holds one 1 MiB piece, or the whole file if it is smaller, and at least 1
        // byte.
        std::vector<char> buffer(size_t(std::min(kPiece, std::max<qint64>(bytes, 1))));
        // A stop request is checked between pieces, so reading ends within one piece of a stop.
        for (qint64 at = 0; at < bytes && !(progress && progress->stopRequested()); at += kPiece) {
            const int n = int(std::min(kPiece, bytes - at));
            if (file->below->pMethods->xRead(file->below, buffer.data(), n, at) != SQLITE_OK)
                break;
            if (progress)
                progress->update(index, [&](DamageCheckProgress::File& f) { f.pagesRead = (at + n) / pageSize; });
        }
        if (progress)
            progress->update(index, [](DamageCheckProgress::File& f) { f.stage = DamageCheckProgress::Stage::Checking; });
    }
    // Counting is attached only for the check itself. cfRead counts nothing before this point.
    if (file && progress) {
        file->progress = progress;
        file->index = index;
        file->pageSize = pageSize;
        file->unreported = 0;
    }
    const QString problem = quickCheck(h);
    if (file) {
        // The remainder under 256 pages is reported first. The progress is then detached, so later
        // reads on this handle go uncounted.
        reportReads(file);
        file->progress = nullptr;
    }
    // The room is given back once the check has read the file.
    if (readAhead)
        giveRoomBack(bytes);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    if (progress)
        progress->update(index, [](DamageCheckProgress::File& f) {
            // Pages already in SQLite's own cache are not read through cfRead, so the count can
            // fall short. Done therefore sets it to the full number of pages.
            f.pagesChecked = f.pages;
            f.stage = DamageCheckProgress::Stage::Done;
        });
    return problem;
}

void runInParallel(int count, int threads, const std::function<qint64(int)>& size, const std::function<void(int)>& job)
{
    // Longest first: the largest file is begun at once, the small ones fill in
    // beside it.
    std::vector<int> order(size_t(std::max(0, count)));
    std::iota(order.begin(), order.end(), 0);
    std::vector<qint64> sizes(order.size());
    for (int i = 0; i < count; ++i)
        sizes[size_t(i)] = size(i);
    // The stable sort keeps equal sizes in index order; e.g. sizes 5, 50 and 20 give the order 1,
    // 2, 0.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return sizes[size_t(a)] > sizes[size_t(b)]; });
    std::atomic<int> next{ 0 };
    const auto work = [&] {
        // Each next++ hands out each position once, and a thread stops at the first position past
        // count. job must therefore be safe to run on several threads at once.
        for (int k = next++; k < count; k = next++)
            job(order[size_t(k)]);
    };
    std::vector<std::thread> workers;
    // The caller is one of the threads, so only min(threads, count) - 1 workers are started. With
    // threads or count at 1 or below, everything runs on the caller.
    for (int t = 1; t < std::min(threads, count); ++t)
        workers.emplace_back(work);
    // The caller works too, then waits for every worker before returning.
    work();
    for (std::thread& w : workers)
        w.join();
}

} // namespace hisdb
