// The nurse profile of the workstation's chart: allergies of the patient master
// and the nursing station's profile of the admission, shown read only.
#include "ChartFixture.h"
#include "Session.h"
#include "TestSupport.h"
#include "platform/components/PatientSearch.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/TextBox.h"
#include "results/NurseProfile.h"
#include "shell/Global.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace testsupport;
using Kind = PatientTypes::Kind;

namespace {

// Returns the texts of the checked boxes in vector order, so the expected lists follow the boxes'
// order, not the order of the stored codes.
QStringList ticked(const QVector<QCheckBox*>& boxes)
{
    QStringList l;
    for (QCheckBox* b : boxes)
        if (b->isChecked())
            l << b->text();
    return l;
}

} // namespace

class TestChartNurseProfile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void allergyBox_data();
    void allergyBox();
    void historyBox_data();
    void historyBox();
    void profileOfThePatient();
    void nextPatientShowsOnlyHisTicks();
    void allergiesComeThroughTheSharedComponent();
    void groupLimit();
    void exitBeforeThePatientIsLoaded();

private:
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Session> m_session;
};

void TestChartNurseProfile::initTestCase()
{
    // Runs once, so every test reads the same seeded chart data; the session is built after
    // seeding.
    m_db = std::make_unique<TestDb>();
    fixture::seedChart(m_db->conn());
    m_session = std::make_unique<Session>(*m_db);
}

// Unloads the workstation after each test so ticks set for one test's patient cannot carry into
// the next.
void TestChartNurseProfile::cleanup() { ui::Forms::unload<frmFinal>(); }

void TestChartNurseProfile::allergyBox_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("box");
    // Codes are case-sensitive: "m1" and "" give -1, and the profile of 5001 shows that such a
    // code ticks nothing.
    QTest::newRow("F1") << "F1" << 0;
    QTest::newRow("M2") << "M2" << 8;
    QTest::newRow("O2") << "O2" << 11;
    QTest::newRow("lower case") << "m1" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestChartNurseProfile::allergyBox()
{
    QFETCH(QString, code);
    QFETCH(int, box);
    QCOMPARE(NurseProfile::AllergyBox(code), box);
}

void TestChartNurseProfile::historyBox_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("byValue");
    QTest::addColumn<int>("byText");
    // By value, "1" to count map to index value − 1 and anything outside 1..count gives -1; by
    // text, "03" finds nothing although its value 3 is in range, so the text form needs the exact
    // number.
    QTest::newRow("first") << "1" << 18 << 0 << 0;
    QTest::newRow("last past history") << "18" << 18 << 17 << 17;
    QTest::newRow("zero") << "0" << 18 << -1 << -1;
    QTest::newRow("beyond") << "19" << 18 << -1 << -1;
    QTest::newRow("leading zero") << "03" << 3 << 2 << -1;
    // An empty value gives -1 both ways.
    QTest::newRow("empty") << "" << 8 << -1 << -1;
}

void TestChartNurseProfile::historyBox()
{
    QFETCH(QString, value);
    QFETCH(int, count);
    QFETCH(int, byValue);
    QFETCH(int, byText);
    QCOMPARE(NurseProfile::HistoryBoxByValue(value, count), byValue);
    QCOMPARE(NurseProfile::HistoryBoxByText(value, count), byText);
}

void TestChartNurseProfile::profileOfThePatient()
{
    frmFinal* f = fixture::openWorkstation("5001", "H1", Kind::InPatient);
    // Switching to the profile tab is what loads the profile here.
    f->tabSSTab1->setTab(frmFinal::TabProfile);
    // F1 twice ticks one box; "m1" ticks none
    QCOMPARE(ticked(f->chkAllergy), QStringList({ "Fish (tuna)", "Aspirin", "House Dust" }));
    QCOMPARE(ticked(f->chkPH), QStringList({ "Tonsilitis", "Cyphilis" }));
    QCOMPARE(ticked(f->chkFH), QStringList({ "Tuberculosis", "Nervous" }));
    QCOMPARE(ticked(f->chkPSH), QStringList({ "Smoking", "Use/Abuse of Prohibited Drugs" }));
    QCOMPARE(f->txtBriefHistory->toPlainText(), QStringLiteral("Hypertensive for ten years."));
    QCOMPARE(f->txtSkin->toPlainText(), QStringLiteral("Pale"));
    // The thorax field of this admission is empty and must show nothing.
    QCOMPARE(f->txtThorax->toPlainText(), QString());
    QCOMPARE(f->txtNeurological->toPlainText(), QStringLiteral("Coherent"));
    // the admission texts of the header load
    QCOMPARE(f->txtADMDiagnosis->text(), QStringLiteral("End stage renal disease"));
    // read only: nothing on the tab takes input
    QVERIFY(!f->frame9->isEnabled() && !f->frame8->isEnabled() && !f->frame7->isEnabled());
    QVERIFY(!f->cmdUpdate->isEnabled() && !f->cmdSaveprofile->isEnabled());
}

