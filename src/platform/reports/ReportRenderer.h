#pragma once
// Lays a report out into pages of drawing operations (positions in mm). The same
// pages are painted on the screen, the printer and PDF (ReportPainter.h).
// Rendering runs the report's queries first, then lays pages out one at a time,
// so a viewer can show the first page while the rest are still being laid out.
#include "Report.h"
#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QLineF>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace reports {

// Stands in a laid-out text for the page count, known only when the last page is done.
inline constexpr char16_t kPageCountMark = u'\uE000';

// A text as it prints: the layout has already widened or wrapped it, so painting
// never cuts it.
struct TextOp {
    QRectF rect;
    QString text;
    FontSpec font;
    Qt::Alignment align;
    QColor color;
    // > 0: `text` is lines split by '\n', each this tall (mm), from the rect's top;
    // a line ending between words ends with a blank (the lines joined are the value).
    double lineHeight = 0;
};
struct LineOp {
    QLineF line;
    double width = 0.25;
    QColor color;
};
struct BoxOp {
    QRectF rect;
    double width = 0.25;
    QColor color;
    QColor fill;
    bool border = true;
};
using DrawOp = std::variant<TextOp, LineOp, BoxOp>;

// The font a text of the report is drawn in, at the given point size (the
// painter scales the size to its device and zoom).
QFont printFont(const FontSpec& spec, double pointSize);

struct Page {
    std::vector<DrawOp> ops;
    // Where the page header and footer stand, in mm from the sheet's top: they
    // grow with their texts, so each page has its own.
    double headerTop = 0, headerBottom = 0, footerTop = 0;
};

// One node of the group tree: a group of the main report and the page it starts on.
struct GroupNode {
    QString label;
    int level = 0;
    int page = 0;     // 0-based
    int parent = -1;  // index of the enclosing group's node
};

struct Document {
    QString title;
    QPageSize pageSize;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QSizeF pageSizeMm;
    std::vector<Page> pages;
    std::vector<GroupNode> groupTree;
    bool complete = false;

    int pageCount() const { return int(pages.size()); }
    // A text with the page count put in (or "?" while pages are still being laid out).
    QString resolve(const QString& text) const;
};

class Renderer {
public:
    explicit Renderer(std::shared_ptr<Report> report, QDateTime printTime = QDateTime::currentDateTime());
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Runs the queries of the report and of the sub-reports it shows. Raises a
    // ReportError (table without log-on, unknown field, bad location) or the
    // database's own error.
    void start();
    // Lays out up to `maxPages` more pages; true while pages remain.
    bool renderNext(int maxPages = 1);
    bool finished() const;
    // Lays out every remaining page.
    void finish();

    std::shared_ptr<const Document> document() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Reads the report's data now (its queries and those of the sub-reports it
// shows) and keeps it in the report: rendering it later lays it out from what
// was read. A caller that fills a shared print table reads its rows this way
// inside the transaction that wrote them, before any other workstation may
// empty the table.
void prefetch(const std::shared_ptr<Report>& report);

// Gets the report's queries ready on the embedded databases, reading nothing:
// its gathered tables made and the statements that gather them and the
// queries themselves prepared, so that its first print does not wait for them
// (a window does it while the user fills in the report's values; the text of
// the statements does not depend on them). Nothing on a server.
void prepare(const std::shared_ptr<Report>& report);

// The whole report at once.
std::shared_ptr<const Document> renderReport(std::shared_ptr<Report> report,
                                             QDateTime printTime = QDateTime::currentDateTime());

// The SQL a report's query runs with, and its bound values, for a connection of
// the given kind (exposed for tests).
struct BoundQuery {
    QString sql;
    QVariantList values;
};
BoundQuery bindQuery(const Report& report, bool embedded);
BoundQuery bindQuery(const Report& report, const QString& sql, bool embedded);
// The same where the gathered tables named in `scratch` (lower case) have been
// read into scratch tables of the connection, and a gathering query's span
// ({#SpanStart}, {#SpanEnd}) is `span`.
BoundQuery bindQuery(const Report& report, const QString& sql, bool embedded, const QHash<QString, QString>& scratch,
                     const std::pair<QVariant, QVariant>& span);

} // namespace reports
