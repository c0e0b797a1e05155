// Nursing-station procedures of the results tabs: the heart-station,
// rehabilitation, nuclear and pulmonary results of one admission, and the
// heart-station result procedures run before each heart-station report.
#include "ResultRows.h"
#include "platform/db/Connection.h"
#include "platform/db/ProcRegistry.h"

namespace {

db::Recordset departmentResults(db::Connection& conn, const QStringList& args, const char* dept, const char* procName)
{
    const QString idnum = hisdb::requiredKey(args, 0, procName, "admission number");
    db::Recordset rs = conn.Execute(
        QStringLiteral("SELECT r.TransNo AS [TRANS. NO.], r.ExamName AS [EXAM. NAME], r.TransDate AS [TRANS. DATE], "
                       "r.ResultDate AS [RESULT DATE], d.LastName AS [DR. LASTNAME], d.FirstName AS [DR. FIRSTNAME], "
                       "d.MiddleName AS [Dr. MiddleName], r.Interpretation AS [INTERPRETATION] "
                       "FROM STATION..tbNurseDeptResult r LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = r.DoctorID "
                       "WHERE r.IdNum = ? AND r.RevenueID = ? ORDER BY r.TransDate, r.TransNo"),
        { idnum, QString::fromLatin1(dept) });
    return hisdb::withDateTexts(rs, { QStringLiteral("TRANS. DATE"), QStringLiteral("RESULT DATE") });
}

// The heart-station result of a request number, as its report reads it.
db::Recordset heartResult(db::Connection& conn, const QString& requestNum, const char* form)
{
    return conn.Execute(QStringLiteral("SELECT RequestNum, ExamName, ResultDate, Form, Findings, Impression "
                                       "FROM STATION..tbNurseHeartResult WHERE RequestNum = ? AND Form = ?"),
                        { requestNum, QString::fromLatin1(form) });
}

} // namespace

// Admission number: the heart-station results, oldest first, with the codes of
// the attending doctor and the cardiologist.
TQ_PROC("STATION..Nurse_GetHrt")
{
    const QString idnum = hisdb::requiredKey(args, 0, "Nurse_GetHrt", "admission number");
    db::Recordset rs = conn.Execute(
        QStringLiteral("SELECT RequestNum AS [REQUEST NO.], ExamName AS [EXAMINATION NAME], TransDate AS [TRANS. DATE], "
                       "ResultDate AS [RESULT DATE], Form AS [Form], AttnDoctor AS [ATTN. DOCTOR], "
                       "Cardiologist AS [CARDIOLOGIST] "
                       "FROM STATION..tbNurseHeartResult WHERE IdNum = ? ORDER BY TransDate, RequestNum"),
        { idnum });
    return hisdb::withDateTexts(rs, { QStringLiteral("TRANS. DATE"), QStringLiteral("RESULT DATE") });
}

// Admission number: the rehabilitation results, oldest first.
TQ_PROC("STATION..Nurse_GetPT")
{
    const QString idnum = hisdb::requiredKey(args, 0, "Nurse_GetPT", "admission number");
    db::Recordset rs = conn.Execute(
        QStringLiteral("SELECT RefNo AS [REF. NO], ReqNo AS [REQ. NO], ExamName AS [EXAM. NAME], "
                       "ResultDate AS [RESULT DATE], Result AS [result], InitialEvaluation AS [INITIALEVALUATION], "
                       "Endorsement AS [Endorsement] "
                       "FROM STATION..tbNursePTResult WHERE IdNum = ? ORDER BY ResultDate, RefNo"),
        { idnum });
    return hisdb::withDateTexts(rs, { QStringLiteral("RESULT DATE") });
}

// Admission number: the nuclear-medicine results.
TQ_PROC("STATION..Nurse_GetNuclear")
{
    return departmentResults(conn, args, "NU", "Nurse_GetNuclear");
}

// Admission number: the pulmonary results.
TQ_PROC("STATION..Nurse_GetPulmo")
{
    return departmentResults(conn, args, "PA", "Nurse_GetPulmo");
}

// Request number, cardiologist code, patient name, age, sex, civil status, room
// and address: the 2D echo result of the request (the patient's values are those
// the report heads the result with).
TQ_PROC("STATION..sp_Nurse_Get_2dechoResults")
{
    if (args.size() < 8)
        throw db::DbError(QStringLiteral("Procedure sp_Nurse_Get_2dechoResults expects 8 parameters, %1 given.")
                              .arg(args.size()));
    return heartResult(conn, hisdb::requiredKey(args, 0, "sp_Nurse_Get_2dechoResults", "request number"), "A");
}

// Request number: the venous duplex (lower) result.
TQ_PROC("STATION..sp_Nurse_GetVenousDuplexResult")
{
    return heartResult(conn, hisdb::requiredKey(args, 0, "sp_Nurse_GetVenousDuplexResult", "request number"), "B");
}

// Request number: the cerebro result.
TQ_PROC("STATION..sp_Nurse_GetCerebroResult")
{
    return heartResult(conn, hisdb::requiredKey(args, 0, "sp_Nurse_GetCerebroResult", "request number"), "C");
}

// Request number: the ECG result.
TQ_PROC("STATION..sp_Nurse_GetECGResult")
{
    return heartResult(conn, hisdb::requiredKey(args, 0, "sp_Nurse_GetECGResult", "request number"), "D");
}
