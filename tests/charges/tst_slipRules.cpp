// The slip's rules where each road asks them: a cancel that would leave a slip
// below zero is refused on every cancelling road (and the discount is
// cancelled first, from the list that offers it), a package under the package
// department is the whole package on the receivable entry and in the
// assessment, and a ward's request is posted only when the hospital's update
// can tell it from every other.
#include "Session.h"
#include "TestSupport.h"
#include "assessment/AssessmentSaving.h"
#include "charges/ChargeCancelling.h"
#include "charges/ChargeSaving.h"
#include "charges/SlipRules.h"
#include "platform/components/DrugMaster.h"
#include "platform/components/PatientSearch.h"
#include "platform/db/DbError.h"
#include "platform/db/SpCall.h"
#include "receivables/PendingRequests.h"
#include "receivables/ReceivableSaving.h"
#include "receivables/RequestCancellation.h"
#include "shell/Global.h"
#include <QTest>

using namespace testsupport;

namespace {

// Checks the slip rules by saving real slips through the receivable entry, the charge window,
// request cancellation, the assessment and pending-request posting, then reading back billed
// amounts, stock movements and request marks. Each test builds its own Fixture: a demo copy and a
// signed-in session, plus two other-revenue items, an inventory item and a two-line package. The
// Fixture's helpers save receivable slips, cancel lines from the receivable list, and total a
// slip's bill or stock. Data-driven tests pair an _data function with the test of the same name.
// kPoster is the employee code on every save, cancel and post.
const QString kPoster = QStringLiteral("1001");

// A fresh demo folder, signed in, with an in-patient and the test's package
// (a service and two of a stocked supply, 19,500.00 as the demo's own).
struct Fixture {
    // Declared before session so that it is built first; session is initialised from it, and
    // member order decides construction order.
    DemoCopy data;
    Session session{ data };
    // Filled by the constructor from the lowest IdNum in-patient who has neither a discharge date
    // nor a billing date.
    QString adm, hosp, room, lastName, doctor, location;

