#pragma once
// The rules of a charge slip, asked by every road that posts or cancels a
// line of one (the charge window, the receivable entry and its list, the
// assessment, the pending requests, the request cancellation):
//
// 1. A slip is never a credit. Its discounts never come to more than what it
//    charges: at entry, at the save, and after every cancel. A cancel that
//    would leave the slip's discount above what still stands of its charges
//    is refused, and the clerk cancels the discount first (a discount cancelled
//    only raises what the slip comes to, so it is never refused).
// 2. A package is whole. A line of the package department (the unit's
//    settings name it) whose code is a package is that package on every road:
//    charged once, quantity 1, at the package's amount, its contents posted
//    (and drawn from stock) with it and reversed with it.
//
// What stands of a slip is read from the one account of the unit's charges
// (ChargeAccount) through the hospital's list of the admission's charges,
// whichever road posted or reversed its lines.
#include <QString>
#include <QVector>
#include <optional>

namespace db { class Connection; }

namespace SlipRules {

// ---- a slip is never a credit ----

// A discount of `discount` on charges of `charged` (before any discount):
// the refusal when it would leave the slip below zero, else "".
QString DiscountRefusal(double charged, double discount);

// What stands of a slip of an admission on the account, every road's lines
// together: its charges (services, stock, fees, packages) and its discounts,
// both as positive figures.
struct Standing {
    double Charged = 0;
    double Discount = 0;
    double net() const { return Charged - Discount; }
};
Standing OfSlip(db::Connection& conn, const QString& admission, const QString& slip);

// A cancel that takes `charges` of the slip's charges and `discount` of its
// discount off: the refusal when the discount that would stay is more than
// the charges that would stay, else "". Asked inside the cancel's own
// transaction, so that two workstations cannot pass it together.
QString CancelRefusal(db::Connection& conn, const QString& admission, const QString& slip, double charges,
                      double discount);

// ---- a package is whole ----

// The department code of package lines, as the unit's settings keep it ("" when none).
QString PackageDepartment(db::Connection& conn);

struct PackageLine {
    QString RevenueID, ItemID, Description;
    double Quantity = 0, Amount = 0;
};
struct Package {
    QString Code, Name, Type;
    double Amount = 0;   // the package's amount; the sum of its lines when it has none
    QVector<PackageLine> Lines;
};
// The package of that code in the package master; nothing when there is none.
std::optional<Package> PackageOf(db::Connection& conn, const QString& code);

// Whether a line of `department` is a package line (`packageDepartment`
// compared as the server compares codes, blanks aside).
bool IsPackageDepartment(const QString& department, const QString& packageDepartment);

// A package line taken at a quantity other than 1: the refusal naming line
// `lineNo` (from 1), else "".
QString PackageQuantityRefusal(int lineNo, double quantity);

// A line of the package department whose code is no package: the refusal.
QString UnknownPackageRefusal(int lineNo, const QString& code);

// A package line handed an amount other than the package's own: the refusal
// naming line `lineNo` (from 1) and both amounts, else "".
QString PackageAmountRefusal(int lineNo, const Package& package, double amount);

} // namespace SlipRules
