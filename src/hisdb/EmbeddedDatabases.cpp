#include "EmbeddedDatabases.h"
#include "DamageCheck.h"
#include "platform/components/LoginDialog.h"
#include "platform/db/Contract.h"
#include "platform/db/TextFolding.h"
#include "DemoValues.h"
#include <QScopeGuard>
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/SuperJournals.h"
#include "platform/db/WriteLock.h"
#include "receivables/DeletionPassword.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QVector>
#include <algorithm>
#include <map>
#include <optional>
#include <thread>
#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace hisdb {

QStringList databaseNames()
{
    return { QStringLiteral("Velmora"), QStringLiteral("PATIENT_DATA"), QStringLiteral("STATION"),
             QStringLiteral("BILLING"), QStringLiteral("BUILD_FILE"), QStringLiteral("INVENTORY"),
             QStringLiteral("CLINICAL_AREA"), QStringLiteral("RADIOLOGY"), QStringLiteral("PASSWORD"),
             QStringLiteral("REPORTS") };
}

QString databaseFile(const QString& dataDir, const QString& dbName)
{
    return QDir(dataDir).filePath(dbName + QStringLiteral(".db"));
}

// Migrations are resource files :/hisdb/schema/<DB>/<name>.sql, applied in name order.
static QStringList migrationsFor(const QString& dbName)
{
    QStringList files;
    QDirIterator it(QStringLiteral(":/hisdb/schema/") + dbName, { QStringLiteral("*.sql") }, QDir::Files);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

static void execOrThrow(sqlite3* h, const QByteArray& sql, const QString& what)
{
    char* err = nullptr;
    if (sqlite3_exec(h, sql.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QStringLiteral("%1: %2").arg(what, QString::fromUtf8(err ? err : "error"));
        sqlite3_free(err);
        throw db::DbError(msg);
    }
}


// ---- collation of key columns -----------------------------------------------
//
// SQLite cannot change a column's collation in place: the table is made again
// from its definition as it stands, with the named columns collated RTRIM (the
// server's comparison of keys, which ignores trailing blanks), its rows copied
// and its indexes and triggers made again. A migration asks for it with a line
//   -- @collate-rtrim table: column, column, ...
// Columns the table no longer has, or a table that is gone, are passed over.

namespace {

// Where the comments and quoted texts of a piece of SQL lie, so that a scan for
// words and commas can pass over them.
struct DefinitionScan {
    explicit DefinitionScan(const QString& sql) : text(sql), plain(sql.size(), true)
    {
        for (int i = 0; i < text.size();) {
            const QChar c = text[i];
            int end = -1;
            if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
                end = text.indexOf(QLatin1Char('\n'), i);
                end = end < 0 ? int(text.size()) : end;
            } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
                end = text.indexOf(QStringLiteral("*/"), i + 2);
                end = end < 0 ? int(text.size()) : end + 2;
            } else if (c == '\'' || c == '"' || c == '`' || c == '[') {
                const QChar close = c == '[' ? QChar(']') : c;
                end = i + 1;
                while (end < text.size() && text[end] != close)
                    ++end;
                end = std::min<int>(end + 1, int(text.size()));
                for (int k = i; k < end; ++k)
                    quoted.insert(k);
            }
            if (end < 0) {
                ++i;
                continue;
            }
            for (int k = i; k < end; ++k)
                plain[k] = false;
            i = end;
        }
    }
    bool isComment(int i) const { return !plain[i] && !quoted.contains(i); }
    const QString& text;
    QVector<bool> plain; // not inside a comment or a quoted text
    QSet<int> quoted;
};

QString unquotedName(QString name)
{
    name = name.trimmed();
    if (name.size() >= 2 && (name.startsWith('"') || name.startsWith('[') || name.startsWith('`')))
        name = name.mid(1, name.size() - 2);
    return name;
}

// One column definition (or table constraint) with the named columns collated RTRIM.
QString definitionWithRtrim(const QString& item, const QStringList& columns)
{
    const DefinitionScan scan(item);
    // the first word that is not a comment: the column's name
    int at = 0;
    while (at < item.size() && (item[at].isSpace() || scan.isComment(at)))
        ++at;
    int end = at;
    if (at < item.size() && !scan.plain[at]) {
        while (end < item.size() && !scan.plain[end])
            ++end;
    } else {
        while (end < item.size() && (item[end].isLetterOrNumber() || item[end] == '_'))
            ++end;
    }
    const QString name = unquotedName(item.mid(at, end - at));
    if (!columns.contains(name, Qt::CaseInsensitive))
        return item;
    // an existing COLLATE and its name give way to RTRIM
    static const QRegularExpression collate(QStringLiteral(R"(\bCOLLATE\s+("[^"]*"|\w+))"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (auto it = collate.globalMatch(item, end); it.hasNext();) {
        const auto m = it.next();
        if (scan.plain[m.capturedStart()])
            return item.left(m.capturedStart()) + QStringLiteral("COLLATE RTRIM") + item.mid(m.capturedEnd());
    }
    // else it goes after the last word of the definition, before any comment
    int last = item.size();
    while (last > end && (item[last - 1].isSpace() || scan.isComment(last - 1)))
        --last;
    return item.left(last) + QStringLiteral(" COLLATE RTRIM") + item.mid(last);
}

void execMigrationSql(sqlite3* h, const QString& sql, const QString& what);

QStringList schemaTexts(sqlite3* h, const QByteArray& sql, const QString& bound)
{
    QStringList out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        throw db::DbError(QString::fromUtf8(sqlite3_errmsg(h)));
    const QByteArray b = bound.toUtf8();
    if (sqlite3_bind_parameter_count(st) > 0)
        sqlite3_bind_text(st, 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
}

void collateRtrim(sqlite3* h, const QString& table, const QStringList& columns, const QString& what)
{
    const QStringList defs = schemaTexts(h, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE", table);
    if (defs.isEmpty())
        return;
    const QString name = schemaTexts(h, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE", table)
                             .value(0);
    const QString def = defs.first();
    const DefinitionScan scan(def);
    const int open = def.indexOf(QLatin1Char('('));
    int close = -1;
    QStringList items;
    for (int i = open + 1, depth = 0, from = open + 1; i < def.size(); ++i) {
        if (!scan.plain[i])
            continue;
        if (def[i] == '(') {
            ++depth;
        } else if (def[i] == ')' && depth > 0) {
            --depth;
        } else if (def[i] == ')' || (def[i] == ',' && depth == 0)) {
            items << def.mid(from, i - from);
            from = i + 1;
            if (def[i] == ')') {
                close = i;
                break;
            }
        }
    }
    if (open < 0 || close < 0)
        throw db::DbError(QStringLiteral("%1: the definition of %2 cannot be read.").arg(what, table));
    QStringList changed;
    for (const QString& item : items)
        changed << definitionWithRtrim(item, columns);
    if (changed == items)
        return;
    const QString fresh = name + QStringLiteral("_rtrim");
    const QStringList cols = schemaTexts(h, "SELECT name FROM pragma_table_info(?)", name);
    const QStringList others = schemaTexts(
        h, "SELECT sql FROM sqlite_master WHERE tbl_name = ? COLLATE NOCASE AND type IN ('index', 'trigger') "
           "AND sql IS NOT NULL ORDER BY type, name",
        name);
    QString list;
    for (const QString& c : cols)
        list += (list.isEmpty() ? QStringLiteral("\"") : QStringLiteral(", \"")) + c + QLatin1Char('"');
    QString script = QStringLiteral("CREATE TABLE \"%1\" (%2)%3;\n").arg(fresh, changed.join(QLatin1Char(',')), def.mid(close + 1));
    script += QStringLiteral("INSERT INTO \"%1\" (%2) SELECT %2 FROM \"%3\";\n").arg(fresh, list, name);
    // the old way of renaming: views and triggers that name the table keep naming it
    script += QStringLiteral("PRAGMA legacy_alter_table = ON;\n");
    script += QStringLiteral("DROP TABLE \"%1\";\n").arg(name);
    script += QStringLiteral("ALTER TABLE \"%1\" RENAME TO \"%2\";\n").arg(fresh, name);
    script += QStringLiteral("PRAGMA legacy_alter_table = OFF;\n");
    for (const QString& o : others)
        script += o + QStringLiteral(";\n");
    execMigrationSql(h, script, what);
}

} // namespace

namespace {
void execMigrationSql(sqlite3* h, const QString& sql, const QString& what) { execOrThrow(h, sql.toUtf8(), what); }

// A migration's script: its SQL, and its directive lines where they stand.
void runMigration(sqlite3* h, const QByteArray& script, const QString& what)
{
    static const QRegularExpression directive(QStringLiteral(R"(^\s*--\s*@collate-rtrim\s+(\w+)\s*:\s*(.*)$)"));
    QString pending;
    for (const QString& line : QString::fromUtf8(script).split(QLatin1Char('\n'))) {
        const auto m = directive.match(line);
        if (!m.hasMatch()) {
            pending += line + QLatin1Char('\n');
            continue;
        }
        if (!pending.trimmed().isEmpty())
            execMigrationSql(h, pending, what);
        pending.clear();
        QStringList columns;
        for (const QString& c : m.captured(2).split(QLatin1Char(','), Qt::SkipEmptyParts))
            columns << c.trimmed();
        collateRtrim(h, m.captured(1), columns, what);
    }
    if (!pending.trimmed().isEmpty())
        execMigrationSql(h, pending, what);
}
} // namespace

// How long start-up waits for a save of another workstation that holds a file
// it reads or writes: the command time-out of the program's saves.
static constexpr int kStartWaitMs = 120 * 1000;

// The texts of the first column of `table` (a table of this program's own
// bookkeeping) in an open database; none when the database has no such table (a
// file made before it was kept). A file that cannot be read is an error naming
// it: a file locked by a save, or damaged, is never taken for one without it.
static QStringList bookkeepingNames(sqlite3* h, const char* table, const QString& file)
{
    auto fail = [&] {
        return db::DbError(QStringLiteral("The database file %1 cannot be read: %2")
                               .arg(file, QString::fromUtf8(sqlite3_errmsg(h))));
    };
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", -1, &st, nullptr)
        != SQLITE_OK)
        throw fail();
    sqlite3_bind_text(st, 1, table, -1, SQLITE_STATIC);
    int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc == SQLITE_DONE)
        return {};
    if (rc != SQLITE_ROW || sqlite3_prepare_v2(h, QByteArray("SELECT name FROM ") + table, -1, &st, nullptr) != SQLITE_OK)
        throw fail();
    QStringList names;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        throw fail();
    return names;
}

// The steps of `dbName`'s schema (by name) that a file recording `applied` has not had.
static QStringList stepsToApply(const QString& dbName, const QStringList& applied)
{
    QStringList steps;
    for (const QString& m : migrationsFor(dbName))
        if (!applied.contains(QFileInfo(m).completeBaseName()))
            steps << m;
    return steps;
}

static void migrate(const QString& file, const QString& dbName)
{
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_close(h);
        throw db::DbError(QStringLiteral("Cannot open %1: %2").arg(file, msg));
    }
    sqlite3_busy_timeout(h, kStartWaitMs);
    db::installTextFolding(h);
    try {
        execOrThrow(h, "CREATE TABLE IF NOT EXISTS schema_version (name TEXT PRIMARY KEY, applied_at TEXT NOT NULL)",
                    file);
        for (const QString& m : stepsToApply(dbName, bookkeepingNames(h, "schema_version", file))) {
            const QByteArray n = QFileInfo(m).completeBaseName().toUtf8();
            QFile f(m);
            f.open(QIODevice::ReadOnly);
            const QByteArray script = f.readAll();
            execOrThrow(h, "BEGIN IMMEDIATE", file);
            try {
                runMigration(h, script, dbName + "/" + QString::fromUtf8(n));
                QByteArray rec = "INSERT INTO schema_version(name, applied_at) VALUES ('" + n
                                 + "', datetime('now'))";
                execOrThrow(h, rec, file);
                execOrThrow(h, "COMMIT", file);
            } catch (...) {
                sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
                throw;
            }
        }
    } catch (...) {
        sqlite3_close(h);
        throw;
    }
    sqlite3_close(h);
}

