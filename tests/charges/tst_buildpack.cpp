// The package master and the package members of the dialysis component: a
// package poured into a charge entry grid, package statements, package tests.
#include "Session.h"
#include "TestSupport.h"
#include "charges/clsBuildPack.h"
#include "platform/components/PickListDialog.h"
#include "platform/db/DbError.h"
#include "platform/ui/FlexGrid.h"
#include "shell/Global.h"
#include "treatment/record/HemoMain.h"
#include <QTest>

using namespace testsupport;

// Each slot below is run by QtTest with init before it and cleanup after it, so no test sees
// another's package lines, grid rows or the values set on the shared HemoMain tables.
class TestBuildPack : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void loadPackageFillsFromTheLastRow();
    void unitPriceFromAmountAndQuantity_data();
    void unitPriceFromAmountAndQuantity();
    void unknownPackageAddsNothing();
    void packageStatementCarriesTheSignedInEmployee();
    void packageLinesStoredAndItemsListed();
    void packageCodeTests_data();
    void packageCodeTests();
    void packageValuesReadBackAsWritten();
    void viewPackageCodesListsEachPackageOnce();
    void inPatientPriceFlag_data();
    void inPatientPriceFlag();

private:
    void addLine(const QString& code, const QString& dept, const QString& item, const QString& qty, const QString& amount);
    // A new database per test; addLine and the SQL in the tests write straight into it.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<ui::FlexGrid> m_grid;
};

void TestBuildPack::init()
{
    // The employee 1001 is in the password table before the session is opened; the statement tests
    // expect 1001 as the signed-in user.
    m_db = std::make_unique<TestDb>();
    testsupport::exec(m_db->conn(), "INSERT INTO PASSWORD..tbPasswordMaster (EMPLOYEEID, FirstName, LastName, Initial) VALUES "
                         "('1001','Maria','Reyes','MSR')");
    m_session = std::make_unique<Session>(*m_db);
    // Eleven columns, 0 to 10, and two rows: row 0 is the heading and row 1 the empty row that
    // LoadPackage fills first.
    m_grid = std::make_unique<ui::FlexGrid>();
    m_grid->setCols(11);
    m_grid->setRows(2);
}

// Let go in the reverse of init, so the grid and the session are gone before the database they
// were made on.
void TestBuildPack::cleanup()
{
    m_grid.reset();
    m_session.reset();
    m_db.reset();
}

// One tbHemoPackage row per call; every line shares the name PACKAGE A, type '0' and package
// amount 6500.00, and its description is the item with " NAME" after it.
void TestBuildPack::addLine(const QString& code, const QString& dept, const QString& item, const QString& qty,
                            const QString& amount)
{
    testsupport::exec(m_db->conn(), "INSERT INTO Velmora..tbHemoPackage (PackageCode, PackageName, PackageType, PackageAmount, "
                         "RevenueID, ItemID, ItemDescription, Quantity, Amount) VALUES (?,'PACKAGE A','0','6500.00',?,?,?,?,?)",
                         { code, dept, item, item + " NAME", qty, amount });
}

void TestBuildPack::loadPackageFillsFromTheLastRow()
{
    addLine("PKG-A", "KM", "MD210", "1", "350.00");
    addLine("PKG-A", "LB", "21", "1", "250.00");
    addLine("PKG-A", "KU", "SP110", "2", "300.00");
    m_grid->setTextMatrix(1, 1, "HM");   // a line typed before
    // Three rows make row 2 the last, empty row; the package must start there and leave the typed
    // row 1 alone.
    m_grid->setRows(3);
    BuildPack().LoadPackage("PKG-A", *m_grid);
    QCOMPARE(m_grid->Rows(), 6);   // heading, the typed line, three package lines, a new empty row
    QCOMPARE(m_grid->TextMatrix(1, 1), QStringLiteral("HM"));
    QStringList stock, depts;
    for (int r = 2; r <= 4; ++r) {
        depts << m_grid->TextMatrix(r, 1);
        stock << m_grid->TextMatrix(r, 7);
        QCOMPARE(m_grid->TextMatrix(r, 8), QStringLiteral("PACKAGE A"));
        QCOMPARE(m_grid->TextMatrix(r, 9), QStringLiteral("PKG-A"));
        QCOMPARE(m_grid->TextMatrix(r, 10), QStringLiteral("6500.00"));
    }
    QCOMPARE(depts, QStringList({ "KM", "LB", "KU" }));
    // The location LoadPackage writes per department: 199 for KM, none for LB, 200 for KU.
    QCOMPARE(stock, QStringList({ "199", "", "200" }));
    // The row added after the last package line is wholly empty, ready for the next entry.
    for (int c = 0; c < 11; ++c)
        QVERIFY(m_grid->TextMatrix(5, c).isEmpty());
}

