#pragma once
#include "platform/db/Connection.h"
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace hisdb {

class DamageCheckProgress;

// The hospital databases of the embedded backend: one SQLite file per database in
// a data folder. `Velmora` is the main file; the others are attached by name.
QStringList databaseNames();              // Velmora first, then the attached ones
QString databaseFile(const QString& dataDir, const QString& dbName);

// How a data folder may be prepared. A folder is filled (schema only) only when it
// is empty; an existing folder that lacks one of its database files, or holds an
// empty or unreadable one, is refused with an error naming the file and nothing is
// created or changed. The one exception is a database file that a newer version
// of the program adds to the set: its migrations create it, and a note says so.
//
// A fill is marked in the folder until it is complete, so that a fill cut off
// (the program killed while filling) is never taken for a hospital: the next
// start that would fill an empty folder the same way starts it over; any other
// start is refused with what to do.
struct FolderOptions {
    bool createFolder = false; // a missing folder is created (else: "No data folder at ...")
    bool fillEmpty = true;     // an empty folder gets the schema (else it is an error)
    bool demo = false;         // ... and the demo data (seedDemoData)
    // Every page of every file is checked (SQLite's quick_check) before anything
    // is changed (but for the journals of a save cut off, rolled back once the
    // files no save was writing are found sound): a damaged file is refused with
    // an error naming it. How far it has come goes to `progress` (may be null),
    // which another thread may read while it runs.
    bool checkForDamage = false;
    DamageCheckProgress* progress = nullptr;
    // The database files and the first set of them (files every folder has had
    // from its start); a file outside the first set that the folder has never had
    // is the newer version's addition. Empty: databaseNames().
    QStringList databases;
    QStringList firstSet;
};
struct FolderResult {
    bool filled = false; // the folder was empty and has been given the schema
    QStringList notes;   // what was created in an existing folder, for the user
};
FolderResult prepareDataFolder(const QString& dataDir, const FolderOptions& options = {});

// Checks a folder's database files without changing anything; throws db::DbError
// naming the first file that is missing, empty, unreadable, not writable by the
// signed-in user (or in a folder he cannot write) or, with checkForDamage, damaged.
void checkDatabaseFiles(const QString& dataDir, const FolderOptions& options = {});

// Creates the folder when missing, fills it when empty and applies every schema
// migration not yet applied (each file records what it has in its table
// schema_version). Returns true when the folder had no databases before.
bool ensureSchema(const QString& dataDir);

// Opens the program's connection on a data folder: an empty folder is filled
// first, an existing one checked and brought up to date (prepareDataFolder).
std::unique_ptr<db::Connection> openEmbedded(const QString& dataDir);

// A crash can leave super-journals (`Velmora.db-mj...`) of multi-file transactions
// that nothing removes. One is stale when no journal of the set still names it
// (no rollback needs it); those are removed. Returns how many were.
int removeStaleSuperJournals(const QString& dataDir);

// Whether the last program to write the folder ended in the middle of a save
// (an unclean shutdown): a database has a journal that SQLite would roll back
// (not one of a fill that was cut off, which is started over or refused). A
// journal whose header is zeroed, or whose commit is complete, is no sign of one.
bool journalsLeftBehind(const QString& dataDir);

// Whether the folder is being filled, or a fill of it was cut off: it holds no
// hospital yet (the next start fills it again or refuses it).
bool fillMarked(const QString& dataDir);

// Whether anybody can log in to the embedded databases: an employee of the
// employee master has a password.
bool hasEmployeeWithPassword(db::Connection& conn);

// Stores the unit's deletion password (its hash, DeletionPassword::Hash) in the
// embedded databases, as the administrator of a hospital's server stores the
// printed hash: the program itself only reads the setting.
void setDeletionPassword(db::Connection& conn, const QString& password);

// SQLite's locking is not reliable on a network file system: true (and the file
// system's name) when `path` lies on one.
bool onNetworkFileSystem(const QString& path, QString* fileSystem = nullptr);
// The classification behind it, by statfs's f_type.
bool isNetworkFileSystemType(quint64 type, QString* name = nullptr);

// Demo data: seeders registered by each area run in order, in one transaction,
// when a data folder is created with --demo.
using Seeder = std::function<void(db::Connection&)>;
bool registerDemoSeeder(int order, const QString& name, Seeder fn);
// `madeAt` is the moment the folder is made: every row's date and time lies
// before it (demo::madeAt() while the seeders run). Tests give another moment.
void seedDemoData(db::Connection& conn, const QDateTime& madeAt = QDateTime::currentDateTime());
// The stand-in server's clock, which the procedures stamp their rows with: now,
// or the moment the demo is made while the demo data is being filled in.
QDateTime serverNow();

// The log-in of the demo data, printed by the run command.
inline constexpr const char* kDemoEmployee = "1001";
inline constexpr const char* kDemoPassword = "nurse123";

} // namespace hisdb
