// The workstation's action buttons and F6/F7: the rights behind them, the
// account gates for in- and out-patients, and what the charge window is given.
#include "Session.h"
#include "TestSupport.h"
#include "WorkstationFixture.h"
#include "common/CurrentPatient.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Keys.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "workstation/RequestOrdering.h"
#include "workstation/WorkstationActions.h"
#include "workstation/frmFinal.h"
#include "workstation/frmSearchPatient.h"
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace testsupport;
using Kind = PatientTypes::Kind;
namespace wa = WorkstationActions;

namespace {

// The windows the actions open, recorded instead of shown.
struct Opened {
    // Window names in the order they were opened. pressAndCheck compares the whole list, so a
    // window opened twice would show.
    QStringList windows;
    // The last setup handed to the charge window, overwritten on each opening.
    wa::ChargeWindowSetup charge;
};

// Replaces each window hook with a recorder that holds o by reference. o must outlive the hooks,
// which is why cleanup resets wa::windows() before the fixture goes.
void linkRecorders(Opened& o)
{
    wa::Windows& w = wa::windows();
    w.pharmacyEntry = [&o] { o.windows << "pharmacy"; };
    w.centralSupplyEntry = [&o] { o.windows << "central supply"; };
    w.processingSheet = [&o] { o.windows << "processing sheet"; };
    w.assessment = [&o] { o.windows << "assessment"; };
    w.assessmentStatus = [&o] { o.windows << "assessment status"; };
    // The charge window alone receives a setup, and it is kept for the checks on labels, code,
    // caption and focus.
    w.chargeWindow = [&o](const wa::ChargeWindowSetup& s) {
        o.windows << "charges";
        o.charge = s;
    };
}

// Key codes standing for the function keys in the tables below.
constexpr int F6 = 106;
// press() maps 106 and 107 to the form's own F6 and F7 key codes. The values only need to stay
// clear of the button indexes 1 to 6.
constexpr int F7 = 107;

} // namespace

class TestWorkstationActions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void rights_data();
    void rights();
    void accountGates_data();
    void accountGates();
    void clearanceReadWithoutRowIsNotCleared_data();
    void clearanceReadWithoutRowIsNotCleared();
    void clearanceReadsSendTheNumberAsItStands_data();
    void clearanceReadsSendTheNumberAsItStands();
    void chargeWindowSetup();
    void legendRowsBeyondTheLabelsAreLeftOut();
    void entryClosingReloadsThePendingList();
    void unlinkedWindowsOpenNothing();
    void functionKeysWaitForThePatient();

private:
    frmFinal* open(const QString& admission, const QString& hospital, Kind kind);
    void press(frmFinal* f, int button);
    // Presses the button and checks the one window opened or the one message shown.
    void pressAndCheck(frmFinal* f, int button, const QString& opens, const QString& message, int icon);
    // A fresh database for each case, built in init and dropped in cleanup after the session that
    // uses it.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Session> m_session;
    // Assigned anew rather than replaced, so the references captured by the recorders stay valid
    // across the whole case.
    Opened m_opened;
};

void TestWorkstationActions::init()
{
    // Every case starts from its own hospital: the gates read rows the cases change.
    m_db = std::make_unique<TestDb>();
    fixture::seedWorkstation(m_db->conn());
    db::Connection& c = m_db->conn();
    // Every clearance flag starts at 1, so each gate passes unless a row's setup changes it.
    testsupport::exec(c, "UPDATE PATIENT_DATA..tbpatient2 SET OkeyPH = 1, OkeyCS = 1, OkeyHM = 1");
    // HM and KM are active and ER is not. KM's padded name lets chargeWindowSetup check that
    // labels are trimmed.
    testsupport::exec(c, "INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName, KidneyActive) VALUES "
              "('HM','HEMODIALYSIS','Y'), ('KM','  HEMODIALYSIS MEDICINES  ','Y'), ('ER','EMERGENCY ROOM','N')");
    // The session is created after seeding, on the same database.
    m_session = std::make_unique<Session>(*m_db);
    m_opened = Opened();
    linkRecorders(m_opened);
}

