// The workstation's results tab on the demo results: the lists of every
// department for an in-patient and an out-patient, the row details, the
// radiology prints, the laboratory viewer, the heart-station reports, and how
// the pages load and recover from a failed load.
#include "Session.h"
#include "TestSupport.h"
#include "common/CurrentPatient.h"
#include "platform/components/CurrentUser.h"
#include "platform/components/LabResultViewer.h"
#include "platform/components/ResultInquiry.h"
#include "platform/components/SessionConnection.h"
#include "platform/db/DbError.h"
#include "platform/reports/ReportViewer.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/TextBox.h"
#include "results/ResultsPages.h"
#include "shell/Global.h"
#include "shell/Module1.h"
#include "shell/frmReportviewer.h"
#include "workstation/frmFinal.h"
#include <QFileInfo>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>

using namespace testsupport;
using Kind = PatientTypes::Kind;

namespace {

// An open admission or visit; all fields are empty when patient() finds no row.
struct Patient {
    QString idnum, hospnum;
    Kind kind;
};

// A row click as the user makes it: the row becomes current, then Click.
void clickRow(ui::FlexGrid* grid, int row)
{
    // Click comes after setRow because the results handler reads the current row when Click
    // arrives.
    grid->setRow(row);
    emit grid->Click();
}

// What a print or report view shows: the print dialog (answered with a PDF file
// when one is given) and then the viewer, whose text is kept.
struct ReportCapture {
    // The report viewer's window title.
    QString caption;
    // The viewer's text, read after rendering has finished.
    QString text;
    // Set only when a print dialog was actually answered, so a test can tell a print from a plain
    // view.
    bool printDialog = false;
};

// The answers are queued in order: with a pdf path, the first modal must be the print dialog, then
// the viewer. out is captured by reference, so it must outlive the modal script; pdf is copied.
void captureReport(ModalScript& modal, ReportCapture& out, const QString& pdf = QString())
{
    if (!pdf.isEmpty())
        modal.then([&out, pdf](QDialog* d) {
            auto* pd = qobject_cast<QPrintDialog*>(d);
            // Any other dialog in the print dialog's place is refused and printDialog stays false,
            // which radiologyPrintCarriesTheSelectedRow checks.
            if (!pd)
                return int(QDialog::Rejected);
            out.printDialog = true;
            pd->printer()->setOutputFormat(QPrinter::PdfFormat);
            pd->printer()->setOutputFileName(pdf);
            return int(QDialog::Accepted);
        });
    modal.then([&out](QDialog* d) {
        auto* v = qobject_cast<frmReportviewer*>(d);
        if (!v)
            return int(QDialog::Rejected);
        out.caption = v->windowTitle();
        // The rendering is finished first; otherwise text() could return only part of the report.
        v->CRViewer1->finishRendering();
        out.text = v->CRViewer1->text();
        // Once the viewer has been read it is closed, so the button click that opened it can
        // return.
        return int(QDialog::Rejected);
    });
}

} // namespace

// Each test opens a fresh workstation on one of two demo patients and checks one results page
// against the demo tables.
class TestResultsPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void radiologyLists_data();
    void radiologyLists();
    void radiologyPrintWaitsForASelectedRow();
    void radiologyPrintCarriesTheSelectedRow();
    void laboratoryList_data();
    void laboratoryList();
    void laboratoryViewWithoutSelectedRow();
    void laboratoryViewTakesTheCurrentRow();
    void laboratoryComponentsRefuse();
    void heartStationReports_data();
    void heartStationReports();
    void otherDepartments_data();
    void otherDepartments();
    void patientWithoutResults();
    void listsLoadOnceUntilRefresh();
    void failedLoadKeepsTheWindowUsable();

private:
    frmFinal* open(const Patient& p);
    ResultsPages* showPage(frmFinal* f, int page);
    Patient patient(Kind kind) const;
    QVariant scalar(const QString& sql, const QVariantList& params = {}) { return m_db->scalar(sql, params); }

    // m_session is declared after m_db, so it is destroyed first while the copy it uses still
    // exists.
    std::unique_ptr<DemoCopy> m_db;
    std::unique_ptr<Session> m_session;
    // Chosen once in initTestCase and reused by every test.
    Patient m_in, m_out;
};

