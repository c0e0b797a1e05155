// Reports as they come out on paper: long values and many lines, read back from
// the printed pages (PDF), never from the viewer's text.
#include "PageText.h"
#include "TestSupport.h"
#include "platform/reports/BandLayout.h"
#include "platform/reports/ReportPainter.h"
#include "platform/reports/ValueFormat.h"
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <QTest>

using namespace testsupport;
using reports::Report;
using reports::ReportDef;
using reports::Segment;

namespace {

// Falls back to a relative "Reports" folder, which QDir resolves against the working directory,
// when the variable is unset or empty.
QString reportsDir()
{
    // Set by the test run to the source's Reports folder.
    return qEnvironmentVariable("TARQUEL_REPORTS_DIR", QStringLiteral("Reports"));
}

// Every band list of a definition, with what it stands for.
struct BandList {
    // Points into the ReportDef given to bandLists, so a list is only good while that definition
    // lives.
    const QList<reports::BandDef>* bands;
    // expectedTexts decides from the kind whether the band prints: Body stands for the report
    // header and footer, Page for the page header and footer.
    enum Kind { Body, NoRows, Detail, Group, Page } kind;
    // Index into def.groups for a group's header or footer; stays -1 for the other kinds.
    int level = -1; // group bands
};

// Gives the six fixed band lists first, then a header and a footer entry for each group, in group
// order.
std::vector<BandList> bandLists(const ReportDef& def)
{
    // These six take the default level of -1.
    std::vector<BandList> out{ { &def.reportHeader, BandList::Body }, { &def.noRows, BandList::NoRows },
                               { &def.reportFooter, BandList::Body }, { &def.detail, BandList::Detail },
                               { &def.pageHeader, BandList::Page },  { &def.pageFooter, BandList::Page } };
    // A group's header and footer share the group's index as their level, so expectedTexts finds
    // the same row ranges for both.
    for (int i = 0; i < def.groups.size(); ++i) {
        out.push_back({ &def.groups[i].header, BandList::Group, i });
        out.push_back({ &def.groups[i].footer, BandList::Group, i });
    }
    return out;
}

// The value of a parameter field, long where it is a text.
QVariant parameterValue(const reports::ParameterField& p)
{
    // Date and DateTime both get a bare date; numbers and currency share one value, so a total
    // over parameters is not tested here.
    switch (p.valueType()) {
    case reports::ValueType::Date:
    case reports::ValueType::DateTime: return QDate(2026, 3, 14);
    case reports::ValueType::Number:
    case reports::ValueType::Currency: return 1234.5;
    case reports::ValueType::Boolean: return true;
    case reports::ValueType::Time: return QTime(14, 35);
    // Text leaves the switch to take the long value below, which carries the parameter's name so
    // that no two text parameters print the same.
    case reports::ValueType::Text: break;
    }
    // Any type the switch does not list also ends here and gets a text.
    return QStringLiteral("%1 of Sta. Rosa Provincial").arg(p.name());
}

// Rows made up for a report (or sub-report) from the fields its bands show:
// numbers for the fields it totals or formats as numbers, dates for those with a
// date format, long texts for the rest; many of them, a few groups at each level.
struct MadeRows {
    // One entry per field, whatever its case in the definition; the order is that of the
    // lower-cased names, not the order in which the bands use them.
    QStringList fields;
    // Each row holds one value per entry of fields, in the same order.
    QVector<QVector<QVariant>> rows;
    QStringList expected; // what the pages must hold whole
};

// Walks every segment of every item in every band list, noting the names it shows and what kind of
// value each wants, then makes count rows from that. Group fields take a group value, totaled or
// number-formatted fields a number, other formatted fields a date-time, the rest a long text.
MadeRows makeRows(Report& r, int count)
{
    const ReportDef& def = r.definition();
    // Keyed by lower case so "Amount" and "amount" become one column; a later spelling replaces
    // the earlier one as the column's name.
    QMap<QString, QString> names; // lower case -> as written
    QSet<QString> numbers, dates;
    auto note = [&](const QString& name) { names.insert(name.toLower(), name); };
    for (const BandList& list : bandLists(def))
        for (const reports::BandDef& b : *list.bands)
            for (const reports::ItemDef& it : b.items)
                for (const Segment& s : it.text) {
                    // A non-empty number format makes the field a number; any other non-empty
                    // format is taken as a date; a field with no format stays a text.
                    if (s.kind == Segment::Field) {
                        note(s.text);
                        // The emptiness check keeps a field without a format out of the numbers,
                        // whatever isNumberFormat answers for an empty format.
                        if (reports::isNumberFormat(s.format) && !s.format.isEmpty())
                            numbers.insert(s.text.toLower());
                        else if (!s.format.isEmpty())
                            dates.insert(s.text.toLower());
                    } else if (s.kind == Segment::Aggregate && !s.text.isEmpty()) {
                        // Only sum, avg, min and max make the field a number; a count, or any
                        // other function, leaves it a text unless a format said otherwise.
                        note(s.text);
                        if (s.func == "sum" || s.func == "avg" || s.func == "min" || s.func == "max")
                            numbers.insert(s.text.toLower());
                    }
                }
    // A field grouped at two levels keeps the later level, since insert replaces.
    QHash<QString, int> groupLevel;
    for (int i = 0; i < def.groups.size(); ++i) {
        // Group fields get a column even when no band shows them, because expectedTexts splits the
        // rows by them.
        note(def.groups[i].field);
        groupLevel.insert(def.groups[i].field.toLower(), i);
        // Fields used in a group's label need a column too; they are classed like any other field.
        for (const Segment& s : def.groups[i].label)
            if (s.kind == Segment::Field)
                note(s.text);
    }

    MadeRows out;
    // QMap::values gives the values in the order of their lower-case keys.
    out.fields = names.values();
    // Rows per group value at levels 0, 1 and 2; deeper levels are held to level 2's size by the
    // min below.
    static const int groupSizes[] = { 40, 12, 4 };
    for (int row = 0; row < count; ++row) {
        QVector<QVariant> values;
        for (const QString& name : out.fields) {
            const QString key = name.toLower();
            // Group membership is tested first, so a group field that is also totaled or formatted
            // still gets a group text.
            if (groupLevel.contains(key)) {
                const int level = std::min(groupLevel.value(key), 2);
                // The row number divided by the level's size makes runs of equal values: at level
                // 0 rows 0 to 39 share "… 0 …" and row 85 gets 85 / 40 = 2; at level 1 row 85 gets
                // 85 / 12 = 7.
                values << QStringLiteral("%1 %2 Provincial Government Employees").arg(name).arg(row / groupSizes[level]);
            } else if (numbers.contains(key)) {
                // Row 0 gives 1234.56 and each later row adds 17.89 (row 1: 1252.45), so no two
                // rows share a number and every sum has cents.
                values << double(123456 + row * 1789) / 100.0;
            } else if (dates.contains(key)) {
                // The day moves by row % 28 from a fixed first day, the hour is 7 + row % 12 and
                // the minutes 5 × (row % 12); row 30 gives a day offset of 2 and the time 13:30.
                values << QDateTime(QDate(2026, 3, 1).addDays(row % 28), QTime(7 + row % 12, 5 * (row % 12)));
            } else {
                // Every other field gets a long text carrying its own name and the row number, so
                // each value is unique and long enough to need its room or to wrap.
                values << QStringLiteral("%1 %2 Sta. Rosa de Lima Provincial Hospital").arg(name).arg(row);
            }
        }
        out.rows << values;
    }
    return out;
}

// The texts a report's pages must hold: each detail row's fields, each group's
// own fields and totals, the report's totals, the parameters it shows.
QStringList expectedTexts(const Report& r, const MadeRows& made)
{
    // Works out, from the same made rows, the texts the report must print: each value passes
    // through formatValue with the segment's format, as the report would print it.
    const ReportDef& def = r.definition();
    QStringList out;
    // Finds a name's column without regard to case; -1 when the name has no column.
    auto column = [&](const QString& name) {
        for (int i = 0; i < made.fields.size(); ++i)
            if (made.fields[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    // Sums the field's values over rows [from, to) and formats the total with the segment's
    // format.
    auto sum = [&](const Segment& s, int from, int to) {
        double total = 0;
        for (int row = from; row < to; ++row)
            total += made.rows[row][column(s.text)].toDouble();
        return reports::formatValue(total, s.format);
    };
    // Ranges of rows of each group level.
    auto ranges = [&](int level) {
        // Half-open runs of rows whose group fields at levels 0 to level all equal those of the
        // run's first row; with 150 rows, level 0 gives [0,40), [40,80), [80,120), [120,150).
        std::vector<std::pair<int, int>> out;
        int start = 0;
        // The loop runs one past the last row so that the final run is closed as well.
        for (int row = 1; row <= made.rows.size(); ++row) {
            // At the end there is no row to compare, so same starts false and the open run is
            // emitted.
            bool same = row < made.rows.size();
            // Comparing every outer level too means a level-1 run never crosses a level-0 change.
            for (int l = 0; same && l <= level; ++l) {
                const int c = column(def.groups[l].field);
                same = made.rows[row][c] == made.rows[start][c];
            }
            if (!same) {
                out.emplace_back(start, row);
                start = row;
            }
        }
        return out;
    };
    // Rows only count when the report has a query, since keep stores rows only for a query; a
    // report without one prints its no-rows band.
    const bool hasRows = !def.query.trimmed().isEmpty() && !made.rows.isEmpty();
    for (const BandList& list : bandLists(def))
        for (const reports::BandDef& b : *list.bands)
            for (const reports::ItemDef& it : b.items)
                for (const Segment& s : it.text) {
                    // The detail and the group bands print only with rows, the no-rows band only without.
                    const bool printed = list.kind == BandList::NoRows
                        ? !hasRows
                        : (hasRows || (list.kind != BandList::Detail && list.kind != BandList::Group));
                    if (!printed)
                        continue;
                    // A parameter is expected wherever its band prints, with or without rows; a
                    // parameter name the report does not know adds nothing.
                    if (s.kind == Segment::Parameter) {
                        if (const auto* p = r.parameterField(s.text))
                            out << reports::formatValue(p->currentValue(), s.format);
                        continue;
                    }
                    // Fields and totals only print with rows.
                    if (!hasRows)
                        continue;
                    // A detail field is expected once for every row.
                    if (s.kind == Segment::Field && list.kind == BandList::Detail) {
                        for (const auto& row : made.rows)
                            out << reports::formatValue(row[column(s.text)], s.format);
                    } else if (s.kind == Segment::Field && list.kind == BandList::Group) {
                        // In a group band, only the group fields of this band's level or an outer
                        // one are expected, one value per run at this level, taken from the run's
                        // first row; other fields there are not checked.
                        for (int l = 0; l <= list.level; ++l)
                            if (def.groups[l].field.compare(s.text, Qt::CaseInsensitive) == 0)
                                for (const auto& [from, to] : ranges(list.level))
                                    out << reports::formatValue(made.rows[from][column(s.text)], s.format);
                    } else if (s.kind == Segment::Aggregate && s.func == "sum") {
                        // Only sums are checked: per run in group bands and over all rows in the
                        // report header and footer; sums in page bands and other functions expect
                        // nothing.
                        if (list.kind == BandList::Group)
                            for (const auto& [from, to] : ranges(list.level))
                                out << sum(s, from, to);
                        else if (list.kind == BandList::Body)
                            out << sum(s, 0, int(made.rows.size()));
                    }
                }
    // An empty text would be found on any page and checks nothing.
    out.removeAll(QString());
    // Group values and totals repeat across bands and rows, so each is kept once.
    out.removeDuplicates();
    return out;
}

// The page number texts of a report's page header and footer, for page `page` of
// `pages` ("Page 3 of 7"); only templates made of nothing but literals and page
// numbers.
QStringList pageNumberTexts(const ReportDef& def, int page, int pages)
{
    // Builds each page-number text of the page header and footer as it must read on the given
    // page.
    QStringList out;
    for (const auto* bands : { &def.pageHeader, &def.pageFooter })
        for (const reports::BandDef& b : *bands)
            for (const reports::ItemDef& it : b.items) {
                QString text;
                // numbered notes a page number or count; plain turns false on any segment that is
                // neither a literal nor a page number or count.
                bool numbered = false, plain = true;
                for (const Segment& s : it.text) {
                    // "Page " then the page number, " of " then the page count gives "Page 3 of 7"
                    // for page 3 of 7.
                    if (s.kind == Segment::Literal)
                        text += s.text;
                    else if (s.kind == Segment::PageNumber)
                        text += QString::number(page), numbered = true;
                    else if (s.kind == Segment::PageCount)
                        text += QString::number(pages), numbered = true;
                    else
                        plain = false;
                }
                // An item made only of literals, or one that also shows a field or parameter, is
                // not checked.
                if (numbered && plain)
                    out << text;
            }
    return out;
}

// Whether a text stands in its page's header or footer.
bool inPageBand(const reports::Page& page, const reports::TextOp& t)
{
    // A header only counts when it has height; the 0.01 mm margins let texts that sit exactly on
    // an edge count in, despite rounding.
    const bool inHeader = page.headerBottom > page.headerTop && t.rect.top() >= page.headerTop - 0.01
        && t.rect.bottom() <= page.headerBottom + 0.01;
    // Any text whose top is at or below the footer's top counts as the footer's; no bottom bound
    // is tested here.
    return inHeader || t.rect.top() >= page.footerTop - 0.01;
}

// What a page prints where it should not: a text of the body over the page
// header or the footer, anything past the bottom margin, a page with nothing but
// its header and footer; empty when nothing.
QString misplacedText(const reports::Document& doc, const ReportDef& def)
{
    // The lowest point, in mm, that anything may reach: the page height less the bottom margin.
    const double foot = doc.pageSizeMm.height() - def.margins.bottom();
    for (int p = 0; p < doc.pageCount(); ++p) {
        const reports::Page& page = doc.pages[size_t(p)];
        // Turns true at the first text that belongs to neither the header nor the footer.
        bool body = false;
        for (const reports::DrawOp& op : page.ops) {
            // Only texts are checked; boxes and other draw operations may stand anywhere.
            const auto* t = std::get_if<reports::TextOp>(&op);
            if (!t)
                continue;
            const bool own = inPageBand(page, *t);
            body = body || !own;
            // The text and the header band overlap vertically by more than the tolerance.
            const bool overHeader = t->rect.top() < page.headerBottom - 0.01 && t->rect.bottom() > page.headerTop + 0.01;
            // A text past the bottom margin is a fault wherever it belongs; a body text also when
            // it reaches into the header or below the footer's top. The first such text found is
            // returned.
            if (t->rect.bottom() > foot + 0.01 || (!own && (overHeader || t->rect.bottom() > page.footerTop + 0.01)))
                return QStringLiteral("page %1: \"%2\" at %3-%4 mm (header %5-%6, footer from %7)")
                    .arg(p + 1)
                    .arg(doc.resolve(t->text))
                    .arg(t->rect.top())
                    .arg(t->rect.bottom())
                    .arg(page.headerTop)
                    .arg(page.headerBottom)
                    .arg(page.footerTop);
        }
        // A page with no body text, including a page with no text at all, counts as a fault.
        if (!body)
            return QStringLiteral("page %1 holds nothing but its header and footer").arg(p + 1);
    }
    return {};
}

// The printed pages without their page header and footer, joined: a long value
// that a page break splits reads whole again.
QString bodiesText(const reports::Document& doc, const QStringList& pages)
{
    QString out;
    // Stops at the shorter of the two page counts.
    for (int p = 0; p < pages.size() && p < doc.pageCount(); ++p) {
        QString text = squeezed(pages[p]);
        for (const reports::DrawOp& op : doc.pages[size_t(p)].ops) {
            const auto* t = std::get_if<reports::TextOp>(&op);
            if (!t || !inPageBand(doc.pages[size_t(p)], *t))
                continue;
            // Each header or footer text is taken out once, at its last match on the page, so a
            // body text that reads the same stays when it comes earlier.
            const QString own = squeezed(doc.resolve(t->text));
            const int at = text.lastIndexOf(own);
            // An empty text, or one that is not found on the printed page, leaves the page as it
            // is.
            if (!own.isEmpty() && at >= 0)
                text.remove(at, own.size());
        }
        // Joined without a separator, so the end of one page's body runs straight into the start
        // of the next.
        out += text;
    }
    return out;
}

// Opens a report file with every parameter set (long texts) and made-up rows
// kept for its query, its lookup and each of its sub-reports.
struct Prepared {
    // Shared so that the test and renderReport use one report, with its parameter values and kept
    // rows.
    std::shared_ptr<Report> report;
    // Texts of the main report and of every sub-report its bands show.
    QStringList expected;
};

// The query gets every made row and the lookup only the first. A report without a query keeps no
// rows, which is what expectedTexts assumes through hasRows.
void keep(Report& r, const MadeRows& made)
{
    const ReportDef& def = r.definition();
    if (!def.query.trimmed().isEmpty())
        r.keepRows(def.query, db::Recordset(made.fields, made.rows));
    if (!def.lookup.trimmed().isEmpty())
        r.keepRows(def.lookup, db::Recordset(made.fields, made.rows.mid(0, 1)));
}

// A report file changed before it is read.
using Edit = std::function<void(QJsonObject&)>;

// Without an edit the file is opened as it is. With one, its JSON is read, changed by the edit and
// parsed again under the file's name, and the report keeps the file's path.
std::shared_ptr<Report> openEdited(const QString& file, const Edit& edit)
{
    const QString path = QDir(reportsDir()).filePath(file);
    if (!edit)
        return Report::open(path);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Report::open(path); // says why
    // Text that is not a JSON object gives an empty object, which the edit then works on.
    QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    edit(o);
    return Report::fromDefinition(reports::parseDefinition(QJsonDocument(o).toJson(), file), path);
}

// `values`: parameter values in place of the made-up ones.
Prepared prepare(const QString& file, int subRows = 150, const Edit& edit = {}, const QVariantHash& values = {})
{
    // Opens the file, sets every parameter, gives made rows to the main report and to each
    // sub-report its bands show, and gathers the texts all of them must print.
    Prepared out;
    out.report = openEdited(file, edit);
    Report& r = *out.report;
    // A value in values is looked up by the parameter's exact name; a parameter not named there
    // gets parameterValue's.
    for (const auto& p : r.parameterFields())
        p->addCurrentValue(values.value(p->name(), parameterValue(*p)));
    // Total height of the detail bands.
    double detail = 0;
    for (const reports::BandDef& b : r.definition().detail)
        detail += b.height;
    // The main row count is 600 divided by the detail height, held between 3 and 150: a detail 5
    // high gives 120 rows, 2 high gives 150, 250 high gives 3, and no detail height gives 150.
    const int rows = detail > 0 ? std::clamp(int(600 / detail), 3, 150) : 150;
    const MadeRows main = makeRows(r, rows);
    keep(r, main);
    out.expected = expectedTexts(r, main);
    // Bands without a sub-report add an empty name, which matches no sub-report.
    QSet<QString> shown;
    for (const BandList& list : bandLists(r.definition()))
        for (const reports::BandDef& b : *list.bands)
            shown.insert(b.subreport.toLower());
    // A sub-report that no band shows is skipped: it gets no rows and adds no expected text.
    for (const QString& name : r.subreportNames()) {
        if (!shown.contains(name.toLower()))
            continue;
        Report& sub = *r.openSubreport(name);
        // Sub-report parameters always get made-up values; the values given to prepare only reach
        // the main report.
        for (const auto& p : sub.parameterFields())
            p->addCurrentValue(parameterValue(*p));
        const MadeRows made = makeRows(sub, subRows);
        keep(sub, made);
        out.expected += expectedTexts(sub, made);
    }
    return out;
}

QString pagesDump(const QStringList& pages, int from = 0, int count = 2)
{
    // The first count pages from from, with a separator line between them, cut to 6000 characters
    // to keep a failure message readable.
    return pages.mid(from, count).join(QStringLiteral("\n-----\n")).left(6000);
}

// What a report's printed pages get wrong: a value not printed whole, a cut
// value, a page without its number, a text where it should not stand; empty when
// nothing.
QString printFault(const Prepared& p, const reports::Document& doc, const QStringList& pages)
{
    // Page counts are compared first, because the later checks look up layout pages by the printed
    // page's index.
    if (pages.size() != doc.pageCount())
        return QStringLiteral("%1 pages printed, %2 laid out").arg(pages.size()).arg(doc.pageCount());
    const QString bodies = bodiesText(doc, pages);
    const QString printed = squeezed(pages.join(QString()));
    // A value passes when it is in the whole printed text or in the joined bodies, the latter for
    // values that a page break split; the first value missing is reported with the first two
    // pages.
    for (const QString& value : p.expected)
        if (!printed.contains(squeezed(value)) && !bodies.contains(squeezed(value)))
            return QStringLiteral("\"%1\" is not printed whole:\n%2").arg(value, pagesDump(pages));
    for (int i = 0; i < pages.size(); ++i) {
        // An ellipsis character or three dots anywhere on a page counts as a cut value, so a
        // report that prints "..." as a literal fails here too.
        if (pages[i].contains(QChar(0x2026)) || pages[i].contains(QLatin1String("...")))
            return QStringLiteral("page %1 cuts a value:\n%2").arg(i + 1).arg(pages[i]);
        // Each page must show its own number templates, filled with its number and the total.
        for (const QString& number : pageNumberTexts(p.report->definition(), i + 1, doc.pageCount()))
            if (!squeezed(pages[i]).contains(squeezed(number)))
                return QStringLiteral("page %1 lacks \"%2\":\n%3").arg(i + 1).arg(number, pages[i]);
    }
    // Placement is checked last and only when every text above was found.
    return misplacedText(doc, p.report->definition());
}

// Two texts of a page printed over each other; empty when none.
QString overlappingTexts(const reports::Document& doc)
{
    // Compares every pair of texts on a page; the first pair found is reported with their texts as
    // laid out, before resolve.
    for (int p = 0; p < doc.pageCount(); ++p) {
        std::vector<const reports::TextOp*> texts;
        for (const reports::DrawOp& op : doc.pages[size_t(p)].ops)
            if (const auto* t = std::get_if<reports::TextOp>(&op))
                texts.push_back(t);
        for (size_t i = 0; i < texts.size(); ++i)
            for (size_t j = i + 1; j < texts.size(); ++j) {
                const QRectF both = texts[i]->rect.intersected(texts[j]->rect);
                // Both sides of the overlap must exceed 0.01 mm, so texts that only touch at an
                // edge pass.
                if (both.width() > 0.01 && both.height() > 0.01)
                    return QStringLiteral("page %1: \"%2\" and \"%3\"").arg(p + 1).arg(texts[i]->text, texts[j]->text);
            }
    }
    return {};
}

// A long note added to the first band of a page header or footer, below what the
// band holds: a narrow field that has to take its line and wrap, with the page's
// number, so that each page's own is looked for.
void addPageNote(QJsonObject& o, const QString& key, const QString& parameter)
{
    // Callers first check hasBands for the key. A single band object is wrapped in an array, so
    // the change works on either form.
    const QJsonValue v = o.value(key);
    QJsonArray bands = v.isArray() ? v.toArray() : QJsonArray{ v };
    QJsonObject band = bands.first().toObject();
    // The note is placed at the band's old height, under everything it held, and the band grows by
    // the note's 4 mm.
    const double height = band.value(QLatin1String("height")).toDouble();
    QJsonArray items = band.value(QLatin1String("items")).toArray();
    // Only 30 mm wide, so a long value has to wrap or take the room beside it; the page
    // placeholders make each page's note differ.
    items.append(QJsonObject{ { "text", QStringLiteral("{?%1} (page {#page} of {#pages})").arg(parameter) },
                              { "x", 0 }, { "y", height }, { "w", 30 }, { "h", 4 } });
    band.insert(QLatin1String("items"), items);
    band.insert(QLatin1String("height"), height + 4);
    bands.replace(0, band);
    o.insert(key, bands);
    // The parameter is declared so that prepare can give it a value through its values.
    QJsonArray parameters = o.value(QLatin1String("parameters")).toArray();
    parameters.append(QJsonObject{ { "name", parameter } });
    o.insert(QLatin1String("parameters"), parameters);
}

// True for a single band object or a non-empty array of bands.
bool hasBands(const QJsonObject& o, const QString& key)
{
    const QJsonValue v = o.value(key);
    return v.isObject() || (v.isArray() && !v.toArray().isEmpty());
}

// One name serves both for parsing and as the report's path.
std::shared_ptr<Report> fromJson(const QByteArray& json)
{
    return Report::fromDefinition(reports::parseDefinition(json, QStringLiteral("fixture.rpt")), QStringLiteral("fixture.rpt"));
}

// The lines a text prints, each as it stands on paper.
QStringList printedLines(const QString& text)
{
    // Empty lines are kept, so a comparison also sees blank lines.
    QStringList lines = text.split('\n');
    for (QString& l : lines)
        l = l.trimmed();
    return lines;
}

// An item of font size 8, left aligned and vertically centred unless told otherwise, not wrapping
// unless wrap is set.
reports::ItemDef textItem(QRectF rect, bool wrap = false, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    reports::ItemDef it;
    it.rect = rect;
    it.wrap = wrap;
    it.align = align;
    it.font.size = 8;
    return it;
}

} // namespace

// Qt Test runs each slot ending in _data first to fill the rows of the slot of the same name, then
// runs that slot once per row.
class TestReportPages : public QObject {
    Q_OBJECT

private slots:
    void everyReportPrintsItsValuesWhole_data();
    void everyReportPrintsItsValuesWhole();
    void everyPagePrintsWhatWasLaidOnIt_data();
    void everyPagePrintsWhatWasLaidOnIt();
    void pageHeaderAndFooterGrowWithTheirValues_data();
    void pageHeaderAndFooterGrowWithTheirValues();
    void pageWithoutMainRowsHasRoomForTheHeaderItShows();
    void pageBandsLeavingNoRoomAreAnError_data();
    void pageBandsLeavingNoRoomAreAnError();
    void longStatementGoesOnOverPages();
    void everyPageNumberedAndHeaded_data();
    void everyPageNumberedAndHeaded();
    void treatmentSheetBoxesGrowWithTheirText();
    void slipAndStatementFieldsAreNotCut_data();
    void slipAndStatementFieldsAreNotCut();
    void narrowFieldTakesTheRoomBesideIt_data();
    void narrowFieldTakesTheRoomBesideIt();
    void grownTextPushesDownAndStretchesItsBox();
    void splitNeverCutsALine_data();
    void splitNeverCutsALine();
};

// Every report file in the folder, with either case of extension, sorted by name without regard to
// case.
void TestReportPages::everyReportPrintsItsValuesWhole_data()
{
    QTest::addColumn<QString>("file");
    const QStringList files = QDir(reportsDir()).entryList({ QStringLiteral("*.rpt"), QStringLiteral("*.RPT") },
                                                            QDir::Files, QDir::Name | QDir::IgnoreCase);
    // An empty list means the folder was not found or holds no reports, which fails rather than
    // passing with no rows.
    QVERIFY(!files.isEmpty());
    for (const QString& f : files)
        QTest::newRow(qPrintable(f)) << f;
}

// Prepares the report, prints it at a fixed print time, reads the pages back from the PDF and
// fails with the first fault printFault finds.
void TestReportPages::everyReportPrintsItsValuesWhole()
{
    if (pdfReaderMissing())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QFETCH(QString, file);
    const Prepared p = prepare(file);
    const auto doc = reports::renderReport(p.report, QDateTime(QDate(2026, 3, 20), QTime(9, 30)));
    const QString fault = printFault(p, *doc, printedPages(*doc));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

// What the PDF of a page holds is what the lay-out put on that page, character
// for character: no text lost, added or moved to another page on the way to
// paper, whatever the painting does to be quick.
void TestReportPages::everyPagePrintsWhatWasLaidOnIt_data() { everyReportPrintsItsValuesWhole_data(); }

// Prints each report file and compares every PDF page with the texts the layout put on the same
// page.
void TestReportPages::everyPagePrintsWhatWasLaidOnIt()
{
    if (pdfReaderMissing())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QFETCH(QString, file);
    const Prepared p = prepare(file);
    const auto doc = reports::renderReport(p.report, QDateTime(QDate(2026, 3, 20), QTime(9, 30)));
    const QStringList pages = printedPages(*doc);
    // Must hold before pages can be indexed by layout page.
    QCOMPARE(pages.size(), doc->pageCount());
    // (compared as the characters each holds: the PDF gives a page's texts in
    // the order they were drawn, the lay-out by their place)
    const auto characters = [](const QString& text) {
        QString c = squeezed(text);
        std::sort(c.begin(), c.end());
        return c;
    };
    // laid joins the resolved texts of the page's text operations in their drawing order.
    for (int i = 0; i < doc->pageCount(); ++i) {
        QString laid;
        for (const reports::DrawOp& op : doc->pages[size_t(i)].ops)
            if (const auto* t = std::get_if<reports::TextOp>(&op))
                laid += doc->resolve(t->text);
        // On failure, both sides are shown: the PDF page and the document's own text for that
        // page, split at form feeds, each cut to 3000 characters.
        QVERIFY2(characters(pages[i]) == characters(laid),
                 qPrintable(QStringLiteral("page %1 prints\n%2\nwhere the lay-out put\n%3")
                                .arg(i + 1)
                                .arg(pages[i].left(3000), reports::documentText(*doc).split(QLatin1Char('\f')).value(i).left(3000))));
    }
}

// Only files whose JSON has a page header or footer get a row, with flags saying which of the two
// to give a note.
void TestReportPages::pageHeaderAndFooterGrowWithTheirValues_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("header");
    QTest::addColumn<bool>("footer");
    const QStringList files = QDir(reportsDir()).entryList({ QStringLiteral("*.rpt"), QStringLiteral("*.RPT") },
                                                            QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& f : files) {
        QFile file(QDir(reportsDir()).filePath(f));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The raw JSON is read here, before any parsing by the report code, only to see which page
        // bands the file has.
        const QJsonObject o = QJsonDocument::fromJson(file.readAll()).object();
        const bool header = hasBands(o, QStringLiteral("pageHeader")), footer = hasBands(o, QStringLiteral("pageFooter"));
        if (header || footer)
            QTest::newRow(qPrintable(f)) << f << header << footer;
    }
}

// Adds a long wrapping note to the page header, the footer or both, then checks the usual faults
// and that each page carries its note whole with its own page number.
void TestReportPages::pageHeaderAndFooterGrowWithTheirValues()
{
    if (pdfReaderMissing())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QFETCH(QString, file);
    QFETCH(bool, header);
    QFETCH(bool, footer);
    const QString headerNote = QStringLiteral(
        "Dialysis schedule of the Renal Unit of Sta. Rosa de Lima Provincial Hospital for the members of the Provincial "
        "Government Employees plan, the PhilHealth members and the walk-in patients, as approved by the chief of the "
        "Department of Internal Medicine");
    const QString footerNote = QStringLiteral(
        "Printed for the billing section of the Provincial Government of Laguna: every charge on this page is subject to "
        "the audit of the Commission on Audit and to the rules of the committee on professional fees of the hospital");
    // The edit adds the notes; the values hash fills their parameters with the long texts above.
    const Prepared p = prepare(
        file, 150,
        [&](QJsonObject& o) {
            if (header)
                addPageNote(o, QStringLiteral("pageHeader"), QStringLiteral("HeaderNote"));
            if (footer)
                addPageNote(o, QStringLiteral("pageFooter"), QStringLiteral("FooterNote"));
        },
        { { QStringLiteral("HeaderNote"), headerNote }, { QStringLiteral("FooterNote"), footerNote } });
    const auto doc = reports::renderReport(p.report, QDateTime(QDate(2026, 3, 20), QTime(9, 30)));
    const QStringList pages = printedPages(*doc);
    const QString fault = printFault(p, *doc, pages);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    for (int i = 0; i < pages.size(); ++i) {
        // Built the same way as the note's template, so page 2 of 5 reads " (page 2 of 5)".
        const QString number = QStringLiteral(" (page %1 of %2)").arg(i + 1).arg(pages.size());
        // The note and its number have to be found together, so each page's note is checked with
        // its own number and not another page's.
        if (header)
            QVERIFY2(squeezed(pages[i]).contains(squeezed(headerNote + number)),
                     qPrintable(QStringLiteral("page %1:\n%2").arg(i + 1).arg(pages[i])));
        if (footer)
            QVERIFY2(squeezed(pages[i]).contains(squeezed(footerNote + number)),
                     qPrintable(QStringLiteral("page %1:\n%2").arg(i + 1).arg(pages[i])));
    }
}

void TestReportPages::pageWithoutMainRowsHasRoomForTheHeaderItShows()
{
    if (pdfReaderMissing())
        QSKIP("pdftotext (poppler-utils) is not installed");
    // The page header shows the note of the page's first row; a page that holds
    // only lines of the sub-report shows the first row's, the long one.
    auto r = fromJson(R"({
      "title": "Notes", "page": { "width": 100, "height": 80, "margins": 5 },
      "tables": [ { "name": "Visits", "location": "Velmora.dbo.tq_TestVisits" } ],
      "query": "SELECT Note, Patient FROM {Visits}",
      "pageHeader": { "height": 5, "items": [ { "text": "{Note}", "w": 90, "h": 5 } ] },
      "detail": { "height": 5, "items": [ { "text": "{Patient}", "w": 90 } ] },
      "reportFooter": [ { "subreport": "Lines" }, { "height": 5, "items": [ { "text": "End of the notes" } ] } ],
      "subreports": [ { "name": "Lines", "tables": [ { "name": "Lines", "location": "Velmora.dbo.tq_TestLines" } ],
                        "query": "SELECT Line FROM {Lines}",
                        "detail": { "height": 5, "items": [ { "text": "{Line}", "w": 90 } ] } } ]
    })");
    QString longNote;
    // Eight sentences joined, long enough to wrap over several lines in a 90 mm item.
    for (int i = 1; i <= 8; ++i)
        longNote += QStringLiteral("Heparin-free session %1 for the patient of bed W202, ").arg(i);
    // Rows are kept under the query text exactly as the definition holds it.
    r->keepRows(r->definition().query,
                db::Recordset({ QStringLiteral("Note"), QStringLiteral("Patient") },
                              { { longNote, QStringLiteral("Patient 1") },
                                { QStringLiteral("Short note"), QStringLiteral("Patient 2") },
                                { QStringLiteral("Short note"), QStringLiteral("Patient 3") } }));
    QStringList lines;
    QVector<QVector<QVariant>> lineRows;
    for (int i = 1; i <= 40; ++i) {
        lines << QStringLiteral("Line %1 of the sub-report").arg(i);
        lineRows.push_back({ lines.last() });
    }
    Report& sub = *r->openSubreport(QStringLiteral("Lines"));
    sub.keepRows(sub.definition().query, db::Recordset({ QStringLiteral("Line") }, lineRows));
    // Printed without a print time.
    const auto doc = reports::renderReport(r);
    const QStringList pages = printedPages(*doc);
    // More than three pages, so some pages hold only sub-report lines.
    QVERIFY2(pages.size() > 3, qPrintable(QString::number(pages.size())));
    const QString overlap = overlappingTexts(*doc);
    QVERIFY2(overlap.isEmpty(), qPrintable(overlap));
    // Every sub-report line and the report footer's closing text must be printed.
    QVERIFY2(firstMissing(pages, lines + QStringList{ QStringLiteral("End of the notes") }).isEmpty(),
             qPrintable(pagesDump(pages, 0, 4)));
    // Every page but the first and the last must show the whole long note in its header.
    for (int i = 1; i + 1 < pages.size(); ++i)
        QVERIFY2(squeezed(pages[i]).contains(squeezed(longNote)), qPrintable(pages[i]));
    const QString misplaced = misplacedText(*doc, r->definition());
    QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced));
}

