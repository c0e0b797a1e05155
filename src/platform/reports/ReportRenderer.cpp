#include "ReportRenderer.h"
#include "BandLayout.h"
#include "platform/db/Contract.h"
#include "ReportSources.h"
#include "ValueFormat.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlDialect.h"
#include <QFileInfo>
#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <optional>

namespace reports {

QFont printFont(const FontSpec& f, double pointSize)
{
    QFont font(f.family);
    font.setPointSizeF(std::max(0.5, pointSize));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QString Document::resolve(const QString& text) const
{
    if (!text.contains(QChar(kPageCountMark)))
        return text;
    QString t = text;
    t.replace(QChar(kPageCountMark), complete ? QString::number(pageCount()) : QStringLiteral("?"));
    return t;
}

// Types the renderer's own state holds: a named namespace, since members of
// a class the header names cannot have types of an unnamed one.
namespace renderer_detail {

QString reportLabel(const Report& r)
{
    const QString file = QFileInfo(r.fileName()).fileName();
    if (r.isSubreport())
        return QStringLiteral("%1 (sub-report %2)").arg(file, r.name());
    return file.isEmpty() ? r.name() : file;
}

// A location as it goes into SQL: identifiers joined by dots (an empty owner is
// allowed, as in "Velmora..tbX"). Anything else is refused, so a location can
// never change what a query does.
QString checkedLocation(const Report& r, const Table& t)
{
    static const QRegularExpression ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const QStringList parts = t.location().split('.');
    bool ok = parts.size() >= 2 && !parts.first().isEmpty() && !parts.last().isEmpty();
    for (const QString& p : parts)
        if (!p.isEmpty() && !ident.match(p).hasMatch())
            ok = false;
    if (!ok)
        throw ReportError(QStringLiteral("The table %1 of %2 has the location \"%3\", which is not database.owner.table.")
                              .arg(t.name(), reportLabel(r), t.location()));
    return t.location();
}

// A parameter's value as it is bound: a date as a date value on either backend
// (the embedded one keeps it in its ISO text; the server would read a date text
// by its log-in's language); `days` moves a date on (the exclusive end of an
// inclusive range).
QVariant bindValue(const Report& r, const ParameterField& p, int days)
{
    const QVariant v = p.currentValue();
    if (v.isNull() || !v.isValid())
        return QVariant();
    if (v.typeId() == QMetaType::QDate)
        return QVariant(v.toDate().addDays(days));
    if (v.typeId() == QMetaType::QDateTime)
        return QVariant(v.toDateTime().addDays(days));
    if (days != 0 || (v.typeId() == QMetaType::QString && db::SqlDialect::isLanguageDependentDate(v.toString()))) {
        const QDateTime d = toDateTime(v);
        if (!d.isValid())
            throw ReportError(QStringLiteral("The value \"%1\" of the parameter field %2 of %3 is not a date.")
                                  .arg(v.toString(), p.name(), reportLabel(r)));
        const QDateTime moved = d.addDays(days);
        return moved.time() == QTime(0, 0) ? QVariant(moved.date()) : QVariant(moved);
    }
    return v;
}

struct DataSet {
    const Report* report = nullptr;
    QStringList fields;
    QHash<QString, int> index;
    QVector<QVector<QVariant>> rows;

    // the lookup's one row
    QHash<QString, int> lookupIndex;
    QVector<QVariant> lookupRow;

    int column(const QString& name) const
    {
        const int i = index.value(name.toLower(), -1);
        if (i < 0)
            throw ReportError(QStringLiteral("The field %1 is not among the columns of the query of %2.")
                                  .arg(name, reportLabel(*report)));
        return i;
    }
    // A field as a band shows it: a column of the row, or else of the lookup.
    QVariant field(int row, const QString& name) const
    {
        const int i = index.value(name.toLower(), -1);
        if (i >= 0)
            return value(row, i);
        const int j = lookupIndex.value(name.toLower(), -1);
        if (j >= 0)
            return lookupRow.value(j);
        return value(row, column(name));
    }
    QVariant value(int row, int col) const
    {
        if (row < 0 || row >= rows.size())
            return QVariant();
        return rows[row].value(col);
    }
};

// The connection a report's query runs on: that of the tables it names (each must
// be logged on), or of its first table when it names none.
db::Connection* connectionOf(const Report& r, const QString& query)
{
    db::Connection* conn = nullptr;
    bool named = false;
    for (const auto& t : r.tables()) {
        if (!query.contains(QLatin1Char('{') + t->name() + QLatin1Char('}'), Qt::CaseInsensitive))
            continue;
        named = true;
        if (!t->isLoggedOn())
            throw ReportError(QStringLiteral("Logon failed: the table %1 of %2 has no database log-on.")
                                  .arg(t->name(), reportLabel(r)));
        if (!conn)
            conn = t->logOnInfo().connection;
    }
    if (!named && !r.tables().empty()) {
        const Table& t = *r.tables().front();
        if (!t.isLoggedOn())
            throw ReportError(QStringLiteral("Logon failed: the table %1 of %2 has no database log-on.")
                                  .arg(t.name(), reportLabel(r)));
        conn = t.logOnInfo().connection;
    }
    if (!conn)
        throw ReportError(QStringLiteral("The report %1 has a query but no table to read it from.").arg(reportLabel(r)));
    return conn;
}

// A gathered table's range as it is bound: its first day and the day after its
// last.
std::pair<QVariant, QVariant> gatheredRange(const Report& r, const Table& t)
{
    const auto bound = [&](const QString& parameter, int days) {
        const ParameterField* p = r.parameterField(parameter);
        if (!p)
            throw ReportError(QStringLiteral("The table %1 of %2 is gathered by the parameter field %3, which it does "
                                             "not have.")
                                  .arg(t.name(), reportLabel(r), parameter));
        return bindValue(r, *p, days);
    };
    return { bound(t.gather().from, 0), bound(t.gather().to, 1) };
}

// The gathered tables a query names, each read into a scratch table of the
// connection a span of days at a time; emptied when done with, and kept for
// the next print of the report (its statements stay compiled).
class Gathered {
public:
    Gathered(const Report& r, const QString& sql, db::Connection& conn) : m_conn(conn)
    {
        if (!conn.isEmbedded())
            return; // the server reads the whole range in the query itself
        for (const auto& t : r.tables())
            if (t->gathered() && sql.contains(QLatin1Char('{') + t->name() + QLatin1Char('}'), Qt::CaseInsensitive))
                gather(r, *t);
    }
    ~Gathered()
    {
        for (const QString& name : std::as_const(m_scratch))
            if (!m_conn.EmptyScratch(name))
                m_conn.DropScratch(name);
    }
    const QHash<QString, QString>& scratch() const { return m_scratch; }

private:
    // A save's commit waits while any statement reads the folder's files (the
    // embedded databases keep a rollback journal, which makes a save whole
    // across the files): the range is read in short statements, a span of days
    // each, with the saves waiting taking their turn between them. A span
    // reading fast is followed by one twice as long, a slow one by half as long.
    void gather(const Report& r, const Table& t)
    {
        const GatherDef& g = t.gather();
        const auto [from, to] = gatheredRange(r, t);
        const QString name = QStringLiteral("scratch_gathered_%1").arg(m_scratch.size() + 1);
        const auto spans = [&](const QVariant& a, const QVariant& b) {
            return bindQuery(r, g.query, true, {}, { a, b });
        };
        const BoundQuery shape = spans(from, from);
        m_conn.MakeScratch(name, shape.sql, shape.values);
        m_scratch.insert(t.name().toLower(), name);
        if (from.typeId() != QMetaType::QDate || to.typeId() != QMetaType::QDate) {
            // no day to step by (a parameter not given, or given with a time):
            // the range in one statement, as the server reads it
            const BoundQuery q = spans(from, to);
            m_conn.WaitForQueuedSaves();
            m_conn.AppendScratch(name, q.sql, q.values);
            return;
        }
        constexpr qint64 kShortMs = 25, kLongMs = 100, kMostDays = 64;
        qint64 days = 1;
        for (QDate d = from.toDate(); d < to.toDate();) {
            const QDate end = std::min(d.addDays(days), to.toDate());
            const BoundQuery q = spans(d, end);
            m_conn.WaitForQueuedSaves();
            QElapsedTimer took;
            took.start();
            m_conn.AppendScratch(name, q.sql, q.values);
            const qint64 ms = took.elapsed();
            days = ms < kShortMs ? std::min(days * 2, kMostDays) : ms > kLongMs ? std::max<qint64>(days / 2, 1) : days;
            d = end;
        }
    }

    db::Connection& m_conn;
    QHash<QString, QString> m_scratch; // table name, lower case -> scratch table
};

db::Recordset run(const Report& r, const QString& sql)
{
    if (const db::Recordset* kept = r.keptRows(sql))
        return *kept;
    db::Connection* conn = connectionOf(r, sql);
    // The report files stand beside the program: they may read the storage the
    // hospital leaves to them.
    const db::contract::ComponentSide reportFile;
    const Gathered gathered(r, sql, *conn);
    const BoundQuery q = bindQuery(r, sql, conn->isEmbedded(), gathered.scratch(), {});
    // A report's query reads a whole period: it starts after the saves
    // already waiting, so that each of them waits for one read at most.
    conn->WaitForQueuedSaves();
    db::Recordset rows = conn->Execute(q.sql, q.values);
    if (r.keepsRows())
        const_cast<Report&>(r).keepRows(sql, rows);
    return rows;
}

QHash<QString, int> indexOf(const QStringList& fields)
{
    QHash<QString, int> index;
    for (int i = 0; i < fields.size(); ++i)
        if (!index.contains(fields[i].toLower()))
            index.insert(fields[i].toLower(), i);
    return index;
}

void fetch(DataSet& ds, const Report& r)
{
    ds.report = &r;
    const ReportDef& def = r.definition();
    if (!def.query.trimmed().isEmpty()) {
        db::Recordset rs = run(r, def.query);
        ds.fields = rs.FieldNames();
        ds.index = indexOf(ds.fields);
        ds.rows = rs.rows();
    }
    if (!def.lookup.trimmed().isEmpty()) {
        db::Recordset rs = run(r, def.lookup);
        ds.lookupIndex = indexOf(rs.FieldNames());
        ds.lookupRow = rs.rows().value(0, QVector<QVariant>(rs.FieldCount()));
    }
}

enum class Role { Band, GroupStart, GroupEnd };

struct Instance {
    Role role = Role::Band;
    const BandDef* band = nullptr;
    const DataSet* data = nullptr;
    int row = -1;
    int rangeStart = 0, rangeEnd = 0; // rows the summaries cover
    const GroupDef* group = nullptr;  // group starts, ends and header bands
    int level = -1;                   // group level (main report only)
    int subLevel = -1;                // group level inside a sub-report
    bool groupHeader = false;
};

} // namespace renderer_detail
using namespace renderer_detail;

BoundQuery bindQuery(const Report& r, bool embedded) { return bindQuery(r, r.definition().query, embedded); }

BoundQuery bindQuery(const Report& r, const QString& q, bool embedded) { return bindQuery(r, q, embedded, {}, {}); }

BoundQuery bindQuery(const Report& r, const QString& q, bool embedded, const QHash<QString, QString>& scratch,
                     const std::pair<QVariant, QVariant>& span)
{
    Q_UNUSED(embedded); // the values are the same on both backends: dates as date values
    BoundQuery out;
    static const QRegularExpression ref(QStringLiteral(R"(\{([?@#]?)([A-Za-z_][A-Za-z0-9_]*)(\+(\d+))?\})"));
    int last = 0;
    for (auto it = ref.globalMatch(q); it.hasNext();) {
        const auto m = it.next();
        out.sql += q.mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        const QString name = m.captured(2);
        if (m.captured(1) == QLatin1String("#")) {
            // a gathering query's span: its first day, the day after its last
            out.sql += QLatin1Char('?');
            out.values << (name.compare(QLatin1String("SpanStart"), Qt::CaseInsensitive) == 0 ? span.first : span.second);
        } else if (m.captured(1).isEmpty()) {
            const Table* t = r.table(name);
            if (!t)
                throw ReportError(QStringLiteral("The query of %1 names no table %2.").arg(reportLabel(r), name));
            if (t->gathered()) {
                // gathered already (the embedded databases), or read whole in
                // the query as a derived table, its span the whole range
                if (const auto it = scratch.find(name.toLower()); it != scratch.end()) {
                    out.sql += QStringLiteral("temp.") + *it;
                    continue;
                }
                const BoundQuery whole = bindQuery(r, t->gather().query, embedded, {}, gatheredRange(r, *t));
                out.sql += QLatin1Char('(') + whole.sql + QLatin1Char(')');
                out.values << whole.values;
                continue;
            }
            if (t->source().isEmpty()) {
                out.sql += checkedLocation(r, *t);
                continue;
            }
            // A source's rows, as a derived table: its text is the program's,
            // with no values of its own to bind.
            const QString text = sourceText(t->source());
            if (text.trimmed().isEmpty())
                throw ReportError(QStringLiteral("The table %1 of %2 reads the source \"%3\", which the program does "
                                                 "not offer.")
                                      .arg(t->name(), reportLabel(r), t->source()));
            out.sql += QLatin1Char('(') + text + QLatin1Char(')');
        } else if (m.captured(1) == QLatin1String("@")) {
            // a formula's text, as the program set it: a value like any other
            const FormulaField* f = r.formulaField(name);
            if (!f)
                throw ReportError(QStringLiteral("The query of %1 names no formula field %2.").arg(reportLabel(r), name));
            out.sql += QLatin1Char('?');
            out.values << QVariant(f->text());
        } else {
            const ParameterField* p = r.parameterField(name);
            if (!p)
                throw ReportError(QStringLiteral("The query of %1 names no parameter field %2.").arg(reportLabel(r), name));
            out.sql += QLatin1Char('?');
            out.values << bindValue(r, *p, m.captured(4).toInt());
        }
    }
    out.sql += q.mid(last);
    return out;
}

struct Renderer::Impl {
    std::shared_ptr<Report> report;
    QDateTime printTime;
    std::shared_ptr<Document> doc = std::make_shared<Document>();
    std::vector<std::unique_ptr<DataSet>> data; // [0] main, then sub-reports
    QHash<const ReportDef*, const DataSet*> dataOf;
    std::vector<Instance> instances;
    size_t cursor = 0;
    bool started = false;

    // page state
    std::vector<const Instance*> openGroups; // by level: the group start instances
    std::vector<const Instance*> openSubGroups; // the same of the sub-report being laid out
    std::vector<int> pendingNodes;           // tree nodes waiting for the page their first band lands on
    std::vector<int> nodeOfLevel;
    size_t reportHeaderEnd = 0;              // the main report header's instances come first
    double contentWidth = 0;
    TextMeasure measure;
    std::optional<LaidBand> carried;         // the rest of instances[cursor], split at the end of the page before

    const DataSet& mainData() const { return *data.front(); }

    void build(const DataSet& ds, const ReportDef& def, bool main)
    {
        const int n = int(ds.rows.size());
        auto add = [&](const QList<BandDef>& bands, int row, int s, int e, const GroupDef* g, int level, bool header) {
            for (const BandDef& b : bands) {
                if (!b.subreport.isEmpty()) {
                    const ReportDef* sub = def.subreport(b.subreport);
                    build(*dataOf.value(sub), *sub, false);
                    continue;
                }
                Instance in;
                in.band = &b;
                in.data = &ds;
                in.row = row;
                in.rangeStart = s;
                in.rangeEnd = e;
                in.group = g;
                in.level = main ? level : -1;
                in.groupHeader = header;
                instances.push_back(in);
            }
        };
        add(def.reportHeader, n ? 0 : -1, 0, n, nullptr, -1, false);
        if (main)
            reportHeaderEnd = instances.size();
        if (n == 0)
            add(def.noRows, -1, 0, 0, nullptr, -1, false);
        else
            groups(ds, def, main, 0, 0, n, add);
        add(def.reportFooter, n ? n - 1 : -1, 0, n, nullptr, -1, false);
    }

    template <class Add> void groups(const DataSet& ds, const ReportDef& def, bool main, int level, int s, int e, Add& add)
    {
        if (level == def.groups.size()) {
            for (int r = s; r < e; ++r)
                add(def.detail, r, s, e, nullptr, -1, false);
            return;
        }
        const GroupDef& g = def.groups[level];
        const int col = ds.column(g.field);
        int start = s;
        while (start < e) {
            const QVariant key = ds.value(start, col);
            int end = start + 1;
            while (end < e && ds.value(end, col) == key)
                ++end;
            Instance open;
            open.role = Role::GroupStart;
            open.data = &ds;
            open.row = start;
            open.rangeStart = start;
            open.rangeEnd = end;
            open.group = &g;
            open.level = main ? level : -1;
            open.subLevel = main ? -1 : level;
            instances.push_back(open);
            add(g.header, start, start, end, &g, level, true);
            groups(ds, def, main, level + 1, start, end, add);
            add(g.footer, end - 1, start, end, &g, level, false);
            Instance close = open;
            close.role = Role::GroupEnd;
            instances.push_back(close);
            start = end;
        }
    }

    void fetchAll(const Report& r, bool main)
    {
        auto ds = std::make_unique<DataSet>();
        fetch(*ds, r);
        dataOf.insert(&r.definition(), ds.get());
        data.push_back(std::move(ds));
        if (!main)
            return;
        // Only the sub-reports the layout shows are read.
        QSet<QString> shown;
        auto collect = [&](const QList<BandDef>& bands) {
            for (const BandDef& b : bands)
                if (!b.subreport.isEmpty())
                    shown.insert(b.subreport.toLower());
        };
        const ReportDef& def = r.definition();
        collect(def.reportHeader);
        collect(def.detail);
        collect(def.noRows);
        collect(def.reportFooter);
        for (const GroupDef& g : def.groups) {
            collect(g.header);
            collect(g.footer);
        }
        for (const QString& name : r.subreportNames())
            if (shown.contains(name.toLower()))
                fetchAll(*const_cast<Report&>(r).openSubreport(name), false);
    }

    // --- evaluation -------------------------------------------------------

    QVariant aggregate(const Segment& s, const DataSet& ds, int from, int to) const
    {
        if (s.func == "count" && s.text.isEmpty())
            return qint64(to - from);
        const int col = ds.column(s.text);
        double sum = 0;
        qint64 count = 0;
        QSet<QString> distinct;
        QVariant best;
        double bestNum = 0;
        for (int r = from; r < to; ++r) {
            const QVariant v = ds.value(r, col);
            if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()))
                continue;
            ++count;
            bool ok = false;
            const double d = v.toString().trimmed().toDouble(&ok);
            if (ok)
                sum += d;
            if (s.func == "distinct")
                distinct.insert(v.toString().trimmed().toLower());
            if (s.func == "min" || s.func == "max") {
                const bool better = !best.isValid()
                    || (ok ? (s.func == "min" ? d < bestNum : d > bestNum)
                           : (s.func == "min" ? v.toString() < best.toString() : v.toString() > best.toString()));
                if (better) {
                    best = v;
                    bestNum = d;
                }
            }
        }
        if (s.func == "sum") return sum;
        if (s.func == "count") return count;
        if (s.func == "distinct") return qint64(distinct.size());
        if (s.func == "avg") return count ? QVariant(sum / double(count)) : QVariant();
        return best;
    }