void TestResultsPages::initTestCase()
{
    m_db = std::make_unique<DemoCopy>();
    m_session = std::make_unique<Session>(*m_db);
    // The report-heading checks below look for these two strings, so empty values would make those
    // checks pass on nothing.
    QVERIFY(!Global::HospitalName.isEmpty() && !Global::HospitalAddress.isEmpty());
    m_in = patient(Kind::InPatient);
    m_out = patient(Kind::OutPatient);
    QVERIFY(!m_in.idnum.isEmpty() && !m_out.idnum.isEmpty());
}

void TestResultsPages::cleanup()
{
    // Runs after every test function and every data row, so a form left over from one case never
    // feeds the next.
    ui::Forms::unload<frmFinal>();
}

// The first open in-patient admission and out-patient visit: both have demo results.
Patient TestResultsPages::patient(Kind kind) const
{
    // In-patients come from tbPatient and must have a room; out-patients come from tbOutPatient
    // with no room condition. In both cases the lowest IdNum wins.
    const QString sql = kind == Kind::InPatient
        ? QStringLiteral("SELECT IdNum, HospNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL AND BillingDate IS NULL "
                         "AND RoomID IS NOT NULL ORDER BY IdNum LIMIT 1")
        : QStringLiteral("SELECT IdNum, HospNum FROM PATIENT_DATA..tbOutPatient WHERE DcrDate IS NULL "
                         "AND BillingDate IS NULL ORDER BY IdNum LIMIT 1");
    db::Recordset rs = testsupport::exec(m_db->conn(), sql);
    // No row gives an empty Patient, which the QVERIFY in initTestCase catches.
    return rs.EOF_() ? Patient{} : Patient{ rs.Text(QStringLiteral("IdNum")), rs.Text(QStringLiteral("HospNum")), kind };
}

frmFinal* TestResultsPages::open(const Patient& p)
{
    // The selection must be in place before get() builds the form, so any earlier form is unloaded
    // first.
    ui::Forms::unload<frmFinal>();
    CurrentPatient::SelectedAdmissionNumber = p.idnum;
    CurrentPatient::SelectedHospitalNumber = p.hospnum;
    CurrentPatient::SelectedKind = p.kind;
    frmFinal* f = ui::Forms::get<frmFinal>();
    // The timer is stopped and its handler called directly, so the patient loads now and no later
    // tick loads it again.
    f->Timer1->stop();
    f->Timer1_Timer();
    f->tabSSTab1->setTab(frmFinal::TabResults);
    return f;
}

ResultsPages* TestResultsPages::showPage(frmFinal* f, int page)
{
    // Switching the inner tab is what loads a page that has not been loaded yet.
    f->tabSSTab2->setTab(page);
    return f->Results;
}

// ---------------------------------------------------------------------------

void TestResultsPages::radiologyLists_data()
{
    QTest::addColumn<bool>("inPatient");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("section");
    // Three radiology sections for each patient kind, six rows in all. The section is the
    // tbRadioResult.Section code.
    for (bool in : { true, false }) {
        const char* who = in ? "in-patient" : "out-patient";
        QTest::addRow("%s X-ray", who) << in << int(ResultsPages::PageXray) << "XR";
        QTest::addRow("%s ultrasound", who) << in << int(ResultsPages::PageUltra) << "US";
        QTest::addRow("%s CT", who) << in << int(ResultsPages::PageCT) << "CT";
    }
}

