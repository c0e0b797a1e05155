/*
 * Checks a typed revenue-centre code against the revenue-code master through one stored procedure
 * in three modes and, on success, copies the centre's row into clsRevenueCode's properties.
 */
#include "clsRevenueCode.h"
#include "Global.h"
#include "common/LineNamed.h"
#include "frmSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"

namespace {

// Shared by the parameterised calls and by the text query the picker runs, so both reach the same
// procedure.
const QString kSearchRevenue = QStringLiteral("Velmora..spKidney_SearchRevenue");

// mode '1' exact, '2' similar codes, '0' the picker's list
db::Recordset searchRevenue(const QString& mode, const QString& text)
{
    return Global::DbConnection->Execute(db::SpCall(kSearchRevenue, { mode, text }));
}

} // namespace

bool clsRevenueCode::ValidateRevenue(const QString& code, int lineNo)
{
    db::Recordset rs = searchRevenue(QStringLiteral("1"), code);
    if (rs.RecordCount() != 1) {
        if (searchRevenue(QStringLiteral("2"), code).EOF_()) {
            const QString words = QStringLiteral("Item does not exists.");
            ui::MsgBox(lineNo > 0 ? LineNamed(lineNo, words) : words, ui::vbExclamation + ui::vbOKOnly);
            return false;
        }
        frmSearch* picker = ui::Forms::get<frmSearch>();
        picker->setSearchCaption(QStringLiteral("Revenue Codes"));
        picker->setCriteria(code);
        picker->setQuery(kSearchRevenue + QStringLiteral(" '0','##'"));
        picker->Show();
        if (!picker->Valid())
            return false;
        // The picker's choice is searched exactly again; if it has left the master since the list
        // was shown, a DbError is raised.
        rs = searchRevenue(QStringLiteral("1"), picker->ResultCode());
        if (rs.EOF_())
            throw db::DbError(QStringLiteral("The revenue centre %1 is no longer in the revenue-code master.")
                                  .arg(picker->ResultCode()));
    }
    m_revenueId = rs.Text(QStringLiteral("RevenueID"));
    m_revenue = rs.Text(QStringLiteral("Revenue"));
    m_withItems = rs.Text(QStringLiteral("WithItems"));
    m_searchInventory = rs.Bool(QStringLiteral("SearchInventory"));
    m_locationId = rs.Text(QStringLiteral("LocationID"));
    return true;
}
