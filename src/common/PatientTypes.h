#pragma once
#include <QString>

// Kinds of patient and the codes that name them and the hospital's departments.
namespace PatientTypes {

enum class Kind { InPatient, OutPatient };

// The one-letter kind stored with requests and read by the cash lists: "I" or "O".
inline QString code(Kind k) { return k == Kind::InPatient ? QStringLiteral("I") : QStringLiteral("O"); }
inline Kind fromCode(const QString& c) { return c.trimmed().compare(QLatin1String("O"), Qt::CaseInsensitive) == 0 ? Kind::OutPatient : Kind::InPatient; }

// Letters of the patient search: current or previous registrations of each kind.
inline QString searchLetter(Kind k, bool previous)
{
    if (k == Kind::InPatient)
        return previous ? QStringLiteral("T") : QStringLiteral("I");
    return previous ? QStringLiteral("D") : QStringLiteral("O");
}
inline constexpr const char* CurrentInPatients = "I";
inline constexpr const char* CurrentOutPatients = "O";
inline constexpr const char* PreviousInPatients = "T";
inline constexpr const char* PreviousOutPatients = "D";

// Admission numbers of in-patients are numeric; out-patient registrations are not.
inline bool isNumericAdmission(const QString& idnum)
{
    bool ok = false;
    idnum.trimmed().toDouble(&ok);
    return ok;
}

} // namespace PatientTypes

// Department codes of the requests and charges.
namespace Departments {
inline const QString Laboratory = QStringLiteral("LB");
inline const QString Xray = QStringLiteral("XR");
inline const QString Ultrasound = QStringLiteral("US");
inline const QString Rehabilitation = QStringLiteral("PT");
inline const QString CtScan = QStringLiteral("CT");
inline const QString Pulmonary = QStringLiteral("PA");
inline const QString Audiometry = QStringLiteral("AU");
inline const QString HeartStation = QStringLiteral("HS");
inline const QString Nuclear = QStringLiteral("NU");
inline const QString CentralSupply = QStringLiteral("CS");
inline const QString Pharmacy = QStringLiteral("PH");
inline const QString Hemodialysis = QStringLiteral("HD");   // the unit itself (clearance)
} // namespace Departments
