#include "PackageLineGrid.h"
#include "common/Formats.h"
#include "common/TypedNumbers.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/DrugMaster.h"
#include "platform/components/PickListDialog.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include <memory>

namespace {

bool isFee(const QString& department)
{
    return department.trimmed().compare(QLatin1String("MD"), Qt::CaseInsensitive) == 0;
}

} // namespace

PackageLineGrid::PackageLineGrid(ui::FlexGrid* grid, ui::TextBox* editor, ui::TextBox* total, bool* mayAddRow,
                                 bool saysInvalidItem, QObject* parent)
    : ItemEntryGrid(grid, editor, total, parent), m_saysInvalidItem(saysInvalidItem)
{
    SharedRowGrowth = mayAddRow;
    ExactStockCodeTaken = true;
    // The user's move onto an empty cell starts at the line's department; so
    // does one onto the code, price or amount, which only the line's steps
    // write: the editor waits there, hidden, for a click or a key.
    CurrentCellRule = [this](int row, int& col) {
        if (this->grid()->TextMatrix(row, col).isEmpty())
            col = ColDepartment;
        const bool stepOnly = col == ColCode || col == ColPrice || col == ColAmount;
        if (stepOnly)
            col = ColDepartment;
        return !stepOnly;
    };
}

void PackageLineGrid::FormatItemGrid()
{
    layOut(BuilderColumns, true);
    m_lines.clear();
    m_linesTotal.reset();
}

PackageLineGrid::Line& PackageLineGrid::line(int row)
{
    if (m_lines.size() <= row)
        m_lines.resize(row + 1);
    return m_lines[row];
}

QString PackageLineGrid::Particular(const Line& l)
{
    return l.entry.found() ? l.entry.item().Description : l.departmentName;
}

void PackageLineGrid::showLine(int row)
{
    const Line& l = line(row);
    const EntryLine& e = l.entry;
    const bool fee = e.kind() == EntryLine::Kind::DoctorFee;
    // A line priced by its amount alone shows its price once the amount is in.
    const bool priced = e.found() && !fee && (!e.item().Code.isEmpty() || l.figureTaken);
    ui::FlexGrid& g = *grid();
    g.setTextMatrix(row, ColDepartment, e.department());
    g.setTextMatrix(row, ColCode, e.codeText());
    g.setTextMatrix(row, ColParticular, Particular(l));
    g.setTextMatrix(row, ColPrice, priced ? Formats::Amount(e.price()) : QString());
    g.setTextMatrix(row, ColQuantity, fee || e.department().isEmpty() ? QString() : TypedNumbers::Plain(e.quantity()));
    g.setTextMatrix(row, ColAmount, l.figureTaken ? Formats::Amount(e.amount()) : QString());
}

double PackageLineGrid::Total() const
{
    double sum = 0;
    for (const Line& l : m_lines)
        if (l.figureTaken)
            sum += l.entry.signedAmount();
    return sum;
}

void PackageLineGrid::ComputeTotalAmount()
{
    ReadingLines("the package amount");
    // The package amount follows its lines when their sum changes, never on
    // a step that changed no line: an amount loaded or typed in the box stays.
    const double total = Total();
    if (m_linesTotal && qAbs(*m_linesTotal - total) < 0.005)
        return;
    m_linesTotal = total;
    if (totalBox())
        totalBox()->setText(Formats::Amount(total));
}

// ---- the editor and the cursor ----

void PackageLineGrid::cellOpened(int row)
{
    m_opened = line(row);
}

void PackageLineGrid::typingDropped(int row)
{
    line(row) = m_opened;
    showLine(row);
    ComputeTotalAmount();
}

bool PackageLineGrid::passesOver(int col) const
{
    // A doctor's fee has no price or quantity: its amount is the fee.
    const bool fee = isFee(cell(ColDepartment));
    if (col == ColPrice) {
        // The price of the item found may be typed; the zero-price flag
        // (column 8) against the price cell passes over a price typed to 0
        // and one typed over a free item.
        const bool zero = cell(ColPrice) == QLatin1String("0.00");
        const QString flag = cell(ColPriceTyped);
        return fee || (zero && flag == QLatin1String("N")) || (!zero && flag == QLatin1String("Y"));
    }
    return (col == ColQuantity && fee) || (col == ColAmount && cell(ColWithItems) == QLatin1String("Y"));
}

// ---- the columns' steps ----

