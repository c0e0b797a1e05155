// The slip's two rules on every road: every road that posts a slip with a
// discount or a package, crossed with every road that cancels, by the
// functions the windows call. A cancelling road that meets the slip is asked
// to reverse every line of it it offers, one after the other: each is either
// reversed or refused by the slip's rule (its discount first), never failed,
// and at least one is reversed; after every cancel the slip never stands below
// zero on the bill, in the daily report (where it is always found) and on the
// statement; once the discount is gone every line offered is reversed; and
// the stock follows the package: drawn while it stands, back once it is
// reversed. A road that cannot meet the slip is named with the reason, which
// the row asserts on the slip as posted, and it offers nothing of it.
#include "PageText.h"
#include "Session.h"
#include "SlipPosting.h"
#include "TestSupport.h"
#include "assessment/AssessmentSaving.h"
#include "assessment/PaidRequests.h"
#include "charges/ChargeAccount.h"
#include "charges/ChargeCancelling.h"
#include "charges/ChargeSaving.h"
#include "charges/SlipRules.h"
#include "hisdb/DemoCashReceipts.h"
#include "platform/components/DrugMaster.h"
#include "platform/components/PatientSearch.h"
#include "platform/db/SpCall.h"
#include "platform/reports/ReportRenderer.h"
#include "receivables/PendingRequests.h"
#include "receivables/ReceivableSaving.h"
#include "receivables/RequestCancellation.h"
#include "shell/Global.h"
#include "shell/Module1.h"
#include <QLocale>
#include <QRegularExpression>
#include <QTest>

using namespace testsupport;

// Ways a slip gets posted; every road but the two assessed ones and Pending also posts a 150
// discount line.
enum class Posting {
    ChargeWindow,         // a service and a discount
    PackageByCode,        // the charge window: a package typed by its code, and a discount
    PackageUnderPK,       // the charge window: the package department's line, and a discount
    Receivable,           // the receivable entry: a service and a discount
    ReceivablePackage,    // the receivable entry: the package under the package department, and a discount
    AssessedPaid,         // an assessment of the package under PK, then its paid request on the account
    AssessedPaidByCash,   // the same paid by official receipt
    Pending,              // a ward's request posted from the pending list
};
// Ways a slip gets taken back: two lists of posted lines and the request cancellation, split by
// whether the request was charged to the account or paid in cash.
enum class Cancelling { ChargeList, ReceivableList, RequestByCharge, RequestByCash };
// Why a cancelling road cannot meet a slip; None: it meets it.
enum class Apart {
    None,
    NotUnitCharge,     // the charge list lists the unit's own charge slips only
    OtherStation,      // the pending list posts under the dialysis station, the charge list lists the unit's
    NotReceivable,     // the receivable list lists the receivable entry's slips only
    PaidByReceipt,     // nothing of it is on the account: only the cash cancellation takes it back
    NotPaidByReceipt,  // its request is on the account: the cash cancellation takes back receipts only
};

// Registered so the enums can be QTest data columns and pass through QFETCH.
Q_DECLARE_METATYPE(Posting)
Q_DECLARE_METATYPE(Cancelling)
Q_DECLARE_METATYPE(Apart)

