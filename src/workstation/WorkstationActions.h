#pragma once
// The workstation's action buttons (cmdNextPatient 1 to 6) and the account gates
// in front of the windows they open: the pharmacy and central-supply request
// entries, the processing sheet, the assessment entry and status, and charge
// posting. F6 and F7 run the same gates as buttons 1 and 2.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class frmFinal;
namespace db { class Connection; }

namespace WorkstationActions {

// The action buttons by index.
enum Button { Pharmacy = 1, CentralSupply = 2, ProcessingSheet = 3, Assessment = 4, PostCharges = 5,
              AssessmentStatus = 6 };

// What the workstation sets on the charge window before showing it.
struct ChargeWindowSetup {
    static constexpr int LabelCount = 11;   // lblDepartment(0) .. lblDepartment(10)
    // Captions of lblDepartment(i), "RevenueID - ItemName", in the order of the
    // unit's charging departments; at most LabelCount, fewer when the unit has fewer.
    QStringList departmentLabels;
    QString deptCode;   // caption of lblDeptCode: the unit's code, the department of the charges
    QString caption;    // the window's caption, "POST CHARGES"
    bool focusEntry = false; // put the focus on txtEntry (in-patients only)
};

// The windows the actions open. Each links itself in from its own unit when it
// exists; an action whose window is not linked passes its gates and opens
// nothing.
struct Windows {
    std::function<void()> pharmacyEntry;       // frmPHEntry, modal
    std::function<void()> centralSupplyEntry;  // frmCSREntry, modal
    std::function<void()> processingSheet;     // frmHBPS, modal
    std::function<void()> assessment;          // frmAssessment, modal
    std::function<void()> assessmentStatus;    // frmAssessStatus, modal
    // frmCharge: takes the set-up and is shown as a child window, not waited for.
    std::function<void(const ChargeWindowSetup&)> chargeWindow;
    // frmDischargeMenu, modal: gets the current admission's admission date and time.
    std::function<void(const QDateTime& admissionDate)> dischargeMenu;
};
Windows& windows();

// ---- messages (title "Message") ----
QString RightRefusal(int button);   // buttons 1, 2, 4, 5 and 6
QString CashBasisMessage();
// The admission has no clearance record from billing at all: it is not on cash
// basis, it has not been cleared yet.
QString NoClearanceRecordMessage(const QString& admissionNumber);
QString AlreadyClearedMessage();
QString IncompleteAdmissionMessage();

// Whether the text reads as a number (blanks around it allowed): admission
// numbers of in-patients are numeric, out-patient registrations are not.
bool IsNumeric(const QString& text);

// ---- clearance reads ----
// Flag `column` ("Okeylab", "Okeyxray", "Okeyultra" for the catalogue ticks,
// "OkeyPH", "OkeyCS", "OkeyHM" for the buttons) of the admission's billing
// record (PATIENT_DATA..tbpatient2); NULL reads as false; no value when there
// is no row. The admission number goes to the server as given.
std::optional<bool> ReadClearance(db::Connection& conn, const QString& column, const QString& admissionNumber);
// The out-patient registration may be charged while it is not billed; no value
// when there is no registration.
std::optional<bool> ReadOutPatientClearance(db::Connection& conn, const QString& admissionNumber);

// The charge window's set-up: the legend from Velmora..spKidney_ChargingCodes
// (departments beyond the last label are left out), the unit's code and the caption.
ChargeWindowSetup ChargePostingSetup(db::Connection& conn, const QString& unitCode, bool inPatient);

// ---- the window's actions ----
void NextPatientClick(frmFinal& f, int index);
void OpenPharmacyRequest(frmFinal& f);
void OpenCentralSupplyRequest(frmFinal& f);
void OpenChargePosting(frmFinal& f);

} // namespace WorkstationActions
