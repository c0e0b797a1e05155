// The walk-in windows of the patient database on the demo data: the entry, the
// record update and the cash patients picker; and no shared mnemonic in any
// window of the cash and walk-in patients. With TARQUEL_CASH_SCREENSHOTS set to
// a folder the windows are saved there.
#include "Session.h"
#include "TestSupport.h"
#include "assessment/CashPatients.h"
#include "assessment/frmCash.h"
#include "assessment/frmCashCom.h"
#include "assessment/frmCashList.h"
#include "assessment/frmCashPatients.h"
#include "assessment/frmCashWalkIn.h"
#include "assessment/frmCashWalkInPatient.h"
#include "assessment/frmWalkIn.h"
#include "assessment/frmWalkInUpdate.h"
#include "common/CurrentPatient.h"
#include "platform/components/PatientSearch.h"
#include "platform/components/PickListDialog.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <functional>

using namespace testsupport;

using Make = std::function<std::unique_ptr<QWidget>()>;
// Registers the factory type with Qt's meta-type system so that noSharedMnemonics_data can use it
// as a QTest data column and noSharedMnemonics can fetch it back.
Q_DECLARE_METATYPE(Make)

namespace {

// Types the text into the box one key at a time and then presses Return, so the box's own key
// handling runs as it would for a clerk (for example the upper-casing that walkInEntrySaved
// checks), which setText would skip. The box is cleared first, so an empty text sends only Return:
// an empty search.
void enter(ui::TextBox* box, const QString& text)
{
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// The window shown and at work, its list holding every walk-in (an empty
// search); false when it is not active or the list holds fewer than two.
bool listEveryWalkIn(QWidget* w, ui::TextBox* box, ui::FlexGrid* grid)
{
    // The window has to be shown and active before typing, or the key clicks and focus checks that
    // follow do not reach its widgets.
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w))
        return false;
    enter(box, QString());
    // Row 0 of the grid is the header (its first column reads "Hospital #"), so three rows means
    // at least two walk-ins. pickerDownTakesTheFirstRow needs a second data row, since it makes
    // row 2 current.
    return grid->Rows() >= 3;
}

void shot(QWidget* w, const QString& name)
{
    // Shown first so the widget is laid out before it is captured.
    w->show();
    saveScreenShot(w, "TARQUEL_CASH_SCREENSHOTS", name);
}

} // namespace

// init and cleanup give every test function a fresh copy of the demo database and a session on it,
// so rows saved by one test are never seen by the next.
class TestWalkInWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void walkInEntrySaved();
    void walkInEntryNeedsTheNames();
    void walkInEntryKeepsWhatIsTyped_data();
    void walkInEntryKeepsWhatIsTyped();
    void walkInUpdateLoadsAndSaves();
    void walkInUpdateNeedsALoadedRecord();
    void walkInUpdateDownKeepsTheCurrentRow();
    void birthDateAgeToldBySave();
    void pickerTypeKeys_data();
    void pickerTypeKeys();
    void pickerSelectsAWalkIn();
    void pickerFindsOutAndInPatients();
    void pickerAnswersNothingWithoutANumber();
    void pickerDownTakesTheFirstRow();
    void noSharedMnemonics_data();
    void noSharedMnemonics();

private:
    // Runs a query with bound parameters against this test's database copy; the tests use it to
    // read back what the windows saved.
    QVariant scalar(const QString& sql, const QVariantList& p = {}) { return m_db->scalar(sql, p); }
    std::unique_ptr<DemoCopy> m_db;
    // Built on *m_db and so depends on it: init makes the copy first and cleanup drops the session
    // first.
    std::unique_ptr<Session> m_session;
};

void TestWalkInWindows::init()
{
    m_db = std::make_unique<DemoCopy>();
    m_session = std::make_unique<Session>(*m_db);
}

void TestWalkInWindows::cleanup()
{
    // The session goes before the database copy it was built on.
    m_session.reset();
    m_db.reset();
}