    Fixture()
    {
        db::Connection& conn = data.conn();
        db::Recordset p = exec(conn, "SELECT p.IdNum, p.HospNum, p.RoomID, m.LastName, p.AttendingDr1 "
                                     "FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
                                     "WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL ORDER BY p.IdNum LIMIT 1");
        // The comma operator assigns the five columns in the order the SELECT lists them.
        adm = p.Text(0), hosp = p.Text(1), room = p.Text(2), lastName = p.Text(3), doctor = p.Text(4);
        location = exec(conn, "SELECT LocationID FROM BUILD_FILE..tbCoRevenueCode WHERE RevenueID = 'HQ'").Text(0);
        // TQ81 is charged at 300 and TQ82 at 500; each rate column carries the same value, so any
        // rate the save picks gives that price.
        exec(conn, "INSERT INTO BUILD_FILE..tbCoOtherRevenue (RevenueID, ItemID, Description, RateA, RateB, RateC, "
                   "RateD, RateE, RateH, Status) VALUES ('TQ', 'TQ81', 'RULE TEST SERVICE', 300, 300, 300, 300, 300, "
                   "300, 'A'), ('TQ', 'TQ82', 'RULE TEST CARE', 500, 500, 500, 500, 500, 500, 'A')");
        // SY82 has to exist in the inventory master for the package's supply line to be drawn from
        // stock.
        exec(conn, "INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName) VALUES ('SY82', 'RULE TEST LINE SET')");
        // Each row repeats the package header and adds one content line: one TQ82 at 500.00 and
        // two SY82 at 200.00 each. The package amount is 6500.00.
        exec(conn, "INSERT INTO Velmora..tbHemoPackage (PackageCode, PackageName, PackageType, PackageAmount, "
                   "RevenueID, ItemID, ItemDescription, Quantity, Amount) VALUES "
                   "('PKG-R', 'RULE TEST PACKAGE', '0', '6500.00', 'TQ', 'TQ82', 'RULE TEST CARE', '1', '500.00'),"
                   "('PKG-R', 'RULE TEST PACKAGE', '0', '6500.00', 'HQ', 'SY82', 'RULE TEST LINE SET', '2', '200.00')");
    }
    Receivables::Account account(const QString& employee = kPoster) const
    {
        // Builds the account from the Fixture's in-patient with patient type "I". The employee
        // defaults to kPoster.
        return { hosp, adm, QStringLiteral("I"), room, employee };
    }
    // A receivable slip of `lines`, saved as the receivable entry saves it.
    bool receivable(const QList<Receivables::Line>& lines, QString* slip, QString* error)
    {
        // Saves through the same call the receivable entry uses, always on the Fixture's account.
        // It returns false with error set when the save refuses the lines.
        return Receivables::SaveReceivable(data.conn(), *Global::DrugMaster, lines, account(), QStringLiteral("K"), {},
                                           false, slip, error);
    }
    // A receivable slip of the rule test service at `amount` less a discount.
    bool serviceWithDiscount(const char* amount, const char* discount, QString* slip, QString* error)
    {
        // The service comes first and the SM discount second, each at quantity "1". With "300" and
        // "60" the slip bills 240.
        return receivable({ { "TQ", "TQ81", "RULE TEST SERVICE", "1", amount, "" },
                            { "SM", "", "PATIENT DISCOUNT", "1", discount, "" } },
                          slip, error);
    }
    // A line cancelled from the receivable list.
    bool cancelListed(const Receivables::PostedLine& line, QString* error)
    {
        return Receivables::CancelCharge(data.conn(), *Global::DrugMaster, line, account(), QStringLiteral("I"), error);
    }
    // Totals Amount for this admission and slip over both daily bill tables, giving 0 when no row
    // matches. A fully reversed slip therefore reads 0.0.
    double billed(const QString& slip)
    {
        return exec(data.conn(),
                    "SELECT ifnull(sum(Amount), 0) FROM (SELECT Amount, Refnum, IdNum FROM BILLING..tbBillDailyBill "
                    "UNION ALL SELECT Amount, Refnum, IdNum FROM BILLING..tbBillOPDailyOut) WHERE IdNum = ? "
                    "AND Refnum = ?",
                    { adm, slip })
            .Value(0)
            .toDouble();
    }
    // Rows of TransType 'C' count as minus their absolute quantity whatever their stored sign. A
    // draw of 2 followed by a 'C' row of 2 nets 0.
    double stockOut(const QString& slip, const QString& item)
    {
        return exec(data.conn(),
                    "SELECT ifnull(sum(CASE WHEN TransType = 'C' THEN -abs(Quantity) ELSE Quantity END), 0) "
                    "FROM INVENTORY..tq_StockCardMovement WHERE Refnum = ? AND ItemID = ?",
                    { slip, item })
            .Value(0)
            .toDouble();
    }
    // The receivable list's line of the slip's department and item.
    std::optional<Receivables::PostedLine> listed(const QString& slip, const QString& dept)
    {
        // Walks the receivable list procedure for the admission. The department column is trimmed
        // before comparing, and the PostedLine takes columns 0, 1, 3, 5, 6, 7 and 2 in that order.
        for (db::Recordset rs = data.conn().Execute(db::SpCall(QStringLiteral("spHemo_ShowRecievable"), { adm }));
             !rs.EOF_(); rs.MoveNext())
            if (rs.Text(1) == slip && rs.Text(2).trimmed() == dept)
                return Receivables::PostedLine{ rs.Text(0), rs.Text(1), rs.Text(3), rs.Text(5),
                                                rs.Text(6), rs.Text(7), rs.Text(2) };
        // Also returned once a line has been reversed and the list no longer offers it.
        return std::nullopt;
    }
};

} // namespace

// Each slot makes its own Fixture, so no test sees another's slips, requests or inserted rows.
class TestSlipRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void discountAtSave_data();
    void discountAtSave();
    void receivableCancelKeepsTheSlipAboveZero();
    void requestCancellationKeepsTheSlipAboveZero();
    void chargeListKeepsTheSlipAboveZero();
    void receivableListReversesItsDiscount();
    void packageUnderPKOnTheReceivable_data();
    void packageUnderPKOnTheReceivable();
    void packageUnderPKInTheAssessment();
    void pendingRequestsOfOneSecond_data();
    void pendingRequestsOfOneSecond();
    void lookAlikePendingRequestsAreRefused();
};

