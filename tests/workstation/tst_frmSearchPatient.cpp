// The patient list: searching, choosing and opening a patient.
#include "Session.h"
#include "TestSupport.h"
#include "WorkstationFixture.h"
#include "common/CurrentPatient.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "shell/Global.h"
#include "shell/frmMain.h"
#include "shell/frmReport.h"
#include "common/OrderLine.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/FlexGrid.h"
#include "workstation/frmFinal.h"
#include "workstation/frmSearchPatient.h"
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>
#include "common/Formats.h"
#include "platform/db/Connection.h"
#include <algorithm>

using namespace testsupport;

namespace {

// Walks rows 1..ListItemCount, the 1-based indexes ListItem takes, so the result follows the
// list's current display order; `col` is the 0-based column of QTreeWidgetItem::text. An empty
// list gives an empty QStringList.
QStringList column(const ui::ListView* v, int col)
{
    QStringList out;
    for (int i = 1; i <= v->ListItemCount(); ++i)
        out << v->ListItem(i)->text(col);
    return out;
}

// Matches the admission number in column 1 exactly and returns the first such row. It returns
// nullptr when none matches, so callers must check the result, as selectRow does.
QTreeWidgetItem* rowOf(const ui::ListView* v, const QString& admission)
{
    for (int i = 1; i <= v->ListItemCount(); ++i)
        if (v->ListItem(i)->text(1) == admission)
            return v->ListItem(i);
    return nullptr;
}

} // namespace

// Qt Test calls initTestCase once, then init and cleanup around every test slot. Each *_data slot
// feeds rows to the slot of the same name without the suffix. The database and session live for
// the whole run, while the forms are loaded afresh for each slot.
class TestFrmSearchPatient : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void loadingListsCurrentInPatients();
    void search_data();
    void search();
    void previousSearchNeedsAText();
    void enterSearch_data();
    void enterSearch();
    void focusEmptiesOtherBoxes_data();
    void focusEmptiesOtherBoxes();
    void typeOptionListsAtOnce();
    void sortingReversesTheDirection();
    void openByEachRoad_data();
    void openByEachRoad();
    void anotherPatientWhileTheWorkstationIsOpen_data();
    void anotherPatientWhileTheWorkstationIsOpen();
    void refusedOpenings_data();
    void refusedOpenings();
    void selectionByKeyboardChoosesThePatient();
    void linksNeedASelectedRow();
    void ledgerEntriesFollowTheSelection();
    void rowKindIsKeptOverTheOption();
    void showingTheOpenListBringsItToTheFront();
    void noSharedMnemonics();
    void leftPanelFollowsTheHeight_data();
    void leftPanelFollowsTheHeight();
    void longListShowsEveryRowAsTheNurseScrolls();
    void longListSortedByAHeaderKeepsEveryRow_data();
    void longListSortedByAHeaderKeepsEveryRow();

private:
    // The form's click handler is called by hand because setCurrentItem alone does not run it, and
    // that handler is what updates the CurrentPatient globals.
    void selectRow(const QString& admission);
    // 3,000 previous registrations of patients named "Zamora ..." (more pages
    // than a list holds in memory), removed again at the end of the test.
    QStringList addPreviousRegistrations();
    void removePreviousRegistrations();
    // Opens the selected row by a road: "dblclick", "key" or "link0".."link2".
    void openBy(const QString& road);
    // Declared before m_session, so it is destroyed after it, because members are destroyed in
    // reverse order. This matters because the session is built on *m_db.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Session> m_session;
    // Not owned. The Forms registry holds the form; cleanup unloads it and resets this pointer.
    frmSearchPatient* w = nullptr;
};

// Seeding happens once for all slots. Slots that add rows of their own remove them again before
// they end.
void TestFrmSearchPatient::initTestCase()
{
    m_db = std::make_unique<TestDb>();
    fixture::seedWorkstation(m_db->conn());
    m_session = std::make_unique<Session>(*m_db);
    frmMain::links().ledger = [] {};   // a ledger window to enable entries for
}

void TestFrmSearchPatient::init()
{
    // The CurrentPatient values are static, so they would otherwise carry one slot's selection
    // into the next. linksNeedASelectedRow, for example, needs an empty selection at the start.
    CurrentPatient::SelectedHospitalNumber.clear();
    CurrentPatient::SelectedAdmissionNumber.clear();
    CurrentPatient::PatientTypeCode.clear();
    ui::Forms::get<frmMain>()->show();   // the main window is there before the list, as at start-up
    // Forms::get loads the list here, after the main window, so every slot starts from the list's
    // load-time state.
    w = ui::Forms::get<frmSearchPatient>();
}

void TestFrmSearchPatient::cleanup()
{
    // Unloading all three forms makes the next init's Forms::get build new ones.
    // showingTheOpenListBringsItToTheFront depends on get returning the same instance only while a
    // form stays loaded.
    ui::Forms::unload<frmFinal>();
    ui::Forms::unload<frmSearchPatient>();
    ui::Forms::unload<frmMain>();
    w = nullptr;
}

