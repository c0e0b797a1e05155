// The charge window's Enter steps that price a line, and its Save: the slip
// written, the fresh grid after it, and a failed save that keeps every line.
#include "../workstation/WorkstationFixture.h"
#include "ChargeWindow.h"
#include "Session.h"
#include "TestSupport.h"
#include "charges/frmCharge.h"
#include "common/CurrentPatient.h"
#include "common/GridEntry.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "workstation/frmFinal.h"
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTest>
#include <QTimer>

using namespace testsupport;
using Kind = PatientTypes::Kind;

// Runs through QTEST_MAIN. The database is seeded once, and cleanup only unloads the forms, so
// rows written by a save remain; each check narrows its count by item code or slip number.
class TestFrmChargeSaving : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void quantityStep_data();
    void quantityStep();
    void unitPriceCanBeRaisedNotLowered();
    void saveWritesTheSlipAndStartsAfresh();
    void failedSaveKeepsTheLines();
    void incompleteLineIsNamed();
    void noDoctorIsAskedForAtTheDoctor();
    void servicePricedByClass_data();
    void servicePricedByClass();
    void sameServiceOnAnyOtherRowIsRefused_data();
    void sameServiceOnAnyOtherRowIsRefused();
    void packageNoticeNamesThePackage();
    void packageWithoutAPackageDepartmentIsRefused();

private:
    frmCharge* openCharges();
    void setLine(frmCharge* w, int row, const QStringList& cells);
    void enterAt(frmCharge* w, int row, int col, const QString& text);
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Session> m_session;
};

void TestFrmChargeSaving::initTestCase()
{
    m_db = std::make_unique<TestDb>();
    db::Connection& c = m_db->conn();
    fixture::seedWorkstation(c);
    testsupport::seedChargeDepartments(c);
    testsupport::exec(c, "UPDATE PATIENT_DATA..tbpatient2 SET OkeyHM = 1");
    // RateA to RateE are each service's price for classes A to E. servicePricedByClass picks one
    // of them from the patient's class.
    testsupport::exec(c, "INSERT INTO BUILD_FILE..tbCoOtherRevenue (RevenueID, ItemID, Description, RateA, RateB, RateC, RateD, "
              "RateE, Status) VALUES ('HM','HD01','HEMODIALYSIS, 4 HOURS',3500,3700,3900,4200,4500,'A'), "
              "('HM','HD02','HEMODIALYSIS, ACUTE',4500,4700,4900,5200,5500,'A'), "
              "('HM','HD05','CATHETER CARE',300,320,340,360,380,'A')");
    // The package PKGX holds HD01 at 3500 and HD05 at 300 and is charged as one line at 3800.
    testsupport::exec(c, "INSERT INTO Velmora..tbHemoPackage (PackageCode, PackageName, PackageType, PackageAmount, RevenueID, "
              "ItemID, ItemDescription, Quantity, Amount) VALUES "
              "('PKGX','DIALYSIS STARTER SET','0','3800','HM','HD01','HEMODIALYSIS, 4 HOURS','1','3500'), "
              "('PKGX','DIALYSIS STARTER SET','0','3800','HM','HD05','CATHETER CARE','1','300')");
    m_session = std::make_unique<Session>(*m_db);
}

void TestFrmChargeSaving::cleanupTestCase()
{
    m_session.reset();
    m_db.reset();
}

void TestFrmChargeSaving::cleanup()
{
    ui::Forms::unload<frmCharge>();
    ui::Forms::unload<frmFinal>();
}

frmCharge* TestFrmChargeSaving::openCharges()
{
    return openChargeWindow("5001", "H1", Kind::InPatient);
}

// The line as its look-up found it; the amount cell (the sixth) follows the
// quantity and the unit price.
void TestFrmChargeSaving::setLine(frmCharge* w, int row, const QStringList& cells)
{
    standLine(w, row, cells.mid(0, 5));
}

// Types `text` into the cell's editor and presses Enter.
void TestFrmChargeSaving::enterAt(frmCharge* w, int row, int col, const QString& text)
{
    // Setting the current cell and calling PutTextBox places the editor on it. Return then commits
    // the typed text through the window's Enter step.
    w->mshflexEntry->setRow(row);
    w->mshflexEntry->setCol(col);
    w->PutTextBox(col, row);
    w->txtEntry->setText(text);
    QTest::keyClick(w->txtEntry, Qt::Key_Return);
}

