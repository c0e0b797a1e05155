// The patient record component: admissions, the patient master and out-patient
// visits, each load replacing the one before.
#include "TestSupport.h"
#include "platform/components/CurrentUser.h"
#include "common/Formats.h"
#include "platform/components/PatientSearch.h"
#include "platform/db/DbError.h"
#include <QTest>

using namespace testsupport;
using components::PatientSearch;

// Each test builds its own PatientSearch with connected() over the one database seeded in
// initTestCase. A test that changes a seeded row puts the old values back at its end, and
// datesAsTheHospitalStoredThem deletes and reinserts its own H-5 rows for every data row, so the
// seeded rows stay as initTestCase left them.
class TestPatientSearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void loadsAnAdmission();
    void eachLoadReplacesTheOneBefore();
    void unknownAdmissionLeavesNothing();
    void refreshReadsBillingAndFlagsAfresh();
    void patientMaster_data();
    void patientMaster();
    void outPatientVisit();
    void outPatientOfAnotherPatientIsRefused();
    void instancesAreIndependent();
    void unconnectedIsAnError();
    void datesAsTheHospitalStoredThem_data();
    void datesAsTheHospitalStoredThem();

private:
    // Declared before m_user, so it is destroyed after it; AttachSession is given a pointer to
    // this database's connection.
    std::unique_ptr<TestDb> m_db;
    // Attached to employee '1001' at the end of initTestCase; connected() hands its
    // SQLConnection() to every PatientSearch the tests make.
    components::CurrentUser m_user;
};

