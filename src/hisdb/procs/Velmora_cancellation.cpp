// Stand-ins of the unit's request cancellation (search, load, cancel) and of
// the wards' nurse requests that the unit posts as its charges.
#include "CancelList.h"
#include "ProcText.h"
#include "charges/ChargeAccount.h"
#include "hisdb/EmbeddedDatabases.h"
#include "platform/db/Connection.h"
#include "platform/db/Contract.h"
#include "platform/db/DbError.h"
#include "platform/db/ProcRegistry.h"
#include "platform/db/Recordset.h"
#include <QDateTime>
#include <QElapsedTimer>
#include <algorithm>
#include <memory>

namespace {

// The lines a request cancellation can still cancel, one row per request, slip,
// department and item, with what stands of them (Amount) and the order posted:
// from the account of the unit's charges, the lines posted under a request
// number that still stand, whichever road posted them (the charge window's and
// the pending list's lines under their request, the receivables and paid
// requests under their slip or official receipt). A line reversed by any road
// stands no more and is not offered. Kind 0: a unit line (cancelled by its
// CancelDate), 1: a receivable or paid request. `filter` narrows the account's
// movements (alias a); `registrations`, when given, the registrations whose
// movements are read (a query of one column, IdNum).
QString openLines(const QString& filter, const QString& registrations = QString())
{
    const QString movements = QStringLiteral("a.Road <> 'CASH' AND ") + filter;
    return QStringLiteral("SELECT l.RequestNum, MIN(l.PatientType) AS PatientType, l.IdNum, MIN(l.HospNum) AS HospNum, "
                          "l.RefNum, l.RevenueID, l.ItemID, MIN(l.Description) AS Exam, MIN(l.TransDate) AS TransDate, "
                          "MIN(CASE WHEN l.Road = 'UNIT CHARGE' THEN 0 ELSE 1 END) AS Kind, MIN(l.FirstID) AS LineKey, "
                          "SUM(l.Amount) AS Amount FROM (%1) l WHERE l.FirstID IS NOT NULL "
                          "AND ISNULL(l.RequestNum, '') <> '' GROUP BY l.RequestNum, l.IdNum, l.RefNum, l.RevenueID, "
                          "l.ItemID HAVING SUM(l.Amount) > 0")
        .arg(registrations.isEmpty() ? ChargeAccount::Lines(movements)
                                     : ChargeAccount::LinesOfRegistrations(registrations, movements));
}

// A narrowing of the account's movements with the values it binds.
struct Narrowed {
    QString where;
    QVariantList values;
};

// `column` among `values`: "a.X IN (?, ...)"; nothing is among none.
Narrowed among(const QString& column, const QStringList& values)
{
    if (values.isEmpty())
        return { QStringLiteral("1 = 0"), {} };
    QStringList marks;
    QVariantList bound;
    for (const QString& v : values) {
        marks << QStringLiteral("?");
        bound << v;
    }
    return { QStringLiteral("%1 IN (%2)").arg(column, marks.join(QStringLiteral(", "))), bound };
}

// A request's lines: under its number, on its slips (a receivable's or paid
// request's number is its slip; the unit's lines name their request), so that
// every table is read by its slips.
Narrowed ofRequest(db::Connection& conn, const QString& request)
{
    QStringList slips{ request };
    for (db::Recordset rs = conn.Execute(QStringLiteral("SELECT DISTINCT RefNum FROM Velmora..tbKidneyCharges "
                                                        "WHERE RequestNum = ?"),
                                         { request });
         !rs.EOF_(); rs.MoveNext())
        slips << rs.Text(0);
    Narrowed n = among(QStringLiteral("a.RefNum"), slips);
    n.where = QStringLiteral("a.RequestNum = ? AND ") + n.where;
    n.values.prepend(request);
    return n;
}

// A span of the days lines were posted on, [From, Before): an empty end is
// open (the open start takes the lines without a day too).
struct Span {
    QString From, Before;

