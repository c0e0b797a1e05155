#pragma once
#include <QString>
#include <optional>

namespace db { class Connection; }

// Pricing of the charge lines of the posting window, without the window: the
// assessment and receivable entries price their lines the same way.
namespace ChargePricing {

// The admission's in-patient price flag, "Y" or "N" (a null or missing answer).
QString GetIPDPriceFlag(db::Connection& conn, const QString& admissionNumber);

// The selling price of a medicine or supply: the in-patient price when the
// admission's flag is "Y" and the discounted price is not asked for, else the
// out-patient price.
double StockSellingPrice(double sellingPriceIn, double sellingPriceOut, const QString& ipdFlag, bool discounted);

// A service's rate for the price class "A" to "E" (blanks around it ignored);
// none for any other class.
std::optional<double> ServiceRate(const QString& rateClass, const double (&rates)[5]);

// The amount of a line: quantity × unit price, plus the VISA percentage of the
// unit price on a line of the unit's own department.
double LineAmount(double quantity, double unitPrice, const QString& departmentCode, double visaPercent,
                  const QString& unitCode);

// Whether the department is the patient discount's ("SM").
bool IsDiscount(const QString& departmentCode);
// What a line adds to a total: a patient discount ("SM") is kept as a positive
// amount and lowers the total.
double TotalShare(const QString& departmentCode, double amount);

// The quantity a line is posted and printed with: a doctor's fee ("MD"),
// whose grid line shows no quantity, is one fee.
QString PostedQuantity(const QString& departmentCode, const QString& quantity);

} // namespace ChargePricing
