// Opening the workstation reads the patient's registration, master record and
// bill total once each; a later reload of the header reads them afresh.
#include "Session.h"
#include "TestSupport.h"
#include "WorkstationFixture.h"
#include "common/CurrentPatient.h"
#include "platform/components/PatientSearch.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "workstation/frmFinal.h"
#include <QTest>
#include <QTimer>

using namespace testsupport;
using Kind = PatientTypes::Kind;

// Runs every data row against one test database and session, which initTestCase builds once for
// the whole run.
class TestWorkstationOpeningReads : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void eachReadOnce_data();
    void eachReadOnce();

private:
    std::unique_ptr<TestDb> m_db;
    // Declared after m_db, so it is destroyed first; it is built on *m_db, which must outlive it.
    std::unique_ptr<Session> m_session;
};

namespace {

// Counts the log entries that contain part, ignoring case; each entry adds at most one, so a
// statement that mentions part twice still counts as 1.
int count(const QStringList& log, const QString& part)
{
    int n = 0;
    for (const QString& s : log)
        n += s.contains(part, Qt::CaseInsensitive);
    return n;
}

} // namespace

void TestWorkstationOpeningReads::initTestCase()
{
    m_db = std::make_unique<TestDb>();
    fixture::seedWorkstation(m_db->conn());
    m_session = std::make_unique<Session>(*m_db);
}

void TestWorkstationOpeningReads::cleanup()
{
    // Stops recording and unloads frmFinal, so the next row gets a freshly loaded form whose
    // opening reads happen again.
    m_db->conn().setRecording(false);
    ui::Forms::unload<frmFinal>();
}

void TestWorkstationOpeningReads::eachReadOnce_data()
{
    QTest::addColumn<QString>("admission");
    QTest::addColumn<QString>("hospital");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("registration"); // how the registration is read
    QTest::addColumn<QString>("patientName");
    // Each row gives the selection, its patient kind, a fragment of the registration query that
    // kind should run, and the name the header should show.
    QTest::newRow("in-patient") << "5001" << "H1" << int(Kind::InPatient) << "tbPatient a LEFT JOIN"
                                << "Dela Cruz ,Juan Santos";
    QTest::newRow("out-patient") << "7001B" << "H3" << int(Kind::OutPatient) << "tbOutPatient o LEFT JOIN"
                                 << "Reyes ,Ana Lim";
}

void TestWorkstationOpeningReads::eachReadOnce()
{
    QFETCH(QString, admission);
    QFETCH(QString, hospital);
    QFETCH(int, kind);
    QFETCH(QString, registration);
    QFETCH(QString, patientName);
    const QString master = QStringLiteral("tbMaster m LEFT JOIN");
    const QString bill = QStringLiteral("sp_pars_computehospitalbillsummarized");

    // The selection is set before the form is fetched, because fetching it loads the form and
    // starts its header timer.
    CurrentPatient::SelectedAdmissionNumber = admission;
    CurrentPatient::SelectedHospitalNumber = hospital;
    CurrentPatient::SelectedKind = Kind(kind);
    // Recording starts before the form is opened, so the statements from opening are in the log.
    m_db->conn().setRecording(true);
    frmFinal* f = ui::Forms::get<frmFinal>();
    QTRY_VERIFY(!f->Timer1->isActive()); // the header loaded on the first tick
    QCOMPARE(f->txtPatient->text(), patientName);
    QStringList log = m_db->conn().statementLog();
    // Exactly one entry each: opening must not read any of the three twice.
    QCOMPARE(count(log, registration), 1);
    QCOMPARE(count(log, master), 1);
    QCOMPARE(count(log, bill), 1);
    if (kind == int(Kind::InPatient)) {
        // the patient master is what reading it would have given (the age at today's date)
        const components::PatientRecord& m = Global::PatientSearch->PatientMaster;
        // A separate record loaded straight from the hospital number, to compare against what the
        // form left in the shared search.
        components::PatientRecord read(Global::PatientSearch.get());
        QVERIFY(read.LoadPatient(hospital));
        QCOMPARE(m.HospitalNumber, read.HospitalNumber);
        QCOMPARE(m.Age, read.Age);
        QCOMPARE(m.Address.CompleteAddress, read.Address.CompleteAddress);
        QCOMPARE(m.Account.AccountNumber, read.Account.AccountNumber);
    }

    // a reload (the workstation shown again) reads everything afresh
    m_db->conn().setRecording(true);
    // Calls the timer handler directly to run the header load again, with no timer wait.
    f->Timer1_Timer();
    log = m_db->conn().statementLog();
    // A count of 1 again means the log holds only this reload's statements, and that the reload
    // read each one once more.
    QCOMPARE(count(log, registration), 1);
    QCOMPARE(count(log, master), 1);
    QCOMPARE(count(log, bill), 1);
    QCOMPARE(f->txtPatient->text(), patientName);
}

QTEST_MAIN(TestWorkstationOpeningReads)
#include "tst_workstationOpeningReads.moc"
