#pragma once
#include "Component.h"
#include "platform/db/Recordset.h"
#include <QString>

namespace db { class Connection; }

namespace components {

class SessionConnection;

// A drug and supply pick list: the plain list or the generic-name one, which the
// program holds alike.
class DrugPickList : public Component {
public:
    // Connects to the database named by a connection string (the session
    // connection of that string). True when it is open.
    virtual bool InitConnection(const QString& connectionString);
    // Runs on a connection the caller owns (tests and tools).
    void attach(db::Connection* conn) { m_direct = conn; }

    SessionConnection* connection() const { return m_session; }
    db::Connection& conn() const;

    // The caption of the next list shown.
    QString ListTitle() const { return m_title; }
    void ListTitle(const QString& title) { m_title = title; }

    // Shows the items stocked at `locationId` (any location when it is empty)
    // as a modal pick list, starting with those whose name or code begins with
    // `text` (a number or blanks list everything). Answers the picked item's
    // code, "" when none was picked. `generic` is not used by the plain list.
    QString ShowList(const QString& text, bool generic, const QString& locationId);

    // The items of a location whose code or name begins with `text` (all for an
    // empty text): ItemID, ItemName, SellingPriceIn, SellingPriceOut. With no
    // location, the active items stocked anywhere: ItemID, ItemName.
    db::Recordset itemsAt(const QString& locationId, const QString& text) const;

protected:
    // The rows the pick list offers for a text; the first field is the code answered.
    virtual db::Recordset pickRows(const QString& locationId, const QString& text) const
    {
        return itemsAt(locationId, text);
    }
    virtual QString defaultTitle() const { return QStringLiteral("Items"); }

private:
    SessionConnection* m_session = nullptr;
    db::Connection* m_direct = nullptr;
    QString m_title;
};

} // namespace components
