// The keys of the dialysis tables compare as the server compares them, without
// regard to trailing blanks, through their collation: a plain comparison finds
// a padded key and a plain index serves it. A data folder made before is
// brought to it with its rows, indexes, triggers and views, whatever columns
// the table has by then.
#include "TestSupport.h"
#include "hisdb/EmbeddedDatabases.h"
#include "platform/db/Connection.h"
#include "platform/reports/Report.h"
#include "platform/reports/ReportRenderer.h"
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

class TestKeyCollation : public QObject {
    Q_OBJECT
    // the statements here are the test's own, on tables it makes, not the program's
    const db::contract::HospitalSide m_testOwn;
private Q_SLOTS:
    void plainComparisonIgnoresTrailingBlanks_data();
    void plainComparisonIgnoresTrailingBlanks();
    void lookupsUseAnIndex_data();
    void lookupsUseAnIndex();
    void treatmentSheetPrintReadsByIndex();
    void anOlderFolderIsBroughtToIt();
};

void TestKeyCollation::plainComparisonIgnoresTrailingBlanks_data()
{
    QTest::addColumn<QString>("idnum");
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("found");
    QTest::newRow("as stored") << "3000001" << "TQ1" << 1;
    QTest::newRow("blanks after the keys") << "3000001   " << "TQ1 " << 1;
    QTest::newRow("blanks before the key") << " 3000001" << "TQ1" << 0;
    // case counts, as it did when the keys were compared through rtrim()
    QTest::newRow("other case") << "3000001" << "tq1" << 0;
}

void TestKeyCollation::plainComparisonIgnoresTrailingBlanks()
{
    QFETCH(QString, idnum);
    QFETCH(QString, request);
    QFETCH(int, found);
    testsupport::TestDb db;
    db.conn().Execute(QStringLiteral("INSERT INTO Velmora..tbvelmoraLogbook (HospNum, IdNum, RefNum, RequestNum, "
                                     "RecordStatus) VALUES ('2000001', '3000001  ', 'C1K', 'TQ1  ', 'R ')"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Velmora..tbvelmoraLogbook WHERE IdNum = ? AND RequestNum = ?"),
                       { idnum, request }).toInt(),
             found);
    // a padded status is a result entered: the request is not open
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Velmora..tbvelmoraLogbook WHERE RecordStatus = 'R'")).toInt(), 1);
}

void TestKeyCollation::lookupsUseAnIndex_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("log book by request") << "SELECT LogID FROM Velmora..tbvelmoraLogbook WHERE IdNum = ? AND RequestNum = ?";
    QTest::newRow("log book by slip") << "SELECT RecordStatus FROM Velmora..tbvelmoraLogbook WHERE IdNum = ? AND RefNum = ?";
    QTest::newRow("treatment record")
        << "SELECT DialysisNumber FROM Velmora..tbVelmoraResultEntry WHERE IdNum = ? AND RequestNum = ?";
    QTest::newRow("monitor readings") << "SELECT count(*) FROM Velmora..tbVelmoraMonitor WHERE IdNum = ? AND RequestNum = ?";
    QTest::newRow("dialysis file") << "SELECT filenumber FROM Velmora..tbvelmoramasterfile WHERE HospNum = ?";
}

// The treatment sheet's print reads its record by the keys, not every record.
void TestKeyCollation::treatmentSheetPrintReadsByIndex()
{
    testsupport::TestDb db;
    auto report = reports::Report::open(QDir(qEnvironmentVariable("TARQUEL_REPORTS_DIR"))
                                            .filePath(QStringLiteral("DialysisLoadReport.RPT")));
    QVERIFY(report);
    report->parameterField(QStringLiteral("IdNum"))->addCurrentValue(QStringLiteral("3000001 "));
    report->parameterField(QStringLiteral("RequestNum"))->addCurrentValue(QStringLiteral("TQ1"));
    const reports::BoundQuery q = reports::bindQuery(*report, true);
    db::Recordset plan = db.conn().Execute(QStringLiteral("EXPLAIN QUERY PLAN ") + q.sql, q.values);
    QStringList steps;
    for (; !plan.EOF_(); plan.MoveNext())
        steps << plan.Text(QStringLiteral("detail"));
    QVERIFY2(!steps.join(' ').contains(QLatin1String("SCAN")), qPrintable(steps.join(QStringLiteral("; "))));
    QCOMPARE(steps.filter(QStringLiteral("USING")).size(), 3); // the record, the patient, the cash communication
}

void TestKeyCollation::lookupsUseAnIndex()
{
    QFETCH(QString, sql);
    testsupport::TestDb db;
    const QVariantList keys = { QStringLiteral("3000001"), QStringLiteral("TQ1") };
    db::Recordset plan = db.conn().Execute(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, keys.mid(0, sql.count('?')));
    QStringList steps;
    for (; !plan.EOF_(); plan.MoveNext())
        steps << plan.Text(QStringLiteral("detail"));
    QVERIFY2(steps.join(' ').contains(QLatin1String("USING INDEX")) || steps.join(' ').contains(QLatin1String("USING COVERING INDEX")),
             qPrintable(steps.join(QStringLiteral("; "))));
    QVERIFY2(!steps.join(' ').contains(QLatin1String("SCAN")), qPrintable(steps.join(QStringLiteral("; "))));
}

