/*
 * Turns a JSON report definition into a ReportDef, checking as it reads and stopping at the first
 * fault with a ReportError that names the file and the path inside it. parseDefinition parses the
 * JSON and hands the top object to readReport, which reads page and font settings, then declares
 * parameters, tables and formulas by their lower-case names, checks the gathering queries and
 * report queries against those names, reads each sub-report through itself, and reads the bands
 * last. Band items take their default sizes from the page and margins already read, and their text
 * templates come from parseTemplate and must name declared parameters and formulas.
 */
#include "ReportDefinition.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <vector>

namespace reports {

namespace {

// Reading context: the file's name and the path inside it, for messages that
// say where a definition goes wrong ("KidneyAudit.rpt: detail[0].items[2]: ...").
struct Reader {
    // The file name put at the head of every message.
    QString source;

    // Every check ends here; it never returns, so callers need no return after it.
    [[noreturn]] void fail(const QString& where, const QString& what) const
    {
        // An empty where drops the prefix: with "detail[0]" the message reads "...definition:
        // detail[0]: what".
        throw ReportError(QStringLiteral("The report file %1 is not a valid report definition: %2%3")
                              .arg(source, where.isEmpty() ? QString() : where + QStringLiteral(": "), what));
    }

    // Any key outside the allowed ones fails, so a misspelt key such as "heigth" is reported
    // instead of silently ignored.
    void checkKeys(const QJsonObject& o, const QString& where, std::initializer_list<const char*> allowed) const
    {
        QSet<QString> ok;
        for (const char* k : allowed)
            ok.insert(QString::fromLatin1(k));
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!ok.contains(it.key()))
                fail(where, QStringLiteral("unknown key \"%1\"").arg(it.key()));
    }

    // A missing key gives def unless required; a key that is present but not a number fails even
    // when optional, JSON null included.
    double number(const QJsonObject& o, const char* key, const QString& where, double def, bool required = false) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined()) {
            if (required)
                fail(where, QStringLiteral("\"%1\" is missing").arg(QLatin1String(key)));
            return def;
        }
        if (!v.isDouble())
            fail(where, QStringLiteral("\"%1\" must be a number").arg(QLatin1String(key)));
        return v.toDouble();
    }

    // Same rules as number, for texts.
    QString string(const QJsonObject& o, const char* key, const QString& where, const QString& def = QString(),
                   bool required = false) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined()) {
            if (required)
                fail(where, QStringLiteral("\"%1\" is missing").arg(QLatin1String(key)));
            return def;
        }
        if (!v.isString())
            fail(where, QStringLiteral("\"%1\" must be a text").arg(QLatin1String(key)));
        return v.toString();
    }

    // No required flag: a missing boolean always takes def.
    bool boolean(const QJsonObject& o, const char* key, const QString& where, bool def) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return def;
        if (!v.isBool())
            fail(where, QStringLiteral("\"%1\" must be true or false").arg(QLatin1String(key)));
        return v.toBool();
    }

    // A missing key, or an empty text, keeps def; anything else must be a colour
    // QColor::fromString accepts, such as "red" or "#ff0000".
    QColor color(const QJsonObject& o, const char* key, const QString& where, const QColor& def) const
    {
        const QString s = string(o, key, where);
        if (s.isEmpty())
            return def;
        QColor c = QColor::fromString(s);
        if (!c.isValid())
            fail(where, QStringLiteral("\"%1\" is not a colour").arg(s));
        return c;
    }
};

