// frmCharge: what Enter does in each column of the entry grid (look-up and
// pricing), the discounted-price switch, and saving the entered lines as a slip.
#include "frmCharge.h"
#include "common/LineNamed.h"
#include "charges/ChargePricing.h"
#include "charges/ChargeSaving.h"
#include "charges/PackageSearch.h"
#include "charges/SlipRules.h"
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

// Why a figure cannot be taken on a line that holds no item: its own refusal,
// or, on a line with nothing entered yet, that the department comes first.
QString noItemRefusal(const EntryLine& line, int row)
{
    const QString r = line.refusal(row);
    return r.isEmpty() ? QStringLiteral("Line %1 has no item yet: type its department and code first.").arg(row) : r;
}

// The cell of the charge grid where a refused line is put right: its
// department, its code, a doctor's fee, a discount's amount, else its quantity.
int refusedColumn(const EntryLine& line)
{
    if (line.department().isEmpty())
        return 1;
    if (!line.found())
        return 2;
    if (line.kind() == EntryLine::Kind::DoctorFee)
        return 5;
    return 4;
}

QString amountText(double v)
{
    return Formats::GeneralNumber(v);
}

} // namespace

QString frmCharge::GetIPDPriceFlag(const QString& admissionNumber) const
{
    return ChargePricing::GetIPDPriceFlag(*Global::DbConnection, admissionNumber);
}

// ---------------------------------------------------------------------------
// the lines

EntryLine& frmCharge::Line(int row)
{
    // Every data row has its line: the grid's rows and the lines change
    // together.
    Q_ASSERT(row >= 1 && row <= m_lines.size());
    return m_lines[qBound(1, row, int(m_lines.size())) - 1];
}

EntryLine frmCharge::LineOf(int row) const
{
    return row >= 1 && row <= m_lines.size() ? m_lines[row - 1] : EntryLine();
}

QVector<EntryLine> frmCharge::Lines() const { return m_lines; }

EntryLine::Kind frmCharge::KindOf(const QString& department, const QString& location)
{
    const QString d = department.trimmed();
    if (d == QLatin1String("MD"))
        return EntryLine::Kind::DoctorFee;
    if (d == QLatin1String("SM"))
        return EntryLine::Kind::Discount;
    // A package is charged once, with its contents, whichever road takes it.
    if (!Global::HemoPackageId.isEmpty() && d == Global::HemoPackageId.trimmed() && location.trimmed().isEmpty())
        return EntryLine::Kind::Package;
    if (!location.trimmed().isEmpty() || Check_LocationID(d))
        return EntryLine::Kind::Stock;
    return EntryLine::Kind::Service;
}

void frmCharge::ShowLine(int row)
{
    ui::FlexGrid& g = *mshflexEntry;
    if (row >= 1 && row < g.Rows() && !PackageContentRow(row)) {
        const EntryLine& l = Line(row);
        const bool priced = l.found();
        const bool discount = l.kind() == EntryLine::Kind::Discount;
        // A line without an item shows no figures: it charges nothing.
        g.setTextMatrix(row, 1, l.department());
        g.setTextMatrix(row, 2, l.codeText());
        g.setTextMatrix(row, 3, l.item().Description);
        g.setTextMatrix(row, 4, priced ? amountText(l.quantity()) : QString());
        g.setTextMatrix(row, 5, priced && !discount ? amountText(l.price()) : QString());
        g.setTextMatrix(row, 6, priced && (!discount || l.amount() > 0) ? amountText(l.amount()) : QString());
        g.setTextMatrix(row, 7, l.item().LocationID);
    }
    ComputeGrandTotal();
}

QString frmCharge::takeDiscount(int row, double amount)
{
    QVector<EntryLine> lines = Lines();
    if (row < 1 || row > lines.size())
        return QString();
    lines[row - 1].setAmount(amount);
    double charged = 0;
    double discount = 0;
    for (const EntryLine& l : lines) {
        const double a = l.signedAmount();
        (a < 0 ? discount : charged) += (a < 0 ? -a : a);
    }
    if (const QString r = EntryLines::DiscountRefusal(charged, discount); !r.isEmpty())
        return LineNamed(row, r);
    Line(row).setAmount(amount);
    ShowLine(row);
    return QString();
}

