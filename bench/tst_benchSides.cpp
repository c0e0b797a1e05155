// The benchmarks' own checks: a benchmark whose side fails says which and why
// and gives no figure; the history benchmark's cases run what a user could
// save, as often as their medians need, again and again on one folder, and
// pass what they say they pass.
#include "hisdb/EmbeddedDatabases.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "shell/Module1.h"
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class TestBenchSides : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void deadWorkstationGivesNoFigure();
    void failedPrintGivesNoFigure();
    void refusedSaveOfOneAloneGivesNoFigure();
    void historyListsGiveTheirRuns();
    void historyDischargeOrdersAreAccepted();
    void historySavesRunAgainOnTheirFolder();
    void historyDrawPassesTheCountItPrints();
};

namespace {

QProcessEnvironment benchEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TARQUEL_REPORTS_DIR"), QStringLiteral(TARQUEL_SOURCE_REPORTS_DIR));
    return env;
}

} // namespace

// Four workstations saving, the third one's process killed after its first
// round: the dead process is named as such (not counted as a refused save),
// and neither the table nor a p99 over the three left is printed.
void TestBenchSides::deadWorkstationGivesNoFigure()
{
    QProcess p;
    p.setProcessEnvironment(benchEnvironment());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(BENCH_CONCURRENT_SAVES),
            { QStringLiteral("--seconds"), QStringLiteral("1"), QStringLiteral("--kill-workstation"), QStringLiteral("3") });
    QVERIFY(p.waitForFinished(240000));
    const QString out = QString::fromLocal8Bit(p.readAll());
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QVERIFY2(p.exitCode() == 1, qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("workstation 3 (receivable, charge cancel): its process was killed by signal 9")),
             qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("no figures are given")), qPrintable(out));
    for (const char* figure : { "p99", "p50", "alone", "saves refused", "load average" })
        QVERIFY2(!out.contains(QLatin1String(figure)), qPrintable(out));
}

// The four saving while a fifth prints, with no report files to print from
// but the charge slip the paid requests read: the failed prints are named (the
// report and the error) and no figure is printed.
void TestBenchSides::failedPrintGivesNoFigure()
{
    QTemporaryDir noReports;
    QVERIFY(noReports.isValid());
    QVERIFY(QFile::copy(QStringLiteral(TARQUEL_SOURCE_REPORTS_DIR "/ChargeSlip.rpt"),
                        noReports.filePath(QStringLiteral("ChargeSlip.rpt"))));
    QProcess p;
    QProcessEnvironment env = benchEnvironment();
    env.insert(QStringLiteral("TARQUEL_REPORTS_DIR"), noReports.path());
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(BENCH_CONCURRENT_SAVES),
            { QStringLiteral("--seconds"), QStringLiteral("1"), QStringLiteral("--benchmark_filter=while_one_prints") });
    QVERIFY(p.waitForFinished(240000));
    const QString out = QString::fromLocal8Bit(p.readAll());
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QVERIFY2(p.exitCode() == 1, qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("prints failed, the first: DailyTransactionReport.rpt")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("no figures are given")), qPrintable(out));
    for (const char* figure : { "p99", "p50", "alone", "load average" })
        QVERIFY2(!out.contains(QLatin1String(figure)), qPrintable(out));
}

// The saves refused on one road: the run stops at the workstation saving alone,
// before the four start, names the road, how many of its saves were refused and
// why, and prints no figure (it printed "alone p99" over the refusals and "none
// refused").
void TestBenchSides::refusedSaveOfOneAloneGivesNoFigure()
{
    QProcess p;
    p.setProcessEnvironment(benchEnvironment());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(BENCH_CONCURRENT_SAVES),
            { QStringLiteral("--seconds"), QStringLiteral("1"), QStringLiteral("--refuse"), QStringLiteral("cash charge"),
              QStringLiteral("--benchmark_filter=saves_only") });
    QVERIFY(p.waitForFinished(240000));
    const QString out = QString::fromLocal8Bit(p.readAll());
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QVERIFY2(p.exitCode() == 1, qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("cash charge, alone: 12 of 12 saves refused, the first: refused as --refuse asks")),
             qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("no figures are given")), qPrintable(out));
    for (const char* figure : { "p99", "p50", "none refused", "load average" })
        QVERIFY2(!out.contains(QLatin1String(figure)), qPrintable(out));
}

// bench_history on a tiny hospital (a hundredth of the history, generated in
// a few seconds when `folder` holds none) with the options given; its exit
// code, and its output in `out`.
static int runHistory(const QString& folder, const QStringList& options, QString* out)
{
    QProcess p;
    p.setProcessEnvironment(benchEnvironment());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(BENCH_HISTORY),
            QStringList{ QStringLiteral("--data"), folder, QStringLiteral("--patients"), QStringLiteral("300"),
                         QStringLiteral("--admissions"), QStringLiteral("150"), QStringLiteral("--outpatients"),
                         QStringLiteral("150"), QStringLiteral("--lines"), QStringLiteral("3000"),
                         QStringLiteral("--history"), QStringLiteral("1") }
                + options);
    if (!p.waitForFinished(240000) || p.exitStatus() != QProcess::NormalExit)
        return -1;
    *out = QString::fromLocal8Bit(p.readAll());
    return p.exitCode();
}