void TestWorkstationActions::cleanup()
{
    // Forms are unloaded so that the next case builds new ones instead of reusing a window loaded
    // for another patient.
    ui::Forms::unload<frmFinal>();
    ui::Forms::unload<frmSearchPatient>();
    // The hooks are reset to the defaults so none of them keeps pointing at this case's m_opened.
    wa::windows() = wa::Windows();
    // The session is released before the database it was built on.
    m_session.reset();
    m_db.reset();
}

frmFinal* TestWorkstationActions::open(const QString& admission, const QString& hospital, Kind kind)
{
    // Unloading first makes each call read the patient afresh, even when a case opens a second
    // one.
    ui::Forms::unload<frmFinal>();
    // The selected patient is set before the form is fetched, which is where it is read from.
    CurrentPatient::SelectedAdmissionNumber = admission;
    CurrentPatient::SelectedHospitalNumber = hospital;
    CurrentPatient::SelectedKind = kind;
    frmFinal* f = ui::Forms::get<frmFinal>();
    // The timer is stopped and its handler called directly, so the patient loads once and
    // synchronously instead of on a later tick.
    f->Timer1->stop();
    f->Timer1_Timer();
    return f;
}

void TestWorkstationActions::press(frmFinal* f, int button)
{
    // F6 and F7 go through the form's key handler, as a keystroke would. The other values are
    // indexes into cmdNextPatient.
    if (button == F6 || button == F7) {
        int key = button == F6 ? ui::vbKeyF6 : ui::vbKeyF7;
        f->Form_KeyDown(key, 0);
        return;
    }
    // A disabled button fails the case here rather than doing nothing on click.
    QVERIFY(f->cmdNextPatient[button]->isEnabled());
    f->cmdNextPatient[button]->click();
}

void TestWorkstationActions::pressAndCheck(frmFinal* f, int button, const QString& opens, const QString& message,
                                           int icon)
{
    MessageScript msgs;
    // With no message expected, any message box shown counts against the case through seen().
    if (!message.isEmpty())
        msgs.expect(message);
    press(f, button);
    QVERIFY(msgs.allConsumed());
    QCOMPARE(msgs.seen().size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        QCOMPARE(msgs.seen().first().text, message);
        QCOMPARE(msgs.seen().first().title, QStringLiteral("Message"));
        QCOMPARE(msgs.seen().first().icon(), icon);
    }
    // The recorded list must be exactly the one window named, or empty when opens is "".
    QCOMPARE(m_opened.windows, opens.isEmpty() ? QStringList() : QStringList{ opens });
}

