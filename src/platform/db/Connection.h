#pragma once
#include "Recordset.h"
#include "SpCall.h"
#include "SqlDialect.h"
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;

namespace db {

class WriteLock;
enum class CursorLocation { Server = 2, Client = 3 };

// The room a save needs at least on the disk of the embedded data folder (its
// journal and the pages it adds).
constexpr qint64 kRoomForASave = 1024 * 1024;
// When the disk of the embedded data folder `dataDir` (or SQLite's folder of
// temporary files, on a fuller disk) has less room than a save needs: what to
// tell the user (one sentence), naming the folder and what is left there.
// Empty otherwise.
QString noRoomForSaves(const QString& dataDir);
// The warning said when work begins on such a disk (at the start, at a log-in):
// that space is low there (naming the folder and what is left), that
// `whatWorks` ("The program starts"), and that saves may fail when the space
// runs out. Empty when there is room.
QString lowRoomForSavesWarning(const QString& dataDir, const QString& whatWorks);

// The program's one database connection (the stand-in for the ADO connection).
// Two backends share this interface: the embedded SQLite files (default, with the
// SQL Server forms rewritten and stored procedures run by registered stand-ins)
// and the hospital's SQL Server through ODBC (SQL passed through unchanged).
// Every value travels as a bound parameter.
class Connection {
public:
    enum class Kind { Embedded, Odbc };

    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Embedded: `mainFile` is the unit's own database, `attachments` (schema name,
    // file) the other hospital databases.
    static std::unique_ptr<Connection> openSqlite(const QString& mainFile,
                                                  const QList<QPair<QString, QString>>& attachments,
                                                  const QString& mainDatabaseName = QStringLiteral("Velmora"));
    // Production: an ODBC connection string (DRIVER=...;SERVER=...;DATABASE=...);
    // user and password are handed over apart, never written into the string.
    static std::unique_ptr<Connection> openOdbc(const QString& connectionString, const QString& user,
                                                const QString& password);

    // Runs a statement (values bound to `?` in order) or a procedure call text /
    // bare procedure or table name. Returns the rows, if any.
    Recordset Execute(const QString& sql, const QVariantList& params = {});
    Recordset Execute(const SpCall& call);
    // As Execute, but the rows of the result are read only as they are asked
    // for, so that a long list shows its first rows at once. Until they are
    // all read the statement holds SQLite's read lock on the files it reads:
    // the rest is read before this connection writes (Settle), and a window
    // reads it in small steps while the user does nothing. The ODBC backend
    // reads the whole result, as Execute does.
    Recordset ExecuteLazy(const QString& sql, const QVariantList& params = {});
    Recordset ExecuteLazy(const SpCall& call);
    // The rows of the call read forward a page at a time (RowStream), none of
    // them kept once handed over: a list of years of rows in flat memory.
    // Between pages the statement holds the read lock as a lazy result does;
    // a write on this connection (Settle) lets it go instead of reading the
    // rest, and the next page runs the call again and steps over the rows
    // already handed over. The ODBC backend reads the whole result first and
    // hands it over by pages.
    std::unique_ptr<RowStream> ExecuteStream(const SpCall& call);
    std::unique_ptr<RowStream> ExecuteStream(const QString& sql, const QVariantList& params = {});
    // Reads every lazy result of this connection to its end.
    void Settle();

    // Before a long read of an embedded folder: waits until the saves already
    // waiting for the folder's writer lock have ended. A read holds the files it
    // reads until it ends and a save's commit waits for it; a long read started
    // ahead of saves already queued would make each of them wait for a read of
    // its own, one after another. Nothing to do inside a transaction or on a
    // server.
    void WaitForQueuedSaves();

    // Embedded only. A scratch table: a table of this connection alone, in
    // SQLite's temporary schema (in no file of the folder, seen by no other
    // workstation), named scratch_<letters, digits or _>; SQL names it
    // "temp.<name>". MakeScratch makes it with the columns of `select` (the
    // server's dialect) and no rows; one made for the same `select` already is
    // emptied and kept, so that the statements prepared on it stay prepared.
    // AppendScratch adds the rows of `select` in one statement: it holds the
    // folder's files only while it reads them and takes no writer's turn, since
    // it writes none of them. EmptyScratch takes every row out and keeps the
    // table (false when it could not); DropScratch drops it.
    void MakeScratch(const QString& name, const QString& select, const QVariantList& params = {});
    void AppendScratch(const QString& name, const QString& select, const QVariantList& params = {});
    // Prepares the statement AppendScratch runs for `select`, as Prepare does.
    void PrepareScratch(const QString& name, const QString& select);
    bool EmptyScratch(const QString& name);
    void DropScratch(const QString& name);

    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    bool InTransaction() const { return m_inTrans; }

