// Stand-in of the nursing station's list of the day's discharges.
#include "ProcText.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ProcRegistry.h"
#include "platform/db/Recordset.h"

// Unit code, day ("MM/DD/YYYY"): prepares the list of the admissions discharged
// that day whose patients the unit served (requests it sent or charges it posted).
TQ_PROC("STATION..Nurse_dischargeList")
{
    const QString station = db::argAt(args, 0).trimmed();
    const QDateTime day = db::parseDateTimeText(db::argAt(args, 1).trimmed());
    if (!day.isValid())
        throw db::DbError(QStringLiteral("Conversion failed when converting date and/or time from character string "
                                         "('%1').").arg(hisdb::quotedValue(db::argAt(args, 1))));
    const QString iso = day.date().toString(QStringLiteral("yyyy-MM-dd"));
    conn.Execute(QStringLiteral("DELETE FROM STATION..tbNurseDischargeList"));
    conn.Execute(
        QStringLiteral(
            "INSERT INTO STATION..tbNurseDischargeList (StationID, DischargeDay, IdNum, HospNum, PatientName, RoomID, "
            "AdmDate, DcrDate, Doctor) "
            "SELECT ?, ?, p.IdNum, p.HospNum, "
            "trim(trim(m.LastName) || ', ' || trim(trim(ifnull(m.FirstName, '')) || ' ' || trim(ifnull(m.MiddleName, '')))), "
            "p.RoomID, p.AdmDate, p.DcrDate, "
            "ifnull('DR. ' || trim(ifnull(doc.FirstName, '') || ' ' || doc.LastName), '') "
            "FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
            "LEFT JOIN BUILD_FILE..tbCoDoctor doc ON doc.DoctorID = p.AttendingDr1 "
            // the day's discharges by a range of the date; for each, whether the
            // unit served it, by the admission
            "WHERE p.DcrDate >= ? AND p.DcrDate < ? "
            "AND (EXISTS (SELECT 1 FROM STATION..tbNurseLogBook l WHERE l.IdNum = p.IdNum AND l.StationID = ?) "
            "  OR EXISTS (SELECT 1 FROM Velmora..tbKidneyCharges c WHERE c.IdNum = p.IdNum AND c.StationID = ?))"),
        { station, iso, iso, day.date().addDays(1).toString(QStringLiteral("yyyy-MM-dd")), station, station });
    return {};
}