    QString evaluate(const QList<Segment>& segs, const Instance& in, int pageNo, const Report& rep) const
    {
        QString out;
        for (const Segment& s : segs) {
            switch (s.kind) {
            case Segment::Literal: out += s.text; break;
            case Segment::Field: {
                QVariant v = in.data->field(in.row, s.text);
                // With no row at all (an empty period), a total read from the rows
                // is a total of nothing: a number format shows it as zero.
                if (in.row < 0 && v.isNull() && (s.format.startsWith(QLatin1Char('#')) || s.format.startsWith(QLatin1Char('0'))))
                    v = 0;
                out += formatValue(v, s.format);
                break;
            }
            case Segment::Parameter: {
                const ParameterField* p = rep.parameterField(s.text);
                out += p ? formatValue(p->currentValue(), s.format) : QString();
                break;
            }
            case Segment::Formula: {
                const FormulaField* f = rep.formulaField(s.text);
                out += f ? f->text() : QString();
                break;
            }
            case Segment::PageNumber: out += QString::number(pageNo + 1); break;
            case Segment::PageCount: out += QChar(kPageCountMark); break;
            case Segment::PrintDate: out += printTime.toString(s.format); break;
            case Segment::RecordNumber:
                if (in.row >= 0)
                    out += QString::number(s.func == QLatin1String("record") ? in.row + 1 : in.row - in.rangeStart + 1);
                break;
            case Segment::Aggregate:
                out += formatValue(aggregate(s, *in.data, in.rangeStart, in.rangeEnd), s.format);
                break;
            }
        }
        return out;
    }

