#pragma once
#include <QString>

class clsSaveTreatmentRecord;
class frmHemoSheet;

// The copy between the treatment sheet window and the treatment record, field
// by field in the record's order. Check boxes are "1" or "0"; a guarded text
// goes with its box only while the box is ticked; the date is one fixed form
// (HemoSheet::DateFormat) both ways.
namespace SheetTransfer {

// The three values the record takes from outside the window.
struct ContextValues {
    QString requestNumber;   // the dialysis context's current request
    QString patientType;     // the dialysis context's patient type
    QString employeeCode;    // the signed-in employee
};

void SheetToRecord(const frmHemoSheet& sheet, clsSaveTreatmentRecord& record, const ContextValues& context);
// A date that is not in the fixed form leaves the picker as it was; the
// request number, patient type and encoder are not copied.
void RecordToSheet(const clsSaveTreatmentRecord& record, frmHemoSheet& sheet);

// The values of the program's own session: the dialysis context and the
// signed-in employee.
ContextValues sessionContext();

} // namespace SheetTransfer

namespace Module1 {
// The open treatment sheet into the program-wide record, and back.
void SheetToTreatmentRecord();
void TreatmentRecordToSheet();
} // namespace Module1
