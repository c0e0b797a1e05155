#pragma once
// Text and value handling the stored-procedure stand-ins share.
#include "platform/db/DbError.h"
#include "platform/db/ServerText.h"
#include <QString>
#include <QVariant>

namespace hisdb {

using db::likeLiteral;
using db::likePrefix;
using db::withoutTrailingBlanks;

// A numeric value of a procedure: blank means none (NULL); anything else must
// read as a number, as the database's own conversion insists.
inline QVariant numericOrNull(const QString& text, const char* what)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant();
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        throw db::DbError(QStringLiteral("Error converting data type varchar to numeric (%1 '%2').")
                              .arg(QString::fromLatin1(what), text));
    return v;
}

} // namespace hisdb
