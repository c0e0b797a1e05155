// The record of the hospital's objects against what the program ships: the
// embedded hospital tables hold only the columns the record gives them, the
// program's own objects are the same in the server's script and in the embedded
// databases, the script grants the program's role on each exactly what the
// program's statements do to it and no write on any table of the hospital's (an
// own procedure writes there by its signature), and every report file queries in
// the server's dialect.
#include "SourceText.h"
#include "TableRows.h"
#include "TestSupport.h"
#include "hisdb/EmbeddedDatabases.h"
#include "hisdb/HospitalContract.h"
#include "platform/db/ProcRegistry.h"
#include "platform/db/ServerScript.h"
#include "platform/db/SpCall.h"
#include "platform/db/SqlDialect.h"
#include "platform/reports/ReportDefinition.h"
#include "platform/reports/ReportSources.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace testsupport;

namespace {

QString schemaOf(const QString& database)
{
    return database.compare(QLatin1String("Velmora"), Qt::CaseInsensitive) == 0 ? QStringLiteral("main") : database;
}

QStringList columnsOf(db::Connection& c, const QString& database, const QString& table)
{
    QStringList out;
    db::Recordset rs = exec(c, QStringLiteral("SELECT name FROM pragma_table_info(?, ?)"), { table, schemaOf(database) });
    for (; !rs.EOF_(); rs.MoveNext())
        out << rs.Text(0);
    return out;
}

// Table name -> its columns, of every CREATE TABLE of the server's script, by database.
QMap<QString, QStringList> scriptTables(const QString& script)
{
    QMap<QString, QStringList> tables;
    QString database;
    static const QRegularExpression use(QStringLiteral(R"(^USE\s+(\w+)\s*;)"),
                                        QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression create(QStringLiteral(R"(CREATE TABLE dbo\.(\w+)\s*\((.*?)\n\s*\);)"),
                                           QRegularExpression::DotMatchesEverythingOption);
    qsizetype at = 0;
    while (true) {
        const auto u = use.match(script, at);
        const auto t = create.match(script, at);
        if (!t.hasMatch())
            break;
        if (u.hasMatch() && u.capturedStart() < t.capturedStart()) {
            database = u.captured(1);
            at = u.capturedEnd();
            continue;
        }
        QStringList columns;
        for (const QString& line : t.captured(2).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QString name = line.trimmed().section(QLatin1Char(' '), 0, 0);
            if (!name.isEmpty())
                columns << name;
        }
        tables.insert(database + QStringLiteral("..") + t.captured(1), columns);
        at = t.capturedEnd();
    }
    return tables;
}

// What each of the script's own procedures writes ("DB..procedure" -> "DB..table"
// of its INSERT, UPDATE and DELETE statements, a table of its own database named
// dbo.X), read from the procedure's body: ALTER PROCEDURE to the batch's GO.
QMap<QString, QSet<QString>> scriptProcedureWrites(const QString& script)
{
    static const QRegularExpression comment(QStringLiteral(R"(--[^\n]*)"));
    const QString text = QString(script).remove(comment);
    static const QRegularExpression use(QStringLiteral(R"(^USE\s+(\w+)\s*;)"),
                                        QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression proc(QStringLiteral(R"(ALTER PROCEDURE dbo\.(\w+)(.*?)^GO\b)"),
                                         QRegularExpression::DotMatchesEverythingOption
                                             | QRegularExpression::MultilineOption);
    static const QRegularExpression write(QStringLiteral(R"(\b(?:INSERT\s+INTO|UPDATE|DELETE\s+FROM)\s+(?:(\w+)\.)?dbo\.(\w+))"),
                                          QRegularExpression::CaseInsensitiveOption);
    QMap<QString, QSet<QString>> out;
    for (auto it = proc.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        QString database;
        for (auto u = use.globalMatch(text.left(m.capturedStart())); u.hasNext();)
            database = u.next().captured(1);
        QSet<QString>& tables = out[database + QStringLiteral("..") + m.captured(1)];
        for (auto w = write.globalMatch(m.captured(2)); w.hasNext();) {
            const auto t = w.next();
            tables.insert((t.captured(1).isEmpty() ? database : t.captured(1)) + QStringLiteral("..") + t.captured(2));
        }
    }
    return out;
}

// The number of rows of every table of the embedded databases ("DB..table").
QMap<QString, qint64> rowCounts(db::Connection& c)
{
    QMap<QString, qint64> out;
    for (const QString& database : hisdb::databaseNames()) {
        db::Recordset rs = exec(c, QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' "
                                                  "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'")
                                       .arg(schemaOf(database)));
        QStringList names;
        for (; !rs.EOF_(); rs.MoveNext())
            names << rs.Text(0);
        for (const QString& name : names)
            out.insert(database + QStringLiteral("..") + name,
                       exec(c, QStringLiteral("SELECT count(*) FROM %1.\"%2\"").arg(schemaOf(database), name))
                           .Value(0)
                           .toLongLong());
    }
    return out;
}

QString readResource(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A right the server's script grants the program's role on an own object, with
// the columns it is granted on: "UPDATE on every column", "UPDATE on packageid".
QString grantedRight(const db::Contract::OwnObject& o, const QString& right)
{
    QStringList columns(o.columns.value(right).cbegin(), o.columns.value(right).cend());
    columns.sort();
    return right + (columns.isEmpty() ? QStringLiteral(" on every column") : QStringLiteral(" on ") + columns.join(QStringLiteral(", ")));
}

// What the server's script grants the program's role that lets `sql` through:
// each of the program's own objects it uses, with the right granted on it.
QString scriptGrantsLettingThrough(const QString& sql)
{
    const auto c = hisdb::hospitalContract();
    QStringList granted;
    for (const db::SqlDialect::ObjectUse& u : db::SqlDialect::objectUses(sql, QStringLiteral("tq_"))) {
        const QString n = db::normaliseObjectName(u.object);
        const int dots = n.indexOf(QLatin1String(".."));
        const db::Contract::OwnObject* o = c->ownObject(dots < 0 ? QString() : n.left(dots), n.section(QLatin1String(".."), -1));
        if (o && o->grants.contains(u.right))
            granted << QStringLiteral("%1 of %2..%3").arg(grantedRight(*o, u.right), o->database, o->name);
    }
    return granted.isEmpty() ? QString()
                             : QStringLiteral(": the server's script grants the program ") + granted.join(QStringLiteral(", "));
}

// What the program does to each of its own objects ("DB..name" as the script
// spells it -> SELECT, INSERT, ...), and each place where that cannot be told.
struct OwnUses {
    QMap<QString, QSet<QString>> rights;
    QStringList faults;

    // An object named at `where`, as a statement names it.
    void add(const db::Contract& c, const QString& where, const QString& object, const QString& right)
    {
        const QString n = db::normaliseObjectName(object);
        const int dots = n.indexOf(QLatin1String(".."));
        const db::Contract::OwnObject* o = c.ownObject(dots < 0 ? QString() : n.left(dots), n.section(QLatin1String(".."), -1));
        if (!o)
            faults << QStringLiteral("%1: %2, which the server's script does not make").arg(where, object);
        else if (right.isEmpty() || (right == QLatin1String("EXECUTE")) != o->procedure)
            faults << QStringLiteral("%1: %2 where the statement does not say what it does to it").arg(where, object);
        else
            rights[o->database + QStringLiteral("..") + o->name].insert(right);
    }

    // The SQL texts of a source file: every string literal that names an own object.
    void addSource(const db::Contract& c, const QString& file, const QString& source)
    {
        static const QRegularExpression placeholder(QStringLiteral(R"(%\d)"));
        for (testsupport::SourceLiteral s : testsupport::literalsOf(source)) {
            if (!s.sql.contains(QLatin1String("tq_"), Qt::CaseInsensitive))
                continue;
            s.sql.replace(placeholder, QStringLiteral("x"));
            for (const db::SqlDialect::ObjectUse& u : db::SqlDialect::objectUses(s.sql, QStringLiteral("tq_")))
                add(c, QStringLiteral("%1:%2").arg(file).arg(s.line), u.object, u.right);
        }
    }

    // A report reads the tables it lists, and whatever its queries name.
    void addReport(const db::Contract& c, const QString& file, const reports::ReportDef& def)
    {
        for (const reports::TableDef& t : def.tables)
            if (db::Contract::isOwnObject(db::normaliseObjectName(t.location).section(QLatin1String(".."), -1)))
                add(c, file, t.location, QStringLiteral("SELECT"));
        for (const QString& sql : { def.query, def.lookup })
            for (const db::SqlDialect::ObjectUse& u : db::SqlDialect::objectUses(sql, QStringLiteral("tq_")))
                add(c, file, u.object, u.right);
        for (const auto& sub : def.subreports)
            addReport(c, file + QLatin1Char('/') + sub->name, *sub);
    }

    // Each own object whose grants differ from what the program does to it.
    QStringList differences(const db::Contract& c) const
    {
        QStringList out;
        auto sorted = [](const QSet<QString>& set) {
            QStringList l(set.cbegin(), set.cend());
            l.sort();
            return l.isEmpty() ? QStringLiteral("nothing") : l.join(QStringLiteral(", "));
        };
        for (const db::Contract::OwnObject& o : c.ownObjects()) {
            const QSet<QString> done = rights.value(o.database + QStringLiteral("..") + o.name);
            if (done != o.grants)
                out << QStringLiteral("%1..%2: the program does %3; the script grants %4")
                           .arg(o.database, o.name, sorted(done), sorted(o.grants));
        }
        return out;
    }
};

} // namespace

class TestHospitalContract : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void namesTheHospitalsObjects();
    void embeddedHospitalTablesHoldOnlyContractColumns();
    void ownObjectsOfTheScriptAreTheEmbeddedOnes();
    void ownProcedureHasItsStandIn();
    void ownProceduresWriteWhatTheirTwinsWrite_data();
    void ownProceduresWriteWhatTheirTwinsWrite();
    void ownProceduresWriteOnlyWhatTheirTwinsWrite();
    void ownProceduresAreSignedForWhatTheyWriteElsewhere();
    void scriptGivesTheRoleRightsOnlyByObjectGrants();
    void scriptGrantsTheRoleNoWriteOnTheHospitalsTables();
    void checksRefuseAChangedScript_data();
    void checksRefuseAChangedScript();
    void signingNoJumpPassesOverCounts_data();
    void signingNoJumpPassesOverCounts();
    void scriptSignsWithAKeyItDoesNotKeep();
    void everyReportQueriesInTheServersDialect();
    void scriptGrantsItsObjectsAndKeepsThemOnARerun();
    void hospitalTablesAreWrittenOnlyAsListed_data();
    void hospitalTablesAreWrittenOnlyAsListed();
    void findsWhatTheSourcesDoToTheOwnObjects();
    void scriptGrantsWhatTheProgramDoesToItsObjects();
    void ownTablesAreUsedOnlyAsGranted_data();
    void ownTablesAreUsedOnlyAsGranted();

private:
    // Runs `sql` as the program does on a fresh database: refused with a text
    // holding `refused` (and naming the statement), or passed when it is empty.
    void verifyRefusal(const QString& sql, const QVariantList& values, const QString& refused);

    std::unique_ptr<TestDb> m_db;
};

void TestHospitalContract::initTestCase() { m_db = std::make_unique<TestDb>(true); }

void TestHospitalContract::namesTheHospitalsObjects()
{
    const auto c = hisdb::hospitalContract();
    // a few of every kind, as the hospital's server holds them
    const db::Contract::Table* settings = c->table(QStringLiteral("VELMORA"), QStringLiteral("tbKidneySettings"));
    QVERIFY(settings && settings->named);
    QCOMPARE(settings->columnNames, QStringList({ "HemoPackageId", "EnableAssessment", "ShowPackagedetail" }));
    const db::Contract::Procedure* logbook = c->procedureByName(QStringLiteral("Velmora..spKidney_AppendKidneyLogBook"));
    QVERIFY(logbook);
    QCOMPARE(logbook->valueCounts, QList<int>({ 18 }));
    QCOMPARE(c->procedureByName(QStringLiteral("STATION..sp_Kidney_SaveChargePrint"))->valueCounts, QList<int>({ 5 }));
    QCOMPARE(c->procedureByName(QStringLiteral("Velmora..spKidney_SaveChargePrint"))->valueCounts,
             QList<int>({ 5, 8 }));
    QCOMPARE(c->procedureByName(QStringLiteral("Velmora..spKidney_SaveVelmoraTreatMentRecord"))->valueCounts,
             QList<int>({ 203 }));
    const db::Contract::Table* entry = c->table(QStringLiteral("Velmora"), QStringLiteral("tbVelmoraResultEntry"));
    QVERIFY(entry);
    QVERIFY(entry->columnNames.size() >= 203);
    QVERIFY(c->procedureByName(QStringLiteral("VELMORA.dbo.fn_HemoIPDPrice")));
    // nothing of the program's own
    for (const db::Contract::Table& t : c->tables())
        QVERIFY2(!db::Contract::isOwnObject(t.name), qPrintable(t.name));
}

// The embedded databases are a strict copy of the hospital's server as the
// record gives it: every table and view of a hospital database, and each of its
// columns, is listed (the program's, or the storage of the components, report
// files and stand-ins), so the program and its stand-ins run on nothing else.
void TestHospitalContract::embeddedHospitalTablesHoldOnlyContractColumns()
{
    const auto c = hisdb::hospitalContract();
    db::Connection& conn = m_db->conn();
    QStringList extra;
    for (const QString& database : hisdb::databaseNames()) {
        db::Recordset rs = exec(conn, QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type IN ('table', 'view') "
                                                     "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                                                     "AND name NOT LIKE 'tq\\_%' ESCAPE '\\' "
                                                     "AND name NOT IN ('schema_version', 'data_files')")
                                      .arg(schemaOf(database)));
        for (; !rs.EOF_(); rs.MoveNext()) {
            const QString name = rs.Text(0);
            const db::Contract::Table* t = c->table(database, name);
            if (!t) {
                extra << database + QStringLiteral("..") + name;
                continue;
            }
            for (const QString& col : columnsOf(conn, database, name))
                if (!db::Contract::hasColumn(*t, col, true))
                    extra << database + QStringLiteral("..") + name + QLatin1Char('.') + col;
        }
    }
    QVERIFY2(extra.isEmpty(), qPrintable(extra.join(QStringLiteral(", "))));
}

