// Transactions of the embedded backend: a save locks only the files it reads or
// changes, and a second workstation's save waits for the first instead of failing.
// The lock file serves every user who may write the databases.
#include "ChildProcess.h"
#include "TestSupport.h"
#include "hisdb/EmbeddedDatabases.h"
#include "platform/db/BusyWait.h"
#include "platform/db/DbError.h"
#include "platform/db/WriteLock.h"
#include <QElapsedTimer>
#include <QTest>
#include <atomic>
#include <mutex>
#include <sqlite3.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace testsupport;

class TestWriteLock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saveLocksOnlyTheFilesItTouches();
    void secondSaveWaitsForTheFirst();
    void singleWriteWaitsToo();
    void longReadStartsAfterTheSavesWaiting();
    void lockHeldTooLongIsAClearError();
    void waitersAreServedInTheOrderTheyCame();
    void rollbackReleasesTheLock();
    void aStartThatWritesWaitsForTheSaveUnderWay();
    void superJournalOfASaveKilledInItsCommitGoesAtTheNextSave();
    void nextHolderKnowsWhenTheOneBeforeDied_data();
    void nextHolderKnowsWhenTheOneBeforeDied();
    void lockFileTakesTheDatabasesPermissions();
    void lockFileServesTheUsersOfAGroup();
};

// A folder with a small table of its own in STATION.
static void addTable(TestDb& t)
{
    testsupport::exec(t.conn(), QStringLiteral("CREATE TABLE STATION.tq_w (HospNum TEXT, IdNum TEXT)"));
}

static int txnState(db::Connection& c, const char* schema)
{
    return sqlite3_txn_state(static_cast<sqlite3*>(c.sqliteHandle()), schema);
}

