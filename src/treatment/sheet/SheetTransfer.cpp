/*
 * Copies values between the open treatment sheet and a treatment record, one field at a time
 * through callbacks that the record drives. SheetToRecord answers each field with its control's
 * value, chosen by the field's control kind, and RecordToSheet writes each value the record hands
 * over into the matching control. Grids and check boxes are found by name among the sheet's
 * children. Context fields come from a ContextValues that the caller fills, and sessionContext
 * builds one from the dialysis context and the signed-in user. The Module1 wrappers run either
 * copy against the program-wide record, and only while a sheet is current.
 */
#include "SheetTransfer.h"
#include "frmHemoSheet.h"
#include "platform/components/CurrentUser.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/HierFlexGrid.h"
#include "shell/Global.h"
#include "treatment/record/HemoMain.h"
#include "treatment/record/clsSaveTreatmentRecord.h"
#include <QCheckBox>

namespace SheetTransfer {

namespace {

// A grid field is found by its controlName, read as Latin-1, while a check box is found by the
// field's full objectName.
ui::HierFlexGrid* gridOf(const frmHemoSheet& sheet, const TreatmentField& f)
{
    return sheet.findChild<ui::HierFlexGrid*>(QString::fromLatin1(f.controlName));
}

QCheckBox* checkOf(const frmHemoSheet& sheet, const TreatmentField& f)
{
    return sheet.findChild<QCheckBox*>(f.objectName());
}

} // namespace

void SheetToRecord(const frmHemoSheet& sheet, clsSaveTreatmentRecord& record, const ContextValues& context)
{
    record.FillFromSheet([&](const TreatmentField& f) -> QString {
        switch (f.control) {
        case TreatmentField::ControlKind::TextBox:
            return sheet.controlText(f.objectName());
        case TreatmentField::ControlKind::GridCell:
            return gridOf(sheet, f)->TextMatrix(f.row, f.col);
        case TreatmentField::ControlKind::CheckBox:
            return checkOf(sheet, f)->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        case TreatmentField::ControlKind::DatePicker:
            return sheet.sheetDate();
        // Only three context numbers have a value. Any other context field gives an empty text.
        case TreatmentField::ControlKind::Context:
            switch (f.number) {
            case clsSaveTreatmentRecord::f_RequestNum: return context.requestNumber;
            case clsSaveTreatmentRecord::f_PatientType: return context.patientType;
            case clsSaveTreatmentRecord::f_UserId: return context.employeeCode;
            default: return QString();
            }
        }
        // Reached only when the field's control kind matches none of the cases above.
        return QString();
    });
}

void RecordToSheet(const clsSaveTreatmentRecord& record, frmHemoSheet& sheet)
{
    record.CopyToSheet([&](const TreatmentField& f, const QString& v) {
        switch (f.control) {
        case TreatmentField::ControlKind::TextBox:
            sheet.setControlText(f.objectName(), v);
            break;
        case TreatmentField::ControlKind::GridCell:
            gridOf(sheet, f)->setTextMatrix(f.row, f.col, v);
            break;
        case TreatmentField::ControlKind::CheckBox:
            checkOf(sheet, f)->setChecked(clsSaveTreatmentRecord::isTicked(v));
            break;
        case TreatmentField::ControlKind::DatePicker:
            sheet.showStoredDate(v);
            break;
        // Context values come from the session, so nothing on the sheet receives them.
        case TreatmentField::ControlKind::Context:
            break;
        }
    });
}

ContextValues sessionContext()
{
    ContextValues c;
    c.requestNumber = Global::HemoMain->strRequestNumber();
    c.patientType = Global::HemoMain->strGlobalPatientType();
    // With no signed-in user the employee code is left empty and the copy still goes on.
    c.employeeCode = Global::CurrentUser ? Global::CurrentUser->EmployeeCode() : QString();
    return c;
}

} // namespace SheetTransfer

namespace Module1 {

void SheetToTreatmentRecord()
{
    // current() reads a guarded pointer, so once the sheet is closed and deleted nothing is
    // copied.
    if (frmHemoSheet* sheet = frmHemoSheet::current())
        SheetTransfer::SheetToRecord(*sheet, gTreatmentRecord(), SheetTransfer::sessionContext());
}

void TreatmentRecordToSheet()
{
    if (frmHemoSheet* sheet = frmHemoSheet::current())
        SheetTransfer::RecordToSheet(gTreatmentRecord(), *sheet);
}

} // namespace Module1
