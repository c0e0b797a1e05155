// The large-data generator, run with tiny counts.
#include "TestSupport.h"
#include "TableRows.h"
#include "hisdb/EmbeddedDatabases.h"
#include "hisdb/Generator.h"
#include "platform/db/DbError.h"
#include <QTemporaryDir>
#include <QTest>

// Runs hisdb::generateLargeData once into a temporary folder with small counts and a fixed seed,
// then opens that folder with openEmbedded and checks what it holds. initTestCase first records
// row counts from a separate demo TestDb. The generated folder is expected to hold those demo rows
// plus exactly the counts asked for, and to have no more broken links than the demo has. Its
// indexes must match those of a freshly built schema, and the same options must give the same
// rows. The last two slots expect DbError for a folder that already holds data and for zero
// patients.
class TestGenerator : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void countsAreAsAsked();
    void rowsHangTogether_data();
    void rowsHangTogether();
    void currentAdmissionsAreOnePerPatient();
    void indexesAreThoseOfTheSchema();
    void sameOptionsGiveTheSameRows();
    void refusesAFolderWithData();
    void refusesNoPatients();

private:
    // Runs the query on the generated database and returns the first column of its first row as an
    // int. Every query passed here is a count.
    int count(const QString& sql) { return testsupport::exec(*m_conn, sql).Value(0).toInt(); }
    QTemporaryDir m_dir;
    // Kept so that sameOptionsGiveTheSameRows and both refusal tests reuse exactly the options of
    // the first run.
    hisdb::GeneratorOptions m_opt;
    hisdb::GeneratorResult m_result;
    std::unique_ptr<db::Connection> m_conn;
    // Kept open for the whole run, because rowsHangTogether runs each of its queries on the demo
    // as a baseline.
    std::unique_ptr<testsupport::TestDb> m_demo;
    // Demo row counts, to which the generated counts add. For example, tbMaster must end with
    // m_demoPatients + 60 rows.
    int m_demoPatients = 0, m_demoAdmissions = 0, m_demoOut = 0, m_demoCurrent = 0, m_demoLines = 0;
};