namespace {

// In initTestCase the service TQ71 is rated 750 and the package PKG-S is set to 900.00, made of
// TQ72 and two of the stocked supply SY72.
const QString kService = QStringLiteral("TQ71"), kServiceName = QStringLiteral("SLIP TEST SERVICE");
const QString kPackage = QStringLiteral("PKG-S"), kPackageName = QStringLiteral("SLIP TEST PACKAGE");
const QString kContent = QStringLiteral("TQ72"), kContentSupply = QStringLiteral("SY72");
// The canceller is a different employee from the poster, so every reversal is done by someone
// other than the one who posted.
const QString kPoster = QStringLiteral("1001"), kCanceller = QStringLiteral("1002");

// The five roads whose slip carries PKG-S, either as its contents or as one PK line, so stock is
// drawn for them.
bool isPackage(Posting p)
{
    return p == Posting::PackageByCode || p == Posting::PackageUnderPK || p == Posting::ReceivablePackage
        || p == Posting::AssessedPaid || p == Posting::AssessedPaidByCash;
}
// The list (or request cancellation) of the road that posted the slip.
Cancelling ownRoad(Posting p)
{
    switch (p) {
    case Posting::Receivable:
    case Posting::ReceivablePackage: return Cancelling::ReceivableList;
    case Posting::AssessedPaid:
    case Posting::Pending: return Cancelling::RequestByCharge;
    case Posting::AssessedPaidByCash: return Cancelling::RequestByCash;
    default: return Cancelling::ChargeList;
    }
}
bool hasDiscount(Posting p) { return p != Posting::AssessedPaid && p != Posting::AssessedPaidByCash && p != Posting::Pending; }

// Where a road cannot meet what a posting road posted, and why.
Apart apartOf(Posting p, Cancelling c)
{
    const bool receivable = p == Posting::Receivable || p == Posting::ReceivablePackage;
    const bool paid = p == Posting::AssessedPaid || p == Posting::AssessedPaidByCash;
    switch (c) {
    case Cancelling::ChargeList:
        return receivable || paid ? Apart::NotUnitCharge : p == Posting::Pending ? Apart::OtherStation : Apart::None;
    case Cancelling::ReceivableList: return receivable ? Apart::None : Apart::NotReceivable;
    case Cancelling::RequestByCharge: return p == Posting::AssessedPaidByCash ? Apart::PaidByReceipt : Apart::None;
    case Cancelling::RequestByCash: return p == Posting::AssessedPaidByCash ? Apart::None : Apart::NotPaidByReceipt;
    }
    return Apart::None;
}

// The text goes into the data row's name and into the failure message when a road that cannot meet
// the slip offers something.
const char* reasonOf(Apart a)
{
    switch (a) {
    case Apart::None: return "";
    case Apart::NotUnitCharge: return "not a unit charge slip, which alone the charge list lists";
    case Apart::OtherStation: return "posted under the dialysis station, not the unit's own that the charge list lists";
    case Apart::NotReceivable: return "not a receivable, which alone the receivable list lists";
    case Apart::PaidByReceipt: return "paid by receipt, so nothing of it stands on the account";
    case Apart::NotPaidByReceipt: return "not paid by receipt, which alone the cash cancellation takes back";
    }
    return "";
}

// A line a cancelling road offers, as its list gives it.
struct Offered {
    QString dept, item;
    QStringList cells;   // the list's row
};

QString money(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }

// Finds every amount with two decimals, an optional minus and comma groups, and keeps the last: on
// "Slip total 1,200.00 600.00" it returns 600. With no amount it returns NaN, so a missing total
// is not read as zero.
double lastAmountOn(const QString& line)
{
    static const QRegularExpression amount(QStringLiteral("(-?[0-9][0-9,]*\\.[0-9]{2})"));
    QString last;
    for (auto it = amount.globalMatch(line); it.hasNext();)
        last = it.next().captured(1);
    return last.isEmpty() ? qQNaN() : QString(last).remove(QLatin1Char(',')).toDouble();
}

} // namespace

// Runs all 32 rows on one demo copy and session, so the slips of earlier rows stay in the data;
// each row checks only its own slip number.
class TestSlipRuleRoads : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void neverBelowZeroAndPackagesWhole_data();
    void neverBelowZeroAndPackagesWhole();

private:
    void verifyApart(Apart apart, const QString& slip);
    int accountLines(const QString& slip, const QString& where);
    ChargeSaving::SlipContext slipContext(const QString& employee) const;
    QString post(Posting road);
    QList<Offered> offered(Cancelling road, const QString& slip);
    bool cancel(Cancelling road, const Offered& line, const QString& slip, QString* error);
    double billed(const QString& slip);
    double dailySlipTotal(const QString& slip);
    double statementDue();
    double stockOut(const QString& slip);

    // The session is built on the data copy, so cleanup releases the session before the data.
    std::unique_ptr<DemoCopy> m_data;
    std::unique_ptr<Session> m_session;
    QString m_adm, m_hosp, m_room, m_lastName, m_doctor, m_location;
    // Counters that keep receipt and ward request numbers unique across rows: OR7201, OR7202 and
    // so on.
    int m_receipts = 0, m_wardRequests = 0;
};