    // ADO-like values
    QString DefaultDatabase = QStringLiteral("VELMORA");
    int CommandTimeout() const { return m_commandTimeout; }
    void setCommandTimeout(int seconds);
    CursorLocation cursorLocation = CursorLocation::Server;
    const QString& ConnectionString() const { return m_connectionString; }

    Kind kind() const { return m_kind; }
    bool isEmbedded() const { return m_kind == Kind::Embedded; }
    const SqlDialect& dialect() const { return m_dialect; }
    // Embedded only: the folder holding the database files.
    QString dataDir() const { return m_dataDir; }
    // Whether `name` (DB..table) is a table or view of the embedded databases.
    bool tableExists(const QString& name);
    // SQL as it goes to the backend (rewritten for the embedded one).
    QString translate(const QString& sql) const;
    // Embedded only: rewrites and prepares a statement the program is about to
    // run, so that its first run does not wait for it (nothing on a server,
    // which keeps its own plans).
    void Prepare(const QString& sql);
    QSqlDatabase& qtDatabase() { return m_db; }
    // Embedded only: the native sqlite3* handle (for benchmarks and functions).
    void* sqliteHandle() const;

    // Statements the connection has run, in order, when recording is on (tests).
    void setRecording(bool on) { m_recording = on; if (on) m_log.clear(); }
    const QStringList& statementLog() const { return m_log; }

    // Embedded only: told of every statement as it goes to SQLite (the
    // stand-ins' own included), with its values and whether it only reads,
    // before it runs. Benchmarks replay a road's statements through it.
    using StatementObserver = std::function<void(const QString& sql, const QVariantList& params, bool readOnly)>;
    void setStatementObserver(StatementObserver observer) { m_observer = std::move(observer); }
    // The contract's checks of the program's own statements (Contract.h); the
    // state the embedded backend's authorizer keeps.
    struct ContractState;

private:
    struct StatementCache;
    struct Cursor;
    struct Stream;
    void settleExcept(const RowSource* keep);
    std::unique_ptr<RowStream> startStream(std::function<Recordset()> open);
    Connection(Kind kind);
    Recordset run(const QString& sql, const QVariantList& params);
    static Recordset collect(QSqlQuery& q, Recordset* shape);
    Recordset runSqlite(sqlite3* h, const QString& sql, const QVariantList& params);
    sqlite3_stmt* prepareSqlite(sqlite3* h, const QString& sql, int level);
    // Prepare of the statement as it goes to SQLite (`text`), written as `source`.
    void prepareText(const QString& text, const QString& source);
    Recordset callOdbc(const SpCall& call);
    void registerFunctions();
    void checkSource(const QString& sql);
    void checkBoundDates(const QString& sql, const QVariantList& params);
    void checkCall(const SpCall& call);
    int busyWaitMs() const;
    void takeWriteLock();

    Kind m_kind;
    QSqlDatabase m_db;
    QString m_name;
    QString m_connectionString;
    QString m_dataDir;
    QStringList m_files; // embedded: the database files, the main one first
    SqlDialect m_dialect;
    int m_commandTimeout = 30;
    bool m_inTrans = false;
    bool m_recording = false;
    QStringList m_log;
    StatementObserver m_observer;
    // The program runs the same few hundred statements over and over: their
    // rewritten text and their prepared form are kept (embedded backend).
    mutable QHash<QString, QString> m_translations;
    std::unique_ptr<StatementCache> m_statements;
    std::unique_ptr<WriteLock> m_writeLock; // embedded only
    // Lazy results still being read; while m_lazy is set, a statement with rows
    // gives one.
    std::vector<std::weak_ptr<Cursor>> m_cursors;
    int m_lazy = 0;
    bool m_scratchWrite = false; // the statement running writes a scratch table alone
    QHash<QString, QString> m_scratchShapes; // scratch table -> the statement that made it
    std::unique_ptr<ContractState> m_contract; // embedded only
};

} // namespace db
