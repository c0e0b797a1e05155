// The chart's road on the demo data, through the real start-up: a nurse opens a
// current in-patient who has been admitted before and walks the vital signs,
// profile, clinical summary and summary of medicines tabs, recording a reading,
// composing the summary of the earlier admission and printing the medicines.
// With TARQUEL_CHART_SCREENSHOTS set to a folder (run under xvfb-run), the
// screen is saved there as vital-signs.png, nurse-profile.png,
// clinical-summary.png, summary-of-medicines.png and summary-of-medicines-report.png.
#include "Session.h"
#include "TestSupport.h"
#include "common/CurrentPatient.h"
#include "platform/reports/ReportViewer.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "shell/frmMain.h"
#include "shell/frmReportviewer.h"
#include "workstation/frmFinal.h"
#include "workstation/frmSearchPatient.h"
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidgetItem>

using namespace testsupport;

class TestChartScreenshot : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void demoPatientOnTheChartTabs();

private:
    void shoot(QWidget* w, const QString& name);
};

void TestChartScreenshot::shoot(QWidget* w, const QString& name)
{
    QVERIFY(saveScreenShot(w, "TARQUEL_CHART_SCREENSHOTS", name));
}

void TestChartScreenshot::demoPatientOnTheChartTabs()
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
    // a current admission with a saved summary of medicines, of a patient admitted before
    const QString admission = db.scalar(
        "SELECT p.IdNum FROM PATIENT_DATA..tbPatient p WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL "
        "AND EXISTS (SELECT 1 FROM Velmora..tbhemosummarymeds s WHERE s.IdNum = p.IdNum) "
        "AND EXISTS (SELECT 1 FROM PATIENT_DATA..tbPatient q WHERE q.HospNum = p.HospNum AND q.DcrDate IS NOT NULL) "
        "ORDER BY p.IdNum").toString();
    QVERIFY(!admission.isEmpty());
    const QString lastName = db.scalar("SELECT m.LastName FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbMaster m "
                                       "ON m.HospNum = p.HospNum WHERE p.IdNum = ?", { admission }).toString();

    frmMain* main = startSignedIn();
    QVERIFY(main);
    main->resize(1280, 800);
    main->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(main));

    frmSearchPatient* list = ui::Forms::get<frmSearchPatient>();
    list->txtSearch[0]->setText(lastName);
    int enter = 13;
    list->txtSearch_KeyPress(0, enter);
    QTreeWidgetItem* row = nullptr;
    for (int i = 1; i <= list->ListView1->ListItemCount(); ++i)
        if (list->ListView1->ListItem(i)->text(1) == admission)
            row = list->ListView1->ListItem(i);
    QVERIFY(row);
    list->ListView1->setCurrentItem(row);
    list->ListView1_Click();
    list->Label7_Click(0);
    frmFinal* f = ui::Forms::get<frmFinal>();
    QTRY_VERIFY(!f->Timer1->isActive());
    QVERIFY(f->PatientFound());

    // vital signs: the day's readings, and one more recorded
    f->tabSSTab1->setTab(frmFinal::TabVitalSigns);
    const int before = f->mshflexProcessed[3]->DataRowCount();
    QVERIFY(before > 0);
    QTest::keyClicks(f->mskBloodP, "13585");
    QTest::keyClicks(f->mskTemp, "368");
    QTest::keyClicks(f->txtRespiratoryrate, "20");
    QTest::keyClicks(f->txtPulserate, "76");
    {
        MessageScript msgs;
        f->cmdSaveVitalSign->click();
        QVERIFY(msgs.seen().isEmpty());
    }
    QCOMPARE(f->mshflexProcessed[3]->DataRowCount(), before + 1);
    shoot(main, QStringLiteral("vital-signs.png"));

    // the nurse profile
    f->tabSSTab1->setTab(frmFinal::TabProfile);
    QVERIFY(!f->txtBriefHistory->toPlainText().isEmpty());
    int histories = 0;
    for (QCheckBox* c : f->chkPH)
        histories += c->isChecked() ? 1 : 0;
    QVERIFY(histories > 0);
    shoot(main, QStringLiteral("nurse-profile.png"));

    // the clinical summary of the earlier admission
    f->tabSSTab1->setTab(frmFinal::TabClinicalSummary);
    QVERIFY(!f->lblClinHEad[12]->text().isEmpty());
    QVERIFY(f->mshflexClin->DataRowCount() >= 2);
    QCOMPARE(f->mshflexClin->TextMatrix(1, 1), admission);
    f->mshflexClin->setRow(2);
    f->cmdClinical[0]->click();
    const QString doc = f->rtbClinical->toPlainText();
    QVERIFY(doc.contains("Clinical Summary"));
    QVERIFY(doc.contains("Lastname   : " + lastName.left(5)));
    QVERIFY(doc.contains("Final Diagnosis      :     "));
    QCOMPARE(f->txtId->text(), admission);
    shoot(main, QStringLiteral("clinical-summary.png"));

    // the summary of medicines, printed
    f->tabSSTab1->setTab(frmFinal::TabSummaryOfMedicines);
    QVERIFY(f->flxSummary->DataRowCount() >= 2);
    QCOMPARE(f->flxSummary->TextMatrix(1, 0), QStringLiteral(" 1"));
    shoot(main, QStringLiteral("summary-of-medicines.png"));
    ModalScript modal;
    QString shown;
    modal.then([this, &shown](QDialog* d) {
        auto* v = qobject_cast<frmReportviewer*>(d);
        if (!v)
            return int(QDialog::Rejected);
        v->CRViewer1->finishRendering();
        shown = v->CRViewer1->text();
        d->resize(1000, 860);
        d->show();
        shoot(d, QStringLiteral("summary-of-medicines-report.png"));
        return int(QDialog::Rejected);
    });
    f->cmdSummary[2]->click();
    QCOMPARE(modal.shown(), 1);
    QVERIFY(shown.contains(f->flxSummary->TextMatrix(1, 3)));
}

QTEST_MAIN(TestChartScreenshot)
#include "tst_chartScreenshot.moc"
