// The benchmarks' own checks: a benchmark whose side fails says which and why
// and gives no figure.
#include <QProcess>
#include <QTest>

class TestBenchSides : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void deadWorkstationGivesNoFigure();
};

// Four workstations saving, the third one's process killed after its first
// round: the dead process is named as such (not counted as a refused save),
// and neither the table nor a p99 over the three left is printed.
void TestBenchSides::deadWorkstationGivesNoFigure()
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TARQUEL_REPORTS_DIR"), QStringLiteral(TARQUEL_SOURCE_REPORTS_DIR));
    p.setProcessEnvironment(env);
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

QTEST_GUILESS_MAIN(TestBenchSides)
#include "tst_benchSides.moc"
