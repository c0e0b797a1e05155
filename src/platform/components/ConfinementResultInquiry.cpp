/*
 * Answers the confinement results inquiry for one admission. For the medications kind it lists the
 * medicine charges from both daily bill tables, each with its requested dosage. For the X-ray,
 * ultrasound and CT scan kinds it lists the finished results of the matching section, with
 * interpretations given as plain text. Each branch rebuilds its rows into a recordset with the
 * inquiry's own column names and dates shown in Formats::DatePattern.
 */
#include "ConfinementResultInquiry.h"
#include "ComponentQuery.h"
#include "SessionConnection.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/format/Formats.h"
#include "platform/format/RtfText.h"

TQ_COMPONENT(components::ConfinementResultInquiry, "Lumetra.clsConfinementResults");

namespace components {

db::Recordset ConfinementResultInquiry::GetConfinementResults(const QString& connectionString,
                                                              const QString& admissionNumber, const QString& kind)
{
    SessionConnection* session = SessionConnection::findOpen(connectionString);
    if (!session)
        throw db::DbError(
            QStringLiteral("The confinement results inquiry has no open connection for this connection string."));

    // Only trailing spaces are removed: "123  " becomes "123", while leading spaces remain.
    QString idnum = admissionNumber;
    while (idnum.endsWith(QLatin1Char(' ')))
        idnum.chop(1);
    auto date = [](const db::Recordset& rs, const char* field) -> QVariant {
        const QVariant t = rs.Value(QString::fromLatin1(field));
        // A null date stays null instead of being formatted.
        return t.isNull() ? QVariant() : QVariant(Formats::Shown(t, Formats::DatePattern, Formats::DatePattern));
    };
    QVector<QVector<QVariant>> out;

    if (kind == QLatin1String(Medications)) {
        // The medicines charged to the confinement, with the dosage the unit
        // requested them in.
        db::Recordset rows = components::query(**session,
            QStringLiteral("SELECT b.TransDate, b.Description, b.Quantity, "
                           "(SELECT max(l.Dosage) FROM STATION..tbNurseLogBook l WHERE l.IdNum = b.IdNum "
                           "AND l.ItemID = b.ItemID AND l.RevenueID = 'PH' AND l.RecordStatus <> 'C') AS Dosage "
                           "FROM (SELECT IdNum, ItemID, Description, Quantity, TransDate, LineID "
                           "FROM BILLING..tbBillDailyBill WHERE IdNum = ? AND RevenueID = 'PH' "
                           "UNION ALL SELECT IdNum, ItemID, Description, Quantity, TransDate, LineID "
                           "FROM BILLING..tbBillOPDailyOut WHERE IdNum = ? AND RevenueID = 'PH') b "
                           "ORDER BY b.TransDate, b.LineID"),
            { idnum, idnum });
        for (; !rows.EOF_(); rows.MoveNext()) {
            // A null quantity stays null; any other quantity is shown through
            // Formats::GeneralNumber.
            const QVariant qty = rows.IsNull(QStringLiteral("Quantity"))
                ? QVariant()
                : QVariant(Formats::GeneralNumber(rows.Num(QStringLiteral("Quantity"))));
            out.append({ date(rows, "TransDate"), rows.Value(QStringLiteral("Description")),
                         rows.Value(QStringLiteral("Dosage")), qty });
        }
        return db::Recordset({ QStringLiteral("TransDate"), QStringLiteral("Drug Name"), QStringLiteral("Dosage"),
                               QStringLiteral("Quantity") },
                             out);
    }

    // Any kind text other than the four constants throws DbError here, after the medications
    // branch has been ruled out.
    QString section;
    if (kind == QLatin1String(Xray))
        section = QStringLiteral("XR");
    else if (kind == QLatin1String(Ultrasound))
        section = QStringLiteral("US");
    else if (kind == QLatin1String(CTScan))
        section = QStringLiteral("CT");
    else
        throw db::DbError(QStringLiteral("Unknown confinement record kind '%1'.").arg(kind));

    // Results without a ResultDate are left out, and the rest come in date order with TransNo
    // breaking ties.
    db::Recordset rows = components::query(**session,
        QStringLiteral("SELECT ExamName, ResultDate, Interpretation FROM RADIOLOGY..tbRadioResult "
                       "WHERE IdNum = ? AND Section = ? AND ResultDate IS NOT NULL ORDER BY ResultDate, TransNo"),
        { idnum, section });
    for (; !rows.EOF_(); rows.MoveNext()) {
        // The summary is plain text: a rich-text interpretation gives its words.
        QVariant interpretation = rows.Value(QStringLiteral("Interpretation"));
        // Only text that RtfText recognises as rich text is converted; a plain interpretation
        // passes through unchanged.
        if (!interpretation.isNull() && RtfText::isRtf(interpretation.toString()))
            interpretation = RtfText::toPlainText(interpretation.toString());
        out.append({ rows.Value(QStringLiteral("ExamName")), date(rows, "ResultDate"), interpretation });
    }
    return db::Recordset({ QStringLiteral("Examination"), QStringLiteral("Exam. Date"), QStringLiteral("INTERPRETATION") },
                         out);
}

} // namespace components
