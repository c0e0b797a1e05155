/*
 * Answers the nursing confinement inquiry. It finds the open session for the connection string,
 * queries the patient's admissions and out-patient visits in one statement, and rebuilds the rows
 * into a recordset with the inquiry's own field names and formatted dates.
 */
#include "ConfinementInquiry.h"
#include "ComponentQuery.h"
#include "SessionConnection.h"
#include "platform/format/Formats.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

TQ_COMPONENT(components::ConfinementInquiry, "Lumetra.clsConfinement");

namespace components {

db::Recordset ConfinementInquiry::GetConfinementPeriod(const QString& connectionString, const QString& hospitalNumber,
                                                       const QDateTime& admissionDate)
{
    // Throws before any query when no open session matches.
    SessionConnection* session = SessionConnection::findOpen(connectionString);
    if (!session)
        throw db::DbError(QStringLiteral("The confinement inquiry has no open connection for this connection string."));

    // The latest date a confinement may begin: a whole day when only the date is known.
    QVariant until{ QMetaType::fromType<QDateTime>() }; // null: every confinement
    // A time of exactly midnight is read as a bare date. For example, a value at 00:00 on some day
    // becomes 23:59:59 of that day, so the same day's confinements count. A value with any other
    // time is kept as it is, and an invalid one leaves the value null, which the "? IS NULL" test
    // turns into every confinement.
    if (admissionDate.isValid())
        until = admissionDate.time() == QTime(0, 0) ? QDateTime(admissionDate.date(), QTime(23, 59, 59)) : admissionDate;
    const QString number = hospitalNumber.trimmed();
    // Each half of the union binds the number and the limit again. Ordering by column 2 descending
    // puts the latest admission first, with ties broken by admission number.
    db::Recordset rows = components::query(**session,
        QStringLiteral("SELECT IdNum, AdmDate, DcrDate, ISNULL(RoomID, '') AS Room FROM PATIENT_DATA..tbPatient "
                       "WHERE HospNum = ? AND (? IS NULL OR AdmDate <= ?) "
                       "UNION ALL "
                       "SELECT IdNum, AdmDate, DcrDate, CASE WHEN PatientType = 'E' THEN 'ER' ELSE 'OPD' END "
                       "FROM PATIENT_DATA..tbOutPatient WHERE HospNum = ? AND (? IS NULL OR AdmDate <= ?) "
                       "ORDER BY 2 DESC, 1"),
        { number, until, until, number, until, until });

    const QStringList fields = { QStringLiteral("Admision No."), QStringLiteral("Admision Date/Time"),
                                 QStringLiteral("Discharged Date/Time"), QStringLiteral("Room") };
    auto when = [&rows](const char* field) -> QVariant {
        const QVariant t = rows.Value(QString::fromLatin1(field));
        // A null date, such as a discharge not yet made, stays null instead of being formatted.
        return t.isNull() ? QVariant() : QVariant(Formats::RequestTime(t));
    };
    QVector<QVector<QVariant>> out;
    for (; !rows.EOF_(); rows.MoveNext())
        out.append({ rows.Value(QStringLiteral("IdNum")), when("AdmDate"), when("DcrDate"),
                     rows.Value(QStringLiteral("Room")) });
    return db::Recordset(fields, out);
}

} // namespace components
