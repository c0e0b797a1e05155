// Saving an assessment: the checks, the number drawn in the save's own
// transaction, the lines written, the list and revocation of assessments, and
// the charge slip printed for an assessment number.
#include "ProcOverride.h"
#include "Session.h"
#include "TableRows.h"
#include "TestSupport.h"
#include "assessment/AssessmentSaving.h"
#include "platform/db/DbError.h"
#include "platform/db/ProcRegistry.h"
#include "platform/db/SpCall.h"
#include "platform/reports/Report.h"
#include "platform/reports/ReportPainter.h"
#include "platform/reports/ReportRenderer.h"
#include "shell/Module1.h"
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <thread>

using namespace testsupport;
using AssessmentSaving::Assessment;
using AssessmentSaving::Line;

namespace {

// A line as typed in the grid: the description is the item plus " NAME", the price is the amount,
// and there is no package code or name, with package amount "0".
Line typed(const QString& dept, const QString& item, const QString& qty, const QString& amount)
{
    return { dept, item, item + " NAME", amount, qty, amount, "", "0", "" };
}

// Four grid rows, the second blank and the fourth a line of package PKG-H at 5000.00. The patient
// name and doctor code carry blanks, which Save trims, as numberDrawnAndLinesWritten shows.
Assessment sample()
{
    Assessment a;
    a.PatientName = "  DELA CRUZ, JUAN  ";
    a.AdmissionNumber = "24000077";
    a.HospitalNumber = "000123";
    a.DoctorCode = " D001 ";
    a.DoctorName = "DR. SANTOS,ANA";
    a.Lines = { typed("HM", "HD01", "1", "3500.00"), Line{}, typed("KU", "SP110", "2", "3400.00"),
                { "HM", "HD05", "HD05 NAME", "300", "1", "300.00", "PKG-H", "5000.00", "HMO DIALYSIS PACKAGE" } };
    return a;
}

} // namespace

// Declaring the metatypes lets QTest::addColumn and QFETCH carry these types in data-driven tests.
Q_DECLARE_METATYPE(AssessmentSaving::Assessment)
Q_DECLARE_METATYPE(QVector<AssessmentSaving::Line>)

class TestAssessmentSaving : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void numberDrawnAndLinesWritten();
    void groupedFiguresGoOnAsRead();
    void refusedBeforeDrawing_data();
    void refusedBeforeDrawing();
    void doctorCheck_data();
    void doctorCheck();
    void failureAtTheLastWriteLeavesNothing();
    void missingCounterRowIsAnError();
    void concurrentSavesGetDistinctNumbers();
    void statusListAndRevocation();
    void previousAssessmentsByName_data();
    void previousAssessmentsByName();
    void revocationKeepsTheRevokingEmployee();
    void slipPrintsTheAssessmentsOwnLines();
    void totalOfAnAssessment_data();
    void totalOfAnAssessment();
    void packageSlipTotalsThePackageAmount_data();
    void packageSlipTotalsThePackageAmount();
    void printRowsGoThroughTheDumpProcedures();
    void printTableIsNeverSeenByAnotherWorkstation();

private:
    // Fills the print table for a slip and reads the report while it is filled. Returns the number
    // of print rows seen at that moment, "|", and the rendered text.
    QString printedSlip(const QString& number, const QVector<Line>& lines, const QString& employee);
    // Counts saved lines of every assessment.
    int lineCount() { return m_db->scalar("SELECT COUNT(*) FROM Velmora..tbKidneyAssessment").toInt(); }
    // The counter holds the next number to hand out. A fresh TestDb starts it at 1, which the
    // refusal tests rely on.
    int counter() { return m_db->scalar("SELECT AssessmentNum FROM BILLING..tbAssessmentNum").toInt(); }
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Session> m_session;
};

void TestAssessmentSaving::init()
{
    m_db = std::make_unique<TestDb>();
    testsupport::exec(m_db->conn(), "INSERT INTO PASSWORD..tbPasswordMaster (EMPLOYEEID, FirstName, LastName, Initial) VALUES "
                         "('1001','Maria','Reyes','MSR')");
    m_session = std::make_unique<Session>(*m_db);
}

// The Session refers to the TestDb, so it goes first.
void TestAssessmentSaving::cleanup()
{
    m_session.reset();
    m_db.reset();
}