void TestPatientSearch::initTestCase()
{
    // One database for the whole run: every row inserted below is shared by all tests.
    m_db = std::make_unique<TestDb>();
    auto& c = m_db->conn();
    // The employee row for the ID that AttachSession uses at the end of this method.
    testsupport::exec(c, QStringLiteral("INSERT INTO PASSWORD..tbPasswordMaster (EMPLOYEEID, FirstName, LastName) VALUES ('1001', 'Maria', 'Reyes')"));
    testsupport::exec(c, QStringLiteral("INSERT INTO BUILD_FILE..tbCoStation (StationID, Station) VALUES ('2N', 'Second North')"));
    // Room 302 lies in class C at station 2N; admission 250101 names it, and loadsAnAdmission
    // reads its RoomClassID 'C' through that link.
    testsupport::exec(c, QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID, StationID) VALUES ('302', 'C', '2N')"));
    // Doctor 2101 has a middle name and 2102 none: the tests expect "Ramon T. Villanueva" (first
    // name, middle initial with a period, last name), and "Liza Ocampo" with the initial left out
    // when MiddleName is NULL.
    testsupport::exec(c, QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES "
                             "('2101', 'Villanueva', 'Ramon', 'Tolentino'), ('2102', 'Ocampo', 'Liza', NULL)"));
    // H-1's CivilStatus 'M' is shown through this lookup as "Married".
    testsupport::exec(c, QStringLiteral("INSERT INTO BUILD_FILE..tbCoCivilStatus (CivilStatusID, Description) VALUES ('M', 'Married'), ('S', 'Single')"));
    // Admission 250101's HowAdmitted '2' is shown as "Emergency", and visit OP-77's '1' as
    // "Walk-in".
    testsupport::exec(c, QStringLiteral("INSERT INTO BUILD_FILE..tbCoHowAdmitted (HowAdmittedID, Description) VALUES ('1', 'Walk-in'), ('2', 'Emergency')"));
    // H-1 is complete but for a NULL Barangay. H-2 leaves MiddleName, BirthDate, CivilStatus,
    // HouseStreet and Province NULL and Barangay empty, and its AccountNum 'ACME-01' differs from
    // its HospNum, so the tests can tell the account from the hospital number.
    testsupport::exec(c, QStringLiteral(
        "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, BloodType, "
        "CivilStatus, HouseStreet, Barangay, Town, Province, AccountNum) VALUES "
        "('H-1', 'Dela Cruz', 'Juan', 'Santos', 'M', '1960-05-20', 'O+', 'M', '12 Mabini St.', NULL, 'Velmora', 'Riverside', 'H-1'), "
        "('H-2', 'Lim', 'Rosa', NULL, 'F', NULL, NULL, NULL, NULL, '', 'Velmora', NULL, 'ACME-01')"));
    // 250101 is an open admission, with no discharge or billing date, whose Okey flags mix 1, 0
    // and NULL. 250104 is discharged and billed, with no room, no second doctor and every flag
    // NULL, which is what eachLoadReplacesTheOneBefore checks against 250101.
    testsupport::exec(c, QStringLiteral(
        "INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, DcrDate, BillingDate, RoomID, AttendingDr1, "
        "AttendingDr2, Age, AccountNum, Company, HowAdmitted, AdmittingDiagnosis, ChiefComplaint, AdmittingImpression, "
        "Okeylab, Okeyxray, Okeyultra, OkeyAU, OkeyCT, OkeyHS, OkeyNU, OkeyPT, OkeyRTS) VALUES "
        "('250101', 'H-1', '2025-01-10 08:30:00', NULL, NULL, '302', '2101', '2102', '64', 'H-1', NULL, '2', "
        " 'End-stage renal disease', 'Shortness of breath', 'Fluid overload', 1, 0, NULL, 1, 1, 1, 1, 1, NULL), "
        "('250104', 'H-2', '2024-11-02 14:00:00', '2024-11-09 10:00:00', '2024-11-09 15:30:00', NULL, '2102', NULL, "
        " '41', 'ACME-01', 'Acme Mining Corp.', '1', 'Anemia', 'Weakness', NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
        " NULL, NULL, NULL)"));
    // OP-77 belongs to H-2, with DoctorID2 NULL between two known doctors; its own AccountNum is
    // 'H-2', while outPatientVisit expects the master's 'ACME-01' once the patient is loaded.
    testsupport::exec(c, QStringLiteral(
        "INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum, AccountNum, PatientType, DoctorID1, DoctorID2, "
        "DoctorID3, AdmDate, DcrDate, BillingDate, Company, Age, ChiefComplaint, HowAdmitted, BloodPressure, "
        "Temperature, Weight) VALUES ('OP-77', 'H-2', 'H-2', 'O', '2101', NULL, '2102', '2025-02-01 09:15:00', NULL, "
        "NULL, NULL, '44', 'Dizziness', '1', '150/90', '36.8', '58')"));
    // Fails the run if the session can't attach, since connected() takes this session's
    // connection.
    QVERIFY(m_user.AttachSession(&c, QStringLiteral("1001")));
}

// Gives each test its own PatientSearch on the session's connection, passing an empty string as
// InitConnection's second argument; two calls give two instances, which instancesAreIndependent
// relies on.
static std::unique_ptr<PatientSearch> connected(components::CurrentUser& user)
{
    auto ps = std::make_unique<PatientSearch>();
    QString reserved;
    ps->InitConnection(user.SQLConnection(), reserved);
    return ps;
}

