#pragma once
#include <QString>

namespace db { class Connection; }

// An employee's own charge slip sequence (Velmora..tbHemoChargeSlip): the
// number his next Print/Save prints and the setting of a new one, past the
// numbers already in use. Both ask the draw of Print/Save
// (ChargeSaving::DrawSlipNumber) itself, so the number this window reports is
// the one that slip gets, however many numbers are in use ahead.
namespace SlipNumbering {

// The number the employee's next Print/Save draws (with the site's `suffix`):
// his counter, or the first number after it in use nowhere; nothing is drawn.
// -1 when the employee has no row.
qint64 NextNumber(db::Connection& conn, const QString& employeeCode, const QString& suffix);

// The number a text typed in the number box stands for: a whole number of
// digits only, surrounding blanks ignored; -1 for any other text.
qint64 ParseNumber(const QString& text);

// Sets the employee's sequence so that his next slip is the first number from
// `typed` on whose slip number ("C", the number, `suffix`) is in use nowhere
// the draw looks. One transaction. Answers the available number, or -1 with
// the reason in `error` (nothing stored): text that is not a number, an empty
// employee code, or a database error.
qint64 SetSlipNumber(db::Connection& conn, const QString& employeeCode, const QString& typed, const QString& suffix,
                     QString* error);

} // namespace SlipNumbering
