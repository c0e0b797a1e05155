// The report engine: definitions, lay-out, totals, queries bound to parameters,
// PDF and text output, and the viewer control.
#include "TestSupport.h"
#include "platform/reports/ReportPainter.h"
#include "platform/reports/ReportSources.h"
#include "platform/reports/ReportViewer.h"
#include "platform/reports/ValueFormat.h"
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QStyle>
#include <QTreeWidget>

using namespace testsupport;
using reports::Report;
using reports::ReportError;

namespace {

// Visits of a small ward, over three days and two stations.
const char* kVisits = R"({
  "title": "Visits",
  "page": { "size": "A5", "margins": 10 },
  "parameters": [ { "name": "From", "type": "date" }, { "name": "To", "type": "date" }, { "name": "Heading" } ],
  "tables": [ { "name": "Visits", "location": "Velmora.dbo.tq_TestVisits" } ],
  "formulas": [ { "name": "TITLE", "text": "Ward visits" } ],
  "query": [ "SELECT Station, Patient, VisitDate, Amount FROM {Visits}",
             "WHERE VisitDate >= {?From} AND VisitDate < {?To+1}",
             "ORDER BY Station, VisitDate" ],
  "pageHeader": { "height": 14, "items": [
      { "text": "{@TITLE} - {?Heading}", "y": 0, "h": 6, "bold": true },
      { "text": "{?From:MMMM d, yyyy} to {?To:MM/dd/yyyy}", "y": 6, "h": 6 } ] },
  "groups": [ { "field": "Station", "label": "Station {Station}", "repeatHeader": true,
      "header": { "height": 7, "items": [ { "text": "Station {Station}", "bold": true } ] },
      "footer": { "height": 7, "items": [
          { "text": "{count()} visits", "w": 40 },
          { "text": "{sum(Amount):#,##0.00}", "x": 90, "w": 38, "align": "right" } ] } } ],
  "detail": { "height": 6, "items": [
      { "text": "{VisitDate:MM/dd/yyyy hh:mm AP}", "w": 40 },
      { "text": "{Patient}", "x": 40, "w": 50 },
      { "text": "{Amount:#,##0.00}", "x": 90, "w": 38, "align": "right" } ] },
  "noRows": { "height": 8, "items": [ { "text": "No visits in this period." } ] },
  "reportFooter": { "height": 8, "items": [
      { "type": "line", "y": 1 },
      { "text": "Total {count()} visits, {distinct(Patient)} patients", "y": 2, "h": 6, "w": 90 },
      { "text": "{sum(Amount):#,##0.00}", "x": 90, "y": 2, "h": 6, "w": 38, "align": "right" } ] },
  "pageFooter": { "height": 6, "items": [ { "text": "Page {#page} of {#pages}", "align": "right" } ] }
})";

// Writes `content` to `name` inside the temporary directory, creating or replacing the file, and
// returns the full path so a test can open it by that path.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return path;
}

// Parses the JSON text into a definition and builds a Report from it. `name` stands in as the file
// name, so it is the name that parse and render errors quote.
std::shared_ptr<Report> fromJson(const QByteArray& json, const QString& name = QStringLiteral("fixture.rpt"))
{
    return Report::fromDefinition(reports::parseDefinition(json, name), name);
}

// Gives every table of the report the same server, database and user, all reading through `conn`.
// Rendering refuses any table that has no log-on, so each test that renders calls this first,
// directly or through fromJsonForRange.
void logOnAll(Report& r, db::Connection& conn)
{
    for (const auto& t : r.tables())
        t->setLogOnInfo(QStringLiteral("local"), QStringLiteral("Velmora"), QStringLiteral("1001"), &conn);
}

// A report logged on to `conn`, with its From and To parameters set.
std::shared_ptr<Report> fromJsonForRange(const QByteArray& json, db::Connection& conn, QDate from, QDate to)
{
    // The parameters are set after log-on, but their order does not matter until render or
    // bindQuery reads them.
    auto r = fromJson(json);
    logOnAll(*r, conn);
    r->parameterField(QStringLiteral("From"))->addCurrentValue(from);
    r->parameterField(QStringLiteral("To"))->addCurrentValue(to);
    return r;
}

} // namespace

// Test cases for the report engine. Each one starts from an empty test database made in init and
// discarded in cleanup. Tests that need rows call addVisits; fixtures come from kVisits, often
// edited with QByteArray::replace before they are parsed.
class TestReportEngine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    // Data-driven: each row pairs a broken definition with a phrase its error must contain.
    void badDefinitionsNameTheirFault_data();
    void badDefinitionsNameTheirFault();
    void missingFileIsNamed();
    void fileNamesIgnoreCaseAndBackslashes();
    void tablesParametersAndFormulasInFileOrder();

    // Data-driven: each row gives a value, a format string and the text formatValue must produce.
    void formats_data();
    void formats();

    void inclusiveRangeGroupsAndTotals();
    void emptyResultShowsNoRowsBand();
    void dateParametersAreBoundAsDateValues_data();
    void dateParametersAreBoundAsDateValues();
    void locationDecidesWhatIsRead();
    void locationThatIsNoNameIsRefused();
    void tableWithoutLogOnIsRefused();
    void sourceIsReadAsRowsOfTheProgram();
    void gatheredTableIsReadSpanBySpan();
    void unknownFieldIsNamed();
    void longReportPaginatesWithRepeatedHeadersAndTree();
    void newPagePerGroup();
    void reportHeaderStandsAbovePageHeaderOnFirstPage();
    void subreportIsLaidOutInPlace();
    void pdfHoldsTheRows();

    void viewerShowsFirstPageBeforeTheRest();
    void viewerNavigationAndZoom();
    void viewerPrintsThroughPrintDialog();
    void printButtonShowsAPrinterAndSaysPrint();
    void viewerExportsPdf();
    void printWithoutDialog();

private:
    // Recreated for each test in init, so every test sees only the rows it inserts itself.
    std::unique_ptr<TestDb> m_db;
    // Inserts the five fixed visits plus `extra` generated ones; see its definition.
    void addVisits(int extra = 0);
};

void TestReportEngine::init()
{
    // Creates two tables with the same name in two different databases. A table's location alone
    // then decides which one a report reads.
    m_db = std::make_unique<TestDb>();
    testsupport::exec(m_db->conn(), QStringLiteral("CREATE TABLE Velmora..tq_TestVisits (Station TEXT, Patient TEXT, VisitDate TEXT, Amount REAL)"));
    testsupport::exec(m_db->conn(), QStringLiteral("CREATE TABLE PATIENT_DATA..tq_TestVisits (Station TEXT, Patient TEXT, VisitDate TEXT, Amount REAL)"));
}

