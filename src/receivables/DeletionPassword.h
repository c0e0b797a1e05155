#pragma once
#include <QString>

namespace db { class Connection; }

// The unit's deletion password. Only its salted hash is stored, in the settings
// the program keeps itself (Velmora..tq_UnitSettings); entries are compared in
// upper case, untrimmed.
namespace DeletionPassword {

// True when the entry matches the stored password; never when none is set.
bool Check(db::Connection& conn, const QString& entry);
// Stores the hash of `password` (upper-cased) as the unit's deletion password.
void Set(db::Connection& conn, const QString& password);
// The hash that Set stores for `password`.
QString Hash(const QString& password);

} // namespace DeletionPassword