void TestSlipRules::discountAtSave_data()
{
    QTest::addColumn<double>("charged");
    QTest::addColumn<double>("discount");
    QTest::addColumn<bool>("refused");
    // Equal to the charges is allowed: the slip may net exactly zero but never below.
    QTest::newRow("discount below the charges") << 300.0 << 60.0 << false;
    QTest::newRow("discount equal to the charges") << 300.0 << 300.0 << false;
    // One cent over the charges is enough to be refused.
    QTest::newRow("discount above the charges") << 300.0 << 300.01 << true;
    // With nothing charged, any discount would make the slip a credit.
    QTest::newRow("discount with nothing charged") << 0.0 << 10.0 << true;
}

// The save refuses a slip that would be a credit, on the charge window and on
// the receivable entry alike (not only their grids).
void TestSlipRules::discountAtSave()
{
    QFETCH(double, charged);
    QFETCH(double, discount);
    QFETCH(bool, refused);
    // Checks the rule on its own first, before either save road applies it.
    QCOMPARE(!SlipRules::DiscountRefusal(charged, discount).isEmpty(), refused);
    Fixture f;
    db::Connection& conn = f.data.conn();
    // The discount line is always present; the service line is prepended only when something is
    // charged, so it comes first on the slip.
    QList<Receivables::Line> lines{ { "SM", "", "PATIENT DISCOUNT", "1", QString::number(discount), "" } };
    if (charged > 0)
        lines.prepend({ "TQ", "TQ81", "RULE TEST SERVICE", "1", QString::number(charged), "" });
    QString slip, error;
    // The receivable save must succeed exactly when the rule allows it, and its refusal must carry
    // the credit message.
    QCOMPARE(f.receivable(lines, &slip, &error), !refused);
    if (refused)
        QVERIFY2(error.contains(QStringLiteral("never saved as a credit")), qPrintable(error));

    // Builds the context for the charge window's save of the same two lines.
    ChargeSaving::SlipContext ctx;
    ctx.HospitalNumber = f.hosp, ctx.AdmissionNumber = f.adm, ctx.Room = f.room, ctx.UnitCode = Global::UnitCode;
    ctx.EmployeeCode = kPoster, ctx.PatientType = QStringLiteral("I"), ctx.PackageDepartment = Global::HemoPackageId;
    ctx.SlipSuffix = QStringLiteral("K");
    // The leading number is the line's position: 2 for the discount, 1 for the service put in
    // front of it.
    QVector<ChargeSaving::ChargeLine> charge{ { 2, "SM", "", "PATIENT DISCOUNT", "1", QString::number(discount), "", "",
                                                "", "" } };
    if (charged > 0)
        charge.prepend({ 1, "TQ", "TQ81", "RULE TEST SERVICE", "1", QString::number(charged), "", "", "", "" });
    ChargeSaving::SlipResult saved;
    // The charge window must reach the same outcome as the receivable entry for each row.
    QCOMPARE(ChargeSaving::SaveChargeSlip(conn, *Global::DrugMaster, charge, ctx, &saved, &error), !refused);
}

// HD05 300.00 and SM 60.00 on a receivable: the charge is not cancelled while
// the discount stands (the bill would net -60.00); cancelled once the discount is.
void TestSlipRules::receivableCancelKeepsTheSlipAboveZero()
{
    Fixture f;
    db::Connection& conn = f.data.conn();
    QString slip, error;
    QVERIFY2(f.serviceWithDiscount("300", "60", &slip, &error), qPrintable(error));
    // 300 less 60 bills 240.
    QCOMPARE(f.billed(slip), 240.0);
    const auto charge = f.listed(slip, QStringLiteral("TQ"));
    QVERIFY(charge);
    // Cancelling the 300 service first would leave 0 - 60 = -60, so the charge is reported as a
    // slip credit.
    QCOMPARE(Receivables::VerifyCharge(conn, f.adm, *charge), Receivables::Verification::SlipCredit);
    QVERIFY(!f.cancelListed(*charge, &error));
    QVERIFY2(error.contains(QStringLiteral("cancel the slip's discount first")), qPrintable(error));
    // The refused cancel leaves the bill as it was.
    QCOMPARE(f.billed(slip), 240.0);

    const auto discount = f.listed(slip, QStringLiteral("SM"));
    QVERIFY(discount);
    // Removing the discount leaves 300, which stays above zero, so it can be cancelled.
    QCOMPARE(Receivables::VerifyCharge(conn, f.adm, *discount), Receivables::Verification::Cancellable);
    QVERIFY2(f.cancelListed(*discount, &error),
             qPrintable(error));
    // Once the discount is reversed the service alone bills 300; cancelling it afterwards brings
    // the slip to 0.
    QCOMPARE(f.billed(slip), 300.0);
    QVERIFY2(f.cancelListed(*charge, &error),
             qPrintable(error));
    QCOMPARE(f.billed(slip), 0.0);
}

