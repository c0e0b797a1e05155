/*
 * Translates statements written in the server's T-SQL into SQLite's dialect, and inspects
 * statements for constructs that one engine would treat differently from the other. parse reads
 * text into a tree of nodes in which each parenthesised group is one node holding its contents.
 * The Rewriter walks that tree bottom-up and replaces what it translates with Raw nodes, which
 * later passes copy without looking inside. writeOut prints the tree back, so text no pass touched
 * keeps its spacing and comments. The fault checks, date detection, insert target and object-use
 * readers start from the same parse, and dateAdd and dateDiff compute DATEADD and DATEDIFF on
 * values as the server does.
 */
#include "SqlDialect.h"
#include "SqlLexing.h"
#include <QRegularExpression>
#include <functional>
#include "Recordset.h"
#include <QDateTime>
#include <QSet>
#include <algorithm>

namespace db {

// m_main names the database that the rewriter maps onto SQLite's main.
SqlDialect::SqlDialect(QString mainDatabase) : m_main(std::move(mainDatabase)) {}

namespace {

// A token of the text, or a parenthesised group of them, or text already
// rewritten (Raw), which later passes do not look into.
enum class K { Space, Comment, Word, Quoted, String, Number, Param, Punct, Raw, Group };

// Each token keeps its exact text, spaces and comments included, so printing the nodes in order
// gives back the source.
struct Node {
    K kind = K::Punct;
    QString text;
    QList<Node> kids;     // a group's contents, without its parentheses
    bool closed = true;   // the group had its ")"
    bool stringy = false; // a Raw or a group known to give text
};
using Nodes = QList<Node>;

// @, # and $ are word characters, so a variable (@x) or a temporary table (#t) is read as one
// Word.
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == '_' || c == '@' || c == '#' || c == '$'; }

// Reads the text into tokens, nesting parentheses into groups.
Nodes parse(const QString& s)
{
    // A stack of open levels: each "(" starts a new level, and each ")" folds the top level into a
    // Group node of the level below.
    QList<Nodes> stack{ Nodes() };
    const int n = int(s.size());
    int i = 0;
    auto push = [&](K kind, int from, int to) { stack.last().append(Node{ kind, s.mid(from, to - from) }); };
    while (i < n) {
        const QChar c = s[i];
        const int start = i;
        if (c.isSpace()) {
            while (i < n && s[i].isSpace())
                ++i;
            push(K::Space, start, i);
        } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            // A line comment stops before its newline, which is then read as a Space node.
            while (i < n && s[i] != '\n')
                ++i;
            push(K::Comment, start, i);
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            i = int(afterBlockComment(s, i));
            // SQLite does not nest them: the inner marks are broken up
            QString text = s.mid(start, i - start);
            if (text.size() > 4 && text.endsWith(QLatin1String("*/"))) {
                QString inner = text.mid(2, text.size() - 4);
                inner.replace(QLatin1String("/*"), QLatin1String("/ *")).replace(QLatin1String("*/"), QLatin1String("* /"));
                text = QStringLiteral("/*") + inner + QStringLiteral("*/");
            }
            stack.last().append(Node{ K::Comment, text });
        } else if (c == '\'' || ((c == 'N' || c == 'n') && i + 1 < n && s[i + 1] == '\'')) {
            // The N prefix is dropped from the node's text; only the quoted part is kept.
            if (c != '\'')
                ++i; // N'...' is a plain literal to SQLite
            const int quote = i++;
            // A doubled apostrophe stays inside the literal; an unterminated literal runs to the
            // end of the text.
            while (i < n) {
                if (s[i] == '\'') {
                    if (i + 1 < n && s[i + 1] == '\'') {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            push(K::String, quote, i);
        } else if (c == '"' || c == '[') {
            // Both "..." and [...] become Quoted nodes with their marks kept; a doubled closing
            // mark inside stands for itself.
            const QChar close = c == '"' ? QChar('"') : QChar(']');
            ++i;
            while (i < n) {
                if (s[i] == close) {
                    if (i + 1 < n && s[i + 1] == close) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            push(K::Quoted, start, i);
        } else if (c.isDigit()) {
            // A number takes digits and dots, then an exponent only when e is followed by digits,
            // with an optional sign: 1e5 and 2.5E-3 are numbers, while in 1e the e starts a Word.
            while (i < n && (s[i].isDigit() || s[i] == '.'))
                ++i;
            if (i < n && (s[i] == 'e' || s[i] == 'E')) {
                int j = i + 1;
                if (j < n && (s[j] == '+' || s[j] == '-'))
                    ++j;
                if (j < n && s[j].isDigit()) {
                    i = j;
                    while (i < n && s[i].isDigit())
                        ++i;
                }
            }
            push(K::Number, start, i);
        } else if (isWordChar(c)) {
            while (i < n && isWordChar(s[i]))
                ++i;
            push(K::Word, start, i);
        } else if (c == '?') {
            // ? with optional digits: ?, ?1 and ?12 are each one Param node.
            ++i;
            while (i < n && s[i].isDigit())
                ++i;
            push(K::Param, start, i);
        } else if (c == '(') {
            ++i;
            stack.append(Nodes());
        } else if (c == ')' && stack.size() > 1) {
            // A ")" with no open "(" does not reach this branch and stays a Punct node.
            ++i;
            Node g{ K::Group };
            g.kids = stack.takeLast();
            stack.last().append(std::move(g));
        } else {
            // Every other character is a one-character Punct, so a two-character operator such as
            // || or >= comes as two nodes.
            ++i;
            push(K::Punct, start, i);
        }
    }
    // An unclosed group is marked so that writeOut prints its "(" but no ")", giving the text back
    // as it was.
    while (stack.size() > 1) { // an unclosed "(" keeps its text as it was
        Node g{ K::Group };
        g.kids = stack.takeLast();
        g.closed = false;
        stack.last().append(std::move(g));
    }
    return stack.first();
}

// Nodes print as their stored text and groups are rewrapped in parentheses, so a tree that no pass
// changed prints as its source, apart from re-marked block comments.
void writeOut(const Nodes& ns, QString& out)
{
    for (const Node& nd : ns) {
        if (nd.kind == K::Group) {
            out += '(';
            writeOut(nd.kids, out);
            if (nd.closed)
                out += ')';
        } else {
            out += nd.text;
        }
    }
}

// Trimmed, so that an argument or operand printed from its nodes carries no spaces at its edges.
QString textOf(const Nodes& ns)
{
    QString out;
    writeOut(ns, out);
    return out.trimmed();
}

bool significant(const Node& nd) { return nd.kind != K::Space && nd.kind != K::Comment; }
bool isWord(const Node& nd, const char* w)
{
    return nd.kind == K::Word && nd.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
}
// Matches only a single-character Punct node; a rewritten "||" node is never a "|" here.
bool isPunct(const Node& nd, char c) { return nd.kind == K::Punct && nd.text.size() == 1 && nd.text[0] == c; }

// The next significant node at or after i, or ns.size().
int nextSig(const Nodes& ns, int i)
{
    while (i < ns.size() && !significant(ns[i]))
        ++i;
    return int(i);
}

// The last significant node at or before i (0 when there is none).
int prevSig(const Nodes& ns, int i)
{
    // Stops at 0 even when node 0 is a space or comment, so callers test significant() on the
    // result.
    while (i > 0 && !significant(ns[i]))
        --i;
    return i;
}

// A group's contents split at its top-level commas.
QList<Nodes> arguments(const Nodes& kids)
{
    // Commas inside nested groups stay in their group's node, so only this level's commas split:
    // (a, f(b, c)) gives two arguments.
    QList<Nodes> args{ Nodes() };
    for (const Node& nd : kids) {
        if (isPunct(nd, ','))
            args.append(Nodes());
        else
            args.last().append(nd);
    }
    // A list holding only spaces or comments counts as no argument, so GETDATE() has none, while
    // (,) still gives two empty ones.
    if (args.size() == 1 && nextSig(args[0], 0) == args[0].size())
        args.clear(); // "()"
    return args;
}

QString unquoted(const QString& name)
{
    // Drops the first and last character of a bracketed or double-quoted name; doubled marks
    // inside are left as they are.
    if (name.size() >= 2 && (name.startsWith('[') || name.startsWith('"')))
        return name.mid(1, name.size() - 2);
    return name;
}

QString datePart(const QString& word)
{
    // Maps each spelling of a DATEADD or DATEDIFF part to one canonical part; dayofyear, dy and y
    // map to day. An unknown word gives an empty string, which callers read as no part.
    static const QHash<QString, QString> parts = {
        { "year", "year" },   { "yy", "year" },       { "yyyy", "year" },   { "quarter", "quarter" },
        { "qq", "quarter" },  { "q", "quarter" },     { "month", "month" }, { "mm", "month" },
        { "m", "month" },     { "dayofyear", "day" }, { "dy", "day" },      { "y", "day" },
        { "day", "day" },     { "dd", "day" },        { "d", "day" },       { "week", "week" },
        { "wk", "week" },     { "ww", "week" },       { "hour", "hour" },   { "hh", "hour" },
        { "minute", "minute" }, { "mi", "minute" },   { "n", "minute" },    { "second", "second" },
        { "ss", "second" },   { "s", "second" },      { "millisecond", "millisecond" }, { "ms", "millisecond" },
    };
    // The part may be bracketed or quoted and in any case: [MM] gives month.
    return parts.value(unquoted(word.trimmed()).toLower());
}

// CAST / CONVERT to a server type, in SQLite's terms.
QString convertTo(const QString& expr, const QString& serverType, const QString& style, bool* stringy)
{
    // Only the type's name before "(" chooses the conversion, so varchar(20) and varchar(max) both
    // take the text branch.
    const QString type = serverType.simplified().toLower();
    const QString base = type.section('(', 0, 0).trimmed();
    *stringy = false;
    if (base == "date")
        return QStringLiteral("date(%1)").arg(expr);
    if (base == "datetime" || base == "smalldatetime" || base == "datetime2")
        return QStringLiteral("datetime(%1)").arg(expr);
    if (base == "time")
        return QStringLiteral("time(%1)").arg(expr);
    if (base == "int" || base == "integer" || base == "bigint" || base == "smallint" || base == "tinyint"
        || base == "bit")
        return QStringLiteral("CAST(%1 AS INTEGER)").arg(expr);
    if (base == "decimal" || base == "numeric" || base == "money" || base == "smallmoney" || base == "float"
        || base == "real")
        return QStringLiteral("CAST(%1 AS REAL)").arg(expr);
    if (base == "char" || base == "varchar" || base == "nchar" || base == "nvarchar" || base == "text"
        || base == "ntext") {
        *stringy = true;
        // A known numeric style becomes a strftime format; any other style, or none, becomes a
        // plain CAST AS TEXT. Example: CONVERT(varchar(10), d, 103) gives
        // substr(strftime('%d/%m/%Y', d), 1, 10).
        static const QHash<int, QString> styles = {
            { 1, "%m/%d/%y" },    { 101, "%m/%d/%Y" },       { 102, "%Y.%m.%d" },          { 103, "%d/%m/%Y" },
            { 110, "%m-%d-%Y" },  { 111, "%Y/%m/%d" },       { 112, "%Y%m%d" },            { 23, "%Y-%m-%d" },
            { 8, "%H:%M:%S" },    { 108, "%H:%M:%S" },       { 120, "%Y-%m-%d %H:%M:%S" }, { 121, "%Y-%m-%d %H:%M:%f" },
            { 126, "%Y-%m-%dT%H:%M:%f" },
        };
        bool numeric = false;
        const int st = style.trimmed().toInt(&numeric);
        QString out = numeric && styles.contains(st)
            ? QStringLiteral("strftime('%1', %2)").arg(styles.value(st), expr)
            : QStringLiteral("CAST(%1 AS TEXT)").arg(expr);
        // varchar(n) keeps n characters; varchar(max) and a bare varchar keep all
        bool sized = false;
        // The length between the type's parentheses; max, or no parentheses at all, fails toInt
        // and so sets no limit.
        const int len = type.section('(', 1).section(')', 0, 0).trimmed().toInt(&sized);
        if (sized && len > 0)
            out = QStringLiteral("substr(%1, 1, %2)").arg(out).arg(len);
        return out;
    }
    // Any other type goes through as written, inside SQLite's CAST.
    return QStringLiteral("CAST(%1 AS %2)").arg(expr, serverType.trimmed());
}

// Applies the translation passes to one level of nodes after rewriting each group inside it, so
// every pass meets its groups' contents already in SQLite form.
class Rewriter {
public:
    explicit Rewriter(const QString& mainDb) : m_main(mainDb) {}

    void rewrite(Nodes& ns)
    {
        for (Node& nd : ns) {
            if (nd.kind != K::Group)
                continue;
            // Depth first: the group's contents are rewritten before the group's own text-giving
            // mark is judged.
            rewrite(nd.kids);
            // ('a' || b) and ('a') give text to a chain around them
            const int first = nextSig(nd.kids, 0);
            // single: exactly one significant node. Example: ('a') gives text from its String; (x
            // || 'a') gives text through a "||" that this group's concatenation pass already
            // wrote; (x) does not.
            const bool single = first < nd.kids.size() && nextSig(nd.kids, first + 1) == nd.kids.size();
            nd.stringy = single ? nd.kids[first].kind == K::String || nd.kids[first].stringy
                                : std::any_of(nd.kids.cbegin(), nd.kids.cend(),
                                              [](const Node& k) { return k.kind == K::Punct && k.text == "||"; });
        }
        // The order matters: names runs first so that DB.dbo.fn( is one word before calls are
        // matched; functions precedes concatenation so that LEFT, RIGHT, CAST and CONVERT to text
        // are already Raw nodes marked as text when a + chain is judged.
        names(ns);
        functions(ns);
        deletes(ns);
        concatenation(ns);
        // Only when parameters are numbered: the column form writes the pattern, which may hold a
        // parameter, three times.
        if (m_foldLike)
            likes(ns);
        tops(ns);
    }

    // Set when the statement's parameters are numbered (?1, ?2, ...), so that
    // an operand holding one can be written more than once.
    bool m_foldLike = false;

private:
    QString dbName(const QString& name) const
    {
        // The main database, matched in any case and without its brackets, becomes SQLite's main;
        // any other database name is kept as written.
        return unquoted(name).compare(m_main, Qt::CaseInsensitive) == 0 ? QStringLiteral("main") : name;
    }

    static bool isName(const Node& nd) { return nd.kind == K::Word || nd.kind == K::Quoted; }

    // DB..name, DB.dbo.name and DB.dbo.fn(
    void names(Nodes& ns) const
    {
        // The four or five nodes of a name must follow one another directly, so only names written
        // without spaces around their dots are taken.
        for (int i = 0; i + 3 < ns.size(); ++i) {
            if (!isName(ns[i]) || !isPunct(ns[i + 1], '.'))
                continue;
            // DB..name: the second dot is dropped, leaving main.name or DB.name.
            if (isPunct(ns[i + 2], '.') && isName(ns[i + 3])) {
                ns[i].text = dbName(ns[i].text);
                ns.removeAt(i + 2);
            } else if (i + 4 < ns.size() && isWord(ns[i + 2], "dbo") && isPunct(ns[i + 3], '.')
                       && isName(ns[i + 4])) {
                // DB.dbo.fn followed by a group, even after spaces, becomes the one word DB__fn
                // with brackets removed: [Station].dbo.fn_x(1) gives Station__fn_x(1).
                const int after = nextSig(ns, i + 5);
                if (after < ns.size() && ns[after].kind == K::Group) {
                    ns[i].text = unquoted(ns[i].text) + QStringLiteral("__") + unquoted(ns[i + 4].text);
                    ns.remove(i + 1, 4);
                } else {
                    // DB.dbo.table: dbo and its dot are dropped, as for DB..name.
                    ns[i].text = dbName(ns[i].text);
                    ns.remove(i + 2, 2);
                }
            }
        }
    }

    static void replaceCall(Nodes& ns, int word, int group, const QString& text, bool stringy = false)
    {
        Node raw{ K::Raw, text };
        raw.stringy = stringy;
        // The function's name, any spaces after it and its group are all replaced by the one Raw
        // node.
        ns.remove(word, group - word + 1);
        ns.insert(word, raw);
    }

    void functions(Nodes& ns) const
    {
        for (int i = 0; i < ns.size(); ++i) {
            if (ns[i].kind != K::Word)
                continue;
            const int g = nextSig(ns, i + 1);
            // Only a word followed by a closed group counts as a call; an unclosed one is left as
            // written.
            if (g >= ns.size() || ns[g].kind != K::Group || !ns[g].closed)
                continue;
            if (i > 0 && isPunct(ns[i - 1], '.'))
                continue; // a qualified name's last part
            const QString name = ns[i].text.toLower();
            // Arguments are printed from nodes the recursion already rewrote, so nested calls come
            // out in SQLite form.
            const QList<Nodes> args = arguments(ns[g].kids);
            QStringList a;
            for (const Nodes& arg : args)
                a << textOf(arg);
            // adjacent: no space between name and "(". LEFT and RIGHT are rewritten only when
            // adjacent; LEFT (...) with a space is left as written.
            const bool adjacent = g == i + 1;
            if (name == "isnull") {
                ns[i].text = QStringLiteral("ifnull");
            } else if (name == "getdate" && a.isEmpty()) {
                replaceCall(ns, i, g, QStringLiteral("datetime('now','localtime')"));
            } else if (name == "len" && a.size() == 1) {
                // The server's LEN ignores trailing blanks, hence rtrim first: LEN('ab  ') gives
                // length(rtrim('ab  ')), which is 2.
                replaceCall(ns, i, g, QStringLiteral("length(rtrim(%1))").arg(a[0]));
            } else if (name == "substring" && a.size() == 3) {
                // Only the name changes; substr takes the same 1-based start and length.
                ns[i].text = QStringLiteral("substr");
            } else if (name == "left" && adjacent && a.size() == 2) {
                replaceCall(ns, i, g, QStringLiteral("substr(%1, 1, %2)").arg(a[0], a[1]), true);
            } else if (name == "right" && adjacent && a.size() == 2) {
                // A negative start counts from the end: RIGHT(x, 3) gives substr(x, -(3)), the
                // last three characters.
                replaceCall(ns, i, g, QStringLiteral("substr(%1, -(%2))").arg(a[0], a[1]), true);
            } else if ((name == "year" || name == "month" || name == "day") && a.size() == 1) {
                const char* f = name == "year" ? "%Y" : name == "month" ? "%m" : "%d";
                // Example: YEAR(d) gives CAST(strftime('%Y', d) AS INTEGER).
                replaceCall(ns, i, g, QStringLiteral("CAST(strftime('%1', %2) AS INTEGER)").arg(QLatin1String(f), a[0]));
            } else if ((name == "dateadd" || name == "datediff") && a.size() == 3 && !datePart(a[0]).isEmpty()) {
                // Only a known part is rewritten, to tq_dateadd or tq_datediff with the canonical
                // part as text: DATEADD(dd, 1, d) gives tq_dateadd('day', 1, d).
                replaceCall(ns, i, g,
                            QStringLiteral("tq_%1('%2', %3, %4)").arg(name, datePart(a[0]), a[1], a[2]));
            } else if (name == "cast" && args.size() == 1) {
                // The single argument is split at its last AS at this level: CAST(x AS varchar(5))
                // gives substr(CAST(x AS TEXT), 1, 5).
                const Nodes& kids = ns[g].kids;
                int as = -1;
                for (int k = 0; k < kids.size(); ++k)
                    if (isWord(kids[k], "as"))
                        as = k;
                // Without AS the call is left as written.
                if (as < 0)
                    continue;
                bool stringy = false;
                const QString out = convertTo(textOf(kids.mid(0, as)), textOf(kids.mid(as + 1)), QString(), &stringy);
                replaceCall(ns, i, g, out, stringy);
            } else if (name == "convert" && (a.size() == 2 || a.size() == 3)) {
                bool stringy = false;
                // CONVERT names the type first and the value second, the reverse of convertTo's
                // order; the third argument, if any, is the style.
                const QString out = convertTo(a[1], a[0], a.size() == 3 ? a[2] : QString(), &stringy);
                replaceCall(ns, i, g, out, stringy);
            }
        }
    }

    // DELETE table -> DELETE FROM table
    static void deletes(Nodes& ns)
    {
        for (int i = 0; i < ns.size(); ++i) {
            // DELETE followed directly by a name other than FROM gets "FROM " inserted before it:
            // DELETE t WHERE ... becomes DELETE FROM t WHERE ....
            if (!isWord(ns[i], "delete"))
                continue;
            const int next = nextSig(ns, i + 1);
            if (next < ns.size() && !isWord(ns[next], "from") && isName(ns[next]))
                ns.insert(next, Node{ K::Raw, QStringLiteral("FROM ") });
        }
    }

    // Words and marks that end the pattern of a LIKE.
    static bool endsPattern(const Node& nd)
    {
        // The pattern runs from the node after LIKE up to the first significant node in this set;
        // + is not in it, so 'a' + @x is one pattern.
        static const QSet<QString> words = { "escape", "and", "or", "not", "then", "when", "else", "end", "order",
                                             "group", "having", "union", "except", "intersect", "limit", "is",
                                             "in", "between", "collate", "asc", "desc", "from", "where", "on",
                                             "join", "like", "as" };
        if (nd.kind == K::Word)
            return words.contains(nd.text.toLower());
        return nd.kind == K::Punct && (nd.text == "," || nd.text == ";" || nd.text == "=" || nd.text == "<"
                                        || nd.text == ">" || nd.text == "!");
    }

    // The first node of the operand that ends at `end`; -1 when it is not one
    // this pass can take whole.
    static int operandStart(const Nodes& ns, int end, bool* column)
    {
        *column = false;
        // Answers the first node of the operand, or -1; *column is true only for a plain, possibly
        // dotted, name.
        const Node& nd = ns[end];
        int start = end;
        // A call's name stands right before its group with no space: f(x) starts at f, and (x)
        // alone at the group.
        if (nd.kind == K::Group) {
            // a function's name stands right before its parentheses
            if (start > 0 && ns[start - 1].kind == K::Word)
                --start;
        } else if (isWord(nd, "end")) {
            // CASE ... END: back to its CASE
            int depth = 0;
            // Walking back from the END, each END adds depth and each CASE takes it away; the CASE
            // that brings it to zero matches, and a nested CASE ... END is passed over.
            for (; start >= 0; --start) {
                if (isWord(ns[start], "end"))
                    ++depth;
                else if (isWord(ns[start], "case") && --depth == 0)
                    break;
            }
            // No matching CASE at this level: the operand is not taken.
            if (start < 0)
                return -1;
        } else if (isWord(nd, "null")) {
        } else if (isName(nd)) {
            *column = true;
        } else if (nd.kind != K::Param && nd.kind != K::String && nd.kind != K::Number && nd.kind != K::Raw) {
            // Anything else, such as an operator or a keyword, is no operand this pass takes.
            return -1;
        }
        // Back over a dotted prefix written without spaces: t.col or db.t.col starts at its first
        // part.
        while (start >= 2 && isPunct(ns[start - 1], '.') && isName(ns[start - 2]))
            start -= 2;
        // an operator that binds tighter than LIKE before it: the operand goes on
        if (start > 0) {
            const int before = prevSig(ns, start - 1);
            const Node& b = ns[before];
            // An operator beginning with one of these characters binds tighter than LIKE, so the
            // operand would go on to its left; only a leading sign is followed.
            if (significant(b) && b.kind == K::Punct && QStringLiteral("|+-*/%&.~").contains(b.text.left(1))) {
                // a sign (+x keeps a column's index out of a search) is part of the operand
                const bool sign = b.text == "+" || b.text == "-";
                const int ahead = before > 0 ? prevSig(ns, before - 1) : before;
                const Node& a = ns[ahead];
                static const QSet<QString> leading = { "where", "and", "or", "not", "on", "when", "then", "else" };
                // A sign is part of the operand only when nothing that could be its left operand
                // stands before it: the start, a comma, or a word that opens a condition. Example:
                // WHERE +name LIKE 'a%' starts at the + and is no column, so no range is added; a
                // - b LIKE 'x' is not rewritten.
                if (!sign
                    || !(ahead == before || !significant(a) || isPunct(a, ',')
                         || (a.kind == K::Word && leading.contains(a.text.toLower()))))
                    return -1;
                *column = false;
                return before;
            }
        }
        return start;
    }

    // x LIKE p [ESCAPE e] -> the server's comparison, which ignores the case of
    // every letter: tq_like, with the range of texts the pattern can match when
    // x is a column, so that the column's index serves the search.
    void likes(Nodes& ns)
    {
        for (int i = 1; i < ns.size(); ++i) {
            if (!isWord(ns[i], "like"))
                continue;
            // The left operand ends at the last significant node before LIKE, or before a NOT that
            // negates it.
            int lhsEnd = prevSig(ns, i - 1);
            bool negated = false;
            if (isWord(ns[lhsEnd], "not")) {
                negated = true;
                // NOT at the very start has no operand before it.
                if (lhsEnd == 0)
                    continue;
                lhsEnd = prevSig(ns, lhsEnd - 1);
            }
            // Only spaces or comments precede: prevSig stopped at node 0.
            if (!significant(ns[lhsEnd]))
                continue;
            bool column = false;
            const int lhsStart = operandStart(ns, lhsEnd, &column);
            const int r = nextSig(ns, i + 1);
            if (lhsStart < 0 || r >= ns.size())
                continue;
            int j = r, rEnd = r;
            // rEnd keeps the last significant node before the stop, so spaces before the next
            // keyword stay outside the pattern.
            while (j < ns.size() && !(significant(ns[j]) && endsPattern(ns[j]))) {
                if (significant(ns[j]))
                    rEnd = j;
                ++j;
            }
            int stop = rEnd + 1;
            QString esc;
            if (j < ns.size() && isWord(ns[j], "escape")) {
                const int e = nextSig(ns, j + 1);
                // ESCAPE must be followed by a literal or a parameter; otherwise this LIKE is left
                // alone.
                if (e >= ns.size() || (ns[e].kind != K::String && ns[e].kind != K::Param))
                    continue;
                // The escape joins the pattern text, so it is passed after the pattern to each of
                // tq_like, tq_likefrom and tq_liketo.
                esc = QStringLiteral(", ") + ns[e].text;
                stop = e + 1;
            }
            // a pattern that begins with a wildcard has no range to search
            if (ns[r].kind == K::String && ns[r].text.size() > 1
                && (ns[r].text[1] == QLatin1Char('%') || ns[r].text[1] == QLatin1Char('_')))
                column = false;
            // The operand and pattern are printed from their nodes: the pattern from r to rEnd,
            // the ESCAPE appended.
            const QString lhs = textOf(ns.mid(lhsStart, lhsEnd - lhsStart + 1));
            const QString pattern = textOf(ns.mid(r, rEnd - r + 1)) + esc;
            const QString like = QStringLiteral("tq_like(%1, %2)").arg(lhs, pattern);
            QString text;
            // NOT LIKE gives NOT tq_like(...) alone, without a range.
            if (negated)
                text = QStringLiteral("NOT ") + like;
            else if (column)
                text = QStringLiteral("(%1 COLLATE NOCASE >= tq_likefrom(%2) AND %1 COLLATE NOCASE < tq_liketo(%2) "
                                      "AND %3)")
                           .arg(lhs, pattern, like);
            else
                text = like;
            // The operand, LIKE, pattern and any ESCAPE become one Raw node; the scan goes on
            // after it. Example: name LIKE ?1 becomes (name COLLATE NOCASE >= tq_likefrom(?1) AND
            // name COLLATE NOCASE < tq_liketo(?1) AND tq_like(name, ?1)).
            ns.remove(lhsStart, stop - lhsStart);
            ns.insert(lhsStart, Node{ K::Raw, text });
            i = lhsStart;
        }
    }

    static bool textFunction(const QString& name)
    {
        // Calls to these are taken as giving text when a + chain is judged.
        static const QSet<QString> names = { "upper", "lower", "ltrim", "rtrim", "trim", "substr", "substring",
                                             "replace", "char", "nchar", "space", "str", "replicate", "reverse" };
        return names.contains(name.toLower());
    }

    // One operand of a + chain starting at sig[p]: returns the position after it
    // in sig, or -1 when sig[p] starts none.
    static int term(const Nodes& ns, const QList<int>& sig, int p, bool* stringy)
    {
        const Node& nd = ns[sig[p]];
        *stringy = false;
        switch (nd.kind) {
        case K::String: {
            // '1' next to a number column is the server's number, not a text
            bool number = false;
            // A literal that reads as a number, such as '1' or ' 2.5 ', is not text, so '1' + n
            // stays an addition.
            nd.text.mid(1, nd.text.size() - 2).trimmed().toDouble(&number);
            *stringy = !number;
            return p + 1;
        }
        case K::Number:
        case K::Param:
            return p + 1;
        case K::Raw:
        case K::Group:
            *stringy = nd.stringy;
            // Raw nodes and groups carry the text mark set when they were made or rewritten.
            return p + 1;
        case K::Word:
        case K::Quoted: {
            int q = p + 1;
            QString last = nd.text;
            while (q + 1 < sig.size() && isPunct(ns[sig[q]], '.') && isName(ns[sig[q + 1]])) {
                last = ns[sig[q + 1]].text;
                q += 2;
            }
            // Only an undotted call to a text function counts as text: upper(x) does, db.upper(x)
            // and a plain column do not, their types being unknown here.
            if (q < sig.size() && ns[sig[q]].kind == K::Group) {
                *stringy = q == p + 1 && textFunction(last);
                ++q;
            }
            return q;
        }
        default:
            return -1;
        }
    }

    // 'a' + x: the server's + is a concatenation when a text is in the chain.
    static void concatenation(Nodes& ns)
    {
        QList<int> sig;
        // Positions of the significant nodes, so terms and + signs are walked without spaces
        // between them.
        for (int i = 0; i < ns.size(); ++i)
            if (significant(ns[i]))
                sig << i;
        int p = 0;
        while (p < sig.size()) {
            bool stringy = false;
            int end = term(ns, sig, p, &stringy);
            if (end < 0) {
                ++p;
                continue;
            }
            QList<int> plus;
            bool anyText = stringy;
            // Gathers a chain a + b + c; a + followed by something that starts no term ends the
            // chain there.
            while (end + 1 < sig.size() && isPunct(ns[sig[end]], '+')) {
                bool s = false;
                const int next = term(ns, sig, end + 1, &s);
                if (next < 0)
                    break;
                plus << sig[end];
                anyText = anyText || s;
                end = next;
            }
            // One text term makes every + of the chain a ||: 'Bed ' + x + 1 gives 'Bed ' || x ||
            // 1.
            if (anyText)
                for (int at : plus)
                    ns[at].text = QStringLiteral("||");
            // Resumes with the node after the chain.
            p = end;
        }
    }

    // TOP n of the SELECT starting at `select`: the nodes to drop and n, or false.
    static bool topOf(const Nodes& ns, int select, int* from, int* to, QString* count)
    {
        int t = nextSig(ns, select + 1);
        // DISTINCT or ALL before TOP is passed over, so SELECT DISTINCT TOP 5 is read.
        if (t < ns.size() && (isWord(ns[t], "distinct") || isWord(ns[t], "all")))
            t = nextSig(ns, t + 1);
        if (t >= ns.size() || !isWord(ns[t], "top"))
            return false;
        const int c = nextSig(ns, t + 1);
        if (c >= ns.size())
            return false;
        // TOP 5 and TOP (5) are taken; a variable or an expression as count is left as written.
        if (ns[c].kind == K::Number) {
            *count = ns[c].text;
        } else if (ns[c].kind == K::Group) {
            const int inner = nextSig(ns[c].kids, 0);
            if (inner >= ns[c].kids.size() || ns[c].kids[inner].kind != K::Number
                || nextSig(ns[c].kids, inner + 1) != ns[c].kids.size())
                return false;
            *count = ns[c].kids[inner].text;
        } else {
            return false;
        }
        // A count with a decimal point is not taken.
        if (count->contains('.'))
            return false;
        const int after = nextSig(ns, c + 1);
        if (after < ns.size() && (isWord(ns[after], "percent") || isWord(ns[after], "with")))
            return false; // TOP n PERCENT / WITH TIES have no SQLite form
        *from = t;
        *to = c + 1 < ns.size() && ns[c + 1].kind == K::Space ? c + 2 : c + 1;
        // The removed span is TOP, its count and one space after it, so SELECT TOP 5 a becomes
        // SELECT a.
        return true;
    }

    static bool isCompound(const Node& nd)
    {
        return isWord(nd, "union") || isWord(nd, "intersect") || isWord(nd, "except");
    }

    // The TOP of each SELECT of this level, statement by statement.
    static void tops(Nodes& ns)
    {
        // Statements are split at this level's semicolons and handled from the last one, so
        // inserting or removing nodes in a later statement leaves the earlier ones' positions
        // valid.
        int end = int(ns.size());
        // i runs down to -1 so that the first statement, beginning at node 0, is handled too.
        for (int i = int(ns.size()) - 1; i >= -1; --i) {
            if (i >= 0 && !isPunct(ns[i], ';'))
                continue;
            topsOfStatement(ns, i + 1, end);
            end = i;
        }
    }

    static void topsOfStatement(Nodes& ns, int begin, int end)
    {
        QList<int> ops;
        for (int i = begin; i < end; ++i)
            if (isCompound(ns[i]))
                ops << i;
        // Without UNION, EXCEPT or INTERSECT, the first SELECT at this level is the statement's
        // only one. Example: SELECT TOP 3 a FROM t ORDER BY a gives SELECT a FROM t ORDER BY a
        // LIMIT 3.
        if (ops.isEmpty()) {
            for (int i = begin; i < end; ++i) {
                if (!isWord(ns[i], "select"))
                    continue;
                int from, to;
                QString count;
                if (topOf(ns, i, &from, &to, &count)) {
                    // LIMIT goes after the statement's last significant node, past any ORDER BY.
                    int last = end - 1;
                    while (last > i && !significant(ns[last]))
                        --last;
                    ns.insert(last + 1, Node{ K::Raw, QStringLiteral(" LIMIT ") + count });
                    // The insert lies past the TOP, so from and to still hold when the TOP is
                    // removed after it.
                    ns.remove(from, to - from);
                }
                // Stops at the first SELECT, whether or not it had a TOP.
                return; // one SELECT of its own per level; the others sit in groups
            }
            return;
        }
        // A compound: each branch with a TOP becomes a limited subquery. An ORDER BY
        // after the last branch orders the whole compound.
        QList<QPair<int, int>> branches;
        int start = begin;
        // Each branch runs from after the previous operator up to the next one.
        for (int op : ops) {
            branches.append({ start, op });
            start = nextSig(ns, op + 1);
            // Steps over ALL; each branch's first significant node is found later with nextSig.
            if (start < end && isWord(ns[start], "all"))
                ++start;
        }
        int lastEnd = end;
        // The last branch stops at ORDER BY, which stays outside every branch and orders the
        // whole.
        for (int i = start; i < end; ++i)
            if (isWord(ns[i], "order") && nextSig(ns, i + 1) < end && isWord(ns[nextSig(ns, i + 1)], "by")) {
                lastEnd = i;
                break;
            }
        branches.append({ start, lastEnd });
        // Branches are rewritten from the last, so earlier branches' positions stay valid.
        for (int b = int(branches.size()) - 1; b >= 0; --b) {
            int s = nextSig(ns, branches[b].first);
            int e = branches[b].second;
            while (e > s && !significant(ns[e - 1]))
                --e;
            if (s >= e || !isWord(ns[s], "select"))
                continue;
            int from, to;
            QString count;
            // A TOP whose span reaches past the branch is not taken.
            if (!topOf(ns, s, &from, &to, &count) || to > e)
                continue;
            Nodes branch = ns.mid(s, e - s);
            branch.remove(from - s, to - from);
            // Example: SELECT TOP 2 a FROM t UNION SELECT b FROM u gives SELECT * FROM (SELECT a
            // FROM t LIMIT 2) UNION SELECT b FROM u.
            const QString text = QStringLiteral("SELECT * FROM (") + textOf(branch) + QStringLiteral(" LIMIT ") + count + ')';
            ns.remove(s, e - s);
            ns.insert(s, Node{ K::Raw, text });
        }
    }

    QString m_main;
};

} // namespace

namespace {
// Numbers the parameters in the order they stand (? -> ?1, ?2, ...), which
// binds them as before; false, and nothing changed, when one has a number.
bool numberParameters(Nodes& ns)
{
    // Pointers into the tree, at every depth; the tree is not resized while they are in use, so
    // they stay valid.
    QList<Node*> params;
    std::function<void(Nodes&)> collect = [&](Nodes& level) {
        for (Node& nd : level) {
            if (nd.kind == K::Group)
                collect(nd.kids);
            else if (nd.kind == K::Param)
                params << &nd;
        }
    };
    collect(ns);
    // One parameter that already has a number leaves every parameter as written, as renumbering
    // would change which value each one binds.
    for (const Node* p : params)
        if (p->text != QLatin1String("?"))
            return false;
    // Example: a = ? AND b LIKE ? gives a = ?1 AND b LIKE ?2.
    for (int i = 0; i < params.size(); ++i)
        params[i]->text = QStringLiteral("?%1").arg(i + 1);
    return true;
}
} // namespace

QString SqlDialect::toSqlite(const QString& sql) const
{
    Nodes ns = parse(sql);
    Rewriter rewriter(m_main);
    // Without the letters like anywhere in the text no LIKE can be rewritten, and parameters keep
    // their plain ?; when numbering fails, LIKE stays as written.
    if (sql.contains(QLatin1String("like"), Qt::CaseInsensitive))
        rewriter.m_foldLike = numberParameters(ns);
    rewriter.rewrite(ns);
    QString out;
    out.reserve(sql.size() + 16);
    writeOut(ns, out);
    return out;
}

// ---- What the server does not know -------------------------------------------

namespace {

// The significant tokens of a statement, groups flattened in order, with the
// marks of each group's parentheses kept as "(" and ")".
void flatten(const Nodes& ns, Nodes& out)
{
    // Spaces and comments are dropped, so positions in the result count only tokens and
    // parentheses.
    for (const Node& nd : ns) {
        if (!significant(nd))
            continue;
        if (nd.kind == K::Group) {
            out.append(Node{ K::Punct, QStringLiteral("(") });
            flatten(nd.kids, out);
            if (nd.closed)
                out.append(Node{ K::Punct, QStringLiteral(")") });
        } else {
            out.append(nd);
        }
    }
}

// Records a short name for each SQLite-only construct that the server would not accept, walking
// into every group.
void dialectFaults(const Nodes& ns, QStringList& faults)
{
    static const QSet<QString> sqliteFunctions = {
        "ifnull", "strftime", "substr", "group_concat", "julianday", "datetime", "date", "time", "printf",
        "instr", "length", "random", "randomblob", "total", "typeof", "glob", "likelihood", "likely", "unlikely",
        "last_insert_rowid", "changes", "total_changes", "sqlite_version", "zeroblob", "quote", "hex",
        "unixepoch", "trim", "char_length", "json", "json_extract", "json_object", "json_array",
    };
    static const QSet<QString> sqliteWords = {
        "limit", "rowid", "oid", "_rowid_", "returning", "pragma", "glob", "regexp", "autoincrement",
        "attach", "detach", "vacuum", "nocase",
    };
    for (int i = 0; i < ns.size(); ++i) {
        const Node& nd = ns[i];
        if (nd.kind == K::Group) {
            dialectFaults(nd.kids, faults);
            continue;
        }
        // Two adjacent | or = nodes, SQLite's || and ==, are reported once and the second is
        // stepped over.
        if (nd.kind == K::Punct && (nd.text == "|" || nd.text == "=") && i + 1 < ns.size()
            && ns[i + 1].kind == K::Punct && ns[i + 1].text == nd.text) {
            faults << nd.text + nd.text;
            ++i;
            continue;
        }
        if (nd.kind == K::Punct && nd.text == "`") {
            faults << QStringLiteral("`");
            continue;
        }
        // A double-quoted name right after AS is an alias, which both read alike.
        if (nd.kind == K::Quoted && nd.text.startsWith('"') && !(i > 0 && isWord(ns[prevSig(ns, i - 1)], "as"))) {
            // the server reads "..." as a name, SQLite as a text when no column has it
            faults << nd.text + QStringLiteral(" in double quotes");
            continue;
        }
        if (nd.kind != K::Word)
            continue;
        const QString w = nd.text.toLower();
        // Only rowid and its synonyms are faults after a dot; any other word there is a column.
        if (i > 0 && isPunct(ns[i - 1], '.')) {
            // a qualified name's part: a column may be called "date"; rowid may not
            if (w == "rowid" || w == "oid" || w == "_rowid_")
                faults << nd.text;
            continue;
        }
        const int g = nextSig(ns, i + 1);
        const bool call = g < ns.size() && ns[g].kind == K::Group;
        // A word counts as a call only when a group follows, so a column named length is no fault.
        if (call && sqliteFunctions.contains(w)) {
            faults << nd.text + QStringLiteral("()");
        } else if (call && (w == "max" || w == "min") && arguments(ns[g].kids).size() > 1) {
            // MAX and MIN with more than one argument are SQLite's scalar forms; the server's take
            // one.
            faults << nd.text + QStringLiteral("(a, b)");
        } else if (call && w == "round" && arguments(ns[g].kids).size() == 1) {
            // ROUND with a single argument is reported, since the server's ROUND needs its length.
            faults << nd.text + QStringLiteral("(x) without its length");
        } else if (w == "nulls") {
            // NULLS is reported only as NULLS FIRST or NULLS LAST.
            const int n = nextSig(ns, i + 1);
            if (n < ns.size() && (isWord(ns[n], "first") || isWord(ns[n], "last")))
                faults << nd.text + QLatin1Char(' ') + ns[n].text;
        } else if (sqliteWords.contains(w)) {
            faults << nd.text;
        } else if (w == "offset") {
            // the server's ORDER BY ... OFFSET n ROWS is its own
            const int n = nextSig(ns, i + 1);
            // OFFSET n ROWS is the server's; OFFSET without ROW or ROWS two tokens later belongs
            // to SQLite's LIMIT.
            const int rows = n < ns.size() ? nextSig(ns, n + 1) : n;
            if (rows >= ns.size() || !(isWord(ns[rows], "rows") || isWord(ns[rows], "row")))
                faults << nd.text;
        } else if (w == "insert" || w == "replace") {
            const int n = nextSig(ns, i + 1);
            // REPLACE INTO after OR is skipped, since INSERT OR REPLACE INTO is already reported
            // as INSERT OR.
            if (w == "insert" && n < ns.size() && isWord(ns[n], "or"))
                faults << QStringLiteral("INSERT OR");
            else if (w == "replace" && n < ns.size() && isWord(ns[n], "into")
                     && !(i > 0 && isWord(ns[prevSig(ns, i - 1)], "or")))
                faults << QStringLiteral("REPLACE INTO");
        } else if (w == "on") {
            const int n = nextSig(ns, i + 1);
            if (n < ns.size() && isWord(ns[n], "conflict"))
                faults << QStringLiteral("ON CONFLICT");
        }
    }
}

// ---- statements the server refuses though SQLite runs them ----
//
// Read on the tokens of one SELECT at a time (the statement's own and each
// parenthesised one), without the tables' make-up: what the server's binder
// refuses by its rules alone.

bool isAggregate(const QString& w)
{
    // Names that make an expression an aggregate when a group follows them.
    static const QSet<QString> names = { "count", "count_big", "sum", "avg", "min", "max", "stdev", "stdevp",
                                         "var", "varp", "checksum_agg", "grouping", "string_agg" };
    return names.contains(w.toLower());
}

bool isReserved(const QString& w)
{
    // Words these checks never take for a column or an alias.
    static const QSet<QString> words = {
        "select", "from", "where", "group", "by", "having", "order", "asc", "desc", "and", "or", "not", "null", "is",
        "in", "like", "between", "exists", "case", "when", "then", "else", "end", "as", "on", "join", "inner", "left",
        "right", "outer", "full", "cross", "distinct", "all", "top", "percent", "union", "except", "intersect", "with",
        "ties", "escape", "collate", "some", "any", "over", "partition", "nulls", "first", "last", "rows", "offset",
        "fetch", "next", "only", "into", "values", "set", "update", "delete", "insert", "current_timestamp",
        "current_user", "system_user", "session_user",
    };
    return words.contains(w.toLower());
}

// The first significant node at or after `from` that is one of `words` at this
// level (groups are not entered), or ns.size().
int findWord(const Nodes& ns, int from, std::initializer_list<const char*> words)
{
    // Words inside groups are held in Group nodes and so are never found here.
    for (int i = from; i < ns.size(); ++i)
        for (const char* w : words)
            if (isWord(ns[i], w))
                return i;
    return int(ns.size());
}

// The significant nodes of [from, to) split at this level's commas.
QList<Nodes> commaList(const Nodes& ns, int from, int to)
{
    QList<Nodes> items{ Nodes() };
    for (int i = from; i < to; ++i) {
        if (!significant(ns[i]))
            continue;
        if (isPunct(ns[i], ','))
            items.append(Nodes());
        else
            items.last().append(ns[i]);
    }
    // An empty span gives no items rather than one empty item.
    if (items.size() == 1 && items[0].isEmpty())
        items.clear();
    return items;
}

QString compact(const Nodes& ns)
{
    QString out;
    for (const Node& nd : ns) {
        if (!significant(nd))
            continue;
        // Lower-cased text without spaces, comments or name quotes, so expressions compare
        // regardless of layout: [T].[A] and t.a both give t.a.
        out += nd.kind == K::Group ? QLatin1Char('(') + compact(nd.kids) + QLatin1Char(')') : unquoted(nd.text).toLower();
    }
    return out;
}

bool hasAggregate(const Nodes& ns)
{
    // Enters every group, so an aggregate inside a subquery also counts.
    for (int i = 0; i < ns.size(); ++i) {
        if (ns[i].kind == K::Group) {
            if (hasAggregate(ns[i].kids))
                return true;
        } else if (ns[i].kind == K::Word && isAggregate(ns[i].text)) {
            const int g = nextSig(ns, i + 1);
            if (g < ns.size() && ns[g].kind == K::Group)
                return true;
        }
    }
    return false;
}

// The columns an expression names (a.b as "a.b"): words that are no function,
// keyword, type, date part, variable or alias of a CAST.
void columnsOf(const Nodes& ns, QStringList& out)
{
    // Type names that stand in CAST and CONVERT and are no columns.
    static const QSet<QString> types = { "varchar", "nvarchar", "char", "nchar", "int", "bigint", "smallint",
                                         "tinyint", "decimal", "numeric", "money", "smallmoney", "float", "real",
                                         "datetime", "smalldatetime", "datetime2", "date", "time", "bit", "text",
                                         "ntext", "max" };
    for (int i = 0; i < ns.size(); ++i) {
        const Node& nd = ns[i];
        if (!significant(nd))
            continue;
        if (nd.kind == K::Group) {
            // a scalar subquery is its own SELECT; DATEADD's part and CONVERT's type are no columns
            const int f = prevSig(ns, i - 1);
            const Nodes& kids = nd.kids;
            const int first = nextSig(kids, 0);
            if (first < kids.size() && isWord(kids[first], "select"))
                continue;
            QList<Nodes> args = arguments(kids);
            const bool named = i > 0 && ns[f].kind == K::Word;
            const QString fn = named ? ns[f].text.toLower() : QString();
            // The first argument of these is a date part or a type: DATEADD(day, 1, d) names only
            // d.
            if (!args.isEmpty() && (fn == "dateadd" || fn == "datediff" || fn == "datepart" || fn == "datename"
                                    || fn == "convert"))
                args.removeFirst();
            for (const Nodes& a : args)
                columnsOf(a, out);
            continue;
        }
        if (nd.kind != K::Word && nd.kind != K::Quoted)
            continue;
        const int prev = i > 0 ? prevSig(ns, i - 1) : -1;
        // A word after a dot is taken with the name before it; a word after AS is a type or an
        // alias.
        if (prev >= 0 && prev != i && (isPunct(ns[prev], '.') || isWord(ns[prev], "as")))
            continue; // the part after a dot (taken with its head), or a type
        const int next = nextSig(ns, i + 1);
        if (next < ns.size() && ns[next].kind == K::Group && nd.kind == K::Word)
            continue; // a function
        const QString w = nd.text.toLower();
        // Keywords, type names and variables are skipped; a quoted name is always a column.
        if (nd.kind == K::Word && (isReserved(w) || types.contains(w) || w.startsWith('@')))
            continue;
        QString name = unquoted(nd.text);
        int j = next;
        // Joins the dotted parts that follow: t.[Name] gives t.name.
        while (j + 1 < ns.size() && isPunct(ns[j], '.')) {
            const int part = nextSig(ns, j + 1);
            if (part >= ns.size() || (ns[part].kind != K::Word && ns[part].kind != K::Quoted))
                break;
            name += QLatin1Char('.') + unquoted(ns[part].text);
            j = nextSig(ns, part + 1);
        }
        out << name.toLower();
    }
}

struct SelectItem {
    Nodes expr;
    QString alias; // lower case
};

SelectItem selectItem(const Nodes& item)
{
    // Tried in turn: expr AS alias, the alias a word, quoted name or literal with its quotes
    // dropped; expr alias, when the last word is no keyword and does not follow a dot or an
    // operator; alias = expr; CASE ... END alias. An item that fits none has no alias.
    SelectItem r{ item, QString() };
    const int n = int(item.size());
    if (n >= 3 && isWord(item[n - 2], "as") && (item[n - 1].kind == K::Word || item[n - 1].kind == K::Quoted
                                                 || item[n - 1].kind == K::String)) {
        r.alias = unquoted(item[n - 1].text).remove(QLatin1Char('\'')).toLower();
        r.expr = item.mid(0, n - 2);
    } else if (n >= 2 && (item[n - 1].kind == K::Word || item[n - 1].kind == K::Quoted) && !isReserved(item[n - 1].text)
               && !isPunct(item[n - 2], '.') && (item[n - 2].kind != K::Punct || isPunct(item[n - 2], ')'))
               && !isWord(item[n - 2], "end")) {
        r.alias = unquoted(item[n - 1].text).toLower();
        r.expr = item.mid(0, n - 1);
    } else if (n >= 3 && item[0].kind == K::Word && isPunct(item[1], '=')) {
        // The server's alias = expression form, needing a word, "=", and at least one node after.
        r.alias = item[0].text.toLower(); // the server's alias = expression
        r.expr = item.mid(2);
    } else if (n >= 2 && isWord(item[n - 2], "end") && item[n - 1].kind == K::Word && !isReserved(item[n - 1].text)) {
        r.alias = item[n - 1].text.toLower();
        r.expr = item.mid(0, n - 1);
    }
    return r;
}

// One branch of a SELECT (up to UNION / EXCEPT / INTERSECT), its tokens at this level.
void selectShapeFaults(const Nodes& ns, bool derived, QStringList& faults)
{
    // Only significant nodes, so positions below count tokens alone.
    Nodes sig;
    for (const Node& nd : ns)
        if (significant(nd))
            sig << nd;
    if (sig.isEmpty() || !isWord(sig[0], "select"))
        return;
    const int orderAt = [&] {
        for (int i = 0; i + 1 < sig.size(); ++i)
            if (isWord(sig[i], "order") && isWord(sig[i + 1], "by"))
                return i;
        return int(sig.size());
    }();
    // In a derived table ORDER BY needs a TOP anywhere at this level, or an OFFSET after the ORDER
    // BY.
    if (derived && orderAt < sig.size()) {
        bool top = false, offset = false;
        for (int i = 0; i < sig.size(); ++i) {
            top = top || isWord(sig[i], "top");
            offset = offset || (i > orderAt && isWord(sig[i], "offset"));
        }
        if (!top && !offset)
            faults << QStringLiteral("ORDER BY in a derived table without TOP");
    }
    // the branches of a UNION: each its own select list
    QList<Nodes> branches{ Nodes() };
    // Only the part before ORDER BY is split into branches; ALL after an operator is dropped.
    for (int i = 0; i < orderAt; ++i) {
        if (isWord(sig[i], "union") || isWord(sig[i], "except") || isWord(sig[i], "intersect")) {
            branches.append(Nodes());
            if (i + 1 < orderAt && isWord(sig[i + 1], "all"))
                ++i;
            continue;
        }
        branches.last() << sig[i];
    }
    for (const Nodes& b : branches) {
        if (b.isEmpty() || !isWord(b[0], "select"))
            continue;
        int from = 1;
        while (from < b.size() && (isWord(b[from], "distinct") || isWord(b[from], "all")))
            ++from;
        if (from < b.size() && isWord(b[from], "top")) {
            from += 2; // TOP n (or TOP (n))
            while (from < b.size() && (isWord(b[from], "percent") || isWord(b[from], "with") || isWord(b[from], "ties")))
                ++from;
        }
        // Each missing clause is placed at the branch's end, so the spans below stay within the
        // branch.
        const int fromAt = findWord(b, from, { "from" });
        const int whereAt = findWord(b, fromAt, { "where" });
        const int groupAt = [&] {
            for (int i = fromAt; i + 1 < b.size(); ++i)
                if (isWord(b[i], "group") && isWord(b[i + 1], "by"))
                    return i;
            return int(b.size());
        }();
        const int havingAt = findWord(b, groupAt, { "having" });
        QList<SelectItem> items;
        // The select list lies between the SELECT's prefix words and FROM.
        for (const Nodes& it : commaList(b, from, std::min(fromAt, int(b.size()))))
            items << selectItem(it);
        // an alias of the select list in WHERE: the server binds WHERE before the list
        if (whereAt < b.size()) {
            // Example: SELECT a + 1 AS total FROM t WHERE total > 2 reports the alias total in
            // WHERE.
            QStringList listColumns;
            for (const SelectItem& it : items)
                columnsOf(it.expr, listColumns);
            QStringList whereColumns;
            // The WHERE clause runs up to GROUP BY, or to the branch's end.
            columnsOf(b.mid(whereAt + 1, std::min(groupAt, havingAt) - whereAt - 1), whereColumns);
            for (const SelectItem& it : items) {
                // An alias that is also a column of the list, bare or as t.alias, is skipped: in
                // WHERE it may mean that column.
                if (it.alias.isEmpty() || listColumns.contains(it.alias))
                    continue;
                bool own = false; // a column of the same name, written a.Name
                for (const QString& c : listColumns)
                    own = own || c.endsWith(QLatin1Char('.') + it.alias);
                if (!own && whereColumns.contains(it.alias))
                    faults << QStringLiteral("the alias %1 in WHERE").arg(it.alias);
            }
        }
        // GROUP BY: every column of the list grouped or inside an aggregate
        if (groupAt < b.size()) {
            // The grouped expressions run from after GROUP BY up to HAVING, or the end.
            const QList<Nodes> grouped = commaList(b, groupAt + 2, havingAt);
            QStringList groupedTexts, groupedColumns;
            for (const Nodes& g : grouped) {
                groupedTexts << compact(g);
                columnsOf(g, groupedColumns);
            }
            for (const SelectItem& it : items) {
                // An item passes whole when its compact text equals a grouped expression or it
                // holds an aggregate; otherwise each column in it must be grouped.
                if (groupedTexts.contains(compact(it.expr)) || hasAggregate(it.expr))
                    continue;
                QStringList cols;
                columnsOf(it.expr, cols);
                for (const QString& c : cols) {
                    // t.a in the list passes when a is grouped, and a when t.a is.
                    bool ok = groupedColumns.contains(c);
                    for (const QString& g : groupedColumns) // t.a grouped as a, or a as t.a
                        ok = ok || g.endsWith(QLatin1Char('.') + c) || c.endsWith(QLatin1Char('.') + g);
                    if (!ok)
                        faults << QStringLiteral("%1 in the select list, neither grouped nor aggregated").arg(c);
                }
            }
        }
    }
}

// Every SELECT of the text: the statement's own and the parenthesised ones.
void shapeFaults(const Nodes& ns, bool derived, QStringList& faults)
{
    // The top level is not derived; every group is checked as derived, and one not beginning with
    // SELECT is passed over by selectShapeFaults.
    selectShapeFaults(ns, derived, faults);
    for (const Node& nd : ns)
        if (nd.kind == K::Group)
            shapeFaults(nd.kids, true, faults);
}

} // namespace

QStringList SqlDialect::serverDialectFaults(const QString& sql)
{
    // Duplicates are removed keeping the first occurrence, so each construct is listed once in the
    // order first met.
    QStringList faults;
    const Nodes ns = parse(sql);
    dialectFaults(ns, faults);
    shapeFaults(ns, false, faults);
    faults.removeDuplicates();
    return faults;
}

bool SqlDialect::isLanguageDependentDate(const QString& text)
{
    // Forms read alike under every language setting: eight digits with an optional time, and the
    // ISO form with T, with optional seconds and fraction.
    static const QRegularExpression neutral(
        QStringLiteral(R"(^(\d{8}( \d{1,2}:\d{2}(:\d{2}(\.\d{1,3})?)?)?|\d{4}-\d{2}-\d{2}T\d{2}:\d{2}(:\d{2}(\.\d{1,7})?)?)$)"));
    const QString t = text.trimmed();
    // Shorter than six characters or not beginning with a digit is no date to check.
    if (t.size() < 6 || !t.front().isDigit() || neutral.match(t).hasMatch())
        return false;
    QDate d;
    QTime time;
    // Any other text that parseDateTimeParts reads as a date is read by the server according to
    // its language setting.
    return parseDateTimeParts(t, &d, &time);
}

static void collectDates(const Nodes& ns, QStringList& out)
{
    for (const Node& nd : ns) {
        if (nd.kind == K::Group) {
            collectDates(nd.kids, out);
        } else if (nd.kind == K::String && nd.text.size() >= 2) {
            // The literal's quotes are stripped and doubled apostrophes undoubled before testing;
            // it is reported as written.
            const QString value = nd.text.mid(1, nd.text.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
            if (SqlDialect::isLanguageDependentDate(value))
                out << nd.text;
        }
    }
}

QStringList SqlDialect::languageDependentDates(const QString& sql)
{
    QStringList out;
    collectDates(parse(sql), out);
    return out;
}

bool SqlDialect::insertTarget(const QString& sql, QString* table, QStringList* columns)
{
    Nodes flat;
    flatten(parse(sql), flat);
    int i = 0;
    // Only a statement that begins with INSERT; INTO is optional.
    if (i >= flat.size() || !isWord(flat[i], "insert"))
        return false;
    ++i;
    if (i < flat.size() && isWord(flat[i], "into"))
        ++i;
    QString name;
    while (i < flat.size() && (flat[i].kind == K::Word || flat[i].kind == K::Quoted || isPunct(flat[i], '.'))) {
        // A part is taken only after a dot: INSERT INTO DB..T (a, b) gives DB..T; a word right
        // after a whole part, such as VALUES or SELECT, ends the name.
        if (!name.isEmpty() && flat[i].kind != K::Punct && !name.endsWith('.'))
            break; // the next word (VALUES, SELECT) ends the name
        name += unquoted(flat[i].text);
        ++i;
    }
    *table = name;
    columns->clear();
    // Every word or quoted name up to the first ")" is a column, brackets removed; with no list
    // the columns stay empty.
    if (i < flat.size() && isPunct(flat[i], '(')) {
        for (++i; i < flat.size() && !isPunct(flat[i], ')'); ++i)
            if (flat[i].kind == K::Word || flat[i].kind == K::Quoted)
                *columns << unquoted(flat[i].text);
    }
    // True whenever the text begins with INSERT, even when no name follows and *table is empty.
    return true;
}

namespace {

// The name that begins at flat[i] (words or quoted names joined by dots, as
// "DB..name"), one past its end in *end; "" when none begins there.
QString nameAt(const Nodes& flat, int i, int* end)
{
    // A dot is taken only after a part, and two dots in a row both keep wanting a part, so DB..T
    // joins as DB..T while .x is no name.
    QString name;
    bool wantPart = true;
    int j = i;
    for (; j < flat.size(); ++j) {
        if (flat[j].kind == K::Word || flat[j].kind == K::Quoted) {
            if (!wantPart)
                break;
            name += unquoted(flat[j].text);
            wantPart = false;
        } else if (isPunct(flat[j], '.') && !name.isEmpty()) {
            name += QLatin1Char('.');
            wantPart = true;
        } else {
            break;
        }
    }
    *end = j;
    return name;
}

QString keywordAt(const Nodes& flat, int i)
{
    // The lower-cased word at i, or "" for a non-word or an index out of range, so callers may
    // pass i - 1 or i - 2 at the start.
    return i >= 0 && i < flat.size() && flat[i].kind == K::Word ? flat[i].text.toLower() : QString();
}

// The keyword that opens the clause holding flat[i], at its own depth of
// parentheses (a list's "from" for an item after a comma); "" when none.
QString clauseOf(const Nodes& flat, int i)
{
    // Walks back counting parentheses; an unmatched "(" means the item opens its group's own list
    // and no clause here holds it. AS is passed over: in FROM t AS a, u the item u finds from.
    int depth = 0;
    for (int k = i - 1; k >= 0; --k) {
        if (isPunct(flat[k], ')')) {
            ++depth;
        } else if (isPunct(flat[k], '(')) {
            if (depth-- == 0)
                return QString();
        } else if (depth == 0 && flat[k].kind == K::Word && isReserved(flat[k].text) && !isWord(flat[k], "as")) {
            return flat[k].text.toLower();
        }
    }
    return QString();
}

// Whether the UPDATE or DELETE whose target ends at flat[from] reads the target's
// columns: a WHERE of its own, or a new value computed from a column.
bool targetRead(const Nodes& flat, int from)
{
    // Scans to the end of the text at the target's depth. Example: UPDATE T SET a = b + 1 reads, b
    // being a word after =; UPDATE T SET a = @v does not.
    int depth = 0;
    bool inValue = false; // after the "=" of a SET item
    for (int k = from; k < flat.size(); ++k) {
        const Node& nd = flat[k];
        if (isPunct(nd, '(')) {
            ++depth;
        } else if (isPunct(nd, ')')) {
            --depth;
        } else if (depth == 0 && (isWord(nd, "where"))) {
            return true;
        } else if (depth == 0 && (isWord(nd, "from") || isWord(nd, "output"))) {
            // FROM and OUTPUT end a SET value, as a comma does.
            inValue = false;
        } else if (depth == 0 && isPunct(nd, ',')) {
            inValue = false;
        } else if (depth == 0 && isPunct(nd, '=')) {
            inValue = true;
        } else if (inValue && nd.kind == K::Word && !isReserved(nd.text) && !nd.text.startsWith(QLatin1Char('@'))
                   && !(k + 1 < flat.size() && isPunct(flat[k + 1], '('))) {
            return true;
        }
    }
    return false;
}

} // namespace

QList<SqlDialect::ObjectUse> SqlDialect::objectUses(const QString& sql, const QString& prefix)
{
    Nodes flat;
    flatten(parse(sql), flat);
    // A use's right is INSERT, UPDATE, DELETE, SELECT or EXECUTE, chosen by the keyword before the
    // name; a name standing anywhere else gets an empty right.
    QList<ObjectUse> uses;
    QHash<QString, QString> aliases; // lower case -> the object it stands for
    struct Target {
        QString name; // an object, or an alias
        QString right;
        int end;
    };
    QList<Target> targets;
    for (int i = 0; i < flat.size();) {
        int end = i;
        // A name at i, one past it in end; the scan then resumes at end, so a dotted name is read
        // once and not again from its later parts.
        const QString name = nameAt(flat, i, &end);
        if (name.isEmpty()) {
            ++i;
            continue;
        }
        const QString prev = keywordAt(flat, i - 1);
        const QString before = keywordAt(flat, i - 2);
        // The right follows the one or two keywords before the name: INTO after INSERT, UPDATE,
        // DELETE or DELETE FROM, FROM or JOIN, EXEC; a name opening the text is taken as a
        // procedure call.
        QString right;
        if (prev == QLatin1String("into"))
            right = before == QLatin1String("insert") ? QStringLiteral("INSERT") : QString();
        else if (prev == QLatin1String("insert"))
            right = QStringLiteral("INSERT");
        else if (prev == QLatin1String("update"))
            right = QStringLiteral("UPDATE");
        else if (prev == QLatin1String("delete") || (prev == QLatin1String("from") && before == QLatin1String("delete")))
            right = QStringLiteral("DELETE");
        else if (prev == QLatin1String("from") || prev == QLatin1String("join"))
            right = QStringLiteral("SELECT");
        else if (prev == QLatin1String("exec") || prev == QLatin1String("execute") || i == 0)
            right = QStringLiteral("EXECUTE");
        else if (i > 0 && isPunct(flat[i - 1], ',') && clauseOf(flat, i - 1) == QLatin1String("from"))
            right = QStringLiteral("SELECT");
        // Only the last dotted part is matched, in any case: with prefix tq_, DB..tq_Slip is own.
        const bool own = name.section(QLatin1Char('.'), -1).startsWith(prefix, Qt::CaseInsensitive);
        if (own) {
            uses << ObjectUse{ name, right };
            // An own table read under an alias, with or without AS, records the alias for an
            // UPDATE or DELETE by it later in the text.
            if (right == QLatin1String("SELECT")) {
                int a = end;
                if (a < flat.size() && isWord(flat[a], "as"))
                    ++a;
                if (a < flat.size() && flat[a].kind == K::Word && !isReserved(flat[a].text))
                    aliases.insert(flat[a].text.toLower(), name);
            }
        }
        // UPDATE and DELETE targets are kept for a second pass, own names and undotted names that
        // may be aliases, because an alias may be defined after its target.
        if ((own || !name.contains(QLatin1Char('.')))
            && (right == QLatin1String("UPDATE") || right == QLatin1String("DELETE")))
            targets << Target{ name, right, end };
        i = end;
    }
    for (const Target& t : targets) {
        const bool own = t.name.section(QLatin1Char('.'), -1).startsWith(prefix, Qt::CaseInsensitive);
        // An undotted name is looked up among the aliases; one that stands for no own table is
        // dropped.
        const QString object = own ? t.name : aliases.value(t.name.toLower());
        if (object.isEmpty())
            continue;
        // A target reached through an alias gets its UPDATE or DELETE here, since the first pass
        // saw only the alias.
        if (!own)
            uses << ObjectUse{ object, t.right };
        // A statement that reads the target's columns needs SELECT on it as well.
        if (targetRead(flat, t.end))
            uses << ObjectUse{ object, QStringLiteral("SELECT") };
    }
    return uses;
}

// ---- DATEADD / DATEDIFF as the server computes them -------------------------

static QDateTime readDate(const QVariant& v, bool* hasTime)
{
    *hasTime = true;
    // Every accepted value is set in UTC, so the arithmetic below meets no zone shift or daylight
    // gap.
    if (v.isNull() || !v.isValid())
        return {};
    if (v.typeId() == QMetaType::QDate) {
        *hasTime = false;
        // A date alone stands at midnight and carries no time.
        return QDateTime(v.toDate(), QTime(0, 0), Qt::UTC);
    }
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime d = v.toDateTime();
        return QDateTime(d.date(), d.time(), Qt::UTC);
    }
    // A text in any form the server reads as a date: ISO, and the hospital's
    // stored "3/5/2026" or "03/05/2026 10:30:00 AM".
    const QString s = v.toString().trimmed();
    QDate d;
    QTime t;
    if (!parseDateTimeParts(s, &d, &t))
        return {};
    *hasTime = s.size() > 10;
    // A text longer than ten characters, the length of yyyy-MM-dd, is taken to carry a time.
    return QDateTime(d, t, Qt::UTC);
}

QVariant SqlDialect::dateAdd(const QString& part, const QVariant& number, const QVariant& date)
{
    bool hasTime = true;
    const QDateTime d = readDate(date, &hasTime);
    bool ok = false;
    const qint64 n = number.toLongLong(&ok);
    // A null or non-integer number, or an unreadable date, gives null.
    if (!d.isValid() || number.isNull() || !ok)
        return {};
    const QString p = datePart(part);
    QDateTime r;
    if (p == "year")
        r = d.addYears(int(n));
    else if (p == "quarter")
        r = d.addMonths(int(n * 3));
    else if (p == "month")
        r = d.addMonths(int(n));
    else if (p == "week")
        r = d.addDays(n * 7);
    else if (p == "day")
        r = d.addDays(n);
    else if (p == "hour")
        r = d.addSecs(n * 3600);
    else if (p == "minute")
        r = d.addSecs(n * 60);
    else if (p == "second")
        r = d.addSecs(n);
    else if (p == "millisecond")
        r = d.addMSecs(n);
    else
        return {};
    // The result is text as yyyy-MM-dd HH:mm:ss, with .zzz added only when the milliseconds are
    // not zero.
    return r.toString(r.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz") : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QVariant SqlDialect::dateDiff(const QString& part, const QVariant& from, const QVariant& to)
{
    // DATEDIFF counts the boundaries crossed between the two values, not the time elapsed: by
    // year, the last day of one year to the first of the next gives 1.
    bool t1 = true, t2 = true;
    const QDateTime a = readDate(from, &t1);
    const QDateTime b = readDate(to, &t2);
    if (!a.isValid() || !b.isValid())
        return {};
    const QString p = datePart(part);
    auto truncated = [](const QDateTime& d, int seconds) {
        const qint64 secs = d.toSecsSinceEpoch();
        // Floors the seconds since the epoch to a multiple of seconds, before the epoch too: with
        // 3600, -10 gives -3600, where plain % would give 0.
        return secs - ((secs % seconds) + seconds) % seconds;
    };
    if (p == "year")
        return qint64(b.date().year() - a.date().year());
    // Quarters count as year * 4 plus the quarter's index 0 to 3.
    if (p == "quarter")
        return qint64((b.date().year() * 4 + (b.date().month() - 1) / 3) - (a.date().year() * 4 + (a.date().month() - 1) / 3));
    if (p == "month")
        return qint64((b.date().year() * 12 + b.date().month()) - (a.date().year() * 12 + a.date().month()));
    if (p == "day")
        return a.date().daysTo(b.date());
    if (p == "week") { // weeks begin on Sunday for DATEDIFF
        // dayOfWeek gives 1 for Monday to 7 for Sunday; % 7 turns Sunday into 0, so each date
        // steps back to its week's Sunday, and the distance between the two Sundays over 7 counts
        // weeks crossed.
        const QDate wa = a.date().addDays(-(a.date().dayOfWeek() % 7));
        const QDate wb = b.date().addDays(-(b.date().dayOfWeek() % 7));
        return wa.daysTo(wb) / 7;
    }
    // Both ends are floored to the hour first: 10:59 to 11:01 gives 1.
    if (p == "hour")
        return (truncated(b, 3600) - truncated(a, 3600)) / 3600;
    if (p == "minute")
        return (truncated(b, 60) - truncated(a, 60)) / 60;
    if (p == "second")
        return truncated(b, 1) - truncated(a, 1);
    // Milliseconds are the only part counted as time elapsed.
    if (p == "millisecond")
        return a.msecsTo(b);
    // An unknown part gives null.
    return {};
}

} // namespace db
