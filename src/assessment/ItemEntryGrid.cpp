#include "ItemEntryGrid.h"
#include "common/LineNamed.h"
#include "platform/components/PickListDialog.h"
#include "charges/ChargePricing.h"
#include "charges/PackageSearch.h"
#include "charges/SlipRules.h"
#include "common/Formats.h"
#include "common/GridEntry.h"
#include "common/TypedNumbers.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/DrugMaster.h"
#include "platform/components/ListDrugs.h"
#include "platform/db/DbError.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "shell/Global.h"
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <utility>

namespace {

const QString kTitle = QStringLiteral("Assessment");

QString properCase(const QString& text)
{
    QString out = text.toLower();
    bool start = true;
    for (QChar& c : out) {
        if (start && c.isLetter())
            c = c.toUpper();
        start = c.isSpace();
    }
    return out;
}


// The component error of a read past the last record.
bool noCurrentRecord(const db::DbError& e)
{
    return e.description().startsWith(QLatin1String("Either BOF or EOF is True"));
}

} // namespace

ItemEntryGrid::ItemEntryGrid(ui::FlexGrid* grid, ui::TextBox* editor, ui::TextBox* total, QObject* parent)
    : GridEntry(grid, editor, parent), m_total(total)
{
    // Only the column's step takes what is typed: the priced line changes
    // through its steps, and the cells show the line.
    StoreOnLeave = false;
    ColumnAction = [this](GridEntry&, int&) { return stepCell(); };
    // The line's cells end at its amount; Return there (or past the last
    // cell that takes typing) goes on at the next row's department. Rows
    // come only as RowAfter grows the grid, never as lines are completed.
    LastNavigableCol = RowEndCol = ColAmount;
    WrapPastLast = true;
    AddRowBelowCol = 0;
    RowAfter = [this](int row) {
        if (row >= this->grid()->Rows() - 1) {
            bool& armed = SharedRowGrowth ? *SharedRowGrowth : RowGrowthArmed;
            if (!armed) {
                armed = true;
                return -1;
            }
            this->grid()->setRows(this->grid()->Rows() + 1);
        }
        return row + 1;
    };
    ExemptFromTyping = [this](int, int col) { return col >= 0 && col < ColumnCount && SkipColumn[col]; };
    PassesOn = [this](int row, int col) { return row == this->grid()->Row() && passesOver(col); };
    OwedCell = [this](int row, int col) { return row == this->grid()->Row() && owesFigure(col); };
    CurrentCellRule = [this](int row, int& col) {
        if (col < ColDepartment || (col != ColDepartment && this->grid()->TextMatrix(row, col).isEmpty()))
            col = ColDepartment;
        return true;
    };
    StandsTaken = [this](int row, int col) { return standsTaken(row, col); };
    Opened = [this](int row, int col) {
        m_dropCol = col;
        m_dropText = this->grid()->TextMatrix(row, col);
        cellOpened(row);
    };
    Dropped = [this](int row, int col) {
        if (col == m_dropCol)
            this->grid()->setTextMatrix(row, col, m_dropText);
        typingDropped(row);
    };
    editor->hide();
}

QString ItemEntryGrid::cell(int col) const
{
    // A column the grid's layout lacks (the paid request's seven) reads empty.
    return col < grid()->Cols() ? grid()->TextMatrix(grid()->Row(), col) : QString();
}
void ItemEntryGrid::setCell(int col, const QString& text) { grid()->setTextMatrix(grid()->Row(), col, text); }

void ItemEntryGrid::FormatItemGrid()
{
    layOut(ColumnCount, true);
}

void ItemEntryGrid::layOut(int cols, bool clearCells)
{
    if (clearCells)
        grid()->Clear();
    grid()->setCols(cols);
    grid()->setRows(9);
    struct C { const char* caption; int width; };
    const C layout[ColumnCount] = { { "", 200 }, { "Department", 1200 }, { "Code", 1000 }, { "Particular", 4000 },
                                    { "Price", 1000 }, { "Quantity", 1000 }, { "Amount", 1000 }, { "With Items", 0 },
                                    { "", 0 }, { "", 0 }, { "", 0 }, { "", 0 }, { "", 0 }, { "", 0 }, { "", -1 } };
    for (int c = 0; c < cols; ++c) {
        grid()->setTextMatrix(0, c, QString::fromLatin1(layout[c].caption));
        if (layout[c].width >= 0)
            grid()->setColWidth(c, layout[c].width);
        if (clearCells)
            for (int r = 1; r < grid()->Rows(); ++r)
                grid()->setTextMatrix(r, c, QString());
    }
    ClearColumnTables();
    for (int c : { 3, 7, 8, 9, 10 })
        SkipColumn[c] = true;
    LookupColumn[ColCode] = true;
    Upper[ColDepartment] = Upper[ColCode] = true;
    Takes[ColQuantity] = QStringLiteral("1234567890.,");
    GoTo(1, 1);
    editor()->hide();
    ForgetOpenedCell();
    forgetLines();
}

