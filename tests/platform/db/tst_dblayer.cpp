// The database layer on the embedded backend.
#include "TestSupport.h"
#include "platform/db/Counters.h"
#include "platform/db/DbError.h"
#include "platform/db/ProcRegistry.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/ServerText.h"
#include "platform/db/Transaction.h"
#include <QDir>
#include <sqlite3.h>
#include "hisdb/EmbeddedDatabases.h"
#include <QTest>
#include "platform/db/BusyWait.h"
#include <chrono>
#include <future>
#include <thread>
#include <QThread>
#include <set>

using namespace testsupport;

// A stand-in that records its values, to show what a call delivers.
TQ_PROC("BILLING..spTest_Echo")
{
    // The table is made on the first call only; the dialect reads BILLING..test_echo as
    // BILLING.test_echo, so the create and the inserts name the same table.
    testsupport::exec(conn, QStringLiteral("CREATE TABLE IF NOT EXISTS BILLING.test_echo (n INTEGER, v TEXT)"));
    // One row per value with its position in n; the value is bound, so quotes, semicolons and
    // dashes in it are stored as they are.
    for (int i = 0; i < args.size(); ++i)
        testsupport::exec(conn, QStringLiteral("INSERT INTO BILLING..test_echo (n, v) VALUES (?, ?)"), { i, args[i] });
    // The count covers every call so far, not just this one: the first call with five values
    // returns 5.
    return testsupport::exec(conn, QStringLiteral("SELECT count(*) AS [Row Count] FROM BILLING..test_echo"));
}

// A stand-in that writes and then fails when asked to.
TQ_PROC("BILLING..spTest_WriteThenFail")
{
    // The row is written before the failure check, so a call asked to fail has already written its
    // row when it throws.
    testsupport::exec(conn, QStringLiteral("INSERT INTO Velmora..tbKidneySettings (HemoPackageId) VALUES (?)"), { db::argAt(args, 0) });
    if (db::argAt(args, 1) == QLatin1String("fail"))
        throw db::DbError(QStringLiteral("Package %1 is not active.").arg(db::argAt(args, 0)));
    // Success returns an empty result.
    return {};
}

// A scalar function of the hospital databases, called from SQL as BILLING.dbo.fnTestNet(...).
static const bool fnRegistered = db::ProcRegistry::instance().addFunction(
    QStringLiteral("BILLING.dbo.fnTestNet"), 2,
    [](const QVariantList& a) { return QVariant(a.value(0).toDouble() - a.value(1).toDouble()); });

// Each slot opens its own TestDb, so no slot sees another's rows; the _data slots fill tables that
// QtTest runs the paired slot over row by row.
class TestDbLayer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void counterDrawNeedsNoOutputClause();
    void likeLiteralKeepsTheServersSetBracketLiteral_data();
    void likeLiteralKeepsTheServersSetBracketLiteral();
    void dialect_data();
    void dialect();
    void callText_data();
    void callText();
    void parseCallText();
    void hostileValuesAreStoredVerbatim();
    void fieldsByNameIgnoreCase();
    void nullReaders();
    void procedureNamesIgnoreCase();
    void bareTableNameSelects();
    void unknownProcedureIsAClearError();
    void transactionOverTwoDatabasesRollsBack();
    void countersNeverRepeatAcrossConnections();
    void boundValuesNeverChangeAStatement_data();
    void boundValuesNeverChangeAStatement();
    void standInRunsInsideTheCallersTransaction_data();
    void standInRunsInsideTheCallersTransaction();
    void databaseErrorsCarryTheirDescription();
    void aFullDiskNamesTheDataFolder();
    void registeredFunctionIsCalledFromSql();
    void tableNameWithValuesIsNotACall();
    void counterDrawnInARolledBackTransactionIsDrawnAgain();
    void counterWithoutRowIsAnError();
    void busyTimeoutFollowsCommandTimeout();
    void filesKeepTheRollbackJournal();
    void repeatedStatementFollowsTheSchemaAndSurvivesErrors();
    void oneStatementPerText_data();
    void oneStatementPerText();
    void preparedStatementRunsAsExecuted();
};

