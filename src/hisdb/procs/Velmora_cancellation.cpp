// Stand-ins of the unit's request cancellation (search, load, cancel) and of
// the wards' nurse requests that the unit posts as its charges.
#include "ProcText.h"
#include "hisdb/EmbeddedDatabases.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ProcRegistry.h"
#include "platform/db/Recordset.h"
#include <QDateTime>

namespace {

// The lines of a request that can still be cancelled: posted, not cancelled.
const char* const kOpenLines = "d.TransType = 'D' AND d.CancelDate IS NULL AND ifnull(d.RequestNum, '') <> ''";

} // namespace

// Search type ("0" the patient's last name, "1" the charge slip), text: the
// requests that can be cancelled, one row per request (its first line's slip,
// its exams joined), newest first.
TQ_PROC("Velmora..spKidney_CancelList")
{
    hisdb::expectValueCount(args, 2, "spKidney_CancelList");
    const QString type = args[0].trimmed();
    if (type != QLatin1String("0") && type != QLatin1String("1"))
        throw db::DbError(QStringLiteral("Procedure spKidney_CancelList: unknown search type '%1'.")
                              .arg(hisdb::quotedValue(args[0])));
    const QString where = type == QLatin1String("0") ? QStringLiteral("m.LastName LIKE ? ESCAPE '\\'")
                                                     : QStringLiteral("d.RefNum LIKE ? ESCAPE '\\'");
    return conn.Execute(
        QStringLiteral("SELECT d.RequestNum, MIN(d.RefNum) AS RefNum, "
                       "trim(m.LastName || ', ' || ifnull(m.FirstName, '') || ' ' || ifnull(m.MiddleName, '')) AS Patient, "
                       "group_concat(d.Description, '; ') AS Exam, MIN(d.TransDate) AS TransDate "
                       "FROM Velmora..tbKidneyCharges d JOIN PATIENT_DATA..tbMaster m ON m.HospNum = d.HospNum "
                       "WHERE %1 AND %2 GROUP BY d.RequestNum ORDER BY MIN(d.TransDate) DESC, d.RequestNum")
            .arg(QString::fromLatin1(kOpenLines), where),
        { hisdb::likePrefix(args[1].trimmed()) });
}

// Request number: its lines still to be cancelled, in the order posted.
TQ_PROC("Velmora..spKidney_LoadRequest")
{
    hisdb::expectValueCount(args, 1, "spKidney_LoadRequest");
    return conn.Execute(QStringLiteral("SELECT d.PatientType, d.IdNum, d.HospNum, d.RefNum, d.RevenueID, d.ItemID, "
                                       "d.Description AS Exam, d.Amount, d.RoomID FROM Velmora..tbKidneyCharges d "
                                       "WHERE d.RequestNum = ? AND %1 ORDER BY d.ChargeID")
                            .arg(QString::fromLatin1(kOpenLines)),
                        { args[0].trimmed() });
}

// Request number: marks the request's lines cancelled. A request with no line
// left to cancel is refused, so it is never reversed twice.
TQ_PROC("Velmora..spKidney_CancelRequest")
{
    hisdb::expectValueCount(args, 1, "spKidney_CancelRequest");
    const QString request = hisdb::requiredValue(args[0], "spKidney_CancelRequest", "request number").trimmed();
    if (conn.Execute(QStringLiteral("SELECT ChargeID FROM Velmora..tbKidneyCharges d WHERE d.RequestNum = ? AND %1")
                         .arg(QString::fromLatin1(kOpenLines)),
                     { request })
            .EOF_())
        throw db::DbError(QStringLiteral("Request %1 is not found or is already cancelled.").arg(request));
    conn.Execute(QStringLiteral("UPDATE Velmora..tbKidneyCharges SET CancelDate = ? "
                                "WHERE RequestNum = ? AND TransType = 'D' AND CancelDate IS NULL"),
                 { hisdb::serverNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), request });
    return {};
}

