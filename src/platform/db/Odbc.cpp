/*
 * Reads and writes ODBC connection strings as ordered key/value pairs, and builds the text and
 * bound values of a stored-procedure call. parseConnectionString splits the text into pairs.
 * composeConnectionString joins them back, putting braces around values that need them.
 * withoutCredentials and savedConnectionString parse, drop some keys and compose again, so they
 * return the composed form and not the caller's spelling. callStatement and callValues go
 * together: one placeholder per value, in the same order.
 */
#include "Odbc.h"
#include <QStringList>

namespace db::odbc {

// Reads the text in one pass, key by key; for example `Driver={A;B};UID=x` gives ("Driver", "A;B")
// and ("UID", "x"). Repeated keys are all kept, in order.
QList<QPair<QString, QString>> parseConnectionString(const QString& text)
{
    QList<QPair<QString, QString>> out;
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        // key
        int eq = i;
        while (eq < n && text[eq] != '=' && text[eq] != ';')
            ++eq;
        const QString key = text.mid(i, eq - i).trimmed();
        // An empty segment such as the one between ";;" also lands here, with an empty key.
        if (eq >= n || text[eq] == ';') { // a key without value: skip it
            i = eq + 1;
            continue;
        }
        i = eq + 1;
        while (i < n && text[i] == ' ')
            ++i;
        QString value;
        if (i < n && (text[i] == '"' || text[i] == '\'')) { // ADO's quoted value: a doubled quote is one
            const QChar q = text[i++];
            while (i < n) {
                if (text[i] == q) {
                    if (i + 1 < n && text[i + 1] == q) {
                        value += q;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text[i++];
            }
            // As after a brace, anything between the closing quote and the next ';' is dropped. A
            // quote that never closes takes the rest of the text.
            while (i < n && text[i] != ';')
                ++i;
        } else if (i < n && text[i] == '{') {
            ++i;
            while (i < n) {
                if (text[i] == '}') {
                    if (i + 1 < n && text[i + 1] == '}') {
                        value += '}';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text[i++];
            }
            while (i < n && text[i] != ';') // anything between the brace and the next ';' is ignored
                ++i;
        } else {
            const int end = int(text.indexOf(';', i));
            const int stop = end < 0 ? n : end;
            // Only an unquoted value is trimmed; quoted and braced values keep their spaces.
            value = text.mid(i, stop - i).trimmed();
            i = stop;
        }
        ++i; // past ';'
        // A pair with an empty key, such as "=x", is read but not returned.
        if (!key.isEmpty())
            out.append({ key, value });
    }
    return out;
}

// A value with a space is braced too, so "a b" is written as "{a b}".
static bool needsBraces(const QString& key, const QString& v)
{
    // Driver names go in braces by custom ({FreeTDS}, {ODBC Driver 18 for SQL Server}).
    return key.compare(QLatin1String("DRIVER"), Qt::CaseInsensitive) == 0 || v.contains(';') || v.contains('{')
        || v.contains('}') || v.contains(' ');
}

QString composeConnectionString(const QList<QPair<QString, QString>>& pairs)
{
    QStringList parts;
    for (const auto& [k, v] : pairs) {
        if (needsBraces(k, v))
            parts << k + QStringLiteral("={") + QString(v).replace('}', QStringLiteral("}}")) + '}';
        else
            parts << k + '=' + v;
    }
    return parts.join(';');
}

QString valueOf(const QString& connectionString, const QString& key)
{
    // When a key repeats, the first value wins.
    for (const auto& [k, v] : parseConnectionString(connectionString))
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return v;
    return QString();
}

static bool isUserKey(const QString& k)
{
    return k.compare(QLatin1String("UID"), Qt::CaseInsensitive) == 0
        || k.compare(QLatin1String("User ID"), Qt::CaseInsensitive) == 0
        || k.compare(QLatin1String("User"), Qt::CaseInsensitive) == 0
        || k.compare(QLatin1String("UserID"), Qt::CaseInsensitive) == 0
        || k.compare(QLatin1String("Username"), Qt::CaseInsensitive) == 0;
}

static bool isPasswordKey(const QString& k)
{
    return k.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0
        || k.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0
        || k.compare(QLatin1String("Pass"), Qt::CaseInsensitive) == 0
        || k.compare(QLatin1String("Pwd"), Qt::CaseInsensitive) == 0;
}

// `found` may be null. When a user or password key repeats, the last value is the one stored.
QString withoutCredentials(const QString& connectionString, Credentials* found)
{
    QList<QPair<QString, QString>> kept;
    for (const auto& p : parseConnectionString(connectionString)) {
        if (isUserKey(p.first)) {
            if (found)
                found->user = p.second;
        } else if (isPasswordKey(p.first)) {
            if (found)
                found->password = p.second;
        } else {
            kept.append(p);
        }
    }
    return composeConnectionString(kept);
}

static bool isTrustKey(const QString& k)
{
    return k.compare(QLatin1String("Trusted_Connection"), Qt::CaseInsensitive) == 0
        || k.compare(QLatin1String("Integrated Security"), Qt::CaseInsensitive) == 0;
}

// Besides the user and password, this also drops Trusted_Connection and Integrated Security.
QString savedConnectionString(const QString& connectionString)
{
    QList<QPair<QString, QString>> kept;
    for (const auto& p : parseConnectionString(withoutCredentials(connectionString)))
        if (!isTrustKey(p.first))
            kept.append(p);
    return composeConnectionString(kept);
}

// Builds one placeholder per value; a call named X with three values gives "EXEC X ?,?,?".
QString callStatement(const SpCall& call)
{
    QString sql = QStringLiteral("EXEC ") + call.name;
    for (int i = 0; i < call.values.size(); ++i)
        sql += i == 0 ? QStringLiteral(" ?") : QStringLiteral(",?");
    return sql;
}

} // namespace db::odbc

namespace db::odbc {

QVariant boundValue(const QVariant& v)
{
    // A non-null QVariant holding a null QString becomes an empty string. A null QVariant passes
    // through unchanged.
    if (!v.isNull() && v.typeId() == QMetaType::QString && v.toString().isNull())
        return QVariant(QString(QLatin1String("")));
    return v;
}

QVariantList callValues(const SpCall& call)
{
    QVariantList params;
    params.reserve(call.values.size());
    // Each value is bound as text, in the same order as the placeholders of callStatement.
    for (const QString& v : call.values)
        params << v;
    return params;
}

} // namespace db::odbc
