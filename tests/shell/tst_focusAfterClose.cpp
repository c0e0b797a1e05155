// tarquel-test: on-screen
// A window that closes leaves the window under it at work: from the real
// start-up, by keys only, a dialog closed over another dialog hands the focus
// to that dialog, and the last one closed hands it to the main window, where
// the next shortcut works at once.
#include "Keyboard.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "assessment/frmAssessment.h"
#include "assessment/frmCashWalkIn.h"
#include "receivables/frmReceivable.h"
#include "shell/frmMain.h"
#include <QApplication>
#include <QTest>

using namespace testsupport;

namespace {

// The window manager's answer to a window that closed comes within this.
constexpr int kHandOver = 3000;

// `window` is active and one of its widgets has the focus.
bool atWork(QWidget* window)
{
    return QTest::qWaitFor(
        [window] {
            QWidget* focus = QApplication::focusWidget();
            return QApplication::activeWindow() == window && focus && (focus == window || window->isAncestorOf(focus));
        },
        kHandOver);
}

QString describeFocus()
{
    QWidget* active = QApplication::activeWindow();
    QWidget* focus = QApplication::focusWidget();
    return QStringLiteral("active window: %1, focus: %2")
        .arg(active ? QString::fromLatin1(active->metaObject()->className()) : QStringLiteral("none"),
             focus ? focus->objectName() : QStringLiteral("none"));
}

} // namespace

class TestFocusAfterClose : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase() { m_run.reset(); }
    void closedSearchThenClosedAssessmentLeaveTheMainWindowAtWork();

private:
    std::unique_ptr<DemoRun> m_run;
};

void TestFocusAfterClose::initTestCase()
{
    m_run = std::make_unique<DemoRun>();
    QVERIFY(m_run->main);
}

// The assessment's patient search closed by its "&Close" (Alt+C), then the
// assessment by "Cl&ose" (Alt+O) and Return on its question: the assessment is
// at work again after the search, the main window after the assessment, and
// Ctrl+R opens the receivable entry at once.
void TestFocusAfterClose::closedSearchThenClosedAssessmentLeaveTheMainWindowAtWork()
{
    frmMain* main = m_run->main;
    const QString lastName =
        m_run->scalar("SELECT m.LastName FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbpatient2 t "
                      "ON t.Idnum = p.IdNum JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
                      "WHERE p.DcrDate IS NULL AND t.OkeyDI = 1 ORDER BY p.IdNum")
            .toString();
    QVERIFY(!lastName.isEmpty());
    MessageScript messages;
    messages.returnOnScreen();
    ModalScript modal;
    bool searchClosed = false, assessmentClosed = false, receivable = false;
    modal.then(typedInto<frmAssessment>(
        [&](frmAssessment* w) {
            typeKeys(lastName + QStringLiteral("<Enter>"));
            QVERIFY(searchClosed);
            QVERIFY2(atWork(w), qPrintable(QStringLiteral("after the search: ") + describeFocus()));
            typeKeys(QStringLiteral("<Alt+O>"));
            assessmentClosed = !w->isVisible();
        },
        true));
    modal.then(typedInto<frmCashWalkIn>([&](frmCashWalkIn*) {
        typeKeys(QStringLiteral("<Alt+C>"));
        searchClosed = true;
    }));
    typeKeys(QStringLiteral("<Ctrl+A>"));
    QVERIFY(assessmentClosed);
    QCOMPARE(messages.texts(), QStringList{ QStringLiteral("Are you sure to close this program?") });
    QVERIFY2(atWork(main), qPrintable(QStringLiteral("after the assessment: ") + describeFocus()));

    modal.then(typedInto<frmReceivable>(
        [&](frmReceivable*) {
            receivable = true;
            typeKeys(QStringLiteral("<Esc>"));
        },
        true));
    typeKeys(QStringLiteral("<Ctrl+R>"));
    QVERIFY(receivable);
    QVERIFY(modal.allConsumed());
}

TARQUEL_ROAD_TEST_MAIN(TestFocusAfterClose)
#include "tst_focusAfterClose.moc"
