#include "ServerScript.h"
#include "SqlLexing.h"
#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <algorithm>

namespace db::serverscript {

namespace {

bool scriptWordChar(QChar c) { return c.isLetterOrNumber() || c == '_' || c == '@' || c == '#' || c == '$'; }

// From the quote at `i` to after its closing one, a doubled one standing for
// itself; answers that index and the text between, undoubled.
qsizetype scanQuoted(const QString& s, qsizetype i, QChar close, QString* value)
{
    const qsizetype n = s.size();
    for (++i; i < n; ++i) {
        if (s[i] != close) {
            *value += s[i];
        } else if (i + 1 < n && s[i + 1] == close) {
            *value += close;
            ++i;
        } else {
            return i + 1;
        }
    }
    return n;
}

// The tokens of `s`. Read as sqlcmd reads a file (`script`), a line that holds
// only GO (and a count) ends a batch, and a line starting with ':' or '!!' is a
// command of sqlcmd's own, not sent to the server.
QList<Token> tokenize(const QString& s, bool script)
{
    static const QRegularExpression goLine(QStringLiteral(R"(\G[ \t]*GO(?:[ \t]+\d+)?[ \t]*(?:--[^\n]*)?(?=\r?\n|$))"),
                                           QRegularExpression::CaseInsensitiveOption);
    QList<Token> out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    bool lineStart = true;
    while (i < n) {
        const QChar c = s[i];
        const qsizetype start = i;
        if (script && lineStart) {
            lineStart = false;
            const auto go = goLine.match(s, i);
            if (go.hasMatch()) {
                out << Token{ Token::Batch, QStringLiteral("GO"), go.capturedStart(), go.capturedEnd() };
                i = go.capturedEnd();
                continue;
            }
            qsizetype j = i;
            while (j < n && (s[j] == ' ' || s[j] == '\t'))
                ++j;
            if (j < n && (s[j] == ':' || (s[j] == '!' && j + 1 < n && s[j + 1] == '!'))) {
                while (i < n && s[i] != '\n')
                    ++i;
                continue;
            }
        }
        if (c == '\n') {
            lineStart = true;
            ++i;
        } else if (c.isSpace()) {
            ++i;
        } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            while (i < n && s[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            i = afterBlockComment(s, i);
        } else if (c == '\'' || ((c == 'N' || c == 'n') && i + 1 < n && s[i + 1] == '\'')) {
            Token t{ Token::String, QString(), start, 0 };
            t.end = i = scanQuoted(s, c == '\'' ? i : i + 1, '\'', &t.value);
            out << t;
        } else if (c == '[' || c == '"') {
            Token t{ Token::Name, QString(), start, 0 };
            t.end = i = scanQuoted(s, i, c == '[' ? QChar(']') : QChar('"'), &t.value);
            out << t;
        } else if (c == '@') {
            ++i;
            while (i < n && scriptWordChar(s[i]))
                ++i;
            out << Token{ Token::Variable, s.mid(start, i - start).toLower(), start, i };
        } else if (c.isDigit()) {
            while (i < n && (s[i].isLetterOrNumber() || s[i] == '.'))
                ++i;
            out << Token{ Token::Number, s.mid(start, i - start), start, i };
        } else if (scriptWordChar(c)) {
            while (i < n && scriptWordChar(s[i]))
                ++i;
            out << Token{ Token::Word, s.mid(start, i - start), start, i };
        } else {
            const QString two = s.mid(i, 2);
            i += two == QLatin1String("::") || two == QLatin1String("+=") ? 2 : 1;
            out << Token{ Token::Symbol, s.mid(start, i - start), start, i };
        }
    }
    return out;
}

// The index after the ")" that closes the "(" at `i` (or the end).
qsizetype afterGroup(const QList<Token>& t, qsizetype i)
{
    int depth = 0;
    for (; i < t.size(); ++i) {
        if (isSymbol(t, i, "("))
            ++depth;
        else if (isSymbol(t, i, ")") && --depth == 0)
            return i + 1;
        else if (t[i].kind == Token::Batch)
            return i;
    }
    return i;
}

// A text value as the batch builds it: `known` once a literal is part of it.
struct Value {
    QString text;
    bool known = false;
};

// The statements of one batch (of the script, or of dynamic SQL), and the
// dynamic SQL they execute.
class Runner {
public:
    QList<Run> out;

    void run(const QString& source, const QString& database, bool script, bool conditional, int depth)
    {
        const QList<Token> t = tokenize(source, script);
        QString db = database;
        Run current{ db, source, {}, false, {} };
        auto flush = [&] {
            if (!current.tokens.isEmpty())
                out << current;
            current = Run{ db, source, {}, false, {} };
        };
        QHash<QString, Value> variables;
        qsizetype conditionalUntil = 0; // the tokens before it stand under an IF or WHILE, or a jump may skip them
        int tries = 0;                  // BEGIN TRY blocks open at the token read
        auto take = [&](qsizetype from, qsizetype to) {
            for (qsizetype k = from; k < to; ++k) {
                current.tokens << t[k];
                current.tokens.last().conditional = conditional || k < conditionalUntil;
            }
        };
        for (qsizetype i = 0; i < t.size();) {
            if (t[i].kind == Token::Batch) {
                variables.clear();
                ++i;
                continue;
            }
            if (isWord(t, i, "USE") && isName(t, i + 1)) {
                flush();
                current.database = db = t[i + 1].value;
                i += 2;
                continue;
            }
            if (isWord(t, i, "BEGIN") && isWord(t, i + 1, "CATCH")) {
                i = afterCatch(t, i);
                continue;
            }
            if (isWord(t, i, "IF") || isWord(t, i, "WHILE"))
                conditionalUntil = std::max(conditionalUntil, afterControlled(source, t, i));
            if (isWord(t, i, "BEGIN") && isWord(t, i + 1, "TRY"))
                ++tries;
            else if (isWord(t, i, "END") && isWord(t, i + 1, "TRY") && tries > 0)
                --tries;
            // What a jump may pass over stands as conditional too, whether the
            // jump itself is: it may never run.
            conditionalUntil = std::max(conditionalUntil, afterJump(t, i, tries > 0));
            if (const qsizetype header = afterModuleHeader(t, i); header > 0) {
                // the statement to the AS of the body, then the body to the batch's end
                const qsizetype as = bodyAs(t, header);
                const qsizetype end = as < t.size() && t[as].kind != Token::Batch ? as + 1 : as;
                Module m{ current.tokens.size(), 0, {} };
                take(i, end);
                m.as = end > as ? current.tokens.size() - 1 : current.tokens.size();
                for (i = end; i < t.size() && t[i].kind != Token::Batch; ++i)
                    m.body << t[i];
                current.modules << m;
                continue;
            }
            assign(t, i, variables);
            QString dynamicDatabase = db;
            Value dynamic;
            if (const qsizetype end = afterDynamicSql(t, i, variables, &dynamicDatabase, &dynamic); end > i) {
                const bool underCondition = conditional || i < conditionalUntil;
                take(i, end);
                flush();
                if (!dynamic.known)
                    out << Run{ dynamicDatabase, source.mid(t[i].begin, t[end - 1].end - t[i].begin).simplified(), {}, true,
                                {} };
                else if (depth < 8)
                    run(dynamic.text, dynamicDatabase, false, underCondition, depth + 1);
                i = end;
                continue;
            }
            take(i, i + 1);
            ++i;
        }
        flush();
    }

private:
    // The batch's end from `i`: its GO, or the end of the text.
    static qsizetype batchEnd(const QList<Token>& t, qsizetype i)
    {
        while (i < t.size() && t[i].kind != Token::Batch)
            ++i;
        return i;
    }

    // A statement at `i` that leaves the statements after it: as far as they
    // may be skipped, or `i` when it is none. RETURN ends the batch; GOTO goes
    // on at its label, passing over what lies between (a label before it, or
    // none, leaves everything after it unsure); THROW ends the batch or goes
    // to the CATCH of its TRY, as RAISERROR does in a TRY; BREAK and CONTINUE
    // leave the rest of their loop.
    static qsizetype afterJump(const QList<Token>& t, qsizetype i, bool inTry)
    {
        if (isSymbol(t, i - 1, ".") || isSymbol(t, i + 1, ":"))
            return i; // a name, or a label of that name
        if (isWord(t, i, "GOTO") && isName(t, i + 1)) {
            const qsizetype end = batchEnd(t, i);
            for (qsizetype k = i + 2; k + 1 < end; ++k)
                if (isName(t, k) && isSymbol(t, k + 1, ":") && !isSymbol(t, k - 1, ".")
                    && t[k].value.compare(t[i + 1].value, Qt::CaseInsensitive) == 0)
                    return k;
            return end;
        }
        if (isWord(t, i, "RETURN") || isWord(t, i, "THROW") || isWord(t, i, "BREAK") || isWord(t, i, "CONTINUE")
            || (inTry && isWord(t, i, "RAISERROR")))
            return batchEnd(t, i);
        return i;
    }

    // After "BEGIN CATCH ... END CATCH" from `i`.
    static qsizetype afterCatch(const QList<Token>& t, qsizetype i)
    {
        int depth = 0;
        for (; i < t.size() && t[i].kind != Token::Batch; ++i) {
            if (isWord(t, i, "BEGIN") && isWord(t, i + 1, "CATCH"))
                ++depth;
            else if (isWord(t, i, "END") && isWord(t, i + 1, "CATCH") && --depth == 0)
                return i + 2;
        }
        return i;
    }

    // After "CREATE [OR ALTER] | ALTER PROCEDURE|PROC|FUNCTION|TRIGGER|VIEW name"
    // at `i`, or 0: the rest of the batch is the module's body.
    static qsizetype afterModuleHeader(const QList<Token>& t, qsizetype i)
    {
        qsizetype j = i;
        if (isWord(t, j, "CREATE") && isWord(t, j + 1, "OR") && isWord(t, j + 2, "ALTER"))
            j += 3;
        else if (isWord(t, j, "CREATE") || isWord(t, j, "ALTER"))
            ++j;
        else
            return 0;
        if (!isWord(t, j, "PROCEDURE") && !isWord(t, j, "PROC") && !isWord(t, j, "FUNCTION")
            && !isWord(t, j, "TRIGGER") && !isWord(t, j, "VIEW"))
            return 0;
        const qsizetype end = readName(t, j + 1, nullptr);
        return end < 0 ? 0 : end;
    }

    // The AS that opens the body of the module whose name ends before `i`, past
    // its parameters and options ("@a AS int = 1", "WITH EXECUTE AS OWNER"), or
    // the batch's end.
    static qsizetype bodyAs(const QList<Token>& t, qsizetype i)
    {
        for (; i < t.size() && t[i].kind != Token::Batch; ++i) {
            if (isSymbol(t, i, "("))
                i = afterGroup(t, i) - 1;
            else if (isWord(t, i, "AS") && t[i - 1].kind != Token::Variable && !isWord(t, i - 1, "EXECUTE")
                     && !isWord(t, i - 1, "EXEC"))
                return i;
        }
        return i;
    }

    // A word that begins a statement: a condition ends before it, and so does
    // a statement left without its ";" where it begins the next line.
    static bool beginsStatement(const QList<Token>& t, qsizetype i)
    {
        static const QSet<QString> words = {
            "ADD", "ALTER", "BEGIN", "BREAK", "CLOSE", "COMMIT", "CONTINUE", "CREATE", "DEALLOCATE", "DECLARE",
            "DELETE", "DENY", "DROP", "EXEC", "EXECUTE", "FETCH", "GOTO", "GRANT", "IF", "INSERT", "MERGE", "OPEN",
            "PRINT", "RAISERROR", "RETURN", "REVERT", "REVOKE", "ROLLBACK", "SAVE", "SELECT", "SET", "THROW",
            "TRUNCATE", "UPDATE", "USE", "WAITFOR", "WHILE",
        };
        return i < t.size() && t[i].kind == Token::Word && words.contains(t[i].value.toUpper());
    }

    // BEGIN of a block (BEGIN ... END, BEGIN TRY ... END TRY), not of a
    // transaction or a dialog; or CASE, which END closes too.
    static bool opensBlock(const QList<Token>& t, qsizetype i)
    {
        return isWord(t, i, "CASE")
            || (isWord(t, i, "BEGIN") && !isWord(t, i + 1, "TRAN") && !isWord(t, i + 1, "TRANSACTION")
                && !isWord(t, i + 1, "DISTRIBUTED") && !isWord(t, i + 1, "DIALOG") && !isWord(t, i + 1, "CONVERSATION"));
    }

    // After the block that opens at `i` (to its END, and END TRY's or END
    // CATCH's word).
    static qsizetype afterBlock(const QList<Token>& t, qsizetype i)
    {
        int depth = 0;
        for (; i < t.size() && t[i].kind != Token::Batch; ++i) {
            if (opensBlock(t, i)) {
                ++depth;
            } else if (isWord(t, i, "END") && --depth == 0) {
                ++i;
                return isWord(t, i, "TRY") || isWord(t, i, "CATCH") ? i + 1 : i;
            }
        }
        return i;
    }

    // Past one statement's group or CASE from `i`, or its one token.
    static qsizetype afterPart(const QList<Token>& t, qsizetype i)
    {
        if (isSymbol(t, i, "("))
            return afterGroup(t, i);
        return isWord(t, i, "CASE") ? afterBlock(t, i) : i + 1;
    }

    // After the statement from `i`: a block (a TRY with its CATCH), an IF or a
    // WHILE with what it runs, or one statement to its ";" (or, left without
    // it, to ELSE, END or a line that begins another).
    static qsizetype afterStatement(const QString& s, const QList<Token>& t, qsizetype i)
    {
        if (i >= t.size() || t[i].kind == Token::Batch)
            return i;
        if (isWord(t, i, "IF") || isWord(t, i, "WHILE"))
            return afterControlled(s, t, i);
        qsizetype j = i;
        if (isWord(t, i, "BEGIN") && opensBlock(t, i)) {
            const bool tried = isWord(t, i + 1, "TRY");
            j = afterBlock(t, i);
            if (tried && isWord(t, j, "BEGIN") && isWord(t, j + 1, "CATCH"))
                j = afterBlock(t, j);
        } else {
            for (j = afterPart(t, i); j < t.size() && t[j].kind != Token::Batch && !isSymbol(t, j, ";")
                 && !isWord(t, j, "ELSE") && !isWord(t, j, "END")
                 && !(beginsStatement(t, j) && s.mid(t[j - 1].end, t[j].begin - t[j - 1].end).contains('\n'));)
                j = afterPart(t, j);
        }
        return isSymbol(t, j, ";") ? j + 1 : j;
    }

    // After "IF|WHILE condition statement [ELSE statement]" at `i`.
    static qsizetype afterControlled(const QString& s, const QList<Token>& t, qsizetype i)
    {
        qsizetype j = i + 1;
        while (j < t.size() && t[j].kind != Token::Batch && !isSymbol(t, j, ";") && !beginsStatement(t, j))
            j = afterPart(t, j);
        j = afterStatement(s, t, j);
        if (isWord(t, i, "IF") && isWord(t, j, "ELSE"))
            j = afterStatement(s, t, j + 1);
        return j;
    }

    // A text expression from `i`: literals, variables and what else is joined
    // to them by "+". Answers the index after it.
    static qsizetype evaluate(const QList<Token>& t, qsizetype i, const QHash<QString, Value>& variables, Value* v)
    {
        while (i < t.size()) {
            const Token& k = t[i];
            if (k.kind == Token::String) {
                v->text += k.value;
                v->known = true;
                ++i;
            } else if (k.kind == Token::Variable) {
                const auto it = variables.constFind(k.value);
                v->text += it == variables.constEnd() ? QStringLiteral("?") : it->text;
                v->known |= it != variables.constEnd() && it->known;
                ++i;
            } else if (isSymbol(t, i, "(")) {
                const qsizetype close = afterGroup(t, i);
                Value inner;
                if (evaluate(t, i + 1, variables, &inner) == close - 1) {
                    v->text += inner.text;
                    v->known |= inner.known;
                } else {
                    v->text += QStringLiteral("?");
                }
                i = close;
            } else if (isWord(t, i, "CASE")) {
                int depth = 0;
                for (; i < t.size() && t[i].kind != Token::Batch; ++i)
                    if (isWord(t, i, "CASE"))
                        ++depth;
                    else if (isWord(t, i, "END") && --depth == 0)
                        break;
                v->text += QStringLiteral("?");
                ++i;
            } else if (isName(t, i) || k.kind == Token::Number) {
                // a function's result, or a value that is no text of the batch's
                const qsizetype after = k.kind == Token::Number ? i + 1 : readName(t, i, nullptr);
                i = isSymbol(t, after, "(") ? afterGroup(t, after) : after;
                v->text += QStringLiteral("?");
            } else {
                break;
            }
            if (!isSymbol(t, i, "+"))
                break;
            ++i;
        }
        return i;
    }

    // "DECLARE @v type [= value], ...", "SET @v = value", "SET @v += value",
    // "SELECT @v = value" at `i`.
    static void assign(const QList<Token>& t, qsizetype i, QHash<QString, Value>& variables)
    {
        if (isWord(t, i, "DECLARE")) {
            for (qsizetype j = i + 1; j < t.size() && t[j].kind == Token::Variable;) {
                const QString name = t[j].value;
                j = isWord(t, j + 1, "AS") ? j + 2 : j + 1;
                j = readName(t, j, nullptr);
                if (j < 0)
                    return;
                if (isSymbol(t, j, "("))
                    j = afterGroup(t, j);
                variables.remove(name); // NULL until set
                if (isSymbol(t, j, "=")) {
                    Value v;
                    j = evaluate(t, j + 1, variables, &v);
                    variables.insert(name, v);
                }
                if (!isSymbol(t, j, ","))
                    return;
                ++j;
            }
        } else if ((isWord(t, i, "SET") || isWord(t, i, "SELECT")) && i + 1 < t.size()
                   && t[i + 1].kind == Token::Variable && (isSymbol(t, i + 2, "=") || isSymbol(t, i + 2, "+="))) {
            const QString name = t[i + 1].value;
            Value v;
            if (isSymbol(t, i + 2, "+=")) {
                const auto old = variables.constFind(name);
                v = old == variables.constEnd() ? Value{ QStringLiteral("?"), false } : *old;
            }
            evaluate(t, i + 3, variables, &v);
            variables.insert(name, v);
        }
    }

    // "EXEC (text)" or "EXEC [@status =] [DB.]sys.sp_executesql [@stmt =] text"
    // at `i`: the text and the database it runs in. Answers the index after
    // the text (the statement's other values are left out), or `i`.
    static qsizetype afterDynamicSql(const QList<Token>& t, qsizetype i, const QHash<QString, Value>& variables,
                                     QString* database, Value* text)
    {
        if (!isWord(t, i, "EXEC") && !isWord(t, i, "EXECUTE"))
            return i;
        if (isSymbol(t, i + 1, "(")) {
            const qsizetype close = afterGroup(t, i + 1);
            evaluate(t, i + 2, variables, text);
            return close;
        }
        qsizetype j = i + 1;
        if (j + 1 < t.size() && t[j].kind == Token::Variable && isSymbol(t, j + 1, "="))
            j += 2;
        QStringList parts;
        j = readName(t, j, &parts);
        if (j < 0 || parts.last().compare(QLatin1String("sp_executesql"), Qt::CaseInsensitive) != 0)
            return i;
        if (parts.size() == 3 && !parts.first().isEmpty())
            *database = parts.first();
        if (j + 1 < t.size() && t[j].kind == Token::Variable && isSymbol(t, j + 1, "="))
            j += 2;
        return evaluate(t, j, variables, text);
    }
};

bool needsBrackets(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral(R"(^[A-Za-z_#][\w#$@]*$)"));
    return !plain.match(name).hasMatch();
}

} // namespace

bool isWord(const QList<Token>& t, qsizetype i, const char* word)
{
    return i >= 0 && i < t.size() && t[i].kind == Token::Word && t[i].value.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool isSymbol(const QList<Token>& t, qsizetype i, const char* symbol)
{
    return i >= 0 && i < t.size() && t[i].kind == Token::Symbol && t[i].value == QLatin1String(symbol);
}

bool isName(const QList<Token>& t, qsizetype i)
{
    return i >= 0 && i < t.size() && (t[i].kind == Token::Word || t[i].kind == Token::Name);
}

qsizetype readName(const QList<Token>& t, qsizetype i, QStringList* parts)
{
    QStringList read;
    while (true) {
        if (isName(t, i)) {
            read << t[i].value;
            ++i;
        } else if (isSymbol(t, i, ".") && !read.isEmpty()) {
            read << QString(); // DB..name
        } else {
            return -1;
        }
        if (!isSymbol(t, i, "."))
            break;
        ++i;
    }
    if (parts)
        *parts = read;
    return i;
}

QString Run::text(qsizetype first, qsizetype last) const
{
    if (first < 0 || last < first || last >= tokens.size())
        return QString();
    return source.mid(tokens[first].begin, tokens[last].end - tokens[first].begin).simplified();
}

QString Run::statements() const
{
    QString out;
    bool joined = true; // no space before the next token
    for (const Token& k : tokens) {
        const bool tight = k.kind == Token::Symbol
            && (k.value == QLatin1String(".") || k.value == QLatin1String("::") || k.value == QLatin1String(",")
                || k.value == QLatin1String(";") || k.value == QLatin1String(")"));
        if (!joined && !tight)
            out += ' ';
        if (k.kind == Token::String)
            out += '\'' + QString(k.value).replace(QLatin1String("'"), QLatin1String("''")) + '\'';
        else if (k.kind == Token::Name && needsBrackets(k.value))
            out += '[' + QString(k.value).replace(QLatin1String("]"), QLatin1String("]]")) + ']';
        else
            out += k.value;
        joined = k.kind == Token::Symbol
            && (k.value == QLatin1String(".") || k.value == QLatin1String("::") || k.value == QLatin1String("("));
    }
    return out;
}

QList<Run> runs(const QString& script)
{
    Runner r;
    r.run(script, QString(), true, false, 0);
    return r.out;
}

} // namespace db::serverscript