    // `column` within the span, its values appended to `values`.
    QString holds(const QString& column, QVariantList& values) const
    {
        QStringList parts;
        if (!From.isEmpty()) {
            parts << QStringLiteral("%1 >= ?").arg(column);
            values << From;
        }
        if (!Before.isEmpty()) {
            parts << (From.isEmpty() ? QStringLiteral("(%1 < ? OR %1 IS NULL)") : QStringLiteral("%1 < ?")).arg(column);
            values << Before;
        }
        return parts.isEmpty() ? QStringLiteral("1 = 1") : parts.join(QStringLiteral(" AND "));
    }
};

// What a search by name or by charge slip asks of the account.
class Narrowing {
public:
    Narrowing(bool byName, QString prefix) : m_byName(byName), m_prefix(std::move(prefix)) {}

    // The registrations with a line the search can list, whatever its day
    // (values appended to `values`): the name's registrations with a line of
    // the unit's charges, of the patient's account or of a receivable's or
    // paid request's request (few of a hospital's patients ever come to the
    // unit), or those with such a line under a slip the text begins.
    QString registrations(QVariantList& values) const
    {
        if (m_byName) {
            QStringList posted;
            for (const auto& [table, alias] : kPosting)
                posted << QStringLiteral("EXISTS (SELECT 1 FROM %1 %2 WHERE %2.IdNum = named.IdNum)")
                              .arg(QLatin1String(table), QLatin1String(alias));
            return QStringLiteral("SELECT named.IdNum FROM (%1) named WHERE %2")
                .arg(ofName(values), posted.join(QStringLiteral(" OR ")));
        }
        QStringList posted;
        for (const auto& [table, alias] : kPosting) {
            posted << QStringLiteral("SELECT %2.IdNum FROM %1 %2 WHERE %2.RefNum LIKE ? ESCAPE '\\'")
                          .arg(QLatin1String(table), QLatin1String(alias));
            values << m_prefix;
        }
        return posted.join(QStringLiteral(" UNION "));
    }

    // Whether the text is found in few enough places to sum them all at once:
    // by name, at most `most` registrations with a line the search can list,
    // among at most kNameLookUps registrations of the name (each looked up in
    // the tables the unit posts to); by slip, at most `most` lines posted
    // under the slips. Counts that stop after the limit, read from the names'
    // and the slips' indexes alone where they can be (a common name's
    // registrations are not looked up one by one only to learn that they are
    // many).
    bool few(db::Connection& conn, int most) const
    {
        const auto atMost = [&](const QString& rows, const QVariantList& values, int limit) {
            db::Recordset n = conn.Execute(
                QStringLiteral("SELECT COUNT(*) FROM (SELECT TOP %1 x.One FROM (%2) x) c").arg(limit + 1).arg(rows),
                values);
            return n.Value(0).toLongLong() <= limit;
        };
        if (m_byName) {
            const int lookUps = most * kNameLookUps;
            if (!atMost(QStringLiteral("SELECT 1 AS One FROM PATIENT_DATA..tbMaster m WHERE m.LastName LIKE ? ESCAPE '\\'"),
                        { m_prefix }, lookUps)
                || !atMost(QStringLiteral("SELECT 1 AS One FROM PATIENT_DATA..tbMaster m JOIN PATIENT_DATA..tbPatient p "
                                          "ON p.HospNum = m.HospNum WHERE m.LastName LIKE ? ESCAPE '\\' UNION ALL "
                                          "SELECT 1 FROM PATIENT_DATA..tbMaster m JOIN PATIENT_DATA..tbOutPatient o "
                                          "ON o.HospNum = m.HospNum WHERE m.LastName LIKE ? ESCAPE '\\'"),
                           { m_prefix, m_prefix }, lookUps))
                return false;
            QVariantList values;
            const QString withLines = registrations(values);
            return atMost(QStringLiteral("SELECT 1 AS One FROM (%1) w").arg(withLines), values, most);
        }
        QStringList posted;
        QVariantList values;
        for (const auto& [table, alias] : kPosting) {
            posted << QStringLiteral("SELECT 1 AS One FROM %1 %2 WHERE %2.RefNum LIKE ? ESCAPE '\\'")
                          .arg(QLatin1String(table), QLatin1String(alias));
            values << m_prefix;
        }
        return atMost(posted.join(QStringLiteral(" UNION ALL ")), values, most);
    }

