/*
 * Shows the inventory items as a modal pick list and answers the code picked. The rows come from
 * pickRows, which by default is itemsAt; ShowList gives the dialog a callback that calls pickRows
 * again for each typed text, so a subclass that overrides pickRows and defaultTitle reuses the
 * same dialog and lookup.
 */
#include "DrugPickList.h"
#include "ComponentQuery.h"
#include "PickListDialog.h"
#include "SessionConnection.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ServerText.h"
#include "platform/ui/Forms.h"
#include <memory>

namespace components {

bool DrugPickList::InitConnection(const QString& connectionString)
{
    m_session = SessionConnection::findOpen(connectionString);
    return m_session != nullptr;
}

db::Connection& DrugPickList::conn() const
{
    return componentConnection(m_direct, m_session, QStringLiteral("drug list"));
}

db::Recordset DrugPickList::itemsAt(const QString& locationId, const QString& text) const
{
    // db::likePrefix turns the trimmed text into the pattern matched against code or name, with
    // backslash as the escape character.
    const QString like = db::likePrefix(text.trimmed());
    // A blank location lists each active item stocked somewhere once, through EXISTS, and without
    // prices, since prices are held per location row.
    if (locationId.trimmed().isEmpty())
        return components::query(conn(),
            QStringLiteral("SELECT m.ItemID, m.ItemName FROM INVENTORY..tbInvMaster m WHERE m.Status = 0 "
                           "AND EXISTS (SELECT 1 FROM INVENTORY..tbInvItemLocation l WHERE l.ItemID = m.ItemID) "
                           "AND (m.ItemID LIKE ? ESCAPE '\\' OR m.ItemName LIKE ? ESCAPE '\\') "
                           "ORDER BY m.ItemName, m.ItemID"),
            { like, like });
    return components::query(conn(),
        QStringLiteral("SELECT m.ItemID, m.ItemName, l.SellingPriceIn, l.SellingPriceOut "
                       "FROM INVENTORY..tbInvItemLocation l JOIN INVENTORY..tbInvMaster m ON m.ItemID = l.ItemID "
                       "WHERE l.LocationID = ? AND m.Status = 0 "
                       "AND (m.ItemID LIKE ? ESCAPE '\\' OR m.ItemName LIKE ? ESCAPE '\\') "
                       "ORDER BY m.ItemName, m.ItemID"),
        { locationId.trimmed(), like, like });
}

QString DrugPickList::ShowList(const QString& text, bool, const QString& locationId)
{
    bool isNumber = false;
    // A numeric text such as "123" or " 4.5 " opens the list unfiltered; any other text is passed
    // on untrimmed as the first filter.
    text.trimmed().toDouble(&isNumber);
    const QString first = isNumber ? QString() : text;
    const QString location = locationId;
    // The callback captures this and a copy of the location; the dialog and its callback are
    // destroyed when ShowList returns.
    auto dlg = std::make_unique<PickListDialog>(
        m_title.isEmpty() ? defaultTitle() : m_title,
        [this, location](const QString& t) { return pickRows(location, t); }, first);
    dlg->Show();
    // Without a valid pick the answer is "".
    return dlg->Valid() ? dlg->ResultCode() : QString();
}

} // namespace components
