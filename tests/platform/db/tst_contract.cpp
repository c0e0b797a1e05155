// The checks of the program's statements against the hospital's contract: each
// refuses the statement that breaks it, names the statement and the object, and
// lets through what the contract allows.
#include "TestSupport.h"
#include "hisdb/HospitalContract.h"
#include "platform/db/Contract.h"
#include "platform/db/ProcRegistry.h"
#include "platform/db/SqlDialect.h"
#include <QTemporaryDir>
#include <QTest>

namespace {

// The text as the parser takes it. "database" and "storage" open sections. "table" may carry read,
// delete, and "through" with procedures, and its indented lines are columns, optionally marked
// update or insert. "procedure" takes its value counts joined by "|", plus "returns" lines, and
// "#" starts a comment. A table with no word after its name (tbSettings, tbLog) is written freely.
// Columns under storage are for components only: STATION..tbLog.Remarks and all of tbMaster.
const char* const kContract = R"(
# a hospital of two databases
database Velmora
table tbSettings                 # the unit's settings
  PackageId
  Enabled
table tbStock read               # read only, but for its marked column
  ItemID
  PackageID update
table tbPrint read delete         # emptied whole
  Line
table tbTransfer read             # written by INSERTs naming its marked columns
  IdNum insert
  Room insert
  Remarks
procedure spSave 2|3             # two values, or three
  returns Saved
function fnPrice 1               # a price
database STATION
table tbLog
  IdNum
  ItemID
table Exams                      # a catalogue read by name
  Code
  Description
table tbRights through STATION..spCheck, Velmora..spSave
  EmployeeID
  Rights
procedure spCheck 1
storage STATION
table tbLog                      # what the components read besides
  Remarks
table tbMaster
  LastName
)";

// The server's script of the program's own objects, and what it grants.
const char* const kScript = R"(
-- Rights: SELECT, INSERT, UPDATE and DELETE are granted below; USE STATION; GRANT ALL;
USE Velmora;
GO
IF OBJECT_ID(N'dbo.tq_Book', N'U') IS NULL
    CREATE TABLE dbo.tq_Book (Name varchar(20) NOT NULL, Value varchar(20) NULL);
GO
CREATE TABLE dbo.tq_Log (Line varchar(20) NULL);
GRANT SELECT, INSERT ON dbo.tq_Book TO tarquel_program;
grant insert on dbo.tq_Log to TARQUEL_PROGRAM;
GO
USE STATION;
GO
CREATE TABLE dbo.tq_Move (ItemID varchar(20) NULL, PackageID varchar(20) NULL);
IF OBJECT_ID(N'dbo.tq_Append', N'P') IS NULL
    EXEC (N'CREATE PROCEDURE dbo.tq_Append AS RETURN;');
GO
CREATE PROCEDURE dbo.tq_Hidden AS RETURN;
GO
GRANT SELECT, UPDATE (PackageID) ON dbo.tq_Move TO tarquel_program;
GRANT EXECUTE ON dbo.tq_Append TO tarquel_program;
GRANT INSERT ON dbo.tbBill TO tarquel_program;
GO
ADD SIGNATURE TO dbo.tq_Hidden BY CERTIFICATE tq_Signer;
ALTER PROCEDURE dbo.tq_Hidden AS RETURN;
GO
ADD SIGNATURE TO dbo.tq_Append BY CERTIFICATE tq_Gone;
DROP SIGNATURE FROM dbo.tq_Append BY CERTIFICATE tq_Gone;
EXEC (N'ADD SIGNATURE TO dbo.tq_Append BY CERTIFICATE TQ_Signer WITH PASSWORD = ' + @secret);
GO
USE BILLING;
GO
CREATE USER tq_Signer FROM CERTIFICATE tq_Signer;
GRANT INSERT ON dbo.tbBillLine TO tq_Signer;
GRANT SELECT ON dbo.tbBillLine TO tq_Signer;
)";

} // namespace

// The program's own procedures, standing in for the server's.
TQ_PROC("STATION..tq_Append")
{
    // An empty result: tq_Append is called only in ownProceduresOnlyAsGranted, where the check
    // alone decides the outcome.
    return {};
}

TQ_PROC("STATION..tq_Hidden")
{
    // An empty result; the call of tq_Hidden in ownProceduresOnlyAsGranted is refused by the
    // check.
    return {};
}

// A stand-in of the hospital: reads a table of its own.
TQ_PROC("Velmora..spSave")
{
    // Its statement reads tbStandInBook, a table outside the contract, binding the call's first
    // value. The allowed rows of procedureValueCountsAreChecked still pass, so a procedure's own
    // statement isn't checked as the program's.
    return conn.Execute(QStringLiteral("SELECT count(*) AS Saved FROM Velmora..tbStandInBook WHERE Name = ?"),
                        { db::argAt(args, 0) });
}

// The contract gives spCheck one value; the row "a value too few" calls it with none.
TQ_PROC("STATION..spCheck")
{
    return {};
}

// A stand-in the contract does not know.
TQ_PROC("STATION..spUnknown")
{
    // It runs on this connection but isn't in the contract, so a call of it is refused as no
    // procedure of the hospital's contract.
    return {};
}

// init gives every test empty SQLite files, the contract of kContract enabled, and a receiver that
// records each report and refuses. cleanup puts back the earlier receiver and the hospital's
// contract.
class TestContract : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void parsesSectionsCountsAndReturns();
    void malformedLinesAreRefusedWithTheirNumber_data();
    void malformedLinesAreRefusedWithTheirNumber();
    void serverDialectFaults_data();
    void serverDialectFaults();
    void sqliteOnlyFormsAreRefused_data();
    void sqliteOnlyFormsAreRefused();
    void columnsOutsideTheContractAreRefused_data();
    void columnsOutsideTheContractAreRefused();
    void contractColumnsAndOwnObjectsPass_data();
    void contractColumnsAndOwnObjectsPass();
    void writesOnlyAsTheContractLists_data();
    void writesOnlyAsTheContractLists();
    void datesGoAsDateValues_data();
    void datesGoAsDateValues();
    void storageIsTheComponentsOnly();
    void procedureValueCountsAreChecked_data();
    void procedureValueCountsAreChecked();
    void hospitalSideIsNotChecked();
    void aStatementPreparedUncheckedIsCheckedForTheProgram();
    void violationFailsBeforeAnythingIsWritten();
    void readsTheScriptsOwnObjectsAndGrants();
    void grantsBeyondTheProgramsRoleAreRefused_data();
    void grantsBeyondTheProgramsRoleAreRefused();
    void readsOnlyWhatTheScriptRuns_data();
    void readsOnlyWhatTheScriptRuns();
    void signaturesCountOnlyWhereTheyRun_data();
    void signaturesCountOnlyWhereTheyRun();
    void ownTablesOnlyAsGranted_data();
    void ownTablesOnlyAsGranted();
    void ownProceduresOnlyAsGranted();

private:
    // Runs `sql` on m_conn while no HospitalSide or ComponentSide is alive, so the statement is
    // checked as the program's own.
    db::Recordset program(const QString& sql, const QVariantList& params = {});
    // Runs `sql` as the program does; the violation's text, or "" when it passed.
    QString refusal(const QString& sql, const QVariantList& params = {});
    // The same as refusal(sql), for a procedure call.
    QString refusal(const db::SpCall& call);
    // Runs `sql` as the program does: refused with a text holding `refused` (and
    // naming the statement), or passed when `refused` is empty.
    void verifyRefusal(const QString& sql, const QVariantList& params, const QString& refused);

    // Holds v.db and s.db across tests; init deletes both so each test starts with no tables.
    QTemporaryDir m_dir;
    std::unique_ptr<db::Connection> m_conn;
    // The receiver that was in place before init, moved back by cleanup.
    db::contract::Receiver m_savedReceiver;
    // Every text the receiver was given; tests compare it with the violation's text to show one
    // report per refused statement.
    QStringList m_reported;
};