void TestFrmChargeSaving::quantityStep_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("refusal");
    const QString notAbove = QStringLiteral("Line 1: Quantity should be greater than Zero!");
    // The amount is quantity times unit price: 2 × 12.5 = 25.
    QTest::newRow("2 at 12.5") << "2" << "12.5" << true << "25" << "";
    // An empty unit price is read as 0, so the amount is 0 and the line is still accepted.
    QTest::newRow("no unit price") << "3" << "" << true << "0" << "";
    // The thousands separator is dropped: 1000 × 12.5 = 12500.
    QTest::newRow("thousands separated") << "1,000" << "12.5" << true << "12500" << "";
    // Refused, the line keeps the quantity it had (1, as the look-up proposed it).
    QTest::newRow("zero") << "0" << "12.5" << false << "12.5" << notAbove;
    QTest::newRow("negative") << "-1" << "12.5" << false << "12.5" << notAbove;
    // named as it stands, never taken for 0
    QTest::newRow("letters") << "ab" << "12.5" << false << "12.5" << "Line 1: \"ab\" cannot be read as a quantity: type it in figures, such as 2, 1500 or 1,500.50.";
    QTest::newRow("two points") << "1.5.2" << "12.5" << false << "12.5" << "Line 1: \"1.5.2\" cannot be read as a quantity: type it in figures, such as 2, 1500 or 1,500.50.";
}

void TestFrmChargeSaving::quantityStep()
{
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(bool, accepted);
    QFETCH(QString, amount);
    QFETCH(QString, refusal);
    frmCharge* w = openCharges();
    QVERIFY(w);
    // The quantity cell is left empty before typing, so only the typed quantity is priced.
    setLine(w, 1, { "HM", "HD01", "HEMODIALYSIS", "", price, "" });
    MessageScript msgs;
    if (!accepted)
        msgs.expect(refusal);
    enterAt(w, 1, 4, quantity);
    QVERIFY(msgs.allConsumed());
    // Column 6 is the amount. On a refusal it keeps 12.5, that is 1 × 12.5, as the look-up
    // proposed.
    QCOMPARE(w->mshflexEntry->TextMatrix(1, 6), amount);
    // Save and Print/Save are enabled only while the line's quantity is accepted.
    QCOMPARE(w->Command1[0]->isEnabled(), accepted);
    QCOMPARE(w->Command1[5]->isEnabled(), accepted);
}

void TestFrmChargeSaving::unitPriceCanBeRaisedNotLowered()
{
    frmCharge* w = openCharges();
    QVERIFY(w);
    setLine(w, 1, { "HM", "HD01", "HEMODIALYSIS, 4 HOURS", "2", "100", "200" });
    {
        MessageScript msgs;
        // 100 is the line's price and acts as the floor: 90 is refused, the editor shows 100 again
        // and the amount stays 2 × 100 = 200.
        msgs.expect("Line 1: the unit price should not be below the list price of");
        enterAt(w, 1, 5, "90");
        QCOMPARE(w->txtEntry->text(), QString("100"));
        QCOMPARE(w->mshflexEntry->TextMatrix(1, 6), QString("200"));
    }
    // 2 × 150 = 300.
    enterAt(w, 1, 5, "150");
    QCOMPARE(w->mshflexEntry->TextMatrix(1, 6), QString("300"));
    // A raised price may be lowered again, down to the list price.
    enterAt(w, 1, 5, "120");
    QCOMPARE(w->mshflexEntry->TextMatrix(1, 6), QString("240"));
    // A doctor's fee is one fee, whatever quantity its line was given.
    setLine(w, 2, { "MD", "D01", "DR. ANA CRUZ", "2", "100", "200" });
    // An MD line's quantity is forced to 1, so the amount equals the fee typed: 1 × 150.
    enterAt(w, 2, 5, "150");
    QCOMPARE(w->mshflexEntry->TextMatrix(2, 4), QString("1"));
    QCOMPARE(w->mshflexEntry->TextMatrix(2, 6), QString("150"));
}