void TestReportPages::pageBandsLeavingNoRoomAreAnError_data()
{
    // 100 is taller than the 80 mm page; 5 with 40 note lines only becomes too tall once the
    // wrapping note grows it.
    QTest::addColumn<double>("height"); // the page header's least height
    QTest::addColumn<int>("noteLines"); // lines of the note it shows
    QTest::newRow("taller than the page as written") << 100.0 << 1;
    QTest::newRow("grows taller than the page") << 5.0 << 40;
}

// Rendering must throw a ReportError saying the page bands leave no room; a finished layout fails
// the test and any other exception escapes it.
void TestReportPages::pageBandsLeavingNoRoomAreAnError()
{
    QFETCH(double, height);
    QFETCH(int, noteLines);
    // arg fills %1 with the header height, so the JSON reads 100 or 5.
    auto r = fromJson(QStringLiteral(R"({
      "title": "Notes", "page": { "width": 100, "height": 80, "margins": 5 },
      "parameters": [ { "name": "Note" } ],
      "pageHeader": { "height": %1, "items": [ { "text": "{?Note}", "w": 90, "h": 5, "wrap": true } ] },
      "pageFooter": { "height": 5, "items": [ { "text": "Page {#page}" } ] },
      "reportHeader": { "height": 5, "items": [ { "text": "Notes" } ] }
    })").arg(height).toUtf8());
    QStringList note;
    for (int i = 1; i <= noteLines; ++i)
        note << QStringLiteral("note line %1").arg(i);
    // The note's lines go in as one value joined with newlines.
    r->parameterField(QStringLiteral("Note"))->addCurrentValue(note.join(QLatin1Char('\n')));
    try {
        reports::renderReport(r);
        QFAIL("the report was laid out");
    } catch (const reports::ReportError& e) {
        QVERIFY2(e.description().contains(QLatin1String("leave no room")), qPrintable(e.description()));
    }
}