static QString fileName(const QString& dbName) { return dbName + QStringLiteral(".db"); }

static void completeOptions(FolderOptions* o)
{
    if (o->databases.isEmpty())
        o->databases = databaseNames();
    if (o->firstSet.isEmpty())
        o->firstSet = databaseNames();
}

// Whether the folder holds nothing at all.
static bool folderIsEmpty(const QString& dataDir)
{
    return QDir(dataDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty();
}

// The operating-system user the program runs as, as messages name him (from
// any thread: the files are checked several at once).
static QString signedInUser()
{
    passwd entry {};
    passwd* pw = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &pw) == 0 && pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(::geteuid());
}

// Why the signed-in user cannot write `path` ("Permission denied", "Read-only
// file system"); empty when he can.
static QString whyNotWritable(const QString& path)
{
    if (::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0)
        return QString();
    return QString::fromLocal8Bit(strerror(errno));
}

// Whether a database recording the schema steps `steps` is the folder's `dbName`:
// they are that database's steps (a file whose schema was begun and not one step
// completed, `bare`, holds nothing else). Another program's database is not taken
// for it, to have this one's tables added.
static bool isDatabaseOf(const QStringList& steps, bool bare, const QString& dbName)
{
    if (steps.isEmpty())
        return bare;
    // Steps a newer version added sort after this version's last one; a step
    // this database never had, among its own, is another database's.
    QSet<QString> known;
    QString last;
    for (const QString& m : migrationsFor(dbName)) {
        known.insert(QFileInfo(m).completeBaseName());
        last = std::max(last, QFileInfo(m).completeBaseName());
    }
    bool anyKnown = false, foreign = false;
    for (const QString& step : steps) {
        if (known.contains(step))
            anyKnown = true;
        else if (step < last)
            foreign = true;
    }
    return (anyKnown || known.isEmpty()) && !foreign;
}