void TestHospitalContract::ownObjectsOfTheScriptAreTheEmbeddedOnes()
{
    const QString script = readResource(QStringLiteral(":/hisdb/contract/tarquel-objects.sql"));
    QVERIFY(!script.isEmpty());
    const QMap<QString, QStringList> scripted = scriptTables(script);
    QVERIFY(!scripted.isEmpty());
    QMap<QString, QStringList> embedded;
    for (const QString& database : hisdb::databaseNames()) {
        db::Recordset rs = exec(m_db->conn(),
                                QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' "
                                               "AND name LIKE 'tq\\_%' ESCAPE '\\' ORDER BY name")
                                    .arg(schemaOf(database)));
        for (; !rs.EOF_(); rs.MoveNext())
            embedded.insert(database + QStringLiteral("..") + rs.Text(0), columnsOf(m_db->conn(), database, rs.Text(0)));
    }
    QCOMPARE(embedded.keys(), scripted.keys());
    for (auto it = scripted.cbegin(); it != scripted.cend(); ++it) {
        QStringList a = it.value(), b = embedded.value(it.key());
        a.sort(Qt::CaseInsensitive);
        b.sort(Qt::CaseInsensitive);
        QCOMPARE(b.join(QLatin1Char(',')).toLower(), a.join(QLatin1Char(',')).toLower());
    }
    // the unit's settings of the program's own start with their one row
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM Velmora..tq_UnitSettings")).toInt(), 1);
}

