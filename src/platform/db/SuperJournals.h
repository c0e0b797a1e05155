#pragma once
#include <QStringList>

namespace db {

// A commit over several database files keeps a super-journal
// (`<main database file>-mj...`) beside them while it commits. A process killed
// between writing it and naming it in the files' own journals leaves it behind,
// and nothing of SQLite's ever removes it. One is stale when no journal it lists
// still names it: no rollback needs it.
//
// Removes the stale super-journals of the databases `databaseFiles` (paths);
// answers how many were removed. Only for a holder of the folder's writer lock:
// a commit under way has a super-journal that its journals do not name yet.
int removeStaleSuperJournals(const QStringList& databaseFiles);

} // namespace db
