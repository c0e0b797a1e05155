// The assessment window on the demo data: opened from the main window's and
// the workstation's entries, a patient picked by name, service, stock and
// package lines priced in the grid, saved under the next number and printed;
// a failing save keeps the window and its lines; screenshots of both windows.
#include "PageText.h"
#include "ProcOverride.h"
#include "Session.h"
#include "TestSupport.h"
#include "assessment/AssessmentSaving.h"
#include "assessment/ItemEntryGrid.h"
#include "assessment/frmAssessStatus.h"
#include "assessment/frmAssessment.h"
#include "assessment/frmCashWalkIn.h"
#include "common/CurrentPatient.h"
#include "platform/components/CurrentUser.h"
#include "platform/components/PickListDialog.h"
#include "platform/db/DbError.h"
#include "platform/db/ProcRegistry.h"
#include "platform/reports/ReportRenderer.h"
#include "platform/reports/ReportViewer.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Keys.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "shell/Module1.h"
#include "shell/frmMain.h"
#include "shell/frmReportviewer.h"
#include "workstation/WorkstationActions.h"
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace testsupport;

namespace {

void type(ui::TextBox* box, const QString& text)
{
    box->clear();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

} // namespace

class TestFrmAssessment : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void entriesOpenAnEmptyWindow();
    void walkInOptionFollowsTheSetting_data();
    void walkInOptionFollowsTheSetting();
    void assessmentPricedSavedAndPrinted();
    void failingSaveKeepsTheWindowAndItsLines();
    void saveChecks_data();
    void saveChecks();
    void seniorBoxEmptiesTheLines();
    void statusButtonsAfterEveryLoad();
    void revokeAndReprint();
    void revokeNeedsTheRight();
    void secondPrintGoesToThePrinter_data();
    void secondPrintGoesToThePrinter();
    void upperCaseKeyToGrid_data();
    void upperCaseKeyToGrid();
    void screenshots();
    void mnemonicsAreUnique();

private:
    // A window with the demo in-patient picked by name.
    std::unique_ptr<frmAssessment> withPatient();
    std::unique_ptr<DemoCopy> m_db;
    std::unique_ptr<Session> m_session;
    QString m_lastName;
    QString m_admission;
};

void TestFrmAssessment::init()
{
    m_db = std::make_unique<DemoCopy>();
    m_session = std::make_unique<Session>(*m_db);
    // An in-patient on cash basis: the only kind of in-patient an assessment is for.
    m_admission = m_db->scalar("SELECT p.IdNum FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbpatient2 t "
                               "ON t.Idnum = p.IdNum WHERE p.DcrDate IS NULL AND t.OkeyDI = 1 ORDER BY p.IdNum LIMIT 1")
                      .toString();
    m_lastName = m_db->scalar("SELECT m.LastName FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbMaster m "
                              "ON m.HospNum = p.HospNum WHERE p.IdNum = ?", { m_admission }).toString();
}

void TestFrmAssessment::cleanup()
{
    m_session.reset();
    m_db.reset();
}

std::unique_ptr<frmAssessment> TestFrmAssessment::withPatient()
{
    auto w = std::make_unique<frmAssessment>();
    w->show();
    ModalScript modal;
    const QString admission = m_admission;
    modal.then([admission](QDialog* d) {
        auto* list = qobject_cast<frmCashWalkIn*>(d);
        if (!list)
            return int(QDialog::Rejected);
        for (int r = 1; r < list->MSHFlexCash->Rows(); ++r)
            if (list->MSHFlexCash->TextMatrix(r, 2) == admission)
                list->MSHFlexCash->setRow(r);
        list->MSHFlexCash_DblClick();
        return list->result();
    });
    type(w->txtSname, m_lastName);
    return w;
}

