#include "DeletionPassword.h"
#include "platform/components/PasswordHash.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace DeletionPassword {

bool Check(db::Connection& conn, const QString& entry)
{
    db::Recordset rs = conn.Execute(
        QStringLiteral("SELECT DeletionPasswordHash FROM Velmora..tbKidneySettings WHERE DeletionPasswordHash IS NOT NULL"));
    if (rs.EOF_() || rs.Text(QStringLiteral("DeletionPasswordHash")).isEmpty())
        return false;
    return components::verifyPassword(rs.Text(QStringLiteral("DeletionPasswordHash")), entry.toUpper());
}

void Set(db::Connection& conn, const QString& password)
{
    const QString hash = components::hashPassword(password.toUpper());
    db::Recordset rs = conn.Execute(QStringLiteral("SELECT COUNT(*) AS N FROM Velmora..tbKidneySettings"));
    if (rs.Value(QStringLiteral("N")).toInt() == 0)
        conn.Execute(QStringLiteral("INSERT INTO Velmora..tbKidneySettings (DeletionPasswordHash) VALUES (?)"), { hash });
    else
        conn.Execute(QStringLiteral("UPDATE Velmora..tbKidneySettings SET DeletionPasswordHash = ?"), { hash });
}

} // namespace DeletionPassword