    // The registrations with a line posted within `span` that the search can
    // list (values appended): by name, those of the name; by slip, those with
    // such a line under a slip the text begins. Found by the tables' indexes
    // on the day posted.
    QString postedWithin(const Span& span, QVariantList& values) const
    {
        QStringList posted;
        for (const auto& [table, alias] : kPosting) {
            QString arm = QStringLiteral("SELECT %2.IdNum FROM %1 %2 WHERE %3")
                              .arg(QLatin1String(table), QLatin1String(alias),
                                   span.holds(QLatin1String(alias) + QStringLiteral(".TransDate"), values));
            if (!m_byName) {
                // tested row by row: the span's day, not the slip, leads to the rows
                arm += QStringLiteral(" AND ISNULL(%1.RefNum, '') LIKE ? ESCAPE '\\'").arg(QLatin1String(alias));
                values << m_prefix;
            }
            posted << arm;
        }
        if (!m_byName)
            return posted.join(QStringLiteral(" UNION "));
        values << m_prefix << m_prefix;
        return QStringLiteral("SELECT x.IdNum FROM (%1) x WHERE EXISTS (SELECT 1 FROM PATIENT_DATA..tbPatient p "
                              "JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum WHERE p.IdNum = x.IdNum "
                              "AND m.LastName LIKE ? ESCAPE '\\') OR EXISTS (SELECT 1 FROM PATIENT_DATA..tbOutPatient o "
                              "JOIN PATIENT_DATA..tbMaster m ON m.HospNum = o.HospNum WHERE o.IdNum = x.IdNum "
                              "AND m.LastName LIKE ? ESCAPE '\\')")
            .arg(posted.join(QStringLiteral(" UNION ")));
    }

    // The condition on the account's movements (values appended).
    QString where(QVariantList& values) const
    {
        if (m_byName)
            return QStringLiteral("1 = 1");
        values << m_prefix;
        return QStringLiteral("a.RefNum LIKE ? ESCAPE '\\'");
    }

    // The same, kept to the requests with a line posted within `span`: a
    // request listed within it has one (its earliest line's first posting),
    // and the other requests of the span's registrations, a long stay's
    // thousands of lines among them, are not summed. A receivable's or paid
    // request's request is its slip.
    QString whereWithin(const Span& span, QVariantList& values) const
    {
        QString w = where(values);
        QStringList requests;
        for (const auto& [table, alias] : kPosting)
            requests << QStringLiteral("SELECT %2.%3 FROM %1 %2 WHERE %4")
                            .arg(QLatin1String(table), QLatin1String(alias),
                                 QLatin1String(*alias == 'k' ? "RequestNum" : "RefNum"),
                                 span.holds(QLatin1String(alias) + QStringLiteral(".TransDate"), values));
        return w + QStringLiteral(" AND a.RequestNum IN (%1)").arg(requests.join(QStringLiteral(" UNION ")));
    }

private:
    // The registrations of the name (values appended).
    QString ofName(QVariantList& values) const
    {
        values << m_prefix << m_prefix;
        return QStringLiteral("SELECT p.IdNum FROM PATIENT_DATA..tbMaster m JOIN PATIENT_DATA..tbPatient p "
                              "ON p.HospNum = m.HospNum WHERE m.LastName LIKE ? ESCAPE '\\' UNION "
                              "SELECT o.IdNum FROM PATIENT_DATA..tbMaster m JOIN PATIENT_DATA..tbOutPatient o "
                              "ON o.HospNum = m.HospNum WHERE m.LastName LIKE ? ESCAPE '\\'");
    }

    // Registrations of a name looked up, per registration that may be summed
    // at once, to find those the unit has a line of: each costs three look-ups
    // of the tables' indexes, where a span of a common name's lines would read
    // what everyone had posted in it.
    static constexpr int kNameLookUps = 2;

    // the tables whose lines a request is listed by, with their aliases
    static constexpr std::pair<const char*, const char*> kPosting[] = {
        { "Velmora..tbKidneyCharges", "k" },
        { "STATION..tbNursePatientCharges", "n" },
        { "Velmora..tbKidneyReceivableRequest", "q" }
    };

