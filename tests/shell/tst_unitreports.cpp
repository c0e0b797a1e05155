// The unit's report files: every definition reads, and the period reports add up
// to what the tables hold over the whole demo period.
#include "TestSupport.h"
#include "platform/reports/ReportPainter.h"
#include "shell/Global.h"
#include "shell/Module1.h"
#include <QDir>
#include <QTest>

using namespace testsupport;

class TestUnitReports : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void everyDefinitionReads();
    void periodTotalsMatchTheTables_data();
    void periodTotalsMatchTheTables();
    void emptyPeriodSaysSo_data();
    void emptyPeriodSaysSo();

private:
    QString render(const QString& file, const QVariantList& params);
    QString money(const QString& sql);
    std::unique_ptr<TestDb> m_db;
};

void TestUnitReports::initTestCase()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("TARQUEL_REPORTS_DIR"), "run through CTest, which names the Reports folder");
    m_db = std::make_unique<TestDb>(true);
    Global::DbConnection = &m_db->conn();
}

void TestUnitReports::cleanupTestCase()
{
    Module1::CurrentReport.reset();
    Global::DbConnection = nullptr;
    m_db.reset();
}

QString TestUnitReports::render(const QString& file, const QVariantList& params)
{
    Module1::OpenReport(Module1::ReportPath(file), params);
    const QString text = reports::documentText(*reports::renderReport(Module1::CurrentReport));
    Module1::CurrentReport.reset();
    return text;
}

QString TestUnitReports::money(const QString& sql)
{
    return QLocale(QLocale::English).toString(m_db->scalar(sql).toDouble(), 'f', 2);
}

void TestUnitReports::everyDefinitionReads()
{
    const QDir dir(Module1::ReportsFolder());
    const QStringList files = dir.entryList({ QStringLiteral("*.rpt") }, QDir::Files);
    for (const char* needed : { "KidneyAudit.rpt", "Monthly_Report.rpt", "DailyTransactionReport.rpt",
                                "AdjustmentReport.rpt", "CensusAll.rpt", "CensusStation.rpt" })
        QVERIFY2(files.contains(QString::fromLatin1(needed)), needed);
    for (const QString& f : files) {
        try {
            reports::Report::open(dir.filePath(f));
        } catch (const reports::ReportError& e) {
            QFAIL(qPrintable(e.description()));
        }
    }
}

void TestUnitReports::periodTotalsMatchTheTables_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expectedSql");
    QTest::addColumn<QString>("line"); // the report footer's line that holds the total
    QTest::newRow("monthly net")
        << "Monthly_Report.rpt"
        << "SELECT sum(CASE WHEN TransType = 'D' THEN Amount ELSE -Amount END) FROM Velmora..tbKidneyCharges"
        << "GRAND TOTAL";
    QTest::newRow("transactions posted")
        << "DailyTransactionReport.rpt" << "SELECT sum(Amount) FROM Velmora..tbKidneyCharges WHERE TransType = 'D'"
        << "GRAND TOTAL:";
    QTest::newRow("charges reversed")
        << "AdjustmentReport.rpt" << "SELECT sum(Amount) FROM Velmora..tbKidneyCharges WHERE TransType = 'C'"
        << "Charge lines cancelled:";
    QTest::newRow("requests")
        << "KidneyAudit.rpt" << "SELECT count(*) FROM STATION..tbNurseLogBook WHERE StationID = 'TQ'"
        << "Requests in the period:";
}

void TestUnitReports::periodTotalsMatchTheTables()
{
    QFETCH(QString, file);
    QFETCH(QString, expectedSql);
    QFETCH(QString, line);
    // The whole demo period, written as the report range window writes dates.
    const QString start = QDate::currentDate().addDays(-60).toString(QStringLiteral("MM/dd/yyyy"));
    const QString end = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
    QVariantList params;
    if (file == "KidneyAudit.rpt")
        params = { start, end };
    else if (file == "Monthly_Report.rpt")
        params = { "Velmora General Hospital", "12 Riverside Avenue, Velmora", "Velmora Monthly Report", start, end, "K" };
    else
        params = { start, end, "12 Riverside Avenue, Velmora", "VELMORA TRANSACTION REPORT", "K" };
    const QString expected = file == "KidneyAudit.rpt" ? m_db->scalar(expectedSql).toString() : money(expectedSql);
    QVERIFY(expected != "0" && expected != "0.00");
    const QString text = render(file, params);
    const QStringList lines = text.split('\n');
    const auto found = std::find_if(lines.rbegin(), lines.rend(), [&](const QString& l) { return l.startsWith(line); });
    QVERIFY2(found != lines.rend(), qPrintable(text.right(2000)));
    QVERIFY2(found->endsWith(QStringLiteral("  ") + expected) || found->contains(QStringLiteral(": ") + expected + ' '),
             qPrintable(QStringLiteral("%1 not in \"%2\"").arg(expected, *found)));
}

void TestUnitReports::emptyPeriodSaysSo_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::newRow("audit") << "KidneyAudit.rpt" << "The unit sent no requests in this period.";
    QTest::newRow("monthly") << "Monthly_Report.rpt" << "The unit posted no charges in this period.";
    QTest::newRow("daily transaction") << "DailyTransactionReport.rpt" << "No charges were posted in this period.";
    QTest::newRow("adjustment") << "AdjustmentReport.rpt" << "Nothing was adjusted or cancelled in this period.";
}

void TestUnitReports::emptyPeriodSaysSo()
{
    QFETCH(QString, file);
    QFETCH(QString, message);
    const QString day = QStringLiteral("01/15/2001");
    QVariantList params;
    if (file == "KidneyAudit.rpt")
        params = { day, day };
    else if (file == "Monthly_Report.rpt")
        params = { "H", "A", "T", day, day, "K" };
    else
        params = { day, day, "A", "T", "K" };
    const QString text = render(file, params);
    QVERIFY2(text.contains(message), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("January 15, 2001")), qPrintable(text));
    // The heading still names the hospital (read apart from the rows).
    if (file != "Monthly_Report.rpt")
        QVERIFY2(text.startsWith(QStringLiteral("Velmora General Hospital\n")), qPrintable(text));
}

QTEST_MAIN(TestUnitReports)
#include "tst_unitreports.moc"
