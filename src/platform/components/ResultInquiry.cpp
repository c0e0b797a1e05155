/*
 * Answers two nursing inquiries on the open session connection found by its connection string: an
 * admission's laboratory results, copied into a new recordset with each result date formatted, and
 * the film count of one radiology result. Both look up the SessionConnection first and throw
 * db::DbError when none is open for that string. GetResults also refuses every kind but Laboratory
 * before it queries.
 */
#include "ResultInquiry.h"
#include "ComponentQuery.h"
#include "SessionConnection.h"
#include "platform/format/Formats.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

TQ_COMPONENT(components::ResultInquiry, "Lumetra.clsResults");

namespace components {

db::Recordset ResultInquiry::GetResults(const QString& connectionString, const QString& admissionNumber,
                                        const QString& kind)
{
    SessionConnection* session = SessionConnection::findOpen(connectionString);
    if (!session)
        throw db::DbError(QStringLiteral("The result inquiry has no open connection for this connection string."));
    if (kind != QLatin1String(Laboratory))
        throw db::DbError(QStringLiteral("Unknown result kind '%1'.").arg(kind));

    // Only trailing spaces are cut, so "A12  " is queried as "A12" while leading spaces stay.
    QString idnum = admissionNumber;
    while (idnum.endsWith(QLatin1Char(' ')))
        idnum.chop(1);
    db::Recordset rows = components::query(**session,
        QStringLiteral("SELECT RequestNum, ResultDate, LabExamID, LabExam, SectionName, Reference "
                       "FROM STATION..tbNurseLabResult WHERE IdNum = ? ORDER BY ResultDate, Reference"),
        { idnum });
    // The rows are copied one by one so that ResultDate can be replaced by its formatted text
    // while the other five values pass through as read.
    QVector<QVector<QVariant>> out;
    for (; !rows.EOF_(); rows.MoveNext()) {
        const QVariant t = rows.Value(QStringLiteral("ResultDate"));
        out.append({ rows.Value(QStringLiteral("RequestNum")),
                     t.isNull() ? QVariant() : QVariant(Formats::RequestTime(t)),
                     rows.Value(QStringLiteral("LabExamID")), rows.Value(QStringLiteral("LabExam")),
                     rows.Value(QStringLiteral("SectionName")), rows.Value(QStringLiteral("Reference")) });
    }
    // The field names follow the SELECT's order, matching the values appended above.
    return db::Recordset({ QStringLiteral("RequestNum"), QStringLiteral("ResultDate"), QStringLiteral("LabExamID"),
                           QStringLiteral("LabExam"), QStringLiteral("SectionName"), QStringLiteral("Reference") },
                         out);
}

QString ResultInquiry::GetRadiologyFilms(const QString& connectionString, const QString& transactionNumber,
                                         const QString& admissionNumber, const QString& section)
{
    SessionConnection* session = SessionConnection::findOpen(connectionString);
    if (!session)
        throw db::DbError(QStringLiteral("The result inquiry has no open connection for this connection string."));
    // The same result the print reads: ultrasound results are kept under "US".
    const QString kept = section.trimmed() == QLatin1String("UL") ? QStringLiteral("US") : section.trimmed();
    db::Recordset rs = components::query(**session,
        QStringLiteral("SELECT Films FROM RADIOLOGY..tbRadioResult WHERE TransNo = ? AND IdNum = ? AND Section = ?"),
        { transactionNumber, admissionNumber, kept });
    // Only the first matching row is read; no row gives an empty string.
    return rs.EOF_() ? QString() : Formats::Shown(rs.Value(QStringLiteral("Films"))).trimmed();
}

} // namespace components