    // The band with the values of its instance put in and its texts fitted.
    LaidBand lay(const BandDef& band, const Instance& in, int pageNo)
    {
        const Report& rep = *in.data->report;
        std::vector<BandItem> items;
        items.reserve(size_t(band.items.size()));
        for (const ItemDef& it : band.items)
            items.push_back(BandItem{ &it, it.kind == ItemDef::Text ? evaluate(it.text, in, pageNo, rep) : QString() });
        return layBand(items, band.height, contentWidth, measure);
    }

    static void put(Page& page, const LaidBand& band, double x0, double y0)
    {
        for (DrawOp op : band.ops) {
            translate(op, QPointF(x0, y0));
            page.ops.push_back(std::move(op));
        }
    }

    static double height(const QList<BandDef>& bands)
    {
        double h = 0;
        for (const BandDef& b : bands)
            h += b.height;
        return h;
    }

    // --- pagination -------------------------------------------------------

    // The row whose values a page header and footer show: the page's first row of
    // the main report, or its very first row when the page holds none.
    int pageRow(int firstMainRow) const
    {
        if (firstMainRow >= 0)
            return firstMainRow;
        return mainData().rows.isEmpty() ? -1 : 0;
    }

    // The row a page laid from the cursor on is expected to start with.
    int expectedFirstRow() const
    {
        for (size_t k = cursor; k < instances.size(); ++k) {
            const Instance& in = instances[k];
            if (in.role == Role::Band && in.data == &mainData() && in.row >= 0)
                return in.row;
        }
        return -1;
    }

