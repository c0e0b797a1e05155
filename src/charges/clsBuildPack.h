#pragma once
#include "platform/db/SpCall.h"
#include <QString>

namespace db { class Connection; }
namespace ui { class FlexGrid; }
class PackageLineGrid;
class frmBuild_Package;

// The package master: reads and writes the unit's package table
// (Velmora..tbHemoPackage, one row per package line). One program-wide
// instance, BuildPack(), created on first use.
class clsBuildPack {
public:
    // Plain storage (only GetLocationID writes one of them).
    QString PackCode;
    bool blnFound = false;
    double dblRate = 0;
    QString strDescription;
    QString StrItemid;
    bool blnCheckCode = false;
    QString LocationID;

    // The statement of one package line (Velmora..spKidney_BuildPackage): code,
    // item, department, quantity, amount, the signed-in employee, description,
    // type, name, package amount. `user` is not used: the signed-in employee is.
    static db::SpCall spBuildPackage(const QString& code, const QString& itemCode, const QString& departmentCode,
                                     const QString& quantity, const QString& amount, const QString& user,
                                     const QString& description, const QString& packageType,
                                     const QString& packageName, const QString& packageAmount);
    // The same for a package whose code changed (Velmora..spKidney_UpdatePackage),
    // the old code after the description.
    static db::SpCall spUpdatePackage(const QString& code, const QString& itemCode, const QString& departmentCode,
                                      const QString& quantity, const QString& amount, const QString& user,
                                      const QString& description, const QString& oldCode,
                                      const QString& packageType, const QString& packageName,
                                      const QString& packageAmount);

    // Pours the package's lines into a charge entry grid from its last row on,
    // one row each, and leaves one new empty last row: department, item,
    // description, quantity, unit price (amount / quantity, a quantity of 0
    // counting as 1), amount, stock location ("199" for "KM", "200" for "KU"),
    // package name, code and amount. A code without lines adds nothing.
    void LoadPackage(const QString& code, ui::FlexGrid& grid);
    // The same into the charge window's entry grid.
    void LoadPackage(const QString& code);

    // Pours the package's lines into the assessment grid after its last line
    // with a department (the typed code in `typedRow` is not a line and gives
    // its row up), with one empty row after them: "*", department, item,
    // description, unit price, quantity, amount, and in columns 11 to 13 the
    // package code (empty for a NON-HMO package), amount and name. One package
    // on the assessment's lines: while one stands in the grid a second one is
    // refused with a message; once its lines are gone (the grid cleared) a
    // package is taken again. A code without lines changes nothing.
    // True when lines were loaded.
    bool LoadAssessPackage(const QString& code, ui::FlexGrid& grid, int typedRow);
    // The packages whose lines (marked "*") stand in the assessment grid.
    static int PackagesOnGrid(const ui::FlexGrid& grid);

    // True when a package is stored under the code.
    bool ValidateCode(const QString& code);
    // Reads the department's stock location into LocationID ("" when none);
    // false, and LocationID unchanged, when the department is unknown.
    bool GetLocationID(const QString& departmentCode);

    // ---- the package builder's members (clsBuildPackBuilder.cpp) ----
    // Fills the builder's edit tab from the package stored under the code:
    // its type, name and amount, and its lines into the edit grid. Nothing on
    // the tab changes when no package is stored under the code.
    void LoadBuildPackage(const QString& code, frmBuild_Package& builder);
    // The writes take the package the dialysis component holds (type, name,
    // amount, written by the builder just before) with the lines of the
    // builder's grid; `amountBox` is the text of the tab's amount box. Each
    // shows its refusal or its error, and its success, and answers true when
    // the package was written.
    // The tab "Add Package": a new package under `code` (refused when the code
    // is taken).
    bool SaveBuildPackage(const QString& code, const PackageLineGrid& lines, const QString& amountBox);
    // The tab "Edit Package": the package loaded under `loadedCode`, written
    // back whole; refused when `code` (the code box now) is another.
    bool SaveADDPackage(const QString& code, const QString& loadedCode, const PackageLineGrid& lines,
                        const QString& amountBox);
    // The edit tab's package stored under a new code, `code`, its lines
    // replacing those of `oldCode`; "Package Successfully Updated". No window
    // offers it: the edit tab writes back under the loaded code.
    bool SaveUpdatePackage(const QString& code, const QString& oldCode, const PackageLineGrid& lines,
                           const QString& amountBox);

private:
    db::Connection& conn() const;
};

// The program-wide package master.
clsBuildPack& BuildPack();
