// The package builder's writes: a package added, written back under the code it
// was loaded with, and deleted, each in one transaction; the refusals of a
// package that cannot be saved.
#include "ProcOverride.h"
#include "Session.h"
#include "TableRows.h"
#include "TestSupport.h"
#include "charges/PackageBuilding.h"
#include "charges/clsBuildPack.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include <QTest>

using namespace testsupport;
using PackageBuilding::Header;
using PackageBuilding::Line;

// Fixture for the package builder's tests: init gives each test its own TestDb with the seeded
// package OLD1 and a Session, and cleanup drops both, so no write carries over from one test to
// the next.
class TestPackageBuilding : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void addWritesEveryLineWithTheHeader();
    void addRefusesATakenCode();
    void addFailingLineWritesNothing();
    void refusals_data();
    void refusals();
    void everyWriteReadsItsFigures_data();
    void everyWriteReadsItsFigures();
    void writeBackReplacesTheLoadedPackage();
    void writeBackRefusedUnderAnotherCode_data();
    void writeBackRefusedUnderAnotherCode();
    void writeBackFailingLineKeepsTheStoredPackage();
    void updateMovesThePackageToItsNewCode();
    void deleteCountsTheLinesDeleted();
    void loadGivesHeaderAndLines();
    void gridLinesSkipRowsWithoutDepartment();

private:
    // Gives the stored rows of one package code as pipe-joined strings in insertion order (ORDER
    // BY rowid), so comparisons check the order of the lines as well as their fields.
    QStringList stored(const QString& code);
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Session> m_session;
};

namespace {

// Three lines in the order department, item code, description, quantity and amount; the third has
// an empty quantity, and the amounts 3500 + 3600 + 1500 sum to the 8600.00 used as the header
// amount.
const QVector<Line> kLines = { { "HM", "HD01", "HEMODIALYSIS TREATMENT, 4 HOURS", "1", "3500.00" },
                               { "KU", "SP110", "DIALYZER, HIGH FLUX 1.6 SQ.M.", "2", "3600.00" },
                               { "MD", "D001", "(PF) DR. SANTOS, ANA", "", "1500.00" } };

// Header in the order code, name, type and amount; type "1" is the one the refusal rows treat as
// needing a package amount, while "0" may leave it blank.
Header header(const QString& code, const QString& type = "1")
{
    return { code, "TEST PACKAGE", type, "8600.00" };
}

} // namespace

void TestPackageBuilding::init()
{
    m_db = std::make_unique<TestDb>();
    // The employee is inserted before the Session is built; every row written by the tests then
    // carries UserID 1001, while the seeded OLD1 rows carry 1002, so a write-back visibly restamps
    // them.
    testsupport::exec(m_db->conn(), "INSERT INTO PASSWORD..tbPasswordMaster (EMPLOYEEID, FirstName, LastName, Initial) VALUES "
                         "('1001','Maria','Reyes','MSR')");
    m_session = std::make_unique<Session>(*m_db);
    // OLD1 is seeded with two lines, HEMODIALYSIS then HEPARIN; the delete count of 2 and the load
    // of MD210 as the second line both rest on these rows.
    testsupport::exec(m_db->conn(), "INSERT INTO Velmora..tbHemoPackage (PackageCode, PackageName, PackageType, PackageAmount, "
                         "RevenueID, ItemID, ItemDescription, Quantity, Amount, UserID) VALUES "
                         "('OLD1','OLD PACKAGE','0','0.00','HM','HD01','HEMODIALYSIS','1','3500.00','1002'),"
                         "('OLD1','OLD PACKAGE','0','0.00','KM','MD210','HEPARIN','2','700.00','1002')");
}

void TestPackageBuilding::cleanup()
{
    // The session is released before the database it was built from.
    m_session.reset();
    m_db.reset();
}

QStringList TestPackageBuilding::stored(const QString& code)
{
    return tableRows(m_db->conn(),
                     "SELECT PackageCode, PackageName, PackageType, PackageAmount, RevenueID, ItemID, "
                     "ItemDescription, Quantity, Amount, UserID FROM Velmora..tbHemoPackage WHERE PackageCode = ? "
                     "ORDER BY rowid",
                     { code });
}