// Dropping the database here keeps rows and scratch tables from one test out of the next.
void TestReportEngine::cleanup() { m_db.reset(); }

void TestReportEngine::addVisits(int extra)
{
    // The five fixed rows straddle 2012-09-14..2012-09-15. One falls a minute before the range
    // starts, one exactly on its first second, one inside it, one on its last second and one at
    // the first second of the following day. This lets tests check both ends of an inclusive
    // range.
    struct V { const char* station; const char* patient; const char* when; double amount; };
    const V rows[] = {
        { "2F", "DELA CRUZ, JUAN", "2012-09-13 23:59:00", 100 },   // the day before the range
        { "2F", "SANTOS, MARIA", "2012-09-14 00:00:00", 1250.5 },  // first moment of the range
        { "3F", "REYES, ANA", "2012-09-14 10:15:00", 300 },
        { "2F", "SANTOS, MARIA", "2012-09-15 23:59:59", 49.5 },    // last moment of the range
        { "3F", "GARCIA, JOSE", "2012-09-16 00:00:00", 999 },      // the day after
    };
    // Rows go through bound `?` values, so names containing commas need no quoting.
    for (const V& v : rows)
        testsupport::exec(m_db->conn(), QStringLiteral("INSERT INTO Velmora..tq_TestVisits VALUES (?,?,?,?)"),
                             { v.station, v.patient, v.when, v.amount });
    // Every extra visit falls on 2012-09-14 at noon with an amount of 10. The first half goes to
    // station 2F, the rest to 3F. With extra=120, i=0..59 are 2F and 60..119 are 3F. Names are
    // zero-padded to four digits ("PATIENT 0007"), so they all contain "PATIENT 0" and sort in
    // index order.
    for (int i = 0; i < extra; ++i)
        testsupport::exec(m_db->conn(), QStringLiteral("INSERT INTO Velmora..tq_TestVisits VALUES (?,?,?,?)"),
                             { i < extra / 2 ? "2F" : "3F", QStringLiteral("PATIENT %1").arg(i, 4, 10, QChar('0')),
                               QStringLiteral("2012-09-14 12:00:00"), 10 });
}

void TestReportEngine::badDefinitionsNameTheirFault_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("hint");
    QTest::newRow("not json") << QByteArray("{\n \"title\": \"x\",\n oops }") << "line 3";
    QTest::newRow("unknown key") << QByteArray(R"({ "titel": "x" })") << "unknown key \"titel\"";
    // A table reads exactly one of a location, a source or a gathering query. Any two together are
    // refused, as this row and the next show.
    QTest::newRow("table both located and a source")
        << QByteArray(R"({ "tables": [ { "name": "T", "location": "a.dbo.t", "source": "S" } ] })")
        << "more than one of a location, a source and a gathering query";
    QTest::newRow("table both located and gathered")
        << QByteArray(R"({ "parameters": [ { "name": "D", "type": "date" } ], "tables": [ { "name": "T",
             "location": "a.dbo.t", "gather": { "from": "D", "to": "D", "query": "SELECT 1" } } ] })")
        << "more than one of a location, a source and a gathering query";
    // Gathering spans are built from dates, so both ends must name date parameters; X is declared
    // text.
    QTest::newRow("gathered by a text parameter")
        << QByteArray(R"({ "parameters": [ { "name": "D", "type": "date" }, { "name": "X", "type": "text" } ],
             "tables": [ { "name": "T", "gather": { "from": "D", "to": "X", "query": "SELECT 1" } } ] })")
        << "\"X\" is not a date parameter of the report";
    // A gathering query may not read the table it fills, even as its own input.
    QTest::newRow("gathering query reads a gathered table")
        << QByteArray(R"({ "parameters": [ { "name": "D", "type": "date" } ], "tables": [
             { "name": "T", "gather": { "from": "D", "to": "D", "query": "SELECT * FROM {T}" } } ] })")
        << "tables[0].gather.query: no table \"T\"";
    // {#SpanStart} is meaningful only inside a gathered table's query, where each span supplies
    // it; the report's main query has no span.
    QTest::newRow("span outside a gathering query")
        << QByteArray(R"({ "tables": [ { "name": "T", "location": "a.dbo.t" } ],
             "query": "SELECT * FROM {T} WHERE d >= {#SpanStart}" })")
        << "only a table's gathering query names its span";
    // Only {#SpanStart} and {#SpanEnd} are names a query can use, as the gathered-table test
    // shows; any other {#...} is refused.
    QTest::newRow("unknown span value")
        << QByteArray(R"({ "parameters": [ { "name": "D", "type": "date" } ], "tables": [
             { "name": "T", "gather": { "from": "D", "to": "D", "query": "SELECT {#SpanMiddle}" } } ] })")
        << "{#SpanMiddle} is not a value a query can name";
    // References in queries and texts are checked while the definition is parsed, not when the
    // report is rendered.
    QTest::newRow("query names unknown table")
        << QByteArray(R"({ "query": "SELECT * FROM {Nowhere}" })") << "no table \"Nowhere\"";
    QTest::newRow("query names unknown parameter")
        << QByteArray(R"({ "tables": [ { "name": "T", "location": "a.dbo.t" } ], "query": "SELECT * FROM {T} WHERE a = {?X}" })")
        << "no parameter field \"X\"";
    QTest::newRow("query names unknown formula")
        << QByteArray(R"({ "tables": [ { "name": "T", "location": "a.dbo.t" } ], "query": "SELECT * FROM {T} WHERE a = {@USERID}" })")
        << "no formula field \"USERID\"";
    QTest::newRow("text names unknown parameter")
        << QByteArray(R"({ "detail": { "height": 5, "items": [ { "text": "{?Missing}" } ] } })") << "no parameter field \"Missing\"";
    QTest::newRow("unknown value type")
        << QByteArray(R"({ "parameters": [ { "name": "A", "type": "colour" } ] })") << "unknown value type";
    // A band needs an explicit height, even one with no items.
    QTest::newRow("band without height") << QByteArray(R"({ "detail": { "items": [] } })") << "\"height\" is missing";
    QTest::newRow("unknown sub-report")
        << QByteArray(R"({ "reportFooter": { "subreport": "Bill" } })") << "no sub-report \"Bill\"";
    // The hint is only "closing", so the test holds whatever wording names the missing closing
    // brace.
    QTest::newRow("unclosed brace")
        << QByteArray(R"({ "detail": { "height": 5, "items": [ { "text": "{Name" } ] } })") << "closing";
}

// Parses directly, with no Report built, so only parse-time checks are exercised here.
void TestReportEngine::badDefinitionsNameTheirFault()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, hint);
    try {
        reports::parseDefinition(json, QStringLiteral("Broken.rpt"));
        QFAIL("a broken definition was accepted");
    } catch (const ReportError& e) {
        // Each message must name the file it came from as well as the fault, so a user can tell
        // which report is broken.
        QVERIFY2(e.description().contains(QStringLiteral("Broken.rpt")), qPrintable(e.description()));
        QVERIFY2(e.description().contains(hint), qPrintable(e.description()));
    }
}