// Whether an open database holds nothing but the record of its schema steps.
static bool onlyStepRecord(sqlite3* h)
{
    sqlite3_stmt* st = nullptr;
    bool bare = false;
    if (sqlite3_prepare_v2(h, "SELECT count(*) FROM sqlite_master WHERE name <> 'schema_version'", -1, &st, nullptr)
            == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW)
        bare = sqlite3_column_int64(st, 0) == 0;
    sqlite3_finalize(st);
    return bare;
}

// A database file that exists must hold a readable database: SQLite's header and
// a catalogue it can read, in a file the signed-in user may write (SQLite would
// open it read-only and fail at the first save), and be the folder's `dbName`. A
// hot journal left by a crash is rolled back here, as any connection would.
// `forDamage`: every page is checked too (its progress as the file `index` of
// `progress`, which may be null). Answers the schema steps it records.
static QStringList checkFile(const QString& path, const QString& dbName, bool forDamage,
                             DamageCheckProgress* progress = nullptr, int index = -1)
{
    const QFileInfo fi(path);
    if (!fi.isFile())
        throw db::DbError(QStringLiteral("The database file %1 is not a file.").arg(path));
    if (fi.size() == 0)
        throw db::DbError(QStringLiteral("The database file %1 is empty. Nothing was changed: restore the file "
                                         "from a backup.")
                              .arg(path));
    // The file is read through SQLite alone: closing any descriptor of a database
    // file drops the locks this process holds on it, another connection's too.
    if (::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), R_OK, AT_EACCESS) != 0)
        throw db::DbError(QStringLiteral("The database file %1 cannot be read: %2")
                              .arg(path, QString::fromLocal8Bit(strerror(errno))));
    const QString notWritable = whyNotWritable(path);
    if (!notWritable.isEmpty())
        throw db::DbError(QStringLiteral("The database file %1 cannot be written by the user %2: %3. Nothing was "
                                         "changed: give the user the right to write it, or start the program as a "
                                         "user who has it.")
                              .arg(path, signedInUser(), notWritable));
    if (progress)
        progress->update(index, [](DamageCheckProgress::File& f) { f.stage = DamageCheckProgress::Stage::Opening; });
    sqlite3* h = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, forDamage ? damageCheckVfs() : nullptr);
    if (rc == SQLITE_OK) {
        if (forDamage) {
            sqlite3_busy_handler(h, waitForFileUnlessStopped, progress);
            if (progress)
                progress->setHandle(index, h);
        } else {
            sqlite3_busy_timeout(h, 30000);
        }
        db::installTextFolding(h);   // the damage check reads the indexes
        rc = sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    const QString why = QString::fromUtf8(h ? sqlite3_errmsg(h) : "out of memory");
    QStringList steps;
    bool ours = false;
    QString copiedFrom; // the folder's database the file holds instead
    QString damage;
    if (rc == SQLITE_OK) {
        try {
            steps = bookkeepingNames(h, "schema_version", path);
            const bool bare = onlyStepRecord(h);
            ours = isDatabaseOf(steps, bare, dbName);
            for (const QString& other : databaseNames())
                if (!ours && copiedFrom.isEmpty() && other.compare(dbName, Qt::CaseInsensitive) != 0
                    && isDatabaseOf(steps, bare, other))
                    copiedFrom = other;
            if (ours && forDamage)
                damage = damageIn(h, progress, index);
        } catch (...) {
            if (progress)
                progress->setHandle(index, nullptr);
            sqlite3_close(h);
            throw;
        }
    }
    if (progress)
        progress->setHandle(index, nullptr);
    sqlite3_close(h);
    if ((rc & 0xff) == SQLITE_NOTADB)
        throw db::DbError(QStringLiteral("The database file %1 is damaged or is not a database. Nothing was changed: "
                                         "restore the file from a backup.")
                              .arg(path));
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
        throw db::DbError(QStringLiteral("The database file %1 stayed locked by another program for 30 seconds: %2")
                              .arg(path, why));
    if (rc != SQLITE_OK)
        throw db::DbError(QStringLiteral("The database file %1 cannot be read: %2").arg(path, why));
    if (!copiedFrom.isEmpty())
        throw db::DbError(QStringLiteral("The database file %1 holds this program's %2 database, not its %3 database: "
                                         "%4 was copied or renamed over it. Nothing was changed: put the %3 database "
                                         "in its place, from a backup, or start with an empty folder.")
                              .arg(path, copiedFrom, dbName, fileName(copiedFrom)));
    if (!ours)
        throw db::DbError(QStringLiteral("The database file %1 is not the %2 database of this program: it holds "
                                         "another program's data. Nothing was changed: put the right file in its "
                                         "place, from a backup, or start with an empty folder.")
                              .arg(path, dbName));
    if (!damage.isEmpty())
        throw db::DbError(QStringLiteral("The database file %1 is damaged (%2). Nothing was changed: restore the "
                                         "file from a backup.")
                              .arg(path, damage));
    return steps;
}

