#include "DeletionPassword.h"
#include "platform/components/PasswordHash.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace DeletionPassword {

bool Check(db::Connection& conn, const QString& entry)
{
    db::Recordset rs = conn.Execute(QStringLiteral(
        "SELECT DeletionPasswordHash FROM Velmora..tq_UnitSettings WHERE DeletionPasswordHash IS NOT NULL"));
    if (rs.EOF_() || rs.Text(QStringLiteral("DeletionPasswordHash")).isEmpty())
        return false;
    return components::verifyPassword(rs.Text(QStringLiteral("DeletionPasswordHash")), entry.toUpper());
}

QString Hash(const QString& password) { return components::hashPassword(password.toUpper()); }

void Set(db::Connection& conn, const QString& password)
{
    const QString hash = Hash(password);
    db::Recordset rs = conn.Execute(QStringLiteral("SELECT COUNT(*) AS N FROM Velmora..tq_UnitSettings"));
    if (rs.Value(QStringLiteral("N")).toInt() == 0)
        conn.Execute(QStringLiteral("INSERT INTO Velmora..tq_UnitSettings (DeletionPasswordHash) VALUES (?)"), { hash });
    else
        conn.Execute(QStringLiteral("UPDATE Velmora..tq_UnitSettings SET DeletionPasswordHash = ?"), { hash });
}

} // namespace DeletionPassword