// Font keys are applied twice: first from a "font" object, then from the item itself, so the
// item's own keys win; {"font":{"size":10},"size":12} gives size 12. Keys missing from both keep
// base's values.
FontSpec readFont(const Reader& r, const QJsonObject& o, const QString& where, FontSpec base)
{
    // Font keys may stand in a "font" object or directly on the item.
    auto apply = [&](const QJsonObject& f) {
        base.family = r.string(f, "family", where, base.family);
        base.size = r.number(f, "size", where, base.size);
        base.bold = r.boolean(f, "bold", where, base.bold);
        base.italic = r.boolean(f, "italic", where, base.italic);
        base.underline = r.boolean(f, "underline", where, base.underline);
    };
    if (o.contains(QLatin1String("font"))) {
        if (!o.value(QLatin1String("font")).isObject())
            r.fail(where, QStringLiteral("\"font\" must be an object"));
        const QJsonObject f = o.value(QLatin1String("font")).toObject();
        r.checkKeys(f, where + QStringLiteral(".font"), { "family", "size", "bold", "italic", "underline" });
        apply(f);
    }
    apply(o);
    // Checked after both passes, so an inherited size is checked too.
    if (base.size <= 0)
        r.fail(where, QStringLiteral("the font size must be above 0"));
    return base;
}

Qt::Alignment readAlign(const Reader& r, const QJsonObject& o, const QString& where)
{
    Qt::Alignment a;
    // Defaults are left horizontally and centred vertically; both spellings of centre are taken,
    // case ignored.
    const QString h = r.string(o, "align", where, QStringLiteral("left")).toLower();
    if (h == "left") a |= Qt::AlignLeft;
    else if (h == "center" || h == "centre") a |= Qt::AlignHCenter;
    else if (h == "right") a |= Qt::AlignRight;
    else r.fail(where, QStringLiteral("\"align\" must be left, center or right"));
    const QString v = r.string(o, "valign", where, QStringLiteral("center")).toLower();
    if (v == "top") a |= Qt::AlignTop;
    else if (v == "center" || v == "centre") a |= Qt::AlignVCenter;
    else if (v == "bottom") a |= Qt::AlignBottom;
    else r.fail(where, QStringLiteral("\"valign\" must be top, center or bottom"));
    return a;
}

// Every set holds lower-case names, so lookups ignore case.
struct Names {
    QSet<QString> parameters; // lower case
    QSet<QString> formulas;
    QSet<QString> tables;
};

// Only parameter and formula segments are checked against the declarations; field names and
// summaries pass here unchecked.
void checkTemplate(const Reader& r, const QList<Segment>& segs, const Names& names, const QString& where)
{
    for (const Segment& s : segs) {
        if (s.kind == Segment::Parameter && !names.parameters.contains(s.text.toLower()))
            r.fail(where, QStringLiteral("no parameter field \"%1\"").arg(s.text));
        if (s.kind == Segment::Formula && !names.formulas.contains(s.text.toLower()))
            r.fail(where, QStringLiteral("no formula field \"%1\"").arg(s.text));
    }
}

ItemDef readItem(const Reader& r, const QJsonValue& v, const QString& where, const ReportDef& rep, const BandDef& band,
                 const Names& names)
{
    if (!v.isObject())
        r.fail(where, QStringLiteral("an item must be an object"));
    const QJsonObject o = v.toObject();
    ItemDef it;
    // The type defaults to text and its case is ignored.
    const QString type = r.string(o, "type", where, QStringLiteral("text")).toLower();
    // The page size and margins must already be read on rep, since default widths run from x to
    // the right margin: a 210 mm page with 10 mm margins and x = 20 gives w = 170.
    const double contentWidth = rep.pageSizeMm().width() - rep.margins.left() - rep.margins.right();
    const double x = r.number(o, "x", where, 0);
    const double y = r.number(o, "y", where, 0);
    if (type == "text") {
        r.checkKeys(o, where, { "type", "x", "y", "w", "h", "text", "align", "valign", "wrap", "color", "font", "family",
                                "size", "bold", "italic", "underline" });
        it.kind = ItemDef::Text;
        // The default height runs from y to the band's bottom, which is why the band arrives with
        // its height already set.
        it.rect = QRectF(x, y, r.number(o, "w", where, contentWidth - x), r.number(o, "h", where, band.height - y));
        // The text is required; a brace fault inside it is reported with the file and item path as
        // context.
        it.text = parseTemplate(r.string(o, "text", where, QString(), true), r.source + QStringLiteral(": ") + where);
        checkTemplate(r, it.text, names, where);
        it.align = readAlign(r, o, where);
        it.wrap = r.boolean(o, "wrap", where, false);
        it.font = readFont(r, o, where, rep.font);
        it.color = r.color(o, "color", where, Qt::black);
    } else if (type == "line") {
        r.checkKeys(o, where, { "type", "x", "y", "w", "h", "width", "color" });
        it.kind = ItemDef::Line;
        // A line's height defaults to 0, which lays it out flat across its width.
        it.rect = QRectF(x, y, r.number(o, "w", where, contentWidth - x), r.number(o, "h", where, 0));
        it.lineWidth = r.number(o, "width", where, 0.25);
        it.color = r.color(o, "color", where, Qt::black);
    } else if (type == "box") {
        r.checkKeys(o, where, { "type", "x", "y", "w", "h", "width", "color", "fill", "border" });
        it.kind = ItemDef::Box;
        it.rect = QRectF(x, y, r.number(o, "w", where, contentWidth - x), r.number(o, "h", where, band.height - y));
        it.lineWidth = r.number(o, "width", where, 0.25);
        it.color = r.color(o, "color", where, Qt::black);
        it.fill = r.color(o, "fill", where, QColor());
        it.border = r.boolean(o, "border", where, true);
    } else {
        r.fail(where, QStringLiteral("unknown item type \"%1\"").arg(type));
    }
    // Lines are exempt from this check; texts and boxes may not have a negative width or height.
    if (it.kind != ItemDef::Line && (it.rect.width() < 0 || it.rect.height() < 0))
        r.fail(where, QStringLiteral("the item has a negative size"));
    return it;
}