// The folder holds the journals of the databases' saves beside them: the
// signed-in user must be able to create files there.
static void checkFolderWritable(const QString& dataDir)
{
    const QString why = whyNotWritable(dataDir);
    if (!why.isEmpty())
        throw db::DbError(QStringLiteral("The data folder %1 cannot be written by the user %2: %3. Nothing was "
                                         "changed: the databases keep their journals beside them, so give the user "
                                         "the right to write the folder, or start the program as a user who has it.")
                              .arg(QDir::toNativeSeparators(dataDir), signedInUser(), why));
}

// The files a folder has had, as the main database records them (none in a
// folder made before they were recorded).
static QStringList recordedFiles(const QString& mainFile)
{
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(mainFile.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        const QString why = QString::fromUtf8(h ? sqlite3_errmsg(h) : "out of memory");
        sqlite3_close(h);
        throw db::DbError(QStringLiteral("The database file %1 cannot be read: %2").arg(mainFile, why));
    }
    sqlite3_busy_timeout(h, kStartWaitMs);
    try {
        const QStringList names = bookkeepingNames(h, "data_files", mainFile);
        sqlite3_close(h);
        return names;
    } catch (...) {
        sqlite3_close(h);
        throw;
    }
}

static void recordFiles(const QString& mainFile, const QStringList& names)
{
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(mainFile.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(h);
        throw db::DbError(QStringLiteral("Cannot open %1.").arg(mainFile));
    }
    sqlite3_busy_timeout(h, kStartWaitMs);
    try {
        execOrThrow(h, "CREATE TABLE IF NOT EXISTS data_files (name TEXT PRIMARY KEY)", mainFile);
        for (const QString& n : names) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(h, "INSERT OR IGNORE INTO data_files (name) VALUES (?)", -1, &st, nullptr);
            const QByteArray b = n.toUtf8();
            sqlite3_bind_text(st, 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            const int rc = sqlite3_step(st);
            sqlite3_finalize(st);
            if (rc != SQLITE_DONE)
                throw db::DbError(QStringLiteral("%1: %2").arg(mainFile, QString::fromUtf8(sqlite3_errmsg(h))));
        }
    } catch (...) {
        sqlite3_close(h);
        throw;
    }
    sqlite3_close(h);
}

