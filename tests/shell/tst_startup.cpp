// Start-up: the refusal of a second copy, the log-in, the session values, the
// site and unit settings, the components and the faults that stop or do not stop it.
#include "Session.h"
#include "TestSupport.h"
#include "platform/agent/Agent.h"
#include "platform/agent/Character.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/CurrentUser.h"
#include "platform/components/DrugMaster.h"
#include "platform/components/DrugPickList.h"
#include "platform/components/ICDCodeSearch.h"
#include "platform/components/ListDrugs.h"
#include "platform/components/PatientSearch.h"
#include "platform/ui/StatusBar.h"
#include "shell/Global.h"
#include "shell/frmMain.h"
#include "treatment/record/HemoMain.h"
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLockFile>
#include <QStandardPaths>
#include <QTest>

using namespace testsupport;

namespace {

// Look-up components that answer as a test wants.
int g_drugMasterConnects = 0;
// Counts every InitConnect call in g_drugMasterConnects and then lets the base class connect as
// usual, so a test can tell how often start-up connected the drug master. The counter is shared at
// file level and outlives each test, so whoever reads it must first set it to zero.
class CountingDrugMaster : public components::DrugMaster {
public:
    bool InitConnect(const QString& cs) override
    {
        ++g_drugMasterConnects;
        return components::DrugMaster::InitConnect(cs);
    }
};
// Always reports failure without touching the session connection or the text argument. Start-up
// therefore sees the patient record component fail to connect while every other component behaves
// normally.
class UnconnectablePatientSearch : public components::PatientSearch {
public:
    bool InitConnection(components::SessionConnection&, QString&) override { return false; }
};

// Replaces the class behind a name for one test.
class ClassSwap {
public:
    // Whatever creator RegisterClass hands back for the name is kept in m_old. The destructor
    // registers it again, so the swap lasts only until this object goes out of scope.
    ClassSwap(const QString& name, components::Creator c) : m_name(name), m_old(components::RegisterClass(name, std::move(c))) {}
    ~ClassSwap() { components::RegisterClass(m_name, std::move(m_old)); }

private:
    QString m_name;
    // The creator that was registered under m_name before the swap, put back on destruction.
    components::Creator m_old;
};

} // namespace

// Each test runs on a fresh demo database with no frmMain links set. The test links only the
// windows it needs, and cleanup undoes the session, the forms and the links in turn.
class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void startsASession();
    void cancelledLogInEndsWithNoWindow();
    void failedLogInEndsWithNoWindow();
    void secondCopyIsRefused();
    void slipSuffix_data();
    void slipSuffix();
    void drugPicker_data();
    void drugPicker();
    void useIpdPrice_data();
    void useIpdPrice();
    void assessmentEntries_data();
    void assessmentEntries();
    void hospitalInfoFaultsStop_data();
    void hospitalInfoFaultsStop();
    void unreadableUnitSettingsStop();
    void missingPictureAndAgentDoNotStop();
    void unconnectedLookupIsReportedOnce();
    void initSystemInfo_data();
    void initSystemInfo();
    // ---- the unit's section code ----
    void sectionCodeSetting_data();
    void sectionCodeSetting();
    void startsWithoutTheProgramsSettings();

private:
    // Filled once in initTestCase, before any test has cleared or replaced the links.
    frmMain::Links m_linked; // the windows linked in by their own units
    // Runs frmMain::Start with a scripted log-in as user 1001 and checks how many log-in dialogs
    // appeared. Passing zero scripts no log-in and expects none to appear.
    frmMain* start(int expectedDialogs = 1);
    std::unique_ptr<DemoCopy> m_db;
};

void TestStartup::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // Keeps the links as they stand before the first test, so cleanup can put them back after each
    // test empties them in init.
    m_linked = frmMain::links();
}

