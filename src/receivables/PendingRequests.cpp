#include "PendingRequests.h"
#include "charges/ChargeSaving.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

namespace PendingRequests {

db::Recordset Search(db::Connection& conn, bool printed, const QString& lastName)
{
    return conn.Execute(db::SpCall(QStringLiteral("Velmora..spHemo_NurseRequest"),
                                   { printed ? QStringLiteral("1") : QString(), lastName }));
}

db::SpCall ChargeLineCall(const QStringList& row, const QString& slip, const QString& employeeCode,
                          const QDateTime& now)
{
    auto col = [&row](int c) { return row.value(c); };
    return db::SpCall(QStringLiteral("Velmora..spkidney_Append_Charging"),
                      { col(cHospNum), col(cIdNum), col(cItem), col(cAmount), col(cQuantity),
                        now.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP")), QStringLiteral("HD"),
                        QStringLiteral("X"), employeeCode, col(cExam), QStringLiteral("I"), QStringLiteral("D"),
                        col(cRoom), QStringLiteral("HD"), col(cDoctorCode), slip.trimmed(), QString(),
                        col(cRequestNum), col(cDoctorName), QString() });
}

namespace {

// The second a request date names, as the hospital's update compares it.
QString requestSecond(const QString& text)
{
    const QDateTime at = db::parseDateTimeText(text.left(23).trimmed());
    return at.isValid() ? at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : text.trimmed();
}

} // namespace

QStringList LookAlikes(db::Connection& conn, const QStringList& row)
{
    // The list by the patient's last name (the patient column is "Last, First Middle").
    const QString lastName = row.value(cPatient).section(QLatin1Char(','), 0, 0).trimmed();
    QStringList alike;
    for (db::Recordset rs = Search(conn, false, lastName); !rs.EOF_(); rs.MoveNext())
        if (rs.Text(cIdNum).trimmed() == row.value(cIdNum).trimmed()
            && rs.Text(cItem).trimmed() == row.value(cItem).trimmed()
            && requestSecond(rs.Text(cRequestDate)) == requestSecond(row.value(cRequestDate)))
            alike << rs.Text(cRequestNum).trimmed();
    return alike;
}

QString LookAlikeRefusal(const QStringList& row, const QStringList& alike)
{
    QStringList others = alike;
    others.removeAll(row.value(cRequestNum).trimmed());
    return QStringLiteral("Request %1 and request %2 ask for %3 for admission %4 at the same time (%5): the posting "
                          "could mark the other request posted and leave this one pending, to be charged again. "
                          "Nothing was posted: have the ward cancel the request made twice, then post the other.")
        .arg(row.value(cRequestNum).trimmed(), others.join(QStringLiteral(", ")), row.value(cItem).trimmed(),
             row.value(cIdNum).trimmed(), requestSecond(row.value(cRequestDate)));
}

bool Post(db::Connection& conn, const QStringList& row, const QString& employeeCode, const QString& slipSuffix,
          QString* slip, QString* error, const std::function<void(const QString& slip)>& readForm)
{
    if (!row.value(cPrintedMark).trimmed().isEmpty()) {
        *slip = row.value(cPrintedSlip);
        if (readForm)
            readForm(*slip);
        return true;
    }
    QString drawn;
    const bool ok = db::runInTransaction(conn, [&] {
        // The hospital's update finds the request by admission, item and the
        // second it was made: it must find this one alone.
        if (const QStringList alike = LookAlikes(conn, row); alike.size() > 1)
            throw db::DbError(LookAlikeRefusal(row, alike));
        ChargeSaving::SlipContext ctx;
        ctx.EmployeeSequence = true;
        ctx.EmployeeCode = employeeCode;
        ctx.SlipSuffix = slipSuffix;
        drawn = ChargeSaving::DrawSlipNumber(conn, ctx);
        conn.Execute(QStringLiteral("Delete Velmora..tbKidneyChargePrint"));
        db::Recordset now = conn.Execute(QStringLiteral("select getdate() as reqdate"));
        const QString reqdate = now.Text(QStringLiteral("reqdate"));
        conn.Execute(db::SpCall(QStringLiteral("Velmora..spKidney_SaveChargePrint"),
                                { row.value(cItem), row.value(cAmount), row.value(cQuantity), QStringLiteral("HD"),
                                  row.value(cExam) }));
        conn.Execute(ChargeLineCall(row, drawn, employeeCode, QDateTime::currentDateTime()));
        conn.Execute(db::SpCall(QStringLiteral("Velmora..Hemo_UpdateNurse"),
                                { row.value(cIdNum), drawn, row.value(cItem).trimmed(), reqdate, employeeCode, QString(),
                                  row.value(cRequestDate).left(23) }));
        if (readForm)
            readForm(drawn);
        // The print row was this slip's alone: the table is left empty.
        conn.Execute(QStringLiteral("Delete Velmora..tbKidneyChargePrint"));
    }, error);
    if (ok)
        *slip = drawn;
    return ok;
}

} // namespace PendingRequests