void TestGenerator::initTestCase()
{
    // The generated folder starts from the demo rows, so its counts are measured against this
    // baseline.
    m_demo = std::make_unique<testsupport::TestDb>(true);
    testsupport::TestDb& demo = *m_demo;
    m_demoPatients = demo.scalar(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbMaster")).toInt();
    m_demoAdmissions = demo.scalar(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbPatient")).toInt();
    m_demoOut = demo.scalar(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbOutPatient")).toInt();
    m_demoLines = demo.scalar(QStringLiteral("SELECT count(*) FROM STATION..tbNurseLogBook")).toInt();
    m_demoCurrent = demo.scalar(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL")).toInt();

    // Small counts keep the run short and still exercise every kind of row.
    m_opt.patients = 60;
    m_opt.admissions = 90;
    m_opt.outPatients = 40;
    m_opt.requestLines = 700;
    m_opt.currentAdmissions = 12;
    m_opt.dialysisRequests = 80;
    m_opt.chargeSlips = 60;
    m_opt.receivableSlips = 20;
    m_opt.assessments = 30;
    m_opt.results = 50;
    m_opt.charts = 15;
    m_opt.dischargeNotices = 15;
    m_opt.wardRequests = 15;
    m_opt.cashPatients = 12;
    m_opt.stockMovements = 600;
    m_opt.longStayLines = 120;
    // A fixed seed makes a second run with these options reproduce the rows, which
    // sameOptionsGiveTheSameRows compares.
    m_opt.seed = 7;
    // The folder must be generated before openEmbedded opens it. refusesAFolderWithData later
    // relies on this folder already holding data.
    m_result = hisdb::generateLargeData(m_dir.path(), m_opt);
    m_conn = hisdb::openEmbedded(m_dir.path());
}

void TestGenerator::countsAreAsAsked()
{
    QCOMPARE(m_result.requestLines, 700);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbMaster")), m_demoPatients + 60);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbPatient")), m_demoAdmissions + 90);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbOutPatient")), m_demoOut + 40);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM STATION..tbNurseLogBook")), m_demoLines + 700);
    // Current admissions are those with no discharge date. With 12 asked for, the demo's open
    // admissions plus 12 are expected.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL")),
             m_demoCurrent + 12);
    // the demo log-in is there too
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM PASSWORD..tbPasswordMaster WHERE EMPLOYEEID = '1001'")), 1);
    // the history
    QCOMPARE(m_result.dialysisRequests, 80);
    // Only a lower bound is checked, because the log book also holds the demo's rows.
    QVERIFY(count(QStringLiteral("SELECT count(*) FROM Velmora..tbvelmoraLogbook")) >= 80);
    QVERIFY(m_result.chargeLines >= 60);
    // The reported count of stock movements must equal the stock card's rows exactly and be at
    // least the 600 asked for.
    QCOMPARE(m_result.stockMovements, count(QStringLiteral("SELECT count(*) FROM INVENTORY..tbInvStockcard")));
    QVERIFY(m_result.stockMovements >= 600);
    // Each history table needs more than five rows. QVERIFY2 names the table that fell short.
    for (const char* table : { "Velmora..tbVelmoraResultEntry", "Velmora..tbKidneyAssessment",
                               "Velmora..tbKidneyReceivableRequest", "STATION..tbNursePatientCharges",
                               "STATION..tbNurseVitalSigns", "Velmora..tbKidneyDischargeNotice",
                               "Velmora..tbHemoNurseRequest", "CLINICAL_AREA..tbPTCashPatient",
                               "Velmora..tbKidneyCashCharges" })
        QVERIFY2(count(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))) > 5, table);
    // The laboratory and radiology results are summed, since the 50 results asked for are split
    // between the two tables.
    QVERIFY(count(QStringLiteral("SELECT (SELECT count(*) FROM STATION..tbNurseLabResult) + "
                                 "(SELECT count(*) FROM RADIOLOGY..tbRadioResult)")) > 20);
    // the patient who has stayed long: a current admission with the lines asked
    QVERIFY(!m_result.longStayAdmission.isEmpty());
    // The long-stay admission must carry at least the 120 longStayLines asked for.
    QVERIFY(count(QStringLiteral("SELECT count(*) FROM Velmora..tbKidneyCharges WHERE IdNum = '%1'")
                      .arg(m_result.longStayAdmission)) >= 120);
    // The same IdNum must appear exactly once as an admission with no discharge date.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbPatient WHERE IdNum = '%1' AND DcrDate IS NULL")
                       .arg(m_result.longStayAdmission)),
             1);
}