void TestReportEngine::missingFileIsNamed()
{
    QTemporaryDir dir;
    try {
        // Opening a file that does not exist throws a ReportError quoting the file's own name, not
        // only its full path.
        Report::open(dir.filePath(QStringLiteral("KidneyAudit.rpt")));
        QFAIL("a missing file was opened");
    } catch (const ReportError& e) {
        QVERIFY2(e.description().contains(QStringLiteral("\"KidneyAudit.rpt\" was not found")), qPrintable(e.description()));
    }
}

void TestReportEngine::fileNamesIgnoreCaseAndBackslashes()
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("Reports"));
    writeFile(dir, QStringLiteral("Reports/Chargeslip.rpt"), kVisits);
    // The asked path uses backslashes and a different case for both the folder ("reports" vs
    // "Reports") and the file ("ChargeSlip.RPT" vs "Chargeslip.rpt"). It must still resolve to the
    // one file on disk, and fileName() reports that file's real spelling.
    const QString asked = dir.path() + QStringLiteral("\\reports\\ChargeSlip.RPT");
    const auto r = Report::open(asked);
    QCOMPARE(QFileInfo(r->fileName()).fileName(), QStringLiteral("Chargeslip.rpt"));
    QCOMPARE(r->definition().title, QStringLiteral("Visits"));

    // Two files whose names differ only in case: each is opened by its exact
    // name, and a third spelling takes neither for the other.
    writeFile(dir, QStringLiteral("Reports/ChargeSlip.rpt"), QByteArray(kVisits).replace("Visits", "Paid"));
    // With two candidates differing only in case, an exact spelling wins. The copy with "Visits"
    // replaced by "Paid" is found as ChargeSlip.rpt, and the original as Chargeslip.rpt.
    QCOMPARE(Report::open(dir.path() + QStringLiteral("/Reports/ChargeSlip.rpt"))->definition().title,
             QStringLiteral("Paid"));
    QCOMPARE(Report::open(dir.path() + QStringLiteral("/Reports/Chargeslip.rpt"))->definition().title,
             QStringLiteral("Visits"));
    // A spelling that matches both files case-insensitively but neither exactly is refused rather
    // than guessed. The error lists both names so the user can choose.
    try {
        Report::open(dir.path() + QStringLiteral("/Reports/CHARGESLIP.rpt"));
        QFAIL("a name that two files answer to opened one of them");
    } catch (const ReportError& e) {
        QVERIFY2(e.description().contains(QStringLiteral("ChargeSlip.rpt and Chargeslip.rpt")), qPrintable(e.description()));
    }
}

void TestReportEngine::tablesParametersAndFormulasInFileOrder()
{
    const auto r = fromJson(kVisits);
    QCOMPARE(int(r->tables().size()), 1);
    QCOMPARE(r->tables()[0]->location(), QStringLiteral("Velmora.dbo.tq_TestVisits"));
    QStringList names;
    QList<int> types;
    // parameterFields() keeps the order in which the definition lists the parameters.
    for (const auto& p : r->parameterFields()) {
        names << p->name();
        types << p->valueTypeCode();
    }
    QCOMPARE(names, QStringList({ "From", "To", "Heading" }));
    // From and To, both declared "date", share one type code. Heading, declared with no type, gets
    // a different one.
    QCOMPARE(types, QList<int>({ 10, 10, 12 }));
    // The formula is declared as "TITLE" and found as "title", so formula names are matched
    // regardless of case.
    QVERIFY(r->formulaField(QStringLiteral("title")));
    QCOMPARE(r->formulaField(QStringLiteral("title"))->text(), QStringLiteral("Ward visits"));
}

void TestReportEngine::formats_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("shown");
    // Grouping inserts a comma every three digits, and the value is rounded to the two decimals
    // the format asks for: 1234567.891 becomes "1,234,567.89".
    QTest::newRow("grouped amount") << QVariant(1234567.891) << "#,##0.00" << "1,234,567.89";
    QTest::newRow("negative amount") << QVariant(-1250.5) << "#,##0.00" << "-1,250.50";
    // Text that reads as a number is formatted as that number.
    QTest::newRow("amount as text") << QVariant(QStringLiteral("12.5")) << "0.00" << "12.50";
    // 0.005 rounds up to "0.01". A value that rounds to zero, like -0.001, prints "0.00" with no
    // minus sign.
    QTest::newRow("rounding") << QVariant(0.005) << "0.00" << "0.01";
    QTest::newRow("tiny negative is zero") << QVariant(-0.001) << "0.00" << "0.00";
    // With an empty format, a whole number prints without decimals and a date prints as
    // MM/dd/yyyy.
    QTest::newRow("whole number") << QVariant(3.0) << "" << "3";
    // Text that is not a number is shown unchanged instead of becoming zero or empty.
    QTest::newRow("not a number stays") << QVariant(QStringLiteral("n/a")) << "0.00" << "n/a";
    // Stored "yyyy-MM-dd hh:mm:ss" text is read as a date-time. 13:05 with "hh:mm AP" gives "01:05
    // PM".
    QTest::newRow("stored date-time") << QVariant(QStringLiteral("2012-09-14 13:05:00")) << "MM/dd/yyyy hh:mm AP"
                                      << "09/14/2012 01:05 PM";
    // Date text in MM/dd/yyyy form is read as that date, so a long-month format can be applied to
    // it.
    QTest::newRow("caller's date text") << QVariant(QStringLiteral("09/14/2012")) << "MMMM d, yyyy" << "September 14, 2012";
    QTest::newRow("date value") << QVariant(QDate(2012, 9, 14)) << "" << "09/14/2012";
    // A null value prints as empty text, whatever the format.
    QTest::newRow("null") << QVariant() << "0.00" << "";
}

void TestReportEngine::formats()
{
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, shown);
    QCOMPARE(reports::formatValue(value, format), shown);
}

