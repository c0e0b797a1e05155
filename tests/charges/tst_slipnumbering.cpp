// An employee's own charge slip sequence: the number offered, the setting of a
// typed number past the numbers in use, and the refusals.
#include "Session.h"
#include "TestSupport.h"
#include "charges/ChargeSaving.h"
#include "charges/SlipNumbering.h"
#include "platform/db/Connection.h"
#include "shell/Module1.h"
#include <QTest>

using namespace testsupport;

class TestSlipNumbering : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void nextNumberIsTheOnePrintSaveTakes();
    void freeNumberIsStored();
    void printSaveTakesTheNumberSet();
    void usedNumbersArePassedOver_data();
    void usedNumbersArePassedOver();
    void employeeWithoutRowAdvancesAndGetsOne();
    void noFreeNumberWithinTheBound();
    void textThatIsNotANumberIsRefused_data();
    void textThatIsNotANumberIsRefused();
    void usedNumbersOfTheDatabase();

private:
    qint64 stored(const QString& employee);
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Session> m_session;
};

void TestSlipNumbering::init()
{
    m_db = std::make_unique<TestDb>();
    testsupport::exec(m_db->conn(), "INSERT INTO PASSWORD..tbPasswordMaster (EMPLOYEEID, FirstName, LastName, Initial) VALUES "
                         "('1001','Maria','Reyes','MSR')");
    m_session = std::make_unique<Session>(*m_db);
    testsupport::exec(m_db->conn(), "INSERT INTO Velmora..tbHemoChargeSlip (EmployeeID, ChargeSlip) VALUES ('1001', 120)");
}

void TestSlipNumbering::cleanup()
{
    m_session.reset();
    m_db.reset();
}

qint64 TestSlipNumbering::stored(const QString& employee)
{
    const QVariant v = m_db->scalar("SELECT ChargeSlip FROM Velmora..tbHemoChargeSlip WHERE EmployeeID = ?", { employee });
    return v.isNull() ? -1 : v.toLongLong();
}

void TestSlipNumbering::nextNumberIsTheOnePrintSaveTakes()
{
    QCOMPARE(SlipNumbering::NextNumber(m_db->conn(), "1001"), qint64(120));
    QCOMPARE(SlipNumbering::NextNumber(m_db->conn(), "9999"), qint64(-1));
}

void TestSlipNumbering::freeNumberIsStored()
{
    QStringList asked;
    QString error;
    const qint64 n = SlipNumbering::SetSlipNumber(m_db->conn(), "1001", " 121 ", "K",
                                                  [&](const QString& s) { asked << s; return false; }, &error);
    QCOMPARE(n, qint64(121));
    QCOMPARE(asked, QStringList{ "C121K" });
    QCOMPARE(stored("1001"), qint64(121));
    QCOMPARE(SlipNumbering::NextNumber(m_db->conn(), "1001"), qint64(121));
}

void TestSlipNumbering::printSaveTakesTheNumberSet()
{
    // The number reported available is the number of the employee's next
    // Print/Save slip.
    QString error;
    const qint64 n = SlipNumbering::SetSlipNumber(m_db->conn(), "1001", "300", "K",
                                                  &Module1::IsChargeSlipVerified, &error);
    QCOMPARE(n, qint64(300));
    ChargeSaving::SlipContext ctx;
    ctx.EmployeeCode = "1001";
    ctx.SlipSuffix = "K";
    ctx.EmployeeSequence = true;
    QCOMPARE(ChargeSaving::DrawSlipNumber(m_db->conn(), ctx), QStringLiteral("C300K"));
    QCOMPARE(SlipNumbering::NextNumber(m_db->conn(), "1001"), qint64(301));
}

