// Cancelling a posted charge from the list of the charge posting window.
#include "ChargeCancelling.h"
#include "frmCharge.h"
#include "platform/components/CurrentUser.h"
#include "platform/components/PatientSearch.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/LineChoice.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "treatment/record/HemoMain.h"
#include <QLabel>
#include <QPushButton>

bool frmCharge::CancelCharge()
{
    ui::FlexGrid& list = *mshflexList;
    const int row = list.Row();
    // Nothing listed (only the heading row): nothing to cancel.
    if (list.Rows() <= 1 || row < 1 || list.TextMatrix(row, 6).trimmed().isEmpty())
        return false;
    cmdOption[0]->show();
    cmdOption[1]->show();
    // A cancel is the clerk's choice of a line, never the line that happens to
    // be current after the list was read (a hurried Return on the button).
    if (!m_listChoice->chosen()) {
        ui::MsgBox(ui::LineChoice::NotChosenMessage(), ui::vbInformation, QStringLiteral("Post Charges"));
        list.setFocus(Qt::OtherFocusReason);
        return false;
    }
    // A stock return or a reversal is booked on the window's patient: a line
    // listed for anyone else is not his to cancel.
    if (m_patient.AdmissionNumber.trimmed().isEmpty() || !m_listPatient.samePatient(m_patient)) {
        ui::MsgBox(QStringLiteral("This list does not show the charges of admission %1. List the charges again "
                                  "before cancelling one.").arg(m_patient.AdmissionNumber.trimmed()),
                   ui::vbExclamation + ui::vbOKOnly, QStringLiteral("Post Charges"));
        return false;
    }

    ChargeCancelling::PostedCharge line;
    line.DepartmentCode = list.TextMatrix(row, 1);
    line.ItemCode = list.TextMatrix(row, 2);
    line.Quantity = list.TextMatrix(row, 4);
    line.Amount = list.TextMatrix(row, 5);
    line.SlipNumber = list.TextMatrix(row, 6);
    line.LocationID = list.TextMatrix(row, 9);

    const ChargeCancelling::RecordStatusFn recordStatus = [](const QString& admission, const QString& slip) {
        Global::HemoMain->CheckRecordstatus(admission, slip);
        return Global::HemoMain->Recordstatus();
    };
    const QString admission = m_patient.AdmissionNumber;
    const ChargeCancelling::Refusal refusal =
        ChargeCancelling::Check(*Global::DbConnection, line, admission, recordStatus);
    if (refusal == ChargeCancelling::Refusal::SlipCredit) {
        // The slip's rule, with its figures: the clerk cancels the discount first.
        ui::MsgBox(ChargeCancelling::SlipRefusal(*Global::DbConnection, line, admission),
                   ui::vbExclamation + ui::vbOKOnly, QStringLiteral("Message"));
        return false;
    }
    if (refusal != ChargeCancelling::Refusal::None) {
        ui::MsgBox(ChargeCancelling::RefusalMessage(refusal), ui::vbCritical + ui::vbOKOnly, QStringLiteral("Message"));
        return false;
    }
    if (ui::MsgBox(QStringLiteral("Are you sure you want to Cancel this Charge?"),
                   ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2)
        != ui::vbYes)
        return false;

    ChargeCancelling::CancelContext ctx{ EntryContext() };
    if (!m_patient.InPatient) {
        ctx.ChargeRoom = QStringLiteral("OPD/ER");
    } else {
        // The room of the patient component's admission, when that is still
        // this patient's (another window may have loaded another one since).
        const components::AdmissionRecord& a = Global::PatientSearch->Admission;
        ctx.ChargeRoom = a.IDNumber.trimmed() == admission.trimmed() ? a.Room.RoomID : m_patient.Room;
    }
    ChargeCancelling::Refusal refused = ChargeCancelling::Refusal::None;
    QString error;
    if (!ChargeCancelling::CancelCharge(*Global::DbConnection, *Global::DrugMaster, line, ctx, recordStatus, &refused,
                                        &error)) {
        if (refused != ChargeCancelling::Refusal::None)
            ui::MsgBox(error, ui::vbCritical + ui::vbOKOnly, QStringLiteral("Message"));
        else
            ui::MsgBox(QStringLiteral("Error While Cancelling Charge  ") + error, ui::vbCritical,
                       QStringLiteral("Post Charges"));
        return false;
    }
    Get_Charges();
    return true;
}

ChargeSaving::SlipContext frmCharge::EntryContext() const
{
    ChargeSaving::SlipContext ctx;
    ctx.HospitalNumber = m_patient.HospitalNumber;
    ctx.AdmissionNumber = m_patient.AdmissionNumber;
    ctx.Room = m_patient.Room;
    ctx.UnitCode = lblDeptCode->text();
    ctx.DoctorID = txtDoctorID->text();
    ctx.DoctorName = txtDoctor->text();
    ctx.EmployeeCode = Global::CurrentUser->EmployeeCode();
    ctx.PatientType = m_patient.InPatient ? QStringLiteral("I") : QStringLiteral("O");
    ctx.PackageDepartment = Global::HemoPackageId;
    ctx.SlipSuffix = Global::SlipSuffix;
    return ctx;
}