void TestReportEngine::inclusiveRangeGroupsAndTotals()
{
    // Range 2012-09-14..2012-09-15. The query's {?To+1} binds 2012-09-16, so the 23:59:59 row on
    // the 15th is kept and the midnight row on the 16th is not.
    addVisits();
    auto r = fromJsonForRange(kVisits, m_db->conn(), QDate(2012, 9, 14), QDate(2012, 9, 15));
    r->parameterField(QStringLiteral("Heading"))->addCurrentValue(QStringLiteral("Second floor"));
    // Setting the formula's text at run time replaces the "Ward visits" given in the definition.
    r->formulaField(QStringLiteral("TITLE"))->setText(QStringLiteral("WARD REPORT"));
    const auto doc = reports::renderReport(r);
    const QString text = reports::documentText(*doc);
    QVERIFY2(text.contains(QStringLiteral("WARD REPORT - Second floor")), qPrintable(text));
    // The same date parameter prints through each text item's own format: "MMMM d, yyyy" for From
    // and "MM/dd/yyyy" for To.
    QVERIFY2(text.contains(QStringLiteral("September 14, 2012 to 09/15/2012")), qPrintable(text));
    // Both ends of the range are in, the days around it are not.
    QVERIFY2(text.contains(QStringLiteral("09/14/2012 12:00 AM  SANTOS, MARIA  1,250.50")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("09/15/2012 11:59 PM  SANTOS, MARIA  49.50")), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("DELA CRUZ")));
    QVERIFY(!text.contains(QStringLiteral("GARCIA")));
    // Group and report totals.
    QVERIFY2(text.contains(QStringLiteral("Station 2F\n")), qPrintable(text));
    // Station 2F holds two visits: 1250.50 + 49.50 = 1,300.00. Station 3F holds one visit of
    // 300.00. Each group footer counts and sums only its own rows.
    QVERIFY2(text.contains(QStringLiteral("2 visits  1,300.00")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("1 visits  300.00")), qPrintable(text));
    // The report footer covers all three rows: 1,300.00 + 300.00 = 1,600.00. distinct(Patient)
    // counts 2, because one patient visits twice.
    QVERIFY2(text.contains(QStringLiteral("Total 3 visits, 2 patients  1,600.00")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Page 1 of 1")), qPrintable(text));
    // One tree entry per group value, in query order, so 3F is second.
    QCOMPARE(int(doc->groupTree.size()), 2);
    QCOMPARE(doc->groupTree[1].label, QStringLiteral("Station 3F"));
}

void TestReportEngine::emptyResultShowsNoRowsBand()
{
    addVisits();
    // The ward's name comes from a lookup, so it shows even when no row does.
    testsupport::exec(m_db->conn(), QStringLiteral("CREATE TABLE Velmora..tq_TestWard (Name TEXT)"));
    testsupport::exec(m_db->conn(), QStringLiteral("INSERT INTO Velmora..tq_TestWard VALUES ('RENAL WARD')"));
    QByteArray json(kVisits);
    // Adds a second table and a lookup query that reads it. The lookup's WardName column is then
    // usable in texts, as the edited page header shows.
    json.replace(R"("tables": [ )", R"("tables": [ { "name": "Ward", "location": "Velmora.dbo.tq_TestWard" }, )");
    json.replace(R"("query": [)", R"("lookup": "SELECT Name AS WardName FROM {Ward}", "query": [)");
    json.replace("{@TITLE} - {?Heading}", "{WardName}: {@TITLE} - {?Heading}");
    // A single-day range in 2013 matches no visit, so the main query returns no rows.
    auto r = fromJsonForRange(json, m_db->conn(), QDate(2013, 1, 1), QDate(2013, 1, 1));
    const QString text = reports::documentText(*reports::renderReport(r));
    QVERIFY2(text.contains(QStringLiteral("No visits in this period.")), qPrintable(text));
    // The lookup is read apart from the main rows, so the ward's name still heads the page.
    // Heading has no value and prints as nothing after the dash.
    QVERIFY2(text.startsWith(QStringLiteral("RENAL WARD: Ward visits -\n")), qPrintable(text));
    // With no rows, count() and distinct() give 0 and sum() gives 0.00, not an empty text.
    QVERIFY2(text.contains(QStringLiteral("Total 0 visits, 0 patients  0.00")), qPrintable(text));
}

void TestReportEngine::dateParametersAreBoundAsDateValues_data()
{
    // dates go as date values (the embedded backend stores them as ISO text), a
    // date text as the date it reads: the server would read the text by its
    // log-in's language
    QTest::addColumn<QVariant>("from");
    QTest::addColumn<QVariant>("to");
    QTest::addColumn<QVariantList>("bound");
    // With dates, To is bound one day later: 2012-09-14 becomes 2012-09-15, which gives the
    // exclusive upper end for {?To+1}.
    QTest::newRow("dates") << QVariant(QDate(2012, 9, 14)) << QVariant(QDate(2012, 9, 14))
                           << QVariantList{ QDate(2012, 9, 14), QDate(2012, 9, 15) };
    // A date-time moves by one day and keeps its time. 2012-02-28 00:00 becomes 2012-02-29 00:00,
    // since 2012 is a leap year.
    QTest::newRow("date-times") << QVariant(QDateTime(QDate(2012, 2, 28), QTime(8, 30)))
                                << QVariant(QDateTime(QDate(2012, 2, 28), QTime(0, 0)))
                                << QVariantList{ QDateTime(QDate(2012, 2, 28), QTime(8, 30)),
                                                 QDateTime(QDate(2012, 2, 29), QTime(0, 0)) };
    // Date text is bound as a date, not as text. "12/31/2012" plus one day crosses into
    // 2013-01-01.
    QTest::newRow("date text as its date, moved date too")
        << QVariant(QStringLiteral("09/14/2012")) << QVariant(QStringLiteral("12/31/2012"))
        << QVariantList{ QDate(2012, 9, 14), QDate(2013, 1, 1) };
    // A From with no value is bound as a null, not dropped; To is still moved a day.
    QTest::newRow("no value is null") << QVariant() << QVariant(QDate(2012, 1, 1)) << QVariantList{ QVariant(), QDate(2012, 1, 2) };
}

void TestReportEngine::dateParametersAreBoundAsDateValues()
{
    QFETCH(QVariant, from);
    QFETCH(QVariant, to);
    QFETCH(QVariantList, bound);
    auto r = fromJson(kVisits);
    // An invalid QVariant in the data means From gets no current value at all.
    if (from.isValid())
        r->parameterField(QStringLiteral("From"))->addCurrentValue(from);
    r->parameterField(QStringLiteral("To"))->addCurrentValue(to);
    // The {Visits} placeholder becomes the table's location, and each parameter becomes a `?` with
    // its value, in order, in q.values.
    const auto q = reports::bindQuery(*r, true);
    QVERIFY(q.sql.contains(QStringLiteral("FROM Velmora.dbo.tq_TestVisits")));
    QVERIFY(q.sql.contains(QStringLiteral("VisitDate >= ? AND VisitDate < ?")));
    QCOMPARE(q.values, bound);
}

void TestReportEngine::locationDecidesWhatIsRead()
{
    addVisits();
    testsupport::exec(m_db->conn(), QStringLiteral("INSERT INTO PATIENT_DATA..tq_TestVisits VALUES ('9F','FROM PATIENT DATA','2012-09-14 08:00:00',1)"));
    auto r = fromJsonForRange(kVisits, m_db->conn(), QDate(2012, 9, 14), QDate(2012, 9, 14));
    // Changing the location after the report is built redirects the same table to the second
    // database. Only that database's single row appears.
    r->tables()[0]->setLocation(QStringLiteral("PATIENT_DATA.dbo.tq_TestVisits"));
    const QString text = reports::documentText(*reports::renderReport(r));
    QVERIFY2(text.contains(QStringLiteral("FROM PATIENT DATA")), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("SANTOS")));
}