void TestContract::init()
{
    // Without the temporary directory no database file can be made, so the test stops here.
    QVERIFY(m_dir.isValid());
    // The CREATE TABLE statements below have no IF NOT EXISTS, so tables left by a previous test
    // would make them fail.
    QFile::remove(m_dir.filePath(QStringLiteral("v.db")));
    QFile::remove(m_dir.filePath(QStringLiteral("s.db")));
    // v.db is the main database. s.db is attached as STATION, which the program's statements write
    // as STATION..
    m_conn = db::Connection::openSqlite(m_dir.filePath(QStringLiteral("v.db")),
                                        { { QStringLiteral("STATION"), m_dir.filePath(QStringLiteral("s.db")) } });
    {
        // While this guard lives, statements aren't checked. The setup needs that, because it
        // creates SectionCode, tbStandInBook and tbItems, which the contract doesn't list.
        const db::contract::HospitalSide schema;
        // tbSettings gets SectionCode beyond its contract columns, STATION.tbLog a LogID key, and
        // Exams is a view over tbItems filtered by Status. The two rows give the 'PK' and 'HD'
        // read later, and a tbLog row with IdNum '1001'.
        for (const char* sql : {
                 "CREATE TABLE tbSettings (PackageId TEXT, Enabled INTEGER, SectionCode TEXT)",
                 "CREATE TABLE tbStandInBook (Name TEXT)",
                 "CREATE TABLE tq_Own (Name TEXT, Value TEXT)",
                 "CREATE TABLE tq_Book (Name TEXT, Value TEXT)",
                 "CREATE TABLE tq_Log (Line TEXT)",
                 "CREATE TABLE STATION.tq_Move (ItemID TEXT, PackageID TEXT)",
                 "CREATE TABLE tbStock (ItemID TEXT, PackageID TEXT)",
                 "CREATE TABLE tbPrint (Line TEXT)",
                 "CREATE TABLE tbTransfer (IdNum TEXT, Room TEXT, Remarks TEXT)",
                 "CREATE TABLE STATION.tbRights (EmployeeID TEXT, Rights TEXT)",
                 "CREATE TABLE STATION.tbLog (LogID INTEGER PRIMARY KEY, IdNum TEXT, ItemID TEXT, Remarks TEXT)",
                 "CREATE TABLE STATION.tbMaster (HospNum TEXT, LastName TEXT)",
                 "CREATE TABLE STATION.tbItems (Code TEXT, Description TEXT, Status TEXT)",
                 "CREATE VIEW STATION.Exams AS SELECT Code, Description FROM tbItems WHERE Status = 'A'",
                 "INSERT INTO tbSettings (PackageId, Enabled, SectionCode) VALUES ('PK', 1, 'HD')",
                 "INSERT INTO STATION.tbLog (IdNum, ItemID, Remarks) VALUES ('1001', 'L7', 'stat')" })
            m_conn->Execute(QString::fromLatin1(sql));
    }
    // Tests may replace this: ownTablesOnlyAsGranted enables a contract that has also read
    // kScript.
    db::contract::enable(std::make_shared<const db::Contract>(db::Contract::parse(QString::fromLatin1(kContract))));
    m_reported.clear();
    // setReceiver returns the receiver it replaces. The lambda records each text, and Then::Refuse
    // makes a violation throw as db::contract::Violation, which the refusal helpers catch.
    m_savedReceiver = db::contract::setReceiver({ [this](const QString& text) { m_reported << text; },
                                                  db::contract::Then::Refuse });
}

void TestContract::cleanup()
{
    // The receiver saved in init is moved back; m_savedReceiver stays moved-from until the next
    // init fills it.
    db::contract::setReceiver(std::move(m_savedReceiver));
    // back to the hospital's contract the test program started with
    hisdb::checkAgainstHospitalContract();
    // Closes the SQLite files before the next init removes them.
    m_conn.reset();
}

db::Recordset TestContract::program(const QString& sql, const QVariantList& params)
{
    return m_conn->Execute(sql, params);
}

// Any exception other than a violation passes through and fails the test.
QString TestContract::refusal(const QString& sql, const QVariantList& params)
{
    try {
        program(sql, params);
        return QString();
    } catch (const db::contract::Violation& v) {
        return v.description();
    }
}

QString TestContract::refusal(const db::SpCall& call)
{
    try {
        m_conn->Execute(call);
        return QString();
    } catch (const db::contract::Violation& v) {
        return v.description();
    }
}

void TestContract::parsesSectionsCountsAndReturns()
{
    // Parsed but not enabled, so only the parser's lookups are tested here.
    const db::Contract c = db::Contract::parse(QString::fromLatin1(kContract));
    // An empty database name means the main database, Velmora here, and the table name matches in
    // any case.
    const db::Contract::Table* settings = c.table(QString(), QStringLiteral("TBSETTINGS"));
    // named: the table is listed under a database section.
    QVERIFY(settings && settings->named);
    QCOMPARE(settings->columnNames, QStringList({ "PackageId", "Enabled" }));
    QVERIFY(db::Contract::hasColumn(*settings, QStringLiteral("enabled")));
    const db::Contract::Table* log = c.table(QStringLiteral("station"), QStringLiteral("tbLog"));
    QVERIFY(log && log->named);
    // For tbLog, Remarks appears only under storage, so hasColumn finds it only with its third
    // argument true.
    QVERIFY(!db::Contract::hasColumn(*log, QStringLiteral("Remarks")));
    QVERIFY(db::Contract::hasColumn(*log, QStringLiteral("Remarks"), true));
    const db::Contract::Table* master = c.table(QStringLiteral("STATION"), QStringLiteral("tbMaster"));
    // tbMaster is listed only under storage, so it is found but not named.
    QVERIFY(master && !master->named);
    // A three-part name with dbo, in another case, still finds Velmora's spSave; "2|3" gives the
    // counts 2 and 3.
    const db::Contract::Procedure* save = c.procedureByName(QStringLiteral("VELMORA.dbo.spSave"));
    QVERIFY(save);
    QCOMPARE(save->valueCounts, QList<int>({ 2, 3 }));
    QCOMPARE(save->returns, QStringList({ "Saved" }));
    QVERIFY(c.procedureByName(QStringLiteral("spSave"))); // a bare name is the main database's
    // spSave belongs to Velmora, so STATION has none.
    QVERIFY(!c.procedureByName(QStringLiteral("STATION..spSave")));
    // Own objects are told by the tq_ prefix in any case; "tbTQ" has the letters but not as a
    // prefix.
    QVERIFY(db::Contract::isOwnObject(QStringLiteral("TQ_Anything")));
    QVERIFY(!db::Contract::isOwnObject(QStringLiteral("tbTQ")));
}

void TestContract::malformedLinesAreRefusedWithTheirNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    QTest::newRow("table before any database") << "table tbX\n" << "line 1";
    QTest::newRow("a column twice") << "database V\ntable T\n  A\n  a\n" << "line 4";
    QTest::newRow("a count that is no number") << "database V\nprocedure sp x\n" << "line 2";
    QTest::newRow("a word of its own") << "database V\nview T\n" << "line 2";
    // A storage section holds tables and columns, not procedures.
    QTest::newRow("a procedure in storage") << "storage V\nprocedure sp 1\n" << "line 2";
    // readonly isn't one of the words a table line takes.
    QTest::newRow("a table's word of its own") << "database V\ntable T\ntable U readonly\n" << "line 3";
    QTest::newRow("through no procedure") << "database V\ntable T through\n" << "line 2";
    // Columns take update or insert; upsert is refused.
    QTest::newRow("a column's word of its own") << "database V\ntable T read\n  A upsert\n" << "line 3";
}

