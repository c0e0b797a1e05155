// tarquel-test: on-screen
// The results and chart tabs walked by keys on the real program: the clinical
// summary of a confinement headed by the hospital, an X-ray list that failed to
// load tried again on the next visit, and an X-ray result whose number of films
// and printer on the screen are those of its print.
#include "Keyboard.h"
#include "ProcOverride.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "platform/db/DbError.h"
#include "platform/reports/ReportViewer.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TabControl.h"
#include "results/ResultsPages.h"
#include "shell/Global.h"
#include "shell/frmReportviewer.h"
#include "workstation/frmFinal.h"
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

using namespace testsupport;

namespace {

// An open in-patient admission whose patient has two X-ray results or more on the demo.
QString admissionWithXrays(DemoRun& run)
{
    return run
        .scalar("SELECT TOP 1 p.IdNum FROM PATIENT_DATA..tbPatient p WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL "
                "AND p.RoomID IS NOT NULL AND (SELECT COUNT(*) FROM RADIOLOGY..tbRadioResult r "
                "WHERE r.HospNum = p.HospNum AND r.Section = 'XR') >= 2 ORDER BY p.IdNum")
        .toString();
}

// The program started on the demo and signed in, the workstation opened by keys
// on such an admission.
struct XrayPatient {
    XrayPatient() : admission(admissionWithXrays(run))
    {
        if (run.main && !admission.isEmpty())
            f = openPatient(admission);
    }
    DemoRun run;
    QString admission;
    frmFinal* f = nullptr;
};

} // namespace

class TestResultsRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clinicalSummaryIsHeadedByTheHospital();
    void failedXrayListIsTriedAgain();
    void xrayFilmsAndPrinterAsPrinted();
};

void TestResultsRoad::clinicalSummaryIsHeadedByTheHospital()
{
    XrayPatient patient;
    QVERIFY(patient.f);
    frmFinal* f = patient.f;
    DemoRun& run = patient.run;
    // From the results tab: on the requests tab Alt+C is "&Central Supply".
    typeKeys(QStringLiteral("<Alt+V><Alt+C>"));
    QCOMPARE(f->tabSSTab1->Tab(), int(frmFinal::TabClinicalSummary));
    QVERIFY(f->cmdClinical[0]->isEnabled());
    QVERIFY(pressByKeys(f->cmdClinical[0]));
    const QString doc = f->rtbClinical->toPlainText();
    const QString name = run.scalar("SELECT company FROM PATIENT_DATA..tbhospitalInfo").toString().trimmed();
    const QString address = run.scalar("SELECT Address1 FROM PATIENT_DATA..tbhospitalInfo").toString().trimmed();
    QVERIFY(!name.isEmpty() && !address.isEmpty());
    // The heading: the hospital's name and address centred, then the title.
    const QStringList lines = doc.split(QLatin1Char('\n'));
    QVERIFY2(lines.size() > 4, qPrintable(doc));
    QCOMPARE(lines[1].trimmed(), name);
    QCOMPARE(lines[2].trimmed(), address);
    QCOMPARE(lines[3].trimmed(), QStringLiteral("Clinical Summary"));
}

