#pragma once
#include <QString>

struct sqlite3;

namespace db {

// Texts compared as the hospital's server compares them: every letter without
// regard to case, not only A to Z ("peña" = "PEÑA").
//
// installTextFolding puts on an embedded database handle:
//   - the collation NOCASE, which the key and name columns and their indexes
//     use, folding the case of every letter (SQLite's own folds ASCII only);
//   - upper() and lower() for every letter;
//   - tq_like(x, pattern[, escape]): LIKE with that folding, and
//     tq_likefrom(pattern[, escape]) / tq_liketo(pattern[, escape]): the bounds,
//     in that collation, of the texts the pattern can match, so that a search
//     keeps the column's index (the dialect layer writes LIKE with them).
// Every handle that opens the databases gets it before it reads or writes an
// index, so that an index is ordered as it is searched.
void installTextFolding(sqlite3* h);

// A text with the case of every letter folded, as the collation compares it.
QString foldedCase(const QString& text);

} // namespace db
