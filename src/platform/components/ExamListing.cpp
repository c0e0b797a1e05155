/*
 * Finds the active exams of one department in STATION..tbNurseExam. Matches tries an exact code
 * first and falls back to a begins-with search on the description; Find narrows those matches to
 * one exam and asks the caller's chooser only when several remain.
 */
#include "ExamListing.h"
#include "platform/db/Connection.h"
#include "platform/db/LikePattern.h"
#include "platform/db/Recordset.h"

namespace components::ExamListing {

namespace {

// Reads every row into an Exam, taking a Null SectionCode as ""; the recordset is taken by value
// because the loop moves it to its end.
QList<Exam> read(db::Recordset rs)
{
    QList<Exam> out;
    for (; !rs.EOF_(); rs.MoveNext())
        out.append(Exam{ rs.Text(QStringLiteral("Code")), rs.Text(QStringLiteral("Description")),
                         rs.IsNull(QStringLiteral("SectionCode")) ? QString() : rs.Text(QStringLiteral("SectionCode")) });
    return out;
}

} // namespace

QList<Exam> Matches(db::Connection& conn, const QString& department, const QString& text)
{
    const QString key = text.trimmed();
    if (key.isEmpty())
        return {};
    // An exact code hit ends the search, even when some names also begin with the text.
    QList<Exam> exact = read(conn.Execute(
        QStringLiteral("SELECT Code, Description, SectionCode FROM STATION..tbNurseExam "
                       "WHERE RevenueID = ? AND Status = 'A' AND Code = ?"),
        { department, key }));
    if (!exact.isEmpty())
        return exact;
    // BeginsWithPattern makes the key a prefix pattern escaped with backslash, so a typed % or _
    // matches only itself.
    return read(conn.Execute(QStringLiteral("SELECT Code, Description, SectionCode FROM STATION..tbNurseExam "
                                            "WHERE RevenueID = ? AND Status = 'A' AND Description LIKE ? ESCAPE '\\' "
                                            "ORDER BY Description"),
                             { department, db::BeginsWithPattern(key) }));
}

bool Find(db::Connection& conn, const QString& department, const QString& text,
          const std::function<int(const QList<Exam>&)>& choose, Exam* found)
{
    const QList<Exam> m = Matches(conn, department, text);
    int pick = -1;
    // A single match is taken without asking; with several and no chooser, nothing is found.
    if (m.size() == 1)
        pick = 0;
    else if (m.size() > 1 && choose)
        pick = choose(m);
    // Rejects -1 and any index outside the list, e.g. 3 when there are three matches.
    if (pick < 0 || pick >= m.size())
        return false;
    // found may be null when only the yes or no is wanted.
    if (found)
        *found = m[pick];
    return true;
}

} // namespace components::ExamListing
