// The unit's procedures of the dialysis treatment record and the dialysis
// context: the stored treatment record, the dialysis file, the dialysis sheet
// and monitor readings, and the cash patient's header and cancel.
#include "ProcText.h"
#include "hisdb/EmbeddedDatabases.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ProcRegistry.h"
#include "platform/db/Recordset.h"
#include "treatment/record/TreatmentRecordFields.h"
#include <QDateTime>

namespace {

void expectKey(const QString& value, const char* proc, const char* what)
{
    if (value.trimmed().isEmpty())
        throw db::DbError(QStringLiteral("Procedure %1: the %2 is required.")
                              .arg(QString::fromLatin1(proc), QString::fromLatin1(what)));
}

QStringList treatmentColumns()
{
    QStringList c;
#define TQ_TR_COLUMN(name, kind, guard, ctl, ctlName, index, row, col) c << QStringLiteral(#name);
    TQ_TREATMENT_RECORD_FIELDS(TQ_TR_COLUMN)
#undef TQ_TR_COLUMN
    return c;
}

QVariantList bound(const QStringList& values)
{
    QVariantList v;
    v.reserve(values.size());
    for (const QString& s : values)
        v << s;
    return v;
}

bool resultRowExists(db::Connection& conn, const QString& idnum, const QString& requestNum)
{
    db::Recordset rs = conn.Execute(QStringLiteral("SELECT count(*) AS n FROM Velmora..tbVelmoraResultEntry "
                                                   "WHERE IdNum = ? AND RequestNum = ?"),
                                    { idnum, requestNum });
    return rs.Int(QStringLiteral("n")) > 0;
}

// Sets `columns` of the admission's and request's result-entry row to `values`.
void updateResultRow(db::Connection& conn, const QStringList& columns, QVariantList values, const QString& idnum,
                     const QString& requestNum)
{
    QStringList set;
    for (const QString& c : columns)
        set << c + QStringLiteral(" = ?");
    values << idnum << requestNum;
    conn.Execute(QStringLiteral("UPDATE Velmora..tbVelmoraResultEntry SET %1 "
                                "WHERE IdNum = ? AND RequestNum = ?")
                     .arg(set.join(QStringLiteral(", "))),
                 values);
}

} // namespace