void ItemEntryGrid::ClearColumnTables()
{
    for (int c = 0; c < ColumnCount; ++c) {
        SkipColumn[c] = false;
        LookupColumn[c] = false;
    }
    Takes.clear();
    Upper.clear();
}

void ItemEntryGrid::OpenEditor()
{
    if (grid()->Row() >= 1 && grid()->Col() < ColDepartment)
        GoTo(grid()->Row(), ColDepartment);
    EnterCell();
}

namespace {

// What a figure cell holds, as a refusal names it; "" for the other cells.
QString numberName(int col)
{
    switch (col) {
    case ItemEntryGrid::ColPrice: return QStringLiteral("a price");
    case ItemEntryGrid::ColQuantity: return QStringLiteral("a quantity");
    case ItemEntryGrid::ColAmount: return QStringLiteral("an amount");
    default: return QString();
    }
}

} // namespace

bool ItemEntryGrid::cellNumberRead()
{
    const int col = grid()->Col();
    const QString what = numberName(col);
    const QString text = cell(col);
    if (what.isEmpty() || text.trimmed().isEmpty())
        return true;
    const std::optional<double> v = TypedNumbers::Read(text, what, grid()->Row());
    if (!v) {
        StayOnRefused();
        return false;
    }
    setCell(col, TypedNumbers::Plain(*v));
    return true;
}

bool ItemEntryGrid::passesOver(int col) const
{
    // A doctor's fee has no price or quantity to type: its amount is the
    // fee, charged once, whichever way the cursor reaches the line.
    const bool fee = cell(ColDepartment).trimmed().compare(QLatin1String("MD"), Qt::CaseInsensitive) == 0;
    return (col == ColPrice && (fee || cell(ColPriceTyped) == QLatin1String("N")))
        || (col == ColQuantity && fee) || (col == ColAmount && cell(ColWithItems) == QLatin1String("Y"));
}

bool ItemEntryGrid::stepCell()
{
    const int row = grid()->Row(), col = grid()->Col();
    const QScopedValueRollback<bool> typed(m_stepOverTyped, holdsTyped());
    m_stepKept = false;
    const QString before = cell(col), text = editor()->text();
    // The step reads what was typed from the cell.
    if (m_stepOverTyped)
        setCell(col, text);
    if (takeCell())
        return true;
    if (grid()->Row() == row && grid()->Col() == col) {
        // Refused: the cell shows what it held, the editor keeps what was
        // typed; unless the step itself wrote the cell (a code left unfound
        // on the line, a listed item emptied), which the editor then shows.
        // A figure read into plain figures ("05" as "5") is still what
        // was typed, not the step's own.
        const QString now = cell(col);
        double typedValue = 0, cellValue = 0;
        const bool sameFigure = !numberName(col).isEmpty() && Formats::ReadTypedNumber(text, &typedValue)
            && Formats::ReadTypedNumber(now, &cellValue) && typedValue == cellValue;
        if (m_stepOverTyped && !m_stepKept && (now == text || sameFigure))
            setCell(col, before);
        else
            ShowCellInEditor();
        StayOnRefused();
    }
    return false;
}

bool ItemEntryGrid::standsTaken(int row, int col)
{
    if (row < 1 || row >= grid()->Rows() || isPackageRow(row) || col >= grid()->Cols())
        return false;
    const EntryLine& l = line(row);
    const QString text = grid()->TextMatrix(row, col).trimmed();
    if (text.isEmpty() || l.department().isEmpty())
        return false;
    switch (col) {
    case ColDepartment: {
        if (l.department().compare(text, Qt::CaseInsensitive) != 0)
            return false;
        // On to where the department's step goes on: the amount of a line
        // charged as its department (a discount, a department without
        // items), else its code.
        const bool asItself = l.kind() == EntryLine::Kind::Discount
            || (l.kind() == EntryLine::Kind::Service && l.found() && l.item().Code.isEmpty());
        GoOnAt(row, asItself ? ColAmount : ColCode);
        return true;
    }
    case ColCode:
        return holdsFoundCode(row, text);
    case ColPrice:
    case ColQuantity:
    case ColAmount:
        return l.found();
    default:
        return false;
    }
}

