// A package poured into the assessment grid: placed after the last line
// entered, marked, priced per unit, one package per opening of the window.
#include "Session.h"
#include "TestSupport.h"
#include "charges/clsBuildPack.h"
#include "platform/ui/FlexGrid.h"
#include "shell/Global.h"
#include <QTest>

using namespace testsupport;

// Tests of BuildPack::LoadAssessPackage on a 15-column, 9-row grid. Each test starts from a fresh
// database, session and grid, and from a package count of zero.
class TestAssessmentPackage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void placement_data();
    void placement();
    void packageColumns_data();
    void packageColumns();
    void secondPackageRefused();
    void codeWithoutLinesDoesNotCount();

private:
    void addLines(const QString& code, const QString& type, int n);
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<ui::FlexGrid> m_grid;
};

// The employee row is inserted before the Session is built over the same TestDb.
void TestAssessmentPackage::init()
{
    m_db = std::make_unique<TestDb>();
    testsupport::exec(m_db->conn(), "INSERT INTO PASSWORD..tbPasswordMaster (EMPLOYEEID, FirstName, LastName, Initial) VALUES "
                         "('1001','Maria','Reyes','MSR')");
    m_session = std::make_unique<Session>(*m_db);
    m_grid = std::make_unique<ui::FlexGrid>();
    m_grid->setCols(15);
    m_grid->setRows(9);
    // Global::PackageLoadCount is shared by every test in the process, and the tests compare it
    // with 0 and 1, so it starts at zero each time.
    Global::PackageLoadCount = 0;
    Global::EntryLineCount = 0;
}

// The Session is built from *m_db, so it is released before the database it refers to.
void TestAssessmentPackage::cleanup()
{
    Global::PackageLoadCount = 0;
    m_grid.reset();
    m_session.reset();
    m_db.reset();
}

void TestAssessmentPackage::addLines(const QString& code, const QString& type, int n)
{
    for (int i = 1; i <= n; ++i)
        testsupport::exec(m_db->conn(), "INSERT INTO Velmora..tbHemoPackage (PackageCode, PackageName, PackageType, PackageAmount, "
                             "RevenueID, ItemID, ItemDescription, Quantity, Amount) VALUES (?,?,?,'5000.00','HM',?,?,?,?)",
                             { code, code + " NAME", type, QString("IT%1").arg(i), QString("ITEM %1").arg(i),
                               i == 1 ? "2" : (i == 2 ? "0" : "1"), i == 1 ? "300.00" : "100.00" });
}

// firstRow is the row after the highest filled row, or row 1 on an empty grid, whatever row the
// code was typed in. In every case the final row count is the last package row plus two. For "10
// lines after 2": lines at rows 3..12, and 12 + 2 = 14 rows.
void TestAssessmentPackage::placement_data()
{
    QTest::addColumn<QList<int>>("filledRows");   // rows holding a line before
    QTest::addColumn<int>("typedRow");            // the row the code was typed in
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<int>("rows");
    QTest::newRow("fresh grid, 3 lines") << QList<int>{} << 1 << 3 << 1 << 5;
    QTest::newRow("10 lines after 2") << QList<int>{ 1, 2 } << 3 << 10 << 3 << 14;
    QTest::newRow("2 lines after 5") << QList<int>{ 1, 2, 3, 4, 5 } << 6 << 2 << 6 << 9;
    // a gap above, and the code typed in the gap: the lines after it are kept
    QTest::newRow("code typed in a gap") << QList<int>{ 1, 4 } << 2 << 3 << 5 << 9;
}

// Rows before the typed row get a department in column 1 and a marker "L<r>" in column 2, so the
// test can check that they survive the load.
void TestAssessmentPackage::placement()
{
    QFETCH(QList<int>, filledRows);
    QFETCH(int, typedRow);
    QFETCH(int, lines);
    QFETCH(int, firstRow);
    QFETCH(int, rows);
    addLines("PKG-T", "1", lines);
    for (int r : filledRows) {
        m_grid->setTextMatrix(r, 1, "LB");
        m_grid->setTextMatrix(r, 2, QString("L%1").arg(r));
    }
    m_grid->setTextMatrix(typedRow, 1, "PKG-T");
    QVERIFY(BuildPack().LoadAssessPackage("PKG-T", *m_grid, typedRow));
    QCOMPARE(m_grid->Rows(), rows);
    for (int r : filledRows)
        QCOMPARE(m_grid->TextMatrix(r, 2), QString("L%1").arg(r));
    for (int i = 0; i < lines; ++i) {
        // Every package line is marked "*" in column 0, and its item sits in column 2 in the order
        // it was stored.
        QCOMPARE(m_grid->TextMatrix(firstRow + i, 0), QStringLiteral("*"));
        QCOMPARE(m_grid->TextMatrix(firstRow + i, 2), QString("IT%1").arg(i + 1));
    }
    // Nothing follows the package: the row after its last line has no code.
    QVERIFY(m_grid->TextMatrix(firstRow + lines, 1).isEmpty());
    // Only the gap case types the code in its own row above the package. In the other cases the
    // typed row is firstRow, which the first package line overwrites.
    if (!filledRows.contains(typedRow) && typedRow < firstRow)
        QVERIFY(m_grid->TextMatrix(typedRow, 1).isEmpty());   // the typed code is not a line
    // One accepted package raises the count from init's 0 to 1.
    QCOMPARE(Global::PackageLoadCount, 1);
}

