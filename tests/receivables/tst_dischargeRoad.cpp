// The logic of the discharge road and of request cancellation on the demo data:
// a request cancelled with its reversal in one transaction, the discharge order
// written, made final and then locked, the checks in front of a discharge,
// clearance with remarks kept as typed, and a nurse request posted as the
// unit's charge under the employee's own slip number.
#include "ProcOverride.h"
#include "Session.h"
#include "TableRows.h"
#include "TestSupport.h"
#include "charges/ChargeCancelling.h"
#include "charges/ChargeSaving.h"
#include "platform/components/DrugMaster.h"
#include "platform/components/PatientSearch.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "receivables/DischargeNotices.h"
#include "receivables/DischargeOrder.h"
#include "receivables/Discharging.h"
#include "receivables/PendingRequests.h"
#include "receivables/RequestCancellation.h"
#include "platform/db/SpCall.h"
#include "shell/Global.h"
#include <QTest>
#include <algorithm>

using namespace testsupport;

// Each test works on its own demo copy and a session built on it, so what one test writes never
// reaches the next; the helpers below go through that copy's connection.
class TestDischargeRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls this before each test function, and before each row of a data-driven one, so
    // every row also starts on untouched demo data.
    void init();
    // Called after each test function or row, even when a check in it failed, so the copy is
    // dropped either way.
    void cleanup();

    void negatedAmount_data();
    void negatedAmount();
    void cancelReversesEveryLineOnce();
    void cashSlipGoesToCashUpdate();
    void packageRequestGivesItsStockedContentsBack();
    void failedReversalLeavesRequestStanding();
    void feeAndDiscountNetToZeroUnderTheirDoctor_data();
    void feeAndDiscountNetToZeroUnderTheirDoctor();

    void entriesAreCheckedOneByOne_data();
    void entriesAreCheckedOneByOne();
    void emptyDateSendsNothingForIt();
    void noticeSavedThenFinalThenLocked();

    void noticeState_data();
    void noticeState();
    void dischargeDate_data();
    void dischargeDate();
    void pendingRequestIsFound();

    void clearanceKeepsRemarksAsTyped();
    void clearanceWithoutNoticeIsRefused();

    void pendingRequestBecomesChargeLine();
    void noSlipSeriesRefusesAndWritesNothing();
    void printedRequestIsNotPostedAgain();

private:
    // Shorthand for a one-value query on the test's copy, with each ? bound from p in order.
    QVariant scalar(const QString& sql, const QVariantList& p = {}) { return m_db->scalar(sql, p); }
    // Cancels the request as the demo nurse, on the session's drug master.
    bool cancel(const RequestCancellation::Request& r, QString* error)
    {
        // The nurse's employee code, the unit and the hemodialysis package come from Global, and
        // Global::DrugMaster is dereferenced, so this is only called inside a test, after init has
        // built the session.
        return RequestCancellation::Cancel(m_db->conn(), *Global::DrugMaster, r,
                                           { QStringLiteral("1001"), Global::UnitCode, Global::HemoPackageId }, error);
    }
    // First row of the request search for lastName, each column as text, or an empty list when
    // nothing matches.
    QStringList pendingRow(const QString& lastName = QString());
    // Created first and dropped last, because m_session is built on it.
    std::unique_ptr<DemoCopy> m_db;
    std::unique_ptr<Session> m_session;
};

void TestDischargeRoad::init()
{
    m_db = std::make_unique<DemoCopy>();
    // The session takes the copy, so it can only be made once m_db exists.
    m_session = std::make_unique<Session>(*m_db);
}

void TestDischargeRoad::cleanup()
{
    // Dropped before the copy it was built on.
    m_session.reset();
    m_db.reset();
}

// ---- request cancellation ----

void TestDischargeRoad::negatedAmount_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");
    // A whole amount keeps no decimals: 150.0 gives "-150", not "-150.00".
    QTest::newRow("whole") << 150.0 << "-150";
    QTest::newRow("cents") << 12345.67 << "-12345.67";
    QTest::newRow("one decimal") << 90.5 << "-90.5";
    // Zero is not negated: 0.0 gives "0", never "-0".
    QTest::newRow("zero") << 0.0 << "0";
}

void TestDischargeRoad::negatedAmount()
{
    QFETCH(double, amount);
    QFETCH(QString, text);
    QCOMPARE(RequestCancellation::NegatedAmount(amount), text);
}

