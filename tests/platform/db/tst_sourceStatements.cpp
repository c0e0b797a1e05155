// Every statement written in the program's sources is in the server's dialect,
// whether or not a test runs it: the SQL texts are read from the sources (the
// string literals that begin a statement) and passed through the dialect check.
// The hospital's side (the stand-ins, demo and generated data in src/hisdb) and
// the embedded backend's own statements (src/platform/db) stand apart.
#include "SourceText.h"
#include "platform/db/SqlDialect.h"
#include <QDir>
#include <QTest>

using namespace testsupport;

namespace {

QStringList faultsOf(const QString& sql)
{
    QStringList faults = db::SqlDialect::serverDialectFaults(sql);
    for (const QString& date : db::SqlDialect::languageDependentDates(sql))
        faults << QStringLiteral("the date %1").arg(date);
    return faults;
}

} // namespace

class TestSourceStatements : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void findsTheStatementsOfCode();
    void everyStatementOfTheSourcesIsTheServers();
};

void TestSourceStatements::findsTheStatementsOfCode()
{
    // a function no test calls, its statement split over lines
    const QString code = QStringLiteral(R"cpp(
QString clsThing::GetLocationID(db::Connection& c)
{
    // "SELECT nothing" in a comment
    return c.Execute(QStringLiteral("SELECT p.rowid, LocationID "
                                    "FROM INVENTORY..tbInvLocation p WHERE Name = \"A\""), {}).Text(0);
}
QString label() { return QStringLiteral("Select a patient"); }
void other(db::Connection& c) { c.Execute(QStringLiteral("select %1 from t ORDER BY a NULLS LAST").arg(col)); }
)cpp");
    const QList<SourceLiteral> found = statementsOf(code);
    QCOMPARE(found.size(), 3); // the label, too, reads as a statement and passes the check
    QCOMPARE(found[0].line, 5);
    QCOMPARE(found[0].sql,
             QStringLiteral("SELECT p.rowid, LocationID FROM INVENTORY..tbInvLocation p WHERE Name = \"A\""));
    QCOMPARE(faultsOf(found[0].sql), QStringList({ "rowid", "\"A\" in double quotes" }));
    QCOMPARE(faultsOf(found[1].sql), QStringList());
    QCOMPARE(found[2].sql, QStringLiteral("select x from t ORDER BY a NULLS LAST"));
    QCOMPARE(faultsOf(found[2].sql), QStringList({ "NULLS LAST" }));
}

void TestSourceStatements::everyStatementOfTheSourcesIsTheServers()
{
    const QDir root(sourceRoot());
    QVERIFY2(root.exists(QStringLiteral("platform/db/SqlDialect.cpp")), qPrintable(root.path()));
    QStringList faults;
    int statements = 0;
    for (const SourceFile& file : programSources()) {
        QVERIFY2(!file.text.isNull(), qPrintable(file.path));
        for (const SourceLiteral& s : statementsOf(file.text)) {
            ++statements;
            const QStringList found = faultsOf(s.sql);
            if (!found.isEmpty())
                faults << QStringLiteral("%1:%2: %3 (%4)").arg(file.path).arg(s.line).arg(found.join(QStringLiteral(", ")), s.sql);
        }
    }
    QVERIFY2(statements > 0, "no statement found in the sources");
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestSourceStatements)
#include "tst_sourceStatements.moc"
