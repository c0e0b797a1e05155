#pragma once
#include <QString>
#include <functional>

namespace db { class Connection; }

// An employee's own charge slip sequence (Velmora..tbHemoChargeSlip): the
// number it offers next and the setting of a new one, past the numbers
// already in use. The row holds the number that the employee's next
// Print/Save takes (ChargeSaving::DrawSlipNumber), so the number this window
// reports as available is the one that slip gets.
namespace SlipNumbering {

// How many used numbers a setting passes over before it gives up.
constexpr int kMaxSkippedNumbers = 1000;

// The employee's next number (the one his next Print/Save takes); -1 when
// the employee has no row.
qint64 NextNumber(db::Connection& conn, const QString& employeeCode);

// The number a text typed in the number box stands for: a whole number of
// digits only, surrounding blanks ignored; -1 for any other text.
qint64 ParseNumber(const QString& text);

// Sets the employee's sequence so that his next slip is the first number from
// `typed` on whose slip number ("C", the number, `suffix`) is not in use
// (`inUse` answers that). One transaction. Answers the available number, or
// -1 with the reason in `error` (nothing stored): text that is not a number,
// an empty employee code, no free number within kMaxSkippedNumbers, or a
// database error.
qint64 SetSlipNumber(db::Connection& conn, const QString& employeeCode, const QString& typed, const QString& suffix,
                     const std::function<bool(const QString& slipNumber)>& inUse, QString* error);

} // namespace SlipNumbering