void TestDischargeRoad::cancelReversesEveryLineOnce()
{
    // The latest in-patient request whose slip is not an official receipt, so its reversal goes to
    // the nurse charges and not to the cash update.
    const QString request = scalar("SELECT RequestNum FROM Velmora..tbKidneyCharges WHERE PatientType = 'I' "
                                   "AND RefNum NOT LIKE 'OR%' AND ifnull(RequestNum, '') <> '' ORDER BY ChargeID DESC LIMIT 1")
                                .toString();
    QVERIFY(!request.isEmpty());
    // the search finds it by its slip
    const QString slip = scalar("SELECT min(RefNum) FROM Velmora..tbKidneyCharges WHERE RequestNum = ?", { request }).toString();
    // The slip is padded with blanks, so the search has to find it despite them.
    db::Recordset found = RequestCancellation::Search(m_db->conn(), RequestCancellation::ByChargeSlip, " " + slip + " ");
    QVERIFY(!found.EOF_());
    QCOMPARE(found.Text("RequestNum"), request);

    const auto r = RequestCancellation::Load(m_db->conn(), *Global::PatientSearch, request);
    QVERIFY(r);
    QVERIFY(!r->LastName.isEmpty());
    QVERIFY(!r->Room.isEmpty());
    // a line cancelled in the charge window already is not the request's to reverse
    const int lines = scalar("SELECT count(*) FROM Velmora..tbKidneyCharges d WHERE RequestNum = ? AND NOT EXISTS "
                             "(SELECT 1 FROM Velmora..tbKidneyCharges c WHERE c.TransType = 'C' AND c.IdNum = d.IdNum "
                             "AND c.RefNum = d.RefNum AND c.ItemID = d.ItemID AND c.RevenueID = d.RevenueID)",
                             { request }).toInt();
    // Every row with this request number, whether it is still standing or not.
    const int all = scalar("SELECT count(*) FROM Velmora..tbKidneyCharges WHERE RequestNum = ?", { request }).toInt();
    // Load lists exactly the lines still standing, so with 5 rows of which 2 were reversed already
    // it holds 3.
    QCOMPARE(r->Lines.size(), lines);

    QString error;
    QVERIFY2(cancel(*r, &error), qPrintable(error));
    // Only the reversed lines get a CancelDate: all - lines rows stay without one.
    QCOMPARE(scalar("SELECT count(*) FROM Velmora..tbKidneyCharges WHERE RequestNum = ? AND CancelDate IS NULL",
                    { request }).toInt(), all - lines);
    // one negative line of quantity 0 per charged line, adding up to the request's total
    QCOMPARE(scalar("SELECT count(*) FROM STATION..tbNursePatientCharges WHERE RefNum = ? AND Quantity = 0",
                    { r->RefNum }).toInt(), lines);
    // The negative lines add up to minus the request's total, so a 1200.00 request leaves -1200 on
    // its slip.
    QCOMPARE(scalar("SELECT sum(Amount) FROM STATION..tbNursePatientCharges WHERE RefNum = ?", { r->RefNum }).toDouble(),
             -r->Total());
    // a cancelled request is neither listed nor cancelled again
    QVERIFY(!RequestCancellation::Load(m_db->conn(), *Global::PatientSearch, request));
    QVERIFY(!cancel(*r, &error));
    QVERIFY2(error.contains("already cancelled"), qPrintable(error));
    // The refused second cancel added no reversal lines: the count is still one per reversed line.
    QCOMPARE(scalar("SELECT count(*) FROM STATION..tbNursePatientCharges WHERE RefNum = ?", { r->RefNum }).toInt(), lines);
}

void TestDischargeRoad::cashSlipGoesToCashUpdate()
{
    // an official-receipt slip of an out-patient
    const QString request = scalar("SELECT RequestNum FROM Velmora..tbKidneyCharges WHERE PatientType = 'O' "
                                   "AND ifnull(RequestNum, '') <> '' LIMIT 1").toString();
    QVERIFY(!request.isEmpty());
    // Renaming the slip to an official-receipt number is what makes this request a cash one.
    testsupport::exec(m_db->conn(), "UPDATE Velmora..tbKidneyCharges SET RefNum = 'OR7788' WHERE RequestNum = ?", { request });
    const auto r = RequestCancellation::Load(m_db->conn(), *Global::PatientSearch, request);
    QVERIFY(r);
    // An official-receipt slip is loaded as type "C" and room "OPD", whatever the patient's own
    // type.
    QCOMPARE(r->PatientType, QStringLiteral("C"));
    QCOMPARE(r->Room, QStringLiteral("OPD"));
    QVERIFY(!r->LastName.isEmpty());
    QString error;
    QVERIFY2(cancel(*r, &error), qPrintable(error));
    // The reversal goes to the cash update, one row per loaded line, and nothing to the nurse
    // charges.
    QCOMPARE(scalar("SELECT count(*) FROM BILLING..tbBillCashUpdate WHERE RefNum = 'OR7788'").toInt(), r->Lines.size());
    QCOMPARE(scalar("SELECT count(*) FROM STATION..tbNursePatientCharges WHERE RefNum = 'OR7788'").toInt(), 0);
}