// A missing key gives no bands; a single object counts as a list of one. Paths are where plus key,
// such as "groups[0].header[1]".
QList<BandDef> readBands(const Reader& r, const QJsonObject& parent, const char* key, const QString& where,
                         const ReportDef& rep, const Names& names)
{
    QList<BandDef> out;
    const QJsonValue v = parent.value(QLatin1String(key));
    if (v.isUndefined())
        return out;
    QJsonArray arr;
    if (v.isObject())
        arr.append(v);
    else if (v.isArray())
        arr = v.toArray();
    else
        r.fail(where + QLatin1String(key), QStringLiteral("a band list must be an object or a list of objects"));
    for (int i = 0; i < arr.size(); ++i) {
        const QString w = QStringLiteral("%1%2[%3]").arg(where, QLatin1String(key)).arg(i);
        if (!arr[i].isObject())
            r.fail(w, QStringLiteral("a band must be an object"));
        const QJsonObject o = arr[i].toObject();
        BandDef b;
        // A sub-report band holds nothing else, and its name must match a sub-report already read
        // onto rep; a sub-report has none of its own, so its bands cannot name one.
        if (o.contains(QLatin1String("subreport"))) {
            r.checkKeys(o, w, { "subreport" });
            b.subreport = r.string(o, "subreport", w);
            if (!rep.subreport(b.subreport))
                r.fail(w, QStringLiteral("no sub-report \"%1\"").arg(b.subreport));
        } else {
            r.checkKeys(o, w, { "height", "items", "keepWithNext" });
            // The height is required, and may be 0.
            b.height = r.number(o, "height", w, 0, true);
            b.keepWithNext = r.boolean(o, "keepWithNext", w, false);
            if (b.height < 0)
                r.fail(w, QStringLiteral("the height must not be negative"));
            const QJsonValue items = o.value(QLatin1String("items"));
            if (!items.isUndefined() && !items.isArray())
                r.fail(w, QStringLiteral("\"items\" must be a list"));
            // A missing "items" becomes an empty array here, so a band with no items is kept as an
            // empty band of its height.
            const QJsonArray ia = items.toArray();
            for (int j = 0; j < ia.size(); ++j)
                b.items << readItem(r, ia[j], QStringLiteral("%1.items[%2]").arg(w).arg(j), rep, b, names);
        }
        out << b;
    }
    return out;
}

