#pragma once
// Text and value handling the stored-procedure stand-ins share.
#include "platform/db/DbError.h"
#include "platform/db/ServerText.h"
#include <QString>
#include <QStringList>
#include <QVariant>

namespace hisdb {

using db::likeLiteral;
using db::likePrefix;
using db::withoutTrailingBlanks;

// A value as an error message quotes it: at most its first 80 characters.
inline QString quotedValue(const QString& value)
{
    constexpr int kMax = 80;
    return value.size() <= kMax ? value : value.left(kMax) + QStringLiteral("...");
}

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
                              .arg(QString::fromLatin1(what), quotedValue(text)));
    return v;
}

// A required value of a stand-in: blank (or NULL) is refused as the server refuses
// it, naming the procedure and the value, before anything is changed.
inline QString requiredValue(const QString& value, const char* procedure, const char* what)
{
    const QString t = value.trimmed();
    if (t.isEmpty())
        throw db::DbError(QStringLiteral("Procedure %1: the %2 is required and was not given.")
                              .arg(QLatin1String(procedure), QLatin1String(what)));
    return value;
}

// A procedure called with the wrong number of values is refused as the server
// refuses it.
inline void expectValueCount(const QStringList& args, int n, const char* procedure)
{
    if (args.size() != n)
        throw db::DbError(QStringLiteral("Procedure %1 expects %2 parameters, %3 given.")
                              .arg(QLatin1String(procedure))
                              .arg(n)
                              .arg(args.size()));
}

} // namespace hisdb
