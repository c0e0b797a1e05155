// The ODBC backend end to end, through unixODBC and Qt's ODBC driver, on the SQLite
// ODBC driver (libsqliteodbc): what runs there runs the same way on the hospital's
// server. Stored-procedure calls cannot run on SQLite: their text and values are
// checked instead.
#include "TestSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Odbc.h"
#include "platform/reports/Report.h"
#include "platform/reports/ReportDefinition.h"
#include "platform/reports/ReportPainter.h"
#include "platform/reports/ReportRenderer.h"
#include "platform/ui/FlexGrid.h"
#include "results/ResultList.h"
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

// Runs the ODBC backend on a SQLite file in a temporary directory. initTestCase opens one shared
// connection and builds both tables, and init empties tbNote before every test. tbResult keeps its
// two rows throughout.
class TestOdbcSqlite : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void opensByConnectionStringWithoutKeepingCredentials();
    void boundValuesArriveAsTheyWere_data();
    void boundValuesArriveAsTheyWere();
    void recordsetsAndFieldNames();
    void transactionCommitsAndRollsBack();
    void errorsCarryTheirDescription();
    void procedureCallSendsItsValuesBound();
    void typedValuesArriveAsTheDriverTypesThem();
    void resultListShowsTypedValuesInTheProgramsForms();
    void reportShowsTypedValuesInTheProgramsForms();

private:
    // The result points at odbc.db inside m_dir. extra is appended as it is, so it must begin with
    // ; to add pairs.
    QString connectionString(const QString& extra = QString()) const;
    // The directory is removed with its files when the test object goes, and the database goes
    // with it.
    QTemporaryDir m_dir;
    // Shared by the tests. A test that needs a second connection opens its own.
    std::unique_ptr<db::Connection> m_conn;
};

QString TestOdbcSqlite::connectionString(const QString& extra) const
{
    // With extra ";UID=nurse" this gives DRIVER={SQLite3};Database=<dir>/odbc.db;UID=nurse.
    return QStringLiteral("DRIVER={SQLite3};Database=%1%2").arg(m_dir.filePath(QStringLiteral("odbc.db")), extra);
}

void TestOdbcSqlite::initTestCase()
{
    // QSKIP in initTestCase skips every test in the class.
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
        QSKIP("Qt's ODBC driver is not installed (libqt6sql6-odbc)");
    QVERIFY(m_dir.isValid());
    try {
        // SQLite needs no credentials. A failure to open is read as the SQLite driver being
        // absent, so the class is skipped rather than failed.
        m_conn = db::Connection::openOdbc(connectionString(), QString(), QString());
    } catch (const db::DbError& e) {
        QSKIP(qPrintable(QStringLiteral("the SQLite ODBC driver is not installed (libsqliteodbc): ") + e.description()));
    }
    // Typed as the hospital's server types them, so that the driver hands over
    // date-times, dates and decimals rather than texts.
    testsupport::exec(*m_conn, QStringLiteral("CREATE TABLE tbNote (NoteID INTEGER PRIMARY KEY, Author VARCHAR(20), "
                                              "Body TEXT, Amount DECIMAL(18,2))"));
    // tbResult is filled once here, and no test changes it, so tests can rely on rows 7 and 8 as
    // fixed.
    testsupport::exec(*m_conn, QStringLiteral("CREATE TABLE tbResult (TransNo INTEGER PRIMARY KEY, ExamName VARCHAR(60), "
                                              "TransDate DATE, ResultDate DATETIME, Amount DECIMAL(18,2), "
                                              "Quantity INTEGER, Remarks VARCHAR(40))"));
    // Row 7's Remarks is a text that looks like a date, and row 8's is n/a. The lists and reports
    // below show the two differently.
    testsupport::exec(*m_conn, QStringLiteral("INSERT INTO tbResult VALUES (7, 'CHEST PA', '2026-11-30', "
                                              "'2026-12-01 10:00:00', 1250.5, 2, '3/5/2026')"));
    testsupport::exec(*m_conn, QStringLiteral("INSERT INTO tbResult VALUES (8, 'KUB', '2026-12-02', "
                                              "'2026-12-02 14:07:09', 300, 1, 'n/a')"));
}