void TestResultsRoad::failedXrayListIsTriedAgain()
{
    XrayPatient patient;
    QVERIFY(patient.f);
    frmFinal* f = patient.f;
    ui::FlexGrid* xray = f->Results->mshflexXray;
    {
        // The server does not answer when the results are first opened.
        ProcOverride down(QStringLiteral("Velmora..spkidney_getxray"), [](db::Connection&, const QStringList&) -> db::Recordset {
            throw db::DbError(QStringLiteral("The server did not answer."));
        });
        MessageScript messages;
        messages.expect(QStringLiteral("The server did not answer."));
        typeKeys(QStringLiteral("<Alt+V>"));
        QCOMPARE(f->tabSSTab1->Tab(), int(frmFinal::TabResults));
        QVERIFY(messages.allConsumed());
        QCOMPARE(f->Results->RecordCount(ResultsPages::PageXray), 0);
    }
    // Back on the results after another tab, the list is asked for again.
    MessageScript messages;
    typeKeys(QStringLiteral("<Alt+L>"));
    QCOMPARE(f->tabSSTab1->Tab(), int(frmFinal::TabVitalSigns));
    typeKeys(QStringLiteral("<Alt+V>"));
    QCOMPARE(f->tabSSTab1->Tab(), int(frmFinal::TabResults));
    QVERIFY(f->Results->RecordCount(ResultsPages::PageXray) > 0);
    QCOMPARE(xray->Rows(), f->Results->RecordCount(ResultsPages::PageXray) + 1);
}

void TestResultsRoad::xrayFilmsAndPrinterAsPrinted()
{
    XrayPatient patient;
    QVERIFY(patient.f);
    frmFinal* f = patient.f;
    DemoRun& run = patient.run;
    ResultsPages* r = f->Results;
    typeKeys(QStringLiteral("<Alt+V>"));
    QVERIFY(r->RecordCount(ResultsPages::PageXray) > 0);
    // The first result chosen by keys in the list.
    QVERIFY(r->RecordCount(ResultsPages::PageXray) >= 2);
    QVERIFY(tabTo(r->mshflexXray));
    typeKeys(QStringLiteral("<Down><Up>"));
    QVERIFY(waitUntil([r] { return r->SelectedRow(ResultsPages::PageXray) == 1; }));
    const QString trans = r->mshflexXray->TextMatrix(1, 1);
    const QString idnum = r->mshflexXray->TextMatrix(1, 9);
    const QString films = run.scalar("SELECT Films FROM RADIOLOGY..tbRadioResult WHERE TransNo = ? AND IdNum = ? "
                                      "AND Section = 'XR'",
                                      { trans, idnum })
                              .toString();
    QVERIFY(!films.isEmpty());
    QCOMPARE(r->lblXrayInfo[6]->text(), trans);
    QCOMPARE(r->lblXrayInfo[10]->text(), films);

    // The print gives the same number of films and the name of who printed it.
    QTemporaryDir out;
    QString shown;
    ModalScript modal;
    modal.then([&out](QDialog* d) {
        auto* pd = qobject_cast<QPrintDialog*>(d);
        if (!pd)
            return int(QDialog::Rejected);
        pd->printer()->setOutputFormat(QPrinter::PdfFormat);
        pd->printer()->setOutputFileName(out.filePath(QStringLiteral("xray.pdf")));
        return int(QDialog::Accepted);
    });
    modal.then([&shown](QDialog* d) {
        if (auto* v = qobject_cast<frmReportviewer*>(d)) {
            v->CRViewer1->finishRendering();
            shown = v->CRViewer1->text();
        }
        return int(QDialog::Rejected);
    });
    QVERIFY(pressByKeys(r->cmdResultX[2]));
    QVERIFY(modal.allConsumed());
    QVERIFY2(shown.contains(QStringLiteral("Films:")), qPrintable(shown));
    const QString printedFilms = shown.section(QStringLiteral("Films:"), 1).trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
    QCOMPARE(printedFilms, films);
    const QString employee = run.rows("SELECT FirstName, LastName FROM PASSWORD..tbPasswordMaster WHERE EMPLOYEEID = '1001'")
                                 .value(0)
                                 .replace(QLatin1Char('|'), QLatin1Char(' '));
    QVERIFY(!employee.trimmed().isEmpty());
    QVERIFY2(shown.contains(QStringLiteral("Printed by ") + employee), qPrintable(shown));
    QVERIFY2(!shown.contains(QStringLiteral("Printed by 1001")), qPrintable(shown));
}

TARQUEL_ROAD_TEST_MAIN(TestResultsRoad)
#include "tst_resultsRoad.moc"
