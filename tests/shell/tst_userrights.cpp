// The rights check and the rights editor.
#include "Session.h"
#include "TestSupport.h"
#include "shell/Global.h"
#include "shell/frmUserRights.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include "platform/ui/FlexGrid.h"
#include <QTest>

using namespace testsupport;

// Each test runs against m_db, a database created once in initTestCase and shared by every test,
// and m_session, a Session for employee 9001 opened anew in init and released in cleanup.
class TestUserRights : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void rightsCheck_data();
    void rightsCheck();
    void emptyEmployeeMeansTheSignedInOne();
    void rightsAreReadAfresh();
    void opensWithTheActiveItemsAndNothingPicked();
    void searchFindsTheUnitsEmployees_data();
    void searchFindsTheUnitsEmployees();
    void searchWithoutResultCannotBePicked();
    void pickShowsTheEmployeesRights();
    void secondPickShowsOnlyItsOwnRights();
    void savesForThePickedEmployee();
    void editingTheSearchBoxDropsThePick();
    void selectAllTicksAndUnticksEveryLine();
    void savingNothingTickedStoresNoRight();
    void keys();

private:
    // Unloading before get means each test receives a form made after an unload, not one still
    // holding a pick or search from an earlier test.
    frmUserRights* open();
    void pick(frmUserRights* f, const QString& search, const QString& code);
    QString rightsOf(const QString& employee);
    static QStringList ticked(frmUserRights* f);
    std::unique_ptr<DemoCopy> m_db;
    std::unique_ptr<Session> m_session;
};

void TestUserRights::initTestCase() { m_db = std::make_unique<DemoCopy>(); }
void TestUserRights::cleanupTestCase() { m_db.reset(); }

void TestUserRights::init()
{
    // Several tests save over these rows, so init restores a known baseline before each one: 1001
    // holds all five active items, 1002 holds 1 and 10, and 1003 holds none. The pick and save
    // checks compare against exactly these strings.
    testsupport::exec(m_db->conn(), QStringLiteral("UPDATE STATION..tbNurseUserRights SET EmployeeRights = '|1|3|9|10|13' WHERE EmployeeID = '1001'"));
    testsupport::exec(m_db->conn(), QStringLiteral("UPDATE STATION..tbNurseUserRights SET EmployeeRights = '|1|10' WHERE EmployeeID = '1002'"));
    testsupport::exec(m_db->conn(), QStringLiteral("UPDATE STATION..tbNurseUserRights SET EmployeeRights = '' WHERE EmployeeID = '1003'"));
    // The session is opened after the reset and signs in as 9001. The empty-employee check and the
    // UpdatedBy check depend on that code.
    m_session = std::make_unique<Session>(*m_db, QStringLiteral("9001"));
}

void TestUserRights::cleanup()
{
    // Teardown runs in the reverse order of setup: every form is unloaded first, then the session
    // is released.
    ui::Forms::unloadAll();
    m_session.reset();
}

// A missing row is expected to come back as an empty string. The checks for code 100 and for a
// cleared 1002 both compare against QString().
QString TestUserRights::rightsOf(const QString& employee)
{
    return m_db->scalar(QStringLiteral("SELECT EmployeeRights FROM STATION..tbNurseUserRights WHERE EmployeeID = ?"),
                        { employee }).toString();
}

void TestUserRights::rightsCheck_data()
{
    // A code is granted only when it follows a '|' in the list. Blanks around codes are ignored,
    // but letter case is not.
    QTest::addColumn<QVariant>("rights"); // invalid: no row for the employee
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("granted");
    QTest::newRow("1 of |1|13") << QVariant("|1|13") << "1" << true;
    QTest::newRow("13 of |1|13") << QVariant("|1|13") << "13" << true;
    QTest::newRow("3 of |1|13") << QVariant("|1|13") << "3" << false;
    // For "1|13", the leading 1 has no '|' before it, so it is refused. The 13 that follows a '|'
    // is granted.
    QTest::newRow("a first code without | is never granted") << QVariant("1|13") << "1" << false;
    QTest::newRow("the code after it is") << QVariant("1|13") << "13" << true;
    QTest::newRow("blanks in the list") << QVariant("| 1 |13") << "1" << true;
    QTest::newRow("blanks in the code") << QVariant("|1|13") << " 13 " << true;
    QTest::newRow("letter case matters") << QVariant("|a|B") << "A" << false;
    QTest::newRow("same case") << QVariant("|a|B") << "B" << true;
    QTest::newRow("empty list") << QVariant("") << "1" << false;
    // A bare "|" asked for an empty code must still be refused.
    QTest::newRow("one character") << QVariant("|") << "" << false;
    QTest::newRow("no row") << QVariant() << "1" << false;
}

