// The demo data folder: the hospital rows the workstation relies on are there and
// hang together.
#include "TestSupport.h"
#include "platform/db/Recordset.h"
#include "platform/db/SpCall.h"
#include "TableRows.h"
#include "hisdb/EmbeddedDatabases.h"
#include <QRegularExpression>
#include "platform/components/PasswordHash.h"
#include <QSet>
#include <QTest>

using namespace testsupport;

class TestDemoData : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_db = std::make_unique<TestDb>(true); }
    void cleanupTestCase() { m_db.reset(); }

    void cataloguesReadByBareName_data();
    void cataloguesReadByBareName();
    void everyActiveExamHasAPricePerClass();
    void referencesResolve_data();
    void referencesResolve();
    void admissionsCoverTheCases();
    void outPatientsCoverTheCases();
    void lastNamePrefixSearchUsesTheIndex();
    void demoDataIsTheSameEveryTime();
    void everyHashHasItsOwnSalt();
    void cashReceiptsServeBothRoads();

private:
    int count(const QString& sql, const QVariantList& params = {}) { return m_db->scalar(sql, params).toInt(); }
    std::unique_ptr<TestDb> m_db;
};

void TestDemoData::cataloguesReadByBareName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("fields");
    const QStringList exam = { "Status", "Description", "Code" };
    QTest::newRow("laboratory") << "STATION..LaboratoryExams" << exam + QStringList{ "Common", "sectioncode" };
    QTest::newRow("x-ray") << "STATION..XrayExams" << exam + QStringList{ "Common" };
    QTest::newRow("ultrasound") << "STATION..UltraExams" << exam + QStringList{ "Common" };
    QTest::newRow("other departments") << "STATION..OtherExams" << QStringList{ "ItemName", "RevenueID" };
    QTest::newRow("rehabilitation") << "STATION..PTExams" << exam;
    QTest::newRow("ct") << "STATION..CTExams" << exam;
    QTest::newRow("pulmonary") << "STATION..RTSExams" << exam;
    QTest::newRow("audiometry") << "STATION..AudioExams" << exam;
    QTest::newRow("heart station") << "STATION..HSExams" << exam;
    QTest::newRow("nuclear") << "STATION..NuclearExams" << exam;
}

void TestDemoData::cataloguesReadByBareName()
{
    QFETCH(QString, name);
    QFETCH(QStringList, fields);
    db::Recordset rs = testsupport::exec(m_db->conn(), name);
    QVERIFY2(rs.RecordCount() >= 3, qPrintable(name));
    for (const QString& f : fields)
        QVERIFY2(rs.hasField(f), qPrintable(f));
    if (!rs.hasField(QStringLiteral("Code")))
        return;
    int active = 0;
    for (; !rs.EOF_(); rs.MoveNext()) {
        QVERIFY(rs.Text(QStringLiteral("Code")).size() <= 4);
        QVERIFY(!rs.Text(QStringLiteral("Description")).trimmed().isEmpty());
        active += rs.Text(QStringLiteral("Status")) == QLatin1String("A");
    }
    QVERIFY(active >= 3);
}

void TestDemoData::everyActiveExamHasAPricePerClass()
{
    const int exams = count(QStringLiteral("SELECT count(*) FROM STATION..tbNurseExam"));
    QVERIFY(exams > 50);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM STATION..tbNurseExamRate")), exams * 5);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM STATION..tbNurseExam e WHERE (SELECT count(DISTINCT "
                                  "RateClass) FROM STATION..tbNurseExamRate r WHERE r.RevenueID = e.RevenueID AND "
                                  "r.Code = e.Code AND r.Amount > 0) <> 5")),
             0);
    // a dearer room pays more for the same exam
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM STATION..tbNurseExamRate a JOIN STATION..tbNurseExamRate e "
                                  "ON a.RevenueID = e.RevenueID AND a.Code = e.Code WHERE a.RateClass = 'A' AND "
                                  "e.RateClass = 'E' AND e.Amount <= a.Amount")),
             0);
}

