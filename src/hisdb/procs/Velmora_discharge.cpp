// Stand-ins of the discharge road: the wards' discharge orders, the unit's
// discharge notice (written, checked, listed and cleared), the pending-request
// check before a discharge, and the out-patient read of the processing sheet.
#include "ProcText.h"
#include "hisdb/EmbeddedDatabases.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ProcRegistry.h"
#include "platform/db/Recordset.h"
#include <QDateTime>

namespace {

QString admissionOf(const QStringList& args, int i, const char* name)
{
    return hisdb::withoutTrailingBlanks(hisdb::requiredValue(db::argAt(args, i), name, "admission number")).trimmed();
}

// A date value: blank is none (NULL); anything else must read as a date.
QVariant dateOrNull(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant();
    const QDateTime when = db::parseDateTimeText(t);
    if (!when.isValid())
        throw db::DbError(QStringLiteral("Conversion failed when converting date and/or time from character string "
                                         "('%1').").arg(hisdb::quotedValue(text)));
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString now()
{
    return hisdb::serverNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The patient of an admission or out-patient registration, "" when neither.
QString hospitalNumberOf(db::Connection& conn, const QString& admission)
{
    db::Recordset rs = conn.Execute(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IdNum = ? "
                                                   "UNION ALL SELECT HospNum FROM PATIENT_DATA..tbOutPatient "
                                                   "WHERE IdNum = ?"),
                                    { admission, admission });
    return rs.EOF_() ? QString() : rs.Text(QStringLiteral("HospNum"));
}

} // namespace

// Admission: the ward's discharge order (noticedate, billupto); no row when none.
TQ_PROC("Velmora..spKidney_SearchNurseDischargeOrder")
{
    hisdb::expectValueCount(args, 1, "spKidney_SearchNurseDischargeOrder");
    return conn.Execute(QStringLiteral("SELECT NoticeDate AS noticedate, BillUpTo AS billupto "
                                       "FROM STATION..tbNurseDischargeOrder WHERE IdNum = ?"),
                        { hisdb::withoutTrailingBlanks(db::argAt(args, 0)).trimmed() });
}

// Admission: the unit's saved discharge notice; no row when none.
TQ_PROC("Velmora..spKidney_CheckDcrNotice")
{
    hisdb::expectValueCount(args, 1, "spKidney_CheckDcrNotice");
    return conn.Execute(QStringLiteral("SELECT BillUpTo AS billupto, OrderedDate, OperationDate, MedicalFees, "
                                       "Remarks AS remarks, FinalDiagnosis, Procedures, RecordStatus AS Recordstatus "
                                       "FROM Velmora..tbKidneyDischargeNotice WHERE IdNum = ?"),
                        { hisdb::withoutTrailingBlanks(db::argAt(args, 0)).trimmed() });
}

// Admission, patient's name, employee, time written, ordered date, bill up to,
// operation date, final diagnosis, procedures, medical fees, remarks, record
// status ('S' or 'F'): writes the admission's discharge notice. A notice that is
// final or printed by billing is not written again.
TQ_PROC("Velmora..spKidney_SendDcrNotice")
{
    hisdb::expectValueCount(args, 12, "spKidney_SendDcrNotice");
    const QString adm = admissionOf(args, 0, "spKidney_SendDcrNotice");
    const QString status = args[11].trimmed().toUpper();
    if (status != QLatin1String("S") && status != QLatin1String("F"))
        throw db::DbError(QStringLiteral("Procedure spKidney_SendDcrNotice: the record status must be 'S' or 'F' "
                                         "('%1' given).").arg(hisdb::quotedValue(args[11])));
    const QString hosp = hospitalNumberOf(conn, adm);
    if (hosp.isEmpty())
        throw db::DbError(QStringLiteral("Procedure spKidney_SendDcrNotice: admission '%1' not found.")
                              .arg(hisdb::quotedValue(adm)));
    const QVariant written = dateOrNull(args[3]);
    const QVariant ordered = dateOrNull(args[4]);
    const QVariant billUpTo = dateOrNull(args[5]);
    const QVariant operation = dateOrNull(args[6]);
    const QString employee = args[2].trimmed();
    db::Recordset nurse = conn.Execute(
        QStringLiteral("SELECT trim(ifnull(FirstName, '') || ' ' || ifnull(LastName, '')) AS Name "
                       "FROM PASSWORD..tbPasswordMaster WHERE EMPLOYEEID = ?"),
        { employee });
    const QString nurseName = nurse.EOF_() || nurse.Text(QStringLiteral("Name")).isEmpty()
        ? employee : nurse.Text(QStringLiteral("Name"));
    db::Recordset current =
        conn.Execute(QStringLiteral("SELECT RecordStatus FROM Velmora..tbKidneyDischargeNotice WHERE IdNum = ?"), { adm });
    const QVariantList values = { args[1], employee, nurseName, written.isNull() ? QVariant(now()) : written, ordered,
                                  billUpTo, operation, args[7], args[8], args[9], args[10], status };
    if (current.EOF_()) {
        QVariantList insert = { adm, hosp };
        insert << values;
        conn.Execute(QStringLiteral("INSERT INTO Velmora..tbKidneyDischargeNotice (IdNum, HospNum, PatientName, "
                                    "EmployeeCode, DischargeNurse, NoticeDate, OrderedDate, BillUpTo, OperationDate, "
                                    "FinalDiagnosis, Procedures, MedicalFees, Remarks, RecordStatus) "
                                    "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                     insert);
        return {};
    }
    if (current.Text(QStringLiteral("RecordStatus")).trimmed() != QLatin1String("S"))
        throw db::DbError(QStringLiteral("The discharge notice of admission %1 is final and can no longer be changed.")
                              .arg(adm));
    QVariantList update = values;
    update << adm;
    conn.Execute(QStringLiteral("UPDATE Velmora..tbKidneyDischargeNotice SET PatientName = ?, EmployeeCode = ?, "
                                "DischargeNurse = ?, NoticeDate = ?, OrderedDate = ?, BillUpTo = ?, OperationDate = ?, "
                                "FinalDiagnosis = ?, Procedures = ?, MedicalFees = ?, Remarks = ?, RecordStatus = ? "
                                "WHERE IdNum = ?"),
                 update);
    return {};
}

// Admission: the record status of its discharge notice; no row when none.
TQ_PROC("STATION..Nurse_CheckDischargeNotice")
{
    hisdb::expectValueCount(args, 1, "Nurse_CheckDischargeNotice");
    return conn.Execute(QStringLiteral("SELECT RecordStatus AS Recordstatus FROM Velmora..tbKidneyDischargeNotice "
                                       "WHERE IdNum = ?"),
                        { hisdb::withoutTrailingBlanks(db::argAt(args, 0)).trimmed() });
}

// Admission: its requests not yet served (record status blank), oldest first.
TQ_PROC("STATION..List_PendingRequest")
{
    hisdb::expectValueCount(args, 1, "List_PendingRequest");
    return conn.Execute(QStringLiteral("SELECT RequestDate, RevenueID, ItemID, Description, StationID "
                                       "FROM STATION..tbNurseLogBook WHERE IdNum = ? AND trim(RecordStatus) = '' "
                                       "ORDER BY RequestDate"),
                        { hisdb::withoutTrailingBlanks(db::argAt(args, 0)).trimmed() });
}

// No values: every discharge notice, those still to be cleared first, newest
// first within each.
TQ_PROC("Velmora..spkidney_LoadDischargeNotice")
{
    hisdb::expectValueCount(args, 0, "spkidney_LoadDischargeNotice");
    return conn.Execute(QStringLiteral(
        "SELECT ifnull(n.PatientName, trim(m.LastName || ', ' || ifnull(m.FirstName, '') || ' ' "
        "  || ifnull(m.MiddleName, ''))) AS PatientName, "
        "ifnull(p.RoomID, CASE WHEN o.IdNum IS NOT NULL THEN 'OPD' END) AS RoomID, n.IdNum, n.DischargeNurse, "
        "n.NoticeDate AS noticedate, n.ClearDate "
        "FROM Velmora..tbKidneyDischargeNotice n "
        "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = n.HospNum "
        "LEFT JOIN PATIENT_DATA..tbPatient p ON p.IdNum = n.IdNum "
        "LEFT JOIN PATIENT_DATA..tbOutPatient o ON o.IdNum = n.IdNum "
        "ORDER BY n.ClearDate IS NOT NULL, n.NoticeDate DESC"));
}

// Admission: the notice with its patient, admission and clearance data.
TQ_PROC("Velmora..spkidney_LoadDischargeNoticePatient")
{
    hisdb::expectValueCount(args, 1, "spkidney_LoadDischargeNoticePatient");
    return conn.Execute(
        QStringLiteral(
            "SELECT m.LastName, m.FirstName, m.MiddleName, n.HospNum, n.IdNum, ifnull(p.AdmDate, o.AdmDate) AS AdmDate, "
            "CASE WHEN d.DoctorID IS NULL THEN NULL ELSE 'DR. ' || trim(ifnull(d.FirstName, '') || ' ' || d.LastName) "
            "END AS Doctor, ifnull(p.RoomID, CASE WHEN o.IdNum IS NOT NULL THEN 'OPD' END) AS RoomID, "
            "n.NoticeDate AS noticedate, n.OrderedDate, n.DischargeNurse, n.Remarks AS remarks, n.UserId, n.ClearDate, "
            "n.ClearRemarks "
            "FROM Velmora..tbKidneyDischargeNotice n "
            "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = n.HospNum "
            "LEFT JOIN PATIENT_DATA..tbPatient p ON p.IdNum = n.IdNum "
            "LEFT JOIN PATIENT_DATA..tbOutPatient o ON o.IdNum = n.IdNum "
            "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = ifnull(p.AttendingDr1, o.DoctorID1) "
            "WHERE n.IdNum = ?"),
        { hisdb::withoutTrailingBlanks(db::argAt(args, 0)).trimmed() });
}

// Admission, employee, remarks: clears the patient for discharge. A notice that
// does not exist or is already cleared is refused.
TQ_PROC("Velmora..spKidney_ClearPatientForDischarge")
{
    hisdb::expectValueCount(args, 3, "spKidney_ClearPatientForDischarge");
    const QString adm = admissionOf(args, 0, "spKidney_ClearPatientForDischarge");
    const QString employee =
        hisdb::requiredValue(args[1], "spKidney_ClearPatientForDischarge", "employee code").trimmed();
    db::Recordset rs = conn.Execute(QStringLiteral("SELECT ClearDate FROM Velmora..tbKidneyDischargeNotice "
                                                   "WHERE IdNum = ?"),
                                    { adm });
    if (rs.EOF_())
        throw db::DbError(QStringLiteral("There is no discharge notice for admission %1.").arg(adm));
    if (!rs.IsNull(QStringLiteral("ClearDate")))
        throw db::DbError(QStringLiteral("The patient of admission %1 is already cleared for discharge.").arg(adm));
    conn.Execute(QStringLiteral("UPDATE Velmora..tbKidneyDischargeNotice SET UserId = ?, ClearDate = ?, "
                                "ClearRemarks = ? WHERE IdNum = ?"),
                 { employee, now(), args[2], adm });
    return {};
}

// Hospital number: the patient with his latest out-patient registration's date
// (field "admission date"); no row when he has none.
TQ_PROC("Velmora..spkidney_GetOPD_Patient")
{
    hisdb::expectValueCount(args, 1, "spkidney_GetOPD_Patient");
    return conn.Execute(QStringLiteral("SELECT m.LastName, m.FirstName, m.MiddleName, o.AdmDate AS \"admission date\" "
                                       "FROM PATIENT_DATA..tbOutPatient o JOIN PATIENT_DATA..tbMaster m "
                                       "ON m.HospNum = o.HospNum WHERE o.HospNum = ? ORDER BY o.AdmDate DESC LIMIT 1"),
                        { hisdb::withoutTrailingBlanks(db::argAt(args, 0)).trimmed() });
}