// With the counter at 7 the save takes TQ-7 and leaves 8. Each written row carries the trimmed
// name, the trimmed doctor code and station TQ, and amounts are read back without decimals.
void TestAssessmentSaving::numberDrawnAndLinesWritten()
{
    testsupport::exec(m_db->conn(), "UPDATE BILLING..tbAssessmentNum SET AssessmentNum = 7");
    QString number, error;
    AssessmentSaving::Refusal refusal;
    QVERIFY2(AssessmentSaving::Save(m_db->conn(), sample(), &number, &refusal, &error), qPrintable(error));
    QCOMPARE(number, QStringLiteral("TQ-7"));
    QCOMPARE(counter(), 8);
    // ifnull turns a null package code into '', so the typed lines show an empty field there.
    const QStringList rows = tableRows(
        m_db->conn(),
        "SELECT AssessmentNum, PatientName, RevenueID, ItemID, Quantity, Amount, StationID, UserID, IdNum, HospNum, "
        "ifnull(PackageCode, ''), PackageAmount, DoctorID, DoctorName FROM Velmora..tbKidneyAssessment "
        "ORDER BY AssessLineID");
    // the blank row is neither saved nor counted; a typed line has no package
    QCOMPARE(rows, QStringList({
        "TQ-7|DELA CRUZ, JUAN|HM|HD01|1|3500|TQ|1001|24000077|000123||0|D001|DR. SANTOS,ANA",
        "TQ-7|DELA CRUZ, JUAN|KU|SP110|2|3400|TQ|1001|24000077|000123||0|D001|DR. SANTOS,ANA",
        "TQ-7|DELA CRUZ, JUAN|HM|HD05|1|300|TQ|1001|24000077|000123|PKG-H|5000|D001|DR. SANTOS,ANA" }));
}

// Figures typed with grouping commas are taken by the save's check and go on as
// read, to the assessment's lines and to the slip's print rows.
void TestAssessmentSaving::groupedFiguresGoOnAsRead()
{
    Assessment a = sample();
    // Quantity "1,200" and amount "3,600.00" are written as 1200 and 3600.
    a.Lines = { typed("KU", "SP110", "1,200", "3,600.00"),
                { "HM", "HD05", "HD05 NAME", "1,300", "1", "1,300.00", "PKG-H", "5,000.00", "HMO DIALYSIS PACKAGE" } };
    QString number, error;
    QVERIFY2(AssessmentSaving::Save(m_db->conn(), a, &number, nullptr, &error), qPrintable(error));
    QCOMPARE(tableRows(m_db->conn(), "SELECT ItemID, Quantity, Amount, PackageAmount FROM Velmora..tbKidneyAssessment "
                                     "ORDER BY AssessLineID"),
             (QStringList{ "SP110|1200|3600|0", "HD05|1|1300|5000" }));
    QStringList printed;
    QVERIFY2(AssessmentSaving::PrintSlip(m_db->conn(), a.Lines, "1001", [&] {
        printed = tableRows(m_db->conn(), "SELECT ItemID, Quantity, Amount, PackageAmount FROM "
                                          "Velmora..tbKidneyChargePrint ORDER BY PrintID");
    }, &error), qPrintable(error));
    // Print rows join department and item ("KU" + "SP110") and keep the amount with two decimals.
    QCOMPARE(printed, (QStringList{ "KUSP110|1200|3600.00|0", "HMHD05|1|1300.00|5000" }));
}

// Every case is refused by the checks before a number is drawn.
void TestAssessmentSaving::refusedBeforeDrawing_data()
{
    QTest::addColumn<Assessment>("assessment");
    QTest::addColumn<QString>("message");
    Assessment comma = sample();
    comma.PatientName = " , ";
    QTest::newRow("name only a comma") << comma << "Please enter the patient's lastname.";
    Assessment empty = sample();
    empty.Lines = { Line{}, Line{} };
    QTest::newRow("no line") << empty << "No data to be saved!";
    Assessment zero = sample();
    // Lines[2] is the KU SP110 row, so the message names its description "SP110 NAME".
    zero.Lines[2].Amount = "0.00";
    QTest::newRow("zero amount") << zero << "Please enter the quantity for the exam SP110 NAME.";
    Assessment letters = sample();
    letters.Lines[2].Amount = "abc";
    QTest::newRow("amount not a number") << letters
                                         << "Line 2: \"abc\" cannot be read as an amount: type it in figures, such as 2, 1500 or 1,500.50.";
    Assessment twoPoints = sample();
    twoPoints.Lines[0].Quantity = "1.5.2";
    QTest::newRow("quantity with two points") << twoPoints
                                              << "Line 1: \"1.5.2\" cannot be read as a quantity: type it in figures, such as 2, 1500 or 1,500.50.";
    Assessment tooLarge = sample();
    // A 27-digit figure, far above the largest amount taken, 9999999999999.99.
    tooLarge.Lines[2].Amount = "100000000000000000000000000";
    QTest::newRow("an amount of 1.0e+26 in figures")
        << tooLarge
        << "Line 2: \"100000000000000000000000000\" is too large for an amount: the largest figure taken is "
           "9999999999999.99.";
    Assessment price = sample();
    // 10,000,000,000,000 is 9999999999999.99 plus one cent.
    price.Lines[0].Price = "10,000,000,000,000";
    QTest::newRow("a price a cent beyond the largest")
        << price << "Line 1: \"10,000,000,000,000\" is too large for a price: the largest figure taken is "
                    "9999999999999.99.";
}