void TestDbLayer::dialect_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    // Two dots between a database and a table become one; the database given to SqlDialect, here
    // Velmora, becomes main in any case, and dbo is dropped.
    QTest::newRow("two dots") << "select * from STATION..tbNurseLogBook" << "select * from STATION.tbNurseLogBook";
    QTest::newRow("main db any case") << "select * from velmora..tbKidneySettings" << "select * from main.tbKidneySettings";
    QTest::newRow("dbo") << "select * from PATIENT_DATA.dbo.tbMaster" << "select * from PATIENT_DATA.tbMaster";
    // A function named database.dbo.function becomes database__function, so it can be called as
    // one name.
    QTest::newRow("function") << "select BILLING.dbo.fnTotal(1)" << "select BILLING__fnTotal(1)";
    QTest::newRow("isnull") << "select ISNULL(a,'') from x" << "select ifnull(a,'') from x";
    QTest::newRow("getdate") << "insert into t values (getdate())" << "insert into t values (datetime('now','localtime'))";
    QTest::newRow("delete") << "DELETE STATION..t where a=1" << "DELETE FROM STATION.t where a=1";
    QTest::newRow("delete from kept") << "delete from t" << "delete from t";
    // TOP n is dropped from the select list and put at the end as LIMIT n.
    QTest::newRow("top") << "select top 1 * from t order by a" << "select * from t order by a LIMIT 1";
    QTest::newRow("literal untouched") << "select 'STATION..x isnull( getdate()' from t"
                                       << "select 'STATION..x isnull( getdate()' from t";
    // Text inside quotes, doubled quotes included, is left alone; only the a..b outside the
    // literal becomes a.b.
    QTest::newRow("doubled quote") << "select 'it''s STATION..x' , a..b" << "select 'it''s STATION..x' , a.b";
}

void TestDbLayer::dialect()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(db::SqlDialect(QStringLiteral("Velmora")).toSqlite(in), out);
}

void TestDbLayer::callText_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("text");
    // With no values the call text is the name alone; otherwise each value is quoted, joined by
    // commas without spaces, with each apostrophe doubled, e.g. O'Brien becomes 'O''Brien'.
    QTest::newRow("none") << QStringList{} << "X..sp";
    QTest::newRow("one") << QStringList{ "a" } << "X..sp 'a'";
    QTest::newRow("several, empty") << QStringList{ "a", "", "c" } << "X..sp 'a','','c'";
    QTest::newRow("apostrophe doubled") << QStringList{ "O'Brien" } << "X..sp 'O''Brien'";
}

void TestDbLayer::callText()
{
    QFETCH(QStringList, values);
    QFETCH(QString, text);
    QCOMPARE(db::SpCall(QStringLiteral("X..sp"), values).commandText(), text);
}

void TestDbLayer::parseCallText()
{
    db::SpCall c;
    // Parsing undoes the quoting: spaces after commas are allowed, doubled apostrophes come back
    // as one, and '' gives an empty value.
    QVERIFY(db::SpCall::parse(QStringLiteral("STATION..Nurse_X 'a','O''Brien', ''"), &c));
    QCOMPARE(c.name, QStringLiteral("STATION..Nurse_X"));
    QCOMPARE(c.values, (QStringList{ "a", "O'Brien", "" }));
    QVERIFY(!db::SpCall::parse(QStringLiteral("select * from t"), &c));
    // Text left after the last quoted value means the whole text is not a call, so nothing of it
    // is taken.
    QVERIFY(!db::SpCall::parse(QStringLiteral("X..sp 'a' or 1=1"), &c));
}

void TestDbLayer::hostileValuesAreStoredVerbatim()
{
    TestDb t;
    const QStringList hostile = { "O'Brien", "x'; DROP TABLE test_echo; --", "' OR '1'='1", "a;b", "--" };
    db::Recordset rs = testsupport::exec(t.conn(), db::SpCall(QStringLiteral("billing..sptest_echo"), hostile));
    QCOMPARE(rs.Int(QStringLiteral("row count")), 5);
    db::Recordset back = testsupport::exec(t.conn(), QStringLiteral("SELECT v FROM BILLING..test_echo ORDER BY n"));
    QStringList stored;
    for (; !back.EOF_(); back.MoveNext())
        stored << back.Text(QStringLiteral("v"));
    QCOMPARE(stored, hostile);
    // the same through a call written as text: the text is parsed back into values
    testsupport::exec(t.conn(), db::SpCall(QStringLiteral("BILLING..spTest_Echo"), { "it's" }).commandText());
    // Both calls stored a row with n = 0, so the newest rowid picks the one this second call
    // wrote.
    QCOMPARE(t.scalar(QStringLiteral("SELECT v FROM BILLING..test_echo WHERE n = 0 ORDER BY rowid DESC")).toString(),
             QStringLiteral("it's"));
}