void TestWorkstationActions::rights_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("rights");
    QTest::addColumn<QString>("opens");     // the window opened, "" none
    QTest::addColumn<QString>("message");   // the refusal shown, "" none

    // Rights are pipe-separated codes. Code 1 grants medicines and supplies, 3 grants posting
    // charges, and 9 grants assessment and its status.
    const QString medicines = "Sorry you don't have access right to Request Medicines!";
    const QString supplies = "Sorry you don't have access right to Request Central Supplies!";
    const QString assessment = "Sorry you don't have access right for Assessment Entry!";
    const QString charges = "Sorry you don't have access right to Post Charges!";
    QTest::newRow("pharmacy, right 1") << 1 << "|1" << "pharmacy" << "";
    QTest::newRow("pharmacy, no right 1") << 1 << "|3|9|10" << "" << medicines;
    QTest::newRow("F6, right 1") << F6 << "|1" << "pharmacy" << "";
    QTest::newRow("F6, no right 1") << F6 << "|3|9|10" << "" << medicines;
    QTest::newRow("central supply, right 1") << 2 << "|1" << "central supply" << "";
    QTest::newRow("central supply, no right 1") << 2 << "|3" << "" << supplies;
    QTest::newRow("F7, right 1") << F7 << "|1" << "central supply" << "";
    QTest::newRow("F7, no right 1") << F7 << "" << "" << supplies;
    // The processing sheet opens even with no rights at all.
    QTest::newRow("processing sheet, no rights") << 3 << "" << "processing sheet" << "";
    QTest::newRow("assessment, right 9") << 4 << "|9" << "assessment" << "";
    QTest::newRow("assessment, no right 9") << 4 << "|1|3|10" << "" << assessment;
    // Index 5 is post charges; the other rows use 1 pharmacy, 2 central supply, 3 processing
    // sheet, 4 assessment and 6 assessment status.
    QTest::newRow("post charges, right 3") << 5 << "|3" << "charges" << "";
    QTest::newRow("post charges, no right 3") << 5 << "|1|9|10" << "" << charges;
    QTest::newRow("assessment status, right 9") << 6 << "|9" << "assessment status" << "";
    QTest::newRow("assessment status, no right 9") << 6 << "|1|3" << "" << assessment;
    // a right code is matched whole: 13 is not 3, 19 is not 9
    QTest::newRow("post charges, right 13 only") << 5 << "|13" << "" << charges;
    QTest::newRow("assessment, right 19 only") << 4 << "|19" << "" << assessment;
}

void TestWorkstationActions::rights()
{
    QFETCH(int, button);
    QFETCH(QString, rights);
    QFETCH(QString, opens);
    QFETCH(QString, message);
    // Rights are written before the form is opened, so whatever the form reads already holds them.
    testsupport::exec(m_db->conn(), "UPDATE STATION..tbNurseUserRights SET EmployeeRights = ? WHERE EmployeeID = '1001'", { rights });
    frmFinal* f = open("5001", "H1", Kind::InPatient);
    pressAndCheck(f, button, opens, message, ui::vbInformation);
}

