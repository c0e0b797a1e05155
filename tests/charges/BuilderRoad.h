#pragma once
// The package builder as the road tests reach it: opened by its menu item from
// the program's own start-up, worked by keys, its packages read back.
#include "Keyboard.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "charges/frmBuild_Package.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "shell/frmMain.h"
#include <QAction>
#include <QTest>
#include <functional>

namespace testsupport {

inline const QString kBuilderClose = QStringLiteral("Are you sure to close this program?");

// Opens the builder as a user does and works it with `act`, which closes it.
inline void openBuilderByMenu(DemoRun& run, const std::function<void(frmBuild_Package*)>& act)
{
    // The program ships the item hidden; nothing of its own shows it.
    QAction* item = run.main->mnuBuildPack;
    item->setVisible(true);
    ModalScript modal;
    modal.then(typedInto<frmBuild_Package>([&](frmBuild_Package* w) {
        QCOMPARE(keyTarget(), w->txtPackageCode);
        act(w);
    }));
    QVERIFY(chooseMenu(QStringLiteral("Maintenance"), QStringLiteral("Build Package")));
    item->setVisible(false);
    QVERIFY(modal.allConsumed());
}

// The edit tab by keys, the package under `code` loaded, the editor over the
// first line's department.
inline void loadOnEditTab(frmBuild_Package* w, const QString& code)
{
    typeKeys(QStringLiteral("<Ctrl+Tab><Alt+C>") + code + QStringLiteral("<Enter>"));
    for (int i = 0; i < 12 && keyTarget() != w->txtEdit; ++i)
        typeKeys(QStringLiteral("<Tab>"));
    QCOMPARE(keyTarget(), w->txtEdit);
    QCOMPARE(w->mshFgEditPackage->Row(), 1);
    QCOMPARE(w->mshFgEditPackage->Col(), 1);
}

// A builder grid's line past its department: item, description, quantity,
// price, amount.
inline QStringList builderCells(ui::FlexGrid* grid, int row)
{
    QStringList out;
    for (int c = 2; c <= 6; ++c)
        out << grid->TextMatrix(row, c);
    return out;
}

// Closes the builder by its Exit key, agreeing to its question.
inline void closeBuilder(MessageScript& msgs)
{
    msgs.expect(kBuilderClose);
    typeKeys(QStringLiteral("<Alt+E>"));
}

// The package stored under `code`, line by line.
inline QStringList storedPackage(DemoRun& run, const QString& code)
{
    return run.rows("SELECT PackageName, PackageType, PackageAmount, RevenueID, ItemID, Quantity, Amount "
                    "FROM Velmora..tbHemoPackage WHERE PackageCode = ? ORDER BY rowid",
                    { code });
}

// A copy of the demo's HMO package (HM HD01, KU SP110, KM MD220) under `code`.
inline void copyHmoPackageAs(DemoRun& run, const QString& code)
{
    exec(run.conn(),
         "INSERT INTO Velmora..tbHemoPackage (PackageCode, ItemID, RevenueID, Quantity, Amount, UserID, "
         "ItemDescription, PackageType, PackageName, PackageAmount) SELECT ?, ItemID, RevenueID, Quantity, Amount, "
         "UserID, ItemDescription, PackageType, PackageName, PackageAmount FROM Velmora..tbHemoPackage "
         "WHERE PackageCode = 'PKG-H' ORDER BY rowid",
         { code });
}

} // namespace testsupport
