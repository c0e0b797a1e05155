// Stand-ins of the nursing station's user-rights procedures.
#include "ProcText.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ProcRegistry.h"
#include "platform/db/Recordset.h"

// Values: unit code, search text. The unit's employees whose code begins with
// the text or whose name holds it (letters compared without regard to case; an
// empty text finds them all), by name. Fields: code, name, position.
TQ_PROC("STATION..spNurse_SearchNurseUsers")
{
    // an empty value may arrive as NULL
    const QString unit = db::argAt(args, 0).trimmed() + QLatin1String("");
    const QString text = db::argAt(args, 1).trimmed() + QLatin1String("");
    return conn.Execute(
        QStringLiteral(
            "SELECT EMPLOYEEID AS [Employee Code], "
            "trim(ifnull(LastName,'') || ', ' || ifnull(FirstName,'') || ' ' || ifnull(MiddleName,'')) AS [Employee Name], "
            "ifnull(Position,'') AS [Position] "
            "FROM PASSWORD..tbPasswordMaster "
            "WHERE StationCode = ? AND (ifnull(?, '') = '' OR EMPLOYEEID LIKE ? || '%' ESCAPE '\\' "
            "  OR instr(lower(ifnull(FirstName,'') || ' ' || ifnull(MiddleName,'') || ' ' || ifnull(LastName,'')), lower(?)) > 0 "
            "  OR instr(lower(ifnull(LastName,'') || ', ' || ifnull(FirstName,'')), lower(?)) > 0) "
            "ORDER BY LastName, FirstName, EMPLOYEEID"),
        { unit, text, hisdb::likeLiteral(text), text, text });
}

// Values: employee, rights list, employee who saves. Replaces the employee's list.
TQ_PROC("STATION..spNurse_SaveUserRights")
{
    // Rights belong to an employee of the master: a blank or unknown code is refused.
    const QString employee = hisdb::requiredValue(db::argAt(args, 0), "spNurse_SaveUserRights", "employee code").trimmed();
    if (conn.Execute(QStringLiteral("SELECT 1 FROM PASSWORD..tbPasswordMaster WHERE EMPLOYEEID = ?"), { employee }).EOF_())
        throw db::DbError(QStringLiteral("Procedure spNurse_SaveUserRights: employee '%1' is not in the employee master.")
                              .arg(hisdb::quotedValue(employee)));
    conn.Execute(QStringLiteral("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) "
                                "VALUES (?, ifnull(?, '')) "
                                "ON CONFLICT (EmployeeID) DO UPDATE SET EmployeeRights = excluded.EmployeeRights"),
                 { employee, db::argAt(args, 1) });
    conn.Execute(QStringLiteral("INSERT INTO STATION..tbNurseUserRightsUpdate (EmployeeID, UpdatedBy, UpdatedOn) "
                                "VALUES (?, ?, datetime('now','localtime')) "
                                "ON CONFLICT (EmployeeID) DO UPDATE SET UpdatedBy = excluded.UpdatedBy, "
                                "UpdatedOn = excluded.UpdatedOn"),
                 { employee, db::argAt(args, 2).trimmed() });
    return {};
}
