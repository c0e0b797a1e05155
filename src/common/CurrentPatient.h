#pragma once
#include "PatientTypes.h"
#include <QString>
#include <QVariant>

// The current patient as the program-wide values hold it. The patient list sets
// the chosen numbers and kind; the workstation keeps its own patient's kind when
// it loads; other windows read them.
namespace CurrentPatient {

// Set by the patient list when a row is chosen (selected) or opened; the kind is
// the kind of registration the row came from, not the list's type option.
inline QString SelectedHospitalNumber;
inline QString SelectedAdmissionNumber;
inline PatientTypes::Kind SelectedKind = PatientTypes::Kind::InPatient;

// The kind of the patient the workstation serves, kept from the row that opened it.
// Every reader of "is the current patient an in-patient" asks this, so changing the
// list's type option afterwards changes nothing for the open patient.
inline PatientTypes::Kind Kind = PatientTypes::Kind::InPatient;
inline bool IsInPatient() { return Kind == PatientTypes::Kind::InPatient; }
inline QString KindCode() { return PatientTypes::code(Kind); }

// "I" or "O": the list's type at its last search, or "O" when an out-patient row
// was opened; read by the cash and walk-in patient search.
inline QString PatientTypeCode;

// This list must be (re)loaded for a newly opened patient: set by the patient list
// and the workstation's loading, cleared by the tab that reloads.
inline bool ReloadClinicalSummary = false;
inline bool ReloadXrayResults = false;
inline bool ReloadUltrasoundResults = false;
inline bool ReloadLabResults = false;
inline bool ReloadHeartResults = false;
inline bool ReloadNuclearResults = false;
inline bool ReloadPulmoResults = false;
inline QString RadiologySection;   // "XR", "UL" or "CT"

// What the workstation's header read of its patient's admission (or visit): the
// workstation keeps its own (frmFinal::Copies), emptied when its header load
// starts and filled for both kinds of patient, and the windows that serve its
// patient (charge posting, the exam pickers, request saving, the discharge
// window, the chart) read them there. A window that serves a patient of its own
// (the assessment, the cash windows, the receivable entry) keeps that patient's
// price class and room itself: no pick in one window reaches another's prices.
struct AdmissionCopies {
    QVariant AttendingDoctorCode = QString();
    QString RateClass;                // price class "A" to "E"
    QString PatientAddress;
    QString PatientAdmissionDate;
    QString PatientDischargeDate;
    QString PatientRoom;
    QString AccountCompany;
    double HospitalBillTotal = 0;
};

// The two parts of the pending-request message, set by the workstation's initialisation.
inline QString PendingMessageHead;
inline QString PendingMessageTail;

// Sets the seven reload flags.
inline void SetReloadFlags()
{
    ReloadClinicalSummary = ReloadXrayResults = ReloadUltrasoundResults = ReloadLabResults = ReloadHeartResults
        = ReloadNuclearResults = ReloadPulmoResults = true;
}

} // namespace CurrentPatient