// A refusal leaves the caller's number untouched, draws nothing from the counter and writes no
// line.
void TestAssessmentSaving::refusedBeforeDrawing()
{
    QFETCH(Assessment, assessment);
    QFETCH(QString, message);
    QString number = "unchanged", error;
    AssessmentSaving::Refusal refusal;
    QVERIFY(!AssessmentSaving::Save(m_db->conn(), assessment, &number, &refusal, &error));
    QCOMPARE(refusal.Text, message);
    QCOMPARE(refusal.Title, QStringLiteral("Assessment"));
    QCOMPARE(number, QStringLiteral("unchanged"));
    QCOMPARE(counter(), 1);
    QCOMPARE(lineCount(), 0);
}

// A doctor typed by name is accepted with code "0", and a code alone is accepted; only both empty
// is refused.
void TestAssessmentSaving::doctorCheck_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("refused");
    QTest::newRow("neither") << "" << "" << true;
    QTest::newRow("typed by name, code 0") << "0" << "DR. LOPEZ" << false;
    QTest::newRow("code only") << "D001" << "" << false;
}

// CheckDoctor is called apart from Save. The expected title is spelt as the code shows it.
void TestAssessmentSaving::doctorCheck()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(bool, refused);
    Assessment a = sample();
    a.DoctorCode = code;
    a.DoctorName = name;
    const auto r = AssessmentSaving::CheckDoctor(a);
    QCOMPARE(r.refused(), refused);
    if (refused) {
        QCOMPARE(r.Text, QStringLiteral("Cannot save charges with no requesting doctor."));
        QCOMPARE(r.Title, QStringLiteral("MEssage"));
    }
}

// Fails the save at its third call of the line procedure, the last of the sample's three non-blank
// lines, after two lines are already written.
void TestAssessmentSaving::failureAtTheLastWriteLeavesNothing()
{
    int calls = 0;
    // The real procedure is looked up before the override is installed, so the wrapper calls it
    // rather than itself.
    const db::ProcFn real = *db::ProcRegistry::instance().find("Velmora..spKidney_Assessment");
    ProcOverride failing("Velmora..spKidney_Assessment", [&](db::Connection& c, const QStringList& args) {
        if (++calls == 3)
            throw db::DbError("The disk is full.");
        return real(c, args);
    });
    QString number, error;
    QVERIFY(!AssessmentSaving::Save(m_db->conn(), sample(), &number, nullptr, &error));
    QCOMPARE(calls, 3);
    QVERIFY(error.contains("The disk is full."));
    QVERIFY(number.isEmpty());
    QCOMPARE(lineCount(), 0);
    // The counter is back at 1 and no line is left, so the number and both written lines went back
    // together.
    QCOMPARE(counter(), 1);   // the number drawn went back with the lines
}

// Without the counter row no number can be drawn; the error names the table, and nothing is
// written.
void TestAssessmentSaving::missingCounterRowIsAnError()
{
    testsupport::exec(m_db->conn(), "DELETE FROM BILLING..tbAssessmentNum");
    QString number, error;
    QVERIFY(!AssessmentSaving::Save(m_db->conn(), sample(), &number, nullptr, &error));
    QVERIFY(error.contains("tbAssessmentNum"));
    QCOMPARE(lineCount(), 0);
}

