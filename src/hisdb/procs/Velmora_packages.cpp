// Procedures of the package windows and the slip windows: the items charged
// under a posted package, the stations' admission packages, an admission's
// posted charge lines, the per-employee slip number and the check whether a
// charge slip number is already in use.
#include "ProcText.h"
#include "charges/ChargeAccount.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ProcRegistry.h"
#include "platform/db/Recordset.h"

// Admission number, charge slip number, package code: what was charged under
// the package on that slip, one row per item, net of reversals: the stock
// items moved under the package and the contents not kept in stock.
TQ_PROC("VELMORA..spKidney_GetPackageCharges")
{
    if (args.size() != 3)
        throw db::DbError(QStringLiteral("Procedure spKidney_GetPackageCharges expects 3 parameters, %1 given.")
                              .arg(args.size()));
    const QString adm = hisdb::withoutTrailingBlanks(args[0]).trimmed();
    const QString slip = args[1].trimmed();
    const QString code = args[2].trimmed();
    return conn.Execute(
        QStringLiteral(
            "SELECT Code, Description, Qty, Amount FROM ("
            " SELECT s.ItemID AS Code, ifnull(m.ItemName, '') AS Description, printf('%g', SUM(s.Quantity)) AS Qty, "
            "  printf('%.2f', SUM(ifnull(s.Amount, 0))) AS Amount, MIN(s.StockcardID) AS k, 0 AS part "
            " FROM INVENTORY..tq_StockCardMovement s LEFT JOIN INVENTORY..tbInvMaster m ON m.ItemID = s.ItemID "
            " WHERE s.Refnum = ? AND s.PackageID = ? AND (s.IdNum = ? OR s.IdNum IS NULL) "
            " GROUP BY s.ItemID HAVING SUM(s.Quantity) <> 0 "
            " UNION ALL "
            " SELECT c.ItemID, ifnull(max(c.Description), ''), printf('%g', SUM(c.Quantity)), printf('%.2f', SUM(c.Amount)), "
            "  MIN(c.ContentID), 1 "
            " FROM Velmora..tbKidneyPackageContent c WHERE c.RefNum = ? AND c.PackageCode = ? AND c.IdNum = ? "
            " GROUP BY c.ItemID, c.RevenueID HAVING SUM(c.Quantity) <> 0"
            ") ORDER BY part, k"),
        { slip, code, adm, slip, code, adm });
}

// Station number: the station's admission packages: code, description and
// gross amount.
TQ_PROC("STATION..sp_Get_AdmPackages")
{
    const QString station = db::argAt(args, 0).trimmed();
    if (station.isEmpty())
        throw db::DbError(QStringLiteral("Procedure sp_Get_AdmPackages: the station is required."));
    return conn.Execute(QStringLiteral("SELECT PackageCode AS Code, Description, printf('%.2f', GrossAmount) AS Gross "
                                       "FROM STATION..tbAdmPackage WHERE StationCode = ? ORDER BY PackageCode"),
                        { station.toInt() });
}

// Package code, station number: the package's items: code, revenue code,
// description, quantity, amount (for the whole quantity), stock location and
// the selection flag ('1' selected, '2' left out).
TQ_PROC("STATION..sp_Get_ADMPackage_Items")
{
    if (args.size() != 2)
        throw db::DbError(QStringLiteral("Procedure sp_Get_ADMPackage_Items expects 2 parameters, %1 given.")
                              .arg(args.size()));
    return conn.Execute(
        QStringLiteral("SELECT '' AS Pic, ItemID AS Code, RevenueID AS Revenue, Description, printf('%g', Quantity) AS Qty, "
                       "printf('%.2f', Amount) AS Amt, ifnull(LocationID, '') AS Location, Selected "
                       "FROM STATION..tbAdmPackageItem WHERE PackageCode = ? AND StationCode = ? ORDER BY ItemLineID"),
        { args[0].trimmed(), args[1].trimmed().toInt() });
}

// Admission number: every line the unit posted to the admission under a slip of
// its own (its charge slips, receivables and paid requests charged to the
// account), oldest first: slip, date, item, description, what stands of its
// quantity and amount (nothing of a line cancelled since), encoder and
// department.
TQ_PROC("Velmora..spKidney_ChargesbyPatient")
{
    return conn.Execute(
        QStringLiteral("SELECT l.RefNum, l.TransDate, l.ItemID, l.Description, l.Quantity, l.Amount, l.UserID AS UserId, "
                       "l.RevenueID FROM (%1) l WHERE l.FirstID IS NOT NULL ORDER BY l.TransDate, l.FirstID")
            .arg(ChargeAccount::Lines(QStringLiteral("a.IdNum = ? AND a.Road <> 'CASH' AND a.Receipt IS NULL"))),
        { hisdb::withoutTrailingBlanks(db::argAt(args, 0)).trimmed() });
}

// Employee code, number: stores the number as the employee's charge slip
// sequence (his next Print/Save takes it); an employee without a row gets one.
TQ_PROC("Velmora..Update_Chargeslip")
{
    if (args.size() != 2)
        throw db::DbError(QStringLiteral("Procedure Update_Chargeslip expects 2 parameters, %1 given.").arg(args.size()));
    const QString employee = hisdb::withoutTrailingBlanks(hisdb::requiredValue(args[0], "Update_Chargeslip",
                                                                                "employee code"));
    const qint64 n = hisdb::counterNumber(args[1], "Update_Chargeslip", "charge slip number");
    if (conn.Execute(QStringLiteral("SELECT EmployeeID FROM Velmora..tbHemoChargeSlip WHERE EmployeeID = ?"),
                     { employee }).EOF_())
        conn.Execute(QStringLiteral("INSERT INTO Velmora..tbHemoChargeSlip (EmployeeID, ChargeSlip) VALUES (?, ?)"),
                     { employee, n });
    else
        conn.Execute(QStringLiteral("UPDATE Velmora..tbHemoChargeSlip SET ChargeSlip = ? WHERE EmployeeID = ?"),
                     { n, employee });
    return {};
}

// Charge slip number: a row when the number is already in use, by a unit
// charge line (a charge slip's, a paid request's), a nursing station's charge
// line (a receivable's), a package content, a stock movement or a bill.
TQ_PROC("laboratory..Verifiy_Chargeslip")
{
    const QString slip = db::argAt(args, 0).trimmed();
    return conn.Execute(
        QStringLiteral("SELECT RefNum FROM Velmora..tbKidneyCharges WHERE RefNum = ? "
                       "UNION ALL SELECT RefNum FROM STATION..tbNursePatientCharges WHERE RefNum = ? "
                       "UNION ALL SELECT RefNum FROM Velmora..tbKidneyPackageContent WHERE RefNum = ? "
                       "UNION ALL SELECT Refnum FROM INVENTORY..tbInvStockcard WHERE Refnum = ? "
                       "UNION ALL SELECT Refnum FROM BILLING..tbBillDailyBill WHERE Refnum = ? LIMIT 1"),
        { slip, slip, slip, slip, slip });
}