void TestDbLayer::fieldsByNameIgnoreCase()
{
    TestDb t;
    db::Recordset rs = testsupport::exec(t.conn(),
        QStringLiteral("SELECT 'P1' AS [hospital #], 'A1' AS [Admission #], 3 AS Qty UNION ALL SELECT 'P2','A2',4"));
    QCOMPARE(rs.RecordCount(), 2);
    QCOMPARE(rs.FieldNames(), (QStringList{ "hospital #", "Admission #", "Qty" }));
    // The position counts from 1, so the first row is 1.
    QCOMPARE(rs.AbsolutePosition(), 1);
    QCOMPARE(rs.Text(QStringLiteral("HOSPITAL #")), QStringLiteral("P1"));
    QCOMPARE(rs.Text(QStringLiteral("admission #")), QStringLiteral("A1"));
    rs.MoveNext();
    QCOMPARE(rs.Int(QStringLiteral("qty")), 4);
    rs.MoveNext();
    QVERIFY(rs.EOF_());
    // Reading past the last row throws rather than giving an empty value; after MoveFirst an
    // unknown field name throws too.
    QVERIFY_THROWS_EXCEPTION(db::DbError, rs.Text(QStringLiteral("qty")));
    rs.MoveFirst();
    QVERIFY_THROWS_EXCEPTION(db::DbError, rs.Text(QStringLiteral("no such field")));
}

void TestDbLayer::nullReaders()
{
    TestDb t;
    db::Recordset rs = testsupport::exec(t.conn(), QStringLiteral("SELECT NULL AS a, NULL AS b, NULL AS c, 'Y' AS d, '0' AS e"));
    // A NULL reads as empty text, false or 0.0 as the reader asks; the text Y reads as true and
    // the text 0 as false.
    QCOMPARE(rs.Text(QStringLiteral("a")), QString());
    QCOMPARE(rs.Bool(QStringLiteral("b")), false);
    QCOMPARE(rs.Num(QStringLiteral("c")), 0.0);
    QCOMPARE(rs.Bool(QStringLiteral("d")), true);
    QCOMPARE(rs.Bool(QStringLiteral("e")), false);
    QVERIFY(rs.IsNull(QStringLiteral("A")));
}

void TestDbLayer::procedureNamesIgnoreCase()
{
    // Names match ignoring case, with dbo or an empty owner and with or without brackets, but the
    // database part counts: the same procedure under STATION is not found.
    QVERIFY(db::ProcRegistry::instance().contains(QStringLiteral("BILLING.dbo.SPTEST_ECHO")));
    QVERIFY(db::ProcRegistry::instance().contains(QStringLiteral("[billing]..[spTest_Echo]")));
    QVERIFY(!db::ProcRegistry::instance().contains(QStringLiteral("STATION..spTest_Echo")));
}

void TestDbLayer::bareTableNameSelects()
{
    TestDb t;
    testsupport::exec(t.conn(), QStringLiteral("INSERT INTO Velmora..tbKidneySettings (HemoPackageId) VALUES (?)"), { "PK" });
    // A table name alone is run as a select of the whole table, with the name matched in any case.
    db::Recordset rs = testsupport::exec(t.conn(), QStringLiteral("VELMORA..TBKIDNEYSETTINGS"));
    QCOMPARE(rs.RecordCount(), 1);
    QCOMPARE(rs.Text(QStringLiteral("hemopackageid")), QStringLiteral("PK"));
}

void TestDbLayer::unknownProcedureIsAClearError()
{
    TestDb t;
    try {
        testsupport::exec(t.conn(), db::SpCall(QStringLiteral("STATION..spNoSuch"), { "1" }));
        QFAIL("no error");
    } catch (const db::DbError& e) {
        QVERIFY(e.description().contains(QStringLiteral("STATION..spNoSuch")));
    }
}

