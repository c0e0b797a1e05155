// Every road that posts a charge crossed with every road that cancels one, on
// the demo data: each cancelling road either offers the posted line and takes
// it back, or does not offer it and nothing changes; then every place that
// shows the line shows what stands of it, in quantity and amount: the charge
// window's list, the receivable list, the request cancellation, the re-print
// (its list and its printed slip), the day's transaction, adjustment and the
// monthly reports as printed, the statement, the bill and the stock. The lines
// are posted and cancelled by the functions the windows call; the items are
// the test's own, so that no demo charge stands beside them in the reports.
#include "PageText.h"
#include "Session.h"
#include "SlipPosting.h"
#include "TestSupport.h"
#include "assessment/PaidRequests.h"
#include "charges/ChargeCancelling.h"
#include "charges/ChargeSaving.h"
#include "charges/frmReprint.h"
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
#include <optional>

using namespace testsupport;

enum class Posting {
    Service,              // the charge window: a service line
    Stock,                // the charge window: a supply from stock
    PackageByCode,        // the charge window: a package typed by its code (its contents on the grid)
    PackageThroughPK,     // the charge window: a package line of the package department
    ReceivableService,    // the receivable entry: a service
    ReceivableStock,      // the receivable entry: a supply from stock
    PaidOnAccount,        // the paid-request window, charged to the account
    PaidByReceipt,        // the paid-request window, paid by official receipt
    PendingRequest,       // a ward's request posted from the pending list
};

enum class Cancelling { ChargeWindow, ReceivableList, RequestByCharge, RequestByCash };

Q_DECLARE_METATYPE(Posting)
Q_DECLARE_METATYPE(Cancelling)

