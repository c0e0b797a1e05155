// The unit's nursing reports of the workstation's tracking tab: what each link
// prepares and prints, the printed rows of the patient and the unit, and the
// links in the real window.
#include "Session.h"
#include "TestSupport.h"
#include "WorkstationFixture.h"
#include "common/CurrentPatient.h"
#include "platform/reports/ReportPainter.h"
#include "platform/reports/ReportRenderer.h"
#include "platform/reports/ReportViewer.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "shell/Module1.h"
#include "shell/frmReportviewer.h"
#include "workstation/NursingReports.h"
#include "workstation/frmFinal.h"
#include "workstation/frmSearchPatient.h"
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <thread>

using namespace testsupport;
using Kind = PatientTypes::Kind;

namespace {

// init() puts these three values into Global before each test. jobs_data expects them back in the
// report parameters, and printedRows expects to find them in the printed text.
const QString kHospital = QStringLiteral("Velmora General Hospital");
const QString kAddress = QStringLiteral("12 Riverside Avenue, Velmora");
const QString kTitle = QStringLiteral("Visual Ravlin - Tarquel");

// Charges, discharges and requests of the unit beside the workstation fixture.
void seedUnit(db::Connection& c)
{
    // Today's ISO date is bound into both discharge times below, so 5004 and 5005 count as
    // discharged on the day the test runs. printedRows_data builds its expected "MM/dd/yyyy 10:15
    // AM" from the same current date.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // For 5001 under reference C1201K there is one drug, then the same iron sucrose row posted as
    // 'D' and cancelled an hour later as 'C', plus one supply and one treatment. The H2/5003 rows
    // on C1202K must never reach 5001's lists.
    testsupport::exec(c, "INSERT INTO Velmora..tbKidneyCharges (HospNum, IdNum, ItemID, Amount, Quantity, TransDate, RevenueID, "
              "UserID, Description, TransType, StationID, RefNum) VALUES "
              "('H1','5001','MD220',1200,1,'2026-01-11 08:00:00','HY','1001','EPOETIN ALFA 4,000 IU','D','TQ','C1201K'),"
              "('H1','5001','MD230',900,1,'2026-01-11 08:00:00','HY','1001','IRON SUCROSE 100 MG','D','TQ','C1201K'),"
              "('H1','5001','MD230',900,1,'2026-01-11 09:00:00','HY','1001','IRON SUCROSE 100 MG','C','TQ','C1201K'),"
              "('H1','5001','SP110',1800,1,'2026-01-11 08:00:00','HQ','1001','DIALYZER, HIGH FLUX','D','TQ','C1201K'),"
              "('H1','5001','HD01',3500,1,'2026-01-11 08:00:00','HM','1001','HEMODIALYSIS TREATMENT','D','TQ','C1201K'),"
              "('H2','5003','MD999',700,1,'2026-01-12 08:00:00','HY','1001','OTHER PATIENTS DRUG','D','TQ','C1202K'),"
              "('H2','5003','SP999',50,1,'2026-01-12 08:00:00','HQ','1001','OTHER PATIENTS SUPPLY','D','TQ','C1202K')");
    // a medicine served from stock, its cancellation a return to stock only
    testsupport::exec(c, "INSERT INTO Velmora..tbKidneyCharges (HospNum, IdNum, ItemID, Amount, Quantity, TransDate, RevenueID, "
              "UserID, Description, TransType, StationID, RefNum, LocationID) VALUES "
              "('H1','5001','MD240',1500,1,'2026-01-11 08:00:00','HY','1001','SODIUM BICARBONATE 650 MG','D','TQ','C1201K','199')");
    // MD240's cancellation exists only here, as a stock-card movement of −1500 under the same
    // reference and location 199. The medicines list is expected to print it as -1,500.00, so that
    // list has to read this table as well.
    testsupport::exec(c, "INSERT INTO INVENTORY..tq_StockCardMovement (HospNum, IdNum, ItemID, TransDate, Refnum, Quantity, "
              "Amount, UserID, LocationID, StockType, TransType) VALUES "
              "('H1','5001','MD240','2026-01-11 09:30:00','C1201K',1,-1500,'1002','199','PH','C')");
    // discharged today: one patient of the unit, one the unit never served
    testsupport::exec(c, "INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, DcrDate, BillingDate, RoomID, AttendingDr1) "
              "VALUES ('5004','H4','2026-01-05 08:00:00', ? || ' 10:15:00', NULL, '205', 'D1'),"
              "       ('5005','H5','2026-01-05 08:00:00', ? || ' 11:00:00', NULL, '205', 'D2')",
              { today, today });
    // 5004's request is on station TQ and 5005's is on 3S. The discharges row expects only 5004.
    // 5003's potassium request has a blank RecordStatus and is the row that
    // preparingAgainReplacesTheRows expects on 5003's list.
    testsupport::exec(c, "INSERT INTO STATION..tbNurseLogBook (HospNum, IdNum, PatientType, ItemID, Description, RequestDate, "
              "RevenueID, RecordStatus, StationID) VALUES "
              "('H4','5004','I','1','COMPLETE BLOOD COUNT','2026-01-06 08:00:00','LB','R','TQ'),"
              "('H5','5005','I','1','COMPLETE BLOOD COUNT','2026-01-06 08:00:00','LB','R','3S'),"
              "('H2','5003','I','24','POTASSIUM','2026-01-12 11:00:00','LB',' ','TQ')");
}

} // namespace