void TestDbLayer::transactionOverTwoDatabasesRollsBack()
{
    TestDb t;
    auto& c = t.conn();
    // One transaction spans two attached databases; the failing third insert leads to a rollback
    // that must undo the rows in both, and leave no transaction open.
    c.BeginTrans();
    testsupport::exec(c, QStringLiteral("INSERT INTO Velmora..tbKidneySettings (HemoPackageId) VALUES (?)"), { "PK" });
    testsupport::exec(c, QStringLiteral("INSERT INTO PATIENT_DATA..tbhospitalInfo (company) VALUES (?)"), { "H" });
    try {
        testsupport::exec(c, QStringLiteral("INSERT INTO PATIENT_DATA..noSuchTable (x) VALUES (1)"));
        QFAIL("no error");
    } catch (const db::DbError&) {
        c.RollbackTrans();
    }
    QCOMPARE(t.scalar(QStringLiteral("SELECT count(*) FROM Velmora..tbKidneySettings")).toInt(), 0);
    QCOMPARE(t.scalar(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbhospitalInfo")).toInt(), 0);
    QVERIFY(!c.InTransaction());
}

void TestDbLayer::countersNeverRepeatAcrossConnections()
{
    TestDb t;
    // The table is made in main and then reached as Velmora.., since the dialect maps that
    // database to main.
    testsupport::exec(t.conn(), QStringLiteral("CREATE TABLE main.tq_TestCounter (Name TEXT, Value INTEGER)"));
    testsupport::exec(t.conn(), QStringLiteral("INSERT INTO Velmora..tq_TestCounter VALUES ('slip', 0)"));
    const QString dir = t.dir();
    // Each thread writes only its own slot of these arrays, and they are read only after both
    // threads have been waited for.
    QList<qint64> drawn[2];
    QStringList errors[2];
    auto work = [&](int k) {
        // Each thread opens its own connection on the same folder, as two workstations would.
        auto c = hisdb::openEmbedded(dir);
        // Locking is under test here, not the disk: no waiting for each commit to reach it.
        testsupport::exec(*c, QStringLiteral("PRAGMA main.synchronous=OFF"));
        for (int i = 0; i < 1000; ++i) {
            try {
                drawn[k] << db::drawNumber(*c, QStringLiteral("Velmora..tq_TestCounter"), QStringLiteral("Value"),
                                           QStringLiteral("Name = ?"), { "slip" });
            } catch (const db::DbError& e) {
                errors[k] << e.description();
            }
        }
    };
    QThread* a = QThread::create(work, 0);
    QThread* b = QThread::create(work, 1);
    a->start();
    b->start();
    a->wait();
    b->wait();
    // Threads from QThread::create belong to the caller and are deleted only after wait returns.
    delete a;
    delete b;
    QVERIFY2(errors[0].isEmpty() && errors[1].isEmpty(), qPrintable((errors[0] + errors[1]).join('\n')));
    std::set<qint64> all(drawn[0].begin(), drawn[0].end());
    all.insert(drawn[1].begin(), drawn[1].end());
    // 2000 distinct numbers from 2000 draws means no number was handed out twice; the largest
    // being 2000 means the counter, starting at 0, was raised once per draw.
    QCOMPARE(int(all.size()), 2000);
    QCOMPARE(*all.rbegin(), qint64(2000));
}

void TestDbLayer::boundValuesNeverChangeAStatement_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("or true") << "' OR '1'='1";
    QTest::newRow("comment") << "x' --";
    // Each value carries quote, comment or second-statement text that would change the statement
    // if pasted into it.
    QTest::newRow("second statement") << "x'; DELETE FROM PATIENT_DATA..tbhospitalInfo; --";
}

void TestDbLayer::boundValuesNeverChangeAStatement()
{
    QFETCH(QString, value);
    TestDb t;
    testsupport::exec(t.conn(), QStringLiteral("INSERT INTO PATIENT_DATA..tbhospitalInfo (company) VALUES (?)"), { "H" });
    db::Recordset rs = testsupport::exec(t.conn(),
        QStringLiteral("SELECT company FROM PATIENT_DATA..tbhospitalInfo WHERE ClientName = ?"), { value });
    // ClientName was never set, so a bound value that stayed a value matches no row.
    QCOMPARE(rs.RecordCount(), 0);
    testsupport::exec(t.conn(), QStringLiteral("UPDATE PATIENT_DATA..tbhospitalInfo SET ClientName = ?"), { value });
    // The value comes back exactly as given and the single row is still there, so none of its text
    // ran as SQL.
    QCOMPARE(t.scalar(QStringLiteral("SELECT ClientName FROM PATIENT_DATA..tbhospitalInfo")).toString(), value);
    QCOMPARE(t.scalar(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbhospitalInfo")).toInt(), 1);
}

void TestDbLayer::standInRunsInsideTheCallersTransaction_data()
{
    QTest::addColumn<bool>("commit");
    QTest::addColumn<int>("rowsLeft");
    QTest::newRow("committed") << true << 2;
    QTest::newRow("rolled back") << false << 0;
}

void TestDbLayer::standInRunsInsideTheCallersTransaction()
{
    QFETCH(bool, commit);
    QFETCH(int, rowsLeft);
    TestDb t;
    auto& c = t.conn();
    c.BeginTrans();
    testsupport::exec(c, db::SpCall(QStringLiteral("BILLING..spTest_WriteThenFail"), { "PK1" }));
    testsupport::exec(c, QStringLiteral("BILLING..spTest_WriteThenFail 'PK2'"));
    if (commit)
        c.CommitTrans();
    else
        c.RollbackTrans();
    QCOMPARE(t.scalar(QStringLiteral("SELECT count(*) FROM Velmora..tbKidneySettings")).toInt(), rowsLeft);
}

void TestDbLayer::databaseErrorsCarryTheirDescription()
{
    TestDb t;
    auto& c = t.conn();
    // from a stand-in
    try {
        testsupport::exec(c, db::SpCall(QStringLiteral("BILLING..spTest_WriteThenFail"), { "PK9", "fail" }));
        QFAIL("no error");
    } catch (const db::DbError& e) {
        QCOMPARE(e.description(), QStringLiteral("Package PK9 is not active."));
    }
    // from the database itself
    testsupport::exec(c, QStringLiteral("INSERT INTO PASSWORD..tbPasswordMaster (EMPLOYEEID) VALUES (?)"), { "7001" });
    try {
        testsupport::exec(c, QStringLiteral("INSERT INTO PASSWORD..tbPasswordMaster (EMPLOYEEID) VALUES (?)"), { "7001" });
        QFAIL("no error");
    } catch (const db::DbError& e) {
        QVERIFY2(e.description().contains(QStringLiteral("UNIQUE")), qPrintable(e.description()));
    }
    try {
        testsupport::exec(c, QStringLiteral("SELECT nosuchcolumn FROM PASSWORD..tbPasswordMaster"));
        QFAIL("no error");
    } catch (const db::DbError& e) {
        QVERIFY2(e.description().contains(QStringLiteral("nosuchcolumn")), qPrintable(e.description()));
    }
}

// A write that finds no room says where (the data folder, with what is left on
// its disk), and that nothing of the work was stored.
void TestDbLayer::aFullDiskNamesTheDataFolder()
{
    TestDb t;
    auto& c = t.conn();
    testsupport::exec(c, QStringLiteral("CREATE TABLE STATION.tq_big (x BLOB)"));
    // STATION.db may grow no further, as on a full disk
    QCOMPARE(sqlite3_exec(static_cast<sqlite3*>(c.sqliteHandle()), "PRAGMA STATION.max_page_count = 1", nullptr,
                          nullptr, nullptr),
             SQLITE_OK);
    QString error;
    // The small row may fit, but the 200000-byte one cannot; runInTransaction returns false and
    // fills error instead of throwing.
    const bool saved = db::runInTransaction(c, [&] {
        testsupport::exec(c, QStringLiteral("INSERT INTO STATION..tq_big (x) VALUES (?)"), { QByteArray("small") });
        testsupport::exec(c, QStringLiteral("INSERT INTO STATION..tq_big (x) VALUES (?)"), { QByteArray(200000, 'x') });
    }, &error);
    QVERIFY(!saved);
    // The folder in the message is in the platform's native form, hence toNativeSeparators.
    QVERIFY2(error.startsWith(QStringLiteral("There is no room left for this work in the data folder %1 (")
                                  .arg(QDir::toNativeSeparators(t.dir()))),
             qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral(" free on its disk): database or disk is full. Nothing of it was stored.")),
             qPrintable(error));
    // A count of 0 shows the small row written before the failure was rolled back as well.
    QCOMPARE(t.scalar(QStringLiteral("SELECT count(*) FROM STATION..tq_big")).toInt(), 0);
    QVERIFY(!c.InTransaction());
}

void TestDbLayer::registeredFunctionIsCalledFromSql()
{
    QVERIFY(fnRegistered);
    TestDb t;
    // The registered function takes two values and gives the first less the second: 1000 bound,
    // less 250, is 750.
    QCOMPARE(t.scalar(QStringLiteral("SELECT BILLING.dbo.fnTestNet(?, 250) AS net"), { 1000 }).toDouble(), 750.0);
}

void TestDbLayer::tableNameWithValuesIsNotACall()
{
    TestDb t;
    // A table name followed by a value is neither a bare-table select nor a registered call, so it
    // throws.
    QVERIFY_THROWS_EXCEPTION(db::DbError, testsupport::exec(t.conn(), QStringLiteral("VELMORA..tbKidneySettings 'x'")));
}

void TestDbLayer::counterDrawnInARolledBackTransactionIsDrawnAgain()
{
    TestDb t;
    auto& c = t.conn();
    testsupport::exec(c, QStringLiteral("CREATE TABLE main.tq_TestCounter (CounterName TEXT, Value INTEGER)"));
    testsupport::exec(c, QStringLiteral("INSERT INTO Velmora..tq_TestCounter VALUES ('chargeslip', 0)"));
    auto draw = [&] {
        return db::drawNumber(c, QStringLiteral("Velmora..tq_TestCounter"), QStringLiteral("Value"),
                              QStringLiteral("CounterName = ?"), { "chargeslip" });
    };
    // The counter starts at 0, so the first draw gives 1; the draw inside the transaction gives 2,
    // the rollback undoes that raise, and the next draw gives 2 again.
    QCOMPARE(draw(), qint64(1));
    c.BeginTrans();
    QCOMPARE(draw(), qint64(2));
    c.RollbackTrans();
    QCOMPARE(draw(), qint64(2));
}

// The server refuses UPDATE ... OUTPUT without INTO on a table with a trigger:
// a draw is an increment and a read in the same transaction.
void TestDbLayer::counterDrawNeedsNoOutputClause()
{
    TestDb t;
    db::Connection& c = t.conn();
    testsupport::exec(c, QStringLiteral("CREATE TABLE main.tq_TestCounter (CounterName TEXT, Value INTEGER)"));
    testsupport::exec(c, QStringLiteral("INSERT INTO Velmora..tq_TestCounter VALUES ('slip', 41)"));
    // With recording on, the connection keeps each statement it runs; the draw must raise 41 to 42
    // without any statement using OUTPUT.
    c.setRecording(true);
    QCOMPARE(db::drawNumber(c, QStringLiteral("Velmora..tq_TestCounter"), QStringLiteral("Value"),
                            QStringLiteral("CounterName = ?"), { "slip" }),
             qint64(42));
    c.setRecording(false);
    QVERIFY(!c.statementLog().isEmpty());
    for (const QString& sql : c.statementLog())
        QVERIFY2(!sql.contains(QStringLiteral("OUTPUT"), Qt::CaseInsensitive), qPrintable(sql));
}

void TestDbLayer::likeLiteralKeepsTheServersSetBracketLiteral_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("matches");
    // A [ in the text is escaped, since the server would read it as the start of a set; with it
    // literal, [A] does not match a plain A.
    QTest::newRow("a set bracket") << "[A]" << "\\[A]" << "[A] ROOM" << true;
    QTest::newRow("no set: A does not match [A]") << "[A]" << "\\[A]" << "A ROOM" << false;
    QTest::newRow("percent and underscore") << "5%_x" << "5\\%\\_x" << "5%_x Y" << true;
    // The % is escaped, so it matches only a percent sign and 50 Y does not match.
    QTest::newRow("percent taken literally") << "5%" << "5\\%" << "50 Y" << false;
    QTest::newRow("backslash") << "a\\b" << "a\\\\b" << "a\\b" << true;
}

// Escaped for LIKE ... ESCAPE '\', where the server reads "[" as the start of a
// set of characters: every special character matches only itself.
void TestDbLayer::likeLiteralKeepsTheServersSetBracketLiteral()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(QString, stored);
    QFETCH(bool, matches);
    QCOMPARE(db::likeLiteral(text), pattern);
    TestDb t;
    // In SQL the ESCAPE clause reads as a single backslash; the C++ literal doubles it.
    const db::Recordset rs = testsupport::exec(t.conn(), QStringLiteral("SELECT CASE WHEN ? LIKE ? ESCAPE '\\' "
                                                                        "THEN 1 ELSE 0 END AS m"),
                                               { stored, db::likePrefix(text) });
    QCOMPARE(rs.Int(QStringLiteral("m")) == 1, matches);
}

