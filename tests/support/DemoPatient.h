#pragma once
// Opens a demo patient on the workstation the way a nurse does: the patient's
// line chosen in the patient list, "Send Requests / Post charges" clicked, and
// the header loaded.
#include <QString>

class frmFinal;

namespace testsupport {

// The workstation with the admission's patient, null when the patient list
// does not show the admission (the list shows the patient type it is set to).
frmFinal* openOnWorkstation(const QString& admissionNumber);

} // namespace testsupport
