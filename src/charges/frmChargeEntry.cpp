// frmCharge: what Enter does in each column of the entry grid (look-up and
// pricing), the discounted-price switch, and saving the entered lines as a slip.
#include "frmCharge.h"
#include "charges/ChargePricing.h"
#include "charges/ChargeSaving.h"
#include "charges/clsBuildPack.h"
#include "common/CurrentPatient.h"
#include "common/Formats.h"
#include "common/GridEntry.h"
#include "common/TypedNumbers.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/CurrentUser.h"
#include "platform/components/DrugMaster.h"
#include "platform/components/ListDrugs.h"
#include "platform/components/PatientSearch.h"
#include "platform/db/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "shell/Module1.h"
#include "treatment/record/HemoMain.h"
#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QPushButton>

namespace {

QString amountText(double v)
{
    return Formats::GeneralNumber(v);
}

} // namespace

QString frmCharge::GetIPDPriceFlag(const QString& admissionNumber) const
{
    return ChargePricing::GetIPDPriceFlag(*Global::DbConnection, admissionNumber);
}

bool frmCharge::EntryColumnAction(int& entryCol)
{
    ui::FlexGrid& g = *mshflexEntry;
    const int row = g.Row();
    const QString text = txtEntry->text();
    auto cell = [&](int c) { return g.TextMatrix(row, c); };
    auto setButtons = [&](bool on) {
        Command1[0]->setEnabled(on);
        Command1[5]->setEnabled(on);
    };
    if (entryCol == 4) {
        setButtons(true);
        ComputeGrandTotal();
    }
    // A package is charged once on a slip, whichever way it was entered: by its
    // code as the department (its lines carry the code) or from the package
    // section (a package-department line with the code as item).
    auto packageOnSlip = [&](const QString& code) {
        for (int r = 1; r < g.Rows(); ++r) {
            if (r == row)
                continue;
            if (g.TextMatrix(r, 9).trimmed() == code.trimmed()
                || (!Global::HemoPackageId.isEmpty() && g.TextMatrix(r, 1) == Global::HemoPackageId
                    && g.TextMatrix(r, 2).trimmed() == code.trimmed()))
                return true;
        }
        return false;
    };
    switch (entryCol) {
    case 1: {
        // Erased and left by a move or a save, the department is stored empty:
        // the save names the line that has none.
        if (text.trimmed().isEmpty() && m_entry->KeepingTyped()) {
            g.setTextMatrix(row, 1, text);
            return true;
        }
        if (Global::HemoMain->IsPackageCode(text, 0)) {
            if (packageOnSlip(text)) {
                ui::MsgBox(QStringLiteral("Can't charge the same Service !"), ui::vbOKOnly);
                return false;
            }
            // A package is posted as a line of the package department: without
            // one the unit has nowhere to charge it.
            if (Global::HemoPackageId.isEmpty()) {
                ui::MsgBox(QStringLiteral("No package department is set for the unit: the package cannot be "
                                          "charged."),
                           ui::vbExclamation, QStringLiteral("Post Charges"));
                return false;
            }
            const int firstNew = g.Rows() - 1;
            BuildPack().LoadPackage(text);
            // The notice names the package just loaded.
            QString name = firstNew < g.Rows() ? g.TextMatrix(firstNew, 8) : QString();
            m_packageName = name.isEmpty() ? BuildPack().strDescription : name;
            StandPackage(firstNew);
            ui::MsgBox(QStringLiteral("You have selected ") + m_packageName, ui::vbInformation,
                       QStringLiteral("Notification"));
            txtEntry->clear();
            txtEntry->hide();
            for (int r = 1; r < g.Rows(); ++r)
                g.setTextMatrix(r, 0, Formats::Str(r));
            ComputeGrandTotal();
            // The entry goes on at the line after the package, the editor open
            // there (a hidden editor would hand the focus to the posted list).
            g.setRow(g.Rows() - 1);
            g.setCol(1);
            m_entry->EnterCell();
            return false;
        }
        if (!CheckDepartment(text.trimmed())) {
            ui::MsgBox(QStringLiteral("Department Code Not Exist!!!"), ui::vbOKOnly);
            return false;
        }
        ComputeGrandTotal();
        g.setTextMatrix(row, 1, text);
        Global::LastDepartmentCode = cell(1);
        if (cell(1).isEmpty()) {
            m_entry->Click();
            return false;
        }
        return true;
    }
    case 2: {
        const QString flag = GetIPDPriceFlag(m_patient.AdmissionNumber.trimmed());
        const QString dept = cell(1).trimmed();
        Global::DrugList->ListTitle(dept == QLatin1String("KM") ? QStringLiteral("Velmora Medicines")
                                                                : QStringLiteral("Velmora Supplies"));
        if (!CheckDepartment(cell(1)))
            return true;
        if (Check_LocationID(dept)) {
            components::DrugRecord& drug = Global::DrugMaster->Drug;
            QString code = text;
            if (!(Formats::Val(code) > 0)) {
                code = Global::DrugList->ShowList(text, false, Global::StockLocationID);
                txtEntry->setText(code);
                if (code.isEmpty())
                    return false;
            }
            if (!drug.SearchDrug(code, Global::StockLocationID)) {
                ui::MsgBox(QStringLiteral("Code Not Exists!"), ui::vbOKOnly);
                return false;
            }
            txtEntry->setText(drug.DrugCode);
            if (Check_Code(drug.DrugCode)) {
                ui::MsgBox(QStringLiteral("Can't charge the same Medicine/Supply !"), ui::vbOKOnly);
                g.setTextMatrix(row, 3, QString());
                return false;
            }
            g.setTextMatrix(row, 2, drug.DrugCode);
            g.setTextMatrix(row, 3, drug.DrugName);
            g.setTextMatrix(row, 5, amountText(ChargePricing::StockSellingPrice(
                                        drug.Invent.SellingPriceIn, drug.Invent.SellingPriceOut, flag,
                                        chkDiscounted->isChecked())));
            g.setTextMatrix(row, 7, Global::StockLocationID);
            return true;
        }
        components::CodeSearch& search = *Global::CodeSearch;
        if (dept == QLatin1String("MD")) {
            if (search.SearchListing(text.trimmed(), components::CodeSearch::ListingDoctor)) {
                const auto& d = search.DoctorRecord;
                g.setTextMatrix(row, 2, d.ResultCode);
                g.setTextMatrix(row, 3, QStringLiteral("DR. ") + d.FirstName + QLatin1Char(' ') + d.LastName);
                g.setTextMatrix(row, 4, QStringLiteral("1"));
                g.setTextMatrix(row, 5, QStringLiteral("0"));
            }
            return true;
        }
        if (dept == QLatin1String("SM")) {
            // A discount has no item: what was typed as its code is dropped,
            // not stored when the editor leaves the cell.
            txtEntry->clear();
            g.setTextMatrix(row, 2, QString());
            g.setCol(3);
            g.setTextMatrix(row, 3, QStringLiteral("PATIENT DISCOUNT "));
            entryCol = 6;
            PutTextBox(6, row);
            AddRow1(row);
            return true;
        }
        search.OtherSectionID(dept);
        if (!search.SearchListing(text.trimmed(), components::CodeSearch::ListingSectionItems))
            return false;
        const auto& item = search.OtherRevenueRecord;
        // Every other line of the department, the found code against each.
        if (Check_Code(item.ResultCode) || (dept == Global::HemoPackageId && packageOnSlip(item.ResultCode))) {
            ui::MsgBox(QStringLiteral("Can't charge the same Service !"), ui::vbOKOnly);
            return false;
        }
        g.setTextMatrix(row, 2, item.ResultCode);
        g.setTextMatrix(row, 3, item.OtherRevenue);
        const double rates[5] = { item.RateA, item.RateB, item.RateC, item.RateD, item.RateE };
        if (const auto rate = ChargePricing::ServiceRate(m_patient.RateClass, rates)) {
            g.setTextMatrix(row, 5, amountText(*rate));
        } else {
            // No price for an unknown class: a price left from another line would be charged.
            g.setTextMatrix(row, 5, QString());
            ui::MsgBox(QStringLiteral("The patient's price class \"%1\" is not one of A to E: type the unit price.")
                           .arg(m_patient.RateClass.trimmed()),
                       ui::vbExclamation);
        }
        return true;
    }
    case 4: {
        const QString dept = cell(1);
        if (dept == QLatin1String("MD"))
            return true;
        if (dept == QLatin1String("SM")) {
            g.setTextMatrix(row, 6, text);
            if (row < g.Rows() - 1)
                g.setRow(row + 1);
            PutTextBox1(6, g.Row());
            return true;
        }
        const double q = Formats::Val(text);
        if (!(q > 0)) {
            ui::MsgBox(QStringLiteral("Quantity should be greater than Zero!"), ui::vbOKOnly);
            setButtons(false);
            return false;
        }
        const double price = Formats::Val(cell(5));
        const double amount =
            ChargePricing::LineAmount(q, price, dept, Formats::Val(txtVisa->text()), QStringLiteral("TQ"));
        // An amount beyond what the bill holds holds the slip back, as a
        // quantity refused does.
        if (!TypedNumbers::AmountTaken(q, price, amount)) {
            setButtons(false);
            txtEntry->selectAll();
            return false;
        }
        g.setTextMatrix(row, 6, amountText(amount));
        g.setTextMatrix(row, 4, text);
        return true;
    }
    case 5: {
        const double n = Formats::Val(text);
        // A doctor's fee is charged once: the fee typed is the line's amount.
        const bool fee = cell(1) == QLatin1String("MD");
        if (!(n > 0)) {
            ui::MsgBox(QStringLiteral("Quantity should be greater than Zero!"), ui::vbOKOnly);
            setButtons(false);
            return false;
        }
        if (n < Formats::Val(cell(5))) {
            ui::MsgBox(QStringLiteral("Quantity should be greater than original value!"), ui::vbOKOnly);
            setButtons(false);
            txtEntry->setText(cell(5));
            return false;
        }
        if (!TypedNumbers::AmountTaken(Formats::Val(cell(4)), n)) {
            txtEntry->selectAll();
            return false;
        }
        g.setTextMatrix(row, 5, text);
        if (fee)
            g.setTextMatrix(row, 4, QStringLiteral("1"));
        g.setTextMatrix(row, 6, amountText(Formats::Val(cell(4)) * Formats::Val(cell(5))));
        ComputeGrandTotal();
        return true;
    }
    default:
        return true;
    }
}