void TestContract::malformedLinesAreRefusedWithTheirNumber()
{
    QFETCH(QString, text);
    QFETCH(QString, line);
    try {
        db::Contract::parse(text);
        QFAIL("the text was taken");
    } catch (const std::runtime_error& e) {
        QVERIFY2(QString::fromStdString(e.what()).contains(line), e.what());
    }
}

// serverDialectFaults lists the SQLite-only forms in the order they appear, and nothing for the
// server's own forms. For example, "LIMIT 1 OFFSET 2" gives LIMIT and OFFSET, while "ORDER BY a
// OFFSET 2 ROWS" gives none.
void TestContract::serverDialectFaults_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("faults");
    QTest::newRow("ifnull") << "SELECT ifnull(a, 0) FROM t" << QStringList{ "ifnull()" };
    QTest::newRow("concatenation") << "SELECT a || b FROM t" << QStringList{ "||" };
    QTest::newRow("limit") << "SELECT a FROM t LIMIT 1" << QStringList{ "LIMIT" };
    QTest::newRow("rowid") << "SELECT p.rowid FROM t p" << QStringList{ "rowid" };
    QTest::newRow("date functions") << "SELECT strftime('%Y', d), julianday(d), date(d) FROM t"
                                    << QStringList{ "strftime()", "julianday()", "date()" };
    QTest::newRow("substr and group_concat") << "SELECT substr(a, 1, 2), group_concat(b) FROM t"
                                             << QStringList{ "substr()", "group_concat()" };
    // max with two values is SQLite's scalar form and is named; max(c) with one value is an
    // aggregate and passes below.
    QTest::newRow("two-value max") << "SELECT max(a, b) FROM t" << QStringList{ "max(a, b)" };
    QTest::newRow("insert or replace") << "INSERT OR REPLACE INTO t (a) VALUES (1)" << QStringList{ "INSERT OR" };
    QTest::newRow("returning") << "UPDATE t SET a = 1 RETURNING a" << QStringList{ "RETURNING" };
    QTest::newRow("offset without rows") << "SELECT a FROM t LIMIT 1 OFFSET 2" << QStringList{ "LIMIT", "OFFSET" };
    QTest::newRow("collate nocase") << "SELECT a FROM t ORDER BY a COLLATE NOCASE" << QStringList{ "NOCASE" };
    // TOP, ISNULL, LEN, SUBSTRING, CONVERT, + for joining text, and OFFSET ... ROWS are the
    // server's forms, so the list is empty.
    QTest::newRow("the server's own forms")
        << "SELECT TOP 1 ISNULL(a, 0), LEN(b), SUBSTRING(b, 1, 2), CONVERT(varchar(10), d, 101), 'x' + b "
           "FROM t ORDER BY a OFFSET 2 ROWS"
        << QStringList();
    // [limit] is a bracketed name, and the quoted text, the block comment and the line comment are
    // not read as forms.
    QTest::newRow("words in literals, names and comments")
        << "SELECT [limit], 'ifnull(x) || rowid' AS t /* LIMIT 1 */ FROM t -- substr(a)\n" << QStringList();
    // date after "x." is a column part, not the date() function.
    QTest::newRow("a qualified name's part") << "SELECT x.date FROM t x" << QStringList();
    // what the server's binder refuses though SQLite runs it
    QTest::newRow("a column neither grouped nor aggregated")
        << "SELECT a, b, count(*) AS n FROM t GROUP BY a" << QStringList{ "b in the select list, neither grouped nor aggregated" };
    // GROUP BY a, t.b covers b under its alias bee, a constant needs no grouping, and count and
    // sum are aggregates.
    QTest::newRow("grouped, qualified or aggregated")
        << "SELECT t.a, b AS bee, count(*) AS n, sum(c) total, 'x' AS k FROM t GROUP BY a, t.b" << QStringList();
    // An expression in the select list is covered when GROUP BY repeats it as written.
    QTest::newRow("an expression grouped as written")
        << "SELECT LEFT(a, 2) AS k, CASE WHEN b = 1 THEN 'y' END AS f, max(c) FROM t "
           "GROUP BY LEFT(a, 2), CASE WHEN b = 1 THEN 'y' END" << QStringList();
    // Each branch is checked on its own grouping: the second groups only c, so d is named.
    QTest::newRow("each branch of a union")
        << "SELECT a, b FROM t GROUP BY a, b UNION ALL SELECT c, d FROM u GROUP BY c"
        << QStringList{ "d in the select list, neither grouped nor aggregated" };
    QTest::newRow("a subquery's grouping") << "SELECT x.a FROM (SELECT a, b FROM t GROUP BY a) x"
                                           << QStringList{ "b in the select list, neither grouped nor aggregated" };
    // WHERE can't see a select-list alias.
    QTest::newRow("an alias in WHERE") << "SELECT a + b AS total FROM t WHERE total > 0"
                                       << QStringList{ "the alias total in WHERE" };
    // Name and Qty are also columns of those names, so WHERE reads the columns and the statement
    // passes.
    QTest::newRow("an alias of a column of its name")
        << "SELECT RTRIM(Name) AS Name, ISNULL(p.Qty, 0) Qty FROM t p WHERE Name = ? AND Qty > 0" << QStringList();
    // ORDER BY inside a derived table or an IN subquery needs TOP; an ORDER BY within OVER
    // doesn't.
    QTest::newRow("ORDER BY in a derived table") << "SELECT x.a FROM (SELECT a FROM t ORDER BY a) x"
                                                 << QStringList{ "ORDER BY in a derived table without TOP" };
    QTest::newRow("... in a subquery of IN") << "SELECT a FROM t WHERE a IN (SELECT b FROM u ORDER BY b)"
                                             << QStringList{ "ORDER BY in a derived table without TOP" };
    QTest::newRow("with its TOP, or in OVER")
        << "SELECT x.a, ROW_NUMBER() OVER (ORDER BY x.a) AS n FROM (SELECT TOP 5 a FROM t ORDER BY a) x ORDER BY n"
        << QStringList();
    QTest::newRow("nulls last") << "SELECT a FROM t ORDER BY a NULLS LAST" << QStringList{ "NULLS LAST" };
    // ROUND(b, 2) passes; only the one-value form is named.
    QTest::newRow("one-argument round") << "SELECT ROUND(a), ROUND(b, 2) FROM t" << QStringList{ "ROUND(x) without its length" };
    // Double quotes around a value in WHERE are named, while around an alias they pass.
    QTest::newRow("a text in double quotes") << "SELECT a FROM t WHERE b = \"x\"" << QStringList{ "\"x\" in double quotes" };
    QTest::newRow("an alias in double quotes") << "SELECT a AS \"Admission No.\" FROM t" << QStringList();
}

void TestContract::serverDialectFaults()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, faults);
    // The whole list is compared, so order and count both matter.
    QCOMPARE(db::SqlDialect::serverDialectFaults(sql), faults);
}

void TestContract::sqliteOnlyFormsAreRefused_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("form");
    QTest::newRow("a SQLite function") << "SELECT ifnull(PackageId, '') FROM Velmora..tbSettings" << "ifnull()";
    QTest::newRow("a limit") << "SELECT PackageId FROM Velmora..tbSettings LIMIT 1" << "LIMIT";
    QTest::newRow("rowid") << "SELECT rowid FROM Velmora..tbSettings" << "rowid";
}

