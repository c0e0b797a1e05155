/*
 * Holds the windowless rules of request entry: duplicate-code tests over the typed rows and over
 * the orders grid, STAT validation, and Hand, which turns typed rows into order lines and collects
 * the codes that found no exam for NotFoundMessage.
 */
#include "RequestEntry.h"

namespace RequestEntry {

bool IsDuplicate(const QStringList& codes, int row, const QString& code)
{
    const QString key = code.trimmed();
    // r counts rows from 1 as the grid does, so codes[r - 1] is row r, and `row` itself is
    // skipped. For example, codes {"A1 ", "B2"} with row 2 and code "A1" match row 1 and give
    // true.
    for (int r = 1; r <= codes.size(); ++r)
        if (r != row && codes[r - 1].trimmed() == key)
            return true;
    return false;
}

bool InOrders(const QList<OrderLine>& orders, const QString& department, const QString& code)
{
    for (const OrderLine& o : orders)
        if (o.dept.trimmed() == department.trimmed() && o.code.trimmed() == code.trimmed())
            return true;
    return false;
}

bool StatAccepted(const QString& stat) { return stat == QLatin1String("Y") || stat == QLatin1String("N"); }

Handover Hand(const QList<Row>& rows, const QString& department)
{
    Handover h;
    for (const Row& r : rows) {
        // A row with an empty code yields neither an order line nor a not-found entry.
        if (r.code.isEmpty())
            continue;
        if (!r.found()) {
            h.notFound << r.code.trimmed();
            continue;
        }
        OrderLine l;
        l.dept = department.trimmed();
        l.code = r.code;
        l.description = r.description;
        l.qty = r.qty;
        l.amount = r.amount;
        l.section = r.section;
        // Any STAT other than exactly "Y" or "N", including blank or lowercase, is sent as "N".
        l.stat = StatAccepted(r.stat) ? r.stat : QStringLiteral("N");
        l.remarks = r.remarks;
        h.lines << l;
    }
    return h;
}

QString NotFoundMessage(const QStringList& codes)
{
    return QStringLiteral("No examination was found for ") + codes.join(QStringLiteral(", "))
        + QStringLiteral(": not added to the Orders List.");
}

} // namespace RequestEntry