void TestDbLayer::counterWithoutRowIsAnError()
{
    TestDb t;
    testsupport::exec(t.conn(), QStringLiteral("CREATE TABLE main.tq_TestCounter (CounterName TEXT, Value INTEGER)"));
    // With no row for the named counter the draw throws rather than returning a number.
    QVERIFY_THROWS_EXCEPTION(db::DbError,
                             db::drawNumber(t.conn(), QStringLiteral("Velmora..tq_TestCounter"), QStringLiteral("Value"),
                                            QStringLiteral("CounterName = ?"), { "NoSuchCounter" }));
}

void TestDbLayer::busyTimeoutFollowsCommandTimeout()
{
    TestDb t;
    QStringList told;
    // The observer is told when a statement starts and stops waiting for a lock; the one in place
    // before is kept and put back at the end.
    const db::BusyObserver before = db::setBusyObserver([&](bool waiting) { told << (waiting ? "waiting" : "done"); });
    // Another workstation's save holds the database for a moment: the statement
    // waits for it (the window is told) and then goes through.
    std::promise<void> locked;
    // The other thread opens its own connection and holds a transaction for 300 ms before rolling
    // back; the test expects that transaction to hold off this connection's write.
    std::thread other([&] {
        std::unique_ptr<db::Connection> c = t.openAnother();
        c->BeginTrans();
        locked.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        c->RollbackTrans();
    });
    // Without this wait the insert could run before the other transaction began, and nothing would
    // be waited for.
    locked.get_future().wait();
    // Thirty seconds is far longer than the 300 ms hold, so the insert waits and then goes
    // through.
    t.conn().setCommandTimeout(30);
    testsupport::exec(t.conn(), QStringLiteral("INSERT INTO Velmora..tbKidneySettings (HemoPackageId) VALUES ('X')"));
    other.join();
    // The observer hears exactly one waiting and one done for the wait.
    QCOMPARE(told, (QStringList{ "waiting", "done" }));

    // Held past the command time-out: the statement gives up and says the database is busy.
    told.clear();
    std::unique_ptr<db::Connection> holder = t.openAnother();
    holder->BeginTrans();
    // The holder keeps its transaction open until after the insert, so a 1-second time-out always
    // runs out.
    t.conn().setCommandTimeout(1);
    try {
        testsupport::exec(t.conn(), QStringLiteral("INSERT INTO Velmora..tbKidneySettings (HemoPackageId) VALUES ('Y')"));
        QFAIL("the write went through a held lock");
    } catch (const db::DbError& e) {
        QVERIFY2(e.description().startsWith(
                     QStringLiteral("The database is busy with another workstation's work. Please try again. ")),
                 qPrintable(e.description()));
    }
    // The observer hears done even when the wait ends in an error.
    QCOMPARE(told, (QStringList{ "waiting", "done" }));
    holder->RollbackTrans();
    db::setBusyObserver(before);
}