void TestSlipRuleRoads::initTestCase()
{
    // The reports below are opened from the folder this variable names, which CTest sets.
    QVERIFY2(!qEnvironmentVariableIsEmpty("TARQUEL_REPORTS_DIR"), "run through CTest, which names the Reports folder");
    m_data = std::make_unique<DemoCopy>();
    m_session = std::make_unique<Session>(*m_data);
    db::Connection& conn = m_data->conn();
    // The first admission by IdNum that is neither discharged nor billed, joined to the master
    // record for the last name.
    db::Recordset patient = exec(conn, "SELECT p.IdNum, p.HospNum, p.RoomID, m.LastName, p.AttendingDr1 "
                                       "FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbMaster m "
                                       "ON m.HospNum = p.HospNum WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL "
                                       "ORDER BY p.IdNum LIMIT 1");
    QVERIFY(!patient.EOF_());
    m_adm = patient.Text(0), m_hosp = patient.Text(1), m_room = patient.Text(2), m_lastName = patient.Text(3),
    m_doctor = patient.Text(4);
    // The location of revenue HQ, used as the supply line's location when the package is posted by
    // its code.
    m_location = exec(conn, "SELECT LocationID FROM BUILD_FILE..tbCoRevenueCode WHERE RevenueID = 'HQ'").Text(0);
    QVERIFY(!m_location.isEmpty());
    QCOMPARE(Global::HemoPackageId, QStringLiteral("PK"));
    // The same rate in every rate column, so the price is the same whichever rate applies to the
    // patient.
    exec(conn, "INSERT INTO BUILD_FILE..tbCoOtherRevenue (RevenueID, ItemID, Description, RateA, RateB, RateC, RateD, "
               "RateE, RateH, Status) VALUES ('TQ', ?, ?, 750, 750, 750, 750, 750, 750, 'A'), "
               "('TQ', ?, 'SLIP TEST PACKAGE CARE', 300, 300, 300, 300, 300, 300, 'A')",
         { kService, kServiceName, kContent });
    exec(conn, "INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName) VALUES (?, 'SLIP TEST LINE SET')",
         { kContentSupply });
    // The package: a service of its own and two of a stocked supply, 900.00.
    exec(conn, "INSERT INTO Velmora..tbHemoPackage (PackageCode, PackageName, PackageType, PackageAmount, RevenueID, "
               "ItemID, ItemDescription, Quantity, Amount) VALUES "
               "(?, ?, '0', '900.00', 'TQ', ?, 'SLIP TEST PACKAGE CARE', '1', '300.00'),"
               "(?, ?, '0', '900.00', 'HQ', ?, 'SLIP TEST LINE SET', '2', '200.00')",
         { kPackage, kPackageName, kContent, kPackage, kPackageName, kContentSupply });
}

void TestSlipRuleRoads::cleanupTestCase()
{
    Module1::CurrentReport.reset();
    m_session.reset();
    m_data.reset();
}

// Crosses every posting road with every cancelling road, 8 by 4; rows that cannot meet the slip
// carry the reason in their name.
void TestSlipRuleRoads::neverBelowZeroAndPackagesWhole_data()
{
    QTest::addColumn<Posting>("posting");
    QTest::addColumn<Cancelling>("cancelling");
    QTest::addColumn<Apart>("apart");
    const std::pair<Posting, const char*> postings[] = {
        { Posting::ChargeWindow, "charge window" },
        { Posting::PackageByCode, "package by code" },
        { Posting::PackageUnderPK, "package under PK" },
        { Posting::Receivable, "receivable entry" },
        { Posting::ReceivablePackage, "receivable package under PK" },
        { Posting::AssessedPaid, "assessment then paid request" },
        { Posting::AssessedPaidByCash, "assessment then paid by receipt" },
        { Posting::Pending, "pending posting" },
    };
    const std::pair<Cancelling, const char*> cancellings[] = {
        { Cancelling::ChargeList, "charge list" },
        { Cancelling::ReceivableList, "receivable list" },
        { Cancelling::RequestByCharge, "request by charge" },
        { Cancelling::RequestByCash, "request by cash" },
    };
    for (const auto& [p, pn] : postings)
        for (const auto& [c, cn] : cancellings) {
            const Apart apart = apartOf(p, c);
            if (apart == Apart::None)
                QTest::addRow("%s, %s", pn, cn) << p << c << apart;
            else
                QTest::addRow("%s, %s: cannot meet it, %s", pn, cn, reasonOf(apart)) << p << c << apart;
        }
}

