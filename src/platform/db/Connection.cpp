#include "Connection.h"
#include "BusyWait.h"
#include "Contract.h"
#include "DbError.h"
#include "Odbc.h"
#include "ProcRegistry.h"
#include "SuperJournals.h"
#include "WriteLock.h"
#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include "TextFolding.h"
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>
#include <algorithm>
#include <limits>
#include <unordered_map>
#include <utility>

namespace db {

static QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("tarquel-%1").arg(counter.fetchAndAddRelaxed(1));
}

// Prepared statements of the embedded backend by their text. A statement is
// taken out while it runs, so a statement run from inside another (a stand-in, a
// scalar function) never shares it; it goes back reset, holding no lock. SQLite
// prepares a kept statement again by itself when a table it reads has changed;
// the columns are therefore read anew after every step.
struct Connection::StatementCache {
    struct Entry {
        sqlite3_stmt* stmt = nullptr;
        QList<QByteArray> names; // the column names of its last result ...
        Recordset shape;         // ... and the fields made of them
        int checked = 0;         // prepared under the contract's checks: 1 a component's, 2 the program's
        Entry() = default;
        Entry(Entry&& o) noexcept
            : stmt(std::exchange(o.stmt, nullptr)), names(std::move(o.names)), shape(std::move(o.shape)), checked(o.checked)
        {
        }
        Entry& operator=(Entry&& o) noexcept
        {
            std::swap(stmt, o.stmt);
            names = std::move(o.names);
            shape = std::move(o.shape);
            checked = o.checked;
            return *this;
        }
        ~Entry() { sqlite3_finalize(stmt); }
    };
    static constexpr size_t kMax = 200;
    std::unordered_map<QString, Entry> entries;
};

// A lazy result's statement, stepped as its rows are asked for. Once the result
// has ended (or is dropped) the statement is reset, which lets go of the read
// lock, and goes back to the connection's cache.
struct Connection::Cursor : RowSource {
    Connection* conn = nullptr;
    QString sql;
    StatementCache::Entry entry;
    std::shared_ptr<CompactRows> rows;
    bool done = false;
    bool restartable = false; // a stream's: a Settle lets it go instead of reading on
    bool interrupted = false; // ... and has done so

    ~Cursor() override { finish(); }

    void fetch(int wanted) override
    {
        if (done)
            return;
        int rc = SQLITE_ROW;
        while (rows->rowCount() < wanted && (rc = sqlite3_step(entry.stmt)) == SQLITE_ROW)
            rows->appendRow(entry.stmt);
        stepped(rc);
    }
    // Steps over `wanted` rows without keeping them; how many there were.
    int skip(int wanted)
    {
        int n = 0;
        int rc = SQLITE_ROW;
        while (!done && n < wanted && (rc = sqlite3_step(entry.stmt)) == SQLITE_ROW)
            ++n;
        stepped(rc);
        return n;
    }
    bool finished() const override { return done; }
    void interrupt()
    {
        if (done)
            return;
        interrupted = true;
        finish();
    }

    // After the last step: at the end (or on an error) the statement goes.
    void stepped(int rc)
    {
        if (rc == SQLITE_ROW || done)
            return;
        const QString error = rc == SQLITE_DONE ? QString()
                                                : QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(entry.stmt)));
        finish();
        if (!error.isEmpty())
            throw DbError(error);
    }

    void finish()
    {
        if (done || !entry.stmt)
            return;
        done = true;
        sqlite3_reset(entry.stmt);
        sqlite3_clear_bindings(entry.stmt);
        if (conn) {
            auto& cache = conn->m_statements->entries;
            if (cache.size() < StatementCache::kMax && !cache.count(sql))
                cache.emplace(sql, std::move(entry));
        }
    }
    // The connection goes: the statement goes with it.
    void abandon()
    {
        finish();
        conn = nullptr;
        sqlite3_finalize(std::exchange(entry.stmt, nullptr));
    }
};

// A stream's pages: the lazy result's statement steps into a fresh page for
// each. A result that comes whole (a stand-in that made its own rows, the ODBC
// backend) is handed over by pages of it.
struct Connection::Stream : RowStream {
    Connection* conn = nullptr;
    std::function<Recordset()> open; // the lazy result, run again after a Settle
    std::shared_ptr<Cursor> cursor;
    Recordset shape;
    Recordset whole;
    int handed = 0; // rows handed over
    bool ended = false;

    void start()
    {
        Recordset rs = open();
        cursor.reset();
        if (const RowSource* source = rs.source(); source && rs.FetchedCount() == 0)
            for (auto& w : conn->m_cursors)
                if (auto c = w.lock(); c && c.get() == source)
                    cursor = c;
        shape = Recordset(rs, {});
        if (cursor) {
            cursor->restartable = true;
        } else {
            rs.fetchAll();
            whole = rs;
        }
    }

    Recordset next(int rows) override
    {
        if (ended || rows <= 0)
            return shape;
        if (!cursor) {
            const auto& all = whole.rows();
            QVector<QVector<QVariant>> page;
            for (; handed < all.size() && page.size() < rows; ++handed)
                page.append(all[handed]);
            ended = handed >= all.size();
            return Recordset(shape, std::move(page));
        }
        if (!cursor->conn)
            throw DbError(QStringLiteral("The connection of this result has been closed."));
        if (cursor->interrupted) {
            // Let go for a write: the call again, past the rows handed over
            // (as they stand now).
            start();
            if (cursor && cursor->skip(handed) < handed) {
                ended = true;
                return shape;
            }
            if (!cursor)
                return next(rows);
        }
        auto page = std::make_shared<CompactRows>(shape.FieldCount());
        cursor->rows = page;
        cursor->fetch(rows);
        handed += page->rowCount();
        ended = cursor->done && !cursor->interrupted;
        return Recordset::compact(shape, std::move(page));
    }
    bool atEnd() const override { return ended; }
};

// The contract's checks on the embedded backend. While a statement of the
// program is prepared, SQLite's authorizer reports every table and column it
// reads or writes; each that is neither a contract column of a hospital table nor
// one of the project's own objects is a fault. Views and triggers are the
// hospital's own business: what their bodies touch is not the program's.
struct Connection::ContractState {
    const Contract* contract = nullptr; // set while a statement of the program is prepared
    bool componentSide = false;         // ... of an in-house component or a report file
    QString mainDatabase;
    QStringList faults;
    QString source;                // the statement as the program wrote it
    QSet<QString> checkedSources;  // texts whose source checks passed (a component's apart)
};

