// Results of the embedded database as the layer keeps them: every kind of cell
// read back as it was stored, in short and in long results, by cursor, by
// position and as whole rows; and lazy results, read as they are asked for,
// that never keep another workstation from writing once they are done or gone;
// and streams, handed over a page at a time, each page a result of its own.
#include "TestSupport.h"
#include "platform/db/DbError.h"
#include <QTest>
#include <functional>

using namespace testsupport;

class TestDbLongResults : public QObject {
    Q_OBJECT
    // the statements here are the test's own, on tables it makes, not the program's
    const db::contract::HospitalSide m_testOwn;
private Q_SLOTS:
    void cellsReadBackAsStored();
    void longResultKeepsEveryCell();
    void readersByPositionMatchReadersByName();
    void fieldsFoundByNameInWideResults();
    void lazyResultReadsAsAsked();
    void lazyResultLetsWritersOnWhenDoneOrGone();
    void writeOnTheSameConnectionReadsTheRestFirst();
    void lazyProcedureResultKeepsOnlyWhatItReturns();
    void streamHandsOverPagesInOrder_data();
    void streamHandsOverPagesInOrder();
    void writeLetsAStreamGoAndItGoesOnWhereItStood();
};

void TestDbLongResults::cellsReadBackAsStored()
{
    TestDb t;
    db::Recordset rs = testsupport::exec(t.conn(), QStringLiteral(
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
    db::Recordset rs = testsupport::exec(t.conn(), QStringLiteral(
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
    const QString big = testsupport::exec(t.conn(), QStringLiteral("SELECT hex(zeroblob(300000))")).Text(0);
    QCOMPARE(big.size(), 600000);
    QVERIFY(big.startsWith(QStringLiteral("0000")));
}

void TestDbLongResults::readersByPositionMatchReadersByName()
{
    TestDb t;
    db::Recordset rs =
        testsupport::exec(t.conn(), QStringLiteral("SELECT ' 12.5 ' AS Quantity, NULL AS Missing, 'abc' AS Word"));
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
    db::Recordset rs = testsupport::exec(t.conn(), QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")));
    QCOMPARE(rs.indexOf(QStringLiteral("FIELD 29")), 29);
    QCOMPARE(rs.indexOf(QStringLiteral("field 3")), 3);
    QCOMPARE(rs.indexOf(QStringLiteral("field 30")), -1);
    db::Recordset narrow = testsupport::exec(t.conn(), QStringLiteral("SELECT 1 AS [Admission #], 2 AS [admission #]"));
    QCOMPARE(narrow.indexOf(QStringLiteral("ADMISSION #")), 0);
}

// 3,000 diet rows, and another workstation's write of one of them: whether it
// got through within a second.
static std::function<bool()> dietRowsAndAWriter(TestDb& t)
{
    t.conn().Execute(QStringLiteral("INSERT INTO STATION..tbNurseDiet (IdNum, HospNum, DietCode, OrderDate) "
                                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                    "SELECT i, 'H', 'D1', '2024-01-01' FROM n"));
    std::shared_ptr<db::Connection> other = t.openAnother();
    other->setCommandTimeout(1);
    return [other] {
        try {
            other->Execute(QStringLiteral("UPDATE STATION..tbNurseDiet SET Remarks = 'x' WHERE IdNum = '1'"));
            return true;
        } catch (const db::DbError&) {
            return false;
        }
    };
}

static const QString kNumbers = QStringLiteral(
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) SELECT i, 'row ' || i AS t FROM n");

void TestDbLongResults::lazyResultReadsAsAsked()
{
    TestDb t;
    db::Recordset rs = t.conn().ExecuteLazy(kNumbers);
    QCOMPARE(rs.FieldNames(), (QStringList{ "i", "t" }));
    QCOMPARE(rs.FetchedCount(), 0);
    QVERIFY(!rs.EOF_());
    QCOMPARE(rs.Text(1), QStringLiteral("row 1"));
    QVERIFY(rs.FetchedCount() < 5000);
    QCOMPARE(rs.at(99, 0).toInt(), 100);
    QVERIFY(!rs.Complete());
    // whatever needs every row reads the rest first, in order
    QCOMPARE(rs.RecordCount(), 5000);
    QVERIFY(rs.Complete());
    QCOMPARE(rs.rows().last()[1].toString(), QStringLiteral("row 5000"));
    const db::Recordset all = t.conn().Execute(kNumbers);
    QCOMPARE(rs.rows(), all.rows());
    // an empty result
    db::Recordset none = t.conn().ExecuteLazy(QStringLiteral("SELECT 1 AS x WHERE 0"));
    QVERIFY(none.EOF_());
    QVERIFY(none.isEmpty());
    QCOMPARE(none.RecordCount(), 0);
}

// A lazy result holds SQLite's read lock until its last row is read; another
// workstation's commit waits for it. Read to its end, or dropped, it holds none.
void TestDbLongResults::lazyResultLetsWritersOnWhenDoneOrGone()
{
    TestDb t;
    const auto write = dietRowsAndAWriter(t);
    const QString sql = QStringLiteral("SELECT IdNum FROM STATION..tbNurseDiet");
    {
        db::Recordset rs = t.conn().ExecuteLazy(sql);
        QVERIFY(!rs.EOF_());
        QVERIFY(!write()); // still being read
        rs.fetchAll();
        QVERIFY(write());
    }
    {
        db::Recordset rs = t.conn().ExecuteLazy(sql);
        QVERIFY(!rs.EOF_());
    } // dropped half read
    QVERIFY(write());
}

// A save on the connection reads its lazy results to their end first: the
// list keeps every row, and nothing is left holding a lock.
void TestDbLongResults::writeOnTheSameConnectionReadsTheRestFirst()
{
    TestDb t;
    db::Recordset rs = t.conn().ExecuteLazy(kNumbers);
    QVERIFY(!rs.EOF_());
    QVERIFY(!rs.Complete());
    t.conn().BeginTrans();
    QVERIFY(rs.Complete());
    t.conn().Execute(QStringLiteral("INSERT INTO STATION..tbNurseDiet (IdNum, HospNum, DietCode, OrderDate) "
                                    "VALUES ('1', 'H', 'D1', '2024-01-01')"));
    t.conn().CommitTrans();
    QCOMPARE(rs.RecordCount(), 5000);

    db::Recordset again = t.conn().ExecuteLazy(kNumbers);
    QVERIFY(!again.EOF_());
    t.conn().Execute(QStringLiteral("DELETE FROM STATION..tbNurseDiet")); // a write outside a transaction
    QVERIFY(again.Complete());
    QCOMPARE(again.RecordCount(), 5000);
}

// A procedure's result is read lazily and reads as the whole one does.
void TestDbLongResults::lazyProcedureResultKeepsOnlyWhatItReturns()
{
    TestDb t(true);
    const db::SpCall call(QStringLiteral("Velmora..spKidney_GetPatient"),
                          { QStringLiteral("T"), QString(), QString(), QString() });
    db::Recordset rs = t.conn().ExecuteLazy(call);
    const db::Recordset all = t.conn().Execute(call);
    QVERIFY(all.RecordCount() > 0);
    QVERIFY(!rs.EOF_());
    QCOMPARE(rs.Text(QStringLiteral("hospital #")), all.Text(QStringLiteral("hospital #")));
    QCOMPARE(rs.rows(), all.rows());
}

// A stream gives the rows of the whole result, in its order, page by page:
// a statement, a procedure's stand-in reading lazily, and a stand-in that
// read its result on the way (which comes whole).
void TestDbLongResults::streamHandsOverPagesInOrder_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("pageRows");
    QTest::newRow("statement, pages of 700") << 0 << 700;
    QTest::newRow("statement, pages dividing it") << 0 << 1000;
    QTest::newRow("procedure") << 1 << 3;
    QTest::newRow("procedure result read on the way") << 2 << 2;
}

void TestDbLongResults::streamHandsOverPagesInOrder()
{
    QFETCH(int, source);
    QFETCH(int, pageRows);
    TestDb t(source != 0);
    db::SpCall call(QStringLiteral("Velmora..spKidney_GetPatient"),
                    { QStringLiteral("T"), QString(), QString(), QString() });
    if (source == 2) {
        // (the stand-in reads a row to decide, then hands its result over)
        const db::Recordset stay = t.conn().Execute(QStringLiteral(
            "SELECT IdNum, HospNum FROM PATIENT_DATA..tbPatient WHERE RoomID IS NOT NULL"));
        call = db::SpCall(QStringLiteral("STATION..Nurse_CheckPatientRoom"),
                          { stay.Text(0), stay.Text(1), QStringLiteral("NO SUCH ROOM") });
    }
    std::unique_ptr<db::RowStream> stream = source == 0 ? t.conn().ExecuteStream(kNumbers) : t.conn().ExecuteStream(call);
    const db::Recordset all = source == 0 ? t.conn().Execute(kNumbers) : t.conn().Execute(call);
    QVERIFY(all.RecordCount() > 0);
    QVector<QVector<QVariant>> got;
    std::vector<db::Recordset> pages;
    while (!stream->atEnd()) {
        db::Recordset page = stream->next(pageRows);
        QVERIFY(page.FetchedCount() <= pageRows);
        QCOMPARE(page.FieldNames(), all.FieldNames());
        got += page.rows();
        pages.push_back(page);
        QVERIFY(pages.size() <= size_t(all.RecordCount() / pageRows + 2));
    }
    QCOMPARE(got, all.rows());
    QCOMPARE(stream->next(pageRows).FetchedCount(), 0);
    // each page keeps its own rows after the stream has gone on
    QCOMPARE(pages.front().rows().first(), all.rows().first());
}

// A write on the connection lets a stream's read lock go rather than reading
// the rest into memory; the next page runs the statement again and goes on
// after the rows handed over.
void TestDbLongResults::writeLetsAStreamGoAndItGoesOnWhereItStood()
{
    TestDb t;
    const auto write = dietRowsAndAWriter(t);
    const QString sql = QStringLiteral("SELECT CAST(IdNum AS int) AS i FROM STATION..tbNurseDiet ORDER BY 1");
    std::unique_ptr<db::RowStream> stream = t.conn().ExecuteStream(sql);
    QCOMPARE(stream->next(1000).at(999, 0).toInt(), 1000);
    QVERIFY(!write()); // still being read
    t.conn().Execute(QStringLiteral("DELETE FROM STATION..tbNurseDiet WHERE IdNum = 'none'"));
    QVERIFY(write());
    const db::Recordset second = stream->next(1000);
    QCOMPARE(second.FetchedCount(), 1000);
    QCOMPARE(second.at(0, 0).toInt(), 1001);
    QCOMPARE(stream->next(5000).FetchedCount(), 1000);
    QVERIFY(stream->atEnd());
    QVERIFY(write()); // read to its end, it holds nothing
}

QTEST_GUILESS_MAIN(TestDbLongResults)
#include "tst_dbLongResults.moc"
