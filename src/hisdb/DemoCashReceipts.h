#pragma once
#include "platform/db/Connection.h"
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

namespace hisdb {

// One item paid at the cashier. A doctor's fee is paid as an amount: its
// quantity stays null and its price is the amount.
struct CashReceiptItem {
    QString revenue;
    QString code;
    QString description;
    double price = 0;
    QVariant quantity = 1;
};

// Writes a demo receipt the cashier issued: its communication header (patient,
// date, total) and its items, as both the cash road and paid-request
// processing read them.
void addCashReceipt(db::Connection& c, const QString& ref, const QString& patientName, const QVariant& hospNum,
                    const QVariant& idNum, const QDateTime& when, const QList<CashReceiptItem>& items);

} // namespace hisdb