void frmCharge::StandPackage(int first)
{
    ui::FlexGrid& g = *mshflexEntry;
    const int end = g.Rows() - 1;   // the empty row after the package's lines
    QVector<ChargeSaving::ChargeLine> contents;
    for (int r = first; r < end; ++r)
        contents.append(LineAt(r));
    if (contents.isEmpty())
        return;
    const QString code = contents.first().PackageCode.trimmed();
    // The one line the slip posts for the package, as the saving makes it.
    ChargeSaving::ChargeLine package;
    for (const ChargeSaving::ChargeLine& l : ChargeSaving::PostedLines(contents, Global::HemoPackageId))
        if (l.DepartmentCode == Global::HemoPackageId && l.ItemCode.trimmed() == code) {
            package = l;
            break;
        }
    g.AddItem(QString(), first);
    g.setTextMatrix(first, 1, package.DepartmentCode);
    g.setTextMatrix(first, 2, package.ItemCode);
    g.setTextMatrix(first, 3, package.Description);
    g.setTextMatrix(first, 4, package.Quantity);
    g.setTextMatrix(first, 5, package.Amount);
    g.setTextMatrix(first, 6, package.Amount);
    g.setTextMatrix(first, 8, contents.first().PackageName);
    g.setTextMatrix(first, 9, contents.first().PackageCode);
    g.setTextMatrix(first, 10, contents.first().PackageAmount);
    // Its contents are what it holds, charged in it: no price of their own, no
    // stock location of their own (the package's saving moves their stock).
    const QColor listed(Qt::darkGray);
    for (int r = first + 1; r <= end; ++r) {
        for (int c : { 5, 6, 7 })
            g.setTextMatrix(r, c, QString());
        for (int c = 1; c < g.Cols(); ++c)
            g.setCellForeColor(r, c, listed);
    }
}