void TestPackageBuilding::addWritesEveryLineWithTheHeader()
{
    QString error;
    QVERIFY2(PackageBuilding::AddPackage(m_db->conn(), header("NEW1"), kLines, &error), qPrintable(error));
    // The header fields are repeated on every line row, and the third line's empty quantity is
    // stored as an empty field.
    QCOMPARE(stored("NEW1"), (QStringList{
        "NEW1|TEST PACKAGE|1|8600.00|HM|HD01|HEMODIALYSIS TREATMENT, 4 HOURS|1|3500.00|1001",
        "NEW1|TEST PACKAGE|1|8600.00|KU|SP110|DIALYZER, HIGH FLUX 1.6 SQ.M.|2|3600.00|1001",
        "NEW1|TEST PACKAGE|1|8600.00|MD|D001|(PF) DR. SANTOS, ANA||1500.00|1001" }));
}

void TestPackageBuilding::addRefusesATakenCode()
{
    QString error;
    // The code as the server compares it: case and surrounding blanks do not count.
    QVERIFY(!PackageBuilding::AddPackage(m_db->conn(), header(" old1 "), kLines, &error));
    QCOMPARE(error, QStringLiteral("Package Code Already Exist!"));
    // The refused add leaves both rows of OLD1 in place.
    QCOMPARE(stored("OLD1").size(), 2);
}

void TestPackageBuilding::addFailingLineWritesNothing()
{
    int calls = 0;
    // The stored procedure's own handler is kept so that the override can pass the first two calls
    // through and throw only on the third line.
    auto original = *db::ProcRegistry::instance().find("Velmora..spKidney_BuildPackage");
    ProcOverride fail("Velmora..spKidney_BuildPackage", [&](db::Connection& c, const QStringList& a) {
        if (++calls == 3)
            throw db::DbError("disk full");
        return original(c, a);
    });
    QString error;
    QVERIFY(!PackageBuilding::AddPackage(m_db->conn(), header("NEW1"), kLines, &error));
    // The message is the fixed prefix, two spaces, then the database error's text.
    QCOMPARE(error, QStringLiteral("Error While Saving Package  disk full"));
    QCOMPARE(calls, 3);
    QVERIFY(stored("NEW1").isEmpty());
}

void TestPackageBuilding::refusals_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("amountBox");
    // With withLines false the package has no lines at all.
    QTest::addColumn<bool>("withLines");
    // When non-empty, it replaces the amount of the second line.
    QTest::addColumn<QString>("zeroAmount");
    QTest::addColumn<QString>("refusal");

    // A code of blanks only is treated as no code.
    QTest::newRow("no code") << "  " << "P" << "1" << "10" << true << "" << "Input Package Code...";
    QTest::newRow("no name") << "P1" << "" << "1" << "10" << true << "" << "Input Package Name...";
    QTest::newRow("no type") << "P1" << "P" << "" << "10" << true << "" << "Choose the Package Type...";
    // An amount box of blanks is refused for type "1"; the next row shows an empty box passing for
    // type "0".
    QTest::newRow("HMO without amount") << "P1" << "P" << "1" << " " << true << ""
                                        << "Package Amount Left Blank...";
    QTest::newRow("NON-HMO without amount") << "P1" << "P" << "0" << "" << true << "" << "";
    // A package with no lines is refused even when its type needs no amount.
    QTest::newRow("no lines") << "P1" << "P" << "0" << "" << false << ""
                              << "The package has no lines. Enter at least one line...";
    // A second line whose amount is 0.00 is refused with a message naming that line by its
    // description.
    QTest::newRow("a line at 0") << "P1" << "P" << "1" << "10" << true << "0.00"
                                 << "Please enter the quantity for the exam DIALYZER, HIGH FLUX 1.6 SQ.M..";
    // figures that are none are named, not stored
    QTest::newRow("an amount box of letters") << "P1" << "P" << "1" << "abc" << true << ""
                                              << "\"abc\" cannot be read as the package amount: type it in figures, such as 2, 1500 or 1,500.50.";
    QTest::newRow("a line's amount of two points") << "P1" << "P" << "1" << "10" << true << "1.5.2"
                                                   << "Line 2: \"1.5.2\" cannot be read as an amount: type it in figures, such as 2, 1500 or 1,500.50.";
    // A grouping comma in the amount box is accepted.
    QTest::newRow("a separated amount box") << "P1" << "P" << "1" << "1,500" << true << "" << "";
    // figures beyond what the bill holds are named, not stored
    QTest::newRow("an amount box of twenty nines")
        << "P1" << "P" << "1" << "99999999999999999999" << true << ""
        << "\"99999999999999999999\" is too large for the package amount: the largest figure taken is "
           "9999999999999.99.";
    QTest::newRow("a line's amount of 1.0e+26 in figures")
        << "P1" << "P" << "1" << "10" << true << "100000000000000000000000000"
        << "Line 2: \"100000000000000000000000000\" is too large for an amount: the largest figure taken is "
           "9999999999999.99.";
}