// The unit price is the amount over the quantity, with a quantity of 0 taken as 1: 300.00/2 gives
// 150, 300.00/0 gives 300, and 100/3 gives 33.3333333333333, at fifteen significant digits.
void TestBuildPack::unitPriceFromAmountAndQuantity_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("unitPrice");
    QTest::newRow("two for 300") << "2" << "300.00" << "150";
    QTest::newRow("quantity 0 counts as 1") << "0" << "300.00" << "300";
    QTest::newRow("three for 100") << "3" << "100" << "33.3333333333333";
}

void TestBuildPack::unitPriceFromAmountAndQuantity()
{
    QFETCH(QString, quantity);
    QFETCH(QString, amount);
    QFETCH(QString, unitPrice);
    addLine("P1", "KU", "SP110", quantity, amount);
    // The grid has only its empty row 1, so the single line lands there; columns 4, 5 and 6 hold
    // quantity, unit price and amount.
    BuildPack().LoadPackage("P1", *m_grid);
    QCOMPARE(m_grid->TextMatrix(1, 4), quantity);
    QCOMPARE(m_grid->TextMatrix(1, 5), unitPrice);
    QCOMPARE(m_grid->TextMatrix(1, 6), amount);
}

void TestBuildPack::unknownPackageAddsNothing()
{
    addLine("P1", "KU", "SP110", "1", "10");
    // No line has the code P2, so the grid keeps its two rows and row 1 stays blank.
    BuildPack().LoadPackage("P2", *m_grid);
    QCOMPARE(m_grid->Rows(), 2);
    QVERIFY(m_grid->TextMatrix(1, 1).isEmpty());
}

void TestBuildPack::packageStatementCarriesTheSignedInEmployee()
{
    // The sixth argument, the user, is passed as "someone else" but the statement carries 1001,
    // the signed-in employee, in its place.
    const db::SpCall call = clsBuildPack::spBuildPackage("P9", "SP110", "KU", "2", "300", "someone else", "DIALYZER",
                                                         "1", "HMO PACK", "5000.00");
    QCOMPARE(call.name, QStringLiteral("Velmora..spKidney_BuildPackage"));
    QCOMPARE(call.values, QStringList({ "P9", "SP110", "KU", "2", "300", "1001", "DIALYZER", "1", "HMO PACK", "5000.00" }));
    // The update takes one argument more, the old code P8, as its eighth value, for eleven values
    // in all.
    const db::SpCall update = clsBuildPack::spUpdatePackage("P9", "SP110", "KU", "2", "300", "x", "DIALYZER", "P8", "1",
                                                            "HMO PACK", "5000.00");
    QCOMPARE(update.values.size(), 11);
    QCOMPARE(update.values.at(7), QStringLiteral("P8"));
}

void TestBuildPack::packageLinesStoredAndItemsListed()
{
    db::Connection& c = m_db->conn();
    testsupport::exec(c, "INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, InventoryCode) VALUES ('SP110','DIALYZER','CS')");
    // The apostrophe in O'NEIL goes in as a bound value and must come back unchanged from the item
    // list.
    testsupport::exec(c, clsBuildPack::spBuildPackage("P9", "SP110", "KU", "2", "300", "", "DIALYZER O'NEIL", "1", "HMO PACK", "5000.00"));
    testsupport::exec(c, clsBuildPack::spBuildPackage("P9", "HD01", "HM", "1", "3500", "", "HEMODIALYSIS", "1", "HMO PACK", "5000.00"));
    QVERIFY(BuildPack().ValidateCode("P9"));
    // The code is asked for as " P9 ", blanks about it, and both lines are still listed.
    db::Recordset rs = testsupport::exec(c, db::SpCall("VELMORA..spKidney_GetPackageItems", { " P9 " }));
    QCOMPARE(rs.RecordCount(), 2);
    QCOMPARE(rs.Text("ItemID"), QStringLiteral("SP110"));
    QCOMPARE(rs.Num("Quantity"), 2.0);
    QCOMPARE(rs.Num("Amount"), 300.0);
    // InvCode comes from the inventory master row for SP110; HD01 has none there and no location
    // either.
    QCOMPARE(rs.Text("InvCode"), QStringLiteral("CS"));
    QCOMPARE(rs.Text("LocationID"), QStringLiteral("200"));
    QCOMPARE(rs.Text("ItemDescription"), QStringLiteral("DIALYZER O'NEIL"));
    rs.MoveNext();
    QCOMPARE(rs.Text("LocationID").trimmed(), QString());
    // The user argument was empty, yet the stored line holds the signed-in 1001.
    QCOMPARE(m_db->scalar("SELECT UserID FROM Velmora..tbHemoPackage WHERE ItemID = 'HD01'").toString(),
             QStringLiteral("1001"));
    // A call with only two of the statement's values is refused with a DbError.
    QVERIFY_THROWS_EXCEPTION(db::DbError, testsupport::exec(c, db::SpCall("Velmora..spKidney_BuildPackage", { "P9", "X" })));
}