void TestResultsPages::radiologyLists()
{
    QFETCH(bool, inPatient);
    QFETCH(int, page);
    QFETCH(QString, section);
    const Patient p = inPatient ? m_in : m_out;
    frmFinal* f = open(p);
    ResultsPages* r = showPage(f, page);
    // These arrays are indexed by page, which takes the X-ray, ultrasound and CT pages to be 0, 1
    // and 2.
    ui::FlexGrid* grids[] = { r->mshflexXray, r->mshflexUltra, r->mshflexCT };
    QTextEdit* interps[] = { r->txtXrayInterp, r->txtUltraInterp, r->txtCTInterp };
    // All three pages share lblXrayInfo. For example, the CT page (2) shows its trans. no in
    // lblXrayInfo[29] and its doctor in lblXrayInfo[24].
    const int values[][3] = { { 6, 8, 11 }, { 17, 15, 12 }, { 29, 27, 24 } };   // trans. no, result date, doctor
    ui::FlexGrid* g = grids[page];
    QCOMPARE(g->Cols(), 10);
    QCOMPARE(g->TextMatrix(0, 1), QStringLiteral("Trans. No "));
    // Only the X-ray grid heads column 9 as " <Idnum".
    QCOMPARE(g->TextMatrix(0, 9), page == 0 ? QStringLiteral(" <Idnum") : QStringLiteral("Idnum"));

    // Results are matched by hospital number, so other admissions of the same patient are
    // included. The inner join keeps only results whose doctor is in tbCoDoctor.
    db::Recordset rs = testsupport::exec(m_db->conn(),
        "SELECT r.TransNo, r.IdNum, d.LastName, d.FirstName, d.MiddleName FROM RADIOLOGY..tbRadioResult r "
        "JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = r.DoctorID WHERE r.HospNum = ? AND r.Section = ? "
        "ORDER BY r.TransDate, r.TransNo",
        { p.hospnum, section });
    QVERIFY2(rs.RecordCount() > 0, "the demo patient has results of this section");
    // One header row plus one row per result.
    QCOMPARE(g->Rows(), rs.RecordCount() + 1);
    QCOMPARE(r->RecordCount(ResultsPages::Page(page)), rs.RecordCount());
    for (int row = 1; !rs.EOF_(); rs.MoveNext(), ++row) {
        QCOMPARE(g->TextMatrix(row, 1), rs.Text("TransNo"));
        QCOMPARE(g->TextMatrix(row, 9), rs.Text("IdNum"));
    }

    // a row click shows its result; the doctor as last name , first name middle name.
    // The newest result is the last row, its interpretation stored as rich text.
    rs.MoveLast();
    // The recordset is now on its last record, which is the grid's last row, since both are in the
    // same order.
    clickRow(g, rs.RecordCount());
    QCOMPARE(r->lblXrayInfo[values[page][0]]->text(), rs.Text("TransNo"));
    QVERIFY(!r->lblXrayInfo[values[page][1]]->text().isEmpty());
    // The X-ray page leaves out the middle name, so its doctor reads "Last , First " with a
    // trailing space.
    const QString middle = page == 0 ? QString() : rs.Text("MiddleName");
    QCOMPARE(r->lblXrayInfo[values[page][2]]->text(),
             rs.Text("LastName") + " , " + rs.Text("FirstName") + " " + middle);
    // the rich-text interpretation keeps its formatting, without its control words
    const QString shown = interps[page]->toPlainText();
    QVERIFY2(!shown.contains("\\rtf") && !shown.contains("fonttbl") && shown.contains("Impression:"), qPrintable(shown));
    // the list itself shows the words, not the stored control words
    QVERIFY2(!g->TextMatrix(rs.RecordCount(), 8).contains("\\rtf")
                 && g->TextMatrix(rs.RecordCount(), 8).contains("Impression:"),
             qPrintable(g->TextMatrix(rs.RecordCount(), 8)));
    // charFormat() gives the format of the character before the cursor, so position 1 tests the
    // first character, which must still be bold.
    QTextCursor c(interps[page]->document());
    c.setPosition(1);
    QVERIFY(c.charFormat().fontWeight() >= QFont::Bold);
}

void TestResultsPages::radiologyPrintWaitsForASelectedRow()
{
    frmFinal* f = open(m_in);
    ResultsPages* r = f->Results;
    // Each page paired with its button array: index 0 refreshes and index 2 prints. The CT page's
    // array is cmdCTexit.
    const QList<QPair<int, QVector<QPushButton*>*>> pages = { { ResultsPages::PageXray, &r->cmdResultX },
                                                              { ResultsPages::PageUltra, &r->cmdResultU },
                                                              { ResultsPages::PageCT, &r->cmdCTexit } };
    ui::FlexGrid* grids[] = { r->mshflexXray, r->mshflexUltra, r->mshflexCT };
    for (const auto& [page, buttons] : pages) {
        showPage(f, page);
        QVERIFY2(!(*buttons)[2]->isEnabled(), "no print before a row is chosen");
        clickRow(grids[page], 1);
        QVERIFY((*buttons)[2]->isEnabled());
        (*buttons)[0]->click();   // Refresh: the choice is gone with the old list
        QVERIFY2(!(*buttons)[2]->isEnabled(), "no print after a reload");
        // A selected row of 0 means nothing is chosen.
        QCOMPARE(r->SelectedRow(ResultsPages::Page(page)), 0);
    }
}