void TestUserRights::rightsCheck()
{
    QFETCH(QVariant, rights);
    QFETCH(QString, code);
    QFETCH(bool, granted);
    // X1's row is deleted first, so each data row starts with no row for X1. Only a valid rights
    // value inserts one, and the "no row" case leaves the table without X1.
    testsupport::exec(m_db->conn(), QStringLiteral("DELETE FROM STATION..tbNurseUserRights WHERE EmployeeID = 'X1'"));
    if (rights.isValid())
        testsupport::exec(m_db->conn(), QStringLiteral("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) VALUES ('X1', ?)"),
                             { rights });
    QCOMPARE(Global::HasAccessRight(code, QStringLiteral("X1")), granted);
    // The same code is padded with blanks and must get the same answer, so the employee ID is
    // expected to be trimmed before lookup.
    QCOMPARE(Global::HasAccessRight(code, QStringLiteral("  X1 ")), granted);
}

void TestUserRights::emptyEmployeeMeansTheSignedInOne()
{
    // 9001 is signed in; 1003 has no right at all
    testsupport::exec(m_db->conn(), QStringLiteral("UPDATE STATION..tbNurseUserRights SET EmployeeRights = '|13' WHERE EmployeeID = '9001'"));
    // An omitted or all-blank employee falls back to the signed-in 9001, which was just given |13.
    // 1003, with an empty list, shows that an explicit code is looked up on its own.
    QVERIFY(Global::HasAccessRight(QStringLiteral("13")));
    QVERIFY(Global::HasAccessRight(QStringLiteral("13"), QStringLiteral("   ")));
    QVERIFY(!Global::HasAccessRight(QStringLiteral("13"), QStringLiteral("1003")));
}

void TestUserRights::rightsAreReadAfresh()
{
    // 1002 starts as |1|10 from init. Right after the table is updated, the same call grants 3, so
    // the rights must be read on each call rather than kept from an earlier one.
    QVERIFY(!Global::HasAccessRight(QStringLiteral("3"), QStringLiteral("1002")));
    testsupport::exec(m_db->conn(), QStringLiteral("UPDATE STATION..tbNurseUserRights SET EmployeeRights = '|1|3' WHERE EmployeeID = '1002'"));
    QVERIFY(Global::HasAccessRight(QStringLiteral("3"), QStringLiteral("1002")));
}

frmUserRights* TestUserRights::open()
{
    ui::Forms::unload<frmUserRights>();
    return ui::Forms::get<frmUserRights>();
}

// Searches with the given text, then scans grid rows from 1 (row 0 is skipped) for the code in
// column 1. It selects that row and calls the double-click handler. If the search did not list the
// code, the test fails with the search text in the message.
void TestUserRights::pick(frmUserRights* f, const QString& search, const QString& code)
{
    f->txtEmployeeID->setText(search);
    f->cmdSearch->click();
    for (int r = 1; r < f->grdUsers->Rows(); ++r)
        if (f->grdUsers->TextMatrix(r, 1) == code) {
            f->grdUsers->setRow(r);
            f->grdUsers_DblClick();
            return;
        }
    QTest::qFail(qPrintable(QStringLiteral("employee %1 not found by \"%2\"").arg(code, search)), __FILE__, __LINE__);
}

// Returns the LineId of each checked line in list order, so comparisons with expected lists also
// check that order.
QStringList TestUserRights::ticked(frmUserRights* f)
{
    QStringList ids;
    for (int i = 0; i < f->lstRights->count(); ++i)
        if (f->lstRights->item(i)->checkState() == Qt::Checked)
            ids << frmUserRights::LineId(f->lstRights->item(i)->text());
    return ids;
}

void TestUserRights::opensWithTheActiveItemsAndNothingPicked()
{
    // An item with status 'I' is added, and the list must still hold only the five others, so
    // inactive items are not listed. The row is deleted again at the end of the test.
    testsupport::exec(m_db->conn(), QStringLiteral("INSERT OR REPLACE INTO STATION..tbNurseUserSettings (ItemID, Description, Status) "
                                        "VALUES ('99', 'Retired right', 'I')"));
    frmUserRights* f = open();
    QStringList ids;
    for (int i = 0; i < f->lstRights->count(); ++i)
        ids << frmUserRights::LineId(f->lstRights->item(i)->text());
    QCOMPARE(ids, (QStringList{ "1", "3", "9", "10", "13" }));
    // The first line must begin with its description followed by 120 blanks.
    QVERIFY(f->lstRights->item(0)->text().startsWith(QStringLiteral("Request Exams, Medicines and Supplies") + QString(120, ' ')));
    QVERIFY(ticked(f).isEmpty());
    // Until someone is picked, the rights frame and Save are disabled and the results grid is
    // hidden.
    QVERIFY(!f->fraRights->isEnabled());
    QVERIFY(!f->cmdSave->isEnabled());
    QVERIFY(f->fmeUsers->isHidden());
    testsupport::exec(m_db->conn(), QStringLiteral("DELETE FROM STATION..tbNurseUserSettings WHERE ItemID = '99'"));
}

