/*
 * Implements the central-supply request entry on top of SupplyEntryForm. It registers itself as
 * the workstation's central-supply action and marks which columns are exempt from typing and which
 * are required. It then builds a seven-column grid. Its code step looks up the typed code, or an
 * item picked from the drug list by its first letters, in stock location 21. It refuses unknown,
 * inactive or already-requested items and writes a found item with its selling price into the row.
 */
#include "frmCSREntry.h"
#include "common/LineNamed.h"
#include "common/GridEntry.h"
#include "platform/components/DrugMaster.h"
#include "platform/components/ListDrugs.h"
#include "platform/db/DbError.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "workstation/WorkstationActions.h"

namespace {

// Button 2 and F7 of the workstation.
const bool linkedFrmCSREntry = [] {
    // Assigning inside a namespace-scope initializer links the action when this file's statics are
    // initialised, with no call needed from elsewhere.
    WorkstationActions::windows().centralSupplyEntry = [] { frmCSREntry::Open(); };
    return true;
}();

} // namespace

const QString frmCSREntry::StockLocation = QStringLiteral("21");

frmCSREntry::frmCSREntry(QWidget* parent)
    : SupplyEntryForm(SupplyRequests::Kind::CentralSupply, QStringLiteral("Central Supply Request Entry"),
                      QStringLiteral("frmCSREntry"), Layout{ 120, 4755, 4980, 6120, 7200, 975 }, parent)
{
    setSizeGripEnabled(false);
    GridEntry* g = entry();
    // Description, dosage and amount are exempt because the look-up fills description and amount,
    // and central supply has no dosage.
    const int exempt[] = { 0, ColDescription, ColDosage, ColAmount, 0, 0, 0, 0 };
    std::copy(std::begin(exempt), std::end(exempt), g->ExemptTable);
    g->RequiredCols = { ColCode, ColQuantity, ColAmount };
    startGrid(QStringLiteral("<# |<Code |<Item Description    |<Dosage |<Quantity|<Amount |<Remarks "), 7,
              { 0, 6, 35, 8, 5, 5, 30, 0 }, { false, false, false, false, true, true, false, false });
}

bool frmCSREntry::Open(QWidget* owner)
{
    frmCSREntry dlg(owner);
    return ui::ShowModal(&dlg) == QDialog::Accepted;
}

bool frmCSREntry::codeEntered(int row)
{
    components::DrugMaster* master = Global::DrugMaster.get();
    if (!master || !Global::DrugList)
        throw db::DbError(QStringLiteral("The drug and supply master is not available."));
    // The typed text goes into Code only when the cell is empty, so a row entered again keeps its
    // earlier code until setItem writes the found one.
    if (mshflexEntry->TextMatrix(row, ColCode).isEmpty())
        mshflexEntry->setTextMatrix(row, ColCode, txtEntry->text());
    if (!typedCode()) {
        // Nothing picked: the letters typed stay in the editor, selected,
        // as in the cell, so that the editor never hides what the row holds.
        const QString typed = txtEntry->text();
        txtEntry->setText(Global::DrugList->ShowList(txtEntry->text(), false, StockLocation));
        if (txtEntry->text().isEmpty()) {
            txtEntry->setText(typed);
            txtEntry->selectAll();
            return false;
        }
    }
    // The master's current record is what SearchDrug fills, so the fields read below belong to the
    // item just searched for.
    components::DrugRecord& drug = master->Drug;
    if (!drug.SearchDrug(txtEntry->text(), StockLocation)) {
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
        ui::MsgBox(LineNamed(row, QStringLiteral("Can't Request the Same Supply!")), ui::vbOKOnly);
        txtEntry->clear();
        // Unlike the failures above, a duplicate also empties the Code cell, so the row does not
        // keep the repeated code.
        mshflexEntry->setTextMatrix(row, ColCode, QString());
        return false;
    }
    setItem(row, drug.DrugCode, drug.DrugName, drug.Invent.SellingPriceIn);
    return true;
}