void TestDemoData::referencesResolve_data()
{
    QTest::addColumn<QString>("orphans");
    QTest::newRow("admission without patient")
        << "SELECT count(*) FROM PATIENT_DATA..tbPatient a LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = a.HospNum "
           "WHERE m.HospNum IS NULL";
    QTest::newRow("out-patient without patient")
        << "SELECT count(*) FROM PATIENT_DATA..tbOutPatient o LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = o.HospNum "
           "WHERE m.HospNum IS NULL";
    QTest::newRow("patient record of neither an admission nor a visit")
        << "SELECT count(*) FROM PATIENT_DATA..tbpatient2 p LEFT JOIN PATIENT_DATA..tbPatient a ON a.IdNum = p.Idnum "
           "LEFT JOIN PATIENT_DATA..tbOutPatient o ON o.IdNum = p.Idnum WHERE a.IdNum IS NULL AND o.IdNum IS NULL";
    QTest::newRow("out-patient visit without patient record")
        << "SELECT count(*) FROM PATIENT_DATA..tbOutPatient o LEFT JOIN PATIENT_DATA..tbpatient2 p ON p.Idnum = o.IdNum "
           "WHERE p.Idnum IS NULL";
    QTest::newRow("unknown room")
        << "SELECT count(*) FROM PATIENT_DATA..tbPatient a LEFT JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = a.RoomID "
           "WHERE a.RoomID IS NOT NULL AND r.RoomID IS NULL";
    QTest::newRow("room on unknown station")
        << "SELECT count(*) FROM BUILD_FILE..tbCoRoom r LEFT JOIN BUILD_FILE..tbCoStation s ON s.StationID = r.StationID "
           "WHERE s.StationID IS NULL";
    QTest::newRow("unknown attending doctor")
        << "SELECT count(*) FROM PATIENT_DATA..tbPatient a LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = a.AttendingDr1 "
           "WHERE d.DoctorID IS NULL";
    QTest::newRow("unknown out-patient doctor")
        << "SELECT count(*) FROM PATIENT_DATA..tbOutPatient o LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = o.DoctorID1 "
           "WHERE d.DoctorID IS NULL";
    QTest::newRow("unknown diet")
        << "SELECT count(*) FROM PATIENT_DATA..tbpatient2 p LEFT JOIN BUILD_FILE..tbCoDiet d ON d.DietID = p.DietID "
           "WHERE p.DietID IS NOT NULL AND d.DietID IS NULL";
    QTest::newRow("unknown civil status")
        << "SELECT count(*) FROM PATIENT_DATA..tbMaster m LEFT JOIN BUILD_FILE..tbCoCivilStatus c ON c.CivilStatusID = "
           "m.CivilStatus WHERE c.CivilStatusID IS NULL";
    QTest::newRow("exam of unknown department")
        << "SELECT count(*) FROM STATION..tbNurseExam e LEFT JOIN STATION..tbNurseDepartment d ON d.RevenueID = "
           "e.RevenueID WHERE d.RevenueID IS NULL";
    QTest::newRow("discharged before admitted")
        << "SELECT count(*) FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NOT NULL AND DcrDate < AdmDate";
    QTest::newRow("patient in two rooms at once")
        << "SELECT count(*) FROM (SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL GROUP BY HospNum "
           "HAVING count(*) > 1)";
}

void TestDemoData::referencesResolve()
{
    QFETCH(QString, orphans);
    QCOMPARE(count(orphans), 0);
}

void TestDemoData::admissionsCoverTheCases()
{
    // ten attending doctors and the unit's default doctor of cash charges
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM BUILD_FILE..tbCoDoctor")), 11);
    QCOMPARE(count(QStringLiteral("SELECT count(DISTINCT RoomClassID) FROM BUILD_FILE..tbCoRoom")), 5);
    const int patients = count(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbMaster"));
    QVERIFY(patients >= 35 && patients <= 50);
    // current in-patients in rooms of every class, most accounts open, a few billed
    QCOMPARE(count(QStringLiteral("SELECT count(DISTINCT r.RoomClassID) FROM PATIENT_DATA..tbPatient a JOIN "
                                  "BUILD_FILE..tbCoRoom r ON r.RoomID = a.RoomID WHERE a.DcrDate IS NULL")),
             5);
    QVERIFY(count(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL AND "
                                 "BillingDate IS NULL")) >= 10);
    QVERIFY(count(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL AND "
                                 "BillingDate IS NOT NULL")) >= 1);
    QVERIFY(count(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NOT NULL AND "
                                 "BillingDate IS NOT NULL")) >= 10);
    // in-patient admission numbers are numeric
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbPatient WHERE IdNum GLOB '*[^0-9]*'")), 0);
    // clearance flags are mixed: some departments on cash basis, one flag never set
    QVERIFY(count(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbpatient2 WHERE Okeylab = 0 OR Okeyxray = 0 "
                                 "OR Okeyultra = 0 OR OkeyPH = 0 OR OkeyCS = 0 OR OkeyHM = 0")) >= 2);
    QVERIFY(count(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbpatient2 WHERE Okeylab IS NULL")) >= 1);
    QVERIFY(count(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbpatient2 WHERE Okeylab = 1 AND Okeyxray = 1 "
                                 "AND Okeyultra = 1")) >= 10);
    QVERIFY(count(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbPatient WHERE OkeyCT = 0 OR OkeyAU = 0 OR "
                                 "Okeyultra = 0 OR OkeyPT = 0")) >= 1);
}

