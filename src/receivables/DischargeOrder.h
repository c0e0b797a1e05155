#pragma once
// The discharge order of an admission as the unit writes it: the ward's order
// and the saved notice it starts from, the checks of the window's dates and
// times, and the notice sent to billing as saved ("S") or final ("F").
#include "platform/db/SpCall.h"
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace db { class Connection; }
namespace components { class PatientSearch; }

namespace DischargeOrder {

// What an empty date box reads.
inline const QString EmptyDate = QStringLiteral("__/__/____");

// The workstation's patient.
struct Patient {
    QString AdmissionNumber;
    QString HospitalNumber;
    QString Name;
    QString CivilStatus;
    bool OutPatient = false;   // the patient list shows out-patients
};

// The ward's discharge order.
struct NurseOrder {
    QDateTime NoticeDate;
    QDateTime BillUpTo;
};
std::optional<NurseOrder> NursingOrder(db::Connection& conn, const QString& admissionNumber);

// The notice saved for the admission.
struct SavedNotice {
    QDateTime BillUpTo, OrderedDate, OperationDate;
    QString MedicalFees, Remarks, FinalDiagnosis, Procedures;
    QString RecordStatus;   // "S" saved, "F" final, "P" printed by billing
};
std::optional<SavedNotice> CheckNotice(db::Connection& conn, const QString& admissionNumber);

// A notice that is neither unsaved ("") nor saved ("S") is no longer written
// from the unit.
bool IsLocked(const QString& recordStatus);

// The entries of the window, as their boxes read.
struct Entries {
    QString OrderDate = EmptyDate, OrderTime;
    QString BillUpTo = EmptyDate;
    QString OperationDate = EmptyDate, OperationTime;
    QString Diagnosis, Procedures, MedicalFees, Remarks;
    bool operator==(const Entries&) const = default;
};

// A date box's text as a date: "MM/DD/YYYY" only.
bool IsDate(const QString& text);
// A time box's text as a time of day ("10:30 PM", "22:30", "10:30:15 AM").
bool IsTime(const QString& text);

// The first entry that is filled but wrong, each date and time judged on its
// own (an empty box passes), with its message; nothing when all are right.
struct Fault {
    enum Box { OrderDate, OrderTime, BillUpTo, OperationDate, OperationTime } box;
    QString message;
};
std::optional<Fault> CheckEntries(const Entries& e);

QString OrderDateMessage(const QString& text);
QString OperationDateMessage(const QString& text);
inline const QString BillUpToRequired = QStringLiteral("You Must fill up 'Bill Up To' textbox first...");
inline const QString InvalidTimeMessage = QStringLiteral("Invalid Time...");
inline const QString ForwardedMessage =
    QStringLiteral("The Patient`s Processing Sheet Has Been Forwarded To Billing...");
inline const QString DiscardQuestion = QStringLiteral("Close the discharge order without saving these entries?");
inline const QString LockedMessage =
    QStringLiteral("The discharge order has been sent to billing as final and can no longer be changed.");

// A date box and its time box as one value: "" when the date is empty, else
// the date, a blank and the time as typed.
QString DateTimeValue(const QString& date, const QString& time);

// Velmora..spKidney_SendDcrNotice with its twelve values.
db::SpCall NoticeCall(const Patient& p, const Entries& e, const QString& employeeCode, const QDateTime& now,
                      const QString& recordStatus);

// Writes the notice with status "S" or "F" in one transaction, after checking
// that the saved notice is not locked. False with the error's description.
bool Send(db::Connection& conn, const Patient& p, const Entries& e, const QString& employeeCode,
          const QString& recordStatus, QString* error);

// The values the processing sheet prints, named after its parameters.
struct ProcessingSheetValues {
    QString RoomNum, Lastname, Firstname, Middlename, Hospnum, Sex, Status, Age, Idnum;
    QString AdmissionDate, AdmissionTime, NoticeDate, NoticeTime, Billupto, DischargeDate, DischargeTime;
    QString Doctor1, Diagnosis, Operation;
};
// The program-wide values (one copy, as the rest of the program keeps its
// session values).
ProcessingSheetValues& SheetValues();

// The in-patient's values from the admission loaded in `patients`; false when
// the admission is not found (nothing changes then).
bool FillInPatientValues(components::PatientSearch& patients, const QString& admissionNumber,
                         ProcessingSheetValues& v, const QDateTime& now);

// The processing sheet's parameters (name, value) for the values and the nurse.
QList<QPair<QString, QString>> SheetParameters(const ProcessingSheetValues& v, const QString& nurse);
// Prints the processing sheet (hbps.rpt) in a report window: each parameter of
// the report whose name matches one of SheetParameters, without regard to case,
// gets its value; the report's tables are logged on to the nursing station.
void PrintProcessingSheet(const ProcessingSheetValues& v, const QString& nurse);

} // namespace DischargeOrder