void TestFrmChargeSaving::saveWritesTheSlipAndStartsAfresh()
{
    frmCharge* w = openCharges();
    QVERIFY(w);
    setLine(w, 1, { "HM", "HD01", "HEMODIALYSIS", "1", "3500", "3500" });
    setLine(w, 2, { "", "", "", "", "", "" });
    w->Command1[0]->click();
    QCOMPARE(m_db->scalar("SELECT count(*) FROM Velmora..tbKidneyCharges WHERE IdNum='5001' AND ItemID='HD01' "
                          "AND RefNum = ? AND UserID='1001'", { Global::CurrentSlipNumber }).toInt(), 1);
    // After a save the grid is reset to its header and one blank row.
    QCOMPARE(w->mshflexEntry->Rows(), 2);
    QCOMPARE(w->mshflexEntry->TextMatrix(1, 2), QString());
    // After a successful save, RetrySlipNumber is left unset.
    QVERIFY(!Global::RetrySlipNumber);
}

void TestFrmChargeSaving::failedSaveKeepsTheLines()
{
    // This trigger refuses every charge insert, so the save fails on its first line.
    testsupport::exec(m_db->conn(), "CREATE TEMP TRIGGER refuse_line BEFORE INSERT ON main.tbKidneyCharges "
                         "BEGIN SELECT RAISE(ABORT, 'charge line refused'); END");
    frmCharge* w = openCharges();
    QVERIFY(w);
    setLine(w, 1, { "HM", "HD02", "HEMODIALYSIS", "1", "3500", "3500" });
    setLine(w, 2, { "", "", "", "", "", "" });
    {
        MessageScript msgs;
        msgs.expect("charge line refused");
        w->Command1[0]->click();
    }
    testsupport::exec(m_db->conn(), "DROP TRIGGER refuse_line");
    // The failed save keeps the typed line, and nothing of it reaches the table.
    QCOMPARE(w->mshflexEntry->TextMatrix(1, 2), QString("HD02"));
    QCOMPARE(m_db->scalar("SELECT count(*) FROM Velmora..tbKidneyCharges WHERE ItemID='HD02'").toInt(), 0);
}

void TestFrmChargeSaving::incompleteLineIsNamed()
{
    frmCharge* w = openCharges();
    QVERIFY(w);
    setLine(w, 1, { "HM", "HD03", "HEMODIALYSIS", "1", "3500", "3500" });
    setLine(w, 2, { "", "HD04", "HEMODIALYSIS", "1", "3500", "3500" });
    MessageScript msgs;
    msgs.expect("Line 2");
    w->Command1[0]->click();
    QCOMPARE(m_db->scalar("SELECT count(*) FROM Velmora..tbKidneyCharges WHERE ItemID IN ('HD03','HD04')").toInt(), 0);
    QCOMPARE(w->mshflexEntry->TextMatrix(2, 2), QString("HD04"));
}

// A slip without a requesting doctor is refused and the focus waits in the
// doctor's code box; the lines stay as typed.
void TestFrmChargeSaving::noDoctorIsAskedForAtTheDoctor()
{
    frmCharge* w = openCharges();
    QVERIFY(w);
    // Both the doctor's code and name are cleared, so the slip has no requesting doctor.
    w->txtDoctorID->setText(QString());
    w->txtDoctor->setText(QString());
    setLine(w, 1, { "HM", "HD05", "CATHETER CARE", "1", "300", "300" });
    setLine(w, 2, { "", "", "", "", "", "" });
    {
        MessageScript msgs;
        msgs.expect("Cannot save charges with no requesting doctor.");
        w->Command1[0]->click();
        QVERIFY(msgs.allConsumed());
    }
    QCOMPARE(m_db->scalar("SELECT count(*) FROM Velmora..tbKidneyCharges WHERE IdNum='5001' AND ItemID='HD05'").toInt(), 0);
    QCOMPARE(w->mshflexEntry->TextMatrix(1, 2), QString("HD05"));
    QCOMPARE(w->focusWidget(), w->txtDoctorID);
}

void TestFrmChargeSaving::servicePricedByClass_data()
{
    QTest::addColumn<QString>("rateClass");
    QTest::addColumn<QString>("price");
    QTest::addColumn<bool>("warned");
    // Class C takes RateC, 3900. "E " is read as E and takes RateE, 4500.
    QTest::newRow("C") << "C" << "3900" << false;
    QTest::newRow("E with a blank") << "E " << "4500" << false;
    // No rate for the class: priced 0 until the clerk types the price.
    QTest::newRow("empty class") << "" << "0" << true;
    QTest::newRow("class F") << "F" << "0" << true;
}

