// The demo data folder: the hospital rows the workstation relies on are there and
// hang together.
#include "TestSupport.h"
#include "charges/ChargePricing.h"
#include "platform/db/Recordset.h"
#include "platform/db/SpCall.h"
#include "TableRows.h"
#include "hisdb/EmbeddedDatabases.h"
#include <QRegularExpression>
#include "platform/components/PasswordHash.h"
#include <QMap>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <cmath>

using namespace testsupport;

// Test class run by QtTest, which calls the private slots in their declared order, with
// initTestCase first and cleanupTestCase last. One demo folder, held in m_db, is shared by every
// check. The two tests that need folders made at a chosen moment build their own TestDb instances
// locally and leave the shared one untouched.
class TestDemoData : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Must run before any test, because count() and the queries below dereference m_db without
    // checking it.
    void initTestCase() { m_db = std::make_unique<TestDb>(true); }
    // Dropping the shared folder here ends its connection once the last test has run.
    void cleanupTestCase() { m_db.reset(); }

    // QtTest pairs each *_data slot with the test of the same name without the suffix, so where a
    // data slot is declared does not matter.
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
    void packageRoadsHaveTheirDemoRows();
    void unitSlipsStandOnTheirPatientsBills();
    void everySlipOnABillStandsInTheUnitsTables();
    void unitSlipsArePricedAsTheChargeWindowPricesThem();
    void nothingIsStampedAfterTheFolderIsMade_data();
    void releasedRequestsHaveTheirResults();
    void nothingIsStampedAfterTheFolderIsMade();

private:
    // Every SQL check goes through this helper. Any '?' placeholders take params in order, and the
    // single value is read as an int, so a NULL or non-numeric result arrives as 0.
    int count(const QString& sql, const QVariantList& params = {}) { return m_db->scalar(sql, params).toInt(); }
    std::unique_ptr<TestDb> m_db;
};

// Each row names a catalogue in the two-dot database..table form and lists the columns the
// workstation reads from it.
void TestDemoData::cataloguesReadByBareName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("fields");
    // The examination catalogues share these three columns. Some rows add their own columns by
    // list concatenation.
    const QStringList exam = { "Status", "Description", "Code" };
    QTest::newRow("laboratory") << "STATION..LaboratoryExams" << exam + QStringList{ "Common", "sectioncode" };
    QTest::newRow("x-ray") << "STATION..XrayExams" << exam + QStringList{ "Common" };
    QTest::newRow("ultrasound") << "STATION..UltraExams" << exam + QStringList{ "Common" };
    // This catalogue has no Code column, so the test stops after checking its fields and skips the
    // per-row checks.
    QTest::newRow("other departments") << "STATION..OtherExams" << QStringList{ "ItemName", "RevenueID" };
    QTest::newRow("rehabilitation") << "STATION..PTExams" << exam;
    QTest::newRow("ct") << "STATION..CTExams" << exam;
    QTest::newRow("pulmonary") << "STATION..RTSExams" << exam;
    QTest::newRow("audiometry") << "STATION..AudioExams" << exam;
    QTest::newRow("heart station") << "STATION..HSExams" << exam;
    QTest::newRow("nuclear") << "STATION..NuclearExams" << exam;
}

// The statement handed to exec is only the bare catalogue name, not a SELECT. The test therefore
// checks that this form alone yields a recordset with at least three rows and every expected
// field.
void TestDemoData::cataloguesReadByBareName()
{
    QFETCH(QString, name);
    QFETCH(QStringList, fields);
    db::Recordset rs = testsupport::exec(m_db->conn(), name);
    QVERIFY2(rs.RecordCount() >= 3, qPrintable(name));
    for (const QString& f : fields)
        QVERIFY2(rs.hasField(f), qPrintable(f));
    // Only catalogues with a Code column go on to the per-row checks.
    if (!rs.hasField(QStringLiteral("Code")))
        return;
    int active = 0;
    // In every row the code must be at most four characters and the description must not be blank
    // after trimming. Rows with status "A" are counted.
    for (; !rs.EOF_(); rs.MoveNext()) {
        QVERIFY(rs.Text(QStringLiteral("Code")).size() <= 4);
        QVERIFY(!rs.Text(QStringLiteral("Description")).trimmed().isEmpty());
        // The comparison's bool adds 0 or 1.
        active += rs.Text(QStringLiteral("Status")) == QLatin1String("A");
    }
    // A catalogue with fewer than three active rows fails even if it has enough rows overall.
    QVERIFY(active >= 3);
}