void TestWorkstationActions::accountGates_data()
{
    QTest::addColumn<QString>("admission");
    QTest::addColumn<QString>("hospital");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("setup");     // SQL run before the patient is opened
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("opens");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("icon");

    // These rows treat 5001/H1 as an in-patient with an open account, 5003/H2 as one whose account
    // is closed, 7001B/H3 as an out-patient with an open visit and 7003B/H5 as one whose visit is
    // billed.
    const int in = int(Kind::InPatient), out = int(Kind::OutPatient);
    const QString closed = "The patient's account has already been closed . If you have charges to make, notify the "
                           "Billing staff immediateley for further instructions.....";
    const QString cash = "The patient's account has been placed under cash basis by the Billing Officer. Please refer "
                         "to Billing Department for further instructions.";
    const QString cleared = "Patient is already cleared in your (Velmora Department). If you have requests to make, "
                            "notify the Billing staff immediately for further instructions.....";
    const QString incomplete = "Patient Has Incomplete Admission Records! Please Refer to the Admission Dept. To "
                               "Check His/Her Record Especially the Room.";
    const int excl = ui::vbExclamation, info = ui::vbInformation, crit = ui::vbCritical;

    // in-patient, account open and on account
    for (int b : { 1, 2, 5, F6, F7 }) {
        // Picks the recorder name each button is expected to produce.
        const QString w = b == 1 || b == F6 ? "pharmacy" : b == 5 ? "charges" : "central supply";
        QTest::addRow("in-patient open, button %d", b) << "5001" << "H1" << in << "" << b << w << "" << 0;
    }
    // in-patient whose account billing has closed: the request and sheet buttons stop
    // at the account; charge posting only after its clearance checks
    for (int b : { 1, 2, 3, 5, F6 })
        QTest::addRow("in-patient closed, button %d", b) << "5003" << "H2" << in << "" << b << "" << closed << excl;
    // Assessment and its status are not gated by the account, so they open even when it is closed.
    QTest::newRow("in-patient closed, assessment opens") << "5003" << "H2" << in << "" << 4 << "assessment" << "" << 0;
    QTest::newRow("in-patient closed, assessment status opens")
        << "5003" << "H2" << in << "" << 6 << "assessment status" << "" << 0;
    // cash basis by department
    QTest::newRow("pharmacy on cash basis") << "5001" << "H1" << in
        << "UPDATE PATIENT_DATA..tbpatient2 SET OkeyPH = 0 WHERE Idnum = '5001'" << 1 << "" << cash << excl;
    // A NULL flag is refused just like 0.
    QTest::newRow("pharmacy clearance never set") << "5001" << "H1" << in
        << "UPDATE PATIENT_DATA..tbpatient2 SET OkeyPH = NULL WHERE Idnum = '5001'" << 1 << "" << cash << excl;
    QTest::newRow("central supply on cash basis") << "5001" << "H1" << in
        << "UPDATE PATIENT_DATA..tbpatient2 SET OkeyCS = 0 WHERE Idnum = '5001'" << F7 << "" << cash << excl;
    // Flags are read per department, so OkeyPH at 0 does not stop central supply.
    QTest::newRow("pharmacy on cash basis, central supply not") << "5001" << "H1" << in
        << "UPDATE PATIENT_DATA..tbpatient2 SET OkeyPH = 0 WHERE Idnum = '5001'" << 2 << "central supply" << "" << 0;
    // OkeyHM gates the posting of charges.
    QTest::newRow("unit's charges on cash basis") << "5001" << "H1" << in
        << "UPDATE PATIENT_DATA..tbpatient2 SET OkeyHM = 0 WHERE Idnum = '5001'" << 5 << "" << cash << excl;
    // no billing record: not let in, and told that the record is missing
    QTest::newRow("no billing record, pharmacy") << "5001" << "H1" << in
        << "DELETE FROM PATIENT_DATA..tbpatient2 WHERE Idnum = '5001'" << 1 << ""
        << wa::NoClearanceRecordMessage("5001") << excl;
    // the unit has cleared the patient: no more charges, open account or not
    QTest::newRow("cleared by the unit") << "5001" << "H1" << in
        << "INSERT INTO STATION..tbNurseDeptClearance (IdNum, RevenueID, ClearDate) VALUES ('5001','HD','2026-01-15')"
        << 5 << "" << cleared << info;
    // Only a clearance under the unit's own code HD blocks charges; one under LB does not.
    QTest::newRow("cleared by another department") << "5001" << "H1" << in
        << "INSERT INTO STATION..tbNurseDeptClearance (IdNum, RevenueID, ClearDate) VALUES ('5001','LB','2026-01-15')"
        << 5 << "charges" << "" << 0;
    // A missing room is checked only for posting charges, and it is refused with the critical
    // icon.
    QTest::newRow("room without a class") << "5001" << "H1" << in
        << "UPDATE PATIENT_DATA..tbPatient SET RoomID = NULL WHERE IdNum = '5001'" << 5 << "" << incomplete << crit;
    QTest::newRow("room without a class, pharmacy opens") << "5001" << "H1" << in
        << "UPDATE PATIENT_DATA..tbPatient SET RoomID = NULL WHERE IdNum = '5001'" << 1 << "pharmacy" << "" << 0;

    // out-patient with an open visit: no billing record, yet he reaches the entries
    for (int b : { 1, 2, 5, F6, F7 }) {
        const QString w = b == 1 || b == F6 ? "pharmacy" : b == 5 ? "charges" : "central supply";
        // The billing row is deleted, yet the out-patient still reaches every entry.
        QTest::addRow("out-patient open, button %d", b) << "7001B" << "H3" << out
                                                        << "DELETE FROM PATIENT_DATA..tbpatient2 WHERE Idnum = '7001B'" << b
                                                        << w << "" << 0;
    }
    // his clearance flag, if billing kept one, does not stop the requests
    QTest::newRow("out-patient with a cash-basis flag") << "7001B" << "H3" << out
        << "UPDATE PATIENT_DATA..tbpatient2 SET OkeyPH = 0 WHERE Idnum = '7001B'" << 1 << "pharmacy" << "" << 0;
    // an out-patient whose visit is billed
    for (int b : { 1, 2, 3 })
        QTest::addRow("out-patient billed, button %d", b) << "7003B" << "H5" << out << "" << b << "" << closed << excl;
    // A billed out-patient posting charges gets the cash-basis message, not the closed-account
    // one.
    QTest::newRow("out-patient billed, post charges") << "7003B" << "H5" << out << "" << 5 << "" << cash << excl;
    // an out-patient is never asked for a room
    QTest::newRow("out-patient, no room class asked") << "7001B" << "H3" << out
        << "UPDATE PATIENT_DATA..tbPatient SET RoomID = NULL" << 5 << "charges" << "" << 0;
}