// A missing type means text. A number must equal the code of one of the listed types; a text is
// matched by name without regard to case, with "string" taken for text.
ValueType readValueType(const Reader& r, const QJsonValue& v, const QString& where)
{
    if (v.isUndefined())
        return ValueType::Text;
    if (v.isDouble()) {
        const int n = v.toInt();
        for (ValueType t : { ValueType::Number, ValueType::Currency, ValueType::Boolean, ValueType::Date, ValueType::Time,
                             ValueType::Text, ValueType::DateTime })
            if (int(t) == n)
                return t;
        r.fail(where, QStringLiteral("unknown value type %1").arg(n));
    }
    const QString s = v.toString().toLower();
    if (s == "date") return ValueType::Date;
    if (s == "datetime") return ValueType::DateTime;
    if (s == "text" || s == "string") return ValueType::Text;
    if (s == "number") return ValueType::Number;
    if (s == "currency") return ValueType::Currency;
    if (s == "boolean") return ValueType::Boolean;
    if (s == "time") return ValueType::Time;
    // Anything else, a boolean or an unknown name, ends here; fail never returns, so the function
    // needs no return after it.
    r.fail(where, QStringLiteral("unknown value type \"%1\"").arg(v.toString()));
}

// A query may be one text or a list of lines joined by newlines; a missing key gives an empty
// query. Each brace reference the pattern matches is checked against the declared names; text the
// pattern does not match is left alone.
QString readQuery(const Reader& r, const QJsonObject& o, const Names& names, const char* key = "query",
                  const QString& at = QString(), bool spans = false)
{
    const QString where = at.isEmpty() ? QLatin1String(key) : at + QLatin1Char('.') + QLatin1String(key);
    const QJsonValue v = o.value(QLatin1String(key));
    QString q;
    if (v.isUndefined())
        return q;
    if (v.isString()) {
        q = v.toString();
    } else if (v.isArray()) {
        QStringList lines;
        for (const QJsonValue& l : v.toArray()) {
            if (!l.isString())
                r.fail(where, QStringLiteral("every line of the query must be a text"));
            lines << l.toString();
        }
        q = lines.join(QLatin1Char('\n'));
    } else {
        r.fail(where, QStringLiteral("the query must be a text or a list of lines"));
    }
    // Every {Table}, {?Parameter} and {@Formula} the query names must be declared;
    // a gathering query alone names its span, {#SpanStart} and {#SpanEnd}.
    static const QRegularExpression ref(QStringLiteral(R"(\{([?@#]?)([A-Za-z_][A-Za-z0-9_]*)(\+\d+)?\})"));
    for (auto it = ref.globalMatch(q); it.hasNext();) {
        const auto m = it.next();
        const QString name = m.captured(2).toLower();
        // A "#" name is allowed only in a gathering query, only as spanstart or spanend, and never
        // with a day offset.
        if (m.captured(1) == QLatin1String("#")) {
            if (!spans || !m.captured(3).isEmpty() || (name != QLatin1String("spanstart") && name != QLatin1String("spanend")))
                r.fail(where, QStringLiteral("%1 is not a value a query can name%2")
                                  .arg(m.captured(0), spans ? QString() : QStringLiteral(" (only a table's gathering "
                                                                                         "query names its span)")));
        } else if (m.captured(1).isEmpty()) {
            // A day offset such as "+7" is only allowed after a "?" parameter, which is the last
            // branch.
            if (!m.captured(3).isEmpty())
                r.fail(where, QStringLiteral("a day offset only goes with a parameter: %1").arg(m.captured(0)));
            if (!names.tables.contains(name))
                r.fail(where, QStringLiteral("no table \"%1\"").arg(m.captured(2)));
        } else if (m.captured(1) == QLatin1String("@")) {
            if (!m.captured(3).isEmpty())
                r.fail(where, QStringLiteral("a day offset only goes with a parameter: %1").arg(m.captured(0)));
            if (!names.formulas.contains(name))
                r.fail(where, QStringLiteral("no formula field \"%1\"").arg(m.captured(2)));
        } else if (!names.parameters.contains(name)) {
            r.fail(where, QStringLiteral("no parameter field \"%1\"").arg(m.captured(2)));
        }
    }
    return q;
}