void TestDemoData::outPatientsCoverTheCases()
{
    QVERIFY(count(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbOutPatient WHERE BillingDate IS NULL")) >= 5);
    QVERIFY(count(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbOutPatient WHERE BillingDate IS NOT NULL")) >= 5);
    // open visits may order common exams; one of them billing put on cash basis
    QVERIFY(count(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbOutPatient o JOIN PATIENT_DATA..tbpatient2 p ON "
                                 "p.Idnum = o.IdNum WHERE o.BillingDate IS NULL AND p.Okeylab = 1 AND p.Okeyxray = 1 "
                                 "AND p.Okeyultra = 1")) >= 5);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbOutPatient o JOIN PATIENT_DATA..tbpatient2 p ON "
                                  "p.Idnum = o.IdNum WHERE o.BillingDate IS NULL AND p.Okeylab = 0 AND o.PatientType = 'O'")),
             1);
    // out-patient registration numbers are never numeric, so the two kinds cannot be confused
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbOutPatient WHERE IdNum NOT GLOB '*[^0-9]*'")), 0);
    // walk-in patients on their own account
    QVERIFY(count(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbOutPatient WHERE PatientType = 'W' AND "
                                 "HospNum = AccountNum")) >= 1);
    // some patients have been both in-patients and out-patients
    QVERIFY(count(QStringLiteral("SELECT count(DISTINCT o.HospNum) FROM PATIENT_DATA..tbOutPatient o JOIN "
                                 "PATIENT_DATA..tbPatient a ON a.HospNum = o.HospNum")) >= 3);
}

void TestDemoData::lastNamePrefixSearchUsesTheIndex()
{
    db::Recordset plan = testsupport::exec(m_db->conn(),
        QStringLiteral("EXPLAIN QUERY PLAN SELECT HospNum FROM PATIENT_DATA..tbMaster WHERE LastName LIKE 'dela%'"));
    QString text;
    for (; !plan.EOF_(); plan.MoveNext())
        text += plan.Text(QStringLiteral("detail")) + '\n';
    // a range of one of the last-name indexes, not a scan
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("INDEX ixMaster_\\w+ \\(LastName>\\? AND LastName<\\?"))),
             qPrintable(text));
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbMaster WHERE LastName LIKE ?"), { "de%" }), 2); // Dela Cruz, De Guzman
}

static QStringList dump(db::Connection& c)
{
    const QStringList tables = { "PATIENT_DATA..tbMaster", "PATIENT_DATA..tbPatient", "PATIENT_DATA..tbpatient2",
                                 "PATIENT_DATA..tbOutPatient", "BUILD_FILE..tbCoRoom", "BUILD_FILE..tbCoDoctor",
                                 "STATION..tbNurseExam", "STATION..tbNurseExamRate" };
    QStringList out;
    for (const QString& t : tables) {
        for (const QString& row : tableRows(c, QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(t)))
            out << t + ':' + row;
    }
    return out;
}

void TestDemoData::demoDataIsTheSameEveryTime()
{
    TestDb other(true);
    QCOMPARE(dump(other.conn()), dump(m_db->conn()));
}

void TestDemoData::everyHashHasItsOwnSalt()
{
    db::Recordset rs = testsupport::exec(m_db->conn(),
        QStringLiteral("SELECT EMPLOYEEID, PasswordHash, SettingsHash, IsSupervisor FROM PASSWORD..tbPasswordMaster"));
    QSet<QString> hashes;
    int count = 0;
    for (; !rs.EOF_(); rs.MoveNext()) {
        const bool supervisor = rs.Bool(QStringLiteral("IsSupervisor"));
        const QString password = supervisor ? QStringLiteral("super123") : QString::fromLatin1(hisdb::kDemoPassword);
        QStringList own{ rs.Text(QStringLiteral("PasswordHash")) };
        if (supervisor)
            own << rs.Text(QStringLiteral("SettingsHash"));
        for (const QString& h : own) {
            QVERIFY2(components::verifyPassword(h, password), qPrintable(rs.Text(QStringLiteral("EMPLOYEEID"))));
            hashes.insert(h);
            ++count;
        }
    }
    QVERIFY(count >= 4);
    QCOMPARE(hashes.size(), count);
}

// What the cashier was paid is one set of receipts: the cash road lists the
// receipts kept for paid-request processing, and a cash communication answers
// as a receipt there, fee without quantity included.
void TestDemoData::cashReceiptsServeBothRoads()
{
    db::Connection& c = m_db->conn();
    QStringList waiting;
    for (db::Recordset rs = testsupport::exec(c, db::SpCall(QStringLiteral("Velmora..spKidney_HemoCashList"), {})); !rs.EOF_();
         rs.MoveNext())
        waiting << rs.Text(QStringLiteral("RefNum"));
    QVERIFY(waiting.contains(QStringLiteral("OR-240001")));
    QVERIFY(waiting.contains(QStringLiteral("OR0250101")));
    QVERIFY(waiting.contains(QStringLiteral("OR0250102")));

    QStringList exams;
    for (db::Recordset rs = testsupport::exec(c, db::SpCall(QStringLiteral("Velmora..spKidney_CashExams"),
                                                 { QStringLiteral("OR-240001"), QStringLiteral("TQ") }));
         !rs.EOF_(); rs.MoveNext())
        exams << rs.Text(QStringLiteral("RevenueID")) + QLatin1Char(':') + rs.Text(QStringLiteral("Code"));
    QCOMPARE(exams, QStringList({ "HM:HD01", "HM:HD05" }));
    QCOMPARE(count("SELECT count(*) FROM BILLING..tbCashCommunicationItem WHERE RefNum IN ('OR0250101', 'OR0250102') "
                   "AND RevenueID = 'MD' AND Quantity IS NULL"),
             2);
}

QTEST_MAIN(TestDemoData)
#include "tst_demodata.moc"
