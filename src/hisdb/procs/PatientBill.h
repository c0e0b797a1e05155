#pragma once
// The patient's bill as the hospital's billing keeps it, for the stand-ins that
// charge the patient's account.
#include <QString>
#include <QVariant>

namespace db { class Connection; }

namespace hisdb {

// Charges one line to the patient's account: the bill of his confinement when
// the admission is an in-patient's, else his out-patient bill. A cancellation
// posts the reversed quantity and amount. The line is named after the service,
// the stock item or, failing both, its department, unless the caller names it
// (`description` not null).
void postToBill(db::Connection& conn, const QString& admission, const QString& slip, const QString& dept,
                const QString& item, const QVariant& quantity, double amount, const QString& doctor,
                const QString& when, const QVariant& description = QVariant());

// A patient discount ("SM"): a line with no item of its own, whose amount
// comes off the bill.
bool isDiscount(const QString& dept);

// One line of the unit's own charge slips on the patient's bill, as the unit
// charges it: a patient discount ("SM") takes its amount off, a doctor's fee
// ("MD") is the fee of the doctor its item code names (any other line carries
// the requesting doctor). `reversal` posts what cancels the line. The hospital's
// own charge procedure bills its lines by the same rule, so that a line posted
// by one and taken back by the other nets to nothing.
void postUnitChargeToBill(db::Connection& conn, const QString& admission, const QString& slip, const QString& dept,
                          const QString& item, double quantity, double amount, const QString& requestingDoctor,
                          const QVariant& description, const QString& when, bool reversal);

// The quantity a charge of the slip's item puts on the bill: its own, but for a
// charge of no quantity that takes back the whole of what the bill holds of the
// item under the slip (`amount` as the charge gives it, a discount's positive),
// which takes back the quantity the bill holds as well.
double takenBackQuantity(db::Connection& conn, const QString& admission, const QString& slip, const QString& dept,
                         const QString& item, double quantity, double amount);

// Whether the reference is the slip of a receivable: the slips the program hands
// out are entered in its slip register with the road that drew them.
bool isReceivableSlip(db::Connection& conn, const QString& refNum);

} // namespace hisdb
