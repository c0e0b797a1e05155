#include "EmbeddedDatabases.h"
#include "platform/db/DbError.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <map>
#include <sqlite3.h>
#include <sys/vfs.h>

namespace hisdb {

QStringList databaseNames()
{
    return { QStringLiteral("Velmora"), QStringLiteral("PATIENT_DATA"), QStringLiteral("STATION"),
             QStringLiteral("BILLING"), QStringLiteral("BUILD_FILE"), QStringLiteral("INVENTORY"),
             QStringLiteral("CLINICAL_AREA"), QStringLiteral("RADIOLOGY"), QStringLiteral("PASSWORD") };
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

static void migrate(const QString& file, const QString& dbName)
{
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_close(h);
        throw db::DbError(QStringLiteral("Cannot open %1: %2").arg(file, msg));
    }
    sqlite3_busy_timeout(h, 30000);
    try {
        execOrThrow(h, "CREATE TABLE IF NOT EXISTS schema_version (name TEXT PRIMARY KEY, applied_at TEXT NOT NULL)",
                    file);
        for (const QString& m : migrationsFor(dbName)) {
            const QString name = QFileInfo(m).completeBaseName();
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(h, "SELECT 1 FROM schema_version WHERE name = ?", -1, &st, nullptr);
            const QByteArray n = name.toUtf8();
            sqlite3_bind_text(st, 1, n.constData(), n.size(), SQLITE_TRANSIENT);
            const bool applied = sqlite3_step(st) == SQLITE_ROW;
            sqlite3_finalize(st);
            if (applied)
                continue;
            QFile f(m);
            f.open(QIODevice::ReadOnly);
            const QByteArray script = f.readAll();
            execOrThrow(h, "BEGIN IMMEDIATE", file);
            try {
                execOrThrow(h, script, dbName + "/" + name);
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

// A database file that exists must hold a readable database: SQLite's header and
// a catalogue it can read. A hot journal left by a crash is rolled back here, as
// any connection would.
static void checkFile(const QString& path)
{
    const QFileInfo fi(path);
    if (!fi.isFile())
        throw db::DbError(QStringLiteral("The database file %1 is not a file.").arg(path));
    if (fi.size() == 0)
        throw db::DbError(QStringLiteral("The database file %1 is empty. Nothing was changed: restore the file "
                                         "from a backup.")
                              .arg(path));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw db::DbError(QStringLiteral("The database file %1 cannot be read: %2").arg(path, f.errorString()));
    if (f.read(16) != QByteArray("SQLite format 3\0", 16))
        throw db::DbError(QStringLiteral("The database file %1 is damaged or is not a database. Nothing was changed: "
                                         "restore the file from a backup.")
                              .arg(path));
    f.close();
    sqlite3* h = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(h, 30000);
        rc = sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    const QString why = QString::fromUtf8(h ? sqlite3_errmsg(h) : "out of memory");
    sqlite3_close(h);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        throw db::DbError(QStringLiteral("The database file %1 stayed locked by another program for 30 seconds: %2")
                              .arg(path, why));
    if (rc != SQLITE_OK)
        throw db::DbError(QStringLiteral("The database file %1 cannot be read: %2").arg(path, why));
}

// The files a folder has had, as the main database records them.
static QStringList recordedFiles(const QString& mainFile)
{
    QStringList names;
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(mainFile.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, "SELECT name FROM data_files", -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    return names;
}

static void recordFiles(const QString& mainFile, const QStringList& names)
{
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(mainFile.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(h);
        throw db::DbError(QStringLiteral("Cannot open %1.").arg(mainFile));
    }
    sqlite3_busy_timeout(h, 30000);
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

void checkDatabaseFiles(const QString& dataDir, const FolderOptions& options)
{
    FolderOptions o = options;
    completeOptions(&o);
    if (!QFileInfo(dataDir).isDir())
        throw db::DbError(QStringLiteral("No data folder at %1.").arg(QDir::toNativeSeparators(dataDir)));
    if (folderIsEmpty(dataDir))
        throw db::DbError(QStringLiteral("The data folder %1 holds no databases.").arg(QDir::toNativeSeparators(dataDir)));
    const QStringList created = newFiles(dataDir, o);
    for (const QString& n : o.databases)
        if (!created.contains(n))
            checkFile(databaseFile(dataDir, n));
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

    if (folderIsEmpty(dataDir)) {
        if (!o.fillEmpty)
            throw db::DbError(QStringLiteral("The data folder %1 holds no databases.").arg(QDir::toNativeSeparators(dataDir)));
        try {
            for (const QString& n : o.databases)
                migrate(databaseFile(dataDir, n), n);
            recordFiles(databaseFile(dataDir, o.databases.first()), o.databases);
        } catch (...) {
            // A half-made folder would be refused at the next start: it goes back to empty.
            for (const QString& n : o.databases)
                QFile::remove(databaseFile(dataDir, n));
            throw;
        }
        result.filled = true;
        return result;
    }

    const QStringList created = newFiles(dataDir, o);
    for (const QString& n : o.databases)
        if (!created.contains(n))
            checkFile(databaseFile(dataDir, n));
    for (const QString& n : o.databases)
        migrate(databaseFile(dataDir, n), n);
    if (!created.isEmpty() || recordedFiles(databaseFile(dataDir, o.databases.first())).size() < o.databases.size())
        recordFiles(databaseFile(dataDir, o.databases.first()), o.databases);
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
    QList<QPair<QString, QString>> attach;
    const QStringList names = databaseNames();
    for (int i = 1; i < names.size(); ++i)
        attach.append({ names[i], databaseFile(dataDir, names[i]) });
    return db::Connection::openSqlite(databaseFile(dataDir, names[0]), attach, names[0]);
}

// Whether a journal still names the super-journal at its end (a rollback needs it).
static bool journalNeeds(const QString& journal, const QByteArray& superName)
{
    QFile f(journal);
    if (!f.open(QIODevice::ReadOnly))
        return QFileInfo::exists(journal); // cannot tell: keep the super-journal
    const qint64 tail = superName.size() + 64;
    if (f.size() > tail)
        f.seek(f.size() - tail);
    return f.readAll().contains(superName);
}

int removeStaleSuperJournals(const QString& dataDir)
{
    int removed = 0;
    const QDir dir(dataDir);
    for (const QString& n : databaseNames()) {
        const QStringList supers = dir.entryList({ fileName(n) + QStringLiteral("-mj*") }, QDir::Files | QDir::Hidden);
        for (const QString& s : supers) {
            const QString path = dir.filePath(s);
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QList<QByteArray> children = f.readAll().split('\0');
            f.close();
            // Matched by its own name: the journals hold SQLite's full path of it,
            // which may spell the folder otherwise (links); the name is random.
            const QByteArray superName = QFile::encodeName(s);
            bool needed = false;
            for (const QByteArray& child : children)
                if (!child.isEmpty() && journalNeeds(QFile::decodeName(child), superName))
                    needed = true;
            if (!needed && QFile::remove(path))
                ++removed;
        }
    }
    return removed;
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

void seedDemoData(db::Connection& conn)
{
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
