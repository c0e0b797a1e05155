#pragma once
// Text and value handling the stored-procedure stand-ins share.
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerText.h"
#include "platform/format/Formats.h"
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cmath>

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

// A numeric value of a procedure, the one reading every stand-in gives a
// figure: blank means none (NULL); anything else must read as a number (never
// "NaN" or "inf", which the server's numeric does not hold), as the
// database's own conversion insists, and lie within
// the largest figure every save of the program takes (Formats::LargestFigure),
// either side of zero. The server's decimal(18, 2) would take more, but these
// tables keep a figure as a double, which holds 15 significant digits exactly:
// 99999999999999.99 would be stored as 99999999999999.98 and 9999999999999.995
// as 9999999999999.994. A figure is refused rather than kept otherwise than it
// was given.
inline QVariant numericOrNull(const QString& text, const char* what)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant();
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        throw db::DbError(QStringLiteral("Error converting data type varchar to numeric (%1 '%2').")
                              .arg(QString::fromLatin1(what), quotedValue(text)));
    if (!Formats::WithinLargestFigure(v))
        throw db::DbError(QStringLiteral("Arithmetic overflow error converting varchar to data type numeric (%1 '%2'): "
                                         "the largest figure kept is %3, either side of zero.")
                              .arg(QString::fromLatin1(what), quotedValue(text), Formats::Amount(Formats::LargestFigure)));
    return v;
}

// A figure a table keeps as text (a package line, a print row): read and
// bounded as numericOrNull reads it, then stored as given, blank included.
inline QString figureText(const QString& text, const char* what)
{
    numericOrNull(text, what);
    return text.trimmed();
}

// A counter's next number (a slip sequence): a whole number from 0 up to the
// largest figure; a negative or broken number would hand out numbers no slip
// can carry.
inline qint64 counterNumber(const QString& text, const char* procedure, const char* what)
{
    const QVariant v = numericOrNull(text, what);
    if (v.isNull())
        throw db::DbError(QStringLiteral("Procedure %1: the %2 is required and was not given.")
                              .arg(QLatin1String(procedure), QLatin1String(what)));
    const double n = v.toDouble();
    if (n < 0 || n != std::floor(n))
        throw db::DbError(QStringLiteral("Procedure %1: the %2 '%3' is not a whole number from 0.")
                              .arg(QLatin1String(procedure), QLatin1String(what), quotedValue(text)));
    return qint64(n);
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

// The rules of the tables a stand-in writes (NOT NULL, CHECK, UNIQUE) are checked
// before the write, so that a bad value is refused naming it in the program's
// words, never with the database's constraint text.

// A number the table must hold (an amount, a quantity): blank is refused as a
// missing value, anything else must read as a number.
inline double requiredNumber(const QString& text, const char* procedure, const char* what)
{
    requiredValue(text, procedure, what);
    return numericOrNull(text, what).toDouble();
}

// A code the table takes from a short list only (a transaction type D or C):
// anything else is refused. Answers the code as stored (upper case).
inline QString listedValue(const QString& value, const QStringList& allowed, const char* procedure, const char* what)
{
    const QString code = value.trimmed().toUpper();
    if (!allowed.contains(code))
        throw db::DbError(QStringLiteral("Procedure %1: the %2 '%3' is not one of %4.")
                              .arg(QLatin1String(procedure), QLatin1String(what), quotedValue(value),
                                   allowed.join(QStringLiteral(", "))));
    return code;
}

// The key of a new row, drawn from its counter, must not be on file yet: a
// counter set back (rows restored from elsewhere) would give a number twice.
// `table` and `column` are the procedure's own names.
inline void refuseKeyOnFile(db::Connection& conn, const char* table, const char* column, const QString& key,
                            const char* procedure, const char* what)
{
    if (!conn.Execute(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(QLatin1String(table), QLatin1String(column)),
                      { key })
             .EOF_())
        throw db::DbError(QStringLiteral("Procedure %1: the %2 '%3' drawn from its counter is already on file; the "
                                         "counter is behind the numbers on file.")
                              .arg(QLatin1String(procedure), QLatin1String(what), quotedValue(key)));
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