void TestWriteLock::saveLocksOnlyTheFilesItTouches()
{
    TestDb t;
    addTable(t);
    auto& c = t.conn();
    c.BeginTrans();
    testsupport::exec(c, QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbMaster"));
    testsupport::exec(c, QStringLiteral("INSERT INTO STATION..tq_w (HospNum, IdNum) VALUES (?, ?)"), { "H1", "A1" });
    QCOMPARE(txnState(c, "STATION"), SQLITE_TXN_WRITE);
    QCOMPARE(txnState(c, "PATIENT_DATA"), SQLITE_TXN_READ);
    for (const char* untouched : { "main", "BILLING", "BUILD_FILE", "INVENTORY", "CLINICAL_AREA", "RADIOLOGY", "PASSWORD" })
        QVERIFY2(txnState(c, untouched) == SQLITE_TXN_NONE, untouched);
    c.CommitTrans();
    QCOMPARE(t.scalar(QStringLiteral("SELECT count(*) FROM STATION..tq_w WHERE HospNum = 'H1'")).toInt(), 1);
}

void TestWriteLock::secondSaveWaitsForTheFirst()
{
    TestDb t;
    addTable(t);
    auto& first = t.conn();
    first.BeginTrans();
    testsupport::exec(first, QStringLiteral("INSERT INTO STATION..tq_w (HospNum, IdNum) VALUES (?, ?)"), { "H1", "A1" });

    std::atomic<bool> firstCommitting{ false };
    std::atomic<bool> secondStartedEarly{ false };
    QString secondError;
    const QString dir = t.dir();
    std::thread other([&] {
        try {
            auto second = hisdb::openEmbedded(dir);
            second->BeginTrans(); // waits for the first save
            secondStartedEarly = !firstCommitting;
            testsupport::exec(*second, QStringLiteral("INSERT INTO STATION..tq_w (HospNum, IdNum) VALUES (?, ?)"),
                            { "H2", "A2" });
            second->CommitTrans();
        } catch (const db::DbError& e) {
            secondError = e.description();
        }
    });
    QThread::msleep(300);
    firstCommitting = true;
    first.CommitTrans();
    other.join();
    QCOMPARE(secondError, QString());
    QVERIFY(!secondStartedEarly);
    QCOMPARE(t.scalar(QStringLiteral("SELECT count(*) FROM STATION..tq_w WHERE HospNum IN ('H1', 'H2')")).toInt(),
             2);
}

// A long read (a report's query) started while a save is under way waits for
// that save to commit, so that the save never waits for the read; inside a
// transaction of its own it does not wait for itself.
void TestWriteLock::longReadStartsAfterTheSavesWaiting()
{
    TestDb t;
    addTable(t);
    auto& first = t.conn();
    first.BeginTrans();
    testsupport::exec(first, QStringLiteral("INSERT INTO STATION..tq_w (HospNum, IdNum) VALUES (?, ?)"), { "H1", "A1" });
    std::atomic<bool> firstCommitted{ false };
    std::atomic<bool> readStartedEarly{ false };
    QString readError;
    const QString dir = t.dir();
    std::thread reader([&] {
        try {
            auto second = hisdb::openEmbedded(dir);
            second->WaitForQueuedSaves();
            readStartedEarly = !firstCommitted;
            testsupport::exec(*second, QStringLiteral("SELECT count(*) FROM STATION..tq_w"));
            // its own save under way: no wait for itself
            second->BeginTrans();
            second->WaitForQueuedSaves();
            second->RollbackTrans();
        } catch (const db::DbError& e) {
            readError = e.description();
        }
    });
    QThread::msleep(300);
    firstCommitted = true;
    first.CommitTrans();
    reader.join();
    QCOMPARE(readError, QString());
    QVERIFY(!readStartedEarly);
    // with nobody saving it goes straight on
    QElapsedTimer alone;
    alone.start();
    first.WaitForQueuedSaves();
    QVERIFY(alone.elapsed() < 1000);
}

void TestWriteLock::singleWriteWaitsToo()
{
    TestDb t;
    addTable(t);
    t.conn().BeginTrans();
    testsupport::exec(t.conn(), QStringLiteral("INSERT INTO STATION..tq_w (HospNum, IdNum) VALUES (?, ?)"), { "H1", "A1" });
    std::atomic<bool> firstCommitting{ false };
    std::atomic<bool> wroteEarly{ false };
    QString error;
    const QString dir = t.dir();
    std::thread other([&] {
        try {
            auto second = hisdb::openEmbedded(dir);
            // reading needs no lock of the folder
            testsupport::exec(*second, QStringLiteral("SELECT count(*) FROM BILLING.sqlite_master"));
            testsupport::exec(*second, QStringLiteral("UPDATE STATION..tq_w SET IdNum = ? WHERE HospNum = ?"),
                            { "A9", "H1" });
            wroteEarly = !firstCommitting;
        } catch (const db::DbError& e) {
            error = e.description();
        }
    });
    QThread::msleep(300);
    firstCommitting = true;
    t.conn().CommitTrans();
    other.join();
    QCOMPARE(error, QString());
    QVERIFY(!wroteEarly);
    QCOMPARE(t.scalar(QStringLiteral("SELECT IdNum FROM STATION..tq_w WHERE HospNum = 'H1'")).toString(),
             QStringLiteral("A9"));
}

void TestWriteLock::lockHeldTooLongIsAClearError()
{
    TestDb t;
    addTable(t);
    auto other = t.openAnother();
    other->setCommandTimeout(1);
    t.conn().BeginTrans();
    try {
        other->BeginTrans();
        QFAIL("two saves ran at once");
    } catch (const db::DbError& e) {
        QVERIFY2(e.description().contains(QStringLiteral("did not finish within 1 seconds")), qPrintable(e.description()));
    }
    QVERIFY(!other->InTransaction());
    t.conn().RollbackTrans();
    other->BeginTrans(); // free again
    other->CommitTrans();
}

// How many writers have queued for the folder's lock (the lock file's counter).
static quint64 writersQueued(const QString& dir)
{
    QFile f(db::WriteLock::fileIn(dir));
    quint64 n = 0;
    if (f.open(QIODevice::ReadOnly))
        f.read(reinterpret_cast<char*>(&n), sizeof n);
    return n;
}

// A writer that lets go cannot take the lock again before those already waiting,
// and they are served in the order they came.
void TestWriteLock::waitersAreServedInTheOrderTheyCame()
{
    TestDb t;
    db::WriteLock holder(t.dir());
    QVERIFY(holder.tryLock());
    std::mutex m;
    QStringList served;
    std::atomic<bool> release{ false };
    auto waiter = [&](const QString& name) {
        return std::thread([&, name] {
            db::WriteLock lock(t.dir());
            lock.lock(-1);
            {
                std::lock_guard<std::mutex> g(m);
                served << name;
            }
            while (!release)
                QThread::msleep(1);
            lock.unlock();
        });
    };
    std::thread first = waiter(QStringLiteral("first"));
    QTRY_COMPARE(writersQueued(t.dir()), quint64(1));
    std::thread second = waiter(QStringLiteral("second"));
    QTRY_COMPARE(writersQueued(t.dir()), quint64(2));
    holder.unlock();
    QVERIFY(!holder.tryLock()); // the first waiter's turn
    std::thread again([&] {
        holder.lock(-1);
        std::lock_guard<std::mutex> g(m);
        served << QStringLiteral("holder again");
    });
    QTRY_COMPARE(writersQueued(t.dir()), quint64(3));
    release = true;
    first.join();
    second.join();
    again.join();
    holder.unlock();
    QCOMPARE(served, (QStringList{ "first", "second", "holder again" }));
}

void TestWriteLock::rollbackReleasesTheLock()
{
    TestDb t;
    addTable(t);
    t.conn().BeginTrans();
    testsupport::exec(t.conn(), QStringLiteral("INSERT INTO STATION..tq_w (HospNum, IdNum) VALUES (?, ?)"), { "H1", "A1" });
    t.conn().RollbackTrans();
    db::WriteLock probe(t.dir());
    QVERIFY(probe.tryLock());
    probe.unlock();
    QCOMPARE(t.scalar(QStringLiteral("SELECT count(*) FROM STATION..tq_w")).toInt(), 0);
}

// Whether a process other than this one holds SQLite's write lock (RESERVED) on
// `file`.
static bool writeLockedByAnother(const QString& file)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0x40000001; // SQLite's reserved byte
    fl.l_len = 1;
    const bool locked = fd >= 0 && ::fcntl(fd, F_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    if (fd >= 0)
        ::close(fd);
    return locked;
}

// A workstation starts (its log-in opens the folder) while another's save is
// under way. The start has something to write (the record of the folder's files
// lacks one, as a folder of an earlier version's does): it waits for the save,
// which goes on to its end; before, it wrote Velmora.db at once and the save's
// first write there was refused ("database is locked").
void TestWriteLock::aStartThatWritesWaitsForTheSaveUnderWay()
{
    TestDb t;
    testsupport::exec(t.conn(), QStringLiteral("CREATE TABLE tq_w (HospNum TEXT, IdNum TEXT)"));
    const QString mainFile = hisdb::databaseFile(t.dir(), QStringLiteral("Velmora"));
    {
        sqlite3* h = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(mainFile).constData(), &h), SQLITE_OK);
        QCOMPARE(sqlite3_exec(h, "DELETE FROM data_files WHERE name = 'REPORTS'", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(h);
    }

    int go[2], told[2];
    QVERIFY(::pipe(go) == 0 && ::pipe(told) == 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // the starting workstation: says when it waits, then how its start ended
        char c;
        if (::read(go[0], &c, 1) != 1)
            ::_exit(1);
        db::setBusyObserver([&](bool waiting) {
            if (waiting)
                (void)!::write(told[1], "W", 1);
        });
        QByteArray answer = "O";
        try {
            hisdb::openEmbedded(t.dir());
        } catch (const db::DbError& e) {
            answer = "E" + e.description().toUtf8();
        }
        (void)!::write(told[1], answer.constData(), size_t(answer.size()));
        ::_exit(0);
    }
    ::close(told[1]);

    // the save has read Velmora.db when the other workstation starts
    db::Connection& c = t.conn();
    c.BeginTrans();
    testsupport::exec(c, QStringLiteral("SELECT count(*) FROM Velmora..tq_w"));
    QCOMPARE(::write(go[1], "g", 1), ssize_t(1));
    // ... and writes it once the start waits (or holds Velmora.db's write lock)
    QByteArray said;
    QElapsedTimer waited;
    waited.start();
    while (!said.contains('W') && !writeLockedByAnother(mainFile) && waited.elapsed() < 30000) {
        pollfd p{ told[0], POLLIN, 0 };
        char buf[256];
        if (::poll(&p, 1, 20) > 0) {
            const ssize_t n = ::read(told[0], buf, sizeof buf);
            if (n <= 0)
                break;
            said.append(buf, int(n));
        }
    }
    QString saveError;
    try {
        testsupport::exec(c, QStringLiteral("INSERT INTO Velmora..tq_w (HospNum, IdNum) VALUES (?, ?)"), { "H1", "A1" });
        c.CommitTrans();
    } catch (const db::DbError& e) {
        saveError = e.description();
        c.RollbackTrans();
    }
    char buf[256];
    for (ssize_t n; (n = ::read(told[0], buf, sizeof buf)) > 0;)
        said.append(buf, int(n));
    ::close(told[0]);
    ::close(go[0]);
    ::close(go[1]);
    int status = 0;
    ::waitpid(child, &status, 0);

    QCOMPARE(saveError, QString());
    QVERIFY2(said.startsWith("WO"), said.constData()); // it waited, then opened the folder
    QCOMPARE(t.scalar(QStringLiteral("SELECT count(*) FROM Velmora..tq_w")).toInt(), 1);
    sqlite3* h = nullptr;
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(mainFile).constData(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "SELECT count(*) FROM data_files", -1, &st, nullptr);
    QCOMPARE(sqlite3_step(st), SQLITE_ROW);
    QCOMPARE(sqlite3_column_int(st, 0), int(hisdb::databaseNames().size()));
    sqlite3_finalize(st);
    sqlite3_close(h);
}

// Stands for SQLite's opening of the folder to sync it: the process dies there.
static int dieHere(const char*, int*)
{
    ::_exit(9);
}

// A workstation is killed in the middle of a commit over two files, right after
// its super-journal was written and before the files' journals name it: the
// super-journal is left, and nothing of SQLite's removes it. The next save of
// any workstation clears it (before, it stayed until a program started while
// nobody saved).
void TestWriteLock::superJournalOfASaveKilledInItsCommitGoesAtTheNextSave()
{
    TestDb t;
    addTable(t);
    testsupport::exec(t.conn(), QStringLiteral("CREATE TABLE tq_w (HospNum TEXT, IdNum TEXT)"));
    const QString dir = t.dir();
    int status = 0;
    inChildProcess([&] {
        auto c = hisdb::openEmbedded(dir);
        c->BeginTrans();
        for (const char* table : { "Velmora..tq_w", "STATION..tq_w" })
            testsupport::exec(*c, QStringLiteral("INSERT INTO %1 (HospNum, IdNum) VALUES (?, ?)").arg(QLatin1String(table)),
                              { "K1", "A1" });
        sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
        if (vfs->xSetSystemCall(vfs, "openDirectory", reinterpret_cast<sqlite3_syscall_ptr>(&dieHere)) != SQLITE_OK)
            return QStringLiteral("the folder's sync cannot be taken over");
        c->CommitTrans();
        return QStringLiteral("committed");
    }, nullptr, &status);
    QCOMPARE(status, 9);
    const QStringList superJournal{ QStringLiteral("Velmora.db-mj*") };
    QCOMPARE(QDir(dir).entryList(superJournal, QDir::Files).size(), 1);

    t.conn().BeginTrans();
    testsupport::exec(t.conn(), QStringLiteral("INSERT INTO Velmora..tq_w (HospNum, IdNum) VALUES (?, ?)"), { "H2", "A2" });
    t.conn().CommitTrans();
    QCOMPARE(QDir(dir).entryList(superJournal, QDir::Files), QStringList());
    // the killed save was rolled back whole
    QCOMPARE(t.scalar(QStringLiteral("SELECT count(*) FROM Velmora..tq_w WHERE HospNum = 'K1'")).toInt(), 0);
    QCOMPARE(t.scalar(QStringLiteral("SELECT count(*) FROM STATION..tq_w WHERE HospNum = 'K1'")).toInt(), 0);
    QCOMPARE(t.scalar(QStringLiteral("SELECT count(*) FROM Velmora..tq_w WHERE HospNum = 'H2'")).toInt(), 1);
}

void TestWriteLock::nextHolderKnowsWhenTheOneBeforeDied_data()
{
    QTest::addColumn<QString>("end"); // how the holder before let go
    QTest::addColumn<bool>("died");
    QTest::newRow("unlocked") << "unlock" << false;
    QTest::newRow("its lock object went while held") << "destroyed" << false;
    QTest::newRow("its process was killed while it held it") << "killed" << true;
}

void TestWriteLock::nextHolderKnowsWhenTheOneBeforeDied()
{
    QFETCH(QString, end);
    QFETCH(bool, died);
    QTemporaryDir dir;
    int status = 0;
    inChildProcess([&] {
        db::WriteLock lock(dir.path());
        lock.lock(-1);
        if (end == QLatin1String("killed"))
            ::_exit(9);
        if (end == QLatin1String("unlock"))
            lock.unlock();
        return QString();
    }, nullptr, &status);
    db::WriteLock next(dir.path());
    QVERIFY(next.tryLock());
    QCOMPARE(next.lastHolderDied(), died);
    next.unlock();
    QVERIFY(next.tryLock());
    QVERIFY(!next.lastHolderDied());
}

static mode_t modeOf(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

void TestWriteLock::lockFileTakesTheDatabasesPermissions()
{
    TestDb t;
    const QString mainFile = hisdb::databaseFile(t.dir(), QStringLiteral("Velmora"));
    QFile::remove(db::WriteLock::fileIn(t.dir()));
    QVERIFY(::chmod(QFile::encodeName(mainFile).constData(), 0660) == 0);
    const mode_t before = ::umask(077); // a log-in that shares nothing
    {
        db::WriteLock lock(t.dir(), mainFile);
        QVERIFY(lock.tryLock());
    }
    ::umask(before);
    QCOMPARE(modeOf(db::WriteLock::fileIn(t.dir())), mode_t(0660));
    // a save of the program takes the same lock file
    t.conn().BeginTrans();
    t.conn().CommitTrans();
    QCOMPARE(modeOf(db::WriteLock::fileIn(t.dir())), mode_t(0660));
}

// Two users of one group share a folder whose databases the group may write;
// the umask of their log-ins gives the group no write permission on new files.
void TestWriteLock::lockFileServesTheUsersOfAGroup()
{
    if (!canActAsOtherUsers())
        QSKIP("acting as two operating-system users needs root");
    QTemporaryDir dir;
    const gid_t group = 40100;
    const OtherUser first{ 40101, group }, second{ 40102, group };
    const QByteArray folder = QFile::encodeName(dir.path());
    QVERIFY(::chown(folder.constData(), 0, group) == 0 && ::chmod(folder.constData(), 0770) == 0);
    const QString mainFile = QDir(dir.path()).filePath(QStringLiteral("Velmora.db"));
    QFile f(mainFile);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QVERIFY(::chown(QFile::encodeName(mainFile).constData(), 0, group) == 0);
    QVERIFY(::chmod(QFile::encodeName(mainFile).constData(), 0660) == 0);
    const QString lockFile = db::WriteLock::fileIn(dir.path());
    auto takeLock = [&] {
        try {
            db::WriteLock lock(dir.path(), mainFile);
            return lock.tryLock() ? QStringLiteral("locked") : QStringLiteral("busy");
        } catch (const db::DbError& e) {
            return e.description();
        }
    };

    QCOMPARE(inChildProcess(takeLock, &first), QStringLiteral("locked"));
    QCOMPARE(modeOf(lockFile), mode_t(0660));
    QCOMPARE(inChildProcess(takeLock, &second), QStringLiteral("locked"));

    // a lock file that an older version made for its user alone still serves the
    // other, and its owner's next save gives it the databases' permissions
    QFile::remove(lockFile);
    const QString made = inChildProcess(
        [&] {
            const int fd = ::open(QFile::encodeName(lockFile).constData(), O_RDWR | O_CREAT, 0640);
            return fd >= 0 && ::close(fd) == 0 ? QStringLiteral("made") : QStringLiteral("not made");
        },
        &first);
    QCOMPARE(made, QStringLiteral("made"));
    QCOMPARE(modeOf(lockFile), mode_t(0640));
    QCOMPARE(inChildProcess(takeLock, &second), QStringLiteral("locked"));
    QCOMPARE(inChildProcess(takeLock, &first), QStringLiteral("locked"));
    QCOMPARE(modeOf(lockFile), mode_t(0660));
}

QTEST_MAIN(TestWriteLock)
#include "tst_writelock.moc"
