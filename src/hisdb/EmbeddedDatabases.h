#pragma once
#include "platform/db/Connection.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace hisdb {

// The hospital databases of the embedded backend: one SQLite file per database in
// a data folder. `Velmora` is the main file; the others are attached by name.
QStringList databaseNames();              // Velmora first, then the attached ones
QString databaseFile(const QString& dataDir, const QString& dbName);

// Creates missing files and applies every schema migration not yet applied
// (each file records what it has in its table schema_version). Returns true when
// the folder had no databases before.
bool ensureSchema(const QString& dataDir);

// Opens the program's connection on a data folder (schema ensured first).
std::unique_ptr<db::Connection> openEmbedded(const QString& dataDir);

// Demo data: seeders registered by each area run in order, in one transaction,
// when a data folder is created with --demo.
using Seeder = std::function<void(db::Connection&)>;
bool registerDemoSeeder(int order, const QString& name, Seeder fn);
void seedDemoData(db::Connection& conn);

// The log-in of the demo data, printed by the run command.
inline constexpr const char* kDemoEmployee = "1001";
inline constexpr const char* kDemoPassword = "nurse123";

} // namespace hisdb