// The files of the set that are missing and may be created: the ones a newer
// version added, which the folder has never had. Any other missing file is an error.
static QStringList newFiles(const QString& dataDir, const FolderOptions& o)
{
    QStringList created;
    QStringList recorded;
    bool recordedRead = false;
    for (const QString& n : o.databases) {
        const QString path = databaseFile(dataDir, n);
        if (QFileInfo::exists(path))
            continue;
        if (!recordedRead) {
            const QString mainFile = databaseFile(dataDir, o.databases.first());
            recorded = QFileInfo::exists(mainFile) ? recordedFiles(mainFile) : QStringList();
            recordedRead = true;
        }
        const bool hadIt = o.firstSet.contains(n, Qt::CaseInsensitive) || recorded.contains(n, Qt::CaseInsensitive);
        if (hadIt)
            throw db::DbError(QStringLiteral("The data folder %1 has no %2. Nothing was created or changed: restore "
                                             "the file from a backup, or start with an empty folder.")
                                  .arg(QDir::toNativeSeparators(dataDir), fileName(n)));
        created << n;
    }
    return created;
}

static bool journalIsHot(const QString& journal, const QString& dataDir);

// Checks the folder's files that are there (all but `created`) and answers the
// schema steps each records. With checkForDamage every page of each is checked
// as well, several files at once, the largest first; the files no save was
// writing when the last program ended come first, read without changing them,
// so that a damaged one is refused before any journal that crash left is
// rolled back. The first error in the folder's order of its files is thrown.
static QMap<QString, QStringList> checkPresentFiles(const QString& dataDir, const FolderOptions& o,
                                                    const QStringList& created)
{
    QStringList present;
    for (const QString& n : o.databases)
        if (!created.contains(n))
            present << n;
    QMap<QString, QStringList> steps;
    if (!o.checkForDamage) {
        for (const QString& n : present)
            steps[n] = checkFile(databaseFile(dataDir, n), n, false);
        return steps;
    }
    QStringList names;
    QVector<qint64> sizes;
    QStringList untouched, rolledBack;
    for (const QString& n : present) {
        const QString path = databaseFile(dataDir, n);
        names << fileName(n);
        sizes << QFileInfo(path).size();
        (journalIsHot(path + QStringLiteral("-journal"), dataDir) ? rolledBack : untouched) << n;
    }
    if (o.progress)
        o.progress->setFiles(names, sizes);
    // A machine's cores beyond four add nothing: the disk is the limit then.
    const int threads = std::clamp(int(std::thread::hardware_concurrency()), 1, 4);
    const auto stopped = [&] { return o.progress && o.progress->stopRequested(); };
    const db::DbError stop(QStringLiteral("The check of the data folder %1 was stopped.").arg(QDir::toNativeSeparators(dataDir)));
    for (const QStringList& group : { untouched, rolledBack }) {
        if (stopped())
            throw stop;
        std::vector<std::optional<db::DbError>> errors(size_t(group.size()));
        std::vector<QStringList> found(size_t(group.size()));
        runInParallel(
            int(group.size()), threads, [&](int i) { return sizes[int(present.indexOf(group[i]))]; },
            [&](int i) {
                const QString& n = group[i];
                if (stopped())
                    return;
                try {
                    found[size_t(i)] = checkFile(databaseFile(dataDir, n), n, true, o.progress,
                                                 o.progress ? o.progress->indexOf(fileName(n)) : -1);
                } catch (const db::DbError& e) {
                    errors[size_t(i)] = e;
                } catch (const std::exception& e) {
                    errors[size_t(i)] = db::DbError(QStringLiteral("The database file %1 cannot be checked: %2")
                                                        .arg(databaseFile(dataDir, n), QString::fromLocal8Bit(e.what())));
                }
            });
        if (stopped())
            throw stop;
        for (const QString& n : present) {
            const qsizetype i = group.indexOf(n);
            if (i < 0)
                continue;
            if (errors[size_t(i)])
                throw *errors[size_t(i)];
            steps[n] = found[size_t(i)];
        }
    }
    return steps;
}

namespace {

// The mark of a fill in progress: a file in the folder that names the kind of
// fill ("schema" or "demo"), locked (flock) by the process that fills and
// removed when the fill is complete. A mark that nobody holds was left by a
// fill that was cut off.
class FolderFillMark {
public:
    explicit FolderFillMark(const QString& dataDir)
        : m_path(QFile::encodeName(QDir(dataDir).filePath(QStringLiteral("tarquel-filling"))))
    {
    }
    ~FolderFillMark()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderFillMark(const FolderFillMark&) = delete;
    FolderFillMark& operator=(const FolderFillMark&) = delete;