bool ItemEntryGrid::owesFigure(int col) const
{
    const int row = grid()->Row();
    return row >= 1 && row < grid()->Rows() && !numberName(col).isEmpty() && cell(col).trimmed().isEmpty()
        && !isPackageRow(row) && !line(row).department().isEmpty() && !passesOver(col);
}

void ItemEntryGrid::cellOpened(int row)
{
    m_dropLine = line(row);
}

void ItemEntryGrid::typingDropped(int row)
{
    if (isPackageRow(row))
        return;
    lineAt(row) = m_dropLine;
    showLine(row);
    ComputeTotalAmount();
}

bool ItemEntryGrid::emptyFigureRefused(int row, int col, EntryLine::Kind kind)
{
    // An emptied figure is no figure: typed again, never charged as 0.
    if (!cell(col).trimmed().isEmpty())
        return false;
    QString refusal;
    if (col == ColQuantity)
        refusal = LineNamed(row, QStringLiteral("Input quantity."));
    else if (col == ColPrice)
        refusal = LineNamed(row, QStringLiteral("type the price."));
    else if (kind == EntryLine::Kind::DoctorFee)
        refusal = EntryLine::FeeRefusal(row);
    else
        refusal = LineNamed(row, QStringLiteral("type the amount."));
    ui::MsgBox(refusal, ui::vbExclamation);
    StayOnRefused();
    return true;
}

bool ItemEntryGrid::takeFigureCell(int col)
{
    const int row = grid()->Row();
    if (emptyFigureRefused(row, col, line(row).kind()))
        return false;
    if (!takeFigure(col, Formats::Val(cell(col)))) {
        StayOnRefused();
        return false;
    }
    showLine(row);
    return true;
}

void ItemEntryGrid::codeLeftUnfound(int row)
{
    lineAt(row).setTypedCode(cell(ColCode));
    showLine(row);
    ComputeTotalAmount();
    m_stepKept = true;
}

bool ItemEntryGrid::holdsFoundCode(int row, const QString& code) const
{
    const EntryLine& l = line(row);
    return l.found() && !code.trimmed().isEmpty() && l.kind() != EntryLine::Kind::Discount
        && l.item().Code.trimmed().compare(code.trimmed(), Qt::CaseInsensitive) == 0;
}

bool ItemEntryGrid::departmentErased(bool lineEntered)
{
    // Said where it was erased (the picker of departments is for a line being
    // started), whichever key, click or save leaves the cell.
    if (!lineEntered || !cell(ColDepartment).trimmed().isEmpty())
        return false;
    ui::MsgBox(QStringLiteral("Line %1 has no department: type its department.").arg(grid()->Row()),
               ui::vbExclamation, kTitle);
    StayOnRefused();
    return true;
}

