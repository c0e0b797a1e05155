// The paid-request window in the running program on the demo data: opened as
// a caller opens it (patient type, number, receipt, cash flag), as a child of
// the main window, for a cash patient's receipt and for an in-patient with a
// typed exam. With TARQUEL_PAIDREQUEST_SCREENSHOTS set to a folder the screens
// are saved there as paid-request-cash.png and paid-request-inpatient.png.
#include "Session.h"
#include "TestSupport.h"
#include "assessment/ExamEntryGrid.h"
#include "assessment/frmOutpatient.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "shell/frmMain.h"
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

using namespace testsupport;

class TestPaidRequestScreenshot : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void paidRequestsOnTheDemoData();
};

void TestPaidRequestScreenshot::paidRequestsOnTheDemoData()
{
    DemoRun run;
    QVERIFY(run.main);

    const QString cashPatient =
        run.scalar("SELECT IdNum FROM BILLING..tbCashCommunication WHERE RefNum = 'OR0250101'").toString();
    frmOutpatient* w = frmOutpatient::Open("C", cashPatient, "OR0250101", true);
    QVERIFY(qobject_cast<QMdiSubWindow*>(w->parentWidget()));   // a child of the main window
    QCOMPARE(w->parentWidget()->pos(), QPoint(0, 0));
    QVERIFY(!w->txtSname->text().isEmpty());
    QVERIFY(w->grdTable->Rows() > 2);
    QVERIFY(saveScreenShot(run.main, "TARQUEL_PAIDREQUEST_SCREENSHOTS", "paid-request-cash.png"));
    {
        MessageScript msgs;
        msgs.expect("Abandon current entry?", ui::vbYes);
        w->cmdClose->click();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const QString inPatient =
        run.scalar("SELECT IdNum FROM BILLING..tbCashCommunication WHERE RefNum = 'OR0250102'").toString();
    w = frmOutpatient::Open("I", inPatient, QString(), false);
    QVERIFY(w->grdTable->isEnabled());
    w->Grid()->EnterCellAt(1, 1);
    for (const char* text : { "TQ", "TQ02", "1" }) {
        w->txtEntry->setText(QString::fromLatin1(text));
        QTest::keyClick(w->txtEntry, Qt::Key_Return);
    }
    QCOMPARE(w->grdTable->TextMatrix(1, 6), QStringLiteral("400.00"));
    QVERIFY(saveScreenShot(run.main, "TARQUEL_PAIDREQUEST_SCREENSHOTS", "paid-request-inpatient.png"));
    MessageScript msgs;
    msgs.acceptAll(ui::vbYes);
}

QTEST_MAIN(TestPaidRequestScreenshot)
#include "tst_paidRequestScreenshot.moc"