void TestPatientSearch::loadsAnAdmission()
{
    auto ps = connected(m_user);
    // One call loads the admission row and, through its codes, the patient master, the lookups,
    // the room and both doctors.
    QVERIFY(ps->ValidateAdmission(QStringLiteral("250101")));
    const auto& a = ps->Admission;
    QCOMPARE(a.IDNumber, QStringLiteral("250101"));
    QCOMPARE(a.HospitalNumber, QStringLiteral("H-1"));
    QCOMPARE(a.Age, QStringLiteral("64"));
    QCOMPARE(a.AdmissionDate, QDateTime(QDate(2025, 1, 10), QTime(8, 30)));
    // The NULL DcrDate and BillingDate come back not valid.
    QVERIFY(!a.dischargeDate.isValid());
    QVERIFY(!a.BillingDate.isValid());
    QVERIFY(a.Okeylab);
    QVERIFY(!a.Okeyxray);
    QVERIFY(!a.Okeyultra); // NULL
    QVERIFY(a.OkeyAU && a.OkeyCT && a.OkeyHS && a.OkeyNU && a.OkeyPT);
    // OkeyRTS is NULL too and reads false, the same as the 0 of Okeyxray.
    QVERIFY(!a.OkeyRTS);
    QCOMPARE(a.Patient.LastName, QStringLiteral("Dela Cruz"));
    QCOMPARE(a.Patient.FirstName, QStringLiteral("Juan"));
    QCOMPARE(a.Patient.MiddleName, QStringLiteral("Santos"));
    QCOMPARE(a.Patient.Sex, QStringLiteral("M"));
    QCOMPARE(a.Patient.BirthDate.date(), QDate(1960, 5, 20));
    QCOMPARE(a.Patient.bloodtype, QStringLiteral("O+"));
    QCOMPARE(a.Patient.Age, QStringLiteral("64")); // at the admission
    QCOMPARE(a.Patient.CivilStatus.Description, QStringLiteral("Married"));
    QCOMPARE(a.Patient.Account.AccountNumber, QStringLiteral("H-1"));
    QCOMPARE(a.History.AdmittingDiagnosis, QStringLiteral("End-stage renal disease"));
    QCOMPARE(a.History.ChiefComplaint, QStringLiteral("Shortness of breath"));
    QCOMPARE(a.History.AdmittingImpression, QStringLiteral("Fluid overload"));
    QCOMPARE(a.HowAdmitted.Description, QStringLiteral("Emergency"));
    // The NULL Company column comes back as an empty string.
    QVERIFY(a.Account.Company.isEmpty());
    QCOMPARE(a.Room.RoomID, QStringLiteral("302"));
    QCOMPARE(a.Room.RoomClassID, QStringLiteral("C"));
    QCOMPARE(a.AttendingDoctor1.Code, QStringLiteral("2101"));
    QCOMPARE(a.AttendingDoctor1.completename, QStringLiteral("Ramon T. Villanueva"));
    QCOMPARE(a.AttendingDoctor2.completename, QStringLiteral("Liza Ocampo"));
}

// Loads 250101 and then 250104. Every field that 250104 or H-2 leaves NULL must come back empty
// instead of keeping 250101's value, and the blanks around " 250104 " must not stop the lookup.
void TestPatientSearch::eachLoadReplacesTheOneBefore()
{
    auto ps = connected(m_user);
    QVERIFY(ps->ValidateAdmission(QStringLiteral("250101")));
    QVERIFY(ps->ValidateAdmission(QStringLiteral(" 250104 ")));
    const auto& a = ps->Admission;
    QCOMPARE(a.IDNumber, QStringLiteral("250104"));
    QCOMPARE(a.Patient.LastName, QStringLiteral("Lim"));
    QVERIFY(a.Patient.MiddleName.isEmpty());
    QVERIFY(!a.Patient.BirthDate.isValid());
    QVERIFY(a.Patient.CivilStatus.Description.isEmpty());
    QVERIFY(a.Room.RoomID.isEmpty());
    QVERIFY(a.Room.RoomClassID.isEmpty()); // an incomplete record
    QVERIFY(a.AttendingDoctor2.Code.isEmpty() && a.AttendingDoctor2.completename.isEmpty());
    QVERIFY(!a.Okeylab);
    QVERIFY(!a.OkeyAU);
    QCOMPARE(a.dischargeDate, QDateTime(QDate(2024, 11, 9), QTime(10, 0)));
    QCOMPARE(a.BillingDate, QDateTime(QDate(2024, 11, 9), QTime(15, 30)));
    // The admission's own AccountNum and Company columns, not the master's.
    QCOMPARE(a.Account.Company, QStringLiteral("Acme Mining Corp."));
    QCOMPARE(a.Account.AccountNumber, QStringLiteral("ACME-01"));
}