void TestPackageBuilding::refusals()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(QString, amountBox);
    QFETCH(bool, withLines);
    QFETCH(QString, zeroAmount);
    QFETCH(QString, refusal);
    // Every row with withLines false has an empty zeroAmount, so lines[1] below is only reached
    // when there are three lines.
    QVector<Line> lines = withLines ? kLines : QVector<Line>{};
    if (!zeroAmount.isEmpty())
        lines[1].Amount = zeroAmount;
    // The header's amount is passed as 0.00, so only amountBox decides the package-amount checks.
    const PackageBuilding::Refusal r = PackageBuilding::CheckPackage({ code, name, type, "0.00" }, amountBox, lines);
    QCOMPARE(r.Text, refusal);
    // refused() must agree with whether a refusal text was given.
    QCOMPARE(r.refused(), !refusal.isEmpty());
}

void TestPackageBuilding::everyWriteReadsItsFigures_data()
{
    QTest::addColumn<QString>("write");          // add, write back, update
    QTest::addColumn<QString>("packageAmount");
    QTest::addColumn<QString>("quantity");       // of the second line
    QTest::addColumn<QString>("amount");         // of the second line
    QTest::addColumn<QString>("refusal");        // "" when stored
    QTest::addColumn<QString>("stored");         // package amount|quantity|amount of the second line
    const QString tooLarge = QStringLiteral("is too large for an amount: the largest figure taken is 9999999999999.99.");
    // Each case is repeated for all three writes, under row names such as "add, grouped figures".
    for (const char* write : { "add", "write back", "update" }) {
        // The commas are dropped on storing while the rest of each figure stays as typed: 1,200 is
        // stored as 1200 and 3,600.00 as 3600.00.
        QTest::addRow("%s, grouped figures", write)
            << write << "8,600.00" << "1,200" << "3,600.00" << "" << "8600.00|1200|3600.00";
        QTest::addRow("%s, an amount of 1.0e+26 in figures", write)
            << write << "8600.00" << "2" << "100000000000000000000000000" << "Line 2: \"100000000000000000000000000\" " + tooLarge
            << "";
        // Exponent notation is not read as a figure, though the same value written out in digits
        // is refused only for its size.
        QTest::addRow("%s, an amount of 1e26", write)
            << write << "8600.00" << "2" << "1e26" << "Line 2: \"1e26\" cannot be read as an amount" << "";
        QTest::addRow("%s, a quantity that is not a number", write)
            << write << "8600.00" << "NaN" << "3600.00" << "Line 2: \"NaN\" cannot be read as a quantity" << "";
        QTest::addRow("%s, a package amount of twenty nines", write)
            << write << QString(20, QLatin1Char('9')) << "2" << "3600.00"
            << "\"" + QString(20, QLatin1Char('9')) + "\" is too large for the package amount" << "";
    }
}

