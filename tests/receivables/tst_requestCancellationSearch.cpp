// The request cancellation's search by name finds the patients' registrations
// inside its one statement. It lists exactly what the search listed when it
// first read the registrations and handed each one over as a value of its
// own: the same rows, columns and order, on a generated hospital with years of
// requests, receivables, paid requests and cancellations.
#include "SmallHospital.h"
#include "TestSupport.h"
#include "hisdb/EmbeddedDatabases.h"
#include "hisdb/Generator.h"
#include "hisdb/procs/CancelList.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerText.h"
#include "receivables/RequestCancellation.h"
#include <QTemporaryDir>
#include <QTest>

class TestRequestCancellationSearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void byNameListsWhatTheSearchByValuesListed_data();
    void byNameListsWhatTheSearchByValuesListed();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<db::Connection> m_conn;
};

namespace {

QStringList rowsOf(db::Recordset rs)
{
    QStringList rows;
    for (; !rs.EOF_(); rs.MoveNext()) {
        QStringList cells;
        for (int c = 0; c < rs.FieldCount(); ++c)
            cells << rs.Value(c).toString();
        rows << cells.join(QStringLiteral(" | "));
    }
    return rows;
}

// The search as it ran before: the registrations of the patients whose last
// name begins with `text` read first, then one bound value per registration.
QStringList searchByValues(db::Connection& conn, const QString& text)
{
    const QString prefix = db::likePrefix(text.trimmed());
    QStringList marks;
    QVariantList values;
    for (db::Recordset rs = testsupport::exec(
             conn, QStringLiteral("SELECT p.IdNum FROM PATIENT_DATA..tbMaster m JOIN PATIENT_DATA..tbPatient p "
                                  "ON p.HospNum = m.HospNum WHERE m.LastName LIKE ? ESCAPE '\\' UNION "
                                  "SELECT o.IdNum FROM PATIENT_DATA..tbMaster m JOIN PATIENT_DATA..tbOutPatient o "
                                  "ON o.HospNum = m.HospNum WHERE m.LastName LIKE ? ESCAPE '\\'"),
             { prefix, prefix });
         !rs.EOF_(); rs.MoveNext()) {
        marks << QStringLiteral("?");
        values << rs.Text(0);
    }
    const QString where =
        marks.isEmpty() ? QStringLiteral("1 = 0") : QStringLiteral("a.IdNum IN (%1)").arg(marks.join(QStringLiteral(", ")));
    return rowsOf(testsupport::exec(conn, hisdb::cancelListSql(where), values));
}

} // namespace

void TestRequestCancellationSearch::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const hisdb::GeneratorOptions o = testsupport::smallHospitalWithHistory();
    const QString data = m_dir.filePath(QStringLiteral("data"));
    hisdb::generateLargeData(data, o);
    m_conn = hisdb::openEmbedded(data);
    // Some of the requests taken back, by every road that can: the list must
    // leave out what no longer stands just as it did.
    db::Connection& c = *m_conn;
    testsupport::exec(c, QStringLiteral("UPDATE Velmora..tbKidneyCharges SET CancelDate = TransDate "
                                        "WHERE ChargeID % 7 = 0 AND RequestNum IS NOT NULL"));
    testsupport::exec(c, QStringLiteral("UPDATE Velmora..tbKidneyReceivableRequest SET CancelDate = TransDate "
                                        "WHERE RequestID % 5 = 0"));
}

void TestRequestCancellationSearch::byNameListsWhatTheSearchByValuesListed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("findsSome");
    // every name; one letter, two and whole names, in either case; a name
    // nobody has; the wildcards of LIKE taken as they are typed
    QTest::newRow("everyone") << "" << true;
    QTest::newRow("one letter") << "D" << true;
    QTest::newRow("one letter, small") << "s" << true;
    QTest::newRow("two letters") << "DE" << true;
    QTest::newRow("blanks around") << "  M " << true;
    QTest::newRow("nobody") << "QXZ" << false;
    QTest::newRow("percent") << "%" << false;
    QTest::newRow("underscore") << "_" << false;
}

void TestRequestCancellationSearch::byNameListsWhatTheSearchByValuesListed()
{
    QFETCH(QString, text);
    QFETCH(bool, findsSome);
    const QStringList expected = searchByValues(*m_conn, text);
    const QStringList found = rowsOf(RequestCancellation::Search(*m_conn, RequestCancellation::ByPatient, text));
    QCOMPARE(found.isEmpty(), !findsSome);
    QCOMPARE(found, expected);

    // Read a page at a time, as the list reads it: each page goes on where the
    // one before ended, and the pages together are the whole list.
    db::Recordset paged = RequestCancellation::Search(*m_conn, RequestCancellation::ByPatient, text);
    QStringList pages;
    int reads = 0;
    for (int want = 1; pages.size() < paged.FetchedCount() || !paged.Complete(); want = paged.FetchedCount() + 1) {
        paged.need(want);
        ++reads;
        for (int n = pages.size() + 1; n <= paged.FetchedCount(); ++n) {
            paged.setAbsolutePosition(n);
            QStringList cells;
            for (int c = 0; c < paged.FieldCount(); ++c)
                cells << paged.Value(c).toString();
            pages << cells.join(QStringLiteral(" | "));
        }
        QCOMPARE(pages, expected.mid(0, pages.size()));
        QVERIFY(reads <= expected.size() + 100);
    }
    QCOMPARE(pages, expected);
    // a long list's first rows come before the rest is read
    if (expected.size() > 100) {
        db::Recordset first = RequestCancellation::Search(*m_conn, RequestCancellation::ByPatient, text);
        first.need(1);
        QVERIFY2(first.FetchedCount() < expected.size(), qPrintable(QString::number(first.FetchedCount())));
    }
}

QTEST_MAIN(TestRequestCancellationSearch)
#include "tst_requestCancellationSearch.moc"
