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
#include "workstation/frmSearchPatient.h"
#include "workstation/frmFinal.h"
#include "workstation/WorkstationActions.h"
#include "charges/frmCharge.h"
#include <QPushButton>
#include "platform/ui/Forms.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/FlexGrid.h"
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <memory>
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

// Runs `act` once a modal window of class `cls` is up and active: the program
// shows its dialogs as they run for the user, each in its own event loop, and
// the keys typed while one is up come from here.
void whenUp(const char* cls, std::function<void(QDialog*)> act)
{
    auto* poll = new QTimer(qApp);
    poll->setInterval(20);
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    QObject::connect(poll, &QTimer::timeout, poll, [=] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || QString::fromLatin1(d->metaObject()->className()) != QLatin1String(cls) || !d->isActiveWindow()) {
            if (waited->elapsed() > 10000) {
                poll->deleteLater();
                QTest::qFail(qPrintable(QStringLiteral("%1 did not come up").arg(QLatin1String(cls))), __FILE__,
                             __LINE__);
                if (d)
                    d->reject();
            }
            return;
        }
        poll->stop();
        poll->deleteLater();
        settle();
        act(d);
    });
    poll->start();
}

// The patient list is at work with the focus in its last-name box: `name`
// typed there and Return find patients of that name only.
void lastNameBoxFinds(frmMain* main, const QString& name)
{
    frmSearchPatient* list = ui::Forms::get<frmSearchPatient>();
    QVERIFY2(QTest::qWaitFor([list] { return QApplication::focusWidget() == static_cast<QWidget*>(list->txtSearch[0]); },
                             kHandOver),
             qPrintable(describeFocus()));
    QVERIFY(atWork(main));
    typeKeys(name + QStringLiteral("<Enter>"));
    QCOMPARE(list->txtSearch[0]->text(), name);
    QVERIFY(list->ListView1->ListItemCount() >= 1);
    for (int i = 1; i <= list->ListView1->ListItemCount(); ++i)
        QVERIFY(ui::ListView::SubItem(list->ListView1->ListItem(i), 2).contains(name, Qt::CaseInsensitive));
}

} // namespace

class TestFocusAfterClose : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase() { m_run.reset(); }
    void startUpLeavesTheLastNameBoxAtWork();
    void escapeFromAMenuGivesTheKeysBack();
    void closedChargeWindowLeavesPostChargesAtWork();
    void closedSearchThenClosedAssessmentLeaveTheMainWindowAtWork();
    void closedWorkstationLeavesTheLastNameBoxAtWork();
    void escapeOnTheWorkstationAsksBeforeClosing();
    void transactionMenuOverTheWorkstationLeavesTheLastNameBoxAtWork();

private:
    std::unique_ptr<DemoRun> m_run;
};

void TestFocusAfterClose::initTestCase()
{
    m_run = std::make_unique<DemoRun>();
    QVERIFY(m_run->main);
}

// After the log-in the patient list is at work with the focus in its last-name
// box: the first name the nurse types goes there.
void TestFocusAfterClose::startUpLeavesTheLastNameBoxAtWork()
{
    frmSearchPatient* list = ui::Forms::get<frmSearchPatient>();
    QVERIFY2(QTest::qWaitFor([list] { return QApplication::focusWidget() == static_cast<QWidget*>(list->txtSearch[0]); }, kHandOver),
             qPrintable(describeFocus()));
    typeKeys(QStringLiteral("Reyes"));
    QCOMPARE(list->txtSearch[0]->text(), QStringLiteral("Reyes"));
    list->txtSearch[0]->clear();
}

// A menu dropped by its letter and closed by one Escape leaves the menu bar
// highlighted; the next key that is none of the bar's (a control's letter, Tab,
// text) goes to the window at work, not into the bar.
void TestFocusAfterClose::escapeFromAMenuGivesTheKeysBack()
{
    frmSearchPatient* list = ui::Forms::get<frmSearchPatient>();
    QVERIFY(tabTo(list->txtSearch[0]));
    QVERIFY(!list->chkPrevious->isChecked());
    typeKeys(QStringLiteral("<Alt+Q>"));
    QVERIFY(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, kHandOver));
    typeKeys(QStringLiteral("<Escape>"));
    QVERIFY(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, kHandOver));
    // the window's own letter, then text
    typeKeys(QStringLiteral("<Alt+V>"));
    QVERIFY(list->chkPrevious->isChecked());
    QVERIFY(tabTo(list->txtSearch[0]));
    typeKeys(QStringLiteral("<Alt+Q><Escape><Tab>"));
    QCOMPARE(keyTarget(), static_cast<QWidget*>(list->txtSearch[1]));
    typeKeys(QStringLiteral("104"));
    QCOMPARE(list->txtSearch[1]->text(), QStringLiteral("104"));
    list->txtSearch[1]->clear();
    list->chkPrevious->setChecked(false);
}