// Requires more than fifty exams and five rates per exam, each positive and in its own rate class.
void TestDemoData::everyActiveExamHasAPricePerClass()
{
    const int exams = count(QStringLiteral("SELECT count(*) FROM STATION..tbNurseExam"));
    QVERIFY(exams > 50);
    // The total must be exactly five times the exam count, so a sixth or duplicated rate row for
    // some exam would break the equality.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM STATION..tbNurseExamRate")), exams * 5);
    // The correlated subquery counts the distinct classes with a positive Amount for each exam. A
    // missing class or a zero amount gives fewer than five, and that exam is counted here.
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

// Each row is a query that counts offending rows and must return 0. Most use a LEFT JOIN whose
// unmatched side is NULL, which keeps only the rows whose reference finds nothing.
void TestDemoData::referencesResolve_data()
{
    QTest::addColumn<QString>("orphans");
    QTest::newRow("admission without patient")
        << "SELECT count(*) FROM PATIENT_DATA..tbPatient a LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = a.HospNum "
           "WHERE m.HospNum IS NULL";
    QTest::newRow("out-patient without patient")
        << "SELECT count(*) FROM PATIENT_DATA..tbOutPatient o LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = o.HospNum "
           "WHERE m.HospNum IS NULL";
    // A patient record counts as an orphan only when it matches neither an admission nor an
    // out-patient visit by IdNum.
    QTest::newRow("patient record of neither an admission nor a visit")
        << "SELECT count(*) FROM PATIENT_DATA..tbpatient2 p LEFT JOIN PATIENT_DATA..tbPatient a ON a.IdNum = p.Idnum "
           "LEFT JOIN PATIENT_DATA..tbOutPatient o ON o.IdNum = p.Idnum WHERE a.IdNum IS NULL AND o.IdNum IS NULL";
    QTest::newRow("out-patient visit without patient record")
        << "SELECT count(*) FROM PATIENT_DATA..tbOutPatient o LEFT JOIN PATIENT_DATA..tbpatient2 p ON p.Idnum = o.IdNum "
           "WHERE p.Idnum IS NULL";
    // An admission without a room is allowed. Only a RoomID that is set but unknown counts, and
    // diet is treated the same way.
    QTest::newRow("unknown room")
        << "SELECT count(*) FROM PATIENT_DATA..tbPatient a LEFT JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = a.RoomID "
           "WHERE a.RoomID IS NOT NULL AND r.RoomID IS NULL";
    QTest::newRow("room on unknown station")
        << "SELECT count(*) FROM BUILD_FILE..tbCoRoom r LEFT JOIN BUILD_FILE..tbCoStation s ON s.StationID = r.StationID "
           "WHERE s.StationID IS NULL";
    // This check has no IS NOT NULL guard, so a NULL attending doctor also fails the join and is
    // counted. Every admission must therefore name a known doctor, and the same holds for
    // out-patient doctors and civil status.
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
    // Open admissions are those with a NULL DcrDate, grouped per patient. A patient with more than
    // one open admission yields a row, and those rows are counted.
    QTest::newRow("patient in two rooms at once")
        << "SELECT count(*) FROM (SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL GROUP BY HospNum "
           "HAVING count(*) > 1)";
}

// Zero is the only passing value for every row of referencesResolve_data.
void TestDemoData::referencesResolve()
{
    QFETCH(QString, orphans);
    QCOMPARE(count(orphans), 0);
}

void TestDemoData::admissionsCoverTheCases()
{
    // ten attending doctors and the unit's default doctor of cash charges
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM BUILD_FILE..tbCoDoctor")), 11);
    // Five distinct room classes, the same number as the rate classes per exam checked above.
    QCOMPARE(count(QStringLiteral("SELECT count(DISTINCT RoomClassID) FROM BUILD_FILE..tbCoRoom")), 5);
    // The number of patients is bounded on both sides, so the demo may grow slightly without
    // failing.
    const int patients = count(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbMaster"));
    QVERIFY(patients >= 35 && patients <= 50);
    // current in-patients in rooms of every class, most accounts open, a few billed
    QCOMPARE(count(QStringLiteral("SELECT count(DISTINCT r.RoomClassID) FROM PATIENT_DATA..tbPatient a JOIN "
                                  "BUILD_FILE..tbCoRoom r ON r.RoomID = a.RoomID WHERE a.DcrDate IS NULL")),
             5);
    // Open and unbilled at least ten, open but billed at least one, and discharged and billed at
    // least ten. These give the billing screens each state to show.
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
    // At least one patient record leaves the laboratory flag unset, i.e. NULL rather than 0 or 1.
    QVERIFY(count(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbpatient2 WHERE Okeylab IS NULL")) >= 1);
    // At least ten records have the laboratory, x-ray and ultrasound flags all set to 1.
    QVERIFY(count(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbpatient2 WHERE Okeylab = 1 AND Okeyxray = 1 "
                                 "AND Okeyultra = 1")) >= 10);
    // The admission table carries flags of its own, and at least one of these four must be 0.
    QVERIFY(count(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbPatient WHERE OkeyCT = 0 OR OkeyAU = 0 OR "
                                 "Okeyultra = 0 OR OkeyPT = 0")) >= 1);
}

void TestDemoData::outPatientsCoverTheCases()
{
    // At least five out-patient visits are unbilled and at least five are billed.
    QVERIFY(count(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbOutPatient WHERE BillingDate IS NULL")) >= 5);
    QVERIFY(count(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbOutPatient WHERE BillingDate IS NOT NULL")) >= 5);
    // open visits may order common exams; one of them billing put on cash basis
    QVERIFY(count(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbOutPatient o JOIN PATIENT_DATA..tbpatient2 p ON "
                                 "p.Idnum = o.IdNum WHERE o.BillingDate IS NULL AND p.Okeylab = 1 AND p.Okeyxray = 1 "
                                 "AND p.Okeyultra = 1")) >= 5);
    // Exactly one open visit of type 'O' has its laboratory flag at 0. A second such visit fails
    // as surely as none.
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

// EXPLAIN QUERY PLAN returns one row per plan step, and its text is in the "detail" column. The
// steps are joined with newlines, so a range use of the index can be found anywhere in the plan.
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
    // SQLite's LIKE ignores ASCII case by default, so the lowercase pattern "de%" matches names
    // that begin with "De".
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbMaster WHERE LastName LIKE ?"), { "de%" }), 2); // Dela Cruz, De Guzman
}

// Flattens eight tables into lines of the form "table:row" so that two folders can be compared
// with one QCOMPARE. Rows are sorted on their first two columns, so insertion order does not
// affect the result.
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

// Both folders get the same madeAt, so stamps derived from it must agree. Any other variation
// between the two builds shows as differing lines, but only within the tables dump lists.
void TestDemoData::demoDataIsTheSameEveryTime()
{
    const QDateTime madeAt = QDateTime::currentDateTime();
    TestDb one(true, madeAt);
    TestDb other(true, madeAt);
    QCOMPARE(dump(other.conn()), dump(one.conn()));
}

// Each account's hash must verify against its expected plain password. Supervisors also carry a
// settings hash checked against the same password.
void TestDemoData::everyHashHasItsOwnSalt()
{
    db::Recordset rs = testsupport::exec(m_db->conn(),
        QStringLiteral("SELECT EMPLOYEEID, PasswordHash, SettingsHash, IsSupervisor FROM PASSWORD..tbPasswordMaster"));
    QSet<QString> hashes;
    int count = 0;
    for (; !rs.EOF_(); rs.MoveNext()) {
        const bool supervisor = rs.Bool(QStringLiteral("IsSupervisor"));
        // Supervisors and ordinary users are given different demo passwords.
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
    // There must be at least four hashes, so that the set comparison below means something.
    QVERIFY(count >= 4);
    // Every hash goes into a set. If two hashes of the same password shared a salt, the strings
    // would be equal and the set would come out smaller than count. For example, three users and
    // one supervisor give count 5 and need five distinct strings.
    QCOMPARE(hashes.size(), count);
}

// What the cashier was paid is one set of receipts: the cash road lists the
// receipts kept for paid-request processing, and a cash communication answers
// as a receipt there, fee without quantity included.
void TestDemoData::cashReceiptsServeBothRoads()
{
    // First the list procedure, called with no arguments, must include all three receipts.
    db::Connection& c = m_db->conn();
    QStringList waiting;
    for (db::Recordset rs = testsupport::exec(c, db::SpCall(QStringLiteral("Velmora..spKidney_HemoCashList"), {})); !rs.EOF_();
         rs.MoveNext())
        waiting << rs.Text(QStringLiteral("RefNum"));
    QVERIFY(waiting.contains(QStringLiteral("OR-240001")));
    QVERIFY(waiting.contains(QStringLiteral("OR0250101")));
    QVERIFY(waiting.contains(QStringLiteral("OR0250102")));

    QStringList exams;
    // Then the exam procedure is asked for one receipt, with the second argument as given.
    for (db::Recordset rs = testsupport::exec(c, db::SpCall(QStringLiteral("Velmora..spKidney_CashExams"),
                                                 { QStringLiteral("OR-240001"), QStringLiteral("TQ") }));
         !rs.EOF_(); rs.MoveNext())
        exams << rs.Text(QStringLiteral("RevenueID")) + QLatin1Char(':') + rs.Text(QStringLiteral("Code"));
    // QStringList comparison is order-sensitive, so the procedure must return exactly these two
    // lines in this order.
    QCOMPARE(exams, QStringList({ "HM:HD01", "HM:HD05" }));
    // Across the two receipts there must be two MD lines in total whose Quantity is NULL rather
    // than 0.
    QCOMPARE(count("SELECT count(*) FROM BILLING..tbCashCommunicationItem WHERE RefNum IN ('OR0250101', 'OR0250102') "
                   "AND RevenueID = 'MD' AND Quantity IS NULL"),
             2);
}

// A package the builder made (kept only in the package master, not among the
// price list's items) and an official receipt waiting to be processed that
// paid for a package: the package roads can be walked on the demo.
void TestDemoData::packageRoadsHaveTheirDemoRows()
{
    // The package department is read from the unit's settings, and an empty value fails at once.
    const QString packageDept = m_db->scalar("SELECT HemoPackageId FROM Velmora..tbKidneySettings").toString();
    QVERIFY(!packageDept.isEmpty());
    // A package code counts only if no item under that department in the revenue catalogue carries
    // the same code.
    QVERIFY(count("SELECT count(DISTINCT p.PackageCode) FROM Velmora..tbHemoPackage p WHERE NOT EXISTS (SELECT 1 "
                  "FROM BUILD_FILE..tbCoOtherRevenue o WHERE o.RevenueID = ? AND o.ItemID = p.PackageCode)",
                  { packageDept })
            >= 1);
    QStringList exams;
    // The paid-package receipt must yield exactly one line, formed from the settings' department
    // and the package code.
    for (db::Recordset rs = testsupport::exec(m_db->conn(), db::SpCall(QStringLiteral("Velmora..spKidney_CashExams"),
                                                                      { QStringLiteral("OR0250104"), QStringLiteral("TQ") }));
         !rs.EOF_(); rs.MoveNext())
        exams << rs.Text(QStringLiteral("RevenueID")) + QLatin1Char(':') + rs.Text(QStringLiteral("Code"));
    QCOMPARE(exams, QStringList{ packageDept + QStringLiteral(":PKG-A") });
}

// Every charge slip the demo's unit posted is on its patient's bill, at what
// stands of it: its lines less its cancellations, a discount taken off.
void TestDemoData::unitSlipsStandOnTheirPatientsBills()
{
    // Signs multiply: a 'C' row or an 'SM' row is negative, and a row that is both is positive.
    // For example, a line of 500, a 'C' row of 200 and an 'SM' row of 50 stand at 250. A slip
    // missing from both bill tables is billed as 0 through the LEFT JOIN. Only differences above
    // half a cent are reported.
    const QStringList differ = tableRows(
        m_db->conn(),
        "SELECT k.IdNum, k.RefNum, k.Standing, ifnull(b.Billed, 0) FROM (SELECT IdNum, RefNum, sum((CASE WHEN TransType = "
        "'C' THEN -1 ELSE 1 END) * (CASE WHEN RevenueID = 'SM' THEN -1 ELSE 1 END) * Amount) AS Standing FROM "
        "Velmora..tbKidneyCharges GROUP BY IdNum, RefNum) k LEFT JOIN (SELECT IdNum, Refnum, sum(Amount) AS Billed FROM "
        "(SELECT IdNum, Refnum, Amount FROM BILLING..tbBillDailyBill UNION ALL SELECT IdNum, Refnum, Amount FROM "
        "BILLING..tbBillOPDailyOut) GROUP BY IdNum, Refnum) b ON b.IdNum = k.IdNum AND b.Refnum = k.RefNum "
        "WHERE abs(k.Standing - ifnull(b.Billed, 0)) > 0.005");
    // The failure message shows at most ten mismatching slips.
    QVERIFY2(differ.isEmpty(), qPrintable(differ.mid(0, 10).join(QLatin1Char('\n'))));
    // More than a hundred distinct slips are required, so an empty charge table cannot pass this
    // test.
    QVERIFY(count("SELECT count(DISTINCT RefNum) FROM Velmora..tbKidneyCharges") > 100);
}

// The other way round: every "C...K" slip on a patient's bill is one the unit
// keeps, as a charge slip, a receivable or paid request, or a stock movement;
// so the statement of account and the unit's reports show the same sessions.
void TestDemoData::everySlipOnABillStandsInTheUnitsTables()
{
    // The bill rows of both patient kinds are joined by UNION ALL. A row is reported only when
    // none of the three unit tables has its reference number for that same patient. LIKE 'C%K'
    // takes references that start with C and end with K, ignoring case.
    const QStringList alone = tableRows(
        m_db->conn(),
        "SELECT b.IdNum, b.Refnum, b.RevenueID, b.ItemID, b.Amount FROM (SELECT IdNum, Refnum, RevenueID, ItemID, Amount "
        "FROM BILLING..tbBillDailyBill UNION ALL SELECT IdNum, Refnum, RevenueID, ItemID, Amount FROM "
        "BILLING..tbBillOPDailyOut) b WHERE b.Refnum LIKE 'C%K' "
        "AND NOT EXISTS (SELECT 1 FROM Velmora..tbKidneyCharges k WHERE k.RefNum = b.Refnum AND k.IdNum = b.IdNum) "
        "AND NOT EXISTS (SELECT 1 FROM STATION..tbNursePatientCharges n WHERE n.RefNum = b.Refnum AND n.IdNum = b.IdNum) "
        "AND NOT EXISTS (SELECT 1 FROM INVENTORY..tq_StockCardMovement m WHERE m.Refnum = b.Refnum AND m.IdNum = b.IdNum)");
    QVERIFY2(alone.isEmpty(), qPrintable(alone.mid(0, 10).join(QLatin1Char('\n'))));
    // The volume check counts only the in-patient bill table.
    QVERIFY(count("SELECT count(*) FROM BILLING..tbBillDailyBill WHERE Refnum LIKE 'C%K'") > 100);
}

// Every line of the unit's demo slips costs what the charge window would
// charge: a service of fixed rate its rate for the patient's class (the room's;
// an out-patient's is "A"), a medicine or supply its selling price for an in-
// or out-patient; so a dialysis in a suite costs more than one in a ward.
void TestDemoData::unitSlipsArePricedAsTheChargeWindowPricesThem()
{
    db::Connection& c = m_db->conn();
    QStringList wrong;
    QSet<double> dialysisPrices;
    int services = 0, stock = 0;
    // A catalogue service row joins only when the charge line has no LocationID, and a stock row
    // only when the location matches, so a line finds at most one of the two kinds. IDs with no
    // admission get an empty class. Lines are ordered by ChargeID so that failures are listed in a
    // stable order.
    for (db::Recordset rs = exec(c, QStringLiteral(
             "SELECT k.IdNum, k.RefNum, k.RevenueID, k.ItemID, k.Quantity, k.Amount, ifnull(r.RoomClassID, '') AS Class, "
             "ifnull(VELMORA.dbo.fn_HemoIPDPrice(k.IdNum), 'N') AS Ipd, o.RateA, o.RateB, o.RateC, o.RateD, o.RateE, "
             "ifnull(o.FixRate, '') AS FixRate, l.SellingPriceIn, l.SellingPriceOut FROM Velmora..tbKidneyCharges k "
             "LEFT JOIN PATIENT_DATA..tbPatient p ON p.IdNum = k.IdNum LEFT JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = "
             "p.RoomID LEFT JOIN BUILD_FILE..tbCoOtherRevenue o ON o.RevenueID = k.RevenueID AND o.ItemID = k.ItemID "
             "AND ifnull(k.LocationID, '') = '' LEFT JOIN INVENTORY..tbInvItemLocation l ON l.ItemID = k.ItemID "
             "AND l.LocationID = k.LocationID ORDER BY k.ChargeID"));
         !rs.EOF_(); rs.MoveNext()) {
        const double quantity = rs.Num("Quantity"), amount = rs.Num("Amount");
        double expected = amount;
        // A matching stock location makes the line a medicine or supply, and its price per unit
        // comes from ChargePricing with the IPD flag.
        if (!rs.Value(QStringLiteral("SellingPriceIn")).isNull()) {
            ++stock;
            expected = quantity * ChargePricing::StockSellingPrice(rs.Num("SellingPriceIn"), rs.Num("SellingPriceOut"),
                                                                   rs.Text("Ipd"), false);
        } else if (rs.Text("FixRate") == QLatin1String("Y")) {
            ++services;
            const double rates[5] = { rs.Num("RateA"), rs.Num("RateB"), rs.Num("RateC"), rs.Num("RateD"), rs.Num("RateE") };
            // the workstation gives an out-patient the class "A", an in-patient his
            // room's; without a class (no room) the window takes the clerk's price
            const QString cls = rs.Text("Ipd") == QLatin1String("Y") ? rs.Text("Class") : QStringLiteral("A");
            // When ServiceRate gives no value, the fallback amount / quantity times quantity
            // equals amount again, so the clerk's price stands.
            expected = quantity * ChargePricing::ServiceRate(cls, rates).value_or(amount / quantity);
            // Prices of HD01 dialysis lines are collected. At least three distinct amounts must
            // appear, which shows that room classes really change the price.
            if (rs.Text("ItemID") == QLatin1String("HD01"))
                dialysisPrices.insert(amount);
        }
        // Half a cent of tolerance absorbs floating-point rounding of quantity times price.
        if (std::abs(expected - amount) > 0.005)
            wrong << QStringLiteral("%1 %2 %3 %4: %5, not %6")
                         .arg(rs.Text("IdNum"), rs.Text("RefNum"), rs.Text("RevenueID"), rs.Text("ItemID"))
                         .arg(amount)
                         .arg(expected);
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 10).join(QLatin1Char('\n'))));
    QVERIFY(services > 100);
    QVERIFY(stock > 100);
    QVERIFY2(dialysisPrices.size() >= 3, qPrintable(QString::number(dialysisPrices.size())));
}

// Each row rebuilds a whole demo folder three days back at this time of day. 00:05 and 23:55 lie
// five minutes from a date boundary.
void TestDemoData::nothingIsStampedAfterTheFolderIsMade_data()
{
    // Made some days ago, so that a row stamped from today's clock shows,
    // at hours before, during and after a working day.
    QTest::addColumn<QTime>("at");
    QTest::newRow("just after midnight") << QTime(0, 5);
    QTest::newRow("early morning") << QTime(7, 30);
    QTest::newRow("noon") << QTime(12, 0);
    QTest::newRow("late evening") << QTime(23, 55);
}

// A text as a moment, in the forms the databases hold; invalid when it is none.
// A date alone counts as its first moment.
static QDateTime asMoment(const QString& text)
{
    // Forms are tried in this order and the first valid parse wins. Forms with a 12-hour clock
    // come before the 24-hour forms of the same layout.
    static const char* const forms[] = { "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm",
                                         "yyyy-MM-dd", "MM/dd/yyyy hh:mm:ss AP", "MM/dd/yyyy HH:mm:ss",
                                         "MM/dd/yyyy HH:mm", "MM/dd/yyyy" };
    const QString t = text.trimmed();
    // Texts shorter than 10 characters, the length of a bare date, or longer than 23 are not
    // moments. This keeps plain numbers, codes and long remarks out before any parsing.
    if (t.size() < 10 || t.size() > 23)
        return {};
    for (const char* f : forms) {
        const QString form = QString::fromLatin1(f);
        QDateTime d = QDateTime::fromString(t, form);
        // Only forms without an hour field get the date-only fallback, which pairs the parsed date
        // with midnight.
        if (!d.isValid() && !form.contains(QLatin1Char('H')) && !form.contains(QLatin1Char('h')))
            d = QDateTime(QDate::fromString(t, form), QTime(0, 0));
        if (d.isValid())
            return d;
    }
    return {};
}

void TestDemoData::nothingIsStampedAfterTheFolderIsMade()
{
    QFETCH(QTime, at);
    // The folder counts as made three days before today at the row's time.
    const QDateTime madeAt(QDate::currentDate().addDays(-3), at);
    TestDb db(true, madeAt);
    // every column stamped later, with its latest stamp
    QMap<QString, QDateTime> later;
    for (const QString& name : hisdb::databaseNames()) {
        // The same connection name is reused for each database file. Each pass therefore removes
        // it at the end, before the next pass adds it again.
        QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("stamps"));
        file.setDatabaseName(hisdb::databaseFile(db.dir(), name));
        QVERIFY(file.open());
        {
            QSqlQuery tables(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"), file);
            QStringList names;
            while (tables.next())
                names << tables.value(0).toString();
            // the folder's own record of its schema is written as it is made, not by the demo
            names.removeAll(QStringLiteral("schema_version"));
            // All user tables of the file are read in full, and every column of every row is tried
            // as a moment.
            for (const QString& table : names) {
                QSqlQuery rows(QStringLiteral("SELECT * FROM \"%1\"").arg(table), file);
                while (rows.next()) {
                    const QSqlRecord r = rows.record();
                    for (int i = 0; i < r.count(); ++i) {
                        // a medicine's expiry lies ahead by nature
                        if (r.fieldName(i).contains(QLatin1String("expir"), Qt::CaseInsensitive))
                            continue;
                        const QDateTime when = asMoment(r.value(i).toString());
                        const QString column = QStringLiteral("%1..%2.%3").arg(name, table, r.fieldName(i));
                        // For a column not seen before, later.value() returns an invalid
                        // QDateTime, which Qt orders before any valid one, so the first late stamp
                        // is kept. After that only a later one replaces it.
                        if (when.isValid() && when > madeAt && when > later.value(column))
                            later[column] = when;
                    }
                }
            }
        }
        file.close();
        // Replacing the handle with an empty one drops the last reference, so removeDatabase()
        // does not report the connection as still in use.
        file = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("stamps"));
    }
    QStringList found;
    // QMap keeps its keys sorted, so the findings come out ordered by database, table and column.
    for (auto it = later.cbegin(); it != later.cend(); ++it)
        found << it.key() + QStringLiteral(" = ") + it.value().toString(Qt::ISODate);
    for (const QString& f : found)
        qWarning("%s", qPrintable(f));
    // The failure message starts with the made-at moment, so each late stamp can be compared with
    // it.
    QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("made at %1:\n").arg(madeAt.toString(Qt::ISODate))
                                         + found.join(QLatin1Char('\n'))));
}

void TestDemoData::releasedRequestsHaveTheirResults()
{
    // A request the logbook shows with its result released has that result on
    // the patient's results page: the laboratory's by admission and exam, the
    // radiology sections' by hospital number, section and exam.
    QStringList missing;
    int released = 0;
    // Only logbook rows with RecordStatus 'R' are checked. released is incremented in the loop's
    // step, so it counts every row visited.
    for (db::Recordset rs = testsupport::exec(m_db->conn(), QStringLiteral(
             "SELECT HospNum, IdNum, RevenueID, ItemID, Description, ResultDate FROM STATION..tbNurseLogBook "
             "WHERE RecordStatus = 'R'"));
         !rs.EOF_(); rs.MoveNext(), ++released) {
        const QString dept = rs.Text(QStringLiteral("RevenueID"));
        // LB rows are looked up in the laboratory results by admission, exam ID and date. Every
        // other department is looked up in the radiology results by hospital number, section, exam
        // description and date.
        const int found =
            dept == QLatin1String("LB")
                ? count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLabResult WHERE IdNum = ? "
                                       "AND LabExamID = ? AND ResultDate = ?"),
                        { rs.Value(QStringLiteral("IdNum")), rs.Value(QStringLiteral("ItemID")),
                          rs.Value(QStringLiteral("ResultDate")) })
                : count(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbRadioResult WHERE HospNum = ? "
                                       "AND Section = ? AND ExamName = ? AND ResultDate = ?"),
                        { rs.Value(QStringLiteral("HospNum")), dept, rs.Value(QStringLiteral("Description")),
                          rs.Value(QStringLiteral("ResultDate")) });
        // Exactly one result is required, so a duplicated result fails just like a missing one. A
        // NULL ResultDate never matches '=', so its request would be listed as missing.
        if (found != 1)
            missing << QStringLiteral("%1 %2 %3 %4").arg(rs.Text(QStringLiteral("IdNum")), dept,
                                                         rs.Text(QStringLiteral("Description")),
                                                         rs.Text(QStringLiteral("ResultDate")));
    }
    // The test requires at least one released request, so an empty logbook fails.
    QVERIFY(released > 0);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
}

// QTEST_MAIN supplies main(). Including the moc output is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(TestDemoData)
#include "tst_demodata.moc"