    const bool m_byName;
    const QString m_prefix;
};

// The search's statement over the requests listed within `span` (values appended).
QString spanSql(const Narrowing& narrowing, const Span& span, QVariantList& values)
{
    const QString registrations = narrowing.postedWithin(span, values);
    const QString where = narrowing.whereWithin(span, values);
    const QString listed = span.holds(QStringLiteral("MIN(l.TransDate)"), values);
    return hisdb::cancelListSql(where, registrations, listed);
}

// The search read a span of the history at a time, newest first: the list
// shows its first rows without summing the lines of every request the text
// finds (a common name has tens of thousands of registrations, and "C" every
// slip).
//
// A request is listed at the first posting of its lines that still stand. A
// request listed within a span therefore has a line posted within it on its
// registration (under a slip the text begins, by slip): each span reads only
// the registrations with such a line (found by the tables' indexes on the day
// posted), sums their requests as the whole search does, and keeps those
// listed within the span. The spans follow one another back in time, each
// after the last row of the one before, so the rows and their order are those
// of the search in one statement. A span is as long as a number of the unit's
// lines, not of days (the newest days may hold a line or two, then a day every
// request of the unit): the first 128, each next one made longer after a quick
// one that found too few rows and shorter after a slow one.
class SearchBySpans : public db::RowSource {
public:
    SearchBySpans(db::Connection& conn, Narrowing narrowing) : m_conn(conn), m_narrowing(std::move(narrowing)) {}

    // The first span's rows, which give the result its columns.
    db::Recordset start()
    {
        QElapsedTimer step;
        step.start();
        db::Recordset first = readSpan(m_lines);
        m_rows = std::make_shared<db::CompactRows>(first.FieldCount());
        append(first);
        spanRead(m_lines, step.nsecsElapsed(), 0, kScreenRows);
        return db::Recordset::lazy(first, m_rows, m_self.lock());
    }

    void setSelf(const std::shared_ptr<SearchBySpans>& self) { m_self = self; }

    void fetch(int rows) override { fetchWithin(rows, -1); }

    void fetchWithin(int rows, int msecs) override
    {
        const db::contract::HospitalSide standIn; // read later, still as the hospital's procedure
        QElapsedTimer clock;
        clock.start();
        int spans = 0;
        while (!m_done && m_rows->rowCount() < rows) {
            // for the first screen, a span after the first no longer than the
            // time left takes at the pace of the last one: what was found by
            // then is shown (later reads, while the user does nothing, take
            // whole spans: short ones would cost more in all)
            int lines = m_lines;
            if (m_firstRead && msecs >= 0 && m_nsPerLine > 0 && spans++ > 0)
                lines = std::clamp(powerOfTwo(qint64((msecs - clock.elapsed()) * 1e6 / m_nsPerLine)),
                                   kFewestLines, m_lines);
            const int before = m_rows->rowCount();
            QElapsedTimer step;
            step.start();
            append(readSpan(lines));
            spanRead(lines, step.nsecsElapsed(), before, rows);
            if (msecs >= 0 && clock.elapsed() >= msecs)
                break;
        }
        m_firstRead = false;
    }
    bool finished() const override { return m_done; }

    // The statement that finds where a span of `lines` lines begins, with
    // its end given or open (values appended): per table the count of its
    // newest lines before the end, at most `lines`, and the day of the
    // earliest of them. The unit's charges are read first; the other tables,
    // whose lines are fewer, only down to that day (wholly once the unit's
    // charges have too few left).
    static QString boundarySql(const QString& before, int lines, QVariantList& values)
    {
        const auto newest = [&](const char* table, const QString& from) {
            QString rows = QStringLiteral("SELECT TOP %1 TransDate FROM %2 WHERE TransDate IS NOT NULL")
                               .arg(lines)
                               .arg(QLatin1String(table));
            if (!before.isEmpty()) {
                rows += QStringLiteral(" AND TransDate < ?");
                values << before;
            }
            if (!from.isEmpty())
                rows += QStringLiteral(" AND TransDate >= %1").arg(from);
            return QStringLiteral("SELECT COUNT(t.TransDate) AS Lines, MIN(t.TransDate) AS Earliest "
                                  "FROM (%1 ORDER BY TransDate DESC) t")
                .arg(rows);
        };
        QStringList tables{ QStringLiteral("SELECT Lines, Earliest FROM u") };
        const QString from = QStringLiteral("ISNULL((SELECT Earliest FROM u WHERE Lines >= %1), '')").arg(lines);
        for (const char* table : { "STATION..tbNursePatientCharges", "Velmora..tbKidneyReceivableRequest" })
            tables << newest(table, from);
        // (every value bound is the span's end)
        return QStringLiteral("WITH u AS (%1) %2")
            .arg(newest("Velmora..tbKidneyCharges", QString()), tables.join(QStringLiteral(" UNION ALL ")));
    }