// The in-patient slip context of the fixture's admission, room and doctor; only the employee
// changes between posting and cancelling.
ChargeSaving::SlipContext TestSlipRuleRoads::slipContext(const QString& employee) const
{
    return inPatientSlip(m_hosp, m_adm, m_room, m_doctor, employee);
}

// Posts one slip by the given road and returns its number; a failed save only prints a warning and
// returns an empty number, which the test then rejects.
QString TestSlipRuleRoads::post(Posting road)
{
    db::Connection& conn = m_data->conn();
    QString slip, error;
    const auto chargeSlip = [&](const QVector<ChargeSaving::ChargeLine>& lines) {
        ChargeSaving::SlipResult saved;
        if (!ChargeSaving::SaveChargeSlip(conn, *Global::DrugMaster, lines, slipContext(kPoster), &saved, &error))
            qWarning("%s", qPrintable(error));
        slip = saved.SlipNumber;
    };
    // A 150 discount under SM, which brings 750 down to 600 and 900 down to 750.
    const ChargeSaving::ChargeLine discount{ 3, "SM", "", "PATIENT DISCOUNT", "1", "150", "", "", "", "" };
    const Receivables::Account account{ m_hosp, m_adm, QStringLiteral("I"), m_room, kPoster };
    const auto receivable = [&](const QList<Receivables::Line>& lines) {
        if (!Receivables::SaveReceivable(conn, *Global::DrugMaster, lines, account, QStringLiteral("K"), {}, false,
                                         &slip, &error))
            qWarning("%s", qPrintable(error));
    };
    // Saves an assessment of the package under PK, then its paid request. Paid by receipt, a cash
    // receipt for 900 is first added a minute in the past, and the request carries that receipt
    // number; otherwise the receipt stays empty.
    const auto assessedPaid = [&](bool byReceipt) {
        AssessmentSaving::Assessment a{ m_lastName + QStringLiteral(", TEST"), m_adm, m_hosp, m_doctor,
                                        QStringLiteral("DR. TEST"),
                                        { { "PK", kPackage, kPackageName, "900", "1", "900.00", "", "0", "" } } };
        QString number;
        AssessmentSaving::Refusal refused;
        if (!AssessmentSaving::Save(conn, a, &number, &refused, &error))
            qWarning("assessment: %s %s", qPrintable(error), qPrintable(refused.Text));
        QString receipt;
        if (byReceipt) {
            receipt = QStringLiteral("OR72%1").arg(++m_receipts, 2, 10, QLatin1Char('0'));
            const db::contract::HospitalSide cashier;
            hisdb::addCashReceipt(conn, receipt, m_lastName, m_hosp, m_adm, QDateTime::currentDateTime().addSecs(-60),
                                  { { QStringLiteral("PK"), kPackage, kPackageName, 900, 1 } });
        }
        const PaidRequests::Patient patient{ m_adm, m_hosp, m_doctor, m_room, receipt, byReceipt };
        PaidRequests::Refusal refusal;
        if (!PaidRequests::Save(conn, patient, { { 1, "PK", kPackage, kPackageName, "900", "1", "900" } },
                                QStringLiteral("K"), QStringLiteral("TQ"), &slip, &refusal, &error))
            qWarning("paid request: %s %s", qPrintable(error), qPrintable(refusal.Text));
    };
    switch (road) {
    case Posting::ChargeWindow:
        chargeSlip({ { 1, "TQ", kService, kServiceName, "1", "750", "", "", "", "" }, discount });
        break;
    case Posting::PackageByCode:
        // The package by its code is posted as its two content lines, each carrying the package's
        // name, code and 900.00 amount, with the supply line at the HQ location.
        chargeSlip({ { 1, "TQ", kContent, "SLIP TEST PACKAGE CARE", "1", "300.00", "", kPackageName, kPackage, "900.00" },
                     { 2, "HQ", kContentSupply, "SLIP TEST LINE SET", "2", "200.00", m_location, kPackageName, kPackage,
                       "900.00" },
                     discount });
        break;
    case Posting::PackageUnderPK:
        // The package as one line under PK, its own code, name and amount.
        chargeSlip({ { 1, "PK", kPackage, kPackageName, "1", "900.00", "", kPackageName, kPackage, "900.00" },
                     discount });
        break;
    case Posting::Receivable:
        receivable({ { "TQ", kService, kServiceName, "1", "750", "" }, { "SM", "", "PATIENT DISCOUNT", "1", "150", "" } });
        break;
    case Posting::ReceivablePackage:
        receivable({ { "PK", kPackage, kPackageName, "1", "900", "" }, { "SM", "", "PATIENT DISCOUNT", "1", "150", "" } });
        break;
    case Posting::AssessedPaid:
    case Posting::AssessedPaidByCash:
        assessedPaid(road == Posting::AssessedPaidByCash);
        break;
    // A ward request of the service, dated back one more minute for each row so requests differ in
    // time, then posted from the pending list under the poster.
    case Posting::Pending: {
        const QString number = QStringLiteral("NR72%1").arg(++m_wardRequests, 2, 10, QLatin1Char('0'));
        exec(conn, "INSERT INTO Velmora..tbHemoNurseRequest (RequestNum, HospNum, IdNum, PatientType, ItemID, "
                   "RevenueID, Quantity, Amount, RequestDate, RoomID, DoctorID, StationID, RequestedBy) VALUES "
                   "(?, ?, ?, 'I', ?, 'TQ', 1, 750, datetime('now', 'localtime', ?), ?, ?, 'W2', 'Ward nurse')",
             { number, m_hosp, m_adm, kService, QStringLiteral("-%1 minutes").arg(m_wardRequests), m_room, m_doctor });
        if (!postPendingRequest(conn, m_lastName, number, kPoster, &slip, &error))
            qWarning("pending request not posted: %s", qPrintable(error));
        break;
    }
    }
    return slip;
}

