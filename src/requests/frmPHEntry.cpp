#include "frmPHEntry.h"
#include "common/LineNamed.h"
#include "common/GridEntry.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/DrugMaster.h"
#include "platform/components/DrugPickList.h"
#include "platform/components/PickListDialog.h"
#include "platform/db/DbError.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "workstation/WorkstationActions.h"

namespace {

// Button 1 and F6 of the workstation.
const bool linkedFrmPHEntry = [] {
    WorkstationActions::windows().pharmacyEntry = [] { frmPHEntry::Open(); };
    return true;
}();

} // namespace

const QString frmPHEntry::FreeItemCode = QStringLiteral("00");

frmPHEntry::frmPHEntry(QWidget* parent)
    : SupplyEntryForm(SupplyRequests::Kind::Pharmacy, QStringLiteral("Pharmacy Request Entry"),
                      QStringLiteral("frmPHEntry"), Layout{ 60, 4335, 4620, 5880, 7080, 1095 }, parent)
{
    GridEntry* g = entry();
    // Amount is typed on free items only; the description becomes exempt once a
    // stock or generic code has been entered (see codeEntered).
    const int exempt[] = { 0, 0, 0, ColAmount, 0, 0, 0, 0 };
    std::copy(std::begin(exempt), std::end(exempt), g->ExemptTable);
    g->RequiredCols = { ColCode, ColDosage, ColQuantity, ColAmount };
    g->Prompts.insert(ColDosage, QStringLiteral("Type Dosage Code or first letters of Dosage Name then Press <Enter>...."));
    g->OpenRow = [this](int row) { return mshflexEntry->TextMatrix(row, ColCode) == FreeItemCode; };
    // A free item's amount stays "0" whatever is typed: no editor opens over it,
    // and Enter, Home and End pass over it.
    auto freeAmount = [this](int row, int col) {
        return col == ColAmount && mshflexEntry->TextMatrix(row, ColCode) == FreeItemCode;
    };
    g->ExemptFromTyping = [g, freeAmount](int row, int col) { return g->ExcemptCol(col) || freeAmount(row, col); };
    startGrid(QStringLiteral("<# |<Code |<Item Description    |<Dosage |<Quantity|<Amount |<Remarks    |"), 8,
              { 0, 6, 35, 8, 5, 5, 30, 0 }, { false, false, false, false, true, true, false, false });
}

bool frmPHEntry::Open(QWidget* owner)
{
    frmPHEntry dlg(owner);
    return ui::ShowModal(&dlg) == QDialog::Accepted;
}

bool frmPHEntry::columnEntered(int col, int row)
{
    if (col == ColDosage)
        return dosageEntered(row);
    return SupplyEntryForm::columnEntered(col, row);
}

bool frmPHEntry::codeEntered(int row)
{
    if (txtEntry->text().trimmed() == FreeItemCode) {
        // A free item: no look-up; its description and amount are typed, it is
        // neither a stock nor a generic request, and it has no price.
        mshflexEntry->setTextMatrix(row, ColCode, FreeItemCode);
        mshflexEntry->setTextMatrix(row, ColGeneric, QString());
        mshflexEntry->setTextMatrix(row, priceCol(), QStringLiteral("0"));
        recomputeAmount(row);
        return true;
    }
    components::DrugMaster* master = Global::DrugMaster.get();
    if (!master || !Global::DrugPicker)
        throw db::DbError(QStringLiteral("The drug master is not available."));
    entry()->ExemptTable[1] = ColDescription;
    if (mshflexEntry->TextMatrix(row, ColCode).isEmpty())
        mshflexEntry->setTextMatrix(row, ColCode, txtEntry->text());
    if (!typedCode()) {
        // Nothing picked: the letters typed stay in the editor, selected,
        // as in the cell, so that the editor never hides what the row holds.
        const QString typed = txtEntry->text();
        txtEntry->setText(Global::DrugPicker->ShowList(txtEntry->text(), false, QString()));
        if (txtEntry->text().isEmpty()) {
            txtEntry->setText(typed);
            txtEntry->selectAll();
            return false;
        }
    }
    components::DrugRecord& drug = master->Drug;
    if (Global::PharmacyByGeneric && drug.Generic.Search(txtEntry->text())) {
        if (Check_Code(txtEntry->text().trimmed())) {
            ui::MsgBox(LineNamed(row, QStringLiteral("Can't Request the Same Medicine!")), ui::vbOKOnly);
            txtEntry->clear();
            return false;
        }
        const QString description = drug.Generic.GenericName + QLatin1Char('(') + drug.Generic.ClassificationName
            + QLatin1Char(')');
        setItem(row, txtEntry->text().trimmed(), description, 0);
        mshflexEntry->setTextMatrix(row, ColGeneric, QStringLiteral("1"));
        return true;
    }
    if (!drug.SearchDrug(txtEntry->text())) {
        ui::MsgBox(LineNamed(row, QStringLiteral("Code Not Exists!")), ui::vbOKOnly);
        return false;
    }
    if (drug.Status) {
        ui::MsgBox(LineNamed(row, QStringLiteral("Record is inactive...please reenter...")), ui::vbExclamation + ui::vbOKOnly,
                   QStringLiteral("Message"));
        return false;
    }
    txtEntry->setText(drug.DrugCode);
    if (Check_Code(drug.DrugCode)) {
        ui::MsgBox(LineNamed(row, QStringLiteral("Can't Request the Same Medicine!")), ui::vbOKOnly);
        txtEntry->clear();
        return false;
    }
    if (Global::PharmacyByGeneric) {
        // Requested by generic name, a stock item is as needed, one at a time.
        mshflexEntry->setTextMatrix(row, ColDosage, QStringLiteral("PRN"));
        mshflexEntry->setTextMatrix(row, ColQuantity, QStringLiteral("1"));
    }
    setItem(row, drug.DrugCode, drug.DrugName, drug.Invent.SellingPriceIn);
    // Requested by generic name, a stock item carries no flag, as on a new row:
    // the "1" of a generic entry the row held before does not stay on it.
    mshflexEntry->setTextMatrix(row, ColGeneric, Global::PharmacyByGeneric ? QString() : QStringLiteral("0"));
    return true;
}

bool frmPHEntry::dosageEntered(int row)
{
    components::CodeSearch* search = Global::CodeSearch.get();
    if (!search)
        throw db::DbError(QStringLiteral("The code search is not available."));
    bool found = false;
    {
        // The refusal below says it, naming the line: the pick list that
        // finds nothing says nothing of its own (one refusal, one box).
        const components::PickListDialog::QuietWhenNothingFound quiet;
        found = search->SearchListing(txtEntry->text(), components::CodeSearch::ListingDosage);
    }
    if (!found) {
        ui::MsgBox(LineNamed(row, QStringLiteral("Dosage Code Does not Exist !")), ui::vbOKOnly);
        return false;
    }
    mshflexEntry->setTextMatrix(row, ColDosage, search->DosageRecord.ResultCode);
    // The dosage proposes its doses a day as the quantity; one that is not a
    // quantity leaves the row waiting for one.
    const std::optional<double> q = SupplyRequests::ParseQuantity(search->DosageRecord.Frequency);
    mshflexEntry->setTextMatrix(row, ColQuantity, q ? SupplyRequests::QuantityText(*q) : QString());
    recomputeAmount(row);
    return true;
}
