#include "DietPosting.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerText.h"
#include "platform/db/SpCall.h"
#include "platform/db/Transaction.h"
#include "receivables/ReceivableSaving.h"

namespace DietPosting {

std::optional<Diet> FindDiet(db::Connection& conn, const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    db::Recordset rs = conn.Execute(
        QStringLiteral("SELECT DietID, Diet FROM BUILD_FILE..tbCoDiet WHERE DietID = ? OR Diet = ? ORDER BY DietID"),
        { t, t });
    if (rs.EOF_()) {
        rs = conn.Execute(QStringLiteral("SELECT DietID, Diet FROM BUILD_FILE..tbCoDiet WHERE Diet LIKE ? ESCAPE '\\' "
                                         "ORDER BY DietID"),
                          { db::likePrefix(t) });
        if (rs.RecordCount() != 1)
            return std::nullopt;
    }
    return Diet{ rs.Text(QStringLiteral("Diet")), rs.Text(QStringLiteral("DietID")), QString() };
}

bool Save(db::Connection& conn, const Order& order, QString* error)
{
    if (order.DietCode.trimmed().isEmpty()) {
        if (error)
            *error = InvalidDietMessage;
        return false;
    }
    return db::runInTransaction(conn, [&] {
        conn.Execute(db::SpCall(QStringLiteral("STATION..Nurse_AppendDiet"),
                                { order.AdmissionNumber, order.HospitalNumber, order.DietCode,
                                  Receivables::ChargeDateText(order.When), order.Remarks, order.OrderedBy,
                                  order.ExtraMeal ? QStringLiteral("Y") : QString() }));
    }, error);
}

} // namespace DietPosting