// 1,500 rows go to each sub-report the statement shows; the main report's row count still comes
// from its detail height.
void TestReportPages::longStatementGoesOnOverPages()
{
    if (pdfReaderMissing())
        QSKIP("pdftotext (poppler-utils) is not installed");
    // A long stay: 1,500 bill lines, then the professional fees and the totals.
    const Prepared p = prepare(QStringLiteral("SOACompleteDetailed.rpt"), 1500);
    const auto doc = reports::renderReport(p.report);
    const QStringList pages = printedPages(*doc);
    // More than 20 pages shows the statement really went on over many pages.
    QVERIFY2(doc->pageCount() > 20, qPrintable(QString::number(doc->pageCount())));
    QCOMPARE(pages.size(), doc->pageCount());
    // Every page must read "Page i of n" with the printed page count.
    for (int i = 0; i < pages.size(); ++i)
        QVERIFY2(squeezed(pages[i]).contains(squeezed(QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages.size()))),
                 qPrintable(pages[i]));
    // Every expected value must be on some page.
    const QString missing = firstMissing(pages, p.expected);
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    // The totals come last, after every line.
    QVERIFY(pages.last().contains(QStringLiteral("TOTAL PROFESSIONAL FEES")));
    QVERIFY(pages.last().contains(QStringLiteral("TOTAL AMOUNT DUE")));
    // The statement's title must head its first page.
    QVERIFY(pages.first().contains(QStringLiteral("STATEMENT OF ACCOUNT")));
    const QString over = misplacedText(*doc, p.report->definition());
    QVERIFY2(over.isEmpty(), qPrintable(over));
}