    static constexpr int kFirstLines = 128;
    static constexpr int kFewestLines = 16;
    static constexpr int kFirstScreenLines = 16384; // about the longest span a first screen reads

private:
    static constexpr int kMostLines = 1 << 21;
    static constexpr qint64 kQuickSpanMs = 25, kSlowSpanMs = 60;
    static constexpr int kScreenRows = 24;

    // The largest power of two at most `n` (so that few statements of
    // different lengths are prepared), 1 for less.
    static int powerOfTwo(qint64 n)
    {
        int p = 1;
        while (p <= kMostLines / 2 && qint64(p) * 2 <= n)
            p *= 2;
        return p;
    }

    // After a span of `lines` that took `ns` and brought the rows from
    // `before` to what there are now, of `wanted`: the next span shorter after
    // a slow one; after a quick one that gave too few rows, as long as the
    // rows still wanted take at the rate found so far (four times as long
    // while none came), within eight times as long and what the pace of this
    // one keeps quick. No one span keeps the list long.
    void spanRead(int lines, qint64 ns, int before, int wanted)
    {
        m_linesRead += lines;
        m_nsPerLine = double(ns) / lines;
        const qint64 took = ns / 1000000;
        const int found = m_rows->rowCount();
        if (took > kSlowSpanMs) {
            m_lines = std::max(kFewestLines, powerOfTwo(lines / 2));
        } else if (took < kQuickSpanMs && found - before < wanted - before && lines >= m_lines) {
            const qint64 more = found > 0 ? qint64(wanted - found) * m_linesRead / found : qint64(lines) * 4;
            const qint64 inTime = qint64(kSlowSpanMs * 1e6 / std::max(m_nsPerLine, 1.0));
            m_lines = std::clamp(powerOfTwo(std::min({ more, qint64(lines) * 8, inTime })), m_lines, kMostLines);
        }
    }

    // Where the next span begins: the latest of the days on which each table
    // the unit posts to has `lines` lines before the span's end, so that a
    // span holds about as many lines whether the days are busy or quiet (a
    // day of the empty box's every request costs a tenth of a second, and a
    // rare name's requests lie years apart); the open start once no table
    // has that many left.
    QString spanStart(int lines) const
    {
        QVariantList values;
        QString start;
        for (db::Recordset rs = m_conn.Execute(boundarySql(m_before, lines, values), values); !rs.EOF_();
             rs.MoveNext())
            if (rs.Value(0).toLongLong() >= lines && rs.Text(1) > start)
                start = rs.Text(1);
        return start;
    }

    db::Recordset readSpan(int lines)
    {
        const Span span{ spanStart(lines), m_before };
        QVariantList values;
        const QString sql = spanSql(m_narrowing, span, values);
        db::Recordset rs = m_conn.Execute(sql, values);
        // the last span reaches back to the first line ever posted
        if (span.From.isEmpty())
            m_done = true;
        m_before = span.From;
        return rs;
    }

    void append(db::Recordset rs)
    {
        const int n = rs.FieldCount();
        for (; !rs.EOF_(); rs.MoveNext()) {
            QVector<QVariant> row(n);
            for (int c = 0; c < n; ++c)
                row[c] = rs.Value(c);
            m_rows->appendValues(row);
        }
    }

