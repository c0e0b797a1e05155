#pragma once
// Opens the workstation on a patient as the patient list leaves it selected.
#include "common/CurrentPatient.h"
#include "platform/ui/Forms.h"
#include "workstation/frmFinal.h"
#include <QTimer>

namespace fixture {

// The workstation for that patient; `tick` runs the header load at once
// instead of on its timer.
inline frmFinal* openWorkstation(const QString& admission, const QString& hospital, PatientTypes::Kind kind,
                                 bool tick = true)
{
    ui::Forms::unload<frmFinal>();
    CurrentPatient::SelectedAdmissionNumber = admission;
    CurrentPatient::SelectedHospitalNumber = hospital;
    CurrentPatient::SelectedKind = kind;
    frmFinal* f = ui::Forms::get<frmFinal>();
    if (tick) {
        f->Timer1->stop();
        f->Timer1_Timer();
    }
    return f;
}

} // namespace fixture