void TestHospitalContract::ownProcedureHasItsStandIn()
{
    const QString script = readResource(QStringLiteral(":/hisdb/contract/tarquel-objects.sql"));
    static const QRegularExpression proc(QStringLiteral(R"(ALTER PROCEDURE dbo\.(\w+)((?:\s*@\w+\s+\w+(?:\(\d+\))?,?)+))"));
    const auto m = proc.match(script);
    QVERIFY(m.hasMatch());
    QCOMPARE(m.captured(1), QStringLiteral("tq_AppendStockCard"));
    QCOMPARE(m.captured(2).count(QLatin1Char('@')), 16);
    QVERIFY(db::ProcRegistry::instance().contains(QStringLiteral("INVENTORY..tq_AppendStockCard")));
}

namespace {

// A call of an own procedure that takes its embedded twin down one of its
// roads. `setup` runs first, on the hospital's side; a value "%n" names what
// the demo holds: %1 an in-patient's admission, %2 the slip of one of his stock
// lines, %3 its item, %4 its department, %5 an out-patient's visit.
struct TwinRoad {
    const char* name;
    QString procedure;
    QString setup;
    QStringList values;
};

QList<TwinRoad> twinRoads()
{
    const QString movement = QStringLiteral("INVENTORY..tq_AppendStockCard");
    return {
        { "a posting on the unit's slip", movement, QString(),
          { "H1", "%1", "%3", "01/05/2025 08:00:00 AM", "C99901K", "1", "50", "1001", "", "199", "R1", "PH", "", "I",
            "", "%4" } },
        { "a return of the unit's stock line", movement, QString(),
          { "H1", "%1", "%3", "01/05/2025 08:00:00 AM", "%2", "1", "-50", "1001", "", "199", "R1", "PH", "C", "I", "",
            "%4" } },
        { "a receivable's medicine, out-patient", movement,
          "INSERT INTO Velmora..tq_SlipNumber (RefNum, Road) VALUES ('C99902K', 'receivable')",
          { "H1", "%5", "%3", "01/05/2025 08:00:00 AM", "C99902K", "1", "50", "1001", "", "199", "OPD", "PH", "", "O",
            "", "" } },
        { "a package's content returned", movement, QString(),
          { "H1", "%1", "%3", "01/05/2025 08:00:00 AM", "%2", "-1", "-50", "1001", "PRN", "199", "R1", "PH", "C", "I",
            "PKG-A", "%4" } },
    };
}

// The tables (lower case "db..table") that the road's call adds rows to, on a
// fresh demo.
QSet<QString> writtenBy(const TwinRoad& road)
{
    TestDb db(true);
    db::Connection& conn = db.conn();
    const QStringList line = tableRows(conn,
        "SELECT k.IdNum, k.RefNum, k.ItemID, k.RevenueID FROM Velmora..tbKidneyCharges k JOIN PATIENT_DATA..tbPatient p "
        "ON p.IdNum = k.IdNum WHERE k.TransType = 'D' AND k.LocationID IS NOT NULL AND k.CancelDate IS NULL "
        "ORDER BY k.ChargeID LIMIT 1").value(0).split('|');
    const QString visit = db.scalar("SELECT IdNum FROM PATIENT_DATA..tbOutPatient ORDER BY IdNum LIMIT 1").toString();
    if (line.size() != 4 || visit.isEmpty())
        return { QStringLiteral("(the demo holds no stock line or visit)") };
    if (!road.setup.isEmpty())
        exec(conn, road.setup);
    const QStringList named{ line[0], line[1], line[2], line[3], visit };
    QStringList call;
    for (const QString& v : road.values)
        call << (v.startsWith('%') ? named.value(v.mid(1).toInt() - 1) : v);
    const QMap<QString, qint64> before = rowCounts(conn);
    conn.Execute(db::SpCall(road.procedure, call));
    const QMap<QString, qint64> after = rowCounts(conn);
    QSet<QString> written;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (it.value() != before.value(it.key()))
            written.insert(it.key().toLower());
    return written;
}

QSet<QString> lowered(const QSet<QString>& names)
{
    QSet<QString> out;
    for (const QString& n : names)
        out.insert(n.toLower());
    return out;
}

// Each write on a hospital table the script grants the program's role.
QStringList roleWritesOnHospitalTables(const db::Contract& c)
{
    QStringList writes;
    for (const db::Contract::HospitalGrant& g : c.hospitalGrants())
        for (const char* right : { "INSERT", "UPDATE", "DELETE" })
            if (g.grants.contains(QLatin1String(right)))
                writes << QStringLiteral("the script grants the program's role %1 on %2..%3")
                              .arg(QLatin1String(right), g.database, g.name);
    return writes;
}

// Each write of an own procedure outside its database (`scripted`, as
// scriptProcedureWrites reads them) that no certificate's user may make, or
// whose certificate does not sign the procedure once the script has run; and
// each grant to a certificate's user beyond those writes.
QStringList signingFaults(const db::Contract& c, const QMap<QString, QSet<QString>>& scripted)
{
    QStringList faults;
    for (const db::Contract::OwnObject& o : c.ownObjects()) {
        if (!o.procedure)
            continue;
        const QString name = o.database + QStringLiteral("..") + o.name;
        for (const QString& t : lowered(scripted.value(name))) {
            if (t.startsWith(o.database.toLower() + QStringLiteral("..")))
                continue;
            QStringList certificates; // whose user may insert into t
            for (const db::Contract::CertificateGrant& g : c.certificateGrants())
                if ((g.database + QStringLiteral("..") + g.name).toLower() == t && g.grants.contains(QStringLiteral("INSERT")))
                    certificates << g.certificate;
            bool signedWithOne = false;
            for (const QString& certificate : certificates)
                signedWithOne |= o.signedBy.contains(certificate);
            if (certificates.isEmpty())
                faults << t + QStringLiteral(": the script grants no user of a certificate INSERT on it, for the bill lines of ")
                        + name;
            else if (!signedWithOne)
                faults << QStringLiteral("%1 is not signed after its last ALTER with the certificate %2, whose user may "
                                         "insert into %3")
                              .arg(name, certificates.join(QStringLiteral(" or ")), t);
        }
    }
    for (const db::Contract::CertificateGrant& g : c.certificateGrants()) {
        const QString table = (g.database + QStringLiteral("..") + g.name).toLower();
        bool written = false;
        for (const db::Contract::OwnObject& o : c.ownObjects())
            written |= o.procedure && o.signedBy.contains(g.certificate)
                && lowered(scripted.value(o.database + QStringLiteral("..") + o.name)).contains(table);
        if (!written)
            faults << QStringLiteral("%1: granted to %2, whose certificate signs no procedure that writes it").arg(table, g.user);
        QStringList rights(g.grants.cbegin(), g.grants.cend());
        rights.sort();
        if (g.grants != QSet<QString>({ QStringLiteral("INSERT") }))
            faults << QStringLiteral("%1: granted %2 to %3, who is to insert bill lines only")
                          .arg(table, rights.join(QStringLiteral(", ")), g.user);
    }
    return faults;
}

} // namespace