bool frmCharge::EntryColumnAction(int& entryCol)
{
    ui::FlexGrid& g = *mshflexEntry;
    const int row = g.Row();
    const QString text = txtEntry->text();
    auto cell = [&](int c) { return g.TextMatrix(row, c); };
    EntryLine& line = Line(row);
    // Refused where it was typed: said, and the editor stays on it.
    auto refuse = [&](const QString& why) {
        ui::MsgBox(why, ui::vbExclamation, QStringLiteral("Post Charges"));
        txtEntry->selectAll();
        return false;
    };
    if (entryCol == 4) {
        holdSaves(false);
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
        // A line's department erased is refused where it was typed, whichever
        // way the cell is left: the line, its figures and the total stay as
        // they were until a department is typed.
        if (text.trimmed().isEmpty() && !line.isEmpty())
            return refuse(QStringLiteral("Line %1 has no department.").arg(row));
        if (Global::HemoMain->IsPackageCode(text, 0)) {
            if (packageOnSlip(text)) {
                ui::MsgBox(LineNamed(row, QStringLiteral("Can't charge the same Service !")), ui::vbOKOnly);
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
            ui::MsgBox(LineNamed(row, QStringLiteral("Department Code Not Exist!!!")), ui::vbOKOnly);
            return false;
        }
        line.setDepartment(text, KindOf(text));
        ShowLine(row);
        Global::LastDepartmentCode = cell(1);
        if (cell(1).isEmpty()) {
            m_entry->Click();
            return false;
        }
        // A discount has no item to look up: the entry goes on at its amount,
        // as it does in the other grids.
        if (line.kind() == EntryLine::Kind::Discount)
            startDiscount(row, entryCol);
        return true;
    }
    case 2: {
        // An erased code left by a move or a save is refused there, the line
        // kept as it was (Return on it searches the department's list).
        if (text.trimmed().isEmpty() && m_entry->KeepingTyped())
            return refuse(QStringLiteral("Line %1 has no item: type its code and press Enter.").arg(row));
        const QString flag = GetIPDPriceFlag(m_patient.AdmissionNumber.trimmed());
        const QString dept = cell(1).trimmed();
        Global::DrugList->ListTitle(dept == QLatin1String("KM") ? QStringLiteral("Velmora Medicines")
                                                                : QStringLiteral("Velmora Supplies"));
        // No department to look the code up in: the line is kept as typed and
        // the save names it.
        if (!CheckDepartment(cell(1))) {
            line.setTypedCode(text);
            ShowLine(row);
            return true;
        }
        // The item found stands on the line; the same code found again keeps
        // the line as it is (a price raised by hand stays).
        auto found = [&](EntryLine::Item item) {
            if (!(line.found() && line.item().Code.trimmed() == item.Code.trimmed()))
                line.setFound(item);
            ShowLine(row);
        };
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
                ui::MsgBox(LineNamed(row, QStringLiteral("Code Not Exists!")), ui::vbOKOnly);
                txtEntry->selectAll();
                return false;
            }
            txtEntry->setText(drug.DrugCode);
            if (Check_Code(drug.DrugCode)) {
                ui::MsgBox(LineNamed(row, QStringLiteral("Can't charge the same Medicine/Supply !")), ui::vbOKOnly);
                return false;
            }
            if (line.kind() != EntryLine::Kind::Stock)
                line.setDepartment(dept, EntryLine::Kind::Stock);
            EntryLine::Item item;
            item.Code = drug.DrugCode;
            item.Description = drug.DrugName;
            item.Price = ChargePricing::StockSellingPrice(drug.Invent.SellingPriceIn, drug.Invent.SellingPriceOut,
                                                          flag, chkDiscounted->isChecked());
            item.LocationID = Global::StockLocationID;
            found(item);
            return true;
        }
        components::CodeSearch& search = *Global::CodeSearch;
        if (dept == QLatin1String("MD")) {
            // A doctor no search found is no fee to charge: the code stays in
            // the editor to be typed again.
            if (!search.SearchListing(text.trimmed(), components::CodeSearch::ListingDoctor)) {
                txtEntry->selectAll();
                return false;
            }
            const auto& d = search.DoctorRecord;
            EntryLine::Item item;
            item.Code = d.ResultCode;
            item.Description = QStringLiteral("DR. ") + d.FirstName + QLatin1Char(' ') + d.LastName;
            item.PriceTypable = true;
            found(item);
            return true;
        }
        if (dept == QLatin1String("SM")) {
            // A discount has no item: what was typed as its code is dropped,
            // not stored when the editor leaves the cell.
            txtEntry->clear();
            startDiscount(row, entryCol);
            return true;
        }
        // Under the package department the packages are the package master's,
        // at its amount, whichever made them.
        const bool packages = !Global::HemoPackageId.trimmed().isEmpty()
            && SlipRules::IsPackageDepartment(dept, Global::HemoPackageId);
        std::optional<components::CodeSearchOtherRevenue> package;
        if (packages) {
            package = PackageSearch::Search(Global::Session(), text.trimmed());
            if (!package) {
                txtEntry->selectAll();
                return false;
            }
        } else {
            search.OtherSectionID(dept);
            if (!search.SearchListing(text.trimmed(), components::CodeSearch::ListingSectionItems)) {
                txtEntry->selectAll();
                return false;
            }
        }
        const auto& found_ = packages ? *package : search.OtherRevenueRecord;
        // Every other line of the department, the found code against each.
        if (Check_Code(found_.ResultCode) || (dept == Global::HemoPackageId && packageOnSlip(found_.ResultCode))) {
            ui::MsgBox(LineNamed(row, QStringLiteral("Can't charge the same Service !")), ui::vbOKOnly);
            return false;
        }
        const double rates[5] = { found_.RateA, found_.RateB, found_.RateC, found_.RateD, found_.RateE };
        // A package costs the same to every price class.
        const auto rate = packages ? std::optional<double>(found_.RateA)
                                   : ChargePricing::ServiceRate(m_patient.RateClass, rates);
        if (line.kind() == EntryLine::Kind::Package) {
            if (!(line.found() && line.item().Code.trimmed() == found_.ResultCode.trimmed()))
                line.setPackage(found_.ResultCode, found_.OtherRevenue, rate.value_or(0));
            ShowLine(row);
        } else {
            EntryLine::Item item;
            item.Code = found_.ResultCode;
            item.Description = found_.OtherRevenue;
            item.Price = rate.value_or(0);
            item.PriceTypable = true;
            found(item);
        }
        // No price for an unknown class: the clerk types it.
        if (!rate)
            ui::MsgBox(QStringLiteral("The patient's price class \"%1\" is not one of A to E: type the unit price.")
                           .arg(m_patient.RateClass.trimmed()),
                       ui::vbExclamation);
        return true;
    }
    case 4: {
        const QString dept = cell(1);
        const double q = Formats::Val(text);
        // A doctor's fee is charged once: its quantity 1 goes on to the fee,
        // another figure typed there is refused, never dropped unseen.
        if (line.kind() == EntryLine::Kind::DoctorFee) {
            if (!line.found())
                return refuse(noItemRefusal(line, row));
            if (q == 1)
                return true;
            return refuse(LineNamed(row, QStringLiteral("a doctor's fee is charged once: its quantity stays 1. Type the "
                                                        "fee as the unit price.")));
        }
        if (line.kind() == EntryLine::Kind::Discount) {
            // The discount's amount, typed here: its quantity stays 1.
            if (!line.found())
                return refuse(noItemRefusal(line, row));
            const double a = Formats::Val(text);
            if (!(a > 0))
                return refuse(LineNamed(row, QStringLiteral("the discount has no amount.")));
            if (const QString r = takeDiscount(row, a); !r.isEmpty())
                return refuse(r);
            // The line is done: the entry goes on at the next line's department.
            entryCol = 5;
            return true;
        }
        if (!(q > 0)) {
            ui::MsgBox(LineNamed(row, QStringLiteral("Quantity should be greater than Zero!")), ui::vbOKOnly);
            holdSaves(true);
            return false;
        }
        // No item found: no quantity of it can be charged.
        if (!line.found())
            return refuse(noItemRefusal(line, row));
        // A package is charged once, with its contents once.
        if (!line.quantityLocked().isEmpty() && q != 1)
            return refuse(LineNamed(row, line.quantityLocked()));
        const double price = line.price();
        const double amount =
            ChargePricing::LineAmount(q, price, dept, Formats::Val(txtVisa->text()), QStringLiteral("TQ"));
        // An amount beyond what the bill holds holds the slip back, as a
        // quantity refused does.
        if (!TypedNumbers::AmountTaken(q, price, amount, row)) {
            holdSaves(true);
            txtEntry->selectAll();
            return false;
        }
        line.setQuantity(q);
        ShowLine(row);
        return true;
    }
    case 5: {
        const double n = Formats::Val(text);
        if (!line.found())
            return refuse(noItemRefusal(line, row));
        // A doctor's fee has no list price: any figure above 0 is its fee.
        if (line.kind() == EntryLine::Kind::DoctorFee && !(n > 0))
            return refuse(EntryLine::FeeRefusal(row));
        // A price refused names the price and its line, and the editor stays
        // on it; the slip is not held back once the price is typed right.
        if (!(n > 0))
            return refuse(LineNamed(row, QStringLiteral("the unit price should be greater than zero!")));
        // A price may be raised above the item's list price, or lowered back
        // to it, never below it.
        if (n < line.item().Price) {
            ui::MsgBox(LineNamed(row, QStringLiteral("the unit price should not be below the list price of %1!")
                                          .arg(Formats::Amount(line.item().Price))),
                       ui::vbOKOnly);
            txtEntry->setText(cell(5));
            txtEntry->selectAll();
            return false;
        }
        if (!TypedNumbers::AmountTaken(line.quantity(), n, row)) {
            txtEntry->selectAll();
            return false;
        }
        if (line.kind() == EntryLine::Kind::Package)
            line.setPackage(line.item().Code, line.item().Description, n);
        else
            line.setPrice(n);
        ShowLine(row);
        return true;
    }
    case 6: {
        // Only a discount's amount is typed (the other amounts take no typing).
        if (line.kind() != EntryLine::Kind::Discount)
            return true;
        const double a = Formats::Val(text);
        if (!(a > 0))
            return refuse(LineNamed(row, QStringLiteral("the discount has no amount.")));
        if (const QString r = takeDiscount(row, a); !r.isEmpty())
            return refuse(r);
        entryCol = 5;   // the line is done: on to the next line's department
        return true;
    }
    default:
        return true;
    }
}