void TestReportPages::everyPageNumberedAndHeaded_data()
{
    QTest::addColumn<QString>("file");
    // Each heading is the column titles as they read on one line once squeezed.
    QTest::addColumn<QStringList>("headings"); // one of them heads every page; none asked when empty
    const QStringList bill = { QStringLiteral("Date Slip Description Qty Amount") };
    QTest::newRow("statement of account") << "StatementOfAccountPatientsLedger.rpt"
                                          << (bill + QStringList{ QStringLiteral("Date Doctor Description Amount") });
    QTest::newRow("complete statement") << "SOACompleteDetailed.rpt" << bill;
    QTest::newRow("ledger by department") << "StatementOfAccountPatientsLedgerByDepartment.rpt" << bill;
    QTest::newRow("paid request's slip") << "ChargeSlip.rpt" << QStringList{ QStringLiteral("Code Examination Qty") };
    QTest::newRow("unit's slip") << "Chargeslip.RPT" << QStringList{ QStringLiteral("Dept. Item Description Qty") };
    QTest::newRow("Print/Save slip") << "Chargeslip_formatted.RPT"
                                     << QStringList{ QStringLiteral("Dept. Item Particulars Qty") };
    QTest::newRow("slip re-print") << "HemoChargeSlip_New.RPT"
                                   << QStringList{ QStringLiteral("Dept. Item Description Qty") };
    QTest::newRow("request form") << "Hemo_RequestForm.rpt" << QStringList{ QStringLiteral("Code Examination Qty") };
    QTest::newRow("processing sheet") << "hbps.rpt" << QStringList();
}

