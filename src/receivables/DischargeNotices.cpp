#include "DischargeNotices.h"
#include "common/Formats.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

namespace DischargeNotices {

QVector<ListRow> List(db::Connection& conn)
{
    const db::Recordset rs = conn.Execute(db::SpCall(QStringLiteral("Velmora..spkidney_LoadDischargeNotice"), {}));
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

ListRow RowAt(const db::Recordset& rows, int i)
{
    const auto cell = [&](const char* field) { return rows.at(i, rows.indexOf(QLatin1String(field))); };
    const auto text = [&](const char* field) {
        const QVariant v = cell(field);
        return v.isNull() ? QString() : v.toString();
    };
    return ListRow{ text("PatientName"), text("RoomID"), text("IdNum"), text("DischargeNurse"),
                    db::StoredDateTime::fromStored(cell("noticedate")), !text("ClearDate").trimmed().isEmpty() };
}

std::optional<Notice> Load(db::Connection& conn, const QString& admissionNumber)
{
    db::Recordset rs = conn.Execute(
        db::SpCall(QStringLiteral("Velmora..spkidney_LoadDischargeNoticePatient"), { admissionNumber }));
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
    n.AdmDate = rs.StoredDate(QStringLiteral("AdmDate"));
    n.NoticeDate = rs.StoredDate(QStringLiteral("noticedate"));
    n.OrderedDate = rs.StoredDate(QStringLiteral("OrderedDate"));
    n.ClearDate = rs.StoredDate(QStringLiteral("ClearDate"));
    return n;
}

QString GeneralDate(const db::StoredDateTime& when)
{
    return Formats::Format(when, QStringLiteral("m/d/yyyy h:mm:ss AM/PM"));
}

bool Clear(db::Connection& conn, const QString& admissionNumber, const QString& employeeCode, const QString& remarks,
           QString* error)
{
    return db::runInTransaction(conn, [&] {
        conn.Execute(db::SpCall(QStringLiteral("Velmora..spKidney_ClearPatientForDischarge"),
                                { admissionNumber, employeeCode, remarks }));
    }, error);
}

} // namespace DischargeNotices
