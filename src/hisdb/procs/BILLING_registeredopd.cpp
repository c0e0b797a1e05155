// Billing's list of registered out-patients.
#include "ProcText.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ProcRegistry.h"
#include "platform/db/Recordset.h"

namespace {

// Dates leave the database as date values, as the server's datetime columns do.
void asDates(db::Recordset& rs, const QStringList& fields)
{
    QVector<QVector<QVariant>> rows = rs.rows();
    for (const QString& f : fields) {
        const int col = rs.indexOf(f);
        if (col < 0)
            continue;
        for (auto& row : rows) {
            if (row[col].isNull())
                continue;
            const QDateTime dt = db::parseDateTimeText(row[col].toString());
            row[col] = dt.isValid() ? QVariant(dt) : QVariant();
        }
    }
    rs = db::Recordset(rs.FieldNames(), rows);
}

} // namespace

// Values: current only ("1": registrations not yet discharged, "0": all),
// search by ("0": last name, "1": admission number), search text (the start of
// the last name or of the admission number; blanks at its end do not count).
// The first five fields are what the registration pickers show.
TQ_PROC("BILLING..spGlobal_RegisteredOPD")
{
    const bool currentOnly = db::argAt(args, 0).trimmed() == QLatin1String("1");
    const QString by = db::argAt(args, 1).trimmed();
    if (by != QLatin1String("0") && by != QLatin1String("1"))
        throw db::DbError(QStringLiteral("spGlobal_RegisteredOPD: unknown search field '%1'.").arg(hisdb::quotedValue(by)));
    const QString text = hisdb::withoutTrailingBlanks(db::argAt(args, 2));
    const QString where = by == QLatin1String("1") ? QStringLiteral("o.IdNum LIKE ? ESCAPE '\\'")
                                                   : QStringLiteral("m.LastName LIKE ? ESCAPE '\\'");
    const QString order = by == QLatin1String("1") ? QStringLiteral("o.IdNum")
                                                   : QStringLiteral("m.LastName, m.FirstName, o.AdmDate DESC");
    db::Recordset rs = conn.Execute(
        QStringLiteral("SELECT o.IdNum, m.LastName, m.FirstName, m.MiddleName, o.AdmDate, o.HospNum, o.AccountNum, "
                       "o.Company, o.DcrDate, o.BillingDate, m.Sex, m.BirthDate, o.Age, m.HouseStreet, m.Barangay, "
                       "m.Town, m.Province, m.CivilStatus, o.PatientType "
                       "FROM PATIENT_DATA..tbOutPatient o JOIN PATIENT_DATA..tbMaster m ON m.HospNum = o.HospNum "
                       "WHERE ")
            + where + (currentOnly ? QStringLiteral(" AND o.DcrDate IS NULL") : QString()) + QStringLiteral(" ORDER BY ")
            + order,
        { hisdb::likePrefix(text) });
    asDates(rs, { QStringLiteral("AdmDate"), QStringLiteral("DcrDate"), QStringLiteral("BillingDate"),
                  QStringLiteral("BirthDate") });
    return rs;
}