bool ItemEntryGrid::takeCell()
{
    const int col = grid()->Col();
    if (isPackageRow(grid()->Row()) && col >= ColDepartment && col <= ColAmount) {
        // A package's rows are its contents, charged at the package's amount:
        // nothing typed over them is taken.
        if (m_stepOverTyped) {
            ui::MsgBox(lineAt(grid()->Row()).quantityLocked(), ui::vbExclamation, kTitle);
            setCell(col, m_dropText);
            return false;
        }
        return true;
    }
    if (!cellNumberRead())
        return false;
    switch (col) {
    case ColDepartment: {
        QString code = cell(ColDepartment);
        if (departmentErased(!lineAt(grid()->Row()).isEmpty()))
            return false;
        // The package's code as the department: the package department, the
        // package its item, looked up below as if typed under it.
        QString packageTyped;
        if (PackageCodeAsLine && IsPackageCode && !Global::HemoPackageId.trimmed().isEmpty()
            && !SlipRules::IsPackageDepartment(code, Global::HemoPackageId) && IsPackageCode(code)) {
            packageTyped = code.trimmed();
            code = Global::HemoPackageId.trimmed();
            setCell(ColDepartment, code);
        }
        if (packageTyped.isEmpty() && IsPackageCode && IsPackageCode(code)) {
            const auto lastPackageLine = [this] {
                int last = 0;
                for (int r = 1; r < grid()->Rows(); ++r)
                    if (grid()->TextMatrix(r, ColMark) == QLatin1String("*"))
                        last = r;
                return last;
            };
            const int before = lastPackageLine();
            if (LoadPackage)
                LoadPackage(code, grid()->Row());
            // The row the code was typed in holds no line: the package's
            // rows stand below the lines entered.
            lineAt(grid()->Row()).clear();
            adoptPackageRows();
            // The package counts in the total as soon as its lines stand.
            ComputeTotalAmount();
            // A package loaded stands whole in its own lines: the entry goes on
            // at the line after them. Left on the first package line's code, the
            // next Enter would look that code up again, find it listed or price
            // it anew, and change the package.
            if (const int last = lastPackageLine(); last != before && last > 0) {
                if (last + 1 >= grid()->Rows())
                    grid()->setRows(last + 2);
                GoOnAt(last + 1, ColDepartment);
            }
            return true;
        }
        if (!m_revenue.ValidateRevenue(code, grid()->Row())) {
            StayOnRefused();
            return false;
        }
        const bool items = m_revenue.WithItems() == QLatin1String("Y") || m_revenue.SearchInventory()
            || m_revenue.RevenueID().trimmed().compare(QLatin1String("MD"), Qt::CaseInsensitive) == 0;
        setCell(ColDepartment, m_revenue.RevenueID());
        setCell(ColParticular, m_revenue.Revenue());
        setCell(ColWithItems, m_revenue.WithItems());
        setCell(ColPriceTyped, QStringLiteral("N"));
        setCell(ColStock, m_revenue.SearchInventory() ? QStringLiteral("Y") : QStringLiteral("N"));
        setCell(ColLocation, m_revenue.LocationID());
        if (grid()->Cols() > ColPackageName) {
            setCell(ColPackageCode, QString());
            setCell(ColPackageName, QString());
            setCell(ColPackageAmount, QStringLiteral("0"));
        }
        EntryLine& l = lineAt(grid()->Row());
        const EntryLine::Kind kind = kindOf(m_revenue.RevenueID());
        // Another department starts the line again (its quantity at 1); the
        // same one keeps it as it stands, quantity and price.
        l.setDepartment(m_revenue.RevenueID(), kind);
        if (kind == EntryLine::Kind::Discount) {
            l.setDiscount(m_revenue.Revenue());
        } else if (!items && !l.found()) {
            // A department without items is charged as itself, its amount typed.
            EntryLine::Item self;
            self.Description = m_revenue.Revenue();
            self.PriceTypable = true;
            l.setFound(self);
        }
        showLine(grid()->Row());
        ComputeTotalAmount();
        if (DepartmentAccepted)
            DepartmentAccepted();
        GoOnAt(grid()->Row(), items ? ColCode : ColAmount);
        if (!packageTyped.isEmpty()) {
            const int row = grid()->Row();
            setCell(ColCode, packageTyped);
            lineAt(row).setTypedCode(packageTyped);
            QString found = packageTyped;
            // Found, the entry goes on past the package's code; else it waits
            // on the code, as a code typed there would.
            if (LookupExam(found))
                GoOnAt(row, ColQuantity);
            else
                codeLeftUnfound(row);
        }
        return true;
    }
    case ColCode: {
        const int row = grid()->Row();
        // The line's own code again: nothing to look up, a typed price or fee
        // stays.
        if (holdsFoundCode(row, cell(ColCode)))
            return true;
        // An erased code under an item is said where it was erased (the
        // picker of items is for a line being started): the line stands.
        if (cell(ColCode).trimmed().isEmpty() && lineAt(row).found()) {
            ui::MsgBox(QStringLiteral("Line %1 has no code: type its code.").arg(row), ui::vbExclamation, kTitle);
            StayOnRefused();
            return false;
        }
        // The code typed stands on the line unfound until its look-up finds
        // an item (putFound): the former item and its price are gone.
        lineAt(row).setTypedCode(cell(ColCode));
        ComputeTotalAmount();
        if (ValidateItemCode(cell(ColCode),
                             cell(ColDepartment).trimmed().compare(QLatin1String("MD"), Qt::CaseInsensitive) == 0))
            return true;
        // Nothing found: the line charges nothing, and the editor stays on
        // the code (a look-up that refused a listed item emptied it).
        if (grid()->Row() == row)
            codeLeftUnfound(row);
        return false;
    }
    case ColPrice:
    case ColQuantity:
    case ColAmount:
        if (!takeFigureCell(col))
            return false;
        ComputeTotalAmount();
        return true;
    default:
        return true;
    }
}

// ---- item look-ups ----

