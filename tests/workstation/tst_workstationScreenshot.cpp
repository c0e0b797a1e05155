// The nurse's road on the demo data, through the real start-up: sign in, the
// patient list opens, a patient is found by last name and opened on "&Send
// Requests"; the header loads and an exam ticked in a catalogue becomes an
// order line; F11 shows the statement of account. With
// TARQUEL_WORKSTATION_SCREENSHOTS set to a folder (run under xvfb-run), the
// screen is saved there as patient-list.png, remarks.png, workstation.png,
// tracking.png and statement.png.
#include "Session.h"
#include "TestSupport.h"
#include "common/CurrentPatient.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "requests/frmRemarks.h"
#include "shell/Global.h"
#include "shell/frmMain.h"
#include "shell/frmReportviewer.h"
#include "platform/reports/ReportViewer.h"
#include "workstation/frmFinal.h"
#include "workstation/frmSearchPatient.h"
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>

using namespace testsupport;

class TestWorkstationScreenshot : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void demoPatientOnTheWorkstation();

private:
    void shoot(QWidget* w, const QString& name);
};

void TestWorkstationScreenshot::shoot(QWidget* w, const QString& name)
{
    QVERIFY(saveScreenShot(w, "TARQUEL_WORKSTATION_SCREENSHOTS", name));
}

void TestWorkstationScreenshot::demoPatientOnTheWorkstation()
{
    DemoRun run;
    QVERIFY(run.main);
    frmMain* main = run.main;

    // the patient list is there from the start, listing the current in-patients
    QVERIFY(ui::Forms::isLoaded<frmSearchPatient>());
    frmSearchPatient* list = ui::Forms::get<frmSearchPatient>();
    QVERIFY(list->ListView1->ListItemCount() > 0);
    list->txtSearch[0]->setText(QStringLiteral("aqu"));
    int enter = 13;
    list->txtSearch_KeyPress(0, enter);
    QVERIFY(list->ListView1->ListItemCount() > 0);
    QTreeWidgetItem* row = list->ListView1->ListItem(1);
    list->ListView1->setCurrentItem(row);
    list->ListView1_Click();
    QVERIFY(main->mnuMLedger->isEnabled() || !frmMain::links().ledger);
    shoot(main, QStringLiteral("patient-list.png"));

    list->Label7_Click(0);
    QVERIFY(ui::Forms::isLoaded<frmFinal>());
    frmFinal* f = ui::Forms::get<frmFinal>();
    QTRY_VERIFY(!f->Timer1->isActive());
    QVERIFY(f->PatientFound());
    QCOMPARE(f->txtId->text(), row->text(1));
    QVERIFY(f->txtPatient->text().startsWith(row->text(2).section(',', 0, 0)));
    QVERIFY(!f->txtRoom->text().trimmed().isEmpty());
    QVERIFY(!f->Copies.RateClass.isEmpty());
    QVERIFY(f->lstListLaboratory->ListCount() > 0 && f->lstListOthers->ListCount() > 0);

    // an x-ray exam ticked: remarks asked, then its order line with its price
    {
        ModalScript modal;
        modal.then([this](QDialog* d) {
            auto* r = qobject_cast<frmRemarks*>(d);
            if (!r)
                return int(QDialog::Rejected);
            // worked from the keyboard, as the nurse does: typed, Return, Return
            d->show();
            if (!QTest::qWaitForWindowExposed(d) || d->focusWidget() != r->txtRemarks)
                return int(QDialog::Rejected);
            QTest::keyClicks(d->focusWidget(), QStringLiteral("before dialysis"));
            shoot(d, QStringLiteral("remarks.png"));
            QTest::keyClick(d->focusWidget(), Qt::Key_Return);
            QTest::keyClick(d->focusWidget(), Qt::Key_Return);
            return r->result();
        });
        MessageScript messages;
        messages.acceptAll();
        f->lstListXray->setListIndex(1);
        f->lstListXray->setSelected(1, true);
    }
    QCOMPARE(f->OrderLineCount(), 1);
    QCOMPARE(f->OrderLineAt(1).remarks, QStringLiteral("before dialysis"));
    shoot(main, QStringLiteral("workstation.png"));

    // saved with Alt+S, the request waits in the pending list of the tracking tab
    {
        MessageScript messages;
        messages.acceptAll();
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        f->lstListLaboratory->setFocus();
        QTest::keyClick(f->lstListLaboratory, Qt::Key_S, Qt::AltModifier);
        QVERIFY(f->mshflexOrders->IsEmpty());
    }
    f->tabSSTab1->setTab(frmFinal::TabActivity);
    QCoreApplication::processEvents();
    ui::FlexGrid* pending = f->mshflexProcessed[1];
    QVERIFY(pending->isVisible());
    QVERIFY(pending->TextMatrix(pending->Rows() - 1, 1).size() > 0);
    // the narrow columns have their widths on first show: their headings can be read
    for (int c : { 2, 3, 5 })
        QVERIFY2(ui::twipsToPx(pending->ColWidth(c)) >= pending->fontMetrics().horizontalAdvance(pending->TextMatrix(0, c)),
                 qPrintable(pending->TextMatrix(0, c)));
    shoot(main, QStringLiteral("tracking.png"));

    // F11: the statement of account of this patient
    {
        ModalScript modal;
        QString shown;
        modal.then([this, &shown](QDialog* d) {
            auto* v = qobject_cast<frmReportviewer*>(d);
            if (!v)
                return int(QDialog::Rejected);
            shown = v->CRViewer1->text();
            d->resize(1000, 860);
            d->show();
            shoot(d, QStringLiteral("statement.png"));
            return int(QDialog::Rejected);
        });
        int k = 122;
        f->Form_KeyDown(k, 0);
        QCOMPARE(modal.shown(), 1);
        QVERIFY(shown.contains(QStringLiteral("STATEMENT OF ACCOUNT")));
        QVERIFY(shown.contains(f->txtPatient->text()));
    }
}

QTEST_MAIN(TestWorkstationScreenshot)
#include "tst_workstationScreenshot.moc"
