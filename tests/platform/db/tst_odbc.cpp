// The production backend: what can be checked without a server, and a round trip
// against a real SQL Server when TARQUEL_TEST_ODBC holds its connection string
// (credentials inside it, or in TARQUEL_TEST_ODBC_USER / TARQUEL_TEST_ODBC_PASSWORD).
#include "TestSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Odbc.h"
#include <QSqlDatabase>
#include <QTest>

using Pairs = QList<QPair<QString, QString>>;

// Tests of the ODBC helpers that need no server, and one round trip that needs one. A slot ending
// in _data fills the table of rows, and the slot of the same name then runs once for each row.
class TestOdbc : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
    void composeRoundTrips();
    void credentialsAreTakenOut_data();
    void credentialsAreTakenOut();
    void callStatement_data();
    void callStatement();
    void unreachableServerIsAnErrorWithoutThePassword();
    void serverRoundTrip();
};

void TestOdbc::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Pairs>("pairs");
    // Braced values come back without their braces, and the pairs keep the order they were written
    // in.
    QTest::newRow("plain") << "DRIVER={FreeTDS};SERVER=dbhost;PORT=1433;DATABASE=VELMORA"
                           << Pairs{ { "DRIVER", "FreeTDS" }, { "SERVER", "dbhost" }, { "PORT", "1433" },
                                     { "DATABASE", "VELMORA" } };
    // Keys and values are trimmed of blanks. The empty piece after the last ; gives no pair.
    QTest::newRow("blanks and trailing ;") << " Server = dbhost ; Database=VELMORA; "
                                           << Pairs{ { "Server", "dbhost" }, { "Database", "VELMORA" } };
    // Inside braces, ; and = belong to the value and }} stands for one }, so {a;b=c}}d} reads as
    // a;b=c}d.
    QTest::newRow("braces keep ; = and }}") << "PWD={a;b=c}}d};UID=nurse"
                                            << Pairs{ { "PWD", "a;b=c}d" }, { "UID", "nurse" } };
    QTest::newRow("driver with blanks") << "Driver={ODBC Driver 18 for SQL Server};Server=tcp:db,1433"
                                        << Pairs{ { "Driver", "ODBC Driver 18 for SQL Server" },
                                                  { "Server", "tcp:db,1433" } };
    // Double and single quotes also shield ;, and a doubled " inside stands for one: "a;b""c"
    // reads as a;b"c.
    QTest::newRow("ADO quotes keep ; and doubled quotes") << "PWD=\"a;b\"\"c\";UID='x;y'"
                                                         << Pairs{ { "PWD", "a;b\"c" }, { "UID", "x;y" } };
    // A piece with no = is dropped whole, not kept as a key with an empty value.
    QTest::newRow("key without value skipped") << "Trusted;Server=db" << Pairs{ { "Server", "db" } };
    QTest::newRow("empty") << "" << Pairs{};
}

void TestOdbc::parse()
{
    QFETCH(QString, text);
    QFETCH(Pairs, pairs);
    QCOMPARE(db::odbc::parseConnectionString(text), pairs);
}

void TestOdbc::composeRoundTrips()
{
    // The password holds both ; and }, so composing must brace it and double its }.
    const Pairs pairs = { { "DRIVER", "ODBC Driver 18 for SQL Server" }, { "SERVER", "db" }, { "PWD", "a;b}c" } };
    const QString text = db::odbc::composeConnectionString(pairs);
    // DRIVER and PWD come out braced and SERVER bare, with PWD's } written as }}; parsing that
    // text must give back the same three pairs.
    QCOMPARE(text, QStringLiteral("DRIVER={ODBC Driver 18 for SQL Server};SERVER=db;PWD={a;b}}c}"));
    QCOMPARE(db::odbc::parseConnectionString(text), pairs);
    // valueOf finds SERVER when asked for server, and gives an empty string for a key that is
    // absent.
    QCOMPARE(db::odbc::valueOf(text, QStringLiteral("server")), QStringLiteral("db"));
    QCOMPARE(db::odbc::valueOf(text, QStringLiteral("DATABASE")), QString());
}

void TestOdbc::credentialsAreTakenOut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    // UID and PWD are taken out wherever they sit, and the pairs left keep their order and
    // spelling.
    QTest::newRow("UID/PWD") << "DRIVER={FreeTDS};SERVER=db;UID=nurse;PWD=s3cret;DATABASE=VELMORA"
                             << "DRIVER={FreeTDS};SERVER=db;DATABASE=VELMORA" << "nurse" << "s3cret";
    // The ADO names user id and password count too, written in lower case, and the braced password
    // is unbraced into c.password.
    QTest::newRow("ADO spelling, any case") << "Server=db;user id=nurse;password={p;w}"
                                            << "Server=db" << "nurse" << "p;w";
    // With no credentials, the text comes back unchanged and both fields stay empty.
    QTest::newRow("none") << "DRIVER={FreeTDS};SERVER=db" << "DRIVER={FreeTDS};SERVER=db" << "" << "";
}

