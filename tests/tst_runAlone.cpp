// A test program started by itself as the README shows (from the source folder,
// with the README's environment and one function named, without what CTest
// adds) runs as it does under CTest: a print finds its report file.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

class TestRunAlone : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void printRunsAsTheReadmeSays();
};

void TestRunAlone::printRunsAsTheReadmeSays()
{
    QFile readme(QStringLiteral(TARQUEL_SOURCE_DIR "/README.md"));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    // "`QT_QPA_PLATFORM=offscreen build/tests/tst_demodata demoDataIsTheSameEveryTime`"
    const QRegularExpressionMatch command =
        QRegularExpression(QStringLiteral("`((?:[A-Z_]+=\\S+ )*)build/tests/tst_\\w+ \\w+`"))
            .match(QString::fromUtf8(readme.readAll()));
    QVERIFY2(command.hasMatch(), "the README shows no command that runs one test function by itself");

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("TARQUEL_REPORTS_DIR"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    for (const QString& assignment : command.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        env.insert(assignment.section(QLatin1Char('='), 0, 0), assignment.section(QLatin1Char('='), 1));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QStringLiteral(TARQUEL_SOURCE_DIR));
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(CENSUS_TEST_PROGRAM), { QStringLiteral("alphabeticalCensusByDefault") });
    QVERIFY(p.waitForFinished(240000));
    const QString out = QString::fromLocal8Bit(p.readAll());
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("PASS   : TestFrmCensus::alphabeticalCensusByDefault()")), qPrintable(out));
}

QTEST_GUILESS_MAIN(TestRunAlone)
#include "tst_runAlone.moc"
