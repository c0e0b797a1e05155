// The package master's writes for the package builder.
#include "clsBuildPack.h"
#include "charges/PackageBuilding.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "shell/Global.h"
#include "treatment/record/HemoMain.h"

namespace {

PackageBuilding::Header heldPackage(const QString& code)
{
    PackageBuilding::Header h;
    h.Code = code;
    if (Global::HemoMain) {
        h.Type = Global::HemoMain->PackageType();
        h.Name = Global::HemoMain->PackageName();
        h.Amount = Global::HemoMain->PackageAmount();
    }
    return h;
}

bool refused(const PackageBuilding::Header& h, const QString& amountBox, const QVector<PackageBuilding::Line>& lines)
{
    const PackageBuilding::Refusal r = PackageBuilding::CheckPackage(h, amountBox, lines);
    if (r.refused())
        ui::MsgBox(r.Text, r.Icon, r.Title);
    return r.refused();
}

} // namespace

bool clsBuildPack::SaveBuildPackage(const QString& code, const ui::FlexGrid& grid, const QString& amountBox)
{
    const PackageBuilding::Header h = heldPackage(code);
    const QVector<PackageBuilding::Line> lines = PackageBuilding::GridLines(grid);
    if (refused(h, amountBox, lines))
        return false;
    QString error;
    if (!PackageBuilding::AddPackage(conn(), h, lines, &error)) {
        ui::MsgBox(error, error.startsWith(QLatin1String("Error")) ? ui::vbCritical : ui::vbExclamation,
                   QStringLiteral("Input Check"));
        return false;
    }
    ui::MsgBox(QStringLiteral("Package Successfully Saved"), ui::vbInformation, QStringLiteral("Input Check"));
    return true;
}

bool clsBuildPack::SaveADDPackage(const QString& code, const QString& loadedCode, const ui::FlexGrid& grid,
                                  const QString& amountBox)
{
    const QString wrong = PackageBuilding::WrongTarget(loadedCode, code);
    if (!wrong.isEmpty()) {
        ui::MsgBox(wrong, ui::vbExclamation, QStringLiteral("Input Check"));
        return false;
    }
    const PackageBuilding::Header h = heldPackage(code);
    const QVector<PackageBuilding::Line> lines = PackageBuilding::GridLines(grid);
    if (refused(h, amountBox, lines))
        return false;
    QString error;
    if (!PackageBuilding::WriteBackPackage(conn(), loadedCode, h, lines, &error)) {
        ui::MsgBox(error, error.startsWith(QLatin1String("Error")) ? ui::vbCritical : ui::vbExclamation,
                   QStringLiteral("Input Check"));
        return false;
    }
    ui::MsgBox(QStringLiteral("Package Successfully Added"), ui::vbInformation, QStringLiteral("Input Check"));
    return true;
}
