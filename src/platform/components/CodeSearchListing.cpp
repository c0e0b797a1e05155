#include "CodeSearch.h"
#include "SessionConnection.h"
#include "platform/db/DbError.h"

namespace components {

bool CodeSearch::SearchListing(const QString& code, int kind)
{
    const QString key = code.trimmed();
    if (kind != ListingDoctor || key.isEmpty())
        return false;
    if (!m_connection || !m_connection->IsOpen())
        throw db::DbError(QStringLiteral("The code search is not connected to the database."));
    db::Recordset rs = (*m_connection)->Execute(
        QStringLiteral("SELECT DoctorID, LastName, FirstName, MiddleName FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ?"),
        { key });
    if (rs.EOF_())
        return false;
    DoctorRecord = Doctor{ rs.Text(QStringLiteral("DoctorID")), rs.Text(QStringLiteral("LastName")),
                           rs.Text(QStringLiteral("FirstName")), rs.Text(QStringLiteral("MiddleName")) };
    return true;
}

} // namespace components
