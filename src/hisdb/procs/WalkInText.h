#pragma once
// Value checks shared by the stand-ins of the cash and walk-in patient records.
#include "ProcText.h"
#include <QDate>
#include <QStringList>

namespace hisdb {

// A birth date as the registration windows send it: "mm/dd/yyyy", or blank (or
// an untouched "/  /" mask) for none, which is stored as NULL. Anything else, or
// a date after today, is refused.
inline QVariant birthDateOrNull(const QString& text, const char* procedure)
{
    QString t = text.trimmed();
    if (t.isEmpty() || t.remove(QLatin1Char(' ')) == QLatin1String("//"))
        return QVariant();
    QDate d = QDate::fromString(text.trimmed(), QStringLiteral("MM/dd/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(text.trimmed().left(10), Qt::ISODate);
    if (!d.isValid() || d > QDate::currentDate())
        throw db::DbError(QStringLiteral("Procedure %1: '%2' is not a valid birth date.")
                              .arg(QLatin1String(procedure), quotedValue(text)));
    return d.toString(Qt::ISODate);
}

// The sex code as stored: "M" or "F"; anything else is refused.
inline QString sexCode(const QString& text, const char* procedure)
{
    const QString t = text.trimmed().toUpper();
    if (t != QLatin1String("M") && t != QLatin1String("F"))
        throw db::DbError(QStringLiteral("Procedure %1: unknown sex '%2'.")
                              .arg(QLatin1String(procedure), quotedValue(text)));
    return t;
}

// A civil status code 0 to 5, or blank for none (stored as NULL).
inline QVariant civilStatusOrNull(const QString& text, const char* procedure)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant();
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok || v < 0 || v > 5)
        throw db::DbError(QStringLiteral("Procedure %1: unknown civil status '%2'.")
                              .arg(QLatin1String(procedure), quotedValue(text)));
    return QString::number(v);
}

} // namespace hisdb