void TestUserRights::searchFindsTheUnitsEmployees_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("codes");
    // The expected lists follow the grid's row order, not sorted order, so 9001 is expected
    // between 1003 and 1001.
    QTest::newRow("everyone") << "" << QStringList{ "1002", "1003", "9001", "1001" };
    QTest::newRow("by code") << "100" << QStringList{ "1002", "1003", "1001" };
    // The name match ignores case. "garc" returns only 1003, although 1004 is also a Garcia,
    // because 1004 belongs to unit 2N.
    QTest::newRow("by name, any case") << "garc" << QStringList{ "1003" };
    QTest::newRow("no one") << "Nobody" << QStringList{};
    // A percent sign and an apostrophe must match nobody, so the search text is taken literally,
    // both as a pattern and inside the query.
    QTest::newRow("wildcards are plain text") << "%" << QStringList{};
    QTest::newRow("an apostrophe is plain text") << "O'Brien" << QStringList{};
}

void TestUserRights::searchFindsTheUnitsEmployees()
{
    QFETCH(QString, text);
    QFETCH(QStringList, codes);
    // someone of another unit is never found
    testsupport::exec(m_db->conn(), QStringLiteral("INSERT OR REPLACE INTO PASSWORD..tbPasswordMaster (EMPLOYEEID, FirstName, LastName, "
                                        "StationCode, Position) VALUES ('1004', 'Pedro', 'Garcia', '2N', 'Staff Nurse')"));
    frmUserRights* f = open();
    f->txtEmployeeID->setText(text);
    f->cmdSearch->click();
    QStringList found;
    // Rows with an empty code cell are skipped, so only rows holding an employee code are counted.
    for (int r = 1; r < f->grdUsers->Rows(); ++r)
        if (!f->grdUsers->TextMatrix(r, 1).isEmpty())
            found << f->grdUsers->TextMatrix(r, 1);
    QCOMPARE(found, codes);
    // The form is never shown here, so isVisible alone would be false. The second half accepts a
    // grid that is simply not hidden.
    QVERIFY(f->fmeUsers->isVisible() || !f->fmeUsers->isHidden());
}

void TestUserRights::searchWithoutResultCannotBePicked()
{
    frmUserRights* f = open();
    f->txtEmployeeID->setText(QStringLiteral("zzz"));
    f->cmdSearch->click();
    // A search with no result still shows the grid, but disabled. Calling the double-click handler
    // directly must then pick no one and leave Save disabled.
    QVERIFY(!f->fmeUsers->isHidden());
    QVERIFY(!f->grdUsers->isEnabled());
    f->grdUsers_DblClick();
    QVERIFY(f->PickedEmployee().isEmpty());
    QVERIFY(!f->cmdSave->isEnabled());
}

void TestUserRights::pickShowsTheEmployeesRights()
{
    frmUserRights* f = open();
    pick(f, QStringLiteral("1001"), QStringLiteral("1001"));
    QCOMPARE(f->PickedEmployee(), QStringLiteral("1001"));
    QCOMPARE(f->txtEmployeeID->text(), QStringLiteral("1001"));
    // Picking writes the chosen code back into the search box and fills txtEmployee with the
    // employee's name.
    QCOMPARE(f->txtEmployee->text(), QStringLiteral("Reyes, Maria Santos"));
    QCOMPARE(ticked(f), (QStringList{ "1", "3", "9", "10", "13" }));
    QVERIFY(f->fmeUsers->isHidden());
    QVERIFY(f->fraRights->isEnabled());
    QVERIFY(f->cmdSave->isEnabled());
}

// Picking a second employee shows his rights alone, so that saving cannot give
// him the first one's as well.
void TestUserRights::secondPickShowsOnlyItsOwnRights()
{
    frmUserRights* f = open();
    pick(f, QStringLiteral("1001"), QStringLiteral("1001"));
    pick(f, QStringLiteral("1002"), QStringLiteral("1002"));
    // After 1001's five rights were shown, picking 1002 must tick only 1 and 10.
    QCOMPARE(ticked(f), (QStringList{ "1", "10" }));
    // MessageScript expects the confirmation shown by a successful save. The same pattern
    // surrounds every save below.
    MessageScript messages;
    messages.expect(QStringLiteral("User Rights Updated"));
    f->cmdSave->click();
    // Saving stores exactly 1002's list and leaves 1001's row as init set it.
    QCOMPARE(rightsOf(QStringLiteral("1002")), QStringLiteral("|1|10"));
    QCOMPARE(rightsOf(QStringLiteral("1001")), QStringLiteral("|1|3|9|10|13"));
}