void TestBuildPack::packageCodeTests_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isPackage");
    // IsPackageCode ignores case and trailing blanks but not a leading blank; a department code
    // such as HM is no package.
    QTest::newRow("the code") << "PKG-A" << true;
    QTest::newRow("other case") << "pkg-a" << true;
    QTest::newRow("trailing blanks") << "PKG-A  " << true;
    QTest::newRow("leading blank") << " PKG-A" << false;
    QTest::newRow("a department") << "HM" << false;
    QTest::newRow("empty") << "" << false;
}

void TestBuildPack::packageCodeTests()
{
    QFETCH(QString, text);
    QFETCH(bool, isPackage);
    addLine("PKG-A", "HM", "HD01", "1", "3500");
    QCOMPARE(Global::HemoMain->IsPackageCode(text, 0), isPackage);
    // Blank text is skipped; otherwise IsNewPackageCode is true exactly when the trimmed text is
    // not PKG-A in any case, so " PKG-A" is neither a package code by IsPackageCode nor a new one.
    if (!text.trimmed().isEmpty())
        QCOMPARE(Global::HemoMain->IsNewPackageCode(text), !(text.trimmed().compare("PKG-A", Qt::CaseInsensitive) == 0));
}

void TestBuildPack::packageValuesReadBackAsWritten()
{
    HemoMain& h = *Global::HemoMain;
    // The overload with an argument writes and the one without reads; the values stay text, so
    // "0.00" reads back as "0.00".
    h.PackageType("1");
    h.PackageName("HMO PACK");
    h.PackageAmount("0.00");
    QCOMPARE(h.PackageType(), QStringLiteral("1"));
    QCOMPARE(h.PackageName(), QStringLiteral("HMO PACK"));
    QCOMPARE(h.PackageAmount(), QStringLiteral("0.00"));
}

void TestBuildPack::viewPackageCodesListsEachPackageOnce()
{
    addLine("PKG-A", "HM", "HD01", "1", "3500");
    addLine("PKG-A", "KU", "SP110", "1", "1800");
    addLine("PKG-B", "HM", "HD01", "1", "3500");
    ModalScript modal;
    QStringList codes;
    // The pick list is answered by the script: its rows from 1 (row 0 is the heading) are read as
    // code and column 5, then the dialog is rejected.
    modal.then([&](QDialog* d) {
        auto* dlg = static_cast<components::PickListDialog*>(d);
        for (int r = 1; r < dlg->grdList->Rows(); ++r)
            codes << dlg->grdList->TextMatrix(r, 1) + "/" + dlg->grdList->TextMatrix(r, 5);
        return int(QDialog::Rejected);
    });
    Global::HemoMain->ViewPackageCodes();
    // One row per package, column 5 its count of lines: PKG-A has two, PKG-B one.
    QCOMPARE(codes, QStringList({ "PKG-A/2", "PKG-B/1" }));
}

void TestBuildPack::inPatientPriceFlag_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("flag");
    // Y for an IdNum in the in-patient table, even with trailing blanks; N for an out-patient
    // visit; the query turns a null answer into N, so an empty number expects N either way.
    QTest::newRow("in-patient admission") << "5001" << "Y";
    QTest::newRow("trailing blanks") << "5001  " << "Y";
    QTest::newRow("out-patient visit") << "7001B" << "N";
    QTest::newRow("unknown") << "" << "N";
}

void TestBuildPack::inPatientPriceFlag()
{
    QFETCH(QString, number);
    QFETCH(QString, flag);
    // Both patients are added for every row, so each number is tested with the in-patient and the
    // out-patient table both filled.
    testsupport::exec(m_db->conn(), "INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate) VALUES ('5001','H1','2026-01-10')");
    testsupport::exec(m_db->conn(), "INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum, AdmDate) VALUES ('7001B','H3','2026-01-14')");
    QCOMPARE(m_db->scalar("SELECT isnull(VELMORA.dbo.fn_HemoIPDPrice(?),'N') as IPDPrice", { number }).toString(), flag);
}

QTEST_MAIN(TestBuildPack)
#include "tst_buildpack.moc"