void TestFrmSearchPatient::selectRow(const QString& admission)
{
    QTreeWidgetItem* row = rowOf(w->ListView1, admission);
    // A missing row fails the test, with the admission number as the message.
    QVERIFY2(row, qPrintable(admission));
    w->ListView1->setCurrentItem(row);
    w->ListView1_Click();
}

void TestFrmSearchPatient::openBy(const QString& road)
{
    if (road == "dblclick") {
        w->ListView1_DblClick();
    } else if (road == "key") {
        int k = ui::vbKeyReturn;
        w->ListView1_KeyPress(k);
    } else {
        // For example "link2".right(1) is "2", which becomes Label7_Click(2).
        w->Label7_Click(road.right(1).toInt());
    }
}

// Checks the state right after loading, with no search run: the in-patient option is chosen and
// current in-patients are listed.
void TestFrmSearchPatient::loadingListsCurrentInPatients()
{
    QCOMPARE(w->ListView1->ColumnHeaderCount(), 5);
    const QStringList headers = { "HOSPITAL #", "ADMISSION #", "PATIENT NAME", "ADMISSION DATE", "BILLING DATE" };
    const int widths[] = { 1300, 1300, 2200, 1800, 1800 };
    for (int i = 1; i <= 5; ++i) {
        QCOMPARE(w->ListView1->ColumnHeaderText(i), headers[i - 1]);
        // never narrower than given; wider where the texts need it
        QVERIFY(w->ListView1->ColumnHeaderWidth(i) >= widths[i - 1] - 15);
    }
    const QFontMetrics fm = w->ListView1->fontMetrics();
    for (int c = 0; c < 5; ++c) {
        // Column 0 gets 16 pixels less room than the others when the check asks that every cell
        // text fits its column.
        const int available = w->ListView1->columnWidth(c) - (c == 0 ? 16 : 0);
        for (int r = 1; r <= w->ListView1->ListItemCount(); ++r)
            QVERIFY2(fm.horizontalAdvance(w->ListView1->ListItem(r)->text(c)) < available,
                     qPrintable(w->ListView1->ListItem(r)->text(c)));
    }
    // The previous registration 5002, which the "previous in-patient registrations" search row
    // finds, is absent here. Load lists only current in-patients.
    QCOMPARE(column(w->ListView1, 1), (QStringList{ "5001", "5003" }));
    QTreeWidgetItem* r = rowOf(w->ListView1, "5001");
    QCOMPARE(r->text(0), QStringLiteral("H1"));
    QCOMPARE(r->text(2), QStringLiteral("Dela Cruz, Juan   Santos"));
    // Dates show as month/day/year with a 12-hour clock and AM/PM.
    QCOMPARE(r->text(3), QStringLiteral("01/10/2026 8:30:00 AM"));
    // A missing billing date shows as an empty cell, not as a placeholder text.
    QCOMPARE(r->text(4), QString());
    QCOMPARE(rowOf(w->ListView1, "5003")->text(4), QStringLiteral("01/13/2026 9:00:00 AM"));
    for (int i = 1; i <= w->ListView1->ListItemCount(); ++i)
        QCOMPARE(ui::ListView::SmallIconKey(w->ListView1->ListItem(i)), QStringLiteral("Patient"));
    QVERIFY(w->optPatientType[0]->isChecked());
    QVERIFY(w->Frame3->isEnabled());
    QCOMPARE(CurrentPatient::PatientTypeCode, QStringLiteral("I"));
    // Animation2 stays hidden for in-patients; typeOptionListsAtOnce shows it appearing for
    // out-patients.
    QVERIFY(!w->Animation2->isVisibleTo(w));
}

// Each row gives the option index, the "previous" check, the text box typed into, the text, the
// one statement expected, the admissions listed and the resulting PatientTypeCode. The procedure's
// first argument comes from option plus check: I, O, T (previous in-patient) and D (previous
// out-patient). The text lands in argument 2, 3 or 4 according to box 0, 1 or 2.
void TestFrmSearchPatient::search_data()
{
    QTest::addColumn<int>("type");          // option index
    QTest::addColumn<bool>("previous");
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QStringList>("admissions");
    QTest::addColumn<QString>("typeCode");

    QTest::newRow("last name prefix, any case")
        << 0 << false << 0 << "dela" << "Velmora..spKidney_GetPatient 'I','dela','',''" << QStringList{ "5001", "5003" }
        << "I";
    QTest::newRow("hospital number") << 0 << false << 1 << "H2" << "Velmora..spKidney_GetPatient 'I','','H2',''"
                                     << QStringList{ "5003" } << "I";
    QTest::newRow("admission number, out-patients")
        << 1 << false << 2 << "7001B" << "Velmora..spKidney_GetPatient 'O','','','7001B'" << QStringList{ "7001B" }
        << "O";
    QTest::newRow("previous in-patient registrations")
        << 0 << true << 0 << "DELA CRUZ" << "Velmora..spKidney_GetPatient 'T','DELA CRUZ','',''"
        << QStringList{ "5002" } << "I";
    QTest::newRow("previous out-patient registrations")
        << 1 << true << 1 << "H3" << "Velmora..spKidney_GetPatient 'D','','H3',''" << QStringList{ "7004B" } << "O";
    // Without the "previous" check, whitespace is neither trimmed nor refused. Here "  " is passed
    // as typed and both current in-patients come back.
    QTest::newRow("blanks pass as typed") << 0 << false << 0 << "  " << "Velmora..spKidney_GetPatient 'I','  ','',''"
                                          << QStringList{ "5001", "5003" } << "I";
    QTest::newRow("an apostrophe is only a value")
        << 0 << false << 0 << "O'Brien" << "Velmora..spKidney_GetPatient 'I','O''Brien','',''" << QStringList{} << "I";
}

