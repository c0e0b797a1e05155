/*
 * Looks up generic drug entries for the generic-name pick list. It matches the typed text against
 * both the generic code and the generic name, offers only rows with Status 0, and adds each
 * entry's classification name, or an empty string when it has none.
 */
#include "ListGeneric.h"
#include "ComponentQuery.h"
#include "platform/db/Connection.h"
#include "platform/db/ServerText.h"

TQ_COMPONENT(components::ListGeneric, "Cindral.clsListGeneric");

namespace components {

db::Recordset ListGeneric::genericsFor(const QString& text) const
{
    // Both LIKE slots get the same pattern, so a row qualifies when either its code or its name
    // matches. The ESCAPE clause makes a backslash the escape character within that pattern.
    const QString like = db::likePrefix(text.trimmed());
    return components::query(conn(),
        QStringLiteral("SELECT g.GenericID, g.GenericName, isnull(c.ClassificationName, '') AS ClassificationName "
                       "FROM INVENTORY..tbInvGeneric g "
                       "LEFT JOIN INVENTORY..tbInvClassification c ON c.ClassificationID = g.ClassificationID "
                       "WHERE g.Status = 0 AND (g.GenericID LIKE ? ESCAPE '\\' OR g.GenericName LIKE ? ESCAPE '\\') "
                       "ORDER BY g.GenericName, g.GenericID"),
        { like, like });
}

} // namespace components
