#pragma once
#include <QString>
#include <memory>

namespace db { class Connection; }
namespace components {
class CurrentUser;
class LabResultViewer;
class DrugMaster;
class PatientSearch;
class ListDrugs;
class KeyPressComponent;
class CodeSearch;
class StatementOfAccount;
class ICDCodeSearch;
class RequestInquiry;
class ResultInquiry;
class ConfinementResultInquiry;
class ConfinementInquiry;
class DrugPickList;
} // namespace components
class HemoMain;

// Program-wide session values: set once at start-up, read everywhere.
namespace Global {

inline db::Connection* DbConnection = nullptr;   // the session's connection (owned by the log-in component)
// The session's connection; a database error when the program has none.
db::Connection& Session();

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

// ---- charge posting ----
inline bool RetrySlipNumber = false;  // a slip number has been drawn for the slip being saved
inline QString CurrentSlipNumber;     // the charge slip number drawn last
inline QString LastDepartmentCode;    // the department last accepted in the charge entry grid
inline QString StockLocationID;       // the stock location of the last stock department met

// ---- assessments ----
inline QString WalkInName;          // the name handed to the cash and walk-in patient search
inline int EntryLineCount = 0;      // department lines validated in the assessment grid
inline int PackageLoadCount = 0;    // packages standing on the lines of the assessment being entered

// ---- paid requests ----
// The section under which the unit's typed exam lines are requested and
// charged: the unit setting SectionCode, "TQ" when the setting is empty.
inline const QString DefaultSectionCode = QStringLiteral("TQ");
inline QString SectionCode = DefaultSectionCode;

// ---- cash and walk-in patients ----
inline QString WalkInSearchName;    // the name of the cash and walk-in patient search's last search
inline QString CashAccountNumber;   // the account of the patient picked last in the cash patient pick

// The program's identity
inline const QString SystemCode = QStringLiteral("8");
inline const QString SystemTitle = QStringLiteral("Tarquel");

// The embedded data folder the program was started on (--data, or the user's
// data folder); the log-in offers it first and a second copy on it is refused.
inline QString DataFolder;

// The in-house components: one program-wide instance each, created at start-up
// (in this order) and kept for the program's life. Defined in Global.cpp,
// where the component classes are complete.
extern std::unique_ptr<components::CurrentUser> CurrentUser;
extern std::unique_ptr<components::LabResultViewer> LabViewer;
extern std::unique_ptr<components::DrugMaster> DrugMaster;
extern std::unique_ptr<components::PatientSearch> PatientSearch;
extern std::unique_ptr<components::ListDrugs> DrugList;
extern std::unique_ptr<components::KeyPressComponent> KeyPressHelper;
extern std::unique_ptr<components::CodeSearch> CodeSearch;
extern std::unique_ptr<components::KeyPressComponent> KeyPressHelper2;
extern std::unique_ptr<components::StatementOfAccount> StatementOfAccount;
extern std::unique_ptr<components::ICDCodeSearch> ICDSearch;
extern std::unique_ptr<components::RequestInquiry> RequestInquiry;
extern std::unique_ptr<components::ResultInquiry> ResultInquiry;
extern std::unique_ptr<components::ConfinementResultInquiry> ConfinementResultInquiry;
extern std::unique_ptr<components::ConfinementInquiry> ConfinementInquiry;
extern std::unique_ptr<::HemoMain> HemoMain;
// The generic-name list or a second plain drug list, by the site's ByGeneric.
extern std::unique_ptr<components::DrugPickList> DrugPicker;

// Sets the password department code for the system code "8" (exactly); any
// other code changes nothing.
void InitSystemInfo(const QString& systemCode);

// True when the employee's rights list holds the right code. An empty employee
// (or blanks only) means the signed-in one. Read afresh at every call.
bool HasAccessRight(const QString& rightCode, const QString& employee = QString());

// The inventory type of a stock location ("C" marks central supply), "" when the
// location is unknown or has none. Blanks around the id are ignored.
QString GetInventoryType(const QString& locationId);

// Releases every component instance and empties the session values (the end of
// a run; tests start each run afresh).
void ReleaseSession();

} // namespace Global
