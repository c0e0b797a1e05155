/*
 * Reads a patient's nursing requests or vital signs into a new recordset for display. GetRequests
 * finds the open session for the connection string, then either hands off to vitalSigns or turns
 * the kind into a log-book status and queries the nurse log book, joining the employee's name.
 * Each row is rebuilt under its own upper-case headers, with times and quantities already
 * formatted. A missing session or an unknown kind throws DbError instead of returning rows.
 */
#include "RequestInquiry.h"
#include "ComponentQuery.h"
#include "SessionConnection.h"
#include "platform/format/Formats.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

TQ_COMPONENT(components::RequestInquiry, "Lumetra.clsRequest");

namespace components {

// Only trailing blanks are cut from the admission number before it is bound, so "IPD123  " matches
// as "IPD123"; leading blanks stay.
static db::Recordset vitalSigns(db::Connection& conn, QString idnum)
{
    while (idnum.endsWith(QLatin1Char(' ')))
        idnum.chop(1);
    db::Recordset rows = components::query(conn,
        QStringLiteral("SELECT v.VitalDate, v.BloodPressure, v.Temperature, v.RespiratoryRate, v.PulseRate, "
                       "ISNULL(e.FirstName + ' ' + e.LastName, v.EncodedBy) AS Encoder "
                       "FROM STATION..tbNurseVitalSigns v "
                       "LEFT JOIN PASSWORD..tbPasswordMaster e ON e.EMPLOYEEID = v.EncodedBy "
                       "WHERE v.IdNum = ? ORDER BY v.VitalDate, v.VitalID"),
        { idnum });
    QVector<QVector<QVariant>> out;
    for (; !rows.EOF_(); rows.MoveNext()) {
        const QVariant t = rows.Value(QStringLiteral("VitalDate"));
        // A NULL VitalDate stays NULL instead of being formatted; the other values pass through as
        // read.
        out.append({ t.isNull() ? QVariant() : QVariant(Formats::RequestTime(t)),
                     rows.Value(QStringLiteral("BloodPressure")), rows.Value(QStringLiteral("Temperature")),
                     rows.Value(QStringLiteral("RespiratoryRate")), rows.Value(QStringLiteral("PulseRate")),
                     rows.Value(QStringLiteral("Encoder")) });
    }
    // The header order must match the order of the values appended above: date, pressure,
    // temperature, respiratory rate, pulse rate, encoder.
    return db::Recordset({ QStringLiteral("DATE / TIME"), QStringLiteral("BLOOD PRESSURE"), QStringLiteral("Temperature"),
                           QStringLiteral("RESPIRATORY RATE"), QStringLiteral("PULSE RATE"), QStringLiteral("ENCODER") },
                         out);
}

db::Recordset RequestInquiry::GetRequests(const QString& connectionString, const QString& admissionNumber,
                                          const QString& kind)
{
    // No open session is an error, not an empty list.
    SessionConnection* session = SessionConnection::findOpen(connectionString);
    if (!session)
        throw db::DbError(QStringLiteral("The request inquiry has no open connection for this connection string."));

    // Vital signs skip the status mapping below.
    if (kind == QLatin1String(VitalSigns))
        return vitalSigns(**session, admissionNumber);

    // Log-book status of each kind.
    QString status;
    // Pending is the single blank status " ", not an empty text; the status is bound to
    // RecordStatus.
    if (kind == QLatin1String(Processed))
        status = QStringLiteral("P");
    else if (kind == QLatin1String(Pending))
        status = QStringLiteral(" ");
    else if (kind == QLatin1String(WithResults))
        status = QStringLiteral("R");
    else
        throw db::DbError(QStringLiteral("Unknown request kind '%1'.").arg(kind));

    // Trimmed as in vitalSigns.
    QString idnum = admissionNumber;
    while (idnum.endsWith(QLatin1Char(' ')))
        idnum.chop(1);
    db::Recordset rows = components::query(**session,
        QStringLiteral("SELECT l.LogID, l.Description, l.Quantity, l.RevenueID, l.RequestDate, l.ItemID, "
                       "ISNULL(e.FirstName + ' ' + e.LastName, l.UserID) AS RequestedBy, "
                       "l.ProcessDate, l.ProcessBy, l.ResultDate, l.ResultBy "
                       "FROM STATION..tbNurseLogBook l "
                       "LEFT JOIN PASSWORD..tbPasswordMaster e ON e.EMPLOYEEID = l.UserID "
                       "WHERE l.IdNum = ? AND l.RecordStatus = ? ORDER BY l.RequestDate, l.LogID"),
        { idnum, status });

    // Headers in the output column order: "DEPT" holds RevenueID, "Code" holds ItemID, and LogID
    // comes last.
    const QStringList fields = { QStringLiteral("ITEM DESCRIPTION"), QStringLiteral("QTY"), QStringLiteral("DEPT"),
                                 QStringLiteral("REQUEST DATE/TIME"), QStringLiteral("Code"),
                                 QStringLiteral("REQUESTED BY"), QStringLiteral("PROCESS DATE/TIME"),
                                 QStringLiteral("PROCESSED BY"), QStringLiteral("RESULT DATE/TIME"),
                                 QStringLiteral("RESULT BY"), QStringLiteral("LogID") };
    // Every row reads the same fields: found once, read by position.
    auto at = [&rows](const char* field) { return rows.indexOf(QString::fromLatin1(field)); };
    const int description = at("Description"), quantity = at("Quantity"), revenue = at("RevenueID"),
              requested = at("RequestDate"), item = at("ItemID"), requestedBy = at("RequestedBy"),
              processed = at("ProcessDate"), processBy = at("ProcessBy"), result = at("ResultDate"),
              resultBy = at("ResultBy"), logId = at("LogID");
    // A time that formats to "" becomes NULL, so the cell is empty rather than holding an empty
    // text.
    auto when = [&rows](int field) -> QVariant {
        const QString t = Formats::RequestTime(rows.Value(field));
        return t.isEmpty() ? QVariant() : QVariant(t);
    };
    QVector<QVector<QVariant>> out;
    // One output row per record read.
    out.reserve(rows.RecordCount());
    for (; !rows.EOF_(); rows.MoveNext()) {
        // A NULL quantity stays NULL rather than being formatted as a number.
        const QVariant qty =
            rows.IsNull(quantity) ? QVariant() : QVariant(Formats::GeneralNumber(rows.Num(quantity)));
        // The values are appended in the same order as the fields list; LogID is read as text.
        out.append({ rows.Value(description), qty, rows.Value(revenue), when(requested), rows.Value(item),
                     rows.Value(requestedBy), when(processed), rows.Value(processBy), when(result),
                     rows.Value(resultBy), QVariant(rows.Text(logId)) });
    }
    return db::Recordset(fields, out);
}

} // namespace components
