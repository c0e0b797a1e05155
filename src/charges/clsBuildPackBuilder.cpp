// The package master's members for the package builder.
#include "clsBuildPack.h"
#include "charges/PackageBuilding.h"
#include "charges/PackageLineGrid.h"
#include "charges/frmBuild_Package.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "treatment/record/HemoMain.h"
#include <QRadioButton>

namespace {

// Builds the header to save from `code` plus the type, name and amount that the form left on
// Global::HemoMain; without a HemoMain only Code is set and the other fields keep their defaults.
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

bool said(const PackageBuilding::Refusal& r)
{
    // A refusal that is not refused shows nothing; the same test decides the return value, so the
    // caller stops exactly when a box was shown.
    if (r.refused())
        ui::MsgBox(r.Text, r.Icon, r.Title);
    return r.refused();
}

// The header first, then the lines as the grid holds them, then the lines as
// they are written.
bool refused(const PackageBuilding::Header& h, const QString& amountBox, const PackageLineGrid& grid)
{
    // `||` stops at the first refusal, so at most one message is shown and later checks never run
    // after an earlier one fails.
    return said(PackageBuilding::CheckHeader(h, amountBox)) || said(grid.SaveRefusal())
        || said(PackageBuilding::CheckPackage(h, amountBox, grid.PackageLines()));
}

bool written(bool ok, const QString& error, const QString& success)
{
    if (!ok) {
        // An error text beginning with "Error" gets the critical icon; any other failure text gets
        // the exclamation icon.
        ui::MsgBox(error, error.startsWith(QLatin1String("Error")) ? ui::vbCritical : ui::vbExclamation,
                   QStringLiteral("Input Check"));
        return false;
    }
    ui::MsgBox(success, ui::vbInformation, QStringLiteral("Input Check"));
    return true;
}

} // namespace

// Loads the package stored under `code` into the edit tab; when none is found, nothing on the form
// changes. The last step records `code` as the loaded code, which SaveADDPackage later receives as
// `loadedCode` and writes back under.
void clsBuildPack::LoadBuildPackage(const QString& code, frmBuild_Package& builder)
{
    const PackageBuilding::Stored p = PackageBuilding::LoadPackage(conn(), code);
    if (!p.found)
        return;
    // Type "1" selects button 0 (HMO) and "0" selects button 1 (NON-HMO); any other stored type
    // leaves both buttons as they were. Both are set by hand because the edit tab's group is not
    // exclusive.
    if (p.header.Type == QLatin1String("1") || p.header.Type == QLatin1String("0")) {
        const int i = p.header.Type == QLatin1String("1") ? 0 : 1;
        builder.optEditPackType[i]->setChecked(true);
        builder.optEditPackType[1 - i]->setChecked(false);
        // Only HMO enables the amount box.
        builder.txtEditPackAmount->setEnabled(i == 0);
    }
    builder.txtEditPackName->setText(p.header.Name);
    builder.txtEditPackAmount->setText(p.header.Amount);
    builder.EditGrid().SetStoredLines(p.lines);
    builder.PackageLoaded(p.header.Code);
}

bool clsBuildPack::SaveBuildPackage(const QString& code, const PackageLineGrid& lines, const QString& amountBox)
{
    // The header is read from HemoMain, so the type, name and amount must already have been placed
    // there before this call.
    const PackageBuilding::Header h = heldPackage(code);
    if (refused(h, amountBox, lines))
        return false;
    QString error;
    const bool ok = PackageBuilding::AddPackage(conn(), h, lines.PackageLines(), &error);
    return written(ok, error, QStringLiteral("Package Successfully Saved"));
}

bool clsBuildPack::SaveADDPackage(const QString& code, const QString& loadedCode, const PackageLineGrid& lines,
                                  const QString& amountBox)
{
    // The loaded code is checked against the typed one before anything else; a refusal returns
    // false without reading the header.
    if (said({ PackageBuilding::WrongTarget(loadedCode, code), ui::vbExclamation, QStringLiteral("Input Check") }))
        return false;
    const PackageBuilding::Header h = heldPackage(code);
    if (refused(h, amountBox, lines))
        return false;
    QString error;
    const bool ok = PackageBuilding::WriteBackPackage(conn(), loadedCode, h, lines.PackageLines(), &error);
    return written(ok, error, QStringLiteral("Package Successfully Added"));
}

bool clsBuildPack::SaveUpdatePackage(const QString& code, const QString& oldCode, const PackageLineGrid& lines,
                                     const QString& amountBox)
{
    const PackageBuilding::Header h = heldPackage(code);
    if (refused(h, amountBox, lines))
        return false;
    QString error;
    const bool ok = PackageBuilding::UpdatePackage(conn(), oldCode, h, lines.PackageLines(), &error);
    return written(ok, error, QStringLiteral("Package Successfully Updated"));
}