// A receivable of 750.00 with a 150.00 discount, cancelled whole by its
// request: refused while the discount stands (it would net -150.00).
void TestSlipRules::requestCancellationKeepsTheSlipAboveZero()
{
    Fixture f;
    db::Connection& conn = f.data.conn();
    QString slip, error;
    // 750 less 150 bills 600.
    QVERIFY2(f.serviceWithDiscount("750", "150", &slip, &error), qPrintable(error));
    auto request = RequestCancellation::Load(conn, *Global::PatientSearch, slip);
    QVERIFY(request);
    // The refusal can be checked before Cancel, and Cancel must then refuse with the credit
    // message.
    QVERIFY(!RequestCancellation::SlipRefusal(conn, *request).isEmpty());
    QVERIFY(!RequestCancellation::Cancel(conn, *Global::DrugMaster, *request,
                                         { kPoster, Global::UnitCode, Global::HemoPackageId }, &error));
    QVERIFY2(error.contains(QStringLiteral("a slip is never a credit")), qPrintable(error));
    // The refused cancel must leave the bill untouched.
    QCOMPARE(f.billed(slip), 600.0);

    const auto discount = f.listed(slip, QStringLiteral("SM"));
    QVERIFY(discount);
    // The discount is taken off from the receivable list, the list that offers it.
    QVERIFY2(f.cancelListed(*discount, &error),
             qPrintable(error));
    // The request is loaded again after the discount's reversal rather than reusing the earlier
    // one.
    request = RequestCancellation::Load(conn, *Global::PatientSearch, slip);
    QVERIFY(request);
    QVERIFY2(RequestCancellation::Cancel(conn, *Global::DrugMaster, *request,
                                         { kPoster, Global::UnitCode, Global::HemoPackageId }, &error),
             qPrintable(error));
    QCOMPARE(f.billed(slip), 0.0);
}

