#pragma once
#include "Component.h"
#include "platform/db/Recordset.h"
#include <QDateTime>
#include <QString>
#include <memory>

namespace db { class Connection; }

namespace components {

class PatientSearch;
class SessionConnection;

// A code of the master files with its description (civil status, manner of admission).
struct CodeDescription {
    QString Code;
    QString Description;
};
struct PersonAccount {
    QString AccountNumber; // who pays: the patient's own number or a company account
    QString Company;
};
struct PatientAddress {
    QString HouseStreet, Barangay, Town, Province;
    QString CompleteAddress; // the parts present, joined by ", "
};
struct DoctorRecord {
    QString Code;
    QString LastName, FirstName, MiddleName;
    QString completename; // "Ramon T. Villanueva"
};
struct RoomRecord {
    QString RoomID;
    QString RoomClassID; // "A" to "E"; "" for an incomplete record
};
// A room of the master file found by ValidateRoom, with its nursing station.
struct StationRecord {
    QString StationID;
    QString Description;
};
struct RoomLookup {
    QString RoomID;
    StationRecord Station;
};
struct AdmissionHistory {
    QString AdmittingDiagnosis, ChiefComplaint, AdmittingImpression;
    QString FinalDiagnosis;
    QString Procedures;
};
// The chart's personal data of a patient.
struct SpouseRecord {
    QString SpouseName;
};
struct FatherRecord {
    QString FatherName;
};
struct MotherRecord {
    QString MotherName;
};
// One allergy slot of the patient master: an allergy code, "" when the slot is free.
struct AllergyRecord {
    QString Code;
};

struct VisitHistory {
    QString ChiefComplaint;
    CodeDescription HowAdmitted;
    QString BloodPressure, Temperature, Weight;
};

// A patient master record. Dates keep what the hospital stored (shown as stored
// when they do not read as dates); texts are "" for NULL.
class PatientRecord {
public:
    explicit PatientRecord(const PatientSearch* owner) : m_owner(owner) {}
    // True when the hospital number is found; the record is then that patient's.
    // A number not found leaves the record empty.
    bool LoadPatient(const QString& hospitalNumber);
    // Takes the master record another record has just read for the same patient
    // (no second read), the age counted at this record's own date. False when
    // `loaded` holds no patient.
    bool CopyFrom(const PatientRecord& loaded);

    QString HospitalNumber;
    QString LastName, FirstName, MiddleName;
    QString Sex; // "M" / "F"
    db::StoredDateTime BirthDate;
    QString bloodtype;
    QString Age; // whole years at the record's date (its admission or visit, else today)
    CodeDescription CivilStatus;
    PersonAccount Account;
    PatientAddress Address;

    // ---- chart ----
    QString BirthPlace;
    CodeDescription Nationality;
    CodeDescription Religion;
    SpouseRecord Spouse;
    FatherRecord Father;
    MotherRecord Mother;
    AllergyRecord Allergy1, Allergy2, Allergy3, Allergy4, Allergy5;

private:
    friend class AdmissionRecord;
    friend class OutPatientVisit;
    const PatientSearch* m_owner;
    QDate m_ageAt;
};

// One in-patient admission.
class AdmissionRecord {
public:
    explicit AdmissionRecord(const PatientSearch* owner) : Patient(owner), m_owner(owner) {}
    // Reads the billing date and the department flags afresh.
    void Refresh();

    // ---- discharge and room transfer ----
    // Discharges the admission on `dischargeDate` (a date and time text) with its
    // result and disposition codes. False when the admission is not found or is
    // already discharged; a date that is not one is a database error.
    bool DischargePatient(const QString& admissionNumber, QString& dischargeDate, QString& resultCode,
                          QString& dispositionCode, const QString& employeeCode, const QString& room,
                          QString& doctorCode);
    // Moves the admission to `newRoom` at `when` and records the move. False when
    // the admission is not found, is discharged, or the room does not exist.
    bool RoomTransfer(const QString& admissionNumber, const QString& newRoom, const QString& when,
                      const QString& employeeCode, const QString& remarks, const QString& flag);