void TestContract::sqliteOnlyFormsAreRefused()
{
    QFETCH(QString, sql);
    QFETCH(QString, form);
    // Through Execute, the refusal names the form and the statement, and the receiver got exactly
    // that text once.
    const QString text = refusal(sql);
    QVERIFY2(text.contains(form), qPrintable(text));
    QVERIFY2(text.contains(sql), qPrintable(text)); // the statement is named
    QCOMPARE(m_reported, QStringList{ text });
}

void TestContract::columnsOutsideTheContractAreRefused_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("object");
    // Each refusal names database..table.column, or the table alone. SELECT * reads SectionCode,
    // which the real table has but the contract doesn't list. tbLog's Remarks is storage only, so
    // the program may neither set it nor name it in an INSERT. LogID exists only in the SQLite
    // table.
    QTest::newRow("a column of the project's invention")
        << "SELECT SectionCode FROM Velmora..tbSettings" << "Velmora..tbSettings.SectionCode";
    QTest::newRow("select * reads every column")
        << "SELECT * FROM Velmora..tbSettings" << "Velmora..tbSettings.SectionCode";
    QTest::newRow("a table outside the contract")
        << "SELECT Name FROM Velmora..tbStandInBook" << "Velmora..tbStandInBook";
    QTest::newRow("a write to a column outside it")
        << "UPDATE STATION..tbLog SET Remarks = 'x' WHERE IdNum = '1001'" << "STATION..tbLog.Remarks";
    QTest::newRow("an insert naming one")
        << "INSERT INTO STATION..tbLog (IdNum, ItemID, Remarks) VALUES ('1', 'L1', 'x')" << "STATION..tbLog.Remarks";
    // An INSERT with no column list is refused whatever its values.
    QTest::newRow("an insert naming no columns")
        << "INSERT INTO Velmora..tbSettings VALUES ('X', 0, 'Y')" << "without naming its columns";
    QTest::newRow("a line key through rowid")
        << "SELECT l.IdNum FROM STATION..tbLog l ORDER BY l.LogID" << "STATION..tbLog.LogID";
    // A function outside the contract is named like a table.
    QTest::newRow("a function of the project's invention")
        << "SELECT STATION.dbo.fnMine(1)" << "STATION.dbo.fnMine";
}

void TestContract::columnsOutsideTheContractAreRefused()
{
    QFETCH(QString, sql);
    QFETCH(QString, object);
    const QString text = refusal(sql);
    QVERIFY2(text.contains(object), qPrintable(text));
    // The statement appears with its whitespace collapsed.
    QVERIFY2(text.contains(sql.simplified()), qPrintable(text));
}

void TestContract::contractColumnsAndOwnObjectsPass_data()
{
    QTest::addColumn<QString>("sql");
    // count(*) reads no column. Exams is checked by its own listed columns, not by tbItems' Status
    // behind the view. tq_Own, an own object, passes while no script has been read for it, and
    // tbLog, with no word after its name, may be deleted from.
    QTest::newRow("contract columns") << "SELECT PackageId, Enabled FROM Velmora..tbSettings";
    QTest::newRow("a count of the rows") << "SELECT count(*) AS n FROM STATION..tbLog WHERE IdNum = '1001'";
    QTest::newRow("a catalogue view by its columns") << "SELECT Code, Description FROM STATION..Exams";
    QTest::newRow("the project's own table") << "SELECT Name, Value FROM Velmora..tq_Own";
    QTest::newRow("a write of the own table") << "INSERT INTO Velmora..tq_Own (Name, Value) VALUES ('a', 'b')";
    QTest::newRow("a delete of a contract table") << "DELETE FROM STATION..tbLog WHERE ItemID = 'none'";
}

void TestContract::contractColumnsAndOwnObjectsPass()
{
    QFETCH(QString, sql);
    QCOMPARE(refusal(sql), QString());
    // A pass reports nothing.
    QVERIFY(m_reported.isEmpty());
}

// tbStock is read-only but for PackageID, marked update. tbPrint may only be read or emptied with
// DELETE, and tbTransfer takes INSERTs naming only IdNum and Room. tbRights is read freely but
// changed only through spCheck or spSave, and each refusal names those procedures.
void TestContract::writesOnlyAsTheContractLists_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("refused"); // "" when allowed
    QTest::newRow("an update of the marked column") << "UPDATE Velmora..tbStock SET PackageID = 'P' WHERE ItemID = 'I'" << "";
    QTest::newRow("an update of a column read only")
        << "UPDATE Velmora..tbStock SET ItemID = 'J' WHERE ItemID = 'I'" << "writes Velmora..tbStock.ItemID, which the program may only read";
    // With both columns set, the refusal names the one not allowed, ItemID.
    QTest::newRow("an update of both") << "UPDATE Velmora..tbStock SET PackageID = 'P', ItemID = 'J'"
                                       << "writes Velmora..tbStock.ItemID";
    QTest::newRow("a delete of a read-only table")
        << "DELETE FROM Velmora..tbStock WHERE ItemID = 'I'" << "deletes from Velmora..tbStock, whose rows the program may not delete";
    QTest::newRow("an insert into a read-only table")
        << "INSERT INTO Velmora..tbStock (ItemID, PackageID) VALUES ('I', 'P')" << "inserts into Velmora..tbStock, into which";
    // DELETE without FROM empties the table, which "read delete" allows.
    QTest::newRow("a table emptied whole") << "DELETE Velmora..tbPrint" << "";
    QTest::newRow("... and not written otherwise")
        << "UPDATE Velmora..tbPrint SET Line = 'x'" << "writes Velmora..tbPrint.Line, which the program may only read";
    QTest::newRow("an insert naming the marked columns") << "INSERT INTO Velmora..tbTransfer (IdNum, Room) VALUES ('1', 'R')" << "";
    QTest::newRow("an insert naming one besides")
        << "INSERT INTO Velmora..tbTransfer (IdNum, Room, Remarks) VALUES ('1', 'R', 'x')"
        << "inserts into Velmora..tbTransfer.Remarks, which the program may not insert";
    QTest::newRow("a delete of a table changed through procedures")
        << "DELETE FROM STATION..tbRights WHERE EmployeeID = '1'"
        << "deletes from STATION..tbRights, which the program changes only through STATION..spCheck or Velmora..spSave";
    QTest::newRow("an insert into it")
        << "INSERT INTO STATION..tbRights (EmployeeID, Rights) VALUES ('1', 'x')"
        << "inserts into STATION..tbRights, which the program changes only through STATION..spCheck";
    QTest::newRow("an update of it") << "UPDATE STATION..tbRights SET Rights = 'x'"
                                     << "writes STATION..tbRights.Rights, which the program changes only through";
    QTest::newRow("reading it") << "SELECT EmployeeID, Rights FROM STATION..tbRights" << "";
    QTest::newRow("a table of the older form is written freely") << "UPDATE STATION..tbLog SET ItemID = 'x'" << "";
}

void TestContract::writesOnlyAsTheContractLists()
{
    QFETCH(QString, sql);
    QFETCH(QString, refused);
    verifyRefusal(sql, {}, refused);
}

// An empty `refused` asks for a pass with nothing reported. Otherwise the text must hold the
// fragment and the statement, and the receiver must have got that text once.
void TestContract::verifyRefusal(const QString& sql, const QVariantList& params, const QString& refused)
{
    const QString text = refusal(sql, params);
    if (refused.isEmpty()) {
        QCOMPARE(text, QString());
        QVERIFY(m_reported.isEmpty());
        return;
    }
    QVERIFY2(text.contains(refused), qPrintable(text));
    QVERIFY2(text.contains(sql), qPrintable(text)); // the statement is named
    QCOMPARE(m_reported, QStringList{ text });
}