// A request that charged a package: its cancellation gives back the package's
// stocked contents that its posting issued, and its slip nets to zero on the
// patient's bill.
void TestDischargeRoad::packageRequestGivesItsStockedContentsBack()
{
    // The latest package line of a request whose slip issued stock under that package; tableRows
    // joins the columns with '|', so the split gives request, slip, package and admission.
    const QStringList found =
        tableRows(m_db->conn(),
                  "SELECT k.RequestNum, k.RefNum, k.ItemID, k.IdNum FROM Velmora..tbKidneyCharges k "
                  "WHERE k.RevenueID = ? AND k.TransType = 'D' AND ifnull(k.RequestNum, '') <> '' "
                  "AND EXISTS (SELECT 1 FROM INVENTORY..tq_StockCardMovement s WHERE s.Refnum = k.RefNum "
                  "AND s.PackageID = k.ItemID) ORDER BY k.ChargeID DESC LIMIT 1",
                  { Global::HemoPackageId })
            .value(0)
            .split('|');
    QCOMPARE(found.size(), 4);
    const QString slip = found[1];
    // Net quantity per item moved on the slip under the package; an item whose issue and return
    // cancel out is left out by HAVING.
    const QString stocked = QStringLiteral("SELECT ItemID, sum(Quantity) FROM INVENTORY..tq_StockCardMovement "
                                           "WHERE Refnum = ? AND PackageID = ? GROUP BY ItemID HAVING sum(Quantity) <> 0");
    // Something must be issued before the cancel, or the check after it would prove nothing.
    QVERIFY(!tableRows(m_db->conn(), stocked, { slip, found[2] }).isEmpty());
    const auto r = RequestCancellation::Load(m_db->conn(), *Global::PatientSearch, found[0]);
    QVERIFY(r);
    QString error;
    QVERIFY2(cancel(*r, &error), qPrintable(error));
    // After the cancel every item nets to zero, so the query returns no rows.
    QCOMPARE(tableRows(m_db->conn(), stocked, { slip, found[2] }), QStringList());
    // The slip may sit on the in-patient or the out-patient bill, so both are added together
    // before the sum is compared with 0.
    QCOMPARE(scalar("SELECT ifnull(sum(Amount), 0) FROM (SELECT Amount FROM BILLING..tbBillDailyBill WHERE IdNum = ? "
                    "AND Refnum = ? UNION ALL SELECT Amount FROM BILLING..tbBillOPDailyOut WHERE IdNum = ? AND Refnum = ?)",
                    { found[3], slip, found[3], slip })
                 .toDouble(),
             0.0);
}

void TestDischargeRoad::failedReversalLeavesRequestStanding()
{
    const QString request = scalar("SELECT RequestNum FROM Velmora..tbKidneyCharges WHERE PatientType = 'I' "
                                   "AND ifnull(RequestNum, '') <> '' LIMIT 1").toString();
    const auto r = RequestCancellation::Load(m_db->conn(), *Global::PatientSearch, request);
    QVERIFY(r);
    // Every call of the charge-saving procedure throws, so the cancel fails during its reversal.
    ProcOverride fail("STATION..spGlobal_SaveCharges", [](db::Connection&, const QStringList&) -> db::Recordset {
        throw db::DbError("disk full");
    });
    QString error;
    QVERIFY(!cancel(*r, &error));
    // The database error reaches the caller's message as it was thrown.
    QVERIFY(error.contains("disk full"));
    // the cancel mark went back with the failed reversal
    QCOMPARE(scalar("SELECT count(*) FROM Velmora..tbKidneyCharges WHERE RequestNum = ? AND CancelDate IS NOT NULL",
                    { request }).toInt(), 0);
}

// A request slip of the charge window holding a service, a doctor's fee and a
// patient discount, taken back by cancelling its request or line by line in
// the charge window: either way every line nets to zero on the patient's bill,
// the discount included, and the fee is taken back under the doctor it was
// charged to (not the requesting doctor).
void TestDischargeRoad::feeAndDiscountNetToZeroUnderTheirDoctor_data()
{
    QTest::addColumn<bool>("byRequest");
    QTest::newRow("the request cancelled") << true;
    QTest::newRow("each line cancelled in the charge window") << false;
}