static QString hospitalObject(const Contract& c, const char* dbName, const char* table)
{
    QString database = QString::fromUtf8(dbName ? dbName : "main");
    if (database == QLatin1String("main"))
        database = c.mainDatabase();
    return database + QStringLiteral("..") + QString::fromUtf8(table ? table : "");
}

static void checkTableUse(Connection::ContractState* st, const char* dbName, const char* table, const char* column,
                          const char* verb)
{
    const Contract& c = *st->contract;
    const QString name = QString::fromUtf8(table ? table : "");
    const QString database = QString::fromUtf8(dbName ? dbName : "main");
    // The connection's own scratch tables (MakeScratch): on no server.
    if (database == QLatin1String("temp") && name.startsWith(QLatin1String("scratch_")))
        return;
    if (Contract::isOwnObject(name)) {
        // only what the server's script grants the program's role
        static const QHash<QString, QString> rights = { { QStringLiteral("reads"), QStringLiteral("SELECT") },
                                                        { QStringLiteral("writes"), QStringLiteral("UPDATE") },
                                                        { QStringLiteral("inserts into"), QStringLiteral("INSERT") },
                                                        { QStringLiteral("deletes from"), QStringLiteral("DELETE") } };
        const QString why = database == QLatin1String("temp")
            ? QString()
            : c.ownRefusal(database == QLatin1String("main") ? QString() : database, name,
                           rights.value(QLatin1String(verb)),
                           QLatin1String(verb) == QLatin1String("writes") ? QString::fromUtf8(column ? column : "")
                                                                         : QString());
        if (!why.isEmpty())
            st->faults << QStringLiteral("%1 %2, %3").arg(QLatin1String(verb), hospitalObject(c, dbName, table), why);
        return;
    }
    const Contract::Table* t = database == QLatin1String("temp")
        ? nullptr
        : c.table(database == QLatin1String("main") ? QString() : database, name);
    if (!t || (!t->named && !st->componentSide)) {
        st->faults << QStringLiteral("%1 %2, which is not a table of the hospital's contract%3")
                          .arg(QLatin1String(verb), hospitalObject(c, dbName, table),
                               t ? QStringLiteral(" (only the in-house components and report files use it)")
                                 : QString());
        return;
    }
    const QString col = QString::fromUtf8(column ? column : "");
    if (!col.isEmpty() && !Contract::hasColumn(*t, col, st->componentSide)) {
        st->faults << QStringLiteral("%1 %2.%3, which is not a column of the hospital's contract%4")
                          .arg(QLatin1String(verb), hospitalObject(c, dbName, table), col,
                               Contract::hasColumn(*t, col, true)
                                   ? QStringLiteral(" (only the in-house components and report files use it)")
                                   : QString());
        return;
    }
    // What the statement writes: only as the contract lists it.
    const QLatin1String v(verb);
    QString why;
    if (v == QLatin1String("writes"))
        why = Contract::writeRefusal(*t, QStringLiteral("update"), col);
    else if (v == QLatin1String("deletes from"))
        why = Contract::writeRefusal(*t, QStringLiteral("delete"));
    else if (v == QLatin1String("inserts into") && t->writesListed && (!t->through.isEmpty() || t->inserts.isEmpty()))
        why = t->through.isEmpty() ? QStringLiteral("into which the program may not insert")
                                   : Contract::writeRefusal(*t, QStringLiteral("insert"));
    if (!why.isEmpty())
        st->faults << QStringLiteral("%1 %2%3, %4")
                          .arg(v, hospitalObject(c, dbName, table), col.isEmpty() ? QString() : QLatin1Char('.') + col, why);
}

static int contractAuthorizer(void* data, int action, const char* a3, const char* a4, const char* dbName,
                              const char* inner)
{
    auto* st = static_cast<Connection::ContractState*>(data);
    if (!st->contract || inner)
        return SQLITE_OK;
    switch (action) {
    case SQLITE_READ:
        checkTableUse(st, dbName, a3, a4, "reads");
        break;
    case SQLITE_UPDATE:
        checkTableUse(st, dbName, a3, a4, "writes");
        break;
    case SQLITE_INSERT:
        checkTableUse(st, dbName, a3, nullptr, "inserts into");
        break;
    case SQLITE_DELETE:
        checkTableUse(st, dbName, a3, nullptr, "deletes from");
        break;
    case SQLITE_SELECT:
    case SQLITE_FUNCTION:
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
    case SQLITE_RECURSIVE:
        break;
    default:
        st->faults << QStringLiteral("changes the database's make-up (action %1 on %2)")
                          .arg(action)
                          .arg(QString::fromUtf8(a3 ? a3 : ""));
        break;
    }
    return SQLITE_OK;
}

// Reports the faults and refuses the statement, unless the receiver has the
// program run on (a test already failed with them).
static void refuse(const QStringList& faults, const QString& statement)
{
    QStringList unique = faults;
    unique.removeDuplicates();
    const QString text = QStringLiteral("Not for the hospital's server: the statement %1. Statement: %2")
                             .arg(unique.join(QStringLiteral("; it ")), statement.simplified());
    if (contract::report(text))
        throw contract::Violation(text);
}

Connection::Connection(Kind kind)
    : m_kind(kind), m_name(nextConnectionName()), m_statements(std::make_unique<StatementCache>()),
      m_contract(std::make_unique<ContractState>())
{
}

