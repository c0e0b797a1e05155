/*
 * Queries the ultrasound exam master, either for one exam by exact code or for a name-ordered
 * recordset of exams whose name starts with the typed text.
 */
#include "UltraExamSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/ServerText.h"
#include "platform/db/Recordset.h"

namespace UltraExamSearch {

std::optional<Exam> ByCode(db::Connection& conn, const QString& code)
{
    db::Recordset rs = conn.Execute(
        QStringLiteral("select ultraexamid, ultraexam from build_file..tbcoultraexam where ultraexamid = ?"), { code });
    // An unknown code gives nullopt rather than an empty Exam, so callers can tell a miss from a
    // blank name.
    if (rs.EOF_())
        return std::nullopt;
    return Exam{ rs.Text(QStringLiteral("ultraexamid")), rs.Text(QStringLiteral("ultraexam")) };
}

db::Recordset NameStartsWith(db::Connection& conn, const QString& text)
{
    return conn.Execute(QStringLiteral("select ultraexam, ultraexamid from build_file..tbcoultraexam "
                                       "where ultraexam like ? escape '\\' order by ultraexam"),
                        { db::likePrefix(text) });
}

} // namespace UltraExamSearch