void TestWalkInWindows::walkInEntrySaved()
{
    frmWalkIn w;
    shot(&w, "walk-in-entry.png");
    // The defaults are the second civil-status option and the first sex option;
    // walkInEntryNeedsTheNames shows that they are saved as civil status 1 and sex M.
    QVERIFY(w.optCivil[1]->isChecked() && w.optSex[0]->isChecked());
    // The zip code box is locked, so it is filled only by the address look-up.
    QVERIFY(w.txtZipCode->Locked());
    // typed letters come upper-cased; Enter moves on
    enter(w.txtSname, "d'angelo");
    QCOMPARE(w.txtSname->text(), QStringLiteral("D'ANGELO"));
    w.txtFname->setText("ROSA");
    w.optCivil[2]->setChecked(true);
    w.optSex[1]->setChecked(true);
    // Typed day first: 03/05/1961 is the fifth of March and is stored as 1961-03-05.
    w.txtBirth->setText("03/05/1961");
    w.txtHouse->setText("7 O'DONNELL ST.");
    ModalScript modal;
    // The address look-up opens a modal list, which is answered by picking its first entry; it
    // fills the zip code and the town.
    modal.then(pickFirstOffered);
    w.cmdAddress->click();
    QCOMPARE(modal.shown(), 1);
    const QString zip = w.txtZipCode->text();
    QVERIFY(!zip.isEmpty());
    QVERIFY(w.txtTown->text().contains(", "));
    // Enter in the zip box repeats the look-up with the code it holds: found at once
    w.txtZipCode->setFocus();
    QTest::keyClick(w.txtZipCode, Qt::Key_Return);
    // The count of modal windows stays at 1, which shows that the second look-up found the code
    // without asking.
    QCOMPARE(modal.shown(), 1);
    QCOMPARE(w.txtZipCode->text(), zip);
    w.cmdSave->click();
    QCOMPARE(w.result(), int(QDialog::Accepted));
    // The age is worked out with the program's own helper for today's date, so the expected row
    // does not drift as years pass.
    const int age = CashPatients::AgeInYears(QDate(1961, 3, 5), QDate::currentDate());
    // Every saved field is joined with '|' into one value and compared in a single check; the
    // apostrophes in the names and the street check that quotes survive the insert.
    QCOMPARE(scalar("SELECT FirstName || '|' || Address1 || '|' || CivilStatusid || '|' || Sex || '|' || BirthDate || '|' "
                    "|| Age || '|' || ZipCode FROM PATIENT_DATA..tbWalkIn WHERE LastName = ?", { "D'ANGELO" }),
             QVariant(QStringLiteral("ROSA|7 O'DONNELL ST.|2|F|1961-03-05|%1|%2").arg(age).arg(zip)));
}

// Close, Escape and the close box drop a patient being typed only on the
// clerk's OK, Cancel the default; an empty entry closes at once.
void TestWalkInWindows::walkInEntryKeepsWhatIsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("way");
    QTest::newRow("nothing, Close") << "" << "Close";
    QTest::newRow("a last name, Close") << "CRUZ" << "Close";
    QTest::newRow("a last name, Escape") << "CRUZ" << "Escape";
    QTest::newRow("a last name, close box") << "CRUZ" << "close box";
}

void TestWalkInWindows::walkInEntryKeepsWhatIsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, way);
    frmWalkIn w;
    w.show();
    w.txtSname->setText(typed);
    MessageScript messages;
    if (!typed.isEmpty())
        messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbCancel);
    if (way == QLatin1String("Close"))
        w.cmdClose->click();
    else if (way == QLatin1String("Escape"))
        QTest::keyClick(w.txtSname, Qt::Key_Escape);
    else
        w.close();
    QVERIFY(messages.allConsumed());
    // The window is still open only when something was typed and the question was cancelled.
    QCOMPARE(w.isVisible(), !typed.isEmpty());
    if (typed.isEmpty())
        return;
    // Question icon, OK and Cancel, with the second button (Cancel) as the default.
    QCOMPARE(messages.seen().first().style, int(ui::vbQuestion + ui::vbOKCancel + ui::vbDefaultButton2));
    QCOMPARE(w.txtSname->text(), typed);
}

