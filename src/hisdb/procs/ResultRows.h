#pragma once
// What the result procedures share: the date columns of a result row are
// answered as texts in the request-time form, as the departments' systems
// answer them.
#include "common/Formats.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include <QStringList>

namespace hisdb {

// The rows of `rs` with the named columns turned into "MM/DD/YYYY hh:mm:ss AM/PM"
// texts (a null stays null).
inline db::Recordset withDateTexts(const db::Recordset& rs, const QStringList& dateFields)
{
    QVector<int> cols;
    for (const QString& f : dateFields)
        cols << rs.indexOf(f);
    QVector<QVector<QVariant>> rows = rs.rows();
    for (auto& row : rows)
        for (int c : cols)
            if (c >= 0 && c < row.size() && !row[c].isNull())
                row[c] = Formats::RequestTime(db::parseDateTimeText(row[c].toString()));
    return db::Recordset(rs, rows);
}

// A required key: refused when it is blank, as the server's procedure refuses it.
inline QString requiredKey(const QStringList& args, int i, const char* procName, const char* what)
{
    QString v = i < args.size() ? args[i] : QString();
    while (v.endsWith(QLatin1Char(' ')))
        v.chop(1);
    if (v.trimmed().isEmpty())
        throw db::DbError(QStringLiteral("Procedure %1 expects parameter %2 (%3), which was not supplied.")
                              .arg(QString::fromLatin1(procName)).arg(i + 1).arg(QString::fromLatin1(what)));
    return v;
}

} // namespace hisdb
