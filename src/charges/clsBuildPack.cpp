/*
 * Reads and writes the package master for the package builder and pours a package's lines into
 * charge and assessment grids. Every query goes through conn(), which throws a DbError when the
 * program has no connection. The stored procedure builders add the signed-in employee themselves.
 * LoadAssessPackage first counts the packages already on the grid through PackagesOnGrid and
 * refuses a second one.
 */
#include "clsBuildPack.h"
#include "charges/frmCharge.h"
#include "common/Formats.h"
#include "platform/components/CurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ServerText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "shell/Global.h"
#include <QSet>
#include <QVector>
#include <memory>

clsBuildPack& BuildPack()
{
    // A function-local static, built on the first call and shared by every later caller.
    static clsBuildPack instance;
    return instance;
}

db::Connection& clsBuildPack::conn() const
{
    if (!Global::DbConnection)
        throw db::DbError(QStringLiteral("There is no database connection."));
    return *Global::DbConnection;
}

static QString employeeCode()
{
    // With no one signed in, the procedures receive an empty employee code.
    return Global::CurrentUser ? Global::CurrentUser->EmployeeCode() : QString();
}

db::SpCall clsBuildPack::spBuildPackage(const QString& code, const QString& itemCode, const QString& departmentCode,
                                        const QString& quantity, const QString& amount, const QString&,
                                        const QString& description, const QString& packageType,
                                        const QString& packageName, const QString& packageAmount)
{
    // The unnamed parameter is ignored, and the signed-in employee's code takes its place, sixth
    // in the list.
    return db::SpCall(QStringLiteral("Velmora..spKidney_BuildPackage"),
                      { code, itemCode, departmentCode, quantity, amount, employeeCode(), description, packageType,
                        packageName, packageAmount });
}

db::SpCall clsBuildPack::spUpdatePackage(const QString& code, const QString& itemCode, const QString& departmentCode,
                                         const QString& quantity, const QString& amount, const QString&,
                                         const QString& description, const QString& oldCode,
                                         const QString& packageType, const QString& packageName,
                                         const QString& packageAmount)
{
    return db::SpCall(QStringLiteral("Velmora..spKidney_UpdatePackage"),
                      { code, itemCode, departmentCode, quantity, amount, employeeCode(), description, oldCode,
                        packageType, packageName, packageAmount });
}

void clsBuildPack::LoadPackage(const QString& code, ui::FlexGrid& grid)
{
    db::Recordset rs = conn().Execute(
        QStringLiteral("select Revenueid, Itemid, ItemDescription, Quantity, Amount, PackageName, PackageCode, "
                       "PackageAmount from velmora..tbhemopackage where packagecode = ?"),
        { db::withoutTrailingBlanks(code) });
    for (; !rs.EOF_(); rs.MoveNext()) {
        // Each line goes into the grid's current last row, and a row is added after it, so the
        // grid always ends with one empty row.
        const int r = grid.Rows() - 1;
        const QString dept = rs.Text("Revenueid");
        const double quantity = Formats::Val(rs.Text("Quantity"));
        const double amount = Formats::Val(rs.Text("Amount"));
        grid.setTextMatrix(r, 1, dept);
        grid.setTextMatrix(r, 2, rs.Text("Itemid"));
        grid.setTextMatrix(r, 3, rs.Text("ItemDescription"));
        grid.setTextMatrix(r, 4, rs.Text("Quantity"));
        // A quantity of 0 counts as 1, so a line with an amount of 250 and a quantity of 0 shows a
        // unit price of 250; column 6 keeps the amount text as stored.
        grid.setTextMatrix(r, 5, Formats::GeneralNumber(amount / (quantity == 0 ? 1 : quantity)));
        grid.setTextMatrix(r, 6, rs.Text("Amount"));
        const QString d = dept.trimmed().toUpper();
        // Only "KM" and "KU", compared trimmed and upper-cased, get a stock location; any other
        // department leaves column 7 empty.
        grid.setTextMatrix(r, 7, d == QLatin1String("KM") ? QStringLiteral("199")
                                 : d == QLatin1String("KU") ? QStringLiteral("200") : QString());
        grid.setTextMatrix(r, 8, rs.Text("PackageName"));
        grid.setTextMatrix(r, 9, rs.Text("PackageCode"));
        grid.setTextMatrix(r, 10, rs.Text("PackageAmount"));
        grid.setRows(grid.Rows() + 1);
    }
}

void clsBuildPack::LoadPackage(const QString& code)
{
    LoadPackage(code, *ui::Forms::get<frmCharge>()->mshflexEntry);
}

bool clsBuildPack::ValidateCode(const QString& code)
{
    return !conn().Execute(QStringLiteral("select PackageCode from Velmora..tbHemoPackage where packagecode = ?"),
                           { db::withoutTrailingBlanks(code) }).EOF_();
}