// Each thread makes 10 saves. A failed save is retried up to 50 times, 5 ms apart.
void TestAssessmentSaving::concurrentSavesGetDistinctNumbers()
{
    // Two workstations, each on its own connection, saving at the same time.
    const auto saveMany = [this]() {
        std::unique_ptr<db::Connection> conn = m_db->openAnother();
        QStringList numbers;
        for (int i = 0; i < 10; ++i) {
            QString number, error;
            for (int attempt = 0; attempt < 50 && number.isEmpty(); ++attempt)
                if (!AssessmentSaving::Save(*conn, sample(), &number, nullptr, &error))
                    QThread::msleep(5);   // the other one holds the database; try again
            // A save that never succeeded adds an empty number, which the check below catches.
            numbers << number;
        }
        return numbers;
    };
    QStringList a, b;
    std::thread ta([&] { a = saveMany(); });
    std::thread tb([&] { b = saveMany(); });
    ta.join();
    tb.join();
    QStringList all = a + b;
    QVERIFY(!all.contains(QString()));
    // The 20 saves start from 1, so the counter ends at 21. Each saves the sample's 3 non-blank
    // lines: 20 × 3 = 60.
    QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), 20);
    QCOMPARE(counter(), 21);
    QCOMPARE(m_db->scalar("SELECT COUNT(DISTINCT AssessmentNum) FROM Velmora..tbKidneyAssessment").toInt(), 20);
    QCOMPARE(lineCount(), 60);
}

// Two saves, with the second dated 2020 so the two flags of the status procedure can be told
// apart.
void TestAssessmentSaving::statusListAndRevocation()
{
    QString first, second;
    QVERIFY(AssessmentSaving::Save(m_db->conn(), sample(), &first, nullptr, nullptr));
    Assessment other = sample();
    other.PatientName = "SANTOS, PEDRO";
    other.HospitalNumber = "000200";
    QVERIFY(AssessmentSaving::Save(m_db->conn(), other, &second, nullptr, nullptr));
    testsupport::exec(m_db->conn(), "UPDATE Velmora..tbKidneyAssessment SET AssessDate = '2020-01-02 10:00:00' "
                         "WHERE AssessmentNum = ?", { second });

    // Picks hospital number, name, assessment number, total, date (or REVOKED), employee and
    // admission number from the status procedure's columns 0, 1 and 4 to 8.
    const auto list = [&](const QString& name, const QString& flag) {
        db::Recordset rs = testsupport::exec(m_db->conn(), db::SpCall("Velmora..spKidney_AssessmentStatusNew", { name, flag }));
        QStringList rows;
        for (; !rs.EOF_(); rs.MoveNext())
            rows << rs.Text(0) + "|" + rs.Text(1) + "|" + rs.Text(4) + "|" + rs.Text(5) + "|" + rs.Text(6) + "|"
                    + rs.Text(7) + "|" + rs.Text(8);
        return rows;
    };
    const QString today = QDate::currentDate().toString("MM/dd/yyyy");
    // the package at its package amount
    QCOMPARE(list("", "N"), QStringList{ "000123|DELA CRUZ, JUAN|TQ-1|11900.00|" + today + "|1001|24000077" });
    // With flag "N" the assessment dated 2020 is not listed; with "Y" it is.
    QCOMPARE(list("SANTOS", "N"), QStringList{});
    QCOMPARE(list("SANTOS", "Y"), QStringList{ "000200|SANTOS, PEDRO|TQ-2|11900.00|01/02/2020|1001|24000077" });
    QCOMPARE(list("dela", "Y").size(), 1);

    // A revoked assessment stays in the list with REVOKED in place of its date. Revoking it again
    // raises a DbError.
    testsupport::exec(m_db->conn(), db::SpCall("Velmora..spKidney_AssessRevoke", { "000123", first, "1001" }));
    QCOMPARE(list("DELA", "N"), QStringList{ "000123|DELA CRUZ, JUAN|TQ-1|11900.00|REVOKED|1001|24000077" });
    QVERIFY_THROWS_EXCEPTION(db::DbError,
                             testsupport::exec(m_db->conn(), db::SpCall("Velmora..spKidney_AssessRevoke", { "000123", first, "1001" })));
    // the day's list of every patient
    db::Recordset all = testsupport::exec(m_db->conn(), db::SpCall("Velmora..spKidney_AssessmentStatus"));
    // Only the first save is dated today, so it heads the day's list.
    QCOMPARE(all.Text(4), first);
}