void TestWorkstationActions::accountGates()
{
    QFETCH(QString, admission);
    QFETCH(QString, hospital);
    QFETCH(int, kind);
    QFETCH(QString, setup);
    QFETCH(int, button);
    QFETCH(QString, opens);
    QFETCH(QString, message);
    QFETCH(int, icon);
    // Rights 1, 3 and 9 are all granted, so any refusal in these rows comes from an account gate.
    testsupport::exec(m_db->conn(), "UPDATE STATION..tbNurseUserRights SET EmployeeRights = '|1|3|9' WHERE EmployeeID = '1001'");
    // Setup runs before the patient is opened, since the gates read the rows it changes.
    if (!setup.isEmpty())
        testsupport::exec(m_db->conn(), setup);
    frmFinal* f = open(admission, hospital, Kind(kind));
    // The header must have loaded, so that a refusal cannot come from a missing patient.
    QVERIFY(f->PatientFound());
    pressAndCheck(f, button, opens, message, icon);
}

// A numeric admission without a billing record is not cleared, whatever the
// window read before it for another button (or another patient): the next
// button is refused, told that the record is missing.
void TestWorkstationActions::clearanceReadWithoutRowIsNotCleared_data()
{
    QTest::addColumn<int>("first");    // a button pressed while the record is there
    QTest::addColumn<int>("second");   // the button pressed once it is gone
    QTest::newRow("pharmacy, then central supply") << 1 << 2;
    QTest::newRow("central supply, then pharmacy") << 2 << 1;
    QTest::newRow("pharmacy, then post charges") << 1 << 5;
    QTest::newRow("post charges, then post charges") << 5 << 5;
}

void TestWorkstationActions::clearanceReadWithoutRowIsNotCleared()
{
    QFETCH(int, first);
    QFETCH(int, second);
    testsupport::exec(m_db->conn(), "UPDATE STATION..tbNurseUserRights SET EmployeeRights = '|1|3' WHERE EmployeeID = '1001'");
    frmFinal* f = open("5001", "H1", Kind::InPatient);
    press(f, first);
    QCOMPARE(m_opened.windows.size(), 1);
    // The first press has read a billing record that allows charges.
    QVERIFY(f->ChargesAllowed);
    testsupport::exec(m_db->conn(), "DELETE FROM PATIENT_DATA..tbpatient2 WHERE Idnum = '5001'");
    // Clears only the contents, keeping the object the recorders refer to.
    m_opened = Opened();
    // told what is missing, not that billing put the account on cash basis
    pressAndCheck(f, second, QString(), wa::NoClearanceRecordMessage("5001"), ui::vbExclamation);
    // The earlier allowed value is not carried over once the record is gone.
    QVERIFY(!f->ChargesAllowed);
}