void TestWalkInWindows::walkInEntryNeedsTheNames()
{
    frmWalkIn w;
    const int before = scalar("SELECT count(*) FROM PATIENT_DATA..tbWalkIn").toInt();
    MessageScript messages;
    // The first save comes with both names empty; the second has the names but a birth date that
    // the test expects to be refused.
    messages.expect(CashPatients::NamesMissingMessage);
    w.cmdSave->click();
    w.txtSname->setText("CRUZ");
    w.txtFname->setText("ANA");
    w.txtBirth->setText("31/12/2001");
    messages.expect(CashPatients::BadBirthDateMessage);
    w.cmdSave->click();
    QVERIFY(messages.allConsumed());
    // Neither refused save added a row.
    QCOMPARE(scalar("SELECT count(*) FROM PATIENT_DATA..tbWalkIn").toInt(), before);
    // names only: saved as single and male, without a birth date
    w.txtBirth->clear();
    w.cmdSave->click();
    // The unset civil status and sex come out as the defaults 1 and M; a NULL birth date reads as
    // 'none'.
    QCOMPARE(scalar("SELECT CivilStatusid || Sex || ifnull(BirthDate, 'none') FROM PATIENT_DATA..tbWalkIn "
                    "WHERE LastName = 'CRUZ'"),
             QVariant("1Mnone"));
}

void TestWalkInWindows::walkInUpdateLoadsAndSaves()
{
    frmWalkInUpdate w;
    w.show();
    QVERIFY(w.cmdEdit->isEnabled());
    // Edit is enabled before any search, while the search-by combo stays disabled in this window.
    QVERIFY(!w.cmbSearchBy->isEnabled());
    enter(w.txtSearch, "bau");
    QCOMPARE(w.txtSearch->text(), QStringLiteral("BAU"));
    QVERIFY(w.cmdEdit->isEnabled());
    QCOMPARE(w.grdTable->TextMatrix(0, 1), QStringLiteral("Hospital #"));
    // Row 1 is the first hit. Column 1 holds the hospital number and column 2 the last name;
    // walkInUpdateLoadsAndSaves later reads the middle name from column 4.
    QCOMPARE(w.grdTable->TextMatrix(1, 2), QStringLiteral("BAUTISTA"));
    shot(&w, "walk-in-update-search.png");
    // Edit loads the grid's current row and switches to the edit tab (index 1).
    w.cmdEdit->click();
    QCOMPARE(w.ssWalkIn->currentIndex(), 1);
    QCOMPARE(w.txtHospNum->text(), QStringLiteral("W000001"));
    QCOMPARE(w.cmbCivil->currentText(), QStringLiteral("MARRIED"));
    QCOMPARE(w.cmbSex->currentText(), QStringLiteral("FEMALE"));
    QVERIFY(w.chkBirthDate->isChecked());
    QVERIFY(w.txtAddress3->text().startsWith("PASIG CITY"));
    shot(&w, "walk-in-update-edit.png");
    // Enter walks the entries: middle name, birth date, sex, civil status, street
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.txtMiddleName->setFocus();
    QTest::keyClick(w.txtMiddleName, Qt::Key_Return);
    QVERIFY(w.dtpBirthDate->hasFocus());
    QTest::keyClick(w.dtpBirthDate, Qt::Key_Return);
    QVERIFY(w.cmbSex->hasFocus());
    QTest::keyClick(w.cmbSex, Qt::Key_Return);
    QVERIFY(w.cmbCivil->hasFocus());
    QTest::keyClick(w.cmbCivil, Qt::Key_Return);
    QVERIFY(w.txtAddress1->hasFocus());
    w.txtMiddleName->setText("D'REYES");
    // Index 6 is the empty entry, which the query below shows is saved as a NULL civil status.
    w.cmbCivil->setCurrentIndex(6);   // the empty entry
    MessageScript messages;
    messages.expect(frmWalkInUpdate::UpdatedMessage);
    w.cmdSave->click();
    QVERIFY(messages.allConsumed());
    // After a save the window goes back to the search tab and forgets the loaded number, so a
    // second save would need a new load.
    QCOMPARE(w.ssWalkIn->currentIndex(), 0);
    QVERIFY(w.txtHospNum->text().isEmpty() && w.LoadedNumber().isEmpty());
    // The list is searched again after the save and shows the new middle name.
    QCOMPARE(w.grdTable->TextMatrix(1, 4), QStringLiteral("D'REYES"));
    QCOMPARE(scalar("SELECT MiddleName || '|' || ifnull(CivilStatusid, 'none') FROM PATIENT_DATA..tbWalkIn "
                    "WHERE HospNum = 'W000001'"),
             QVariant("D'REYES|none"));

    // a record without a birth date or civil status shows neither and keeps them empty
    QVERIFY(w.LoadWalkIn("W000002"));
    QVERIFY(!w.chkBirthDate->isChecked());
    // A NULL civil status loads as the empty entry at index 6, and saving it keeps the value NULL.
    QCOMPARE(w.cmbCivil->currentIndex(), 6);
    messages.expect(frmWalkInUpdate::UpdatedMessage);
    w.cmdSave->click();
    QCOMPARE(scalar("SELECT ifnull(BirthDate, 'none') || ifnull(CivilStatusid, 'none') FROM PATIENT_DATA..tbWalkIn "
                    "WHERE HospNum = 'W000002'"),
             QVariant("nonenone"));
    // a search without result disables Edit
    enter(w.txtSearch, "ZZZ");
    // No rows found, so there is nothing for Edit to load.
    QVERIFY(!w.cmdEdit->isEnabled());
}