// A failed lookup returns false and also empties what 250101 left. An empty ID returns false too,
// and Refresh on the emptied Admission changes nothing.
void TestPatientSearch::unknownAdmissionLeavesNothing()
{
    auto ps = connected(m_user);
    QVERIFY(ps->ValidateAdmission(QStringLiteral("250101")));
    QVERIFY(!ps->ValidateAdmission(QStringLiteral("999999")));
    QVERIFY(ps->Admission.IDNumber.isEmpty());
    QVERIFY(ps->Admission.Patient.LastName.isEmpty());
    QVERIFY(!ps->Admission.AdmissionDate.isValid());
    QVERIFY(!ps->ValidateAdmission(QString()));
    ps->Admission.Refresh(); // nothing to refresh
    QVERIFY(ps->Admission.IDNumber.isEmpty());
}

// Changes the row behind a loaded admission: the loaded values stay as they were until Refresh
// reads the row again. The seeded values are put back at the end.
void TestPatientSearch::refreshReadsBillingAndFlagsAfresh()
{
    auto ps = connected(m_user);
    QVERIFY(ps->ValidateAdmission(QStringLiteral("250101")));
    testsupport::exec(m_db->conn(), QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2025-01-20 11:00:00', "
                                        "Okeylab = 0, Okeyxray = 1 WHERE IdNum = '250101'"));
    // The update alone hasn't reached the loaded Admission.
    QVERIFY(!ps->Admission.BillingDate.isValid());
    ps->Admission.Refresh();
    QCOMPARE(ps->Admission.BillingDate, QDateTime(QDate(2025, 1, 20), QTime(11, 0)));
    QVERIFY(!ps->Admission.Okeylab);
    QVERIFY(ps->Admission.Okeyxray);
    testsupport::exec(m_db->conn(), QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = NULL, Okeylab = 1, "
                                        "Okeyxray = 0 WHERE IdNum = '250101'"));
}

// CompleteAddress joins only the non-empty parts with ", ". For H-1 that is HouseStreet, Town and
// Province, since its Barangay is NULL: "12 Mabini St., Velmora, Riverside". H-2 has only Town, as
// its Barangay is empty and the rest NULL, so it gives "Velmora". An unknown number finds nothing.
void TestPatientSearch::patientMaster_data()
{
    QTest::addColumn<QString>("hospnum");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("account");
    QTest::newRow("full address") << "H-1" << true << "12 Mabini St., Velmora, Riverside" << "H-1";
    QTest::newRow("empty parts left out") << "H-2" << true << "Velmora" << "ACME-01";
    QTest::newRow("unknown") << "H-9" << false << "" << "";
}

void TestPatientSearch::patientMaster()
{
    QFETCH(QString, hospnum);
    QFETCH(bool, found);
    QFETCH(QString, address);
    QFETCH(QString, account);
    auto ps = connected(m_user);
    // Loading H-1 first makes the unknown row prove that a failed load clears the earlier address
    // and account.
    QVERIFY(ps->PatientMaster.LoadPatient(QStringLiteral("H-1"))); // something loaded before
    QCOMPARE(ps->PatientMaster.LoadPatient(hospnum), found);
    QCOMPARE(ps->PatientMaster.Address.CompleteAddress, address);
    QCOMPARE(ps->PatientMaster.Account.AccountNumber, account);
}