void TestGenerator::rowsHangTogether_data()
{
    // Each row is a count of rows that break a link. rowsHangTogether runs it on both databases
    // and compares the two counts.
    QTest::addColumn<QString>("orphans");
    QTest::newRow("admission without patient")
        << "SELECT count(*) FROM PATIENT_DATA..tbPatient a LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = a.HospNum "
           "WHERE m.HospNum IS NULL";
    // Only admissions from IdNum '3000000' upward are checked against tbpatient2.
    QTest::newRow("admission without patient record")
        << "SELECT count(*) FROM PATIENT_DATA..tbPatient a LEFT JOIN PATIENT_DATA..tbpatient2 p ON p.Idnum = a.IdNum "
           "WHERE p.Idnum IS NULL AND a.IdNum >= '3000000'";
    QTest::newRow("out-patient visit without patient record")
        << "SELECT count(*) FROM PATIENT_DATA..tbOutPatient o LEFT JOIN PATIENT_DATA..tbpatient2 p ON p.Idnum = o.IdNum "
           "WHERE p.Idnum IS NULL AND o.IdNum >= '700000'";
    QTest::newRow("out-patient without patient")
        << "SELECT count(*) FROM PATIENT_DATA..tbOutPatient o LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = o.HospNum "
           "WHERE m.HospNum IS NULL";
    // A request line must match an in-patient admission or an out-patient visit on both IdNum and
    // HospNum.
    QTest::newRow("request line of no visit")
        << "SELECT count(*) FROM STATION..tbNurseLogBook l WHERE NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbPatient a "
           "WHERE a.IdNum = l.IdNum AND a.HospNum = l.HospNum) AND NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbOutPatient o "
           "WHERE o.IdNum = l.IdNum AND o.HospNum = l.HospNum)";
    QTest::newRow("request of an unknown exam")
        << "SELECT count(*) FROM STATION..tbNurseLogBook l LEFT JOIN STATION..tbNurseExam e ON e.RevenueID = l.RevenueID "
           "AND e.Code = l.ItemID WHERE e.Code IS NULL";
    QTest::newRow("request outside its stay")
        << "SELECT count(*) FROM STATION..tbNurseLogBook l JOIN PATIENT_DATA..tbPatient a ON a.IdNum = l.IdNum WHERE "
           "l.RequestDate < a.AdmDate OR (a.DcrDate IS NOT NULL AND l.RequestDate > a.DcrDate)";
    QTest::newRow("pending request of a discharged patient")
        << "SELECT count(*) FROM STATION..tbNurseLogBook l JOIN PATIENT_DATA..tbPatient a ON a.IdNum = l.IdNum WHERE "
           "a.DcrDate IS NOT NULL AND l.RecordStatus = ' '";
    QTest::newRow("result without process")
        << "SELECT count(*) FROM STATION..tbNurseLogBook WHERE RecordStatus = 'R' AND (ProcessDate IS NULL OR "
           "ResultDate IS NULL OR ResultDate < ProcessDate)";
    QTest::newRow("discharged before admitted")
        << "SELECT count(*) FROM PATIENT_DATA..tbPatient WHERE DcrDate < AdmDate";
    // The IdNums of every in-patient admission and out-patient visit, used by the NOT IN checks
    // that follow.
    const QString registered = QStringLiteral(
        "(SELECT IdNum FROM PATIENT_DATA..tbPatient UNION ALL SELECT IdNum FROM PATIENT_DATA..tbOutPatient)");
    QTest::newRow("charge line of no registration")
        << "SELECT count(*) FROM Velmora..tbKidneyCharges WHERE IdNum NOT IN " + registered;
    // A dialysis request may also belong to a cash patient rather than a registration.
    QTest::newRow("dialysis request of no registration")
        << "SELECT count(*) FROM Velmora..tbvelmoraLogbook WHERE IdNum NOT IN " + registered
               + " AND IdNum NOT IN (SELECT IdNum FROM CLINICAL_AREA..tbPTCashPatient)";
    QTest::newRow("treatment record without its request")
        << "SELECT count(*) FROM Velmora..tbVelmoraResultEntry r WHERE NOT EXISTS (SELECT 1 FROM "
           "Velmora..tbvelmoraLogbook l WHERE l.IdNum = r.IdNum AND l.RequestNum = r.RequestNum)";
    QTest::newRow("charge line and registration of other patients")
        << "SELECT count(*) FROM Velmora..tbKidneyCharges c JOIN PATIENT_DATA..tbPatient a ON a.IdNum = c.IdNum "
           "WHERE a.HospNum <> c.HospNum";
    QTest::newRow("assessment of no registration")
        << "SELECT count(*) FROM Velmora..tbKidneyAssessment WHERE IdNum NOT IN " + registered;
    QTest::newRow("stock movement of no registration")
        << "SELECT count(*) FROM INVENTORY..tq_StockCardMovement WHERE IdNum NOT IN " + registered;
    QTest::newRow("laboratory result of no registration")
        << "SELECT count(*) FROM STATION..tbNurseLabResult WHERE IdNum NOT IN " + registered;
    // A cash receipt's HospNum must appear in at least one of the cash patient, master or walk-in
    // tables.
    QTest::newRow("cash receipt of no cash patient")
        << "SELECT count(*) FROM billing..tbCashCommunication c WHERE NOT EXISTS (SELECT 1 FROM "
           "CLINICAL_AREA..tbPTCashPatient p WHERE p.HospNum = c.HospNum) AND NOT EXISTS (SELECT 1 FROM "
           "PATIENT_DATA..tbMaster m WHERE m.HospNum = c.HospNum) AND NOT EXISTS (SELECT 1 FROM "
           "PATIENT_DATA..tbWalkIn w WHERE w.HospNum = c.HospNum)";
    // the numbers drawn next are not taken already
    QTest::newRow("next charge slip taken")
        << "SELECT count(*) FROM Velmora..tbKidneyCharges WHERE RefNum = 'C' || (SELECT ChargeSlip FROM "
           "Velmora..tbKidneyChargeSlip) || 'K'";
    // The next request number is 'TQ' followed by the stored Labnum, unchanged.
    QTest::newRow("next request number taken")
        << "SELECT count(*) FROM Velmora..tbvelmoraLogbook WHERE RequestNum = 'TQ' || (SELECT Labnum FROM "
           "Velmora..tbKidneyChargeSlip)";
    // The next assessment number is the stored counter plus one. For example, a stored 41 means
    // 'TQ-42' must not exist yet.
    QTest::newRow("next assessment number taken")
        << "SELECT count(*) FROM Velmora..tbKidneyAssessment WHERE AssessmentNum = 'TQ-' || (SELECT AssessmentNum + 1 "
           "FROM BILLING..tbAssessmentNum)";
}