// Printed ("1") or pending (""), last name: the wards' requests to the unit.
// Columns by position: 0 hospital number, 1 admission, 2 patient, 3 requested
// (display), 4 ward, 5 item, 6 exam, 7 department, 8 request date, 9 request
// number, 10 patient type, 11 requested by, 12 stat, 13 remarks, 14 doctor's
// name, 15 status, 16 amount shown, 17 room, 18 doctor's code, 19 posted on,
// 20 quantity, 21 posted by, 22 key, 23 charge slip, 24-26 reserved, 27 printed
// mark, 28 amount.
TQ_PROC("Velmora..spHemo_NurseRequest")
{
    hisdb::expectValueCount(args, 2, "spHemo_NurseRequest");
    const bool printed = args[0].trimmed() == QLatin1String("1");
    return conn.Execute(
        QStringLiteral(
            "SELECT r.HospNum, r.IdNum, trim(m.LastName || ', ' || ifnull(m.FirstName, '') || ' ' "
            "  || ifnull(m.MiddleName, '')) AS Patient, strftime('%m/%d/%Y %H:%M', r.RequestDate) AS Requested, ifnull(r.StationID, '') AS Ward, "
            "r.ItemID, ifnull(o.Description, r.ItemID) AS Exam, r.RevenueID, r.RequestDate, r.RequestNum, "
            "r.PatientType, ifnull(r.RequestedBy, '') AS RequestedBy, '' AS Stat, ifnull(r.Remarks, '') AS Remarks, "
            "CASE WHEN d.DoctorID IS NULL THEN '' ELSE 'DR. ' || trim(ifnull(d.FirstName, '') || ' ' || d.LastName) "
            "END AS Doctor, CASE WHEN r.ChargeSlip IS NULL THEN 'Pending' ELSE 'Printed' END AS Status, "
            "printf('%.2f', r.Amount) AS AmountShown, ifnull(r.RoomID, '') AS RoomID, ifnull(r.DoctorID, '') AS DoctorID, "
            "ifnull(r.PostDate, '') AS PostedOn, r.Quantity, ifnull(r.PostedBy, '') AS PostedBy, r.RequestID AS RequestKey, "
            "ifnull(r.ChargeSlip, '') AS ChargeSlip, '' AS Reserved1, '' AS Reserved2, '' AS Reserved3, "
            "ifnull(r.ChargeSlip, '') AS PrintedMark, r.Amount "
            "FROM Velmora..tbHemoNurseRequest r JOIN PATIENT_DATA..tbMaster m ON m.HospNum = r.HospNum "
            "LEFT JOIN BUILD_FILE..tbCoOtherRevenue o ON o.RevenueID = r.RevenueID AND o.ItemID = r.ItemID "
            "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = r.DoctorID "
            "WHERE m.LastName LIKE ? ESCAPE '\\' AND r.ChargeSlip IS %1 NULL ORDER BY r.RequestDate, r.RequestID")
            .arg(printed ? QStringLiteral("NOT") : QString()),
        { hisdb::likePrefix(args[1].trimmed()) });
}

// Admission, charge slip, item, date posted, employee, (blank), request date:
// marks the nurse request posted under the slip. A request that is not found
// or already posted is refused.
TQ_PROC("Velmora..Hemo_UpdateNurse")
{
    hisdb::expectValueCount(args, 7, "Hemo_UpdateNurse");
    const QString adm = hisdb::withoutTrailingBlanks(args[0]).trimmed();
    const QString slip = hisdb::requiredValue(args[1], "Hemo_UpdateNurse", "charge slip number").trimmed();
    const QDateTime posted = db::parseDateTimeText(args[3].trimmed());
    const QDateTime requested = db::parseDateTimeText(args[6].trimmed());
    if (!posted.isValid() || !requested.isValid())
        throw db::DbError(QStringLiteral("Conversion failed when converting date and/or time from character string."));
    const QString at = requested.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    db::Recordset rs = conn.Execute(QStringLiteral("SELECT RequestID FROM Velmora..tbHemoNurseRequest WHERE IdNum = ? "
                                                   "AND ItemID = ? AND RequestDate = ? AND ChargeSlip IS NULL"),
                                    { adm, args[2].trimmed(), at });
    if (rs.EOF_())
        throw db::DbError(QStringLiteral("The nurse request of admission %1 for %2 is not found or already posted.")
                              .arg(adm, args[2].trimmed()));
    conn.Execute(QStringLiteral("UPDATE Velmora..tbHemoNurseRequest SET ChargeSlip = ?, PostDate = ?, PostedBy = ? "
                                "WHERE RequestID = ?"),
                 { slip, posted.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), args[4].trimmed(),
                   rs.Value(QStringLiteral("RequestID")) });
    return {};
}