// A name's previous assessments: every one whose patient's name begins with the
// typed text, whatever the case of its letters (accented ones too), the text's
// trailing blanks ignored; a wildcard typed is a letter like any other.
void TestAssessmentSaving::previousAssessmentsByName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("listed");
    const QStringList all = { "DELA CRUZ, JUAN", "DELAROSA, ANA", QString::fromUtf8("ÑORA, PEDRO"), "D_ANGELO, LEO",
                              "SANTOS, PEDRO" };
    QTest::newRow("a prefix, any case") << "dela" << QStringList{ all[0], all[1] };
    QTest::newRow("the whole surname") << "DELA CRUZ" << QStringList{ all[0] };
    QTest::newRow("trailing blanks") << "Dela Cruz   " << QStringList{ all[0] };
    QTest::newRow("longer than the name") << "DELA CRUZ, JUANITO" << QStringList{};
    QTest::newRow("an accented letter") << QString::fromUtf8("ñ") << QStringList{ all[2] };
    QTest::newRow("an underscore typed") << "D_" << QStringList{ all[3] };
    QTest::newRow("a percent sign typed") << "%" << QStringList{};
    QTest::newRow("no text") << "" << all;
}

// All five patients are saved with null number and refusal pointers, which Save accepts. The names
// come back in the order saved.
void TestAssessmentSaving::previousAssessmentsByName()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, listed);
    for (const char* name : { "DELA CRUZ, JUAN", "DELAROSA, ANA", "ÑORA, PEDRO", "D_ANGELO, LEO", "SANTOS, PEDRO" }) {
        Assessment a = sample();
        a.PatientName = QString::fromUtf8(name);
        QString error;
        QVERIFY2(AssessmentSaving::Save(m_db->conn(), a, nullptr, nullptr, &error), qPrintable(error));
    }
    QStringList names;
    for (db::Recordset rs = testsupport::exec(m_db->conn(),
                                              db::SpCall("Velmora..spKidney_AssessmentStatusNew", { typed, "Y" }));
         !rs.EOF_(); rs.MoveNext())
        names << rs.Text(1);
    QCOMPARE(names, listed);
}

// The revoking employee is kept with the revocation, in its transaction: a
// revocation the hospital's procedure refuses keeps nothing.
void TestAssessmentSaving::revocationKeepsTheRevokingEmployee()
{
    QString number;
    QVERIFY(AssessmentSaving::Save(m_db->conn(), sample(), &number, nullptr, nullptr));
    QString error;
    // Employee 1001 is passed along with the revoking employee 1002, and the record keeps 1002.
    QVERIFY2(AssessmentSaving::Revoke(m_db->conn(), "000123", number, "1001", "1002", &error), qPrintable(error));
    QCOMPARE(tableRows(m_db->conn(), "SELECT AssessmentNum, HospNum, RevokedBy FROM Velmora..tq_AssessmentRevocation"),
             QStringList{ number + "|000123|1002" });
    QVERIFY(m_db->scalar("SELECT RevokedOn FROM Velmora..tq_AssessmentRevocation").toString().startsWith(
        QDate::currentDate().toString("yyyy-MM-dd")));
    // All three saved lines of the assessment are marked 'R'.
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM Velmora..tbKidneyAssessment WHERE Status = 'R'").toInt(), 3);
    // revoked already: refused, and the first revocation's record stands alone
    QVERIFY(!AssessmentSaving::Revoke(m_db->conn(), "000123", number, "1001", "1003", &error));
    QVERIFY(error.contains(number));
    QCOMPARE(tableRows(m_db->conn(), "SELECT RevokedBy FROM Velmora..tq_AssessmentRevocation"), QStringList{ "1002" });
    // the record of a refused revocation is rolled back with it
    QString another;
    QVERIFY(AssessmentSaving::Save(m_db->conn(), sample(), &another, nullptr, nullptr));
    // Hospital number 000999 does not match the save, so the revocation is refused and its record
    // is rolled back.
    QVERIFY(!AssessmentSaving::Revoke(m_db->conn(), "000999", another, "1001", "1002", &error));
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM Velmora..tq_AssessmentRevocation").toInt(), 1);
}