void TestResultsPages::radiologyPrintCarriesTheSelectedRow()
{
    frmFinal* f = open(m_in);
    ResultsPages* r = showPage(f, ResultsPages::PageXray);
    ui::FlexGrid* g = r->mshflexXray;
    // The header row plus two results.
    QVERIFY2(g->Rows() >= 3, "two X-ray results: this admission's and an older one");
    // row 1: the older result, of another admission; row 2: this admission's
    const QString olderTrans = g->TextMatrix(1, 1);
    const QString olderAdmission = g->TextMatrix(1, 9);
    const QString newerTrans = g->TextMatrix(2, 1);
    clickRow(g, 1);
    // the current row moves on without a click: the print still takes the chosen row
    g->setRow(2);

    QTemporaryDir out;
    const QString pdf = out.filePath("xray.pdf");
    ReportCapture shown;
    {
        ModalScript modal;
        captureReport(modal, shown, pdf);
        // click() returns only after the script has answered the print dialog and closed the
        // viewer.
        r->cmdResultX[2]->click();
        QVERIFY(modal.allConsumed());
    }
    QVERIFY(shown.printDialog);
    // A non-empty file shows the print really went to the PDF.
    QVERIFY(QFileInfo(pdf).size() > 0);
    QCOMPARE(shown.caption, QStringLiteral("Radiology Test"));
    // The older row's number appears and the newer one does not, so the print follows the clicked
    // row, not the current one.
    QVERIFY2(shown.text.contains(olderTrans) && !shown.text.contains(newerTrans), qPrintable(shown.text));
    QVERIFY(shown.text.contains(olderAdmission));
    QVERIFY(shown.text.contains("RADIOLOGY SECTION") && shown.text.contains("INTERPRETATION"));
    QVERIFY(shown.text.contains(Global::HospitalName) && shown.text.contains(Global::HospitalAddress));
    QVERIFY2(shown.text.contains("Mild cardiomegaly"), "the older result's own interpretation");
    // No report is left behind once the viewer is closed.
    QVERIFY(!Module1::CurrentReport);
}

void TestResultsPages::laboratoryList_data()
{
    QTest::addColumn<bool>("inPatient");
    QTest::newRow("in-patient") << true;
    QTest::newRow("out-patient") << false;
}

void TestResultsPages::laboratoryList()
{
    QFETCH(bool, inPatient);
    const Patient p = inPatient ? m_in : m_out;
    frmFinal* f = open(p);
    ResultsPages* r = showPage(f, ResultsPages::PageLab);
    // Laboratory results are matched by admission number rather than hospital number, so only this
    // admission's results are listed, in ResultDate then Reference order.
    db::Recordset rs = testsupport::exec(m_db->conn(), "SELECT RequestNum, Reference, LabExam FROM STATION..tbNurseLabResult "
                                            "WHERE IdNum = ? ORDER BY ResultDate, Reference",
                                            { p.idnum });
    QVERIFY(rs.RecordCount() > 0);
    QCOMPARE(r->mshflexLab->Rows(), rs.RecordCount() + 1);
    QCOMPARE(r->mshflexLab->TextMatrix(0, 1), QStringLiteral("Request No."));
    for (int row = 1; !rs.EOF_(); rs.MoveNext(), ++row) {
        QCOMPARE(r->mshflexLab->TextMatrix(row, 1), rs.Text("RequestNum"));
        QCOMPARE(r->mshflexLab->TextMatrix(row, 4), rs.Text("LabExam"));
        QCOMPARE(r->mshflexLab->TextMatrix(row, 6), rs.Text("Reference"));
    }
    QVERIFY2(!r->cmdLabView->isEnabled(), "View waits for a chosen result");
    clickRow(r->mshflexLab, 1);
    QVERIFY(r->cmdLabView->isEnabled());
    rs.MoveFirst();
    // Clicking row 1 copies that row's Reference (column 6) into LabCSNumber.
    QCOMPARE(r->LabCSNumber, rs.Text("Reference"));
    // from the keyboard: Return on the current row chooses it
    r->cmdExitResultL[1]->click();
    QVERIFY(!r->cmdLabView->isEnabled());
    r->mshflexLab->setRow(rs.RecordCount());
    // Return on the last row chooses it just as a click would, so LabCSNumber takes the last
    // record's Reference.
    QTest::keyClick(r->mshflexLab, Qt::Key_Return);
    QVERIFY(r->cmdLabView->isEnabled());
    rs.MoveLast();
    QCOMPARE(r->LabCSNumber, rs.Text("Reference"));
}