// Lists what a road offers for the slip: rows of each list whose slip column equals it, or
// requests found by slip whose cash flag matches the road.
QList<Offered> TestSlipRuleRoads::offered(Cancelling road, const QString& slip)
{
    db::Connection& conn = m_data->conn();
    QList<Offered> out;
    const auto rows = [&](const db::SpCall& call, int slipColumn, int deptColumn, int itemColumn) {
        for (db::Recordset rs = conn.Execute(call); !rs.EOF_(); rs.MoveNext()) {
            if (rs.Text(slipColumn) != slip)
                continue;
            Offered o{ rs.Text(deptColumn).trimmed(), rs.Text(itemColumn).trimmed(), {} };
            for (int c = 0; c < rs.FieldCount(); ++c)
                o.cells << rs.Text(c);
            out << o;
        }
    };
    switch (road) {
    case Cancelling::ChargeList:
        // The charge list holds the slip in column 5, the revenue in 0 and the item in 1; the
        // receivable list holds them in 1, 2 and 3.
        rows(db::SpCall(QStringLiteral("Velmora..List_All_KidneyCharges"), { m_hosp, m_adm, Global::UnitCode }), 5, 0, 1);
        break;
    case Cancelling::ReceivableList:
        rows(db::SpCall(QStringLiteral("spHemo_ShowRecievable"), { m_adm }), 1, 2, 3);
        break;
    case Cancelling::RequestByCharge:
    case Cancelling::RequestByCash:
        for (db::Recordset rs = RequestCancellation::Search(conn, RequestCancellation::ByChargeSlip, slip); !rs.EOF_();
             rs.MoveNext()) {
            if (rs.Text(QStringLiteral("RefNum")) != slip)
                continue;
            const auto r = RequestCancellation::Load(conn, *Global::PatientSearch, rs.Text(QStringLiteral("RequestNum")));
            // A request that does not load is skipped; the rest go to the cash road only when paid
            // in cash, and to the charge road only when not.
            if (r && r->IsCash() == (road == Cancelling::RequestByCash))
                out << Offered{ QString(), r->RequestNum, { r->RequestNum } };
        }
        break;
    }
    return out;
}