void TestDbLayer::filesKeepTheRollbackJournal()
{
    TestDb t;
    // Each of the five schemas must use the delete journal mode, so each database file keeps a
    // rollback journal.
    for (const QString& schema : { "main", "PATIENT_DATA", "STATION", "BILLING", "PASSWORD" })
        QCOMPARE(t.scalar(QStringLiteral("PRAGMA %1.journal_mode").arg(schema)).toString().toLower(),
                 QStringLiteral("delete"));
}

void TestDbLayer::repeatedStatementFollowsTheSchemaAndSurvivesErrors()
{
    TestDb t;
    auto& c = t.conn();
    const QString insert = QStringLiteral("INSERT INTO PASSWORD..tbPasswordMaster (EMPLOYEEID, LastName) VALUES (?, ?)");
    const QString select = QStringLiteral("SELECT * FROM PASSWORD..tbPasswordMaster WHERE EMPLOYEEID = ?");
    testsupport::exec(c, insert, { "7001", "Reyes" });
    // The duplicate fails, yet the same statement text runs again at once for a new value and both
    // rows read back.
    QVERIFY_THROWS_EXCEPTION(db::DbError, testsupport::exec(c, insert, { "7001", "Again" }));
    testsupport::exec(c, insert, { "7002", "Cruz" });
    QCOMPARE(testsupport::exec(c, select, { "7001" }).Text(QStringLiteral("LastName")), QStringLiteral("Reyes"));
    QCOMPARE(testsupport::exec(c, select, { "7002" }).Text(QStringLiteral("LastName")), QStringLiteral("Cruz"));
    QVERIFY(!testsupport::exec(c, select, { "7002" }).hasField(QStringLiteral("Nickname")));
    // another connection changes the table: the same statement sees the new column
    auto other = t.openAnother();
    testsupport::exec(*other, QStringLiteral("ALTER TABLE PASSWORD.tbPasswordMaster ADD COLUMN Nickname TEXT"));
    testsupport::exec(*other, QStringLiteral("UPDATE PASSWORD..tbPasswordMaster SET Nickname = ? WHERE EMPLOYEEID = ?"),
                   { "Bong", "7002" });
    db::Recordset rs = testsupport::exec(c, select, { "7002" });
    QCOMPARE(rs.Text(QStringLiteral("nickname")), QStringLiteral("Bong"));
    QCOMPARE(rs.FieldNames().last(), QStringLiteral("Nickname"));
}