void TestOdbcSqlite::init()
{
    // tbNote is emptied, not dropped, so every test may insert NoteID 1 again without a key clash.
    testsupport::exec(*m_conn, QStringLiteral("DELETE FROM tbNote"));
}

void TestOdbcSqlite::opensByConnectionStringWithoutKeepingCredentials()
{
    // The password is braced because it holds a ;. UID and PWD must both be gone from what the
    // connection keeps, while Database stays.
    auto c = db::Connection::openOdbc(connectionString(QStringLiteral(";UID=nurse;PWD={Secr3t;1}")), QString(), QString());
    QCOMPARE(c->kind(), db::Connection::Kind::Odbc);
    QVERIFY(!c->ConnectionString().contains(QStringLiteral("Secr3t")));
    QVERIFY(!c->ConnectionString().contains(QStringLiteral("nurse")));
    // valueOf is asked for database in lower case; the key is written Database.
    QCOMPARE(db::odbc::valueOf(c->ConnectionString(), QStringLiteral("database")), m_dir.filePath(QStringLiteral("odbc.db")));
    // and it works: the table made on the first connection is there
    QCOMPARE(testsupport::exec(*c, QStringLiteral("SELECT count(*) AS n FROM tbNote")).Int(QStringLiteral("n")), 0);
}

void TestOdbcSqlite::boundValuesArriveAsTheyWere_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("apostrophes") << QVariant(QStringLiteral("O'Brien' OR '1'='1"));
    QTest::newRow("unicode") << QVariant(QStringLiteral("Niño Señora – 東京 ✓"));
    // This is a null QVariant of QString type, so Body must come back NULL. The WHERE check below
    // is skipped, since Body = NULL matches no row.
    QTest::newRow("NULL") << QVariant(QMetaType::fromType<QString>());
    // 4096 x's with one é at index 100, to send a long value that holds a non-ASCII character.
    QTest::newRow("4 KB of text") << QVariant(QString(4096, QLatin1Char('x')).replace(100, 1, QStringLiteral("é")));
    QTest::newRow("empty") << QVariant(QString());
}

void TestOdbcSqlite::boundValuesArriveAsTheyWere()
{
    QFETCH(QVariant, value);
    // NoteID 1 is free because init emptied tbNote. Author takes the text 1001.
    testsupport::exec(*m_conn, QStringLiteral("INSERT INTO tbNote (NoteID, Author, Body) VALUES (?, ?, ?)"),
                    { 1, QStringLiteral("1001"), value });
    db::Recordset rs = testsupport::exec(*m_conn, QStringLiteral("SELECT Body FROM tbNote WHERE NoteID = ?"), { 1 });
    QVERIFY(!rs.EOF_());
    QCOMPARE(rs.IsNull(QStringLiteral("Body")), value.isNull());
    if (!value.isNull())
        QCOMPARE(rs.Text(QStringLiteral("Body")), value.toString());
    // and a value compared in a WHERE finds its row
    if (!value.isNull())
        QCOMPARE(testsupport::exec(*m_conn, QStringLiteral("SELECT count(*) AS n FROM tbNote WHERE Body = ?"), { value })
                     .Int(QStringLiteral("n")),
                 1);
}

void TestOdbcSqlite::recordsetsAndFieldNames()
{
    // Three notes with NoteID 1 to 3, Author 1001 to 1003 and Amount 1.5, 3.0 and 4.5.
    for (int i = 1; i <= 3; ++i)
        testsupport::exec(*m_conn, QStringLiteral("INSERT INTO tbNote (NoteID, Author, Body, Amount) VALUES (?, ?, ?, ?)"),
                        { i, QStringLiteral("100%1").arg(i), QStringLiteral("note %1").arg(i), i * 1.5 });
    // NoteID >= 2 leaves notes 2 and 3, so the first row has Author 1002 and Amount 3.0. The
    // UPDATE below with NoteID < 3 touches notes 1 and 2, so RecordsAffected is 2.
    db::Recordset rs = testsupport::exec(*m_conn,
        QStringLiteral("SELECT NoteID, Author AS [Requested By], Amount FROM tbNote WHERE NoteID >= ? ORDER BY NoteID"), { 2 });
    // The bracketed alias keeps its blank in FieldNames, and the text below finds it in another
    // case.
    QCOMPARE(rs.FieldNames(), (QStringList{ "NoteID", "Requested By", "Amount" }));
    QCOMPARE(rs.RecordCount(), 2);
    QCOMPARE(rs.Text(QStringLiteral("requested by")), QStringLiteral("1002"));
    QCOMPARE(rs.Num(QStringLiteral("Amount")), 3.0);
    rs.MoveNext();
    QCOMPARE(rs.Int(QStringLiteral("NoteID")), 3);
    rs.MoveNext();
    QVERIFY(rs.EOF_());
    // a statement without rows tells how many it changed
    QCOMPARE(testsupport::exec(*m_conn, QStringLiteral("UPDATE tbNote SET Amount = 0 WHERE NoteID < ?"), { 3 }).RecordsAffected, 2);
}