    // A page's header and footer, laid out with their values: they grow with
    // their texts like any other band.
    struct PageBands {
        std::vector<LaidBand> header, footer;
        double headerHeight = 0, footerHeight = 0;
    };

    PageBands layPageBands(int firstMainRow, int pageNo)
    {
        const ReportDef& def = report->definition();
        Instance ctx;
        ctx.data = &mainData();
        ctx.row = pageRow(firstMainRow);
        ctx.rangeStart = 0;
        ctx.rangeEnd = int(mainData().rows.size());
        PageBands out;
        for (const BandDef& b : def.pageHeader) {
            out.header.push_back(lay(b, ctx, pageNo));
            out.headerHeight += out.header.back().height;
        }
        for (const BandDef& b : def.pageFooter) {
            out.footer.push_back(lay(b, ctx, pageNo));
            out.footerHeight += out.footer.back().height;
        }
        return out;
    }

    // A page whose header and footer leave less than a line of the report's text
    // between them could never hold its body: an error, not pages without end.
    void checkRoom(double header, double footer, int pageNo)
    {
        const ReportDef& def = report->definition();
        const double room = doc->pageSizeMm.height() - def.margins.top() - def.margins.bottom() - header - footer;
        if (room < measure.lineHeight(def.font))
            throw ReportError(QStringLiteral("The page header and footer of %1 leave no room for the report on page %2.")
                                  .arg(reportLabel(*report))
                                  .arg(pageNo + 1));
    }