namespace {

const QString kService = QStringLiteral("TQ77"), kServiceName = QStringLiteral("ACCOUNT TEST SERVICE");
const QString kSupply = QStringLiteral("SY77"), kSupplyName = QStringLiteral("ACCOUNT TEST SYRINGE");
const QString kPackage = QStringLiteral("PKG-T"), kPackageName = QStringLiteral("ACCOUNT TEST PACKAGE");
// The package: a service of its own and two of a stocked supply.
const QString kContent = QStringLiteral("TQ78"), kContentSupply = QStringLiteral("SY78");
const QString kPoster = QStringLiteral("1001"), kCanceller = QStringLiteral("1002");
const QString kReceipt = QStringLiteral("OR7701"), kWardRequest = QStringLiteral("NR7701");

QString money(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }

// The line a road posted, as the account names it, and what it moved.
struct Posted {
    QString slip, dept, item, request;
    double quantity = 0, amount = 0;
    bool onBill = true;          // a charge to the patient's account (not one paid by receipt)
    QString stockItem;           // what left the stock with it, and how many
    double stockQuantity = 0;
};

bool chargeWindowRoad(Posting p)
{
    return p == Posting::Service || p == Posting::Stock || p == Posting::PackageByCode
        || p == Posting::PackageThroughPK;
}
bool receivableRoad(Posting p) { return p == Posting::ReceivableService || p == Posting::ReceivableStock; }
bool requestRoad(Posting p) { return p != Posting::ReceivableStock; }

// A fresh demo folder, signed in; the report a test opened is let go with it.
struct SignedInDemo {
    DemoCopy data;
    Session session{ data };
    ~SignedInDemo() { Module1::CurrentReport.reset(); }
};

// The printed lines of a report, every page.
QStringList printedLines(const QString& file, const QVariantList& params)
{
    Module1::OpenReport(Module1::ReportPath(file), params);
    const QStringList pages = printedPages(*reports::renderReport(Module1::CurrentReport));
    Module1::CurrentReport.reset();
    return pages.join(QLatin1Char('\n')).split(QLatin1Char('\n'));
}

// The first printed line holding every one of `needles`; empty when none does.
QString lineWith(const QStringList& lines, const QStringList& needles, int from = 0)
{
    for (int i = from; i < lines.size(); ++i) {
        bool all = true;
        for (const QString& n : needles)
            all = all && squeezed(lines[i]).contains(squeezed(n));
        if (all)
            return lines[i];
    }
    return {};
}

// The amounts printed on a line, in their order.
QStringList amountsOn(const QString& line)
{
    static const QRegularExpression amount(QStringLiteral("(-?[0-9][0-9,]*\\.[0-9]{2})"));
    QStringList out;
    for (auto it = amount.globalMatch(line); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

// The amount ending the first line that begins with `label` at or after the
// first line holding `anchor`.
QString figureAfter(const QStringList& lines, const QString& anchor, const QString& label)
{
    int i = 0;
    while (i < lines.size() && !squeezed(lines[i]).contains(squeezed(anchor)))
        ++i;
    for (; i < lines.size(); ++i)
        if (squeezed(lines[i]).startsWith(squeezed(label)))
            return amountsOn(lines[i]).value(amountsOn(lines[i]).size() - 1);
    return {};
}

} // namespace

class TestChargeAccountRoads : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyPlaceShowsWhatStands_data();
    void everyPlaceShowsWhatStands();
    void anInPatientsPaidRequestIsReportedAsHis_data();
    void anInPatientsPaidRequestIsReportedAsHis();

private:
    void fixture(db::Connection& conn);
    ChargeSaving::SlipContext slipContext(const QString& employee) const;
    Posted post(db::Connection& conn, Posting road);
    bool offeredBy(db::Connection& conn, Cancelling road, const Posted& p, QString* error);
    bool cancelBy(db::Connection& conn, Cancelling road, const Posted& p, QString* error);

    QString m_adm, m_hosp, m_room, m_lastName, m_doctor, m_supplyLocation;
};

void TestChargeAccountRoads::everyPlaceShowsWhatStands_data()
{
    QTest::addColumn<Posting>("posting");
    QTest::addColumn<Cancelling>("cancelling");
    QTest::addColumn<bool>("offered");
    const std::pair<Posting, const char*> postings[] = {
        { Posting::Service, "service line" },
        { Posting::Stock, "stock line" },
        { Posting::PackageByCode, "package by its code" },
        { Posting::PackageThroughPK, "package through PK" },
        { Posting::ReceivableService, "receivable service" },
        { Posting::ReceivableStock, "receivable stock" },
        { Posting::PaidOnAccount, "paid request on account" },
        { Posting::PaidByReceipt, "paid request by receipt" },
        { Posting::PendingRequest, "pending request posted" },
    };
    const std::pair<Cancelling, const char*> cancellings[] = {
        { Cancelling::ChargeWindow, "charge window" },
        { Cancelling::ReceivableList, "receivable list" },
        { Cancelling::RequestByCharge, "request cancellation by charge" },
        { Cancelling::RequestByCash, "request cancellation by cash" },
    };
    for (const auto& [p, postingName] : postings)
        for (const auto& [c, cancellingName] : cancellings) {
            // Each road offers only the lines it can reverse.
            bool offered = false;
            switch (c) {
            case Cancelling::ChargeWindow: offered = chargeWindowRoad(p); break;
            case Cancelling::ReceivableList: offered = receivableRoad(p); break;
            case Cancelling::RequestByCharge: offered = requestRoad(p) && p != Posting::PaidByReceipt; break;
            case Cancelling::RequestByCash: offered = p == Posting::PaidByReceipt; break;
            }
            QTest::addRow("%s, %s", postingName, cancellingName) << p << c << offered;
        }
}

// The test's own items and the patient's, on the demo's catalogue.
void TestChargeAccountRoads::fixture(db::Connection& conn)
{
    db::Recordset patient = exec(conn, "SELECT p.IdNum, p.HospNum, p.RoomID, m.LastName, p.AttendingDr1 "
                                       "FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbMaster m "
                                       "ON m.HospNum = p.HospNum WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL "
                                       "ORDER BY p.IdNum LIMIT 1");
    QVERIFY(!patient.EOF_());
    m_adm = patient.Text(0);
    m_hosp = patient.Text(1);
    m_room = patient.Text(2);
    m_lastName = patient.Text(3);
    m_doctor = patient.Text(4);
    m_supplyLocation = exec(conn, "SELECT LocationID FROM BUILD_FILE..tbCoRevenueCode WHERE RevenueID = 'HQ'").Text(0);
    QVERIFY(!m_supplyLocation.isEmpty());
    exec(conn, "INSERT INTO BUILD_FILE..tbCoOtherRevenue (RevenueID, ItemID, Description, RateA, RateB, RateC, RateD, "
               "RateE, RateH, Status) VALUES ('TQ', ?, ?, 750, 750, 750, 750, 750, 750, 'A'), "
               "('TQ', ?, 'ACCOUNT TEST PACKAGE CARE', 300, 300, 300, 300, 300, 300, 'A')",
         { kService, kServiceName, kContent });
    exec(conn, "INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName) VALUES (?, ?), (?, 'ACCOUNT TEST LINE SET')",
         { kSupply, kSupplyName, kContentSupply });
    exec(conn, "INSERT INTO Velmora..tbHemoPackage (PackageCode, PackageName, PackageType, PackageAmount, RevenueID, "
               "ItemID, ItemDescription, Quantity, Amount) VALUES "
               "(?, ?, '0', '900.00', 'TQ', ?, 'ACCOUNT TEST PACKAGE CARE', '1', '300.00'),"
               "(?, ?, '0', '900.00', 'HQ', ?, 'ACCOUNT TEST LINE SET', '2', '200.00')",
         { kPackage, kPackageName, kContent, kPackage, kPackageName, kContentSupply });
    // the ward's request, and the cashier's receipt
    exec(conn, "INSERT INTO Velmora..tbHemoNurseRequest (RequestNum, HospNum, IdNum, PatientType, ItemID, RevenueID, "
               "Quantity, Amount, RequestDate, RoomID, DoctorID, StationID, RequestedBy) "
               "VALUES (?, ?, ?, 'I', ?, 'TQ', 1, 750, datetime('now', 'localtime', '-1 hour'), ?, ?, 'W2', 'Ward nurse')",
         { kWardRequest, m_hosp, m_adm, kService, m_room, m_doctor });
    {
        const db::contract::HospitalSide cashier;
        hisdb::addCashReceipt(conn, kReceipt, m_lastName, m_hosp, m_adm, QDateTime::currentDateTime().addSecs(-3600),
                              { { QStringLiteral("TQ"), kService, kServiceName, 750, 1 } });
    }
}

// The charge window's patient, for the employee who posts or cancels.
ChargeSaving::SlipContext TestChargeAccountRoads::slipContext(const QString& employee) const
{
    return inPatientSlip(m_hosp, m_adm, m_room, m_doctor, employee);
}

Posted TestChargeAccountRoads::post(db::Connection& conn, Posting road)
{
    Posted out;
    QString error;
    const ChargeSaving::SlipContext ctx = slipContext(kPoster);
    const auto chargeSlip = [&](const QVector<ChargeSaving::ChargeLine>& lines) {
        ChargeSaving::SlipResult saved;
        if (!ChargeSaving::SaveChargeSlip(conn, *Global::DrugMaster, lines, ctx, &saved, &error))
            qWarning("%s", qPrintable(error));
        out.slip = saved.SlipNumber;
        out.request = saved.RequestNumber;
    };
    const auto packageLine = [&](const char* dept, const QString& item, const char* what, const char* qty,
                                 const char* amount, const QString& location) {
        return ChargeSaving::ChargeLine{ 1, dept, item, what, qty, amount, location, kPackageName, kPackage, "900.00" };
    };
    const Receivables::Account account{ m_hosp, m_adm, QStringLiteral("I"), m_room, kPoster };
    const auto receivable = [&](const Receivables::Line& line) {
        if (!Receivables::SaveReceivable(conn, *Global::DrugMaster, { line }, account, QStringLiteral("K"), {}, false,
                                         &out.slip, &error))
            qWarning("%s", qPrintable(error));
        out.request = out.slip;
    };
    const auto paid = [&](bool byReceipt) {
        const PaidRequests::Patient patient{ m_adm, m_hosp, m_doctor, m_room, byReceipt ? kReceipt : QString(),
                                             byReceipt };
        PaidRequests::Refusal refusal;
        if (!PaidRequests::Save(conn, patient, { { 1, "TQ", kService, kServiceName, "750", "1", "750" } },
                                QStringLiteral("K"), QStringLiteral("TQ"), &out.slip, &refusal, &error))
            qWarning("%s %s", qPrintable(error), qPrintable(refusal.Text));
        out.request = out.slip;
        out.onBill = !byReceipt;
    };
    switch (road) {
    case Posting::Service:
        chargeSlip({ { 1, "TQ", kService, kServiceName, "1", "750", "", "", "", "" } });
        out.dept = "TQ", out.item = kService, out.quantity = 1, out.amount = 750;
        break;
    case Posting::Stock:
        chargeSlip({ { 1, "HQ", kSupply, kSupplyName, "2", "240", m_supplyLocation, "", "", "" } });
        out.dept = "HQ", out.item = kSupply, out.quantity = 2, out.amount = 240;
        out.stockItem = kSupply, out.stockQuantity = 2;
        break;
    case Posting::PackageByCode:
        chargeSlip({ packageLine("TQ", kContent, "ACCOUNT TEST PACKAGE CARE", "1", "300.00", ""),
                     packageLine("HQ", kContentSupply, "ACCOUNT TEST LINE SET", "2", "200.00", m_supplyLocation) });
        out.dept = Global::HemoPackageId, out.item = kPackage, out.quantity = 1, out.amount = 900;
        out.stockItem = kContentSupply, out.stockQuantity = 2;
        break;
    case Posting::PackageThroughPK:
        chargeSlip({ { 1, Global::HemoPackageId, kPackage, kPackageName, "1", "900.00", "", kPackageName, kPackage,
                       "900.00" } });
        out.dept = Global::HemoPackageId, out.item = kPackage, out.quantity = 1, out.amount = 900;
        out.stockItem = kContentSupply, out.stockQuantity = 2;
        break;
    case Posting::ReceivableService:
        receivable({ "TQ", kService, kServiceName, "1", "750", "" });
        out.dept = "TQ", out.item = kService, out.quantity = 1, out.amount = 750;
        break;
    case Posting::ReceivableStock:
        receivable({ "HQ", kSupply, kSupplyName, "2", "240", m_supplyLocation });
        out.request.clear();
        out.dept = "HQ", out.item = kSupply, out.quantity = 2, out.amount = 240;
        out.stockItem = kSupply, out.stockQuantity = 2;
        break;
    case Posting::PaidOnAccount:
    case Posting::PaidByReceipt:
        paid(road == Posting::PaidByReceipt);
        out.dept = "TQ", out.item = kService, out.quantity = 1, out.amount = 750;
        break;
    case Posting::PendingRequest: {
        if (!postPendingRequest(conn, m_lastName, kWardRequest, kPoster, &out.slip, &error))
            qWarning("pending request not posted: %s", qPrintable(error));
        out.request = kWardRequest;
        // The pending list posts under the unit's dialysis department.
        out.dept = "HD", out.item = kService, out.quantity = 1, out.amount = 750;
        break;
    }
    }
    return out;
}

namespace {

// The charge window's list, as the window loads it: its line of the slip's item.
db::Recordset chargeWindowLine(db::Connection& conn, const QString& hosp, const QString& adm, const Posted& p,
                               bool* found)
{
    db::Recordset rs = conn.Execute(db::SpCall(QStringLiteral("Velmora..List_All_KidneyCharges"),
                                               { hosp, adm, Global::UnitCode }));
    for (*found = false; !rs.EOF_(); rs.MoveNext())
        if (rs.Text(5) == p.slip && rs.Text(1) == p.item) {
            *found = true;
            break;
        }
    return rs;
}

db::Recordset receivableLine(db::Connection& conn, const QString& adm, const Posted& p, bool* found)
{
    db::Recordset rs = conn.Execute(db::SpCall(QStringLiteral("spHemo_ShowRecievable"), { adm }));
    for (*found = false; !rs.EOF_(); rs.MoveNext())
        if (rs.Text(1) == p.slip && rs.Text(3) == p.item) {
            *found = true;
            break;
        }
    return rs;
}

// The request the cancellation list finds under the slip, loaded: its line of
// the item (the request's lines' index, -1 when it has none).
std::optional<RequestCancellation::Request> requestOf(db::Connection& conn, const Posted& p, int* line)
{
    *line = -1;
    QString number;
    for (db::Recordset rs = RequestCancellation::Search(conn, RequestCancellation::ByChargeSlip, p.slip); !rs.EOF_();
         rs.MoveNext())
        if (rs.Text(QStringLiteral("RefNum")) == p.slip)
            number = rs.Text(QStringLiteral("RequestNum"));
    if (number.isEmpty())
        return std::nullopt;
    auto r = RequestCancellation::Load(conn, *Global::PatientSearch, number);
    if (r)
        for (int i = 0; i < r->Lines.size(); ++i)
            if (r->Lines[i].RevenueID == p.dept && r->Lines[i].ItemID == p.item)
                *line = i;
    return r;
}

} // namespace

bool TestChargeAccountRoads::offeredBy(db::Connection& conn, Cancelling road, const Posted& p, QString* error)
{
    bool found = false;
    switch (road) {
    case Cancelling::ChargeWindow:
        chargeWindowLine(conn, m_hosp, m_adm, p, &found);
        return found;
    case Cancelling::ReceivableList:
        receivableLine(conn, m_adm, p, &found);
        return found;
    case Cancelling::RequestByCharge:
    case Cancelling::RequestByCash: {
        int line = -1;
        const auto r = requestOf(conn, p, &line);
        if (r && line < 0)
            *error = QStringLiteral("the request is offered without the line");
        return r && line >= 0 && r->IsCash() == (road == Cancelling::RequestByCash);
    }
    }
    return false;
}

bool TestChargeAccountRoads::cancelBy(db::Connection& conn, Cancelling road, const Posted& p, QString* error)
{
    bool found = false;
    switch (road) {
    case Cancelling::ChargeWindow: {
        db::Recordset rs = chargeWindowLine(conn, m_hosp, m_adm, p, &found);
        const ChargeCancelling::PostedCharge line{ rs.Text(0), rs.Text(1), rs.Text(3), rs.Text(4), rs.Text(5),
                                                   rs.Text(8) };
        return cancelChargeListLine(conn, line, slipContext(kCanceller), m_room, error);
    }
    case Cancelling::ReceivableList: {
        db::Recordset rs = receivableLine(conn, m_adm, p, &found);
        const Receivables::PostedLine line{ rs.Text(0), rs.Text(1), rs.Text(3), rs.Text(5), rs.Text(6), rs.Text(7),
                                            rs.Text(2) };
        if (Receivables::VerifyCharge(conn, m_adm, line) != Receivables::Verification::Cancellable) {
            *error = QStringLiteral("the receivable list refuses its own line");
            return false;
        }
        const Receivables::Account account{ m_hosp, m_adm, QStringLiteral("I"), m_room, kCanceller };
        return Receivables::CancelCharge(conn, *Global::DrugMaster, line, account, QStringLiteral("I"), error);
    }
    case Cancelling::RequestByCharge:
    case Cancelling::RequestByCash: {
        int line = -1;
        const auto r = requestOf(conn, p, &line);
        return r && RequestCancellation::Cancel(conn, *Global::DrugMaster, *r,
                                                { kCanceller, Global::UnitCode, Global::HemoPackageId }, error);
    }
    }
    return false;
}

void TestChargeAccountRoads::everyPlaceShowsWhatStands()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("TARQUEL_REPORTS_DIR"), "run through CTest, which names the Reports folder");
    if (pdfReaderMissing())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QFETCH(Posting, posting);
    QFETCH(Cancelling, cancelling);
    QFETCH(bool, offered);
    SignedInDemo demo;
    db::Connection& conn = demo.data.conn();
    fixture(conn);
    if (QTest::currentTestFailed())
        return;
    const QString billed = QStringLiteral(
        "SELECT ifnull(sum(Quantity), 0), ifnull(sum(Amount), 0) FROM (SELECT Quantity, Amount, Refnum, IdNum "
        "FROM BILLING..tbBillDailyBill UNION ALL SELECT Quantity, Amount, Refnum, IdNum FROM BILLING..tbBillOPDailyOut) "
        "WHERE IdNum = ? AND (? = '' OR Refnum = ?)");
    const double openingBill = exec(conn, billed, { m_adm, QString(), QString() }).Value(1).toDouble();

    const Posted p = post(conn, posting);
    QVERIFY2(!p.slip.isEmpty(), "nothing was posted");

    // The cancelling road offers the line or not, and takes back what it offers.
    QString error;
    const bool shown = offeredBy(conn, cancelling, p, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(shown, offered);
    if (offered)
        QVERIFY2(cancelBy(conn, cancelling, p, &error), qPrintable(error));
    const double quantity = offered ? 0 : p.quantity;
    const double amount = offered ? 0 : p.amount;

    // A line reversed is offered by no road again; one standing by its own roads only.
    for (Cancelling road : { Cancelling::ChargeWindow, Cancelling::ReceivableList, Cancelling::RequestByCharge,
                             Cancelling::RequestByCash }) {
        QString e;
        const bool expected = !offered
            && (road == Cancelling::ChargeWindow     ? chargeWindowRoad(posting)
                : road == Cancelling::ReceivableList ? receivableRoad(posting)
                : road == Cancelling::RequestByCash  ? posting == Posting::PaidByReceipt
                                                     : requestRoad(posting) && posting != Posting::PaidByReceipt);
        QVERIFY2(offeredBy(conn, road, p, &e) == expected,
                 qPrintable(QStringLiteral("cancelling road %1 %2 the line").arg(int(road)).arg(expected ? "does not offer"
                                                                                                          : "offers")));
    }

    // Nor does a list offer anything else of a slip of another road (a unit
    // slip's stock lines or a package's contents in the receivable list).
    const auto slipListed = [&](const db::SpCall& list, int slipColumn) {
        for (db::Recordset rs = conn.Execute(list); !rs.EOF_(); rs.MoveNext())
            if (rs.Text(slipColumn) == p.slip)
                return true;
        return false;
    };
    QCOMPARE(slipListed(db::SpCall(QStringLiteral("Velmora..List_All_KidneyCharges"), { m_hosp, m_adm, Global::UnitCode }),
                        5),
             chargeWindowRoad(posting) && !offered);
    QCOMPARE(slipListed(db::SpCall(QStringLiteral("spHemo_ShowRecievable"), { m_adm }), 1),
             receivableRoad(posting) && !offered);

    // The lists that show the line, with what stands of it.
    bool found = false;
    db::Recordset listed = chargeWindowLine(conn, m_hosp, m_adm, p, &found);
    if (found) {
        QCOMPARE(listed.Num(QStringLiteral("Quantity")), quantity);
        QCOMPARE(listed.Num(QStringLiteral("Amount")), amount);
    }
    listed = receivableLine(conn, m_adm, p, &found);
    if (found) {
        QCOMPARE(listed.Num(QStringLiteral("Quantity")), quantity);
        QCOMPARE(listed.Num(QStringLiteral("Amount")), amount);
    }
    int requestLine = -1;
    if (const auto r = requestOf(conn, p, &requestLine); r && requestLine >= 0)
        QCOMPARE(r->Lines[requestLine].Amount, amount);

    // The re-print: the window's list and the slip it prints, what stands of the
    // line (a line cancelled marked so); a receipt is not the unit's slip.
    const bool unitSlip = posting != Posting::PaidByReceipt;
    int reprinted = 0;
    for (db::Recordset rs = conn.Execute(db::SpCall(QStringLiteral("Velmora..spKidney_ChargesbyPatient"), { m_adm }));
         !rs.EOF_(); rs.MoveNext())
        if (rs.Text(QStringLiteral("RefNum")) == p.slip && rs.Text(QStringLiteral("ItemID")) == p.item) {
            ++reprinted;
            QCOMPARE(rs.Num(QStringLiteral("Quantity")), quantity);
            QCOMPARE(rs.Num(QStringLiteral("Amount")), amount);
        }
    QCOMPARE(reprinted, unitSlip ? 1 : 0);
    if (unitSlip) {
        const QStringList slipPrinted = printedLines(frmReprint::ReportFile(),
                                                     frmReprint::SlipParameters(p.slip, m_adm, QStringLiteral("Clerk")));
        QCOMPARE(figureAfter(slipPrinted, p.slip, QStringLiteral("TOTAL")), money(amount));
        const QString line = lineWith(slipPrinted, { p.item });
        QVERIFY2(!line.isEmpty(), qPrintable(slipPrinted.join('\n')));
        QCOMPARE(line.contains(QStringLiteral("CANCELLED")), offered);
    }

    // The day's reports, printed.
    const QString today = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
    const QVariantList range{ today, today, QStringLiteral("Address"), QStringLiteral("TRANSACTIONS"),
                              QStringLiteral("K") };
    const QStringList day = printedLines(QStringLiteral("DailyTransactionReport.rpt"), range);
    QCOMPARE(figureAfter(day, p.slip, QStringLiteral("Slip total")), money(amount));
    // the slip once, under the kind of the road that posted it, its item once by
    // its name, marked when it was reversed (a reversal is no slip of its own)
    const char* kind = chargeWindowRoad(posting) || posting == Posting::PendingRequest ? "UNIT CHARGE:"
        : receivableRoad(posting)                                                     ? "RECEIVABLE:"
                                                                                      : "PAID REQUEST:";
    static const QRegularExpression heading(QStringLiteral("(UNIT CHARGE|RECEIVABLE|PAID REQUEST|CASH):"));
    QStringList headings;
    for (const QString& l : day)
        if (l.contains(p.slip) && l.contains(heading))
            headings << l;
    QCOMPARE(headings.size(), 1);
    QVERIFY2(headings[0].contains(QString::fromLatin1(kind)), qPrintable(headings[0]));
    // the patient is an in-patient, whichever road posted for him
    QVERIFY2(squeezed(headings[0]).contains(squeezed(QStringLiteral("(IN ") + m_adm + QLatin1Char(','))),
             qPrintable(headings[0]));
    QCOMPARE(squeezed(day.join(QString())).count(p.item), 1);
    const QString dayLine = lineWith(day, { p.item, QStringLiteral("ACCOUNT TEST") });
    QVERIFY2(!dayLine.isEmpty(), qPrintable(day.join('\n')));
    QCOMPARE(dayLine.contains(QStringLiteral("CANCELLED")), offered);

    const QStringList adjusted = printedLines(QStringLiteral("AdjustmentReport.rpt"), range);
    const QString adjustment = lineWith(adjusted, { p.slip, p.item });
    QCOMPARE(!adjustment.isEmpty(), offered);
    if (offered) {
        QVERIFY2(amountsOn(adjustment).contains(money(p.amount)), qPrintable(adjustment));
        const QString canceller = exec(conn, "SELECT FirstName || ' ' || LastName FROM PASSWORD..tbPasswordMaster "
                                             "WHERE EMPLOYEEID = ?", { kCanceller }).Text(0);
        QVERIFY2(adjustment.contains(canceller), qPrintable(adjustment + " / " + canceller));
    }

    const QStringList month = printedLines(QStringLiteral("Monthly_Report.rpt"),
                                           { "Velmora General Hospital", "Address", "Monthly", today, today, "K" });
    const QString monthLine = lineWith(month, { p.item, QStringLiteral("ACCOUNT TEST") });
    QVERIFY2(!monthLine.isEmpty(), qPrintable(month.join('\n')));
    // quantity, gross, cancelled, net
    const QStringList figures = amountsOn(monthLine);
    QCOMPARE(figures.size(), 3);
    QCOMPARE(figures, QStringList({ money(p.amount), money(p.amount - amount), money(amount) }));
    QVERIFY2(monthLine.contains(QRegularExpression(QStringLiteral("\\s%1\\s+%2").arg(quantity).arg(money(p.amount)))),
             qPrintable(monthLine));

    // The bill and the statement: what stands on the patient's account.
    const double onBill = p.onBill ? amount : 0;
    db::Recordset bill = exec(conn, billed, { m_adm, p.slip, p.slip });
    QCOMPARE(bill.Value(0).toDouble(), p.onBill ? quantity : 0);
    QCOMPARE(bill.Value(1).toDouble(), onBill);
    Module1::OpenBillingReport(Module1::ReportPath(QStringLiteral("StatementOfAccountPatientsLedger.rpt")),
                               { m_adm, "Address", "Patient", "", "", "", "", "", "", "", "", "", "", openingBill });
    Module1::OpenSubreport(QStringLiteral("HospitalBill"), { m_adm });
    Module1::OpenSubreport(QStringLiteral("MedicalFee"), { m_adm, openingBill });
    const QStringList statement =
        printedPages(*reports::renderReport(Module1::CurrentReport)).join('\n').split('\n');
    Module1::CurrentReport.reset();
    QCOMPARE(figureAfter(statement, QString(), QStringLiteral("TOTAL AMOUNT DUE")), money(openingBill + onBill));

    // The stock: what left it with the line and did not come back.
    if (!p.stockItem.isEmpty())
        QCOMPARE(exec(conn, "SELECT ifnull(sum(CASE WHEN TransType = 'C' THEN -abs(Quantity) ELSE Quantity END), 0) "
                            "FROM INVENTORY..tq_StockCardMovement WHERE Refnum = ? AND ItemID = ?",
                      { p.slip, p.stockItem }).Value(0).toDouble(),
                 offered ? 0 : p.stockQuantity);
}