void TestStartup::init()
{
    // Every test gets its own copy, so updates, deletes and dropped tables made by one test never
    // reach the next.
    m_db = std::make_unique<DemoCopy>();
    Global::DataFolder = m_db->dir();
    // each test links the windows it needs
    frmMain::links() = frmMain::Links();
}

void TestStartup::cleanup()
{
    // Forms and session go first, while the links and the demo copy they may use still exist; the
    // copy is destroyed last.
    ui::Forms::unloadAll();
    Global::ReleaseSession();
    frmMain::links() = m_linked;
    m_db.reset();
}

frmMain* TestStartup::start(int expectedDialogs)
{
    ModalScript modal;
    // With zero expected dialogs nothing is scripted, but the count is still compared below.
    if (expectedDialogs)
        modal.then(logIn(QStringLiteral("1001"), QStringLiteral("nurse123")));
    frmMain* w = frmMain::Start();
    // qFail only records the failure; the function carries on and still returns w, so the caller's
    // own checks also run.
    if (modal.shown() != expectedDialogs)
        QTest::qFail("the log-in dialog was not shown as expected", __FILE__, __LINE__);
    return w;
}

void TestStartup::startsASession()
{
    bool listShown = false;
    // The link records that start-up opened the patient list, checked just after the window is
    // created.
    frmMain::links().patientList = [&] { listShown = true; };
    // The script is given no expected messages; the last check of the test requires that none was
    // seen.
    MessageScript messages;
    frmMain* w = start();
    QVERIFY(w);
    QVERIFY(listShown);
    QCOMPARE(Global::PasswordDeptCode, QStringLiteral("9"));
    QVERIFY(Global::CurrentUser->Connected());
    // The global connection is the very object owned by the signed-in user, not a second
    // connection to the same server.
    QCOMPARE(Global::DbConnection, Global::CurrentUser->SQLConnection().get());
    QCOMPARE(Global::DbConnection->DefaultDatabase, QStringLiteral("VELMORA"));
    QCOMPARE(Global::DbConnection->CommandTimeout(), 120);
    QCOMPARE(Global::UnitCode, QStringLiteral("TQ"));
    QCOMPARE(Global::AppTitle, QStringLiteral("Visual Ravlin - Tarquel"));
    QCOMPARE(Global::HospitalName, QStringLiteral("Velmora General Hospital"));
    QCOMPARE(Global::HospitalAddress, QStringLiteral("12 Riverside Avenue, Velmora"));
    QVERIFY(Global::AllowWalkInEntry);
    QCOMPARE(Global::HemoPackageId, QStringLiteral("PK"));
    QVERIFY(Global::CompanyName.isEmpty());
    // the diagnosis-code search holds the very object the log-in opened
    QCOMPARE(Global::ICDSearch->ActiveConnection(), &Global::CurrentUser->SQLConnection());
    QVERIFY(Global::ICDSearch->ActiveConnection()->IsOpen());
    QVERIFY(Global::CodeSearch->MTS_Server().isEmpty());
    QVERIFY(Global::CodeSearch->SearchMode());
    QVERIFY(Global::CodeSearch->classesInitialized());
    QCOMPARE(Global::CodeSearch->Connection(), &Global::CurrentUser->SQLConnection());
    QVERIFY(!Global::DrugList->DrugsORCSR());
    QVERIFY(Global::HemoMain);
    QVERIFY(Global::PatientSearch->connection());
    QVERIFY(Global::RequestInquiry && Global::ResultInquiry && Global::ConfinementResultInquiry
            && Global::ConfinementInquiry && Global::KeyPressHelper && Global::KeyPressHelper2
            && Global::StatementOfAccount && Global::LabViewer);
    QCOMPARE(w->windowTitle(), QStringLiteral("Visual Ravlin - Velmora"));
    // Right after start the ledger menu and toolbar button 3 are off for this user.
    QVERIFY(!w->mnuMLedger->isEnabled());
    QVERIFY(!w->ToolbarButton(3)->isEnabled());
    // the signed-in user is shown in the status bar; the date and time panels
    // keep the initials and name as their texts and go on showing date and time
    QCOMPARE(w->sbStatusBar->PanelDisplay(1), QStringLiteral("Status"));
    QCOMPARE(w->sbStatusBar->PanelText(2), QStringLiteral("MSR"));
    QCOMPARE(w->sbStatusBar->PanelText(3), QStringLiteral("Maria S. Reyes"));
    QCOMPARE(w->sbStatusBar->PanelDisplay(2), QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
    QCOMPARE(w->sbUserInitials->text(), QStringLiteral("MSR"));
    QCOMPARE(w->sbUserName->text(), QStringLiteral("Maria S. Reyes"));
    QVERIFY(w->sbUserInitials->isVisibleTo(w));
    QVERIFY(w->sbUserName->isVisibleTo(w));
    // With the default character file the agent has the "merlin" character loaded.
    QVERIFY(w->Agent1->Characters(QStringLiteral("merlin")));
    QVERIFY(messages.seen().isEmpty());
}

// Returns true at the first visible top-level widget. Failed starts use it to show that no window,
// dialog or notice is left on screen.
static bool anyWindowVisible()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            return true;
    return false;
}

