#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace db::serverscript {

// A T-SQL script read as the server runs it when sqlcmd hands it over batch by
// batch: what runs, in the order it runs, and in which database. What a reader
// of the text alone would take for a statement but the server never runs is
// left out: comments, the text of a string, the body of a procedure (or
// function, trigger, view) being made or altered, which runs only when it is
// called, and a CATCH block, which runs only when its TRY failed. Dynamic SQL
// is run where it is executed ("EXEC (...)", "EXEC [DB.]sys.sp_executesql
// ..."), from the literals and the variables of its batch that it is built of
// ("DECLARE @v ... = ...", "SET @v = ..."); whatever else it is built of (a
// function's result) stands as "?".
//
// A statement under IF, ELSE or WHILE runs only when its condition holds, which
// the reader cannot tell: its tokens are marked conditional. So are those of a
// statement that a jump of its batch may pass over (RETURN, GOTO to a label
// after it, THROW, BREAK, CONTINUE, RAISERROR in a TRY), whether or not the
// jump itself stands under a condition. A module's body is
// kept apart from what runs (Run::modules).
struct Token {
    enum Kind {
        Word,     // a keyword or a plain name: SELECT, dbo, tq_Slip, #temp
        Name,     // [a name], "a name"; value: the name itself
        String,   // 'text', N'text'; value: the text, its quotes undoubled
        Variable, // @name
        Number,
        Symbol,   // ( ) , ; . :: = += + ...
        Batch,    // sqlcmd's GO line
    };
    Kind kind = Symbol;
    QString value;
    qsizetype begin = 0; // in its run's source
    qsizetype end = 0;
    // Its statement runs only when a condition holds (IF, ELSE, WHILE), or a
    // jump may pass over it: it may never run.
    bool conditional = false;
};

// A module made or altered ("CREATE PROCEDURE dbo.X @a int WITH EXECUTE AS
// OWNER AS ..."): its statement runs as far as the AS that opens its body; the
// body runs only when the module is called.
struct Module {
    qsizetype first = 0; // the CREATE or ALTER, in its run's tokens
    qsizetype as = 0;    // the AS that opens the body, in its run's tokens (the
                         // run's end when the batch ends before one)
    QList<Token> body;
};

// Statements that run one after the other in one database.
struct Run {
    QString database; // named by the last USE; "" before the script's first
    QString source;   // the script, or the text of the dynamic SQL
    QList<Token> tokens;
    // Dynamic SQL of which nothing can be read, built of no literal at all:
    // no tokens, and the statement that executes it as the source.
    bool unread = false;
    QList<Module> modules;

    // The source from token `first` to token `last`, as written, its spaces
    // folded into one.
    QString text(qsizetype first, qsizetype last) const;
    // The tokens written out again, strings quoted, with one space between
    // words: "ADD SIGNATURE TO dbo.tq_X BY CERTIFICATE tq_C WITH PASSWORD = ?;".
    QString statements() const;
};

QList<Run> runs(const QString& script);

// Reading statements from a run's tokens. A word: a Word token, any case.
bool isWord(const QList<Token>& t, qsizetype i, const char* word);
bool isSymbol(const QList<Token>& t, qsizetype i, const char* symbol);
// A name as a statement names an object or a principal: a Word or a Name.
bool isName(const QList<Token>& t, qsizetype i);
// A dotted name from `i` (DB.dbo.X, [dbo].[X], DB..X, X): its parts, an empty
// one where two dots meet. Answers the index after it, or -1 when there is no
// name at `i`.
qsizetype readName(const QList<Token>& t, qsizetype i, QStringList* parts);

} // namespace db::serverscript