void TestFrmAssessment::entriesOpenAnEmptyWindow()
{
    QStringList seen;
    ModalScript modal;
    const auto look = [&](QDialog* d) {
        auto* w = qobject_cast<frmAssessment*>(d);
        if (w)
            seen << QString("%1|%2|%3|%4|%5").arg(w->fraExams->isEnabled()).arg(w->cmdSave->isEnabled())
                        .arg(w->cmdPrint->isEnabled()).arg(w->txtSname->text()).arg(w->grdTable->Rows());
        return int(QDialog::Rejected);
    };
    modal.then(look).then(look);
    frmMain::links().assessment();
    WorkstationActions::windows().assessment();
    QCOMPARE(seen, QStringList({ "0|0|0||9", "0|0|0||9" }));
    // the legend: the unit's active departments, code first
    frmAssessment w;
    QVERIFY(w.Label4[0]->isVisibleTo(&w));
    QVERIFY(w.Label4[0]->text().contains('-'));
    // each name whole in the panel, none running into its neighbour on its line
    QList<QRect> texts;
    for (QLabel* l : std::as_const(w.Label4)) {
        if (l->isHidden())
            continue;
        const QRect text(l->x(), l->y() + l->height() / 2, l->fontMetrics().horizontalAdvance(l->text()), 1);
        QVERIFY2(text.width() <= l->width() && l->geometry().right() < w.fraLegend->width(), qPrintable(l->text()));
        for (const QRect& other : std::as_const(texts))
            QVERIFY2(!text.intersects(other), qPrintable(l->text()));
        texts << text;
    }
    QVERIFY(texts.size() > 6);
}

void TestFrmAssessment::walkInOptionFollowsTheSetting_data()
{
    QTest::addColumn<bool>("allowed");
    QTest::newRow("allowed") << true;
    QTest::newRow("not allowed") << false;
}

void TestFrmAssessment::walkInOptionFollowsTheSetting()
{
    QFETCH(bool, allowed);
    Global::AllowWalkInEntry = allowed;
    frmAssessment w;
    QCOMPARE(w.optType[2]->isVisibleTo(&w), allowed);
    Global::AllowWalkInEntry = false;
}

void TestFrmAssessment::assessmentPricedSavedAndPrinted()
{
    auto w = withPatient();
    QVERIFY(w->txtSname->Locked());
    QVERIFY(w->fraExams->isEnabled() && w->cmdSave->isEnabled() && w->cmdPrint->isEnabled());
    QVERIFY(w->txtSname->text().startsWith(m_lastName));
    const QString admission = w->txtIdnum->text();
    QVERIFY(!admission.isEmpty());
    const double rate = m_db->scalar(QString("SELECT Rate%1 FROM BUILD_FILE..tbCoOtherRevenue WHERE ItemID = 'TQ01'")
                                         .arg(w->RateClass())).toDouble();
    QVERIFY(rate > 0);

    type(w->txtDoctorID, "0");
    QVERIFY(w->txtDoctor->isEnabled());
    w->txtDoctor->setText("DR. LOPEZ");

    ui::FlexGrid* g = w->grdTable;
    // a service: department, code, then the quantity (the price is the rate's)
    QCOMPARE(g->Row(), 1);
    QCOMPARE(g->Col(), 1);
    type(w->txtEntry, "tq");
    QCOMPARE(g->TextMatrix(1, 1), QStringLiteral("TQ"));
    QCOMPARE(g->Col(), 2);
    type(w->txtEntry, "TQ01");
    QCOMPARE(g->TextMatrix(1, 4), QString::number(rate, 'f', 2));
    QCOMPARE(g->Col(), 5);
    type(w->txtEntry, "2");
    QCOMPARE(g->TextMatrix(1, 6), QString::number(rate * 2, 'f', 2));
    QCOMPARE(w->txtGross->text(), QString::number(rate * 2, 'f', 2));
    QCOMPARE(g->Row(), 2);
    QCOMPARE(g->Col(), 1);
    QCOMPARE(Global::EntryLineCount, 1);

    // a supply picked from the stock list
    type(w->txtEntry, "HQ");
    QCOMPARE(g->Col(), 2);
    {
        ModalScript modal;
        modal.then(pickFirstOffered);
        type(w->txtEntry, "SP110");
        QCOMPARE(modal.shown(), 1);
    }
    QCOMPARE(g->TextMatrix(2, 2), QStringLiteral("SP110"));
    QCOMPARE(g->TextMatrix(2, 4), QStringLiteral("1700.00"));
    type(w->txtEntry, "1");
    QCOMPARE(g->TextMatrix(2, 6), QStringLiteral("1700.00"));
    QCOMPARE(g->Row(), 3);

    // a package typed as a department
    type(w->txtEntry, "PKG-A");
    QCOMPARE(g->TextMatrix(3, 0), QStringLiteral("*"));
    QCOMPARE(g->TextMatrix(7, 0), QStringLiteral("*"));
    QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("TQ01"));   // the lines before stay
    QCOMPARE(g->TextMatrix(2, 2), QStringLiteral("SP110"));
    QCOMPARE(Global::PackageLoadCount, 1);

    // Save/Print: the next number, every line, and the slip of its own lines
    const int next = m_db->scalar("SELECT AssessmentNum FROM BILLING..tbAssessmentNum").toInt();
    const QString number = QString("TQ-%1").arg(next);
    QString slip;
    ModalScript viewer;
    viewer.then([&](QDialog* d) {
        auto* v = qobject_cast<frmReportviewer*>(d);
        if (v)
            slip = v->CRViewer1->text();
        return int(QDialog::Accepted);
    });
    w->cmdPrint->click();
    QCOMPARE(viewer.shown(), 1);
    QCOMPARE(w->result(), int(QDialog::Accepted));
    QCOMPARE(w->SavedNumber(), number);
    QCOMPARE(m_db->scalar("SELECT AssessmentNum FROM BILLING..tbAssessmentNum").toInt(), next + 1);
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM Velmora..tbKidneyAssessment WHERE AssessmentNum = ?", { number }).toInt(), 7);
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM Velmora..tbKidneyAssessment WHERE AssessmentNum = ? "
                          "AND PackageAmount = 6500", { number }).toInt(), 5);
    QCOMPARE(m_db->scalar("SELECT IdNum FROM Velmora..tbKidneyAssessment WHERE AssessmentNum = ?", { number }).toString(),
             admission);
    QVERIFY2(slip.contains("Velmora Slip No.: " + number), qPrintable(slip));
    // the in-patient's room heads it
    const QString room = m_db->scalar("SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IdNum = ?", { admission }).toString();
    QVERIFY(!room.isEmpty());
    QVERIFY2(slip.contains("Room: " + room), qPrintable(slip));
    for (const char* item : { "TQ01", "SP110", "HD01", "MD210" })
        QVERIFY2(slip.contains(item), item);
    // the unit's shared print table was filled, read and emptied in one go, and
    // the station's slip keeps nothing of it
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM Velmora..tbKidneyChargePrint").toInt(), 0);
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM STATION..tbGlobalChargeSlip").toInt(), 0);
}

