// A stop asked of the program from outside (SIGTERM at a shutdown or a log-out of
// the desktop, SIGHUP when its terminal closes) ends it as E&xit does, and the
// next start takes it for a normal end, unless a save was under way.
#include "ChildProcess.h"
#include "Session.h"
#include "TestSupport.h"
#include "hisdb/EmbeddedDatabases.h"
#include "platform/db/Connection.h"
#include "shell/Global.h"
#include "shell/OutsideStop.h"
#include "shell/Startup.h"
#include "shell/frmMain.h"
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <csignal>

using namespace testsupport;

class TestOutsideStop : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void stopAtWorkEndsAsExitDoes_data();
    void stopAtWorkEndsAsExitDoes();
    void stopOfTheProgramAtItsLogInIsANormalEnd_data();
    void stopOfTheProgramAtItsLogInIsANormalEnd();
    void stopDuringASaveIsToldAtTheNextStart();
};

static void signals_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM (a shutdown, a log-out)") << int(SIGTERM);
    QTest::newRow("SIGHUP (its terminal closed)") << int(SIGHUP);
}

void TestOutsideStop::stopAtWorkEndsAsExitDoes_data() { signals_data(); }

// The main window at work, something typed in the patient list: the window is
// unloaded, as by E&xit, without a question.
void TestOutsideStop::stopAtWorkEndsAsExitDoes()
{
    QFETCH(int, signal);
    DemoRun run;
    QVERIFY(run.main);
    auto* typed = run.main->findChild<QLineEdit*>(QStringLiteral("txtSearch(0)"));
    QVERIFY(typed);
    typed->setText(QStringLiteral("DELA"));
    QSignalSpy ended(run.main, &frmMain::unloaded);
    MessageScript messages;
    QVERIFY(::raise(signal) == 0);
    QTRY_COMPARE(ended.count(), 1);
    QVERIFY(run.main->isUnloaded());
    QVERIFY(!run.main->isVisible());
    QVERIFY(messages.seen().isEmpty());
}

void TestOutsideStop::stopOfTheProgramAtItsLogInIsANormalEnd_data() { signals_data(); }

// The program itself, stopped while its log-in dialog waits: it ends with exit
// code 0 and lets its instance lock go, and the next start finds a normal end
// (before, the signal killed it and the next start checked every file for
// damage after "did not end normally").
void TestOutsideStop::stopOfTheProgramAtItsLogInIsANormalEnd()
{
    QFETCH(int, signal);
    DemoCopy db;
    const QString lockFile = Startup::InstanceLockFile(db.dir());
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(TARQUEL_PROGRAM), { QStringLiteral("--data"), db.dir() });
    QVERIFY(program.waitForStarted());
    // the lock is taken as the log-in begins
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(lockFile), 60000);
    QTest::qWait(300);
    QVERIFY(::kill(pid_t(program.processId()), signal) == 0);
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(!QFileInfo::exists(lockFile));
    QVERIFY(!Startup::UncleanShutdown(db.dir()));
}

// A save under way cannot be finished: the program stops as at a power cut,
// and the next start says it did not end normally and rolls the save back.
void TestOutsideStop::stopDuringASaveIsToldAtTheNextStart()
{
    DemoCopy db;
    exec(db.conn(), QStringLiteral("CREATE TABLE STATION.tq_stop (x INTEGER)"));
    const QString dir = db.dir();
    int status = 0;
    const QString said = inChildProcess([&] {
        auto conn = hisdb::openEmbedded(dir);
        auto* lock = new QLockFile(Startup::InstanceLockFile(dir)); // the program's, held for its run
        if (!Startup::TakeInstanceLock(*lock, dir))
            return QStringLiteral("the instance lock was not taken");
        Global::DbConnection = conn.get();
        OutsideStop::install(&OutsideStop::endProgram);
        conn->BeginTrans();
        exec(*conn, QStringLiteral("INSERT INTO STATION..tq_stop (x) VALUES (1)"));
        ::raise(SIGTERM);
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return QStringLiteral("the save went on");
    }, nullptr, &status);
    QCOMPARE(said, QString());
    QCOMPARE(status, 128 + SIGTERM);
    QVERIFY(Startup::UncleanShutdown(dir));
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM STATION..tq_stop")).toInt(), 0);
}

QTEST_MAIN(TestOutsideStop)
#include "tst_outsideStop.moc"