// One TestDb, seeded once in initTestCase, serves every test here. The Global report settings are
// reset by init() before each test function.
class TestNursingReports : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void jobs_data();
    void jobs();
    void hiddenAndUnknownLinksPrintNothing();
    void printedRows_data();
    void printedRows();
    void preparingAgainReplacesTheRows();
    void twoWorkstationsListingAtOnceReadTheirOwnRows();
    void dischargeListNeedsADate();
    void linkInTheWindow_data();
    void linkInTheWindow();
    void hoverLeavesTheLastLinkYellow();

private:
    QString render(int link, const QString& admission);
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Session> m_session;
};

void TestNursingReports::initTestCase()
{
    // The whole class stops at once when no Reports folder is named, instead of each report test
    // failing separately.
    QVERIFY2(!qEnvironmentVariableIsEmpty("TARQUEL_REPORTS_DIR"), "run through CTest, which names the Reports folder");
    m_db = std::make_unique<TestDb>();
    fixture::seedWorkstation(m_db->conn());
    seedUnit(m_db->conn());
    // The Session is built over the seeded database. cleanupTestCase releases them in the reverse
    // order: session first, then database.
    m_session = std::make_unique<Session>(*m_db);
}

void TestNursingReports::cleanupTestCase()
{
    // The forms opened by the window tests are unloaded before the session and database are reset.
    ui::Forms::unload<frmFinal>();
    ui::Forms::unload<frmSearchPatient>();
    m_session.reset();
    m_db.reset();
}

void TestNursingReports::init()
{
    // Runs before every test function. The address is padded with spaces and the unit code has a
    // trailing space, so the expectations of bare kAddress and "TQ" in jobs_data check that Job
    // trims both.
    Global::HospitalName = kHospital;
    Global::HospitalAddress = QStringLiteral("  ") + kAddress + QStringLiteral(" ");
    Global::AppTitle = kTitle;
    Global::UnitCode = QStringLiteral("TQ ");
}