Connection::~Connection()
{
    for (auto& w : m_cursors)
        if (auto c = w.lock())
            c->abandon();
    m_statements.reset(); // prepared statements go before their database
    if (m_db.isValid()) {
        if (m_inTrans) {
            QSqlQuery q(m_db);
            q.exec(QStringLiteral("ROLLBACK"));
            if (m_writeLock)
                m_writeLock->unlock();
        }
        m_db.close();
    }
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

static QString errorText(const QSqlError& e)
{
    QString t = e.databaseText();
    if (t.isEmpty())
        t = e.text();
    return t;
}

std::unique_ptr<Connection> Connection::openSqlite(const QString& mainFile,
                                                   const QList<QPair<QString, QString>>& attachments,
                                                   const QString& mainDatabaseName)
{
    std::unique_ptr<Connection> c(new Connection(Kind::Embedded));
    c->m_dialect = SqlDialect(mainDatabaseName);
    c->m_dataDir = QFileInfo(mainFile).absolutePath();
    c->m_connectionString = QStringLiteral("Provider=SQLite;Data Source=%1").arg(QFileInfo(mainFile).absoluteFilePath());
    c->m_writeLock = std::make_unique<WriteLock>(c->m_dataDir, mainFile);
    c->m_files << QFileInfo(mainFile).absoluteFilePath();
    for (const auto& a : attachments)
        c->m_files << QFileInfo(a.second).absoluteFilePath();
    c->m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), c->m_name);
    c->m_db.setDatabaseName(mainFile);
    if (!c->m_db.open())
        throw DbError(QStringLiteral("Cannot open %1: %2").arg(mainFile, errorText(c->m_db.lastError())));
    c->setCommandTimeout(c->m_commandTimeout);
    installTextFolding(static_cast<sqlite3*>(c->sqliteHandle()));
    QSqlQuery q(c->m_db);
    // Rollback journal: a transaction over several attached files commits or rolls back as one.
    q.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    q.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    for (const auto& [schema, file] : attachments) {
        QSqlQuery a(c->m_db);
        a.prepare(QStringLiteral("ATTACH DATABASE ? AS %1").arg(schema));
        a.addBindValue(file);
        if (!a.exec())
            throw DbError(QStringLiteral("Cannot attach %1: %2").arg(file, errorText(a.lastError())));
    }
    // The hospital's tables run to hundreds of thousands of rows: the pages a
    // search reads stay in the connection's own cache instead of being copied
    // in from the system's again for every statement.
    QStringList schemas{ QStringLiteral("main") };
    for (const auto& a : attachments)
        schemas << a.first;
    for (const QString& schema : schemas)
        q.exec(QStringLiteral("PRAGMA %1.cache_size=-65536").arg(schema));
    c->registerFunctions();
    c->m_contract->mainDatabase = mainDatabaseName;
    if (auto* h = static_cast<sqlite3*>(c->sqliteHandle()))
        sqlite3_set_authorizer(h, &contractAuthorizer, c->m_contract.get());
    return c;
}

std::unique_ptr<Connection> Connection::openOdbc(const QString& connectionString, const QString& user,
                                                 const QString& password)
{
    std::unique_ptr<Connection> c(new Connection(Kind::Odbc));
    // Credentials never stay in the connection string the program keeps and shows;
    // ones typed into the string are used when none are handed over apart.
    odbc::Credentials inString;
    c->m_connectionString = odbc::withoutCredentials(connectionString, &inString);
    c->m_db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), c->m_name);
    if (!c->m_db.isValid())
        throw DbError(QStringLiteral("The ODBC driver of Qt is not installed (libqt6sql6-odbc)."));
    c->m_db.setDatabaseName(c->m_connectionString);
    c->m_db.setUserName(user.isEmpty() ? inString.user : user);
    c->m_db.setPassword(password.isEmpty() ? inString.password : password);
    c->m_db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(c->m_commandTimeout));
    if (!c->m_db.open())
        throw DbError(errorText(c->m_db.lastError()));
    return c;
}

void* Connection::sqliteHandle() const
{
    if (m_kind != Kind::Embedded || !m_db.driver())
        return nullptr;
    QVariant v = m_db.driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(v.constData());
    return nullptr;
}

// A writer before this one that ended while it held the folder's lock (a
// process killed in a save) may have left a super-journal behind: it is
// cleared now, while no commit can be under way, instead of at the next start
// of a program that finds nobody saving.
void Connection::takeWriteLock()
{
    m_writeLock->lock(busyWaitMs());
    if (m_writeLock->lastHolderDied())
        removeStaleSuperJournals(m_files);
}

int Connection::busyWaitMs() const { return m_commandTimeout > 0 ? m_commandTimeout * 1000 : -1; }

void Connection::setCommandTimeout(int seconds)
{
    m_commandTimeout = seconds;
    // A wait for another workstation's lock is told to the window (BusyWait).
    if (auto* h = static_cast<sqlite3*>(sqliteHandle()))
        installBusyHandler(h, &m_commandTimeout);
}

static QVariant fromSqlite(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(v));
    case SQLITE_NULL: return QVariant();
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                          sqlite3_value_bytes(v)));
    }
}

static thread_local sqlite3* tlScalarDatabase = nullptr;

void* currentScalarDatabase() { return tlScalarDatabase; }