// Builds each road's posted line from the list's cells by position, so these indexes must match
// the columns of the procedures that offered() reads. Returns false with the refusal in error.
bool TestSlipRuleRoads::cancel(Cancelling road, const Offered& o, const QString& slip, QString* error)
{
    db::Connection& conn = m_data->conn();
    switch (road) {
    case Cancelling::ChargeList: {
        const ChargeCancelling::PostedCharge line{ o.cells[0], o.cells[1], o.cells[3], o.cells[4], o.cells[5],
                                                   o.cells[8] };
        return cancelChargeListLine(conn, line, slipContext(kCanceller), m_room, error);
    }
    case Cancelling::ReceivableList: {
        const Receivables::PostedLine line{ o.cells[0], o.cells[1], o.cells[3], o.cells[5], o.cells[6], o.cells[7],
                                            o.cells[2] };
        const Receivables::Account account{ m_hosp, m_adm, QStringLiteral("I"), m_room, kCanceller };
        return Receivables::CancelCharge(conn, *Global::DrugMaster, line, account, QStringLiteral("I"), error);
    }
    case Cancelling::RequestByCharge:
    case Cancelling::RequestByCash: {
        const auto r = RequestCancellation::Load(conn, *Global::PatientSearch, o.item);
        if (!r) {
            *error = QStringLiteral("request %1 of slip %2 does not load").arg(o.item, slip);
            return false;
        }
        return RequestCancellation::Cancel(conn, *Global::DrugMaster, *r,
                                           { kCanceller, Global::UnitCode, Global::HemoPackageId }, error);
    }
    }
    return false;
}

// The slip's amount billed to the admission, summed over the in-patient daily bill and the
// out-patient daily table; 0 when neither has a row.
double TestSlipRuleRoads::billed(const QString& slip)
{
    return exec(m_data->conn(),
                "SELECT ifnull(sum(Amount), 0) FROM (SELECT Amount, Refnum, IdNum FROM BILLING..tbBillDailyBill "
                "UNION ALL SELECT Amount, Refnum, IdNum FROM BILLING..tbBillOPDailyOut) WHERE IdNum = ? AND Refnum = ?",
                { m_adm, slip })
        .Value(0)
        .toDouble();
}

// Renders today's daily transaction report, finds the first line naming the slip, then the first
// "Slip total" line after it, and returns its last amount; NaN when the slip or its total is
// absent.
double TestSlipRuleRoads::dailySlipTotal(const QString& slip)
{
    // The report takes its date range as MM/dd/yyyy text, from today to today.
    const QString today = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
    Module1::OpenReport(Module1::ReportPath(QStringLiteral("DailyTransactionReport.rpt")),
                        { today, today, QStringLiteral("Address"), QStringLiteral("TRANSACTIONS"), QStringLiteral("K") });
    const QStringList lines =
        printedPages(*reports::renderReport(Module1::CurrentReport)).join(QLatin1Char('\n')).split(QLatin1Char('\n'));
    Module1::CurrentReport.reset();
    int i = 0;
    while (i < lines.size() && !lines[i].contains(slip))
        ++i;
    for (; i < lines.size(); ++i)
        if (squeezed(lines[i]).startsWith(squeezed(QStringLiteral("Slip total"))))
            return lastAmountOn(lines[i]);
    return qQNaN();
}

// Renders the patient's statement with its two subreports and returns the last amount on the first
// "TOTAL AMOUNT DUE" line, or NaN when no such line is printed.
double TestSlipRuleRoads::statementDue()
{
    Module1::OpenBillingReport(Module1::ReportPath(QStringLiteral("StatementOfAccountPatientsLedger.rpt")),
                               { m_adm, "Address", "Patient", "", "", "", "", "", "", "", "", "", "", 0.0 });
    Module1::OpenSubreport(QStringLiteral("HospitalBill"), { m_adm });
    Module1::OpenSubreport(QStringLiteral("MedicalFee"), { m_adm, 0.0 });
    const QStringList lines =
        printedPages(*reports::renderReport(Module1::CurrentReport)).join(QLatin1Char('\n')).split(QLatin1Char('\n'));
    Module1::CurrentReport.reset();
    for (const QString& l : lines)
        if (squeezed(l).startsWith(squeezed(QStringLiteral("TOTAL AMOUNT DUE"))))
            return lastAmountOn(l);
    return qQNaN();
}

// Net quantity of SY72 drawn on the slip: rows of TransType 'C' count as minus their absolute
// quantity, all others as stored, so 2 drawn plus 2 returned nets 0.
double TestSlipRuleRoads::stockOut(const QString& slip)
{
    return exec(m_data->conn(),
                "SELECT ifnull(sum(CASE WHEN TransType = 'C' THEN -abs(Quantity) ELSE Quantity END), 0) "
                "FROM INVENTORY..tq_StockCardMovement WHERE Refnum = ? AND ItemID = ?",
                { slip, kContentSupply })
        .Value(0)
        .toDouble();
}

