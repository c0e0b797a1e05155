/*
 * Checks the deletion password and makes its hash, upper-casing the text on both paths so a check
 * matches whatever case the password was set in.
 */
#include "DeletionPassword.h"
#include "platform/components/PasswordHash.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace DeletionPassword {

bool Check(db::Connection& conn, const QString& entry)
{
    db::Recordset rs = conn.Execute(QStringLiteral(
        "SELECT DeletionPasswordHash FROM Velmora..tq_UnitSettings WHERE DeletionPasswordHash IS NOT NULL"));
    // No row, or an empty stored hash, means no password is set, and every entry fails.
    if (rs.EOF_() || rs.Text(QStringLiteral("DeletionPasswordHash")).isEmpty())
        return false;
    return components::verifyPassword(rs.Text(QStringLiteral("DeletionPasswordHash")), entry.toUpper());
}

QString Hash(const QString& password) { return components::hashPassword(password.toUpper()); }

} // namespace DeletionPassword