void TestNursingReports::jobs_data()
{
    // Columns per link: the procedure run first ("" when nothing is prepared), its argument
    // values, the report file, the report parameters and the viewer caption.
    QTest::addColumn<int>("link");
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QVariantList>("params");
    QTest::addColumn<QString>("caption");

    // QDate(2026, 3, 4) formatted as MM/dd/yyyy gives "03/04/2026". The discharges row expects
    // that string as the procedure's second value.
    const QString day = QDate(2026, 3, 4).toString("MM/dd/yyyy");
    // the hospital's name and address reach the two unit-wide lists
    QTest::newRow("diet list") << 0 << "Velmora..spKidney_DietList" << QStringList() << "Nurse_Report1.RPT"
                               << QVariantList{ kHospital, kAddress, kTitle } << "Diet List";
    // The discharge procedure gets the trimmed unit code and the job's date. Its parameters put
    // the title first, unlike the diet list's order.
    QTest::newRow("discharges") << 2 << "STATION..Nurse_dischargeList" << QStringList{ "TQ", "03/04/2026" }
                                << "NurseDischargeReport.rpt" << QVariantList{ kTitle, kHospital, kAddress }
                                << "Discharged List";
    // The requests procedure gets the admission trimmed to "5001". The medicines and supplies rows
    // prepare nothing and pass the admission in params exactly as given, " 5001 ".
    QTest::newRow("requests and orders") << 3 << "Velmora..spKidney_RequestStatus" << QStringList{ "5001" }
                                         << "Nurse_Request.RPT" << QVariantList() << "";
    QTest::newRow("medicines posted") << 4 << "" << QStringList() << "Posted Medicines.RPT"
                                      << QVariantList{ " 5001 " } << "";
    QTest::newRow("supplies posted") << 5 << "" << QStringList() << "Posted Supplies.RPT"
                                     << QVariantList{ " 5001 " } << "";
    Q_UNUSED(day);
}

void TestNursingReports::jobs()
{
    QFETCH(int, link);
    QFETCH(QString, procedure);
    QFETCH(QStringList, values);
    QFETCH(QString, file);
    QFETCH(QVariantList, params);
    QFETCH(QString, caption);
    // The admission is deliberately padded, and the date is the same fixed day that jobs_data
    // formatted.
    const auto job = NursingReports::Job(link, QStringLiteral(" 5001 "), QDate(2026, 3, 4));
    QVERIFY(job);
    // A job carries a preparation only when its row names a procedure. For the posted lists,
    // prepare must be empty.
    QCOMPARE(job->prepare.has_value(), !procedure.isEmpty());
    if (job->prepare) {
        QCOMPARE(job->prepare->name, procedure);
        QCOMPARE(job->prepare->values, values);
    }
    QCOMPARE(job->reportFile, file);
    QCOMPARE(job->params, params);
    QCOMPARE(job->caption, caption);
}

void TestNursingReports::hiddenAndUnknownLinksPrintNothing()
{
    // Link 1, and indices on either side of the 0–5 range, yield no job at all.
    // hoverLeavesTheLastLinkYellow checks that link 1's label is hidden.
    for (int link : { 1, -1, 6 })
        QVERIFY(!NursingReports::Job(link, "5001", QDate::currentDate()));
}

// Builds today's job, runs its preparation on the shared connection so the report reads freshly
// prepared rows, then opens, renders and writes the report to PDF and returns its text. The job is
// dereferenced unchecked, so callers pass only links that have one.
QString TestNursingReports::render(int link, const QString& admission)
{
    const auto job = NursingReports::Job(link, admission, QDate::currentDate());
    if (job->prepare)
        testsupport::exec(m_db->conn(), *job->prepare);
    Module1::OpenReport(Module1::ReportPath(job->reportFile), job->params);
    const auto doc = reports::renderReport(Module1::CurrentReport);
    // the pages as they go to paper and PDF
    QTemporaryDir dir;
    reports::writePdf(*doc, dir.filePath("report.pdf"));
    const QString text = reports::documentText(*doc);
    // Clearing the open report leaves nothing for the next render. linkInTheWindow also ends by
    // expecting no current report.
    Module1::CurrentReport.reset();
    return text;
}