bool ItemEntryGrid::ValidateItemCode(QString code, bool doctorLine)
{
    forgetLookupSaid();
    // A doctor's fee goes on to its amount: its price and quantity are
    // passed over (passesOver).
    bool found = false;
    if (doctorLine) {
        found = LookupDoctor(code);
        if (!found)
            sayInvalidCode();
    } else {
        // The services first, then, on a stock department's line, its
        // medicines and supplies; a service found is not looked up again as
        // a stock item, nor one the services refused (already listed).
        found = LookupExam(code);
        if (!found && !m_lookupSaid && cell(ColStock) == QLatin1String("Y")) {
            found = LookupStockItem(code);
            if (!found)
                sayInvalidCode();
        }
    }
    return found;
}

void ItemEntryGrid::sayLookupRefusal(const QString& words, int style, const QString& title) const
{
    m_lookupSaid = true;
    ui::MsgBox(LineNamed(grid()->Row(), words), style, title);
}

void ItemEntryGrid::sayLookupFailed() const
{
    m_lookupSaid = true;
    ui::MsgBox(QStringLiteral("Unknown error occurred."));
}

void ItemEntryGrid::sayInvalidCode(const QString& words, int style) const
{
    if (!m_lookupSaid)
        sayLookupRefusal(words, style);
}

bool ItemEntryGrid::RunLookup(QString& code, const std::function<bool(QString&)>& step, QString* error)
{
    for (int attempt = 0;; ++attempt) {
        try {
            return step(code);
        } catch (const db::DbError& e) {
            if (noCurrentRecord(e) && attempt == 0) {
                code.clear();
                continue;
            }
            *error = e.description();
            return false;
        }
    }
}

bool ItemEntryGrid::searchServices(QString& code, bool* failed)
{
    components::CodeSearch& search = *Global::CodeSearch;
    QString error;
    const bool found = RunLookup(code, [&](QString& c) {
        search.SearchMode(true);
        // Under the package department the packages are the package
        // master's, at its amount, whichever made them.
        if (SlipRules::IsPackageDepartment(cell(ColDepartment), Global::HemoPackageId)) {
            const auto package = PackageSearch::Search(Global::Session(), c);
            if (package)
                search.OtherRevenueRecord = *package;
            return package.has_value();
        }
        search.OtherSectionID(cell(ColDepartment));
        return search.SearchListing(c, components::CodeSearch::ListingSectionItems);
    }, &error);
    *failed = !error.isEmpty();
    if (*failed) {
        m_lookupSaid = true;
        ui::MsgBox(error, ui::vbCritical);
    }
    return found && !*failed;
}

bool ItemEntryGrid::takeExam(const QString& code, const QString& name, double price, bool typable)
{
    if (ExamAlreadyListed(grid()->Row(), cell(ColDepartment), code)) {
        sayLookupRefusal(QStringLiteral("Exam already selected."), ui::vbExclamation, kTitle);
        setCell(ColCode, QString());
        return false;
    }
    putFound(code, name, price, typable);
    return true;
}

bool ItemEntryGrid::LookupExam(QString& code)
{
    bool failed = false;
    if (!searchServices(code, &failed))
        return false;
    const auto& rec = Global::CodeSearch->OtherRevenueRecord;
    // A package costs its master's amount, whoever the patient.
    if (SlipRules::IsPackageDepartment(cell(ColDepartment), Global::HemoPackageId))
        return takeExam(rec.ResultCode, rec.OtherRevenue, rec.RateA, false);
    // A service without a fixed rate ("N") is priced by the clerk.
    return takeExam(rec.ResultCode, rec.OtherRevenue, classRate(rec), rec.FixRate == QLatin1String("N"));
}

double ItemEntryGrid::classRate(const components::CodeSearchOtherRevenue& rec) const
{
    const QString rateClass = PriceClass ? PriceClass().trimmed() : QString();
    if (rateClass == QLatin1String("A")) return rec.RateA;
    if (rateClass == QLatin1String("B")) return rec.RateB;
    if (rateClass == QLatin1String("C")) return rec.RateC;
    if (rateClass == QLatin1String("D")) return rec.RateD;
    if (rateClass == QLatin1String("E")) return rec.RateE;
    return 0;
}

