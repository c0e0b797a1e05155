// The treatment sheet on the demo data: the result list in inquiry mode with
// the entered request chosen, and its saved sheet on each of the three tabs.
// With TARQUEL_SHEET_SCREENSHOTS set to a folder (run under xvfb-run), the
// screen is saved there as result-list.png and sheet-1.png to sheet-3.png.
#include "Session.h"
#include "TestSupport.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/HierFlexGrid.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "treatment/record/HemoMain.h"
#include "treatment/sheet/frmHemoResultEntry.h"
#include "treatment/sheet/frmHemoSheet.h"
#include <QDir>
#include <QPushButton>
#include <QTest>

using namespace testsupport;

class TestHemoSheetScreenshot : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void savedSheetOnEveryTab();

private:
    void shoot(QWidget* w, const QString& name);
};

void TestHemoSheetScreenshot::shoot(QWidget* w, const QString& name)
{
    // Any empty or unset value turns the shot into a no-op, so ordinary runs take no pictures and
    // leave no files behind.
    const QString dir = qEnvironmentVariable("TARQUEL_SHEET_SCREENSHOTS");
    if (dir.isEmpty())
        return;
    // QTest::qWait keeps the event loop running for 300 ms, which lets pending paints land before
    // the widget is grabbed.
    QTest::qWait(300);
    // The check runs inside the caller's lambda, so a failed save ends only that lambda and the
    // dialog is still closed afterwards.
    QVERIFY(screenShot(w).save(QDir(dir).filePath(name), "PNG"));
}

void TestHemoSheetScreenshot::savedSheetOnEveryTab()
{
    DemoCopy demo;
    Session session(demo);
    Global::DataFolder = demo.dir();
    // The first request by request number whose log-book status is 'R', meaning already entered;
    // inquiry mode lists these, so this patient's stored sheet is the one shown.
    const QString hosp =
        demo.scalar("SELECT HospNum FROM Velmora..tbvelmoraLogbook WHERE RecordStatus = 'R' ORDER BY RequestNum").toString();
    QVERIFY(!hosp.isEmpty());

    ModalScript modal;
    modal.then([&](QDialog* d) {
        auto* list = qobject_cast<frmHemoResultEntry*>(d);
        list->show();
        // The checks sit in a lambda that is called at once, because QVERIFY returns from the
        // function it is in; a failure then leaves only the lambda, and the dialog below still
        // gets closed with a result.
        [&] {
            QVERIFY(QTest::qWaitForWindowExposed(list));
            QVERIFY(list->MSHKidneyPatient->DataRowCount() > 0);
            // Row 0 holds the captions. If several rows match, the last one stays selected; if
            // none does, the selection is left as it was.
            for (int r = 1; r < list->MSHKidneyPatient->Rows(); ++r)
                if (list->MSHKidneyPatient->TextMatrix(r, 1) == hosp)
                    list->MSHKidneyPatient->setRow(r);
            list->MSHKidneyPatient->setCol(1);
            list->MSHKidneyPatient_Click();
            QVERIFY(list->MSHFlexKidneyList->DataRowCount() > 0);
            list->MSHFlexKidneyList->setRow(1);
            shoot(list, QStringLiteral("result-list.png"));
        }();
        // Closing the list with its result lets the list go on to the sheet, which is the second
        // scripted dialog below.
        list->cmdExit[1]->click();
        return list->result();
    });
    modal.then([&](QDialog* d) {
        auto* w = qobject_cast<frmHemoSheet*>(d);
        w->showMaximized();
        [&] {
            QVERIFY(QTest::qWaitForWindowExposed(w));
            // "&Update" on the save button marks a sheet loaded from a stored result, as the
            // inquiry opens it.
            QCOMPARE(w->cmdDialysis[1]->text(), QStringLiteral("&Update"));
            QVERIFY(!w->txtName[0]->text().isEmpty());
            QVERIFY(!w->flxDialysis->TextMatrix(1, 0).isEmpty());
            // a reading being typed, its editor open over the cell
            w->flxDialysis1->setRow(5);
            w->flxDialysis1->setCol(0);
            QTest::keyClick(w->flxDialysis1, Qt::Key_1);
            QTest::keyClicks(w->T2, QStringLiteral("2:30"));
            QVERIFY(w->T2->isVisible());
            QCOMPARE(w->flxDialysis1->TextMatrix(5, 0), QStringLiteral("12:30"));
            shoot(w, QStringLiteral("sheet-1.png"));
            // Tabs are numbered from 0, so these two calls show the second and third tabs.
            w->SSTab1->setTab(1);
            shoot(w, QStringLiteral("sheet-2.png"));
            w->SSTab1->setTab(2);
            shoot(w, QStringLiteral("sheet-3.png"));
        }();
        // Rejected closes the sheet without saving anything.
        return int(QDialog::Rejected);
    });
    // Inquiry mode is set before the list is shown. ShowList then runs both scripted dialogs in
    // order, and the count below proves each one appeared.
    Global::HemoMain->Dialysis(false);
    frmHemoResultEntry::ShowList();
    QCOMPARE(modal.shown(), 2);
}

QTEST_MAIN(TestHemoSheetScreenshot)
#include "tst_hemosheetScreenshot.moc"
