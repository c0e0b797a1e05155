// "C...K" slip numbers of every road (charge slips, receivables, paid requests):
// one check decides whether a number is in use, so no road hands out a number
// another road has used, whichever counter it draws from.
#include "ConcurrentSaves.h"
#include "TestSupport.h"
#include "charges/ChargeSaving.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "receivables/ReceivableSaving.h"
#include "shell/Module1.h"
#include "shell/StoredProcs.h"
#include <QSet>
#include <QTest>

using namespace testsupport;

class TestSlipDraws : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void freshDemoRoadsNeverShareANumber();
    void aNumberAnotherRoadTookIsPassedOver();
    void workstationsOnDifferentRoadsAtOnceNeverShare();
    void aNumberTakenMeanwhileRefusesTheSave();
    void aCounterFarBehindEndsWithAnError();

private:
    static QString draw(db::Connection& c, const std::function<QString()>& drawOne);
};

QString TestSlipDraws::draw(db::Connection& c, const std::function<QString()>& drawOne)
{
    QString slip, error;
    if (!db::runInTransaction(c, [&] { slip = drawOne(); }, &error))
        QTest::qFail(qPrintable(error), __FILE__, __LINE__);
    return slip;
}

// A fresh demo: the paid requests, the unit's charge slips, the receivables and
// a nurse's own series each draw 120 numbers; none is a number the demo's slips
// stand under, and no two draws share one.
void TestSlipDraws::freshDemoRoadsNeverShareANumber()
{
    TestDb demo(true);
    db::Connection& c = demo.conn();
    QSet<QString> onFile;
    {
        const db::contract::HospitalSide readBack;
        for (const char* sql : { "SELECT DISTINCT RefNum FROM Velmora..tbKidneyCharges",
                                 "SELECT DISTINCT RefNum FROM Velmora..tbvelmoraLogbook WHERE RefNum IS NOT NULL",
                                 "SELECT DISTINCT RefNum FROM BILLING..tbCashCommunication",
                                 "SELECT DISTINCT RefNum FROM STATION..tbNursePatientCharges" })
            for (db::Recordset rs = c.Execute(QString::fromLatin1(sql)); !rs.EOF_(); rs.MoveNext())
                onFile << rs.Text(0).trimmed().toUpper();
    }
    QVERIFY(onFile.size() > 10);

    ChargeSaving::SlipContext unit;
    unit.SlipSuffix = QStringLiteral("K");
    ChargeSaving::SlipContext nurse = unit;
    nurse.EmployeeSequence = true;
    nurse.EmployeeCode = QStringLiteral("1001");
    QSet<QString> drawn;
    QStringList shared;
    for (int i = 0; i < 120; ++i) {
        const QStringList slips = {
            draw(c, [&] { return StoredProcs::NextSlipNumber(c, QStringLiteral("K")); }),
            draw(c, [&] { return ChargeSaving::DrawSlipNumber(c, unit); }),
            draw(c, [&] { return Receivables::NewChargeSlip(c, QStringLiteral("K"), {}); }),
            draw(c, [&] { return ChargeSaving::DrawSlipNumber(c, nurse); }),
        };
        for (const QString& s : slips) {
            QVERIFY(s.startsWith(QLatin1Char('C')) && s.endsWith(QLatin1Char('K')));
            if (onFile.contains(s.toUpper()) || drawn.contains(s.toUpper()))
                shared << s;
            drawn << s.toUpper();
        }
    }
    QVERIFY2(shared.isEmpty(), qPrintable(shared.join(QStringLiteral(", "))));
    QCOMPARE(demo.scalar("SELECT count(*) FROM Velmora..tq_SlipNumber").toInt(), 480);
}