bool frmCharge::PackageContentRow(int row) const
{
    const ui::FlexGrid& g = *mshflexEntry;
    return row >= 1 && row < g.Rows() && !g.TextMatrix(row, 9).trimmed().isEmpty() && g.TextMatrix(row, 6).isEmpty();
}

void frmCharge::chkDiscounted_Click()
{
    const QString flag = GetIPDPriceFlag(m_patient.AdmissionNumber.trimmed());
    ui::FlexGrid& g = *mshflexEntry;
    components::DrugRecord& drug = Global::DrugMaster->Drug;
    for (int r = 1; r < g.Rows(); ++r) {
        const QString dept = g.TextMatrix(r, 1).trimmed();
        const QString item = g.TextMatrix(r, 2).trimmed();
        const QString location = g.TextMatrix(r, 7).trimmed();
        // A package's contents are charged at the package amount, not re-priced.
        if (!g.TextMatrix(r, 9).trimmed().isEmpty())
            continue;
        if (dept.isEmpty() || item.isEmpty() || location.isEmpty() || !drug.SearchDrug(item, location))
            continue;
        const double price = ChargePricing::StockSellingPrice(drug.Invent.SellingPriceIn, drug.Invent.SellingPriceOut,
                                                              flag, chkDiscounted->isChecked());
        g.setTextMatrix(r, 5, amountText(price));
        g.setTextMatrix(r, 6, amountText(Formats::Val(g.TextMatrix(r, 4)) * price));
        ComputeGrandTotal();
    }
}

