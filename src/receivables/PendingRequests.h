#pragma once
#include <functional>
// The wards' nurse requests to the unit: listed pending or printed, and one
// posted as the unit's charge under the signed-in employee's next charge slip.
#include "platform/db/SpCall.h"
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

namespace db { class Connection; class Recordset; }

namespace PendingRequests {

// Columns of the list, by position.
enum Column {
    cHospNum = 0, cIdNum = 1, cPatient = 2, cItem = 5, cExam = 6, cRequestDate = 8, cRequestNum = 9, cRemarks = 13, cDoctorName = 14,
    cStatus = 15, cRoom = 17, cDoctorCode = 18, cQuantity = 20, cPrintedSlip = 23, cPrintedMark = 27, cAmount = 28,
    ColumnCount = 29
};

// Velmora..spHemo_NurseRequest: printed ones when `printed`, else pending ones,
// by the start of the patient's last name.
db::Recordset Search(db::Connection& conn, bool printed, const QString& lastName);

// The unit's charge line of a request (Velmora..spkidney_Append_Charging): it
// carries the request's own number and its doctor's name.
db::SpCall ChargeLineCall(const QStringList& row, const QString& slip, const QString& employeeCode,
                          const QDateTime& now);

// The pending requests that the hospital's update of `row` would find (same
// admission and item, requested at the same millisecond): each one's request
// number and remark, `row`'s among them.
QVector<QStringList> LookAlikes(db::Connection& conn, const QStringList& row);
// The refusal of a posting whose request has look-alikes: each one's number
// and remark, and what the nurse can do.
QString LookAlikeRefusal(const QStringList& row, const QVector<QStringList>& alike);

// Posts the request: draws the employee's slip number, writes the slip's print
// row into the unit's shared print table, the charge line and the nurse
// request's update; `readForm` then reads the request form for the slip and
// the print table is emptied again, all in one transaction (no other
// workstation sees the print row). A request already printed is not posted
// again: its slip is answered and its form read. False with the error's
// description (nothing is written then).
bool Post(db::Connection& conn, const QStringList& row, const QString& employeeCode, const QString& slipSuffix,
          QString* slip, QString* error, const std::function<void(const QString& slip)>& readForm = {});

} // namespace PendingRequests
