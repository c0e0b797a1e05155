/*
 * Small lookups and text helpers shared by several windows. The three queries run on the global
 * connection with trimmed arguments bound as parameters. Each answers either from whether a row
 * came back or from one field of the first row. The text helpers never touch the database.
 */
#include "SharedChecks.h"
#include "platform/db/Connection.h"
#include "shell/Global.h"

namespace Global {

QString GetInventoryType(const QString& locationId)
{
    db::Recordset rs = DbConnection->Execute(
        QStringLiteral("Select Isnull(InventoryType,'') As InventoryType From INVENTORY..tbInvLocation Where LocationID = ?"),
        { locationId.trimmed() });
    // An unknown location and a location whose type is NULL both give an empty string.
    return rs.EOF_() ? QString() : rs.Text(QStringLiteral("InventoryType"));
}

} // namespace Global

namespace Module1 {

bool RefNumExists(const QString& refNum)
{
    const QString r = refNum.trimmed();
    db::Recordset rs = Global::DbConnection->Execute(
        QStringLiteral("Select Refnum From BILLING..tbBillDailyBill Where Refnum = ?"
                       " Union All  Select Refnum From BILLING..tbBillOPDailyOut Where Refnum = ?"
                       " Union All  Select Refnum From INVENTORY..tbInvStockcard Where Refnum = ?"),
        { r, r, r });
    // A match in any one of the three tables is enough; only the first row is looked at.
    return !rs.EOF_();
}

bool IsDepartmentCleared(const QString& admissionNumber, const QString& deptCode)
{
    db::Recordset rs = Global::DbConnection->Execute(
        db::SpCall(QStringLiteral("STATION..sp_Nurse_Check_ClearedDepartment"),
                   { admissionNumber.trimmed(), deptCode.trimmed() }));
    if (rs.EOF_())
        return false;
    // A row whose ClearDate reads as empty text still counts as not cleared.
    return !rs.Text(QStringLiteral("ClearDate")).isEmpty();
}

QString NullToSpace(QVariant& value)
{
    const QString result = value.isNull() ? QStringLiteral(" ") : value.toString();
    value = result;
    return result;
}

QString PadLeft(const QString& text, short width, short mode)
{
    if (mode != 1)
        return QString();
    const QString t = text.trimmed();
    if (t.size() < width)
        return t + QString(width - t.size(), QLatin1Char(' '));
    // Example: width 5 and " abcde " trims to five characters, which is not shorter than 5, so "
    // abcde " comes back untrimmed, exactly as passed.
    return text;
}

} // namespace Module1