    // What laying out a page moves on, kept to lay the page out again.
    struct Progress {
        size_t cursor = 0;
        std::optional<LaidBand> carried;
        std::vector<const Instance*> openGroups, openSubGroups;
        std::vector<int> pendingNodes, nodeOfLevel;
        size_t treeSize = 0;
    };

    Progress progress() const
    {
        return { cursor, carried, openGroups, openSubGroups, pendingNodes, nodeOfLevel, doc->groupTree.size() };
    }

    void restore(const Progress& p)
    {
        cursor = p.cursor;
        carried = p.carried;
        openGroups = p.openGroups;
        openSubGroups = p.openSubGroups;
        pendingNodes = p.pendingNodes;
        nodeOfLevel = p.nodeOfLevel;
        doc->groupTree.resize(p.treeSize);
    }

    void layoutPage()
    {
        const ReportDef& def = report->definition();
        const int pageNo = doc->pageCount();
        // The page header and footer show the values of the page's first row, known
        // only once the body is laid out. They are laid for the row the page is
        // expected to start with; when the row it does start with makes them
        // taller, the page is laid again with room for both. Each new try makes
        // room for one more row's header and footer, so the tries end.
        const Progress before = progress();
        int row = expectedFirstRow();
        double headerRoom = 0, footerRoom = 0;
        for (;;) {
            PageBands bands = layPageBands(row, pageNo);
            headerRoom = std::max(headerRoom, bands.headerHeight);
            footerRoom = std::max(footerRoom, bands.footerHeight);
            checkRoom(headerRoom, footerRoom, pageNo);
            Page page;
            double headerTop = 0;
            size_t headerAt = 0;
            const int firstRow = layBody(page, pageNo, headerRoom, footerRoom, headerTop, headerAt);
            if (pageRow(firstRow) != pageRow(row)) {
                bands = layPageBands(firstRow, pageNo);
                if (bands.headerHeight > headerRoom + 1e-6 || bands.footerHeight > footerRoom + 1e-6) {
                    restore(before);
                    row = firstRow;
                    continue;
                }
            }
            const double left = def.margins.left();
            double y = headerTop;
            // The header is drawn where it stands among the body's bands, so that
            // the page (and its PDF's text) reads from the top down: a slip's
            // number and patient before its lines and total.
            Page header;
            for (const LaidBand& b : bands.header) {
                put(header, b, left, y);
                y += b.height;
            }
            page.ops.insert(page.ops.begin() + std::ptrdiff_t(headerAt), std::make_move_iterator(header.ops.begin()),
                            std::make_move_iterator(header.ops.end()));
            page.headerTop = headerTop;
            page.headerBottom = y;
            // The footer stands on the bottom margin.
            y = doc->pageSizeMm.height() - def.margins.bottom() - bands.footerHeight;
            page.footerTop = y;
            for (const LaidBand& b : bands.footer) {
                put(page, b, left, y);
                y += b.height;
            }
            doc->pages.push_back(std::move(page));
            if (cursor >= instances.size())
                doc->complete = true;
            return;
        }
    }