// A document of several pages says on every page which page it is, and every
// page of lines starts under their column headings.
void TestReportPages::everyPageNumberedAndHeaded()
{
    if (pdfReaderMissing())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QFETCH(QString, file);
    QFETCH(QStringList, headings);
    // the processing sheet is one long form: its values long enough to go over a page
    const Prepared p = prepare(file, 300, {}, file == QLatin1String("hbps.rpt")
                                                  ? QVariantHash{ { QStringLiteral("Diagnosis"),
                                                                    QStringLiteral("Chronic kidney disease stage 5 "
                                                                                   "on maintenance hemodialysis. ")
                                                                        .repeated(150) } }
                                                  : QVariantHash{});
    const auto doc = reports::renderReport(p.report);
    const QStringList pages = printedPages(*doc);
    // Each report must run to more than one page, or the page checks below would prove little.
    QVERIFY2(pages.size() > 1, qPrintable(file));
    for (int i = 0; i < pages.size(); ++i) {
        const QString where = QStringLiteral("page %1 of %2:\n%3").arg(i + 1).arg(pages.size()).arg(pages[i]);
        // Every page must carry its own "Page i of n".
        QVERIFY2(squeezed(pages[i]).contains(squeezed(QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages.size()))),
                 qPrintable(where));
        // When headings are given, each page needs at least one of them.
        if (!headings.isEmpty())
            QVERIFY2(std::any_of(headings.begin(), headings.end(),
                                 [&](const QString& h) { return squeezed(pages[i]).contains(squeezed(h)); }),
                     qPrintable(where));
    }
}

