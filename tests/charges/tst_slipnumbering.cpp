// An employee's own charge slip sequence: the number offered, the setting of a
// typed number past the numbers in use, and the refusals.
#include "Session.h"
#include "TestSupport.h"
#include "charges/ChargeSaving.h"
#include "charges/SlipNumbering.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "shell/Module1.h"
#include <QTest>

using namespace testsupport;

// Each test works on a fresh TestDb in which employee 1001 is on file and his slip counter stands
// at 120; init builds that state and cleanup throws it away, so no test sees another's rows.
class TestSlipNumbering : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void numberShownIsTheOnePrintSaveDraws_data();
    void numberShownIsTheOnePrintSaveDraws();
    void freeNumberIsStored();
    void printSaveTakesTheNumberSet();
    void usedNumbersArePassedOver_data();
    void usedNumbersArePassedOver();
    void employeeWithoutRowAdvancesAndGetsOne();
    void textThatIsNotANumberIsRefused_data();
    void textThatIsNotANumberIsRefused();
    void usedNumbersOfTheDatabase();

private:
    // Reads the employee's stored counter from tbHemoChargeSlip and gives -1 when the employee has
    // no row there.
    qint64 stored(const QString& employee);
    // Marks slip numbers in use, each where a save of another road keeps it.
    void use(const QStringList& slips, const QString& where = QStringLiteral("register"));
    // The session is built over this database in init, so the database has to outlive it.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Session> m_session;
};

// QtTest calls init before every test function and every data row, so each row starts again from
// counter 120.
void TestSlipNumbering::init()
{
    m_db = std::make_unique<TestDb>();
    testsupport::exec(m_db->conn(), "INSERT INTO PASSWORD..tbPasswordMaster (EMPLOYEEID, FirstName, LastName, Initial) VALUES "
                         "('1001','Maria','Reyes','MSR')");
    m_session = std::make_unique<Session>(*m_db);
    // The counter row that NextNumber and the draws start from; the data columns count from this
    // 120.
    testsupport::exec(m_db->conn(), "INSERT INTO Velmora..tbHemoChargeSlip (EmployeeID, ChargeSlip) VALUES ('1001', 120)");
}

void TestSlipNumbering::cleanup()
{
    // The session goes first, before the database it was made from.
    m_session.reset();
    m_db.reset();
}

qint64 TestSlipNumbering::stored(const QString& employee)
{
    const QVariant v = m_db->scalar("SELECT ChargeSlip FROM Velmora..tbHemoChargeSlip WHERE EmployeeID = ?", { employee });
    // A missing row reads as a null QVariant, which becomes -1 rather than 0.
    return v.isNull() ? -1 : v.toLongLong();
}

void TestSlipNumbering::use(const QStringList& slips, const QString& where)
{
    // The text picks the table: a unit charge line, a station charge line, or, for any other text,
    // an entry in the tq_SlipNumber register on the receivable road.
    const char* sql = where == QLatin1String("unit charge line")
        ? "INSERT INTO Velmora..tbKidneyCharges (HospNum, IdNum, ItemID, TransDate, RevenueID, RefNum) "
          "VALUES ('H1', 'A1', 'TQ01', '2019-03-04 08:00:00', 'TQ', ?)"
        : where == QLatin1String("station charge line")
        ? "INSERT INTO STATION..tbNursePatientCharges (IdNum, HospNum, RefNum, RevenueID, ItemID, TransDate) "
          "VALUES ('A1', 'H1', ?, 'TQ', 'TQ01', '2019-03-04 08:00:00')"
        : "INSERT INTO Velmora..tq_SlipNumber (RefNum, Road) VALUES (?, 'receivable')";
    // one transaction for a crowd of them
    QString error;
    // runInTransaction returns false and fills error when the work fails, so QVERIFY2 shows the
    // database's reason.
    const bool stored = db::runInTransaction(m_db->conn(), [&] {
        for (const QString& slip : slips)
            testsupport::exec(m_db->conn(), QString::fromLatin1(sql), { slip });
    }, &error);
    QVERIFY2(stored, qPrintable(error));
}