void TestFrmSearchPatient::search()
{
    QFETCH(int, type);
    QFETCH(bool, previous);
    QFETCH(int, box);
    QFETCH(QString, text);
    QFETCH(QString, call);
    QFETCH(QStringList, admissions);
    QFETCH(QString, typeCode);

    if (type == 1)
        w->optPatientType[1]->click();
    w->chkPrevious->setChecked(previous);
    w->txtSearch[box]->setText(text);
    // Recording covers only the click, so the log holds just the statements of this search.
    // Comparing it with a one-element list proves exactly one statement ran.
    m_db->conn().setRecording(true);
    w->Command1_Click();
    m_db->conn().setRecording(false);
    QCOMPARE(m_db->conn().statementLog(), QStringList{ call });
    QCOMPARE(column(w->ListView1, 1), admissions);
    QCOMPARE(CurrentPatient::PatientTypeCode, typeCode);
}

// With the "previous" check set, whitespace-only text is refused before any statement runs. This
// contrasts with the "blanks pass as typed" row, where the check is off.
void TestFrmSearchPatient::previousSearchNeedsAText()
{
    MessageScript msgs;
    msgs.expect("Please enter a search text.");
    w->chkPrevious->setChecked(true);
    w->txtSearch[1]->setText("   ");
    m_db->conn().setRecording(true);
    w->Command1_Click();
    m_db->conn().setRecording(false);
    QVERIFY(msgs.allConsumed());
    QCOMPARE(msgs.seen().first().title, ui::applicationTitle());
    QCOMPARE(msgs.seen().first().icon(), int(ui::vbInformation));
    QVERIFY(m_db->conn().statementLog().isEmpty());
    // The two rows come from the load in init; a refused search leaves them in place.
    QCOMPARE(w->ListView1->ListItemCount(), 2);   // the list as it was
}

void TestFrmSearchPatient::enterSearch_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("icons");
    QTest::newRow("last name box: icons") << 0 << "Dela" << true;
    QTest::newRow("hospital number box: no icons") << 1 << "H1" << false;
}

// Pressing Return in a box runs the search without Command1_Click. PatientTypeCode is preset to
// "x" and checked afterwards, which shows this road leaves the type code alone.
void TestFrmSearchPatient::enterSearch()
{
    QFETCH(int, box);
    QFETCH(QString, text);
    QFETCH(bool, icons);
    CurrentPatient::PatientTypeCode = QStringLiteral("x");
    w->txtSearch[box]->setText(text);
    int key = ui::vbKeyReturn;
    w->txtSearch_KeyPress(box, key);
    QVERIFY(w->ListView1->ListItemCount() > 0);
    // The previous registration 5002 never appears, so this road lists current patients only.
    QCOMPARE(column(w->ListView1, 1).contains("5002"), false);
    for (int i = 1; i <= w->ListView1->ListItemCount(); ++i)
        QCOMPARE(!ui::ListView::SmallIconKey(w->ListView1->ListItem(i)).isEmpty(), icons);
    QCOMPARE(CurrentPatient::PatientTypeCode, QStringLiteral("x"));
}

void TestFrmSearchPatient::focusEmptiesOtherBoxes_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("last name empties all") << 0 << QStringList{ "", "", "" };
    QTest::newRow("hospital number keeps itself") << 1 << QStringList{ "", "b", "" };
    QTest::newRow("admission number keeps itself") << 2 << QStringList{ "", "", "c" };
}

// All three boxes are filled first so the check can see which ones GotFocus empties. Box 0 empties
// itself too; boxes 1 and 2 keep their own text.
void TestFrmSearchPatient::focusEmptiesOtherBoxes()
{
    QFETCH(int, box);
    QFETCH(QStringList, after);
    w->txtSearch[0]->setText("a");
    w->txtSearch[1]->setText("b");
    w->txtSearch[2]->setText("c");
    w->txtSearch_GotFocus(box);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(w->txtSearch[i]->text(), after[i]);
}