void TestStartup::cancelledLogInEndsWithNoWindow()
{
    ModalScript modal;
    modal.then(cancelLogIn());
    MessageScript messages;
    // A cancelled log-in makes Start return null, and no connection or HemoMain is left behind.
    QVERIFY(!frmMain::Start());
    QVERIFY(!ui::Forms::isLoaded<frmMain>());
    QVERIFY(!anyWindowVisible());
    QVERIFY(messages.seen().isEmpty());
    QVERIFY(!Global::DbConnection);
    QVERIFY(!Global::HemoMain);
}

void TestStartup::failedLogInEndsWithNoWindow()
{
    ModalScript modal;
    modal.then(logIn(QStringLiteral("1001"), QStringLiteral("wrong"), 3));
    MessageScript messages;
    // Each of the log-in's own messages is accepted, so the failed attempts can run their course.
    messages.acceptAll();
    QVERIFY(!frmMain::Start());
    QVERIFY(!ui::Forms::isLoaded<frmMain>());
    QVERIFY(!anyWindowVisible());
    QCOMPARE(messages.seen().size(), 3); // the log-in's own; start-up adds none
}

void TestStartup::secondCopyIsRefused()
{
    // Holding this lock file in the data folder stands for a copy that is already running.
    // tryLock(0) fails at once instead of waiting.
    QLockFile running(QDir(m_db->dir()).filePath(QStringLiteral("tarquel.lock")));
    QVERIFY(running.tryLock(0));
    ModalScript modal; // no log-in dialog may appear
    MessageScript messages;
    messages.expect(QStringLiteral("Program Already Open"));
    QVERIFY(!frmMain::Start());
    QCOMPARE(modal.shown(), 0);
    QCOMPARE(messages.seen().size(), 1);
    // The refusal is an information box titled "Message" and comes before any log-in, so no user
    // or main form exists.
    QCOMPARE(messages.seen().first().title, QStringLiteral("Message"));
    QCOMPARE(messages.seen().first().icon(), int(ui::vbInformation));
    QVERIFY(!Global::CurrentUser);
    QVERIFY(!ui::Forms::isLoaded<frmMain>());

    // once the first copy has ended, the program starts again
    running.unlock();
    messages.acceptAll();
    QVERIFY(start());
}

// Sets the column on every row of tbhospitalInfo, since the UPDATE has no WHERE. The column name
// goes into the SQL text, and the value is bound through the placeholder, so a null QVariant
// writes NULL.
static void setHospitalInfo(DemoCopy& db, const QString& column, const QVariant& value)
{
    testsupport::exec(db.conn(), QStringLiteral("UPDATE PATIENT_DATA..tbhospitalInfo SET %1 = ?").arg(column), { value });
}