int clsBuildPack::PackagesOnGrid(const ui::FlexGrid& grid)
{
    QSet<QString> packages;
    for (int r = 1; r < grid.Rows(); ++r)
        if (grid.TextMatrix(r, 0) == QLatin1String("*") && !grid.TextMatrix(r, 1).isEmpty())
            packages.insert(grid.TextMatrix(r, 11).trimmed() + QLatin1Char('\t') + grid.TextMatrix(r, 13).trimmed());
    return int(packages.size());
}

bool clsBuildPack::GetLocationID(const QString& departmentCode)
{
    db::Recordset rs = conn().Execute(
        QStringLiteral("Select LocationID from build_file..tbcorevenuecode where revenueid = ?"), { departmentCode });
    if (rs.EOF_())
        return false;
    // LocationID is written only when the department is found.
    LocationID = rs.Text("LocationID");
    return true;
}

bool clsBuildPack::LoadAssessPackage(const QString& code, ui::FlexGrid& grid, int typedRow)
{
    // One package an assessment, counted on the lines the grid shows: once its
    // lines are gone (the grid laid out again) another may be entered.
    Global::PackageLoadCount = PackagesOnGrid(grid);
    if (Global::PackageLoadCount >= 1) {
        ui::MsgBox(QStringLiteral("You have already entered a package for this patient..."), ui::vbInformation,
                   QStringLiteral("Velmora"));
        return false;
    }
    db::Recordset rs = conn().Execute(
        QStringLiteral("select PackageType, PackageName, PackageCode, PackageAmount, Revenueid, Itemid, "
                       "ItemDescription, Quantity, Amount from velmora..tbhemopackage where packagecode = ?"),
        { db::withoutTrailingBlanks(code) });
    // An unknown code returns before the grid is touched, so the typed code stays in its row.
    if (rs.EOF_())
        return false;
    struct PackLine { QString dept, item, description, quantity, amount, code, packageAmount, name; };
    QVector<PackLine> lines;
    // All lines are read first so the grid is sized once; a PackageType of "0" leaves column 11
    // empty.
    for (; !rs.EOF_(); rs.MoveNext())
        lines.push_back({ rs.Text("Revenueid"), rs.Text("Itemid"), rs.Text("ItemDescription"), rs.Text("Quantity"),
                          rs.Text("Amount"),
                          rs.Text("PackageType").trimmed() == QLatin1String("0") ? QString() : rs.Text("PackageCode"),
                          rs.Text("PackageAmount"), rs.Text("PackageName") });
    if (typedRow >= 1 && typedRow < grid.Rows())
        grid.setTextMatrix(typedRow, 1, QString());
    // After the last line entered, wherever it stands: lines typed or left
    // with gaps above are never overwritten or cut off.
    int last = 0;
    for (int r = 1; r < grid.Rows(); ++r)
        if (!grid.TextMatrix(r, 1).isEmpty())
            last = r;
    // For example, a last line at row 3 and two package lines fill rows 4 and 5, leave row 6 empty
    // and set 7 rows; rows beyond those with an empty column 1 are dropped.
    grid.setRows(last + int(lines.size()) + 2);
    int row = last + 1;
    for (const PackLine& l : lines) {
        const double quantity = Formats::Val(l.quantity);
        const double amount = Formats::Val(l.amount);
        // Every column is cleared first, so text left in a reused row does not mix with the
        // package line.
        for (int c = 0; c < grid.Cols(); ++c)
            grid.setTextMatrix(row, c, QString());
        grid.setTextMatrix(row, 1, l.dept);
        grid.setTextMatrix(row, 2, l.item);
        grid.setTextMatrix(row, 3, l.description);
        // Price and amount in the grid's one form ("0.00"), as its typed lines.
        grid.setTextMatrix(row, 4, Formats::Amount(amount / (quantity == 0 ? 1 : quantity)));
        // Here quantity sits in column 5, after the price, which is the reverse of LoadPackage's
        // order.
        grid.setTextMatrix(row, 5, l.quantity);
        grid.setTextMatrix(row, 6, Formats::Amount(amount));
        grid.setTextMatrix(row, 11, l.code);
        grid.setTextMatrix(row, 12, l.packageAmount);
        grid.setTextMatrix(row, 13, l.name);
        grid.setTextMatrix(row, 0, QStringLiteral("*"));
        ++row;
    }
    for (int c = 0; c < grid.Cols(); ++c)
        grid.setTextMatrix(row, c, QString());
    // Leaves the global count at 1 after a load; each later call recounts it from the grid first.
    ++Global::PackageLoadCount;
    return true;
}
