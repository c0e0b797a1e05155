/*
 * Holds the program-wide session: the database connection reached through Session(), the shared
 * component objects owned by the unique_ptr globals, and settings such as codes and flags.
 * HasAccessRight and GetInventoryType query the database for the current session. ReleaseSession
 * frees the components and resets each field it names to empty, false or its default, so Session()
 * throws until a connection is set again.
 */
#include "Global.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/ConfinementInquiry.h"
#include "platform/components/ConfinementResultInquiry.h"
#include "platform/components/CurrentUser.h"
#include "platform/components/DrugPickList.h"
#include "platform/components/DrugMaster.h"
#include "platform/components/ICDCodeSearch.h"
#include "platform/components/KeyPressComponent.h"
#include "platform/components/LabResultViewer.h"
#include "platform/components/ListDrugs.h"
#include "platform/components/PatientSearch.h"
#include "platform/components/RequestInquiry.h"
#include "platform/components/ResultInquiry.h"
#include "platform/components/StatementOfAccount.h"
#include "platform/db/Connection.h"
#include "treatment/record/HemoMain.h"
#include "platform/db/DbError.h"
#include <QStringList>

namespace Global {

// Callers that go through Session get a DbError rather than a null dereference when no connection
// is set.
db::Connection& Session()
{
    if (!DbConnection)
        throw db::DbError(QStringLiteral("The program is not connected to the database."));
    return *DbConnection;
}

// Each component is owned here and lives until ReleaseSession resets it.
std::unique_ptr<components::CurrentUser> CurrentUser;
std::unique_ptr<components::LabResultViewer> LabViewer;
std::unique_ptr<components::DrugMaster> DrugMaster;
std::unique_ptr<components::PatientSearch> PatientSearch;
std::unique_ptr<components::ListDrugs> DrugList;
std::unique_ptr<components::KeyPressComponent> KeyPressHelper;
std::unique_ptr<components::CodeSearch> CodeSearch;
std::unique_ptr<components::KeyPressComponent> KeyPressHelper2;
std::unique_ptr<components::StatementOfAccount> StatementOfAccount;
std::unique_ptr<components::ICDCodeSearch> ICDSearch;
std::unique_ptr<components::RequestInquiry> RequestInquiry;
std::unique_ptr<components::ResultInquiry> ResultInquiry;
std::unique_ptr<components::ConfinementResultInquiry> ConfinementResultInquiry;
std::unique_ptr<components::ConfinementInquiry> ConfinementInquiry;
std::unique_ptr<::HemoMain> HemoMain;
std::unique_ptr<components::DrugPickList> DrugPicker;

void InitSystemInfo(const QString& systemCode)
{
    // Only this system code changes PasswordDeptCode; any other code leaves it as it was.
    if (systemCode == QLatin1String("8"))
        PasswordDeptCode = QStringLiteral("9");
}

bool HasAccessRight(const QString& rightCode, const QString& employee)
{
    // A blank employee means the signed-in user, so CurrentUser must be set before this is called.
    const QString id = employee.trimmed().isEmpty() ? CurrentUser->EmployeeCode().trimmed() : employee.trimmed();
    db::Recordset rs = CurrentUser->SQLConnection()->Execute(
        QStringLiteral("SELECT * FROM STATION..tbNurseUserRights WHERE EmployeeID = ?"), { id });
    // No row gives an empty string, which then fails the size check below.
    const QString rights = rs.EOF_() ? QString() : rs.Text(QStringLiteral("EmployeeRights"));
    // A string of length 0 or 1 cannot hold both a separator and a right.
    if (rights.size() <= 1)
        return false;
    // Element 0 is the text before the first "|" and is never a right.
    const QStringList parts = rights.split(QLatin1Char('|'));
    const QString wanted = rightCode.trimmed();
    // Example: rights "x|A |B" and code " B" split into "x", "A ", "B"; index 2 trimmed equals
    // "B", so the answer is true.
    for (int i = 1; i < parts.size(); ++i)
        if (parts[i].trimmed() == wanted)
            return true;
    return false;
}

QString GetInventoryType(const QString& locationId)
{
    db::Recordset rs = DbConnection->Execute(
        QStringLiteral("Select Isnull(InventoryType,'') As InventoryType From INVENTORY..tbInvLocation Where LocationID = ?"),
        { locationId.trimmed() });
    // Isnull turns a null type into empty text, and a missing location also gives an empty string,
    // so callers cannot tell the two cases apart.
    return rs.EOF_() ? QString() : rs.Text(QStringLiteral("InventoryType"));
}

void ReleaseSession()
{
    // Components are released in the reverse of their declaration order, ending with CurrentUser,
    // before the connection pointer is cleared.
    DrugPicker.reset();
    HemoMain.reset();
    ConfinementInquiry.reset();
    ConfinementResultInquiry.reset();
    ResultInquiry.reset();
    RequestInquiry.reset();
    ICDSearch.reset();
    StatementOfAccount.reset();
    KeyPressHelper2.reset();
    CodeSearch.reset();
    KeyPressHelper.reset();
    DrugList.reset();
    PatientSearch.reset();
    DrugMaster.reset();
    LabViewer.reset();
    CurrentUser.reset();
    // From here on, Session() throws until a connection is set again.
    DbConnection = nullptr;
    PasswordDeptCode.clear();
    UnitCode.clear();
    AppTitle.clear();
    HospitalName.clear();
    ClientName.clear();
    AllowWalkInEntry = false;
    HospitalAddress.clear();
    UseIpdPrice = false;
    ByGeneric = false;
    PharmacyByGeneric = false;
    SlipSuffix.clear();
    HemoPackageId.clear();
    EnableAssessment = false;
    RetrySlipNumber = false;
    CurrentSlipNumber.clear();
    LastDepartmentCode.clear();
    StockLocationID.clear();
    // SectionCode goes back to DefaultSectionCode rather than to empty.
    SectionCode = DefaultSectionCode;
}

} // namespace Global