// Only the exact text "QVRH" gives suffix "Y". Lower case, a blank on either side, another site,
// empty and null all give "K", so the match neither trims nor folds case.
void TestStartup::slipSuffix_data()
{
    QTest::addColumn<QVariant>("client");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("the client site") << QVariant(QStringLiteral("QVRH")) << "Y";
    QTest::newRow("lower case") << QVariant(QStringLiteral("qvrh")) << "K";
    QTest::newRow("blank before") << QVariant(QStringLiteral(" QVRH")) << "K";
    QTest::newRow("blank after") << QVariant(QStringLiteral("QVRH ")) << "K";
    QTest::newRow("another site") << QVariant(QStringLiteral("VGH")) << "K";
    QTest::newRow("empty") << QVariant(QString()) << "K";
    QTest::newRow("null") << QVariant() << "K";
}

void TestStartup::slipSuffix()
{
    QFETCH(QVariant, client);
    QFETCH(QString, suffix);
    setHospitalInfo(*m_db, QStringLiteral("ClientName"), client);
    MessageScript messages;
    QVERIFY(start());
    QCOMPARE(Global::SlipSuffix, suffix);
    // ClientName keeps the stored text unchanged; for the null row, QVariant::toString gives an
    // empty string.
    QCOMPARE(Global::ClientName, client.toString());
}

// ByGeneric 1 picks the Cindral.clsListGeneric picker and sets both flags. Both 0 and null fall
// back to Sorrelin.clsListDrugs with the flags off.
void TestStartup::drugPicker_data()
{
    QTest::addColumn<QVariant>("byGeneric");
    QTest::addColumn<QString>("pickerClass");
    QTest::addColumn<bool>("flag");
    QTest::newRow("by generic name") << QVariant(1) << "Cindral.clsListGeneric" << true;
    QTest::newRow("plain") << QVariant(0) << "Sorrelin.clsListDrugs" << false;
    QTest::newRow("null") << QVariant() << "Sorrelin.clsListDrugs" << false;
}

void TestStartup::drugPicker()
{
    QFETCH(QVariant, byGeneric);
    QFETCH(QString, pickerClass);
    QFETCH(bool, flag);
    setHospitalInfo(*m_db, QStringLiteral("ByGeneric"), byGeneric);
    MessageScript messages;
    QVERIFY(start());
    QCOMPARE(Global::DrugPicker->className(), pickerClass);
    // The picker is a separate object from the drug list even when both are of the same class.
    // Both are cast to Component so that pointers of different types can be compared.
    QVERIFY(static_cast<components::Component*>(Global::DrugPicker.get())
            != static_cast<components::Component*>(Global::DrugList.get()));
    QCOMPARE(Global::ByGeneric, flag);
    QCOMPARE(Global::PharmacyByGeneric, flag);
    QVERIFY(Global::DrugPicker->connection());
}

// Only the text "1" turns the IPD price on; null, empty and "0" all leave it off.
void TestStartup::useIpdPrice_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("expected");
    QTest::newRow("null") << QVariant() << false;
    QTest::newRow("empty") << QVariant(QString()) << false;
    QTest::newRow("0") << QVariant(QStringLiteral("0")) << false;
    QTest::newRow("1") << QVariant(QStringLiteral("1")) << true;
}

void TestStartup::useIpdPrice()
{
    QFETCH(QVariant, value);
    QFETCH(bool, expected);
    setHospitalInfo(*m_db, QStringLiteral("scdgetipdprice"), value);
    MessageScript messages;
    QVERIFY(start());
    QCOMPARE(Global::UseIpdPrice, expected);
}