// The clearance reads of the catalogue ticks and of the buttons alike send
// the admission number as the header shows it, not a number made of it: a
// number the server does not know under that form finds no record.
void TestWorkstationActions::clearanceReadsSendTheNumberAsItStands_data()
{
    QTest::addColumn<QString>("reader");   // a tick's list, a button's flag, or the out-patient read
    QTest::addColumn<QString>("number");   // an admission on record
    QTest::newRow("laboratory tick") << "laboratory" << "5001";
    QTest::newRow("X-ray tick") << "xray" << "5001";
    QTest::newRow("ultrasound tick") << "ultrasound" << "5001";
    QTest::newRow("pharmacy button") << "OkeyPH" << "5001";
    QTest::newRow("central supply button") << "OkeyCS" << "5001";
    QTest::newRow("post charges button") << "OkeyHM" << "5001";
    QTest::newRow("post charges button, out-patient") << "out-patient" << "7001B";
}

void TestWorkstationActions::clearanceReadsSendTheNumberAsItStands()
{
    QFETCH(QString, reader);
    QFETCH(QString, number);
    db::Connection& c = m_db->conn();
    // Dispatches to one reader per row. Any other value is passed as the flag column to
    // wa::ReadClearance.
    auto read = [&](const QString& id) {
        if (reader == QLatin1String("laboratory"))
            return RequestOrdering::ReadClearance(c, RequestOrdering::Laboratory(), id);
        if (reader == QLatin1String("xray"))
            return RequestOrdering::ReadClearance(c, RequestOrdering::Xray(), id);
        if (reader == QLatin1String("ultrasound"))
            return RequestOrdering::ReadClearance(c, RequestOrdering::Ultrasound(), id);
        if (reader == QLatin1String("out-patient"))
            return wa::ReadOutPatientClearance(c, id);
        return wa::ReadClearance(c, reader, id);
    };
    // The plain number is on record, so a miss below can only come from the form it is sent in.
    QVERIFY(read(number).has_value());
    QList<QVariantList> sent;
    // Collects the parameters of every statement touching the billing or out-patient tables.
    c.setStatementObserver([&](const QString& sql, const QVariantList& params, bool) {
        if (sql.contains(QStringLiteral("tbpatient2"), Qt::CaseInsensitive)
            || sql.contains(QStringLiteral("tbOutPatient"), Qt::CaseInsensitive))
            sent << params;
    });
    // The header form of the number, for example " 5001".
    const QString shown = QLatin1Char(' ') + number;
    const std::optional<bool> cleared = read(shown);
    c.setStatementObserver({});
    // Exactly one statement is sent, with the padded number unchanged, neither trimmed nor
    // converted.
    QCOMPARE(sent, QList<QVariantList>{ QVariantList{ shown } });
    // No value means no record was found, which is distinct from a read that says not cleared.
    QVERIFY(!cleared.has_value());
}

void TestWorkstationActions::chargeWindowSetup()
{
    frmFinal* f = open("5001", "H1", Kind::InPatient);
    press(f, 5);
    QCOMPARE(m_opened.windows, QStringList{ "charges" });
    // Labels read "code - name", trimmed. ER is absent because it is not active.
    QCOMPARE(m_opened.charge.departmentLabels, (QStringList{ "HM - HEMODIALYSIS", "KM - HEMODIALYSIS MEDICINES" }));
    QCOMPARE(m_opened.charge.deptCode, QStringLiteral("TQ"));
    QCOMPARE(m_opened.charge.caption, QStringLiteral("POST CHARGES"));
    QVERIFY(m_opened.charge.focusEntry);

    // an out-patient: the same legend, and the focus is left where the window puts it
    f = open("7001B", "H3", Kind::OutPatient);
    press(f, 5);
    QCOMPARE(m_opened.charge.departmentLabels.size(), 2);
    // The out-patient setup leaves the focus where the window puts it.
    QVERIFY(!m_opened.charge.focusEntry);
    // a second click fills and shows the window again
    press(f, 5);
    // m_opened is not reset between the presses: one in-patient press plus two out-patient presses
    // gives three entries.
    QCOMPARE(m_opened.windows, (QStringList{ "charges", "charges", "charges" }));
}

