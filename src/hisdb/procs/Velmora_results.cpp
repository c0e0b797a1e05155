// The unit's procedures of the radiology result lists: every released result of
// one section for a hospital number, of all the patient's admissions, oldest
// first, with the reading doctor's name.
#include "ResultRows.h"
#include "platform/db/Connection.h"
#include "platform/db/ProcRegistry.h"

namespace {

db::Recordset radiologyResults(db::Connection& conn, const QStringList& args, const char* section,
                               const char* procName, bool middleName)
{
    const QString hospNum = hisdb::requiredKey(args, 0, procName, "hospital number");
    const QString middle = middleName ? QStringLiteral(", d.MiddleName AS [Dr. MiddleName]") : QString();
    db::Recordset rs = conn.Execute(
        QStringLiteral("SELECT r.TransNo AS [TRANS. NO], r.ExamName AS [EXAM. NAME], r.TransDate AS [TRANS. DATE], "
                       "r.ResultDate AS [RESULT DATE], d.LastName AS [DR. LASTNAME], d.FirstName AS [DR. FIRSTNAME]%1, "
                       "r.Interpretation AS [INTERPRETATION], r.IdNum AS [IdNum] "
                       "FROM RADIOLOGY..tbRadioResult r LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = r.DoctorID "
                       "WHERE r.HospNum = ? AND r.Section = ? ORDER BY r.TransDate, r.TransNo")
            .arg(middle),
        { hospNum, QString::fromLatin1(section) });
    return hisdb::withDateTexts(rs, { QStringLiteral("TRANS. DATE"), QStringLiteral("RESULT DATE") });
}

} // namespace

// Hospital number: the X-ray results (no middle name of the radiologist).
TQ_PROC("Velmora..spkidney_getxray")
{
    return radiologyResults(conn, args, "XR", "spkidney_getxray", false);
}

// Hospital number: the ultrasound results.
TQ_PROC("Velmora..spkidney_getultra")
{
    return radiologyResults(conn, args, "US", "spkidney_getultra", true);
}

// Hospital number: the CT-scan results.
TQ_PROC("Velmora..spKidney_GetCT")
{
    return radiologyResults(conn, args, "CT", "spKidney_GetCT", true);
}
