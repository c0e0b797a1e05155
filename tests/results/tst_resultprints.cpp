// The values of the result prints and the filling of the result lists, without
// the window.
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "results/ResultList.h"
#include "results/ResultPrints.h"
#include <QApplication>
#include <QTest>

using namespace ResultPrints;

// These tests call the ResultPrints and ResultList functions directly on a bare FlexGrid or on
// plain values, with no window open.
class TestResultPrints : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void radiologySections_data();
    void radiologySections();
    void radiologyValuesInReportOrder();
    void heartReports_data();
    void heartReports();
    void heartFormMustMatchExactly_data();
    void heartFormMustMatchExactly();
    void listKeepsAFirstRecordWithAnEmptyKey();
    void listIsRebuiltWhole();
};

void TestResultPrints::radiologySections_data()
{
    // The page index selects a radiology section, and the section supplies the code, title and
    // signatory; every section shares the report title checked below.
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("signatory");
    QTest::newRow("X-ray") << 0 << "XR" << "RADIOLOGY SECTION" << "Radiologist";
    QTest::newRow("ultrasound") << 1 << "UL" << "ULTRASOUND SECTION" << "Ultrasonologist";
    QTest::newRow("CT") << 2 << "CT" << "CT-SCAN SECTION" << "Radiologist";
}

void TestResultPrints::radiologySections()
{
    QFETCH(int, page);
    QFETCH(QString, code);
    QFETCH(QString, title);
    QFETCH(QString, signatory);
    const RadiologySection s = Section(page);
    QCOMPARE(s.code, code);
    QCOMPARE(s.title, title);
    QCOMPARE(s.signatory, signatory);
    QCOMPARE(s.reportTitle, QStringLiteral("INTERPRETATION"));
}

void TestResultPrints::radiologyValuesInReportOrder()
{
    // The request fields and the section's values each appear more than once: the result number
    // twice, the user code twice and the date twice, at fixed places in the report's order.
    const QVariantList v = RadiologyValues(Section(1), "Velmora General Hospital", "1 Main St", "1001",
                                           { "U000123", "03/05/2026 02:07:09 PM", "5001" });
    const QVariantList expected = { "ULTRASOUND SECTION", "Velmora General Hospital", "1 Main St", "1001", "U000123",
                                    "1001", "Ultrasonologist", "03/05/2026 02:07:09 PM", "5001", "UL", "U000123",
                                    "INTERPRETATION", "03/05/2026 02:07:09 PM" };
    QCOMPARE(v, expected);
}

void TestResultPrints::heartReports_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("proc");
    QTest::addColumn<QStringList>("statementValues");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("values");
    // Forms B to D pass the procedure only the identifier, trailing blank kept; only the 2D echo
    // passes the patient's fields too.
    const QStringList one = { "H7 " };
    // The form letter selects the procedure, report file and caption, and each report orders its
    // values differently, for example the ECG puts the patient's "P1" fourth.
    QTest::newRow("2D echo") << "A" << "STATION..sp_Nurse_Get_2dechoResults"
                             << QStringList{ "H7 ", "2106", "Cruz ,Ana", "61", "F", "Married", "301", "12 Luna St" }
                             << "2decho1.RPT" << "View 2decho Result"
                             << QStringList{ "1 Main St", "H7 ", "Maria Reyes", "Cruz ,Ana", "61", "F", "Married", "301",
                                             "Ramon T. Villanueva", "2106", "Velmora", "P1" };
    QTest::newRow("venous duplex") << "B" << "STATION..sp_Nurse_GetVenousDuplexResult" << one << "rptVenousLower.RPT"
                                   << "View Venous Duplex Lower Result"
                                   << QStringList{ "H7 ", "1 Main St", "Maria Reyes", "Cruz ,Ana", "61", "F", "",
                                                   "Ramon T. Villanueva", "301", "2106", "Velmora" };
    QTest::newRow("cerebro") << "C" << "STATION..sp_Nurse_GetCerebroResult" << one << "rptcerebro.RPT"
                             << "View Cerebro Result"
                             << QStringList{ "1 Main St", "H7 ", "Maria Reyes", "Cruz ,Ana", "61", "F", "",
                                             "Ramon T. Villanueva", "301", "2106", "Velmora", "P1" };
    QTest::newRow("ECG") << "D" << "STATION..sp_Nurse_GetECGResult" << one << "rptECG.RPT" << "View ECG Result"
                         << QStringList{ "1 Main St", "H7 ", "Maria Reyes", "P1", "Cruz ,Ana", "61", "F", "301", "",
                                         "2106", "Velmora" };
}