// parent is null for the top report. A sub-report may carry a "name" but none of "page",
// "pageHeader", "pageFooter" or "subreports".
std::shared_ptr<ReportDef> readReport(const Reader& r, const QJsonObject& o, const QString& name, const ReportDef* parent)
{
    auto rep = std::make_shared<ReportDef>();
    rep->name = name;
    if (parent) {
        r.checkKeys(o, name, { "name", "title", "font", "parameters", "tables", "formulas", "query", "lookup", "reportHeader",
                               "groups", "detail", "noRows", "reportFooter" });
        // A sub-report is laid out on its parent's pages.
        rep->pageSize = parent->pageSize;
        // Copied from the parent, and "page" is not an allowed key, so a sub-report always shares
        // its parent's page; its font can still be changed below.
        rep->orientation = parent->orientation;
        rep->margins = parent->margins;
        rep->font = parent->font;
    } else {
        r.checkKeys(o, QString(), { "title", "page", "font", "parameters", "tables", "formulas", "query", "lookup", "reportHeader",
                                    "pageHeader", "groups", "detail", "noRows", "reportFooter", "pageFooter",
                                    "subreports" });
    }
    rep->title = r.string(o, "title", name);

    if (o.contains(QLatin1String("page"))) {
        const QJsonObject p = o.value(QLatin1String("page")).toObject();
        r.checkKeys(p, QStringLiteral("page"), { "size", "width", "height", "orientation", "margins" });
        // Either width or height turns on a custom size, and then both are required.
        if (p.contains(QLatin1String("width")) || p.contains(QLatin1String("height"))) {
            rep->pageSize = QPageSize(QSizeF(r.number(p, "width", QStringLiteral("page"), 0, true),
                                             r.number(p, "height", QStringLiteral("page"), 0, true)),
                                      QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
        } else {
            // Without a size the page is Letter.
            const QString s = r.string(p, "size", QStringLiteral("page"), QStringLiteral("Letter")).toLower();
            if (s == "letter") rep->pageSize = QPageSize(QPageSize::Letter);
            else if (s == "legal") rep->pageSize = QPageSize(QPageSize::Legal);
            else if (s == "a4") rep->pageSize = QPageSize(QPageSize::A4);
            else if (s == "a5") rep->pageSize = QPageSize(QPageSize::A5);
            else r.fail(QStringLiteral("page"), QStringLiteral("unknown page size \"%1\"").arg(s));
        }
        const QString orient = r.string(p, "orientation", QStringLiteral("page"), QStringLiteral("portrait")).toLower();
        // Only landscape changes the orientation; portrait leaves it as it stood.
        if (orient == "landscape") rep->orientation = QPageLayout::Landscape;
        else if (orient != "portrait") r.fail(QStringLiteral("page"), QStringLiteral("orientation must be portrait or landscape"));
        const QJsonValue m = p.value(QLatin1String("margins"));
        // One number sets all four margins alike; a list must hold exactly four, in the order
        // left, top, right, bottom.
        if (m.isDouble()) {
            const double d = m.toDouble();
            rep->margins = QMarginsF(d, d, d, d);
        } else if (m.isArray() && m.toArray().size() == 4) {
            const QJsonArray a = m.toArray();
            rep->margins = QMarginsF(a[0].toDouble(), a[1].toDouble(), a[2].toDouble(), a[3].toDouble());
        } else if (!m.isUndefined()) {
            r.fail(QStringLiteral("page"), QStringLiteral("margins must be a number or [left, top, right, bottom]"));
        }
    }
    if (o.contains(QLatin1String("font"))) {
        // The font value is wrapped as the "font" key of an empty object so readFont checks its
        // keys and applies it; a sub-report starts from its parent's font.
        QJsonObject holder;
        holder.insert(QStringLiteral("font"), o.value(QLatin1String("font")));
        rep->font = readFont(r, holder, QStringLiteral("font"), rep->font);
    }

    Names names;
    // Parameters are read first, since the gathering blocks below look up their from and to
    // parameters.
    const QJsonArray params = o.value(QLatin1String("parameters")).toArray();
    for (int i = 0; i < params.size(); ++i) {
        // A sub-report's paths start with its name, such as "Notes.parameters[0]".
        const QString w = QStringLiteral("%1parameters[%2]").arg(parent ? name + '.' : QString()).arg(i);
        const QJsonObject p = params[i].toObject();
        r.checkKeys(p, w, { "name", "type" });
        ParameterDef d;
        d.name = r.string(p, "name", w, QString(), true);
        d.type = readValueType(r, p.value(QLatin1String("type")), w);
        // Two names that differ only in case count as the same name.
        if (names.parameters.contains(d.name.toLower()))
            r.fail(w, QStringLiteral("the parameter field \"%1\" is declared twice").arg(d.name));
        names.parameters.insert(d.name.toLower());
        rep->parameters << d;
    }
    const QJsonArray tables = o.value(QLatin1String("tables")).toArray();
    // The table's index and path are kept so its gather block can be read after the formulas,
    // letting a gathering query name them.
    std::vector<std::pair<qsizetype, QString>> gathering; // gathered tables, read once the formulas are known
    for (int i = 0; i < tables.size(); ++i) {
        const QString w = QStringLiteral("%1tables[%2]").arg(parent ? name + '.' : QString()).arg(i);
        const QJsonObject t = tables[i].toObject();
        r.checkKeys(t, w, { "name", "location", "source", "gather" });
        TableDef d;
        d.name = r.string(t, "name", w, QString(), true);
        // A table is read from a location, from a named source or by a gathering
        // query of its own: one of them.
        d.source = r.string(t, "source", w, QString(), false);
        const bool gathered = t.contains(QLatin1String("gather"));
        // The location is required only when the table has neither a source nor a gathering query.
        d.location = r.string(t, "location", w, QString(), d.source.isEmpty() && !gathered);
        // Each kind present counts one, so a table with both a source and a location counts two
        // and fails.
        if (int(!d.source.isEmpty()) + int(!d.location.isEmpty()) + int(gathered) > 1)
            r.fail(w, QStringLiteral("the table \"%1\" has more than one of a location, a source and a gathering query")
                          .arg(d.name));
        if (gathered)
            gathering.push_back({ rep->tables.size(), w });
        if (names.tables.contains(d.name.toLower()))
            r.fail(w, QStringLiteral("the table \"%1\" is declared twice").arg(d.name));
        names.tables.insert(d.name.toLower());
        rep->tables << d;
    }
    const QJsonArray formulas = o.value(QLatin1String("formulas")).toArray();
    for (int i = 0; i < formulas.size(); ++i) {
        const QString w = QStringLiteral("%1formulas[%2]").arg(parent ? name + '.' : QString()).arg(i);
        const QJsonObject f = formulas[i].toObject();
        r.checkKeys(f, w, { "name", "text" });
        FormulaDef d;
        d.name = r.string(f, "name", w, QString(), true);
        d.text = r.string(f, "text", w);
        names.formulas.insert(d.name.toLower());
        rep->formulas << d;
    }
    // A gathering query reads the other tables (never a gathered one) and names
    // its range by two date parameters.
    Names gatherNames = names;
    for (const auto& [index, w] : gathering)
        gatherNames.tables.remove(rep->tables[index].name.toLower());
    for (const auto& [index, w] : gathering) {
        const QJsonObject g = tables[int(index)].toObject().value(QLatin1String("gather")).toObject();
        const QString at = w + QStringLiteral(".gather");
        r.checkKeys(g, at, { "from", "to", "query" });
        GatherDef& d = rep->tables[index].gather;
        d.from = r.string(g, "from", at, QString(), true);
        d.to = r.string(g, "to", at, QString(), true);
        // Both ends must name a date or date-time parameter, found without regard to case.
        for (const QString& p : { d.from, d.to }) {
            const auto it = std::find_if(rep->parameters.begin(), rep->parameters.end(),
                                         [&](const ParameterDef& pd) { return pd.name.compare(p, Qt::CaseInsensitive) == 0; });
            if (it == rep->parameters.end() || (it->type != ValueType::Date && it->type != ValueType::DateTime))
                r.fail(at, QStringLiteral("\"%1\" is not a date parameter of the report").arg(p));
        }
        // spans lets this query name {#SpanStart} and {#SpanEnd}.
        d.query = readQuery(r, g, gatherNames, "query", at, true);
        // A missing query reads as empty and fails here too, so every gather block needs a query
        // with more than blanks.
        if (d.query.trimmed().isEmpty())
            r.fail(at, QStringLiteral("the gathering query is empty"));
    }
    // The report's query and lookup are optional and may name every declared table, gathered ones
    // included.
    rep->query = readQuery(r, o, names);
    rep->lookup = readQuery(r, o, names, "lookup");

    // Sub-reports are read before the bands so a sub-report band can be checked against them; each
    // checks its queries and templates against its own names.
    if (!parent) {
        const QJsonArray subs = o.value(QLatin1String("subreports")).toArray();
        for (int i = 0; i < subs.size(); ++i) {
            const QJsonObject s = subs[i].toObject();
            const QString subName = r.string(s, "name", QStringLiteral("subreports[%1]").arg(i), QString(), true);
            // Found through subreport, so two names that differ only in case count as declared
            // twice.
            if (rep->subreport(subName))
                r.fail(QStringLiteral("subreports[%1]").arg(i), QStringLiteral("the sub-report \"%1\" is declared twice").arg(subName));
            rep->subreports << readReport(r, s, subName, rep.get());
        }
    }

    const QString prefix = parent ? name + '.' : QString();
    rep->reportHeader = readBands(r, o, "reportHeader", prefix, *rep, names);
    rep->pageHeader = readBands(r, o, "pageHeader", prefix, *rep, names);
    rep->detail = readBands(r, o, "detail", prefix, *rep, names);
    rep->noRows = readBands(r, o, "noRows", prefix, *rep, names);
    rep->reportFooter = readBands(r, o, "reportFooter", prefix, *rep, names);
    rep->pageFooter = readBands(r, o, "pageFooter", prefix, *rep, names);
    const QJsonArray groups = o.value(QLatin1String("groups")).toArray();
    for (int i = 0; i < groups.size(); ++i) {
        const QString w = QStringLiteral("%1groups[%2]").arg(prefix).arg(i);
        const QJsonObject g = groups[i].toObject();
        r.checkKeys(g, w, { "field", "label", "header", "footer", "newPage", "repeatHeader" });
        GroupDef d;
        d.field = r.string(g, "field", w, QString(), true);
        // Without a label the group shows its field, since "{Field}" parses to a single field
        // segment.
        const QString label = r.string(g, "label", w, QStringLiteral("{%1}").arg(d.field));
        d.label = parseTemplate(label, r.source + QStringLiteral(": ") + w);
        checkTemplate(r, d.label, names, w);
        // Band paths continue the group's, such as "groups[0].header[1]".
        d.header = readBands(r, g, "header", w + '.', *rep, names);
        d.footer = readBands(r, g, "footer", w + '.', *rep, names);
        d.newPage = r.boolean(g, "newPage", w, false);
        d.repeatHeader = r.boolean(g, "repeatHeader", w, false);
        rep->groups << d;
    }
    return rep;
}

} // namespace

