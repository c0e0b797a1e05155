#pragma once
// Named sources of rows that report files read as tables: a table of a report
// that names a source instead of a location reads the rows of the source's text
// (one SELECT in the server's dialect, taken as a derived table). The program
// registers its sources at start-up; the report engine knows nothing of what
// they read.
#include <QString>

namespace reports {

// Registers (or replaces) the source `name` (compared without regard to case).
void registerSource(const QString& name, const QString& selectText);

// The text of the source `name`; empty when none is registered.
QString sourceText(const QString& name);

} // namespace reports