    db::Connection& m_conn;
    const Narrowing m_narrowing;
    QString m_before; // where the next span ends; the newest is open towards the future
    int m_lines = kFirstLines;
    qint64 m_linesRead = 0; // of the unit's charges, in the spans read
    double m_nsPerLine = 0; // the last span's time per line of the unit's charges
    bool m_firstRead = true; // the read for the first screen is still to come
    bool m_done = false;
    std::shared_ptr<db::CompactRows> m_rows;
    std::weak_ptr<SearchBySpans> m_self;
};

// Registrations (by name) or slip lines (by slip) few enough to sum at once:
// each costs a few look-ups of the account's indexes, where a span costs what
// was posted in it by everyone.
int g_sumAtOnce = 1000;

} // namespace

namespace hisdb {

int cancelListSumAtOnce()
{
    return g_sumAtOnce;
}

void setCancelListSumAtOnce(int most)
{
    g_sumAtOnce = most;
}

QString cancelListSql(const QString& where, const QString& registrations, const QString& listed)
{
    return QStringLiteral("SELECT l.RequestNum, MIN(l.RefNum) AS RefNum, "
                          "trim(m.LastName || ', ' || ifnull(m.FirstName, '') || ' ' || ifnull(m.MiddleName, '')) AS Patient, "
                          "group_concat(l.Exam, '; ') AS Exam, MIN(l.TransDate) AS TransDate "
                          "FROM (%1) l JOIN PATIENT_DATA..tbMaster m ON m.HospNum = l.HospNum "
                          "GROUP BY l.RequestNum %2ORDER BY MIN(l.TransDate) DESC, l.RequestNum")
        .arg(openLines(where, registrations), listed.isEmpty() ? QString() : QStringLiteral("HAVING %1 ").arg(listed));
}

void prepareCancelList(db::Connection& conn)
{
    const db::contract::HospitalSide standIn; // prepared as the procedure runs them
    // a date of either end; the statements' text depends only on which ends are given
    const QString day = QStringLiteral("2000-01-01 00:00:00");
    for (const bool byName : { true, false }) {
        const Narrowing narrowing(byName, QString());
        QVariantList values;
        // the text found in few places, summed at once
        const QString registrations = narrowing.registrations(values);
        conn.Prepare(hisdb::cancelListSql(narrowing.where(values), registrations));
        // the first span (open towards the future) and those after it
        for (const Span& span : { Span{ day, QString() }, Span{ day, day } })
            conn.Prepare(spanSql(narrowing, span, values));
    }
    // where the first span begins, and the next ones of the lengths a first
    // screen reads
    QVariantList values;
    conn.Prepare(SearchBySpans::boundarySql(QString(), SearchBySpans::kFirstLines, values));
    for (int lines = SearchBySpans::kFewestLines; lines <= SearchBySpans::kFirstScreenLines; lines *= 2)
        conn.Prepare(SearchBySpans::boundarySql(day, lines, values));
}

} // namespace hisdb

// Search type ("0" the patient's last name, "1" the charge slip), text: the
// requests that can be cancelled, of every kind, one row per request (its first
// line's slip, its exams joined), newest first.
TQ_PROC("Velmora..spKidney_CancelList")
{
    hisdb::expectValueCount(args, 2, "spKidney_CancelList");
    const QString type = args[0].trimmed();
    if (type != QLatin1String("0") && type != QLatin1String("1"))
        throw db::DbError(QStringLiteral("Procedure spKidney_CancelList: unknown search type '%1'.")
                              .arg(hisdb::quotedValue(args[0])));
    // By name: the lines of the patients' registrations, named as the patient list names them.
    const Narrowing narrowing(type == QLatin1String("0"), hisdb::likePrefix(args[1].trimmed()));
    // A text that finds few registrations (a rare name, one nobody has) or
    // few lines (a whole slip number) is summed at once: spans would look
    // through the whole history for it.
    if (narrowing.few(conn, g_sumAtOnce)) {
        QVariantList values;
        const QString registrations = narrowing.registrations(values);
        const QString where = narrowing.where(values);
        return conn.Execute(hisdb::cancelListSql(where, registrations), values);
    }
    auto search = std::make_shared<SearchBySpans>(conn, narrowing);
    search->setSelf(search);
    return search->start();
}

