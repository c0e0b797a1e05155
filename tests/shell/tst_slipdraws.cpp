// "C...K" slip numbers of every road (charge slips, receivables, paid requests):
// one check decides whether a number is in use, so no road hands out a number
// another road has used, whichever counter it draws from.
#include "ConcurrentSaves.h"
#include "ProcOverride.h"
#include "TestSupport.h"
#include "assessment/PaidRequests.h"
#include "charges/ChargeSaving.h"
#include "platform/components/DrugMaster.h"
#include "receivables/PendingRequests.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "receivables/ReceivableSaving.h"
#include "shell/Module1.h"
#include "shell/StoredProcs.h"
#include "platform/db/Recordset.h"
#include <QScopeGuard>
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
    void aCrowdAheadOfTheCounterIsPassedOnEveryRoad_data();
    void aCrowdAheadOfTheCounterIsPassedOnEveryRoad();
    void aFailedSaveHandsOutNothingAndTheNextFindsTheSameNumber();
    void everyPlaceANumberStandsKeepsItFromTheDraw_data();
    void everyPlaceANumberStandsKeepsItFromTheDraw();

private:
    static QString draw(db::Connection& c, const std::function<QString()>& drawOne);
};

namespace {

// One save on a road that draws a "C...K" number, on the demo's first current
// in-patient; the number it saved under, or "" with the reason in `error`.
QString saveOn(const QString& road, db::Connection& c, QString* error)
{
    db::Recordset who = exec(c, QStringLiteral("SELECT IdNum, HospNum, RoomID, AttendingDr1 FROM "
                                                 "PATIENT_DATA..tbPatient WHERE DcrDate IS NULL ORDER BY IdNum"));
    const QString adm = who.Text(0), hosp = who.Text(1), room = who.Text(2), doctor = who.Text(3);
    components::DrugMaster drugs;
    drugs.attach(&c);
    QString slip;
    bool ok = false;
    if (road == QLatin1String("charge slip") || road == QLatin1String("print/save")) {
        ChargeSaving::SlipContext ctx;
        ctx.HospitalNumber = hosp;
        ctx.AdmissionNumber = adm;
        ctx.Room = room;
        ctx.UnitCode = QStringLiteral("TQ");
        ctx.DoctorID = doctor;
        ctx.DoctorName = QStringLiteral("DR. ANA CRUZ");
        ctx.EmployeeCode = QStringLiteral("1001");
        ctx.PatientType = QStringLiteral("I");
        ctx.PackageDepartment = QStringLiteral("PK");
        ctx.SlipSuffix = QStringLiteral("K");
        ctx.EmployeeSequence = road == QLatin1String("print/save");
        ChargeSaving::ChargeLine l;
        l.Row = 1;
        l.DepartmentCode = QStringLiteral("TQ");
        l.ItemCode = QStringLiteral("TQ01");
        l.Description = QStringLiteral("DIALYSIS CHAIR FEE");
        l.Quantity = QStringLiteral("1");
        l.Amount = QStringLiteral("500.00");
        ChargeSaving::SlipResult r;
        ok = ChargeSaving::SaveChargeSlip(c, drugs, { l }, ctx, &r, error);
        slip = r.SlipNumber;
    } else if (road == QLatin1String("receivable")) {
        const Receivables::Account account{ hosp, adm, QStringLiteral("I"), room, QStringLiteral("1001") };
        ok = Receivables::SaveReceivable(c, drugs, { Receivables::Line{ "TQ", "TQ01", "DIALYSIS CHAIR FEE", "1", "500", "" } },
                                         account, QStringLiteral("K"), {}, false, &slip, error);
    } else if (road == QLatin1String("paid request")) {
        PaidRequests::Patient p;
        p.AdmissionNumber = adm;
        p.HospitalNumber = hosp;
        p.DoctorCode = doctor;
        p.Room = room;
        PaidRequests::Refusal refusal;
        ok = PaidRequests::Save(c, p, { { 1, "TQ", "TQ01", "DIALYSIS CHAIR FEE", "500.00", "1", "500.00" } },
                                QStringLiteral("K"), QStringLiteral("TQ"), &slip, &refusal, error);
        if (refusal.refused())
            *error = refusal.Text;
    } else if (road == QLatin1String("pending request")) {
        db::Recordset rs = PendingRequests::Search(c, false, QString());
        QStringList row;
        for (int col = 0; !rs.EOF_() && col < rs.FieldCount(); ++col)
            row << rs.Text(col);
        ok = PendingRequests::Post(c, row, QStringLiteral("1001"), QStringLiteral("K"), &slip, error);
    }
    return ok ? slip : QString();
}

// The counter each road draws from.
QString counterSql(const QString& road)
{
    if (road == QLatin1String("paid request"))
        return QStringLiteral("SELECT RefNum FROM STATION..tbKidneySlip");
    if (road == QLatin1String("print/save") || road == QLatin1String("pending request"))
        return QStringLiteral("SELECT ChargeSlip FROM Velmora..tbHemoChargeSlip WHERE EmployeeID = '1001'");
    return QStringLiteral("SELECT ChargeSlip FROM Velmora..tbKidneyChargeSlip");
}

// Numbers `from` to `to` in use, as other roads and the hospital leave them:
// bill lines and entries of the program's register, taking turns.
void crowd(db::Connection& c, qint64 from, qint64 to, qint64 hole)
{
    exec(c, QStringLiteral("WITH RECURSIVE n(v) AS (SELECT ? UNION ALL SELECT v + 1 FROM n WHERE v < ?) "
                           "INSERT INTO BILLING..tbBillDailyBill (IdNum, Refnum, Amount) "
                           "SELECT '9', 'C' || v || 'K', 1 FROM n WHERE v % 2 = 0 AND v <> ?"),
         { from, to, hole });
    exec(c, QStringLiteral("WITH RECURSIVE n(v) AS (SELECT ? UNION ALL SELECT v + 1 FROM n WHERE v < ?) "
                           "INSERT OR IGNORE INTO Velmora..tq_SlipNumber (RefNum, Road) "
                           "SELECT 'C' || v || 'K', 'paid request' FROM n WHERE v % 2 = 1 AND v <> ?"),
         { from, to, hole });
}

} // namespace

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