// Clicking the option lists at once, with no search button. The text already in box 0 applies:
// "Reyes" among out-patients gives only 7001B.
void TestFrmSearchPatient::typeOptionListsAtOnce()
{
    w->txtSearch[0]->setText("Reyes");
    w->optPatientType[1]->click();
    QCOMPARE(column(w->ListView1, 1), QStringList{ "7001B" });
    QCOMPARE(CurrentPatient::PatientTypeCode, QStringLiteral("O"));
    QVERIFY(!w->Animation1->isVisibleTo(w));
    QVERIFY(w->Animation2->isVisibleTo(w));
    // Animation2 is shown for out-patients but does not play.
    QVERIFY(!w->Animation2->IsPlaying());
}

// ListView1_ColumnClick takes a 1-based column, so 1 sorts by hospital number, column 0 of the
// items. The first click sorts descending and the second ascending. The direction is one value for
// all columns, so a click on the name column after those two sorts descending again.
void TestFrmSearchPatient::sortingReversesTheDirection()
{
    w->optPatientType[1]->click();   // out-patients: 7001B H3, 7002B H4, 7003B H5
    w->ListView1_ColumnClick(1);
    const QStringList first = column(w->ListView1, 0);
    w->ListView1_ColumnClick(1);
    const QStringList second = column(w->ListView1, 0);
    QCOMPARE(second, (QStringList{ "H3", "H4", "H5" }));
    QCOMPARE(first, (QStringList{ "H5", "H4", "H3" }));
    w->ListView1_ColumnClick(3);     // by name, and the direction turns again
    QCOMPARE(column(w->ListView1, 2), (QStringList{ "Walker, Tom ", "Reyes, Ana Lim", "Omar, Ben " }));
}

void TestFrmSearchPatient::openByEachRoad_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<int>("tab");
    QTest::newRow("double click") << "dblclick" << int(frmFinal::TabRequests);
    QTest::newRow("Return on the list") << "key" << int(frmFinal::TabRequests);
    QTest::newRow("link: send requests") << "link0" << int(frmFinal::TabRequests);
    QTest::newRow("link: results") << "link1" << int(frmFinal::TabResults);
    QTest::newRow("link: clinical summary") << "link2" << int(frmFinal::TabClinicalSummary);
}

// ReloadLabResults and RadiologySection are reset first so the checks show that opening sets them.
// RadiologySection becomes "XR" only through the results link.
void TestFrmSearchPatient::openByEachRoad()
{
    QFETCH(QString, road);
    QFETCH(int, tab);
    selectRow("5001");
    CurrentPatient::ReloadLabResults = false;
    CurrentPatient::RadiologySection.clear();
    openBy(road);
    QVERIFY(ui::Forms::isLoaded<frmFinal>());
    frmFinal* f = ui::Forms::get<frmFinal>();
    // Timer1 is stopped so its deferred step cannot run during later checks.
    // anotherPatientWhileTheWorkstationIsOpen calls Timer1_Timer by hand when it needs that step.
    f->Timer1->stop();
    QCOMPARE(f->txtId->text(), QStringLiteral("5001"));
    QCOMPARE(f->txtPno->text(), QStringLiteral("H1"));
    QCOMPARE(f->tabSSTab1->Tab(), tab);
    QVERIFY(f->isVisible());
    QVERIFY(CurrentPatient::ReloadLabResults);
    QCOMPARE(CurrentPatient::RadiologySection, road == "link1" ? QStringLiteral("XR") : QString());
}

void TestFrmSearchPatient::anotherPatientWhileTheWorkstationIsOpen_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("unsaved");   // what the first patient has not saved yet
    QTest::addColumn<int>("answer");        // to "Discard the unsaved entries ...?"
    QTest::addColumn<bool>("switched");
    QTest::newRow("double-click, nothing unsaved") << "dblclick" << "" << 0 << true;
    QTest::newRow("Enter, unsaved orders discarded") << "key" << "order" << int(ui::vbYes) << true;
    QTest::newRow("link, unsaved orders kept") << "link0" << "order" << int(ui::vbNo) << false;
    QTest::newRow("link, a typed reading kept") << "link0" << "reading" << int(ui::vbNo) << false;
    QTest::newRow("results link, nothing unsaved") << "link1" << "" << 0 << true;
}