void TestOdbcSqlite::transactionCommitsAndRollsBack()
{
    // One insert is committed and one is rolled back, so only the first must remain. InTransaction
    // must track BeginTrans and RollbackTrans.
    m_conn->BeginTrans();
    testsupport::exec(*m_conn, QStringLiteral("INSERT INTO tbNote (NoteID, Body) VALUES (?, ?)"), { 1, QStringLiteral("kept") });
    m_conn->CommitTrans();
    m_conn->BeginTrans();
    QVERIFY(m_conn->InTransaction());
    testsupport::exec(*m_conn, QStringLiteral("INSERT INTO tbNote (NoteID, Body) VALUES (?, ?)"), { 2, QStringLiteral("dropped") });
    m_conn->RollbackTrans();
    QVERIFY(!m_conn->InTransaction());
    db::Recordset rs = testsupport::exec(*m_conn, QStringLiteral("SELECT Body FROM tbNote ORDER BY NoteID"));
    QCOMPARE(rs.RecordCount(), 1);
    QCOMPARE(rs.Text(QStringLiteral("Body")), QStringLiteral("kept"));
    // a second connection sees only what was committed
    auto other = db::Connection::openOdbc(connectionString(), QString(), QString());
    QCOMPARE(testsupport::exec(*other, QStringLiteral("SELECT count(*) AS n FROM tbNote")).Int(QStringLiteral("n")), 1);
}

void TestOdbcSqlite::errorsCarryTheirDescription()
{
    try {
        testsupport::exec(*m_conn, QStringLiteral("SELECT Nope FROM tbNote"));
        QFAIL("a bad column ran");
    } catch (const db::DbError& e) {
        QVERIFY2(e.description().contains(QStringLiteral("Nope")), qPrintable(e.description()));
    }
    // Both inserts use NoteID 1. The first succeeds on the emptied table and the second breaks the
    // primary key. The count of 1 after this block is that first insert.
    try {
        testsupport::exec(*m_conn, QStringLiteral("INSERT INTO tbNote (NoteID) VALUES (?)"), { 1 });
        testsupport::exec(*m_conn, QStringLiteral("INSERT INTO tbNote (NoteID) VALUES (?)"), { 1 });
        QFAIL("a duplicate key was stored");
    } catch (const db::DbError& e) {
        QVERIFY2(e.description().contains(QStringLiteral("UNIQUE"), Qt::CaseInsensitive), qPrintable(e.description()));
    }
    // the connection goes on working after an error
    QCOMPARE(testsupport::exec(*m_conn, QStringLiteral("SELECT count(*) AS n FROM tbNote")).Int(QStringLiteral("n")), 1);
}