    // Lays the body of a page between a page header and footer that take
    // `headerRoom` and `footerRoom`; `headerTop` is where the page header goes,
    // `headerAt` the place of its drawing among the body's.
    // Returns the page's first row of the main report (-1 for none).
    int layBody(Page& page, int pageNo, double headerRoom, double footerRoom, double& headerTop, size_t& headerAt)
    {
        const ReportDef& def = report->definition();
        const double left = def.margins.left();
        const double bodyTop = def.margins.top() + headerRoom;
        const double bodyBottom = doc->pageSizeMm.height() - def.margins.bottom() - footerRoom;
        double y = bodyTop;
        double bottom = bodyBottom;
        int firstMainRow = -1;
        bool placedOwn = false; // something other than repeated headers
        // On the first page the report header stands above the page header: the
        // hospital's name first, the column headings over the lines they head.
        headerTop = def.margins.top();
        bool pageHeaderPending = false;
        if (pageNo == 0 && reportHeaderEnd > 0) {
            y = def.margins.top();
            bottom = bodyBottom - headerRoom;
            pageHeaderPending = true;
        }
        auto headerDone = [&] {
            if (!pageHeaderPending)
                return;
            pageHeaderPending = false;
            headerTop = y;
            headerAt = page.ops.size();
            y += headerRoom;
            bottom = bodyBottom;
        };


        auto place = [&](const Instance& in, const LaidBand& laid) {
            for (int node : pendingNodes)
                doc->groupTree[node].page = pageNo;
            pendingNodes.clear();
            put(page, laid, left, y);
            y += laid.height;
            placedOwn = true;
            if (firstMainRow < 0 && in.data == &mainData() && in.row >= 0)
                firstMainRow = in.row;
        };

        // Headers of the groups that go on from the page before (not of a group
        // whose header has not been drawn yet: it comes next anyway), the main
        // report's, then those of the sub-report that goes on.
        if (pageNo > 0) {
            std::vector<const Instance*> goingOn = openGroups;
            goingOn.insert(goingOn.end(), openSubGroups.begin(), openSubGroups.end());
            for (const Instance* open : goingOn) {
                if (!open->group->repeatHeader)
                    continue;
                const Instance* end = instances.data() + instances.size();
                const Instance* first = open + 1;
                const Instance* past = first;
                while (past < end && past->role == Role::Band && past->groupHeader && past->group == open->group)
                    ++past;
                if (size_t(past - instances.data()) > cursor)
                    continue;
                for (const Instance* in = first; in < past; ++in) {
                    const LaidBand laid = lay(*in->band, *in, pageNo);
                    put(page, laid, left, y);
                    y += laid.height;
                }
            }
        }

        while (cursor < instances.size()) {
            if (cursor >= reportHeaderEnd)
                headerDone();
            const Instance& in = instances[cursor];
            if (in.role == Role::GroupStart) {
                if (in.group->newPage && placedOwn)
                    break;
                if (in.level >= 0) {
                    openGroups.resize(size_t(in.level));
                    openGroups.push_back(&in);
                    GroupNode node;
                    node.label = evaluate(in.group->label, in, pageNo, *in.data->report);
                    node.level = in.level;
                    node.page = pageNo;
                    node.parent = in.level > 0 && size_t(in.level) <= nodeOfLevel.size() ? nodeOfLevel[in.level - 1] : -1;
                    doc->groupTree.push_back(node);
                    nodeOfLevel.resize(size_t(in.level));
                    nodeOfLevel.push_back(int(doc->groupTree.size()) - 1);
                    pendingNodes.push_back(int(doc->groupTree.size()) - 1);
                } else if (in.subLevel >= 0) {
                    openSubGroups.resize(size_t(in.subLevel));
                    openSubGroups.push_back(&in);
                }
                ++cursor;
                continue;
            }
            if (in.role == Role::GroupEnd) {
                if (in.level >= 0 && openGroups.size() > size_t(in.level))
                    openGroups.resize(size_t(in.level));
                if (in.subLevel >= 0 && openSubGroups.size() > size_t(in.subLevel))
                    openSubGroups.resize(size_t(in.subLevel));
                ++cursor;
                continue;
            }
            const bool isCarried = carried.has_value();
            LaidBand laid = isCarried ? std::move(*carried) : lay(*in.band, in, pageNo);
            carried.reset();
            // A heading (a group's header, a band kept with the next) keeps
            // company with the first line it heads: with the headings under it
            // (the inner groups', a sub-report's column headings) and the first
            // band that is none, so that no heading stands alone at a page's foot.
            // They count as they will print, grown with their values: a first
            // line that wraps takes more room than its band's written height.
            // Company taller than a page cannot be kept whole; it asks for a
            // page of its own at most.
            double needed = laid.height;
            if ((in.groupHeader || in.band->keepWithNext) && !isCarried) {
                for (size_t k = cursor + 1; k < instances.size(); ++k) {
                    const Instance& next = instances[k];
                    if (next.role != Role::Band)
                        continue;
                    needed += lay(*next.band, next, pageNo).height;
                    if (!next.groupHeader && !next.band->keepWithNext)
                        break;
                }
                needed = std::max(laid.height, std::min(needed, bodyBottom - bodyTop));
            }
            const double room = bottom - y;
            if (needed <= room + 1e-6) {
                place(in, laid);
                ++cursor;
                continue;
            }
            // A band that a page of its own would hold starts the next page; a
            // taller one fills this page and goes on over the next.
            if (placedOwn && needed <= bodyBottom - bodyTop + 1e-6) {
                carried = std::move(laid);
                break;
            }
            SplitBand parts = splitBand(laid, room, bodyBottom - bodyTop);
            if (parts.first.ops.empty() && placedOwn) {
                carried = std::move(laid);
                break;
            }
            if (parts.rest.ops.empty() || parts.rest.height <= 1e-6) {
                // Nothing of it is left for the next page (room at its foot only).
                parts.first.height = std::min(laid.height, room);
                place(in, parts.first);
                ++cursor;
                continue;
            }
            place(in, parts.first);
            carried = std::move(parts.rest);
            break;
        }
        headerDone();
        return firstMainRow;
    }
};

