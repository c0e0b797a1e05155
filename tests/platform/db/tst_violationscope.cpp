// A statement that breaks the hospital's contract fails the test function that
// ran it, with the violation's text, and the test program goes on with the
// others: a probe program (this one, started again with TARQUEL_VIOLATION_PROBE)
// breaks the contract in a test function, in an event handler and at a slot a
// key runs, and its output is read back.
#include "TestSupport.h"
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QTimer>

using namespace testsupport;

namespace {

const QString kProbe = QStringLiteral("TARQUEL_VIOLATION_PROBE");
// A column the program may not read: LIMIT is SQLite's alone.
const QString kFaulty = QStringLiteral("SELECT Okeylab FROM PATIENT_DATA..tbpatient2 LIMIT 1");

} // namespace

// The probe: its test functions are run by the test below, not by CTest.
class ViolationProbe : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_db = std::make_unique<TestDb>(true); }
    void beforeViolation() { m_db->conn().Execute(QStringLiteral("SELECT Okeylab FROM PATIENT_DATA..tbpatient2")); }
    void violatesInItsOwnCode()
    {
        m_db->conn().Execute(kFaulty);
        m_ranOn = true;
    }
    void ranOnAfterTheViolation() { QVERIFY(m_ranOn); }
    void violatesInAnEventHandler()
    {
        bool handled = false;
        QTimer::singleShot(0, this, [&] {
            m_db->conn().Execute(kFaulty);
            handled = true;
        });
        QTRY_VERIFY(handled);
    }
    void violatesAtAKey()
    {
        QLineEdit edit;
        connect(&edit, &QLineEdit::returnPressed, this, [&] { m_db->conn().Execute(kFaulty); });
        QTest::keyClick(&edit, Qt::Key_Return);
    }
    void theSameStatementFailsAgain() { m_db->conn().Execute(kFaulty); }
    void expectedViolationIsRefusedAndPasses()
    {
        const ExpectedViolations expected;
        QVERIFY_THROWS_EXCEPTION(db::contract::Violation, m_db->conn().Execute(kFaulty));
        QCOMPARE(expected.reported().size(), 1);
    }
    void afterAll() { m_db->conn().Execute(QStringLiteral("SELECT Okeylab FROM PATIENT_DATA..tbpatient2")); }

private:
    std::unique_ptr<TestDb> m_db;
    bool m_ranOn = false;
};

class TestViolationScope : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aViolationFailsItsTestFunctionOnly();
};

void TestViolationScope::aViolationFailsItsTestFunctionOnly()
{
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kProbe, QStringLiteral("1"));
    probe.setProcessEnvironment(env);
    probe.start(QCoreApplication::applicationFilePath(), { QStringLiteral("-o"), QStringLiteral("-,txt") });
    QVERIFY(probe.waitForFinished(120000));
    const QString out = QString::fromUtf8(probe.readAllStandardOutput());
    const auto resultOf = [&](const QString& function) {
        for (const QString& line : out.split(QLatin1Char('\n')))
            if (line.contains(QStringLiteral("ViolationProbe::") + function + QStringLiteral("()")))
                return line.section(QLatin1Char(':'), 0, 0).trimmed();
        return QString();
    };
    for (const char* passed : { "beforeViolation", "ranOnAfterTheViolation", "expectedViolationIsRefusedAndPasses",
                                "afterAll" })
        QVERIFY2(resultOf(QString::fromLatin1(passed)) == QLatin1String("PASS"), qPrintable(passed + (": " + out)));
    for (const char* failed : { "violatesInItsOwnCode", "violatesInAnEventHandler", "violatesAtAKey",
                                "theSameStatementFailsAgain" })
        QVERIFY2(resultOf(QString::fromLatin1(failed)) == QLatin1String("FAIL!"), qPrintable(failed + (": " + out)));
    // each failure names the statement and what it broke
    QVERIFY2(out.count(QStringLiteral("Not for the hospital's server")) == 4, qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("LIMIT, which the server's dialect does not have. Statement: ") + kFaulty),
             qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("Totals: 6 passed, 4 failed")), qPrintable(out));
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    if (qEnvironmentVariableIsSet(qPrintable(kProbe))) {
        ViolationProbe probe;
        return QTest::qExec(&probe, argc, argv);
    }
    TestViolationScope test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_violationscope.moc"