void TestWorkstationActions::legendRowsBeyondTheLabelsAreLeftOut()
{
    // Adds twelve active codes, ZA to ZL, so there are more department rows than labels.
    for (int i = 0; i < 12; ++i)
        testsupport::exec(m_db->conn(), "INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName, KidneyActive) VALUES (?,?,'Y')",
                             { QStringLiteral("Z%1").arg(QChar('A' + i)), QStringLiteral("DEPARTMENT %1").arg(i) });
    const wa::ChargeWindowSetup s = wa::ChargePostingSetup(m_db->conn(), "TQ", true);
    // Rows past the label count are dropped, and HM stays first.
    QCOMPARE(s.departmentLabels.size(), wa::ChargeWindowSetup::LabelCount);
    QCOMPARE(s.departmentLabels.first(), QStringLiteral("HM - HEMODIALYSIS"));
    QCOMPARE(s.departmentLabels.last(), QStringLiteral("ZI - DEPARTMENT 8"));
}

void TestWorkstationActions::entryClosingReloadsThePendingList()
{
    frmFinal* f = open("5001", "H1", Kind::InPatient);
    // The pending list's row count before the entry opens.
    const int before = f->mshflexProcessed[1]->Rows();
    // the entry saves a line of its own before it closes
    wa::windows().pharmacyEntry = [this] {
        testsupport::exec(m_db->conn(), "INSERT INTO STATION..tbNurseLogBook (HospNum, IdNum, PatientType, ItemID, Description, "
                             "RequestDate, RevenueID, RecordStatus) VALUES ('H1','5001','I','PCM1','PARACETAMOL 500 MG',"
                             "'2026-01-12 10:00:00','PH',' ')");
    };
    int key = ui::vbKeyF6;
    f->Form_KeyDown(key, 0);
    // The list must have been reloaded after the entry returned, picking up the line it saved.
    QCOMPARE(f->mshflexProcessed[1]->Rows(), before + 1);
}

void TestWorkstationActions::unlinkedWindowsOpenNothing()
{
    // Default hooks open nothing, undoing the recorders linked by init.
    wa::windows() = wa::Windows();
    testsupport::exec(m_db->conn(), "UPDATE STATION..tbNurseUserRights SET EmployeeRights = '|1|3|9' WHERE EmployeeID = '1001'");
    frmFinal* f = open("5001", "H1", Kind::InPatient);
    MessageScript msgs;
    // All six buttons plus F9 and F8 must pass without a message, with rights granted and no
    // window hooked.
    for (int b = 1; b <= 6; ++b)
        press(f, b);
    int key = ui::vbKeyF9;
    f->Form_KeyDown(key, 0);
    key = ui::vbKeyF8;
    f->Form_KeyDown(key, 0);
    QVERIFY(msgs.seen().isEmpty());
}

// F6 and F7 act for a patient whose header has loaded, like the buttons.
void TestWorkstationActions::functionKeysWaitForThePatient()
{
    MessageScript msgs;
    // The unknown admission 9999 is expected to be refused with this one message when it is
    // opened.
    msgs.expect("could not be found");
    frmFinal* f = open("9999", "H9", Kind::InPatient);
    QVERIFY(!f->PatientFound());
    QVERIFY(!f->cmdNextPatient[1]->isEnabled());
    for (int key : { int(ui::vbKeyF6), int(ui::vbKeyF7) })
        f->Form_KeyDown(key, 0);
    QVERIFY(msgs.allConsumed());
    QCOMPARE(msgs.seen().size(), 1);
    QVERIFY(m_opened.windows.isEmpty());
}

QTEST_MAIN(TestWorkstationActions)
#include "tst_workstationActions.moc"
