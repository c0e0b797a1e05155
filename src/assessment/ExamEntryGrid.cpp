#include "ExamEntryGrid.h"
#include "charges/SlipRules.h"
#include "common/LineNamed.h"
#include "common/Formats.h"
#include "common/TypedNumbers.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/PickListDialog.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "shell/StoredProcs.h"

namespace {


bool sameCode(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

ExamEntryGrid::ExamEntryGrid(ui::FlexGrid* grid, ui::TextBox* editor, QObject* parent)
    : ItemEntryGrid(grid, editor, nullptr, parent)
{
    // A new line is an exam of the unit's section; a department already there
    // (a doctor's fee's "MD") is kept, and so is one erased under a line
    // (the editor opening again over it, as the grid takes the focus, must
    // not put the section back over what was erased).
    CellOpening = [this](int row, int col) {
        if (col == ColDepartment && cell(ColDepartment).trimmed().isEmpty() && line(row).isEmpty())
            setCell(ColDepartment, Global::SectionCode);
    };
}

void ExamEntryGrid::FormatExamGrid()
{
    ui::FlexGrid* g = grid();
    ClearColumnTables();
    g->Clear();
    g->setCols(ExamColumns);
    g->setRows(2);
    struct C { const char* caption; int width; };
    const C cols[ExamColumns] = { { "", 200 }, { "Department", 1200 }, { "Code", 1000 }, { "Exam", 3000 },
                                  { "Price", 1000 }, { "Quantity", 1000 }, { "Amount", 1000 } };
    for (int c = 0; c < ExamColumns; ++c) {
        g->setTextMatrix(0, c, QString::fromLatin1(cols[c].caption));
        g->setColWidth(c, cols[c].width);
        g->setTextMatrix(1, c, QString());
    }
    LookupColumn[ColCode] = true;
    // Amount takes only a doctor's fee: passed over on an exam's line.
    SkipColumn[ColExam] = SkipColumn[ColPrice] = true;
    Upper[ColDepartment] = Upper[ColCode] = true;
    // Figures as the receipts' clerks type them: sums with "+", blanks.
    Takes[ColPrice] = Takes[ColQuantity] = QStringLiteral("1234567890.,+ ");
    // Every wrap past the last row appends one.
    RowGrowthArmed = true;
    GoTo(1, ColDepartment);
    editor()->hide();
    ForgetOpenedCell();
    forgetLines();
}

int ExamEntryGrid::LoadCashExams(db::Connection& conn, const QString& receiptNumber)
{
    ui::FlexGrid* g = grid();
    db::Recordset rs = conn.Execute(StoredProcs::CashExamsSql(receiptNumber, Global::SectionCode));
    const QString packageDepartment = SlipRules::PackageDepartment(conn);
    int row = 1;
    for (; !rs.EOF_(); rs.MoveNext(), ++row) {
        double quantity = rs.IsNull(QStringLiteral("Quantity")) ? 1 : rs.Num(QStringLiteral("Quantity"));
        if (quantity == 0)
            quantity = 1;
        double amount = rs.IsNull(QStringLiteral("Amount")) ? 0 : rs.Num(QStringLiteral("Amount"));
        const QString department = rs.Text(QStringLiteral("RevenueID"));
        // A package once is processed at its master's amount, under its
        // master's name, whatever the receipt says: the screen shows what the
        // request and the slip keep.
        QString description = rs.Text(QStringLiteral("Description"));
        if (quantity == 1 && SlipRules::IsPackageDepartment(department, packageDepartment))
            if (const auto p = SlipRules::PackageOf(conn, rs.Text(QStringLiteral("Code")))) {
                amount = p->Amount;
                if (!p->Name.trimmed().isEmpty())
                    description = p->Name.trimmed();
            }
        const bool fee = department == QLatin1String("MD");
        g->setTextMatrix(row, ColDepartment, department);
        g->setTextMatrix(row, ColCode, rs.Text(QStringLiteral("Code")));
        g->setTextMatrix(row, ColExam, description);
        g->setTextMatrix(row, ColPrice, fee ? QString() : Formats::Amount(amount / quantity));
        g->setTextMatrix(row, ColQuantity, fee ? QString() : Formats::Amount(quantity));
        g->setTextMatrix(row, ColAmount, Formats::Amount(amount));
        // The receipt's line as it was paid.
        EntryLine& l = lineAt(row);
        l = EntryLine(department, fee ? EntryLine::Kind::DoctorFee : EntryLine::Kind::Service);
        EntryLine::Item item;
        item.Code = rs.Text(QStringLiteral("Code"));
        item.Description = description;
        item.Price = fee ? amount : amount / quantity;
        l.setFound(item);
        l.setQuantity(quantity);
        if (row == g->Rows() - 1)
            g->setRows(g->Rows() + 1);
    }
    const int loaded = row - 1;
    // The receipt is what was paid: its lines are processed as they stand.
    if (loaded > 0)
        g->setEnabled(false);
    return loaded;
}

// ---- the editor ----

void ExamEntryGrid::EnterCellAt(int row, int col)
{
    GoTo(row, col);
    grid()->setFocus();
    OpenEditor();
}

bool ExamEntryGrid::takeCell()
{
    if (!cellNumberRead())
        return false;
    const int col = grid()->Col();
    const int row = grid()->Row();
    if (col == ColDepartment) {
        const QString accepted = QLatin1Char('[') + Global::SectionCode + QStringLiteral("][MD]");
        if (!accepted.contains(QLatin1Char('[') + cell(ColDepartment) + QLatin1Char(']'), Qt::CaseInsensitive)) {
            ui::MsgBox(LineNamed(row, QStringLiteral("Invalid Department Code")), ui::vbExclamation);
            StayOnRefused();
            return false;
        }
        EntryLine& l = lineAt(row);
        l.setDepartment(cell(ColDepartment), kindOf(cell(ColDepartment)));
        // An exam's quantity is typed: none stands until then.
        if (!l.found())
            l.setQuantity(0);
        showLine(row);
    } else if (col == ColPrice || col == ColQuantity || col == ColAmount) {
        if (!takeFigureCell(col))
            return false;
    }
    if (LookupColumn[col]) {
        // The code typed stands unfound until its look-up finds an exam.
        EntryLine& l = lineAt(row);
        if (l.department().isEmpty() && !cell(ColDepartment).trimmed().isEmpty()) {
            l.setDepartment(cell(ColDepartment), kindOf(cell(ColDepartment)));
            l.setQuantity(0);
        }
        l.setTypedCode(cell(col));
        if (ValidateItemCode(cell(col), cell(ColDepartment)))
            return true;
        if (grid()->Row() == row)
            codeLeftUnfound(row);
        return false;
    }
    return true;
}

// ---- look-ups ----

bool ExamEntryGrid::ValidateItemCode(const QString& code, const QString& department)
{
    if (grid()->Col() != ColCode)
        return true;
    // The line's own exam or doctor again: a fee typed stays.
    const bool held = holdsFoundCode(grid()->Row(), code);
    forgetLookupSaid();
    if (sameCode(department, Global::SectionCode)) {
        if (!held && !LookupExam(code)) {
            sayInvalidCode();
            return false;
        }
    } else if (sameCode(department, QStringLiteral("MD"))) {
        if (!held && !LookupDoctor(code)) {
            sayInvalidCode(QStringLiteral("Invalid Code."), ui::vbExclamation);
            return false;
        }
        // A fee is typed in Amount: price and quantity are passed over.
    }
    // A receipt line's own department has nothing to look up here.
    return true;
}

bool ExamEntryGrid::LookupExam(QString code)
{
    components::CodeSearch& search = *Global::CodeSearch;
    // the caller says "Invalid Code" for a code that is nobody's: once
    const components::PickListDialog::QuietWhenNothingFound quiet;
    QString error;
    const bool found = RunLookup(code, [&](QString& c) {
        search.OtherSectionID(Global::SectionCode);
        return search.SearchListing(c, components::CodeSearch::ListingSectionItems);
    }, &error);
    if (!error.isEmpty()) {
        sayLookupFailed();
        return false;
    }
    if (!found)
        return false;
    const auto& rec = search.OtherRevenueRecord;
    // The exam found, not the text typed, is what another line may already hold.
    if (ExamAlreadyListed(grid()->Row(), rec.ResultCode)) {
        sayLookupRefusal(QStringLiteral("Exam already selected."), ui::vbExclamation, QStringLiteral("Assessment"));
        setCell(ColCode, QString());
        return false;
    }
    putFound(rec.ResultCode, rec.OtherRevenue, rec.RateA, false);
    return true;
}

bool ExamEntryGrid::LookupDoctor(QString code)
{
    if (!ItemEntryGrid::LookupDoctor(code))
        return false;
    setCell(ColAmount, QString());
    return true;
}

bool ExamEntryGrid::passesOver(int col) const
{
    if (col == ColAmount)
        return !sameCode(cell(ColDepartment), QStringLiteral("MD"));
    return ItemEntryGrid::passesOver(col);
}

void ExamEntryGrid::showLine(int row)
{
    ItemEntryGrid::showLine(row);
    // No quantity typed yet: neither it nor an amount is shown.
    const EntryLine& l = line(row);
    if (l.kind() != EntryLine::Kind::DoctorFee && l.quantity() == 0 && !l.department().isEmpty()) {
        grid()->setTextMatrix(row, ColQuantity, QString());
        grid()->setTextMatrix(row, ColAmount, QString());
    }
}

bool ExamEntryGrid::ExamAlreadyListed(int row, const QString& code) const
{
    ui::FlexGrid* g = grid();
    g->setRedraw(false);
    bool listed = false;
    for (int r = 1; r < g->Rows() && !listed; ++r)
        listed = r != row && !code.trimmed().isEmpty() && sameCode(g->TextMatrix(r, ColCode), code);
    g->setRedraw(true);
    return listed;
}

QList<PaidRequests::Line> ExamEntryGrid::Lines() const
{
    ui::FlexGrid* g = grid();
    QList<PaidRequests::Line> lines;
    for (int r = 1; r < g->Rows(); ++r) {
        // The row's line, never its cells' texts.
        const EntryLine& l = line(r);
        const bool fee = l.kind() == EntryLine::Kind::DoctorFee;
        const bool shown = l.found() || !l.codeText().isEmpty();
        lines.push_back({ r, l.department(), l.codeText(), l.found() ? l.item().Description : QString(),
                          fee || !shown ? QString() : Formats::Amount(l.price()),
                          fee || !shown || l.quantity() == 0 ? QString() : TypedNumbers::Plain(l.quantity()),
                          shown ? Formats::Amount(l.amount()) : QString() });
    }
    return lines;
}