namespace {

QString ownScript() { return readResource(QStringLiteral(":/hisdb/contract/tarquel-objects.sql")); }

// What the program does to its own objects, by its sources (read as the
// compiler reads their literals) and its report files, read once.
const OwnUses& programUses()
{
    static const OwnUses uses = [] {
        const auto c = hisdb::hospitalContract();
        OwnUses u;
        const QList<testsupport::SourceFile> sources = testsupport::programSources();
        if (sources.isEmpty())
            u.faults << QStringLiteral("no source of the program was found");
        for (const testsupport::SourceFile& file : sources) {
            if (file.text.isNull())
                u.faults << file.path + QStringLiteral(": not read");
            u.addSource(*c, file.path, file.text);
        }
        const QDir reportsDir(qEnvironmentVariable("TARQUEL_REPORTS_DIR"));
        for (const QString& file : reportsDir.entryList({ QStringLiteral("*.rpt"), QStringLiteral("*.RPT") }, QDir::Files)) {
            QFile f(reportsDir.filePath(file));
            if (!f.open(QIODevice::ReadOnly))
                u.faults << file + QStringLiteral(": not read");
            else
                u.addReport(*c, file, *reports::parseDefinition(f.readAll(), file));
        }
        return u;
    }();
    return uses;
}

// What keeps the script's objects granted as meant when it is run again, in
// `script` (read as `c`).
QStringList rerunFaults(const QString& script, const db::Contract& c)
{
    QStringList faults;
    static const QRegularExpression use(QStringLiteral(R"(^USE\s+(\w+)\s*;)"),
                                        QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    QStringList sections;
    QStringList databases;
    qsizetype last = -1;
    for (auto it = use.globalMatch(script); it.hasNext();) {
        const auto m = it.next();
        if (last >= 0)
            sections.last() = script.mid(last, m.capturedStart() - last);
        sections << QString();
        databases << m.captured(1);
        last = m.capturedStart();
    }
    if (sections.isEmpty())
        return { QStringLiteral("the script names no database (no USE)") };
    sections.last() = script.mid(last);
    static const QRegularExpression table(QStringLiteral(R"(CREATE TABLE dbo\.(\w+))"));
    static const QRegularExpression proc(QStringLiteral(R"(CREATE PROCEDURE dbo\.(\w+))"));
    for (int i = 0; i < sections.size(); ++i) {
        const QString& sql = sections[i];
        const QString& in = databases[i];
        bool grants = false; // the role anything on an own object of the database
        for (const db::Contract::OwnObject& o : c.ownObjects())
            grants |= o.database.compare(in, Qt::CaseInsensitive) == 0 && !o.grants.isEmpty();
        if (grants
            && !sql.contains(QLatin1String("IF DATABASE_PRINCIPAL_ID(N'tarquel_program') IS NULL\n    CREATE ROLE tarquel_program;")))
            faults << QStringLiteral("%1: the program's role is granted rights there and not made when missing").arg(in);
        for (auto it = table.globalMatch(sql); it.hasNext();) {
            const QString name = it.next().captured(1);
            const db::Contract::OwnObject* o = c.ownObject(in, name);
            if (!o) {
                faults << QStringLiteral("%1..%2: made by the script and not read as its own object").arg(in, name);
                continue;
            }
            // a right granted on some columns only is revoked on the whole table
            // first, so that what an earlier run granted on all of it goes
            QStringList missing;
            for (const char* right : { "SELECT", "INSERT", "UPDATE", "DELETE" })
                if (!o->grants.contains(QLatin1String(right)) || o->columns.contains(QLatin1String(right)))
                    missing << QLatin1String(right);
            if (missing.isEmpty())
                continue;
            const QString revoke = QStringLiteral("REVOKE %1 ON dbo.%2 FROM tarquel_program;")
                                       .arg(missing.join(QStringLiteral(", ")), name);
            QStringList granted;
            for (const char* right : { "SELECT", "INSERT", "UPDATE", "DELETE" })
                if (o->grants.contains(QLatin1String(right)))
                    granted << grantedRight(*o, QLatin1String(right));
            if (!sql.contains(revoke)) {
                faults << QStringLiteral("%1..%2: the script grants %3 and does not take back the rest (\"%4\")")
                              .arg(in, name, granted.join(QStringLiteral("; ")), revoke);
                continue;
            }
            for (auto col = o->columns.cbegin(); col != o->columns.cend(); ++col)
                if (sql.indexOf(QRegularExpression(QStringLiteral(R"(GRANT %1 \([\w, ]+\) ON dbo\.%2 TO)").arg(col.key(), name)))
                    <= sql.indexOf(revoke))
                    faults << QStringLiteral("%1..%2: %3 on some columns is not granted after \"%4\", which takes it back")
                                  .arg(in, name, col.key(), revoke);
        }
        for (auto it = proc.globalMatch(sql); it.hasNext();) {
            const QString name = it.next().captured(1);
            if (!sql.contains(QStringLiteral("IF OBJECT_ID(N'dbo.%1', N'P') IS NULL").arg(name)))
                faults << QStringLiteral("%1..%2: made whether or not it is there (no \"IF OBJECT_ID(N'dbo.%2', N'P') IS "
                                         "NULL\")")
                              .arg(in, name);
            if (!sql.contains(QStringLiteral("ALTER PROCEDURE dbo.%1").arg(name)))
                faults << QStringLiteral("%1..%2: not altered in place, so a re-run keeps its old body").arg(in, name);
            // EXECUTE to the role, and nothing with it
            const QString plain = QStringLiteral("GRANT EXECUTE ON dbo.%1 TO tarquel_program;").arg(name);
            const QRegularExpression anyGrant(
                QStringLiteral(R"(GRANT\s+EXECUTE\s+ON\s+(?:OBJECT::)?\[?dbo\]?\.\[?%1\]?\s+TO\s+\[?tarquel_program\]?[^;]*;)")
                    .arg(name),
                QRegularExpression::CaseInsensitiveOption);
            if (!sql.contains(plain)) {
                const auto m = anyGrant.match(sql);
                faults << (m.hasMatch() ? QStringLiteral("%1..%2: \"%3\" is not the grant of EXECUTE alone (\"%4\")")
                                              .arg(in, name, m.captured().simplified(), plain)
                                        : QStringLiteral("%1..%2: the program's role is not granted EXECUTE on it (\"%3\")")
                                              .arg(in, name, plain));
            }
        }
    }
    // nothing dropped on a re-run but indexes rebuilt for the collation and the
    // signing certificate that every run makes anew, with its signature and user
    static const QRegularExpression drop(
        QStringLiteral(R"(\bDROP\s+(?!INDEX\b|SIGNATURE\s+FROM\s+dbo\.tq_|CERTIFICATE\s+tq_|USER\s+tq_)\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression comment(QStringLiteral(R"(--[^\n]*)"));
    const QString statements = QString(script).remove(comment);
    if (const auto m = drop.match(statements); m.hasMatch())
        faults << QStringLiteral("\"%1\": a re-run drops what it should keep").arg(m.captured());
    // the slip number compared across the databases takes Velmora's collation
    if (!script.contains(QLatin1String("DATABASEPROPERTYEX(N'Velmora', 'Collation')"))
        || !script.contains(QLatin1String("ALTER COLUMN Refnum varchar(20) COLLATE ' + @velmora")))
        faults << QStringLiteral("the movements' slip number does not take Velmora's collation");
    return faults;
}

// The checks of the server's script, each named after the test that runs it
// on the script as it is: what it finds in `script` (read as `c`).
QStringList scriptFaults(const char* check, const QString& script, const db::Contract& c)
{
    const QString name = QString::fromLatin1(check);
    if (name == QLatin1String("scriptGivesTheRoleRightsOnlyByObjectGrants"))
        return c.scriptRefusals();
    if (name == QLatin1String("scriptGrantsTheRoleNoWriteOnTheHospitalsTables")) {
        QStringList faults = roleWritesOnHospitalTables(c);
        for (const db::Contract::CertificateGrant& g : c.certificateGrants()) {
            QStringList rights(g.grants.cbegin(), g.grants.cend());
            rights.sort();
            const QString revoke =
                QStringLiteral("REVOKE %1 ON dbo.%2 FROM tarquel_program;").arg(rights.join(QStringLiteral(", ")), g.name);
            if (script.indexOf(revoke) <= script.indexOf(QStringLiteral("USE %1;").arg(g.database)))
                faults << QStringLiteral("%1..%2: the script does not take back what an earlier version granted the "
                                         "program's role (\"%3\")")
                              .arg(g.database, g.name, revoke);
        }
        return faults;
    }
    if (name == QLatin1String("ownProceduresAreSignedForWhatTheyWriteElsewhere"))
        return signingFaults(c, scriptProcedureWrites(script));
    if (name == QLatin1String("scriptGrantsWhatTheProgramDoesToItsObjects"))
        return programUses().faults + programUses().differences(c);
    if (name == QLatin1String("scriptGrantsItsObjectsAndKeepsThemOnARerun"))
        return rerunFaults(script, c);
    if (name == QLatin1String("scriptSignsWithAKeyItDoesNotKeep")) {
        QStringList faults;
        static const QRegularExpression comment(QStringLiteral(R"(--[^\n]*)"));
        const QString text = QString(script).remove(comment);
        static const QRegularExpression password(QStringLiteral(R"(PASSWORD\s*=\s*N?'{1,2}[^'\s])"),
                                                 QRegularExpression::CaseInsensitiveOption);
        if (const auto m = password.match(text); m.hasMatch())
            faults << QStringLiteral("the script holds a password: ") + m.captured();
        // what the script runs, in the order it runs it
        const QList<db::serverscript::Run> runs = db::serverscript::runs(script);
        QString ran;
        for (const db::serverscript::Run& r : runs)
            ran += r.statements() + QLatin1Char('\n');
        for (const db::Contract::OwnObject& o : c.ownObjects())
            for (const QString& certificate : o.signedBy) {
                const qsizetype signedAt = ran.lastIndexOf(QRegularExpression(
                    QStringLiteral(R"(ADD SIGNATURE TO dbo\.%1 BY CERTIFICATE %2\b)").arg(o.name, certificate),
                    QRegularExpression::CaseInsensitiveOption));
                const qsizetype removedAt = ran.lastIndexOf(
                    QRegularExpression(QStringLiteral(R"(ALTER CERTIFICATE %1 REMOVE PRIVATE KEY;)").arg(certificate),
                                       QRegularExpression::CaseInsensitiveOption));
                if (signedAt < 0 || removedAt <= signedAt)
                    faults << certificate + QStringLiteral(" keeps its private key after signing ") + o.name;
            }
        // the public part is copied, in the certificate user's database, from the certificate that signs
        for (const db::Contract::CertificateGrant& g : c.certificateGrants()) {
            const QRegularExpression copy(QStringLiteral(R"(\bCREATE CERTIFICATE %1 FROM BINARY\b)").arg(g.certificate),
                                          QRegularExpression::CaseInsensitiveOption);
            bool copied = false;
            for (const db::serverscript::Run& r : runs)
                copied |= r.database.compare(g.database, Qt::CaseInsensitive) == 0 && copy.match(r.statements()).hasMatch();
            if (!copied
                || !text.contains(QStringLiteral("CERTENCODED(CERT_ID(N'%1'))").arg(g.certificate), Qt::CaseInsensitive))
                faults << g.certificate + QStringLiteral(": its public part is not copied into ") + g.database;
        }
        return faults;
    }
    return { QStringLiteral("no check of the script is named ") + name };
}

QStringList scriptFaults(const char* check, const QString& script)
{
    return scriptFaults(check, script, hisdb::hospitalContractWith(script));
}

const char* const kScriptChecks[] = {
    "scriptGivesTheRoleRightsOnlyByObjectGrants", "scriptGrantsTheRoleNoWriteOnTheHospitalsTables",
    "ownProceduresAreSignedForWhatTheyWriteElsewhere", "scriptGrantsWhatTheProgramDoesToItsObjects",
    "scriptSignsWithAKeyItDoesNotKeep", "scriptGrantsItsObjectsAndKeepsThemOnARerun",
};

} // namespace

void TestHospitalContract::ownProceduresWriteWhatTheirTwinsWrite_data()
{
    QTest::addColumn<int>("road");
    const QList<TwinRoad> roads = twinRoads();
    for (int i = 0; i < roads.size(); ++i)
        QTest::newRow(roads[i].name) << i;
}

// Each road of an own procedure's embedded twin writes only tables that the
// procedure in the server's script writes too: on a server the procedure does
// what it does on the embedded databases (a bill line the twin posts is posted
// there as well).
void TestHospitalContract::ownProceduresWriteWhatTheirTwinsWrite()
{
    QFETCH(int, road);
    const TwinRoad r = twinRoads().at(road);
    const QSet<QString> scripted =
        lowered(scriptProcedureWrites(readResource(QStringLiteral(":/hisdb/contract/tarquel-objects.sql")))
                    .value(r.procedure));
    QVERIFY2(!scripted.isEmpty(), qPrintable(r.procedure));
    QStringList missing;
    for (const QString& t : writtenBy(r))
        if (!scripted.contains(t))
            missing << t;
    missing.sort();
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("the script's %1 does not write %2")
                                               .arg(r.procedure, missing.join(QStringLiteral(", ")))));
}

// And the other way: every own procedure of the script has its twin's roads
// above, and each table the script's procedure writes is written by one of
// them.
void TestHospitalContract::ownProceduresWriteOnlyWhatTheirTwinsWrite()
{
    const QMap<QString, QSet<QString>> scripted =
        scriptProcedureWrites(readResource(QStringLiteral(":/hisdb/contract/tarquel-objects.sql")));
    const auto c = hisdb::hospitalContract();
    QMap<QString, QSet<QString>> twins;
    for (const TwinRoad& r : twinRoads())
        twins[r.procedure.toLower()].unite(writtenBy(r));
    for (const db::Contract::OwnObject& o : c->ownObjects()) {
        if (!o.procedure)
            continue;
        const QString name = o.database + QStringLiteral("..") + o.name;
        QVERIFY2(scripted.contains(name), qPrintable(name));
        QVERIFY2(twins.contains(name.toLower()), qPrintable(name + QStringLiteral(": no road of its twin is tried")));
        for (const QString& t : lowered(scripted.value(name)))
            QVERIFY2(twins.value(name.toLower()).contains(t),
                     qPrintable(name + QStringLiteral(" writes ") + t + QStringLiteral(" on the server only")));
    }
}

// A hospital table an own procedure writes outside its own database is written
// by the rights of a certificate's user there (the server checks such a write
// against the procedure's caller, to whose rights it adds those of the
// certificates that signed the procedure): the script grants that user INSERT
// on it, and the procedure carries that certificate's signature after its last
// ALTER, which drops every signature. No grant to a certificate's user goes
// beyond what the procedures it signs write.
void TestHospitalContract::ownProceduresAreSignedForWhatTheyWriteElsewhere()
{
    const QStringList faults = scriptFaults("ownProceduresAreSignedForWhatTheyWriteElsewhere", ownScript());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// The script gives the program's role (and the certificate's user) rights only
// by grants on single objects, which the other checks weigh: no membership of a
// role, no grant on a schema or a whole database, nothing its reader cannot read.
void TestHospitalContract::scriptGivesTheRoleRightsOnlyByObjectGrants()
{
    const QStringList refusals = scriptFaults("scriptGivesTheRoleRightsOnlyByObjectGrants", ownScript());
    QVERIFY2(refusals.isEmpty(), qPrintable(refusals.join(QLatin1Char('\n'))));
}

// The program's log-in reaches the hospital's tables only as the hospital's own
// grants and the program's own procedures let it: the script grants the
// program's role no write on any of them, and takes back what an earlier
// version granted the role where a procedure's certificate now writes.
void TestHospitalContract::scriptGrantsTheRoleNoWriteOnTheHospitalsTables()
{
    const QStringList faults = scriptFaults("scriptGrantsTheRoleNoWriteOnTheHospitalsTables", ownScript());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(", "))));
}

