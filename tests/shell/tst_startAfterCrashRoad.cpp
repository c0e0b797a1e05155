// tarquel-test: on-screen
// The start after an unclean end, on the screen: the notice of the damage check
// is painted at once, shows how far the check has come, file by file, and
// answers while the check runs; then the program comes to its log-in.
#include "ChildProcess.h"
#include "Session.h"
#include "TestSupport.h"
#include "hisdb/EmbeddedDatabases.h"
#include "platform/ui/Forms.h"
#include "shell/Global.h"
#include "shell/Startup.h"
#include "shell/frmMain.h"
#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QLabel>
#include <QProgressBar>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <sqlite3.h>

using namespace testsupport;

namespace {

// Another program's hold on a database file: while it holds the file, the
// check can neither read nor check it, and waits.
class FileHeld {
public:
    explicit FileHeld(const QString& file)
    {
        sqlite3_open(file.toUtf8().constData(), &m_h);
        m_held = sqlite3_exec(m_h, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~FileHeld() { sqlite3_close(m_h); }
    bool held() const { return m_held; }
    void release()
    {
        if (m_held)
            sqlite3_exec(m_h, "COMMIT", nullptr, nullptr, nullptr);
        m_held = false;
    }

private:
    sqlite3* m_h = nullptr;
    bool m_held = false;
};

// Counts the paint and move events a widget gets.
class EventCount : public QObject {
public:
    int paints = 0;
    int moves = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        else if (e->type() == QEvent::Move)
            ++moves;
        return false;
    }
};

QWidget* damageCheckNotice()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("DamageCheckNotice"))
            return w;
    return nullptr;
}

// A data folder whose last program was killed in the middle of a save of the
// bill, and the files the check comes to last (it takes the largest first) of
// those no save was writing.
struct CrashedFolder {
    CrashedFolder()
    {
        killSaveOf(hisdb::databaseFile(dir(), QStringLiteral("BILLING")), true);
        lastChecked = hisdb::databaseNames();
        lastChecked.removeAll(QStringLiteral("BILLING"));
        std::stable_sort(lastChecked.begin(), lastChecked.end(), [&](const QString& a, const QString& b) {
            return QFileInfo(hisdb::databaseFile(dir(), a)).size() > QFileInfo(hisdb::databaseFile(dir(), b)).size();
        });
        std::reverse(lastChecked.begin(), lastChecked.end());
    }
    QString dir() const { return db.dir(); }
    QString file(const QString& name) const { return hisdb::databaseFile(dir(), name); }
    DemoCopy db;
    QStringList lastChecked; // the last first
};

Startup::Options startOn(const QString& dir)
{
    Startup::Options start;
    start.dataDir = dir;
    start.dataGiven = true;
    start.display = true;
    return start;
}

} // namespace

class TestStartAfterCrashRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void noticeIsPaintedAndAnswersWhileTheCheckRuns();
    void stoppedCheckEndsTheProgramAndChangesNothing();
};

void TestStartAfterCrashRoad::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    if (QThread::idealThreadCount() < 2)
        QSKIP("the files are checked one at a time on a single core: held files cannot be waited on beside the others");
}

