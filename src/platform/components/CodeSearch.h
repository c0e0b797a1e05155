#pragma once
#include "Component.h"
#include <QString>

namespace db { class Connection; class Recordset; }

namespace components {

class SessionConnection;

// The doctor found by the last look-up of the doctors' listing.
struct CodeSearchDoctor {
    QString ResultCode;
    QString LastName, FirstName, MiddleName;
};
// The section item found by the last look-up of kind 21, with its rates per
// price class.
struct CodeSearchOtherRevenue {
    QString ResultCode;
    QString OtherRevenue;          // its description
    double RateA = 0, RateB = 0, RateC = 0, RateD = 0, RateE = 0;
    double RateH = 0;              // the one rate of a site that prices every class alike
    QString FixRate;               // "N" when the item's price is typed, not taken from its rates
};

// The laboratory exam found by the last look-up of kind 18.
struct CodeSearchLabExam {
    QString ResultCode;
    QString LabExam;               // its name
    QString LabSectionID;          // its laboratory section
};
// The X-ray exam found by the last look-up of kind 29.
struct CodeSearchXRayExam {
    QString ResultCode;
    QString XrayExam;              // its name
};

// The town found by the last look-up of the addresses' listing (kind 0): its
// zip code, town and province.
struct CodeSearchAddress {
    QString ResultCode;
    QString Town, Province;
};
// The civil status found by the last look-up of kind 13.
struct CodeSearchCivilStatus {
    QString ResultCode;
    QString CivilStatus;           // its description
};
// The diet found by the last look-up of kind 6.
struct CodeSearchDiet {
    QString ResultCode;
    QString Diet;                  // its name
    QString remarks;               // the diet's standing remarks ("" when none)
};
// The dosage found by the last look-up of kind 16.
struct CodeSearchDosage {
    QString ResultCode;
    QString Dosage;                // its description
    QString Frequency;             // doses a day, as the master writes it
};

// The search of doctors, exams, dosages, addresses and other revenue items.
class CodeSearch : public Component {
public:
    static constexpr const char* ClassName = "Kestrin.clsCodeSearch";
    QString className() const override { return QString::fromLatin1(ClassName); }

    QString MTS_Server() const { return m_mtsServer; }
    void MTS_Server(const QString& server) { m_mtsServer = server; }
    bool SearchMode() const { return m_searchMode; }
    void SearchMode(bool value) { m_searchMode = value; }
    // Prepares the search classes; start-up calls it once before handing over the connection.
    void Initialize_Classes() { m_initialized = true; }
    bool classesInitialized() const { return m_initialized; }
    SessionConnection* Connection() const { return m_connection; }
    void Connection(SessionConnection* conn) { m_connection = conn; }
    QString CompanyName() const { return m_companyName; }
    void CompanyName(const QString& name) { m_companyName = name; }

    // ---- listings (CodeSearchListing.cpp) ----
    // Listing kinds.
    static constexpr int ListingDoctor = 1;
    static constexpr int ListingSectionItems = 21;   // the items of OtherSectionID, with their rates
    static constexpr int ListingLabExams = 18;        // the laboratory's active exams
    static constexpr int ListingXRayExams = 29;       // the X-ray section's active exams
    static constexpr int ListingAddress = 0;          // towns by zip code
    static constexpr int ListingCivilStatus = 13;     // civil statuses
    static constexpr int ListingDosage = 16;          // the active dosages (BUILD_FILE..tbCoDosage)
    static constexpr int ListingDiet = 6;             // the diets with their remarks
    // Finds `text` as the exact code of an active entry of the listing (blanks
    // around it ignored); otherwise opens the listing's pick list, starting with
    // the entries whose code or name begins with the text. True when an entry was
    // found or picked; its record then holds it (DoctorRecord, OtherRevenueRecord,
    // LABExamRecord, XRayExamRecord, DosageRecord, DietRecord).
    // An unknown kind answers false. Throws db::DbError when not connected.
    bool SearchListing(const QString& text, int kind);
    // The exact look-up alone, never a pick list, inactive entries included (a
    // code stored on a record, as the results tabs show it). A blank code or an
    // unknown kind finds nothing.
    bool FindListing(const QString& code, int kind);
    // The department whose items a look-up of kind 21 looks in.
    QString OtherSectionID() const { return m_otherSectionId; }
    void OtherSectionID(const QString& id) { m_otherSectionId = id; }
    CodeSearchDoctor DoctorRecord;
    CodeSearchOtherRevenue OtherRevenueRecord;
    CodeSearchLabExam LABExamRecord;
    CodeSearchXRayExam XRayExamRecord;
    CodeSearchAddress AddressRecord;
    CodeSearchCivilStatus CivilStatusRecord;
    CodeSearchDosage DosageRecord;
    CodeSearchDiet DietRecord;

    // The active entries of a listing whose code or name begins with `text`
    // (what the pick list shows); the first field is the code.
    db::Recordset listing(int kind, const QString& text) const;
    // Runs on a connection the caller owns (tests and tools).
    void attach(db::Connection* conn) { m_direct = conn; }
    db::Connection& conn() const;

private:
    bool read(int kind, const QString& code, bool activeOnly);
    static QString examDepartment(int kind);   // "LB" for kind 18, "XR" for kind 29

    QString m_mtsServer;
    bool m_searchMode = false;
    bool m_initialized = false;
    SessionConnection* m_connection = nullptr;
    QString m_companyName;
    QString m_otherSectionId;
    db::Connection* m_direct = nullptr;
};

} // namespace components