namespace {

// A change of the server's script: `anchor` (found once) becomes `changed`,
// which the check `check` (of kScriptChecks) refuses.
struct ScriptChange {
    const char* name;
    QString anchor;
    QString changed;
    const char* check;
    QString refused; // what its refusal says, any case
    // A second check the change draws, and what it says: a fault that two
    // checks see from their own sides.
    const char* alsoCheck = nullptr;
    QString alsoRefused;
};

QList<ScriptChange> scriptChanges()
{
    const char* const rights = "scriptGivesTheRoleRightsOnlyByObjectGrants";
    const char* const hospitals = "scriptGrantsTheRoleNoWriteOnTheHospitalsTables";
    const char* const signatures = "ownProceduresAreSignedForWhatTheyWriteElsewhere";
    const QString velmora = QStringLiteral("USE Velmora;\nGO\n");
    const QString billing = QStringLiteral("USE BILLING;\nGO\n");
    const QString signerUser =
        QStringLiteral("    CREATE USER tq_AppendStockCardSigner FROM CERTIFICATE tq_AppendStockCardSigner;\nGO\n");
    const QString signing = QStringLiteral("+ QUOTENAME(@secret, N'''') + N';';\n    EXEC sys.sp_executesql @sql;\n");
    const QString signingBuilt = QStringLiteral("+ QUOTENAME(@secret, N'''') + N';';\n");
    const QString member = QStringLiteral("in BILLING: makes tarquel_program a member of the role db_datawriter");
    const QString notSigned = QStringLiteral("INVENTORY..tq_AppendStockCard is not signed after its last ALTER with the "
                                             "certificate tq_appendstockcardsigner");
    const QString procedureHead = QStringLiteral("    @RevenueID   varchar(10) = NULL\nAS\nBEGIN\n    SET NOCOUNT ON;\n");
    const QString runsAsOwner = QStringLiteral("INVENTORY..tq_AppendStockCard runs as OWNER, whose rights the program's "
                                               "log-in would hold while it runs");
    const QString execute = QStringLiteral("GRANT EXECUTE ON dbo.tq_AppendStockCard TO tarquel_program;\n");
    const QString select = QStringLiteral("GRANT SELECT ON dbo.tq_StockCardMovement TO tarquel_program;\n");
    return {
        { "the role a member, by ALTER ROLE", billing,
          billing + QStringLiteral("ALTER ROLE db_datawriter ADD MEMBER tarquel_program;\n"), rights, member },
        { "the role a member, by sp_addrolemember", billing,
          billing + QStringLiteral("EXEC sp_addrolemember 'db_datawriter', 'tarquel_program'\n"), rights, member },
        { "the role a member, by sp_addrolemember N''", billing,
          billing + QStringLiteral("EXEC sys.sp_addrolemember N'db_datawriter', N'tarquel_program';\n"), rights, member },
        { "the role a member, by sp_addrolemember []", billing,
          billing + QStringLiteral("EXECUTE [sys].[sp_addrolemember] [db_datawriter], [TARQUEL_PROGRAM];\n"), rights,
          member },
        { "the role a member, by sp_addrolemember's names", billing,
          billing + QStringLiteral("EXEC sp_addrolemember @membername = N'tarquel_program', @rolename = N'db_datawriter';\n"),
          rights, member },
        { "the role a member, in dynamic SQL", billing,
          billing + QStringLiteral("EXEC (N'EXEC sp_addrolemember db_datawriter, tarquel_program');\n"), rights, member },
        { "the role a member of db_owner in Velmora", velmora,
          velmora + QStringLiteral("ALTER ROLE [db_owner] ADD MEMBER [tarquel_program];\n"), rights,
          QStringLiteral("in Velmora: makes tarquel_program a member of the role db_owner") },
        { "the certificate's user a member", signerUser,
          signerUser + QStringLiteral("ALTER ROLE db_datawriter ADD MEMBER tq_AppendStockCardSigner;\n"), rights,
          QStringLiteral("in BILLING: makes tq_AppendStockCardSigner a member of the role db_datawriter") },
        { "the procedure run as its owner", procedureHead,
          QString(procedureHead).replace(QLatin1String("NULL\nAS\n"), QLatin1String("NULL\nWITH EXECUTE AS OWNER\nAS\n")),
          rights, QStringLiteral("\"EXECUTE AS OWNER\" in INVENTORY: ") + runsAsOwner },
        { "the procedure run as a user, among its options", procedureHead,
          QString(procedureHead)
              .replace(QLatin1String("NULL\nAS\n"), QLatin1String("NULL\nWITH RECOMPILE, EXECUTE AS 'dbo'\nAS\n")),
          rights, QStringLiteral("INVENTORY..tq_AppendStockCard runs as 'dbo'") },
        { "the procedure switching to a user in its body", procedureHead,
          procedureHead + QStringLiteral("    EXECUTE AS USER = 'dbo';\n"), rights,
          QStringLiteral("INVENTORY..tq_AppendStockCard runs as USER = 'dbo'") },
        { "the signing not executed", signing, signingBuilt, signatures, notSigned },
        { "the signing's EXEC in a comment", signing, signingBuilt + QStringLiteral("    -- EXEC sys.sp_executesql @sql;\n"),
          signatures, notSigned },
        { "the signing's EXEC in a string", signing,
          signingBuilt + QStringLiteral("    PRINT N'EXEC sys.sp_executesql @sql;';\n"), signatures, notSigned },
        { "the signing's EXEC behind IF 1 = 0", signing,
          signingBuilt + QStringLiteral("    IF 1 = 0\n        EXEC sys.sp_executesql @sql;\n"), signatures, notSigned },
        { "the signing's EXEC in a block that may not run", signing,
          signingBuilt + QStringLiteral("    IF @secret IS NULL\n    BEGIN\n        EXEC sys.sp_executesql @sql;\n    END;\n"),
          signatures, notSigned },
        { "the signing's EXEC in the ELSE of a condition that holds", signing,
          signingBuilt + QStringLiteral("    IF 1 = 1 PRINT N'signed';\n    ELSE EXEC sys.sp_executesql @sql;\n"), signatures,
          notSigned },
        { "the signing's EXEC in a loop that never runs", signing,
          signingBuilt + QStringLiteral("    WHILE 1 = 0\n        EXEC sys.sp_executesql @sql;\n"), signatures, notSigned },
        { "the signing's EXEC passed over by GOTO", signing,
          signingBuilt + QStringLiteral("    GOTO signed;\n    EXEC sys.sp_executesql @sql;\nsigned:\n"), signatures,
          notSigned },
        { "the signing's EXEC passed over by a GOTO on a condition", signing,
          signingBuilt
              + QStringLiteral("    IF @secret IS NOT NULL GOTO signed;\n    EXEC sys.sp_executesql @sql;\nsigned:\n"),
          signatures, notSigned },
        { "the signing's EXEC after a GOTO back", signing,
          signingBuilt + QStringLiteral("again:\n    IF @secret IS NOT NULL GOTO again;\n    EXEC sys.sp_executesql @sql;\n"),
          signatures, notSigned },
        { "the signing's EXEC after RETURN", signing,
          signingBuilt + QStringLiteral("    RETURN;\n    EXEC sys.sp_executesql @sql;\n"), signatures, notSigned },
        { "the signing's EXEC after a RETURN on a condition", signing,
          signingBuilt + QStringLiteral("    IF @secret IS NOT NULL RETURN;\n    EXEC sys.sp_executesql @sql;\n"),
          signatures, notSigned },
        { "the signing's EXEC after a THROW in its TRY", signing,
          signingBuilt + QStringLiteral("    IF @secret IS NOT NULL THROW 50000, N'stop', 1;\n    EXEC sys.sp_executesql @sql;\n"),
          signatures, notSigned },
        { "the signing's EXEC after a RAISERROR in its TRY", signing,
          signingBuilt + QStringLiteral("    RAISERROR(N'stop', 16, 1);\n    EXEC sys.sp_executesql @sql;\n"), signatures,
          notSigned },
        { "WITH GRANT OPTION on the procedure", execute,
          QString(execute).replace(QLatin1String(";"), QLatin1String(" WITH GRANT OPTION;")), rights,
          QStringLiteral("WITH GRANT OPTION on INVENTORY..tq_AppendStockCard, which lets tarquel_program pass its rights on"),
          "scriptGrantsItsObjectsAndKeepsThemOnARerun",
          QStringLiteral("INVENTORY..tq_AppendStockCard: \"GRANT EXECUTE ON dbo.tq_AppendStockCard TO tarquel_program WITH "
                         "GRANT OPTION;\" is not the grant of EXECUTE alone") },
        { "EXECUTE on the procedure not granted", execute, QString(), "scriptGrantsWhatTheProgramDoesToItsObjects",
          QStringLiteral("INVENTORY..tq_AppendStockCard: the program does EXECUTE; the script grants nothing"),
          "scriptGrantsItsObjectsAndKeepsThemOnARerun",
          QStringLiteral("INVENTORY..tq_AppendStockCard: the program's role is not granted EXECUTE on it") },
        { "WITH GRANT OPTION on a table", select,
          QString(select).replace(QLatin1String(";"), QLatin1String(" WITH GRANT OPTION;")), rights,
          QStringLiteral("WITH GRANT OPTION on INVENTORY..tq_StockCardMovement, which lets tarquel_program pass its rights "
                         "on") },
        { "INSERT on OBJECT::dbo.tbBillDailyBill", billing,
          billing + QStringLiteral("GRANT INSERT ON OBJECT::dbo.tbBillDailyBill TO tarquel_program;\n"), hospitals,
          QStringLiteral("the script grants the program's role INSERT on BILLING..tbBillDailyBill") },
        { "INSERT on [dbo].[tbBillOPDailyOut]", billing,
          billing + QStringLiteral("GRANT INSERT ON [dbo].[tbBillOPDailyOut] TO [tarquel_program];\n"), hospitals,
          QStringLiteral("the script grants the program's role INSERT on BILLING..tbBillOPDailyOut") },
        { "UPDATE on a table of Velmora named without its schema", velmora,
          velmora + QStringLiteral("GRANT UPDATE ON OBJECT::tbKidneySettings TO tarquel_program;\n"), hospitals,
          QStringLiteral("the script grants the program's role UPDATE on Velmora..tbKidneySettings") },
        { "INSERT on SCHEMA::dbo", billing,
          billing + QStringLiteral("GRANT INSERT, UPDATE ON SCHEMA::dbo TO tarquel_program;\n"), rights,
          QStringLiteral("\"GRANT INSERT, UPDATE ON SCHEMA::dbo TO tarquel_program;\" in BILLING: a right on every object "
                         "of the schema dbo") },
        { "INSERT on the whole database", billing, billing + QStringLiteral("GRANT INSERT TO tarquel_program;\n"), rights,
          QStringLiteral("\"GRANT INSERT TO tarquel_program;\" in BILLING: a right on the whole database BILLING") },
    };
}

} // namespace

