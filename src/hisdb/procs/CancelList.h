#pragma once
// The request cancellation's search, as its stand-in runs it.
#include <QString>

namespace db {
class Connection;
}

namespace hisdb {

// The requests that can be cancelled among the account's movements that
// `where` keeps (a condition through the alias a), of the registrations that
// `registrations` selects when given (a query of one column, IdNum, its values
// bound ahead of those of `where`), one row per request: RequestNum, RefNum,
// Patient, Exam, TransDate, newest first. `listed`, when given, keeps the
// requests whose TransDate, MIN(l.TransDate), it holds (its values bound last).
QString cancelListSql(const QString& where, const QString& registrations = QString(),
                      const QString& listed = QString());

// The most registrations (by name: of those with a line of the unit, among at
// most twice as many of the name) or slip lines (by slip) that the search sums
// in one statement; a text that finds more is read a span of the history at a
// time. Tests set it low to walk the spans on a small hospital.
int cancelListSumAtOnce();
void setCancelListSumAtOnce(int most);

// Prepares the search's statements on the embedded databases (the text summed
// at once and its first spans, by name and by slip), so that the first search
// of a connection does not wait for their rewriting and planning.
void prepareCancelList(db::Connection& conn);

} // namespace hisdb
