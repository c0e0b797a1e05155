// The ODBC backend end to end, through unixODBC and Qt's ODBC driver, on the SQLite
// ODBC driver (libsqliteodbc): what runs there runs the same way on the hospital's
// server. Stored-procedure calls cannot run on SQLite: their text and values are
// checked instead.
#include "TestSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Odbc.h"
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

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

private:
    QString connectionString(const QString& extra = QString()) const;
    QTemporaryDir m_dir;
    std::unique_ptr<db::Connection> m_conn;
};

QString TestOdbcSqlite::connectionString(const QString& extra) const
{
    return QStringLiteral("DRIVER={SQLite3};Database=%1%2").arg(m_dir.filePath(QStringLiteral("odbc.db")), extra);
}

void TestOdbcSqlite::initTestCase()
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
        QSKIP("Qt's ODBC driver is not installed (libqt6sql6-odbc)");
    QVERIFY(m_dir.isValid());
    try {
        m_conn = db::Connection::openOdbc(connectionString(), QString(), QString());
    } catch (const db::DbError& e) {
        QSKIP(qPrintable(QStringLiteral("the SQLite ODBC driver is not installed (libsqliteodbc): ") + e.description()));
    }
    testsupport::exec(*m_conn, QStringLiteral("CREATE TABLE tbNote (NoteID INTEGER PRIMARY KEY, Author TEXT, Body TEXT, Amount REAL)"));
}

void TestOdbcSqlite::init()
{
    testsupport::exec(*m_conn, QStringLiteral("DELETE FROM tbNote"));
}

void TestOdbcSqlite::opensByConnectionStringWithoutKeepingCredentials()
{
    auto c = db::Connection::openOdbc(connectionString(QStringLiteral(";UID=nurse;PWD={Secr3t;1}")), QString(), QString());
    QCOMPARE(c->kind(), db::Connection::Kind::Odbc);
    QVERIFY(!c->ConnectionString().contains(QStringLiteral("Secr3t")));
    QVERIFY(!c->ConnectionString().contains(QStringLiteral("nurse")));
    QCOMPARE(db::odbc::valueOf(c->ConnectionString(), QStringLiteral("database")), m_dir.filePath(QStringLiteral("odbc.db")));
    // and it works: the table made on the first connection is there
    QCOMPARE(testsupport::exec(*c, QStringLiteral("SELECT count(*) AS n FROM tbNote")).Int(QStringLiteral("n")), 0);
}

void TestOdbcSqlite::boundValuesArriveAsTheyWere_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("apostrophes") << QVariant(QStringLiteral("O'Brien' OR '1'='1"));
    QTest::newRow("unicode") << QVariant(QStringLiteral("Niño Señora – 東京 ✓"));
    QTest::newRow("NULL") << QVariant(QMetaType::fromType<QString>());
    QTest::newRow("4 KB of text") << QVariant(QString(4096, QLatin1Char('x')).replace(100, 1, QStringLiteral("é")));
    QTest::newRow("empty") << QVariant(QString());
}

void TestOdbcSqlite::boundValuesArriveAsTheyWere()
{
    QFETCH(QVariant, value);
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
    for (int i = 1; i <= 3; ++i)
        testsupport::exec(*m_conn, QStringLiteral("INSERT INTO tbNote (NoteID, Author, Body, Amount) VALUES (?, ?, ?, ?)"),
                        { i, QStringLiteral("100%1").arg(i), QStringLiteral("note %1").arg(i), i * 1.5 });
    db::Recordset rs = testsupport::exec(*m_conn,
        QStringLiteral("SELECT NoteID, Author AS [Requested By], Amount FROM tbNote WHERE NoteID >= ? ORDER BY NoteID"), { 2 });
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
    const db::SpCall call(QStringLiteral("STATION..Nurse_CheckExamStatus"),
                          { QStringLiteral("O'Brien"), QStringLiteral("'; DROP TABLE tbNote; --"), QString() });
    QCOMPARE(db::odbc::callStatement(call), QStringLiteral("EXEC STATION..Nurse_CheckExamStatus ?,?,?"));
    QCOMPARE(db::odbc::callValues(call),
             (QVariantList{ QStringLiteral("O'Brien"), QStringLiteral("'; DROP TABLE tbNote; --"), QString() }));
    // The call text form goes the same way: the values are never pasted into the text.
    m_conn->setRecording(true);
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
    QCOMPARE(m_conn->statementLog(), (QStringList{ "EXEC STATION..Nurse_CheckExamStatus ?,?,?",
                                                   "EXEC STATION..Nurse_CheckExamStatus ?,?,?" }));
    QVERIFY(testsupport::exec(*m_conn, QStringLiteral("SELECT count(*) AS n FROM tbNote")).Int(QStringLiteral("n")) >= 0);
}

QTEST_MAIN(TestOdbcSqlite)
#include "tst_odbcsqlite.moc"
