// Every statement written in the program's sources is in the server's dialect,
// whether or not a test runs it: the SQL texts are read from the sources (the
// string literals that begin a statement) and passed through the dialect check.
// The hospital's side (the stand-ins, demo and generated data in src/hisdb) and
// the embedded backend's own statements (src/platform/db) stand apart.
#include "platform/db/SqlDialect.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

namespace {

struct Statement {
    int line = 0;
    QString sql;
};

// The string literals of C++ text with the line each begins on: comments, char
// literals and raw strings read as the compiler reads them; adjacent literals
// are joined as it joins them.
QList<Statement> literalsOf(const QString& src)
{
    QList<Statement> out;
    int line = 1;
    bool joinNext = false; // only blanks and comments since the last literal
    const int n = int(src.size());
    for (int i = 0; i < n;) {
        const QChar c = src[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c.isSpace()) {
            ++i;
        } else if (c == '/' && i + 1 < n && src[i + 1] == '/') {
            while (i < n && src[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && src[i + 1] == '*') {
            const int close = src.indexOf(QLatin1String("*/"), i + 2);
            const int to = close < 0 ? n : close + 2;
            line += int(src.mid(i, to - i).count(QLatin1Char('\n')));
            i = to;
        } else if (c == 'R' && i + 1 < n && src[i + 1] == '"' && (i == 0 || !src[i - 1].isLetterOrNumber())) {
            const int open = src.indexOf(QLatin1Char('('), i + 2);
            const QString closing = QLatin1Char(')') + src.mid(i + 2, open - i - 2) + QLatin1Char('"');
            const int close = src.indexOf(closing, open);
            const int to = close < 0 ? n : close + int(closing.size());
            const QString text = src.mid(open + 1, close - open - 1);
            if (joinNext)
                out.last().sql += text;
            else
                out << Statement{ line, text };
            line += int(src.mid(i, to - i).count(QLatin1Char('\n')));
            i = to;
            joinNext = true;
            continue;
        } else if (c == '"' || c == '\'') {
            QString text;
            int j = i + 1;
            for (; j < n && src[j] != c && src[j] != '\n'; ++j) {
                if (src[j] == '\\' && j + 1 < n) {
                    ++j;
                    text += src[j] == 'n' ? QChar('\n') : src[j] == 't' ? QChar('\t') : src[j];
                } else {
                    text += src[j];
                }
            }
            i = j + 1;
            if (c == '"') {
                if (joinNext)
                    out.last().sql += text;
                else
                    out << Statement{ line, text };
                joinNext = true;
                continue;
            }
        } else {
            ++i;
        }
        if (!c.isSpace() && c != '/')
            joinNext = false;
    }
    return out;
}

// The statements among them, %1.. placeholders read as a name.
QList<Statement> statementsOf(const QString& source)
{
    static const QRegularExpression statement(QStringLiteral(R"(^\s*(select|insert|update|delete|with)\b)"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression placeholder(QStringLiteral(R"(%\d)"));
    QList<Statement> out;
    for (Statement s : literalsOf(source)) {
        if (!statement.match(s.sql).hasMatch())
            continue;
        s.sql.replace(placeholder, QStringLiteral("x"));
        out << s;
    }
    return out;
}

QStringList faultsOf(const QString& sql)
{
    QStringList faults = db::SqlDialect::serverDialectFaults(sql);
    for (const QString& date : db::SqlDialect::languageDependentDates(sql))
        faults << QStringLiteral("the date %1").arg(date);
    return faults;
}

QString sourceRoot()
{
    // the report files' folder (set by CTest) stands beside src/
    return QDir(qEnvironmentVariable("TARQUEL_REPORTS_DIR")).absoluteFilePath(QStringLiteral("../src"));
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
    const QList<Statement> found = statementsOf(code);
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
    QDirIterator it(root.path(), { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = root.relativeFilePath(path);
        if (rel.startsWith(QLatin1String("hisdb/")) || rel.startsWith(QLatin1String("platform/db/")))
            continue;
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        for (const Statement& s : statementsOf(QString::fromUtf8(f.readAll()))) {
            ++statements;
            const QStringList found = faultsOf(s.sql);
            if (!found.isEmpty())
                faults << QStringLiteral("%1:%2: %3 (%4)").arg(rel).arg(s.line).arg(found.join(QStringLiteral(", ")), s.sql);
        }
    }
    QVERIFY2(statements > 0, "no statement found in the sources");
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestSourceStatements)
#include "tst_sourceStatements.moc"
