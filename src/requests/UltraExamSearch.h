#pragma once
#include <QString>
#include <optional>

namespace db {
class Connection;
class Recordset;
} // namespace db

// Look-ups in the ultrasound exam master (BUILD_FILE..tbcoultraexam).
namespace UltraExamSearch {

struct Exam {
    QString code;   // ultraexamid
    QString name;   // ultraexam
};

// The exam whose code is exactly `code` (as typed, blanks and all).
std::optional<Exam> ByCode(db::Connection& conn, const QString& code);

// The exams whose name begins with `text`, by name: columns ultraexam and
// ultraexamid. Every character of the text stands for itself ("%" and "_" too).
db::Recordset NameStartsWith(db::Connection& conn, const QString& text);

} // namespace UltraExamSearch
