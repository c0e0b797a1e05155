/*
 * Puts charge lines on the patient's bill and answers questions about slips. postToBill is the one
 * writer: it picks the in-patient or out-patient bill table and names the line.
 * postUnitChargeToBill settles the sign, a discount's negation and the doctor, then hands the line
 * to postToBill. takenBackQuantity reads both bill tables to size a whole-line take-back, and
 * isReceivableSlip looks the slip up in the register.
 */
#include "PatientBill.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace hisdb {

void postToBill(db::Connection& conn, const QString& admission, const QString& slip, const QString& dept,
                const QString& item, const QVariant& quantity, double amount, const QString& doctor,
                const QString& when, const QVariant& description)
{
    // An admission found in tbPatient is an in-patient's, so its line goes to tbBillDailyBill; any
    // other goes to tbBillOPDailyOut.
    const bool confined =
        !conn.Execute(QStringLiteral("SELECT 1 FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"), { admission }).EOF_();
    QVariant named = description;
    if (named.isNull()) {
        // The union tries the department's service for the item, then the stock item, then the
        // department's own name, and LIMIT 1 keeps the first row it yields.
        db::Recordset name = conn.Execute(
            QStringLiteral("SELECT Description FROM BUILD_FILE..tbCoOtherRevenue WHERE RevenueID = ? AND ItemID = ? "
                           "UNION ALL SELECT ItemName FROM INVENTORY..tbInvMaster WHERE ItemID = ? "
                           "UNION ALL SELECT ItemName FROM BUILD_FILE..tbCoRevenueCode WHERE RevenueID = ? LIMIT 1"),
            { dept, item, item, dept });
        named = name.EOF_() ? QVariant(dept) : name.Value(0);
    }
    // An empty doctor is stored as NULL.
    conn.Execute(QStringLiteral("INSERT INTO BILLING..%1 (IdNum, Refnum, RevenueID, ItemID, Description, DoctorID, "
                                "Quantity, Amount, TransDate) VALUES (?,?,?,?,?,?,?,?,?)")
                     .arg(confined ? QStringLiteral("tbBillDailyBill") : QStringLiteral("tbBillOPDailyOut")),
                 { admission, slip, dept, item, named,
                   doctor.isEmpty() ? QVariant() : QVariant(doctor), quantity, amount, when });
}

bool isDiscount(const QString& dept)
{
    return dept.trimmed().compare(QLatin1String("SM"), Qt::CaseInsensitive) == 0;
}

void postUnitChargeToBill(db::Connection& conn, const QString& admission, const QString& slip, const QString& dept,
                          const QString& item, double quantity, double amount, const QString& requestingDoctor,
                          const QVariant& description, const QString& when, bool reversal)
{
    const bool discount = isDiscount(dept);
    const bool fee = dept.compare(QLatin1String("MD"), Qt::CaseInsensitive) == 0;
    // Example: reversing a discount of 50 posts an amount of +50, since -1 times -50 is 50, and a
    // negated quantity.
    const double sign = reversal ? -1 : 1;
    postToBill(conn, admission, slip, dept, item, sign * quantity, sign * (discount ? -amount : amount),
               fee ? item : requestingDoctor, when, description);
}

double takenBackQuantity(db::Connection& conn, const QString& admission, const QString& slip, const QString& dept,
                         const QString& item, double quantity, double amount)
{
    // Only a charge of no quantity with a negative amount is checked against the bill; quantity 2
    // comes back as 2.
    if (quantity != 0 || amount >= 0)
        return quantity;
    db::Recordset held = conn.Execute(
        QStringLiteral("SELECT SUM(Quantity) AS Quantity, SUM(Amount) AS Amount FROM (SELECT Quantity, Amount "
                       "FROM BILLING..tbBillDailyBill WHERE IdNum = ? AND Refnum = ? AND RevenueID = ? AND ItemID = ? "
                       "UNION ALL SELECT Quantity, Amount FROM BILLING..tbBillOPDailyOut WHERE IdNum = ? AND Refnum = ? "
                       "AND RevenueID = ? AND ItemID = ?) b"),
        { admission, slip, dept, item, admission, slip, dept, item });
    const double billed = isDiscount(dept) ? -amount : amount;
    // Example: the bill holds 3 for 120 and the charge gives -120, so the sum is 0 and -3 is
    // answered; a partial amount keeps the charge's own quantity.
    if (held.EOF_() || held.Value(QStringLiteral("Amount")).isNull()
        || qAbs(held.Num(QStringLiteral("Amount")) + billed) >= 0.005)
        return quantity;
    return -held.Num(QStringLiteral("Quantity"));
}

bool isReceivableSlip(db::Connection& conn, const QString& refNum)
{
    return !conn.Execute(QStringLiteral("SELECT 1 FROM Velmora..tq_SlipNumber WHERE RefNum = ? AND Road = 'receivable'"),
                         { refNum.trimmed() })
                .EOF_();
}

} // namespace hisdb
