// The main window as a user sees it after signing in: its background picture
// is painted under the menus and the toolbar. With TARQUEL_SCREENSHOT set to a
// file name (run under xvfb-run), the whole screen is saved there as a PNG,
// with the agent announcing the demo data's discharge notices.
#include "Session.h"
#include "TestSupport.h"
#include "platform/agent/Agent.h"
#include "platform/agent/Character.h"
#include "shell/Global.h"
#include "shell/frmMain.h"
#include <QImage>
#include <QMdiArea>
#include <QStandardPaths>
#include <QTest>
#include <QToolBar>

using namespace testsupport;

class TestScreenshot : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mainWindowAfterSignIn();
};

void TestScreenshot::mainWindowAfterSignIn()
{
    QStandardPaths::setTestModeEnabled(true);
    TestDb db(true);
    Global::DataFolder = db.dir();
    frmMain* w = startSignedIn();
    QVERIFY(w);
    w->resize(1280, 800);
    w->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(w));

    const QImage area = w->MDIArea->viewport()->grab().toImage();
    QVERIFY(!area.isNull());
    // the picture, not the bare window colour, fills the middle of the area
    const QColor middle = area.pixelColor(area.width() / 2, area.height() / 3);
    QVERIFY(middle != QColor(54, 89, 131));
    QVERIFY(w->Toolbar1->isVisible());

    const QString file = qEnvironmentVariable("TARQUEL_SCREENSHOT");
    if (!file.isEmpty()) {
        agent::Character* merlin = w->Agent1->Characters(QStringLiteral("merlin"));
        QVERIFY(merlin);
        QTRY_VERIFY_WITH_TIMEOUT(merlin->isBalloonShown(), 6000);
        QTest::qWait(400);
        QVERIFY(screenShot(w).save(file, "PNG"));
    }

    ui::Forms::unloadAll();
    Global::ReleaseSession();
}

QTEST_MAIN(TestScreenshot)
#include "tst_screenshot.moc"