// Request number: what stands of its lines, one row per department and item, in
// the order posted.
TQ_PROC("Velmora..spKidney_LoadRequest")
{
    hisdb::expectValueCount(args, 1, "spKidney_LoadRequest");
    const QString request = args[0].trimmed();
    const Narrowed n = ofRequest(conn, request);
    return conn.Execute(QStringLiteral("SELECT PatientType, IdNum, HospNum, RefNum, RevenueID, ItemID, Exam, Amount "
                                       "FROM (%1) o ORDER BY TransDate, LineKey")
                            .arg(openLines(n.where)),
                        n.values);
}

// Request number: marks cancelled the request's lines that still stand. A
// request with none left is refused, so it is never reversed twice, and a line
// cancelled in the charge window keeps its own cancellation.
TQ_PROC("Velmora..spKidney_CancelRequest")
{
    hisdb::expectValueCount(args, 1, "spKidney_CancelRequest");
    const QString request = hisdb::requiredValue(args[0], "spKidney_CancelRequest", "request number").trimmed();
    struct Open { int kind; QString adm, slip, dept, item; };
    QVector<Open> open;
    const Narrowed n = ofRequest(conn, request);
    for (db::Recordset rs = conn.Execute(openLines(n.where), n.values); !rs.EOF_();
         rs.MoveNext())
        open.append({ rs.Int("Kind"), rs.Text(QStringLiteral("IdNum")), rs.Text(QStringLiteral("RefNum")),
                      rs.Text(QStringLiteral("RevenueID")), rs.Text(QStringLiteral("ItemID")) });
    if (open.isEmpty())
        throw db::DbError(QStringLiteral("Request %1 is not found or is already cancelled.").arg(request));
    const QString now = hisdb::serverNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    for (const Open& o : open) {
        if (o.kind == 0)
            // the item's lines that still stand; one cancelled in the charge
            // window keeps its own cancellation
            conn.Execute(QStringLiteral("UPDATE Velmora..tbKidneyCharges SET CancelDate = ? WHERE ChargeID IN "
                                        "(SELECT l.FirstID FROM (%1) l WHERE l.Reversals = 0 AND l.FirstID IS NOT NULL)")
                             .arg(ChargeAccount::Lines(QStringLiteral(
                                 "a.IdNum = ? AND a.RefNum = ? AND a.RevenueID = ? AND a.ItemID = ? "
                                 "AND a.RequestNum = ? AND a.Road = 'UNIT CHARGE'"))),
                         { now, o.adm, o.slip, o.dept, o.item, request });
        else
            conn.Execute(QStringLiteral("UPDATE Velmora..tbKidneyReceivableRequest SET CancelDate = ? WHERE RefNum = ? "
                                        "AND IdNum = ? AND RevenueID = ? AND ItemID = ? AND CancelDate IS NULL"),
                         { now, o.slip, o.adm, o.dept, o.item });
    }
    return {};
}

