#pragma once

class QComboBox;
class QEvent;
class QWidget;

// The "Patient Code" list of the windows that find a patient by admission
// number (item 0 "Inpatient", 1 "Outpatient"): Enter goes on to the number box;
// I or O, in either case, chooses the kind and goes on.
namespace PatientCodeList {

// Handles `event` when it is such a key pressed in `list`; true when it did.
bool HandleKey(QComboBox* list, QWidget* numberBox, QEvent* event);

} // namespace PatientCodeList