void TestDbLayer::oneStatementPerText_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("params");
    QTest::addColumn<bool>("runs");
    // A trailing semicolon, blanks or comment still count as one statement.
    QTest::newRow("trailing semicolon") << "SELECT count(*) FROM PASSWORD..tbPasswordMaster;  " << QVariantList{} << true;
    QTest::newRow("trailing comment") << "SELECT count(*) FROM PASSWORD..tbPasswordMaster -- all" << QVariantList{} << true;
    // A second statement, or a count of values that differs from the count of placeholders, is
    // refused before anything runs.
    QTest::newRow("second statement") << "SELECT 1; DELETE FROM PASSWORD..tbPasswordMaster" << QVariantList{} << false;
    QTest::newRow("too few values") << "SELECT count(*) FROM PASSWORD..tbPasswordMaster WHERE EMPLOYEEID = ? AND LastName = ?"
                                    << QVariantList{ "7001" } << false;
    QTest::newRow("too many values") << "SELECT count(*) FROM PASSWORD..tbPasswordMaster WHERE EMPLOYEEID = ?"
                                     << QVariantList{ "7001", "x" } << false;
}

void TestDbLayer::oneStatementPerText()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, params);
    QFETCH(bool, runs);
    TestDb t;
    testsupport::exec(t.conn(), QStringLiteral("INSERT INTO PASSWORD..tbPasswordMaster (EMPLOYEEID) VALUES (?)"), { "7001" });
    if (runs) {
        QCOMPARE(testsupport::exec(t.conn(), sql, params).Value(0).toInt(), 1);
    } else {
        QVERIFY_THROWS_EXCEPTION(db::DbError, testsupport::exec(t.conn(), sql, params));
        // The count stays 1, so the DELETE in the refused text never ran.
        QCOMPARE(t.scalar(QStringLiteral("SELECT count(*) FROM PASSWORD..tbPasswordMaster")).toInt(), 1);
    }
}

