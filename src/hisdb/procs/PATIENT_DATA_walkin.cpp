// Patient-database procedures of the walk-in (cash) patients: entry, the two
// searches, the load of one record and its update.
#include "WalkInText.h"
#include "hisdb/EmbeddedDatabases.h"
#include "platform/db/Connection.h"
#include "platform/db/Counters.h"
#include "platform/db/ProcRegistry.h"
#include "platform/db/Recordset.h"
#include <QDateTime>

namespace {

// Search field ('0' last name, '1' walk-in number) and text: the walk-ins whose
// last name or number begins with the text, in name order.
db::Recordset listWalkIns(db::Connection& conn, const QStringList& args, const char* proc)
{
    hisdb::expectValueCount(args, 2, proc);
    const QString field = args[0].trimmed();
    const QString column = field == QLatin1String("1") ? QStringLiteral("HospNum")
                           : field == QLatin1String("0") ? QStringLiteral("LastName")
                                                         : QString();
    if (column.isEmpty())
        throw db::DbError(QStringLiteral("Procedure %1: unknown search field '%2'.")
                              .arg(QLatin1String(proc), hisdb::quotedValue(args[0])));
    return conn.Execute(QStringLiteral("SELECT HospNum, LastName, FirstName, MiddleName FROM PATIENT_DATA..tbWalkIn "
                                       "WHERE %1 LIKE ? ESCAPE '\\' ORDER BY LastName, FirstName, HospNum")
                            .arg(column),
                        { hisdb::likePrefix(args[1].trimmed()) });
}

} // namespace

// Last, first and middle name, civil status code, sex, birth date, age, house and
// street, barangay, zip code: enters a walk-in under the next walk-in number and
// answers it (HospNum).
TQ_PROC("PATIENT_DATA..spAddCashPatient")
{
    hisdb::expectValueCount(args, 10, "spAddCashPatient");
    hisdb::requiredValue(args[0], "spAddCashPatient", "last name");
    hisdb::requiredValue(args[1], "spAddCashPatient", "first name");
    const QVariant civil = hisdb::civilStatusOrNull(args[3], "spAddCashPatient");
    const QString sex = hisdb::sexCode(args[4], "spAddCashPatient");
    const QVariant born = hisdb::birthDateOrNull(args[5], "spAddCashPatient");
    const qint64 n = db::drawNumber(conn, QStringLiteral("PATIENT_DATA..tbWalkInCounter"), QStringLiteral("Value"),
                                    QStringLiteral("CounterName = ?"), { QStringLiteral("WalkIn") });
    const QString hosp = QStringLiteral("W%1").arg(n, 6, 10, QLatin1Char('0'));
    hisdb::refuseKeyOnFile(conn, "PATIENT_DATA..tbWalkIn", "HospNum", hosp, "spAddCashPatient", "walk-in number");
    conn.Execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbWalkIn (HospNum, LastName, FirstName, MiddleName, "
                                "BirthDate, Age, Sex, CivilStatusid, Address1, Address2, ZipCode, RegDate) "
                                "VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"),
                 { hosp, args[0].trimmed(), args[1].trimmed(), args[2].trimmed(), born, args[6].trimmed(), sex, civil,
                   args[7], args[8], args[9].trimmed(),
                   hisdb::serverNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) });
    return db::Recordset({ QStringLiteral("HospNum") }, { { hosp } });
}

TQ_PROC("PATIENT_DATA..spGlobal_ListWalkIn")
{
    return listWalkIns(conn, args, "spGlobal_ListWalkIn");
}

TQ_PROC("PATIENT_DATA..spGlobal_WalkIn")
{
    return listWalkIns(conn, args, "spGlobal_WalkIn");
}

// Walk-in number: his record, with the town and province of his zip code as
// Address3; no row for an unknown number.
TQ_PROC("PATIENT_DATA..spGlobal_LoadWalkIn")
{
    hisdb::expectValueCount(args, 1, "spGlobal_LoadWalkIn");
    return conn.Execute(QStringLiteral("SELECT w.HospNum, w.LastName, w.FirstName, w.MiddleName, w.BirthDate, w.Age, "
                                       "w.Sex, ifnull(w.CivilStatusid, '') AS CivilStatusid, w.Address1, w.Address2, "
                                       "CASE WHEN a.ZipCode IS NULL THEN '' ELSE a.Town || ', ' || a.Province END AS Address3, "
                                       "w.ZipCode FROM PATIENT_DATA..tbWalkIn w "
                                       "LEFT JOIN BUILD_FILE..tbCoAddress a ON a.ZipCode = w.ZipCode "
                                       "WHERE w.HospNum = ?"),
                        { db::withoutTrailingBlanks(args[0]) });
}

// Walk-in number and the ten values of the entry in the update's order (names,
// birth date, age, sex, civil status, house and street, barangay, zip code).
// An unknown number is refused.
TQ_PROC("PATIENT_DATA..spGlobal_UpdateWalkIn")
{
    hisdb::expectValueCount(args, 11, "spGlobal_UpdateWalkIn");
    hisdb::requiredValue(args[0], "spGlobal_UpdateWalkIn", "hospital number");
    hisdb::requiredValue(args[1], "spGlobal_UpdateWalkIn", "last name");
    hisdb::requiredValue(args[2], "spGlobal_UpdateWalkIn", "first name");
    const QVariant born = hisdb::birthDateOrNull(args[4], "spGlobal_UpdateWalkIn");
    const QString sex = hisdb::sexCode(args[6], "spGlobal_UpdateWalkIn");
    const QVariant civil = hisdb::civilStatusOrNull(args[7], "spGlobal_UpdateWalkIn");
    db::Recordset done = conn.Execute(
        QStringLiteral("UPDATE PATIENT_DATA..tbWalkIn SET LastName = ?, FirstName = ?, MiddleName = ?, BirthDate = ?, "
                       "Age = ?, Sex = ?, CivilStatusid = ?, Address1 = ?, Address2 = ?, ZipCode = ? WHERE HospNum = ?"),
        { args[1].trimmed(), args[2].trimmed(), args[3].trimmed(), born, args[5].trimmed(), sex, civil, args[8],
          args[9], args[10].trimmed(), db::withoutTrailingBlanks(args[0]) });
    if (done.RecordsAffected == 0)
        throw db::DbError(QStringLiteral("Procedure spGlobal_UpdateWalkIn: no walk-in patient '%1'.")
                              .arg(hisdb::quotedValue(args[0])));
    return {};
}