// The charge window opened by Return on "Post Charges" and left by its E&xit:
// the workstation is at work again on the button it was opened from.
void TestFocusAfterClose::closedChargeWindowLeavesPostChargesAtWork()
{
    const QString admission = firstOpenAdmission(*m_run);
    frmFinal* f = openPatient(admission);
    QVERIFY(f);
    QPushButton* post = f->cmdNextPatient[WorkstationActions::PostCharges];
    QVERIFY(pressByKeys(post));
    QVERIFY(QTest::qWaitFor([] { return ui::Forms::isLoaded<frmCharge>() && ui::Forms::get<frmCharge>()->isVisible(); }, kHandOver));
    MessageScript messages;
    messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbOK);
    typeKeys(QStringLiteral("<Alt+X>"));
    QVERIFY(messages.allConsumed());
    QVERIFY2(QTest::qWaitFor([post] { return QApplication::focusWidget() == static_cast<QWidget*>(post); }, kHandOver),
             qPrintable(describeFocus()));
}

// The assessment's patient search closed by its "&Close" (Alt+C), then the
// assessment by "Cl&ose" (Alt+O) and Return on its question, each window
// running as it runs for the user: the assessment is at work again after the
// search, the main window after the assessment, and Ctrl+R opens the
// receivable entry at once.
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
    // the assessment, its search and the receivable entry run as for the user
    const auto run = [](QDialog* d) { return d->exec(); };
    ModalScript modal;
    modal.then(run).then(run).then(run);
    bool searchClosed = false, assessmentAtWork = false, receivable = false;
    QString focusAfterSearch;
    whenUp("frmAssessment", [&](QDialog* w) {
        whenUp("frmCashWalkIn", [&](QDialog*) {
            typeKeys(QStringLiteral("<Alt+C>"));
            searchClosed = true;
        });
        typeKeys(lastName + QStringLiteral("<Enter>"));
        assessmentAtWork = atWork(w);
        focusAfterSearch = describeFocus();
        typeKeys(QStringLiteral("<Alt+O>"));
    });
    typeKeys(QStringLiteral("<Ctrl+A>"));
    QVERIFY(searchClosed);
    QVERIFY2(assessmentAtWork, qPrintable(QStringLiteral("after the search: ") + focusAfterSearch));
    QCOMPARE(messages.texts(), QStringList{ QStringLiteral("Are you sure to close this program?") });
    QVERIFY2(atWork(main), qPrintable(QStringLiteral("after the assessment: ") + describeFocus()));

    whenUp("frmReceivable", [&](QDialog*) {
        receivable = true;
        typeKeys(QStringLiteral("<Esc>"));
    });
    typeKeys(QStringLiteral("<Ctrl+R>"));
    QVERIFY(receivable);
    QVERIFY(modal.allConsumed());
}

// The workstation closed by its Exit button: the patient list is at work with the focus
// in its emptied last-name box, as after the log-in, and the next name typed
// goes there and finds the patient (it went nowhere: the focus was on the
// "In Patient" option).
void TestFocusAfterClose::closedWorkstationLeavesTheLastNameBoxAtWork()
{
    frmMain* main = m_run->main;
    const QString admission = firstOpenAdmission(*m_run);
    const QString lastName = m_run->scalar("SELECT m.LastName FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbMaster m "
                                           "ON m.HospNum = p.HospNum WHERE p.IdNum = ?",
                                           { admission })
                                 .toString()
                                 .trimmed();
    QVERIFY(!lastName.isEmpty());
    frmFinal* f = openPatient(admission);
    QVERIFY(f);
    MessageScript messages;
    messages.expect(QStringLiteral("Do you want to Exit?"), ui::vbYes);
    QVERIFY(pressByKeys(f->cmdExit));
    QVERIFY(messages.allConsumed());
    QVERIFY(QTest::qWaitFor([] { return !ui::Forms::isLoaded<frmFinal>(); }, kHandOver));
    lastNameBoxFinds(main, lastName);
    QCOMPARE(keyTarget(), static_cast<QWidget*>(ui::Forms::get<frmSearchPatient>()->ListView1));
}