void TestWalkInWindows::walkInUpdateNeedsALoadedRecord()
{
    frmWalkInUpdate w;
    w.txtLastName->setText("NOBODY");
    w.txtFirstName->setText("AT ALL");
    MessageScript messages;
    messages.expect(frmWalkInUpdate::NothingLoadedMessage);
    // Names typed into the edit tab without loading a record are refused before the names are
    // checked.
    w.cmdSave->click();
    QVERIFY(messages.allConsumed());
    QVERIFY(w.LoadWalkIn("W000001"));
    w.txtFirstName->clear();
    messages.expect(CashPatients::NamesMissingMessage);
    w.cmdSave->click();
    QVERIFY(messages.allConsumed());
    // The refused save with the first name cleared left the stored name as it was.
    QCOMPARE(scalar("SELECT FirstName FROM PATIENT_DATA..tbWalkIn WHERE HospNum = 'W000001'"), QVariant("ELENA"));
}

// Down from the search box only moves the focus into the list: Return then
// edits the row that was current, the first one after a search.
void TestWalkInWindows::walkInUpdateDownKeepsTheCurrentRow()
{
    frmWalkInUpdate w;
    QVERIFY(listEveryWalkIn(&w, w.txtSearch, w.grdTable));
    QCOMPARE(w.grdTable->Row(), 1);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.txtSearch));
    const QString first = w.grdTable->TextMatrix(1, 1);
    QTest::keyClick(w.txtSearch, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.grdTable));
    // Moving into the list does not move the current row; pickerDownTakesTheFirstRow shows the
    // cash picker doing the opposite.
    QCOMPARE(w.grdTable->Row(), 1);
    QTest::keyClick(w.grdTable, Qt::Key_Return);
    QCOMPARE(w.ssWalkIn->currentIndex(), 1);
    QCOMPARE(w.txtHospNum->text(), first);
}

// Leaving the birth date says nothing (the clerk types on into the sex and the
// civil status); the save tells the age the date gives and stores it.
void TestWalkInWindows::birthDateAgeToldBySave()
{
    frmWalkInUpdate w;
    QVERIFY(w.LoadWalkIn("W000001"));
    w.ssWalkIn->setCurrentIndex(1);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The birthday falls tomorrow, twenty years back, so the age is 19 whole years and not 20.
    const QDate born = QDate::currentDate().addYears(-20).addDays(1);   // 19 whole years
    // An age unlike the one the date gives, so the save has a change to tell.
    w.txtAge->setText("35");
    w.chkBirthDate->setChecked(true);
    w.dtpBirthDate->setFocus();
    w.dtpBirthDate->setValue(born);
    MessageScript messages;
    QTest::keyClick(w.dtpBirthDate, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.cmbSex));
    QTest::keyClick(w.cmbSex, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.cmbCivil));
    // Enter out of the date and out of the sex raised no message and left the typed age alone.
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join('\n')));
    QCOMPARE(w.txtAge->text(), QStringLiteral("35"));

    // The save reports the age worked out from the date before it reports the update.
    messages.expect("The patient's age will be updated to 19.");
    messages.expect(frmWalkInUpdate::UpdatedMessage);
    w.cmdSave->click();
    QVERIFY(messages.allConsumed());
    QCOMPARE(scalar("SELECT Age FROM PATIENT_DATA..tbWalkIn WHERE HospNum = 'W000001'").toString(),
             QStringLiteral("19"));

    // the same age, or no birth date: the save says only that it saved
    for (bool dated : { true, false }) {
        // Reloading gives the date and the age 19 stored just now. Saved with the date ticked, the
        // age is unchanged; unticked with 5 typed, the age is taken as typed. Either way only the
        // update message appears.
        QVERIFY(w.LoadWalkIn("W000001"));
        w.chkBirthDate->setChecked(dated);
        if (!dated)
            w.txtAge->setText("5");
        messages.expect(frmWalkInUpdate::UpdatedMessage);
        w.cmdSave->click();
        QVERIFY(messages.allConsumed());
    }
    // Two messages from the first save and one from each pass of the loop.
    QCOMPARE(messages.seen().size(), 4);
    QCOMPARE(scalar("SELECT Age FROM PATIENT_DATA..tbWalkIn WHERE HospNum = 'W000001'").toString(), QStringLiteral("5"));
}