bool PackageLineGrid::takeCell()
{
    const int row = grid()->Row();
    const bool taken = takeColumn(row);
    // What the step took is the line now, also for Escape on the cell.
    if (taken && grid()->Row() == row)
        m_opened = line(row);
    return taken;
}

bool PackageLineGrid::takeColumn(int row)
{
    if (!cellNumberRead())
        return false;
    switch (grid()->Col()) {
    case ColDepartment:
        return takeDepartment(row);
    case ColCode:
        return ValidateItemCode(cell(ColCode), isFee(line(row).entry.department()));
    case ColPrice:
        return takePrice(row);
    case ColQuantity:
        return takeQuantity(row);
    case ColAmount:
        return takeAmount(row);
    default:
        return true;
    }
}

bool PackageLineGrid::takeDepartment(int row)
{
    // An erased department takes the line out of the package (a package
    // stores only its rows with a department; on an empty line the look-up
    // offers the departments).
    if (cell(ColDepartment).trimmed().isEmpty() && !line(row).entry.department().isEmpty()) {
        line(row) = Line();
        for (int c = ColDepartment; c < BuilderColumns; ++c)
            setCell(c, QString());
        ComputeTotalAmount();
        // Return goes on to the next line's department.
        GoOnAt(qMin(row + 1, grid()->Rows() - 1), ColDepartment);
        return true;
    }
    clsRevenueCode& revenue = Revenue();
    if (!revenue.ValidateRevenue(cell(ColDepartment), row)) {
        StayOnRefused();
        return false;
    }
    const QString department = revenue.RevenueID().trimmed();
    const bool fee = isFee(department);
    const bool items = revenue.WithItems() == QLatin1String("Y") || revenue.SearchInventory() || fee;
    Line& l = line(row);
    // The same department again keeps the line as it is, item and figures.
    if (l.entry.department() != department) {
        l.entry.setDepartment(department, fee ? EntryLine::Kind::DoctorFee : EntryLine::Kind::Service);
        l.departmentName = revenue.Revenue();
        l.figureTaken = false;
        if (!items) {
            // Priced by its amount alone: the department is the line's item.
            EntryLine::Item it;
            it.Description = revenue.Revenue();
            it.PriceTypable = true;
            l.entry.setFound(it);
        }
        setCell(ColPriceTyped, QStringLiteral("N"));
    }
    setCell(ColWithItems, revenue.WithItems());
    setCell(ColStock, revenue.SearchInventory() ? QStringLiteral("Y") : QStringLiteral("N"));
    setCell(ColLocation, revenue.LocationID());
    showLine(row);
    ComputeTotalAmount();
    GoOnAt(row, items ? ColCode : ColAmount);
    return true;
}

bool PackageLineGrid::takePrice(int row)
{
    Line& l = line(row);
    if (emptyFigureRefused(row, ColPrice, l.entry.kind()))
        return false;
    const double price = Formats::Val(cell(ColPrice));
    if (l.figureTaken && !TypedNumbers::AmountTaken(l.entry.quantity(), price, row)) {
        StayOnRefused();
        return false;
    }
    l.entry.setPrice(price);
    showLine(row);
    ComputeTotalAmount();
    return true;
}

bool PackageLineGrid::takeQuantity(int row)
{
    Line& l = line(row);
    if (emptyFigureRefused(row, ColQuantity, l.entry.kind()))
        return false;
    const double quantity = Formats::Val(cell(ColQuantity));
    if (!TypedNumbers::AmountTaken(quantity, l.entry.found() ? l.entry.price() : 0, row)) {
        StayOnRefused();
        return false;
    }
    l.entry.setQuantity(quantity);
    l.figureTaken = true;
    showLine(row);
    ComputeTotalAmount();
    return true;
}

bool PackageLineGrid::takeAmount(int row)
{
    Line& l = line(row);
    // An emptied amount is no figure: typed again, never taken as 0.00.
    if (emptyFigureRefused(row, ColAmount, l.entry.kind()))
        return false;
    const double amount = Formats::Val(cell(ColAmount));
    const bool fee = l.entry.kind() == EntryLine::Kind::DoctorFee;
    // A fee has no list price: any figure above 0 is the fee, none is no fee.
    if (fee && !(amount > 0)) {
        ui::MsgBox(EntryLine::FeeRefusal(row), ui::vbExclamation);
        StayOnRefused();
        return false;
    }
    // The amount typed stands for the line: its price follows it.
    const double quantity = fee ? 1 : l.entry.quantity();
    l.entry.setPrice(quantity == 0 ? amount : amount / quantity);
    l.figureTaken = true;
    showLine(row);
    ComputeTotalAmount();
    return true;
}