// Counts the account lines of the admission and slip that also meet the extra condition; "1 = 1"
// counts them all.
int TestSlipRuleRoads::accountLines(const QString& slip, const QString& where)
{
    return exec(m_data->conn(),
                QStringLiteral("SELECT count(*) FROM (%1) l").arg(ChargeAccount::Lines(QStringLiteral("a.IdNum = ? AND "
                                                                                                      "a.RefNum = ? AND ")
                                                                                       + where)),
                { m_adm, slip })
        .Value(0)
        .toInt();
}

// The reason a road cannot meet the slip, as the slip stands posted.
void TestSlipRuleRoads::verifyApart(Apart apart, const QString& slip)
{
    db::Connection& conn = m_data->conn();
    const auto requestsOfSlip = [&] {
        QList<RequestCancellation::Request> out;
        for (db::Recordset rs = RequestCancellation::Search(conn, RequestCancellation::ByChargeSlip, slip); !rs.EOF_();
             rs.MoveNext())
            if (rs.Text(QStringLiteral("RefNum")) == slip)
                if (const auto r = RequestCancellation::Load(conn, *Global::PatientSearch,
                                                             rs.Text(QStringLiteral("RequestNum"))))
                    out << *r;
        return out;
    };
    switch (apart) {
    case Apart::None:
        break;
    case Apart::NotUnitCharge:
        QVERIFY(accountLines(slip, QStringLiteral("1 = 1")) > 0);
        QCOMPARE(accountLines(slip, QStringLiteral("a.Road = 'UNIT CHARGE'")), 0);
        break;
    case Apart::OtherStation:
        QVERIFY(accountLines(slip, QStringLiteral("a.Road = 'UNIT CHARGE'")) > 0);
        QCOMPARE(accountLines(slip, QStringLiteral("a.StationID = '%1'").arg(Global::UnitCode)), 0);
        break;
    case Apart::NotReceivable:
        QVERIFY(accountLines(slip, QStringLiteral("1 = 1")) > 0);
        QCOMPARE(accountLines(slip, QStringLiteral("a.Road = 'RECEIVABLE'")), 0);
        break;
    case Apart::PaidByReceipt: {
        QCOMPARE(billed(slip), 0.0);
        const QList<RequestCancellation::Request> found = requestsOfSlip();
        QVERIFY(!found.isEmpty());
        for (const RequestCancellation::Request& r : found)
            QVERIFY2(r.IsCash(), qPrintable(r.RequestNum));
        break;
    }
    case Apart::NotPaidByReceipt: {
        const QList<RequestCancellation::Request> found = requestsOfSlip();
        QVERIFY(!found.isEmpty());
        for (const RequestCancellation::Request& r : found)
            QVERIFY2(!r.IsCash(), qPrintable(r.RequestNum));
        break;
    }
    }
}

