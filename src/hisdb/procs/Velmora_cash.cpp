// The unit's procedures of the cash-patient road: the cash communications
// waiting to be charged, the exams paid under one of them, and the cash charge.
#include "WalkInText.h"
#include "hisdb/EmbeddedDatabases.h"
#include "platform/db/Connection.h"
#include "platform/db/ProcRegistry.h"
#include "platform/db/Recordset.h"
#include <QDateTime>

namespace {

// One line per paid item not yet charged, of communications not cancelled:
// reference, patient name, procedure code, procedure name, amount.
const QString kWaitingItems = QStringLiteral(
    "SELECT c.RefNum, ifnull(c.PatientName, '') AS PatientName, i.ItemID, ifnull(i.Description, '') AS Description, "
    "i.Amount FROM billing..tbCashCommunication c JOIN billing..tbCashCommunicationItem i ON i.RefNum = c.RefNum "
    "WHERE ifnull(c.Status, ' ') <> 'C' AND i.ChargedRequest IS NULL %1 "
    "ORDER BY c.RefNum, i.ItemRow");

} // namespace

TQ_PROC("Velmora..spKidney_HemoCashList")
{
    hisdb::expectValueCount(args, 0, "spKidney_HemoCashList");
    return conn.Execute(kWaitingItems.arg(QString()));
}

// Patient name: the waiting lines of the communications whose patient name
// begins with it.
TQ_PROC("Velmora..spKidney_HemoSearchCashList")
{
    hisdb::expectValueCount(args, 1, "spKidney_HemoSearchCashList");
    return conn.Execute(kWaitingItems.arg(QStringLiteral("AND c.PatientName LIKE ? ESCAPE '\\'")),
                        { hisdb::likePrefix(args[0].trimmed()) });
}

// Reference: the exams paid under it and not yet charged, as code, examination,
// quantity, price and amount.
TQ_PROC("Velmora..spKidney_GetHemodCashExams")
{
    hisdb::expectValueCount(args, 1, "spKidney_GetHemodCashExams");
    return conn.Execute(QStringLiteral("SELECT i.ItemID, ifnull(i.Description, '') AS Description, i.Quantity, "
                                       "i.Price, i.Amount FROM billing..tbCashCommunicationItem i "
                                       "JOIN billing..tbCashCommunication c ON c.RefNum = i.RefNum "
                                       "WHERE i.RefNum = ? AND ifnull(c.Status, ' ') <> 'C' AND i.ChargedRequest IS NULL "
                                       "ORDER BY i.ItemRow"),
                        { db::withoutTrailingBlanks(args[0]) });
}

// Hospital number, admission number, exam code, amount, quantity, employee,
// charge type, room, doctor, official-receipt number, unit code and request
// number: charges one exam paid under the receipt. The exam must be waiting
// under that receipt; it is then marked charged under the request, the receipt
// takes the patient, request, doctor and room of its first charging, and the
// request gets its line in the unit's dialysis log book.
TQ_PROC("Velmora..spKidney_SaveHemoCashPatient")
{
    const char* proc = "spKidney_SaveHemoCashPatient";
    hisdb::expectValueCount(args, 12, proc);
    hisdb::requiredValue(args[1], proc, "admission number");
    hisdb::requiredValue(args[2], proc, "exam code");
    hisdb::requiredValue(args[9], proc, "official-receipt number");
    hisdb::requiredValue(args[11], proc, "request number");
    const QString ref = db::withoutTrailingBlanks(args[9]);
    const QString code = args[2].trimmed();
    db::Recordset item = conn.Execute(
        QStringLiteral("SELECT i.ItemRow, ifnull(i.Description, '') AS Description FROM billing..tbCashCommunicationItem i "
                       "JOIN billing..tbCashCommunication c ON c.RefNum = i.RefNum "
                       "WHERE i.RefNum = ? AND i.ItemID = ? AND ifnull(c.Status, ' ') <> 'C' AND i.ChargedRequest IS NULL "
                       "ORDER BY i.ItemRow LIMIT 1"),
        { ref, code });
    if (item.EOF_())
        throw db::DbError(QStringLiteral("Procedure %1: exam '%2' is not waiting to be charged under '%3'.")
                              .arg(QLatin1String(proc), hisdb::quotedValue(code), hisdb::quotedValue(ref)));
    const QVariant amount = hisdb::numericOrNull(args[3], "amount");
    const QVariant quantity = hisdb::numericOrNull(args[4], "quantity");
    const QString now = hisdb::serverNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QString hosp = args[0].trimmed();
    const QString id = args[1].trimmed();
    const QString request = args[11].trimmed();
    conn.Execute(QStringLiteral("INSERT INTO Velmora..tbKidneyCashCharges (HospNum, IdNum, ItemID, Amount, Quantity, "
                                "UserID, ChargeType, RoomID, DoctorID, ORNumber, StationID, RequestNum, TransDate) "
                                "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                 { hosp, id, code, amount.isNull() ? QVariant(0) : amount, quantity.isNull() ? QVariant(0) : quantity,
                   args[5].trimmed(), args[6].trimmed(), args[7].trimmed(), args[8].trimmed(), ref, args[10].trimmed(),
                   request, now });
    conn.Execute(QStringLiteral("UPDATE billing..tbCashCommunicationItem SET ChargedRequest = ? WHERE ItemRow = ?"),
                 { request, item.Value(QStringLiteral("ItemRow")) });
    conn.Execute(QStringLiteral("UPDATE billing..tbCashCommunication SET HospNum = ?, IdNum = ?, RequestNum = ?, "
                                "DoctorID = ?, RoomID = ?, TransDate = ? WHERE RefNum = ? AND RequestNum IS NULL"),
                 { hosp, id, request, args[8].trimmed(), args[7].trimmed(), now, ref });
    db::Recordset logged = conn.Execute(QStringLiteral("SELECT count(*) AS n FROM Velmora..tbvelmoraLogbook "
                                                       "WHERE IdNum = ? AND RequestNum = ?"),
                                        { id, request });
    if (logged.Int(QStringLiteral("n")) == 0)
        conn.Execute(QStringLiteral("INSERT INTO Velmora..tbvelmoraLogbook (HospNum, IdNum, RefNum, RequestNum, "
                                    "RecordStatus, PatientType, ExamName, TransDate, UserID) "
                                    "VALUES (?, ?, ?, ?, ' ', 'C', ?, ?, ?)"),
                     { hosp, id, ref, request, item.Text(QStringLiteral("Description")), now, args[5].trimmed() });
    return {};
}