// Asked for a single run, every case still makes the least number of runs,
// and each list's line says how many its medians come from.
void TestBenchSides::historyListsGiveTheirRuns()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString out;
    QVERIFY2(runHistory(dir.filePath(QStringLiteral("h")), { QStringLiteral("--iterations"), QStringLiteral("1") }, &out)
                 == 0,
             qPrintable(out));
    QVERIFY2(!out.contains(QStringLiteral("too few")), qPrintable(out));
    const QRegularExpression listLine(QStringLiteral("^  (list/\\S+) .*\\((\\d+) rows, (\\d+) runs\\)$"),
                                      QRegularExpression::MultilineOption);
    QStringList listed;
    for (auto m = listLine.globalMatch(out); m.hasNext();) {
        const QRegularExpressionMatch line = m.next();
        QVERIFY2(line.captured(3).toInt() >= 5, qPrintable(line.captured(0)));
        listed << line.captured(1);
    }
    // every list case run has its line in the summary
    const QRegularExpression ran(QStringLiteral("^(list/\\S+)/iterations:"), QRegularExpression::MultilineOption);
    QStringList run;
    for (auto m = ran.globalMatch(out); m.hasNext();)
        run << m.next().captured(1);
    QVERIFY2(!run.isEmpty(), qPrintable(out));
    run.sort();
    listed.sort();
    QCOMPARE(listed, run);
}

// The discharge order saved for every current in-patient the case may pick:
// the tiny hospital has fewer than the 200 the case draws, and it runs more
// times than there are. Among them are the demo's notice billing has printed
// and the one sent as final, which the save refuses: the case is to pick only
// admissions whose notice the unit may still write.
void TestBenchSides::historyDischargeOrdersAreAccepted()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString out;
    const QStringList options{ QStringLiteral("--iterations"), QStringLiteral("200"),
                               QStringLiteral("--benchmark_filter=save/discharge_order") };
    QVERIFY2(runHistory(dir.filePath(QStringLiteral("h")), options, &out) == 0, qPrintable(out));
    QVERIFY2(!out.contains(QStringLiteral("FAILED")), qPrintable(out));
    QVERIFY2(out.contains(QRegularExpression(QStringLiteral("^  save/discharge_order .*\\(goal 2\\.0\\)"),
                                             QRegularExpression::MultilineOption)),
             qPrintable(out));
}

// The saves that number what they add (the cash patient's receipt, the
// treatment record's request) run again at once on the folder of a run: the
// second run's numbers come after the first's, and no save is refused.
void TestBenchSides::historySavesRunAgainOnTheirFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QStringList options{ QStringLiteral("--iterations"), QStringLiteral("5"),
                               QStringLiteral("--benchmark_filter=save/(cash_charge|treatment_sheet)") };
    for (int run = 1; run <= 2; ++run) {
        QString out;
        QVERIFY2(runHistory(dir.filePath(QStringLiteral("h")), options, &out) == 0,
                 qPrintable(QStringLiteral("run %1: %2").arg(run).arg(out)));
        for (const char* save : { "cash_charge/1", "treatment_sheet" })
            QVERIFY2(out.contains(QRegularExpression(QStringLiteral("^  save/%1 .*\\(goal 2\\.0\\)").arg(QLatin1String(save)),
                                                     QRegularExpression::MultilineOption)),
                     qPrintable(out));
    }
}

// The crowded draw's line says how many numbers in use its draw passed. On
// the folder afterwards every run's paid request stands right after that many
// numbers in use, one after the other, as the draw looks them up; and no two
// runs' numbers stand closer than that, so none of them passed fewer.
void TestBenchSides::historyDrawPassesTheCountItPrints()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("h"));
    QString out;
    const QStringList options{ QStringLiteral("--iterations"), QStringLiteral("5"),
                               QStringLiteral("--benchmark_filter=draw/") };
    QVERIFY2(runHistory(folder, options, &out) == 0, qPrintable(out));
    const QRegularExpressionMatch line = QRegularExpression(
        QStringLiteral("^  draw/paid_request_through_crowd .*\\((\\d+) numbers in use passed\\)$"),
        QRegularExpression::MultilineOption).match(out);
    QVERIFY2(line.hasMatch(), qPrintable(out));
    const qint64 passed = line.captured(1).toLongLong();
    QCOMPARE(passed, qint64(5000));

    // the case's paid requests: the last five the paid-request road drew
    std::unique_ptr<db::Connection> conn = hisdb::openEmbedded(folder);
    std::vector<qint64> drawn;
    const QRegularExpression number(QStringLiteral("^C(-?\\d+)K$"), QRegularExpression::CaseInsensitiveOption);
    for (db::Recordset rs = conn->Execute(QStringLiteral("SELECT RefNum FROM Velmora..tq_SlipNumber WHERE Road = ?"),
                                          { QStringLiteral("paid request") });
         !rs.EOF_(); rs.MoveNext())
        if (const QRegularExpressionMatch m = number.match(rs.Text(0).trimmed()); m.hasMatch())
            drawn.push_back(m.captured(1).toLongLong());
    std::sort(drawn.begin(), drawn.end());
    QVERIFY(drawn.size() >= 5);
    drawn.erase(drawn.begin(), drawn.end() - 5);
    for (size_t i = 0; i < drawn.size(); ++i) {
        if (i > 0)
            QVERIFY2(drawn[i] - drawn[i - 1] > passed,
                     qPrintable(QStringLiteral("C%1K and C%2K").arg(drawn[i - 1]).arg(drawn[i])));
        for (qint64 n = drawn[i] - passed; n < drawn[i]; ++n)
            QVERIFY2(Module1::RefNumExists(*conn, QStringLiteral("C%1K").arg(n)),
                     qPrintable(QStringLiteral("C%1K, %2 before C%3K, is not in use").arg(n).arg(drawn[i] - n).arg(drawn[i])));
    }
}

QTEST_GUILESS_MAIN(TestBenchSides)
#include "tst_benchSides.moc"