// Date and day values pass. Text in a date's form with separators is refused, naming the text and
// its place counted from 1. Unseparated digits, ISO text with its T, and text that only looks like
// a number pass. A literal in the statement is weighed the same way: '12/13/2026' is refused and
// '20261213' passes.
void TestContract::datesGoAsDateValues_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("refused"); // "" when allowed
    const QString bound = QStringLiteral("SELECT PackageId FROM Velmora..tbSettings WHERE PackageId <> ?");
    QTest::newRow("a date value") << bound << QVariant(QDateTime(QDate(2026, 12, 13), QTime(10, 0))) << "";
    QTest::newRow("a day value") << bound << QVariant(QDate(2026, 12, 13)) << "";
    QTest::newRow("date text with a blank") << bound << QVariant("2026-12-13 10:00:00")
                                            << "binds the date text '2026-12-13 10:00:00' (value 1)";
    QTest::newRow("a day as ISO text") << bound << QVariant("2026-12-13") << "binds the date text '2026-12-13'";
    QTest::newRow("the unit's own form") << bound << QVariant("12/13/2026 10:00:00 AM") << "'12/13/2026 10:00:00 AM'";
    QTest::newRow("unseparated") << bound << QVariant("20261213") << "";
    QTest::newRow("ISO 8601 with its T") << bound << QVariant("2026-12-13T10:00:00.250") << "";
    QTest::newRow("a number that is no date") << bound << QVariant("2026-12-0001") << "";
    QTest::newRow("a word") << bound << QVariant("CREATININE") << "";
    QTest::newRow("a literal of the text")
        << "SELECT PackageId FROM Velmora..tbSettings WHERE PackageId <> '12/13/2026'" << QVariant()
        << "writes the date '12/13/2026', which the server reads by its log-in's language";
    QTest::newRow("a neutral literal") << "SELECT PackageId FROM Velmora..tbSettings WHERE PackageId <> '20261213'"
                                       << QVariant() << "";
}

void TestContract::datesGoAsDateValues()
{
    QFETCH(QString, sql);
    QFETCH(QVariant, value);
    QFETCH(QString, refused);
    // An invalid QVariant means the statement binds no value.
    verifyRefusal(sql, value.isValid() ? QVariantList{ value } : QVariantList{}, refused);
}

void TestContract::storageIsTheComponentsOnly()
{
    // tbLog's Remarks and tbMaster's LastName are listed only under storage.
    const QString sql = QStringLiteral("SELECT l.Remarks, m.LastName FROM STATION..tbLog l "
                                       "LEFT JOIN STATION..tbMaster m ON m.LastName = l.IdNum");
    // the program's own logic may not ...
    QVERIFY(refusal(sql).contains(QStringLiteral("only the in-house components and report files use it")));
    // ... a component (or a report file) may
    {
        // For this scope, statements count as a component's.
        const db::contract::ComponentSide component;
        QCOMPARE(refusal(sql), QString());
        // still nothing outside the contract
        QVERIFY(refusal(QStringLiteral("SELECT HospNum FROM STATION..tbMaster")).contains("STATION..tbMaster.HospNum"));
    }
    // and the component's statement, cached, is checked again for the program
    QVERIFY(!refusal(sql).isEmpty());
}

void TestContract::procedureValueCountsAreChecked_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("refused");
    QTest::newRow("one of its counts") << "Velmora..spSave" << QStringList{ "a", "b" } << "";
    QTest::newRow("the other") << "VELMORA.dbo.spSave" << QStringList{ "a", "b", "c" } << "";
    QTest::newRow("a value too many") << "Velmora..spSave" << QStringList{ "a", "b", "c", "d" }
                                      << "sends Velmora..spSave 4 values; the hospital's procedure takes 2 or 3";
    QTest::newRow("a value too few") << "STATION..spCheck" << QStringList{} << "takes 1";
    QTest::newRow("a procedure of nobody's") << "STATION..spUnknown" << QStringList{ "x" }
                                             << "not a procedure of the hospital's contract";
}

void TestContract::procedureValueCountsAreChecked()
{
    QFETCH(QString, name);
    QFETCH(QStringList, values);
    QFETCH(QString, refused);
    // The values are sent as strings.
    const QString text = refusal(db::SpCall(name, values));
    if (refused.isEmpty()) {
        QCOMPARE(text, QString()); // and the stand-in's own statement is not checked
    } else {
        QVERIFY2(text.contains(refused), qPrintable(text));
        // The refusal names the call by its commandText.
        QVERIFY2(text.contains(db::SpCall(name, values).commandText()), qPrintable(text));
    }
}

void TestContract::hospitalSideIsNotChecked()
{
    // Under HospitalSide, SQLite forms, columns outside the contract, and a call of spSave with
    // one value although it takes 2 or 3, all pass without a report.
    const db::contract::HospitalSide test;
    QCOMPARE(refusal(QStringLiteral("SELECT SectionCode, ifnull(Name, '') FROM Velmora..tbSettings, "
                                    "Velmora..tbStandInBook LIMIT 1")),
             QString());
    QCOMPARE(refusal(db::SpCall(QStringLiteral("Velmora..spSave"), { "a" })), QString());
    QVERIFY(m_reported.isEmpty());
}

void TestContract::aStatementPreparedUncheckedIsCheckedForTheProgram()
{
    // SectionCode is outside the contract.
    const QString sql = QStringLiteral("SELECT SectionCode FROM Velmora..tbSettings");
    {
        const db::contract::HospitalSide test;
        // Run unchecked, the statement reads the 'HD' that init inserted.
        QCOMPARE(program(sql).Text(0), QStringLiteral("HD"));
    }
    // The same text, now run as the program's, is refused: having run once unchecked doesn't
    // exempt it.
    QVERIFY(refusal(sql).contains(QStringLiteral("SectionCode")));
}

void TestContract::violationFailsBeforeAnythingIsWritten()
{
    // Refused for SectionCode. The select below still reads 'PK' joined to 'HD', so PackageId
    // wasn't set to 'X' either: the check comes before the statement runs.
    QVERIFY(!refusal(QStringLiteral("UPDATE Velmora..tbSettings SET PackageId = 'X', SectionCode = 'Y'")).isEmpty());
    const db::contract::HospitalSide test;
    QCOMPARE(program(QStringLiteral("SELECT PackageId || SectionCode FROM Velmora..tbSettings")).Text(0),
             QStringLiteral("PKHD"));
}

