#pragma once
#include "ChargeSaving.h"
#include <QString>
#include <functional>

namespace db { class Connection; }
namespace components { class DrugMaster; }

// Cancelling (reversing) a charge posted by the posting window, without the
// window: one listed line as a whole, with its full quantity and amount.
namespace ChargeCancelling {

// One line of the list of posted charges, as listed.
struct PostedCharge {
    QString DepartmentCode;   // column 1, as listed (not trimmed)
    QString ItemCode;         // column 2: the package code on a package line
    QString Quantity;         // column 4
    QString Amount;           // column 5: what still stands of the line
    QString SlipNumber;       // column 6
    QString LocationID;       // column 9: blank unless a medicine or supply
};

enum class LineKind { Stock, Package, Service };
// A line with a stock location is a stock line whatever its department; one of
// the package department (compared as listed) a package line.
LineKind KindOf(const PostedCharge& line, const QString& packageDepartment);

// Who cancels, for whom. The slip context's doctor, unit, room and employee go
// into the reversal of a package's contents; its patient type ("I"/"O") into
// the movement and the cancel statement.
struct CancelContext : ChargeSaving::SlipContext {
    // The room the cancel statement records: the admission's room for an
    // in-patient, "OPD/ER" for an out-patient.
    QString ChargeRoom;
};

// SlipCredit: the slip's discount would come to more than what stays of its
// charges (a slip is never a credit: its discount is cancelled first).
enum class Refusal { None, ResultEntered, NothingLeft, SlipCredit };
QString RefusalMessage(Refusal refusal);

// The record status of the log-book entry of an admission and slip ("R": a
// result has been entered for it).
using RecordStatusFn = std::function<QString(const QString& admission, const QString& slip)>;

// Why the line cannot be cancelled: a result entered for its request,
// nothing of its amount left standing, or the slip's rule (SlipRules); None
// when it can.
Refusal Check(db::Connection& conn, const PostedCharge& line, const QString& admissionNumber,
              const RecordStatusFn& recordStatus);

// The slip's rule for cancelling the line (SlipRules::CancelRefusal): its
// refusal with the slip's figures, or "".
QString SlipRefusal(db::Connection& conn, const PostedCharge& line, const QString& admissionNumber);

// The stock type of the movement that issued the line, as the program kept it
// with the movement: the reversal gives the stock back under it. The location's
// inventory type when no movement is found.
QString OriginalStockType(db::Connection& conn, const PostedCharge& line, const QString& admissionNumber);

// Cancels the line in one transaction, its checks made again inside it: a stock
// line by one movement returning the stock (quantity as listed, amount negated),
// a package line by reversing what was posted of the package under its slip and
// then the cancel statement, any other line by the cancel statement. False with
// `refused` set (and its message in `error`) when a check refuses, or with the
// failure in `error`; nothing is written then.
bool CancelCharge(db::Connection& conn, const components::DrugMaster& drugs, const PostedCharge& line,
                  const CancelContext& ctx, const RecordStatusFn& recordStatus, Refusal* refused, QString* error);

} // namespace ChargeCancelling
