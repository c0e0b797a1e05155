#pragma once
#include <QString>

namespace db { class Recordset; }

// Finds one out-patient registration by its admission number; when the number
// does not name exactly one registration, the registered out-patient picker
// lets the user choose. The properties describe the registration last found; a
// failed lookup leaves them as they were.
class clsOutpatientSearch {
public:
    bool ValidatePatient(const QString& idNumber);

    QString IDNumber() const { return m_idNumber; }
    QString HospitalNumber() const { return m_hospitalNumber; }
    QString LastName() const { return m_lastName; }
    QString FirstName() const { return m_firstName; }
    QString MiddleName() const { return m_middleName; }
    QString AccountNum() const { return m_accountNum; }
    QString Company() const { return m_company; }
    QString AdmDate() const { return m_admDate; }
    QString AdmTime() const { return m_admTime; }
    QString DcrDate() const { return m_dcrDate; }
    QString DcrTime() const { return m_dcrTime; }
    QString BillingDate() const { return m_billingDate; }
    QString Sex() const { return m_sex; }
    QString BirthDate() const { return m_birthDate; }
    QString Age() const { return m_age; }
    QString HouseStreet() const { return m_houseStreet; }
    QString Barangay() const { return m_barangay; }
    QString Town() const { return m_town; }
    QString Province() const { return m_province; }
    QString CivilStatus() const { return m_civilStatus; }

private:
    void fill(const db::Recordset& rs);

    QString m_idNumber, m_hospitalNumber, m_lastName, m_firstName, m_middleName, m_accountNum, m_company;
    QString m_admDate, m_admTime, m_dcrDate, m_dcrTime, m_billingDate, m_sex, m_birthDate, m_age;
    QString m_houseStreet, m_barangay, m_town, m_province, m_civilStatus;
};

namespace Global {
// The program's one out-patient lookup, created on first use and kept.
clsOutpatientSearch& OutpatientSearch();
}