static void callScalar(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    auto* fn = static_cast<ScalarFn*>(sqlite3_user_data(ctx));
    sqlite3* const outer = tlScalarDatabase;
    tlScalarDatabase = sqlite3_context_db_handle(ctx);
    struct Restore { sqlite3* v; ~Restore() { tlScalarDatabase = v; } } restore { outer };
    const contract::HospitalSide serverFunction; // it plays the hospital's server
    QVariantList args;
    for (int i = 0; i < argc; ++i)
        args << fromSqlite(argv[i]);
    try {
        const QVariant r = (*fn)(args);
        if (r.isNull()) {
            sqlite3_result_null(ctx);
        } else if (r.typeId() == QMetaType::Int || r.typeId() == QMetaType::LongLong || r.typeId() == QMetaType::Bool) {
            sqlite3_result_int64(ctx, r.toLongLong());
        } else if (r.typeId() == QMetaType::Double) {
            sqlite3_result_double(ctx, r.toDouble());
        } else {
            const QByteArray b = r.toString().toUtf8();
            sqlite3_result_text(ctx, b.constData(), b.size(), SQLITE_TRANSIENT);
        }
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

void Connection::registerFunctions()
{
    auto* h = static_cast<sqlite3*>(sqliteHandle());
    if (!h)
        return;
    // The server's date arithmetic, which the dialect layer calls by these names.
    static ScalarFn dateAdd = [](const QVariantList& a) { return SqlDialect::dateAdd(a[0].toString(), a[1], a[2]); };
    static ScalarFn dateDiff = [](const QVariantList& a) { return SqlDialect::dateDiff(a[0].toString(), a[1], a[2]); };
    sqlite3_create_function_v2(h, "tq_dateadd", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, &dateAdd, &callScalar, nullptr,
                               nullptr, nullptr);
    sqlite3_create_function_v2(h, "tq_datediff", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, &dateDiff, &callScalar,
                               nullptr, nullptr, nullptr);
    for (const auto& f : ProcRegistry::instance().functions()) {
        sqlite3_create_function_v2(h, f.sqlName.toUtf8().constData(), f.argCount, SQLITE_UTF8,
                                   const_cast<ScalarFn*>(&f.fn), &callScalar, nullptr, nullptr, nullptr);
    }
}

QString Connection::translate(const QString& sql) const
{
    if (m_kind != Kind::Embedded)
        return sql;
    auto it = m_translations.constFind(sql);
    if (it != m_translations.constEnd())
        return it.value();
    if (m_translations.size() >= 1000)
        m_translations.clear();
    const QString out = m_dialect.toSqlite(sql);
    m_translations.insert(sql, out);
    return out;
}

// The files of the databases open on `h` (the main one and those attached).
static QStringList databaseFiles(sqlite3* h)
{
    QStringList files;
    for (int i = 0;; ++i) {
        const char* name = sqlite3_db_name(h, i);
        if (!name)
            break;
        if (const char* file = sqlite3_db_filename(h, name); file && *file)
            files << QString::fromUtf8(file);
    }
    return files;
}

// The folder SQLite keeps its temporary files in (big sorts, statement
// journals), found as SQLite finds it.
static QString sqliteTempFolder()
{
    QStringList candidates;
    if (sqlite3_temp_directory)
        candidates << QFile::decodeName(sqlite3_temp_directory);
    for (const char* var : { "SQLITE_TMPDIR", "TMPDIR" })
        if (const QByteArray v = qgetenv(var); !v.isEmpty())
            candidates << QFile::decodeName(v);
    candidates << QStringLiteral("/var/tmp") << QStringLiteral("/usr/tmp") << QStringLiteral("/tmp");
    for (const QString& c : candidates) {
        struct stat st {};
        const QByteArray path = QFile::encodeName(c);
        if (::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(path.constData(), W_OK | X_OK) == 0)
            return c;
    }
    return QStringLiteral(".");
}

// Where a write finds no room: the data folder, or SQLite's folder of temporary
// files when that lies on another disk with less room; what is left there.
struct RoomLeft {
    QString where; // "the data folder ..."
    QString left;  // " (12 KB free on its disk)", or "" when it cannot be told
    qint64 free = -1;
};
static RoomLeft roomLeft(const QString& dataDir)
{
    struct Place {
        QString what;
        qint64 free = -1;
        dev_t disk = 0;
    };
    auto place = [](const QString& what, const QString& path) {
        Place p{ what };
        struct stat st {};
        struct statvfs fs {};
        const QByteArray name = QFile::encodeName(path);
        if (::stat(name.constData(), &st) == 0 && ::statvfs(name.constData(), &fs) == 0) {
            p.free = qint64(fs.f_bavail) * qint64(fs.f_frsize);
            p.disk = st.st_dev;
        }
        return p;
    };
    const QString temp = sqliteTempFolder();
    const Place data = place(QStringLiteral("the data folder %1").arg(QDir::toNativeSeparators(dataDir)), dataDir);
    const Place tmp = place(QStringLiteral("the folder of temporary files %1").arg(QDir::toNativeSeparators(temp)), temp);
    const Place& full = tmp.free >= 0 && tmp.disk != data.disk && (data.free < 0 || tmp.free < data.free) ? tmp : data;
    const QString left = full.free < 0 ? QString()
                                       : QStringLiteral(" (%1 free on its disk)")
                                             .arg(QLocale::c().formattedDataSize(full.free, 1,
                                                                                 QLocale::DataSizeTraditionalFormat));
    return { full.what, left, full.free };
}

static QString fullDiskText(const QString& dataDir, const QString& description)
{
    const RoomLeft room = roomLeft(dataDir);
    return QStringLiteral("There is no room left for this work in %1%2: %3. Nothing of it was stored. Free some space "
                          "on that disk, then try again.")
        .arg(room.where, room.left, description);
}

QString noRoomForSaves(const QString& dataDir)
{
    const RoomLeft room = roomLeft(dataDir);
    if (room.free < 0 || room.free >= kRoomForASave)
        return QString();
    return QStringLiteral("There is no room left for saves in %1%2.").arg(room.where, room.left);
}

QString lowRoomForSavesWarning(const QString& dataDir, const QString& whatWorks)
{
    // Below the room a large save needs, smaller ones still go through: the
    // warning says what may come, not that nothing can be stored.
    const RoomLeft room = roomLeft(dataDir);
    if (room.free < 0 || room.free >= kRoomForASave)
        return QString();
    return QStringLiteral("Space is low for saves in %1%2. %3, but saves may fail when it runs out: free some space on "
                          "that disk.")
        .arg(room.where, room.left, whatWorks);
}

// Why the signed-in user cannot write `path` ("Permission denied", "Read-only
// file system"); empty when he can.
static QString whyNotWritable(const QString& path)
{
    if (::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0)
        return QString();
    return QString::fromLocal8Bit(strerror(errno));
}

// A save that SQLite could not write (an I/O error, a journal it could not
// create, a file opened read-only) in a data folder, or a database file of it,
// that the user can no longer write: says which and why. Empty otherwise.
static QString unwritableText(const QString& dataDir, const QStringList& files, const QString& description)
{
    QString what, why;
    for (const QString& f : files)
        if (why.isEmpty() && !(why = whyNotWritable(f)).isEmpty())
            what = QStringLiteral("The database file %1").arg(QDir::toNativeSeparators(f));
    if (why.isEmpty() && !(why = whyNotWritable(dataDir)).isEmpty())
        what = QStringLiteral("The data folder %1").arg(QDir::toNativeSeparators(dataDir));
    if (why.isEmpty())
        return QString();
    const passwd* pw = ::getpwuid(::geteuid());
    const QString user = pw && pw->pw_name ? QString::fromLocal8Bit(pw->pw_name) : QString::number(::geteuid());
    return QStringLiteral("%1 cannot be written by the user %2: %3 (%4). Nothing of this work was stored. Give the "
                          "user the right to write it again (the databases keep their journals beside them in the "
                          "folder), then try again.")
        .arg(what, user, why, description);
}

Recordset Connection::run(const QString& sql, const QVariantList& params)
{
    if (m_recording)
        m_log << sql;
    if (m_kind == Kind::Embedded) {
        if (auto* h = static_cast<sqlite3*>(sqliteHandle())) {
            try {
                Recordset rs = runSqlite(h, sql, params);
                endBusyWait();
                return rs;
            } catch (const DbError& e) {
                endBusyWait();
                const int code = sqlite3_extended_errcode(h) & 0xff;
                if (code == SQLITE_BUSY)
                    throw DbError(busyErrorText(e.description()));
                if (code == SQLITE_FULL)
                    throw DbError(fullDiskText(m_dataDir, e.description()));
                if (code == SQLITE_IOERR || code == SQLITE_CANTOPEN || code == SQLITE_READONLY) {
                    if (const QString why = unwritableText(m_dataDir, databaseFiles(h), e.description()); !why.isEmpty())
                        throw DbError(why);
                    if (roomLeft(m_dataDir).free == 0)
                        throw DbError(fullDiskText(m_dataDir, e.description()));
                }
                throw;
            }
        }
    }
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DbError(errorText(q.lastError()));
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, odbc::boundValue(params[i]));
    if (!q.exec())
        throw DbError(errorText(q.lastError()));
    Recordset shape;
    return collect(q, &shape);
}

// Values bound as Qt's SQLite driver binds them.
static int bindSqlite(sqlite3_stmt* st, int i, const QVariant& v)
{
    if (v.isNull())
        return sqlite3_bind_null(st, i);
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
        return sqlite3_bind_int64(st, i, v.toLongLong());
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(st, i, qint64(v.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(st, i, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QDateTime: {
        // as the embedded databases keep dates (GETDATE's and DATEADD's form)
        const QDateTime d = v.toDateTime();
        const QByteArray t = d.toString(d.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                                        : QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
        return sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QTime: {
        const QByteArray t = v.toTime().toString(Qt::ISODateWithMs).toUtf8();
        return sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        return sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    }
}

// `sql` prepared under the contract's checks of `level` (see the cache's
// Entry); the faults found are reported and left in m_contract. Null for
// blanks or a comment only.
sqlite3_stmt* Connection::prepareSqlite(sqlite3* h, const QString& sql, int level)
{
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    sqlite3_stmt* stmt = nullptr;
    m_contract->contract = level ? contract::active() : nullptr;
    m_contract->componentSide = level == 1;
    m_contract->faults.clear();
    const int prepared =
        sqlite3_prepare_v3(h, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
    m_contract->contract = nullptr;
    if (prepared != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(h)));
    if (!m_contract->faults.isEmpty()) {
        try {
            refuse(m_contract->faults, m_contract->source.isEmpty() ? sql : m_contract->source);
        } catch (...) {
            sqlite3_finalize(stmt);
            throw;
        }
    }
    // One statement per text: anything after it other than blanks and comments is refused.
    if (tail && *tail) {
        sqlite3_stmt* next = nullptr;
        const int rc = sqlite3_prepare_v2(h, tail, -1, &next, nullptr);
        sqlite3_finalize(next);
        if (rc != SQLITE_OK || next) {
            sqlite3_finalize(stmt);
            throw DbError(QStringLiteral("Only one statement can be run at a time."));
        }
    }
    return stmt;
}

void Connection::Prepare(const QString& sql)
{
    if (sqliteHandle())
        prepareText(translate(sql), sql);
}

void Connection::prepareText(const QString& text, const QString& sql)
{
    auto* h = static_cast<sqlite3*>(sqliteHandle());
    if (!h)
        return;
    auto& cache = m_statements->entries;
    if (cache.size() >= StatementCache::kMax || cache.count(text))
        return;
    const Contract* contract = contract::checking() ? contract::active() : nullptr;
    const int level = !contract ? 0 : contract::ComponentSide::active() ? 1 : 2;
    m_contract->source = sql;
    StatementCache::Entry entry;
    entry.stmt = prepareSqlite(h, text, level);
    entry.checked = m_contract->faults.isEmpty() ? level : 0;
    if (entry.stmt)
        cache.emplace(text, std::move(entry));
}

Recordset Connection::runSqlite(sqlite3* h, const QString& sql, const QVariantList& params)
{
    StatementCache::Entry entry;
    auto& cache = m_statements->entries;
    const Contract* contract = contract::checking() ? contract::active() : nullptr;
    const int level = !contract ? 0 : contract::ComponentSide::active() ? 1 : 2;
    if (auto it = cache.find(sql); it != cache.end()) {
        entry = std::move(it->second);
        cache.erase(it);
        if (entry.checked < level) { // prepared with fewer checks than these
            sqlite3_finalize(entry.stmt);
            entry.stmt = nullptr;
        }
    }
    if (!entry.stmt) {
        entry.stmt = prepareSqlite(h, sql, level);
        // run on once: checked (and reported) again the next time
        entry.checked = m_contract->faults.isEmpty() ? level : 0;
        if (!entry.stmt) // blanks or a comment only
            return {};
    }
    sqlite3_stmt* st = entry.stmt;
    if (m_observer)
        m_observer(sql, params, sqlite3_stmt_readonly(st) != 0);
    // A write outside a transaction waits for the folder's writer lock like a
    // transaction does (see WriteLock).
    struct Held {
        WriteLock* lock = nullptr;
        ~Held() { if (lock) lock->unlock(); }
    } held;
    const bool writes = !sqlite3_stmt_readonly(st) && !m_scratchWrite;
    if (writes)
        Settle();
    if (!m_inTrans && m_writeLock && writes) {
        takeWriteLock();
        held.lock = m_writeLock.get();
    }
    const int wanted = sqlite3_bind_parameter_count(st);
    if (params.size() != wanted)
        throw DbError(QStringLiteral("Parameter count mismatch: the statement takes %1 values, %2 given.")
                          .arg(wanted)
                          .arg(params.size()));
    for (int i = 0; i < params.size(); ++i)
        if (bindSqlite(st, i + 1, params[i]) != SQLITE_OK)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(h)));

    if (m_lazy && sqlite3_column_count(st) > 0 && sqlite3_stmt_readonly(st)) {
        const int columns = sqlite3_column_count(st);
        bool same = entry.names.size() == columns;
        for (int i = 0; same && i < columns; ++i)
            same = qstrcmp(entry.names[i], sqlite3_column_name(st, i)) == 0;
        if (!same) {
            entry.names.clear();
            QStringList names;
            for (int i = 0; i < columns; ++i) {
                entry.names << QByteArray(sqlite3_column_name(st, i));
                names << QString::fromUtf8(entry.names.last());
            }
            entry.shape = Recordset(names, QVector<QVector<QVariant>>());
        }
        auto cursor = std::make_shared<Cursor>();
        cursor->conn = this;
        cursor->sql = sql;
        cursor->rows = std::make_shared<CompactRows>(columns);
        const Recordset shape = entry.shape;
        cursor->entry = std::move(entry);
        m_cursors.erase(std::remove_if(m_cursors.begin(), m_cursors.end(),
                                       [](const std::weak_ptr<Cursor>& w) { return w.expired(); }),
                        m_cursors.end());
        m_cursors.push_back(cursor);
        return Recordset::lazy(shape, cursor->rows, cursor);
    }
    std::shared_ptr<CompactRows> rows;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (!rows)
            rows = std::make_shared<CompactRows>(sqlite3_column_count(st));
        rows->appendRow(st);
    }
    if (rc != SQLITE_DONE) {
        const QString error = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_reset(st);
        throw DbError(error);
    }
    const int columns = sqlite3_column_count(st);
    if (!rows)
        rows = std::make_shared<CompactRows>(columns);
    Recordset rs;
    if (columns > 0) {
        bool same = entry.names.size() == columns;
        for (int i = 0; same && i < columns; ++i)
            same = qstrcmp(entry.names[i], sqlite3_column_name(st, i)) == 0;
        if (same) {
            rs = Recordset::compact(entry.shape, std::move(rows));
        } else {
            entry.names.clear();
            QStringList names;
            for (int i = 0; i < columns; ++i) {
                entry.names << QByteArray(sqlite3_column_name(st, i));
                names << QString::fromUtf8(entry.names.last());
            }
            rs = Recordset::compact(names, std::move(rows));
            entry.shape = Recordset(rs, QVector<QVector<QVariant>>());
        }
    } else {
        rs.RecordsAffected = sqlite3_changes(h);
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (cache.size() >= StatementCache::kMax)
        cache.clear();
    cache.emplace(sql, std::move(entry));
    return rs;
}

Recordset Connection::collect(QSqlQuery& q, Recordset* shape)
{
    Recordset rs;
    if (q.isSelect()) {
        const QSqlRecord rec = q.record();
        const int n = rec.count();
        QStringList names;
        names.reserve(n);
        for (int i = 0; i < n; ++i)
            names << rec.fieldName(i);
        QVector<QVector<QVariant>> rows;
        while (q.next()) {
            QVector<QVariant> row(n);
            for (int i = 0; i < n; ++i)
                row[i] = q.value(i);
            rows.append(std::move(row));
        }
        if (shape->FieldNames() == names && !names.isEmpty()) {
            rs = Recordset(*shape, std::move(rows));
        } else {
            rs = Recordset(names, std::move(rows));
            *shape = Recordset(rs, QVector<QVector<QVariant>>());
        }
    } else {
        rs.RecordsAffected = q.numRowsAffected();
    }
    return rs;
}

bool Connection::tableExists(const QString& name)
{
    if (m_kind != Kind::Embedded)
        return false;
    const QString key = normaliseObjectName(name);
    QString schema = QStringLiteral("main");
    QString object = key;
    const int dots = key.indexOf(QStringLiteral(".."));
    if (dots >= 0) {
        schema = key.left(dots);
        object = key.mid(dots + 2);
        if (schema.compare(m_dialect.mainDatabase(), Qt::CaseInsensitive) == 0)
            schema = QStringLiteral("main");
    }
    for (QChar ch : schema)
        if (!ch.isLetterOrNumber() && ch != '_')
            return false;
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type IN ('table','view') AND name = ? COLLATE NOCASE").arg(schema));
    q.addBindValue(object);
    return q.exec() && q.next();
}

Recordset Connection::Execute(const SpCall& call)
{
    if (m_kind == Kind::Odbc)
        return callOdbc(call);
    if (m_recording)
        m_log << call.commandText();
    if (const ProcFn* fn = ProcRegistry::instance().find(call.name)) {
        if (contract::checking())
            checkCall(call);
        const bool rec = m_recording;
        m_recording = false; // log the call, not the stand-in's own statements
        try {
            const contract::HospitalSide standIn; // it plays the hospital's server
            Recordset rs = (*fn)(*this, call.values);
            m_recording = rec;
            return rs;
        } catch (...) {
            m_recording = rec;
            throw;
        }
    }
    if (call.values.isEmpty() && tableExists(call.name)) {
        m_contract->source = call.name;
        return run(m_dialect.toSqlite(QStringLiteral("SELECT * FROM ") + call.name), {});
    }
    if (contract::checking())
        checkCall(call);
    throw DbError(QStringLiteral("Could not find stored procedure '%1'.").arg(call.name));
}

// A call of the program: a procedure of the contract with one of its value
// counts, or one of the project's own.
void Connection::checkCall(const SpCall& call)
{
    const Contract& c = *contract::active();
    const QString key = normaliseObjectName(call.name);
    if (Contract::isOwnObject(key.section(QLatin1String(".."), -1))) {
        const int dots = key.indexOf(QLatin1String(".."));
        const QString why = c.ownRefusal(dots < 0 ? QString() : key.left(dots), key.section(QLatin1String(".."), -1),
                                         QStringLiteral("EXECUTE"));
        if (!why.isEmpty())
            refuse({ QStringLiteral("calls %1, %2").arg(call.name, why) }, call.commandText());
        return;
    }
    const Contract::Procedure* p = c.procedureByName(call.name);
    if (!p) {
        refuse({ QStringLiteral("calls %1, which is not a procedure of the hospital's contract").arg(call.name) },
               call.commandText());
        return;
    }
    if (!p->valueCounts.contains(int(call.values.size()))) {
        QStringList counts;
        for (int n : p->valueCounts)
            counts << QString::number(n);
        refuse({ QStringLiteral("sends %1 %2 values; the hospital's procedure takes %3")
                     .arg(call.name)
                     .arg(call.values.size())
                     .arg(counts.join(QStringLiteral(" or "))) },
               call.commandText());
    }
}

// The statement as the program wrote it: the server's dialect only, an INSERT
// into a hospital table naming contract columns, functions of the contract.
void Connection::checkSource(const QString& sql)
{
    const bool componentSide = contract::ComponentSide::active();
    const QString key = componentSide ? QStringLiteral("component:") + sql : sql;
    if (m_contract->checkedSources.contains(key))
        return;
    const Contract& c = *contract::active();
    QStringList faults;
    const QStringList forms = SqlDialect::serverDialectFaults(sql);
    if (!forms.isEmpty())
        faults << QStringLiteral("uses %1, which the server's dialect does not have").arg(forms.join(QStringLiteral(", ")));
    for (const QString& date : SqlDialect::languageDependentDates(sql))
        faults << QStringLiteral("writes the date %1, which the server reads by its log-in's language (a date goes as a "
                                 "date value, or as 'yyyyMMdd' or 'yyyy-MM-ddTHH:mm:ss')").arg(date);
    QString table;
    QStringList columns;
    if (SqlDialect::insertTarget(sql, &table, &columns)) {
        const QString object = normaliseObjectName(table);
        const int dots = object.indexOf(QLatin1String(".."));
        const QString name = dots < 0 ? object : object.mid(dots + 2);
        const Contract::Table* t = c.table(dots < 0 ? QString() : object.left(dots), name);
        if (t && columns.isEmpty())
            faults << QStringLiteral("inserts into %1 without naming its columns").arg(table);
        for (const QString& col : columns) {
            if (t && !Contract::hasColumn(*t, col, componentSide))
                faults << QStringLiteral("inserts into %1.%2, which is not a column of the hospital's contract").arg(table, col);
            else if (t && t->through.isEmpty() && !t->inserts.isEmpty()) // else refused for the whole table
                if (const QString why = Contract::writeRefusal(*t, QStringLiteral("insert"), col); !why.isEmpty())
                    faults << QStringLiteral("inserts into %1.%2, %3").arg(table, col, why);
        }
    }
    static const QRegularExpression function(QStringLiteral("\\b(\\w+)\\s*\\.\\s*dbo\\s*\\.\\s*(\\w+)\\s*\\("));
    for (auto it = function.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        if (!Contract::isOwnObject(m.captured(2)) && !c.procedure(m.captured(1), m.captured(2)))
            faults << QStringLiteral("calls %1.dbo.%2, which is not a function of the hospital's contract")
                          .arg(m.captured(1), m.captured(2));
    }
    if (!faults.isEmpty()) {
        refuse(faults, sql);
        return; // run on: reported again the next time
    }
    if (m_contract->checkedSources.size() > 2000)
        m_contract->checkedSources.clear();
    m_contract->checkedSources.insert(key);
}

// A date bound as text reaches the server as a string, which it converts by the
// log-in's DATEFORMAT: under dmy 2026-12-13 is month 13. Dates go as date values.
void Connection::checkBoundDates(const QString& sql, const QVariantList& params)
{
    QStringList faults;
    for (int i = 0; i < params.size(); ++i)
        if (params[i].typeId() == QMetaType::QString && SqlDialect::isLanguageDependentDate(params[i].toString()))
            faults << QStringLiteral("binds the date text '%1' (value %2), which the server reads by its log-in's "
                                     "language (a date goes as a date value)")
                          .arg(params[i].toString())
                          .arg(i + 1);
    if (!faults.isEmpty())
        refuse(faults, sql);
}

Recordset Connection::callOdbc(const SpCall& call)
{
    return run(odbc::callStatement(call), odbc::callValues(call));
}

Recordset Connection::Execute(const QString& sql, const QVariantList& params)
{
    const bool checked = m_kind == Kind::Embedded && contract::checking();
    if (params.isEmpty()) {
        // A procedure call written as text, or a bare procedure or table name.
        SpCall call;
        if (SpCall::parse(sql, &call)) {
            const bool qualified = call.name.contains('.');
            if (m_kind == Kind::Odbc) {
                if (!call.values.isEmpty())
                    return callOdbc(call);
            } else if (ProcRegistry::instance().contains(call.name)
                       || (call.values.isEmpty() && qualified && tableExists(call.name))) {
                return Execute(call);
            } else if (qualified) {
                throw DbError(QStringLiteral("Could not find stored procedure '%1'.").arg(call.name));
            }
        }
    }
    if (checked) {
        checkSource(sql);
        checkBoundDates(sql, params);
    }
    m_contract->source = sql;
    return run(translate(sql), params);
}

Recordset Connection::ExecuteLazy(const QString& sql, const QVariantList& params)
{
    if (m_kind != Kind::Embedded)
        return Execute(sql, params);
    ++m_lazy;
    struct Restore { int& n; ~Restore() { --n; } } restore{ m_lazy };
    Recordset rs = Execute(sql, params);
    settleExcept(rs.source());
    return rs;
}

Recordset Connection::ExecuteLazy(const SpCall& call)
{
    if (m_kind != Kind::Embedded)
        return Execute(call);
    ++m_lazy;
    struct Restore { int& n; ~Restore() { --n; } } restore{ m_lazy };
    Recordset rs = Execute(call);
    // What a stand-in read on the way stays read no longer than it.
    settleExcept(rs.source());
    return rs;
}

std::unique_ptr<RowStream> Connection::ExecuteStream(const SpCall& call)
{
    return startStream([this, call] { return ExecuteLazy(call); });
}

std::unique_ptr<RowStream> Connection::ExecuteStream(const QString& sql, const QVariantList& params)
{
    return startStream([this, sql, params] { return ExecuteLazy(sql, params); });
}

std::unique_ptr<RowStream> Connection::startStream(std::function<Recordset()> open)
{
    auto stream = std::make_unique<Stream>();
    stream->conn = this;
    stream->open = std::move(open);
    stream->start();
    return stream;
}

void Connection::Settle() { settleExcept(nullptr); }

void Connection::settleExcept(const RowSource* keep)
{
    for (size_t i = 0; i < m_cursors.size(); ++i) {
        auto c = m_cursors[i].lock();
        if (!c || c.get() == keep)
            continue;
        if (c->restartable)
            c->interrupt();
        else
            c->fetch(std::numeric_limits<int>::max());
    }
}

void Connection::WaitForQueuedSaves()
{
    if (m_kind != Kind::Embedded || m_inTrans || !m_writeLock || m_writeLock->isLocked())
        return;
    // A turn in the writers' queue, let go at once: the writers ahead have
    // committed by then, the ones behind wait for this read alone.
    takeWriteLock();
    m_writeLock->unlock();
}

static QString scratchName(const QString& name)
{
    static const QRegularExpression own(QStringLiteral("^scratch_[A-Za-z0-9_]+$"));
    if (!own.match(name).hasMatch())
        throw DbError(QStringLiteral("\"%1\" is not a name for a scratch table (scratch_ followed by letters, digits "
                                     "or _).")
                          .arg(name));
    return QStringLiteral("temp.") + name;
}

void Connection::MakeScratch(const QString& name, const QString& select, const QVariantList& params)
{
    auto* h = static_cast<sqlite3*>(sqliteHandle());
    if (m_kind != Kind::Embedded || !h)
        throw DbError(QStringLiteral("Scratch tables are kept by the embedded databases alone."));
    // Made and dropped by the connection itself, not by a statement of the
    // program: what `select` reads is checked when its rows are added.
    const QString step = QStringLiteral("CREATE TEMP TABLE %1 AS SELECT * FROM (%2) WHERE 0").arg(name, translate(select));
    // One made for the same rows already is emptied and kept: making a table
    // anew changes the schema, and every statement prepared on it (the rows
    // added, the report's query, a long text each) would be compiled again.
    if (m_scratchShapes.value(name) == step && EmptyScratch(name))
        return;
    // The old one goes first (the lazy results still open read to their end).
    DropScratch(name);
    if (m_observer)
        m_observer(step, params, false);
    const QByteArray text = step.toUtf8();
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(h, text.constData(), int(text.size()), &st, nullptr);
    for (int i = 0; rc == SQLITE_OK && i < params.size(); ++i)
        rc = bindSqlite(st, i + 1, params[i]);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(st) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
    const QString error = QString::fromUtf8(sqlite3_errmsg(h));
    sqlite3_finalize(st);
    if (rc != SQLITE_OK)
        throw DbError(error);
    m_scratchShapes.insert(name, step);
}

void Connection::AppendScratch(const QString& name, const QString& select, const QVariantList& params)
{
    if (m_kind != Kind::Embedded)
        throw DbError(QStringLiteral("Scratch tables are kept by the embedded databases alone."));
    const QString table = scratchName(name);
    if (contract::checking()) {
        checkSource(select);
        checkBoundDates(select, params);
    }
    m_contract->source = select;
    m_scratchWrite = true;
    struct Restore { bool& b; ~Restore() { b = false; } } restore{ m_scratchWrite };
    run(QStringLiteral("INSERT INTO %1 ").arg(table) + translate(select), params);
}

void Connection::PrepareScratch(const QString& name, const QString& select)
{
    if (m_kind != Kind::Embedded)
        return;
    // the text AppendScratch runs, which is SQLite's already
    prepareText(QStringLiteral("INSERT INTO %1 ").arg(scratchName(name)) + translate(select), select);
}

void Connection::DropScratch(const QString& name)
{
    auto* h = static_cast<sqlite3*>(sqliteHandle());
    if (m_kind != Kind::Embedded || !h)
        return;
    const QByteArray text = QStringLiteral("DROP TABLE IF EXISTS %1").arg(scratchName(name)).toUtf8();
    // SQLite drops no table while a statement of the connection is reading: the
    // lazy results still open are read to their end first, as before a write.
    Settle();
    if (m_observer)
        m_observer(QString::fromUtf8(text), {}, false);
    m_scratchShapes.remove(name);
    if (sqlite3_exec(h, text.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        qWarning("The scratch table %s was not dropped: %s", qPrintable(name), sqlite3_errmsg(h));
}

bool Connection::EmptyScratch(const QString& name)
{
    auto* h = static_cast<sqlite3*>(sqliteHandle());
    if (m_kind != Kind::Embedded || !h)
        return false;
    const QByteArray text = QStringLiteral("DELETE FROM %1").arg(scratchName(name)).toUtf8();
    // no table is written while a statement of the connection reads it
    Settle();
    if (m_observer)
        m_observer(QString::fromUtf8(text), {}, false);
    if (sqlite3_exec(h, text.constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    qWarning("The scratch table %s was not emptied: %s", qPrintable(name), sqlite3_errmsg(h));
    return false;
}

void Connection::BeginTrans()
{
    if (m_inTrans)
        throw DbError(QStringLiteral("A transaction is already open on this connection."));
    if (m_kind != Kind::Embedded) {
        run(QStringLiteral("BEGIN TRANSACTION"), {});
        m_inTrans = true;
        return;
    }
    Settle();
    // The folder's writer lock makes a second workstation wait for this one; the
    // transaction itself is deferred, so SQLite locks, journals and syncs only the
    // files it reads or changes (an IMMEDIATE one would lock all nine).
    if (m_writeLock)
        takeWriteLock();
    try {
        run(QStringLiteral("BEGIN"), {});
    } catch (...) {
        if (m_writeLock)
            m_writeLock->unlock();
        throw;
    }
    m_inTrans = true;
}

void Connection::CommitTrans()
{
    if (!m_inTrans)
        throw DbError(QStringLiteral("No transaction is open."));
    run(m_kind == Kind::Embedded ? QStringLiteral("COMMIT") : QStringLiteral("COMMIT TRANSACTION"), {});
    m_inTrans = false;
    if (m_writeLock)
        m_writeLock->unlock();
}

void Connection::RollbackTrans()
{
    if (!m_inTrans)
        return;
    m_inTrans = false;
    struct Release {
        WriteLock* lock;
        ~Release() { if (lock) lock->unlock(); }
    } release{ m_writeLock.get() };
    run(m_kind == Kind::Embedded ? QStringLiteral("ROLLBACK") : QStringLiteral("ROLLBACK TRANSACTION"), {});
}

} // namespace db