// Whichever write stores a package, its figures are read as the builder reads
// them: grouping commas are taken and go on as read, and a figure that is none
// or beyond the largest is refused naming its line, before anything is written.
void TestPackageBuilding::everyWriteReadsItsFigures()
{
    QFETCH(QString, write);
    QFETCH(QString, packageAmount);
    QFETCH(QString, quantity);
    QFETCH(QString, amount);
    QFETCH(QString, refusal);
    QFETCH(QString, stored);
    QVector<Line> lines = kLines;
    lines[1].Quantity = quantity;
    lines[1].Amount = amount;
    // An add goes under the unused code NEW1; a write-back or update goes under OLD1, loaded and
    // written under the same code.
    const QString code = write == QLatin1String("add") ? QStringLiteral("NEW1") : QStringLiteral("OLD1");
    Header h = header(code);
    h.Amount = packageAmount;
    // Taken before the write so that a refusal can be shown to leave the stored rows untouched.
    const QStringList before = this->stored(code);
    QString error;
    bool ok = false;
    if (write == QLatin1String("add"))
        ok = PackageBuilding::AddPackage(m_db->conn(), h, lines, &error);
    else if (write == QLatin1String("write back"))
        ok = PackageBuilding::WriteBackPackage(m_db->conn(), code, h, lines, &error);
    else
        ok = PackageBuilding::UpdatePackage(m_db->conn(), code, h, lines, &error);
    QCOMPARE(ok, refusal.isEmpty());
    if (!ok) {
        // The rows give only the start of each refusal, so a prefix match is enough.
        QVERIFY2(error.startsWith(refusal), qPrintable(error));
        QCOMPARE(this->stored(code), before);
        return;
    }
    // SP110 is the item code of the second line, the one whose figures the row changed.
    QCOMPARE(tableRows(m_db->conn(), "SELECT PackageAmount, Quantity, Amount FROM Velmora..tbHemoPackage WHERE "
                                     "PackageCode = ? AND ItemID = 'SP110'", { code }),
             QStringList{ stored });
}

void TestPackageBuilding::writeBackReplacesTheLoadedPackage()
{
    QString error;
    // The first line is kept and the seeded HEPARIN line is replaced by EPOETIN.
    const QVector<Line> edited = { kLines[0], { "KM", "MD220", "EPOETIN", "1", "1200.00" } };
    // The code box reads "old1" against the loaded "OLD1" and is accepted; the rows below show the
    // lines stored under OLD1.
    QVERIFY2(PackageBuilding::WriteBackPackage(m_db->conn(), "OLD1", { "old1", "RENAMED", "1", "4700.00" }, edited,
                                               &error),
             qPrintable(error));
    QCOMPARE(stored("OLD1"), (QStringList{
        "OLD1|RENAMED|1|4700.00|HM|HD01|HEMODIALYSIS TREATMENT, 4 HOURS|1|3500.00|1001",
        "OLD1|RENAMED|1|4700.00|KM|MD220|EPOETIN|1|1200.00|1001" }));
}

// The lines replace those of the old code and of the new one: nothing of the
// old package is left behind or joins them.
void TestPackageBuilding::updateMovesThePackageToItsNewCode()
{
    QString error;
    // NEW2 first holds the doctor line, so the update must drop it as well as OLD1's lines.
    QVERIFY2(PackageBuilding::AddPackage(m_db->conn(), header("NEW2"), { kLines[2] }, &error), qPrintable(error));
    QVERIFY2(PackageBuilding::UpdatePackage(m_db->conn(), "OLD1", header("NEW2"), { kLines[0] }, &error),
             qPrintable(error));
    QVERIFY(stored("OLD1").isEmpty());
    QCOMPARE(stored("NEW2"), QStringList{
        "NEW2|TEST PACKAGE|1|8600.00|HM|HD01|HEMODIALYSIS TREATMENT, 4 HOURS|1|3500.00|1001" });
}

void TestPackageBuilding::writeBackRefusedUnderAnotherCode_data()
{
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("error");
    // The message quotes both the loaded code and what the box now reads.
    QTest::newRow("box edited after loading") << "OLD1" << "NEW1"
        << "The package loaded is OLD1, but the code box now reads NEW1. Load the package again or type its code back.";
    // An emptied box is reported the same way, with nothing between "reads" and the full stop.
    QTest::newRow("box emptied") << "OLD1" << ""
        << "The package loaded is OLD1, but the code box now reads . Load the package again or type its code back.";
    // With no code loaded, the refusal asks for a load instead of comparing codes.
    QTest::newRow("nothing loaded") << "" << "OLD1" << "Load the package first: type its code and press Enter.";
}