void TestContract::readsTheScriptsOwnObjectsAndGrants()
{
    db::Contract c = db::Contract::parse(QString::fromLatin1(kContract));
    // readOwnObjects takes the script and the program's role; the role matches in any case, as the
    // grant to TARQUEL_PROGRAM shows.
    c.readOwnObjects(QString::fromLatin1(kScript), QStringLiteral("tarquel_program"));
    QCOMPARE(c.scriptRefusals(), QStringList());
    QStringList read;
    // Lists each own object as database..name, with "()" for a procedure, followed by its sorted
    // rights.
    for (const db::Contract::OwnObject& o : c.ownObjects()) {
        QStringList grants(o.grants.cbegin(), o.grants.cend());
        grants.sort();
        read << QStringLiteral("%1..%2%3 %4").arg(o.database, o.name, o.procedure ? QStringLiteral("()") : QString(),
                                                  grants.join(QLatin1Char(',')));
    }
    // the comment's words are no statements; the last USE names the database
    QCOMPARE(read, QStringList({ "Velmora..tq_Book INSERT,SELECT", "Velmora..tq_Log INSERT",
                                 "STATION..tq_Move SELECT,UPDATE", "STATION..tq_Append() EXECUTE",
                                 "STATION..tq_Hidden() " }));
    // UPDATE on one column of tq_Move; INSERT on a hospital table, for the own procedures
    QCOMPARE(c.ownObject(QStringLiteral("STATION"), QStringLiteral("tq_Move"))->columns.value(QStringLiteral("UPDATE")),
             QSet<QString>({ "packageid" }));
    // GRANT INSERT ON dbo.tbBill is on a name without the tq_ prefix, so it is kept as a grant on
    // a STATION table of the hospital's.
    QCOMPARE(c.hospitalGrants().size(), 1);
    QCOMPARE(c.hospitalGrants()[0].database + ".." + c.hospitalGrants()[0].name, QStringLiteral("STATION..tbBill"));
    QCOMPARE(c.hospitalGrants()[0].grants, QSet<QString>({ "INSERT" }));
    // a signature stands until the procedure is altered or it is dropped; a
    // certificate's user holds its grants apart from the program's role
    QCOMPARE(c.ownObject(QStringLiteral("STATION"), QStringLiteral("tq_Append"))->signedBy, QStringList({ "tq_signer" }));
    QCOMPARE(c.ownObject(QStringLiteral("STATION"), QStringLiteral("tq_Hidden"))->signedBy, QStringList());
    // The user made from the certificate in BILLING gets both grants in one entry, with the user
    // as written and the certificate lower-cased.
    QCOMPARE(c.certificateGrants().size(), 1);
    const db::Contract::CertificateGrant& signer = c.certificateGrants()[0];
    QCOMPARE(QStringList({ signer.database, signer.name, signer.user, signer.certificate }),
             QStringList({ "BILLING", "tbBillLine", "tq_Signer", "tq_signer" }));
    QCOMPARE(signer.grants, QSet<QString>({ "INSERT", "SELECT" }));
    // Column rights are kept lower-cased, so the refusal names packageid.
    QCOMPARE(c.ownRefusal(QStringLiteral("STATION"), QStringLiteral("tq_Move"), QStringLiteral("UPDATE"),
                          QStringLiteral("ItemID")),
             QStringLiteral("on which the server's script grants the program UPDATE only on packageid"));
    // An empty database name finds the main database's object, in any case of its name.
    QVERIFY(c.ownObject(QString(), QStringLiteral("TQ_BOOK"))); // the main database's, in any case
    QVERIFY(!c.ownObject(QStringLiteral("STATION"), QStringLiteral("tq_Book")));
    // Database and right match in any case, and an allowed right gives an empty text.
    QCOMPARE(c.ownRefusal(QStringLiteral("velmora"), QStringLiteral("tq_Book"), QStringLiteral("select")), QString());
    QCOMPARE(c.ownRefusal(QStringLiteral("Velmora"), QStringLiteral("tq_Book"), QStringLiteral("DELETE")),
             QStringLiteral("on which the server's script grants the program no DELETE (granted: INSERT, SELECT)"));
    // tq_Own has the own prefix, but the script doesn't make it, so no grant limits it.
    QCOMPARE(c.ownRefusal(QStringLiteral("Velmora"), QStringLiteral("tq_Own"), QStringLiteral("DELETE")), QString());
}

// Each row's grant follows a script that makes only Velmora..tq_Book. Refused here are ALL, ALTER
// and CONTROL; grants to public, or to a user made from no certificate in that database; grants on
// objects the script doesn't make; column rights on a hospital table; EXECUTE on a hospital
// procedure; and a column list left open.
void TestContract::grantsBeyondTheProgramsRoleAreRefused_data()
{
    QTest::addColumn<QString>("grant");
    QTest::addColumn<QString>("refused");
    QTest::newRow("every right") << "GRANT ALL ON dbo.tq_Book TO tarquel_program;" << "the right ALL";
    QTest::newRow("a right on the object itself") << "GRANT SELECT, ALTER ON dbo.tq_Book TO tarquel_program;"
                                                  << "the right ALTER";
    QTest::newRow("to everybody") << "GRANT SELECT ON dbo.tq_Book TO public;" << "granted to public";
    QTest::newRow("to a user of no certificate") << "GRANT INSERT ON dbo.tbBook TO clerk;"
                                                 << "granted to clerk, not to tarquel_program or to a user of a certificate";
    QTest::newRow("to a certificate's user of another database")
        << "USE STATION;\nCREATE USER tq_Signer FROM CERTIFICATE tq_Signer;\nUSE Velmora;\n"
           "GRANT INSERT ON dbo.tbBook TO tq_Signer;"
        << "granted to tq_Signer";
    QTest::newRow("every right to a certificate's user")
        << "CREATE USER tq_Signer FROM CERTIFICATE tq_Signer;\nGRANT CONTROL ON dbo.tbBook TO tq_Signer;"
        << "the right CONTROL, which the script is not to grant";
    QTest::newRow("on no object of the script") << "GRANT SELECT ON dbo.tq_Other TO tarquel_program;"
                                                << "an object the script does not make";
    QTest::newRow("on some columns of the hospital's") << "GRANT UPDATE (Value) ON dbo.tbBook TO tarquel_program;"
                                                       << "a right on some columns of a table of the hospital's";
    QTest::newRow("a hospital procedure") << "GRANT EXECUTE ON dbo.spBook TO tarquel_program;" << "the right EXECUTE";
    QTest::newRow("columns unclosed") << "GRANT UPDATE (Value ON dbo.tq_Book TO tarquel_program;"
                                      << "not a grant of rights on one object";
}

void TestContract::grantsBeyondTheProgramsRoleAreRefused()
{
    QFETCH(QString, grant);
    QFETCH(QString, refused);
    // An empty contract: reading a script needs no parsed contract text.
    db::Contract c;
    c.readOwnObjects(QStringLiteral("USE Velmora;\nCREATE TABLE dbo.tq_Book (Name varchar(20));\n") + grant,
                     QStringLiteral("tarquel_program"));
    const QString refusals = c.scriptRefusals().join(QLatin1Char('\n'));
    // The failure message says whether anything was refused at all.
    QVERIFY2(refusals.contains(refused), qPrintable(refusals.isEmpty() ? QStringLiteral("the grant was taken") : refusals));
}