// Save/Print and the re-print: the slip is read from the unit's shared print
// table inside the transaction that filled it, and the table is left empty.
void TestAssessmentSaving::slipPrintsTheAssessmentsOwnLines()
{
    QString first, second;
    QVERIFY(AssessmentSaving::Save(m_db->conn(), sample(), &first, nullptr, nullptr));
    Assessment other = sample();
    other.Lines = { typed("TQ", "TQ01", "1", "500.00") };
    QVERIFY(AssessmentSaving::Save(m_db->conn(), other, &second, nullptr, nullptr));

    // the second is printed first, then the first is re-printed from what its save kept
    QVERIFY(printedSlip(second, other.Lines, "1001").contains("TQ01"));
    QCOMPARE(m_db->scalar("SELECT count(*) FROM Velmora..tbKidneyChargePrint").toInt(), 0);

    QString employee;
    // SlipLines returns the lines kept for a number, and its employee through the pointer.
    const QVector<Line> kept = AssessmentSaving::SlipLines(m_db->conn(), first, &employee);
    QCOMPARE(kept.size(), 3); // the blank grid row is not kept
    QCOMPARE(employee, QStringLiteral("1001"));
    QCOMPARE(kept[2].PackageCode, QStringLiteral("PKG-H"));
    QCOMPARE(kept[2].PackageName, QStringLiteral("HMO DIALYSIS PACKAGE"));
    const QString text = printedSlip(first, kept, employee);
    // "3|" means the print table held the three kept lines while the report was read.
    QVERIFY2(text.startsWith("3|"), qPrintable(text));
    QVERIFY2(text.contains("Velmora Slip No.: " + first), qPrintable(text));
    QVERIFY(text.contains("HD01"));
    QVERIFY(text.contains("SP110"));
    QVERIFY(text.contains("HD05"));
    QVERIFY(text.contains("HMO DIALYSIS PACKAGE"));
    // the package counts at its amount: 3,500.00 + 3,400.00 + 5,000.00
    QVERIFY2(text.contains("11,900.00"), qPrintable(text));
    QVERIFY(text.contains("DELA CRUZ, JUAN"));
    QVERIFY(text.contains("DR. SANTOS,ANA"));
    QVERIFY(!text.contains("TQ01"));   // the other assessment's line
    QCOMPARE(m_db->scalar("SELECT count(*) FROM Velmora..tbKidneyChargePrint").toInt(), 0);
    // an assessment whose lines are not on file has nothing to re-print
    QVERIFY(AssessmentSaving::SlipLines(m_db->conn(), "TQ-999", nullptr).isEmpty());
}

// The slip of `number` as PrintSlip fills the print table and the report reads
// it: the count of print rows while it was read, "|", the rendered text; a
// PDF is written on the way.
QString TestAssessmentSaving::printedSlip(const QString& number, const QVector<Line>& lines, const QString& employee)
{
    QString readError, error;
    int rowsWhileRead = -1;
    const bool ok = AssessmentSaving::PrintSlip(m_db->conn(), lines, employee, [&] {
        rowsWhileRead = m_db->scalar("SELECT count(*) FROM Velmora..tbKidneyChargePrint").toInt();
        readError = Module1::OpenAndReadReport(Module1::ReportPath(AssessmentSaving::SlipReportFile()),
                                               AssessmentSaving::SlipParameters(number, "24000077"));
    }, &error);
    if (!ok || !readError.isEmpty() || !Module1::CurrentReport) {
        QTest::qFail(qPrintable(error + readError), __FILE__, __LINE__);
        return QString();
    }
    const auto doc = reports::renderReport(Module1::CurrentReport);
    // Module1::CurrentReport is global, so it is cleared once rendered and the next slip starts
    // without it.
    Module1::CurrentReport.reset();
    QTemporaryDir dir;
    reports::writePdf(*doc, dir.filePath("assessment.pdf"));
    // The PDF only has to be written and non-empty; its content is not compared.
    if (QFileInfo(dir.filePath("assessment.pdf")).size() == 0)
        QTest::qFail("no PDF was written", __FILE__, __LINE__);
    return QString::number(rowsWhileRead) + QLatin1Char('|') + reports::documentText(*doc);
}

// What an assessment comes to: a discount taken off, a package counted once at
// its package amount (at its lines' sum when it has none).
void TestAssessmentSaving::totalOfAnAssessment_data()
{
    QTest::addColumn<QVector<Line>>("lines");
    QTest::addColumn<double>("total");
    const auto pack = [](const QString& dept, const QString& amount, const QString& code, const QString& packageAmount,
                         const QString& name) {
        return Line{ dept, "X", "X", amount, "1", amount, code, packageAmount, name };
    };
    const QVector<Line> services = { typed("LB", "CBC", "1", "1000.00"), typed("US", "KUB", "1", "1500.00"),
                                     typed("MD", "2101", "", "2000.00"), typed("SM", "", "", "200.00"),
                                     typed("HY", "MD210", "2", "1200.00"), typed("HQ", "SP110", "1", "1190.00") };
    QTest::newRow("typed lines, discount taken off") << services << 6690.0;
    QVector<Line> withPackage = services;
    for (const auto& [dept, amount] : { std::pair{ "HM", "3500.00" }, { "KU", "1800.00" }, { "KU", "650.00" },
                                        { "KU", "180.00" }, { "KM", "350.00" } })
        withPackage << pack(dept, amount, "", "6500.00", "HEMODIALYSIS PACKAGE A");
    QTest::newRow("package of type 0 at its amount") << withPackage << 13190.0;
    QVector<Line> hmo = services;
    hmo << pack("HM", "3500.00", "PKG-H", "5000.00", "HMO") << pack("KU", "1800.00", "PKG-H", "5000.00", "HMO");
    QTest::newRow("HMO package at its amount") << hmo << 11690.0;
    QVector<Line> noAmount = services;
    noAmount << pack("HM", "3500.00", "PKG-B", "", "B") << pack("KU", "1800.00", "PKG-B", "0", "B");
    QTest::newRow("package without an amount at its lines") << noAmount << 11990.0;
    // The blank Line and the line without a department count nothing, leaving only 10.
    QTest::newRow("lines without a department count nothing")
        << QVector<Line>{ Line{}, typed("", "X", "1", "99.00"), typed("LB", "CBC", "1", "10.00") } << 10.0;
}