// Printed ("1") or pending (""), last name: the wards' requests to the unit.
// Columns by position: 0 hospital number, 1 admission, 2 patient, 3 requested
// (display), 4 ward, 5 item, 6 exam, 7 department, 8 request date, 9 request
// number, 10 patient type, 11 requested by, 12 stat, 13 remarks, 14 doctor's
// name, 15 status, 16 amount shown, 17 room, 18 doctor's code, 19 posted on,
// 20 quantity, 21 posted by, 22 key, 23 charge slip, 24-26 reserved, 27 printed
// mark, 28 amount.
TQ_PROC("Velmora..spHemo_NurseRequest")
{
    hisdb::expectValueCount(args, 2, "spHemo_NurseRequest");
    const bool printed = args[0].trimmed() == QLatin1String("1");
    return conn.Execute(
        QStringLiteral(
            "SELECT r.HospNum, r.IdNum, trim(m.LastName || ', ' || ifnull(m.FirstName, '') || ' ' "
            "  || ifnull(m.MiddleName, '')) AS Patient, strftime('%m/%d/%Y %H:%M', r.RequestDate) AS Requested, ifnull(r.StationID, '') AS Ward, "
            "r.ItemID, ifnull(o.Description, r.ItemID) AS Exam, r.RevenueID, r.RequestDate, r.RequestNum, "
            "r.PatientType, ifnull(r.RequestedBy, '') AS RequestedBy, '' AS Stat, ifnull(r.Remarks, '') AS Remarks, "
            "CASE WHEN d.DoctorID IS NULL THEN '' ELSE 'DR. ' || trim(ifnull(d.FirstName, '') || ' ' || d.LastName) "
            "END AS Doctor, CASE WHEN r.ChargeSlip IS NULL THEN 'Pending' ELSE 'Printed' END AS Status, "
            "printf('%.2f', r.Amount) AS AmountShown, ifnull(r.RoomID, '') AS RoomID, ifnull(r.DoctorID, '') AS DoctorID, "
            "ifnull(r.PostDate, '') AS PostedOn, r.Quantity, ifnull(r.PostedBy, '') AS PostedBy, r.RequestID AS RequestKey, "
            "ifnull(r.ChargeSlip, '') AS ChargeSlip, '' AS Reserved1, '' AS Reserved2, '' AS Reserved3, "
            "ifnull(r.ChargeSlip, '') AS PrintedMark, r.Amount "
            "FROM Velmora..tbHemoNurseRequest r JOIN PATIENT_DATA..tbMaster m ON m.HospNum = r.HospNum "
            "LEFT JOIN BUILD_FILE..tbCoOtherRevenue o ON o.RevenueID = r.RevenueID AND o.ItemID = r.ItemID "
            "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = r.DoctorID "
            "WHERE m.LastName LIKE ? ESCAPE '\\' AND r.ChargeSlip IS %1 NULL ORDER BY r.RequestDate, r.RequestID")
            .arg(printed ? QStringLiteral("NOT") : QString()),
        { hisdb::likePrefix(args[1].trimmed()) });
}

// Admission, charge slip, item, date posted, employee, (blank), request date:
// marks the nurse request posted under the slip. A request that is not found
// or already posted is refused.
TQ_PROC("Velmora..Hemo_UpdateNurse")
{
    hisdb::expectValueCount(args, 7, "Hemo_UpdateNurse");
    const QString adm = hisdb::withoutTrailingBlanks(args[0]).trimmed();
    const QString slip = hisdb::requiredValue(args[1], "Hemo_UpdateNurse", "charge slip number").trimmed();
    const QDateTime posted = db::parseDateTimeText(args[3].trimmed());
    const QDateTime requested = db::parseDateTimeText(args[6].trimmed());
    if (!posted.isValid() || !requested.isValid())
        throw db::DbError(QStringLiteral("Conversion failed when converting date and/or time from character string."));
    // The request date is compared as a date and time, to the millisecond.
    const QString at = requested.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    db::Recordset rs = conn.Execute(QStringLiteral("SELECT RequestID, RequestNum FROM Velmora..tbHemoNurseRequest "
                                                   "WHERE IdNum = ? AND ItemID = ? "
                                                   "AND strftime('%Y-%m-%d %H:%M:%f', RequestDate) = ? "
                                                   "AND ChargeSlip IS NULL ORDER BY RequestID"),
                                    { adm, args[2].trimmed(), at });
    if (rs.EOF_())
        throw db::DbError(QStringLiteral("The nurse request of admission %1 for %2 is not found or already posted.")
                              .arg(adm, args[2].trimmed()));
    // Two requests alike in admission, item and moment: marking either could
    // leave the one charged pending.
    const QVariant id = rs.Value(QStringLiteral("RequestID"));
    QStringList alike;
    for (; !rs.EOF_(); rs.MoveNext())
        alike << rs.Text(QStringLiteral("RequestNum"));
    if (alike.size() > 1)
        throw db::DbError(QStringLiteral("The nurse requests %1 of admission %2 for %3 were made at the same time: "
                                         "none is marked.")
                              .arg(alike.join(QStringLiteral(", ")), adm, args[2].trimmed()));
    conn.Execute(QStringLiteral("UPDATE Velmora..tbHemoNurseRequest SET ChargeSlip = ?, PostDate = ?, PostedBy = ? "
                                "WHERE RequestID = ?"),
                 { slip, posted.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), args[4].trimmed(), id });
    return {};
}
