#pragma once
#include <QList>
#include <QString>
#include <functional>

namespace db { class Connection; }

namespace components {

// The code search's listing of the laboratory and X-ray exams: an exam found by
// its code, or by the first letters of its name, among the department's active
// exams of the nursing-station catalogue.
namespace ExamListing {

struct Exam {
    QString code;
    QString name;
    QString section;   // laboratory section; "" for X-ray
};

// The department's active exams whose code is `text` (blanks around it ignored,
// case too); when none, those whose name begins with it ("%" and "_" plain), by
// name. Nothing for a blank text.
QList<Exam> Matches(db::Connection& conn, const QString& department, const QString& text);

// Finds one exam: an exact code or a single name match is taken at once; several
// are handed to `choose`, which answers the index picked or -1. False when
// nothing was found or picked.
bool Find(db::Connection& conn, const QString& department, const QString& text,
          const std::function<int(const QList<Exam>&)>& choose, Exam* found);

} // namespace ExamListing

} // namespace components