void TestFrmAssessment::failingSaveKeepsTheWindowAndItsLines()
{
    auto w = withPatient();
    w->txtDoctorID->setText("D001");
    type(w->txtEntry, "PKG-A");
    const int before = m_db->scalar("SELECT AssessmentNum FROM BILLING..tbAssessmentNum").toInt();
    int calls = 0;
    const db::ProcFn real = *db::ProcRegistry::instance().find("Velmora..spKidney_Assessment");
    ProcOverride failing("Velmora..spKidney_Assessment", [&](db::Connection& c, const QStringList& args) {
        if (++calls == 5)   // the last line
            throw db::DbError("The disk is full.");
        return real(c, args);
    });
    MessageScript msgs;
    msgs.expect("The disk is full.");
    w->cmdSave->click();
    QVERIFY(msgs.allConsumed());
    QVERIFY(w->isVisible());
    QCOMPARE(w->grdTable->TextMatrix(5, 0), QStringLiteral("*"));
    QVERIFY(!w->txtSname->text().isEmpty());
    QCOMPARE(m_db->scalar("SELECT AssessmentNum FROM BILLING..tbAssessmentNum").toInt(), before);
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM Velmora..tbKidneyAssessment WHERE PatientName = ?",
                          { w->txtSname->text().trimmed() }).toInt(), 0);
}

void TestFrmAssessment::saveChecks_data()
{
    QTest::addColumn<QString>("doctor");
    QTest::addColumn<bool>("lines");
    QTest::addColumn<QString>("message");
    QTest::newRow("no doctor") << "" << true << "Cannot save charges with no requesting doctor.";
    QTest::newRow("no line") << "D001" << false << "No data to be saved!";
}

void TestFrmAssessment::saveChecks()
{
    QFETCH(QString, doctor);
    QFETCH(bool, lines);
    QFETCH(QString, message);
    auto w = withPatient();
    w->txtDoctorID->setText(doctor);
    if (lines)
        type(w->txtEntry, "PKG-A");
    const int before = m_db->scalar("SELECT AssessmentNum FROM BILLING..tbAssessmentNum").toInt();
    MessageScript msgs;
    msgs.expect(message);
    w->cmdPrint->click();
    QVERIFY(msgs.allConsumed());
    QVERIFY(w->isVisible());
    QCOMPARE(m_db->scalar("SELECT AssessmentNum FROM BILLING..tbAssessmentNum").toInt(), before);
    // a missing doctor is typed next, where the refusal puts the focus
    if (doctor.isEmpty())
        QCOMPARE(w->focusWidget(), w->txtDoctorID);
}

