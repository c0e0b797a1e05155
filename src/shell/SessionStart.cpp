/*
 * Opens the session in a fixed order: the first components are created, the log-in runs, the site
 * settings are read, the remaining components are made, the unit settings are read and the
 * look-ups are connected. createAfterLogIn reads ClientName and ByGeneric, so it runs only after
 * readSiteSettings has set them. Each failure ends in a Result: component and database errors
 * become Stopped with their description, and an unconnected user becomes NotSignedIn. A look-up
 * that fails to connect does not stop the session; it is named in Result::unconnected.
 */
#include "SessionStart.h"
#include "Global.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/ConfinementInquiry.h"
#include "platform/components/ConfinementResultInquiry.h"
#include "platform/components/CurrentUser.h"
#include "platform/components/DrugMaster.h"
#include "platform/components/ICDCodeSearch.h"
#include "platform/components/KeyPressComponent.h"
#include "platform/components/LabResultViewer.h"
#include "platform/components/ListDrugs.h"
#include "platform/components/ListGeneric.h"
#include "platform/components/PatientSearch.h"
#include "platform/components/RequestInquiry.h"
#include "platform/components/ResultInquiry.h"
#include "platform/components/StatementOfAccount.h"
#include "platform/db/DbError.h"
#include "treatment/record/HemoMain.h"

using components::CreateObjectAs;

