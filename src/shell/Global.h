#pragma once
#include <QString>

namespace db { class Connection; }

// Program-wide session values: set once at start-up, read everywhere.
namespace Global {

inline db::Connection* DbConnection = nullptr;   // the session's connection (owned by the log-in component)

inline QString PasswordDeptCode;
inline QString UnitCode;            // "TQ"
inline QString AppTitle;            // "Visual Ravlin - Tarquel"
inline QString HospitalName;
inline QString ClientName;
inline bool AllowWalkInEntry = false;
inline QString HospitalAddress;
inline bool UseIpdPrice = false;
inline bool ByGeneric = false;
inline bool PharmacyByGeneric = false;
inline QString SlipSuffix;          // "K", or "Y" at the client site "QVRH"
inline QString HemoPackageId;
inline bool EnableAssessment = false;
inline QString CompanyName;         // never assigned: report fields pass an empty text
inline QString CompanyAddress;      // never assigned

// The program's identity
inline const QString SystemCode = QStringLiteral("8");
inline const QString SystemTitle = QStringLiteral("Tarquel");

} // namespace Global