void TestSlipNumbering::numberShownIsTheOnePrintSaveDraws_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("inUse");     // numbers in use from the employee's counter (120) on
    QTest::addColumn<QString>("suffix");
    // With inUse 0 nothing is marked, so the counter's own 120 is the number shown.
    QTest::newRow("the counter's number is free") << "register" << 0 << "K";
    // Three numbers held, C120K to C122K, so the number shown should be 123.
    QTest::newRow("held by a unit charge line only") << "unit charge line" << 3 << "K";
    QTest::newRow("held by a station charge line only") << "station charge line" << 3 << "K";
    QTest::newRow("more than a thousand ahead") << "register" << 1500 << "K";
    QTest::newRow("more than a thousand on charge lines only") << "station charge line" << 1200 << "K";
    QTest::newRow("the site's own suffix") << "register" << 2 << "Y";
}

// The number the window shows is the one the employee's next Print/Save
// draws, and showing it draws nothing.
void TestSlipNumbering::numberShownIsTheOnePrintSaveDraws()
{
    QFETCH(QString, where);
    QFETCH(int, inUse);
    QFETCH(QString, suffix);
    QStringList slips;
    for (int i = 0; i < inUse; ++i)
        slips << QStringLiteral("C%1%2").arg(120 + i).arg(suffix);
    use(slips, where);
    // The register is counted before NextNumber runs, so the test can show that showing a number
    // adds no entry.
    const int registered = m_db->scalar("SELECT count(*) FROM Velmora..tq_SlipNumber").toInt();
    const qint64 shown = SlipNumbering::NextNumber(m_db->conn(), "1001", suffix);
    QCOMPARE(shown, qint64(120 + inUse));
    // A second call must give the same number, and the counter must still read 120. Together these
    // show that NextNumber reserves nothing.
    QCOMPARE(SlipNumbering::NextNumber(m_db->conn(), "1001", suffix), shown);
    QCOMPARE(stored("1001"), qint64(120));
    QCOMPARE(m_db->scalar("SELECT count(*) FROM Velmora..tq_SlipNumber").toInt(), registered);
    ChargeSaving::SlipContext ctx;
    ctx.EmployeeCode = "1001";
    ctx.SlipSuffix = suffix;
    // The context asks for employee 1001's own sequence, so the draw made in the transaction must
    // give C, the shown number and the suffix.
    ctx.EmployeeSequence = true;
    QString drawn, error;
    QVERIFY2(db::runInTransaction(m_db->conn(), [&] { drawn = ChargeSaving::DrawSlipNumber(m_db->conn(), ctx); }, &error),
             qPrintable(error));
    QCOMPARE(drawn, QStringLiteral("C%1%2").arg(shown).arg(suffix));
    // An employee with no counter row gets -1 from NextNumber.
    QCOMPARE(SlipNumbering::NextNumber(m_db->conn(), "9999", suffix), qint64(-1));
}

void TestSlipNumbering::freeNumberIsStored()
{
    QString error;
    // The spaces around 121 are accepted. Since 121 is not in use, it is stored as typed and
    // offered next.
    const qint64 n = SlipNumbering::SetSlipNumber(m_db->conn(), "1001", " 121 ", "K", &error);
    QCOMPARE(n, qint64(121));
    QCOMPARE(stored("1001"), qint64(121));
    QCOMPARE(SlipNumbering::NextNumber(m_db->conn(), "1001", "K"), qint64(121));
}

void TestSlipNumbering::printSaveTakesTheNumberSet()
{
    // The number reported available is the number of the employee's next
    // Print/Save slip.
    QString error;
    // Nothing holds 300, so it is stored as is. The next Print/Save draws C300K, and after that
    // the next number offered is 301.
    const qint64 n = SlipNumbering::SetSlipNumber(m_db->conn(), "1001", "300", "K", &error);
    QCOMPARE(n, qint64(300));
    ChargeSaving::SlipContext ctx;
    ctx.EmployeeCode = "1001";
    ctx.SlipSuffix = "K";
    ctx.EmployeeSequence = true;
    QCOMPARE(ChargeSaving::DrawSlipNumber(m_db->conn(), ctx), QStringLiteral("C300K"));
    QCOMPARE(SlipNumbering::NextNumber(m_db->conn(), "1001", "K"), qint64(301));
}

