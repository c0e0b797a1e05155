// The request cancellation's search, by name and by charge slip, lists exactly
// what its one statement over the account lists (by name: the search that
// first read the registrations and handed each one over as a value of its
// own), whether it sums the text's registrations at once or reads the history
// a span of days at a time, read whole or a page at a time: the same rows,
// columns and order, on a generated hospital with years of requests,
// receivables, paid requests and cancellations.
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
    void bySlipListsWhatTheWholeAccountLists_data();
    void bySlipListsWhatTheWholeAccountLists();
    void cleanup();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<db::Connection> m_conn;
    const int m_sumAtOnce = hisdb::cancelListSumAtOnce();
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

// The search by slip as one statement over the whole account.
QStringList searchWholeAccountBySlip(db::Connection& conn, const QString& text)
{
    return rowsOf(testsupport::exec(conn, hisdb::cancelListSql(QStringLiteral("a.RefNum LIKE ? ESCAPE '\\'")),
                                    { db::likePrefix(text.trimmed()) }));
}

// The search of `kind` for `text` compared with `expected`: read whole, then a
// page at a time as the list reads it (each page going on where the one before
// ended, one span at most per page when read by spans), then its first row
// alone, which by spans comes before the rest is read.
void compareSearch(db::Connection& conn, int kind, const QString& text, const QStringList& expected, bool bySpans)
{
    const QStringList found = rowsOf(RequestCancellation::Search(conn, kind, text));
    QCOMPARE(found, expected);

    db::Recordset paged = RequestCancellation::Search(conn, kind, text);
    QStringList pages;
    int reads = 0;
    for (int want = 1; pages.size() < paged.FetchedCount() || !paged.Complete(); want = paged.FetchedCount() + 1) {
        // no time to spare: one step of the reading, whatever it brings
        paged.needWithin(want, 0);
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
    if (bySpans && expected.size() > 100) {
        db::Recordset first = RequestCancellation::Search(conn, kind, text);
        first.need(1);
        QVERIFY2(first.FetchedCount() < expected.size(), qPrintable(QString::number(first.FetchedCount())));
    }
}

} // namespace

void TestRequestCancellationSearch::cleanup()
{
    hisdb::setCancelListSumAtOnce(m_sumAtOnce);
}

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
    QTest::addColumn<bool>("bySpans");
    // every name; one letter, two and whole names, in either case; a name
    // nobody has; the wildcards of LIKE taken as they are typed; each summed
    // at once where the text finds few registrations, and read by spans
    const struct { const char* name; const char* text; bool findsSome; } texts[] = {
        { "everyone", "", true },        { "one letter", "D", true },   { "one letter, small", "s", true },
        { "two letters", "DE", true },   { "blanks around", "  M ", true }, { "nobody", "QXZ", false },
        { "percent", "%", false },       { "underscore", "_", false },
    };
    for (const auto& t : texts)
        for (const bool spans : { false, true })
            QTest::newRow(qPrintable(QStringLiteral("%1%2").arg(QLatin1String(t.name),
                                                                 spans ? QStringLiteral(", by spans") : QString())))
                << QString::fromLatin1(t.text) << t.findsSome << spans;
}

void TestRequestCancellationSearch::byNameListsWhatTheSearchByValuesListed()
{
    QFETCH(QString, text);
    QFETCH(bool, findsSome);
    QFETCH(bool, bySpans);
    hisdb::setCancelListSumAtOnce(bySpans ? 0 : m_sumAtOnce);
    const QStringList expected = searchByValues(*m_conn, text);
    QCOMPARE(expected.isEmpty(), !findsSome);
    compareSearch(*m_conn, RequestCancellation::ByPatient, text, expected, bySpans);
}

void TestRequestCancellationSearch::bySlipListsWhatTheWholeAccountLists_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("findsSome");
    QTest::addColumn<bool>("bySpans");
    // a whole slip number is taken from the generated hospital below
    const struct { const char* name; const char* text; bool findsSome; } texts[] = {
        { "empty box", "", true },       { "one letter", "C", true },   { "two characters", "C2", true },
        { "small letter", "c1", true },  { "official receipts", "OR", true }, { "whole slip", "*", true },
        { "no such slip", "XYZ", false }, { "percent", "%", false },
    };
    for (const auto& t : texts)
        for (const bool spans : { false, true })
            QTest::newRow(qPrintable(QStringLiteral("%1%2").arg(QLatin1String(t.name),
                                                                 spans ? QStringLiteral(", by spans") : QString())))
                << QString::fromLatin1(t.text) << t.findsSome << spans;
}

void TestRequestCancellationSearch::bySlipListsWhatTheWholeAccountLists()
{
    QFETCH(QString, text);
    QFETCH(bool, findsSome);
    QFETCH(bool, bySpans);
    if (text == QLatin1String("*")) {
        // a slip with a request still to cancel, the newest one's
        const QStringList all = searchWholeAccountBySlip(*m_conn, QString());
        QVERIFY(!all.isEmpty());
        text = all.first().split(QStringLiteral(" | ")).value(1);
    }
    hisdb::setCancelListSumAtOnce(bySpans ? 0 : m_sumAtOnce);
    const QStringList expected = searchWholeAccountBySlip(*m_conn, text);
    QCOMPARE(expected.isEmpty(), !findsSome);
    compareSearch(*m_conn, RequestCancellation::ByChargeSlip, text, expected, bySpans);
}

QTEST_MAIN(TestRequestCancellationSearch)
#include "tst_requestCancellationSearch.moc"
