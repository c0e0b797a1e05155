#pragma once
#include "platform/db/SpCall.h"
#include <QDate>
#include <QList>
#include <QString>

class clsGlobal;
namespace db { class Connection; }

// The logic of the cash-patient road and of the walk-in records, apart from
// their windows: the patient class of a search, the cash-basis and senior
// checks of a pick, the registration values and their checks, and the save of a
// cash patient's charges.
namespace CashPatients {

// The search argument of a patient class letter: "I" '1', "O" '2', "W" '3';
// "" for any other letter (nothing is searched).
QString SearchArgument(const QString& typeCode);

// The patients of a class whose name begins with `name`
// (CLINICAL_AREA..sp_Get_PTCashPatient): hospital number, admission number,
// patient name, admission date.
db::SpCall SearchCall(const QString& name, const QString& argument);

// Whether an admission may be served for cash by the unit. Only a numeric
// (in-patient) admission number is checked: it must have its billing row with
// the cash-basis flag set; an admission without that row is not on cash basis.
bool OnCashBasis(db::Connection& conn, const QString& admissionNumber);
inline const QString NotOnCashBasisMessage = QStringLiteral("Patient is not Under Cash Basis. Use Post Charges Option.");

// True when the patient master of that hospital number marks a senior citizen.
bool IsSeniorCitizen(db::Connection& conn, const QString& hospitalNumber);

// True when the text holds only digits (a blank text is not numeric).
bool IsNumeric(const QString& text);

// Whole years from the birth date to `today` (a birthday not reached yet this
// year does not count); 0 for a birth date after today.
int AgeInYears(const QDate& born, const QDate& today);

// A typed birth date "mm/dd/yyyy". An empty text (or an untouched mask "/  /")
// is no date: true with `date` invalid. A text that is not a real date, or a
// date after today, answers false.
bool ParseBirthDate(const QString& text, QDate* date);

// What a registration or walk-in entry sends. The birth date is "mm/dd/yyyy" or
// "" when none was given; the sex "M" or "F".
struct Registration {
    QString lastName, firstName, middleName;
    QString street, barangay, zipCode;
    QString birthDate;
    QString age;
    QString sex;
    QString civilCode;
};

// "" when the entry may be saved, else the message that refuses it.
QString CheckRegistration(const Registration& r);
inline const QString NamesMissingMessage = QStringLiteral("Please enter the Patient`s lastname and firstname!");
inline const QString BadBirthDateMessage = QStringLiteral("Please enter a valid date of birth (mm/dd/yyyy), not after today.");

// The cash patient of the clinical areas (CLINICAL_AREA..sp_Add_PTCashPatient).
db::SpCall AddCashPatientCall(const Registration& r);
// The walk-in of the patient database (PATIENT_DATA..spAddCashPatient).
db::SpCall AddWalkInCall(const Registration& r);

// The civil status text of a cash patient's code 0-5 ("CHILD" ... "DIVORCED");
// a null text for any other code, so that the caller keeps what it shows.
QString CivilStatusText(const QString& code);

// One exam paid under the receipt, as the charges grid shows it.
struct ExamLine {
    QString code, amount, quantity;
};
// A cash patient's charges: the patient, the room, the doctor saved with them,
// the receipt, the employee and unit, and the exams.
struct CashCharges {
    QString hospitalNumber, admissionNumber, room, doctorId, orNumber, employeeCode, unitCode;
    QList<ExamLine> lines;
};
// The stored-procedure call of one exam under a request number.
db::SpCall SaveChargeCall(const CashCharges& c, const ExamLine& line, const QString& requestNumber);

// Saves every exam with a code in one transaction, all under one request number
// drawn through the dialysis context inside it (its strHnumber then holds it).
// Lines without a code are not written. On any failure nothing is kept, the
// context's strHnumber is left as it was and the error's description goes to
// `error`. False too when no line has a code, or when a quantity or amount is
// no figure or lies beyond the largest figure (TypedNumbers::Refusal): nothing
// is drawn or written then.
bool SaveCashCharges(db::Connection& conn, clsGlobal& ctx, const CashCharges& c, QString* error);
inline const QString BlankChargesMessage = QStringLiteral("Can't Save Blank transactions !");

} // namespace CashPatients