// Two counters that meet: the paid request's counter reaches the number the
// unit's counter handed to a charge slip, and passes over it.
void TestSlipDraws::aNumberAnotherRoadTookIsPassedOver()
{
    TestDb db;
    db::Connection& c = db.conn();
    exec(c, "UPDATE Velmora..tbKidneyChargeSlip SET ChargeSlip = 57");
    exec(c, "UPDATE STATION..tbKidneySlip SET RefNum = 56");
    ChargeSaving::SlipContext unit;
    unit.SlipSuffix = QStringLiteral("K");
    QCOMPARE(draw(c, [&] { return ChargeSaving::DrawSlipNumber(c, unit); }), QStringLiteral("C57K"));
    QCOMPARE(draw(c, [&] { return StoredProcs::NextSlipNumber(c, QStringLiteral("K")); }), QStringLiteral("C56K"));
    QCOMPARE(draw(c, [&] { return StoredProcs::NextSlipNumber(c, QStringLiteral("K")); }), QStringLiteral("C58K"));
    QCOMPARE(db.scalar("SELECT RefNum FROM STATION..tbKidneySlip").toInt(), 59);
    // and the receivable road, on the unit's counter, passes over the paid one
    QCOMPARE(draw(c, [&] { return Receivables::NewChargeSlip(c, QStringLiteral("K"), {}); }), QStringLiteral("C59K"));
    QCOMPARE(db.scalar("SELECT Road FROM Velmora..tq_SlipNumber WHERE RefNum = 'C58K'").toString(),
             QStringLiteral("paid request"));
    QCOMPARE(db.scalar("SELECT Road FROM Velmora..tq_SlipNumber WHERE RefNum = 'C59K'").toString(),
             QStringLiteral("receivable"));
}

// Two workstations at the same moment, one posting charge slips and one paid
// requests, on counters that hand out the same numbers: no number is stored
// twice.
void TestSlipDraws::workstationsOnDifferentRoadsAtOnceNeverShare()
{
    TestDb db;
    exec(db.conn(), "UPDATE Velmora..tbKidneyChargeSlip SET ChargeSlip = 100");
    exec(db.conn(), "UPDATE STATION..tbKidneySlip SET RefNum = 100");
    const std::unique_ptr<db::Connection> charges = db.openAnother(), paid = db.openAnother();
    ChargeSaving::SlipContext unit;
    unit.SlipSuffix = QStringLiteral("K");
    const ConcurrentSaves saves = saveFromTwoConnections(*charges, *paid, 60, [&](db::Connection& c, QString* slip,
                                                                                 QString* error) {
        return db::runInTransaction(c, [&] {
            *slip = &c == charges.get() ? ChargeSaving::DrawSlipNumber(c, unit)
                                        : StoredProcs::NextSlipNumber(c, QStringLiteral("K"));
        }, error);
    });
    QVERIFY2(saves.Errors.isEmpty(), qPrintable(saves.Errors));
    QCOMPARE(saves.Numbers.size(), 120); // a number handed out twice would count once
    QCOMPARE(db.scalar("SELECT count(*) FROM Velmora..tq_SlipNumber").toInt(), 120);
}

// A number that another workstation's save entered between the check and the
// entry meets the register's key: the save is refused, never stored under a
// shared number.
void TestSlipDraws::aNumberTakenMeanwhileRefusesTheSave()
{
    TestDb db;
    db::Connection& c = db.conn();
    QString error;
    const bool ok = db::runInTransaction(c, [&] {
        QVERIFY(Module1::ClaimSlipNumber(c, QStringLiteral("C70K"), QStringLiteral("charge slip")));
        Module1::ClaimSlipNumber(c, QStringLiteral("C71K"), QStringLiteral("charge slip"));
        // the other save's entry, as the register's key meets it
        c.Execute(QStringLiteral("INSERT INTO Velmora..tq_SlipNumber (RefNum, Road) VALUES (?, ?)"),
                  { QStringLiteral("c71k"), QStringLiteral("paid request") });
    }, &error);
    QVERIFY(!ok);
    QVERIFY(!error.isEmpty());
    QCOMPARE(db.scalar("SELECT count(*) FROM Velmora..tq_SlipNumber").toInt(), 0);
}

// Every number from the counter on is in use: the draw ends with an error
// rather than searching without end, and the save stores nothing.
void TestSlipDraws::aCounterFarBehindEndsWithAnError()
{
    TestDb db;
    db::Connection& c = db.conn();
    exec(c, "UPDATE STATION..tbKidneySlip SET RefNum = 1");
    exec(c, QStringLiteral("WITH RECURSIVE n(v) AS (SELECT 1 UNION ALL SELECT v + 1 FROM n WHERE v < 1000) "
                                 "INSERT INTO BILLING..tbBillDailyBill (IdNum, Refnum, Amount) "
                                 "SELECT '9', 'C' || v || 'K', 1 FROM n"));
    QString error;
    QVERIFY(!db::runInTransaction(c, [&] { StoredProcs::NextSlipNumber(c, QStringLiteral("K")); }, &error));
    QVERIFY2(error.contains(QStringLiteral("1000")), qPrintable(error));
    QCOMPARE(db.scalar("SELECT RefNum FROM STATION..tbKidneySlip").toInt(), 1);
}

QTEST_MAIN(TestSlipDraws)
#include "tst_slipdraws.moc"