void TestAssessmentSaving::totalOfAnAssessment()
{
    QFETCH(QVector<Line>, lines);
    QFETCH(double, total);
    QCOMPARE(AssessmentSaving::Total(lines), total);
}

// A package is sold at its package amount, not at the sum of its contents'
// prices: the slip shows it as one line at that amount, its contents below it
// without amounts, and totals it with the lines of their own.
void TestAssessmentSaving::packageSlipTotalsThePackageAmount_data()
{
    QTest::addColumn<QString>("packageCode");   // "" for a package of type 0
    QTest::addColumn<QString>("packageAmount");
    QTest::addColumn<QString>("packageLine");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("discount");   // "" for none
    // The package contents sum to 3500 + 1800 + 650 + 180 + 350 = 6480. The TQ01 line adds 500:
    // 7000 at the package amount, 6980 at the contents' sum, and 6800 after a discount of 200.
    QTest::newRow("package of type 0") << "" << "6500.00" << "6,500.00" << "7,000.00" << "";
    QTest::newRow("HMO package") << "PKG-A" << "6500.00" << "6,500.00" << "7,000.00" << "";
    // a package without an amount of its own counts at its contents' sum
    QTest::newRow("no package amount") << "PKG-A" << "0" << "6,480.00" << "6,980.00" << "";
    QTest::newRow("a discount taken off") << "PKG-A" << "6500.00" << "6,500.00" << "6,800.00" << "200.00";
}

// The same total must come from Total on the typed lines, from the status list's column 5 and from
// Total on the lines SlipLines reads back.
void TestAssessmentSaving::packageSlipTotalsThePackageAmount()
{
    QFETCH(QString, packageCode);
    QFETCH(QString, packageAmount);
    QFETCH(QString, packageLine);
    QFETCH(QString, total);
    QFETCH(QString, discount);
    const QString name = "HEMODIALYSIS PACKAGE A";
    Assessment a = sample();
    a.Lines = { typed("TQ", "TQ01", "1", "500.00"),
                { "HM", "HD01", "HEMODIALYSIS TREATMENT", "3500", "1", "3500.00", packageCode, packageAmount, name },
                { "KU", "SP110", "DIALYZER", "1800", "1", "1800.00", packageCode, packageAmount, name },
                { "KU", "SP120", "BLOODLINE SET", "650", "1", "650.00", packageCode, packageAmount, name },
                { "KU", "SP130", "AV FISTULA NEEDLE", "90", "2", "180.00", packageCode, packageAmount, name },
                { "KM", "MD210", "HEPARIN", "350", "1", "350.00", packageCode, packageAmount, name } };
    if (!discount.isEmpty())
        a.Lines << typed("SM", "", "", discount);
    QString number;
    QVERIFY(AssessmentSaving::Save(m_db->conn(), a, &number, nullptr, nullptr));
    const QString text = printedSlip(number, a.Lines, "1001");
    // the entry window's total, the slip's and the status list's are one figure
    const QString plain = QString(total).remove(QLatin1Char(','));
    QCOMPARE(QString::number(AssessmentSaving::Total(a.Lines), 'f', 2), plain);
    db::Recordset listed = testsupport::exec(m_db->conn(), db::SpCall("Velmora..spKidney_AssessmentStatusNew", { "", "N" }));
    QVERIFY(!listed.EOF_());
    QCOMPARE(listed.Text(5), plain);
    QCOMPARE(QString::number(AssessmentSaving::Total(AssessmentSaving::SlipLines(m_db->conn(), number, nullptr)), 'f', 2),
             plain);
    QVERIFY2(text.contains(name + " (package)"), qPrintable(text));
    QVERIFY2(text.contains(packageLine), qPrintable(text));
    QVERIFY2(text.contains(total), qPrintable(text));
    for (const char* contents : { "HEMODIALYSIS TREATMENT", "DIALYZER", "BLOODLINE SET", "HEPARIN" })
        QVERIFY2(text.contains(QLatin1String(contents)), qPrintable(text));
    // the contents' own prices are no part of the slip
    for (const char* price : { "3,500.00", "1,800.00", "650.00", "180.00", "350.00" })
        QVERIFY2(!text.contains(QLatin1String(price)), qPrintable(text));
}

