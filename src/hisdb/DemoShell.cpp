// Demo rows of the shell: where the demo employees work, their rights, and a
// few discharge notices of current admissions.
#include "DemoValues.h"
#include "EmbeddedDatabases.h"
#include <QDateTime>

namespace {

// The password-master rows are only updated, so an employee ID not already there changes nothing
// in that table. The rights row and its update record are still inserted, the record attributed to
// 9001 at the creation time.
void seedShell(db::Connection& c)
{
    struct E { const char* id; const char* position; const char* rights; };
    // Rights are codes each preceded by "|". Employee 1003 gets an empty string.
    const E employees[] = {
        { "1001", "Staff Nurse", "|1|3|9|10|13" },
        { "1002", "Staff Nurse", "|1|10" },
        { "1003", "Nursing Attendant", "" },
        { "9001", "Head Nurse", "|1|3|9|10|13" },
    };
    for (const E& e : employees) {
        c.Execute(QStringLiteral("UPDATE PASSWORD..tbPasswordMaster SET StationCode = 'TQ', Position = ? WHERE EMPLOYEEID = ?"),
                  { QString::fromLatin1(e.position), QString::fromLatin1(e.id) });
        c.Execute(QStringLiteral("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) VALUES (?, ?)"),
                  { QString::fromLatin1(e.id), QString::fromLatin1(e.rights) });
        c.Execute(QStringLiteral("INSERT INTO STATION..tbNurseUserRightsUpdate (EmployeeID, UpdatedBy, UpdatedOn) "
                                 "VALUES (?, '9001', ?)"),
                  { QString::fromLatin1(e.id), hisdb::demo::dt(hisdb::demo::madeAt()) });
    }

    // Notices on the first current admissions: two waiting to be cleared, one cleared.
    db::Recordset adm = c.Execute(QStringLiteral("SELECT IdNum, HospNum FROM PATIENT_DATA..tbPatient "
                                                 "WHERE DcrDate IS NULL ORDER BY IdNum LIMIT 3"));
    const QDateTime now = hisdb::demo::madeAt();
    const char* nurses[] = { "R. Mendoza", "C. Aquino", "L. Bautista" };
    // LIMIT 3 keeps i within nurses. With fewer admissions fewer notices are written, and none is
    // cleared unless a third exists.
    for (int i = 0; !adm.EOF_(); adm.MoveNext(), ++i) {
        // Notices fall 3, 8 and 13 hours before the creation time. Each order is half an hour
        // before its notice, and the cleared one is cleared 40 minutes after it.
        const QDateTime noticed = now.addSecs(-3600 * (3 + 5 * i));
        const QString fmt = QStringLiteral("yyyy-MM-dd HH:mm:ss");
        // Only the third notice is cleared; for the others UserId, ClearDate and ClearRemarks stay
        // NULL.
        const bool cleared = i == 2;
        c.Execute(QStringLiteral("INSERT INTO Velmora..tbKidneyDischargeNotice (IdNum, HospNum, NoticeDate, OrderedDate, "
                                 "BillUpTo, DischargeNurse, Remarks, UserId, ClearDate, ClearRemarks) "
                                 "VALUES (?,?,?,?,?,?,?,?,?,?)"),
                  { adm.Text(QStringLiteral("IdNum")), adm.Text(QStringLiteral("HospNum")), noticed.toString(fmt),
                    noticed.addSecs(-1800).toString(fmt), noticed.date().toString(QStringLiteral("yyyy-MM-dd")),
                    QString::fromLatin1(nurses[i]),
                    QStringLiteral("May go home; follow-up at the out-patient clinic in one week."),
                    cleared ? QVariant(QStringLiteral("1002")) : QVariant(),
                    cleared ? QVariant(noticed.addSecs(2400).toString(fmt)) : QVariant(),
                    cleared ? QVariant(QStringLiteral("Cleared; no pending dialysis charges.")) : QVariant() });
    }
}

const bool registeredDemoShell = hisdb::registerDemoSeeder(40, QStringLiteral("shell"), seedShell);

} // namespace