void TestReportEngine::locationThatIsNoNameIsRefused()
{
    addVisits();
    auto r = fromJson(kVisits);
    logOnAll(*r, m_db->conn());
    // A location must be a plain dotted name. This one carries a second statement after a
    // semicolon, so rendering must throw.
    r->tables()[0]->setLocation(QStringLiteral("Velmora.dbo.tq_TestVisits; DROP TABLE tq_TestVisits; --"));
    QVERIFY_THROWS_EXCEPTION(ReportError, reports::renderReport(r));
    // The table still holds the five rows from addVisits, so the text after the semicolon never
    // reached the database.
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM Velmora..tq_TestVisits")).toInt(), 5);
}

// A table may read a source the program offers instead of a location: its rows
// as a derived table, filtered, grouped and bound like any other's; a source the
// program does not offer is refused by name.
void TestReportEngine::sourceIsReadAsRowsOfTheProgram()
{
    addVisits();
    // The source is registered under "WardVisits" and limited to station 2F; the definition below
    // refers to it as "wardvisits".
    reports::registerSource(QStringLiteral("WardVisits"),
                            QStringLiteral("SELECT Station, Patient, VisitDate, Amount FROM Velmora..tq_TestVisits "
                                           "WHERE Station = '2F'"));
    QByteArray json(kVisits);
    json.replace(R"({ "name": "Visits", "location": "Velmora.dbo.tq_TestVisits" })",
                 R"({ "name": "Visits", "source": "wardvisits" })");
    auto r = fromJsonForRange(json, m_db->conn(), QDate(2012, 9, 14), QDate(2012, 9, 15));
    // A table that reads a source reports an empty location.
    QVERIFY(r->tables()[0]->location().isEmpty());
    const QString text = reports::documentText(*reports::renderReport(r));
    // The lowercase name still finds the source. Only 2F rows inside 2012-09-14..2012-09-15
    // remain: two visits by one patient, totalling 1250.50 + 49.50 = 1,300.00.
    QVERIFY2(text.contains(QStringLiteral("Total 2 visits, 1 patients")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("1,300.00")), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("REYES")));

    // The definition is accepted and the error arrives only at render, so source names are checked
    // when rows are read.
    json.replace(R"("source": "wardvisits")", R"("source": "NoSuchRows")");
    auto unknown = fromJsonForRange(json, m_db->conn(), QDate(2012, 9, 14), QDate(2012, 9, 15));
    try {
        reports::renderReport(unknown);
        QFAIL("a source nobody offers was read");
    } catch (const ReportError& e) {
        QVERIFY2(e.description().contains(QStringLiteral("NoSuchRows")), qPrintable(e.description()));
    }
}

// A gathered table: its own query read a span of days at a time into a
// scratch table of the embedded connection (a save waits for one span at most,
// not for the whole range), the spans following one another over the range;
// on a server, one statement with the whole range as its span.
void TestReportEngine::gatheredTableIsReadSpanBySpan()
{
    addVisits();
    QByteArray json(kVisits);
    // Visits is now gathered from Raw. Its query reads one span per run, given by {#SpanStart} and
    // {#SpanEnd}.
    json.replace(R"({ "name": "Visits", "location": "Velmora.dbo.tq_TestVisits" })",
                 R"({ "name": "Raw", "location": "Velmora.dbo.tq_TestVisits" },
                    { "name": "Visits", "gather": { "from": "From", "to": "To", "query": [
                      "SELECT Station, Patient, VisitDate, Amount FROM {Raw}",
                      "WHERE VisitDate >= {#SpanStart} AND VisitDate < {#SpanEnd}" ] } })");
    // The main query drops its own date filter, because the gathering spans already keep to the
    // range.
    json.replace(R"("WHERE VisitDate >= {?From} AND VisitDate < {?To+1}",)", "");
    // Range 2012-09-12..2012-09-15, wider on the left, so the row from the evening of the 13th
    // falls inside.
    auto r = fromJsonForRange(json, m_db->conn(), QDate(2012, 9, 12), QDate(2012, 9, 15));

    // With false, the gathered table is written inline as a derived table of its own query, bound
    // once with the whole range: 2012-09-12 and 2012-09-16, the day after To.
    const auto server = reports::bindQuery(*r, false);
    QVERIFY2(server.sql.contains(QStringLiteral("FROM (SELECT Station, Patient, VisitDate, Amount FROM "
                                                "Velmora.dbo.tq_TestVisits\nWHERE VisitDate >= ? AND VisitDate < ?)")),
             qPrintable(server.sql));
    QCOMPARE(server.values, (QVariantList{ QDate(2012, 9, 12), QDate(2012, 9, 16) }));

    // a list of another window still being read on the same connection
    for (int i = 0; i < 300; ++i)
        testsupport::exec(m_db->conn(), QStringLiteral("INSERT INTO PATIENT_DATA..tq_TestVisits VALUES ('4F', ?, "
                                                       "'2012-09-14 09:00:00', 1)"),
                          { QStringLiteral("PATIENT %1").arg(i, 3, 10, QChar('0')) });
    // A lazily read recordset over 300 rows is left open across the render. Counting its rows
    // afterwards shows that gathering on the same connection neither cut it short nor disturbed
    // it.
    db::Recordset list = m_db->conn().ExecuteLazy(
        QStringLiteral("SELECT Patient FROM PATIENT_DATA..tq_TestVisits ORDER BY Patient"));
    QVERIFY(!list.EOF_());

    std::vector<std::pair<QString, QVariantList>> ran;
    // The observer records every statement the connection runs, with its bound values, so the span
    // inserts can be checked below.
    m_db->conn().setStatementObserver([&](const QString& sql, const QVariantList& values, bool) {
        ran.emplace_back(sql, values);
    });
    const QString text = reports::documentText(*reports::renderReport(r));
    // Removing the observer before reading `list` keeps its fetches out of `ran`.
    m_db->conn().setStatementObserver({});
    int listed = 0;
    for (; !list.EOF_(); list.MoveNext())
        ++listed;
    QCOMPARE(listed, 300);
    // the rows of the whole range, as read in one statement
    QVERIFY2(text.contains(QStringLiteral("Total 4 visits, 3 patients  1,700.00")), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("GARCIA")));
    // spans one after another, from the first day to the day after the last,
    // and the scratch table left empty afterwards
    QDate next(2012, 9, 12);
    int spans = 0;
    // Each span insert binds exactly a start and an end. Each start must equal the previous end,
    // so spans neither overlap nor leave gaps, and each must move forward.
    for (const auto& [sql, values] : ran)
        if (sql.startsWith(QLatin1String("INSERT INTO temp.scratch_"))) {
            QCOMPARE(values.size(), 2);
            QCOMPARE(values[0].toDate(), next);
            QVERIFY(values[1].toDate() > next);
            next = values[1].toDate();
            ++spans;
        }
    // More than one span shows the range was really split. Ending at 2012-09-16 shows the last
    // span reaches the day after To.
    QVERIFY2(spans > 1, qPrintable(QString::number(spans)));
    QCOMPARE(next, QDate(2012, 9, 16));
    // The scratch table is looked up in the embedded database's temp catalogue, so the later
    // checks can count its rows.
    const QString scratch =
        m_db->scalar(QStringLiteral("SELECT name FROM sqlite_temp_master WHERE name LIKE 'scratch%'")).toString();
    QVERIFY(!scratch.isEmpty());
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM temp.%1").arg(scratch)).toInt(), 0);

    // printed again for another range: that range's rows alone, into the same
    // table, its statements compiled once
    r->parameterField(QStringLiteral("From"))->clearCurrentValues();
    r->parameterField(QStringLiteral("From"))->addCurrentValue(QDate(2012, 9, 15));
    r->parameterField(QStringLiteral("To"))->clearCurrentValues();
    r->parameterField(QStringLiteral("To"))->addCurrentValue(QDate(2012, 9, 16));
    // The second render uses range 2012-09-15..2012-09-16 with a fresh statement log.
    ran.clear();
    m_db->conn().setStatementObserver([&](const QString& sql, const QVariantList& values, bool) {
        ran.emplace_back(sql, values);
    });
    const QString again = reports::documentText(*reports::renderReport(r));
    m_db->conn().setStatementObserver({});
    // The new range holds two rows, 49.50 and 999.00, totalling 1,048.50. None of the earlier
    // range's rows may linger in the scratch table.
    QVERIFY2(again.contains(QStringLiteral("Total 2 visits, 2 patients  1,048.50")), qPrintable(again));
    QVERIFY(!again.contains(QStringLiteral("REYES")));
    // No CREATE or DROP runs on the second render, so the scratch table and its statements from
    // the first render are reused.
    for (const auto& [sql, values] : ran)
        QVERIFY2(!sql.startsWith(QLatin1String("CREATE")) && !sql.startsWith(QLatin1String("DROP")), qPrintable(sql));
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM temp.%1").arg(scratch)).toInt(), 0);

    // with no end to step to, the range as the server reads it: nothing
    r->parameterField(QStringLiteral("To"))->clearCurrentValues();
    // With To cleared there is no end for the spans to reach. The report must come out empty, as
    // the server form would with a null bound.
    const QString none = reports::documentText(*reports::renderReport(r));
    QVERIFY2(none.contains(QStringLiteral("No visits in this period.")), qPrintable(none));
}

