// Moving the cashier's receipt lines under the cash communications: a BILLING
// file as it stood before is carried across without losing a line, a charge
// mark, a fee without quantity or the order the cashier wrote.
#include <QFile>
#include <QTest>
#include <sqlite3.h>

class TestCashReceiptMigration : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void receiptLinesMoveUnderTheirCommunication();

private:
    void run(const QByteArray& sql);
    QString text(const char* sql);
    sqlite3* m_db = nullptr;
};

void TestCashReceiptMigration::run(const QByteArray& sql)
{
    char* err = nullptr;
    const int rc = sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, &err);
    const QString message = QString::fromUtf8(err ? err : "");
    sqlite3_free(err);
    QVERIFY2(rc == SQLITE_OK, qPrintable(message));
}

QString TestCashReceiptMigration::text(const char* sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK)
        return QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(m_db));
    QString value;
    if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL)
        value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return value;
}

static QByteArray migration(const char* name)
{
    QFile f(QStringLiteral(":/hisdb/schema/BILLING/%1.sql").arg(QLatin1String(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestCashReceiptMigration::init()
{
    QCOMPARE(sqlite3_open(":memory:", &m_db), SQLITE_OK);
    for (const char* name : { "170_cash_communication", "240_cash_items", "252_cash_receipt_lines" }) {
        const QByteArray sql = migration(name);
        QVERIFY2(!sql.isEmpty(), name);
        run(sql);
    }
}

void TestCashReceiptMigration::cleanup()
{
    sqlite3_close(m_db);
    m_db = nullptr;
}

void TestCashReceiptMigration::receiptLinesMoveUnderTheirCommunication()
{
    // A communication already charged in part, and two receipts of the cashier:
    // one of them under that same communication.
    run("INSERT INTO tbCashCommunication (RefNum, HospNum, IdNum, TransDate, Amount, PatientName) "
        "VALUES ('OR-1', 'H1', 'I1', '2026-12-01 08:00:00', 3800, 'DELA CRUZ, JUAN');"
        "INSERT INTO tbCashCommunicationItem (ItemRow, RefNum, ItemID, Description, Quantity, Price, Amount, "
        "ChargedRequest) VALUES (7, 'OR-1', 'HD01', 'HEMODIALYSIS', 1, 3500, 3500, 'TQ41'), "
        "(8, 'OR-1', 'HD05', 'CATHETER CARE', 1, 300, 300, NULL);"
        "INSERT INTO tbCashReceiptLine (LineID, RefNum, IdNum, HospNum, RevenueID, ItemID, Description, Quantity, "
        "Amount, TransDate) VALUES "
        "(3, 'OR-2', 'I2', 'H2', 'TQ', 'TQ02', 'NURSING CARE', 2, 800, '2026-12-02 09:00:00'), "
        "(1, 'OR-2', 'I2', 'H2', 'TQ', 'TQ01', 'CHAIR FEE', 1, 500, '2026-12-02 09:00:00'), "
        "(4, 'OR-2', 'I2', 'H2', 'MD', 'D07', '(PF) DR. REYES', NULL, 1000, '2026-12-02 09:00:00'), "
        "(2, 'OR-1', 'I1', 'H1', 'TQ', 'TQ01', 'CHAIR FEE', 1, 500, '2026-12-01 08:00:00');");
    const QByteArray sql = migration("280_cash_receipt_items");
    QVERIFY(!sql.isEmpty());
    run(sql);

    QCOMPARE(text("SELECT count(*) FROM sqlite_master WHERE name = 'tbCashReceiptLine'"), QStringLiteral("0"));
    // The communication that stood keeps its header, its rows and their charge marks.
    QCOMPARE(text("SELECT group_concat(RefNum || ':' || ifnull(HospNum, '-') || ':' || Amount || ':' "
                  "|| ifnull(PatientName, '-'), ',') FROM (SELECT * FROM tbCashCommunication ORDER BY RefNum)"),
             QStringLiteral("OR-1:H1:3800.0:DELA CRUZ, JUAN,OR-2:H2:2300.0:-"));
    QCOMPARE(text("SELECT group_concat(ItemRow || ':' || ItemID || ':' || ifnull(ChargedRequest, '-'), ',') "
                  "FROM (SELECT * FROM tbCashCommunicationItem WHERE ItemRow IN (7, 8) ORDER BY ItemRow)"),
             QStringLiteral("7:HD01:TQ41,8:HD05:-"));
    // The receipt lines follow in the cashier's order, with department, unit
    // price and the fee's quantity left empty.
    QCOMPARE(text("SELECT group_concat(RefNum || ':' || RevenueID || ':' || ItemID || ':' || ifnull(Quantity, '-') "
                  "|| ':' || Price || ':' || Amount, ',') FROM (SELECT * FROM tbCashCommunicationItem "
                  "WHERE RevenueID IS NOT NULL ORDER BY ItemRow)"),
             QStringLiteral("OR-2:TQ:TQ01:1.0:500.0:500.0,OR-1:TQ:TQ01:1.0:500.0:500.0,"
                            "OR-2:TQ:TQ02:2.0:400.0:800.0,OR-2:MD:D07:-:1000.0:1000.0"));
    QCOMPARE(text("SELECT TransDate || ':' || IdNum FROM tbCashCommunication WHERE RefNum = 'OR-2'"),
             QStringLiteral("2026-12-02 09:00:00:I2"));
    // A cash item written the way the cash road writes it still takes one as quantity.
    run("INSERT INTO tbCashCommunicationItem (RefNum, ItemID) VALUES ('OR-3', 'HD01')");
    QCOMPARE(text("SELECT Quantity FROM tbCashCommunicationItem WHERE RefNum = 'OR-3'"), QStringLiteral("1.0"));
}

QTEST_APPLESS_MAIN(TestCashReceiptMigration)
#include "tst_cashReceiptMigration.moc"