// Opens one patient, optionally leaves something unsaved, then opens a second patient from the
// list while the same workstation stays loaded. The unsaved case asks before discarding; a "No"
// keeps the first patient everywhere.
void TestFrmSearchPatient::anotherPatientWhileTheWorkstationIsOpen()
{
    QFETCH(QString, road);
    QFETCH(QString, unsaved);
    QFETCH(int, answer);
    QFETCH(bool, switched);
    selectRow("5001");
    w->ListView1_DblClick();
    frmFinal* f = ui::Forms::get<frmFinal>();
    f->Timer1->stop();
    // Calling the timer step directly fills the patient name, which the opening alone leaves for
    // the timer.
    f->Timer1_Timer();
    QCOMPARE(f->txtPatient->text(), QStringLiteral("Dela Cruz ,Juan Santos"));
    if (unsaved == QLatin1String("order")) {
        f->lstListLaboratory->item(0)->setCheckState(Qt::Checked);
        // Both steps make an unsaved order: the ticked catalogue item and the order line added
        // from it. The else branch checks both are kept.
        f->AddOrderLine(OrderLine::fromCatalogue(f->lstListLaboratory->List(0), "lstListLaboratory", 0, " 250", "N", ""));
    } else if (unsaved == QLatin1String("reading")) {
        f->txtPulserate->setText(QStringLiteral("82"));
    }

    // back in the list (the workstation stays open), the nurse opens another patient
    frmSearchPatient::ShowList();
    selectRow("5003");
    // The selection changes the globals before any confirmation; the refused branch below expects
    // them put back to 5001.
    QCOMPARE(CurrentPatient::SelectedAdmissionNumber, QStringLiteral("5003"));
    MessageScript msgs;
    if (!unsaved.isEmpty())
        msgs.expect("Discard the unsaved entries of Dela Cruz ,Juan Santos?", answer);
    openBy(road);
    QVERIFY(msgs.allConsumed());
    // a hurried Return keeps what was typed
    if (!unsaved.isEmpty())
        QCOMPARE(msgs.seen().first().style, int(ui::vbQuestion + ui::vbYesNo + ui::vbDefaultButton2));
    QCOMPARE(ui::Forms::get<frmFinal>(), f);
    if (switched) {
        QCOMPARE(f->txtId->text(), QStringLiteral("5003"));
        QCOMPARE(f->txtPno->text(), QStringLiteral("H2"));
        QVERIFY(f->mshflexOrders->IsEmpty());
        QCOMPARE(f->lstListLaboratory->SelCount(), 0);
        // The second patient's name is not filled until the timer step runs, and the first
        // patient's name is not left in the box meanwhile.
        QCOMPARE(f->txtPatient->text().trimmed(), QString());   // nothing of the first patient meanwhile
        f->Timer1->stop();
        f->Timer1_Timer();
        QCOMPARE(f->txtPatient->text(), QStringLiteral("Dela Paz ,Maria "));
        QCOMPARE(CurrentPatient::SelectedAdmissionNumber, QStringLiteral("5003"));
    } else {
        QCOMPARE(f->txtId->text(), QStringLiteral("5001"));
        QCOMPARE(f->txtPatient->text(), QStringLiteral("Dela Cruz ,Juan Santos"));
        QCOMPARE(f->OrderLineCount(), unsaved == QLatin1String("order") ? 1 : 0);
        QCOMPARE(f->lstListLaboratory->SelCount(), unsaved == QLatin1String("order") ? 1 : 0);
        QCOMPARE(f->txtPulserate->text(), unsaved == QLatin1String("reading") ? QStringLiteral("82") : QString());
        // the list and the ledger name him again
        QVERIFY(w->ListView1->SelectedItem());
        QCOMPARE(w->ListView1->SelectedItem()->text(1), QStringLiteral("5001"));
        QCOMPARE(CurrentPatient::SelectedAdmissionNumber, QStringLiteral("5001"));
        QCOMPARE(CurrentPatient::SelectedHospitalNumber, QStringLiteral("H1"));
    }
}

void TestFrmSearchPatient::refusedOpenings_data()
{
    QTest::addColumn<QString>("admission");
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("icon");
    const QString cash = "Patient`s with Personal Account is Not Allowed.\nPlease Use Cash Assessment Entry Option for this Patient.";
    const QString closed = "Patient's Account has already been closed, If you have charges to adjust, pls. notify the "
                           "billing for further instructions.";
    QTest::newRow("walk-in, double click") << "7002B" << "dblclick" << cash << int(ui::vbInformation);
    QTest::newRow("walk-in, link") << "7002B" << "link0" << cash << int(ui::vbInformation);
    QTest::newRow("closed out-patient, key") << "7003B" << "key" << closed << int(ui::vbExclamation);
    QTest::newRow("closed out-patient, results link") << "7003B" << "link1" << closed << int(ui::vbExclamation);
}

// Both refused admissions are out-patients, so the out-patient option is chosen first. The
// refusals use the title "Message", unlike the search refusal, which uses the application title.
void TestFrmSearchPatient::refusedOpenings()
{
    QFETCH(QString, admission);
    QFETCH(QString, road);
    QFETCH(QString, message);
    QFETCH(int, icon);
    w->optPatientType[1]->click();
    selectRow(admission);
    MessageScript msgs;
    msgs.expect(message);
    openBy(road);
    QVERIFY(msgs.allConsumed());
    QCOMPARE(msgs.seen().first().text, message);
    QCOMPARE(msgs.seen().first().title, QStringLiteral("Message"));
    QCOMPARE(msgs.seen().first().icon(), icon);
    QVERIFY(!ui::Forms::isLoaded<frmFinal>());
    // A refused opening leaves the selection on the refused row: SelectedAdmissionNumber is not
    // reset.
    QCOMPARE(CurrentPatient::SelectedAdmissionNumber, admission);
}