Renderer::Renderer(std::shared_ptr<Report> report, QDateTime printTime) : d(std::make_unique<Impl>())
{
    d->report = std::move(report);
    d->printTime = printTime;
}

Renderer::~Renderer() = default;

void Renderer::start()
{
    if (d->started)
        return;
    if (!d->report)
        throw ReportError(QStringLiteral("There is no report to show."));
    const ReportDef& def = d->report->definition();
    d->doc->title = def.title;
    d->doc->pageSize = def.pageSize;
    d->doc->orientation = def.orientation;
    d->doc->pageSizeMm = def.pageSizeMm();
    d->fetchAll(*d->report, true);
    d->build(d->mainData(), def, true);
    d->contentWidth = d->doc->pageSizeMm.width() - def.margins.left() - def.margins.right();
    // Said at once when their least heights already leave no room.
    d->checkRoom(Impl::height(def.pageHeader), Impl::height(def.pageFooter), 0);
    d->started = true;
}

bool Renderer::renderNext(int maxPages)
{
    start();
    for (int i = 0; i < maxPages && !d->doc->complete; ++i)
        d->layoutPage();
    return !d->doc->complete;
}

bool Renderer::finished() const { return d->doc->complete; }

void Renderer::finish()
{
    while (renderNext(64)) {
    }
}