void TestNursingReports::printedRows_data()
{
    QTest::addColumn<int>("link");
    QTest::addColumn<QString>("admission");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("notShown");

    // The seeded discharge times use today's date, so the expected printed time has to be built
    // from it too, e.g. "03/04/2026 10:15 AM" on that day.
    const QString today = QDate::currentDate().toString("MM/dd/yyyy");
    // the unit's admitted patients with their diets, whoever's workstation prints it
    for (const char* id : { "5001", "5003" })
        QTest::addRow("diet list from %s", id)
            << 0 << id
            << QStringList{ kHospital, kAddress, "DIET LIST", "Dela Cruz, Juan Santos", "Renal diet", "Dela Paz, Maria",
                            "NO DIET ORDERED", "DR. Ramon Villanueva", "Patients: 2" }
            << QStringList{ "Omar", "Walker", "5002" };
    // Both 5004 and 5005 were discharged today, yet only 5004 may print, and the count line must
    // read 1.
    QTest::newRow("discharges")
        << 2 << "5001"
        << QStringList{ kHospital, kAddress, "DISCHARGES FOR THE DAY", "Walker, Tom", "5004", today + " 10:15 AM",
                        "Discharges: 1" }
        << QStringList{ "Omar", "5005", "5002" };
    // One line each is expected as Processed, Pending and Cancelled, three in all. The potassium
    // request belongs to 5003 and must stay off this list.
    QTest::newRow("requests and orders of 5001")
        << 3 << "5001"
        << QStringList{ "LIST OF REQUESTS / ORDERS", "Dela Cruz, Juan Santos", "EPOETIN ALFA 4000 IU", "IRON SUCROSE 100 MG",
                        "CALCIUM CARBONATE", "Processed", "Pending", "Cancelled", "Lines: 3" }
        << QStringList{ "POTASSIUM", "Dela Paz" };
    // An admission without rows still prints, showing the empty-list sentence rather than another
    // patient's rows.
    QTest::newRow("requests and orders of nobody")
        << 3 << "9999" << QStringList{ "No requests or orders were sent for this patient." }
        << QStringList{ "Dela Cruz", "EPOETIN" };
    // The expected total is 1200 + 900 − 900 + 1500 − 1500 = 1,200.00. Leaving out the stock-card
    // return would give 2,700.00, which must not appear.
    QTest::newRow("medicines of 5001")
        << 4 << "5001"
        << QStringList{ "LIST OF MEDICINES POSTED", "Dela Cruz, Juan Santos", "EPOETIN ALFA 4,000 IU",
                        "IRON SUCROSE 100 MG", "cancelled", "SODIUM BICARBONATE 650 MG", "-1,500.00", "1,200.00" }
        // what stands after both cancellations, never the posted sum
        << QStringList{ "OTHER PATIENTS DRUG", "DIALYZER", "HEMODIALYSIS TREATMENT", "2,700.00" };
    // Only 5001's dialyzer is printed. The drugs, the treatment and 5003's supply are left out.
    QTest::newRow("supplies of 5001")
        << 5 << "5001" << QStringList{ "LIST OF SUPPLIES POSTED", "DIALYZER, HIGH FLUX", "1,800.00" }
        << QStringList{ "OTHER PATIENTS SUPPLY", "EPOETIN", "HEMODIALYSIS TREATMENT" };
    // An out-patient admission with no charges still gets the patient's name in the heading, plus
    // the empty-list sentence.
    QTest::newRow("supplies of an out-patient without charges")
        << 5 << "7001B" << QStringList{ "Reyes, Ana Lim", "No supplies were posted for this patient." }
        << QStringList{ "DIALYZER" };
}

void TestNursingReports::printedRows()
{
    QFETCH(int, link);
    QFETCH(QString, admission);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, notShown);
    // Each shown string must be a substring of the rendered text and each notShown string must be
    // absent. Either failure prints the whole text.
    const QString text = render(link, admission);
    for (const QString& s : shown)
        QVERIFY2(text.contains(s), qPrintable(s + " not in:\n" + text));
    for (const QString& s : notShown)
        QVERIFY2(!text.contains(s), qPrintable(s + " in:\n" + text));
}