void TestUserRights::savesForThePickedEmployee()
{
    frmUserRights* f = open();
    pick(f, QStringLiteral("garcia"), QStringLiteral("1003"));
    QVERIFY(ticked(f).isEmpty());
    // Ticking ids 3 and 13 must be saved as "|3|13", with each ticked id prefixed by '|'.
    f->lstRights->item(1)->setCheckState(Qt::Checked); // "3"
    f->lstRights->item(4)->setCheckState(Qt::Checked); // "13"
    MessageScript messages;
    messages.expect(QStringLiteral("User Rights Updated"));
    f->cmdSave->click();
    // The confirmation must carry the title "Message" and the information icon, and the form must
    // close as Accepted.
    QCOMPARE(messages.seen().first().title, QStringLiteral("Message"));
    QCOMPARE(messages.seen().first().icon(), int(ui::vbInformation));
    QCOMPARE(f->result(), int(QDialog::Accepted));
    QCOMPARE(rightsOf(QStringLiteral("1003")), QStringLiteral("|3|13"));
    // The save also writes an update row naming the signed-in 9001 as UpdatedBy.
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT UpdatedBy FROM STATION..tbNurseUserRightsUpdate WHERE EmployeeID = '1003'")).toString(),
             QStringLiteral("9001"));
    // HasAccessRight accepts the saved string, so what the editor writes and what the check parses
    // agree.
    QVERIFY(Global::HasAccessRight(QStringLiteral("13"), QStringLiteral("1003")));
}

void TestUserRights::editingTheSearchBoxDropsThePick()
{
    frmUserRights* f = open();
    pick(f, QStringLiteral("1001"), QStringLiteral("1001"));
    // Backspace turns "1001" into "100". Any edit of the box must drop the pick, clear the name
    // and the ticks, and disable saving.
    QTest::keyClick(f->txtEmployeeID, Qt::Key_Backspace);
    QVERIFY(f->PickedEmployee().isEmpty());
    QVERIFY(f->txtEmployee->text().isEmpty());
    QVERIFY(ticked(f).isEmpty());
    QVERIFY(!f->cmdSave->isEnabled());
    QVERIFY(!f->fraRights->isEnabled());
    // a save cannot reach the employee whose code is now in the box
    f->cmdSave_Click();
    // No row is created for 100, and 1001's rights stay as they were.
    QCOMPARE(rightsOf(QStringLiteral("100")), QString());
    QCOMPARE(rightsOf(QStringLiteral("1001")), QStringLiteral("|1|3|9|10|13"));
}

void TestUserRights::selectAllTicksAndUnticksEveryLine()
{
    frmUserRights* f = open();
    pick(f, QStringLiteral("1002"), QStringLiteral("1002"));
    // The first click ticks all five lines and the second clears them all. The count follows the
    // five active items.
    f->chkSelectAll->click();
    QCOMPARE(ticked(f).size(), 5);
    f->chkSelectAll->click();
    QVERIFY(ticked(f).isEmpty());
}

void TestUserRights::savingNothingTickedStoresNoRight()
{
    frmUserRights* f = open();
    pick(f, QStringLiteral("1002"), QStringLiteral("1002"));
    f->chkSelectAll->click();
    f->chkSelectAll->click();
    MessageScript messages;
    messages.expect(QStringLiteral("User Rights Updated"));
    f->cmdSave->click();
    // With nothing ticked, the saved value is empty and right 1 is no longer granted to 1002.
    QCOMPARE(rightsOf(QStringLiteral("1002")), QString());
    QVERIFY(!Global::HasAccessRight(QStringLiteral("1"), QStringLiteral("1002")));
}

void TestUserRights::keys()
{
    frmUserRights* f = open();
    // The form is shown so that focus moves and key clicks reach its widgets. It is hidden again
    // at the end.
    f->show();
    f->txtEmployeeID->setFocus();
    f->txtEmployeeID->setText(QStringLiteral("1001"));
    // Return in the search box runs the search, which must list exactly one row for 1001.
    QTest::keyClick(f->txtEmployeeID, Qt::Key_Return); // searches
    QCOMPARE(f->grdUsers->DataRowCount(), 1);
    f->txtEmployeeID->setFocus();
    // Down in the search box moves focus into the grid. Return there then picks the row the same
    // way a double click does.
    QTest::keyClick(f->txtEmployeeID, Qt::Key_Down); // into the grid
    QCOMPARE(f->focusWidget(), static_cast<QWidget*>(f->grdUsers));
    QTest::keyClick(f->grdUsers, Qt::Key_Return); // picks
    QCOMPARE(f->PickedEmployee(), QStringLiteral("1001"));
    QCOMPARE(ticked(f).size(), 5);
    f->hide();
}

QTEST_MAIN(TestUserRights)
#include "tst_userrights.moc"