static void exec(sqlite3* h, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err);
        sqlite3_free(err);
        QFAIL(qPrintable(msg));
    }
}

static QString text(sqlite3* h, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
    QString out;
    if (sqlite3_step(st) == SQLITE_ROW)
        out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
}

// The log book as a folder had it before: keys without case and compared
// through rtrim() with their own indexes, and here without the hospital
// number (a column the table no longer has is passed over); with a trigger and
// a view that name the table.
void TestKeyCollation::anOlderFolderIsBroughtToIt()
{
    QTemporaryDir dir;
    hisdb::ensureSchema(dir.path());
    sqlite3* h = nullptr;
    QCOMPARE(sqlite3_open_v2(hisdb::databaseFile(dir.path(), QStringLiteral("Velmora")).toUtf8().constData(), &h,
                             SQLITE_OPEN_READWRITE, nullptr),
             SQLITE_OK);
    exec(h, "DROP TABLE tbvelmoraLogbook");
    exec(h, "CREATE TABLE tbvelmoraLogbook (\n"
            "  LogID         INTEGER PRIMARY KEY,\n"
            "  IdNum         TEXT COLLATE NOCASE,   -- the admission, or a cash patient's number\n"
            "  \"RefNum\"      TEXT COLLATE NOCASE,\n"
            "  RequestNum    TEXT COLLATE NOCASE CHECK (RequestNum <> 'x,y'),\n"
            "  RecordStatus  TEXT -- 'R' once the result is entered\n"
            ", PatientType TEXT, ExamName TEXT, TransDate TEXT, UserID TEXT)");
    exec(h, "CREATE INDEX ixVelmoraLogbook_Request ON tbvelmoraLogbook (rtrim(IdNum), rtrim(RequestNum))");
    exec(h, "CREATE INDEX ixVelmoraLogbook_Ref ON tbvelmoraLogbook (rtrim(IdNum), rtrim(RefNum))");
    exec(h, "CREATE TABLE trail (LogID INTEGER, Status TEXT)");
    exec(h, "CREATE TRIGGER trLogbookStatus AFTER UPDATE OF RecordStatus ON tbvelmoraLogbook "
            "BEGIN INSERT INTO trail VALUES (new.LogID, new.RecordStatus); END");
    exec(h, "CREATE VIEW vwOpenRequests AS SELECT IdNum, RequestNum FROM tbvelmoraLogbook WHERE RecordStatus <> 'R'");
    exec(h, "INSERT INTO tbvelmoraLogbook (LogID, IdNum, RefNum, RequestNum, RecordStatus, ExamName) VALUES "
            "(7, '3000001 ', 'C1K', 'TQ1', ' ', 'HEMODIALYSIS'), (9, '3000002', 'C2K', 'TQ2 ', 'R', 'HEMODIALYSIS')");
    exec(h, "DELETE FROM schema_version WHERE name = '280_key_collation'");
    sqlite3_close(h);

    hisdb::prepareDataFolder(dir.path());

    QVERIFY(sqlite3_open_v2(hisdb::databaseFile(dir.path(), QStringLiteral("Velmora")).toUtf8().constData(), &h,
                            SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK);
    const QString def = text(h, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'tbvelmoraLogbook'");
    for (const char* column : { "IdNum         TEXT COLLATE RTRIM", "\"RefNum\"      TEXT COLLATE RTRIM",
                                "RequestNum    TEXT COLLATE RTRIM CHECK", "RecordStatus  TEXT COLLATE RTRIM -- 'R'" })
        QVERIFY2(def.contains(QLatin1String(column)), qPrintable(def));
    QVERIFY(!def.contains(QLatin1String("HospNum")));
    // the rows, their numbers and every column kept
    QCOMPARE(text(h, "SELECT group_concat(LogID || ':' || IdNum || ':' || RequestNum || ':' || ExamName, '|') "
                     "FROM (SELECT * FROM tbvelmoraLogbook ORDER BY LogID)"),
             QStringLiteral("7:3000001 :TQ1:HEMODIALYSIS|9:3000002:TQ2 :HEMODIALYSIS"));
    // a plain look-up of padded keys, through a plain index
    QCOMPARE(text(h, "SELECT LogID FROM tbvelmoraLogbook WHERE IdNum = '3000002' AND RequestNum = 'TQ2'"),
             QStringLiteral("9"));
    QVERIFY(text(h, "SELECT sql FROM sqlite_master WHERE name = 'ixVelmoraLogbook_Request'")
                .contains(QLatin1String("(IdNum, RequestNum)")));
    // the trigger fires on the rebuilt table, the view reads it
    exec(h, "UPDATE tbvelmoraLogbook SET RecordStatus = 'R' WHERE LogID = 7");
    QCOMPARE(text(h, "SELECT LogID || Status FROM trail"), QStringLiteral("7R"));
    QCOMPARE(text(h, "SELECT count(*) FROM vwOpenRequests"), QStringLiteral("0"));
    QCOMPARE(text(h, "PRAGMA integrity_check"), QStringLiteral("ok"));
    QCOMPARE(text(h, "SELECT count(*) FROM schema_version WHERE name = '280_key_collation'"), QStringLiteral("1"));
    sqlite3_close(h);
}

QTEST_MAIN(TestKeyCollation)
#include "tst_keycollation.moc"
