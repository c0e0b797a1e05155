// The package members of the dialysis main component.
#include "HemoMain.h"
#include "platform/components/PickListDialog.h"
#include "platform/db/Connection.h"
#include "platform/db/ServerText.h"
#include "platform/ui/Forms.h"
#include <memory>

// The second argument is ignored. Only trailing blanks are removed, so "  P1" is looked up with
// its leading blanks. A blank or empty code returns false without a query.
bool HemoMain::IsPackageCode(const QString& code, int)
{
    const QString key = db::withoutTrailingBlanks(code);
    if (key.isEmpty())
        return false;
    return !conn().Execute(QStringLiteral("SELECT 1 AS found FROM Velmora..tbHemoPackage WHERE PackageCode = ?"),
                           { key }).EOF_();
}

// Trims both ends, unlike IsPackageCode. An all-blank code is looked up as the empty text.
bool HemoMain::IsNewPackageCode(const QString& code)
{
    return conn().Execute(QStringLiteral("SELECT 1 AS found FROM Velmora..tbHemoPackage WHERE PackageCode = ?"),
                          { code.trimmed() }).EOF_();
}

void HemoMain::ViewPackageCodes()
{
    // Matches on either code or name, using db::likePrefix's pattern with backslash as the escape.
    // Rows are grouped by code because a package is stored as several lines, and count(*) gives
    // how many.
    auto search = [this](const QString& text) {
        const QString like = db::likePrefix(text.trimmed());
        return conn().Execute(
            QStringLiteral("SELECT PackageCode, max(PackageName) AS PackageName, "
                           "CASE max(PackageType) WHEN '1' THEN 'HMO' ELSE 'NON-HMO' END AS PackageType, "
                           "max(PackageAmount) AS PackageAmount, count(*) AS Lines "
                           "FROM Velmora..tbHemoPackage "
                           "WHERE PackageCode LIKE ? ESCAPE '\\' OR PackageName LIKE ? ESCAPE '\\' "
                           "GROUP BY PackageCode ORDER BY PackageCode"),
            { like, like });
    };
    // The dialog is owned here and destroyed when the function returns, after Show.
    auto dlg = std::make_unique<components::PickListDialog>(QStringLiteral("Package Codes"), search, QString());
    dlg->Show();
}