// A charge slip with a service and a discount: the service is not cancelled
// from the list while the discount stands.
void TestSlipRules::chargeListKeepsTheSlipAboveZero()
{
    Fixture f;
    db::Connection& conn = f.data.conn();
    ChargeCancelling::CancelContext ctx;
    ctx.HospitalNumber = f.hosp, ctx.AdmissionNumber = f.adm, ctx.Room = f.room, ctx.UnitCode = Global::UnitCode;
    ctx.EmployeeCode = kPoster, ctx.PatientType = QStringLiteral("I"), ctx.PackageDepartment = Global::HemoPackageId;
    ctx.SlipSuffix = QStringLiteral("K"), ctx.ChargeRoom = f.room;
    ChargeSaving::SlipResult saved;
    QString error;
    // The service at 300 and the discount at 100 bill 200.
    QVERIFY2(ChargeSaving::SaveChargeSlip(conn, *Global::DrugMaster,
                                          { { 1, "TQ", "TQ81", "RULE TEST SERVICE", "1", "300", "", "", "", "" },
                                            { 2, "SM", "", "PATIENT DISCOUNT", "1", "100", "", "", "", "" } },
                                          ctx, &saved, &error),
             qPrintable(error));
    // Re-queries the charge list on every call, so each cancel sees the list as it stands. It
    // returns a default PostedCharge when no row matches the slip and department.
    const auto line = [&](const QString& dept) {
        for (db::Recordset rs = conn.Execute(db::SpCall(QStringLiteral("Velmora..List_All_KidneyCharges"),
                                                        { f.hosp, f.adm, Global::UnitCode }));
             !rs.EOF_(); rs.MoveNext())
            if (rs.Text(5) == saved.SlipNumber && rs.Text(0).trimmed() == dept)
                return ChargeCancelling::PostedCharge{ rs.Text(0), rs.Text(1), rs.Text(3), rs.Text(4), rs.Text(5),
                                                       rs.Text(8) };
        return ChargeCancelling::PostedCharge{};
    };
    // Returns an empty QString for any two arguments, so Check and CancelCharge get no text from
    // it.
    const auto noResult = [](const QString&, const QString&) { return QString(); };
    // 0 - 100 would be a credit, so the service is refused while the discount stands.
    QCOMPARE(ChargeCancelling::Check(conn, line("TQ"), f.adm, noResult), ChargeCancelling::Refusal::SlipCredit);
    // Starts at None so that the next comparison proves CancelCharge itself set SlipCredit.
    ChargeCancelling::Refusal refused = ChargeCancelling::Refusal::None;
    QVERIFY(!ChargeCancelling::CancelCharge(conn, *Global::DrugMaster, line("TQ"), ctx, noResult, &refused, &error));
    QCOMPARE(refused, ChargeCancelling::Refusal::SlipCredit);
    QCOMPARE(f.billed(saved.SlipNumber), 200.0);
    // The discount must go first; only then can the service be cancelled, bringing the slip to 0.
    QVERIFY2(ChargeCancelling::CancelCharge(conn, *Global::DrugMaster, line("SM"), ctx, noResult, &refused, &error),
             qPrintable(error));
    QVERIFY2(ChargeCancelling::CancelCharge(conn, *Global::DrugMaster, line("TQ"), ctx, noResult, &refused, &error),
             qPrintable(error));
    QCOMPARE(f.billed(saved.SlipNumber), 0.0);
}

// The receivable list offers a slip's discount: cancelling it takes it off
// the bill, with no procedure's text.
void TestSlipRules::receivableListReversesItsDiscount()
{
    Fixture f;
    db::Connection& conn = f.data.conn();
    QString slip, error;
    QVERIFY2(f.serviceWithDiscount("300", "60", &slip, &error), qPrintable(error));
    const auto discount = f.listed(slip, QStringLiteral("SM"));
    QVERIFY2(discount, "the list offers the discount");
    QVERIFY2(f.cancelListed(*discount, &error),
             qPrintable(error));
    QCOMPARE(f.billed(slip), 300.0);
    // After its reversal the discount must no longer be found in the list.
    QVERIFY2(!f.listed(slip, QStringLiteral("SM")), "a discount reversed is offered no more");
}

void TestSlipRules::packageUnderPKOnTheReceivable_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("saved");
    // Three packages at 6500 would be 19500; the save refuses any quantity but 1.
    QTest::newRow("quantity 3") << "3" << "19500" << false;
    // The line's own amount is 100, yet the test still expects 6500 billed: the package's own
    // amount is what gets billed.
    QTest::newRow("quantity 1 at another amount") << "1" << "100" << true;
    QTest::newRow("quantity 1") << "1" << "6500" << true;
}

// "PK", "PKG-R": the package, once, at its amount, with its contents drawn from
// stock; reversed whole from the list.
void TestSlipRules::packageUnderPKOnTheReceivable()
{
    QFETCH(QString, quantity);
    QFETCH(QString, amount);
    QFETCH(bool, saved);
    Fixture f;
    db::Connection& conn = f.data.conn();
    QString slip, error;
    QCOMPARE(f.receivable({ { "PK", "PKG-R", "RULE TEST PACKAGE", quantity, amount, "" } }, &slip, &error),
             saved);
    if (!saved) {
        QVERIFY2(error.contains(QStringLiteral("its quantity is 1")), qPrintable(error));
        return;
    }
    // 6500 whether the line said 6500 or 100.
    QCOMPARE(f.billed(slip), 6500.0);
    // Two SY82 units leave stock, the package's content quantity, for one package.
    QCOMPARE(f.stockOut(slip, QStringLiteral("SY82")), 2.0);
    const auto line = f.listed(slip, QStringLiteral("PK"));
    QVERIFY(line);
    // The list shows the package once, at quantity 1.
    QCOMPARE(line->Quantity.toDouble(), 1.0);
    QVERIFY2(f.cancelListed(*line, &error),
             qPrintable(error));
    QCOMPARE(f.billed(slip), 0.0);
    // Cancelling the package line reverses both the bill and the stock draw.
    QCOMPARE(f.stockOut(slip, QStringLiteral("SY82")), 0.0);
}

