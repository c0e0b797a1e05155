// The unit's range reports (audit, monthly, daily transactions, adjustments)
// read one period of the history through indexes on its dates, not every line
// ever written: checked by how SQLite plans each statement a report runs, on a
// generated hospital with years of history.
#include "SmallHospital.h"
#include "TestSupport.h"
#include "hisdb/EmbeddedDatabases.h"
#include "hisdb/Generator.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "shell/Global.h"
#include "shell/Module1.h"
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TestReportPlans : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void rangeReportReadsNoWholeTable_data();
    void rangeReportReadsNoWholeTable();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<db::Connection> m_conn;
    std::vector<std::pair<QString, QVariantList>> m_ran;
    QString m_day; // a day with requests, charges and stock movements, MM/dd/yyyy
};

namespace {

const char* const kHistoryTables[] = {
    "tbKidneyCharges", "tbvelmoraLogbook", "tbNurseLogBook", "tbNursePatientCharges", "tq_StockCardMovement",
    "tbInvStockcard", "tbKidneyCashCharges", "tbKidneyReceivableRequest", "tbCashCommunicationItem", "tbMaster",
};

} // namespace

void TestReportPlans::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const hisdb::GeneratorOptions o = testsupport::smallHospitalWithHistory();
    const QString data = m_dir.filePath(QStringLiteral("data"));
    hisdb::generateLargeData(data, o);
    m_conn = hisdb::openEmbedded(data);
    Global::DbConnection = m_conn.get();
    if (qEnvironmentVariableIsEmpty("TARQUEL_REPORTS_DIR"))
        qputenv("TARQUEL_REPORTS_DIR",
                QDir(QStringLiteral(QT_TESTCASE_SOURCEDIR)).absoluteFilePath(QStringLiteral("../Reports")).toUtf8());
    // the busiest day of the unit's charges
    db::Recordset day = testsupport::exec(*m_conn, QStringLiteral(
        "SELECT TOP 1 CONVERT(date, TransDate) AS d, count(*) AS n FROM Velmora..tbKidneyCharges "
        "GROUP BY CONVERT(date, TransDate) ORDER BY n DESC"));
    QVERIFY(!day.EOF_());
    m_day = QDate::fromString(day.Text(0), Qt::ISODate).toString(QStringLiteral("MM/dd/yyyy"));
    QVERIFY(!m_day.isEmpty());
    m_conn->setStatementObserver([this](const QString& sql, const QVariantList& params, bool) {
        m_ran.emplace_back(sql, params);
    });
}

void TestReportPlans::cleanupTestCase()
{
    Module1::CurrentReport.reset();
    Global::DbConnection = nullptr;
}

void TestReportPlans::rangeReportReadsNoWholeTable_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("firstDate"); // the position of the start date among the values
    QTest::newRow("audit") << "KidneyAudit.rpt" << 0;
    QTest::newRow("monthly") << "Monthly_Report.rpt" << 3;
    QTest::newRow("daily transactions") << "DailyTransactionReport.rpt" << 0;
    QTest::newRow("adjustments") << "AdjustmentReport.rpt" << 0;
}

void TestReportPlans::rangeReportReadsNoWholeTable()
{
    QFETCH(QString, file);
    QFETCH(int, firstDate);
    // the values as the report window gives them
    QVariantList values = firstDate == 0
        ? QVariantList{ m_day, m_day, QStringLiteral("ADDRESS"), QStringLiteral("TITLE"), QStringLiteral("TQ") }
        : QVariantList{ QStringLiteral("HOSPITAL"), QStringLiteral("ADDRESS"), QStringLiteral("TITLE"), m_day, m_day,
                        QStringLiteral("TQ") };
    m_ran.clear();
    const QString error = Module1::OpenAndReadReport(Module1::ReportPath(file), values);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const auto ran = m_ran;
    QVERIFY(!ran.empty());
    QStringList reads;
    for (const auto& [sql, params] : ran) {
        const QString s = sql.trimmed();
        if (!s.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)
            && !s.startsWith(QLatin1String("WITH"), Qt::CaseInsensitive))
            continue;
        for (db::Recordset plan = testsupport::exec(*m_conn, QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params);
             !plan.EOF_(); plan.MoveNext())
            if (testsupport::scansTable(plan.Text(QStringLiteral("detail")), sql, kHistoryTables))
                reads << plan.Text(QStringLiteral("detail")) + QStringLiteral(" in: ") + sql.simplified();
    }
    QVERIFY2(reads.isEmpty(), qPrintable(reads.join(QStringLiteral("\n"))));
}

QTEST_MAIN(TestReportPlans)
#include "tst_reportPlans.moc"