void TestPackageBuilding::writeBackRefusedUnderAnotherCode()
{
    QFETCH(QString, loaded);
    QFETCH(QString, box);
    QFETCH(QString, error);
    const QStringList before = stored("OLD1");
    QString why;
    QVERIFY(!PackageBuilding::WriteBackPackage(m_db->conn(), loaded, header(box), kLines, &why));
    QCOMPARE(why, error);
    QCOMPARE(stored("OLD1"), before);
    // A refused write-back must not create rows under the box's code either.
    QVERIFY(stored("NEW1").isEmpty());
}

void TestPackageBuilding::writeBackFailingLineKeepsTheStoredPackage()
{
    const QStringList before = stored("OLD1");
    int calls = 0;
    auto original = *db::ProcRegistry::instance().find("Velmora..spKidney_BuildPackage");
    ProcOverride fail("Velmora..spKidney_BuildPackage", [&](db::Connection& c, const QStringList& a) {
        // The failure comes on the second line, after the old rows have been deleted and the first
        // new line written.
        if (++calls == 2)
            throw db::DbError("connection lost");
        return original(c, a);
    });
    QString error;
    QVERIFY(!PackageBuilding::WriteBackPackage(m_db->conn(), "OLD1", header("OLD1"), kLines, &error));
    QCOMPARE(error, QStringLiteral("Error While Saving Package  connection lost"));
    // the delete and the first line are rolled back with the failing one
    QCOMPARE(stored("OLD1"), before);
}

void TestPackageBuilding::deleteCountsTheLinesDeleted()
{
    QString error;
    // The leading blank does not stop the code matching; the count is the number of rows removed,
    // 2 here.
    QCOMPARE(PackageBuilding::DeletePackage(m_db->conn(), " OLD1", &error), 2);
    QVERIFY(stored("OLD1").isEmpty());
    // A second delete of the same code, and a delete with an empty code, both remove nothing and
    // give 0.
    QCOMPARE(PackageBuilding::DeletePackage(m_db->conn(), "OLD1", &error), 0);
    QCOMPARE(PackageBuilding::DeletePackage(m_db->conn(), "", &error), 0);
}

void TestPackageBuilding::loadGivesHeaderAndLines()
{
    // Looked up in lower case; the header's code comes back as it was asked for, "old1", not as
    // stored.
    const PackageBuilding::Stored p = PackageBuilding::LoadPackage(m_db->conn(), "old1");
    QVERIFY(p.found);
    QCOMPARE(p.header.Code, QStringLiteral("old1"));
    QCOMPARE(p.header.Name, QStringLiteral("OLD PACKAGE"));
    QCOMPARE(p.header.Type, QStringLiteral("0"));
    QCOMPARE(p.lines.size(), 2);
    QCOMPARE(p.lines[1].ItemCode, QStringLiteral("MD210"));
    QCOMPARE(p.lines[1].Quantity, QStringLiteral("2"));
    // An unknown code gives found false.
    QVERIFY(!PackageBuilding::LoadPackage(m_db->conn(), "NONE").found);
}

void TestPackageBuilding::gridLinesSkipRowsWithoutDepartment()
{
    ui::FlexGrid grid;
    // Data go in rows 1 to 4 and columns 1 to 6, leaving row 0 and column 0 empty.
    grid.setCols(11);
    grid.setRows(5);
    // Columns are department, item code, description, unit price, quantity and amount; the second
    // row is blank and the fourth has no department.
    const char* rows[][6] = { { "HM", "HD01", "HEMO", "3500.00", "1", "3500.00" },
                              { "", "", "", "", "", "" },
                              { "KU", "SP110", "DIALYZER", "1800.00", "2", "3600.00" },
                              { "", "X", "NO DEPARTMENT", "", "1", "5.00" } };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c)
            grid.setTextMatrix(r + 1, c + 1, QString::fromLatin1(rows[r][c]));
    // Only the two rows with a department come back, in grid order.
    const QVector<Line> lines = PackageBuilding::GridLines(grid);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[1].DepartmentCode, QStringLiteral("KU"));
    QCOMPARE(lines[1].Quantity, QStringLiteral("2"));
    // The amount is taken from the amount column, 3600.00, not the unit price of 1800.00.
    QCOMPARE(lines[1].Amount, QStringLiteral("3600.00"));
}

// QTEST_MAIN supplies main, and the moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_MAIN(TestPackageBuilding)
#include "tst_packagebuilding.moc"