void TestHospitalContract::checksRefuseAChangedScript_data()
{
    QTest::addColumn<int>("change");
    const QList<ScriptChange> changes = scriptChanges();
    for (int i = 0; i < changes.size(); ++i)
        QTest::newRow(changes[i].name) << i;
}

// Each change that would give the program's role more than the script means
// to, or leave its procedure unsigned on a server, is refused by the check
// named beside it, with its object or its statement named: a refusal the
// script as it is does not draw. The other checks of the script find nothing
// new in it, so that the one fault fails one test. Where the script itself has
// the fault, the check that names it fails, and it alone.
void TestHospitalContract::checksRefuseAChangedScript()
{
    QFETCH(int, change);
    const ScriptChange c = scriptChanges().at(change);
    const QString script = ownScript();
    for (const QString& refusal : scriptFaults(c.check, script))
        if (refusal.contains(c.refused, Qt::CaseInsensitive))
            QSKIP(qPrintable(QStringLiteral("the script as it is draws the refusal already: ") + refusal));
    QCOMPARE(script.count(c.anchor), 1);
    const QString changed = QString(script).replace(c.anchor, c.changed);
    const db::Contract contract = hisdb::hospitalContractWith(changed);
    QStringList elsewhere; // what the other checks find that they do not in the script as it is
    for (const char* check : kScriptChecks) {
        QStringList drawn;
        const QStringList was = scriptFaults(check, script);
        for (const QString& fault : scriptFaults(check, changed, contract))
            if (!was.contains(fault))
                drawn << fault;
        const bool named = qstrcmp(check, c.check) == 0;
        const bool alsoNamed = c.alsoCheck && qstrcmp(check, c.alsoCheck) == 0;
        if (named || alsoNamed) {
            const QString refusals = drawn.join(QLatin1Char('\n'));
            const QString words = alsoNamed ? c.alsoRefused : c.refused;
            QVERIFY2(refusals.contains(words, Qt::CaseInsensitive),
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(check),
                                                            refusals.isEmpty() ? QStringLiteral("nothing refused") : refusals)));
        } else if (!drawn.isEmpty()) {
            elsewhere << QLatin1String(check) + QStringLiteral(": ") + drawn.join(QStringLiteral("; "));
        }
    }
    QVERIFY2(elsewhere.isEmpty(), qPrintable(elsewhere.join(QLatin1Char('\n'))));
}