void TestResultsPages::laboratoryViewWithoutSelectedRow()
{
    frmFinal* f = open(m_in);
    ResultsPages* r = showPage(f, ResultsPages::PageLab);
    // A marker value: if View with no row touched the viewer, the value would change.
    Global::LabViewer->CSNumber = "unchanged";
    MessageScript messages;
    messages.expect("select a laboratory result");
    ModalScript modal;
    r->cmdLabView_Click();
    QVERIFY(messages.allConsumed());
    // Only the message appears; no print dialog or viewer is opened.
    QCOMPARE(modal.shown(), 0);
    QCOMPARE(Global::LabViewer->CSNumber, QStringLiteral("unchanged"));
}

void TestResultsPages::laboratoryViewTakesTheCurrentRow()
{
    frmFinal* f = open(m_in);
    ResultsPages* r = showPage(f, ResultsPages::PageLab);
    ui::FlexGrid* g = r->mshflexLab;
    QVERIFY(g->Rows() >= 3);
    clickRow(g, 2);
    // Unlike the radiology print, View follows the current row. Row 2 was clicked, but row 1's
    // reference and request are expected.
    g->setRow(1);   // the nurse moves to the first result before pressing View
    const QString reference = g->TextMatrix(1, 6);
    const QString request = g->TextMatrix(1, 1);

    QTemporaryDir out;
    QString viewerText;
    bool printed = false;
    {
        ModalScript modal;
        // Two modals in order: the print dialog, sent to a PDF, then the viewer, found by its
        // txtResult child.
        modal
            .then([&](QDialog* d) {
                auto* pd = qobject_cast<QPrintDialog*>(d);
                if (!pd)
                    return int(QDialog::Rejected);
                printed = true;
                pd->printer()->setOutputFormat(QPrinter::PdfFormat);
                pd->printer()->setOutputFileName(out.filePath("lab.pdf"));
                return int(QDialog::Accepted);
            })
            .then([&](QDialog* d) {
                if (auto* t = d->findChild<QTextBrowser*>("txtResult"))
                    viewerText = t->toPlainText();
                return int(QDialog::Rejected);
            });
        r->cmdLabView->click();
        QVERIFY(modal.allConsumed());
    }
    QVERIFY(printed);
    QVERIFY(QFileInfo(out.filePath("lab.pdf")).size() > 0);
    components::LabResultViewer& v = *Global::LabViewer;
    QCOMPARE(v.CSNumber, reference);
    QCOMPARE(v.RequestNum, request);
    // View turns on AutoPrint, which matches the print dialog seen before the viewer.
    QVERIFY(v.AutoPrint);
    QCOMPARE(v.IDNumber, m_in.idnum);
    QCOMPARE(v.StationID, QStringLiteral("TQ"));
    QVERIFY2(viewerText.contains(reference) && viewerText.contains(request), qPrintable(viewerText));
    QVERIFY(viewerText.contains(Global::HospitalName));
    // the chosen result's own lines
    const QString test = scalar(QStringLiteral("SELECT Test FROM STATION..tbNurseLabResultLine WHERE Reference = ? "
                                               "ORDER BY LineNo"),
                                { reference })
                             .toString();
    QVERIFY(!test.isEmpty());
    QVERIFY2(viewerText.contains(test), qPrintable(test + QLatin1Char('\n') + viewerText));
}

void TestResultsPages::laboratoryComponentsRefuse()
{
    // The signed-in user's own connection string, so only the department code or admission number
    // varies below.
    const QString cs = Global::CurrentUser->SQLConnection().ConnectionString();
    // A department code it does not take, and an unknown connection, both throw; an unknown
    // admission gives an empty set instead.
    QVERIFY_THROWS_EXCEPTION(db::DbError, Global::ResultInquiry->GetResults(cs, m_in.idnum, "9"));
    QVERIFY_THROWS_EXCEPTION(db::DbError, Global::ResultInquiry->GetResults("no such connection", m_in.idnum, "4"));
    QCOMPARE(Global::ResultInquiry->GetResults(cs, "NO-SUCH-ADMISSION", "4").RecordCount(), 0);

    // a result of another admission is not shown under this patient's heading
    components::LabResultViewer v;
    v.SQLConnection = Global::DbConnection;
    v.IDNumber = m_out.idnum;
    // The in-patient's first result, shown under the out-patient's admission number.
    db::Recordset own = testsupport::exec(m_db->conn(), "SELECT Reference, RequestNum FROM STATION..tbNurseLabResult WHERE IdNum = ?",
                                             { m_in.idnum });
    v.CSNumber = own.Text("Reference");
    v.RequestNum = own.Text("RequestNum");
    ModalScript modal;
    // The mismatch throws before any dialog opens.
    QVERIFY_THROWS_EXCEPTION(db::DbError, v.Show_Results());
    QCOMPARE(modal.shown(), 0);
    // With the matching admission, the same reference goes into the document.
    v.IDNumber = m_in.idnum;
    QVERIFY(v.ResultDocument().contains(own.Text("Reference")));
}