void TestReportPages::treatmentSheetBoxesGrowWithTheirText()
{
    if (pdfReaderMissing())
        QSKIP("pdftotext (poppler-utils) is not installed");
    // Every parameter gets the same short value and a single made row, so the only long texts are
    // the orders, the significant data and the treatment parameters.
    auto r = Report::open(QDir(reportsDir()).filePath(QStringLiteral("DialysisLoadReport.RPT")));
    for (const auto& f : r->parameterFields())
        f->addCurrentValue(QStringLiteral("A-1"));
    MadeRows made = makeRows(*r, 1);
    QStringList order, significant;
    for (int i = 1; i <= 10; ++i) {
        order << QStringLiteral("%1. Heparin 1,000 units bolus then 500 units hourly, order line %1").arg(i);
        significant << QStringLiteral("%1. Hypotension at hour %1 managed with saline").arg(i);
    }
    const QString tx = QStringLiteral("Isolated ultrafiltration first hour, sodium profile 3");
    // Field names are matched exactly, case included.
    for (int c = 0; c < made.fields.size(); ++c) {
        if (made.fields[c] == QLatin1String("PhysiciansOrders"))
            made.rows[0][c] = order.join(QLatin1Char('\n'));
        else if (made.fields[c] == QLatin1String("SignificantData"))
            made.rows[0][c] = significant.join(QLatin1Char('\n'));
        else if (made.fields[c] == QLatin1String("TxParameters"))
            made.rows[0][c] = tx;
        else if (made.fields[c] != QLatin1String("company") && made.fields[c] != QLatin1String("Address1"))
            made.rows[0][c] = QStringLiteral("ok");
    }
    keep(*r, made);
    const auto doc = reports::renderReport(r);
    const QStringList pages = printedPages(*doc);
    QVERIFY2(firstMissing(pages, order).isEmpty(), qPrintable(pagesDump(pages)));
    QVERIFY2(firstMissing(pages, significant).isEmpty(), qPrintable(pagesDump(pages)));
    // The treatment parameters must print right after their label.
    QVERIFY2(firstMissing(pages, { QStringLiteral("Tx Parameters: ") + tx }).isEmpty(), qPrintable(pagesDump(pages)));
    // No value may be cut with an ellipsis anywhere.
    QVERIFY(!pages.join(QString()).contains(QChar(0x2026)));
    // What follows the orders stands below their last line, on the same page.
    const auto findOp = [&](const QString& start) -> const reports::TextOp* {
        for (const auto& op : doc->pages[0].ops)
            if (const auto* t = std::get_if<reports::TextOp>(&op); t && t->text.startsWith(start))
                return t;
        return nullptr;
    };
    const auto* orders = findOp(QStringLiteral("1. Heparin"));
    const auto* next = findOp(QStringLiteral("Machine Readings"));
    QVERIFY(orders && next);
    // On failure, shows the top of the next text against the bottom of the orders.
    QVERIFY2(next->rect.top() >= orders->rect.bottom(), qPrintable(QStringLiteral("%1 < %2").arg(next->rect.top()).arg(orders->rect.bottom())));
    const QString over = misplacedText(*doc, r->definition());
    QVERIFY2(over.isEmpty(), qPrintable(over));
    QCOMPARE(pages.size(), doc->pageCount());
    // Every page carries its own page number and the total.
    for (int i = 0; i < pages.size(); ++i)
        QVERIFY(pages[i].contains(QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages.size())));
}

