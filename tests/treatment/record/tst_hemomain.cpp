// The dialysis context members the shell and the workstation use: the counts
// that open the dialysis patient list, the modes and the summary-of-medicines check.
#include "TestSupport.h"
#include "platform/db/DbError.h"
#include "platform/db/ProcRegistry.h"
#include "treatment/record/HemoMain.h"
#include <QTest>

using namespace testsupport;

// Tests HemoMain's defaults and setters. They check the two counts it reads into string fields and
// the summary-of-medicines check. They also check the error it raises when no connection is set.
class TestHemoMain : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void startsEmpty();
    void logbookCount_data();
    void logbookCount();
    void treatmentRecordCount();
    void summaryCheck_data();
    void summaryCheck();
    void noConnectionIsAnError();

private:
    // Recreated by init() before every test function and every data row, so rows inserted for one
    // row never reach the next.
    std::unique_ptr<TestDb> m_db;
};

// Registers the medicine-list procedure once for the whole run. ProcRegistry is a singleton, so
// every fresh TestDb created by init() can call it by name.
void TestHemoMain::initTestCase()
{
    // The admission's medicines as the list procedure gives them, for this test:
    // three for admission "A-3", none for any other.
    db::ProcRegistry::instance().add(QStringLiteral("Velmora..spKidney_ListOfDrugs"), [](db::Connection& c, const QStringList& args) {
        // The three-row union gives one row per medicine, and the WHERE keeps them only when the
        // first argument is "A-3". So "A-3" yields 3 rows and "B-1" yields none, as summaryCheck's
        // data rows expect.
        return testsupport::exec(c, QStringLiteral("SELECT 'D' AS DrugName FROM (SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3) "
                                        "WHERE ? = 'A-3'"),
                         { db::argAt(args, 0) });
    });
}

// The previous TestDb is destroyed when the unique_ptr is reassigned.
void TestHemoMain::init() { m_db = std::make_unique<TestDb>(); }

void TestHemoMain::startsEmpty()
{
    // Built without a connection: every flag is false, both count strings are empty and
    // CountSummary is 0.
    HemoMain h;
    QCOMPARE(h.className(), QStringLiteral("Halvern.clshemomain"));
    QVERIFY(!h.Dialysis());
    QVERIFY(!h.blnCash());
    QVERIFY(h.checkLogbook().isEmpty());
    QVERIFY(h.checkTBResult().isEmpty());
    QVERIFY(!h.blnCheckSummary());
    QCOMPARE(h.CountSummary(), 0);
    // The overloads that take an argument set the value; the ones without an argument read it
    // back.
    h.Dialysis(true);
    h.blnCash(true);
    QVERIFY(h.Dialysis());
    QVERIFY(h.blnCash());
}

void TestHemoMain::logbookCount_data()
{
    // statuses are the RecordStatus values inserted for admission '7'. count is the string
    // CheckHemologbook must leave in checkLogbook.
    QTest::addColumn<QVariantList>("statuses");
    QTest::addColumn<QString>("count");
    QTest::newRow("empty log book") << QVariantList{} << "0";
    QTest::newRow("every result entered") << QVariantList{ "R", "R", "R" } << "0";
    QTest::newRow("null status not counted") << QVariantList{ QVariant(), "R" } << "0";
    // " ", "P" and "" are counted while NULL and "R" are not, giving "3". So only non-null
    // statuses other than "R" count, the empty string included.
    QTest::newRow("waiting and processed") << QVariantList{ " ", "P", QVariant(), "R", "" } << "3";
}

void TestHemoMain::logbookCount()
{
    QFETCH(QVariantList, statuses);
    QFETCH(QString, count);
    for (const QVariant& s : statuses)
        testsupport::exec(m_db->conn(), QStringLiteral("INSERT INTO Velmora..tbvelmoraLogbook (IdNum, RecordStatus) VALUES ('7', ?)"),
                             { s });
    HemoMain h;
    h.SQLConnection(&m_db->conn());
    // Preset to "stale" so the comparison proves the call overwrites the field, with "0" when no
    // status counts.
    h.checkLogbook(QStringLiteral("stale"));
    h.CheckHemologbook();
    QCOMPARE(h.checkLogbook(), count);
}

void TestHemoMain::treatmentRecordCount()
{
    HemoMain h;
    h.SQLConnection(&m_db->conn());
    // With no rows the result is "0", not an empty string.
    h.CheckHemoTBResult();
    QCOMPARE(h.checkTBResult(), QStringLiteral("0"));
    for (const char* req : { "TQ1", "TQ2" })
        testsupport::exec(m_db->conn(), QStringLiteral("INSERT INTO Velmora..tbVelmoraResultEntry (IdNum, RequestNum) VALUES ('9', ?)"),
                             { QString::fromLatin1(req) });
    // The same object recounts on each call, so two inserted rows now give "2".
    h.CheckHemoTBResult();
    QCOMPARE(h.checkTBResult(), QStringLiteral("2"));
}

void TestHemoMain::summaryCheck_data()
{
    // savedLines rows of tbhemosummarymeds are inserted for idnum. saved and count are the flag
    // and number CheckSummary must leave.
    QTest::addColumn<int>("savedLines");
    QTest::addColumn<QString>("idnum");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("count");
    // A-3 has two saved lines and three medicines in the list; the expected 2 and true show that
    // saved lines take precedence.
    QTest::newRow("saved lines win over the medicines") << 2 << "A-3" << true << 2;
    QTest::newRow("no saved lines: the medicines") << 0 << "A-3" << false << 3;
    // B-1 has neither saved lines nor medicines, so the flag is false and the count 0.
    QTest::newRow("neither") << 0 << "B-1" << false << 0;
}

void TestHemoMain::summaryCheck()
{
    QFETCH(int, savedLines);
    QFETCH(QString, idnum);
    QFETCH(bool, saved);
    QFETCH(int, count);
    for (int i = 1; i <= savedLines; ++i)
        testsupport::exec(m_db->conn(), QStringLiteral("INSERT INTO Velmora..tbhemosummarymeds (IdNum, DrugName, RowNum) VALUES (?, 'Epoetin', ?)"),
                             { idnum, QString::number(i) });
    // another admission's lines do not count
    testsupport::exec(m_db->conn(), QStringLiteral("INSERT INTO Velmora..tbhemosummarymeds (IdNum, DrugName, RowNum) VALUES ('Z-9', 'Iron', '1')"));
    HemoMain h;
    h.SQLConnection(&m_db->conn());
    // Flag and count are preset to the opposite value and to 99, so the comparisons prove
    // CheckSummary sets both in every case.
    h.blnCheckSummary(!saved);
    h.CountSummary(99);
    h.CheckSummary(idnum);
    QCOMPARE(h.blnCheckSummary(), saved);
    QCOMPARE(h.CountSummary(), count);
}

void TestHemoMain::noConnectionIsAnError()
{
    HemoMain h;
    h.checkLogbook(QStringLiteral("5"));
    // Without SQLConnection the call throws db::DbError and leaves the earlier "5" in place rather
    // than overwriting it.
    QVERIFY_THROWS_EXCEPTION(db::DbError, h.CheckHemologbook());
    QCOMPARE(h.checkLogbook(), QStringLiteral("5"));
}

QTEST_MAIN(TestHemoMain)
#include "tst_hemomain.moc"
