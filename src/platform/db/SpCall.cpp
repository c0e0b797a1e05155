/*
 * Turns a stored-procedure call into its text form and reads that form back, and reduces a
 * database-qualified object name to one lower-case key. commandText wraps each value in
 * apostrophes and doubles the apostrophes inside it, and parse undoubles them. So a call whose
 * name uses only the characters isNameChar accepts comes back from parse as it went in, a value
 * such as O'B included.
 */
#include "SpCall.h"
#include <QRegularExpression>

namespace db {

QString SpCall::commandText() const
{
    // With no values the text is the bare name, which parse reads back as a call with an empty
    // value list.
    if (values.isEmpty())
        return name;
    QStringList quoted;
    quoted.reserve(values.size());
    for (const QString& v : values)
        quoted << QString(v).replace('\'', "''");
    // Example: name dbo.X with the values a and O'B gives dbo.X 'a','O''B'.
    return name + " '" + quoted.join("','") + "'";
}

QString normaliseObjectName(const QString& raw)
{
    QString n = raw.trimmed();
    n.remove('[').remove(']');
    // Brackets are removed before splitting, so [DB].[dbo].[X] and DB..X both give three parts;
    // the middle part, a schema or the empty part between two dots, is dropped.
    const QStringList parts = n.split('.');
    QString db, obj;
    if (parts.size() == 1) {
        obj = parts[0];
    } else if (parts.size() == 2) {
        db = parts[0];
        obj = parts[1];
    } else if (parts.size() == 3) {
        db = parts[0];
        obj = parts[2];
    } else {
        // Four or more parts are not reduced: the whole bracket-free text comes back lower-cased.
        return n.toLower();
    }
    if (db.isEmpty())
        return obj.toLower();
    // Example: Station.dbo.Nurse_X gives station..nurse_x, a bare X gives x, and .X (empty
    // database part) also gives x.
    return (db + ".." + obj).toLower();
}

static bool isNameChar(QChar c)
{
    // Dots and brackets count as name characters, so a qualified or bracketed name is read as one
    // run up to the first blank or apostrophe.
    return c.isLetterOrNumber() || c == '_' || c == '.' || c == '[' || c == ']' || c == '#' || c == '$' || c == '@';
}

bool SpCall::parse(const QString& text, SpCall* out)
{
    QString t = text.trimmed();
    // Only EXEC or EXECUTE followed by a space is stripped; any other spacing leaves the word to
    // the name scan.
    if (t.startsWith("exec ", Qt::CaseInsensitive))
        t = t.mid(5).trimmed();
    else if (t.startsWith("execute ", Qt::CaseInsensitive))
        t = t.mid(8).trimmed();
    int i = 0;
    while (i < t.size() && isNameChar(t[i]))
        ++i;
    // Text that begins with no name character, such as an apostrophe, is no call.
    if (i == 0)
        return false;
    SpCall call;
    call.name = t.left(i);
    if (!call.name.contains('.') && !call.name.startsWith("sp", Qt::CaseInsensitive))
        ; // a bare single word may still be a procedure or a table; the caller decides
    // values: 'a','b' with optional blanks around commas; '' inside a value is one apostrophe
    while (i < t.size() && t[i].isSpace())
        ++i;
    // A name followed only by blanks is a call without values.
    if (i == t.size()) {
        *out = call;
        return true;
    }
    for (;;) {
        if (i >= t.size() || t[i] != '\'')
            return false;
        ++i;
        QString v;
        for (;;) {
            if (i >= t.size())
                return false; // unterminated
            // Two apostrophes in a row stand for one inside the value; a single one closes it.
            if (t[i] == '\'') {
                if (i + 1 < t.size() && t[i + 1] == '\'') {
                    v += '\'';
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            v += t[i++];
        }
        call.values << v;
        while (i < t.size() && t[i].isSpace())
            ++i;
        // The text may end after any value; anything but a comma there makes parse answer false
        // with *out left unchanged.
        if (i == t.size())
            break;
        if (t[i] != ',')
            return false;
        ++i;
        while (i < t.size() && t[i].isSpace())
            ++i;
    }
    *out = call;
    return true;
}

} // namespace db