void TestResultsPages::heartStationReports_data()
{
    // The form letter is matched against column 5 of the heart grid; the caption and heading are
    // what the viewer must show for that form.
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("heading");
    QTest::newRow("2D echo") << "A" << "View 2decho Result" << "2D ECHOCARDIOGRAPHY REPORT";
    QTest::newRow("venous duplex") << "B" << "View Venous Duplex Lower Result" << "VENOUS DUPLEX SCAN";
    QTest::newRow("cerebro") << "C" << "View Cerebro Result" << "CEREBROVASCULAR DUPLEX SCAN";
    QTest::newRow("ECG") << "D" << "View ECG Result" << "ELECTROCARDIOGRAM";
}

void TestResultsPages::heartStationReports()
{
    QFETCH(QString, form);
    QFETCH(QString, caption);
    QFETCH(QString, heading);
    frmFinal* f = open(m_in);
    ResultsPages* r = showPage(f, ResultsPages::PageHeart);
    ui::FlexGrid* g = r->mshflexHeart;
    int row = 0;
    // The last row with that form wins; 0 means none was found.
    for (int i = 1; i < g->Rows(); ++i)
        if (g->TextMatrix(i, 5) == form)
            row = i;
    QVERIFY2(row > 0, "the demo in-patient has a result of every form");
    clickRow(g, row);
    QCOMPARE(r->lblHEart[6]->text(), g->TextMatrix(row, 1));
    // Label 11 must carry the fixed name stored on the demo data; label 10 only needs the "DR. "
    // prefix.
    QCOMPARE(r->lblHEart[11]->text(), QStringLiteral("DR. Lourdes Navarro"));
    QVERIFY(r->lblHEart[10]->text().startsWith("DR. "));

    ReportCapture shown;
    {
        ModalScript modal;
        // No pdf path, so the first modal expected is the viewer itself.
        captureReport(modal, shown);
        r->cmdExitResultE[2]->click();
        QVERIFY(modal.allConsumed());
    }
    QCOMPARE(shown.caption, caption);
    QVERIFY2(shown.text.contains(heading), qPrintable(shown.text));
    QVERIFY(shown.text.contains(g->TextMatrix(row, 1)));
    QVERIFY(shown.text.contains(f->txtPatient->text().trimmed()));
    // headed with the hospital's own name and address
    QVERIFY(shown.text.contains(Global::HospitalName));
    QVERIFY(shown.text.contains(Global::HospitalAddress));
    QVERIFY(shown.text.contains("Navarro"));
    if (form == QLatin1String("A")) {
        // the age and sex stand alone on their line; the civil status has a caption of its own
        const QString ageSex = f->txtAge->text().trimmed() + QStringLiteral(" / ") + f->txtSex->text().trimmed();
        const QString civil = f->txtStatus->text().trimmed();
        QVERIFY(!civil.isEmpty());
        // The pattern allows only spaces, then a line break or the next "Hospital No" caption,
        // after age and sex, so nothing else shares that value.
        QVERIFY2(shown.text.contains(QRegularExpression(QStringLiteral("Age/Sex:\\s*") + QRegularExpression::escape(ageSex)
                                                        + QStringLiteral("\\s*(\\n|Hospital No)"))),
                 qPrintable(shown.text));
        QVERIFY2(shown.text.contains(QRegularExpression(QStringLiteral("Civil Status:\\s*") + QRegularExpression::escape(civil))),
                 qPrintable(shown.text));
    }
    // referred by the result's own doctor, whoever the patient's second attending doctor is
    const QString referring = scalar("SELECT 'DR. ' || d.FirstName || ' ' || d.LastName FROM STATION..tbNurseHeartResult r "
                                     "JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = r.AttnDoctor WHERE r.RequestNum = ?",
                                     { g->TextMatrix(row, 1).trimmed() })
                                  .toString();
    QVERIFY(!referring.isEmpty());
    QVERIFY2(shown.text.contains(QRegularExpression(QStringLiteral("Referred by:\\s*") + QRegularExpression::escape(referring))),
             qPrintable(referring + QStringLiteral(" not the referring doctor in:\n") + shown.text));
}