bool ItemEntryGrid::LookupDoctor(QString& code)
{
    components::CodeSearch& search = *Global::CodeSearch;
    search.SearchMode(true);
    // the callers say "Invalid Code" for a doctor that is nobody: once
    const components::PickListDialog::QuietWhenNothingFound quiet;
    if (!search.SearchListing(code, components::CodeSearch::ListingDoctor))
        return false;
    const auto& d = search.DoctorRecord;
    putFound(d.ResultCode, QStringLiteral("(PF) DR. ") + d.LastName + QStringLiteral(", ") + d.FirstName, 0, true);
    return true;
}

bool ItemEntryGrid::LookupStockItem(QString& code)
{
    const QString location = cell(ColLocation);
    QString error;
    components::DrugRecord& drug = Global::DrugMaster->Drug;
    // the callers say "Invalid Code" for a code that is nobody's: once
    const components::PickListDialog::QuietWhenNothingFound quiet;
    const bool found = RunLookup(code, [&](QString& c) {
        Global::DrugList->ListTitle(properCase(cell(ColParticular)));
        bool numeric = false;
        c.trimmed().toDouble(&numeric);
        if (!numeric && !(ExactStockCodeTaken && drug.SearchDrug(c, location))) {
            Global::DrugList->DrugsORCSR(false);
            c = Global::DrugList->ShowList(c, false, location);
        }
        return drug.SearchDrug(c, location);
    }, &error);
    if (!error.isEmpty()) {
        sayLookupFailed();
        return false;
    }
    if (!found)
        return false;
    const double price = InPatientPrice && InPatientPrice() ? drug.Invent.SellingPriceIn : drug.Invent.SellingPriceOut;
    // The item found, not the text typed, is what another line may already hold.
    if (!StockItemNotListed(cell(ColDepartment), drug.DrugCode, grid()->Row())) {
        sayStockItemListed();
        setCell(ColCode, QString());
        return false;
    }
    putFound(drug.DrugCode, drug.DrugName, price, price == 0);
    lineAt(grid()->Row()).setFound([&] {
        EntryLine::Item i = line(grid()->Row()).item();
        i.LocationID = location;
        return i;
    }());
    return true;
}

void ItemEntryGrid::sayStockItemListed() const
{
    sayLookupRefusal(QStringLiteral("Supply already selected."), ui::vbExclamation, kTitle);
}

bool ItemEntryGrid::ExamAlreadyListed(int row, const QString& department, const QString& code) const
{
    grid()->setRedraw(false);
    bool listed = false;
    for (int r = 1; r < grid()->Rows() && !listed; ++r)
        listed = r != row && grid()->TextMatrix(r, ColDepartment) == department
            && grid()->TextMatrix(r, ColCode) == code;
    grid()->setRedraw(true);
    return listed;
}

bool ItemEntryGrid::StockItemNotListed(const QString& department, const QString& code, int row) const
{
    for (int r = 1; r < grid()->Rows(); ++r)
        if (r != row && grid()->TextMatrix(r, ColDepartment).trimmed() == department.trimmed()
            && grid()->TextMatrix(r, ColCode).trimmed() == code.trimmed())
            return false;
    return true;
}

bool ItemEntryGrid::ComputeRowAmount()
{
    if (!takeFigure(ColQuantity, Formats::Val(cell(ColQuantity))))
        return false;
    showLine(grid()->Row());
    return true;
}

void ItemEntryGrid::ComputeTotalAmount()
{
    ReadingLines("the total");
    if (m_total)
        m_total->setText(Formats::Amount(EntryLines::Total(RowLines())));
}

bool ItemEntryGrid::Check_Code(const QString& code) const
{
    const int cur = grid()->Row();
    const QString dept = grid()->TextMatrix(cur, ColDepartment).trimmed();
    for (int r = 1; r <= grid()->Rows() - 2; ++r)
        if (r != cur && grid()->TextMatrix(r, ColDepartment).trimmed() == dept
            && grid()->TextMatrix(r, ColCode).trimmed() == code.trimmed())
            return true;
    return false;
}

QVector<AssessmentSaving::Line> ItemEntryGrid::Lines() const
{
    ReadingLines("the lines");
    QVector<AssessmentSaving::Line> lines;
    for (int r = 1; r < grid()->Rows(); ++r) {
        if (m_packageRows.contains(r)) {
            lines.push_back(m_packageRows.value(r));
            continue;
        }
        const EntryLine& l = line(r);
        if (l.department().isEmpty())
            continue;
        const bool fee = l.kind() == EntryLine::Kind::DoctorFee;
        const bool discount = l.kind() == EntryLine::Kind::Discount;
        AssessmentSaving::Line out;
        out.Department = l.department();
        out.ItemCode = l.codeText();
        out.Particular = l.found() ? l.item().Description : grid()->TextMatrix(r, ColParticular);
        out.Price = fee || discount ? QString() : Formats::Amount(l.price());
        out.Quantity = fee && !FeeQuantityShown ? QString() : TypedNumbers::Plain(l.quantity());
        out.Amount = Formats::Amount(l.amount());
        out.PackageAmount = QStringLiteral("0");
        lines.push_back(out);
    }
    return lines;
}