void TestOdbc::credentialsAreTakenOut()
{
    QFETCH(QString, text);
    QFETCH(QString, kept);
    QFETCH(QString, user);
    QFETCH(QString, password);
    // withoutCredentials fills c through the pointer and returns the text that is left.
    db::odbc::Credentials c;
    QCOMPARE(db::odbc::withoutCredentials(text, &c), kept);
    QCOMPARE(c.user, user);
    QCOMPARE(c.password, password);
}

void TestOdbc::callStatement_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("sql");
    // The statement is EXEC and the name, then one ? for each value, joined by commas. Nothing
    // follows the name when there are no values.
    QTest::newRow("none") << QStringList{} << "EXEC STATION..Nurse_X";
    QTest::newRow("one") << QStringList{ "a" } << "EXEC STATION..Nurse_X ?";
    // Hostile text and an empty value still become plain ?s, so no value ever reaches the SQL
    // text.
    QTest::newRow("values never in the text") << QStringList{ "O'Brien", "'; DROP TABLE t; --", "" }
                                              << "EXEC STATION..Nurse_X ?,?,?";
}

void TestOdbc::callStatement()
{
    QFETCH(QStringList, values);
    QFETCH(QString, sql);
    QCOMPARE(db::odbc::callStatement(db::SpCall(QStringLiteral("STATION..Nurse_X"), values)), sql);
}

void TestOdbc::unreachableServerIsAnErrorWithoutThePassword()
{
    // The test is skipped, not failed, where Qt has no ODBC driver, because openOdbc could not
    // even try.
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
        QSKIP("Qt's ODBC driver is not installed");
    try {
        // Port 1 on this machine refuses at once.
        db::Connection::openOdbc(QStringLiteral("DRIVER={FreeTDS};SERVER=127.0.0.1;PORT=1;DATABASE=VELMORA;"
                                                "PWD=TopSecret1"),
                                 QStringLiteral("nurse"), QString());
        QFAIL("connected to nothing");
    } catch (const db::DbError& e) {
        // The error must say something, yet must not echo the PWD given in the connection string.
        QVERIFY(!e.description().trimmed().isEmpty());
        QVERIFY(!e.description().contains(QStringLiteral("TopSecret1")));
    }
}

void TestOdbc::serverRoundTrip()
{
    // Without the variable the rest is skipped, so machines with no server still pass.
    const QString cs = qEnvironmentVariable("TARQUEL_TEST_ODBC");
    if (cs.isEmpty())
        QSKIP("no SQL Server configured (TARQUEL_TEST_ODBC)");
    const QString password = qEnvironmentVariable("TARQUEL_TEST_ODBC_PASSWORD");
    auto c = db::Connection::openOdbc(cs, qEnvironmentVariable("TARQUEL_TEST_ODBC_USER"), password);
    // The connection string the object keeps must hold neither the password passed in nor any PWD=
    // key, in any case.
    if (!password.isEmpty())
        QVERIFY(!c->ConnectionString().contains(password));
    QVERIFY(!c->ConnectionString().contains(QStringLiteral("PWD="), Qt::CaseInsensitive));

    // A call binds its values: the apostrophe arrives as it was typed.
    db::Recordset rs = testsupport::exec(*c, db::SpCall(QStringLiteral("sp_executesql"),
                                             { "SELECT @p AS v", "@p nvarchar(50)", "O'Brien' OR '1'='1" }));
    // The query names the field v and this reads V, so Text must find fields without regard to
    // case.
    QCOMPARE(rs.Text(QStringLiteral("V")), QStringLiteral("O'Brien' OR '1'='1"));
    // and so does the classic text form of the same call
    rs = testsupport::exec(*c, db::SpCall(QStringLiteral("sp_executesql"), { "SELECT @p AS v", "@p nvarchar(50)", "it's" })
                        .commandText());
    QCOMPARE(rs.Text(QStringLiteral("v")), QStringLiteral("it's"));

    // #tq is a temporary table tied to this connection, so the test leaves nothing on the server.
    testsupport::exec(*c, QStringLiteral("CREATE TABLE #tq (v nvarchar(50))"));
    // The insert runs inside the transaction. After the rollback the count must be 0.
    c->BeginTrans();
    testsupport::exec(*c, QStringLiteral("INSERT INTO #tq (v) VALUES (?)"), { "x" });
    c->RollbackTrans();
    QCOMPARE(testsupport::exec(*c, QStringLiteral("SELECT count(*) AS n FROM #tq")).Int(QStringLiteral("n")), 0);
}

QTEST_MAIN(TestOdbc)
#include "tst_odbc.moc"