void TestResultPrints::heartReports()
{
    QFETCH(QString, form);
    QFETCH(QString, proc);
    QFETCH(QStringList, statementValues);
    QFETCH(QString, file);
    QFETCH(QString, caption);
    QFETCH(QStringList, values);
    // The fields of HeartPatient are positional and land in different report places for each form.
    HeartPatient p{ "Cruz ,Ana", "61", "F", "Married", "301", "Ramon T. Villanueva", "P1", "Velmora", "12 Luna St" };
    // the hospital's address heads the report, trimmed
    const HeartReport r = HeartReportFor(form, "H7 ", "2106", " 1 Main St ", "Maria Reyes", p);
    QVERIFY(r.valid);
    QCOMPARE(r.statement.name, proc);
    QCOMPARE(r.statement.values, statementValues);
    QCOMPARE(r.file, file);
    QCOMPARE(r.caption, caption);
    QStringList got;
    for (const QVariant& v : r.values)
        got << v.toString();
    QCOMPARE(got, values);
}

void TestResultPrints::heartFormMustMatchExactly_data()
{
    QTest::addColumn<QString>("form");
    // A form is accepted only as one of the upper-case letters A to D exactly: case, a blank, an
    // empty string or another letter all give an invalid report.
    QTest::newRow("lower case") << "a";
    QTest::newRow("trailing blank") << "A ";
    QTest::newRow("empty") << "";
    QTest::newRow("other letter") << "E";
}

void TestResultPrints::heartFormMustMatchExactly()
{
    QFETCH(QString, form);
    QVERIFY(!HeartReportFor(form, "H7", "2106", "", "", {}).valid);
}

void TestResultPrints::listKeepsAFirstRecordWithAnEmptyKey()
{
    ui::FlexGrid g;
    // Four columns: the hidden fixed column plus three whose widths are listed in order.
    ResultList::SetUp(&g, 4, " |<No |<Name |<Date", { 1000, 2000, 1500 });
    db::Recordset rs({ "No", "Name", "Date" }, { { "", "FIRST", QVariant() }, { "R2", "SECOND", "01/02/2026" } });
    // Fill returns the number of records written; the first record counts even though its key is
    // empty.
    QCOMPARE(ResultList::Fill(&g, rs, { "No", "Name", "Date" }), 2);
    QCOMPARE(g.Rows(), 3);
    QCOMPARE(g.TextMatrix(1, 2), QStringLiteral("FIRST"));
    QCOMPARE(g.TextMatrix(1, 3), QString());   // a null shows as an empty cell
    QCOMPARE(g.TextMatrix(2, 1), QStringLiteral("R2"));
}

void TestResultPrints::listIsRebuiltWhole()
{
    ui::FlexGrid g;
    const QString format = " |<No |<Name";
    ResultList::SetUp(&g, 3, format, { 1000, 2000 });
    QCOMPARE(g.ColWidth(0), 1);   // the fixed column all but hidden
    // Each listed width is added to the fixed column's width, so 1 + 2000 gives 2001.
    QCOMPARE(g.ColWidth(2), g.ColWidth(0) + 2000);
    db::Recordset three({ "No", "Name" }, { { "1", "A" }, { "2", "B" }, { "3", "C" } });
    ResultList::Fill(&g, three, { "No", "Name" });
    QCOMPARE(g.Rows(), 4);
    // Calling SetUp again throws away the filled rows and leaves the header and one blank row.
    ResultList::SetUp(&g, 3, format, { 1000, 2000 });
    QCOMPARE(g.Rows(), 2);
    QVERIFY(g.TextMatrix(1, 1).isEmpty());
    QCOMPARE(g.TextMatrix(0, 2), QStringLiteral("Name"));
    db::Recordset none({ "No", "Name" }, {});
    // An empty recordset fills nothing and keeps the header and the single blank row.
    QCOMPARE(ResultList::Fill(&g, none, { "No", "Name" }), 0);
    QCOMPARE(g.Rows(), 2);
}

QTEST_MAIN(TestResultPrints)
#include "tst_resultprints.moc"