void TestOdbcSqlite::procedureCallSendsItsValuesBound()
{
    // An apostrophe, a text that tries to end the statement, and an empty value.
    const db::SpCall call(QStringLiteral("STATION..Nurse_CheckExamStatus"),
                          { QStringLiteral("O'Brien"), QStringLiteral("'; DROP TABLE tbNote; --"), QString() });
    QCOMPARE(db::odbc::callStatement(call), QStringLiteral("EXEC STATION..Nurse_CheckExamStatus ?,?,?"));
    // callValues gives the values in order, to be bound to the ?s.
    QCOMPARE(db::odbc::callValues(call),
             (QVariantList{ QStringLiteral("O'Brien"), QStringLiteral("'; DROP TABLE tbNote; --"), QString() }));
    // The call text form goes the same way: the values are never pasted into the text.
    m_conn->setRecording(true);
    // The call runs once as an SpCall and once as its commandText(). Both must fail, because
    // SQLite has no EXEC.
    for (bool asText : { false, true }) {
        try {
            if (asText)
                testsupport::exec(*m_conn, call.commandText());
            else
                testsupport::exec(*m_conn, call);
            QFAIL("SQLite ran a procedure call");
        } catch (const db::DbError& e) {
            QVERIFY(!e.description().isEmpty()); // SQLite has no EXEC: the driver's own error comes back
        }
    }
    m_conn->setRecording(false);
    // Both runs logged the same text with ?s, so even the text form reached the driver without its
    // values pasted in.
    QCOMPARE(m_conn->statementLog(), (QStringList{ "EXEC STATION..Nurse_CheckExamStatus ?,?,?",
                                                   "EXEC STATION..Nurse_CheckExamStatus ?,?,?" }));
    // This checks only that the connection still answers and that tbNote still exists after the
    // hostile value.
    QVERIFY(testsupport::exec(*m_conn, QStringLiteral("SELECT count(*) AS n FROM tbNote")).Int(QStringLiteral("n")) >= 0);
}

// What the driver makes of the typed columns: the forms below must hold
// whichever of these it gives.
void TestOdbcSqlite::typedValuesArriveAsTheDriverTypesThem()
{
    db::Recordset rs = testsupport::exec(*m_conn, QStringLiteral("SELECT TransDate, ResultDate, Amount, Quantity "
                                                                 "FROM tbResult ORDER BY TransNo"));
    // Row 7 is current: ResultDate must arrive as a QDateTime of 2026-12-01 10:00.
    const QVariant result = rs.Value(QStringLiteral("ResultDate"));
    QVERIFY2(result.typeId() == QMetaType::QDateTime, result.typeName());
    QCOMPARE(result.toDateTime(), QDateTime(QDate(2026, 12, 1), QTime(10, 0)));
    const QVariant trans = rs.Value(QStringLiteral("TransDate"));
    // A DATE column may arrive as a date or as a date-time, and either is accepted.
    QVERIFY2(trans.typeId() == QMetaType::QDate || trans.typeId() == QMetaType::QDateTime, trans.typeName());
    QCOMPARE(rs.Num(QStringLiteral("Amount")), 1250.5);
    QCOMPARE(rs.Int(QStringLiteral("Quantity")), 2);
}

// A result list on rows of the hospital's server: dates in the lists' form,
// numbers as plain text, a stored text that is no date as stored.
void TestOdbcSqlite::resultListShowsTypedValuesInTheProgramsForms()
{
    // (the SQLite ODBC driver cuts a column name at a dot: the names here have none)
    db::Recordset rs = testsupport::exec(*m_conn, QStringLiteral("SELECT TransNo AS [TRANS NO], ExamName AS [EXAM NAME], "
                                                                 "TransDate AS [TRANS DATE], ResultDate AS [RESULT DATE], "
                                                                 "Amount, Quantity, Remarks FROM tbResult ORDER BY TransNo"));
    ui::FlexGrid grid;
    // Seven captions and seven widths, one for each field named in Fill below.
    ResultList::SetUp(&grid, 8, QStringLiteral("|<No|<Exam|<Trans|<Result|>Amount|>Qty|<Remarks"), { 100, 100, 100, 100, 100, 100, 100 });
    // Fill returns the number of rows it wrote, 2 for tbResult.
    QCOMPARE(ResultList::Fill(&grid, rs, { QStringLiteral("TRANS NO"), QStringLiteral("EXAM NAME"),
                                           QStringLiteral("TRANS DATE"), QStringLiteral("RESULT DATE"),
                                           QStringLiteral("Amount"), QStringLiteral("Quantity"), QStringLiteral("Remarks") }),
             2);
    QStringList rows;
    // Cells are read from row 1 and column 1, so row 0 and column 0 are left out.
    for (int r = 1; r <= 2; ++r) {
        QStringList cells;
        for (int c = 1; c <= 7; ++c)
            cells << grid.TextMatrix(r, c);
        rows << cells.join(QLatin1Char('|'));
    }
    // Date-times show as MM/dd/yyyy hh:mm:ss AM or PM, and a bare date gets 12:00:00 AM. 1250.5
    // shows without trailing zeros. Remarks 3/5/2026 is shown as a date, while n/a stays as
    // stored.
    QCOMPARE(rows, (QStringList{
        "7|CHEST PA|11/30/2026 12:00:00 AM|12/01/2026 10:00:00 AM|1250.5|2|03/05/2026 12:00:00 AM",
        "8|KUB|12/02/2026 12:00:00 AM|12/02/2026 02:07:09 PM|300|1|n/a" }));
    // and a grid bound to the rows shows them in the general form
    ui::FlexGrid bound;
    // A bound grid differs from the list: the DATE column shows no time, while ResultDate keeps
    // its time.
    bound.bind(testsupport::exec(*m_conn, QStringLiteral("SELECT TransDate, ResultDate, Amount FROM tbResult "
                                                                  "ORDER BY TransNo")));
    QCOMPARE(bound.TextMatrix(1, 1), QStringLiteral("11/30/2026"));
    QCOMPARE(bound.TextMatrix(1, 2), QStringLiteral("12/01/2026 10:00:00 AM"));
    QCOMPARE(bound.TextMatrix(1, 3), QStringLiteral("1250.5"));
}

