#include "ReceivableItemGrid.h"
#include "charges/PackageSearch.h"
#include "charges/SlipRules.h"
#include "common/Formats.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/DrugMaster.h"
#include "platform/components/ListDrugs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"

ReceivableItemGrid::ReceivableItemGrid(ui::FlexGrid* grid, ui::TextBox* editor, ui::TextBox* total, QObject* parent)
    : ItemEntryGrid(grid, editor, total, parent)
{
    // Stock items are charged at the in-patient selling price, whoever the patient.
    InPatientPrice = [] { return true; };
    FeeQuantityShown = true;
    // A package is found by its own code typed as the department, as one line.
    IsPackageCode = [](const QString& code) { return PackageSearch::Find(Global::Session(), code).has_value(); };
    PackageCodeAsLine = true;
    DepartmentAccepted = [this] {
        CurrentDeptCode = this->grid()->TextMatrix(this->grid()->Row(), ColDepartment);
        ++Global::EntryLineCount;
    };
}

void ReceivableItemGrid::FormatItemGrid()
{
    layOut(ReceivableColumns, false);
}

bool ReceivableItemGrid::ValidateItemCode(QString code, bool doctorLine)
{
    if (grid()->Col() != ColCode)
        return false;
    forgetLookupSaid();
    bool found = false;
    if (doctorLine) {
        found = LookupDoctor(code);
        // A doctor's fee is one fee: the line shows the quantity it is posted
        // and printed with, as the charge window's does.
        if (found)
            setCell(ColQuantity, QStringLiteral("1"));
        else
            sayInvalidCode();
    } else if (cell(ColStock) == QLatin1String("Y")) {
        found = LookupStockItem(code);
        if (!found)
            sayInvalidCode();
    } else {
        found = LookupExam(code);
    }
    return found;
}

bool ReceivableItemGrid::LookupExam(QString& code)
{
    components::CodeSearch& search = *Global::CodeSearch;
    search.SearchMode(true);
    QString foundCode, name;
    double price = 0;
    bool found = false;
    // The stock pick of the unit's two stock departments.
    const QString last = CurrentDeptCode.trimmed().toUpper();
    if (last == QLatin1String("HY") || last == QLatin1String("HQ")) {
        Global::StockLocationID = last == QLatin1String("HY") ? QStringLiteral("155") : QStringLiteral("156");
        ui::TextBox* box = editor();
        box->setText(Global::DrugList->ShowList(box->text(), false, Global::StockLocationID));
        components::DrugRecord& drug = Global::DrugMaster->Drug;
        if (drug.SearchDrug(box->text(), Global::StockLocationID)) {
            box->setText(drug.DrugCode);
            if (Check_Code(box->text())) {
                sayLookupRefusal(QStringLiteral("Can't charge the same Medicine/Supply !"));
                setCell(ColParticular, QString());
            } else {
                found = true;
                foundCode = drug.DrugCode;
                name = drug.DrugName;
                // as every receivable stock line: the patient another window
                // (the ledger) looked at last has no say in it
                price = drug.Invent.SellingPriceIn;
            }
        }
    }
    // The services of the line's department, the stock departments included.
    bool failed = false;
    if (searchServices(code, &failed)) {
        const auto& rec = search.OtherRevenueRecord;
        found = true;
        foundCode = rec.ResultCode;
        name = rec.OtherRevenue;
        const QString rateClass = PriceClass ? PriceClass().trimmed() : QString();
        if (SlipRules::IsPackageDepartment(cell(ColDepartment), Global::HemoPackageId))
            // a package costs its master's amount, whoever the patient
            return takeExam(foundCode, name, rec.RateA, false);
        if (Global::ClientName.trimmed() == QLatin1String("VRT"))
            price = rec.RateH;
        else if (QStringList{ "A", "B", "C", "D", "E" }.contains(rateClass))
            price = classRate(rec);
    }
    if (failed || !found)
        return false;
    return takeExam(foundCode, name, price, price == 0);
}