    bool exists() const { return ::access(m_path.constData(), F_OK) == 0; }
    // Makes the mark and holds it; false when there is one already.
    bool create() { return open(O_RDWR | O_CREAT | O_EXCL); }
    // Holds an existing mark; false while another process holds it.
    bool takeOver() { return open(O_RDWR); }
    QString kind() const
    {
        char buf[16] = {};
        const ssize_t n = ::pread(m_fd, buf, sizeof buf - 1, 0);
        return n > 0 ? QString::fromLatin1(buf, int(n)) : QString();
    }
    void setKind(const QString& kind)
    {
        const QByteArray k = kind.toLatin1();
        if (::ftruncate(m_fd, 0) != 0 || ::pwrite(m_fd, k.constData(), size_t(k.size()), 0) != k.size())
            throw db::DbError(QStringLiteral("The data folder cannot be marked as being filled: %1")
                                  .arg(QString::fromLocal8Bit(strerror(errno))));
    }
    // The fill is complete (or undone): the mark goes.
    void remove()
    {
        ::unlink(m_path.constData());
        ::close(m_fd);
        m_fd = -1;
    }

private:
    bool open(int flags)
    {
        m_fd = ::open(m_path.constData(), flags | O_CLOEXEC, 0666);
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        return false;
    }
    QByteArray m_path;
    int m_fd = -1;
};

const QLatin1String kDemoFillKind("demo");
const QLatin1String kSchemaFillKind("schema");

// A folder whose fill was cut off, or is going on, is no hospital yet.
db::DbError unfinishedFillError(const QString& dataDir, const QString& kind, bool goingOn)
{
    const QString dir = QDir::toNativeSeparators(dataDir);
    if (goingOn)
        return db::DbError(QStringLiteral("The data folder %1 is being filled by another start of the program. Start "
                                          "again when it has finished.")
                               .arg(dir));
    if (kind == kDemoFillKind)
        return db::DbError(QStringLiteral("The data folder %1 was being filled with the demo data when the program "
                                          "stopped, and is not complete: nobody can log in to it. Start the program "
                                          "with --demo to fill it again.")
                               .arg(dir));
    return db::DbError(QStringLiteral("The data folder %1 was being filled when the program stopped, and is not "
                                      "complete. Start the program on it to fill it again.")
                           .arg(dir));
}

// What a fill makes in the folder, removed to start it over or to undo it.
void removeFolderFill(const QString& dataDir, const QStringList& databases)
{
    const QDir dir(dataDir);
    for (const QString& n : databases) {
        const QString file = fileName(n);
        for (const QString& made : dir.entryList({ file, file + QStringLiteral("-*") }, QDir::Files | QDir::Hidden))
            QFile::remove(dir.filePath(made));
    }
    QFile::remove(db::WriteLock::fileIn(dataDir));
}

std::unique_ptr<db::Connection> connectToFolder(const QString& dataDir)
{
    QList<QPair<QString, QString>> attach;
    const QStringList names = databaseNames();
    for (int i = 1; i < names.size(); ++i)
        attach.append({ names[i], databaseFile(dataDir, names[i]) });
    return db::Connection::openSqlite(databaseFile(dataDir, names[0]), attach, names[0]);
}

// Fills a folder under its mark: the schema of every file and, for the demo, the
// demo data. Anything that fails undoes the fill; a kill leaves the mark.
void fillFolder(const QString& dataDir, const FolderOptions& o, FolderFillMark& mark)
{
    mark.setKind(o.demo ? kDemoFillKind : kSchemaFillKind);
    try {
        for (const QString& n : o.databases)
            migrate(databaseFile(dataDir, n), n);
        recordFiles(databaseFile(dataDir, o.databases.first()), o.databases);
        if (o.demo) {
            auto conn = connectToFolder(dataDir);
            seedDemoData(*conn);
        }
    } catch (...) {
        removeFolderFill(dataDir, o.databases);
        mark.remove();
        throw;
    }
    mark.remove();
}

} // namespace

void checkDatabaseFiles(const QString& dataDir, const FolderOptions& options)
{
    FolderOptions o = options;
    completeOptions(&o);
    if (!QFileInfo(dataDir).isDir())
        throw db::DbError(QStringLiteral("No data folder at %1.").arg(QDir::toNativeSeparators(dataDir)));
    FolderFillMark mark(dataDir);
    if (mark.exists()) {
        const bool goingOn = !mark.takeOver();
        throw unfinishedFillError(dataDir, goingOn ? QString() : mark.kind(), goingOn);
    }
    if (folderIsEmpty(dataDir))
        throw db::DbError(QStringLiteral("The data folder %1 holds no databases.").arg(QDir::toNativeSeparators(dataDir)));
    checkFolderWritable(dataDir);
    checkPresentFiles(dataDir, o, newFiles(dataDir, o));
}