void TestReportEngine::tableWithoutLogOnIsRefused()
{
    // No log-on is given, so the first read of the Visits table must fail with the table named.
    auto r = fromJson(kVisits);
    try {
        reports::renderReport(r);
        QFAIL("a table without log-on was read");
    } catch (const ReportError& e) {
        QVERIFY2(e.description().contains(QStringLiteral("Visits")), qPrintable(e.description()));
    }
    // A log-on with no connection is refused when it is set, not later at render.
    QVERIFY_THROWS_EXCEPTION(ReportError, r->tables()[0]->setLogOnInfo("s", "d", "u", nullptr));
}

void TestReportEngine::unknownFieldIsNamed()
{
    QByteArray json(kVisits);
    // The text now names a column the query does not return. The definition still parses, so the
    // error must come from render and name the field.
    json.replace("{Patient}", "{PatientName}");
    addVisits();
    auto r = fromJsonForRange(json, m_db->conn(), QDate(2012, 9, 14), QDate(2012, 9, 14));
    try {
        reports::renderReport(r);
        QFAIL("an unknown field was shown");
    } catch (const ReportError& e) {
        QVERIFY2(e.description().contains(QStringLiteral("PatientName")), qPrintable(e.description()));
    }
}

void TestReportEngine::longReportPaginatesWithRepeatedHeadersAndTree()
{
    // 120 extra rows in one day, split 60 and 60 between the stations, are enough to fill several
    // A5 pages.
    addVisits(120);
    auto r = fromJsonForRange(kVisits, m_db->conn(), QDate(2012, 9, 14), QDate(2012, 9, 15));
    const auto doc = reports::renderReport(r);
    QVERIFY(doc->pageCount() > 3);
    // documentText separates pages with a form feed, so splitting on '\f' gives one entry per
    // page.
    const QStringList pages = reports::documentText(*doc).split('\f');
    QCOMPARE(pages.size(), doc->pageCount());
    for (int i = 0; i < pages.size(); ++i) {
        // Every page footer shows its one-based page number and the final total. The total is only
        // known once all pages are laid out.
        QVERIFY2(pages[i].contains(QStringLiteral("Page %1 of %2").arg(i + 1).arg(doc->pageCount())), qPrintable(pages[i]));
        // every page that goes on with a station starts with its header again
        QVERIFY2(pages[i].contains(QStringLiteral("Station ")), qPrintable(pages[i]));
    }
    // Adding up the generated names across all pages must give exactly 120, so a page break
    // neither drops nor repeats a row.
    int patients = 0;
    for (const QString& p : pages)
        patients += p.count(QStringLiteral("PATIENT 0"));
    QCOMPARE(patients, 120); // every row once, none lost at a page break
    // The tree's second station starts on the page that shows its first header.
    QCOMPARE(int(doc->groupTree.size()), 2);
    // groupTree pages are zero-based and index straight into `pages`. The page before it must not
    // mention 3F, so the entry points to where the group starts, not where it continues.
    const int page3F = doc->groupTree[1].page;
    QVERIFY(pages[page3F].contains(QStringLiteral("Station 3F")));
    QVERIFY(!pages[page3F - 1].contains(QStringLiteral("Station 3F")));
}

