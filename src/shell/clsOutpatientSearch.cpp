/*
 * Looks up an out-patient registration by admission number through billing's out-patient procedure
 * and copies the found row into clsOutpatientSearch's properties. ValidatePatient decides whether
 * the picker is needed, fill is the only place the properties are written, and
 * Global::OutpatientSearch hands every caller the same instance, so a lookup made in one window is
 * what the next reader of the properties sees.
 */
#include "clsOutpatientSearch.h"
#include "Global.h"
#include "common/Formats.h"
#include "frmRegisteredOPD.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Forms.h"

namespace {

// All registrations, searched by admission number.
db::Recordset registrations(const QString& idNumber)
{
    return Global::DbConnection->Execute(
        frmRegisteredOPD::spOutpatientCall(QStringLiteral("0"), QStringLiteral("1"), idNumber));
}

} // namespace

bool clsOutpatientSearch::ValidatePatient(const QString& idNumber)
{
    db::Recordset rs = registrations(idNumber);
    // Exactly one row is taken as is; zero or several rows send the user to the picker, seeded
    // with the typed number, and a cancelled picker returns false with the properties untouched.
    if (rs.RecordCount() != 1) {
        frmRegisteredOPD* picker = ui::Forms::get<frmRegisteredOPD>();
        picker->setPatientRecord(idNumber);
        picker->Show();
        if (!picker->Valid())
            return false;
        // The picked code is read again so fill works on a full registration row; a code gone from
        // the register by now raises a DbError instead of returning false.
        rs = registrations(picker->ResultCode());
        if (rs.EOF_())
            throw db::DbError(QStringLiteral("The out-patient registration %1 is no longer in billing's register.")
                                  .arg(picker->ResultCode()));
    }
    fill(rs);
    return true;
}

void clsOutpatientSearch::fill(const db::Recordset& rs)
{
    auto text = [&rs](const char* field) { return rs.Text(QString::fromLatin1(field)); };
    auto value = [&rs](const char* field) { return rs.Value(QString::fromLatin1(field)); };
    m_idNumber = text("IdNum");
    m_hospitalNumber = text("HospNum");
    m_lastName = text("LastName");
    m_firstName = text("FirstName");
    m_middleName = text("MiddleName");
    m_accountNum = text("AccountNum");
    m_company = text("Company");
    // AdmDate and DcrDate each feed two properties, a date and a 12-hour time, from the same
    // column.
    m_admDate = Formats::Format(value("AdmDate"), QStringLiteral("mm/dd/yyyy"));
    m_admTime = Formats::Format(value("AdmDate"), QStringLiteral("hh:mmAM/PM"));
    m_dcrDate = Formats::Format(value("DcrDate"), QStringLiteral("mm/dd/yyyy"));
    m_dcrTime = Formats::Format(value("DcrDate"), QStringLiteral("hh:mmAM/PM"));
    m_billingDate = Formats::Format(value("BillingDate"), QStringLiteral("mm/dd/yyyy"));
    m_sex = text("Sex");
    m_birthDate = Formats::GeneralDate(value("BirthDate"));
    m_age = text("Age");
    m_houseStreet = text("HouseStreet");
    m_barangay = text("Barangay");
    m_town = text("Town");
    m_province = text("Province");
    m_civilStatus = text("CivilStatus");
    // An empty civil status is stored as "1", so readers never get an empty code.
    if (m_civilStatus.isEmpty())
        m_civilStatus = QStringLiteral("1");
}

namespace Global {
clsOutpatientSearch& OutpatientSearch()
{
    // Built on the first call, once even under concurrent first calls as C++11 guarantees, and
    // kept until the program exits.
    static clsOutpatientSearch instance;
    return instance;
}
} // namespace Global