void TestFrmChargeSaving::servicePricedByClass()
{
    QFETCH(QString, rateClass);
    QFETCH(QString, price);
    QFETCH(bool, warned);
    // The class of the patient the window is opened for prices his services.
    openWorkstation("5001", "H1", Kind::InPatient);
    ui::Forms::get<frmFinal>()->Copies.RateClass = rateClass;
    ui::Forms::get<frmFinal>()->cmdNextPatient[5]->click();
    QVERIFY(ui::Forms::isLoaded<frmCharge>());
    frmCharge* w = ui::Forms::get<frmCharge>();
    // a price left in the cell from earlier is never charged for another service
    setLine(w, 1, { "HM", "", "", "", "999", "" });
    MessageScript msgs;
    if (warned)
        msgs.expect("price class");
    enterAt(w, 1, 2, "HD01");
    QVERIFY(msgs.allConsumed());
    QCOMPARE(w->mshflexEntry->TextMatrix(1, 2), QString("HD01"));
    QCOMPARE(w->mshflexEntry->TextMatrix(1, 5), price);
}

void TestFrmChargeSaving::sameServiceOnAnyOtherRowIsRefused_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("refused");
    // Row 1 holds HD01 and row 3 holds HD05. Both are checked, because a duplicate is refused
    // whether it sits above or below the row being typed.
    QTest::newRow("on a row above") << "HD01" << true;
    QTest::newRow("on the last row, below") << "HD05" << true;
    QTest::newRow("on no other row") << "HD02" << false;
}

void TestFrmChargeSaving::sameServiceOnAnyOtherRowIsRefused()
{
    QFETCH(QString, code);
    QFETCH(bool, refused);
    frmCharge* w = openCharges();
    QVERIFY(w);
    setLine(w, 1, { "HM", "HD01", "HEMODIALYSIS, 4 HOURS", "1", "3500", "3500" });
    setLine(w, 2, { "HM", "", "", "", "", "" });
    setLine(w, 3, { "HM", "HD05", "CATHETER CARE", "1", "300", "300" });
    MessageScript msgs;
    if (refused)
        msgs.expect("Line 2: Can't charge the same Service !");
    enterAt(w, 2, 2, code);
    QVERIFY(msgs.allConsumed());
    // A refused code is cleared from its cell; an accepted one stays.
    QCOMPARE(w->mshflexEntry->TextMatrix(2, 2), refused ? QString() : code);
}

void TestFrmChargeSaving::packageNoticeNamesThePackage()
{
    frmCharge* w = openCharges();
    QVERIFY(w);
    // The package department is PK for this test only; the rollback restores it when the test
    // ends.
    const QScopedValueRollback<QString> packages(Global::HemoPackageId, QStringLiteral("PK"));
    MessageScript msgs;
    msgs.expect("You have selected DIALYSIS STARTER SET");
    // The package code is typed in column 1, the same column as a revenue code.
    enterAt(w, 1, 1, "PKGX");
    QVERIFY(msgs.allConsumed());
    QCOMPARE(msgs.seen().value(0).title, QString("Notification"));
    QCOMPARE(w->PackageName(), QString("DIALYSIS STARTER SET"));
    // its one line at the package amount, its contents under it
    QCOMPARE(w->mshflexEntry->TextMatrix(1, 2), QString("PKGX"));
    // The package line is charged at its package amount, 3800, rather than at the sum of its
    // contents.
    QCOMPARE(w->mshflexEntry->TextMatrix(1, 6), QString("3800"));
    // The contents follow on the rows below the package line: HD05 on row 3, with " 3" as its row
    // label. PackageContentRow marks that row as a content line.
    QCOMPARE(w->mshflexEntry->TextMatrix(3, 2), QString("HD05"));
    QCOMPARE(w->mshflexEntry->TextMatrix(3, 0), QString(" 3"));
    QVERIFY(w->PackageContentRow(3));
}

// Without a package department there is no line to charge a package on.
void TestFrmChargeSaving::packageWithoutAPackageDepartmentIsRefused()
{
    frmCharge* w = openCharges();
    QVERIFY(w);
    const QScopedValueRollback<QString> packages(Global::HemoPackageId, QString());
    MessageScript msgs;
    msgs.expect("No package department is set for the unit");
    enterAt(w, 1, 1, "PKGX");
    QVERIFY(msgs.allConsumed());
    // Refused without a package department, the grid keeps only its blank row.
    QCOMPARE(w->mshflexEntry->Rows(), 2);
    QCOMPARE(w->mshflexEntry->TextMatrix(1, 2), QString());
}

QTEST_MAIN(TestFrmChargeSaving)
#include "tst_frmChargeSaving.moc"