void TestResultsPages::otherDepartments_data()
{
    QTest::addColumn<bool>("inPatient");
    QTest::newRow("in-patient") << true;
    QTest::newRow("out-patient") << false;
}

void TestResultsPages::otherDepartments()
{
    QFETCH(bool, inPatient);
    const Patient p = inPatient ? m_in : m_out;
    frmFinal* f = open(p);

    ResultsPages* r = showPage(f, ResultsPages::PagePT);
    // The header row plus one therapy result.
    QCOMPARE(r->mshflexPT->Rows(), 2);
    QVERIFY(r->mshflexPT->isEnabled());
    clickRow(r->mshflexPT, 1);
    // The clicked row's three texts, each checked by its opening words.
    QVERIFY(r->txtPT[0]->toPlainText().startsWith("Tolerated"));
    QVERIFY(r->txtPT[1]->toPlainText().startsWith("Generalised weakness"));
    QVERIFY(r->txtPT[2]->toPlainText().startsWith("Continue strengthening"));

    showPage(f, ResultsPages::PageNuclear);
    QCOMPARE(r->mshflexNuclear->TextMatrix(1, 2), QStringLiteral("THYROID SCAN"));
    clickRow(r->mshflexNuclear, 1);
    QCOMPARE(r->lblNuclearInfo[8]->text(), QStringLiteral("THYROID SCAN"));
    // The doctor label uses the same "Last , First Middle" form as the radiology pages.
    QCOMPARE(r->lblNuclearInfo[9]->text(), QStringLiteral("Fajardo , Benjamin Cortez"));
    QVERIFY(r->txtNucInterp->toPlainText().startsWith("Normal-sized thyroid"));

    showPage(f, ResultsPages::PagePulmo);
    QCOMPARE(r->mshflexPulmo->TextMatrix(1, 2), QStringLiteral("SPIROMETRY"));
    clickRow(r->mshflexPulmo, 1);
    QCOMPARE(r->lblPulmoInfo[5]->text(), r->mshflexPulmo->TextMatrix(1, 1));
    QVERIFY(r->txtPulmoInterpretation->toPlainText().startsWith("FEV1/FVC"));
    // read only, like the other interpretation boxes: typing changes nothing
    QVERIFY(r->txtPulmoInterpretation->isReadOnly());
    const QString released = r->txtPulmoInterpretation->toPlainText();
    r->txtPulmoInterpretation->setFocus();
    QTest::keyClicks(r->txtPulmoInterpretation, "typed");
    QCOMPARE(r->txtPulmoInterpretation->toPlainText(), released);

    // a load blanks what the last click showed
    r->cmdNuclear[0]->click();
    QVERIFY(r->lblNuclearInfo[8]->text().isEmpty() && r->txtNucInterp->toPlainText().isEmpty());
}

void TestResultsPages::patientWithoutResults()
{
    // an open admission past the ones with demo results
    db::Recordset rs = testsupport::exec(m_db->conn(),
        "SELECT p.IdNum, p.HospNum FROM PATIENT_DATA..tbPatient p WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL "
        "AND p.RoomID IS NOT NULL AND NOT EXISTS (SELECT 1 FROM STATION..tbNurseLabResult l WHERE l.IdNum = p.IdNum) "
        "AND NOT EXISTS (SELECT 1 FROM RADIOLOGY..tbRadioResult x WHERE x.HospNum = p.HospNum) ORDER BY p.IdNum LIMIT 1");
    QVERIFY(!rs.EOF_());
    frmFinal* f = open({ rs.Text("IdNum"), rs.Text("HospNum"), Kind::InPatient });
    ResultsPages* r = f->Results;
    // Visiting pages 0 to 7 loads all eight lists.
    for (int page = 0; page < 8; ++page)
        showPage(f, page);
    for (ui::FlexGrid* g : { r->mshflexXray, r->mshflexUltra, r->mshflexCT, r->mshflexLab, r->mshflexHeart,
                             r->mshflexPT, r->mshflexNuclear, r->mshflexPulmo }) {
        // An empty list still shows one blank row under the header.
        QCOMPARE(g->Rows(), 2);
        QVERIFY(g->TextMatrix(1, 1).isEmpty());
    }
    // These four lists are disabled when they are empty.
    for (ui::FlexGrid* g : { r->mshflexHeart, r->mshflexPT, r->mshflexNuclear, r->mshflexPulmo })
        QVERIFY(!g->isEnabled());
    // the empty row chooses nothing
    clickRow(r->mshflexXray, 1);
    QVERIFY(!r->cmdResultX[2]->isEnabled());
    clickRow(r->mshflexLab, 1);
    QVERIFY(!r->cmdLabView->isEnabled());
    QVERIFY(r->LabCSNumber.isEmpty());
}

