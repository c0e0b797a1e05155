#pragma once
// The checks in front of a discharge: the discharge notice printed by billing,
// the discharge date within the stay, no pending request.
#include <QDateTime>
#include <QString>

namespace db { class Connection; }

namespace Discharging {

enum class NoticeState { Missing, NotPrinted, Printed };
// STATION..Nurse_CheckDischargeNotice: only a notice reading exactly "P" has
// had its processing sheet printed by billing.
NoticeState CheckNotice(db::Connection& conn, const QString& admissionNumber);
// STATION..List_PendingRequest: whether the admission has any pending request.
bool HasPendingRequest(db::Connection& conn, const QString& admissionNumber);
// The discharge date lies between the admission's date and today (dates only).
bool Check_Dcr(const QDateTime& admissionDate, const QDate& dischargeDate, const QDate& today);

inline const QString NoOrderMessage = QStringLiteral(
    "You are not allowed to discharge this patient. Please process/send first the Discharge Order to Billing Dept.");
inline const QString NotPrintedMessage = QStringLiteral(
    "You are not allowed to discharge this patient. Wait for the Billing to print the Processing Sheet.");
inline const QString InvalidDateMessage = QStringLiteral("Invalid Discharged Date.....");
inline const QString PendingMessage = QStringLiteral("Patient Has Pending Request(s)! Can't Discharge this Patient...");
inline const QString ChooseMessage =
    QStringLiteral("Please choose the patient's Result and Disposition before discharging.");
inline const QString ErrorPrefix = QStringLiteral("Error While Discharging Patient  ");

} // namespace Discharging
