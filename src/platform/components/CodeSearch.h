#pragma once
#include "Component.h"
#include <QString>

namespace components {

class SessionConnection;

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

    // ---- exact look-up of a listing (results tabs) ----
    // Listing kinds of SearchListing.
    static constexpr int ListingDoctor = 1;
    // Finds the record of a listing by its exact code (blanks around it ignored)
    // and keeps it in that listing's record: True when found. A blank code or an
    // unknown kind finds nothing. Throws db::DbError when not connected.
    bool SearchListing(const QString& code, int kind);
    struct Doctor {
        QString Code, LastName, FirstName, MiddleName;
    };
    Doctor DoctorRecord;

private:
    QString m_mtsServer;
    bool m_searchMode = false;
    bool m_initialized = false;
    SessionConnection* m_connection = nullptr;
    QString m_companyName;
};

} // namespace components
