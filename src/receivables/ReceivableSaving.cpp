/*
 * Validates and posts the receivable grid's lines, and cancels lines already posted.
 * SaveReceivable runs the cheap checks first (HasChargeLine, FirstUnreadableLine,
 * FirstUnpricedLine) without any transaction. It then converts the figures and, inside one
 * transaction, repeats SlipRefusal, which rewrites package lines, draws a slip number and posts
 * each line. A line with a location becomes a stock movement; any other line becomes request,
 * charge and cash-mark rows, and a package line also posts its contents, followed by the print
 * rows. CancelCharge repeats VerifyCharge inside its own transaction. It then either returns the
 * stock with negated figures or calls the charging procedure. The save and the cancel share the
 * number parsing, the movement builder and the package context, so both sides build rows the same
 * way.
 */
#include "ReceivableSaving.h"
#include "shell/Module1.h"
#include "charges/ChargePricing.h"
#include "charges/ChargeSaving.h"
#include "charges/SlipRules.h"
#include "shell/Global.h"
#include "common/Formats.h"
#include "common/TypedNumbers.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/DrugMaster.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/SpCall.h"
#include "platform/db/Transaction.h"
#include "shell/StoredProcs.h"
#include <QLocale>

namespace Receivables {

namespace {

// "12345" gives true and "123B" gives false. Saving uses this to mark the stock movement "I" or
// "O".
bool isAdmissionNumeric(const QString& admissionNumber)
{
    bool ok = false;
    admissionNumber.trimmed().toDouble(&ok);
    return ok;
}

// A figure of a line as typed ("1,500" is 1500); 0 when it is none, which
// FirstUnreadableLine refuses before anything is saved.
double number(const QString& text)
{
    double v = 0;
    return Formats::ReadTypedNumber(text, &v) ? v : 0;
}

// The value as the classic conversion to a number and back gives it: 150.00 -> 150.
QString numberText(const QString& text)
{
    return Formats::GeneralNumber(number(text));
}

// A stock movement of the account's patient, now. The location's own inventory
// type gives the stock type, on charging and on return alike.
components::StockMovement movement(db::Connection& conn, const Account& account, const QString& item,
                                   const QString& slip, double quantity, double amount, const QString& location)
{
    components::StockMovement m;
    m.HospitalNumber = account.HospitalNumber;
    m.AdmissionNumber = account.AdmissionNumber;
    m.ItemID = item;
    m.TransDate = QDateTime::currentDateTime();
    m.RefNum = slip;
    m.Quantity = quantity;
    m.Amount = amount;
    m.EmployeeCode = account.EmployeeCode;
    m.LocationID = location;
    m.RoomID = account.Room;
    // One location query runs per movement. The caller sets PatientType, RevenueID and, on return,
    // MovementKind after this returns.
    m.StockType = StockTypeOf(conn, location);
    return m;
}

ChargeSaving::SlipContext receivablePackageContext(const Account& account, const QString& packageDepartment)
{
    // The unit code comes from Global::UnitCode, not from the account. Save and cancel both build
    // the context here, so a package's contents are cancelled under the same context they were
    // posted with.
    return ChargeSaving::ContentContext(account.HospitalNumber, account.AdmissionNumber, account.Room,
                                        Global::UnitCode, account.EmployeeCode, packageDepartment);
}

bool isReceivablePackageLine(const QString& department, const QString& location, const QString& packageDepartment)
{
    // A line with a location is served from stock. It is never treated as a package, even from the
    // package department.
    return location.trimmed().isEmpty() && SlipRules::IsPackageDepartment(department, packageDepartment);
}

} // namespace

QString SlipRefusal(db::Connection& conn, QList<Line>* lines, int* refusedLine)
{
    const QString packageDepartment = SlipRules::PackageDepartment(conn);
    double charged = 0;
    double discount = 0;
    int firstDiscount = -1;
    // The refusal index is set only when there is a refusal. The closing call with an empty
    // refusal therefore writes -1 whatever index is passed.
    const auto refuse = [refusedLine](int index, const QString& why) {
        if (refusedLine)
            *refusedLine = why.isEmpty() ? -1 : index;
        return why;
    };
    for (int i = 0; i < lines->size(); ++i) {
        Line& l = (*lines)[i];
        // Blank rows enter neither total and are never refused.
        if (l.Department.trimmed().isEmpty())
            continue;
        if (isReceivablePackageLine(l.Department, l.LocationID, packageDepartment)) {
            // A package whatever department took it: once, at its amount.
            const std::optional<SlipRules::Package> p = SlipRules::PackageOf(conn, l.ItemCode);
            if (!p)
                return refuse(i, SlipRules::UnknownPackageRefusal(i + 1, l.ItemCode));
            // An empty quantity is checked as 1, so a package typed with no quantity passes this
            // check.
            if (const QString r = SlipRules::PackageQuantityRefusal(
                    i + 1, l.Quantity.trimmed().isEmpty() ? 1 : number(l.Quantity));
                !r.isEmpty())
                return refuse(i, r);
            // The rewrite lands in the caller's list. SaveReceivable passes its own copy, so what
            // it posts carries the package's amount and quantity 1.
            l.Quantity = QStringLiteral("1");
            l.Amount = Formats::GeneralNumber(p->Amount);
            if (l.Particulars.trimmed().isEmpty())
                l.Particulars = p->Name;
        }
        // The totals are taken after the package rewrite, so a package counts at its package
        // amount. Lines of 1000 and 500 with a 200 discount give charged 1500 and discount 200.
        const bool isDiscount = ChargePricing::IsDiscount(l.Department);
        if (isDiscount && firstDiscount < 0)
            firstDiscount = i;
        (isDiscount ? discount : charged) += number(l.Amount);
    }
    // A discount refusal points at the first discount line. With no discount line, firstDiscount
    // stays -1.
    return refuse(firstDiscount, SlipRules::DiscountRefusal(charged, discount));
}

QString PostedQuantity(const Line& line)
{
    return ChargePricing::PostedQuantity(line.Department, line.Quantity);
}

QString ChargeDateText(const QDateTime& when)
{
    // The C locale keeps the AM/PM marker in English whatever the system locale is.
    return QLocale::c().toString(when, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
}

QString NewChargeSlip(db::Connection& conn, const QString& suffix, const RefNumCheck& refNumExists)
{
    // The unit's one slip counter, shared with the charge window's Save; numbers
    // in use are passed over as on every other road.
    const Module1::SlipCounter unit{ QStringLiteral("Velmora..tbKidneyChargeSlip"), QStringLiteral("ChargeSlip"), {}, {} };
    return Module1::DrawSlipNumber(conn, unit, suffix, QStringLiteral("receivable"), refNumExists);
}

QString StockTypeOf(db::Connection& conn, const QString& locationId)
{
    // Isnull turns a null type into ''. Only exactly "C" gives "CS"; a null type, any other type
    // or an unknown location gives "PH".
    db::Recordset rs = conn.Execute(
        QStringLiteral("Select Isnull(InventoryType,'') As InventoryType From INVENTORY..tbInvLocation Where LocationID = ?"),
        { locationId.trimmed() });
    return !rs.EOF_() && rs.Text(QStringLiteral("InventoryType")) == QLatin1String("C") ? QStringLiteral("CS")
                                                                                         : QStringLiteral("PH");
}

int FirstUnpricedLine(const QList<Line>& lines)
{
    // An empty, zero or unreadable amount all read as 0 through number(), so each is caught here.
    for (int i = 0; i < lines.size(); ++i)
        if (!lines[i].Department.isEmpty() && number(lines[i].Amount) == 0)
            return i;
    return -1;
}

int FirstUnreadableLine(const QList<Line>& lines, QString* message)
{
    for (int i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        if (l.Department.trimmed().isEmpty())
            continue;
        // The quantity is checked only when typed, because an empty one is allowed (PostedQuantity
        // and the package rule treat it as one). The amount is always checked. The first failing
        // line wins.
        QString r = l.Quantity.trimmed().isEmpty() ? QString()
                                                   : TypedNumbers::LineRefusal(i + 1, l.Quantity, QStringLiteral("a quantity"));
        if (r.isEmpty())
            r = TypedNumbers::LineRefusal(i + 1, l.Amount, QStringLiteral("an amount"));
        if (!r.isEmpty()) {
            if (message)
                *message = r;
            return i;
        }
    }
    return -1;
}

bool HasChargeLine(const QList<Line>& lines)
{
    for (const Line& l : lines)
        if (!l.Department.trimmed().isEmpty())
            return true;
    return false;
}

bool SaveReceivable(db::Connection& conn, const components::DrugMaster& drugs, const QList<Line>& lines,
                    const Account& account, const QString& suffix, const RefNumCheck& refNumExists, bool printRows,
                    QString* slip, QString* error, const PrintReader& readPrintRows)
{
    // These refusals come before any transaction opens, so no slip number is drawn for them.
    if (!HasChargeLine(lines)) {
        if (error)
            *error = NothingToSave;
        return false;
    }
    QString unreadable;
    if (FirstUnreadableLine(lines, &unreadable) >= 0) {
        if (error)
            *error = unreadable;
        return false;
    }
    const int unpriced = FirstUnpricedLine(lines);
    if (unpriced >= 0) {
        if (error)
            *error = UnpricedMessage(lines[unpriced].ItemCode);
        return false;
    }
    // Every figure goes on as read ("1,500" is 1500), as the hospital's
    // procedures take it.
    QList<Line> read = lines;
    for (Line& l : read)
        TypedNumbers::AsRead({ &l.Quantity, &l.Amount });
    QString drawn;
    QString packageDepartment;
    // This second copy takes SlipRefusal's package rewrite, and every posting loop below reads it.
    QList<Line> checked = read;
    // Any throw inside, the slip rule's refusal included, rolls back everything written and ends
    // up in `error`.
    const bool ok = db::runInTransaction(conn, [&] {
        // The slip's rules, read in the save's own transaction.
        if (const QString refused = SlipRefusal(conn, &checked); !refused.isEmpty())
            throw db::DbError(refused);
        packageDepartment = SlipRules::PackageDepartment(conn);
        // The number is drawn only once the slip's rules pass. A later failure rolls the drawn
        // number back with the rest.
        drawn = NewChargeSlip(conn, suffix, refNumExists);
        for (const Line& l : checked) {
            if (l.Department.trimmed().isEmpty())
                continue;
            if (!l.LocationID.isEmpty()) {
                // A stock line writes only this movement. It gets no request, charge or cash row,
                // and no package contents.
                components::StockMovement m = movement(conn, account, l.ItemCode, drawn, number(l.Quantity),
                                                       number(l.Amount), l.LocationID);
                // The movement's patient type comes from the admission number, not from
                // account.PatientType.
                m.PatientType = isAdmissionNumeric(account.AdmissionNumber) ? QStringLiteral("I") : QStringLiteral("O");
                // The movement carries its line's department, as the unit's own charges do.
                m.RevenueID = l.Department.trimmed();
                drugs.AppendStockCard(m);
                continue;
            }
            // A discount is no request of the unit: it comes off the bill only.
            const bool discount = ChargePricing::IsDiscount(l.Department);
            if (!discount)
                conn.Execute(StoredProcs::SaveRequestSql(account.HospitalNumber, account.AdmissionNumber, drawn,
                                                         l.ItemCode, l.Quantity, l.Amount, account.PatientType,
                                                         QString(), account.Room, l.Department));
            // The charge row is written for discounts too. It is the one row that takes a discount
            // off the bill, and an "MD" line with an empty quantity posts 1 through
            // PostedQuantity.
            conn.Execute(StoredProcs::SaveChargesSql(account.PatientType, account.AdmissionNumber,
                                                     account.HospitalNumber, drawn, l.Department, l.ItemCode,
                                                     PostedQuantity(l), l.Amount, QString(), account.Room));
            if (!discount)
                conn.Execute(StoredProcs::CashUpdateSql(drawn, l.Department, l.ItemCode, QStringLiteral("Y")));
            // The contents go under the same slip, after the package's own charge row.
            if (isReceivablePackageLine(l.Department, l.LocationID, packageDepartment))
                ChargeSaving::PostPackageItems(conn, drugs, drawn, l.ItemCode.trimmed(),
                                               receivablePackageContext(account, packageDepartment));
        }
        // The receivable record is touched once per save, after every line is posted.
        conn.Execute(db::SpCall(QStringLiteral("Billing..sp_Pars_UpdateReceivableOtherInfo"),
                                { account.AdmissionNumber.trimmed(), QStringLiteral("0") }));
        if (printRows) {
            // The station's one print table holds the rows of one slip at a time.
            conn.Execute(QStringLiteral("delete STATION..tbORChargePrint"));
            for (const Line& l : checked) {
                if (l.Department.isEmpty())
                    continue;
                // Each print row is keyed by the department followed by the item code, and carries
                // the posted quantity so it matches the charge.
                conn.Execute(db::SpCall(QStringLiteral("STATION..sp_Kidney_SaveChargePrint"),
                                        { l.Department + l.ItemCode, l.Amount, PostedQuantity(l), l.Department,
                                          l.Particulars }));
            }
            // Read, and gone before anyone else could see them.
            if (readPrintRows)
                readPrintRows(drawn);
            conn.Execute(QStringLiteral("delete STATION..tbORChargePrint"));
        }
    }, error);
    // The slip is handed back only on success. A failed save's number went with the rollback.
    if (ok && slip)
        *slip = drawn;
    return ok;
}

Verification VerifyCharge(db::Connection& conn, const QString& admissionNumber, const PostedLine& line)
{
    db::Recordset rs = conn.Execute(db::SpCall(QStringLiteral("Velmora..spHemo_VerifyCharges"),
                                               { admissionNumber, line.ItemCode, line.Slip }));
    // The checks run in order: no row or a null amount, then an amount of 0 or less, then the slip
    // rule. An amount of 250 with no refusal gives Cancellable.
    if (rs.EOF_() || rs.Value(QStringLiteral("Amount")).isNull())
        return Verification::NotFound;
    if (rs.Value(QStringLiteral("Amount")).toDouble() <= 0)
        return Verification::NothingLeft;
    return SlipRefusal(conn, admissionNumber, line).isEmpty() ? Verification::Cancellable : Verification::SlipCredit;
}

QString SlipRefusal(db::Connection& conn, const QString& admissionNumber, const PostedLine& line)
{
    const bool discount = ChargePricing::IsDiscount(line.Department);
    const double amount = number(line.Amount);
    // The line enters the rule on one side only. A discount line of 100 passes charges 0 and
    // discount 100; a charge line of 100 passes the reverse.
    return SlipRules::CancelRefusal(conn, admissionNumber, line.Slip, discount ? 0 : amount, discount ? amount : 0);
}

bool CancelCharge(db::Connection& conn, const components::DrugMaster& drugs, const PostedLine& line,
                  const Account& account, const QString& stockPatientType, QString* error)
{
    return db::runInTransaction(conn, [&] {
        // Verified again inside the transaction: a second workstation (or a
        // second click) must not return the same stock twice.
        switch (VerifyCharge(conn, account.AdmissionNumber, line)) {
        case Verification::NotFound:
            throw db::DbError(NotFoundMessage);
        case Verification::NothingLeft:
            throw db::DbError(NothingLeftMessage);
        case Verification::SlipCredit:
            throw db::DbError(SlipRefusal(conn, account.AdmissionNumber, line));
        case Verification::Cancellable:
            break;
        }
        const QDateTime now = QDateTime::currentDateTime();
        // A stock line is cancelled by its negated movement alone and returns early. The charging
        // procedure is never called for it, and no package contents are cancelled.
        if (!line.LocationID.isEmpty()) {
            components::StockMovement m = movement(conn, account, line.ItemCode, line.Slip, -number(line.Quantity),
                                                   -number(line.Amount), line.LocationID);
            m.MovementKind = QStringLiteral("C");
            m.PatientType = stockPatientType;
            m.RevenueID = line.Department.trimmed();
            drugs.AppendStockCard(m);
            return;
        }
        // The letter is "O" when the admission number ends in 'B', and "I" otherwise.
        const QString letter = account.AdmissionNumber.endsWith(QLatin1Char('B')) ? QStringLiteral("O")
                                                                                   : QStringLiteral("I");
        // The amount and quantity go in numberText form, so "150.00" becomes "150". The time is
        // the moment of the cancel in ChargeDateText's format.
        conn.Execute(db::SpCall(QStringLiteral("Velmora..spHemo_UpdateCharging"),
                                { account.HospitalNumber, account.AdmissionNumber, line.ItemCode,
                                  numberText(line.Amount), numberText(line.Quantity), ChargeDateText(now),
                                  line.LineRef, account.EmployeeCode, letter, QStringLiteral("C"), QString(),
                                  line.Slip, QString() }));
        // A package goes whole: its contents come back with it.
        if (const QString packageDepartment = SlipRules::PackageDepartment(conn);
            isReceivablePackageLine(line.Department, line.LocationID, packageDepartment))
            ChargeSaving::CancelPackageItems(conn, drugs, line.Slip, line.ItemCode.trimmed(),
                                             receivablePackageContext(account, packageDepartment));
    }, error);
}

double ServicePrice(const components::CodeSearchOtherRevenue& item, const QString& rateClass,
                    const QString& clientName)
{
    // The site name is trimmed and must match "VRT" exactly, and then the class is ignored.
    if (clientName.trimmed() == QLatin1String("VRT"))
        return item.RateH;
    const double rates[5] = { item.RateA, item.RateB, item.RateC, item.RateD, item.RateE };
    // A class ServiceRate gives no rate for falls back to 0.
    return ChargePricing::ServiceRate(rateClass, rates).value_or(0);
}

} // namespace Receivables