// When the settings row is missing, the menu and toolbar button stay enabled. The EnableAssessment
// flag is still false and the package id is empty, since no value is read.
void TestStartup::assessmentEntries_data()
{
    QTest::addColumn<bool>("hasRow");
    QTest::addColumn<QVariant>("enable");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("flag");
    QTest::newRow("enabled") << true << QVariant(1) << true << true;
    QTest::newRow("disabled") << true << QVariant(0) << false << false;
    QTest::newRow("null") << true << QVariant() << false << false;
    QTest::newRow("no settings row") << false << QVariant() << true << false;
}

void TestStartup::assessmentEntries()
{
    QFETCH(bool, hasRow);
    QFETCH(QVariant, enable);
    QFETCH(bool, enabled);
    QFETCH(bool, flag);
    if (hasRow)
        testsupport::exec(m_db->conn(), QStringLiteral("UPDATE Velmora..tbKidneySettings SET EnableAssessment = ?"), { enable });
    else
        testsupport::exec(m_db->conn(), QStringLiteral("DELETE FROM Velmora..tbKidneySettings"));
    // The menu and button for the assessment are only expected to follow the setting once the
    // assessment window is linked.
    frmMain::links().assessment = [] {}; // the assessment window exists
    MessageScript messages;
    frmMain* w = start();
    QVERIFY(w);
    QCOMPARE(Global::EnableAssessment, flag);
    QCOMPARE(w->mnuAssessment->isEnabled(), enabled);
    QCOMPARE(w->ToolbarButton(1)->isEnabled(), enabled);
    // The package id comes from the same settings row, so it is empty once the row is deleted.
    QCOMPARE(Global::HemoPackageId, hasRow ? QStringLiteral("PK") : QString());
}

void TestStartup::hospitalInfoFaultsStop_data()
{
    QTest::addColumn<QString>("breakIt");
    QTest::addColumn<QString>("message");
    // Each row breaks the table in its own way and names a fragment of the message that start-up
    // must show before it ends.
    QTest::newRow("no row") << "DELETE FROM PATIENT_DATA..tbhospitalInfo" << "has no row";
    QTest::newRow("unreadable") << "DROP TABLE PATIENT_DATA.tbhospitalInfo" << "cannot be read";
}

void TestStartup::hospitalInfoFaultsStop()
{
    QFETCH(QString, breakIt);
    QFETCH(QString, message);
    testsupport::exec(m_db->conn(), breakIt);
    MessageScript messages;
    messages.expect(message);
    QVERIFY(!start());
    QVERIFY(messages.allConsumed());
    // Every message of this kind tells the user that the program ends.
    QVERIFY(messages.seen().first().text.contains(QStringLiteral("The program ends.")));
    QVERIFY(!ui::Forms::isLoaded<frmMain>());
    QVERIFY(!anyWindowVisible());
}

void TestStartup::unreadableUnitSettingsStop()
{
    testsupport::exec(m_db->conn(), QStringLiteral("DROP TABLE main.tbKidneySettings"));
    MessageScript messages;
    // The message names the table by its server-side name, whatever name the test used to drop it.
    messages.expect(QStringLiteral("The unit's settings (VELMORA..tbKidneySettings) cannot be read."));
    QVERIFY(!start());
    QVERIFY(messages.allConsumed());
    QVERIFY(!ui::Forms::isLoaded<frmMain>());
}

void TestStartup::missingPictureAndAgentDoNotStop()
{
    // The file paths are set on the form before start runs, so start-up meets a missing picture
    // and a missing character file.
    frmMain* w = ui::Forms::get<frmMain>();
    w->BackgroundPictureFile = QDir(m_db->dir()).filePath(QStringLiteral("no such picture.jpg"));
    w->AgentCharacterFile = QDir(m_db->dir()).filePath(QStringLiteral("no such character.acs"));
    MessageScript messages;
    QVERIFY(start());
    QVERIFY(!w->Agent1->Characters(QStringLiteral("merlin")));
    QCOMPARE(w->windowTitle(), QStringLiteral("Visual Ravlin - Velmora"));
    // the notice check goes on without a character to announce with
    w->tmrNotice_Timer();
    QVERIFY(w->tmrMerlin.Enabled);
    QVERIFY(messages.seen().isEmpty());
}