QSizeF ReportDef::pageSizeMm() const
{
    const QSizeF s = pageSize.size(QPageSize::Millimeter);
    // Landscape swaps the sides, so an A4 page of 210 by 297 mm becomes 297 by 210.
    return orientation == QPageLayout::Landscape ? s.transposed() : s;
}

// The first sub-report whose name matches without regard to case; null when none does.
const ReportDef* ReportDef::subreport(const QString& n) const
{
    for (const auto& s : subreports)
        if (s->name.compare(n, Qt::CaseInsensitive) == 0)
            return s.get();
    return nullptr;
}

// Splits a template into literal and field segments. "{{" and "}}" give literal braces; a lone "{"
// opens a field that ends at the next "}", and a lone "}" stays literal. For example "Total:
// {sum(Amount):0.00}" gives a literal "Total: " then a sum summary of Amount with format "0.00".
QList<Segment> parseTemplate(const QString& text, const QString& context)
{
    QList<Segment> out;
    QString lit;
    auto flush = [&] {
        if (!lit.isEmpty()) {
            Segment s;
            s.text = lit;
            out << s;
            lit.clear();
        }
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == '{' && i + 1 < text.size() && text[i + 1] == '{') {
            lit += '{';
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < text.size() && text[i + 1] == '}') {
            lit += '}';
            ++i;
            continue;
        }
        if (c != '{') {
            lit += c;
            continue;
        }
        // Fields do not nest: the first "}" after the opening brace closes it.
        const int end = text.indexOf('}', i + 1);
        if (end < 0)
            throw ReportError(QStringLiteral("%1: an opening brace without its closing one in \"%2\"").arg(context, text));
        const QString body = text.mid(i + 1, end - i - 1);
        i = end;
        // The pending literal goes out before the field, keeping the segments in text order.
        flush();
        Segment s;
        const int colon = body.indexOf(':');
        // Only the part before the first colon is trimmed; the format after it keeps its blanks.
        QString head = (colon < 0 ? body : body.left(colon)).trimmed();
        s.format = colon < 0 ? QString() : body.mid(colon + 1);
        static const QRegularExpression agg(QStringLiteral(R"(^([A-Za-z]+)\(\s*([A-Za-z0-9_ #]*?)\s*\)$)"));
        const auto m = agg.match(head);
        // The "?", "@" and "#" prefixes are tested before the summary pattern, so "{?sum(x)}" is a
        // parameter named "sum(x)".
        if (head.startsWith('?')) {
            s.kind = Segment::Parameter;
            s.text = head.mid(1).trimmed();
        } else if (head.startsWith('@')) {
            s.kind = Segment::Formula;
            s.text = head.mid(1).trimmed();
        } else if (head.startsWith('#')) {
            const QString what = head.mid(1).toLower();
            if (what == "page") s.kind = Segment::PageNumber;
            else if (what == "pages") s.kind = Segment::PageCount;
            else if (what == "record" || what == "grouprecord") {
                s.kind = Segment::RecordNumber;
                // Both record kinds share one segment kind; func keeps which of the two was asked
                // for.
                s.func = what;
            } else if (what == "printdate" || what == "printtime") {
                s.kind = Segment::PrintDate;
                // A format given after the colon replaces these defaults.
                if (s.format.isEmpty())
                    s.format = what == "printdate" ? QStringLiteral("MM/dd/yyyy") : QStringLiteral("hh:mm AP");
            } else {
                throw ReportError(QStringLiteral("%1: unknown special field {%2}").arg(context, head));
            }
        } else if (m.hasMatch()) {
            s.kind = Segment::Aggregate;
            s.func = m.captured(1).toLower();
            s.text = m.captured(2);
            static const QStringList funcs = { "sum", "count", "distinct", "min", "max", "avg" };
            if (!funcs.contains(s.func))
                throw ReportError(QStringLiteral("%1: unknown summary %2()").arg(context, s.func));
            // Only count() may stand without a field.
            if (s.text.isEmpty() && s.func != "count")
                throw ReportError(QStringLiteral("%1: %2() needs a field").arg(context, s.func));
        } else {
            s.kind = Segment::Field;
            s.text = head;
        }
        // For example "{?}" or "{@ }" leaves an empty name and fails.
        if ((s.kind == Segment::Field || s.kind == Segment::Parameter || s.kind == Segment::Formula) && s.text.isEmpty())
            throw ReportError(QStringLiteral("%1: an empty field name in \"%2\"").arg(context, text));
        out << s;
    }
    // A literal after the last field is kept too.
    flush();
    return out;
}

std::shared_ptr<const ReportDef> parseDefinition(const QByteArray& json, const QString& sourceName)
{
    // The source name is used both in every message and as the top report's name.
    Reader r{ sourceName };
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (err.error != QJsonParseError::NoError) {
        const int line = int(json.left(err.offset).count('\n')) + 1;
        r.fail(QStringLiteral("line %1").arg(line), err.errorString());
    }
    if (!doc.isObject())
        r.fail(QString(), QStringLiteral("the file must hold one object"));
    return readReport(r, doc.object(), sourceName, nullptr);
}

} // namespace reports