// A second patient's list holds his rows only, not the first one's as well.
void TestNursingReports::preparingAgainReplacesTheRows()
{
    // The first render fills the shared request table with 5001's rows. The second must replace
    // those rows, not add to them.
    render(3, "5001");
    const QString text = render(3, "5003");
    QVERIFY2(text.contains("POTASSIUM") && !text.contains("EPOETIN"), qPrintable(text));
    // After both preparations, only one admission may remain in the table.
    QCOMPARE(m_db->scalar("SELECT count(DISTINCT IdNum) FROM Velmora..tbKidneyRequestStatus").toInt(), 1);
}

// The requests of two patients listed on two workstations at the same moment
// share the hospital's one report table: while the first list is read, the
// second workstation's preparation waits, and each list reads its own rows.
void TestNursingReports::twoWorkstationsListingAtOnceReadTheirOwnRows()
{
    // A second connection to the same database stands in for the other workstation.
    auto other = m_db->openAnother();
    const auto listOf = [](db::Connection& conn) {
        QStringList read;
        for (db::Recordset rs = testsupport::exec(conn, "SELECT DISTINCT IdNum FROM Velmora..tbKidneyRequestStatus");
             !rs.EOF_(); rs.MoveNext())
            read << rs.Text(QStringLiteral("IdNum"));
        return read;
    };
    const auto first = NursingReports::Job(NursingReports::RequestsAndOrders, "5001", QDate::currentDate());
    const auto second = NursingReports::Job(NursingReports::RequestsAndOrders, "5003", QDate::currentDate());
    std::atomic<bool> secondDone = false;
    QStringList readFirst, readSecond;
    QString errorFirst, errorSecond;
    std::thread secondWorkstation;
    // The callback runs between the first job's preparation and the end of PrepareAndRead. It
    // starts the second workstation from inside, so the second preparation competes with the first
    // reading.
    const bool ok = NursingReports::PrepareAndRead(m_db->conn(), *first, [&] {
        // the second workstation asks for its list between the first one's
        // preparation and its reading
        secondWorkstation = std::thread([&] {
            if (NursingReports::PrepareAndRead(*other, *second, [&] { readSecond = listOf(*other); }, &errorSecond))
                secondDone = true;
        });
        // For 500 ms the second workstation must not finish while the first is still reading.
        // qWaitFor returning false proves it was held back.
        QVERIFY(!QTest::qWaitFor([&] { return secondDone.load(); }, 500));
        readFirst = listOf(m_db->conn());
    }, &errorFirst);
    // Joined only after the first PrepareAndRead has returned, at which point the second is free
    // to run.
    secondWorkstation.join();
    QVERIFY2(ok, qPrintable(errorFirst));
    QVERIFY2(secondDone, qPrintable(errorSecond));
    // Each reading sees exactly its own admission, never both.
    QCOMPARE(readFirst, QStringList{ "5001" });
    QCOMPARE(readSecond, QStringList{ "5003" });
}

void TestNursingReports::dischargeListNeedsADate()
{
    // A date that cannot be read makes the discharge procedure throw DbError. An empty admission
    // does the same for the requests procedure.
    QVERIFY_THROWS_EXCEPTION(db::DbError,
                             testsupport::exec(m_db->conn(), db::SpCall("STATION..Nurse_dischargeList", { "TQ", "not a day" })));
    QVERIFY_THROWS_EXCEPTION(db::DbError,
                             testsupport::exec(m_db->conn(), db::SpCall("Velmora..spKidney_RequestStatus", { "" })));
}

