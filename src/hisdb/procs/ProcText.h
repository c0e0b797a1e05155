#pragma once
// Text and value handling the stored-procedure stand-ins share.
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerText.h"
#include <QRegularExpression>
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

// Whether a number goes beyond the server's decimal(18, 2), the type of the
// bill's quantities and amounts: more than 16 figures before the point once
// rounded to cents. Read from its text where it is written in plain figures,
// exactly as the server reads it (a double cannot tell 9999999999999999.99
// from 10000000000000000); a number in exponent form by its value.
inline bool beyondBillFigures(const QString& text, double value)
{
    static const QRegularExpression plain(QStringLiteral("^[+-]?0*([0-9]*)(?:\\.([0-9]*))?$"));
    const QRegularExpressionMatch m = plain.match(text.trimmed());
    if (!m.hasMatch())
        return !(std::fabs(value) < 1e16);
    const QString whole = m.captured(1);
    const QString cents = m.captured(2);
    if (whole.size() != 16)
        return whole.size() > 16;
    // Sixteen nines and cents that round up to a whole unit make seventeen figures.
    return whole == QString(16, QLatin1Char('9')) && cents.startsWith(QLatin1String("99")) && cents.size() > 2
        && cents[2] >= QLatin1Char('5');
}

// A numeric value of a procedure: blank means none (NULL); anything else must
// read as a number, as the database's own conversion insists, and fit the
// bill's decimal(18, 2), as the server's conversion insists.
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
    if (beyondBillFigures(t, v))
        throw db::DbError(QStringLiteral("Arithmetic overflow error converting varchar to data type numeric (%1 '%2'): "
                                         "the largest figure decimal(18, 2) holds is 9999999999999999.99.")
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
