// Nursing-station procedures of the request road: the pending check, the exam
// price, the room check before a save and the cancellation of a pending request.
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
                                         "(%1 '%2').").arg(QString::fromLatin1(what), text));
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
// time, a blank, cancel date and time, employee, and optionally the log-book key
// of the line. Marks the pending line cancelled. With the key, exactly that line
// is meant; without it, the pending line of that item, department and request
// time. Answers the number of lines cancelled (Cancelled).
TQ_PROC("STATION..Nurse_UpdateNurseLogBook")
{
    if (args.size() < 8)
        throw db::DbError(QStringLiteral("Procedure Nurse_UpdateNurseLogBook expects 8 parameters, %1 given.")
                              .arg(args.size()));
    const QString cancelTime = isoDateTime(args[6], "cancel time");
    const QString employee = args[7].trimmed();
    const QString key = db::argAt(args, 8).trimmed();
    db::Recordset done;
    if (!key.isEmpty()) {
        bool numeric = false;
        const qlonglong logId = key.toLongLong(&numeric);
        if (!numeric)
            throw db::DbError(QStringLiteral("Conversion failed when converting the value '%1' to data type int.").arg(key));
        done = conn.Execute(QStringLiteral("UPDATE STATION..tbNurseLogBook SET RecordStatus = 'C', CancelDate = ?, "
                                           "CancelBy = ? WHERE LogID = ? AND IdNum = ? AND RecordStatus = ' '"),
                            { cancelTime, employee, logId, rtrim(args[1]) });
    } else {
        done = conn.Execute(QStringLiteral("UPDATE STATION..tbNurseLogBook SET RecordStatus = 'C', CancelDate = ?, "
                                           "CancelBy = ? WHERE IdNum = ? AND ItemID = ? AND RevenueID = ? "
                                           "AND RequestDate = ? AND RecordStatus = ' '"),
                            { cancelTime, employee, rtrim(args[1]), rtrim(args[2]), rtrim(args[3]),
                              isoDateTime(args[4], "request time") });
    }
    return db::Recordset({ QStringLiteral("Cancelled") }, { { QVariant(done.RecordsAffected) } });
}
