#pragma once
// The charge posting window opened as the nurse opens it: the patient selected
// in the list, the workstation loaded for him, its "Post Charges" pressed.
#include "../workstation/WorkstationOpening.h"
#include "charges/frmCharge.h"
#include "common/CurrentPatient.h"
#include "common/Formats.h"
#include "platform/ui/FlexGrid.h"
#include "platform/db/Connection.h"
#include "platform/ui/Forms.h"
#include "workstation/frmFinal.h"
#include <QPushButton>
#include <QTimer>

namespace testsupport {

using fixture::openWorkstation;

// The charge window "Post Charges" opened; null when its gates kept it closed.
inline frmCharge* openChargeWindow(const QString& admission, const QString& hospital, PatientTypes::Kind kind)
{
    openWorkstation(admission, hospital, kind)->cmdNextPatient[5]->click();
    return ui::Forms::isLoaded<frmCharge>() ? ui::Forms::get<frmCharge>() : nullptr;
}

// The departments the charge tests post to: a service, a stock department of
// location 199, doctors' fees and the discount.
inline void seedChargeDepartments(db::Connection& c)
{
    testsupport::exec(c, "INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName, WithItems, SearchInventory, LocationID, "
              "KidneyActive) VALUES ('HM','HEMODIALYSIS  ','N',0,NULL,'Y'), ('HY','HEMODIALYSIS MEDICINES','Y',1,'199','Y'), "
              "('MD','PROFESSIONAL FEE','N',0,NULL,'Y'), ('SM','PATIENT DISCOUNT','N',0,NULL,'Y')");
}

// Stands a line on grid row `row` as its look-up would have found it, through
// the window's line for the row: department, code, description, quantity,
// unit price (the amount follows), stock location. A line without a
// department holds its code as typed; the grid grows to the row.
inline void standLine(frmCharge* w, int row, const QStringList& cells)
{
    ui::FlexGrid* g = w->mshflexEntry;
    while (g->Rows() <= row)
        g->setRows(g->Rows() + 1);
    const QString dept = cells.value(0);
    EntryLine& line = w->Line(row);
    line = EntryLine(dept, w->KindOf(dept, cells.value(5)));
    if (!cells.value(1).isEmpty()) {
        EntryLine::Item item;
        item.Code = cells.value(1);
        item.Description = cells.value(2);
        item.Price = Formats::Val(cells.value(4));
        item.LocationID = cells.value(5);
        if (dept.isEmpty())
            line.setTypedCode(item.Code);
        else
            line.setFound(item);
        if (!cells.value(3).isEmpty())
            line.setQuantity(Formats::Val(cells.value(3)));
    }
    w->ShowLine(row);
}

} // namespace testsupport