void TestSlipNumbering::usedNumbersArePassedOver_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QStringList>("used");
    QTest::addColumn<qint64>("available");
    QTest::newRow("two used") << "K" << QStringList{ "C121K", "C122K" } << qint64(123);
    // the site's own suffix is the one tested
    QTest::newRow("site suffix Y") << "Y" << QStringList{ "C121Y", "C121K" } << qint64(122);
    QTest::newRow("other suffix not in the way") << "K" << QStringList{ "C121Y" } << qint64(121);
}

void TestSlipNumbering::usedNumbersArePassedOver()
{
    QFETCH(QString, suffix);
    QFETCH(QStringList, used);
    QFETCH(qint64, available);
    QString error;
    const qint64 n = SlipNumbering::SetSlipNumber(m_db->conn(), "1001", "121", suffix,
                                                  [&](const QString& s) { return used.contains(s); }, &error);
    QCOMPARE(n, available);
    QCOMPARE(stored("1001"), available);
}

void TestSlipNumbering::employeeWithoutRowAdvancesAndGetsOne()
{
    QString error;
    const qint64 n = SlipNumbering::SetSlipNumber(m_db->conn(), "1002", "500", "K",
                                                  [](const QString& s) { return s == "C500K" || s == "C501K"; },
                                                  &error);
    QCOMPARE(n, qint64(502));
    QCOMPARE(stored("1002"), qint64(502));
    QCOMPARE(stored("1001"), qint64(120));
}

void TestSlipNumbering::noFreeNumberWithinTheBound()
{
    QString error;
    int asked = 0;
    const qint64 n = SlipNumbering::SetSlipNumber(m_db->conn(), "1002", "1", "K",
                                                  [&](const QString&) { ++asked; return true; }, &error);
    QCOMPARE(n, qint64(-1));
    QCOMPARE(asked, SlipNumbering::kMaxSkippedNumbers + 1);
    QCOMPARE(error, QStringLiteral("No unused charge slip number was found after 1000 tries."));
    QCOMPARE(stored("1002"), qint64(-1));
}

void TestSlipNumbering::textThatIsNotANumberIsRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("employee");
    QTest::addColumn<QString>("error");
    for (const char* t : { "", "  ", "12.5", "1/2", "..", "12a", "-5", "１２" })
        QTest::newRow(t[0] ? t : "empty") << QString::fromUtf8(t) << "1001" << "Invalid Chargeslip Number!";
    QTest::newRow("no employee") << "121" << " " << "Input the employee's code.";
}

void TestSlipNumbering::textThatIsNotANumberIsRefused()
{
    QFETCH(QString, text);
    QFETCH(QString, employee);
    QFETCH(QString, error);
    QString why;
    bool asked = false;
    QCOMPARE(SlipNumbering::SetSlipNumber(m_db->conn(), employee, text, "K",
                                          [&](const QString&) { asked = true; return false; }, &why),
             qint64(-1));
    QCOMPARE(why, error);
    QVERIFY(!asked);
    QCOMPARE(stored("1001"), qint64(120));
}

void TestSlipNumbering::usedNumbersOfTheDatabase()
{
    // A slip posted by the unit, a stock movement and a bill each hold their number.
    testsupport::exec(m_db->conn(), "INSERT INTO Velmora..tbKidneyCharges (HospNum, IdNum, ItemID, TransDate, RevenueID, RefNum) "
                         "VALUES ('H1','A1','HD01','2026-01-02 08:00:00','HM','C121K')");
    testsupport::exec(m_db->conn(), "INSERT INTO INVENTORY..tbInvStockcard (ItemID, Refnum) VALUES ('SP110','C122K')");
    QVERIFY(Module1::IsChargeSlipVerified(" C121K "));
    QVERIFY(Module1::IsChargeSlipVerified("C122K"));
    QVERIFY(!Module1::IsChargeSlipVerified("C123K"));
    QString error;
    QCOMPARE(SlipNumbering::SetSlipNumber(m_db->conn(), "1001", "121", "K", &Module1::IsChargeSlipVerified, &error),
             qint64(123));
}

QTEST_MAIN(TestSlipNumbering)
#include "tst_slipnumbering.moc"