void TestDischargeRoad::feeAndDiscountNetToZeroUnderTheirDoctor()
{
    QFETCH(bool, byRequest);
    db::Connection& conn = m_db->conn();
    // The first patient neither discharged nor billed; a patient without a room gets an empty
    // room.
    const QStringList patient = tableRows(conn, "SELECT IdNum, HospNum, ifnull(RoomID, '') FROM PATIENT_DATA..tbPatient "
                                                "WHERE DcrDate IS NULL AND BillingDate IS NULL ORDER BY IdNum LIMIT 1")
                                    .value(0)
                                    .split('|');
    QCOMPARE(patient.size(), 3);
    // The first doctor requests, the second is the one the fee is charged to, so a fee taken back
    // under the wrong one would show.
    const QStringList doctors = tableRows(conn, "SELECT DoctorID FROM BUILD_FILE..tbCoDoctor ORDER BY DoctorID LIMIT 2");
    QCOMPARE(doctors.size(), 2);
    const QString requesting = doctors[0], feeDoctor = doctors[1];
    // Any laboratory item will do for the service line.
    const QString service = scalar("SELECT ItemID FROM BUILD_FILE..tbCoOtherRevenue WHERE RevenueID = 'LB' "
                                   "ORDER BY ItemID LIMIT 1").toString();
    QVERIFY(!service.isEmpty());

    ChargeCancelling::CancelContext ctx;
    ctx.HospitalNumber = patient[1];
    ctx.AdmissionNumber = patient[0];
    ctx.Room = patient[2];
    ctx.ChargeRoom = patient[2];
    ctx.UnitCode = Global::UnitCode;
    ctx.DoctorID = requesting;
    ctx.DoctorName = "DR. REQUESTING";
    ctx.EmployeeCode = "1001";
    ctx.PatientType = "I";
    ctx.PackageDepartment = Global::HemoPackageId;
    ctx.SlipSuffix = "K";
    // For the fee line the item is the fee doctor's ID; the discount line has no item and is
    // entered as a positive 200.00.
    const QVector<ChargeSaving::ChargeLine> lines = {
        { 1, "LB", service, "LABORATORY", "1", "800.00", "", "", "", "" },
        { 2, "MD", feeDoctor, "DR. FEE", "1", "1500.00", "", "", "", "" },
        { 3, "SM", "", "PATIENT DISCOUNT ", "", "200.00", "", "", "", "" } };
    ChargeSaving::SlipResult saved;
    QString error;
    QVERIFY2(ChargeSaving::SaveChargeSlip(conn, *Global::DrugMaster, lines, ctx, &saved, &error), qPrintable(error));
    const QString slip = saved.SlipNumber;
    // Ordered by rowid, so the rows come back in the order they were written.
    const QString onBill = QStringLiteral("SELECT RevenueID, ifnull(ItemID, ''), ifnull(DoctorID, ''), Amount "
                                          "FROM BILLING..tbBillDailyBill WHERE IdNum = ? AND Refnum = ? ORDER BY rowid");
    // charged: the discount taken off, the fee under its doctor
    QCOMPARE(tableRows(conn, onBill, { patient[0], slip }),
             (QStringList{ "LB|" + service + "|" + requesting + "|800", "MD|" + feeDoctor + "|" + feeDoctor + "|1500",
                           "SM||" + requesting + "|-200" }));

    // Cancelling the request reverses all three lines at once.
    if (byRequest) {
        const auto r = RequestCancellation::Load(conn, *Global::PatientSearch, saved.RequestNumber);
        QVERIFY(r);
        QCOMPARE(r->Lines.size(), 3);
        QVERIFY2(cancel(*r, &error), qPrintable(error));
    } else {
        // Otherwise each line is taken from the patient's posted charges, keeping only this
        // slip's, and cancelled on its own.
        db::Recordset rs = conn.Execute(
            db::SpCall("Velmora..List_All_KidneyCharges", { ctx.HospitalNumber, ctx.AdmissionNumber, ctx.UnitCode }));
        QList<ChargeCancelling::PostedCharge> listed;
        for (; !rs.EOF_(); rs.MoveNext())
            if (rs.Text("ChargeSlip") == slip)
                listed << ChargeCancelling::PostedCharge{ rs.Text("RevenueID"), rs.Text("ItemID"), rs.Text("Quantity"),
                                                          rs.Text("Amount"), rs.Text("ChargeSlip"),
                                                          rs.Text("LocationID") };
        QCOMPARE(listed.size(), 3);
        // the discount first: a slip is never left a credit
        std::stable_partition(listed.begin(), listed.end(),
                              [](const ChargeCancelling::PostedCharge& l) { return l.DepartmentCode == "SM"; });
        // Each line is cancelled with the same context the slip was saved with.
        for (const ChargeCancelling::PostedCharge& line : listed)
            QVERIFY2(ChargeCancelling::CancelCharge(conn, *Global::DrugMaster, line, ctx, {}, nullptr, &error),
                     qPrintable(error));
    }

    // every line nets to zero, and what took each back is under the line's own doctor
    QCOMPARE(tableRows(conn, "SELECT RevenueID, ifnull(ItemID, ''), round(sum(Amount), 2) FROM BILLING..tbBillDailyBill "
                             "WHERE IdNum = ? AND Refnum = ? GROUP BY RevenueID, ItemID HAVING round(sum(Amount), 2) <> 0",
                       { patient[0], slip }),
             QStringList());
    // Only the fee doctor appears on negative fee rows, never the requesting doctor.
    QCOMPARE(tableRows(conn, "SELECT DISTINCT RevenueID, ifnull(DoctorID, '') FROM BILLING..tbBillDailyBill "
                             "WHERE IdNum = ? AND Refnum = ? AND Amount < 0 AND RevenueID = 'MD'",
                       { patient[0], slip }),
             QStringList{ "MD|" + feeDoctor });
    // Three lines charged and three taken back: 6 rows on the slip either way.
    QCOMPARE(scalar("SELECT count(*) FROM BILLING..tbBillDailyBill WHERE IdNum = ? AND Refnum = ?", { patient[0], slip })
                 .toInt(),
             6);
}