// A package of type "0" leaves column 11 blank; a package of type "1" puts its code there.
void TestAssessmentPackage::packageColumns_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("codeColumn");
    QTest::newRow("NON-HMO") << "0" << "";
    QTest::newRow("HMO") << "1" << "PKG-T";
}

// Columns 1 to 6 hold revenue, item, description, price, quantity and amount. Columns 11 to 13
// hold package code, package amount and package name, and columns 7 to 10 stay empty.
void TestAssessmentPackage::packageColumns()
{
    QFETCH(QString, type);
    QFETCH(QString, codeColumn);
    addLines("PKG-T", type, 3);
    QVERIFY(BuildPack().LoadAssessPackage("PKG-T", *m_grid, 1));
    // quantity 2 and 300.00: price 150.00; quantity 0: the amount is the
    // price; both in the "0.00" form of the grid's typed lines
    const QStringList first = { "HM", "IT1", "ITEM 1", "150.00", "2", "300.00" };
    for (int c = 1; c <= 6; ++c)
        QCOMPARE(m_grid->TextMatrix(1, c), first[c - 1]);
    QCOMPARE(m_grid->TextMatrix(2, 4), QStringLiteral("100.00"));
    for (int r = 1; r <= 3; ++r) {
        QCOMPARE(m_grid->TextMatrix(r, 11), codeColumn);
        QCOMPARE(m_grid->TextMatrix(r, 12), QStringLiteral("5000.00"));
        QCOMPARE(m_grid->TextMatrix(r, 13), QStringLiteral("PKG-T NAME"));
        for (int c = 7; c <= 10; ++c)
            QVERIFY(m_grid->TextMatrix(r, c).isEmpty());
    }
}

// Each load runs on a new BuildPack, so the refusal of a second package carries across separate
// BuildPack objects.
void TestAssessmentPackage::secondPackageRefused()
{
    addLines("PKG-T", "1", 2);
    addLines("PKG-U", "1", 2);
    QVERIFY(BuildPack().LoadAssessPackage("PKG-T", *m_grid, 1));
    m_grid->setTextMatrix(3, 1, "PKG-U");
    // The message script checks that exactly this text is shown, and records the title it was
    // shown under.
    MessageScript msgs;
    msgs.expect("You have already entered a package for this patient...");
    QVERIFY(!BuildPack().LoadAssessPackage("PKG-U", *m_grid, 3));
    QVERIFY(msgs.allConsumed());
    QCOMPARE(msgs.seen().first().title, QStringLiteral("Velmora"));
    QCOMPARE(m_grid->TextMatrix(3, 1), QStringLiteral("PKG-U"));   // the grid as the window left it
    // Four rows: the first package's two lines at rows 1 and 2, plus two, as in placement.
    QCOMPARE(m_grid->Rows(), 4);
    QCOMPARE(Global::PackageLoadCount, 1);
}

// PKG-X has no rows in tbHemoPackage. The failed load must neither count nor touch the grid, so a
// real package can still be taken.
void TestAssessmentPackage::codeWithoutLinesDoesNotCount()
{
    addLines("PKG-T", "1", 2);
    m_grid->setTextMatrix(1, 1, "PKG-X");
    QVERIFY(!BuildPack().LoadAssessPackage("PKG-X", *m_grid, 1));
    QCOMPARE(Global::PackageLoadCount, 0);
    QCOMPARE(m_grid->Rows(), 9);
    // a package with lines is still taken afterwards
    QVERIFY(BuildPack().LoadAssessPackage("PKG-T", *m_grid, 1));
    // The package lines replace the unknown code that was typed in row 1.
    QCOMPARE(m_grid->TextMatrix(1, 2), QStringLiteral("IT1"));
}

QTEST_MAIN(TestAssessmentPackage)
#include "tst_assessmentpackage.moc"