void frmCharge::startDiscount(int row, int& entryCol)
{
    ui::FlexGrid& g = *mshflexEntry;
    Line(row).setDiscount(QStringLiteral("PATIENT DISCOUNT "));
    ShowLine(row);
    if (row == g.Rows() - 1)
        AddRow1(row);
    if (m_entry->KeepingTyped())
        return;   // a move or a save takes the line where it goes
    // On to the discount's own amount, which opens empty: its quantity's "1"
    // is no amount, and a hurried Return there must not make one.
    entryCol = 6;
    m_entry->GoOnAt(row, 6);
}

void frmCharge::StandPackage(int first)
{
    ui::FlexGrid& g = *mshflexEntry;
    const int end = g.Rows() - 1;   // the empty row after the package's lines
    if (first >= end)
        return;
    const QString code = g.TextMatrix(first, 9).trimmed();
    const QString name = g.TextMatrix(first, 8);
    double amount = Formats::Val(g.TextMatrix(first, 10));
    // Without an amount of its own, the package costs what it holds.
    if (amount == 0)
        for (int r = first; r < end; ++r)
            amount += Formats::Val(g.TextMatrix(r, 6));
    g.AddItem(QString(), first);
    // Its contents are what it holds, charged in it: no price of their own, no
    // stock location of their own (the package's saving moves their stock).
    const QColor listed(Qt::darkGray);
    for (int r = first + 1; r <= end; ++r) {
        EntryLine::Item item;
        item.Code = g.TextMatrix(r, 2);
        item.Description = g.TextMatrix(r, 3);
        EntryLine& content = Line(r);
        content = EntryLine(g.TextMatrix(r, 1), EntryLine::Kind::PackageContent);
        content.setFound(item);
        for (int c : { 5, 6, 7 })
            g.setTextMatrix(r, c, QString());
        for (int c = 1; c < g.Cols(); ++c)
            g.setCellForeColor(r, c, listed);
    }
    // The one line the slip posts for the package, as the package section
    // charges it.
    TakePackage(Line(first) = EntryLine(Global::HemoPackageId, EntryLine::Kind::Package), code,
                name.trimmed().isEmpty() ? code : name.trimmed(), amount);
    g.setTextMatrix(first, 8, name);
    g.setTextMatrix(first, 9, g.TextMatrix(first + 1, 9));
    g.setTextMatrix(first, 10, g.TextMatrix(first + 1, 10));
    ShowLine(first);
}

