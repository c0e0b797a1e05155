// The shared lookups and text helpers.
#include "TestSupport.h"
#include "shell/Global.h"
#include "shell/Module1.h"
#include <QTest>

using namespace testsupport;

// initTestCase seeds one database for every slot; the tests only read, so rows cannot disturb one
// another.
class TestSharedChecks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void inventoryType_data();
    void inventoryType();
    void refNumExists_data();
    void refNumExists();
    void departmentCleared_data();
    void departmentCleared();
    void hostileValuesStayValues();
    void nullToSpace_data();
    void nullToSpace();
    void padLeft_data();
    void padLeft();

private:
    // Owns the database for the whole test case; Global::DbConnection points into it.
    std::unique_ptr<TestDb> m_db;
};

void TestSharedChecks::initTestCase()
{
    m_db = std::make_unique<TestDb>();
    // The helpers under test read Global::DbConnection, so it is set before any test runs and
    // stays valid while m_db lives.
    Global::DbConnection = &m_db->conn();
    auto& c = m_db->conn();
    // L02 has a NULL type, so a NULL must come back as an empty string, the same as an unknown
    // location.
    testsupport::exec(c, "INSERT INTO INVENTORY..tbInvLocation (LocationID, InventoryType) VALUES ('L01','C'), ('L02', NULL)");
    // Each reference number from C10K to C17K sits in one table only, so each refNumExists row
    // proves that one table is searched; C13K is in none.
    testsupport::exec(c, "INSERT INTO BILLING..tbBillDailyBill (IdNum, Refnum, Amount) VALUES ('1001','C10K',5)");
    testsupport::exec(c, "INSERT INTO BILLING..tbBillOPDailyOut (IdNum, Refnum, Amount) VALUES ('0001B','C11K',5)");
    testsupport::exec(c, "INSERT INTO INVENTORY..tbInvStockcard (ItemID, Refnum) VALUES ('D1','C12K')");
    testsupport::exec(c, "INSERT INTO Velmora..tbvelmoraLogbook (HospNum, IdNum, RefNum, RequestNum) VALUES ('1','1001','C14K','TQ1')");
    testsupport::exec(c, "INSERT INTO BILLING..tbCashCommunication (RefNum, HospNum, IdNum) VALUES ('C15K','1','CASH')");
    testsupport::exec(c, "INSERT INTO Velmora..tq_PostedPackageContent (RefNum, PackageCode, ItemID) VALUES ('C16K','P1','I1')");
    testsupport::exec(c, "INSERT INTO Velmora..tq_SlipNumber (RefNum, Road) VALUES ('C17K','receivable')");
    // 2001 is cleared; 2002 (NULL date) and 2003 (empty date) must both count as not cleared.
    testsupport::exec(c, "INSERT INTO STATION..tbNurseDeptClearance (IdNum, RevenueID, ClearDate) VALUES "
              "('2001','HD','2024-03-01 10:00:00'), ('2002','HD',NULL), ('2003','HD','')");
}

void TestSharedChecks::inventoryType_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("type");
    // The blanks are trimmed before the lookup.
    QTest::newRow("blanks around the id") << " L01 " << "C";
    QTest::newRow("location without a type") << "L02" << "";
    QTest::newRow("unknown location") << "L99" << "";
}

void TestSharedChecks::inventoryType()
{
    QFETCH(QString, location);
    QFETCH(QString, type);
    QCOMPARE(Global::GetInventoryType(location), type);
}

void TestSharedChecks::refNumExists_data()
{
    QTest::addColumn<QString>("refNum");
    QTest::addColumn<bool>("exists");
    QTest::newRow("in-patient bill") << "C10K" << true;
    // A leading or trailing blank does not stop the match.
    QTest::newRow("out-patient bill") << " C11K" << true;
    QTest::newRow("stock card") << "C12K " << true;
    QTest::newRow("unit's log book (charge slips, paid requests)") << "C14K" << true;
    QTest::newRow("cash receipt (paid requests)") << "C15K" << true;
    QTest::newRow("posted package contents") << "C16K" << true;
    // "c17k" still finds the stored "C17K".
    QTest::newRow("register of numbers handed out (receivables)") << "c17k" << true;
    QTest::newRow("nowhere") << "C13K" << false;
}

void TestSharedChecks::refNumExists()
{
    QFETCH(QString, refNum);
    QFETCH(bool, exists);
    QCOMPARE(Module1::RefNumExists(refNum), exists);
}

void TestSharedChecks::departmentCleared_data()
{
    QTest::addColumn<QString>("idnum");
    QTest::addColumn<QString>("dept");
    QTest::addColumn<bool>("cleared");
    // Both the id and the department are trimmed before matching.
    QTest::newRow("cleared, blanks trimmed") << " 2001 " << " HD" << true;
    QTest::newRow("null clear date") << "2002" << "HD" << false;
    QTest::newRow("empty clear date") << "2003" << "HD" << false;
    QTest::newRow("no row") << "2004" << "HD" << false;
    // 2001 is cleared for HD only, so the department is part of the match.
    QTest::newRow("other department") << "2001" << "LB" << false;
}

void TestSharedChecks::departmentCleared()
{
    QFETCH(QString, idnum);
    QFETCH(QString, dept);
    QFETCH(bool, cleared);
    QCOMPARE(Module1::IsDepartmentCleared(idnum, dept), cleared);
}

// An apostrophe is a value like any other: no error, no match.
void TestSharedChecks::hostileValuesStayValues()
{
    // Each string is looked up whole: the text after the apostrophe belongs to the key, so nothing
    // matches and no error occurs.
    QCOMPARE(Global::GetInventoryType("L01' OR '1'='1"), QString());
    QCOMPARE(Module1::RefNumExists("x' OR '1'='1"), false);
    QCOMPARE(Module1::IsDepartmentCleared("2001' --", "HD"), false);
}

void TestSharedChecks::nullToSpace_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    // Null becomes one blank, while an empty string stays empty, so the two remain distinct.
    QTest::newRow("null is one blank") << QVariant() << " ";
    QTest::newRow("empty stays empty") << QVariant(QString()) << "";
    QTest::newRow("number") << QVariant(12) << "12";
}

void TestSharedChecks::nullToSpace()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QCOMPARE(Module1::NullToSpace(value), text);
    QCOMPARE(value, QVariant(text));   // the argument is replaced by the text
}

void TestSharedChecks::padLeft_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("result");
    // The blanks go after the text: "Dosage" has 6 characters, so 25 - 6 = 19 blanks follow it.
    QTest::newRow("padded") << "Dosage" << 25 << 1 << "Dosage" + QString(19, ' ');
    // " Dose " is trimmed to "Dose" (4 characters) and then takes 2 blanks to reach width 6.
    QTest::newRow("trimmed before padding") << " Dose " << 6 << 1 << "Dose  ";
    // The trimmed "Abc" already fills the width (3 of 3), and the result is the string as passed,
    // blanks included.
    QTest::newRow("too wide: as passed") << "  Abc  " << 3 << 1 << "  Abc  ";
    // Mode 2 gives an empty string.
    QTest::newRow("other mode") << "Dosage" << 25 << 2 << "";
}

void TestSharedChecks::padLeft()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(int, mode);
    QFETCH(QString, result);
    // PadLeft takes width and mode as short, so the int columns are narrowed here.
    QCOMPARE(Module1::PadLeft(text, short(width), short(mode)), result);
}

QTEST_GUILESS_MAIN(TestSharedChecks)
#include "tst_SharedChecks.moc"