FolderResult prepareDataFolder(const QString& dataDir, const FolderOptions& options)
{
    FolderOptions o = options;
    completeOptions(&o);
    FolderResult result;
    const QFileInfo dir(dataDir);
    if (!dir.exists()) {
        if (!o.createFolder)
            throw db::DbError(QStringLiteral("No data folder at %1.").arg(QDir::toNativeSeparators(dataDir)));
        if (!QDir().mkpath(dataDir))
            throw db::DbError(QStringLiteral("The data folder %1 cannot be created.").arg(QDir::toNativeSeparators(dataDir)));
    } else if (!dir.isDir()) {
        throw db::DbError(QStringLiteral("%1 is not a folder.").arg(QDir::toNativeSeparators(dataDir)));
    }

    FolderFillMark mark(dataDir);
    if (mark.exists()) {
        if (!mark.takeOver())
            throw unfinishedFillError(dataDir, QString(), true);
        // A start that would fill an empty folder the same way starts the fill
        // over: the folder held nothing before it.
        const QString kind = mark.kind();
        if (!o.fillEmpty || (kind == kDemoFillKind && !o.demo))
            throw unfinishedFillError(dataDir, kind, false);
        removeFolderFill(dataDir, o.databases);
        fillFolder(dataDir, o, mark);
        result.filled = true;
        result.notes << QStringLiteral("The filling of the data folder %1 had been cut off when the program stopped: "
                                       "it has been started over.")
                            .arg(QDir::toNativeSeparators(dataDir));
        return result;
    }
    if (folderIsEmpty(dataDir)) {
        if (!o.fillEmpty)
            throw db::DbError(QStringLiteral("The data folder %1 holds no databases.").arg(QDir::toNativeSeparators(dataDir)));
        checkFolderWritable(dataDir);
        if (!mark.create())
            throw unfinishedFillError(dataDir, QString(), true);
        fillFolder(dataDir, o, mark);
        result.filled = true;
        return result;
    }

    checkFolderWritable(dataDir);
    const QStringList created = newFiles(dataDir, o);
    bool toWrite = !created.isEmpty();
    const QMap<QString, QStringList> steps = checkPresentFiles(dataDir, o, created);
    for (auto it = steps.begin(); it != steps.end(); ++it)
        if (!stepsToApply(it.key(), it.value()).isEmpty())
            toWrite = true;
    const QString mainFile = databaseFile(dataDir, o.databases.first());
    if (!toWrite) {
        const QStringList recorded = recordedFiles(mainFile);
        for (const QString& n : o.databases)
            toWrite = toWrite || !recorded.contains(n, Qt::CaseInsensitive);
    }
    // What a start writes (the schema steps of a newer version, the record of
    // the folder's files) it writes under the folder's writer lock, as a save
    // does: a save that has read a file cannot take SQLite's write lock on it
    // while another connection holds that, and would be refused. A start with
    // nothing to write waits for no save.
    if (toWrite) {
        db::WriteLock lock(dataDir, mainFile);
        lock.lock(kStartWaitMs);
        if (lock.lastHolderDied()) // as a save does (see db::Connection)
            removeStaleSuperJournals(dataDir);
        for (const QString& n : o.databases)
            migrate(databaseFile(dataDir, n), n);
        recordFiles(mainFile, o.databases);
        lock.unlock();
    }
    for (const QString& n : created)
        result.notes << QStringLiteral("%1 was added to the data folder %2 by this version of the program.")
                            .arg(fileName(n), QDir::toNativeSeparators(dataDir));
    return result;
}

bool ensureSchema(const QString& dataDir)
{
    FolderOptions o;
    o.createFolder = true;
    return prepareDataFolder(dataDir, o).filled;
}

std::unique_ptr<db::Connection> openEmbedded(const QString& dataDir)
{
    prepareDataFolder(dataDir);
    return connectToFolder(dataDir);
}

bool hasEmployeeWithPassword(db::Connection& conn)
{
    // a question about the embedded databases themselves, not the program's
    const db::contract::HospitalSide embedded;
    return !conn.Execute(QStringLiteral("SELECT TOP 1 EMPLOYEEID FROM PASSWORD..tbPasswordMaster "
                                        "WHERE ISNULL(PasswordHash, '') <> ''"))
                .EOF_();
}

void setDeletionPassword(db::Connection& conn, const QString& password)
{
    const db::contract::HospitalSide administrator;
    const QString hash = DeletionPassword::Hash(password);
    db::Recordset rs = conn.Execute(QStringLiteral("SELECT COUNT(*) AS N FROM Velmora..tq_UnitSettings"));
    if (rs.Value(QStringLiteral("N")).toInt() == 0)
        conn.Execute(QStringLiteral("INSERT INTO Velmora..tq_UnitSettings (DeletionPasswordHash) VALUES (?)"), { hash });
    else
        conn.Execute(QStringLiteral("UPDATE Velmora..tq_UnitSettings SET DeletionPasswordHash = ?"), { hash });
}

// The log-in dialog opens the data folder, and asks after its employee master,
// through these.
static const bool linkedLoginDialog = [] {
    components::LoginDialog::links().openEmbedded = &openEmbedded;
    components::LoginDialog::links().hasEmployeeWithPassword = &hasEmployeeWithPassword;
    return true;
}();

