// The workstation taking another patient while it is open: it never keeps showing
// one patient while the patient list and the ledger name another.
#include "common/CurrentPatient.h"
#include "platform/ui/CloseQuestion.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "workstation/RequestTracking.h"
#include "workstation/frmFinal.h"
#include <QTimer>

bool frmFinal::ShowsChosenPatient() const
{
    return txtId->text().trimmed().compare(CurrentPatient::SelectedAdmissionNumber.trimmed(), Qt::CaseInsensitive) == 0
        && txtPno->text().trimmed().compare(CurrentPatient::SelectedHospitalNumber.trimmed(), Qt::CaseInsensitive) == 0
        && CurrentPatient::Kind == CurrentPatient::SelectedKind;
}

bool frmFinal::MayLeavePatient()
{
    if (!hasUnsavedEntries())
        return true;
    QString name = txtPatient->text().trimmed();
    if (name.isEmpty())
        name = txtId->text().trimmed();
    return ui::MsgBox(QStringLiteral("Discard the unsaved entries of %1?").arg(name),
                      ui::vbQuestion + ui::vbYesNo + ui::keepsWork(true), QStringLiteral("Message"))
        == ui::vbYes;
}

void frmFinal::LoadChosenPatient()
{
    Timer1->stop();
    UnloadExamPickers();
    // Nothing of the patient shown so far may stay on screen until the header loads.
    clearHeader();
    m_patientFound = false;
    m_summaryAsSaved.reset();
    for (int i = 0; i < 3; ++i)
        RequestTracking::resetGrid(*mshflexProcessed[i]);
    Form_Load();
}
