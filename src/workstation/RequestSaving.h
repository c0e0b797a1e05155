#pragma once
#include "common/OrderLine.h"
#include "common/RequestLine.h"
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class frmFinal;
namespace db { class Connection; }

// Sending the orders grid: each order line becomes one request line of the log
// book, all of them in one transaction on the session connection.
namespace RequestSaving {

// The patient and session values every request line of a save carries.
struct Context {
    QString hospitalNumber;   // header txtPno
    QString admissionNumber;  // header txtId
    QString patientKind;      // "I" or "O"
    QString doctorCode;       // attending doctor
    QString encoder;          // signed-in employee
    QString unitCode;         // the requesting unit
};

// A request line with the patient and session values of `ctx`, requested at `when`.
RequestLine lineFor(const Context& ctx, const QDateTime& when);
// The context of the window's patient and the signed-in employee; no value, and
// the reason in `error`, when there is no connection or nobody is signed in.
std::optional<Context> ContextOf(const frmFinal& f, QString* error);

// The request line of one order line, requested at `when`. Cells are sent
// without their surrounding blanks; the quantity is always "1".
RequestLine lineFromOrder(const OrderLine& order, const Context& ctx, const QDateTime& when);

// The patient's current room and station, when he is no longer in `room`.
struct RoomTransfer {
    QString roomId;
    QString stationId;
};
std::optional<RoomTransfer> CheckPatientRoom(db::Connection& conn, const QString& admissionNumber,
                                             const QString& hospitalNumber, const QString& room);
QString transferMessage(const RoomTransfer& t);

// The refusal of the first order whose amount the log book could not keep as
// given (no number, beyond the largest figure, below zero), naming its line;
// "" when every amount is taken. An exam without a price has none.
QString AmountRefusal(const QList<OrderLine>& orders);

// Stores one request line per order, in order, in one transaction; an amount
// refused (AmountRefusal) stores nothing. On an error
// the transaction is rolled back, nothing is stored, and the error's description
// is returned in `error`.
bool SaveRequests(db::Connection& conn, const QList<OrderLine>& orders, const Context& ctx, QString* error);

// The Save of the workstation's orders grid (Click of cmdSave): nothing to save,
// the room check, then the save. After a commit the tracking lists are reloaded
// and the tab is reset; a failed save keeps the orders and their ticks so that
// the nurse can try again. A patient moved to another room gets the transfer
// message and nothing is saved; his orders stay for the next Save (see
// KeepOrdersForNewRoom).
void Save(frmFinal& f);
// After a room transfer: the header is loaded again, so that the next Save is
// judged on the new room, and every priced order takes the new room's price.
void KeepOrdersForNewRoom(frmFinal& f);
// The room check of the window's patient: sets f.PatientTransferred and shows
// the transfer message.
void CheckPatientRoom(frmFinal& f);
// Stores the window's order lines; reports its own failure. True on commit.
bool SaveRequests(frmFinal& f);

inline const QString NoDataMessage = QStringLiteral("No data to be saved!");
inline const QString SaveErrorPrefix = QStringLiteral("Error While Saving Request  ");
inline const QString SavedButNotRefreshedPrefix =
    QStringLiteral("The requests were saved, but the window could not be refreshed: ");

} // namespace RequestSaving