void TestSlipDraws::aCrowdAheadOfTheCounterIsPassedOnEveryRoad_data()
{
    QTest::addColumn<QString>("road");
    for (const char* road : { "charge slip", "print/save", "receivable", "paid request", "pending request" })
        QTest::newRow(road) << QString::fromLatin1(road);
}

// Well over a thousand numbers in use ahead of the road's counter, with one
// free among them: the save takes that one and leaves the counter past it; the
// next save passes the rest of the crowd and takes the first number after it.
void TestSlipDraws::aCrowdAheadOfTheCounterIsPassedOnEveryRoad()
{
    QFETCH(QString, road);
    TestDb demo(true);
    db::Connection& c = demo.conn();
    StoredProcs::setEncoderProvider([] { return QStringLiteral("1001"); });
    const auto restore = qScopeGuard([] { StoredProcs::setEncoderProvider({}); });
    const qint64 next = demo.scalar(counterSql(road)).toLongLong();
    QVERIFY(next > 0);
    const qint64 hole = next + 1800, end = next + 2500;
    crowd(c, next, end - 1, hole);
    for (qint64 n : { hole, end })
        QVERIFY(!Module1::RefNumExists(c, QStringLiteral("C%1K").arg(n)));

    QString error;
    const QString first = saveOn(road, c, &error);
    QCOMPARE(first, QStringLiteral("C%1K").arg(hole));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(demo.scalar(counterSql(road)).toLongLong(), hole + 1);
    const QString second = saveOn(road, c, &error);
    QVERIFY2(!second.isEmpty(), qPrintable(error));
    QCOMPARE(second, QStringLiteral("C%1K").arg(end));
    QCOMPARE(demo.scalar(counterSql(road)).toLongLong(), end + 1);
    // both saves stand under their numbers, each number once in the register
    for (const QString& slip : { first, second }) {
        QCOMPARE(demo.scalar("SELECT count(*) FROM Velmora..tq_SlipNumber WHERE RefNum = ?", { slip }).toInt(), 1);
        QVERIFY(demo.scalar("SELECT (SELECT count(*) FROM Velmora..tbKidneyCharges WHERE RefNum = ?) "
                            "+ (SELECT count(*) FROM STATION..tbNursePatientCharges WHERE RefNum = ?) "
                            "+ (SELECT count(*) FROM Velmora..tbvelmoraLogbook WHERE RefNum = ?)",
                            { slip, slip, slip }).toInt() > 0);
    }
}

// A save that fails after its draw takes the counter back with it: the number
// was handed out to nobody, and the next save finds it again through the crowd.
void TestSlipDraws::aFailedSaveHandsOutNothingAndTheNextFindsTheSameNumber()
{
    TestDb demo(true);
    db::Connection& c = demo.conn();
    const qint64 next = demo.scalar(counterSql("receivable")).toLongLong();
    crowd(c, next, next + 1499, next + 1499);
    // the receivable touch fails: the whole save is rolled back
    exec(c, "CREATE TRIGGER BILLING.failTouch BEFORE INSERT ON tbReceivableOtherInfo "
            "BEGIN SELECT RAISE(ABORT, 'the touch failed'); END");
    QString error;
    QVERIFY(saveOn("receivable", c, &error).isEmpty());
    QVERIFY2(error.contains("the touch failed"), qPrintable(error));
    QCOMPARE(demo.scalar(counterSql("receivable")).toLongLong(), next);
    QCOMPARE(demo.scalar("SELECT count(*) FROM Velmora..tq_SlipNumber WHERE Road = 'receivable' AND RefNum = ?",
                         { QStringLiteral("C%1K").arg(next + 1499) }).toInt(), 0);
    exec(c, "DROP TRIGGER BILLING.failTouch");
    QCOMPARE(saveOn("receivable", c, &error), QStringLiteral("C%1K").arg(next + 1499));
    QCOMPARE(demo.scalar(counterSql("receivable")).toLongLong(), next + 1500);
}

