// The unit's procedures behind the dialysis result list: the patients with
// dialysis requests of one mode, and a patient's requests.
#include "ProcText.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ProcRegistry.h"
#include "platform/db/Recordset.h"

namespace {

// The mode flag: "1" result entry (requests still without a result), "0" result
// inquiry (requests whose treatment record is stored).
bool entryMode(const QString& flag, const char* proc)
{
    const QString f = flag.trimmed();
    if (f != QLatin1String("1") && f != QLatin1String("0"))
        throw db::DbError(QStringLiteral("Procedure %1: the mode must be '1' or '0', not '%2'.")
                              .arg(QString::fromLatin1(proc), flag));
    return f == QLatin1String("1");
}

// The log-book rows of the mode, with the patient's master record and, for a
// cash patient who has none (a walk-in), his cash communication and his own
// record among the cash patients or the walk-ins.
QString requestsOfMode(bool entry)
{
    return QStringLiteral(
               "FROM Velmora..tbvelmoraLogbook l "
               "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = rtrim(l.HospNum) "
               "LEFT JOIN billing..tbCashCommunication c ON m.HospNum IS NULL AND c.HospNum = rtrim(l.HospNum) "
               "  AND c.RequestNum = rtrim(l.RequestNum) "
               "LEFT JOIN CLINICAL_AREA..tbPTCashPatient k ON m.HospNum IS NULL AND k.HospNum = rtrim(l.HospNum) "
               "LEFT JOIN PATIENT_DATA..tbWalkIn w ON m.HospNum IS NULL AND w.HospNum = rtrim(l.HospNum) "
               "LEFT JOIN Velmora..tbVelmoraResultEntry r ON r.IdNum = l.IdNum AND r.RequestNum = l.RequestNum "
               "WHERE %1 ")
        // Requests without a result (the status compares without trailing
        // blanks): the index of the open requests holds just them.
        .arg(entry ? QStringLiteral("l.RecordStatus IS NOT 'R'")
                   : QStringLiteral("r.RequestNum IS NOT NULL"));
}

// The patient's name: "LAST, FIRST MIDDLE" from the master record; a walk-in's
// as his cash records hold it, the cash communication's first.
const char* const kListPatientName =
    "CASE WHEN m.HospNum IS NOT NULL THEN trim(ifnull(rtrim(m.LastName), '') || ', ' || ifnull(rtrim(m.FirstName), '') "
    "  || ' ' || ifnull(rtrim(m.MiddleName), '')) "
    "WHEN trim(ifnull(c.PatientName, '')) <> '' THEN trim(c.PatientName) "
    "WHEN k.HospNum IS NOT NULL THEN trim(rtrim(k.LastName) || ', ' || ifnull(rtrim(k.FirstName), '') || ' ' "
    "  || ifnull(rtrim(k.MiddleName), '')) "
    "WHEN w.HospNum IS NOT NULL THEN trim(rtrim(w.LastName) || ', ' || ifnull(rtrim(w.FirstName), '') || ' ' "
    "  || ifnull(rtrim(w.MiddleName), '')) "
    "ELSE '' END";

} // namespace

// Mode flag: one row per admission with a request of that mode (hospital
// number, admission number, patient, patient type), by patient name.
TQ_PROC("Velmora..spKidney_ListKidneyPatient")
{
    if (args.size() != 1)
        throw db::DbError(QStringLiteral("Procedure spKidney_ListKidneyPatient expects 1 parameter, %1 given.")
                              .arg(args.size()));
    const bool entry = entryMode(args[0], "spKidney_ListKidneyPatient");
    return conn.Execute(
        QStringLiteral("SELECT DISTINCT rtrim(l.HospNum) AS HospNum, rtrim(l.IdNum) AS IdNum, %1 AS Patient, "
                       "CASE ifnull(l.PatientType, '') WHEN 'C' THEN 'CASH' WHEN 'O' THEN 'OUT-PATIENT' "
                       "ELSE 'IN-PATIENT' END AS PatientKind %2 ORDER BY 3, 1, 2")
            .arg(QString::fromLatin1(kListPatientName), requestsOfMode(entry)));
}

// Search text (a last name's beginning, or empty for any), mode flag and the
// clicked patient-list cell (a hospital or admission number or the patient's
// name): the requests of that mode, in the columns of the result list.
TQ_PROC("Velmora..spKidney_SearchVelmoraPatient")
{
    if (args.size() != 3)
        throw db::DbError(QStringLiteral("Procedure spKidney_SearchVelmoraPatient expects 3 parameters, %1 given.")
                              .arg(args.size()));
    const bool entry = entryMode(args[1], "spKidney_SearchVelmoraPatient");
    const QString name = QString::fromLatin1(kListPatientName);
    return conn.Execute(
        QStringLiteral("SELECT rtrim(l.HospNum) AS HospNum, rtrim(l.IdNum) AS IdNum, rtrim(l.RequestNum) AS RequestNum, "
                       "%1 AS Patient, ifnull(l.ExamName, '') AS Exams, l.TransDate AS TransDate, "
                       "ifnull(l.PatientType, '') AS PatientType, ifnull(r.UserId, l.UserID) AS Encoder %2"
                       "AND (? = '' OR %1 LIKE ? ESCAPE '\\') "
                       "AND (l.HospNum = ? OR l.IdNum = ? OR %1 = trim(?)) "
                       "ORDER BY l.TransDate, l.RequestNum")
            .arg(name, requestsOfMode(entry)),
        { args[0].trimmed(), hisdb::likePrefix(args[0].trimmed()), args[2], args[2], args[2] });
}