// The assessment stores a package under "PK" as the package's own lines, once;
// a quantity of 3 is refused.
void TestSlipRules::packageUnderPKInTheAssessment()
{
    Fixture f;
    db::Connection& conn = f.data.conn();
    // One PK line at rate 6500, quantity 3 and amount 19,500.00, in the comma-grouped form the
    // assessment holds.
    AssessmentSaving::Assessment a{ f.lastName + QStringLiteral(", TEST"), f.adm, f.hosp, f.doctor, "DR. TEST",
                                    { { "PK", "PKG-R", "RULE TEST PACKAGE", "6500", "3", "19,500.00", "", "0", "" } } };
    QString number, error;
    AssessmentSaving::Refusal refusal;
    // Quantity 3 is refused and the refusal text says why.
    QVERIFY(!AssessmentSaving::Save(conn, a, &number, &refusal, &error));
    QVERIFY2(refusal.Text.contains(QStringLiteral("its quantity is 1")), qPrintable(refusal.Text + error));

    // With quantity 1 and amount 6,500.00 the same assessment saves.
    a.Lines[0].Quantity = QStringLiteral("1");
    a.Lines[0].Amount = QStringLiteral("6,500.00");
    QVERIFY2(AssessmentSaving::Save(conn, a, &number, &refusal, &error), qPrintable(refusal.Text + error));
    QString employee;
    const QVector<AssessmentSaving::Line> stored = AssessmentSaving::SlipLines(conn, number, &employee);
    // The PK line is stored as the package's two content lines, in the package's order, TQ82 then
    // SY82.
    QCOMPARE(stored.size(), 2);
    QCOMPARE(stored[0].ItemCode, QStringLiteral("TQ82"));
    QCOMPARE(stored[1].ItemCode, QStringLiteral("SY82"));
    QCOMPARE(stored[1].Quantity.toDouble(), 2.0);
    // The two stored lines total the package amount, 6500.
    QCOMPARE(AssessmentSaving::Total(stored), 6500.0);
}

// Two orders of one exam for one admission, entered by the ward in the same
// second ("Dressing AM", "Dressing PM"). The hospital's update tells requests
// apart to the millisecond: two made at different milliseconds both post, each
// marked under its own slip; two of the very same moment are refused, naming
// each request's number and remark and what the nurse can do.
void TestSlipRules::pendingRequestsOfOneSecond_data()
{
    QTest::addColumn<QString>("firstAt");
    QTest::addColumn<QString>("secondAt");
    QTest::addColumn<bool>("apart");
    QTest::newRow("milliseconds apart") << "2026-01-05 09:30:00.120" << "2026-01-05 09:30:00.870" << true;
    // A time with no fraction reads as .000, so it differs from .003.
    QTest::newRow("one without milliseconds") << "2026-01-05 09:30:00" << "2026-01-05 09:30:00.003" << true;
    QTest::newRow("the same millisecond") << "2026-01-05 09:30:00.120" << "2026-01-05 09:30:00.120" << false;
    // No fraction and .000 are the same moment, so these two cannot be told apart.
    QTest::newRow("the same second, no milliseconds") << "2026-01-05 09:30:00" << "2026-01-05 09:30:00.000" << false;
}