void TestSlipNumbering::usedNumbersArePassedOver_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QStringList>("used");
    QTest::addColumn<qint64>("available");
    QTest::newRow("two used") << "K" << QStringList{ "C121K", "C122K" } << qint64(123);
    // the site's own suffix is the one tested
    QTest::newRow("site suffix Y") << "Y" << QStringList{ "C121Y", "C121K" } << qint64(122);
    // A number used under another suffix does not block K, so 121 itself stays free.
    QTest::newRow("other suffix not in the way") << "K" << QStringList{ "C121Y" } << qint64(121);
    // no bound on how many are passed over: the draw passes them all too
    QStringList crowd;
    // 121 through 1620 are all used, 1,500 numbers, so the first free one is 1621.
    for (int n = 121; n < 1621; ++n)
        crowd << QStringLiteral("C%1K").arg(n);
    QTest::newRow("a crowd of 1,500") << "K" << crowd << qint64(1621);
}

void TestSlipNumbering::usedNumbersArePassedOver()
{
    QFETCH(QString, suffix);
    QFETCH(QStringList, used);
    QFETCH(qint64, available);
    use(used);
    QString error;
    // Every row types 121 with the row's own suffix. The stored counter and the next number
    // offered must both equal the first free number.
    const qint64 n = SlipNumbering::SetSlipNumber(m_db->conn(), "1001", "121", suffix, &error);
    QCOMPARE(n, available);
    QCOMPARE(stored("1001"), available);
    QCOMPARE(SlipNumbering::NextNumber(m_db->conn(), "1001", suffix), available);
}

void TestSlipNumbering::employeeWithoutRowAdvancesAndGetsOne()
{
    use({ "C500K", "C501K" });
    QString error;
    // Employee 1002 has no counter row. C500K and C501K are held, so 502 is set and stored as a
    // new row for him, while 1001 keeps 120.
    const qint64 n = SlipNumbering::SetSlipNumber(m_db->conn(), "1002", "500", "K", &error);
    QCOMPARE(n, qint64(502));
    QCOMPARE(stored("1002"), qint64(502));
    QCOMPARE(stored("1001"), qint64(120));
}

void TestSlipNumbering::textThatIsNotANumberIsRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("employee");
    QTest::addColumn<QString>("error");
    // Blank text, blanks only, a decimal, a fraction, dots, trailing letters, a minus sign and
    // non-ASCII digits are each refused with the same message.
    for (const char* t : { "", "  ", "12.5", "1/2", "..", "12a", "-5", "１２" })
        QTest::newRow(t[0] ? t : "empty") << QString::fromUtf8(t) << "1001" << "Invalid Chargeslip Number!";
    // A blank employee code is refused with its own message, even though 121 is a valid number.
    QTest::newRow("no employee") << "121" << " " << "Input the employee's code.";
}

void TestSlipNumbering::textThatIsNotANumberIsRefused()
{
    QFETCH(QString, text);
    QFETCH(QString, employee);
    QFETCH(QString, error);
    QString why;
    QCOMPARE(SlipNumbering::SetSlipNumber(m_db->conn(), employee, text, "K", &why), qint64(-1));
    QCOMPARE(why, error);
    // After a refusal the stored counter still reads 120.
    QCOMPARE(stored("1001"), qint64(120));
}

void TestSlipNumbering::usedNumbersOfTheDatabase()
{
    // A slip posted by the unit, a stock movement and a bill each hold their number.
    testsupport::exec(m_db->conn(), "INSERT INTO Velmora..tbKidneyCharges (HospNum, IdNum, ItemID, TransDate, RevenueID, RefNum) "
                         "VALUES ('H1','A1','HD01','2026-01-02 08:00:00','HM','C121K')");
    // A stock card movement that carries the slip number also counts as use.
    testsupport::exec(m_db->conn(), "INSERT INTO INVENTORY..tbInvStockcard (ItemID, Refnum) VALUES ('SP110','C122K')");
    // The lookup finds C121K even with spaces around it, while C123K, held nowhere, is free. The
    // set that follows therefore passes 121 and 122 and lands on 123.
    QVERIFY(Module1::IsChargeSlipVerified(" C121K "));
    QVERIFY(Module1::IsChargeSlipVerified("C122K"));
    QVERIFY(!Module1::IsChargeSlipVerified("C123K"));
    QString error;
    QCOMPARE(SlipNumbering::SetSlipNumber(m_db->conn(), "1001", "121", "K", &error), qint64(123));
}

// QTEST_MAIN makes the application object and runs every private slot, with init and cleanup
// around each one.
QTEST_MAIN(TestSlipNumbering)
#include "tst_slipnumbering.moc"