void TestSlipDraws::everyPlaceANumberStandsKeepsItFromTheDraw_data()
{
    QTest::addColumn<QString>("insert");
    QTest::newRow("in-patient bill") << "INSERT INTO BILLING..tbBillDailyBill (IdNum, Refnum, Amount) VALUES ('9', ?, 1)";
    QTest::newRow("out-patient bill") << "INSERT INTO BILLING..tbBillOPDailyOut (IdNum, Refnum, Amount) VALUES ('9B', ?, 1)";
    QTest::newRow("stock card") << "INSERT INTO INVENTORY..tbInvStockcard (Refnum, ItemID) VALUES (?, 'X')";
    QTest::newRow("unit log book") << "INSERT INTO Velmora..tbvelmoraLogbook (IdNum, RefNum) VALUES ('9', ?)";
    QTest::newRow("cash receipt") << "INSERT INTO BILLING..tbCashCommunication (RefNum) VALUES (?)";
    QTest::newRow("posted package content")
        << "INSERT INTO Velmora..tq_PostedPackageContent (RefNum, PackageCode, ItemID) VALUES (?, 'P1', 'X')";
    QTest::newRow("register, other case") << "INSERT INTO Velmora..tq_SlipNumber (RefNum, Road) VALUES (lower(?), 'x')";
    // Old slips whose other rows were archived: the unit's own charge lines (a
    // charge slip's, a paid request's) and the nursing stations' (a receivable's,
    // a paid request's charged to the account). The program looks there itself,
    // whatever the hospital's slip verification covers.
    QTest::newRow("unit charge line only")
        << "INSERT INTO Velmora..tbKidneyCharges (HospNum, IdNum, ItemID, TransDate, RevenueID, RefNum) "
           "VALUES ('H9', '9', 'TQ01', '2019-03-04 08:00:00', 'TQ', ?)";
    QTest::newRow("station charge line only")
        << "INSERT INTO STATION..tbNursePatientCharges (IdNum, HospNum, RefNum, RevenueID, ItemID, TransDate) "
           "VALUES ('9', 'H9', ?, 'TQ', 'TQ01', '2019-03-04 08:00:00')";
}

// The run search looks where the one-number check looks: a number in any of
// those places is passed over by the search as by the check, even where the
// hospital's slip verification finds nothing (a server whose procedure looks
// elsewhere).
void TestSlipDraws::everyPlaceANumberStandsKeepsItFromTheDraw()
{
    QFETCH(QString, insert);
    const ProcOverride verificationSeesNothing(QStringLiteral("laboratory..Verifiy_Chargeslip"),
                                               [](db::Connection&, const QStringList&) { return db::Recordset(); });
    TestDb db;
    db::Connection& c = db.conn();
    exec(c, "UPDATE STATION..tbKidneySlip SET RefNum = 40");
    for (int n = 40; n < 45; ++n)
        exec(c, "INSERT INTO BILLING..tbBillDailyBill (IdNum, Refnum, Amount) VALUES ('9', ?, 1)",
             { QStringLiteral("C%1K").arg(n) });
    exec(c, insert, { QStringLiteral("C45K") });
    QVERIFY(Module1::RefNumExists(c, QStringLiteral("C45K")));
    QCOMPARE(Module1::FirstUnusedSlipNumber(c, 40, QStringLiteral("K")), qint64(46));
    QCOMPARE(draw(c, [&] { return StoredProcs::NextSlipNumber(c, QStringLiteral("K")); }), QStringLiteral("C46K"));
    QCOMPARE(db.scalar("SELECT RefNum FROM STATION..tbKidneySlip").toInt(), 47);
    // The charge slips' draws, from the unit's counter and from a nurse's own,
    // pass it as well (C46K is the paid request's now).
    ChargeSaving::SlipContext ctx;
    ctx.EmployeeCode = QStringLiteral("1001");
    ctx.SlipSuffix = QStringLiteral("K");
    exec(c, "UPDATE Velmora..tbKidneyChargeSlip SET ChargeSlip = 40");
    QCOMPARE(draw(c, [&] { return ChargeSaving::DrawSlipNumber(c, ctx); }), QStringLiteral("C47K"));
    exec(c, "INSERT INTO Velmora..tbHemoChargeSlip (EmployeeID, ChargeSlip) VALUES ('1001', 40)");
    ctx.EmployeeSequence = true;
    QCOMPARE(draw(c, [&] { return ChargeSaving::DrawSlipNumber(c, ctx); }), QStringLiteral("C48K"));
}

QTEST_MAIN(TestSlipDraws)
#include "tst_slipdraws.moc"