void TestFrmAssessment::seniorBoxEmptiesTheLines()
{
    auto w = withPatient();
    type(w->txtEntry, "PKG-A");
    QVERIFY(!w->grdTable->TextMatrix(1, 1).isEmpty());
    w->chkSenior->click();
    QVERIFY(w->grdTable->TextMatrix(1, 1).isEmpty());
    QCOMPARE(w->grdTable->Rows(), 9);
    // Clear keeps the package count: a second package is still refused
    w->cmdCancel->click();
    QVERIFY(!w->txtSname->Locked());
    QVERIFY(!w->fraExams->isEnabled());
    QCOMPARE(Global::PackageLoadCount, 1);
}

void TestFrmAssessment::statusButtonsAfterEveryLoad()
{
    frmAssessStatus w;
    w.show();
    // the day's demo assessments: the first line stands
    QVERIFY(w.grdTable->Rows() > 1);
    QCOMPARE(w.grdTable->Row(), 1);
    // nothing is printed or revoked before a line is chosen
    QVERIFY(!w.cmdPrint->isEnabled() && !w.cmdRevoke->isEnabled());
    w.grdTable_RowColChange();
    QVERIFY(w.cmdPrint->isEnabled() && w.cmdRevoke->isEnabled());
    // a search that finds nothing disables both
    type(w.txtEntry, "ZZZZ");
    QVERIFY(!w.cmdPrint->isEnabled() && !w.cmdRevoke->isEnabled());
    // ticking with an empty box loads nothing
    w.txtEntry->clear();
    MessageScript msgs;
    msgs.expect("Please enter a search text.");
    w.chkShowPrevious->click();
    QVERIFY(msgs.allConsumed());
    QVERIFY(!w.cmdPrint->isEnabled());
    w.chkShowPrevious->setChecked(false);
    // a revoked line: both stay disabled, and Enter or a double click revoke nothing
    type(w.txtEntry, "");
    int revoked = 0;
    for (int r = 1; r < w.grdTable->Rows(); ++r)
        if (w.grdTable->TextMatrix(r, 7) == QLatin1String("REVOKED"))
            revoked = r;
    QVERIFY(revoked > 0);
    w.grdTable->setRow(revoked);
    w.grdTable_RowColChange();
    QVERIFY(!w.cmdPrint->isEnabled() && !w.cmdRevoke->isEnabled());
    w.grdTable_DblClick();
    ModalScript none;
    w.cmdPrint_Click();   // reached some other way: still nothing printed
    QCOMPARE(none.shown(), 0);
    // the previous days' assessments come with the tick (the demo's are the first in-patient's)
    const QString assessed = m_db->scalar("SELECT m.LastName FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbMaster m "
                                          "ON m.HospNum = p.HospNum WHERE p.DcrDate IS NULL ORDER BY p.IdNum LIMIT 1")
                                 .toString();
    type(w.txtEntry, assessed.left(3));
    const int today = w.grdTable->Rows();
    w.chkShowPrevious->click();
    QVERIFY(w.grdTable->Rows() > today);
}

void TestFrmAssessment::revokeAndReprint()
{
    frmAssessStatus w;
    w.show();
    w.grdTable_RowColChange();   // the first line chosen
    QVERIFY(w.cmdPrint->isEnabled());
    const QString number = w.grdTable->TextMatrix(1, 5);
    QString slip;
    {
        ModalScript viewer;
        viewer.then([&](QDialog* d) {
            if (auto* v = qobject_cast<frmReportviewer*>(d))
                slip = v->CRViewer1->text();
            return int(QDialog::Accepted);
        });
        w.cmdPrint->click();
        QCOMPARE(viewer.shown(), 1);
    }
    QVERIFY2(slip.contains("Velmora Slip No.: " + number), qPrintable(slip));
    // the assessment's own lines, filled into the print table again, and only those
    for (const char* item : { "HD01", "SP110", "TQ01", "DIALYSIS CHAIR FEE", "5,700.00" })
        QVERIFY2(slip.contains(QLatin1String(item)), qPrintable(QLatin1String(item) + QStringLiteral(" in: ") + slip));
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM Velmora..tbKidneyChargePrint").toInt(), 0);
    MessageScript msgs;
    msgs.expect("Are you sure to revoke?", ui::vbYes).expect("Assessment has been revoked.");
    w.cmdRevoke->click();
    QVERIFY(msgs.allConsumed());
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM Velmora..tbKidneyAssessment WHERE AssessmentNum = ? AND Status = 'R'",
                          { number }).toInt() > 0, true);
    // the day's list again, no line of it chosen yet
    QVERIFY(!w.cmdRevoke->isEnabled() && !w.cmdPrint->isEnabled());
    w.grdTable_RowColChange();
    QCOMPARE(w.cmdRevoke->isEnabled(), w.grdTable->TextMatrix(w.grdTable->Row(), 7) != QLatin1String("REVOKED"));
}