namespace SessionStart {

namespace {

// A stop carries only its reason; `unconnected` stays empty.
Result stopped(const QString& why) { return { Outcome::Stopped, why, {} }; }

// Components 1 to 10, before the log-in.
void createBeforeLogIn()
{
    // Each CreateObjectAs builds a component from its class name; a ComponentError thrown here is
    // caught by Open, which stops start-up.
    Global::CurrentUser = CreateObjectAs<components::CurrentUser>(QStringLiteral("Ravlin_User.clsCurrentUser"));
    Global::LabViewer = CreateObjectAs<components::LabResultViewer>(QStringLiteral("Corvane.LabResultViewer"));
    Global::DrugMaster = CreateObjectAs<components::DrugMaster>(QStringLiteral("Maravex.clsDrug"));
    Global::PatientSearch = CreateObjectAs<components::PatientSearch>(QStringLiteral("Quillon.clsPatientSearch"));
    Global::DrugList = CreateObjectAs<components::ListDrugs>(QStringLiteral("Sorrelin.clsListDrugs"));
    Global::KeyPressHelper = CreateObjectAs<components::KeyPressComponent>(QStringLiteral("Tolvane.KeyPress"));
    Global::CodeSearch = CreateObjectAs<components::CodeSearch>(QStringLiteral("Kestrin.clsCodeSearch"));
    // A second KeyPress component, kept apart from KeyPressHelper.
    Global::KeyPressHelper2 = CreateObjectAs<components::KeyPressComponent>(QStringLiteral("Tolvane.KeyPress"));
    Global::StatementOfAccount = CreateObjectAs<components::StatementOfAccount>(QStringLiteral("Drumlin.clsSOA"));
    Global::ICDSearch = CreateObjectAs<components::ICDCodeSearch>(QStringLiteral("Pellago.ICDCodeSearch"));
}

// The components made once the user is signed in.
void createAfterLogIn()
{
    Global::RequestInquiry = CreateObjectAs<components::RequestInquiry>(QStringLiteral("Lumetra.clsRequest"));
    Global::ResultInquiry = CreateObjectAs<components::ResultInquiry>(QStringLiteral("Lumetra.clsResults"));
    Global::ConfinementResultInquiry =
        CreateObjectAs<components::ConfinementResultInquiry>(QStringLiteral("Lumetra.clsConfinementResults"));
    Global::ConfinementInquiry = CreateObjectAs<components::ConfinementInquiry>(QStringLiteral("Lumetra.clsConfinement"));
    Global::HemoMain = CreateObjectAs<HemoMain>(QStringLiteral("Halvern.clshemomain"));
    // Global::DbConnection has been set by Open before this runs.
    Global::HemoMain->SQLConnection(Global::DbConnection);

    // Client "QVRH" gets slip suffix "Y"; any other client name, including an empty one, gets "K".
    Global::SlipSuffix = Global::ClientName == QLatin1String("QVRH") ? QStringLiteral("Y") : QStringLiteral("K");
    // ByGeneric, read from the site settings, picks the generic list or the drug list as the
    // picker; both are held through the DrugPickList base.
    Global::DrugPicker = Global::ByGeneric
        ? std::unique_ptr<components::DrugPickList>(
              CreateObjectAs<components::ListGeneric>(QStringLiteral("Cindral.clsListGeneric")))
        : std::unique_ptr<components::DrugPickList>(
              CreateObjectAs<components::ListDrugs>(QStringLiteral("Sorrelin.clsListDrugs")));
}

// The site settings (PATIENT_DATA..tbhospitalInfo); "" when they were read.
QString readSiteSettings()
{
    const QString unreadable = QStringLiteral("The hospital's settings (PATIENT_DATA..tbhospitalInfo) cannot be read.\n\n");
    try {
        db::Recordset rs =
            Global::CurrentUser->SQLConnection()->Execute(QStringLiteral("select * from PATIENT_DATA..tbhospitalInfo"));
        // An empty table is reported as missing settings, not as a read error.
        if (rs.EOF_())
            return QStringLiteral("The hospital's settings are missing: PATIENT_DATA..tbhospitalInfo has no row.");
        Global::HospitalName = rs.Text(QStringLiteral("company"));
        Global::ClientName = rs.Text(QStringLiteral("ClientName"));
        Global::AllowWalkInEntry = rs.Bool(QStringLiteral("IsAllowWalkinEntry"));
        Global::HospitalAddress = rs.Text(QStringLiteral("Address1"));
        Global::UseIpdPrice = rs.Bool(QStringLiteral("scdgetipdprice"));
        Global::ByGeneric = rs.Bool(QStringLiteral("ByGeneric"));
        Global::PharmacyByGeneric = rs.Bool(QStringLiteral("Bygeneric"));
    } catch (const db::DbError& e) {
        // The header line is followed by the database's own description.
        return unreadable + e.description();
    }
    // An empty string tells Open that every value was read.
    return QString();
}

// Each look-up component is connected only when the one before succeeded.
// Answers the one that failed, "" when all are connected.
QString connectLookups()
{
    QString reserved;
    // The three components after the patient search all connect with this one connection string.
    const QString cs = Global::CurrentUser->SQLConnection().ConnectionString();
    if (!Global::PatientSearch->InitConnection(Global::CurrentUser->SQLConnection(), reserved))
        return QStringLiteral("patient record");
    if (!Global::DrugMaster->InitConnect(cs))
        return QStringLiteral("drug master");
    if (!Global::DrugPicker->InitConnection(cs))
        return QStringLiteral("drug pick list");
    // The plain pick list of charge posting, supplies, assessments and receivables
    // takes the same session connection as the drug picker.
    if (!Global::DrugList->InitConnection(cs))
        return QStringLiteral("drug list");
    // Runs only after all four components have connected.
    Global::DrugList->DrugsORCSR(false);
    return QString();
}

} // namespace

bool ReadUnitSettings()
{
    db::Recordset rs =
        Global::CurrentUser->SQLConnection()->Execute(QStringLiteral("SELECT * FROM VELMORA..tbKidneySettings"));
    if (rs.EOF_())
        return false;
    Global::HemoPackageId = rs.Text(QStringLiteral("HemoPackageId"));
    Global::EnableAssessment = rs.Bool(QStringLiteral("EnableAssessment"));
    // UnitSectionCode catches its own errors, so only the kidney-settings query can throw from
    // here.
    Global::SectionCode = UnitSectionCode(*Global::CurrentUser->SQLConnection());
    return true;
}

QString UnitSectionCode(db::Connection& conn)
{
    // The section code is the program's own setting (the hospital's settings have
    // none): a server without the program's objects keeps the unit code, and
    // starts all the same.
    try {
        db::Recordset rs = conn.Execute(QStringLiteral("SELECT SectionCode FROM Velmora..tq_UnitSettings"));
        // A missing row or a blank value such as "  " trims to empty and falls back to
        // DefaultSectionCode.
        const QString section = rs.EOF_() ? QString() : rs.Text(QStringLiteral("SectionCode")).trimmed();
        return section.isEmpty() ? Global::DefaultSectionCode : section;
    } catch (const db::DbError&) {
        return Global::DefaultSectionCode;
    }
}

Result Open(const Steps& steps)
{
    Global::InitSystemInfo(Global::SystemCode);
    try {
        createBeforeLogIn();
    } catch (const components::ComponentError& e) {
        return stopped(e.description());
    }

    // The diagnosis-code search keeps the connection object, which the log-in opens.
    Global::ICDSearch->ActiveConnection(&Global::CurrentUser->SQLConnection());
    Global::CurrentUser->PasswordDeptCode(Global::PasswordDeptCode);
    Global::CurrentUser->hwndParentForm(steps.parentWindow);
    Global::CurrentUser->DataFolder(Global::DataFolder);
    // Without signIn, CurrentUser must already be connected, or the result is NotSignedIn.
    if (steps.signIn)
        steps.signIn();
    if (!Global::CurrentUser->Connected())
        return { Outcome::NotSignedIn, {}, {} };

    Global::DbConnection = Global::CurrentUser->SQLConnection().get();
    Global::DbConnection->DefaultDatabase = QStringLiteral("VELMORA");
    Global::UnitCode = QStringLiteral("TQ");
    Global::AppTitle = QStringLiteral("Visual Ravlin - Tarquel");

    // Must come before createAfterLogIn, which reads ClientName and ByGeneric.
    if (const QString why = readSiteSettings(); !why.isEmpty())
        return stopped(why);
    try {
        createAfterLogIn();
    } catch (const components::ComponentError& e) {
        return stopped(e.description());
    }
    Global::CurrentUser->SQLConnection()->setCommandTimeout(120);

    try {
        // A replacement step takes the place of ReadUnitSettings. A table without a row does not
        // stop start-up, because the false result is not checked.
        if (steps.unitSettings)
            steps.unitSettings();
        else
            ReadUnitSettings();
    } catch (const db::DbError& e) {
        return stopped(QStringLiteral("The unit's settings (VELMORA..tbKidneySettings) cannot be read.\n\n")
                       + e.description());
    }

    Global::CodeSearch->MTS_Server(QString());
    Global::CodeSearch->SearchMode(true);
    Global::CodeSearch->Initialize_Classes();
    Global::CodeSearch->Connection(&Global::CurrentUser->SQLConnection());
    Global::CodeSearch->CompanyName(Global::CompanyName);

    // The outcome is Started even when a look-up failed; `unconnected` names the first one that
    // did.
    Result r{ Outcome::Started, {}, connectLookups() };
    // The drug master is connected once more whatever the chain did.
    Global::DrugMaster->InitConnect(Global::DbConnection->ConnectionString());
    return r;
}

} // namespace SessionStart