    QString IDNumber;
    QString HospitalNumber;
    QString Age;
    db::StoredDateTime AdmissionDate;
    db::StoredDateTime dischargeDate; // not set while the patient is not discharged
    db::StoredDateTime BillingDate;   // set: the account is closed
    // The departments that may be charged to the account; NULL counts as false.
    bool Okeylab = false, Okeyxray = false, Okeyultra = false, OkeyAU = false, OkeyCT = false, OkeyHS = false,
         OkeyNU = false, OkeyPT = false, OkeyRTS = false;
    PatientRecord Patient;
    AdmissionHistory History;
    CodeDescription HowAdmitted;
    PersonAccount Account;
    RoomRecord Room;
    DoctorRecord AttendingDoctor1, AttendingDoctor2;
    DoctorRecord AdmittingDoctor;

private:
    friend class PatientSearch;
    bool load(const QString& admissionNumber);
    void readFlags(const db::Recordset& rs);
    const PatientSearch* m_owner;
};

// One out-patient visit (registration).
class OutPatientVisit {
public:
    explicit OutPatientVisit(const PatientSearch* owner) : Patient(owner), m_owner(owner) {}
    // True when the registration with that number belongs to that patient; it is
    // then the current visit. Otherwise the visit is emptied.
    bool OpenOutPatient(const QString& admissionNumber, const QString& hospitalNumber);
    // Reads the billing and discharge dates afresh.
    void Refresh();

    QString IDNumber;
    QString HospitalNumber;
    QString Age;
    db::StoredDateTime AdmissionDate;
    db::StoredDateTime dischargeDate;
    db::StoredDateTime BillingDate;
    QString Company; // the company the visit is charged to, as registered
    PatientRecord Patient;
    DoctorRecord doctor1, doctor2, doctor3;
    VisitHistory OPDHistory;

private:
    const PatientSearch* m_owner;
};

struct PatientClasses {
    explicit PatientClasses(const PatientSearch* owner) : clsOutPatient(owner) {}
    OutPatientVisit clsOutPatient;
};

// The patient record component: one current admission, patient master and
// out-patient visit; each load replaces the one before. An instance holds no
// more than these records, so a window may keep its own.
class PatientSearch : public Component {
public:
    static constexpr const char* ClassName = "Quillon.clsPatientSearch";
    QString className() const override { return QString::fromLatin1(ClassName); }

    PatientSearch();
    PatientSearch(const PatientSearch&) = delete;
    PatientSearch& operator=(const PatientSearch&) = delete;

    // A window's own component on the connection `shared` works on, so that
    // what the window loads never replaces the admission `shared` holds. A
    // database error when `shared` is missing or not connected.
    static std::unique_ptr<PatientSearch> alongside(const PatientSearch* shared);

    // Connects to the session connection; `reserved` is not used. True when it is open.
    virtual bool InitConnection(SessionConnection& conn, QString& reserved);
    // True when the admission number is an in-patient admission; it is then
    // Admission. A number not found leaves Admission empty.
    bool ValidateAdmission(const QString& admissionNumber);
    // True when the hospital number is a patient master; it is then PatientMaster.
    bool ValidatePatient(const QString& hospitalNumber);
    // True when the room exists (compared without regard to case and outer
    // blanks); Room is then that room with its station. Otherwise Room is emptied.
    bool ValidateRoom(const QString& room);
    RoomLookup Room;

    AdmissionRecord Admission;
    PatientRecord PatientMaster;
    PatientClasses PatientClass;

    SessionConnection* connection() const { return m_session; }
    // The open connection; a database error when the component is not connected.
    db::Connection& conn() const;
    // Reads a doctor of the master file ("" parts when the code is not found).
    DoctorRecord doctor(const QString& code) const;

private:
    SessionConnection* m_session = nullptr;
};

} // namespace components
