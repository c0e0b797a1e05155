// Nursing-station procedures of the request road: the pending check, the exam
// price, the room check before a save and the cancellation of a pending request.
#include "ProcText.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ProcRegistry.h"
#include "platform/db/Recordset.h"

namespace {

// The server compares text without regard to trailing blanks.
QString rtrim(const QString& s)
{
    int n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

QString isoDateTime(const QString& text, const char* what)
{
    const QDateTime dt = db::parseDateTimeText(text);
    if (!dt.isValid())
        throw db::DbError(QStringLiteral("Conversion failed when converting date and/or time from character string "
                                         "(%1 '%2').").arg(QString::fromLatin1(what), hisdb::quotedValue(text)));
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

// Admission number, exam code, serving department: the latest pending request of
// that exam, with its request date (Requestdate); no row when none is pending.
TQ_PROC("STATION..Nurse_CheckExamStatus")
{
    return conn.Execute(QStringLiteral("SELECT RequestDate AS Requestdate, ItemID, RevenueID, Description "
                                       "FROM STATION..tbNurseLogBook "
                                       "WHERE IdNum = ? AND ItemID = ? AND RevenueID = ? AND RecordStatus = ' ' "
                                       "ORDER BY RequestDate DESC, LogID DESC"),
                        { rtrim(db::argAt(args, 0)), rtrim(db::argAt(args, 1)), rtrim(db::argAt(args, 2)) });
}

// Department, price class, exam code: the exam's price for that class (Amount);
// no row when the exam has no price for it.
TQ_PROC("STATION..Nurse_GetExamAmount")
{
    return conn.Execute(QStringLiteral("SELECT Amount FROM STATION..tbNurseExamRate "
                                       "WHERE RevenueID = ? AND RateClass = ? AND Code = ?"),
                        { rtrim(db::argAt(args, 0)), rtrim(db::argAt(args, 1)), rtrim(db::argAt(args, 2)) });
}

// Admission number, hospital number, room shown: a row with the admission's
// current room and its station when the patient is no longer in the room shown.
// An out-patient has no room, so he never gets a row.
TQ_PROC("STATION..Nurse_CheckPatientRoom")
{
    db::Recordset rs = conn.Execute(QStringLiteral("SELECT ifnull(p.RoomID, '') AS RoomID, ifnull(r.StationID, '') AS StationID "
                                                   "FROM PATIENT_DATA..tbPatient p "
                                                   "LEFT JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = p.RoomID "
                                                   "WHERE p.IdNum = ? AND p.HospNum = ?"),
                                    { rtrim(db::argAt(args, 0)), rtrim(db::argAt(args, 1)) });
    if (rs.EOF_())
        return rs;
    if (rs.Text("RoomID").trimmed().compare(db::argAt(args, 2).trimmed(), Qt::CaseInsensitive) == 0)
        return db::Recordset(rs.FieldNames(), {});
    return rs;
}

// Hospital number, admission number, item code, department, request date and
// time, a blank, cancel date and time, employee. Marks cancelled the pending
// lines of that patient, item, department and request time, and answers how
// many it marked (Cancelled). Every one of the five key values is required: a
// blank one would widen the match to lines the nurse never chose.
TQ_PROC("STATION..Nurse_UpdateNurseLogBook")
{
    if (args.size() > 8)
        throw db::DbError(QStringLiteral("Procedure or function Nurse_UpdateNurseLogBook has too many arguments specified."));
    if (args.size() < 8)
        throw db::DbError(QStringLiteral("Procedure or function 'Nurse_UpdateNurseLogBook' expects parameter #%1, "
                                         "which was not supplied.").arg(args.size() + 1));
    static const char* const keys[] = { "hospital number", "admission number", "item code", "department",
                                        "request time" };
    for (int i = 0; i < 5; ++i)
        if (db::argAt(args, i).trimmed().isEmpty())
            throw db::DbError(QStringLiteral("Nurse_UpdateNurseLogBook: the %1 of the request to cancel is empty; "
                                             "nothing was cancelled.").arg(QString::fromLatin1(keys[i])));
    const QString requestTime = isoDateTime(args[4], "request time");
    const QString cancelTime = isoDateTime(args[6], "cancel time");
    const QString employee = args[7].trimmed();
    db::Recordset done = conn.Execute(
        QStringLiteral("UPDATE STATION..tbNurseLogBook SET RecordStatus = 'C', CancelDate = ?, CancelBy = ? "
                       "WHERE HospNum = ? AND IdNum = ? AND ItemID = ? AND RevenueID = ? AND RequestDate = ? "
                       "AND RecordStatus = ' '"),
        { cancelTime, employee, rtrim(args[0]), rtrim(args[1]), rtrim(args[2]), rtrim(args[3]), requestTime });
    return db::Recordset({ QStringLiteral("Cancelled") }, { { QVariant(done.RecordsAffected) } });
}