void TestFrmAssessment::secondPrintGoesToThePrinter_data()
{
    QTest::addColumn<bool>("linesOnFile");
    QTest::addColumn<bool>("printerThere");
    QTest::addColumn<QString>("message"); // empty: printed without a word
    QTest::newRow("printed") << true << true << QString();
    QTest::newRow("no printer") << true << false
                                << QStringLiteral("could not be printed: No printer is set up on this computer.");
    QTest::newRow("no lines on file") << false << true << QStringLiteral("has no lines on file");
}

// The assessment's second print, which no control starts, run as the window's
// own function on an assessment saved from the window's lines: the slip read
// from the station goes to the printer at once, headed by the unit's title and
// the number, its rows totalled as the assessment (the package once, the
// discount taken off); another employee's rows stay off it and the station's
// slip is left without the printing employee's rows.
void TestFrmAssessment::secondPrintGoesToThePrinter()
{
    QFETCH(bool, linesOnFile);
    QFETCH(bool, printerThere);
    QFETCH(QString, message);
    if (pdfReaderMissing())
        QSKIP("pdftotext (poppler-utils) is not installed");
    auto w = withPatient();
    const QString patient = w->txtSname->text();
    type(w->txtDoctorID, "0");
    w->txtDoctor->setText("DR. LOPEZ");
    type(w->txtEntry, "TQ");
    type(w->txtEntry, "TQ01");
    type(w->txtEntry, "2");
    type(w->txtEntry, "SM");
    type(w->txtEntry, "250");
    type(w->txtEntry, "PKG-A");
    AssessmentSaving::Assessment a;
    a.PatientName = patient;
    a.AdmissionNumber = w->txtIdnum->text();
    a.HospitalNumber = w->txtHospNum->text();
    a.DoctorCode = w->txtDoctorID->text();
    a.DoctorName = w->txtDoctor->text();
    a.Lines = w->Grid()->Lines();
    const double total = AssessmentSaving::Total(a.Lines);
    QString number = QStringLiteral("TQ-999");
    if (linesOnFile) {
        QString error;
        QVERIFY2(AssessmentSaving::Save(m_db->conn(), a, &number, nullptr, &error), qPrintable(error));
    }
    exec(m_db->conn(), "INSERT INTO STATION..tbGlobalChargeSlip (ItemCode, Description, Quantity, Price, Amount, UserID) "
                       "VALUES ('XR99', 'SOMEONE ELSE''S LINE', 1, 5, 5, 'OTHER')");

    PrinterStandIn printer(printerThere);
    MessageScript messages;
    if (!message.isEmpty())
        messages.expect(message);
    w->PrintChargeSlip(number);
    QVERIFY(messages.allConsumed());
    QCOMPARE(printer.prints, linesOnFile ? 1 : 0);
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM STATION..tbGlobalChargeSlip").toInt(), 1);
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM Velmora..tbKidneyChargePrint").toInt(), 0);
    if (!message.isEmpty())
        return;
    QVERIFY(printer.printed);
    const QString printed = printedPages(*printer.printed).join(QLatin1Char('\n'));
    const QString amount = QLocale(QLocale::English).toString(total, 'f', 2);
    for (const QString& expected :
         { Global::SystemTitle.toUpper() + QStringLiteral(" ASSESSMENT NO. ") + number, QStringLiteral("Patient: ") + patient,
           QStringLiteral("TQ01"), QStringLiteral("DIALYSIS CHAIR FEE"), QStringLiteral("HEMODIALYSIS PACKAGE A"),
           QStringLiteral("6,500.00"), QStringLiteral("-250.00"), QStringLiteral("TOTAL ") + amount,
           QStringLiteral("Issued by: ") + Global::CurrentUser->EmployeeName(),
           QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")) })
        QVERIFY2(squeezed(printed).contains(squeezed(expected)),
                 qPrintable(expected + QStringLiteral(" not on the page:\n") + printed));
    for (const char* absent : { "SOMEONE ELSE", "HD01", "SP110" })
        QVERIFY2(!printed.contains(QLatin1String(absent)), qPrintable(printed));
}

// The key handler no box is wired to: a typed letter comes back upper-cased
// and leaves the focus alone; Enter gives the grid the focus, its editor open,
// once a patient is picked, and before that leaves the focus where it was.
void TestFrmAssessment::upperCaseKeyToGrid_data()
{
    QTest::addColumn<bool>("patientPicked");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("keyAfter");
    QTest::addColumn<bool>("toGrid");
    QTest::newRow("letter") << true << int('b') << int('B') << false;
    QTest::newRow("figure") << true << int('7') << int('7') << false;
    QTest::newRow("Enter") << true << int(ui::vbKeyReturn) << int(ui::vbKeyReturn) << true;
    QTest::newRow("Enter before a patient") << false << int(ui::vbKeyReturn) << int(ui::vbKeyReturn) << false;
    QTest::newRow("letter before a patient") << false << int('q') << int('Q') << false;
}

void TestFrmAssessment::upperCaseKeyToGrid()
{
    QFETCH(bool, patientPicked);
    QFETCH(int, key);
    QFETCH(int, keyAfter);
    QFETCH(bool, toGrid);
    std::unique_ptr<frmAssessment> w;
    if (patientPicked) {
        w = withPatient();
        QVERIFY(w->fraExams->isEnabled());
        w->Grid()->CloseEditor(); // the search's Enter left the work in the grid
    } else {
        w = std::make_unique<frmAssessment>();
        w->show();
    }
    w->txtDoctorID->setFocus();
    QVERIFY(!w->txtEntry->isVisibleTo(w.get()));
    int typed = key;
    w->UpperCaseKeyToGrid(typed);
    QCOMPARE(typed, keyAfter);
    QCOMPARE(w->focusWidget() == w->txtEntry, toGrid);
    QCOMPARE(w->txtEntry->isVisibleTo(w.get()), toGrid);
    if (!toGrid)
        QCOMPARE(w->focusWidget(), w->txtDoctorID);
}

void TestFrmAssessment::revokeNeedsTheRight()
{
    testsupport::exec(m_db->conn(), "UPDATE STATION..tbNurseUserRights SET EmployeeRights = '|1|2' WHERE EmployeeID = '1001'");
    frmAssessStatus w;
    w.show();
    w.grdTable_RowColChange();   // the first line chosen
    QVERIFY(w.cmdRevoke->isEnabled());
    const QString number = w.grdTable->TextMatrix(1, 5);
    MessageScript msgs;
    msgs.expect("Sorry you don't have access right for Assessment Entry!");
    w.cmdRevoke->click();
    QVERIFY(msgs.allConsumed());
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM Velmora..tbKidneyAssessment WHERE AssessmentNum = ? AND Status = 'R'",
                          { number }).toInt(), 0);
}