// The super-journal a journal names at its end, when it names one: the record a
// multi-file commit appends (name, its length, a checksum, the journal's magic).
static QByteArray superJournalNamedBy(QFile& journal, const QByteArray& magic)
{
    const qint64 size = journal.size();
    if (size < 20 || !journal.seek(size - 16))
        return QByteArray();
    const QByteArray tail = journal.read(16);
    if (tail.size() != 16 || tail.mid(8) != magic)
        return QByteArray();
    const auto* b = reinterpret_cast<const uchar*>(tail.constData());
    const quint32 length = (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
    if (length == 0 || length > 4096 || qint64(length) + 20 > size || !journal.seek(size - 16 - length))
        return QByteArray();
    QByteArray name = journal.read(length);
    const qsizetype end = name.indexOf('\0');
    return end >= 0 ? name.left(end) : name;
}

// Whether SQLite would roll `journal` back when it next opens its database: the
// journal starts with its magic (a save zeroes it, or has not written it yet, when
// there is nothing to undo) and the super-journal it names, if any, is still there
// (once that is gone the commit is complete and the journal is only deleted).
static bool journalIsHot(const QString& journal, const QString& dataDir)
{
    static const QByteArray magic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    QFile f(journal);
    if (!f.open(QIODevice::ReadOnly))
        return QFileInfo(journal).size() > 0; // cannot tell: check rather than miss a crash
    if (f.read(8) != magic)
        return false;
    const QByteArray superName = superJournalNamedBy(f, magic);
    if (superName.isEmpty())
        return true;
    // Found by its own name as well: the journal holds SQLite's full path of it,
    // which may spell the folder otherwise (links).
    return QFileInfo::exists(QFile::decodeName(superName))
        || QFileInfo::exists(QDir(dataDir).filePath(QFileInfo(QFile::decodeName(superName)).fileName()));
}

bool fillMarked(const QString& dataDir) { return FolderFillMark(dataDir).exists(); }

bool journalsLeftBehind(const QString& dataDir)
{
    // those of a fill cut off go with it
    if (fillMarked(dataDir))
        return false;
    const QDir dir(dataDir);
    for (const QString& n : databaseNames())
        if (journalIsHot(dir.filePath(fileName(n) + QStringLiteral("-journal")), dataDir))
            return true;
    return false;
}

int removeStaleSuperJournals(const QString& dataDir)
{
    QStringList files;
    for (const QString& n : databaseNames())
        files << databaseFile(dataDir, n);
    return db::removeStaleSuperJournals(files);
}

bool isNetworkFileSystemType(quint64 type, QString* name)
{
    static const QList<QPair<quint64, const char*>> kinds = {
        { 0x6969, "NFS" },           { 0x517B, "SMB" },        { 0xFF534D42, "CIFS" },  { 0xFE534D42, "SMB2" },
        { 0x564C, "NCP" },           { 0x5346414F, "AFS" },    { 0x73757245, "Coda" },  { 0x01021997, "9P" },
        { 0x00C36400, "Ceph" },      { 0x01161970, "GFS2" },   { 0x7461636F, "OCFS2" }, { 0x013111A8, "IBRIX" },
        { 0x6B414653, "AFS (kAFS)" }, { 0x47504653, "GPFS" },  { 0x0BD00BD0, "Lustre" },
    };
    for (const auto& [t, n] : kinds)
        if (t == type) {
            if (name)
                *name = QString::fromLatin1(n);
            return true;
        }
    return false;
}

bool onNetworkFileSystem(const QString& path, QString* fileSystem)
{
    struct statfs st {};
    if (statfs(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return isNetworkFileSystemType(quint64(quint32(st.f_type)), fileSystem);
}

static std::multimap<int, std::pair<QString, Seeder>>& seeders()
{
    static std::multimap<int, std::pair<QString, Seeder>> s;
    return s;
}

bool registerDemoSeeder(int order, const QString& name, Seeder fn)
{
    seeders().emplace(order, std::make_pair(name, std::move(fn)));
    return true;
}

namespace {
QDateTime g_demoMadeAt;
} // namespace

QDateTime demo::madeAt() { return serverNow(); }

QDate demo::workday()
{
    // The demo's day ends with the last results of the afternoon, before 20:00.
    const QDateTime made = madeAt();
    return made.time() >= QTime(20, 0) ? made.date() : made.date().addDays(-1);
}

QDateTime serverNow() { return g_demoMadeAt.isValid() ? g_demoMadeAt : QDateTime::currentDateTime(); }

void seedDemoData(db::Connection& conn, const QDateTime& madeAt)
{
    // whole seconds, as the databases keep them
    g_demoMadeAt = madeAt.addMSecs(-madeAt.time().msec());
    const auto forget = qScopeGuard([] { g_demoMadeAt = QDateTime(); });
    const db::contract::HospitalSide hospitalData; // the hospital's rows, not the program's statements
    conn.BeginTrans();
    try {
        for (auto& [order, entry] : seeders())
            entry.second(conn);
        conn.CommitTrans();
    } catch (...) {
        conn.RollbackTrans();
        throw;
    }
}

} // namespace hisdb