// ---- discharge order ----

void TestDischargeRoad::entriesAreCheckedOneByOne_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("bill");
    QTest::addColumn<QString>("orderTime");
    // The box of the fault found, as an int, or -1 when the entries pass.
    QTest::addColumn<int>("fault");   // -1: none
    const QString e = DischargeOrder::EmptyDate;
    using F = DischargeOrder::Fault;
    // An empty mask is no fault: an order may be saved without any date.
    QTest::newRow("all empty") << e << e << e << "" << -1;
    QTest::newRow("all right") << "01/18/2002" << "01/17/2002" << "01/19/2002" << "10:30 PM" << -1;
    QTest::newRow("impossible order date") << "13/45/2002" << e << e << "" << int(F::OrderDate);
    // an empty order date no longer lets a wrong operation date through
    QTest::newRow("wrong operation, empty order") << e << "02/30/2002" << e << "" << int(F::OperationDate);
    // An underscore is an unfilled place in the mask, so a partly typed date is a fault.
    QTest::newRow("partly typed bill up to") << e << e << "01/1_/2002" << "" << int(F::BillUpTo);
    // 25:99 is no clock time, so the order time fails while the valid order date beside it passes.
    QTest::newRow("time that is none") << "01/18/2002" << e << e << "25:99" << int(F::OrderTime);
}

void TestDischargeRoad::entriesAreCheckedOneByOne()
{
    QFETCH(QString, order);
    QFETCH(QString, operation);
    QFETCH(QString, bill);
    QFETCH(QString, orderTime);
    QFETCH(int, fault);
    DischargeOrder::Entries e;
    e.OrderDate = order;
    e.OperationDate = operation;
    e.BillUpTo = bill;
    e.OrderTime = orderTime;
    // Gives nothing when every entry passes, otherwise the fault with the box it names and a
    // message for it.
    const auto f = DischargeOrder::CheckEntries(e);
    QCOMPARE(f ? int(f->box) : -1, fault);
    // Only the order date row checks the wording, which quotes the bad text and shows the expected
    // form.
    if (fault == int(DischargeOrder::Fault::OrderDate))
        QCOMPARE(f->message, QStringLiteral("Invalid ORDER DATE -> 13/45/2002 e.g (01/18/2002)"));
}

