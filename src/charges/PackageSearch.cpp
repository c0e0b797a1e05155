/*
 * Finds a package of the package master by exact code, falling back to a pick list, and shapes it
 * as a searched revenue item. Search tries Find first and opens the list only when that fails. The
 * code picked goes through Find again, so a typed package and a picked one come back named and
 * priced the same way.
 */
#include "PackageSearch.h"
#include "SlipRules.h"
#include "platform/components/PickListDialog.h"
#include "platform/db/Connection.h"
#include "platform/db/ServerText.h"
#include <memory>

namespace PackageSearch {

db::Recordset Listing(db::Connection& conn, const QString& text)
{
    // The same pattern is bound to both placeholders, so the text may match the start of either
    // the code or the name.
    const QString like = db::likePrefix(text.trimmed());
    // The table holds one row per package line, so grouping by code lists each package once, with
    // max taking one name and amount for it.
    return conn.Execute(
        QStringLiteral("SELECT PackageCode AS Code, max(PackageName) AS Description, max(PackageAmount) AS Amount "
                       "FROM Velmora..tbHemoPackage WHERE PackageCode LIKE ? ESCAPE '\\' "
                       "OR PackageName LIKE ? ESCAPE '\\' GROUP BY PackageCode ORDER BY max(PackageName), PackageCode"),
        { like, like });
}

std::optional<components::CodeSearchOtherRevenue> Find(db::Connection& conn, const QString& code)
{
    const std::optional<SlipRules::Package> p = SlipRules::PackageOf(conn, db::withoutTrailingBlanks(code));
    if (!p)
        return std::nullopt;
    components::CodeSearchOtherRevenue r;
    r.ResultCode = p->Code;
    r.OtherRevenue = p->Name.trimmed().isEmpty() ? p->Code : p->Name.trimmed();
    // All six rate classes carry the one package amount, and FixRate "Y" marks the price as fixed.
    r.RateA = r.RateB = r.RateC = r.RateD = r.RateE = r.RateH = p->Amount;
    r.FixRate = QStringLiteral("Y");
    return r;
}

std::optional<components::CodeSearchOtherRevenue> Search(db::Connection& conn, const QString& text)
{
    if (auto found = Find(conn, text))
        return found;
    auto dlg = std::make_unique<components::PickListDialog>(
        QStringLiteral("Packages"), [&conn](const QString& t) { return Listing(conn, t); }, text.trimmed());
    dlg->Show();
    if (!dlg->Valid())
        return std::nullopt;
    return Find(conn, dlg->ResultCode());
}

} // namespace PackageSearch