// A report read through the ODBC backend: the same forms as on the embedded
// database.
void TestOdbcSqlite::reportShowsTypedValuesInTheProgramsForms()
{
    // TransDate and ResultDate are printed plain, and ResultDate once more with MM/dd/yyyy. Amount
    // uses #,##0.00, and the footer adds a total. The brackets mark where each printed value
    // starts and ends.
    const QByteArray json = R"({
      "title": "Results",
      "page": { "size": "A5", "margins": 10 },
      "tables": [ { "name": "Results", "location": "main.tbResult" } ],
      "query": [ "SELECT ExamName, TransDate, ResultDate, Amount, Remarks FROM {Results} ORDER BY TransNo" ],
      "detail": { "height": 6, "items": [
          { "text": "{ExamName}", "w": 20 },
          { "text": "[{TransDate}]", "x": 20, "w": 25 },
          { "text": "[{ResultDate}]", "x": 45, "w": 35 },
          { "text": "[{ResultDate:MM/dd/yyyy}]", "x": 80, "w": 20 },
          { "text": "{Amount:#,##0.00}", "x": 100, "w": 20, "align": "right" },
          { "text": "[{Remarks}]", "x": 120, "w": 10 } ] },
      "reportFooter": { "height": 6, "items": [ { "text": "{sum(Amount):#,##0.00}", "align": "right" } ] }
    })";
    const auto r = reports::Report::fromDefinition(reports::parseDefinition(json, QStringLiteral("results.rpt")),
                                                   QStringLiteral("results.rpt"));
    // Every table of the report is given m_conn, so its query runs through the ODBC connection.
    for (const auto& t : r->tables())
        t->setLogOnInfo(QStringLiteral("server"), QStringLiteral("main"), QStringLiteral("1001"), m_conn.get());
    const QString text = reports::documentText(*reports::renderReport(r));
    // A plain ResultDate shows hours and minutes but no seconds. The footer sum is 1250.5 + 300 =
    // 1,550.50. Remarks 3/5/2026 comes out as [03/05/2026].
    for (const char* expected : { "[11/30/2026]", "[12/01/2026 10:00 AM]", "[12/01/2026]", "1,250.50",
                                  "[12/02/2026 02:07 PM]", "300.00", "1,550.50", "[03/05/2026]", "[n/a]" })
        QVERIFY2(text.contains(QLatin1String(expected)), qPrintable(QLatin1String(expected) + QStringLiteral(" in: ") + text));
    // A T right before 10:00 would mean a date-time printed in ISO form.
    QVERIFY2(!text.contains(QLatin1Char('T') + QStringLiteral("10:00")), qPrintable(text));
}

QTEST_MAIN(TestOdbcSqlite)
#include "tst_odbcsqlite.moc"
