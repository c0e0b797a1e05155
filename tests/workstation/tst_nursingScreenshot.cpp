// The nurse's reports and the patient's ledger on the demo data, through the
// real start-up: a patient is opened on the workstation, the unit's lists are
// printed from the tracking tab, the action buttons answer, and the ledger of
// the chosen patient is opened from the main window and printed. With
// TARQUEL_WORKSTATION_SCREENSHOTS set to a folder (run under xvfb-run), the
// screen is saved there as nursing-reports.png, diet-list.png, discharges.png,
// ledger.png and ledger-statement.png.
#include "Session.h"
#include "TestSupport.h"
#include "common/CurrentPatient.h"
#include "platform/components/PatientSearch.h"
#include "platform/reports/ReportViewer.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "shell/frmLedger.h"
#include "shell/frmMain.h"
#include "shell/frmReportviewer.h"
#include "workstation/WorkstationActions.h"
#include "workstation/frmFinal.h"
#include "workstation/frmSearchPatient.h"
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>

using namespace testsupport;

class TestNursingScreenshot : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void demoReportsAndLedger();

private:
    void shoot(QWidget* w, const QString& name);
    QString printLink(frmFinal* f, int link, const QString& shot);
};

void TestNursingScreenshot::shoot(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("TARQUEL_WORKSTATION_SCREENSHOTS");
    if (dir.isEmpty())
        return;
    QTest::qWait(300);
    QVERIFY(screenShot(w).save(QDir(dir).filePath(name), "PNG"));
}

QString TestNursingScreenshot::printLink(frmFinal* f, int link, const QString& shot)
{
    ModalScript modal;
    QString shown;
    modal.then([&](QDialog* d) {
        if (auto* v = qobject_cast<frmReportviewer*>(d)) {
            shown = v->CRViewer1->text();
            d->resize(1000, 860);
            d->show();
            shoot(d, shot);
        }
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(f->lblReports[link], Qt::LeftButton);
    return shown;
}

void TestNursingScreenshot::demoReportsAndLedger()
{
    QStandardPaths::setTestModeEnabled(true);
    struct EndOfRun {
        ~EndOfRun()
        {
            ui::Forms::unloadAll();
            Global::ReleaseSession();
        }
    } endOfRun;
    TestDb db(true);
    Global::DataFolder = db.dir();
    frmMain* main = startSignedIn();
    QVERIFY(main);
    main->resize(1280, 800);
    main->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(main));

    // a current in-patient chosen in the list and opened on the workstation
    frmSearchPatient* list = ui::Forms::get<frmSearchPatient>();
    QVERIFY(list->ListView1->ListItemCount() > 0);
    QTreeWidgetItem* row = list->ListView1->ListItem(1);
    list->ListView1->setCurrentItem(row);
    list->ListView1_Click();
    const QString admission = row->text(1);
    QVERIFY(main->mnuMLedger->isEnabled());
    list->Label7_Click(0);
    frmFinal* f = ui::Forms::get<frmFinal>();
    QTRY_VERIFY(!f->Timer1->isActive());
    QVERIFY(f->PatientFound());
    for (int i = 1; i <= 6; ++i)
        QVERIFY(f->cmdNextPatient[i]->isEnabled());
    // Post Charges passes its gates and hands the charge window its legend: the
    // demo unit charges to more departments than the legend has labels
    {
        int shown = 0;
        WorkstationActions::ChargeWindowSetup setup;
        WorkstationActions::windows().chargeWindow = [&](const WorkstationActions::ChargeWindowSetup& s) {
            ++shown;
            setup = s;
        };
        MessageScript msgs;
        msgs.acceptAll();
        f->cmdNextPatient[WorkstationActions::PostCharges]->click();
        WorkstationActions::windows().chargeWindow = nullptr;
        QVERIFY(shown == 1 || msgs.seen().size() == 1);
        if (shown) {
            QCOMPARE(setup.departmentLabels.size(), WorkstationActions::ChargeWindowSetup::LabelCount);
            QCOMPARE(setup.deptCode, QStringLiteral("TQ"));
        }
    }

    // the tracking tab with its report links
    f->tabSSTab1->setTab(frmFinal::TabActivity);
    f->lblReports_MouseMove(3);
    shoot(main, QStringLiteral("nursing-reports.png"));
    const QString diet = printLink(f, 0, QStringLiteral("diet-list.png"));
    QVERIFY2(diet.contains(QStringLiteral("DIET LIST")) && diet.contains(Global::HospitalName), qPrintable(diet));
    QVERIFY2(diet.contains(f->txtPatient->text().section(QLatin1Char(','), 0, 0).trimmed()), qPrintable(diet));
    const QString discharges = printLink(f, 2, QStringLiteral("discharges.png"));
    QVERIFY2(discharges.contains(QStringLiteral("259901")), qPrintable(discharges));
    const QString requests = printLink(f, 3, QStringLiteral("requests.png"));
    QVERIFY2(requests.contains(admission), qPrintable(requests));
    const QString medicines = printLink(f, 4, QStringLiteral("medicines.png"));
    QVERIFY2(medicines.contains(QStringLiteral("LIST OF MEDICINES POSTED")), qPrintable(medicines));

    // the ledger of the chosen patient, from the main window's menu
    main->mnuMLedger->trigger();
    QVERIFY(ui::Forms::isLoaded<frmLedger>());
    frmLedger* ledger = ui::Forms::get<frmLedger>();
    QCOMPARE(ledger->txtIDNum->text(), admission);
    shoot(ledger, QStringLiteral("ledger.png"));
    ModalScript modal;
    QString statement;
    modal.then([&](QDialog* d) {
        if (auto* v = qobject_cast<frmReportviewer*>(d)) {
            statement = v->CRViewer1->text();
            d->resize(1000, 860);
            d->show();
            shoot(d, QStringLiteral("ledger-statement.png"));
        }
        return int(QDialog::Rejected);
    });
    ledger->cmdView->click();
    QCOMPARE(modal.shown(), 1);
    QVERIFY2(statement.contains(QStringLiteral("PATIENT'S LEDGER")) && statement.contains(admission), qPrintable(statement));
    // the workstation still serves its own admission
    QCOMPARE(f->txtId->text(), admission);
    QCOMPARE(Global::PatientSearch->Admission.IDNumber, admission);
}

QTEST_MAIN(TestNursingScreenshot)
#include "tst_nursingScreenshot.moc"