// Moving the selection with the keyboard chooses that row: a link then opens the
// highlighted patient, not the one clicked before.
void TestFrmSearchPatient::selectionByKeyboardChoosesThePatient()
{
    selectRow("5001");
    w->ListView1->setFocus();
    w->ListView1->setCurrentItem(rowOf(w->ListView1, "5001"));
    // The Down key goes through Qt's own keyboard handling, with no click handler called by the
    // test. The globals still follow the new row, so a link opens 5003.
    QTest::keyClick(w->ListView1, Qt::Key_Down);
    QCOMPARE(w->ListView1->SelectedItem()->text(1), QStringLiteral("5003"));
    QCOMPARE(CurrentPatient::SelectedAdmissionNumber, QStringLiteral("5003"));
    QCOMPARE(CurrentPatient::SelectedHospitalNumber, QStringLiteral("H2"));
    w->Label7_Click(0);
    frmFinal* f = ui::Forms::get<frmFinal>();
    f->Timer1->stop();
    QCOMPARE(f->txtId->text(), QStringLiteral("5003"));
}

void TestFrmSearchPatient::linksNeedASelectedRow()
{
    // right after loading nothing is selected: the links are off
    for (QLabel* l : w->Label7)
        QVERIFY(!l->isEnabled());
    // Setting the global by hand does not enable opening: with no selected row, Label7_Click loads
    // no workstation.
    CurrentPatient::SelectedAdmissionNumber = QStringLiteral("5001");
    w->Label7_Click(0);
    QVERIFY(!ui::Forms::isLoaded<frmFinal>());
    selectRow("5001");
    for (QLabel* l : w->Label7)
        QVERIFY(l->isEnabled());
    // a new search empties the list and takes the links away again
    w->txtSearch[0]->setText("Nobody");
    w->Command1_Click();
    QCOMPARE(w->ListView1->ListItemCount(), 0);
    for (QLabel* l : w->Label7)
        QVERIFY(!l->isEnabled());
    // An empty search takes away the links but does not clear the CurrentPatient values.
    QCOMPARE(CurrentPatient::SelectedAdmissionNumber, QStringLiteral("5001"));   // the values stay
}

