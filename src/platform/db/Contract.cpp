/*
 * Reads the hospital's list of objects into a Contract, reads a server script for the rights it
 * gives the program, and answers the embedded backend's questions about both. parse builds tables
 * (columns, storage columns, allowed writes) and procedures (value counts, returned columns), each
 * kept in a list and found through a hash of index by database and name, and throws at the first
 * malformed line. readOwnObjects walks the script's token runs, records the objects it makes,
 * their signatures, certificate users and grants, and gathers a sentence for each thing it
 * refuses. The contract namespace keeps one process-wide active contract, one receiver for reports
 * and per-thread counters of open side scopes.
 */
#include "Contract.h"
#include "ServerScript.h"
#include "SpCall.h"
#include <QRegularExpression>
#include <algorithm>
#include <stdexcept>
#include <utility>

namespace db {

Contract Contract::parse(const QString& text)
{
    // Parse state: the section's database, whether it is a storage or known section, and whether
    // indented lines belong to a table or a procedure.
    Contract c;
    QString database;
    bool storage = false; // in a storage or known section
    bool known = false;   // in a known section
    enum class In { Nothing, Table, Procedure } in = In::Nothing;
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Throws with the line counted from 1, so the message points at the line in the list.
    auto fail = [](int line, const QString& why) {
        throw std::runtime_error(QStringLiteral("hospital objects, line %1: %2").arg(line).arg(why).toStdString());
    };
    // A plain identifier; table, column and name checks all use it.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // Duplicate tables are caught only within one section: the same table under a database section
    // and a storage section merges into one Table.
    QSet<QString> tablesOfSection;
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        QString line = lines[i];
        // A '#' starts a comment anywhere on the line, so the rest of the line is dropped before
        // it is looked at.
        const int hash = line.indexOf(QLatin1Char('#'));
        if (hash >= 0)
            line.truncate(hash);
        if (line.trimmed().isEmpty())
            continue;
        // Indentation decides the role of a line: an unindented one opens a section or an object,
        // an indented one adds to the last table or procedure. The line cannot be empty here,
        // since blank lines were skipped.
        const bool indented = line.front().isSpace();
        const QStringList words = line.simplified().split(QLatin1Char(' '));
        const QString& word = words.first();
        if (!indented) {
            // A section header is exactly two words, such as "storage Velmora"; a third word makes
            // it fall through to the error.
            if ((word == QLatin1String("database") || word == QLatin1String("storage") || word == QLatin1String("known"))
                && words.size() == 2) {
                database = words[1];
                // A known section counts as storage too, so its columns go to the storage sets and
                // its tables are not marked named.
                storage = word != QLatin1String("database");
                known = word == QLatin1String("known");
                tablesOfSection.clear();
                in = In::Nothing;
            } else if (word == QLatin1String("table") && words.size() >= 2 && !database.isEmpty()) {
                if (!name.match(words[1]).hasMatch())
                    fail(lineNo, QStringLiteral("bad table name"));
                const QString k = key(database, words[1]);
                if (tablesOfSection.contains(k))
                    fail(lineNo, QStringLiteral("table %1 listed twice").arg(words[1]));
                tablesOfSection.insert(k);
                // A table already seen in an earlier section keeps its index, so its flags and
                // columns accumulate.
                if (!c.m_tables.contains(k)) {
                    c.m_tables.insert(k, int(c.m_tableList.size()));
                    c.m_tableList.append(Table{ database, words[1] });
                }
                // m_current is the table that the following indented column lines add to.
                c.m_current = c.m_tables.value(k);
                Table& t = c.m_tableList[c.m_current];
                // Only a table listed under a database section is marked named; storage and known
                // sections leave the flag as it was.
                if (!storage)
                    t.named = true;
                if (known)
                    t.known = true;
                // Any word after the name, "read" included, marks the writes as listed. "table
                // Orders delete" allows deletes; "table Orders read" allows no write at all.
                for (int w = 2; w < words.size(); ++w) {
                    t.writesListed = true;
                    if (words[w] == QLatin1String("read")) {
                    } else if (words[w] == QLatin1String("delete")) {
                        t.deletes = true;
                    } else if (words[w] == QLatin1String("through") && w + 1 < words.size()) {
                        // The rest of the line is rejoined and split on commas, so "through spA,
                        // spB" and "through spA ,spB" both give {spA, spB}; nothing after it is
                        // read.
                        for (const QString& proc : words.mid(w + 1).join(QLatin1Char(' ')).split(QLatin1Char(','), Qt::SkipEmptyParts))
                            t.through << proc.trimmed();
                        break;
                    } else {
                        fail(lineNo, QStringLiteral("expected read, delete or through PROCEDURE after the table's name"));
                    }
                }
                in = In::Table;
            } else if ((word == QLatin1String("procedure") || word == QLatin1String("function")) && words.size() == 3
                       && !database.isEmpty() && !storage) {
                Procedure p{ database, words[1], {}, {} };
                // Value counts are separated by '|': "procedure GetX 2|3" gives valueCounts {2,
                // 3}; a word that is not a non-negative integer fails.
                for (const QString& n : words[2].split(QLatin1Char('|'))) {
                    bool ok = false;
                    const int v = n.toInt(&ok);
                    if (!ok || v < 0)
                        fail(lineNo, QStringLiteral("bad value count"));
                    p.valueCounts << v;
                }
                // Unlike tables, a procedure may appear only once in the whole list, whatever the
                // section.
                if (c.m_procs.contains(key(database, words[1])))
                    fail(lineNo, QStringLiteral("procedure %1 listed twice").arg(words[1]));
                c.m_procs.insert(key(database, words[1]), int(c.m_procList.size()));
                c.m_procList.append(p);
                in = In::Procedure;
            } else {
                fail(lineNo, QStringLiteral("expected database, storage, known, table, procedure or function"));
            }
            continue;
        }
        // An indented line under a table names one column, followed by any number of "insert" or
        // "update".
        if (in == In::Table && name.match(word).hasMatch()) {
            Table& t = c.m_tableList[c.m_current];
            // Storage columns go in their own set. A storage column that repeats an existing plain
            // column fails, as does any column repeated within its own set.
            QSet<QString>& set = storage ? t.storageColumns : t.columns;
            if (set.contains(word.toLower()) || (storage && t.columns.contains(word.toLower())))
                fail(lineNo, QStringLiteral("column %1 listed twice").arg(word));
            // Sets hold the lowercased name for lookups; the name lists keep the spelling as
            // written.
            set.insert(word.toLower());
            (storage ? t.storageColumnNames : t.columnNames) << word;
            // Each "insert" or "update" adds the column to that set, so "Status update" lets the
            // program update Status but not insert it.
            for (int w = 1; w < words.size(); ++w) {
                if (words[w] == QLatin1String("insert"))
                    t.inserts.insert(word.toLower());
                else if (words[w] == QLatin1String("update"))
                    t.updates.insert(word.toLower());
                else
                    fail(lineNo, QStringLiteral("expected insert or update after the column's name"));
            }
        } else if (in == In::Procedure && word == QLatin1String("returns")) {
            // After simplifying, "returns " is eight characters: "  returns id, name" leaves "id,
            // name", giving returns {id, name}.
            const QString list = line.simplified().mid(8);
            for (const QString& col : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
                c.m_procList.last().returns << col.trimmed();
        } else {
            // Any other indented line fails, including one before any table or procedure.
            fail(lineNo, QStringLiteral("unexpected line"));
        }
    }
    return c;
}

// Returns an empty string when the write is allowed, otherwise a clause naming why. An empty
// column means a delete; otherwise verb is "insert" or an update.
QString Contract::writeRefusal(const Table& t, const QString& verb, const QString& column)
{
    // A table with no writes listed sets no limit here.
    if (!t.writesListed)
        return QString();
    // A table changed through procedures refuses every direct write, whatever the column.
    if (!t.through.isEmpty())
        return QStringLiteral("which the program changes only through %1").arg(t.through.join(QStringLiteral(" or ")));
    const QString c = column.toLower();
    // Example: an update of "Status" on a table whose updates hold {status} is allowed, since the
    // column is lowercased before the lookup.
    if (column.isEmpty() ? t.deletes : (verb == QLatin1String("insert") ? t.inserts : t.updates).contains(c))
        return QString();
    if (column.isEmpty())
        return QStringLiteral("whose rows the program may not delete");
    // Any verb other than "insert" gets the update wording.
    return verb == QLatin1String("insert") ? QStringLiteral("which the program may not insert")
                                           : QStringLiteral("which the program may only read");
}

// Reads `script`, split into runs by database, and records what it grants `role`. Each statement
// it cannot accept adds a sentence to m_scriptRefusals instead of stopping the read.
void Contract::readOwnObjects(const QString& script, const QString& role)
{
    using serverscript::isName;
    using serverscript::isSymbol;
    using serverscript::isWord;
    using serverscript::readName;
    using serverscript::Token;
    // The only rights the program's role may be granted; anything else, such as "VIEW DEFINITION",
    // is refused.
    static const QSet<QString> rights = { "SELECT", "INSERT", "UPDATE", "DELETE", "EXECUTE" };
    // Shared wording for a grant whose pieces cannot be read, or whose target is not one dbo
    // object.
    const QString unreadGrant = QStringLiteral("not a grant of rights on one object of dbo to one principal");
    for (const serverscript::Run& run : serverscript::runs(script)) {
        // A run with no database of its own belongs to the main database.
        const QString db = run.database.isEmpty() ? m_main : run.database;
        // A run whose dynamic SQL cannot be read is refused whole, and none of its tokens are
        // looked at.
        if (run.unread) {
            m_scriptRefusals << QStringLiteral("the script's \"%1\" in %2: runs dynamic SQL built of nothing the check "
                                               "can read")
                                    .arg(run.source, db);
            continue;
        }
        const QList<Token>& t = run.tokens;
        // The statement from `first`: to its ";" when `last` is the token before one.
        auto refuse = [&](qsizetype first, qsizetype last, const QString& in, const QString& why) {
            // The quoted text takes in the statement's ';' when one follows.
            if (isSymbol(t, last + 1, ";"))
                ++last;
            m_scriptRefusals << QStringLiteral("the script's \"%1\" in %2: %3").arg(run.text(first, last), in, why);
        };
        // The program's role, or a user of a certificate that signs its procedures.
        auto programsPrincipal = [&](const QString& in, const QString& principal) {
            // Principals are compared case-insensitively; a certificate user counts only within
            // the database where the script made it.
            return principal.compare(role, Qt::CaseInsensitive) == 0 || m_certificateUsers.contains(key(in, principal));
        };
        auto membership = [](const QString& member, const QString& ofRole) {
            return QStringLiteral("makes %1 a member of the role %2, whose rights it would hold").arg(member, ofRole);
        };
        // An object of dbo named by `parts` (X, dbo.X, and with `database` DB.dbo.X or DB..X).
        auto dboObject = [&](const QStringList& parts, bool database, QString* in, QString* name) {
            // Accepts X, dbo.X, and with `database` also DB.dbo.X and DB..X. For "Velmora..Orders"
            // the parts are {Velmora, "", Orders}, giving Velmora and Orders. "sales.Orders" is
            // refused, as is any name starting with '#'.
            const bool dbo = parts.size() == 1
                || (parts.size() >= 2 && parts[parts.size() - 2].compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0)
                || (parts.size() == 3 && parts[1].isEmpty());
            if (!dbo || parts.size() > (database ? 3 : 2) || parts.last().startsWith(QLatin1Char('#')))
                return false;
            *in = parts.size() == 3 && !parts[0].isEmpty() ? parts[0] : db;
            *name = parts.last();
            return true;
        };
        // A module that runs as someone else than its caller (WITH EXECUTE AS
        // OWNER, SELF or a user, or an EXECUTE AS in its body) lends that
        // principal's rights to whoever may call it: rights no object grant
        // shows.
        for (const serverscript::Module& m : run.modules) {
            QStringList parts;
            // For CREATE OR ALTER the object kind sits two tokens further on, so the name is read
            // after it in either form.
            const qsizetype kind = isWord(t, m.first + 1, "OR") ? m.first + 3 : m.first + 1;
            const qsizetype named = readName(t, kind + 1, &parts);
            // An unreadable name is reported as "a module"; otherwise as DB..name, with the run's
            // database when none is given.
            const QString module = named < 0 ? QStringLiteral("a module")
                                             : (parts.size() == 3 && !parts[0].isEmpty() ? parts[0] : db)
                                                   + QStringLiteral("..") + parts.last();
            auto runsAs = [&](const QList<Token>& at, qsizetype k, qsizetype last, const QString& as) {
                // Running as the caller lends no rights, so it is the one form not refused.
                if (as.compare(QLatin1String("CALLER"), Qt::CaseInsensitive) == 0)
                    return;
                m_scriptRefusals << QStringLiteral("the script's \"%1\" in %2: %3 runs as %4, whose rights the program's "
                                                   "log-in would hold while it runs")
                                        .arg(run.source.mid(at[k].begin, at[last].end - at[k].begin).simplified(), db,
                                             module, as);
            };
            // A principal given as a string keeps its quotes in the message.
            auto principal = [](const QList<Token>& at, qsizetype k) {
                return at[k].kind == Token::String ? QLatin1Char('\'') + at[k].value + QLatin1Char('\'') : at[k].value;
            };
            // Looks for EXECUTE AS in the module's header, between its name and the token at m.as,
            // where a principal follows.
            for (qsizetype k = std::max<qsizetype>(named, m.first); k + 2 < m.as; ++k)
                if ((isWord(t, k, "EXECUTE") || isWord(t, k, "EXEC")) && isWord(t, k + 1, "AS"))
                    runsAs(t, k, k + 2, principal(t, k + 2));
            // The body can switch principals too, with EXECUTE AS inside it.
            const QList<Token>& b = m.body;
            for (qsizetype k = 0; k + 2 < b.size(); ++k)
                if ((isWord(b, k, "EXECUTE") || isWord(b, k, "EXEC")) && isWord(b, k + 1, "AS")) {
                    // EXECUTE AS USER|LOGIN = 'name', or CALLER
                    const bool assigned = isSymbol(b, k + 3, "=") && k + 4 < b.size();
                    runsAs(b, k, assigned ? k + 4 : k + 2,
                           assigned ? b[k + 2].value.toUpper() + QStringLiteral(" = ") + principal(b, k + 4) : principal(b, k + 2));
                }
        }
        for (qsizetype i = 0; i < t.size(); ++i) {
            QStringList parts;
            QString in, name;
            // CREATE [OR ALTER] | ALTER TABLE|PROCEDURE name
            const bool create = isWord(t, i, "CREATE");
            // kind is the index of TABLE or PROCEDURE, after an optional OR ALTER.
            const qsizetype kind = create && isWord(t, i + 1, "OR") && isWord(t, i + 2, "ALTER") ? i + 3 : i + 1;
            if ((create || isWord(t, i, "ALTER"))
                && (isWord(t, kind, "TABLE") || isWord(t, kind, "PROCEDURE") || isWord(t, kind, "PROC"))
                && readName(t, kind + 1, &parts) > 0 && dboObject(parts, true, &in, &name)) {
                // PROC and PROCEDURE both count as procedures.
                const bool procedure = !isWord(t, kind, "TABLE");
                const QString k = key(in, name);
                // Only CREATE records an own object; an ALTER of something the script never made
                // records nothing.
                if (create && !m_own.contains(k)) {
                    m_own.insert(k, int(m_ownList.size()));
                    m_ownList.append(OwnObject{ in, name, procedure, {}, {}, {} });
                }
                // a procedure made or altered carries no signature
                if (procedure && m_own.contains(k))
                    m_ownList[m_own.value(k)].signedBy.clear();
                continue;
            }
            // CREATE USER U FROM|FOR CERTIFICATE C
            if (create && isWord(t, i + 1, "USER") && isName(t, i + 2) && (isWord(t, i + 3, "FROM") || isWord(t, i + 3, "FOR"))
                && isWord(t, i + 4, "CERTIFICATE") && isName(t, i + 5)) {
                // Maps the user, keyed with the run's database, to its certificate in lower case.
                m_certificateUsers.insert(key(db, t[i + 2].value), t[i + 5].value.toLower());
                continue;
            }
            // ADD|DROP [COUNTER] SIGNATURE TO|FROM [OBJECT::]name BY CERTIFICATE C
            if (isWord(t, i, "ADD") || isWord(t, i, "DROP")) {
                // Handles ADD and DROP, with or without COUNTER, and an optional OBJECT:: before
                // the name.
                qsizetype j = isWord(t, i + 1, "COUNTER") ? i + 2 : i + 1;
                if (isWord(t, j, "SIGNATURE") && (isWord(t, j + 1, "TO") || isWord(t, j + 1, "FROM"))) {
                    j += 2;
                    if (isWord(t, j, "OBJECT") && isSymbol(t, j + 1, "::"))
                        j += 2;
                    j = readName(t, j, &parts);
                    if (j > 0 && isWord(t, j, "BY") && isWord(t, j + 1, "CERTIFICATE") && isName(t, j + 2)
                        && dboObject(parts, false, &in, &name)) {
                        const auto own = m_own.constFind(key(in, name));
                        if (own != m_own.constEnd()) {
                            // a signature the script adds only on a condition may never be
                            // there; one it may drop is gone
                            QStringList& signedBy = m_ownList[own.value()].signedBy;
                            const QString certificate = t[j + 2].value.toLower();
                            // A drop removes the certificate even when it is conditional; an add
                            // counts only when it is not inside a condition, and once.
                            if (isWord(t, i, "DROP"))
                                signedBy.removeAll(certificate);
                            else if (!t[i].conditional && !signedBy.contains(certificate))
                                signedBy << certificate;
                        }
                    }
                    // A signature statement that is not read in full is skipped all the same,
                    // without a refusal.
                    continue;
                }
            }
            // ALTER ROLE R ADD MEMBER M
            if (isWord(t, i, "ALTER") && isWord(t, i + 1, "ROLE") && isName(t, i + 2) && isWord(t, i + 3, "ADD")
                && isWord(t, i + 4, "MEMBER") && isName(t, i + 5)) {
                // Adding a member is refused only when the member is the program's role or one of
                // its certificate users.
                if (programsPrincipal(db, t[i + 5].value))
                    refuse(i, i + 5, db, membership(t[i + 5].value, t[i + 2].value));
                continue;
            }
            // ALTER AUTHORIZATION ON [class::]name TO principal
            if (isWord(t, i, "ALTER") && isWord(t, i + 1, "AUTHORIZATION") && isWord(t, i + 2, "ON")) {
                // A class prefix such as SCHEMA:: is stepped over before the name is read.
                qsizetype j = i + 3;
                if (t.value(j).kind == Token::Word && isSymbol(t, j + 1, "::"))
                    j += 2;
                const qsizetype end = readName(t, j, &parts);
                if (end > 0 && isWord(t, end, "TO") && isName(t, end + 1) && programsPrincipal(db, t[end + 1].value))
                    refuse(i, end + 1, db, QStringLiteral("gives %1 the ownership of %2, and with it every right on it")
                                               .arg(t[end + 1].value, parts.join(QLatin1Char('.'))));
                continue;
            }
            // [EXEC] [DB.][sys.]sp_addrolemember role, member (by position or by name)
            if (isName(t, i) && !isSymbol(t, i - 1, ".")) {
                const qsizetype end = readName(t, i, &parts);
                if (end > 0 && parts.last().compare(QLatin1String("sp_addrolemember"), Qt::CaseInsensitive) == 0) {
                    in = parts.size() == 3 && !parts[0].isEmpty() ? parts[0] : db;
                    QString ofRole, member;
                    bool memberRead = false;
                    qsizetype j = end;
                    for (int position = 0; j < t.size(); ++position) {
                        QString parameter;
                        // A named value ("@membername = ...") is read after its '='.
                        if (t[j].kind == Token::Variable && isSymbol(t, j + 1, "=")) {
                            parameter = t[j].value;
                            j += 2;
                        }
                        // Only a name or a string literal is readable; a variable's value is
                        // unknown and ends nothing, but leaves the member unread.
                        const bool read = isName(t, j) || t.value(j).kind == Token::String;
                        // The first token that is none of these ends the values.
                        if (!read && t.value(j).kind != Token::Variable)
                            break;
                        if (parameter == QLatin1String("@rolename") || (parameter.isEmpty() && position == 0))
                            ofRole = t[j].value;
                        if (parameter == QLatin1String("@membername") || (parameter.isEmpty() && position == 1)) {
                            member = t[j].value;
                            memberRead = read;
                        }
                        if (!isSymbol(t, ++j, ","))
                            break;
                        ++j;
                    }
                    const qsizetype first = isWord(t, i - 1, "EXEC") || isWord(t, i - 1, "EXECUTE") ? i - 1 : i;
                    // A member given by a variable, or not given, is refused, since the check
                    // cannot tell who gains the role.
                    if (!memberRead)
                        refuse(first, j - 1, in, QStringLiteral("a role membership whose member the check cannot read"));
                    else if (programsPrincipal(in, member))
                        refuse(first, j - 1, in, membership(member, ofRole));
                    // Resumes after the last value read, so its tokens are not taken for other
                    // statements.
                    i = j - 1;
                    continue;
                }
            }
            // GRANT right [(columns)], ... [ON [class::]securable] TO principal, ...
            //     [WITH GRANT OPTION] [AS grantor]
            if (!isWord(t, i, "GRANT") || isWord(t, i - 1, "REVOKE") || isWord(t, i - 1, "DENY") || isWord(t, i - 1, "WITH")
                || isWord(t, i + 1, "OPTION"))
                continue;
            struct Right {
                QString name;
                QStringList columns;
            };
            QList<Right> granted;
            qsizetype j = i + 1;
            bool readable = true;
            while (readable) {
                Right r;
                // A right may be several words, joined by spaces and uppercased: "view definition"
                // becomes "VIEW DEFINITION".
                for (; t.value(j).kind == Token::Word && !isWord(t, j, "ON") && !isWord(t, j, "TO"); ++j)
                    r.name += (r.name.isEmpty() ? QString() : QStringLiteral(" ")) + t[j].value.toUpper();
                // A column list follows the right; without its closing ')' the grant is
                // unreadable.
                if (isSymbol(t, j, "(")) {
                    for (++j; isName(t, j); ++j) {
                        r.columns << t[j].value;
                        if (!isSymbol(t, j + 1, ","))
                            break;
                        ++j;
                    }
                    readable = isSymbol(t, ++j, ")");
                    ++j;
                }
                // A right with no words, such as a stray ',', makes the grant unreadable.
                readable = readable && !r.name.isEmpty();
                granted << r;
                if (!isSymbol(t, j, ","))
                    break;
                ++j;
            }
            QString securityClass;
            QStringList target;
            // Without ON the target stays empty, which is weighed below as a right on the whole
            // database.
            if (readable && isWord(t, j, "ON")) {
                ++j;
                // A class such as SCHEMA:: or OBJECT:: is kept uppercased for the checks below.
                if (t.value(j).kind == Token::Word && isSymbol(t, j + 1, "::")) {
                    securityClass = t[j].value.toUpper();
                    j += 2;
                }
                j = readName(t, j, &target);
                readable = j > 0;
            }
            QStringList principals;
            if (readable && isWord(t, j, "TO"))
                for (++j; isName(t, j); ++j) {
                    principals << t[j].value;
                    if (!isSymbol(t, j + 1, ","))
                        break;
                    ++j;
                }
            // A grant to nobody that can be read is unreadable too.
            readable = readable && !principals.isEmpty();
            // An unreadable grant is refused up to its ';' and the read resumes there.
            if (!readable) {
                qsizetype last = i;
                while (last + 1 < t.size() && !isSymbol(t, last + 1, ";"))
                    ++last;
                refuse(i, last, db, unreadGrant);
                i = last;
                continue;
            }
            // The quoted text takes in WITH GRANT OPTION and AS grantor when they follow.
            const bool grantOption = isWord(t, j + 1, "WITH") && isWord(t, j + 2, "GRANT") && isWord(t, j + 3, "OPTION");
            qsizetype last = grantOption ? j + 3 : j;
            if (isWord(t, last + 1, "AS") && isName(t, last + 2))
                last += 2;
            for (const QString& principal : principals) {
                const bool toRole = principal.compare(role, Qt::CaseInsensitive) == 0;
                const auto certificateUser = m_certificateUsers.constFind(key(db, principal));
                // A grant to any principal other than the role or a certificate user made in this
                // database is refused whole.
                if (!toRole && certificateUser == m_certificateUsers.constEnd()) {
                    refuse(i, last, db, QStringLiteral("granted to %1, not to %2 or to a user of a certificate").arg(principal, role));
                    continue;
                }
                const QString notToHold = toRole ? QStringLiteral("which the program's role is not to hold")
                                                 : QStringLiteral("which the script is not to grant");
                // the rights are granted all the same, and weighed below as any
                if (grantOption)
                    refuse(i, last, db, QStringLiteral("WITH GRANT OPTION on %1..%2, which lets %3 pass its rights on")
                                            .arg(db, target.value(target.size() - 1, QStringLiteral("the database")), principal));
                // No target or the DATABASE class means a right on the whole database.
                if (target.isEmpty() || securityClass == QLatin1String("DATABASE")) {
                    refuse(i, last, db, QStringLiteral("a right on the whole database %1, %2").arg(db, notToHold));
                    continue;
                }
                if (securityClass == QLatin1String("SCHEMA")) {
                    refuse(i, last, db, QStringLiteral("a right on every object of the schema %1, %2")
                                            .arg(target.join(QLatin1Char('.')), notToHold));
                    continue;
                }
                // Any class other than OBJECT, SCHEMA or DATABASE, such as TYPE, is refused.
                if (!securityClass.isEmpty() && securityClass != QLatin1String("OBJECT")) {
                    refuse(i, last, db, QStringLiteral("a right on the %1 %2, %3")
                                            .arg(securityClass.toLower(), target.join(QLatin1Char('.')), notToHold));
                    continue;
                }
                if (!dboObject(target, false, &in, &name)) {
                    refuse(i, last, db, unreadGrant);
                    continue;
                }
                const auto own = m_own.constFind(key(db, name));
                // An object that isOwnObject does not claim as the program's own counts as the
                // hospital's.
                const bool hospitals = !isOwnObject(name);
                // An object named as the program's own that the script never made is refused.
                if (own == m_own.constEnd() && !hospitals) {
                    refuse(i, last, db, QStringLiteral("on an object the script does not make"));
                    continue;
                }
                // Grants to a certificate user are kept per object and user; the role's grants on
                // hospital objects are kept per object; the role's grants on its own objects go on
                // the OwnObject, with their columns.
                QSet<QString>* apart = nullptr; // the rights of a grant kept apart
                if (!toRole) {
                    for (CertificateGrant& c : m_certificateGrants)
                        if (key(c.database, c.name) == key(db, name) && c.user.compare(principal, Qt::CaseInsensitive) == 0)
                            apart = &c.grants;
                    if (!apart) {
                        m_certificateGrants.append(CertificateGrant{ db, name, principal, certificateUser.value(), {} });
                        apart = &m_certificateGrants.last().grants;
                    }
                } else if (hospitals) {
                    for (HospitalGrant& h : m_hospitalGrants)
                        if (key(h.database, h.name) == key(db, name))
                            apart = &h.grants;
                    if (!apart) {
                        m_hospitalGrants.append(HospitalGrant{ db, name, {} });
                        apart = &m_hospitalGrants.last().grants;
                    }
                }
                // the rights the role may hold are taken, as the server would give them
                for (const Right& r : granted) {
                    // EXECUTE on a hospital object is never accepted, nor is any right outside the
                    // five.
                    if (!rights.contains(r.name) || (hospitals && r.name == QLatin1String("EXECUTE"))) {
                        refuse(i, last, db, QStringLiteral("the right %1, %2").arg(r.name, notToHold));
                    } else if (apart && !r.columns.isEmpty()) {
                        refuse(i, last, db, hospitals ? QStringLiteral("a right on some columns of a table of the hospital's")
                                                      : QStringLiteral("a right on some columns, to a user of a certificate"));
                    } else if (apart) {
                        apart->insert(r.name);
                    } else {
                        OwnObject& o = m_ownList[own.value()];
                        o.grants.insert(r.name);
                        // A right granted with columns is recorded together with its lowercased
                        // columns, which ownRefusal then holds a column to.
                        for (const QString& col : r.columns)
                            o.columns[r.name].insert(col.toLower());
                    }
                }
            }
            // Resumes after the grant, its grant option and its grantor.
            i = last;
        }
    }
}

const Contract::OwnObject* Contract::ownObject(const QString& database, const QString& name) const
{
    const auto it = m_own.constFind(key(database.isEmpty() ? m_main : database, name));
    return it == m_own.constEnd() ? nullptr : &m_ownList[it.value()];
}

// Empty when the object is not one the script made, or when the right (and column, if given) is
// granted; otherwise the reason.
QString Contract::ownRefusal(const QString& database, const QString& name, const QString& right,
                             const QString& column) const
{
    const OwnObject* o = ownObject(database, name);
    const QString r = right.toUpper();
    if (!o)
        return QString();
    if (o->grants.contains(r)) {
        const auto cols = o->columns.constFind(r);
        // A right granted with no column list allows every column. Example: UPDATE granted only on
        // (Status) refuses column "Notes" with "only on status".
        if (column.isEmpty() || cols == o->columns.constEnd() || cols->contains(column.toLower()))
            return QString();
        QStringList granted(cols->cbegin(), cols->cend());
        granted.sort();
        return QStringLiteral("on which the server's script grants the program %1 only on %2")
            .arg(r, granted.join(QStringLiteral(", ")));
    }
    // Sorted so the message reads the same on each run.
    QStringList granted(o->grants.cbegin(), o->grants.cend());
    granted.sort();
    return QStringLiteral("on which the server's script grants the program no %1 (%2)")
        .arg(r, granted.isEmpty() ? QStringLiteral("nothing granted")
                                  : QStringLiteral("granted: ") + granted.join(QStringLiteral(", ")));
}

const Contract::Table* Contract::table(const QString& database, const QString& name) const
{
    // An empty database means the main one; the lookup key is formed by key().
    const auto it = m_tables.constFind(key(database.isEmpty() ? m_main : database, name));
    return it == m_tables.constEnd() ? nullptr : &m_tableList[it.value()];
}

const Contract::Procedure* Contract::procedure(const QString& database, const QString& name) const
{
    const auto it = m_procs.constFind(key(database.isEmpty() ? m_main : database, name));
    return it == m_procs.constEnd() ? nullptr : &m_procList[it.value()];
}

const Contract::Procedure* Contract::procedureByName(const QString& qualifiedName) const
{
    // Example: "Velmora..GetX" looks up GetX in Velmora; a name with no ".." is looked up in the
    // main database.
    const QString n = normaliseObjectName(qualifiedName);
    const int dots = n.indexOf(QLatin1String(".."));
    return dots < 0 ? procedure(QString(), n) : procedure(n.left(dots), n.mid(dots + 2));
}

namespace contract {

// A function-local static, so the slot exists on its first use; enable replaces it, and active
// hands out a raw pointer, valid while the contract is held.
static std::shared_ptr<const Contract>& activeContract()
{
    static std::shared_ptr<const Contract> c;
    return c;
}

void enable(std::shared_ptr<const Contract> c) { activeContract() = std::move(c); }
const Contract* active() { return activeContract().get(); }

// The one receiver of reports for the process.
static Receiver& receiver()
{
    static Receiver r;
    return r;
}

// Returns the receiver it replaces, so a caller can put it back afterwards.
Receiver setReceiver(Receiver r) { return std::exchange(receiver(), std::move(r)); }

// True when the statement is to be refused: always when no reporter is set, otherwise only when
// the receiver's then is Refuse.
bool report(const QString& text)
{
    // a copy: the receiver may replace itself while it runs
    const Receiver r = receiver();
    if (r.reporter)
        r.reporter(text);
    return !r.reporter || r.then == Then::Refuse;
}

// Per-thread depth of open HospitalSide and ComponentSide scopes; nested scopes each count, and a
// side is active while its depth is above zero.
static thread_local int tlHospitalSide = 0;
static thread_local int tlComponentSide = 0;

ComponentSide::ComponentSide() { ++tlComponentSide; }
ComponentSide::~ComponentSide() { --tlComponentSide; }
bool ComponentSide::active() { return tlComponentSide > 0; }

HospitalSide::HospitalSide() { ++tlHospitalSide; }
HospitalSide::~HospitalSide() { --tlHospitalSide; }
bool HospitalSide::active() { return tlHospitalSide > 0; }

} // namespace contract
} // namespace db
