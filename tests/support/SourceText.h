#pragma once
#include <QList>
#include <QString>

// The SQL texts written in the program's sources, read from them as the compiler
// reads their string literals: for the checks of statements that no test runs.
namespace testsupport {

struct SourceLiteral {
    int line = 0;
    QString sql;
};

// The string literals of C++ text with the line each begins on: comments, char
// literals and raw strings read as the compiler reads them; adjacent literals
// are joined as it joins them.
QList<SourceLiteral> literalsOf(const QString& src);

// The statements among them (a literal that begins with SELECT, INSERT, UPDATE,
// DELETE or WITH), %1.. placeholders read as a name.
QList<SourceLiteral> statementsOf(const QString& source);

// The program's src/ folder (beside the report files' folder that CTest names).
QString sourceRoot();

// The program's own sources (src/**/*.cpp and *.h), their paths relative to
// src/: without the hospital's side (the stand-ins, demo and generated data and
// the embedded databases' own set-up in src/hisdb) and the embedded backend's own
// statements (src/platform/db). A file that cannot be read comes with a null text.
struct SourceFile {
    QString path;
    QString text;
};
QList<SourceFile> programSources();

} // namespace testsupport