std::shared_ptr<const Document> Renderer::document() const { return d->doc; }

void prefetch(const std::shared_ptr<Report>& report)
{
    report->setKeepsRows(true);
    struct Stop {
        Report* r;
        ~Stop() { r->setKeepsRows(false); }
    } stop{ report.get() };
    Renderer(report).start();
}

void prepare(const std::shared_ptr<Report>& report)
{
    const Report& r = *report;
    const ReportDef& def = r.definition();
    for (const QString& sql : { def.query, def.lookup }) {
        if (sql.trimmed().isEmpty() || r.keptRows(sql))
            continue;
        db::Connection* conn = connectionOf(r, sql);
        if (!conn->isEmbedded())
            continue;
        const db::contract::ComponentSide reportFile;
        // the gathered tables as the print makes them (Gathered), empty
        QHash<QString, QString> scratch;
        for (const auto& t : r.tables()) {
            if (!t->gathered() || !sql.contains(QLatin1Char('{') + t->name() + QLatin1Char('}'), Qt::CaseInsensitive))
                continue;
            const QVariant from = gatheredRange(r, *t).first;
            const QString name = QStringLiteral("scratch_gathered_%1").arg(scratch.size() + 1);
            const BoundQuery shape = bindQuery(r, t->gather().query, true, {}, { from, from });
            conn->MakeScratch(name, shape.sql, shape.values);
            conn->PrepareScratch(name, shape.sql);
            scratch.insert(t->name().toLower(), name);
        }
        conn->Prepare(bindQuery(r, sql, true, scratch, {}).sql);
    }
}

std::shared_ptr<const Document> renderReport(std::shared_ptr<Report> report, QDateTime printTime)
{
    Renderer r(std::move(report), printTime);
    r.finish();
    return r.document();
}

} // namespace reports