void TestHospitalContract::signingNoJumpPassesOverCounts_data()
{
    QTest::addColumn<QString>("changed");
    const QString built = QStringLiteral("+ QUOTENAME(@secret, N'''') + N';';\n");
    QTest::newRow("a GOTO to a label before the EXEC")
        << built + QStringLiteral("    IF @secret IS NULL GOTO signing;\nsigning:\n    EXEC sys.sp_executesql @sql;\n");
    QTest::newRow("a GOTO passing over something else")
        << built + QStringLiteral("    GOTO signing;\n    PRINT N'not printed';\nsigning:\n    EXEC sys.sp_executesql @sql;\n");
    QTest::newRow("a RETURN of dynamic SQL before the EXEC")
        << built + QStringLiteral("    EXEC (N'RETURN;');\n    EXEC sys.sp_executesql @sql;\n");
    QTest::newRow("a label named like a jump") << built + QStringLiteral("return_here:\n    EXEC sys.sp_executesql @sql;\n");
}

// A signing that no jump of its batch can pass over is counted, wherever the
// batch jumps elsewhere: only what may be skipped is refused, not the words.
void TestHospitalContract::signingNoJumpPassesOverCounts()
{
    QFETCH(QString, changed);
    const QString script = ownScript();
    const QString signing = QStringLiteral("+ QUOTENAME(@secret, N'''') + N';';\n    EXEC sys.sp_executesql @sql;\n");
    QCOMPARE(script.count(signing), 1);
    const QStringList faults =
        scriptFaults("ownProceduresAreSignedForWhatTheyWriteElsewhere", QString(script).replace(signing, changed));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestHospitalContract::scriptSignsWithAKeyItDoesNotKeep()
{
    QVERIFY(!hisdb::hospitalContract()->certificateGrants().isEmpty());
    const QStringList faults = scriptFaults("scriptSignsWithAKeyItDoesNotKeep", ownScript());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestHospitalContract::everyReportQueriesInTheServersDialect()
{
    const QDir dir(qEnvironmentVariable("TARQUEL_REPORTS_DIR"));
    const QStringList files = dir.entryList({ QStringLiteral("*.rpt"), QStringLiteral("*.RPT") }, QDir::Files);
    QVERIFY(!files.isEmpty());
    QStringList faults;
    std::function<void(const reports::ReportDef&, const QString&)> check = [&](const reports::ReportDef& def,
                                                                                const QString& where) {
        for (const QString& sql : { def.query, def.lookup }) {
            const QStringList f = db::SqlDialect::serverDialectFaults(sql);
            if (!f.isEmpty())
                faults << where + QStringLiteral(": ") + f.join(QStringLiteral(", "));
        }
        // a source the report reads is the program's, and in the same dialect
        for (const reports::TableDef& t : def.tables) {
            if (t.source.isEmpty())
                continue;
            const QString text = reports::sourceText(t.source);
            const QStringList f = db::SqlDialect::serverDialectFaults(text);
            if (text.isEmpty())
                faults << where + QStringLiteral(": the program offers no source ") + t.source;
            else if (!f.isEmpty())
                faults << where + QStringLiteral(" (source ") + t.source + QStringLiteral("): ") + f.join(QStringLiteral(", "));
        }
        for (const auto& sub : def.subreports)
            check(*sub, where + QLatin1Char('/') + sub->name);
    };
    for (const QString& file : files) {
        QFile f(dir.filePath(file));
        QVERIFY(f.open(QIODevice::ReadOnly));
        check(*reports::parseDefinition(f.readAll(), file), file);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

// Per database (USE ...): its objects, the role made when missing where it is
// granted anything on them, the grants; what a table's grants leave out is
// revoked, so that a re-run takes back what an earlier version granted; a
// procedure made only when missing, altered in place and granted EXECUTE
// alone; nothing dropped but what every run makes anew.
void TestHospitalContract::scriptGrantsItsObjectsAndKeepsThemOnARerun()
{
    const QString script = ownScript();
    QVERIFY(!script.isEmpty());
    const QStringList faults = scriptFaults("scriptGrantsItsObjectsAndKeepsThemOnARerun", script);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestHospitalContract::hospitalTablesAreWrittenOnlyAsListed_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("refused"); // "" when allowed
    QTest::newRow("the diet, read only") << "UPDATE PATIENT_DATA..tbpatient2 SET DietID = ? WHERE Idnum = ?"
                                         << QVariantList{ "D1", "none" }
                                         << "writes PATIENT_DATA..tbpatient2.DietID, which the program may only read";
    QTest::newRow("the rights, deleted") << "DELETE FROM STATION..tbNurseUserRights WHERE EmployeeID = ?"
                                         << QVariantList{ "none" }
                                         << "deletes from STATION..tbNurseUserRights, which the program changes only "
                                            "through STATION..spNurse_SaveUserRights";
    QTest::newRow("the rights, inserted")
        << "INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) VALUES (?, ?)"
        << QVariantList{ "none", "x" } << "inserts into STATION..tbNurseUserRights, which the program changes only";
    QTest::newRow("a stock card's package") << "UPDATE INVENTORY..tbInvStockCard SET PackageID = ? WHERE ItemID = ? AND RefNum = ?"
                                            << QVariantList{ "P", "none", "none" } << "";
    QTest::newRow("a stock card's item") << "UPDATE INVENTORY..tbInvStockCard SET ItemID = ? WHERE RefNum = ?"
                                         << QVariantList{ "I", "none" }
                                         << "writes INVENTORY..tbInvStockcard.ItemID, which the program may only read";
    QTest::newRow("the print rows, emptied") << "Delete Velmora..tbKidneyChargePrint" << QVariantList{} << "";
}

void TestHospitalContract::hospitalTablesAreWrittenOnlyAsListed()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, values);
    QFETCH(QString, refused);
    verifyRefusal(sql, values, refused);
}

void TestHospitalContract::verifyRefusal(const QString& sql, const QVariantList& values, const QString& refused)
{
    TestDb db(true);
    const ExpectedViolations expected;
    QString text;
    try {
        db.conn().Execute(sql, values);
    } catch (const db::contract::Violation& v) {
        text = v.description();
    }
    if (refused.isEmpty()) {
        QCOMPARE(text, QString());
        QVERIFY(expected.reported().isEmpty());
        return;
    }
    QVERIFY2(!text.isEmpty(), qPrintable(QStringLiteral("not refused: %1%2 (expected: \"%3\")")
                                             .arg(sql, scriptGrantsLettingThrough(sql), refused)));
    QVERIFY2(text.contains(refused), qPrintable(text));
    QVERIFY2(text.contains(sql), qPrintable(text));
}

void TestHospitalContract::findsWhatTheSourcesDoToTheOwnObjects()
{
    db::Contract c;
    c.readOwnObjects(QStringLiteral("USE Velmora;\nCREATE TABLE dbo.tq_Slip (RefNum varchar(20));\n"
                                    "CREATE TABLE dbo.tq_Set (Hash varchar(20));\n"
                                    "GRANT SELECT, INSERT, DELETE ON dbo.tq_Slip TO tarquel_program;\n"
                                    "USE INVENTORY;\nCREATE PROCEDURE dbo.tq_Append AS RETURN;\nGO\n"
                                    "CREATE TABLE dbo.tq_Move (PackageID varchar(20));\n"),
                     QStringLiteral("tarquel_program"));
    const QString code = QStringLiteral(R"cpp(
void save(db::Connection& c, const QString& columns)
{
    // "DELETE FROM Velmora..tq_Slip" in a comment
    c.Execute(QStringLiteral("SELECT %1 FROM Velmora..tq_Slip WHERE RefNum = ? "
                             "ORDER BY RefNum").arg(columns), { r });
    c.Execute(QStringLiteral("INSERT INTO Velmora..tq_Slip (RefNum) VALUES (?)"), { r });
    c.Execute(db::SpCall(QStringLiteral("INVENTORY..tq_Append"), { r }));
    c.Execute(QStringLiteral("UPDATE INVENTORY..tq_Move SET PackageID = ? WHERE RefNum = ?"), { p, r });
    const QString table = QStringLiteral("Velmora..tq_Set");
    c.Execute(QStringLiteral("TRUNCATE TABLE Velmora..tq_Slip"));
    c.Execute(QStringLiteral("SELECT * FROM Velmora..tq_Gone"));
}
)cpp");
    OwnUses uses;
    uses.addSource(c, QStringLiteral("a.cpp"), code);
    QCOMPARE(uses.faults, QStringList({ "a.cpp:10: Velmora..tq_Set where the statement does not say what it does to it",
                                        "a.cpp:11: Velmora..tq_Slip where the statement does not say what it does to it",
                                        "a.cpp:12: Velmora..tq_Gone, which the server's script does not make" }));
    QCOMPARE(uses.differences(c),
             QStringList({ "Velmora..tq_Slip: the program does INSERT, SELECT; the script grants DELETE, INSERT, SELECT",
                           "INVENTORY..tq_Append: the program does EXECUTE; the script grants nothing",
                           "INVENTORY..tq_Move: the program does SELECT, UPDATE; the script grants nothing" }));
}

// The rights of the program's role on its own objects are what its statements
// (in the sources, read as the compiler reads their literals, and in the report
// files) do to them: no more, so that a log-in cannot do what the program never
// does (delete the slip-number register, read or rewrite who revoked an
// assessment), and no less, so that nothing the program does is refused.
void TestHospitalContract::scriptGrantsWhatTheProgramDoesToItsObjects()
{
    QVERIFY(hisdb::hospitalContract()->ownObject(QStringLiteral("Velmora"), QStringLiteral("tq_SlipNumber")));
    QVERIFY(!programUses().rights.isEmpty());
    const QStringList faults = scriptFaults("scriptGrantsWhatTheProgramDoesToItsObjects", ownScript());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestHospitalContract::ownTablesAreUsedOnlyAsGranted_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("refused"); // "" when allowed
    QTest::newRow("the slip register, read") << "SELECT RefNum FROM Velmora..tq_SlipNumber WHERE RefNum = ?"
                                             << QVariantList{ "none" } << "";
    QTest::newRow("the slip register, deleted")
        << "DELETE FROM Velmora..tq_SlipNumber WHERE RefNum = ?" << QVariantList{ "none" }
        << "deletes from Velmora..tq_SlipNumber, on which the server's script grants the program no DELETE";
    QTest::newRow("a revocation, read") << "SELECT RevokedBy FROM Velmora..tq_AssessmentRevocation"
                                        << QVariantList{} << "reads Velmora..tq_AssessmentRevocation, on which";
    QTest::newRow("a revocation, rewritten") << "UPDATE Velmora..tq_AssessmentRevocation SET RevokedBy = ?"
                                             << QVariantList{ "9001" }
                                             << "writes Velmora..tq_AssessmentRevocation, on which";
    QTest::newRow("the deletion password, replaced")
        << "UPDATE Velmora..tq_UnitSettings SET DeletionPasswordHash = ?" << QVariantList{ "x" }
        << "writes Velmora..tq_UnitSettings, on which the server's script grants the program no UPDATE";
    QTest::newRow("a stock movement's package") << "UPDATE INVENTORY..tq_StockCardMovement SET PackageID = ? "
                                                   "WHERE StockcardID = ?"
                                                << QVariantList{ "P", 0 } << "";
    QTest::newRow("a stock movement's amount, rewritten")
        << "UPDATE INVENTORY..tq_StockCardMovement SET Amount = ? WHERE StockcardID = ?" << QVariantList{ 0, 0 }
        << "writes INVENTORY..tq_StockCardMovement, on which the server's script grants the program UPDATE only on "
           "packageid";
    QTest::newRow("a stock movement, but through its procedure")
        << "INSERT INTO INVENTORY..tq_StockCardMovement (ItemID, Refnum) VALUES (?, ?)" << QVariantList{ "I", "R" }
        << "inserts into INVENTORY..tq_StockCardMovement, on which the server's script grants the program no INSERT";
}

void TestHospitalContract::ownTablesAreUsedOnlyAsGranted()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, values);
    QFETCH(QString, refused);
    verifyRefusal(sql, values, refused);
}

QTEST_MAIN(TestHospitalContract)
#include "tst_hospitalcontract.moc"