void TestNursingReports::linkInTheWindow_data()
{
    QTest::addColumn<int>("link");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("byKeys");   // Return on the link at work, not a click
    QTest::newRow("diet list") << 0 << "Diet List" << "Renal diet" << false;
    QTest::newRow("discharges") << 2 << "Discharged List" << "Walker, Tom" << false;
    // the patient's own lists: a viewer without a title
    QTest::newRow("requests and orders") << 3 << "" << "CALCIUM CARBONATE" << false;
    QTest::newRow("medicines") << 4 << "" << "EPOETIN ALFA 4,000 IU" << false;
    QTest::newRow("supplies") << 5 << "" << "DIALYZER, HIGH FLUX" << false;
    QTest::newRow("diet list by keys") << 0 << "Diet List" << "Renal diet" << true;
    QTest::newRow("medicines by keys") << 4 << "" << "EPOETIN ALFA 4,000 IU" << true;
}

void TestNursingReports::linkInTheWindow()
{
    QFETCH(int, link);
    QFETCH(QString, caption);
    QFETCH(QString, shown);
    QFETCH(bool, byKeys);
    // The form is unloaded for each row so that it is built again for the patient selected below.
    ui::Forms::unload<frmFinal>();
    // The current patient is set before the form is fetched.
    CurrentPatient::SelectedAdmissionNumber = "5001";
    CurrentPatient::SelectedHospitalNumber = "H1";
    CurrentPatient::SelectedKind = Kind::InPatient;
    frmFinal* f = ui::Forms::get<frmFinal>();
    // The timer is stopped and its handler run once directly, so its work is done before the tab
    // is shown and does not run again during the test.
    f->Timer1->stop();
    f->Timer1_Timer();
    f->tabSSTab1->setTab(frmFinal::TabActivity);
    f->show();
    // lblReports is indexed by link number, and each label's object name carries that index, e.g.
    // "lblReports(3)".
    QLabel* l = f->lblReports[link];
    QVERIFY(l->isVisible());
    QCOMPARE(l->objectName(), QStringLiteral("lblReports(%1)").arg(link));

    ModalScript modal;
    QString title, text;
    // The viewer's title and text are captured, and the dialog is rejected so that the click or
    // key press returns.
    modal.then([&](QDialog* d) {
        if (auto* v = qobject_cast<frmReportviewer*>(d)) {
            title = v->windowTitle();
            text = v->CRViewer1->text();
        }
        return int(QDialog::Rejected);
    });
    if (byKeys) {
        // Tab comes to it from the link above it
        QVERIFY(l->focusPolicy() & Qt::TabFocus);
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        // Link 0's predecessor in tab order is link 5, so the order wraps around. For link 4 it is
        // link 3.
        QWidget* above = link == 0 ? f->lblReports[5] : f->lblReports[link - 1];
        above->setFocus();
        QTest::keyClick(above, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(l));
        QTest::keyClick(l, Qt::Key_Return);
    } else {
        QTest::mouseClick(l, Qt::LeftButton);
    }
    // Exactly one modal dialog must open per activation.
    QCOMPARE(modal.shown(), 1);
    QCOMPARE(title, caption);
    QVERIFY2(text.contains(shown), qPrintable(text));
    // No report may stay open once the viewer has closed.
    QVERIFY(!Module1::CurrentReport);
}

void TestNursingReports::hoverLeavesTheLastLinkYellow()
{
    frmFinal* f = ui::Forms::get<frmFinal>();
    QVERIFY(!f->lblReports[1]->isVisibleTo(f));
    // Hovering link 3 and then link 5 must leave only link 5 yellow, with link 3 back to the dark
    // blue (0, 0, 192) of the others.
    f->lblReports_MouseMove(3);
    f->lblReports_MouseMove(5);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(f->lblReports[i]->palette().color(QPalette::WindowText),
                 i == 5 ? QColor(255, 255, 0) : QColor(0, 0, 192));
    // The labels use a bold Times New Roman font.
    QCOMPARE(f->lblReports[0]->font().family(), QStringLiteral("Times New Roman"));
    QVERIFY(f->lblReports[0]->font().bold());
}

QTEST_MAIN(TestNursingReports)
#include "tst_nursingReports.moc"