// ---- the lines ----

EntryLine& ItemEntryGrid::lineAt(int row)
{
    if (row >= m_lines.size())
        m_lines.resize(qMax(row + 1, grid()->Rows()));
    return m_lines[row];
}

const EntryLine& ItemEntryGrid::line(int row) const
{
    return const_cast<ItemEntryGrid*>(this)->lineAt(row);
}

QVector<EntryLine> ItemEntryGrid::RowLines() const
{
    QVector<EntryLine> lines;
    for (int r = 1; r < grid()->Rows(); ++r)
        lines.push_back(line(r));
    return lines;
}

EntryLine::Kind ItemEntryGrid::kindOf(const QString& department) const
{
    const QString d = department.trimmed().toUpper();
    if (d == QLatin1String("MD"))
        return EntryLine::Kind::DoctorFee;
    if (ChargePricing::IsDiscount(d))
        return EntryLine::Kind::Discount;
    return grid()->Cols() > ColStock && cell(ColStock) == QLatin1String("Y") ? EntryLine::Kind::Stock
                                                                              : EntryLine::Kind::Service;
}

void ItemEntryGrid::putFound(const QString& code, const QString& name, double price, bool typable)
{
    const int row = grid()->Row();
    EntryLine& l = lineAt(row);
    if (l.department().isEmpty())
        l.setDepartment(cell(ColDepartment), kindOf(cell(ColDepartment)));
    EntryLine::Item i;
    i.Code = code;
    i.Description = name;
    i.Price = price;
    i.PriceTypable = typable;
    l.setFound(i);
    if (grid()->Cols() > ColPriceTyped)
        setCell(ColPriceTyped, typable ? QStringLiteral("Y") : QStringLiteral("N"));
    showLine(row);
    ComputeTotalAmount();
}

void ItemEntryGrid::showLine(int row)
{
    if (row < 1 || row >= grid()->Rows() || isPackageRow(row))
        return;
    const EntryLine& l = line(row);
    if (l.department().isEmpty())
        return;
    const auto set = [&](int col, const QString& text) {
        if (col < grid()->Cols() && grid()->TextMatrix(row, col) != text)
            grid()->setTextMatrix(row, col, text);
    };
    const bool fee = l.kind() == EntryLine::Kind::DoctorFee;
    const bool discount = l.kind() == EntryLine::Kind::Discount;
    set(ColCode, l.codeText());
    if (l.found())
        set(ColParticular, l.item().Description);
    // A fee and a discount are typed as their amount: no price is shown.
    set(ColPrice, fee || discount || !l.found() ? QString() : Formats::Amount(l.price()));
    set(ColQuantity, fee && !FeeQuantityShown ? QString() : TypedNumbers::Plain(l.quantity()));
    // A line that charges nothing yet (no item found, no fee or amount typed)
    // shows no amount.
    const bool shown = l.found() && (l.amount() != 0 || (!fee && !discount && !l.item().Code.isEmpty()));
    set(ColAmount, shown ? Formats::Amount(l.amount()) : QString());
}

bool ItemEntryGrid::isPackageRow(int row) const
{
    return row >= 1 && row < grid()->Rows() && grid()->TextMatrix(row, ColMark) == QLatin1String("*");
}

void ItemEntryGrid::adoptPackageRows()
{
    if (grid()->Cols() <= ColPackageName)
        return;
    int first = 0;
    for (int r = 1; r < grid()->Rows(); ++r) {
        if (!isPackageRow(r) || grid()->TextMatrix(r, ColDepartment).isEmpty())
            continue;
        const auto t = [&](int c) { return grid()->TextMatrix(r, c); };
        m_packageRows.insert(r, { t(ColDepartment), t(ColCode), t(ColParticular), t(ColPrice), t(ColQuantity),
                                  t(ColAmount), t(ColPackageCode), t(ColPackageAmount), t(ColPackageName) });
        EntryLine& l = lineAt(r);
        l = EntryLine(t(ColDepartment), EntryLine::Kind::PackageContent);
        EntryLine::Item i;
        i.Code = t(ColCode);
        i.Description = t(ColParticular);
        l.setFound(i);
        if (!first)
            first = r;
    }
    if (!first)
        return;
    // The package is charged once, on its first row, at its amount (or at
    // its contents' when it has none), as the slip counts it.
    QVector<AssessmentSaving::Line> rows;
    for (auto it = m_packageRows.cbegin(); it != m_packageRows.cend(); ++it)
        rows.push_back(it.value());
    const AssessmentSaving::Line head = m_packageRows.value(first);
    EntryLine& package = lineAt(first);
    package = EntryLine(head.Department, EntryLine::Kind::Package);
    package.setPackage(head.PackageCode.isEmpty() ? head.ItemCode : head.PackageCode, head.PackageName,
                       AssessmentSaving::Total(rows));
}

