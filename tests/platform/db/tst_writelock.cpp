// Transactions of the embedded backend: a save locks only the files it reads or
// changes, and a second workstation's save waits for the first instead of failing.
#include "TestSupport.h"
#include "hisdb/EmbeddedDatabases.h"
#include "platform/db/DbError.h"
#include "platform/db/WriteLock.h"
#include <QTest>
#include <atomic>
#include <sqlite3.h>
#include <thread>

using namespace testsupport;

class TestWriteLock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saveLocksOnlyTheFilesItTouches();
    void secondSaveWaitsForTheFirst();
    void singleWriteWaitsToo();
    void lockHeldTooLongIsAClearError();
    void rollbackReleasesTheLock();
};

// A folder with a small table of its own in STATION.
static void addTable(TestDb& t)
{
    t.conn().Execute(QStringLiteral("CREATE TABLE STATION.tq_w (HospNum TEXT, IdNum TEXT)"));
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
    c.Execute(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbMaster"));
    c.Execute(QStringLiteral("INSERT INTO STATION..tq_w (HospNum, IdNum) VALUES (?, ?)"), { "H1", "A1" });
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
    first.Execute(QStringLiteral("INSERT INTO STATION..tq_w (HospNum, IdNum) VALUES (?, ?)"), { "H1", "A1" });

    std::atomic<bool> firstCommitting{ false };
    std::atomic<bool> secondStartedEarly{ false };
    QString secondError;
    const QString dir = t.dir();
    std::thread other([&] {
        try {
            auto second = hisdb::openEmbedded(dir);
            second->BeginTrans(); // waits for the first save
            secondStartedEarly = !firstCommitting;
            second->Execute(QStringLiteral("INSERT INTO STATION..tq_w (HospNum, IdNum) VALUES (?, ?)"),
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
    t.conn().Execute(QStringLiteral("INSERT INTO STATION..tq_w (HospNum, IdNum) VALUES (?, ?)"), { "H1", "A1" });
    std::atomic<bool> firstCommitting{ false };
    std::atomic<bool> wroteEarly{ false };
    QString error;
    const QString dir = t.dir();
    std::thread other([&] {
        try {
            auto second = hisdb::openEmbedded(dir);
            // reading needs no lock of the folder
            second->Execute(QStringLiteral("SELECT count(*) FROM BILLING.sqlite_master"));
            second->Execute(QStringLiteral("UPDATE STATION..tq_w SET IdNum = ? WHERE HospNum = ?"),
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

void TestWriteLock::rollbackReleasesTheLock()
{
    TestDb t;
    addTable(t);
    t.conn().BeginTrans();
    t.conn().Execute(QStringLiteral("INSERT INTO STATION..tq_w (HospNum, IdNum) VALUES (?, ?)"), { "H1", "A1" });
    t.conn().RollbackTrans();
    db::WriteLock probe(t.dir());
    QVERIFY(probe.tryLock());
    probe.unlock();
    QCOMPARE(t.scalar(QStringLiteral("SELECT count(*) FROM STATION..tq_w")).toInt(), 0);
}

QTEST_MAIN(TestWriteLock)
#include "tst_writelock.moc"