// Escape on the workstation asks as its Exit button does: with an order typed
// and not saved, a hurried Return answers No, which keeps the window and the
// order; Yes closes it and the patient list's last-name box is at work.
void TestFocusAfterClose::escapeOnTheWorkstationAsksBeforeClosing()
{
    const QString admission = firstOpenAdmission(*m_run);
    frmFinal* f = openPatient(admission);
    QVERIFY(f);
    {
        // the first X-ray exam not pending for the patient, its remarks entered
        MessageScript messages;
        messages.acceptAll(ui::vbOK);
        ModalScript modal;
        modal.then(typedInto<QDialog>([](QDialog* d) {
            auto* enter = d->findChild<QAbstractButton*>(QStringLiteral("Command1"));
            QVERIFY(enter);
            QVERIFY(pressByKeys(enter));
        }));
        QVERIFY(tabTo(f->lstListXray));
        typeKeys(QStringLiteral("<Home>"));
        for (int i = 0; i < f->lstListXray->ListCount() && f->OrderLineCount() == 0; ++i)
            typeKeys(i == 0 ? QStringLiteral("<Space>") : QStringLiteral("<Down><Space>"));
        QVERIFY(modal.allConsumed());
    }
    QCOMPARE(f->OrderLineCount(), 1);
    const QString order = f->mshflexOrders->TextMatrix(1, 1);
    QVERIFY(!order.isEmpty());
    {
        MessageScript messages;
        messages.returnOnScreen();
        typeKeys(QStringLiteral("<Esc>"));
        QCOMPARE(messages.texts(), QStringList{ QStringLiteral("Do you want to Exit?") });
    }
    QVERIFY(ui::Forms::isLoaded<frmFinal>());
    QCOMPARE(f->OrderLineCount(), 1);
    QCOMPARE(f->mshflexOrders->TextMatrix(1, 1), order);
    QVERIFY2(atWork(f->window()), qPrintable(describeFocus()));
    {
        MessageScript messages;
        messages.expect(QStringLiteral("Do you want to Exit?"), ui::vbYes);
        typeKeys(QStringLiteral("<Esc>"));
        QVERIFY(messages.allConsumed());
    }
    QVERIFY(QTest::qWaitFor([] { return !ui::Forms::isLoaded<frmFinal>(); }, kHandOver));
    frmSearchPatient* list = ui::Forms::get<frmSearchPatient>();
    QVERIFY2(QTest::qWaitFor([list] { return QApplication::focusWidget() == static_cast<QWidget*>(list->txtSearch[0]); },
                             kHandOver),
             qPrintable(describeFocus()));
}

// The patient list brought up over the open workstation by Request > Velmora
// Transaction has the focus in its last-name box: the next name typed goes
// there and finds that patient (it went nowhere: the focus was on the
// "In Patient" option the patient was chosen with).
void TestFocusAfterClose::transactionMenuOverTheWorkstationLeavesTheLastNameBoxAtWork()
{
    const QString admission = firstOpenAdmission(*m_run);
    const QString next = m_run->scalar("SELECT TOP 1 m.LastName FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbMaster m "
                                       "ON m.HospNum = p.HospNum WHERE p.DcrDate IS NULL AND p.RoomID IS NOT NULL "
                                       "AND p.IdNum <> ? ORDER BY p.IdNum DESC",
                                       { admission })
                             .toString()
                             .trimmed();
    QVERIFY(!next.isEmpty());
    QVERIFY(openPatient(admission));
    QVERIFY(chooseMenu(QStringLiteral("Request"), QStringLiteral("Velmora Transaction")));
    lastNameBoxFinds(m_run->main, next);
}

TARQUEL_ROAD_TEST_MAIN(TestFocusAfterClose)
#include "tst_focusAfterClose.moc"
