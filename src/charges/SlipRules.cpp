/*
 * Checks the charge slip rules (a slip is never a credit, a package is whole) against figures
 * passed in and against what the account holds. CancelRefusal reads the slip's current totals
 * through OfSlip before it compares them. The package helpers read the settings and the package
 * master. Each refusal function answers an empty string when the rule holds and a message
 * otherwise.
 */
#include "SlipRules.h"
#include "common/LineNamed.h"
#include "ChargePricing.h"
#include "common/Formats.h"
#include <QLocale>
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SpCall.h"

namespace SlipRules {

namespace {

// Half a cent of tolerance, so that rounding left over from summing amounts never triggers a
// refusal on its own.
constexpr double kSlipCent = 0.005;

QString slipFigure(double v) { return Formats::Amount(v); }

} // namespace

QString DiscountRefusal(double charged, double discount)
{
    // For example, charges of 100 allow a discount of up to 100.005, so a discount of 100.01 is
    // refused.
    if (discount <= charged + kSlipCent)
        return QString();
    return QStringLiteral("The discount of %1 is larger than the charges of %2: a slip is never saved as a credit.")
        .arg(slipFigure(discount), slipFigure(charged));
}

Standing OfSlip(db::Connection& conn, const QString& admission, const QString& slip)
{
    // What stands of each line the admission was charged, every road's (as the
    // account reads it; a package's contents are inside its line): the slip's.
    Standing s;
    for (db::Recordset rs = conn.Execute(db::SpCall(QStringLiteral("Velmora..spKidney_ChargesbyPatient"),
                                                    { admission.trimmed() }));
         !rs.EOF_(); rs.MoveNext()) {
        // Only rows whose RefNum equals the slip, blanks trimmed, are summed; each amount goes to
        // Discount or to Charged by whether its revenue ID is a discount.
        if (rs.Text(QStringLiteral("RefNum")).trimmed() != slip.trimmed())
            continue;
        (ChargePricing::IsDiscount(rs.Text(QStringLiteral("RevenueID"))) ? s.Discount : s.Charged) +=
            rs.Num(QStringLiteral("Amount"));
    }
    return s;
}

QString CancelRefusal(db::Connection& conn, const QString& admission, const QString& slip, double charges,
                      double discount)
{
    if (charges <= kSlipCent)
        return QString();   // a cancel that takes no charge off leaves the slip no lower
    const Standing now = OfSlip(conn, admission, slip);
    const double discountLeft = now.Discount - discount;
    const double chargedLeft = now.Charged - charges;
    // For example, a slip at 500 charged and 100 discount: cancelling 450 of charges leaves 100 of
    // discount against 50 and is refused, while cancelling 400 leaves 100 against 100 and passes.
    if (discountLeft <= kSlipCent || discountLeft <= chargedLeft + kSlipCent)
        return QString();
    return QStringLiteral("Slip %1 carries a discount of %2. Cancelling %3 of its charges would leave %4 charged "
                          "under it, and a slip is never a credit: cancel the slip's discount first.")
        .arg(slip.trimmed(), slipFigure(discountLeft), slipFigure(charges), slipFigure(qMax(0.0, chargedLeft)));
}

QString PackageDepartment(db::Connection& conn)
{
    db::Recordset rs = conn.Execute(QStringLiteral("SELECT TOP 1 HemoPackageId FROM Velmora..tbKidneySettings"));
    // No settings row gives "", which IsPackageDepartment treats as having no package department.
    return rs.EOF_() ? QString() : rs.Text(QStringLiteral("HemoPackageId")).trimmed();
}

std::optional<Package> PackageOf(db::Connection& conn, const QString& code)
{
    if (code.trimmed().isEmpty())
        return std::nullopt;
    db::Recordset rs = conn.Execute(
        QStringLiteral("SELECT PackageCode, PackageName, PackageType, PackageAmount, RevenueID, ItemID, ItemDescription, "
                       "Quantity, Amount FROM Velmora..tbHemoPackage WHERE PackageCode = ?"),
        { code.trimmed() });
    if (rs.EOF_())
        return std::nullopt;
    Package p;
    // Code, name, type and package amount come from the first row; the loop then takes every row,
    // the first one included, as a line of the package.
    p.Code = rs.Text(QStringLiteral("PackageCode")).trimmed();
    p.Name = rs.Text(QStringLiteral("PackageName"));
    p.Type = rs.Text(QStringLiteral("PackageType")).trimmed();
    p.Amount = Formats::Val(rs.Text(QStringLiteral("PackageAmount")));
    double sum = 0;
    for (; !rs.EOF_(); rs.MoveNext()) {
        PackageLine l{ rs.Text(QStringLiteral("RevenueID")).trimmed(), rs.Text(QStringLiteral("ItemID")).trimmed(),
                       rs.Text(QStringLiteral("ItemDescription")), Formats::Val(rs.Text(QStringLiteral("Quantity"))),
                       Formats::Val(rs.Text(QStringLiteral("Amount"))) };
        sum += l.Amount;
        p.Lines << l;
    }
    // A package amount read as 0 falls back to the sum of the lines: lines of 200 and 150 give
    // 350.
    if (p.Amount == 0)
        p.Amount = sum;
    return p;
}

bool IsPackageDepartment(const QString& department, const QString& packageDepartment)
{
    // An empty package department never matches, so when none is configured no line is a package
    // line.
    return !packageDepartment.trimmed().isEmpty()
        && department.trimmed().compare(packageDepartment.trimmed(), Qt::CaseInsensitive) == 0;
}

QString PackageQuantityRefusal(int lineNo, double quantity)
{
    if (qAbs(quantity - 1) < 1e-9)
        return QString();
    return LineNamed(lineNo, QStringLiteral("a package is charged once, with its contents: its quantity is 1."));
}

QString UnknownPackageRefusal(int lineNo, const QString& code)
{
    return LineNamed(lineNo, QStringLiteral("\"%1\" is no package of the package master.").arg(code.trimmed()));
}

QString PackageAmountRefusal(int lineNo, const Package& package, double amount)
{
    // Amounts within half a cent pass. The message formats both figures in the English locale to
    // two decimals, whatever the system locale is.
    if (qAbs(amount - package.Amount) < 0.005)
        return QString();
    return LineNamed(lineNo, QStringLiteral("the package %1 is %2 in the package master, not %3.")
                                 .arg(package.Code, QLocale(QLocale::English).toString(package.Amount, 'f', 2),
                                      QLocale(QLocale::English).toString(amount, 'f', 2)));
}

} // namespace SlipRules
