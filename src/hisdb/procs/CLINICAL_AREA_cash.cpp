// Clinical-area procedures of the cash patients: the patient search of the cash
// windows, the registration of a cash patient and his personal record.
#include "WalkInText.h"
#include "hisdb/EmbeddedDatabases.h"
#include "platform/db/Connection.h"
#include "platform/db/Counters.h"
#include "platform/db/ProcRegistry.h"
#include "platform/db/Recordset.h"
#include <QDateTime>

// Name and patient class ('1' in-patients, '2' out-patients, '3' cash patients):
// the current patients of that class whose name ("LAST, FIRST") or last name
// begins with the name, as hospital number, admission number, patient name and
// admission (registration) date. A blank name lists them all.
TQ_PROC("CLINICAL_AREA..sp_Get_PTCashPatient")
{
    hisdb::expectValueCount(args, 2, "sp_Get_PTCashPatient");
    const QString name = args[0].trimmed();
    const QString like = hisdb::likePrefix(name);
    const QString kind = args[1].trimmed();
    // "LAST, FIRST" begins with the name only for the patients whose last name
    // is the part before its comma; without a comma the last name alone
    // decides. Either way the last name's index finds them.
    const int comma = name.indexOf(QLatin1Char(','));
    const QString match = comma < 0 ? QStringLiteral("m.LastName LIKE ? ESCAPE '\\'")
                                    : QStringLiteral("(m.LastName LIKE ? ESCAPE '\\' OR (m.LastName = ? AND (m.LastName "
                                                     "|| ', ' || ifnull(m.FirstName, '')) LIKE ? ESCAPE '\\'))");
    const QVariantList params = comma < 0 ? QVariantList{ like } : QVariantList{ like, name.left(comma), like };
    // Per class: the patient rows with their master name, their admission
    // numbers, the date shown, and the number that orders namesakes.
    struct Source { const char* kind; const char* from; const char* numbers; const char* date; const char* tieBreak; };
    static const Source sources[] = {
        { "1", "PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
               "WHERE p.DcrDate IS NULL", "p.HospNum, p.IdNum", "p.AdmDate", "p.IdNum" },
        { "2", "PATIENT_DATA..tbOutPatient o JOIN PATIENT_DATA..tbMaster m ON m.HospNum = o.HospNum "
               "WHERE o.DcrDate IS NULL", "o.HospNum, o.IdNum", "o.AdmDate", "o.IdNum" },
        { "3", "CLINICAL_AREA..tbPTCashPatient m WHERE 1 = 1", "m.HospNum, m.IdNum", "m.RegDate", "m.HospNum" },
    };
    for (const Source& source : sources) {
        if (kind != QLatin1String(source.kind))
            continue;
        return conn.Execute(QStringLiteral("SELECT %1, rtrim(m.LastName || ', ' || ifnull(m.FirstName, '') || ' ' || "
                                           "ifnull(m.MiddleName, '')) AS PatientName, substr(%2, 1, 10) AS AdmDate "
                                           "FROM %3 AND %5 ORDER BY m.LastName, m.FirstName, %4")
                                .arg(QLatin1String(source.numbers), QLatin1String(source.date),
                                     QLatin1String(source.from), QLatin1String(source.tieBreak), match),
                            params);
    }
    throw db::DbError(QStringLiteral("Procedure sp_Get_PTCashPatient: unknown patient class '%1'.")
                          .arg(hisdb::quotedValue(args[1])));
}

// Last, first and middle name, house and street, barangay, zip code, birth date,
// age, sex, civil status code: registers a cash patient under the next cash
// patient number and answers his numbers (HospNum, IdNum).
TQ_PROC("CLINICAL_AREA..sp_Add_PTCashPatient")
{
    hisdb::expectValueCount(args, 10, "sp_Add_PTCashPatient");
    hisdb::requiredValue(args[0], "sp_Add_PTCashPatient", "last name");
    hisdb::requiredValue(args[1], "sp_Add_PTCashPatient", "first name");
    const QVariant born = hisdb::birthDateOrNull(args[6], "sp_Add_PTCashPatient");
    const QString sex = hisdb::sexCode(args[8], "sp_Add_PTCashPatient");
    const QVariant civil = hisdb::civilStatusOrNull(args[9], "sp_Add_PTCashPatient");
    const qint64 n = db::drawNumber(conn, QStringLiteral("CLINICAL_AREA..tbCashPatientCounter"), QStringLiteral("Value"),
                                    QStringLiteral("CounterName = ?"), { QStringLiteral("CashPatient") });
    const QString digits = QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
    const QString hosp = QStringLiteral("C") + digits;
    const QString id = QStringLiteral("T") + digits;
    hisdb::refuseKeyOnFile(conn, "CLINICAL_AREA..tbPTCashPatient", "HospNum", hosp, "sp_Add_PTCashPatient",
                           "cash patient number");
    conn.Execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPTCashPatient (HospNum, IdNum, LastName, FirstName, "
                                "MiddleName, HouseStreet, Barangay, ZipCode, BirthDate, Age, Sex, CivilStatusid, RegDate) "
                                "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                 { hosp, id, args[0].trimmed(), args[1].trimmed(), args[2].trimmed(), args[3], args[4],
                   args[5].trimmed(), born, args[7].trimmed(), sex, civil,
                   hisdb::serverNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) });
    return db::Recordset({ QStringLiteral("HospNum"), QStringLiteral("IdNum") }, { { hosp, id } });
}

// Cash patient number: his personal record (LastName, FirstName, MiddleName, Age,
// Sex, CivilStatusid); no row for an unknown number.
TQ_PROC("CLINICAL_AREA..sp_GetPTCashInfo")
{
    hisdb::expectValueCount(args, 1, "sp_GetPTCashInfo");
    return conn.Execute(QStringLiteral("SELECT LastName, FirstName, MiddleName, Age, Sex, CivilStatusid "
                                       "FROM CLINICAL_AREA..tbPTCashPatient WHERE HospNum = ?"),
                        { db::withoutTrailingBlanks(args[0]) });
}