bool frmCharge::SaveSlip(bool print)
{
    // What the cell editor still holds belongs to its line: taken as its
    // column takes it, or the column's refusal stops the save.
    if (!m_entry->KeepTyped())
        return false;
    ComputeGrandTotal();
    if (txtDoctorID->text().isEmpty() && txtDoctor->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("Cannot save charges with no requesting doctor."), ui::vbInformation,
                   QStringLiteral("MEssage"));
        return false;
    }
    ui::FlexGrid& g = *mshflexEntry;
    const QVector<ChargeSaving::ChargeLine> lines = EntryLines();
    bool anyComplete = false;
    for (const auto& l : lines)
        anyComplete = anyComplete || l.complete();
    if (!anyComplete) {
        ui::MsgBox(QStringLiteral("Can't Save a Blank Charge!! Enter a Charge first....."), ui::vbExclamation);
        g.setFocus();
        return false;
    }
    ChargeSaving::SlipContext ctx = EntryContext();
    ctx.EmployeeSequence = print;
    QString printError;
    if (print)
        ctx.ReadPrintRows = [&](const QString& slip) { printError = ReadSlip(slip); };
    ChargeSaving::SlipResult result;
    QString error;
    if (!ChargeSaving::SaveChargeSlip(*Global::DbConnection, *Global::DrugMaster, lines, ctx, &result, &error)) {
        Module1::CurrentReport.reset();
        ui::MsgBox(error, ui::vbExclamation, QStringLiteral("Post Charges"));
        return false;
    }
    Global::CurrentSlipNumber = result.SlipNumber;
    Global::HemoMain->strHnumber(result.RequestNumber);
    mshflexEntry->Clear();
    Form_Load();
    // The total is the fresh grid's, not the saved slip's.
    ComputeGrandTotal();
    txtEntry->setFocus();
    if (print) {
        // The lines are saved: a slip that could not be read is reported.
        if (printError.isEmpty())
            Module1::ShowReportViewer(false, QStringLiteral("Print ChargeSlip"), false);
        else
            ui::MsgBox(printError, ui::vbCritical);
    }
    return true;
}

QString frmCharge::ReadSlip(const QString& slipNumber)
{
    return Module1::OpenAndReadReport(Module1::ReportPath(QStringLiteral("Chargeslip_formatted.RPT")),
                                      { QStringLiteral("Velmora Slip No.: ") + slipNumber, slipNumber,
                                        m_patient.AdmissionNumber, QStringLiteral("TQ") });
}