void TestDischargeRoad::emptyDateSendsNothingForIt()
{
    DischargeOrder::Entries e;
    e.OrderTime = "08:00:00 AM";
    e.OperationDate = "01/10/2026";
    e.OperationTime = "09:15 AM";
    e.Remarks = "O'Neil's fees\nsecond line";
    // The call is only built here, nothing runs, so its values can be checked one by one.
    const db::SpCall call = DischargeOrder::NoticeCall({ "5001", "DOE, JOHN", "H1", "Single", false }, e, "1001",
                                                       QDateTime(QDate(2026, 1, 12), QTime(14, 5, 9)), "S");
    QCOMPARE(call.name, QStringLiteral("Velmora..spKidney_SendDcrNotice"));
    QCOMPARE(call.values.size(), 12);
    // The notice time comes from the given moment on a 12-hour clock: 14:05:09 becomes "02:05:09
    // PM".
    QCOMPARE(call.values[3], QStringLiteral("01/12/2026 02:05:09 PM"));
    QCOMPARE(call.values[4], QString());               // no ordered date: no blank and time either
    QCOMPARE(call.values[5], QString());               // empty Bill Up To
    // The operation date and time are joined by one blank.
    QCOMPARE(call.values[6], QStringLiteral("01/10/2026 09:15 AM"));
    QCOMPARE(call.values[10], e.Remarks);              // as typed, apostrophes included
    QCOMPARE(call.values[11], QStringLiteral("S"));
}

void TestDischargeRoad::noticeSavedThenFinalThenLocked()
{
    // An admission with a nurse's discharge order but no kidney notice yet, so the first save
    // creates one.
    const QString adm = scalar("SELECT IdNum FROM STATION..tbNurseDischargeOrder WHERE IdNum NOT IN "
                               "(SELECT IdNum FROM Velmora..tbKidneyDischargeNotice) LIMIT 1").toString();
    QVERIFY(!adm.isEmpty());
    const QString hosp = scalar("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IdNum = ?", { adm }).toString();
    const DischargeOrder::Patient p{ adm, hosp, "PATIENT, TEST", "Single", false };
    // Nothing is saved before the first Send.
    QVERIFY(!DischargeOrder::CheckNotice(m_db->conn(), adm));
    DischargeOrder::Entries e;
    e.OrderDate = QDate::currentDate().toString("MM/dd/yyyy");
    e.OrderTime = "08:30 AM";
    e.BillUpTo = e.OrderDate;
    e.Diagnosis = "ESRD";
    e.Remarks = "Patient's wife informed";
    QString error;
    QVERIFY2(DischargeOrder::Send(m_db->conn(), p, e, "1001", "S", &error), qPrintable(error));
    e.Diagnosis = "ESRD, ON HD";
    // A second save with "S" writes over the same notice, as the diagnosis read back shows.
    QVERIFY2(DischargeOrder::Send(m_db->conn(), p, e, "1001", "S", &error), qPrintable(error));
    auto saved = DischargeOrder::CheckNotice(m_db->conn(), adm);
    QVERIFY(saved);
    QCOMPARE(saved->RecordStatus, QStringLiteral("S"));
    QCOMPARE(saved->FinalDiagnosis, QStringLiteral("ESRD, ON HD"));
    QCOMPARE(saved->Remarks, e.Remarks);
    // The ordered time typed as "08:30 AM" is stored with the order date.
    QCOMPARE(saved->OrderedDate.time(), QTime(8, 30));
    // A saved notice can still be changed.
    QVERIFY(!DischargeOrder::IsLocked(saved->RecordStatus));

    QVERIFY2(DischargeOrder::Send(m_db->conn(), p, e, "1001", "F", &error), qPrintable(error));
    saved = DischargeOrder::CheckNotice(m_db->conn(), adm);
    QCOMPARE(saved->RecordStatus, QStringLiteral("F"));
    // "F" locks the notice as soon as it is written.
    QVERIFY(DischargeOrder::IsLocked(saved->RecordStatus));
    // a final notice is written no more
    e.Diagnosis = "CHANGED";
    // Sending it again is refused with LockedMessage and writes nothing.
    QVERIFY(!DischargeOrder::Send(m_db->conn(), p, e, "1001", "S", &error));
    QCOMPARE(error, DischargeOrder::LockedMessage);
    QCOMPARE(DischargeOrder::CheckNotice(m_db->conn(), adm)->FinalDiagnosis, QStringLiteral("ESRD, ON HD"));
}

// ---- discharge checks ----

void TestDischargeRoad::noticeState_data()
{
    QTest::addColumn<QString>("status");   // "-": no notice
    QTest::addColumn<int>("state");
    using S = Discharging::NoticeState;
    // "-" inserts no notice row at all.
    QTest::newRow("none") << "-" << int(S::Missing);
    QTest::newRow("printed") << "P" << int(S::Printed);
    // Only an upper-case "P" counts as printed; "p", an empty status and a final "F" do not.
    QTest::newRow("lower-case p") << "p" << int(S::NotPrinted);
    QTest::newRow("empty") << "" << int(S::NotPrinted);
    QTest::newRow("final") << "F" << int(S::NotPrinted);
}