void TestSlipRules::pendingRequestsOfOneSecond()
{
    QFETCH(QString, firstAt);
    QFETCH(QString, secondAt);
    QFETCH(bool, apart);
    Fixture f;
    db::Connection& conn = f.data.conn();
    // Two requests for TQ81 on the same admission at 300 each, differing only in number, remark
    // and the row's two times.
    exec(conn, "INSERT INTO Velmora..tbHemoNurseRequest (RequestNum, HospNum, IdNum, PatientType, ItemID, RevenueID, "
               "Quantity, Amount, RequestDate, RoomID, DoctorID, StationID, RequestedBy, Remarks) VALUES "
               "('NR8110', ?, ?, 'I', 'TQ81', 'TQ', 1, 300, ?, ?, ?, 'W2', 'Ward nurse', 'Dressing AM'), "
               "('NR8111', ?, ?, 'I', 'TQ81', 'TQ', 1, 300, ?, ?, ?, 'W2', 'Ward nurse', 'Dressing PM')",
         { f.hosp, f.adm, firstAt, f.room, f.doctor, f.hosp, f.adm, secondAt, f.room, f.doctor });
    // Collects every column of the search row whose request number matches. It stays empty when
    // the search by last name does not return that request.
    const auto rowOf = [&](const char* number) {
        QStringList row;
        for (db::Recordset rs = PendingRequests::Search(conn, false, f.lastName); !rs.EOF_(); rs.MoveNext())
            if (rs.Text(PendingRequests::cRequestNum) == QLatin1String(number))
                for (int c = 0; c < rs.FieldCount(); ++c)
                    row << rs.Text(c);
        return row;
    };
    // Reads an unmarked request as an empty string.
    const auto slipOf = [&](const char* number) {
        return exec(conn, "SELECT ifnull(ChargeSlip, '') FROM Velmora..tbHemoNurseRequest WHERE RequestNum = ?",
                    { QString::fromLatin1(number) })
            .Text(0);
    };
    const auto charged = [&] {
        return exec(conn, "SELECT count(*) FROM Velmora..tbKidneyCharges WHERE IdNum = ? AND ItemID = 'TQ81'", { f.adm })
            .Value(0)
            .toInt();
    };
    QString slipPm, slipAm, error;
    // The PM request is posted first, so the AM one is still pending while it posts.
    const bool pmPosted = PendingRequests::Post(conn, rowOf("NR8111"), kPoster, QStringLiteral("K"), &slipPm, &error);
    // When the times match, the post is refused, the message names both requests with their
    // remarks and tells the nurse what to do, and neither request is charged or marked.
    if (!apart) {
        QVERIFY(!pmPosted);
        for (const char* words : { "request NR8110 (\"Dressing AM\")", "request NR8111 (\"Dressing PM\")",
                                   "Nothing was posted", "If both are real orders, have the ward cancel one and "
                                   "send it again, then post each" })
            QVERIFY2(error.contains(QLatin1String(words)), qPrintable(error));
        QCOMPARE(charged(), 0);
        QCOMPARE(slipOf("NR8110"), QString());
        QCOMPARE(slipOf("NR8111"), QString());
        return;
    }
    QVERIFY2(pmPosted, qPrintable(error));
    QCOMPARE(slipOf("NR8111"), slipPm);
    // Posting one request must not mark the other.
    QCOMPARE(slipOf("NR8110"), QString());
    QVERIFY2(PendingRequests::Post(conn, rowOf("NR8110"), kPoster, QStringLiteral("K"), &slipAm, &error),
             qPrintable(error));
    // Each request gets its own slip, and there are two TQ81 charges in all.
    QVERIFY(slipAm != slipPm);
    QCOMPARE(slipOf("NR8110"), slipAm);
    QCOMPARE(slipOf("NR8111"), slipPm);
    QCOMPARE(charged(), 2);
}

