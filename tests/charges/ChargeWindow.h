#pragma once
// The charge posting window opened as the nurse opens it: the patient selected
// in the list, the workstation loaded for him, its "Post Charges" pressed.
#include "../workstation/WorkstationOpening.h"
#include "charges/frmCharge.h"
#include "common/CurrentPatient.h"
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

} // namespace testsupport