void TestStartup::unconnectedLookupIsReportedOnce()
{
    // The counter is shared at file level, so a count left by an earlier test would spoil the
    // check below.
    g_drugMasterConnects = 0;
    // Both swaps end with this test. Destruction runs in reverse order, so the drug master creator
    // is restored first.
    ClassSwap patients(QStringLiteral("Quillon.clsPatientSearch"),
                       [] { return std::unique_ptr<components::Component>(new UnconnectablePatientSearch()); });
    ClassSwap drugs(QStringLiteral("Maravex.clsDrug"),
                    [] { return std::unique_ptr<components::Component>(new CountingDrugMaster()); });
    MessageScript messages;
    messages.expect(QStringLiteral("The patient record component could not connect to the database."));
    QVERIFY(start());
    QVERIFY(messages.allConsumed());
    // The failed lookup is reported once and start still succeeds.
    QCOMPARE(messages.seen().size(), 1);
    // the chain stopped: the drug list is untouched and the drug master was
    // connected once, near the end of start-up
    QVERIFY(Global::DrugList->DrugsORCSR());
    // Only the drug master's single connection is counted; the drug list and picker were not
    // reached.
    QCOMPARE(g_drugMasterConnects, 1);
    QVERIFY(!Global::DrugPicker->connection());
}

// Only the exact code "8" sets the department code to "9". A trailing blank, a leading zero or "9"
// leave it empty.
void TestStartup::initSystemInfo_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("dept");
    QTest::newRow("8") << "8" << "9";
    QTest::newRow("8 and a blank") << "8 " << "";
    QTest::newRow("08") << "08" << "";
    QTest::newRow("9") << "9" << "";
}

void TestStartup::initSystemInfo()
{
    QFETCH(QString, code);
    QFETCH(QString, dept);
    // Cleared first so that a value left by an earlier start cannot make the empty rows pass.
    Global::PasswordDeptCode.clear();
    Global::InitSystemInfo(code);
    QCOMPARE(Global::PasswordDeptCode, dept);
}

// ---- the unit's section code ----

void TestStartup::sectionCodeSetting_data()
{
    // Blanks around the setting are trimmed; an empty or null setting falls back to the unit code
    // "TQ".
    QTest::addColumn<QVariant>("setting");
    QTest::addColumn<QString>("section");
    QTest::newRow("set") << QVariant(QStringLiteral("HD")) << "HD";
    QTest::newRow("blanks around") << QVariant(QStringLiteral(" HD ")) << "HD";
    QTest::newRow("empty: the unit code") << QVariant(QString()) << "TQ";
    QTest::newRow("null: the unit code") << QVariant() << "TQ";
}

void TestStartup::sectionCodeSetting()
{
    QFETCH(QVariant, setting);
    QFETCH(QString, section);
    testsupport::exec(m_db->conn(), QStringLiteral("UPDATE Velmora..tq_UnitSettings SET SectionCode = ?"), { setting });
    // The stale "XX" shows that start-up writes the value itself and does not keep an old one.
    Global::SectionCode = QStringLiteral("XX");
    MessageScript messages;
    QVERIFY(start());
    QCOMPARE(Global::SectionCode, section);
}

// Even with the tq_UnitSettings table gone, start-up succeeds without a message check and falls
// back to the unit code for the section.
void TestStartup::startsWithoutTheProgramsSettings()
{
    // a server where the program's own objects were not created yet
    testsupport::exec(m_db->conn(), QStringLiteral("DROP TABLE Velmora..tq_UnitSettings"));
    Global::SectionCode = QStringLiteral("XX");
    MessageScript messages;
    QVERIFY(start());
    QCOMPARE(Global::SectionCode, QStringLiteral("TQ"));
}

// QTEST_MAIN builds the application object and runs each private slot as a test. The moc include
// is needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