// Two pending requests of one admission and item made in the same second:
// posting either is refused, naming both, and nothing is charged.
void TestSlipRules::lookAlikePendingRequestsAreRefused()
{
    Fixture f;
    db::Connection& conn = f.data.conn();
    // Both rows share admission, item and request time and have no remark.
    for (const char* number : { "NR8100", "NR8101" })
        exec(conn, "INSERT INTO Velmora..tbHemoNurseRequest (RequestNum, HospNum, IdNum, PatientType, ItemID, "
                   "RevenueID, Quantity, Amount, RequestDate, RoomID, DoctorID, StationID, RequestedBy) VALUES "
                   "(?, ?, ?, 'I', 'TQ81', 'TQ', 1, 3500, '2026-01-05 09:30:00', ?, ?, 'W2', 'Ward nurse')",
             { QString::fromLatin1(number), f.hosp, f.adm, f.room, f.doctor });
    QStringList row;
    for (db::Recordset rs = PendingRequests::Search(conn, false, f.lastName); !rs.EOF_(); rs.MoveNext())
        if (rs.Text(PendingRequests::cRequestNum) == QLatin1String("NR8101"))
            for (int c = 0; c < rs.FieldCount(); ++c)
                row << rs.Text(c);
    // Confirms the search returned NR8101 before posting it.
    QVERIFY(!row.isEmpty());
    const auto charged = [&] {
        return exec(conn, "SELECT count(*) FROM Velmora..tbKidneyCharges WHERE IdNum = ? AND ItemID = 'TQ81'", { f.adm })
            .Value(0)
            .toInt();
    };
    QString slip, error;
    QVERIFY(!PendingRequests::Post(conn, row, kPoster, QStringLiteral("K"), &slip, &error));
    // Requests without a remark are named with "(no remark)".
    QVERIFY2(error.contains(QStringLiteral("request NR8101 (no remark)"))
                 && error.contains(QStringLiteral("request NR8100 (no remark)")),
             qPrintable(error));
    // The refusal is the plain message, with no procedure's text in it.
    QVERIFY2(!error.contains(QStringLiteral("Procedure")), qPrintable(error));
    QCOMPARE(charged(), 0);
    // Neither request is marked after the refusal.
    QCOMPARE(exec(conn, "SELECT count(*) FROM Velmora..tbHemoNurseRequest WHERE ChargeSlip IS NOT NULL "
                       "AND RequestNum IN ('NR8100', 'NR8101')").Value(0).toInt(),
             0);

    // The copy cancelled by the ward, the other posts and is the one marked.
    exec(conn, "DELETE FROM Velmora..tbHemoNurseRequest WHERE RequestNum = 'NR8100'");
    // Reuses the row collected before the delete; only NR8101 now matches.
    QVERIFY2(PendingRequests::Post(conn, row, kPoster, QStringLiteral("K"), &slip, &error), qPrintable(error));
    QCOMPARE(exec(conn, "SELECT ChargeSlip FROM Velmora..tbHemoNurseRequest WHERE RequestNum = 'NR8101'").Text(0), slip);
    QCOMPARE(charged(), 1);

    // The hospital's update itself marks none of two look-alikes.
    for (const char* number : { "NR8102", "NR8103" })
        exec(conn, "INSERT INTO Velmora..tbHemoNurseRequest (RequestNum, HospNum, IdNum, PatientType, ItemID, "
                   "RevenueID, Quantity, Amount, RequestDate, RoomID, DoctorID, StationID, RequestedBy) VALUES "
                   "(?, ?, ?, 'I', 'TQ81', 'TQ', 1, 3500, '2026-01-06 09:30:00', ?, ?, 'W2', 'Ward nurse')",
             { QString::fromLatin1(number), f.hosp, f.adm, f.room, f.doctor });
    // Calls the update procedure directly with the request time given as .000 while two requests
    // still share it. The procedure must throw.
    QVERIFY_THROWS_EXCEPTION(db::DbError,
                             conn.Execute(db::SpCall(QStringLiteral("Velmora..Hemo_UpdateNurse"),
                                                     { f.adm, QStringLiteral("C1K"), QStringLiteral("TQ81"),
                                                       QStringLiteral("2026-01-06 10:00:00"), kPoster, QString(),
                                                       QStringLiteral("2026-01-06 09:30:00.000") })));
    // The failed update leaves neither request marked with its slip.
    QCOMPARE(exec(conn, "SELECT count(*) FROM Velmora..tbHemoNurseRequest WHERE ChargeSlip = 'C1K'").Value(0).toInt(), 0);
}

// Q_OBJECT in a .cpp file needs the moc include below; QTEST_MAIN supplies main and runs every
// private slot.
QTEST_MAIN(TestSlipRules)
#include "tst_slipRules.moc"
