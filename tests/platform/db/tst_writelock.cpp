// Transactions of the embedded backend: a save locks only the files it reads or
// changes, and a second workstation's save waits for the first instead of failing.
// The lock file serves every user who may write the databases.
#include "ChildProcess.h"
#include "TestSupport.h"
#include "hisdb/EmbeddedDatabases.h"
#include "platform/db/DbError.h"
#include "platform/db/WriteLock.h"
#include <QTest>
#include <atomic>
#include <mutex>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace testsupport;

class TestWriteLock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saveLocksOnlyTheFilesItTouches();
    void secondSaveWaitsForTheFirst();
    void singleWriteWaitsToo();
    void lockHeldTooLongIsAClearError();
    void waitersAreServedInTheOrderTheyCame();
    void rollbackReleasesTheLock();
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