// What the server runs of a script, and only that, is read: a statement in a
// comment, in a string never executed, in a procedure's body or in a CATCH
// block gives nothing; dynamic SQL gives what its text does. Every form of an
// object grant the server reads as one is read as one.
void TestContract::readsOnlyWhatTheScriptRuns_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("granted");  // the rights on Velmora..tq_Book
    QTest::addColumn<QString>("refused"); // "" when nothing is
    QTest::newRow("a grant") << "GRANT SELECT ON dbo.tq_Book TO tarquel_program;" << "SELECT" << "";
    // OBJECT::, brackets, no schema and any case all read as the same grant.
    QTest::newRow("on OBJECT::") << "GRANT SELECT, INSERT ON OBJECT::dbo.tq_Book TO tarquel_program" << "INSERT,SELECT" << "";
    QTest::newRow("bracketed") << "GRANT SELECT ON [dbo].[tq_Book] TO [tarquel_program];" << "SELECT" << "";
    QTest::newRow("without the schema") << "grant select on tq_Book to Tarquel_Program;" << "SELECT" << "";
    QTest::newRow("in a comment") << "-- GRANT SELECT ON dbo.tq_Book TO tarquel_program;\n"
                                     "/* GRANT INSERT ON dbo.tq_Book TO tarquel_program; /* nested */ GRANT UPDATE ON "
                                     "dbo.tq_Book TO tarquel_program; */"
                                  << "" << "";
    QTest::newRow("in a string never executed") << "PRINT N'GRANT SELECT ON dbo.tq_Book TO tarquel_program;';" << ""
                                                << "";
    QTest::newRow("in a variable never executed")
        << "DECLARE @sql nvarchar(max) = N'GRANT SELECT ON dbo.tq_Book TO tarquel_program;';\nPRINT @sql;" << "" << "";
    // EXEC of a literal runs its text, so its grant counts.
    QTest::newRow("executed from a literal") << "EXEC (N'GRANT SELECT ON dbo.tq_Book TO tarquel_program;');" << "SELECT"
                                             << "";
    // The variable's text is followed through its concatenation and +=.
    QTest::newRow("executed from a variable")
        << "DECLARE @sql nvarchar(max) = N'GRANT SELECT ON dbo.' + N'tq_Book';\n"
           "SET @sql += N' TO tarquel_program;';\nEXEC sys.sp_executesql @sql;"
        << "SELECT" << "";
    // STATION's sp_executesql runs there, where tq_Book isn't made, so nothing lands on Velmora's
    // and the grant is refused.
    QTest::newRow("executed in another database")
        << "EXEC STATION.sys.sp_executesql N'GRANT SELECT ON dbo.tq_Book TO tarquel_program;';" << ""
        << "on an object the script does not make";
    // GO ends the batch and @sql with it, so the EXEC runs text the check can't read and is
    // refused.
    QTest::newRow("a variable of an earlier batch")
        << "DECLARE @sql nvarchar(max) = N'GRANT SELECT ON dbo.tq_Book TO tarquel_program;';\nGO\n"
           "EXEC sys.sp_executesql @sql;"
        << "" << "\"EXEC sys.sp_executesql @sql\" in Velmora: runs dynamic SQL built of nothing the check can read";
    QTest::newRow("in a procedure's body") << "GO\nCREATE PROCEDURE dbo.tq_Grant AS\n"
                                              "    GRANT SELECT ON dbo.tq_Book TO tarquel_program;\nGO"
                                           << "" << "";
    QTest::newRow("in a CATCH block")
        << "BEGIN TRY\n    SELECT 1;\nEND TRY\nBEGIN CATCH\n    GRANT SELECT ON dbo.tq_Book TO tarquel_program;\n"
           "END CATCH;"
        << "" << "";
    // A REVOKE takes a right away and adds none.
    QTest::newRow("a right taken back") << "REVOKE GRANT OPTION FOR SELECT ON dbo.tq_Book FROM tarquel_program;" << ""
                                        << "";
    // refused, and what it grants is weighed as any grant's
    QTest::newRow("with the grant option") << "GRANT SELECT ON dbo.tq_Book TO tarquel_program WITH GRANT OPTION;"
                                           << "SELECT"
                                           << "WITH GRANT OPTION on Velmora..tq_Book, which lets tarquel_program pass "
                                              "its rights on";
    // A procedure running as anyone but its caller is refused, whether EXECUTE AS sits in its
    // options, appears as EXEC AS among other options, stands in its body, or comes in dynamic
    // SQL; AS CALLER passes.
    QTest::newRow("a procedure run as its owner") << "GO\nCREATE PROCEDURE dbo.tq_Run @a int WITH EXECUTE AS OWNER AS RETURN;"
                                                  << "" << "\"EXECUTE AS OWNER\" in Velmora: Velmora..tq_Run runs as "
                                                           "OWNER, whose rights the program's log-in would hold";
    // The header's own AS words, in "@a AS int" and the default 'AS', still leave the EXEC AS
    // option found.
    QTest::newRow("a procedure run as a user, among its options")
        << "GO\nALTER PROCEDURE [dbo].[tq_Run] @a AS int = 1, @b varchar(2) = 'AS' OUTPUT\n"
           "WITH RECOMPILE, EXEC AS 'dbo'\nAS\nBEGIN\n    RETURN;\nEND;"
        << "" << "Velmora..tq_Run runs as 'dbo'";
    QTest::newRow("a procedure switching in its body")
        << "GO\nCREATE PROCEDURE dbo.tq_Run AS\nBEGIN\n    EXECUTE AS USER = 'dbo';\n    RETURN;\nEND;"
        << "" << "\"EXECUTE AS USER = 'dbo'\" in Velmora: Velmora..tq_Run runs as USER = 'dbo'";
    QTest::newRow("a procedure made in dynamic SQL, run as itself")
        << "EXEC (N'CREATE PROCEDURE dbo.tq_Run WITH EXECUTE AS SELF AS RETURN;');" << ""
        << "Velmora..tq_Run runs as SELF";
    QTest::newRow("a procedure run as its caller")
        << "GO\nCREATE PROCEDURE dbo.tq_Run WITH EXECUTE AS CALLER AS\nBEGIN\n    EXECUTE AS CALLER;\nEND;" << ""
        << "";
    // Rights on a whole schema or database, or on an object of a schema other than dbo, are
    // refused.
    QTest::newRow("on the schema") << "GRANT SELECT ON SCHEMA::dbo TO tarquel_program;" << ""
                                   << "GRANT SELECT ON SCHEMA::dbo TO tarquel_program;\" in Velmora: a right on every "
                                      "object of the schema dbo";
    QTest::newRow("on the whole database") << "GRANT INSERT TO tarquel_program" << ""
                                           << "GRANT INSERT TO tarquel_program\" in Velmora: a right on the whole database";
    QTest::newRow("on another schema's object") << "GRANT SELECT ON sales.tq_Book TO tarquel_program;" << ""
                                                << "not a grant of rights on one object of dbo";
    // Making the program's role a member of a role is refused, by ALTER ROLE or by
    // sp_addrolemember. Other principals' memberships pass, and a member given only as a variable
    // is refused as unreadable.
    QTest::newRow("the role a member") << "ALTER ROLE db_datareader ADD MEMBER [tarquel_program];" << ""
                                       << "makes tarquel_program a member of the role db_datareader";
    QTest::newRow("the role a member, by the old procedure")
        << "EXEC sp_addrolemember @membername = N'tarquel_program', @rolename = N'db_owner';" << ""
        << "makes tarquel_program a member of the role db_owner";
    QTest::newRow("another principal a member") << "ALTER ROLE tarquel_program ADD MEMBER tarquel;\n"
                                                   "EXEC sp_addrolemember 'db_datareader', 'clerk';"
                                                << "" << "";
    QTest::newRow("a member nobody can read") << "EXEC sp_addrolemember N'db_owner', @member;" << ""
                                              << "a role membership whose member the check cannot read";
    // Giving the role a schema's ownership is refused too.
    QTest::newRow("the role an owner") << "ALTER AUTHORIZATION ON SCHEMA::dbo TO tarquel_program;" << ""
                                       << "gives tarquel_program the ownership of dbo";
}

void TestContract::readsOnlyWhatTheScriptRuns()
{
    QFETCH(QString, script);
    QFETCH(QString, granted);
    QFETCH(QString, refused);
    db::Contract c;
    c.readOwnObjects(QStringLiteral("USE Velmora;\nCREATE TABLE dbo.tq_Book (Name varchar(20));\n") + script,
                     QStringLiteral("tarquel_program"));
    // tq_Book is made by the lines put before every script.
    const db::Contract::OwnObject* book = c.ownObject(QStringLiteral("Velmora"), QStringLiteral("tq_Book"));
    QVERIFY(book);
    QStringList rights(book->grants.cbegin(), book->grants.cend());
    rights.sort();
    // "" means no right at all on tq_Book.
    QCOMPARE(rights.join(QLatin1Char(',')), granted);
    const QString refusals = c.scriptRefusals().join(QLatin1Char('\n'));
    if (refused.isEmpty())
        QVERIFY2(refusals.isEmpty(), qPrintable(refusals));
    else
        QVERIFY2(refusals.contains(refused), qPrintable(refusals.isEmpty() ? QStringLiteral("nothing refused") : refusals));
}