namespace {

// The monthly summary's in-patients and out-patients, as printed.
std::pair<int, int> patientsByKind(const QStringList& month)
{
    static const QRegularExpression counts(QStringLiteral("in-patients / out-patients:\\s*([0-9,]+)\\s*/\\s*([0-9,]+)"));
    for (const QString& l : month)
        if (const QRegularExpressionMatch m = counts.match(l); m.hasMatch())
            return { m.captured(1).remove(QLatin1Char(',')).toInt(), m.captured(2).remove(QLatin1Char(',')).toInt() };
    return { -1, -1 };
}

} // namespace

void TestChargeAccountRoads::anInPatientsPaidRequestIsReportedAsHis_data()
{
    QTest::addColumn<Posting>("posting");
    QTest::newRow("charged to his account") << Posting::PaidOnAccount;
    QTest::newRow("paid by official receipt") << Posting::PaidByReceipt;
}

// The paid-request window sends the hospital's procedures "O" for every
// patient; the reports still print an in-patient's request as his and count
// him among the in-patients only.
void TestChargeAccountRoads::anInPatientsPaidRequestIsReportedAsHis()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("TARQUEL_REPORTS_DIR"), "run through CTest, which names the Reports folder");
    if (pdfReaderMissing())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QFETCH(Posting, posting);
    SignedInDemo demo;
    db::Connection& conn = demo.data.conn();
    fixture(conn);
    if (QTest::currentTestFailed())
        return;
    const QString today = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
    const QVariantList range{ today, today, QStringLiteral("Address"), QStringLiteral("TRANSACTIONS"),
                              QStringLiteral("K") };
    const QVariantList monthRange{ "Velmora General Hospital", "Address", "Monthly", today, today, "K" };
    const auto[inBefore, outBefore] = patientsByKind(printedLines(QStringLiteral("Monthly_Report.rpt"), monthRange));
    QVERIFY(inBefore >= 0);
    const bool listedBefore = !lineWith(printedLines(QStringLiteral("DailyTransactionReport.rpt"), range),
                                        { m_adm + QLatin1Char(',') }).isEmpty();

    const Posted p = post(conn, posting);
    QVERIFY2(!p.slip.isEmpty(), "nothing was posted");
    // what the hospital's procedures received stays as they must receive it
    QCOMPARE(exec(conn, "SELECT group_concat(DISTINCT PatientType) FROM Velmora..tbKidneyReceivableRequest "
                        "WHERE RefNum = ?", { p.slip }).Text(0),
             QStringLiteral("O"));

    const QStringList day = printedLines(QStringLiteral("DailyTransactionReport.rpt"), range);
    const QString heading = lineWith(day, { QStringLiteral("PAID REQUEST:"), p.slip });
    QVERIFY2(!heading.isEmpty(), qPrintable(day.join('\n')));
    QVERIFY2(squeezed(heading).contains(squeezed(QStringLiteral("(IN %1, room %2)").arg(m_adm, m_room))),
             qPrintable(heading));

    const auto[inAfter, outAfter] = patientsByKind(printedLines(QStringLiteral("Monthly_Report.rpt"), monthRange));
    QCOMPARE(outAfter, outBefore);
    QCOMPARE(inAfter, inBefore + (listedBefore ? 0 : 1));
}

QTEST_MAIN(TestChargeAccountRoads)
#include "tst_chargeAccountRoads.moc"