// OpenOutPatient takes the visit's ID and the patient's hospital number. It fills the visit, its
// doctors and its OPD history, but not the patient.
void TestPatientSearch::outPatientVisit()
{
    auto ps = connected(m_user);
    auto& v = ps->PatientClass.clsOutPatient;
    QVERIFY(v.OpenOutPatient(QStringLiteral("OP-77"), QStringLiteral("H-2")));
    QCOMPARE(v.IDNumber, QStringLiteral("OP-77"));
    QCOMPARE(v.AdmissionDate, QDateTime(QDate(2025, 2, 1), QTime(9, 15)));
    QVERIFY(!v.dischargeDate.isValid());
    QVERIFY(!v.BillingDate.isValid());
    QCOMPARE(v.doctor1.completename, QStringLiteral("Ramon T. Villanueva"));
    // DoctorID2 is NULL, yet doctor3 is still filled: a gap doesn't stop the later doctors.
    QVERIFY(v.doctor2.completename.isEmpty());
    QCOMPARE(v.doctor3.completename, QStringLiteral("Liza Ocampo"));
    QCOMPARE(v.OPDHistory.ChiefComplaint, QStringLiteral("Dizziness"));
    QCOMPARE(v.OPDHistory.HowAdmitted.Description, QStringLiteral("Walk-in"));
    QCOMPARE(v.OPDHistory.BloodPressure, QStringLiteral("150/90"));
    QCOMPARE(v.OPDHistory.Temperature, QStringLiteral("36.8"));
    QCOMPARE(v.OPDHistory.Weight, QStringLiteral("58"));
    QVERIFY(v.Patient.LastName.isEmpty()); // loaded on request
    QVERIFY(v.Patient.LoadPatient(QStringLiteral("H-2")));
    QCOMPARE(v.Patient.FirstName, QStringLiteral("Rosa"));
    QCOMPARE(v.Patient.Sex, QStringLiteral("F"));
    // LoadPatient fills the account from H-2's master row, 'ACME-01', not from the visit's own
    // AccountNum 'H-2'.
    QCOMPARE(v.Patient.Account.AccountNumber, QStringLiteral("ACME-01"));
    testsupport::exec(m_db->conn(), QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET BillingDate = '2025-02-01 12:00:00' WHERE IdNum = 'OP-77'"));
    // Refresh reads the visit's row again, so the new BillingDate shows; the update after it puts
    // NULL back.
    v.Refresh();
    QCOMPARE(v.BillingDate, QDateTime(QDate(2025, 2, 1), QTime(12, 0)));
    testsupport::exec(m_db->conn(), QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET BillingDate = NULL WHERE IdNum = 'OP-77'"));
}

// OP-77 belongs to H-2, so opening it with H-1 returns false and clears the visit opened before.
// An admission's ID is no visit, so 250101 is refused too.
void TestPatientSearch::outPatientOfAnotherPatientIsRefused()
{
    auto ps = connected(m_user);
    auto& v = ps->PatientClass.clsOutPatient;
    QVERIFY(v.OpenOutPatient(QStringLiteral("OP-77"), QStringLiteral("H-2")));
    QVERIFY(!v.OpenOutPatient(QStringLiteral("OP-77"), QStringLiteral("H-1")));
    QVERIFY(v.IDNumber.isEmpty());
    QVERIFY(v.doctor1.completename.isEmpty());
    QVERIFY(!v.OpenOutPatient(QStringLiteral("250101"), QStringLiteral("H-1"))); // an admission, not a visit
}

// Two instances over one connection each keep their own Admission.
void TestPatientSearch::instancesAreIndependent()
{
    auto a = connected(m_user);
    auto b = connected(m_user);
    QVERIFY(a->ValidateAdmission(QStringLiteral("250101")));
    QVERIFY(b->ValidateAdmission(QStringLiteral("250104")));
    QCOMPARE(a->Admission.Patient.LastName, QStringLiteral("Dela Cruz"));
    QCOMPARE(b->Admission.Patient.LastName, QStringLiteral("Lim"));
}

// Without InitConnection, ValidateAdmission throws db::DbError instead of returning false.
void TestPatientSearch::unconnectedIsAnError()
{
    PatientSearch ps;
    QVERIFY_THROWS_EXCEPTION(db::DbError, ps.ValidateAdmission(QStringLiteral("250101")));
}

// Dates stored as text: the hospital's own forms read as dates; any other text
// is shown as stored, never as empty, and a billing or discharge date so stored
// still closes the account or ends the stay.
void TestPatientSearch::datesAsTheHospitalStoredThem_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    // readable: whether the stored text reads as a date, that is, whether the value is valid.
    QTest::addColumn<bool>("readable");
    // Single-digit parts come back padded to two digits: "3/5/2024" is shown as "03/05/2024". The
    // long form's time is left out of the shown text.
    QTest::newRow("hospital's short form") << "3/5/2024" << "03/05/2024" << true;
    QTest::newRow("hospital's long form") << "03/05/2024 10:30:00 AM" << "03/05/2024" << true;
    QTest::newRow("not a date") << "see chart" << "see chart" << false;
    // 02/30/2024 names no real date whichever of its first two parts is the month, so it is shown
    // as stored.
    QTest::newRow("impossible day") << "02/30/2024" << "02/30/2024" << false;
}

void TestPatientSearch::datesAsTheHospitalStoredThem()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(bool, readable);
    auto& c = m_db->conn();
    // Each data row inserts the same IDs again, so the previous row's records are deleted first.
    testsupport::exec(c, QStringLiteral("DELETE FROM PATIENT_DATA..tbMaster WHERE HospNum = 'H-5'"));
    testsupport::exec(c, QStringLiteral("DELETE FROM PATIENT_DATA..tbPatient WHERE IdNum = '250150'"));
    testsupport::exec(c, QStringLiteral("DELETE FROM PATIENT_DATA..tbOutPatient WHERE IdNum = 'OP-150'"));
    // The same stored text goes, as a bound value, into the birth date here and into all three
    // dates of the admission and the visit below.
    testsupport::exec(c, QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, Sex, BirthDate) "
                                        "VALUES ('H-5', 'Tan', 'Ana', 'F', ?)"), { stored });
    testsupport::exec(c, QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, DcrDate, BillingDate) "
                                        "VALUES ('250150', 'H-5', ?, ?, ?)"), { stored, stored, stored });
    testsupport::exec(c, QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum, PatientType, AdmDate, "
                                        "DcrDate, BillingDate) VALUES ('OP-150', 'H-5', 'O', ?, ?, ?)"),
                      { stored, stored, stored });

    auto ps = connected(m_user);
    QVERIFY(ps->ValidateAdmission(QStringLiteral("250150")));
    const auto& a = ps->Admission;
    QCOMPARE(Formats::DateText(a.Patient.BirthDate), shown);
    QCOMPARE(Formats::DateText(a.AdmissionDate), shown);
    QCOMPARE(Formats::DateText(a.dischargeDate), shown);
    QCOMPARE(a.AdmissionDate.isValid(), readable);
    // isSet holds whenever the column isn't NULL, even when its text didn't read as a date: "see
    // chart" is set but not valid.
    QVERIFY2(a.BillingDate.isSet() && a.dischargeDate.isSet(), "a stored date is set, read or not");

    auto& v = ps->PatientClass.clsOutPatient;
    QVERIFY(v.OpenOutPatient(QStringLiteral("OP-150"), QStringLiteral("H-5")));
    QCOMPARE(Formats::DateText(v.AdmissionDate), shown);
    QVERIFY(v.BillingDate.isSet());
    testsupport::exec(c, QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET BillingDate = NULL WHERE IdNum = 'OP-150'"));
    v.Refresh();
    // Once the column is NULL, the value is not set and DateText gives an empty string, unlike
    // unread text, which is shown as stored.
    QVERIFY(!v.BillingDate.isSet());
    QCOMPARE(Formats::DateText(v.BillingDate), QString());
}

QTEST_MAIN(TestPatientSearch)
#include "tst_patientsearch.moc"