void TestSlipRuleRoads::neverBelowZeroAndPackagesWhole()
{
    if (pdfReaderMissing())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QFETCH(Posting, posting);
    QFETCH(Cancelling, cancelling);
    QFETCH(Apart, apart);
    db::Connection& conn = m_data->conn();
    // The statement's total before posting is the floor that no cancel may bring it below.
    const double dueBefore = statementDue();
    QVERIFY(!qIsNaN(dueBefore));

    const QString slip = post(posting);
    QVERIFY2(!slip.isEmpty(), "nothing was posted");
    const bool cash = posting == Posting::AssessedPaidByCash;
    // Traced: ChargeWindow and Receivable bill 750 - 150 = 600, Pending bills 750, the package
    // roads with a discount bill 900 - 150 = 750, and the two assessed roads bill 900.
    const double slipNet = posting == Posting::Pending || posting == Posting::Receivable
            || posting == Posting::ChargeWindow
        ? (hasDiscount(posting) ? 600 : 750)
        : (hasDiscount(posting) ? 750 : 900);
    // Paid by receipt, nothing is billed to the account, yet the daily report still shows the full
    // 900.
    QCOMPARE(billed(slip), cash ? 0.0 : slipNet);
    QCOMPARE(SlipRules::OfSlip(conn, m_adm, slip).net(), cash ? 0.0 : slipNet);
    if (isPackage(posting))
        QCOMPARE(stockOut(slip), 2.0);   // the package's contents, drawn once
    // the day's report holds the slip, with what it bills
    QCOMPARE(dailySlipTotal(slip), cash ? 900.0 : slipNet);

    // A road that cannot meet the slip: the reason holds, and it offers nothing.
    if (apart != Apart::None) {
        verifyApart(apart, slip);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(offered(cancelling, slip).isEmpty(), reasonOf(apart));
        return;
    }

    // What stands of the slip wherever it is shown: never below zero.
    const auto neverBelowZero = [&](const char* after) {
        QVERIFY2(billed(slip) > -0.005, qPrintable(QStringLiteral("bill %1 after %2").arg(billed(slip)).arg(after)));
        QVERIFY2(SlipRules::OfSlip(conn, m_adm, slip).net() > -0.005, after);
        const double day = dailySlipTotal(slip);
        QVERIFY2(!qIsNaN(day), qPrintable(QStringLiteral("the daily report leaves out %1 after %2").arg(slip, after)));
        QVERIFY2(day > -0.005, qPrintable(QStringLiteral("daily report %1 after %2").arg(day).arg(after)));
        const double due = statementDue();
        QVERIFY2(due > dueBefore - 0.005,
                 qPrintable(QStringLiteral("statement %1 from %2 after %3").arg(due).arg(dueBefore).arg(after)));
    };

    // Every line the road offers, one after the other: reversed, or refused by
    // the slip's rule while the discount stands; never failed.
    QStringList refusedByRule;
    int reversed = 0;
    // The road that posted the slip must offer its lines; other roads that meet it are only asked
    // to reverse what they offer.
    if (cancelling == ownRoad(posting))
        QVERIFY2(!offered(cancelling, slip).isEmpty(), "the road that posted the slip offers its lines");
    // Each round lists the lines again, because one reversal can let a line refused before go
    // through; it stops after a round that reverses nothing, and after four rounds at most.
    for (int round = 0; round < 4; ++round) {
        bool progress = false;
        for (const Offered& o : offered(cancelling, slip)) {
            QString error;
            if (cancel(cancelling, o, slip, &error)) {
                progress = true;
                ++reversed;
                neverBelowZero(qPrintable(o.dept + QLatin1Char(' ') + o.item));
                if (QTest::currentTestFailed())
                    return;
                continue;
            }
            // Only the slip's rule may refuse a line; any other error fails the row.
            QVERIFY2(error.contains(QStringLiteral("a slip is never a credit")),
                     qPrintable(QStringLiteral("%1 %2 offered and not reversed: %3").arg(o.dept, o.item, error)));
            refusedByRule << o.item;
        }
        if (!progress)
            break;
    }

    // A line kept by the rule is reversed once the slip's discount is cancelled
    // (in the list of the road that posted it).
    if (!offered(cancelling, slip).isEmpty()) {
        QVERIFY2(hasDiscount(posting), qPrintable(refusedByRule.join(QLatin1Char(' '))));
        const Cancelling list = posting == Posting::Receivable || posting == Posting::ReceivablePackage
            ? Cancelling::ReceivableList
            : Cancelling::ChargeList;
        bool discountCancelled = false;
        for (const Offered& o : offered(list, slip))
            if (o.dept == QLatin1String("SM")) {
                QString error;
                QVERIFY2(cancel(list, o, slip, &error), qPrintable(error));
                discountCancelled = true;
            }
        QVERIFY(discountCancelled);
        for (const Offered& o : offered(cancelling, slip)) {
            QString error;
            QVERIFY2(cancel(cancelling, o, slip, &error), qPrintable(o.item + QLatin1Char(' ') + error));
            ++reversed;
        }
        neverBelowZero("the rest");
        if (QTest::currentTestFailed())
            return;
        QVERIFY(offered(cancelling, slip).isEmpty());
    }
    // The road met the slip: it took back at least one line of it.
    QVERIFY2(reversed > 0, "a road that meets the slip reversed nothing of it");

    // The stock follows the package: back when nothing of it stands.
    if (isPackage(posting)) {
        bool packageStands = false;
        for (const Offered& o : offered(Cancelling::ChargeList, slip) + offered(Cancelling::ReceivableList, slip)
                 + offered(Cancelling::RequestByCharge, slip) + offered(Cancelling::RequestByCash, slip))
            packageStands = true;
        QCOMPARE(stockOut(slip), packageStands ? 2.0 : 0.0);
    }
}

QTEST_MAIN(TestSlipRuleRoads)
#include "tst_slipRuleRoads.moc"
