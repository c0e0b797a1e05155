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
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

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

// Runs a statement that makes or drops a scratch table as the connection ran it.
QString runAsRan(db::Connection& c, const QString& sql, const QVariantList& params)
{
    auto* h = static_cast<sqlite3*>(c.sqliteHandle());
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(h, text.constData(), int(text.size()), &st, nullptr);
    for (int i = 0; rc == SQLITE_OK && i < params.size(); ++i) {
        const QVariant& v = params[i];
        const QByteArray value = v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate).toUtf8()
                                                                : v.toString().toUtf8();
        rc = v.isNull() ? sqlite3_bind_null(st, i + 1)
                        : sqlite3_bind_text(st, i + 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_step(st) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
    const QString error = rc == SQLITE_OK ? QString() : QString::fromUtf8(sqlite3_errmsg(h));
    sqlite3_finalize(st);
    return error;
}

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
    // A gathered table's rows go to a scratch table of the connection, a span
    // of days at a time: each span's statement is planned as it reads the
    // hospital's tables, and the report's query as it reads the scratch table,
    // made again here as the report made it.
    static const QRegularExpression append(QStringLiteral(R"(^INSERT INTO temp\.\w+ )"));
    for (const auto& [sql, params] : ran) {
        QString s = sql.trimmed();
        if (s.startsWith(QLatin1String("CREATE TEMP TABLE")) || s.startsWith(QLatin1String("DROP TABLE"))) {
            const QString error = runAsRan(*m_conn, s, params);
            QVERIFY2(error.isEmpty(), qPrintable(error + QStringLiteral(": ") + s));
            continue;
        }
        if (const auto m = append.match(s); m.hasMatch())
            s = s.mid(m.capturedLength());
        if (!s.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)
            && !s.startsWith(QLatin1String("WITH"), Qt::CaseInsensitive))
            continue;
        for (db::Recordset plan = testsupport::exec(*m_conn, QStringLiteral("EXPLAIN QUERY PLAN ") + s, params);
             !plan.EOF_(); plan.MoveNext())
            if (testsupport::scansTable(plan.Text(QStringLiteral("detail")), sql, kHistoryTables))
                reads << plan.Text(QStringLiteral("detail")) + QStringLiteral(" in: ") + s.simplified();
    }
    QVERIFY2(reads.isEmpty(), qPrintable(reads.join(QStringLiteral("\n"))));
}

QTEST_MAIN(TestReportPlans)
#include "tst_reportPlans.moc"