void TestReportPages::slipAndStatementFieldsAreNotCut_data()
{
    QTest::addColumn<QString>("file");
    // A name starting with '?' names a parameter; any other names a field.
    QTest::addColumn<QString>("name");    // a parameter or a field
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("printed");
    QTest::newRow("charge slip room") << "Chargeslip.RPT" << "RoomID" << "W202" << "Room: W202";
    QTest::newRow("formatted slip room") << "Chargeslip_formatted.RPT" << "RoomID" << "W202" << "Room: W202";
    QTest::newRow("statement company") << "SOACompleteDetailed.rpt" << "?Company"
                                       << "Provincial Government of Laguna" << "Company: Provincial Government of Laguna";
}

// Prints a slip or statement with one field or parameter set to a value, every other text kept
// short, and checks that the value prints whole after its label.
void TestReportPages::slipAndStatementFieldsAreNotCut()
{
    if (pdfReaderMissing())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QFETCH(QString, file);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, printed);
    auto r = Report::open(QDir(reportsDir()).filePath(file));
    // An admission number as the hospital writes it, beside the room on the slip.
    for (const auto& p : r->parameterFields())
        p->addCurrentValue(QStringLiteral("2026-004217"));
    if (name.startsWith(QLatin1Char('?'))) {
        // The current values are cleared first so that the value replaces the admission number
        // instead of being added to it.
        r->parameterField(name.mid(1))->clearCurrentValues();
        r->parameterField(name.mid(1))->addCurrentValue(value);
    }
    MadeRows made = makeRows(*r, 3);
    // The named field gets the value in every row; every other text cell becomes "x", so no long
    // neighbour takes the room the value needs.
    for (int c = 0; c < made.fields.size(); ++c)
        for (auto& row : made.rows)
            if (made.fields[c] == name)
                row[c] = value;
            else if (row[c].typeId() == QMetaType::QString)
                row[c] = QStringLiteral("x");
    keep(*r, made);
    // Each sub-report gets two made rows built from its own definition.
    for (const QString& sub : r->subreportNames())
        keep(*r->openSubreport(sub), makeRows(*r->openSubreport(sub), 2));
    const auto doc = reports::renderReport(r);
    const QStringList pages = printedPages(*doc);
    // The label and value must be found in the PDF text.
    QVERIFY2(firstMissing(pages, { printed }).isEmpty(), qPrintable(pagesDump(pages)));
    // The page's own text says the same.
    QVERIFY(squeezed(reports::documentText(*doc)).contains(squeezed(printed)));
}