bool PackageLineGrid::ValidateItemCode(QString code, bool doctorLine)
{
    // From a doctor's code straight to the fee (passesOver).
    const int row = grid()->Row();
    forgetLookupSaid();
    // A package holds items, never another package: a code under the
    // package department is refused where it is typed.
    if (!doctorLine && !Global::HemoPackageId.trimmed().isEmpty()
        && cell(ColDepartment).trimmed().compare(Global::HemoPackageId.trimmed(), Qt::CaseInsensitive) == 0) {
        ui::MsgBox(PackageInPackageMessage, ui::vbExclamation);
        if (grid()->Row() == row && grid()->Col() == ColCode)
            StayOnRefused();
        return false;
    }
    EntryLine::Item item;
    bool found = false;
    if (doctorLine) {
        found = LookupDoctor(code);
        if (found) {
            const auto& d = Global::CodeSearch->DoctorRecord;
            item.Code = d.ResultCode;
            item.Description = QStringLiteral("(PF) DR. ") + d.LastName + QStringLiteral(", ") + d.FirstName;
            item.PriceTypable = true;
        }
    } else {
        found = lookupItem(code, &item);
    }
    Line& l = line(row);
    // The same item found again over its line changes nothing: a typed price
    // and a typed fee stay.
    const bool same = found && l.entry.found()
                      && l.entry.item().Code.trimmed().compare(item.Code.trimmed(), Qt::CaseInsensitive) == 0;
    if (same) {
        showLine(row);
    } else if (found) {
        l.entry.setFound(item);
        // Another doctor's fee is typed anew.
        if (doctorLine)
            l.figureTaken = false;
        else
            setCell(ColPriceTyped, item.Price == 0 ? QStringLiteral("Y") : QStringLiteral("N"));
        showLine(row);
        ComputeTotalAmount();
    } else {
        // Nothing found: refused where it was typed. The line stays as it
        // stood, item and figures, so the package amount shows what a save
        // bills; what was typed stays in the cell, the editor on it.
        if (doctorLine || m_saysInvalidItem)
            sayInvalidCode();
        if (grid()->Row() == row && grid()->Col() == ColCode)
            StayOnRefused();
    }
    return found;
}

bool PackageLineGrid::lookupItem(QString code, EntryLine::Item* found)
{
    // A line loaded from the stored package has not been through its
    // department's step: what the department is (its stock and location) is
    // read now, so that a medicine or supply typed over it is looked up in stock.
    if (cell(ColStock).isEmpty() && !cell(ColDepartment).trimmed().isEmpty()) {
        clsRevenueCode& revenue = Revenue();
        if (revenue.ValidateRevenue(cell(ColDepartment).trimmed(), grid()->Row())) {
            setCell(ColWithItems, revenue.WithItems());
            setCell(ColStock, revenue.SearchInventory() ? QStringLiteral("Y") : QStringLiteral("N"));
            setCell(ColLocation, revenue.LocationID());
        }
    }
    const bool stock = cell(ColStock) == QLatin1String("Y");
    const QString typed = code;
    bool failed = false;
    bool listed = false;
    {
        // The add tab says "Invalid Code" itself; on a stock line the stock
        // search follows, which says it once when nothing is found there.
        std::unique_ptr<components::PickListDialog::QuietWhenNothingFound> quiet;
        if (m_saysInvalidItem || stock)
            quiet = std::make_unique<components::PickListDialog::QuietWhenNothingFound>();
        listed = searchServices(code, &failed);
    }
    if (failed)
        return false;
    if (listed) {
        const auto& rec = Global::CodeSearch->OtherRevenueRecord;
        const double price = classRate(rec);
        if (!takeExam(rec.ResultCode, rec.OtherRevenue, price, false))
            return false;
        found->Code = rec.ResultCode;
        found->Description = rec.OtherRevenue;
        found->Price = price;
        found->PriceTypable = true;
        return true;
    }
    if (!stock)
        return false;
    if (!LookupStockItem(code)) {
        if (!m_saysInvalidItem && !cell(ColCode).isEmpty())
            ui::MsgBox(QStringLiteral("Nothing was found for \"%1\".").arg(typed.trimmed()), ui::vbInformation);
        return false;
    }
    const components::DrugRecord& drug = Global::DrugMaster->Drug;
    found->Code = drug.DrugCode;
    found->Description = drug.DrugName;
    found->Price = drug.Invent.SellingPriceIn;
    found->LocationID = cell(ColLocation);
    found->PriceTypable = true;
    return true;
}