void TestDischargeRoad::noticeState()
{
    QFETCH(QString, status);
    QFETCH(int, state);
    // An admission without a notice, so only the row inserted below decides the state.
    const QString adm = scalar("SELECT IdNum FROM PATIENT_DATA..tbPatient WHERE IdNum NOT IN "
                               "(SELECT IdNum FROM Velmora..tbKidneyDischargeNotice) LIMIT 1").toString();
    if (status != "-")
        testsupport::exec(m_db->conn(), "INSERT INTO Velmora..tbKidneyDischargeNotice (IdNum, HospNum, NoticeDate, RecordStatus) "
                             "VALUES (?, 'H', '2026-01-01 08:00:00', ?)", { adm, status });
    QCOMPARE(int(Discharging::CheckNotice(m_db->conn(), adm)), state);
}

void TestDischargeRoad::dischargeDate_data()
{
    QTest::addColumn<int>("daysFromToday");
    QTest::addColumn<bool>("valid");
    QTest::newRow("today, admitted this morning") << 0 << true;
    QTest::newRow("the admission day") << -3 << true;
    QTest::newRow("before the admission") << -4 << false;
    QTest::newRow("tomorrow") << 1 << false;
}

void TestDischargeRoad::dischargeDate()
{
    QFETCH(int, daysFromToday);
    QFETCH(bool, valid);
    const QDate today = QDate::currentDate();
    // Admitted at 23:50, today for the first row and three days ago for the others, so the
    // discharge is compared by day: on the admission day it passes though its clock time would be
    // earlier.
    const QDateTime admitted(today.addDays(daysFromToday == 0 ? 0 : -3), QTime(23, 50));
    // The third argument is today: a date after it (tomorrow) fails, as does one before the
    // admission (four days back against three).
    QCOMPARE(Discharging::Check_Dcr(admitted, today.addDays(daysFromToday), today), valid);
}

void TestDischargeRoad::pendingRequestIsFound()
{
    // The demo's admission with a printed notice, which has no request pending.
    const QString adm = scalar("SELECT IdNum FROM Velmora..tbKidneyDischargeNotice WHERE RecordStatus = 'P'").toString();
    QVERIFY(!adm.isEmpty());
    QVERIFY(!Discharging::HasPendingRequest(m_db->conn(), adm));
    // A log book row whose RecordStatus is a blank is still a pending request.
    testsupport::exec(m_db->conn(), "INSERT INTO STATION..tbNurseLogBook (HospNum, IdNum, ItemID, RequestDate, RevenueID, "
                         "RecordStatus) VALUES ('H', ?, '34', '2026-01-01 08:00:00', 'LB', ' ')", { adm });
    QVERIFY(Discharging::HasPendingRequest(m_db->conn(), adm));
}

// ---- clearance ----

void TestDischargeRoad::clearanceKeepsRemarksAsTyped()
{
    // A notice not cleared yet, so the first clear below can succeed.
    const QString adm = scalar("SELECT IdNum FROM Velmora..tbKidneyDischargeNotice WHERE ClearDate IS NULL LIMIT 1").toString();
    // Quotes and a double dash must reach the table as typed.
    const QString remarks = "Patient's bill settled; 'no' pending'; -- ok";
    QString error;
    QVERIFY2(DischargeNotices::Clear(m_db->conn(), adm, "1001", remarks, &error), qPrintable(error));
    const auto n = DischargeNotices::Load(m_db->conn(), adm);
    QVERIFY(n && n->Cleared());
    QCOMPARE(n->ClearRemarks, remarks);
    // The clearance records the employee who cleared it.
    QCOMPARE(n->UserId, QStringLiteral("1001"));
    // cleared once only
    QVERIFY(!DischargeNotices::Clear(m_db->conn(), adm, "1002", "again", &error));
    QCOMPARE(DischargeNotices::Load(m_db->conn(), adm)->ClearRemarks, remarks);
}

void TestDischargeRoad::clearanceWithoutNoticeIsRefused()
{
    QString error;
    // An empty admission is refused as well.
    QVERIFY(!DischargeNotices::Clear(m_db->conn(), "", "1001", "x", &error));
    QVERIFY(!DischargeNotices::Clear(m_db->conn(), "NO-SUCH", "1001", "x", &error));
    // The message is checked only after the second call, for an admission that has no notice.
    QVERIFY2(error.contains("no discharge notice"), qPrintable(error));
}

