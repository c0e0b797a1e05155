#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

namespace db { class Connection; }
namespace components { class DrugMaster; struct CodeSearchOtherRevenue; }

// Posting charge lines to a patient's receivable account: the slip number, the
// save of the lines (stock movements or request, charge and cash mark), the
// slip's print rows, and the cancellation of a posted line.
namespace Receivables {

// One line of the receivable grid, as its cells read.
struct Line {
    QString Department;    // column 1
    QString ItemCode;      // column 2
    QString Particulars;   // column 3
    QString Quantity;      // column 5
    QString Amount;        // column 6
    QString LocationID;    // column 10: not empty for a line served from stock
};

// The patient and session values a save or cancellation carries.
struct Account {
    QString HospitalNumber;
    QString AdmissionNumber;
    QString PatientType;   // "I" or "O": the window's patient kind
    QString Room;
    QString EmployeeCode;
};

// Whether a reference number already stands in billing or stock.
using RefNumCheck = std::function<bool(const QString&)>;

// "C" + the unit's next charge-slip number + the site's suffix, through
// Module1::DrawSlipNumber: numbers in use are passed over however many they
// are, and so are those `refNumExists` (when given) says are in use.
QString NewChargeSlip(db::Connection& conn, const QString& suffix, const RefNumCheck& refNumExists);

// "CS" when the location's inventory type marks central supply, else "PH".
QString StockTypeOf(db::Connection& conn, const QString& locationId);

// The first line (index into `lines`) with a department whose amount reads as
// 0, or -1.
int FirstUnpricedLine(const QList<Line>& lines);
// The first line (index) with a department whose quantity or amount is no
// number ("1.5.2"), or -1; `message` names the line and the text.
int FirstUnreadableLine(const QList<Line>& lines, QString* message);
// Whether any line carries a department code (blanks only do not count).
bool HasChargeLine(const QList<Line>& lines);

inline const QString NothingToSave = QStringLiteral("There are no charges to save.");
inline QString UnpricedMessage(const QString& itemCode)
{
    return QStringLiteral("Enter the quantity for the exam ") + itemCode + QStringLiteral(".");
}

// Why the lines cannot be saved by the slip's rules (SlipRules), "" when they
// can: a package line (the package department's) whose code is no package or
// whose quantity is not 1, or a discount above the slip's charges. `lines`
// comes back with each package line at the package's amount, quantity 1.
// `refusedLine` (when given) is the index of the line refused (a discount's for
// a credit), -1 when none is.
QString SlipRefusal(db::Connection& conn, QList<Line>* lines, int* refusedLine = nullptr);

// Saves the lines under one new slip number in one transaction: each line with
// a department either as a stock movement or as request, charge and cash mark
// (a package's with its contents, drawn from stock as the charge window draws them);
// then the receivable record is touched; with `printRows`, the nursing
// station's print table is emptied and the slip's print rows are written, and
// `readPrintRows` (when given) reads them back before the transaction ends, so
// that no other workstation's slip can empty them first. Refused before anything
// is drawn when no line carries a department or a line is unpriced. On success
// `slip` holds the number; on failure nothing stays written and `error` holds
// the reason.
using PrintReader = std::function<void(const QString& slip)>;
bool SaveReceivable(db::Connection& conn, const components::DrugMaster& drugs, const QList<Line>& lines,
                    const Account& account, const QString& suffix, const RefNumCheck& refNumExists, bool printRows,
                    QString* slip, QString* error, const PrintReader& readPrintRows = {});

// A posted line of the list of receivable charges (columns 1, 2, 4, 6, 7, 8).
struct PostedLine {
    QString LineRef;       // column 1
    QString Slip;          // column 2
    QString ItemCode;      // column 4
    QString Quantity;      // column 6
    QString Amount;        // column 7
    QString LocationID;    // column 8
    QString Department;    // column 3: the stock return is booked to it
};

// SlipCredit: cancelling the line would leave the slip's discount above what
// stays of its charges (SlipRules): the discount is cancelled first.
enum class Verification { Cancellable, NotFound, NothingLeft, SlipCredit };
// What stands of the line: not posted at all, nothing left, an amount to
// cancel, or one the slip's rule keeps.
Verification VerifyCharge(db::Connection& conn, const QString& admissionNumber, const PostedLine& line);

inline const QString NothingLeftMessage = QStringLiteral("Can't Cancel this Charges. The Total Amount is already Zero!");
inline const QString NotFoundMessage = QStringLiteral("Can't Cancel this Charges. It was not found on the patient's account.");

// The slip's rule for cancelling the line: its refusal with the slip's
// figures, or "".
QString SlipRefusal(db::Connection& conn, const QString& admissionNumber, const PostedLine& line);

// Cancels the line in one transaction after verifying it again there: a stock
// line is returned to its location (quantity and amount negated, with
// `stockPatientType`), any other line is cancelled through the charging
// procedure, a package line with what was posted of its contents. False with
// `error` when refused or failed; nothing is written then.
bool CancelCharge(db::Connection& conn, const components::DrugMaster& drugs, const PostedLine& line,
                  const Account& account, const QString& stockPatientType, QString* error);

// The quantity a line is posted and printed with: as its cell reads, but a
// doctor's fee ("MD") whose quantity cell is empty is one fee, as the charge
// window posts it.
QString PostedQuantity(const Line& line);

// The classic date-time text of the charge procedures: "MM/dd/yyyy hh:mm:ss AP".
QString ChargeDateText(const QDateTime& when);

// A service's price on a receivable: the site "VRT" charges its one rate (RateH)
// whatever the class; elsewhere the rate of the class "A" to "E", and 0 for any
// other class, so the clerk types the price.
double ServicePrice(const components::CodeSearchOtherRevenue& item, const QString& rateClass,
                    const QString& clientName);

} // namespace Receivables