// A signature counts where the script surely adds it: one under IF, ELSE or
// WHILE may never be added (the reader does not weigh conditions), and one
// after such a statement is added all the same.
void TestContract::signaturesCountOnlyWhereTheyRun_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("added");
    const QString add = QStringLiteral("ADD SIGNATURE TO dbo.tq_Run BY CERTIFICATE tq_Signer WITH PASSWORD = @p;");
    QTest::newRow("added") << add << true;
    QTest::newRow("behind IF 1 = 0") << "IF 1 = 0\n    " + add << false;
    QTest::newRow("in a block behind a condition") << "IF @p IS NULL\nBEGIN\n    PRINT 'x';\n    " + add + "\nEND;"
                                                   << false;
    QTest::newRow("in the ELSE of a condition that holds") << "IF 1 = 1\n    PRINT 'x';\nELSE\n    " + add << false;
    QTest::newRow("in a loop that never runs") << "WHILE 1 = 0\n    " + add << false;
    // N''x'' becomes N'x' inside the string literal, so the dynamic text adds the signature with a
    // literal password.
    QTest::newRow("in dynamic SQL behind a condition")
        << "DECLARE @sql nvarchar(max) = N'" + QString(add).replace("@p", "N''x''") + "';\nIF (SELECT 0) = 1 EXEC sys.sp_executesql @sql;"
        << false;
    QTest::newRow("in dynamic SQL") << "DECLARE @sql nvarchar(max) = N'" + QString(add).replace("@p", "N''x''")
                                           + "';\nEXEC sys.sp_executesql @sql;"
                                    << true;
    // The IF governs only the CREATE CERTIFICATE, so the ADD after it runs and counts.
    QTest::newRow("after a statement behind a condition")
        << "IF CERT_ID(N'tq_Signer') IS NULL\n    CREATE CERTIFICATE tq_Signer WITH SUBJECT = N'x';\n" + add << true;
    // The DROP, though left without its ;, still ends the IF's statement.
    QTest::newRow("after one left without its ;")
        << "IF EXISTS (SELECT 1 FROM sys.certificates WHERE name = N'x')\n    DROP CERTIFICATE x\n" + add << true;
    QTest::newRow("after a block behind a condition") << "IF 1 = 0\nBEGIN\n    PRINT CASE WHEN 1 = 1 THEN 'a' END;\nEND\n"
                                                         + add
                                                      << true;
    QTest::newRow("after IF ... ELSE") << "IF 1 = 0 PRINT 'a'; ELSE PRINT 'b';\n" + add << true;
    // Inside TRY, the conditional DROP doesn't cover the ADD that follows it.
    QTest::newRow("in a TRY, after a drop behind a condition")
        << "BEGIN TRY\n    IF 1 = 0\n        DROP SIGNATURE FROM dbo.tq_Run BY CERTIFICATE tq_Signer;\n    " + add
               + "\nEND TRY\nBEGIN CATCH\n    THROW;\nEND CATCH;"
        << true;
}

void TestContract::signaturesCountOnlyWhereTheyRun()
{
    QFETCH(QString, script);
    QFETCH(bool, added);
    db::Contract c;
    // tq_Run is made in a batch of its own before each row's script.
    c.readOwnObjects(QStringLiteral("USE Velmora;\nGO\nCREATE PROCEDURE dbo.tq_Run AS RETURN;\nGO\n") + script,
                     QStringLiteral("tarquel_program"));
    const db::Contract::OwnObject* run = c.ownObject(QStringLiteral("Velmora"), QStringLiteral("tq_Run"));
    QVERIFY(run);
    // The certificate name is kept lower-cased.
    QCOMPARE(run->signedBy, added ? QStringList{ "tq_signer" } : QStringList());
}

// These rows are checked against kScript's grants: tq_Book has SELECT and INSERT, tq_Log only
// INSERT, and tq_Move SELECT plus UPDATE on PackageID alone. An UPDATE's WHERE counts as a read,
// so updating tq_Log with a WHERE is refused. tq_Own, not made by the script, stays unlimited.
void TestContract::ownTablesOnlyAsGranted_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("refused"); // "" when allowed
    QTest::newRow("a read granted") << "SELECT Name, Value FROM Velmora..tq_Book WHERE Name = 'a'" << "";
    QTest::newRow("an insert granted") << "INSERT INTO Velmora..tq_Book (Name, Value) VALUES ('a', 'b')" << "";
    QTest::newRow("an update not granted")
        << "UPDATE Velmora..tq_Book SET Value = 'x'"
        << "writes Velmora..tq_Book, on which the server's script grants the program no UPDATE (granted: INSERT, SELECT)";
    QTest::newRow("a delete not granted") << "DELETE FROM Velmora..tq_Book"
                                          << "deletes from Velmora..tq_Book, on which the server's script grants "
                                             "the program no DELETE";
    QTest::newRow("a read of a table only written")
        << "SELECT Line FROM Velmora..tq_Log" << "reads Velmora..tq_Log, on which the server's script grants the "
                                                  "program no SELECT (granted: INSERT)";
    QTest::newRow("an update granted in the other database")
        << "UPDATE STATION..tq_Move SET PackageID = 'P' WHERE ItemID = 'I'" << "";
    QTest::newRow("an update of a column not granted")
        << "UPDATE STATION..tq_Move SET ItemID = 'J' WHERE PackageID = 'P'"
        << "writes STATION..tq_Move, on which the server's script grants the program UPDATE only on packageid";
    QTest::newRow("an insert not granted there") << "INSERT INTO STATION..tq_Move (ItemID) VALUES ('I')"
                                                 << "inserts into STATION..tq_Move, on which";
    QTest::newRow("an update's WHERE is a read")
        << "UPDATE Velmora..tq_Log SET Line = 'x' WHERE Line = 'y'" << "reads Velmora..tq_Log";
    QTest::newRow("an own table the script does not make") << "DELETE FROM Velmora..tq_Own" << "";
}

void TestContract::ownTablesOnlyAsGranted()
{
    QFETCH(QString, sql);
    QFETCH(QString, refused);
    db::Contract c = db::Contract::parse(QString::fromLatin1(kContract));
    c.readOwnObjects(QString::fromLatin1(kScript), QStringLiteral("tarquel_program"));
    // Replaces init's contract for this test; cleanup puts back the hospital's.
    db::contract::enable(std::make_shared<const db::Contract>(std::move(c)));
    verifyRefusal(sql, {}, refused);
}

// tq_Append has EXECUTE from the script and passes under its three-part name; tq_Hidden has no
// grant at all, so its call is refused.
void TestContract::ownProceduresOnlyAsGranted()
{
    db::Contract c = db::Contract::parse(QString::fromLatin1(kContract));
    c.readOwnObjects(QString::fromLatin1(kScript), QStringLiteral("tarquel_program"));
    db::contract::enable(std::make_shared<const db::Contract>(std::move(c)));
    QCOMPARE(refusal(db::SpCall(QStringLiteral("STATION.dbo.tq_Append"), { "a" })), QString());
    const QString text = refusal(db::SpCall(QStringLiteral("STATION..tq_Hidden"), { "a" }));
    QVERIFY2(text.contains(QStringLiteral("calls STATION..tq_Hidden, on which the server's script grants the program "
                                          "no EXECUTE (nothing granted)")),
             qPrintable(text));
}

QTEST_MAIN(TestContract)
#include "tst_contract.moc"
