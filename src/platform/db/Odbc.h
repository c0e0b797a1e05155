#pragma once
// Forms of the production backend (the hospital's SQL Server through ODBC) that
// need no server: connection-string handling and the call statement.
#include "SpCall.h"
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantList>

namespace db::odbc {

// `KEY=value;KEY={value; with braces}` -> (key, value) pairs in order. Keys keep
// their spelling; a value in braces may hold ';' and '=' ("}}" is one brace), and
// so may one in ADO's quotes ("..." or '...', a doubled quote is one).
QList<QPair<QString, QString>> parseConnectionString(const QString& text);
// The reverse: the driver name and values holding ';', braces or blanks go in braces.
QString composeConnectionString(const QList<QPair<QString, QString>>& pairs);
// The value of `key` (case-insensitive), "" when absent.
QString valueOf(const QString& connectionString, const QString& key);

struct Credentials {
    QString user;
    QString password;
};
// Splits the user and password (UID/PWD, "User ID"/"Password", User/Pass) out of
// a connection string, so that the string kept and shown never holds them.
QString withoutCredentials(const QString& connectionString, Credentials* found = nullptr);

// The string as the program may keep it between runs: no user, no password and
// no Trusted_Connection / Integrated Security (any case, quoted or not).
QString savedConnectionString(const QString& connectionString);

// `EXEC name ?,?,...`: one placeholder per value, values bound in order.
QString callStatement(const SpCall& call);
// A value as it is bound: a blank text stays a blank text (Qt's ODBC driver would
// send an empty QString that was never set as NULL); only a null value is NULL.
QVariant boundValue(const QVariant& v);
// The values bound to it, in order.
QVariantList callValues(const SpCall& call);

} // namespace db::odbc