void frmCharge::TakePackage(EntryLine& line, const QString& code, const QString& name, double amount)
{
    line.setPackage(code, name, amount);
}

void frmCharge::TakeCopiedRows()
{
    ui::FlexGrid& g = *mshflexEntry;
    for (int r = 1; r < g.Rows(); ++r) {
        EntryLine& line = Line(r);
        if (!line.isEmpty() || !m_entry->QualifiedRow(r))
            continue;
        const QString dept = g.TextMatrix(r, 1).trimmed();
        const QString location = g.TextMatrix(r, 7).trimmed();
        const double quantity = Formats::Val(g.TextMatrix(r, 4));
        line = EntryLine(dept, KindOf(dept, location));
        if (line.kind() == EntryLine::Kind::Package) {
            TakePackage(line, g.TextMatrix(r, 2), g.TextMatrix(r, 3), Formats::Val(g.TextMatrix(r, 6)));
        } else {
            EntryLine::Item item;
            item.Code = g.TextMatrix(r, 2).trimmed();
            item.Description = g.TextMatrix(r, 3);
            item.Price = Formats::Val(g.TextMatrix(r, 5));
            item.LocationID = location;
            line.setFound(item);
            line.setQuantity(quantity);
        }
        ShowLine(r);
    }
}

bool frmCharge::PackageContentRow(int row) const
{
    return LineOf(row).kind() == EntryLine::Kind::PackageContent;
}