// Two files are held by another program, so that the check waits on them: the
// notice is up and painted, says how many files are checked and which it waits
// on, moves when moved, asks before it stops (and goes on when told not to),
// and paints the bar again as the check goes on when one file, then the other,
// is let go. None of this can happen while the check holds the program: the
// test's own timer, which looks at the notice, runs only while the program
// serves its events.
void TestStartAfterCrashRoad::noticeIsPaintedAndAnswersWhileTheCheckRuns()
{
    CrashedFolder folder;
    const QString dir = folder.dir();
    QVERIFY(Startup::UncleanShutdown(dir));
    const QString first = folder.lastChecked.at(1), second = folder.lastChecked.at(0);
    FileHeld heldFirst(folder.file(first)), heldSecond(folder.file(second));
    QVERIFY(heldFirst.held() && heldSecond.held());

    enum Step { Waiting, OneLetGo, BothLetGo } step = Waiting;
    QPointer<QWidget> notice;
    EventCount counts;
    QProgressBar* bar = nullptr;
    int barAtWait = -1, barAfterOne = -1, paintsAtWait = -1;
    QPoint movedFrom;
    QStringList seen;
    MessageScript messages;
    messages.expect(QStringLiteral("Stop the check and end the program?"), ui::vbNo);
    QTimer look;
    look.setInterval(10);
    connect(&look, &QTimer::timeout, this, [&] {
        if (!notice) {
            notice = damageCheckNotice();
            if (!notice)
                return;
            bar = notice->findChild<QProgressBar*>(QStringLiteral("pbrCheck"));
            notice->installEventFilter(&counts);
            if (bar)
                bar->installEventFilter(&counts);
        }
        if (!bar || !notice->isVisible() || !notice->windowHandle() || !notice->windowHandle()->isExposed())
            return;
        const QString files = notice->findChild<QLabel*>(QStringLiteral("lblFiles"))->text();
        const QString pages = notice->findChild<QLabel*>(QStringLiteral("lblPages"))->text();
        if (step == Waiting) {
            // everything but the two held files checked, the two waited on
            if (files != QLatin1String("7 of 10 files checked")
                || !pages.contains(QStringLiteral("%1.db: opening").arg(first))
                || !pages.contains(QStringLiteral("%1.db: opening").arg(second)) || counts.paints == 0)
                return;
            seen << files << pages;
            barAtWait = bar->value();
            paintsAtWait = counts.paints;
            // the close box asks; "No" and the check goes on
            notice->close();
            QVERIFY(messages.allConsumed());
            movedFrom = notice->pos();
            counts.moves = 0;
            notice->move(movedFrom + QPoint(40, 30));
            heldFirst.release();
            step = OneLetGo;
        } else if (step == OneLetGo) {
            // the file let go is checked; the notice has moved and painted the bar again
            if (files != QLatin1String("8 of 10 files checked") || counts.moves == 0 || notice->pos() == movedFrom
                || counts.paints == paintsAtWait || bar->value() <= barAtWait)
                return;
            seen << files << pages;
            barAfterOne = bar->value();
            heldSecond.release();
            step = BothLetGo;
        }
    });
    look.start();
    const bool started = Startup::PrepareDataFolder(startOn(dir));
    look.stop();
    heldFirst.release();
    heldSecond.release();
    QVERIFY2(step == BothLetGo, qPrintable(QStringLiteral("the notice was seen as: %1").arg(seen.join(QStringLiteral(" / ")))));
    QCOMPARE(messages.seen().size(), 1); // the question alone: no refusal, no warning
    QVERIFY(started);
    QVERIFY(barAtWait > 0);
    QVERIFY(barAfterOne > barAtWait && barAfterOne < 1000);
    // the notice has gone with the check, and the save cut off was rolled back
    QVERIFY(!notice || !notice->isVisible());
    QVERIFY(!Startup::UncleanShutdown(dir));
    QVERIFY(!folder.db.conn().tableExists(QStringLiteral("BILLING..spill")));

    // the program goes on to its log-in
    Global::DataFolder = dir;
    frmMain* main = startSignedIn();
    QVERIFY(main);
    ui::Forms::unloadAll();
    Global::ReleaseSession();
}

// The user who would rather not wait closes the notice and says "Yes": the
// check stops at once, even on a file it is waiting for, the program ends
// without a word more, nothing in the folder has changed (the save cut off is
// not rolled back) and the next start checks again.
void TestStartAfterCrashRoad::stoppedCheckEndsTheProgramAndChangesNothing()
{
    CrashedFolder folder;
    const QString dir = folder.dir();
    const QString held = folder.lastChecked.at(0);
    FileHeld holder(folder.file(held));
    QVERIFY(holder.held());
    const auto before = [&] {
        QMap<QString, QByteArray> files;
        for (const QString& n : QDir(dir).entryList(QDir::Files)) {
            QFile f(QDir(dir).filePath(n));
            if (n.endsWith(QLatin1String(".db")) || n.endsWith(QLatin1String("-journal")))
                files.insert(n, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
        }
        return files;
    };
    const auto files = before();
    QVERIFY(files.contains(QStringLiteral("BILLING.db-journal")));

    bool asked = false;
    MessageScript messages;
    messages.expect(QStringLiteral("Stop the check and end the program?"), ui::vbYes);
    QTimer look;
    look.setInterval(10);
    connect(&look, &QTimer::timeout, this, [&] {
        QWidget* notice = damageCheckNotice();
        if (asked || !notice || !notice->isVisible())
            return;
        const QString pages = notice->findChild<QLabel*>(QStringLiteral("lblPages"))->text();
        if (pages != QStringLiteral("%1.db: opening").arg(held))
            return; // not yet waiting for the held file alone
        asked = true;
        notice->close();
    });
    look.start();
    const bool started = Startup::PrepareDataFolder(startOn(dir));
    look.stop();
    QVERIFY(asked);
    QVERIFY(!started);
    QCOMPARE(messages.texts().size(), 1); // the question alone: no refusal, no "stayed locked"
    holder.release();
    QCOMPARE(before(), files);
    QVERIFY(Startup::UncleanShutdown(dir));
}

QTEST_MAIN(TestStartAfterCrashRoad)
#include "tst_startAfterCrashRoad.moc"