bool ItemEntryGrid::takeFigure(int col, double value)
{
    const int row = grid()->Row();
    EntryLine& l = lineAt(row);
    switch (col) {
    case ColPrice:
        if (!TypedNumbers::AmountTaken(l.quantity(), value, row))
            return false;
        l.setPrice(value);
        return true;
    case ColQuantity:
        // A line of the package department is a package: the slip takes it
        // once, refused where its quantity is typed, not at the save.
        if (SlipRules::IsPackageDepartment(l.department(), Global::HemoPackageId)) {
            if (const QString r = SlipRules::PackageQuantityRefusal(row, value); !r.isEmpty()) {
                ui::MsgBox(r, ui::vbExclamation, kTitle);
                return false;
            }
        }
        if (const QString locked = l.quantityLocked(); !locked.isEmpty()) {
            if (value == 1)
                return true;
            ui::MsgBox(locked, ui::vbExclamation, kTitle);
            return false;
        }
        if (!TypedNumbers::AmountTaken(value, l.price(), row))
            return false;
        l.setQuantity(value);
        return true;
    default:
        break;
    }
    // The amount typed.
    if (!l.found()) {
        // Nothing to charge it for: the line's refusal is said here.
        ui::MsgBox(l.refusal(row), ui::vbExclamation, kTitle);
        return false;
    }
    switch (l.kind()) {
    case EntryLine::Kind::Discount: {
        // A discount never makes a credit of the slip.
        double charged = 0, discounts = value;
        for (int r = 1; r < grid()->Rows(); ++r) {
            if (r == row)
                continue;
            const double a = line(r).signedAmount();
            (a < 0 ? discounts : charged) += qAbs(a);
        }
        if (const QString refused = EntryLines::DiscountRefusal(charged, discounts); !refused.isEmpty()) {
            ui::MsgBox(refused, ui::vbExclamation, kTitle);
            return false;
        }
        l.setAmount(value);
        return true;
    }
    case EntryLine::Kind::DoctorFee:
        // A fee has no list price: any figure above 0 is the fee, none is no fee.
        if (!(value > 0)) {
            ui::MsgBox(EntryLine::FeeRefusal(row), ui::vbExclamation, kTitle);
            return false;
        }
        l.setPrice(value);
        return true;
    default:
        // The amount of a line typed as a whole: its price at its quantity.
        l.setPrice(l.quantity() > 0 ? value / l.quantity() : value);
        return true;
    }
}

bool ItemEntryGrid::LinesTaken()
{
    const QVector<EntryLine> lines = RowLines();
    const QString refused = EntryLines::Refusal(lines);
    if (refused.isEmpty())
        return true;
    ui::MsgBox(refused, ui::vbExclamation, kTitle);
    // The refused line: the first one refused on its own, else (a discount
    // over the slip) the first discount.
    int row = 0;
    for (int i = 0; i < lines.size() && !row; ++i)
        if (!lines[i].refusal(i + 1).isEmpty())
            row = i + 1;
    for (int i = 0; i < lines.size() && !row; ++i)
        if (lines[i].kind() == EntryLine::Kind::Discount && !lines[i].isEmpty())
            row = i + 1;
    if (row >= 1 && grid()->isEnabled()) {
        const EntryLine& l = lines[row - 1];
        int col = ColQuantity;
        if (l.department().isEmpty())
            col = ColDepartment;
        else if (!l.found())
            col = ColCode;
        else if (l.kind() == EntryLine::Kind::Discount || l.kind() == EntryLine::Kind::DoctorFee)
            col = ColAmount;
        CloseEditor();
        GoTo(row, col);
        grid()->setFocus();
        OpenEditor();
    }
    return false;
}
