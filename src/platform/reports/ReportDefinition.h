#pragma once
// The parsed form of a report definition file (JSON, see Reports/FORMAT.md).
// A definition is read once when a report is opened and never changed: the
// settings a caller makes (table locations, log-ons, parameter values, formula
// texts) live on the Report object.
#include "platform/db/DbError.h"
#include <QColor>
#include <QList>
#include <QMarginsF>
#include <QMap>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <memory>

namespace reports {

// Every error of the report engine: a definition that cannot be read, a missing
// file or sub-report, a table without log-on, a query that fails. Derived from
// the database error so that the program's guards show its description.
class ReportError : public db::DbError {
public:
    using db::DbError::DbError;
};

// The value types of parameter fields, numbered as report engines number them
// (callers test for 10 and 16).
enum class ValueType : int { Number = 7, Currency = 8, Boolean = 9, Date = 10, Time = 11, Text = 12, DateTime = 16 };

struct FontSpec {
    QString family = QStringLiteral("DejaVu Sans");
    double size = 9;   // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const FontSpec&) const = default;
};

// One piece of a text template: literal text or a value put in when the band is laid out.
struct Segment {
    enum Kind {
        Literal,     // text
        Field,       // {Name} a column of the report's query (or of its lookup)
        Parameter,   // {?Name}
        Formula,     // {@Name}
        PageNumber,  // {#page}
        PageCount,   // {#pages}
        PrintDate,   // {#printdate} / {#printtime}
        RecordNumber, // {#record}: the row's number in the report; {#grouprecord}: in its group
        Aggregate,   // {sum(Field)}, {count()}, {count(Field)}, {distinct(Field)}, {min(..)}, {max(..)}, {avg(..)}
    };
    Kind kind = Literal;
    QString text;    // literal text, or the field/parameter/formula name
    QString func;    // aggregate function, lower case
    QString format;  // after the first ':'
};

struct ItemDef {
    enum Kind { Text, Line, Box };
    Kind kind = Text;
    QRectF rect;                 // mm, relative to the band's top-left corner (lines: from top-left to bottom-right)
    QList<Segment> text;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    FontSpec font;
    bool wrap = false;
    QColor color = Qt::black;    // text or line colour
    QColor fill;                 // boxes; invalid = no fill
    double lineWidth = 0.25;     // mm
    bool border = true;          // boxes
};

struct BandDef {
    double height = 0;           // mm
    QList<ItemDef> items;
    QString subreport;           // when set, the band is the named sub-report, laid out in its place
    bool keepWithNext = false;   // a heading: never the last band of a page, it goes with what it heads
};

struct GroupDef {
    QString field;               // rows are grouped while this column keeps its value
    QList<Segment> label;        // text of the group tree node (default: the field's value)
    QList<BandDef> header;
    QList<BandDef> footer;
    bool newPage = false;        // each group after the first starts a new page
    bool repeatHeader = false;   // the header is drawn again at the top of a page the group continues on
};

struct ParameterDef {
    QString name;
    ValueType type = ValueType::Text;
};

// A table whose rows its own query gathers over a range of dates, a span of
// days at a time: {#SpanStart} and {#SpanEnd} in it are one span's first day
// and the day after its last. Taken whole, the spans cover the range from the
// date parameter `from` to the date parameter `to` (inclusive).
struct GatherDef {
    QString from, to;
    QString query;
};

struct TableDef {
    QString name;                // the name the query uses: {Name}
    QString location;            // database.owner.table
    QString source;              // or a source the program registers (ReportSources.h)
    GatherDef gather;            // or rows gathered by a query of their own
    bool gathered() const { return !gather.query.isEmpty(); }
};

struct FormulaDef {
    QString name;
    QString text;
};

struct ReportDef {
    QString name;                // file name, or the sub-report's name
    QString title;
    QPageSize pageSize = QPageSize(QPageSize::Letter);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins = QMarginsF(12, 12, 12, 12); // mm
    FontSpec font;

    QList<ParameterDef> parameters;
    QList<TableDef> tables;
    QList<FormulaDef> formulas;
    QString query;               // may be empty: a report of parameters only
    QString lookup;              // one-row query whose columns every band may show (even without rows)

    QList<BandDef> reportHeader;
    QList<BandDef> pageHeader;
    QList<GroupDef> groups;
    QList<BandDef> detail;
    QList<BandDef> noRows;       // drawn in place of the detail when the query returns nothing
    QList<BandDef> reportFooter;
    QList<BandDef> pageFooter;

    QList<std::shared_ptr<const ReportDef>> subreports;

    // Page size in mm with the orientation applied.
    QSizeF pageSizeMm() const;
    const ReportDef* subreport(const QString& name) const; // case-insensitive; null when absent
};

// Reads a definition; `sourceName` names the file in error messages.
std::shared_ptr<const ReportDef> parseDefinition(const QByteArray& json, const QString& sourceName);

// Splits a text template ("Page {#page} of {#pages}") into segments; `{{` and `}}` stand for braces.
QList<Segment> parseTemplate(const QString& text, const QString& context);

} // namespace reports
