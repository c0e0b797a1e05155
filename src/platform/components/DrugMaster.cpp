/*
 * Looks items and generic names up in the inventory master and appends stock-card movements, all
 * on the connection that DrugMaster::conn picks from the one given to attach and the session
 * connection found by InitConnect. DrugRecord and DrugGeneric hold the lookups' results; each
 * keeps a pointer to its owning DrugMaster and runs its queries through the owner's conn().
 * AppendStockCard hands one movement to a stored procedure and answers the id it returns.
 */
#include "DrugMaster.h"
#include "ComponentQuery.h"
#include "SessionConnection.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SpCall.h"
#include "platform/format/Formats.h"
#include <QLocale>

namespace components {

TQ_COMPONENT(DrugMaster, "Maravex.clsDrug");

bool DrugMaster::InitConnect(const QString& connectionString)
{
    // Whatever findOpen answers is stored, so a failed call also drops any session found earlier.
    m_session = SessionConnection::findOpen(connectionString);
    return m_session != nullptr;
}

db::Connection& DrugMaster::conn() const
{
    return componentConnection(m_direct, m_session, QStringLiteral("drug master"));
}

// Both overloads share search; a null location pointer means no location filter.
bool DrugRecord::SearchDrug(const QString& code, const QString& locationId) { return search(code, &locationId); }
bool DrugRecord::SearchDrug(const QString& code) { return search(code, nullptr); }

bool DrugRecord::search(const QString& code, const QString* locationId)
{
    QString sql = QStringLiteral(
        "SELECT m.ItemID, m.ItemName, isnull(m.GenericName, '') AS GenericName, "
        "isnull(m.InventoryCode, '') AS InventoryCode, m.Status, l.LocationID, l.SellingPriceIn, l.SellingPriceOut "
        "FROM INVENTORY..tbInvMaster m JOIN INVENTORY..tbInvItemLocation l ON l.ItemID = m.ItemID "
        "WHERE m.ItemID = ?");
    // Code and location are trimmed before binding, so blanks around them never make a search
    // miss.
    QVariantList params { code.trimmed() };
    if (locationId) {
        sql += QStringLiteral(" AND l.LocationID = ?");
        params << locationId->trimmed();
    }
    // Without a location filter the item may be stocked at several locations; only the first row
    // is read, so the record describes the lowest LocationID.
    sql += QStringLiteral(" ORDER BY l.LocationID");
    db::Recordset rs = components::query(m_owner->conn(), sql, params);
    // Nothing is assigned on a miss.
    if (rs.EOF_())
        return false;
    DrugCode = rs.Text("ItemID");
    DrugName = rs.Text("ItemName");
    GenericName = rs.Text("GenericName");
    InventoryCode = rs.Text("InventoryCode");
    LocationID = rs.Text("LocationID");
    Status = rs.Bool("Status");
    Invent.SellingPriceIn = rs.Num("SellingPriceIn");
    Invent.SellingPriceOut = rs.Num("SellingPriceOut");
    return true;
}

bool DrugGeneric::Search(const QString& code)
{
    const QString key = code.trimmed();
    // A blank code is refused before any query.
    if (key.isEmpty())
        return false;
    // Only entries with Status 0 match; the LEFT JOIN keeps entries without a classification,
    // whose name comes back as "".
    db::Recordset rs = components::query(m_owner->conn(),
        QStringLiteral("SELECT g.GenericID, g.GenericName, isnull(c.ClassificationName, '') AS ClassificationName "
                       "FROM INVENTORY..tbInvGeneric g "
                       "LEFT JOIN INVENTORY..tbInvClassification c ON c.ClassificationID = g.ClassificationID "
                       "WHERE g.GenericID = ? AND g.Status = 0"),
        { key });
    if (rs.EOF_())
        return false;
    GenericID = rs.Text("GenericID");
    GenericName = rs.Text("GenericName").trimmed();
    ClassificationName = rs.Text("ClassificationName").trimmed();
    return true;
}

qint64 DrugMaster::AppendStockCard(const StockMovement& m) const
{
    // An invalid TransDate stands for now; the time is sent as text in the C locale with a 12-hour
    // clock, so 14:05:09 is written "02:05:09 PM".
    const QDateTime when = m.TransDate.isValid() ? m.TransDate : QDateTime::currentDateTime();
    const QLocale c = QLocale::c();
    // Quantity and Amount go to the procedure as text through Formats::GeneralNumber, signs kept.
    db::SpCall call(QStringLiteral("INVENTORY..tq_AppendStockCard"),
                    { m.HospitalNumber, m.AdmissionNumber, m.ItemID,
                      c.toString(when, QStringLiteral("MM/dd/yyyy hh:mm:ss AP")), m.RefNum,
                      Formats::GeneralNumber(m.Quantity), Formats::GeneralNumber(m.Amount), m.EmployeeCode,
                      m.Remarks, m.LocationID, m.RoomID, m.StockType, m.MovementKind, m.PatientType, m.PackageID,
                      m.RevenueID });
    db::Recordset rs = components::query(conn(), call);
    // The new id is read from the procedure's first row; when no row comes back the answer is 0.
    return rs.EOF_() ? 0 : rs.Int("StockcardID");
}

} // namespace components
