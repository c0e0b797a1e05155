#pragma once
// Posting and cancelling an in-patient's charges without the windows, as the
// windows' own saves do it: shared by the tests that post one slip by every
// road and take it back by every other.
#include "TestSupport.h"
#include "charges/ChargeCancelling.h"
#include "charges/ChargeSaving.h"
#include "platform/components/DrugMaster.h"
#include "platform/db/Connection.h"
#include "receivables/PendingRequests.h"
#include "shell/Global.h"
#include <QStringList>

namespace testsupport {

// The slip of an in-patient of this unit, requested by "DR. TEST" (`doctor`)
// and saved by `employee`.
inline ChargeSaving::SlipContext inPatientSlip(const QString& hosp, const QString& adm, const QString& room,
                                               const QString& doctor, const QString& employee)
{
    ChargeSaving::SlipContext ctx;
    ctx.HospitalNumber = hosp;
    ctx.AdmissionNumber = adm;
    ctx.Room = room;
    ctx.UnitCode = Global::UnitCode;
    ctx.DoctorID = doctor;
    ctx.DoctorName = QStringLiteral("DR. TEST");
    ctx.EmployeeCode = employee;
    ctx.PatientType = QStringLiteral("I");
    ctx.PackageDepartment = Global::HemoPackageId;
    ctx.SlipSuffix = QStringLiteral("K");
    return ctx;
}

// Cancels a line of the charge window's list under `slip` (whose employee
// cancels), charged to `room`; no reason is asked.
inline bool cancelChargeListLine(db::Connection& conn, const ChargeCancelling::PostedCharge& line,
                                 const ChargeSaving::SlipContext& slip, const QString& room, QString* error)
{
    ChargeCancelling::CancelContext ctx;
    static_cast<ChargeSaving::SlipContext&>(ctx) = slip;
    ctx.ChargeRoom = room;
    ChargeCancelling::Refusal refused = ChargeCancelling::Refusal::None;
    return ChargeCancelling::CancelCharge(conn, *Global::DrugMaster, line, ctx,
                                          [](const QString&, const QString&) { return QString(); }, &refused, error);
}

// Posts the ward's request `number` as the pending list does: its row found
// by the patient's last name, posted by `poster`; `slip` gets the slip.
inline bool postPendingRequest(db::Connection& conn, const QString& lastName, const QString& number,
                               const QString& poster, QString* slip, QString* error)
{
    QStringList row;
    for (db::Recordset rs = PendingRequests::Search(conn, false, lastName); !rs.EOF_() && row.isEmpty(); rs.MoveNext())
        if (rs.Text(PendingRequests::cRequestNum) == number)
            for (int c = 0; c < rs.FieldCount(); ++c)
                row << rs.Text(c);
    return !row.isEmpty() && PendingRequests::Post(conn, row, poster, QStringLiteral("K"), slip, error);
}

} // namespace testsupport