void TestReportEngine::reportHeaderStandsAbovePageHeaderOnFirstPage()
{
    addVisits(120);
    QByteArray json(kVisits);
    // Inserts a report header ahead of the page header in the definition's text.
    json.replace(R"("pageHeader":)", R"("reportHeader": { "height": 10, "items": [ { "text": "RENAL WARD HOSPITAL" } ] },
  "pageHeader":)");
    auto r = fromJsonForRange(json, m_db->conn(), QDate(2012, 9, 14), QDate(2012, 9, 15));
    const auto doc = reports::renderReport(r);
    const QStringList pages = reports::documentText(*doc).split('\f');
    QVERIFY(pages.size() > 1);
    // The hospital's name heads the first page, the page header follows it.
    QVERIFY2(pages[0].startsWith(QStringLiteral("RENAL WARD HOSPITAL\nWard visits")), qPrintable(pages[0]));
    QVERIFY2(pages[1].startsWith(QStringLiteral("Ward visits")), qPrintable(pages[1]));
    QVERIFY(!pages[1].contains(QStringLiteral("RENAL WARD HOSPITAL")));
    // Nothing of the body is drawn over the two headers.
    int patients = 0;
    for (const QString& p : pages)
        patients += p.count(QStringLiteral("PATIENT 0"));
    QCOMPARE(patients, 120);
}

void TestReportEngine::newPagePerGroup()
{
    QByteArray json(kVisits);
    // The group now starts a new page for each station instead of repeating its header.
    json.replace("\"repeatHeader\": true", "\"newPage\": true");
    addVisits();
    // The wide range 2012-09-13..2012-09-16 takes all five fixed rows, so both stations appear.
    // Each fits on one page, giving exactly two pages.
    auto r = fromJsonForRange(json, m_db->conn(), QDate(2012, 9, 13), QDate(2012, 9, 16));
    const auto doc = reports::renderReport(r);
    QCOMPARE(doc->pageCount(), 2);
    const QStringList pages = reports::documentText(*doc).split('\f');
    QVERIFY(pages[0].contains(QStringLiteral("Station 2F")) && !pages[0].contains(QStringLiteral("Station 3F")));
    QVERIFY(pages[1].contains(QStringLiteral("Station 3F")));
    QCOMPARE(doc->groupTree[1].page, 1);
}

void TestReportEngine::subreportIsLaidOutInPlace()
{
    addVisits();
    const QByteArray json = R"({
      "parameters": [ { "name": "Station" } ],
      "tables": [ { "name": "V", "location": "Velmora.dbo.tq_TestVisits" } ],
      "query": "SELECT Patient FROM {V} WHERE Station = {?Station} ORDER BY Patient",
      "reportHeader": { "height": 6, "items": [ { "text": "Main: station {?Station}" } ] },
      "detail": { "height": 6, "items": [ { "text": "main {Patient}" } ] },
      "reportFooter": [ { "subreport": "Others" }, { "height": 6, "items": [ { "text": "End of report" } ] } ],
      "subreports": [ {
        "name": "Others",
        "parameters": [ { "name": "Not" } ],
        "tables": [ { "name": "V", "location": "Velmora.dbo.tq_TestVisits" } ],
        "query": "SELECT Patient, Amount FROM {V} WHERE Station <> {?Not} ORDER BY Patient",
        "detail": { "height": 6, "items": [ { "text": "other {Patient} {Amount:0.00}" } ] },
        "reportFooter": { "height": 6, "items": [ { "text": "others total {sum(Amount):0.00}" } ] } } ]
    })";
    // The main report lists station 3F. Its report footer places the Others sub-report before its
    // own "End of report" band.
    auto r = fromJson(json);
    logOnAll(*r, m_db->conn());
    r->parameterField(QStringLiteral("Station"))->addCurrentValue(QStringLiteral("3F"));
    // Sub-report names match regardless of case. Both spellings return the same object, so
    // parameters and log-on set through one are kept for the render.
    reports::Report* sub = r->openSubreport(QStringLiteral("OTHERS"));
    QCOMPARE(sub, r->openSubreport(QStringLiteral("Others"))); // one sub-report, keeping its settings
    logOnAll(*sub, m_db->conn());
    // With Not=3F the sub-report reads the three 2F rows: 100 + 1250.50 + 49.50 = 1400.00.
    sub->parameterField(QStringLiteral("Not"))->addCurrentValue(QStringLiteral("3F"));
    const QString text = reports::documentText(*reports::renderReport(r));
    const int mainAt = text.indexOf(QStringLiteral("main REYES, ANA"));
    const int otherAt = text.indexOf(QStringLiteral("other DELA CRUZ, JUAN 100.00"));
    const int totalAt = text.indexOf(QStringLiteral("others total 1400.00"));
    const int endAt = text.indexOf(QStringLiteral("End of report"));
    // The positions in the text must run main rows, sub-report rows, sub-report total, then the
    // main footer. That shows the sub-report is laid out where the footer places it.
    QVERIFY2(mainAt >= 0 && mainAt < otherAt && otherAt < totalAt && totalAt < endAt, qPrintable(text));
    // Asking for a sub-report the definition does not declare throws.
    QVERIFY_THROWS_EXCEPTION(ReportError, r->openSubreport(QStringLiteral("HospitalBill")));
}

void TestReportEngine::pdfHoldsTheRows()
{
    // The test is skipped when the tool that extracts text from PDFs is not installed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    addVisits();
    auto r = fromJsonForRange(kVisits, m_db->conn(), QDate(2012, 9, 14), QDate(2012, 9, 15));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("visits.pdf"));
    // The PDF is written from the same rendered document that documentText reads, so the same
    // totals must appear in it.
    reports::writePdf(*reports::renderReport(r), pdf);
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("SANTOS, MARIA")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("REYES, ANA")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("1,600.00")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Page 1 of 1")), qPrintable(text));
}