void TestResultsPages::listsLoadOnceUntilRefresh()
{
    frmFinal* f = open(m_out);
    ResultsPages* r = showPage(f, ResultsPages::PageUltra);
    const int rows = r->mshflexUltra->Rows();
    QVERIFY(rows >= 2);
    // The late date sorts the new result after every demo result, so it lands at grid row `rows`.
    // For example, with 3 rows before, the new result is row 3 of 4.
    testsupport::exec(m_db->conn(), "INSERT INTO RADIOLOGY..tbRadioResult (Section, TransNo, HospNum, IdNum, ExamName, TransDate) "
                         "VALUES ('US','U-NEW',?,?,'LATE RESULT','2099-01-01 00:00:00')",
                         { m_out.hospnum, m_out.idnum });
    // Leaving the page and coming back must not fetch the list again, so the new row stays hidden
    // until Refresh.
    showPage(f, ResultsPages::PageXray);
    showPage(f, ResultsPages::PageUltra);
    QCOMPARE(r->mshflexUltra->Rows(), rows);   // a loaded list is not fetched again
    r->cmdResultU[0]->click();
    QCOMPARE(r->mshflexUltra->Rows(), rows + 1);
    QCOMPARE(r->mshflexUltra->TextMatrix(rows, 1), QStringLiteral("U-NEW"));
    r->cmdResultU[0]->click();
    QCOMPARE(r->mshflexUltra->Rows(), rows + 1);   // a second refresh gives the same rows
    // Removed so later tests see the demo rows unchanged.
    testsupport::exec(m_db->conn(), "DELETE FROM RADIOLOGY..tbRadioResult WHERE TransNo = 'U-NEW'");
}

void TestResultsPages::failedLoadKeepsTheWindowUsable()
{
    frmFinal* f = open(m_in);
    // With the heart table renamed, loading the heart page fails.
    testsupport::exec(m_db->conn(), "ALTER TABLE STATION..tbNurseHeartResult RENAME TO tbNurseHeartResultAway");
    // If a check returns early, the destructor renames the table back. It is disarmed once the
    // manual rename below has run, so the rename is not done twice.
    struct Restore {
        DemoCopy* db;
        ~Restore() { if (db) testsupport::exec(db->conn(), "ALTER TABLE STATION..tbNurseHeartResultAway RENAME TO tbNurseHeartResult"); }
    } restore{ m_db.get() };
    {
        MessageScript messages;
        // The failure message is expected to name the missing table.
        messages.expect("tbNurseHeartResult");
        showPage(f, ResultsPages::PageHeart);
        QVERIFY(messages.allConsumed());
    }
    QVERIFY(ui::Forms::isLoaded<frmFinal>());
    // The flag stays set after the failure, so the next visit tries the heart list again.
    QVERIFY2(CurrentPatient::ReloadHeartResults, "a list that failed stays due");
    // the other pages still work, and the heart page loads on the next visit
    showPage(f, ResultsPages::PageLab);
    // More than two rows means at least two laboratory results, so this page loaded despite the
    // heart failure.
    QVERIFY(f->Results->mshflexLab->Rows() > 2);
    testsupport::exec(m_db->conn(), "ALTER TABLE STATION..tbNurseHeartResultAway RENAME TO tbNurseHeartResult");
    restore.db = nullptr;
    showPage(f, ResultsPages::PageHeart);
    QVERIFY(f->Results->mshflexHeart->Rows() > 2);
    // A successful load clears the flag.
    QVERIFY(!CurrentPatient::ReloadHeartResults);
}

QTEST_MAIN(TestResultsPages)
#include "tst_resultspages.moc"
