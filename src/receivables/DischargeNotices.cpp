/*
 * Reads and clears the discharge notices through stored procedures. List fetches every notice into
 * ListRow values through RowAt. ListPages returns a row stream instead, for callers that read it
 * page by page and use LineTexts to make the line texts. Load reads the notice of one admission
 * and gives nothing when no row comes back. Clear runs the clearing procedure in a transaction
 * that reports a failure through `error`. Cells are looked up by field name for each row read.
 */
#include "DischargeNotices.h"
#include "common/Formats.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

namespace DischargeNotices {

QVector<ListRow> List(db::Connection& conn)
{
    const db::Recordset rs = conn.Execute(db::SpCall(QStringLiteral("Velmora..spkidney_LoadDischargeNotice"), {}));
    // All rows are fetched first, so FetchedCount is final before the vector is reserved.
    rs.fetchAll();
    QVector<ListRow> rows;
    rows.reserve(rs.FetchedCount());
    for (int i = 0; i < rs.FetchedCount(); ++i)
        rows << RowAt(rs, i);
    return rows;
}

std::unique_ptr<db::RowStream> ListPages(db::Connection& conn)
{
    return conn.ExecuteStream(db::SpCall(QStringLiteral("Velmora..spkidney_LoadDischargeNotice"), {}));
}

namespace {

// The field's index is looked up again for every cell read.
QVariant cellAt(const db::Recordset& rows, int i, const char* field)
{
    return rows.at(i, rows.indexOf(QLatin1String(field)));
}

QString textAt(const db::Recordset& rows, int i, const char* field)
{
    const QVariant v = cellAt(rows, i, field);
    // A null cell reads as an empty QString.
    return v.isNull() ? QString() : v.toString();
}

// One format text, shared by the list lines and by GeneralDate.
const QString kGeneralDate = QStringLiteral("m/d/yyyy h:mm:ss AM/PM");

} // namespace

ListRow RowAt(const db::Recordset& rows, int i)
{
    return ListRow{ textAt(rows, i, "PatientName"), textAt(rows, i, "RoomID"), textAt(rows, i, "IdNum"),
                    textAt(rows, i, "DischargeNurse"), db::StoredDateTime::fromStored(cellAt(rows, i, "noticedate")),
                    ClearedAt(rows, i) };
}

QStringList LineTexts(const db::Recordset& rows, int i)
{
    // (the notice time goes from the stored value to its text directly: a
    // date-time made on the way would look up the time zone for every line)
    return { textAt(rows, i, "PatientName"), textAt(rows, i, "RoomID"), textAt(rows, i, "IdNum"),
             textAt(rows, i, "DischargeNurse"), Formats::Shown(cellAt(rows, i, "noticedate"), kGeneralDate, kGeneralDate) };
}

// A notice counts as cleared when its ClearDate text is not blank after trimming, so a null date
// means not cleared.
bool ClearedAt(const db::Recordset& rows, int i) { return !textAt(rows, i, "ClearDate").trimmed().isEmpty(); }

std::optional<Notice> Load(db::Connection& conn, const QString& admissionNumber)
{
    db::Recordset rs = conn.Execute(
        db::SpCall(QStringLiteral("Velmora..spkidney_LoadDischargeNoticePatient"), { admissionNumber }));
    // No row for this admission means no notice.
    if (rs.EOF_())
        return std::nullopt;
    Notice n;
    n.LastName = rs.Text(QStringLiteral("LastName"));
    n.FirstName = rs.Text(QStringLiteral("FirstName"));
    n.MiddleName = rs.Text(QStringLiteral("MiddleName"));
    n.HospNum = rs.Text(QStringLiteral("HospNum"));
    n.IdNum = rs.Text(QStringLiteral("IdNum"));
    n.Doctor = rs.Text(QStringLiteral("Doctor"));
    n.RoomID = rs.Text(QStringLiteral("RoomID"));
    n.DischargeNurse = rs.Text(QStringLiteral("DischargeNurse"));
    n.Remarks = rs.Text(QStringLiteral("remarks"));
    n.UserId = rs.Text(QStringLiteral("UserId"));
    n.ClearRemarks = rs.Text(QStringLiteral("ClearRemarks"));
    // The dates are kept as stored values; turning them into text is left to the caller, for
    // example through GeneralDate.
    n.AdmDate = rs.StoredDate(QStringLiteral("AdmDate"));
    n.NoticeDate = rs.StoredDate(QStringLiteral("noticedate"));
    n.OrderedDate = rs.StoredDate(QStringLiteral("OrderedDate"));
    n.ClearDate = rs.StoredDate(QStringLiteral("ClearDate"));
    return n;
}

QString GeneralDate(const db::StoredDateTime& when)
{
    return Formats::Format(when, kGeneralDate);
}

bool Clear(db::Connection& conn, const QString& admissionNumber, const QString& employeeCode, const QString& remarks,
           QString* error)
{
    // The procedure takes the admission number, the employee code and the remarks, in that order.
    return db::runInTransaction(conn, [&] {
        conn.Execute(db::SpCall(QStringLiteral("Velmora..spKidney_ClearPatientForDischarge"),
                                { admissionNumber, employeeCode, remarks }));
    }, error);
}

} // namespace DischargeNotices
