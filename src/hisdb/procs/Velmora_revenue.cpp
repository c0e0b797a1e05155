// The unit's revenue-centre search.
#include "ProcText.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ProcRegistry.h"
#include "platform/db/Recordset.h"

// Mode '1' (exact): the centre whose code is the text, with RevenueID, Revenue,
// WithItems, SearchInventory, LocationID. Mode '2' (similar): the centres whose
// code or name begins with the text. Mode '0' (list, for the picker): the same
// centres as name (first field) and code (second), in order of name.
TQ_PROC("Velmora..spKidney_SearchRevenue")
{
    const QString mode = db::argAt(args, 0).trimmed();
    const QString text = hisdb::withoutTrailingBlanks(db::argAt(args, 1));
    if (mode == QLatin1String("1"))
        return conn.Execute(QStringLiteral("SELECT RevenueID, ItemName AS Revenue, WithItems, SearchInventory, LocationID "
                                           "FROM BUILD_FILE..tbCoRevenueCode WHERE RevenueID = ?"),
                            { text });
    if (mode == QLatin1String("2"))
        return conn.Execute(QStringLiteral("SELECT RevenueID, ItemName AS Revenue FROM BUILD_FILE..tbCoRevenueCode "
                                           "WHERE RevenueID LIKE ? ESCAPE '\\' OR ItemName LIKE ? ESCAPE '\\' "
                                           "ORDER BY ItemName"),
                            { hisdb::likePrefix(text), hisdb::likePrefix(text) });
    if (mode == QLatin1String("0"))
        return conn.Execute(QStringLiteral("SELECT ItemName AS [Revenue Centre], RevenueID AS [Code] "
                                           "FROM BUILD_FILE..tbCoRevenueCode "
                                           "WHERE RevenueID LIKE ? ESCAPE '\\' OR ItemName LIKE ? ESCAPE '\\' "
                                           "ORDER BY ItemName"),
                            { hisdb::likePrefix(text), hisdb::likePrefix(text) });
    throw db::DbError(QStringLiteral("spKidney_SearchRevenue: unknown search mode '%1'.").arg(hisdb::quotedValue(mode)));
}