void TestWalkInWindows::pickerTypeKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("toSearch");
    QTest::newRow("o") << int('o') << 1 << true;
    QTest::newRow("I") << int('I') << 2 << true;
    QTest::newRow("w") << int('w') << 0 << true;
    QTest::newRow("x") << int('x') << 1 << false;
    QTest::newRow("Enter") << 13 << 1 << true;
}

void TestWalkInWindows::pickerTypeKeys()
{
    QFETCH(int, key);
    QFETCH(int, index);
    QFETCH(bool, toSearch);
    frmCashPatients w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.cmbPatientType->setCurrentIndex(1);
    w.cmbPatientType->setFocus();
    int k = key;
    // The key handler is called directly with the key code, not through a key event.
    w.cmbPatientType_KeyPress(k);
    QCOMPARE(w.cmbPatientType->currentIndex(), index);
    QCOMPARE(w.txtSearch->hasFocus(), toSearch);
    // Add Patient is enabled only for the patient type at index 0, the walk-ins.
    QCOMPARE(w.cmdAdd->isEnabled(), index == 0);
}

void TestWalkInWindows::pickerSelectsAWalkIn()
{
    // PatientRecord is static and outlives the window, so it is emptied first to give the label a
    // known start.
    frmCashPatients::PatientRecord = QString();
    frmCashPatients w;
    shot(&w, "cash-patients-picker.png");
    QVERIFY(w.lblPatient->text().isEmpty());
    QVERIFY(!w.cmdSelect->isEnabled());
    enter(w.txtSearch, "gar");
    QCOMPARE(w.txtSearch->text(), QStringLiteral("GAR"));
    QVERIFY(w.cmdSelect->isEnabled());
    // The first hit for "GAR" is W000002.
    QCOMPARE(w.grdTable->TextMatrix(1, 1), QStringLiteral("W000002"));
    // by walk-in number
    w.cmbSearch->setCurrentIndex(1);
    enter(w.txtSearch, "W000001");
    QCOMPARE(w.grdTable->TextMatrix(1, 2), QStringLiteral("BAUTISTA"));
    // Add Patient opens the walk-in entry
    ModalScript modal;
    // Cancels the dialog only when it is the walk-in entry; the count below confirms that exactly
    // one modal window opened.
    modal.then([](QDialog* d) { return qobject_cast<frmWalkIn*>(d) ? int(QDialog::Rejected) : -1; });
    w.cmdAdd->click();
    QCOMPARE(modal.shown(), 1);
    w.cmdSelect->click();
    // The answer is read from the class's static fields: C for a walk-in, with his number.
    QVERIFY(frmCashPatients::Valid);
    QCOMPARE(frmCashPatients::PatientType, QStringLiteral("C"));
    QCOMPARE(frmCashPatients::ResultCode, QStringLiteral("W000001"));
    // the next opening starts without an answer
    frmCashPatients again;
    // Merely building a new picker clears the previous answer, and Close leaves it cleared.
    QVERIFY(!frmCashPatients::Valid);
    QVERIFY(frmCashPatients::ResultCode.isEmpty());
    again.cmdClose->click();
    QVERIFY(!frmCashPatients::Valid);
}