// The 203 fields of a treatment record in their order (hospital number,
// admission number, request number, ...). Keeps them as the one row of the
// admission and request: a second save replaces the values of the first. The
// request's log-book row gets the status 'R' (result entered).
TQ_PROC("Velmora..spKidney_SaveVelmoraTreatMentRecord")
{
    static const QStringList columns = treatmentColumns();
    hisdb::expectValueCount(args, int(columns.size()), "spKidney_SaveVelmoraTreatMentRecord");
    expectKey(args[1], "spKidney_SaveVelmoraTreatMentRecord", "admission number");
    expectKey(args[2], "spKidney_SaveVelmoraTreatMentRecord", "request number");
    if (resultRowExists(conn, args[1], args[2]))
        updateResultRow(conn, columns, bound(args), args[1], args[2]);
    else
        conn.Execute(QStringLiteral("INSERT INTO Velmora..tbVelmoraResultEntry (%1) VALUES (%2)")
                         .arg(columns.join(QStringLiteral(", ")),
                              QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                     bound(args));
    conn.Execute(QStringLiteral("UPDATE Velmora..tbvelmoraLogbook SET RecordStatus = 'R' "
                                "WHERE IdNum = ? AND RequestNum = ?"),
                 { args[1], args[2] });
    return {};
}

// Hospital number, admission number, dialysis number, file number: the patient's
// dialysis file, one row per hospital number, written anew by every save.
TQ_PROC("Velmora..spKidney_DialysisFile")
{
    hisdb::expectValueCount(args, 4, "spKidney_DialysisFile");
    expectKey(args[0], "spKidney_DialysisFile", "hospital number");
    db::Recordset done = conn.Execute(QStringLiteral("UPDATE Velmora..tbvelmoramasterfile "
                                                     "SET IdNum = ?, DialysisNumber = ?, filenumber = ? "
                                                     "WHERE HospNum = ?"),
                                      { args[1], args[2], args[3], args[0] });
    if (done.RecordsAffected == 0)
        conn.Execute(QStringLiteral("INSERT INTO Velmora..tbvelmoramasterfile (HospNum, IdNum, DialysisNumber, filenumber) "
                                    "VALUES (?, ?, ?, ?)"),
                     { hisdb::withoutTrailingBlanks(args[0]), args[1], args[2], args[3] });
    return {};
}

// Hospital, admission and request numbers, dialysis and machine numbers, patient
// type, the eighteen sheet values from the previous dry weight to the flow rate,
// and the user: the dialysis sheet values of the request's result-entry row.
TQ_PROC("Velmora..spKidney_SaveDialysisSheet")
{
    hisdb::expectValueCount(args, 25, "spKidney_SaveDialysisSheet");
    expectKey(args[1], "spKidney_SaveDialysisSheet", "admission number");
    expectKey(args[2], "spKidney_SaveDialysisSheet", "request number");
    static const QStringList sheet = { QStringLiteral("DialysisNumber"), QStringLiteral("MachineNumber"),
                                       QStringLiteral("PatientType"),    QStringLiteral("PreviousDryWt"),
                                       QStringLiteral("PreHDWt"),        QStringLiteral("WeightGain"),
                                       QStringLiteral("PostHDWt"),       QStringLiteral("PreHDBP"),
                                       QStringLiteral("PostHDBP"),       QStringLiteral("VascularAccess"),
                                       QStringLiteral("PhysicalFindings"), QStringLiteral("OrderTargetUF"),
                                       QStringLiteral("OrderOthers"),    QStringLiteral("Dialyzer"),
                                       QStringLiteral("[New]"),          QStringLiteral("Reuse"),
                                       QStringLiteral("Heparin"),        QStringLiteral("DialysisBath"),
                                       QStringLiteral("Additives"),      QStringLiteral("Dialysate"),
                                       QStringLiteral("FlowRate"),       QStringLiteral("UserId") };
    if (!resultRowExists(conn, args[1], args[2]))
        conn.Execute(QStringLiteral("INSERT INTO Velmora..tbVelmoraResultEntry (HospNum, IdNum, RequestNum) "
                                    "VALUES (?, ?, ?)"),
                     { args[0], args[1], args[2] });
    updateResultRow(conn, sheet, bound(args.mid(3)), args[1], args[2]);   // the 22 values after the keys
    return {};
}

// Hospital, admission and request numbers, the nine readings, the row and the
// check: one more monitor reading of the request.
TQ_PROC("Velmora..spKidney_SaveDialysisMonitor")
{
    hisdb::expectValueCount(args, 14, "spKidney_SaveDialysisMonitor");
    expectKey(args[1], "spKidney_SaveDialysisMonitor", "admission number");
    conn.Execute(QStringLiteral("INSERT INTO Velmora..tbVelmoraMonitor (HospNum, IdNum, RequestNum, DialysisTime, "
                                "DialysisBP, DialysisCR, PressureArterial, PressureVenous, BloodFlowRate, DialysisNP, "
                                "DialysisTMP, AssessmentInterventions, RowNum, CheckFlag) "
                                "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                 bound(args));
    return {};
}

// Admission number and the nine readings: the admission's reading taken at that
// time gets the other eight values. A time without a reading is an error.
TQ_PROC("Velmora..spKidney_UpdateDialysisMonitor")
{
    hisdb::expectValueCount(args, 10, "spKidney_UpdateDialysisMonitor");
    expectKey(args[0], "spKidney_UpdateDialysisMonitor", "admission number");
    db::Recordset done = conn.Execute(
        QStringLiteral("UPDATE Velmora..tbVelmoraMonitor SET DialysisBP = ?, DialysisCR = ?, PressureArterial = ?, "
                       "PressureVenous = ?, BloodFlowRate = ?, DialysisNP = ?, DialysisTMP = ?, "
                       "AssessmentInterventions = ? WHERE IdNum = ? AND DialysisTime = ?"),
        { args[2], args[3], args[4], args[5], args[6], args[7], args[8], args[9], args[0], args[1] });
    if (done.RecordsAffected == 0)
        throw db::DbError(QStringLiteral("Procedure spKidney_UpdateDialysisMonitor: no reading of admission '%1' "
                                         "at '%2'.").arg(args[0], args[1]));
    return {};
}

// Hospital number and request number: the header of the cash patient of that
// request's cash communication (LastName, FirstName, MiddleName, Sex,
// CivilStatus, Age, HospNum, IdNum, Room, Doctor, TransDate); no row when the
// request has no communication.
TQ_PROC("Velmora..spKidney_LoadCashPatient")
{
    hisdb::expectValueCount(args, 2, "spKidney_LoadCashPatient");
    db::Recordset rs = conn.Execute(
        // A cash patient of the clinical areas has no patient master: his own
        // record there gives the header.
        QStringLiteral("SELECT coalesce(m.LastName, k.LastName) AS LastName, coalesce(m.FirstName, k.FirstName) AS FirstName, "
                       "coalesce(m.MiddleName, k.MiddleName) AS MiddleName, coalesce(m.Sex, k.Sex) AS Sex, "
                       "cs.Description AS CivilStatusName, coalesce(m.CivilStatus, k.CivilStatusid) AS CivilStatus, "
                       "coalesce(m.BirthDate, k.BirthDate) AS BirthDate, k.Age AS CashAge, c.HospNum, c.IdNum, c.RoomID AS Room, "
                       "trim(ifnull(d.LastName, '') || ', ' || ifnull(d.FirstName, ''), ', ') AS Doctor, "
                       "c.TransDate "
                       "FROM billing..tbCashCommunication c "
                       "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = c.HospNum "
                       "LEFT JOIN CLINICAL_AREA..tbPTCashPatient k ON k.HospNum = c.HospNum "
                       "LEFT JOIN BUILD_FILE..tbCoCivilStatus cs ON cs.CivilStatusID = coalesce(m.CivilStatus, k.CivilStatusid) "
                       "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = c.DoctorID "
                       "WHERE c.HospNum = ? AND c.RequestNum = ? "
                       "AND (m.HospNum IS NOT NULL OR k.HospNum IS NOT NULL) "
                       "ORDER BY c.TransDate DESC"),
        { hisdb::withoutTrailingBlanks(args[0]), hisdb::withoutTrailingBlanks(args[1]) });
    QVector<QVector<QVariant>> rows;
    for (; !rs.EOF_(); rs.MoveNext()) {
        const QDate born = QDate::fromString(rs.Text(QStringLiteral("BirthDate")).left(10), Qt::ISODate);
        const QDateTime when = db::parseDateTimeText(rs.Text(QStringLiteral("TransDate")));
        QString age;
        if (born.isValid() && when.isValid()) {
            int years = when.date().year() - born.year();
            if (when.date() < born.addYears(years))
                --years;
            age = QString::number(years);
        } else {
            age = rs.Text(QStringLiteral("CashAge"));   // a cash patient registered with his age only
        }
        const QString status = rs.Text(QStringLiteral("CivilStatusName")).isEmpty()
                                   ? rs.Text(QStringLiteral("CivilStatus"))
                                   : rs.Text(QStringLiteral("CivilStatusName"));
        rows.append({ rs.Value(QStringLiteral("LastName")), rs.Value(QStringLiteral("FirstName")),
                      rs.Value(QStringLiteral("MiddleName")), rs.Value(QStringLiteral("Sex")), status, age,
                      rs.Value(QStringLiteral("HospNum")), rs.Value(QStringLiteral("IdNum")),
                      rs.Value(QStringLiteral("Room")), rs.Value(QStringLiteral("Doctor")),
                      rs.Value(QStringLiteral("TransDate")) });
    }
    return db::Recordset({ QStringLiteral("LastName"), QStringLiteral("FirstName"), QStringLiteral("MiddleName"),
                           QStringLiteral("Sex"), QStringLiteral("CivilStatus"), QStringLiteral("Age"),
                           QStringLiteral("HospNum"), QStringLiteral("IdNum"), QStringLiteral("Room"),
                           QStringLiteral("Doctor"), QStringLiteral("TransDate") },
                         rows);
}

// Reference and cancel letter ("B" or "I"): cancels the open cash communication
// of that reference. An unknown, already cancelled or wrongly lettered request
// is refused.
TQ_PROC("Velmora..spKidney_SaveCashCancel")
{
    hisdb::expectValueCount(args, 2, "spKidney_SaveCashCancel");
    const QString letter = args[1].trimmed();
    if (letter != QLatin1String("B") && letter != QLatin1String("I"))
        throw db::DbError(QStringLiteral("Procedure spKidney_SaveCashCancel: unknown cancel type '%1'.").arg(hisdb::quotedValue(args[1])));
    db::Recordset done = conn.Execute(
        QStringLiteral("UPDATE billing..tbCashCommunication SET Status = 'C', CancelType = ?, CancelDate = ? "
                       "WHERE RefNum = ? AND ifnull(Status, ' ') <> 'C'"),
        { letter, hisdb::serverNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
          hisdb::withoutTrailingBlanks(args[0]) });
    if (done.RecordsAffected == 0)
        throw db::DbError(QStringLiteral("Procedure spKidney_SaveCashCancel: no open cash communication '%1'.")
                              .arg(args[0]));
    return {};
}
