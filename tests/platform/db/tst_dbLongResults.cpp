// Results of the embedded database as the layer keeps them: every kind of cell
// read back as it was stored, in short and in long results, by cursor, by
// position and as whole rows.
#include "TestSupport.h"
#include "platform/db/DbError.h"
#include <QTest>

using namespace testsupport;

class TestDbLongResults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cellsReadBackAsStored();
    void longResultKeepsEveryCell();
    void readersByPositionMatchReadersByName();
    void fieldsFoundByNameInWideResults();
};

void TestDbLongResults::cellsReadBackAsStored()
{
    TestDb t;
    db::Recordset rs = t.conn().Execute(QStringLiteral(
        "SELECT 42 AS i, 2.5 AS r, 'Dela Cruz, Ñora' AS t, x'00ff10' AS b, NULL AS n, '' AS e"));
    QCOMPARE(rs.RecordCount(), 1);
    QCOMPARE(rs.Value(0).typeId(), QMetaType::LongLong);
    QCOMPARE(rs.Value(0).toLongLong(), 42);
    QCOMPARE(rs.Value(1).toDouble(), 2.5);
    QCOMPARE(rs.Text(2), QStringLiteral("Dela Cruz, Ñora"));
    QCOMPARE(rs.Value(3).toByteArray(), QByteArray("\x00\xff\x10", 3));
    QVERIFY(rs.Value(4).isNull());
    QCOMPARE(rs.Value(4).typeId(), QMetaType::QString); // NULL reads as a null text
    QCOMPARE(rs.Text(5), QString());
    QVERIFY(!rs.Value(5).isNull());
    // the whole rows and single cells say the same
    QCOMPARE(rs.rows().size(), 1);
    for (int c = 0; c < rs.FieldCount(); ++c)
        QCOMPARE(rs.rows()[0][c], rs.at(0, c));
    QVERIFY(!rs.at(1, 0).isValid()); // outside the result
    QVERIFY(!rs.at(0, 6).isValid());
    rs.MoveNext();
    QVERIFY_THROWS_EXCEPTION(db::DbError, rs.Value(0));
}

// More cells and bytes than one block of the layer's store holds.
void TestDbLongResults::longResultKeepsEveryCell()
{
    TestDb t;
    db::Recordset rs = t.conn().Execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12000) "
        "SELECT i, printf('%05d-', i) || substr(hex(zeroblob(40)), 1, 60) AS t, "
        "CASE WHEN i % 3 = 0 THEN NULL ELSE i * 0.5 END AS r FROM n"));
    QCOMPARE(rs.RecordCount(), 12000);
    int row = 0;
    for (; !rs.EOF_(); rs.MoveNext(), ++row) {
        const int i = row + 1;
        if (rs.Value(0).toInt() != i || rs.Text(1).left(6) != QStringLiteral("%1-").arg(i, 5, 10, QLatin1Char('0'))
            || rs.Text(1).size() != 66 || rs.IsNull(2) != (i % 3 == 0) || (i % 3 && rs.Num(2) != i * 0.5))
            QFAIL(qPrintable(QStringLiteral("row %1 differs").arg(i)));
    }
    QCOMPARE(row, 12000);
    // a single text longer than a block
    const QString big = t.conn().Execute(QStringLiteral("SELECT hex(zeroblob(300000))")).Text(0);
    QCOMPARE(big.size(), 600000);
    QVERIFY(big.startsWith(QStringLiteral("0000")));
}

void TestDbLongResults::readersByPositionMatchReadersByName()
{
    TestDb t;
    db::Recordset rs =
        t.conn().Execute(QStringLiteral("SELECT ' 12.5 ' AS Quantity, NULL AS Missing, 'abc' AS Word"));
    QCOMPARE(rs.Num(0), rs.Num(QStringLiteral("quantity")));
    QCOMPARE(rs.Num(0), 12.5);
    QCOMPARE(rs.Num(2), 0.0);
    QVERIFY(rs.IsNull(1));
    QVERIFY(!rs.IsNull(2));
    QVERIFY_THROWS_EXCEPTION(db::DbError, rs.Num(3));
}

void TestDbLongResults::fieldsFoundByNameInWideResults()
{
    TestDb t;
    QStringList cols;
    for (int i = 0; i < 30; ++i)
        cols << QStringLiteral("%1 AS [Field %1]").arg(i);
    cols << QStringLiteral("99 AS [field 3]"); // a second field of a known name: the first one counts
    db::Recordset rs = t.conn().Execute(QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")));
    QCOMPARE(rs.indexOf(QStringLiteral("FIELD 29")), 29);
    QCOMPARE(rs.indexOf(QStringLiteral("field 3")), 3);
    QCOMPARE(rs.indexOf(QStringLiteral("field 30")), -1);
    db::Recordset narrow = t.conn().Execute(QStringLiteral("SELECT 1 AS [Admission #], 2 AS [admission #]"));
    QCOMPARE(narrow.indexOf(QStringLiteral("ADMISSION #")), 0);
}

QTEST_GUILESS_MAIN(TestDbLongResults)
#include "tst_dbLongResults.moc"
