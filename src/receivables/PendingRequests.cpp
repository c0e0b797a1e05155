/*
 * Lists nurse requests through one procedure and posts one as the unit's charge. Post answers a
 * row already printed with its recorded slip and writes nothing. Otherwise, in one transaction, it
 * refuses a request with look-alikes, draws a slip number, writes the shared print table's row,
 * appends the charge line, marks the nurse request, lets the caller read the form and empties the
 * print table; a throw anywhere rolls all of it back.
 */
#include "PendingRequests.h"
#include "charges/ChargeSaving.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

namespace PendingRequests {

db::Recordset Search(db::Connection& conn, bool printed, const QString& lastName)
{
    // "1" asks for printed requests; an empty value asks for pending ones.
    return conn.Execute(db::SpCall(QStringLiteral("Velmora..spHemo_NurseRequest"),
                                   { printed ? QStringLiteral("1") : QString(), lastName }));
}

db::SpCall ChargeLineCall(const QStringList& row, const QString& slip, const QString& employeeCode,
                          const QDateTime& now)
{
    // QStringList::value gives "" for a column the row lacks, so a short row sends blanks instead
    // of failing.
    auto col = [&row](int c) { return row.value(c); };
    return db::SpCall(QStringLiteral("Velmora..spkidney_Append_Charging"),
                      { col(cHospNum), col(cIdNum), col(cItem), col(cAmount), col(cQuantity),
                        now.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP")), QStringLiteral("HD"),
                        QStringLiteral("X"), employeeCode, col(cExam), QStringLiteral("I"), QStringLiteral("D"),
                        col(cRoom), QStringLiteral("HD"), col(cDoctorCode), slip.trimmed(), QString(),
                        col(cRequestNum), col(cDoctorName), QString() });
}

namespace {

// The instant a request date names, to the millisecond, as the hospital's
// update compares it: it receives the date's first 23 characters, milliseconds
// included.
QString requestInstant(const QString& text)
{
    // Both sides of the comparison pass through here, so two texts of the same instant compare
    // equal; text that does not parse is compared as trimmed.
    const QDateTime at = db::parseDateTimeText(text.left(23).trimmed());
    return at.isValid() ? at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) : text.trimmed();
}

} // namespace

QVector<QStringList> LookAlikes(db::Connection& conn, const QStringList& row)
{
    // The list by the patient's last name (the patient column is "Last, First Middle").
    const QString lastName = row.value(cPatient).section(QLatin1Char(','), 0, 0).trimmed();
    QVector<QStringList> alike;
    // Only pending requests are searched, so a still-pending row finds itself: one match is
    // normal, and Post refuses only when there are more.
    for (db::Recordset rs = Search(conn, false, lastName); !rs.EOF_(); rs.MoveNext())
        if (rs.Text(cIdNum).trimmed() == row.value(cIdNum).trimmed()
            && rs.Text(cItem).trimmed() == row.value(cItem).trimmed()
            && requestInstant(rs.Text(cRequestDate)) == requestInstant(row.value(cRequestDate)))
            alike.append({ rs.Text(cRequestNum).trimmed(), rs.Text(cRemarks).trimmed() });
    return alike;
}

QString LookAlikeRefusal(const QStringList& row, const QVector<QStringList>& alike)
{
    QStringList named;
    // For example, requests 12 and 15, with a remark only on 12, name "request 12 ("...")" and
    // "request 15 (no remark)", joined by " and ".
    for (const QStringList& one : alike)
        named << (one.value(1).isEmpty() ? QStringLiteral("request %1 (no remark)").arg(one.value(0))
                                         : QStringLiteral("request %1 (\"%2\")").arg(one.value(0), one.value(1)));
    return QStringLiteral("These requests ask for %1 for admission %2 at the very same moment (%3): %4. The hospital's "
                          "update cannot tell them apart, so posting one could mark another posted and leave this "
                          "one pending, to be charged again. Nothing was posted. If both are real orders, have the "
                          "ward cancel one and send it again, then post each; if one was made twice, have the ward "
                          "cancel that one, then post the other.")
        .arg(row.value(cItem).trimmed(), row.value(cIdNum).trimmed(), requestInstant(row.value(cRequestDate)),
             named.join(QStringLiteral(" and ")));
}

bool Post(db::Connection& conn, const QStringList& row, const QString& employeeCode, const QString& slipSuffix,
          QString* slip, QString* error, const std::function<void(const QString& slip)>& readForm)
{
    // A non-blank printed mark means the request is already posted; its slip is answered and its
    // form read again.
    if (!row.value(cPrintedMark).trimmed().isEmpty()) {
        *slip = row.value(cPrintedSlip);
        if (readForm)
            readForm(*slip);
        return true;
    }
    QString drawn;
    const bool ok = db::runInTransaction(conn, [&] {
        // The hospital's update finds the request by admission, item and the
        // moment it was made: it must find this one alone.
        if (const QVector<QStringList> alike = LookAlikes(conn, row); alike.size() > 1)
            throw db::DbError(LookAlikeRefusal(row, alike));
        ChargeSaving::SlipContext ctx;
        ctx.EmployeeSequence = true;
        ctx.EmployeeCode = employeeCode;
        ctx.SlipSuffix = slipSuffix;
        drawn = ChargeSaving::DrawSlipNumber(conn, ctx);
        // Emptied before and after so that within this transaction the table holds only this
        // slip's row.
        conn.Execute(QStringLiteral("Delete Velmora..tbKidneyChargePrint"));
        // The update gets the server's current time, while the charge line gets the workstation's
        // clock.
        db::Recordset now = conn.Execute(QStringLiteral("select getdate() as reqdate"));
        const QString reqdate = now.Text(QStringLiteral("reqdate"));
        conn.Execute(db::SpCall(QStringLiteral("Velmora..spKidney_SaveChargePrint"),
                                { row.value(cItem), row.value(cAmount), row.value(cQuantity), QStringLiteral("HD"),
                                  row.value(cExam) }));
        conn.Execute(ChargeLineCall(row, drawn, employeeCode, QDateTime::currentDateTime()));
        conn.Execute(db::SpCall(QStringLiteral("Velmora..Hemo_UpdateNurse"),
                                { row.value(cIdNum), drawn, row.value(cItem).trimmed(), reqdate, employeeCode, QString(),
                                  row.value(cRequestDate).left(23) }));
        // Runs before the closing delete, while the print row is still in the table.
        if (readForm)
            readForm(drawn);
        // The print row was this slip's alone: the table is left empty.
        conn.Execute(QStringLiteral("Delete Velmora..tbKidneyChargePrint"));
    }, error);
    // The slip is set only on success; on failure it keeps whatever it held before.
    if (ok)
        *slip = drawn;
    return ok;
}

} // namespace PendingRequests