void TestFrmAssessment::screenshots()
{
    auto w = withPatient();
    type(w->txtDoctorID, "0");
    w->txtDoctor->setText("DR. LOPEZ");
    type(w->txtEntry, "TQ");
    type(w->txtEntry, "TQ01");
    type(w->txtEntry, "1");
    type(w->txtEntry, "PKG-A");
    QVERIFY(saveScreenShot(w.get(), "TARQUEL_ASSESSMENT_SCREENSHOTS", "assessment.png"));
    frmAssessStatus s;
    s.show();
    QVERIFY(saveScreenShot(&s, "TARQUEL_ASSESSMENT_SCREENSHOTS", "assessment-status.png"));
}

void TestFrmAssessment::mnemonicsAreUnique()
{
    Global::AllowWalkInEntry = true;
    frmAssessment a;
    frmAssessStatus s;
    Global::AllowWalkInEntry = false;
    for (QWidget* w : { static_cast<QWidget*>(&a), static_cast<QWidget*>(&s) }) {
        QStringList keys;
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            const int i = b->text().indexOf('&');
            if (i >= 0 && i + 1 < b->text().size())
                keys << b->text().mid(i + 1, 1).toUpper();
        }
        QVERIFY(!keys.isEmpty());
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
    }
}

QTEST_MAIN(TestFrmAssessment)
#include "tst_frmAssessment.moc"