void TestGenerator::rowsHangTogether()
{
    // Comparing to the demo allows for the orphans the demo already has, but for no new ones.
    QFETCH(QString, orphans);
    // none beyond what the demo has (its walk-in waits to be registered)
    QCOMPARE(count(orphans), m_demo->scalar(orphans).toInt());
}

void TestGenerator::currentAdmissionsAreOnePerPatient()
{
    // No HospNum may have more than one admission without a discharge date.
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM (SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS "
                                  "NULL GROUP BY HospNum HAVING count(*) > 1)")),
             0);
    // At least one request is still pending, so the current admissions carry open work.
    QVERIFY(count(QStringLiteral("SELECT count(*) FROM STATION..tbNurseLogBook WHERE RecordStatus = ' '")) > 0);
}

// Lists every index of both schemas as table.name:sql, sorted by name. ifnull gives empty text for
// indexes that have no stored sql.
static QStringList indexes(db::Connection& c)
{
    QStringList out;
    for (const char* schema : { "PATIENT_DATA", "STATION" }) {
        db::Recordset rs = testsupport::exec(c, QStringLiteral("SELECT tbl_name || '.' || name || ':' || ifnull(sql, '') FROM "
                                                    "%1.sqlite_master WHERE type = 'index' ORDER BY name")
                                         .arg(QLatin1String(schema)));
        for (; !rs.EOF_(); rs.MoveNext())
            out << rs.Text(0);
    }
    return out;
}

void TestGenerator::indexesAreThoseOfTheSchema()
{
    // The expected list comes from a TestDb built without the true argument.
    testsupport::TestDb fresh;
    const QStringList expected = indexes(fresh.conn());
    // This guard stops the comparison from passing trivially on two empty lists: the log-book
    // index must be present exactly once.
    QVERIFY(expected.filter(QStringLiteral("ixNurseLogBook_IdNum")).size() == 1);
    QCOMPARE(indexes(*m_conn), expected);
}

// Each table is dumped sorted by its first two columns, so the row order does not depend on the
// order of inserts.
static QStringList dump(db::Connection& c)
{
    QStringList out;
    for (const char* t : { "PATIENT_DATA..tbMaster", "PATIENT_DATA..tbPatient", "PATIENT_DATA..tbOutPatient",
                           "STATION..tbNurseLogBook" }) {
        out << testsupport::tableRows(c, QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QLatin1String(t)));
    }
    return out;
}

void TestGenerator::sameOptionsGiveTheSameRows()
{
    // A second folder is generated with the same options and seed, then compared table by table
    // with the first.
    QTemporaryDir again;
    hisdb::generateLargeData(again.path(), m_opt);
    auto other = hisdb::openEmbedded(again.path());
    QCOMPARE(dump(*other), dump(*m_conn));
}

void TestGenerator::refusesAFolderWithData()
{
    // m_dir already holds the data generated in initTestCase. The call must throw, and the log
    // book must keep exactly the demo rows plus 700.
    QVERIFY_THROWS_EXCEPTION(db::DbError, hisdb::generateLargeData(m_dir.path(), m_opt));
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM STATION..tbNurseLogBook")), m_demoLines + 700);
}

void TestGenerator::refusesNoPatients()
{
    // An empty folder, so that the zero patient count is the only reason left to refuse.
    QTemporaryDir empty;
    hisdb::GeneratorOptions o = m_opt;
    o.patients = 0;
    QVERIFY_THROWS_EXCEPTION(db::DbError, hisdb::generateLargeData(empty.path(), o));
}

QTEST_MAIN(TestGenerator)
#include "tst_generator.moc"
