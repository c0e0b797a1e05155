/*
 * Writes one receipt as a header row in tbCashCommunication and one row per item in
 * tbCashCommunicationItem, both under the same RefNum; the header's Amount is the sum of the item
 * amounts.
 */
#include "DemoCashReceipts.h"

namespace hisdb {

void addCashReceipt(db::Connection& c, const QString& ref, const QString& patientName, const QVariant& hospNum,
                    const QVariant& idNum, const QDateTime& when, const QList<CashReceiptItem>& items)
{
    // An item with a null quantity is charged its price as the whole amount; otherwise price times
    // quantity, e.g. 300 × 2 = 600.
    auto amount = [](const CashReceiptItem& i) {
        return i.quantity.isNull() ? i.price : i.price * i.quantity.toDouble();
    };
    double total = 0;
    for (const CashReceiptItem& i : items)
        total += amount(i);
    // The header goes in first, with a null Status.
    c.Execute(QStringLiteral("INSERT INTO billing..tbCashCommunication (RefNum, HospNum, IdNum, TransDate, Amount, "
                             "Status, PatientName) VALUES (?, ?, ?, ?, ?, NULL, ?)"),
              { ref, hospNum, idNum, when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), total, patientName });
    for (const CashReceiptItem& i : items)
        c.Execute(QStringLiteral("INSERT INTO billing..tbCashCommunicationItem (RefNum, RevenueID, ItemID, "
                                 "Description, Quantity, Price, Amount) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  { ref, i.revenue, i.code, i.description, i.quantity, i.price, amount(i) });
}

} // namespace hisdb
