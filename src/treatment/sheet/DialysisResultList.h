#pragma once
#include "platform/db/SpCall.h"
#include <QString>

namespace ui { class FlexGrid; }

// What the dialysis result list asks of the unit's database and what it hands to
// the treatment sheet, without the window.
namespace DialysisResultList {

inline const QString ListProc = QStringLiteral("Velmora..spKidney_ListKidneyPatient");
inline const QString SearchProc = QStringLiteral("Velmora..spKidney_SearchVelmoraPatient");

// "1" in result entry, "0" in result inquiry.
inline QString modeFlag(bool entry) { return entry ? QStringLiteral("1") : QStringLiteral("0"); }

// The patients of the mode.
db::SpCall PatientListCall(bool entry);
// The patient list's column of the hospital number.
inline constexpr int PatientHospNumCol = 1;
// The requests of the clicked patient: the search text, the mode and the
// patient's hospital number.
db::SpCall RequestSearchCall(bool entry, const QString& searchText, const QString& hospNum);

// The request a result-list row stands for, in the list's columns (1 hospital
// number, 2 admission number, 3 request number, 7 patient type), as shown.
struct SelectedRequest {
    QString idNum;
    QString hospNum;
    QString requestNumber;
    QString patientType;
};
// The request of `row`; false when that row holds no request (an empty list).
bool requestAt(const ui::FlexGrid& list, int row, SelectedRequest* out);

inline const QString NoRequestMessage = QStringLiteral("Please select a request from the Result List.");

} // namespace DialysisResultList