// A statement prepared ahead runs as one executed at once, on rows stored
// after it was prepared; a text that is not one statement, or names no table,
// is refused on preparing.
void TestDbLayer::preparedStatementRunsAsExecuted()
{
    TestDb t;
    auto& c = t.conn();
    // TOP 1 reaches SQLite through the dialect as LIMIT 1.
    const QString select = QStringLiteral("SELECT TOP 1 LastName FROM PASSWORD..tbPasswordMaster WHERE EMPLOYEEID = ?");
    c.Prepare(select);
    // A text of only blanks and a comment does not throw on preparing.
    c.Prepare(QStringLiteral("  -- nothing  "));
    testsupport::exec(c, QStringLiteral("INSERT INTO PASSWORD..tbPasswordMaster (EMPLOYEEID, LastName) VALUES (?, ?)"),
                      { "7001", "Reyes" });
    // Preparing the same text again does not throw.
    c.Prepare(select); // already prepared
    QCOMPARE(testsupport::exec(c, select, { "7001" }).Text(0), QStringLiteral("Reyes"));
    // No row for 7002 leaves the result at its end.
    QVERIFY(testsupport::exec(c, select, { "7002" }).EOF_());
    QVERIFY_THROWS_EXCEPTION(db::DbError, c.Prepare(QStringLiteral("SELECT 1; DELETE FROM PASSWORD..tbPasswordMaster")));
    QVERIFY_THROWS_EXCEPTION(db::DbError, c.Prepare(QStringLiteral("SELECT * FROM PASSWORD..tbNoSuchTable")));
    // The count stays 1, so neither refused text changed the table.
    QCOMPARE(t.scalar(QStringLiteral("SELECT count(*) FROM PASSWORD..tbPasswordMaster")).toInt(), 1);
}

QTEST_MAIN(TestDbLayer)
#include "tst_dblayer.moc"