QVector<ChargeSaving::ChargeLine> frmCharge::EntryLines() const
{
    m_entry->ReadingLines("the charge lines");
    QVector<ChargeSaving::ChargeLine> out;
    for (int r = 1; r <= m_lines.size(); ++r) {
        const EntryLine& line = m_lines[r - 1];
        // A package typed by its code is its one package line, posted as the
        // package section's: its contents are listed only.
        if (line.isEmpty() || line.kind() == EntryLine::Kind::PackageContent)
            continue;
        ChargeSaving::ChargeLine l;
        l.Row = r;
        l.DepartmentCode = line.department();
        l.ItemCode = line.codeText();
        l.Description = line.item().Description;
        if (line.found()) {
            l.Quantity = amountText(line.quantity());
            l.Amount = amountText(line.amount());
        }
        l.LocationID = line.item().LocationID;
        out.append(l);
    }
    return out;
}

void frmCharge::chkDiscounted_Click()
{
    // What the editor holds typed is taken first, as by every key that leaves
    // its cell; refused, the switch stays as it was and the editor keeps it.
    if (!m_entry->KeepTyped()) {
        chkDiscounted->setChecked(!chkDiscounted->isChecked());
        return;
    }
    const QString flag = GetIPDPriceFlag(m_patient.AdmissionNumber.trimmed());
    components::DrugRecord& drug = Global::DrugMaster->Drug;
    for (int r = 1; r <= m_lines.size(); ++r) {
        EntryLine& line = Line(r);
        // A package's contents are charged at the package amount, not re-priced.
        if (line.kind() != EntryLine::Kind::Stock || !line.found())
            continue;
        const QString item = line.item().Code.trimmed();
        const QString location = line.item().LocationID.trimmed();
        if (item.isEmpty() || location.isEmpty() || !drug.SearchDrug(item, location))
            continue;
        // The switch changes the item's list price: the line is priced at it.
        EntryLine::Item repriced = line.item();
        repriced.Price = ChargePricing::StockSellingPrice(drug.Invent.SellingPriceIn, drug.Invent.SellingPriceOut,
                                                          flag, chkDiscounted->isChecked());
        line.setFound(repriced);
        ShowLine(r);
    }
    // The box is a switch of the entry: the entry goes on where it was, and
    // the next key (Return) lands there.
    if (txtEntry->isVisible())
        txtEntry->setFocus(Qt::OtherFocusReason);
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
        // the doctor is what is missing: the nurse types him next
        txtDoctorID->setFocus();
        return false;
    }
    ui::FlexGrid& g = *mshflexEntry;
    const QVector<ChargeSaving::ChargeLine> lines = EntryLines();
    if (lines.isEmpty()) {
        ui::MsgBox(QStringLiteral("Can't Save a Blank Charge!! Enter a Charge first....."), ui::vbExclamation);
        g.setFocus();
        return false;
    }
    // A line that cannot be charged (a code nothing found, no item, a
    // discount over the slip) is named, and the editor goes to it.
    if (const QString refused = EntryLines::Refusal(Lines()); !refused.isEmpty()) {
        ui::MsgBox(refused, ui::vbExclamation, QStringLiteral("Post Charges"));
        for (int r = 1; r <= m_lines.size(); ++r)
            if (!m_lines[r - 1].refusal(r).isEmpty()) {
                g.setRow(r);
                g.setCol(refusedColumn(m_lines[r - 1]));
                m_entry->EnterCell();
                break;
            }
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