void TestReportEngine::viewerShowsFirstPageBeforeTheRest()
{
    // 400 extra rows make enough pages to show that rendering continues after the first page
    // appears.
    addVisits(400);
    auto r = fromJsonForRange(kVisits, m_db->conn(), QDate(2012, 9, 14), QDate(2012, 9, 15));
    reports::ReportViewer v;
    v.resize(800, 600);
    v.setReportSource(r);
    // viewReport returns with one page already rendered. The rest are produced by event-loop
    // turns, which QTRY_VERIFY_WITH_TIMEOUT lets run for up to 20 seconds.
    v.viewReport();
    QCOMPARE(v.pageCount(), 1);   // the first page is there at once...
    QVERIFY(v.isRendering());     // ...and the others follow from the event loop
    QCOMPARE(v.currentPage(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!v.isRendering(), 20000);
    QVERIFY(v.pageCount() > 10);
    // The "of N" total on page one must match the final page count, not the count when page one
    // was first drawn.
    QVERIFY(v.text().contains(QStringLiteral("Page 1 of %1").arg(v.pageCount())));
}

void TestReportEngine::viewerNavigationAndZoom()
{
    addVisits(120);
    auto r = fromJsonForRange(kVisits, m_db->conn(), QDate(2012, 9, 14), QDate(2012, 9, 15));
    reports::ReportViewer v;
    v.resize(900, 700);
    v.setReportSource(r);
    v.setDisplayGroupTree(true);
    v.setEnableGroupTree(true);
    v.viewReport();
    // finishRendering runs the remaining pages now, so page counts and navigation are final before
    // the actions are triggered.
    v.finishRendering();
    const int n = v.pageCount();
    QVERIFY(n > 3);
    // Actions are found by object name. Next Page goes from 1 to 2, and on the last page Next Page
    // is disabled.
    v.findChild<QAction*>(QStringLiteral("cmdNextPage"))->trigger();
    QCOMPARE(v.currentPage(), 2);
    v.findChild<QAction*>(QStringLiteral("cmdLastPage"))->trigger();
    QCOMPARE(v.currentPage(), n);
    QVERIFY(!v.findChild<QAction*>(QStringLiteral("cmdNextPage"))->isEnabled());
    v.findChild<QAction*>(QStringLiteral("cmdFirstPage"))->trigger();
    QCOMPARE(v.currentPage(), 1);
    // The group tree leads to the page its group starts on.
    auto* tree = v.findChild<QTreeWidget*>(QStringLiteral("tvwGroupTree"));
    QCOMPARE(tree->topLevelItemCount(), 2);
    // Clicking the second station's entry moves to its page. currentPage is one-based, hence the
    // +1 on the tree's zero-based page.
    emit tree->itemClicked(tree->topLevelItem(1), 0);
    QCOMPARE(v.currentPage(), v.document()->groupTree[1].page + 1);
    // Page width: the sheet fills the width the scroll area leaves.
    auto* scroll = v.findChild<QScrollArea*>(QStringLiteral("scrPages"));
    // At the default PageWidth zoom, the viewport width minus a 24-pixel allowance, divided by the
    // page width in millimetres, gives the pixels per millimetre.
    const double expected = (scroll->viewport()->width() - 24) / v.document()->pageSizeMm.width();
    QCOMPARE(v.zoom(), int(reports::ReportViewer::PageWidth));
    QVERIFY(qAbs(v.pixelsPerMm() - expected) < 0.01);
    v.setZoom(100);
    // At 100% zoom a millimetre is the screen's logical dots per inch divided by 25.4, the number
    // of millimetres in an inch.
    QVERIFY(qAbs(v.pixelsPerMm() - v.logicalDpiX() / 25.4) < 0.01);
}

void TestReportEngine::viewerPrintsThroughPrintDialog()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    addVisits();
    auto r = fromJsonForRange(kVisits, m_db->conn(), QDate(2012, 9, 14), QDate(2012, 9, 15));
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("printed.pdf"));
    ModalScript modal;
    // The handler receives the dialog that is shown. It declines anything that is not a print
    // dialog; for a print dialog it points the printer at a PDF file and accepts, so the "printed"
    // page can be read back.
    modal.then([&](QDialog* d) {
        auto* pd = qobject_cast<QPrintDialog*>(d);
        if (!pd)
            return int(QDialog::Rejected);
        pd->printer()->setOutputFormat(QPrinter::PdfFormat);
        pd->printer()->setOutputFileName(out);
        return int(QDialog::Accepted);
    });
    reports::ReportViewer v;
    v.setReportSource(r);
    v.findChild<QAction*>(QStringLiteral("cmdPrint"))->trigger();
    // allConsumed confirms the print action actually opened the dialog the handler expected.
    QVERIFY(modal.allConsumed());
    QVERIFY2(pdfText(out).contains(QStringLiteral("REYES, ANA")), qPrintable(pdfText(out)));
}

void TestReportEngine::printButtonShowsAPrinterAndSaysPrint()
{
    reports::ReportViewer v;
    auto* print = v.findChild<QAction*>(QStringLiteral("cmdPrint"));
    QVERIFY(print);
    // The action's tooltip, and the text of its toolbar button shown beside the icon, both read
    // "Print".
    QCOMPARE(print->toolTip(), QStringLiteral("Print"));
    auto* bar = v.findChild<QToolBar*>(QStringLiteral("tbrViewer"));
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(print));
    QVERIFY(button);
    QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    QCOMPARE(button->text(), QStringLiteral("Print"));
    // a picture of its own, not the style's list picture it fell back to
    const QImage shown = print->icon().pixmap(18, 18).toImage();
    QVERIFY(!shown.isNull());
    // The icon must render to something, and it must differ from the style's detailed-view icon at
    // the same 18-pixel size.
    QVERIFY(shown != v.style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(18, 18).toImage());
}

void TestReportEngine::viewerExportsPdf()
{
    addVisits();
    auto r = fromJsonForRange(kVisits, m_db->conn(), QDate(2012, 9, 14), QDate(2012, 9, 15));
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("exported.pdf"));
    ModalScript modal;
    modal.then([&](QDialog* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        if (!fd)
            return int(QDialog::Rejected);
        // Choosing the target file in the save dialog is all the export needs. No other question
        // may follow, or allConsumed below would fail.
        fd->selectFile(out);
        return int(QDialog::Accepted);
    });
    reports::ReportViewer v;
    v.setReportSource(r);
    v.viewReport();
    v.findChild<QAction*>(QStringLiteral("cmdExport"))->trigger();
    QVERIFY(modal.allConsumed());
    // The file must always be non-empty. Its text is only checked when extraction returned some,
    // since this test does not skip when the extraction tool is missing.
    QVERIFY(QFileInfo(out).size() > 0);
    const QString text = pdfText(out);
    if (!text.isEmpty())
        QVERIFY2(text.contains(QStringLiteral("SANTOS, MARIA")), qPrintable(text));
}

void TestReportEngine::printWithoutDialog()
{
    // Prints set up by the program itself go straight to the printer it chose.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    addVisits();
    // Range 2012-09-13..2012-09-13 binds 2012-09-13 and 2012-09-14, so only the one visit late on
    // the 13th is printed.
    auto r = fromJsonForRange(kVisits, m_db->conn(), QDate(2012, 9, 13), QDate(2012, 9, 13));
    // The formula is set through a lowercase spelling of the name declared as "TITLE".
    r->formulaField(QStringLiteral("title"))->setText(QStringLiteral("SLIP C57K"));
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("slip.pdf")));
    // This ModalScript has no handlers. shown() counts the dialogs that appeared, and must stay at
    // zero when printReport is given a printer.
    ModalScript modal; // no dialog may show
    reports::printReport(r, printer);
    QCOMPARE(modal.shown(), 0);
    const QString text = pdfText(printer.outputFileName());
    QVERIFY2(text.contains(QStringLiteral("SLIP C57K")) && text.contains(QStringLiteral("DELA CRUZ, JUAN")), qPrintable(text));
}

QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