void TestFrmSearchPatient::ledgerEntriesFollowTheSelection()
{
    frmMain* m = ui::Forms::get<frmMain>();
    // Before any selection the ledger entries are synced to "off".
    frmSearchPatient::SyncLedgerEntries();
    QVERIFY(!m->mnuMLedger->isEnabled());
    selectRow("5003");
    QVERIFY(m->mnuMLedger->isEnabled());
    QVERIFY(m->ToolbarButton(3)->isEnabled());
    // closing a report window gives them back the list's state
    auto closeReportWindow = [m] {
        auto* r = new frmReport();
        ui::showChild(r);
        r->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // Turning the entries off by hand and then closing a report shows that the close restores the
    // list's state, which is "on" while a row is selected.
    m->setLedgerEnabled(false);
    closeReportWindow();
    QVERIFY(m->mnuMLedger->isEnabled());
    w->txtSearch[0]->setText("Nobody");
    w->Command1_Click();
    QVERIFY(!m->mnuMLedger->isEnabled());
    // The reverse case: entries forced on are turned off again by the close, because the empty
    // search left nothing selected.
    m->setLedgerEnabled(true);
    closeReportWindow();
    QVERIFY(!m->mnuMLedger->isEnabled());
    // closing the list turns them off and gives back the transaction button
    w->txtSearch[0]->clear();
    w->Command1_Click();
    selectRow("5001");
    QVERIFY(m->mnuMLedger->isEnabled());
    // While the list is open with a selection, toolbar button 2 is off and button 3 is on.
    QVERIFY(!m->ToolbarButton(2)->isEnabled());
    w->close();
    QVERIFY(!m->mnuMLedger->isEnabled());
    QVERIFY(!frmSearchPatient::PatientSelected());
}

// The list's option only chooses what to list: the opened patient keeps the kind
// of the row he was chosen from.
void TestFrmSearchPatient::rowKindIsKeptOverTheOption()
{
    // SelectedKind comes from the row chosen, here an in-patient row.
    selectRow("5001");
    QCOMPARE(CurrentPatient::SelectedKind, PatientTypes::Kind::InPatient);
    w->optPatientType[1]->click();     // lists out-patients, nothing selected
    w->ListView1->setCurrentItem(nullptr);
    CurrentPatient::SelectedAdmissionNumber = QStringLiteral("5001");
    CurrentPatient::SelectedHospitalNumber = QStringLiteral("H1");
    // Forms::get loads the workstation straight from the globals set just before, with no list
    // opening involved.
    frmFinal* f = ui::Forms::get<frmFinal>();
    f->Timer1->stop();
    QVERIFY(CurrentPatient::IsInPatient());
    QVERIFY(f->cmdSaveVitalSign->isEnabled());
    selectRow("7001B");
    QCOMPARE(CurrentPatient::SelectedKind, PatientTypes::Kind::OutPatient);
    // After the out-patient row is selected, SelectedKind is OutPatient, yet IsInPatient still
    // reports true while the workstation is open.
    QVERIFY(CurrentPatient::IsInPatient());   // the open workstation keeps its patient
}

void TestFrmSearchPatient::showingTheOpenListBringsItToTheFront()
{
    w->txtSearch[0]->setText("Dela");
    // ShowList on a loaded list keeps the same instance. The typed text survives, which proves the
    // form did not load again.
    frmSearchPatient::ShowList();
    QCOMPARE(ui::Forms::get<frmSearchPatient>(), w);
    QCOMPARE(w->txtSearch[0]->text(), QStringLiteral("Dela"));   // not loaded again
}

void TestFrmSearchPatient::noSharedMnemonics()
{
    // The form is detached from its parent so it shows as its own window whose exposure can be
    // awaited. sharedMnemonics then reports any accelerator letter used twice.
    w->setParent(nullptr);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QStringList shared = sharedMnemonics(w);
    QVERIFY2(shared.isEmpty(), qPrintable(shared.join("; ")));
}

void TestFrmSearchPatient::leftPanelFollowsTheHeight_data()
{
    QTest::addColumn<int>("height");
    QTest::newRow("taller than designed") << 900;
    // 6990 twips is converted to pixels, so this row is the designed height in the screen's units.
    QTest::newRow("as designed") << ui::twipsToPx(6990);
}

void TestFrmSearchPatient::leftPanelFollowsTheHeight()
{
    QFETCH(int, height);
    w->setParent(nullptr);
    w->resize(1000, height);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // the white panel ends where the window does, as the list does
    QCOMPARE(w->Picture1->mapTo(w, QPoint(0, w->Picture1->height())).y(), w->height());
    QCOMPARE(w->ListView1->height(), w->height());
}

// The rows of a search straight from the procedure, as the list shows them:
// hospital and admission numbers, name, admission and billing dates.
QStringList TestFrmSearchPatient::addPreviousRegistrations()
{
    db::Connection& conn = m_db->conn();
    // One transaction covers all 6000 inserts.
    conn.BeginTrans();
    for (int i = 0; i < 3000; ++i) {
        // Hospital numbers run from Z0000 to Z2999, zero-padded to four digits, and double as
        // account numbers.
        const QString hosp = QStringLiteral("Z%1").arg(i, 4, 10, QLatin1Char('0'));
        // names that repeat and differ in case only: one name to a sort
        const QString last = i % 4 == 0 ? QStringLiteral("Zamora") : i % 4 == 1 ? QStringLiteral("ZAMORA")
                                                                              : QStringLiteral("Zamora-%1").arg(i % 50);
        exec(conn, "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, AccountNum) "
                   "VALUES (?, ?, ?, '', ?)",
             { hosp, last, QStringLiteral("Ana %1").arg(i % 7), hosp });
        // Admission numbers run from Z90000 upward. Admission dates start at 2020-01-01 08:00 and
        // step one hour per row; for example i=25 gives 2020-01-02 09:00. The billing date is null
        // when i%5 is 0, so every fifth row has none.
        exec(conn, "INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, DcrDate, BillingDate, AccountNum) "
                   "VALUES (?, ?, ?, ?, ?, ?)",
             { QStringLiteral("Z%1").arg(90000 + i), hosp,
               QDateTime(QDate(2020, 1, 1), QTime(8, 0)).addSecs(i * 3600).toString("yyyy-MM-dd HH:mm:ss"),
               QStringLiteral("2024-01-01 10:00:00"), i % 5 ? QVariant(QStringLiteral("2024-01-01 09:00:00")) : QVariant(),
               hosp });
    }
    conn.CommitTrans();
    // The search calls the procedure directly with 'T' (previous in-patient registrations) and a
    // lower-case "z". Its rows, in the procedure's order, are the expected display.
    db::Recordset rs = exec(conn, db::SpCall(QStringLiteral("Velmora..spKidney_GetPatient"), { "T", "z", "", "" }));
    QStringList rows;
    for (; !rs.EOF_(); rs.MoveNext())
        rows << QStringList{ rs.Text("hospital #"), rs.Text("Admission #"), rs.Text("Patient Name"),
                             Formats::GeneralDate(rs.Value("admission date")), Formats::GeneralDate(rs.Value("Billing Date")) }
                    .join(QLatin1Char('|'));
    return rows;
}

void TestFrmSearchPatient::removePreviousRegistrations()
{
    // Every row whose hospital number starts with Z is deleted, tbPatient before tbMaster. This
    // covers all rows addPreviousRegistrations inserts.
    exec(m_db->conn(), "DELETE FROM PATIENT_DATA..tbPatient WHERE HospNum LIKE 'Z%'");
    exec(m_db->conn(), "DELETE FROM PATIENT_DATA..tbMaster WHERE HospNum LIKE 'Z%'");
}

namespace {

// The texts of the list's line at `row` (0-based), as the view draws them.
QString shownLine(const ui::ListView* v, int row)
{
    // Reads through model indexes, not ListItem, so each row is checked as the view receives it by
    // its 0-based model row.
    QStringList texts;
    for (int c = 0; c < 5; ++c)
        texts << v->model()->index(row, c).data().toString();
    return texts.join(QLatin1Char('|'));
}

} // namespace

// Previous registrations by one letter run to a hundred thousand rows: the
// first screen comes at once; Page Down moves through every row in the
// procedure's order, each whole, and the list ends at its last row.
void TestFrmSearchPatient::longListShowsEveryRowAsTheNurseScrolls()
{
    const QStringList expected = addPreviousRegistrations();
    QCOMPARE(expected.size(), 3000);
    w->resize(1000, 600);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->chkPrevious->setChecked(true);
    w->txtSearch[0]->setText("z");
    w->Command1_Click();
    ui::ListView* list = w->ListView1;
    // Right after the search, the list has not read all lines and holds fewer rows than the
    // procedure returns. Rows come in as the nurse scrolls.
    QVERIFY(!list->AllLinesRead());
    QVERIFY(list->model()->rowCount() < expected.size());
    list->setFocus();
    list->setCurrentItem(list->ListItem(1));
    int row = 0;
    // The 1000-press bound ends the loop even if the list stops short of the last row; the check
    // after the loop then fails.
    for (int presses = 0; row < expected.size() - 1 && presses < 1000; ++presses) {
        QTest::keyClick(list, Qt::Key_PageDown);
        const int now = list->currentIndex().row();
        // Each Page Down must move forward. Every row it passes over is compared, so a skipped or
        // changed row between pages is caught.
        QVERIFY2(now > row, qPrintable(QStringLiteral("Page Down stayed at %1").arg(row)));
        for (int r = row; r <= now; ++r)
            QCOMPARE(shownLine(list, r), expected[r]);
        QCOMPARE(list->SelectedItem()->text(1), expected[now].section(QLatin1Char('|'), 1, 1));
        row = now;
    }
    QCOMPARE(row, expected.size() - 1);
    // At the end all 3000 rows are in the model, none doubled or lost.
    QCOMPARE(list->model()->rowCount(), expected.size());
    // and back up from the last: every row read back where it was
    for (int r = expected.size() - 1; r >= 0; --r)
        QCOMPARE(shownLine(list, r), expected[r]);
    // A row from a 'T' search, the previous in-patient registrations, counts as an in-patient row.
    QCOMPARE(frmSearchPatient::RowKind(list->SelectedItem()), PatientTypes::Kind::InPatient);
    removePreviousRegistrations();
}

// A click on a header sorts the whole list by that column, the direction
// reversed at each click; names equal but for their case keep the procedure's
// order among them. No row is lost or doubled.
void TestFrmSearchPatient::longListSortedByAHeaderKeepsEveryRow_data()
{
    // Clicks are the 1-based columns of ListView1_ColumnClick, while column is the 0-based index
    // into the '|'-joined row used for the expected order. Because one direction is shared, a
    // click on the admission number after one click on the name sorts ascending.
    QTest::addColumn<QList<int>>("clicks"); // 1-based columns
    QTest::addColumn<int>("column");        // 0-based, of the last click
    QTest::addColumn<bool>("descending");
    QTest::newRow("name, once: descending") << QList<int>{ 3 } << 2 << true;
    QTest::newRow("name, twice: ascending") << QList<int>{ 3, 3 } << 2 << false;
    QTest::newRow("admission number after the name") << QList<int>{ 3, 2 } << 1 << false;
}

void TestFrmSearchPatient::longListSortedByAHeaderKeepsEveryRow()
{
    QFETCH(QList<int>, clicks);
    QFETCH(int, column);
    QFETCH(bool, descending);
    QStringList expected = addPreviousRegistrations();
    // The sort is stable and uses case-folded keys, so "Zamora" and "ZAMORA" count as equal and
    // keep the procedure's order. Writing the descending case as y < x keeps that stability too.
    std::stable_sort(expected.begin(), expected.end(), [&](const QString& a, const QString& b) {
        const QString x = a.section(QLatin1Char('|'), column, column).toCaseFolded();
        const QString y = b.section(QLatin1Char('|'), column, column).toCaseFolded();
        return descending ? y < x : x < y;
    });
    w->chkPrevious->setChecked(true);
    // An upper-case "Z" is expected to list the same 3000 rows as the lower-case search in
    // addPreviousRegistrations; the count check below confirms it.
    w->txtSearch[0]->setText("Z");
    w->Command1_Click();
    for (int c : clicks)
        w->ListView1_ColumnClick(c);
    ui::ListView* list = w->ListView1;
    QCOMPARE(list->ListItemCount(), expected.size());
    for (int r = 0; r < expected.size(); ++r)
        QCOMPARE(shownLine(list, r), expected[r]);
    // a search after the sort lists in the same order
    w->Command1_Click();
    QCOMPARE(shownLine(list, 0), expected[0]);
    QCOMPARE(shownLine(list, expected.size() - 1), expected.last());
    removePreviousRegistrations();
}

// QTEST_MAIN creates the application object and runs every slot. The .moc include is needed
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestFrmSearchPatient)
#include "tst_frmSearchPatient.moc"