void PackageLineGrid::sayStockItemListed() const
{
    sayLookupRefusal(QStringLiteral("Can't charge the same Medicine/Supply !"));
}

// ---- the lines as a package ----

void PackageLineGrid::SetStoredLines(const QVector<PackageBuilding::Line>& lines)
{
    int row = 1;
    for (const PackageBuilding::Line& s : lines) {
        if (row >= grid()->Rows())
            grid()->setRows(row + 1);
        Line& l = line(row);
        const bool fee = isFee(s.DepartmentCode);
        l.entry.setDepartment(s.DepartmentCode, fee ? EntryLine::Kind::DoctorFee : EntryLine::Kind::Service);
        const double quantity = Formats::Val(s.Quantity);
        const double amount = Formats::Val(s.Amount);
        EntryLine::Item it;
        it.Code = s.ItemCode;
        it.Description = s.Description;
        it.Price = amount / (quantity == 0 || fee ? 1 : quantity);
        it.PriceTypable = true;
        l.entry.setFound(it);
        l.entry.setQuantity(quantity);
        l.figureTaken = true;
        showLine(row);
        // A stored line shows its unit price as the plain number it works out to.
        if (!fee)
            grid()->setTextMatrix(row, ColPrice, Formats::GeneralNumber(it.Price));
        grid()->setRows(grid()->Rows() + 1);
        ++row;
    }
    // The stored package amount stands beside its lines until a line changes.
    m_linesTotal = Total();
}

QVector<PackageBuilding::Line> PackageLineGrid::PackageLines() const
{
    ReadingLines("the package's lines");
    QVector<PackageBuilding::Line> out;
    for (int r = 1; r < m_lines.size(); ++r) {
        const Line& l = m_lines[r];
        const EntryLine& e = l.entry;
        if (e.department().isEmpty())
            continue;
        const bool fee = e.kind() == EntryLine::Kind::DoctorFee;
        out.push_back({ e.department(), e.codeText(), Particular(l), fee ? QString() : TypedNumbers::Plain(e.quantity()),
                        Formats::Amount(l.figureTaken ? e.amount() : 0) });
    }
    return out;
}

int PackageLineGrid::feeWithoutAmount() const
{
    for (int r = 1; r < m_lines.size(); ++r) {
        const Line& l = m_lines[r];
        if (l.entry.kind() == EntryLine::Kind::DoctorFee && l.entry.found() && !(l.figureTaken && l.entry.amount() > 0))
            return r;
    }
    return 0;
}

bool PackageLineGrid::FeesTyped()
{
    const int row = feeWithoutAmount();
    if (!row)
        return true;
    ui::MsgBox(EntryLine::FeeRefusal(row), ui::vbExclamation);
    if (grid()->isEnabled()) {
        CloseEditor();
        GoTo(row, ColAmount);
        grid()->setFocus();
        OpenEditor();
    }
    return false;
}

PackageBuilding::Refusal PackageLineGrid::SaveRefusal() const
{
    const QString check = QStringLiteral("Input Check");
    for (int r = 1; r < m_lines.size(); ++r) {
        const Line& l = m_lines[r];
        const EntryLine& e = l.entry;
        if (e.department().isEmpty())
            continue;
        if (!e.found() && !e.codeText().isEmpty())
            return { e.refusal(r), ui::vbExclamation, check };
        // A fee is no quantity: it is named as the fee of its line.
        if (r == feeWithoutAmount())
            return { EntryLine::FeeRefusal(r), ui::vbExclamation, check };
        if (!l.figureTaken || e.amount() == 0)
            return { QStringLiteral("Please enter the quantity for the exam ") + Particular(l) + QStringLiteral("."),
                     ui::vbExclamation, QStringLiteral("Assessment") };
        if (const QString why = e.refusal(r); !why.isEmpty())
            return { why, ui::vbExclamation, check };
    }
    if (!Formats::WithinLargestFigure(Total()))
        return { QStringLiteral("The package amount of its lines is too large: the largest figure taken is %1.")
                     .arg(TypedNumbers::LargestText()),
                 ui::vbExclamation, check };
    return {};
}