// ---- pending requests ----

QStringList TestDischargeRoad::pendingRow(const QString& lastName)
{
    // false here, while printedRequestIsNotPostedAgain searches with true.
    db::Recordset rs = PendingRequests::Search(m_db->conn(), false, lastName);
    if (rs.EOF_())
        return {};
    QStringList row;
    // Texts in column order, so the PendingRequests column constants index the row.
    for (int c = 0; c < rs.FieldCount(); ++c)
        row << rs.Text(c);
    return row;
}

void TestDischargeRoad::pendingRequestBecomesChargeLine()
{
    const QStringList row = pendingRow();
    // The row carries every column Post reads.
    QCOMPARE(row.size(), int(PendingRequests::ColumnCount));
    const QString request = row[PendingRequests::cRequestNum];
    QVERIFY(request.startsWith("NR"));
    // The employee's slip counter before posting; it becomes the number of the slip.
    const int before = scalar("SELECT ChargeSlip FROM Velmora..tbHemoChargeSlip WHERE EmployeeID = '1001'").toInt();
    QString slip, error;
    QVERIFY2(PendingRequests::Post(m_db->conn(), row, "1001", "K", &slip, &error), qPrintable(error));
    // The slip is "C", the counter and the suffix: a counter of 42 gives "C42K".
    QCOMPARE(slip, QStringLiteral("C%1K").arg(before));
    // Posting moves the counter on by one.
    QCOMPARE(scalar("SELECT ChargeSlip FROM Velmora..tbHemoChargeSlip WHERE EmployeeID = '1001'").toInt(), before + 1);
    // the charge line carries this request's own number and its doctor's name
    QCOMPARE(scalar("SELECT RequestNum || '|' || DoctorName || '|' || ItemID || '|' || Amount FROM "
                    "Velmora..tbKidneyCharges WHERE RefNum = ?", { slip }).toString(),
             request + "|" + row[PendingRequests::cDoctorName] + "|" + row[PendingRequests::cItem] + "|"
                 + QString::number(row[PendingRequests::cAmount].toDouble(), 'f', 1));
    QVERIFY(row[PendingRequests::cDoctorName].startsWith("DR. "));
    // The request records the slip it was posted on.
    QCOMPARE(scalar("SELECT ChargeSlip FROM Velmora..tbHemoNurseRequest WHERE RequestNum = ?", { request }).toString(), slip);
}

void TestDischargeRoad::noSlipSeriesRefusesAndWritesNothing()
{
    const QStringList row = pendingRow();
    const int charges = scalar("SELECT count(*) FROM Velmora..tbKidneyCharges").toInt();
    QString slip = "unchanged", error;
    // Employee 7777 has no slip series of its own, so posting is refused and the message names the
    // employee.
    QVERIFY(!PendingRequests::Post(m_db->conn(), row, "7777", "K", &slip, &error));
    QVERIFY2(error.contains("7777"), qPrintable(error));
    // The slip given in is left untouched on failure.
    QCOMPARE(slip, QStringLiteral("unchanged"));
    QCOMPARE(scalar("SELECT count(*) FROM Velmora..tbKidneyCharges").toInt(), charges);
    // The request is not marked with a slip either.
    QVERIFY(scalar("SELECT ChargeSlip FROM Velmora..tbHemoNurseRequest WHERE RequestNum = ?",
                   { row[PendingRequests::cRequestNum] }).isNull());
}

void TestDischargeRoad::printedRequestIsNotPostedAgain()
{
    // true here, so the row comes from requests that already have a printed slip.
    db::Recordset rs = PendingRequests::Search(m_db->conn(), true, "");
    QVERIFY(!rs.EOF_());
    QStringList row;
    for (int c = 0; c < rs.FieldCount(); ++c)
        row << rs.Text(c);
    const int charges = scalar("SELECT count(*) FROM Velmora..tbKidneyCharges").toInt();
    QString slip, error;
    // Posting it again succeeds but only gives back the slip already printed, writing no new
    // charge line.
    QVERIFY(PendingRequests::Post(m_db->conn(), row, "1001", "K", &slip, &error));
    QCOMPARE(slip, row[PendingRequests::cPrintedSlip]);
    QCOMPARE(scalar("SELECT count(*) FROM Velmora..tbKidneyCharges").toInt(), charges);
}

QTEST_MAIN(TestDischargeRoad)
#include "tst_dischargeRoad.moc"
