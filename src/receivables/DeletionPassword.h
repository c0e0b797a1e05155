#pragma once
#include <QString>

namespace db { class Connection; }

// The unit's deletion password. Only its salted hash is stored, in the settings
// the program keeps itself (Velmora..tq_UnitSettings); entries are compared in
// upper case, untrimmed.
namespace DeletionPassword {

// True when the entry matches the stored password; never when none is set.
bool Check(db::Connection& conn, const QString& entry);
// The hash stored for `password` (upper-cased). The program only reads it: the
// administrator stores it (hisdb::setDeletionPassword on the embedded databases).
QString Hash(const QString& password);

} // namespace DeletionPassword