void TestWalkInWindows::pickerFindsOutAndInPatients()
{
    // An out-patient and an in-patient who have not been discharged (no DcrDate), taken from
    // opposite ends of the numbering.
    const QString out = scalar("SELECT IdNum FROM PATIENT_DATA..tbOutPatient WHERE DcrDate IS NULL ORDER BY IdNum LIMIT 1")
                            .toString();
    const QString in = scalar("SELECT IdNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL ORDER BY IdNum DESC LIMIT 1")
                           .toString();
    // The patient record of the shared patient search is saved before the search and compared
    // afterwards.
    const QString workstation = Global::PatientSearch->Admission.IDNumber;
    {
        frmCashPatients w;
        w.cmbPatientType->setCurrentIndex(1);
        enter(w.txtSearch, out);
        // Entering an out-patient's number answers at once, with no Select click.
        QVERIFY(frmCashPatients::Valid);
        QCOMPARE(frmCashPatients::PatientType, QStringLiteral("O"));
        QCOMPARE(frmCashPatients::ResultCode, out);
    }
    {
        frmCashPatients w;
        w.cmbPatientType->setCurrentIndex(2);
        enter(w.txtSearch, "NO-SUCH");
        // An unknown number leaves the answer unset.
        QVERIFY(!frmCashPatients::Valid);
        enter(w.txtSearch, in);
        QVERIFY(frmCashPatients::Valid);
        QCOMPARE(frmCashPatients::PatientType, QStringLiteral("I"));
        QCOMPARE(frmCashPatients::ResultCode, in);
    }
    // the in-patient search used a patient record of its own
    QCOMPARE(Global::PatientSearch->Admission.IDNumber, workstation);
}

void TestWalkInWindows::pickerAnswersNothingWithoutANumber()
{
    frmCashPatients w;
    enter(w.txtSearch, "BAU");
    QVERIFY(w.cmdSelect->isEnabled());
    w.cmbPatientType->setCurrentIndex(1);
    // The walk-in rows are still listed, but the patient type now says out-patient, so Select
    // gives no answer and the dialog result stays 0.
    w.cmdSelect->click();
    QVERIFY(!frmCashPatients::Valid);
    QCOMPARE(w.result(), 0);
}

// Down from the search box makes the list's first row current and goes to
// the list; Return there selects that walk-in.
void TestWalkInWindows::pickerDownTakesTheFirstRow()
{
    frmCashPatients w;
    QVERIFY(listEveryWalkIn(&w, w.txtSearch, w.grdTable));
    const QString first = w.grdTable->TextMatrix(1, 1);
    w.grdTable->setRow(2);   // another row current, as after the arrow keys there
    w.txtSearch->setFocus();
    QTest::keyClick(w.txtSearch, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.grdTable));
    // Down resets the current row to the first one before moving into the list.
    QCOMPARE(w.grdTable->Row(), 1);
    QTest::keyClick(w.grdTable, Qt::Key_Return);
    QVERIFY(frmCashPatients::Valid);
    QCOMPARE(frmCashPatients::PatientType, QStringLiteral("C"));
    QCOMPARE(frmCashPatients::ResultCode, first);
}

void TestWalkInWindows::noSharedMnemonics_data()
{
    QTest::addColumn<Make>("make");
    QTest::newRow("cash communication") << Make([] { return std::unique_ptr<QWidget>(new frmCashCom()); });
    QTest::newRow("cash patient pick") << Make([] { return std::unique_ptr<QWidget>(new frmCashList()); });
    QTest::newRow("cash charges") << Make([] { return std::unique_ptr<QWidget>(new frmCash()); });
    QTest::newRow("cash and walk-in search") << Make([] {
        // Set inside the factory, so it is in place when noSharedMnemonics builds the window.
        CurrentPatient::PatientTypeCode = "W";
        return std::unique_ptr<QWidget>(new frmCashWalkIn());
    });
    QTest::newRow("registration") << Make([] { return std::unique_ptr<QWidget>(new frmCashWalkInPatient()); });
    QTest::newRow("walk-in entry") << Make([] { return std::unique_ptr<QWidget>(new frmWalkIn()); });
    QTest::newRow("walk-in update") << Make([] { return std::unique_ptr<QWidget>(new frmWalkInUpdate()); });
    QTest::newRow("cash patients picker") << Make([] { return std::unique_ptr<QWidget>(new frmCashPatients()); });
}

void TestWalkInWindows::noSharedMnemonics()
{
    QFETCH(Make, make);
    // Every row builds its window only here, which keeps window construction out of the data
    // function.
    std::unique_ptr<QWidget> w = make();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // An empty list means no two controls in the window share a mnemonic letter; otherwise the
    // list is joined into the failure message.
    const QStringList shared = sharedMnemonics(w.get());
    QVERIFY2(shared.isEmpty(), qPrintable(shared.join("; ")));
}

// QTEST_MAIN creates the application object that the windows need and runs every test slot in
// order.
QTEST_MAIN(TestWalkInWindows)
#include "tst_walkinwindows.moc"
