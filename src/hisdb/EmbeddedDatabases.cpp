#include "EmbeddedDatabases.h"
#include "platform/db/DbError.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <map>
#include <sqlite3.h>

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

bool ensureSchema(const QString& dataDir)
{
    QDir().mkpath(dataDir);
    bool fresh = true;
    for (const QString& n : databaseNames())
        if (QFileInfo::exists(databaseFile(dataDir, n)))
            fresh = false;
    for (const QString& n : databaseNames())
        migrate(databaseFile(dataDir, n), n);
    return fresh;
}

std::unique_ptr<db::Connection> openEmbedded(const QString& dataDir)
{
    ensureSchema(dataDir);
    QList<QPair<QString, QString>> attach;
    const QStringList names = databaseNames();
    for (int i = 1; i < names.size(); ++i)
        attach.append({ names[i], databaseFile(dataDir, names[i]) });
    return db::Connection::openSqlite(databaseFile(dataDir, names[0]), attach, names[0]);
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