void TestChartNurseProfile::nextPatientShowsOnlyHisTicks()
{
    // The first patient's profile is shown first, so the second form's ticks prove that nothing of
    // it carries over.
    fixture::openWorkstation("5001", "H1", Kind::InPatient)->tabSSTab1->setTab(frmFinal::TabProfile);
    frmFinal* f = fixture::openWorkstation("7001B", "H3", Kind::OutPatient);
    f->tabSSTab1->setTab(frmFinal::TabProfile);
    QCOMPARE(ticked(f->chkAllergy), QStringList({ "Penicillin" }));
    QCOMPARE(ticked(f->chkPH), QStringList({ "Measles" }));
    QVERIFY(ticked(f->chkFH).isEmpty());
    QCOMPARE(ticked(f->chkPSH), QStringList({ "Alcohol Intake" }));
    QCOMPARE(f->txtSkin->toPlainText(), QString());
    QCOMPARE(f->txtThorax->toPlainText(), QStringLiteral("Clear"));
    // a patient without a profile row nor a master: nothing ticked, nothing shown
    MessageScript msgs;
    // Answers the messages the header raises for a patient it cannot find.
    msgs.acceptAll();
    frmFinal* g = fixture::openWorkstation("5009", "H6", Kind::InPatient);
    // Loaded directly, without switching tabs; with no profile row and no master it must leave
    // everything clear.
    g->LoadNurseProfile();
    QVERIFY(ticked(g->chkAllergy).isEmpty() && ticked(g->chkPH).isEmpty());
    QVERIFY(g->txtBriefHistory->toPlainText().isEmpty());
}

// The allergies are read through the shared patient component: its patient
// master becomes the workstation's patient again, and the admission the header
// loaded stays the current one.
void TestChartNurseProfile::allergiesComeThroughTheSharedComponent()
{
    frmFinal* f = fixture::openWorkstation("5001", "H1", Kind::InPatient);
    components::PatientSearch& shared = *Global::PatientSearch;
    // Another patient's master becomes current in the shared component before the tab is opened.
    QVERIFY(shared.ValidatePatient("H3"));   // another patient's master read meanwhile
    f->tabSSTab1->setTab(frmFinal::TabProfile);
    QCOMPARE(ticked(f->chkAllergy), QStringList({ "Fish (tuna)", "Aspirin", "House Dust" }));
    // Loading the allergies made H1's master current again without changing the current admission.
    QCOMPARE(shared.PatientMaster.HospitalNumber, QStringLiteral("H1"));
    QCOMPARE(shared.Admission.IDNumber, QStringLiteral("5001"));
}

void TestChartNurseProfile::groupLimit()
{
    frmFinal* f = fixture::openWorkstation("5001", "H1", Kind::InPatient);
    // Called directly so the profile's two past-history ticks are set before the test ticks more.
    f->LoadNurseProfile();
    MessageScript msgs;
    // The group allows four: the profile already ticks two, so the test's third tick is the fifth
    // and must raise this message.
    msgs.expect(NurseProfile::ChooseFour);
    f->chkPH[0]->setChecked(true);   // two ticked by the profile: a third and a fourth are allowed
    f->chkPH[1]->setChecked(true);
    QVERIFY(msgs.seen().isEmpty());
    f->chkPH[2]->setChecked(true);   // a fifth is taken back
    QVERIFY(msgs.allConsumed());
    // The earlier ticks stay; only the box over the limit is cleared.
    QVERIFY(f->chkPH[1]->isChecked());
    QVERIFY(!f->chkPH[2]->isChecked());
}

void TestChartNurseProfile::exitBeforeThePatientIsLoaded()
{
    // Set before the form is created, so the new form opens for this admission.
    CurrentPatient::SelectedAdmissionNumber = "5001";
    CurrentPatient::SelectedHospitalNumber = "H1";
    CurrentPatient::SelectedKind = Kind::InPatient;
    // Unloaded first so that get creates a new form that takes up the selection above.
    ui::Forms::unload<frmFinal>();
    frmFinal* f = ui::Forms::get<frmFinal>();
    f->Timer1->stop();   // the header has not loaded: the name box holds one blank
    MessageScript msgs;
    f->cmdEXitProfile->click();
    // Before the header loads, Exit asks nothing.
    QVERIFY(msgs.seen().isEmpty());
    // Runs the timer's handler by hand, which loads the header; from then on Exit asks.
    f->Timer1_Timer();
    msgs.expect("Do you want to Exit?", ui::vbNo);
    f->cmdEXitProfile->click();
    QVERIFY(msgs.allConsumed());
}

QTEST_MAIN(TestChartNurseProfile)
#include "tst_chartNurseProfile.moc"