// The two dump procedures of each printed line, with the values in order.
void TestAssessmentSaving::printRowsGoThroughTheDumpProcedures()
{
    // The global dump takes item, description, quantity, price, amount and employee. The unit dump
    // takes item, description, quantity, amount, package code, package name and package amount,
    // with "5000.00" passed as "5000".
    const Line package = sample().Lines[3];
    const db::SpCall global = AssessmentSaving::GlobalDumpCall(package, "1001");
    QCOMPARE(global.name, QStringLiteral("Velmora..spKidney_GlobalDumpChargeSlip"));
    QCOMPARE(global.values, (QStringList{ "HMHD05", "HD05 NAME", "1", "300", "300.00", "1001" }));
    const db::SpCall dump = AssessmentSaving::DumpCall(package);
    QCOMPARE(dump.name, QStringLiteral("Velmora..spkidney_DumpChargeSlip"));
    QCOMPARE(dump.values, (QStringList{ "HMHD05", "HD05 NAME", "1", "300.00", "PKG-H", "HMO DIALYSIS PACKAGE", "5000" }));
    // a typed line: no package, "0"; an empty package amount reads as 0
    Line typedLine = typed("LB", "1234", "2", "150.00");
    typedLine.PackageAmount.clear();
    QCOMPARE(AssessmentSaving::DumpCall(typedLine).values,
             (QStringList{ "LB1234", "1234 NAME", "2", "150.00", "", "", "0" }));
    // and the print table holds the line once, with its package
    QString error;
    QStringList rows;
    // The blank Line in the middle gives no print row, so only two rows are written.
    QVERIFY2(AssessmentSaving::PrintSlip(m_db->conn(), { package, Line{}, typedLine }, "1001", [&] {
        rows = tableRows(m_db->conn(), "SELECT ItemID, Description, Quantity, Amount, ifnull(PackageCode, ''), "
                                       "ifnull(PackageName, ''), PackageAmount FROM Velmora..tbKidneyChargePrint "
                                       "ORDER BY PrintID");
    }, &error), qPrintable(error));
    QCOMPARE(rows, (QStringList{ "HMHD05|HD05 NAME|1|300.00|PKG-H|HMO DIALYSIS PACKAGE|5000",
                                 "LB1234|1234 NAME|2|150.00|||0" }));
}

// While one workstation prints, another sees the shared print table as it was:
// empty, and empty again after the print.
void TestAssessmentSaving::printTableIsNeverSeenByAnotherWorkstation()
{
    auto other = m_db->openAnother();
    int seenByOther = -1;
    QString error;
    QVERIFY2(AssessmentSaving::PrintSlip(m_db->conn(), sample().Lines, "1001", [&] {
        seenByOther = int(testsupport::exec(*other, "SELECT count(*) FROM Velmora..tbKidneyChargePrint").Num(0));
    }, &error), qPrintable(error));
    QCOMPARE(seenByOther, 0);
    QCOMPARE(int(testsupport::exec(*other, "SELECT count(*) FROM Velmora..tbKidneyChargePrint").Num(0)), 0);
    // a failure while the table is filled leaves it as it was, and nothing half-printed
    Line bad = typed("LB", "1234", "1", "x");
    // An amount of "x" makes PrintSlip fail. The error quotes the value, and the good line written
    // before it is not left in the table. No callback is passed here.
    QVERIFY(!AssessmentSaving::PrintSlip(m_db->conn(), { sample().Lines[0], bad }, "1001", {}, &error));
    QVERIFY2(error.contains("'x'"), qPrintable(error));
    QCOMPARE(m_db->scalar("SELECT count(*) FROM Velmora..tbKidneyChargePrint").toInt(), 0);
}

QTEST_MAIN(TestAssessmentSaving)
#include "tst_assessmentsaving.moc"
