/*
 * Prices charge lines. GetIPDPriceFlag is the only step that reads the database: it fetches an
 * admission's in-patient flag, and StockSellingPrice turns that flag into a price. The rate,
 * amount, discount-sign and posted-quantity helpers need no connection and hold no state.
 */
#include "ChargePricing.h"
#include "platform/db/Connection.h"

namespace ChargePricing {

QString GetIPDPriceFlag(db::Connection& conn, const QString& admissionNumber)
{
    db::Recordset rs = conn.Execute(QStringLiteral("SELECT isnull(VELMORA.dbo.fn_HemoIPDPrice(?),'N') as IPDPrice"),
                                    { admissionNumber });
    // No row and an empty text both fall back to "N", so callers only need to test for "Y".
    if (rs.EOF_())
        return QStringLiteral("N");
    const QString flag = rs.Text(QStringLiteral("IPDPrice"));
    return flag.isEmpty() ? QStringLiteral("N") : flag;
}

double StockSellingPrice(double sellingPriceIn, double sellingPriceOut, const QString& ipdFlag, bool discounted)
{
    if (discounted)
        return sellingPriceOut;
    return ipdFlag == QLatin1String("Y") ? sellingPriceIn : sellingPriceOut;
}

std::optional<double> ServiceRate(const QString& rateClass, const double (&rates)[5])
{
    const QString c = rateClass.trimmed();
    // Example: " c " trims to "C" and gives rates[2]. "AB", "F" or a blank class give no rate.
    if (c.size() != 1 || c[0] < QLatin1Char('A') || c[0] > QLatin1Char('E'))
        return std::nullopt;
    return rates[c[0].unicode() - 'A'];
}

double LineAmount(double quantity, double unitPrice, const QString& departmentCode, double visaPercent,
                  const QString& unitCode)
{
    double amount = quantity * unitPrice;
    // The department code is compared untrimmed. Example: quantity 2, unit price 100 and VISA 10
    // on the unit's own department give 200 + 10 = 210. The surcharge is taken once on the unit
    // price, not once per unit of quantity.
    if (departmentCode == unitCode)
        amount += unitPrice * visaPercent / 100;
    return amount;
}

bool IsDiscount(const QString& departmentCode)
{
    return departmentCode.trimmed() == QLatin1String("SM");
}

double TotalShare(const QString& departmentCode, double amount)
{
    return IsDiscount(departmentCode) ? -amount : amount;
}

QString PostedQuantity(const QString& departmentCode, const QString& quantity)
{
    // The case is ignored, so "md" also counts. Only a fee line with a blank quantity is changed;
    // any typed quantity is returned as given.
    const bool fee = departmentCode.trimmed().compare(QLatin1String("MD"), Qt::CaseInsensitive) == 0;
    return fee && quantity.trimmed().isEmpty() ? QStringLiteral("1") : quantity;
}

} // namespace ChargePricing