void TestReportPages::narrowFieldTakesTheRoomBesideIt_data()
{
    QTest::addColumn<QString>("text");
    // The field is 10 mm wide at x 0 in a band 100 mm wide; the neighbour, when there is one, is
    // 30 mm wide at this x.
    QTest::addColumn<double>("neighbour"); // x of a text beside it; 0 for none
    QTest::addColumn<bool>("wraps");
    QTest::newRow("free line") << "Company: Provincial Government of Laguna" << 0.0 << false;
    QTest::newRow("room to the neighbour") << "Room: W202" << 40.0 << false;
    QTest::newRow("neighbour too close: wraps") << "Company: Provincial Government of Laguna" << 22.0 << true;
}

// Lays a band of one narrow field and an optional neighbour and checks that the field's text is
// printed whole, never over the neighbour, and wraps only when the room before the neighbour is
// too small.
void TestReportPages::narrowFieldTakesTheRoomBesideIt()
{
    QFETCH(QString, text);
    QFETCH(double, neighbour);
    QFETCH(bool, wraps);
    reports::TextMeasure measure;
    const reports::ItemDef field = textItem(QRectF(0, 0, 10, 5));
    const reports::ItemDef other = textItem(QRectF(neighbour, 0, 30, 5));
    std::vector<reports::BandItem> items{ { &field, text } };
    if (neighbour > 0)
        items.push_back({ &other, QStringLiteral("Adm. #") });
    // A band 5 mm high and 100 mm wide.
    const reports::LaidBand band = reports::layBand(items, 5, 100, measure);
    // The field was given first, so its text is the first operation.
    const auto& op = std::get<reports::TextOp>(band.ops.front());
    QCOMPARE(squeezed(op.text), squeezed(text));
    QVERIFY(!op.text.contains(QChar(0x2026)));
    if (neighbour > 0)
        QVERIFY2(op.rect.right() <= neighbour, qPrintable(QString::number(op.rect.right())));
    // A line height above 0 marks a text laid out over several lines; the band grows past its 5 mm
    // only then.
    QCOMPARE(op.lineHeight > 0, wraps);
    QCOMPARE(band.height > 5, wraps);
}

// A box 60 by 12 mm holds a wrapping text 58 by 10 mm starting at y 1; one text stands beside it
// at x 70 and one below at y 14, in a band 20 mm high and 120 mm wide.
void TestReportPages::grownTextPushesDownAndStretchesItsBox()
{
    reports::TextMeasure measure;
    const reports::ItemDef box = [] {
        reports::ItemDef b;
        b.kind = reports::ItemDef::Box;
        b.rect = QRectF(0, 0, 60, 12);
        return b;
    }();
    const reports::ItemDef notes = textItem(QRectF(1, 1, 58, 10), true, Qt::AlignLeft | Qt::AlignTop);
    const reports::ItemDef beside = textItem(QRectF(70, 1, 30, 5));
    const reports::ItemDef below = textItem(QRectF(0, 14, 60, 5));
    QStringList lines;
    for (int i = 1; i <= 8; ++i)
        lines << QStringLiteral("order line %1").arg(i);
    const reports::LaidBand band = reports::layBand(
        { { &box, {} }, { &notes, lines.join('\n') }, { &beside, QStringLiteral("Date") }, { &below, QStringLiteral("Next") } },
        20, 120, measure);
    // The operations come in the order the items were given, which these gets rely on.
    const auto& b = std::get<reports::BoxOp>(band.ops[0]);
    const auto& n = std::get<reports::TextOp>(band.ops[1]);
    const auto& d = std::get<reports::TextOp>(band.ops[2]);
    const auto& next = std::get<reports::TextOp>(band.ops[3]);
    QCOMPARE(printedLines(n.text), lines);
    // How far the text grew: its new bottom less its written bottom of 1 + 10 = 11; a text that
    // grows to 31 gives 20, the next text's top then becomes 34, the box's bottom 32 and the
    // band's height 40.
    const double grown = n.rect.bottom() - 11;
    QVERIFY(grown > 5);
    // The text beside it starts level with the notes and does not move.
    QCOMPARE(d.rect.top(), 1.0);                         // beside it: stays
    QVERIFY(qAbs(next.rect.top() - (14 + grown)) < 0.01); // below it: pushed down
    QVERIFY(qAbs(b.rect.bottom() - (12 + grown)) < 0.01); // around it: stretched
    QVERIFY(qAbs(band.height - (20 + grown)) < 0.01);
}

void TestReportPages::splitNeverCutsALine_data()
{
    QTest::addColumn<double>("page");   // the room of a whole page
    QTest::addColumn<int>("staying");   // lines left above the cut
    // A page 20 mm high cannot take the 30 lines, so the split falls between lines and the 10
    // lines above the cut stay; a page 200 mm high holds the whole text, so none stay and it all
    // goes over.
    QTest::newRow("taller than a page: split between lines") << 20.0 << 10;
    QTest::newRow("a page holds it: goes over whole") << 200.0 << 0;
}

// Lays 30 lines of a wrapping text starting 2 mm down a band 6 mm high, splits the band through a
// line and checks that each line lands whole on one side.
void TestReportPages::splitNeverCutsALine()
{
    QFETCH(double, page);
    QFETCH(int, staying);
    reports::TextMeasure measure;
    const reports::ItemDef notes = textItem(QRectF(0, 2, 60, 4), true, Qt::AlignLeft | Qt::AlignTop);
    QStringList lines;
    for (int i = 1; i <= 30; ++i)
        lines << QStringLiteral("line %1").arg(i);
    const reports::LaidBand band = reports::layBand({ { &notes, lines.join('\n') } }, 6, 100, measure);
    // The line height as layBand measured it.
    const double lh = std::get<reports::TextOp>(band.ops[0]).lineHeight;
    // Ten and a half lines below the text's top.
    const double cut = 2 + 10.5 * lh; // through the eleventh line
    const reports::SplitBand parts = reports::splitBand(band, cut, page);
    QStringList above, below;
    for (const auto& op : parts.first.ops)
        above += printedLines(std::get<reports::TextOp>(op).text);
    for (const auto& op : parts.rest.ops)
        below += printedLines(std::get<reports::TextOp>(op).text);
    QCOMPARE(above, lines.mid(0, staying));
    QCOMPARE(below, lines.mid(staying));
    // The part that stays is the 2 mm above the text plus the lines kept: 2 + 10 line heights when
    // 10 stay, and 2 when none stay.
    QVERIFY(qAbs(parts.first.height - (2 + staying * lh)) < 0.01);
    // The rest starts at the top of its new place.
    QVERIFY(qAbs(std::get<reports::TextOp>(parts.rest.ops.at(0)).rect.top()) < 0.01);
    // Splitting neither adds nor loses height.
    QVERIFY(qAbs(parts.first.height + parts.rest.height - band.height) < 0.01);
}

// Makes the main function that runs every slot of the test class.
QTEST_MAIN(TestReportPages)
#include "tst_reportpages.moc"
