/*
 * Holds query results either as rows of QVariants or as CompactRows cells appended from an SQLite
 * statement or from variant rows, and turns a cell into a QVariant only when it is read. Recordset
 * puts a cursor, case-insensitive field lookup and typed readers over either form. For a lazy
 * result, any read first asks need() to have its RowSource append rows to the shared CompactRows,
 * and then refreshes m_count from that row count. The date readers go through a small hand-written
 * parser of ISO and US date texts that does no time-zone work.
 */
#include "Recordset.h"
#include "DbError.h"
#include <sqlite3.h>
#include <algorithm>
#include <cstring>

namespace db {

// Up to this many fields a name is found by going through them; wider results
// keep a table of lower-cased names.
constexpr int kFieldsSearchedInPlace = 24;

// Cells fill blocks in order, so the block index reaches at most the count of blocks, and a new
// block is added only then. For example, cell 4096 goes to slot 0 of block 1. Earlier blocks never
// move, so a Cell& stays valid.
CompactRows::Cell& CompactRows::newCell()
{
    const size_t block = m_cellCount / kCellsPerBlock;
    if (block == m_cells.size())
        m_cells.emplace_back(new Cell[kCellsPerBlock]);
    return m_cells[block][m_cellCount++ % kCellsPerBlock];
}

// Copies bytes into the current byte block. An empty value keeps no bytes and gets nullptr, which
// value() reads as an empty text or blob because its length is 0.
const char* CompactRows::keep(const void* bytes, size_t length)
{
    if (length == 0)
        return nullptr;
    // When the bytes do not fit, they start a block of 256 KiB, or of their own length if they are
    // longer, and the rest of the old block is left unused. For example, a 300-byte text with 100
    // bytes left opens a new 256 KiB block.
    if (length > m_left) {
        const size_t size = std::max(kByteBlock, length);
        m_bytes.emplace_back(new char[size]);
        m_free = m_bytes.back().get();
        m_left = size;
    }
    char* at = m_free;
    memcpy(at, bytes, length);
    m_free += length;
    m_left -= length;
    return at;
}

// Must be called while `st` is on a row. It appends exactly m_columns cells, so that cell
// row*m_columns+col is that row's column.
void CompactRows::appendRow(sqlite3_stmt* st)
{
    // The connection is used from one thread only: each cell is read through
    // its value, one call to the library instead of three locked ones.
    for (int i = 0; i < m_columns; ++i) {
        Cell& c = newCell();
        // Number cells keep length 0, so that only text and blob cells carry a byte count.
        c.length = 0;
        sqlite3_value* v = sqlite3_column_value(st, i);
        switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            c.type = Integer;
            c.integer = sqlite3_value_int64(v);
            break;
        case SQLITE_FLOAT:
            c.type = Real;
            c.real = sqlite3_value_double(v);
            break;
        case SQLITE_NULL:
            c.type = Null;
            c.bytes = nullptr;
            break;
        case SQLITE_BLOB: {
            const void* b = sqlite3_value_blob(v);
            c.type = Blob;
            c.length = quint32(sqlite3_value_bytes(v));
            c.bytes = keep(b, c.length);
            break;
        }
        default: {
            // The text is fetched before the byte count, so the count is that of the UTF-8 form
            // just returned. Every remaining storage class, text included, is stored as text.
            const unsigned char* t = sqlite3_value_text(v);
            c.type = Text;
            c.length = quint32(sqlite3_value_bytes(v));
            c.bytes = keep(t, c.length);
            break;
        }
        }
    }
}

// Missing trailing values become NULL cells, and values beyond m_columns are ignored. A bool is
// kept as the integer 0 or 1 and reads back as a qint64. Other non-null types, dates included, are
// kept as the UTF-8 bytes of their toString() text.
void CompactRows::appendValues(const QVector<QVariant>& values)
{
    for (int i = 0; i < m_columns; ++i) {
        Cell& c = newCell();
        c.length = 0;
        const QVariant v = i < values.size() ? values[i] : QVariant();
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Bool:
            c.type = Integer;
            c.integer = v.toLongLong();
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            c.type = Real;
            c.real = v.toDouble();
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            c.type = Blob;
            c.length = quint32(b.size());
            c.bytes = keep(b.constData(), c.length);
            break;
        }
        default:
            if (v.isNull()) {
                c.type = Null;
                c.bytes = nullptr;
                break;
            }
            const QByteArray t = v.toString().toUtf8();
            c.type = Text;
            c.length = quint32(t.size());
            c.bytes = keep(t.constData(), c.length);
            break;
        }
    }
}

QVariant CompactRows::value(int row, int col) const
{
    // Outside the result this gives an invalid QVariant.
    if (row < 0 || col < 0 || col >= m_columns || row >= rowCount())
        return {};
    // For example, row 2, column 1 of a 3-column result is cell 7: slot 7 of block 0.
    const size_t i = size_t(row) * size_t(m_columns) + size_t(col);
    const Cell& c = m_cells[i / kCellsPerBlock][i % kCellsPerBlock];
    switch (c.type) {
    case Integer: return QVariant(c.integer);
    case Real: return QVariant(c.real);
    case Text: return QVariant(QString::fromUtf8(c.bytes, qsizetype(c.length)));
    case Blob: return QVariant(QByteArray(c.bytes, qsizetype(c.length)));
    case Null: break;
    }
    // NULL reads as a null text, as the ADO fields did
    return QVariant(QMetaType::fromType<QString>());
}

Recordset Recordset::compact(QStringList fieldNames, std::shared_ptr<const CompactRows> rows)
{
    Recordset rs(std::move(fieldNames), QVector<QVector<QVariant>>());
    // m_count is taken from the rows now; a lazy result refreshes it after each fetch.
    rs.m_count = rows ? rows->rowCount() : 0;
    rs.m_compact = std::move(rows);
    return rs;
}

Recordset Recordset::compact(const Recordset& shape, std::shared_ptr<const CompactRows> rows)
{
    Recordset rs(shape, QVector<QVector<QVariant>>());
    rs.m_count = rows ? rows->rowCount() : 0;
    rs.m_compact = std::move(rows);
    return rs;
}

Recordset Recordset::lazy(const Recordset& shape, std::shared_ptr<const CompactRows> rows,
                          std::shared_ptr<RowSource> source)
{
    Recordset rs = compact(shape, std::move(rows));
    rs.m_source = std::move(source);
    return rs;
}

// Does nothing for a result that is not lazy, or that already has `rows` rows. Otherwise the count
// is reread from m_compact even when the source was already finished.
void Recordset::needWithin(int rows, int msecs) const
{
    if (!m_source || m_count >= rows)
        return;
    if (!m_source->finished())
        m_source->fetchWithin(rows, msecs);
    m_count = m_compact ? m_compact->rowCount() : 0;
}

// Reached only through need(), which checks that m_source is set.
void Recordset::fetchMore(int rows) const
{
    if (!m_source->finished())
        m_source->fetch(rows);
    m_count = m_compact ? m_compact->rowCount() : 0;
}

// Reads every row first. The QVariant copy of compact rows is built when its size differs from
// m_count, so repeated calls reuse it. Rows that were never compact are returned as they are.
const QVector<QVector<QVariant>>& Recordset::rows() const
{
    fetchAll();
    if (m_compact && m_rows.size() != m_count) {
        m_rows.clear();
        m_rows.reserve(m_count);
        const int n = m_compact->columnCount();
        for (int r = 0; r < m_count; ++r) {
            QVector<QVariant> row(n);
            for (int c = 0; c < n; ++c)
                row[c] = m_compact->value(r, c);
            m_rows.append(std::move(row));
        }
    }
    return m_rows;
}

QVariant Recordset::at(int row, int col) const
{
    // A lazy result reads only as far as this row. Outside the rows, both branches give an invalid
    // QVariant.
    need(row + 1);
    if (m_compact)
        return m_compact->value(row, col);
    return m_rows.value(row).value(col);
}

// The name table is built only for more than 24 fields. With duplicate names the first column
// wins, just as in the in-place search.
Recordset::Recordset(QStringList fieldNames, QVector<QVector<QVariant>> rows)
    : m_fields(std::move(fieldNames)), m_rows(std::move(rows))
{
    m_count = int(m_rows.size());
    if (m_fields.size() <= kFieldsSearchedInPlace)
        return;
    for (int i = 0; i < m_fields.size(); ++i) {
        const QString key = m_fields[i].toLower();
        if (!m_index.contains(key))
            m_index.insert(key, i);
    }
}

// Reuses the lookup table of `shape`, which matches its field list.
Recordset::Recordset(const Recordset& shape, QVector<QVector<QVariant>> rows)
    : m_fields(shape.m_fields), m_index(shape.m_index), m_rows(std::move(rows))
{
    m_count = int(m_rows.size());
}

int Recordset::indexOf(const QString& name) const
{
    // The usual handful of fields is searched in place: no lower-cased copy of
    // the name per read.
    if (m_fields.size() <= kFieldsSearchedInPlace) {
        for (int i = 0; i < m_fields.size(); ++i)
            if (m_fields[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    return m_index.value(name.toLower(), -1);
}

// EOF_() may read the next row of a lazy result. BOF (m_pos < 0, for example after
// setAbsolutePosition(0)) throws as well.
QVariant Recordset::cell(int index) const
{
    if (EOF_() || m_pos < 0)
        throw DbError(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    if (m_compact)
        return m_compact->value(m_pos, index);
    const auto& row = m_rows[m_pos];
    // A short materialised row reads as NULL past its end.
    if (index < 0 || index >= row.size())
        return QVariant();
    return row[index];
}

QVariant Recordset::Value(int index) const
{
    // The check is against the field count, not the length of the current row.
    if (index < 0 || index >= m_fields.size())
        throw DbError(QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
    return cell(index);
}

QVariant Recordset::Value(const QString& field) const
{
    const int i = indexOf(field);
    if (i < 0)
        throw DbError(QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal. (%1)").arg(field));
    return cell(i);
}

bool Recordset::IsNull(const QString& field) const
{
    return Value(field).isNull();
}

bool Recordset::IsNull(int index) const { return Value(index).isNull(); }

QString Recordset::Text(const QString& field) const
{
    const QVariant v = Value(field);
    return v.isNull() ? QString() : v.toString();
}

QString Recordset::Text(int index) const
{
    const QVariant v = Value(index);
    return v.isNull() ? QString() : v.toString();
}

// Bool values and integer and double values decide by value. Anything else goes by its trimmed,
// upper-cased text: "y " and "TRUE" are true, "2" is true by its number, and "N", "0.0" and "" are
// false.
bool truthy(const QVariant& v)
{
    if (v.isNull())
        return false;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return v.toDouble() != 0;
    default:
        break;
    }
    const QString s = v.toString().trimmed().toUpper();
    if (s.isEmpty())
        return false;
    if (s == "Y" || s == "YES" || s == "T" || s == "TRUE" || s == "-1")
        return true;
    bool ok = false;
    const double d = s.toDouble(&ok);
    return ok && d != 0;
}

bool Recordset::Bool(const QString& field) const
{
    return truthy(Value(field));
}

// Reads every value through its text, so "12.5 " gives 12.5, while "abc" and a bool (its text is
// "true") give 0.
static double numberOf(const QVariant& v)
{
    if (v.isNull())
        return 0;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? d : 0;
}

double Recordset::Num(const QString& field) const { return numberOf(Value(field)); }
double Recordset::Num(int index) const { return numberOf(Value(index)); }

// The cast drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
qint64 Recordset::Int(const QString& field) const
{
    return qint64(Num(field));
}

namespace {

// A small reader over the text of a date: digits, one expected character.
struct Cursor {
    // `i` is the read position; take() moves it past `c` only when `c` is there.
    QStringView s;
    qsizetype i = 0;
    bool atEnd() const { return i >= s.size(); }
    bool take(QChar c)
    {
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    // `min` to `max` digits
    bool number(int min, int max, int* out)
    {
        int n = 0, v = 0;
        while (i < s.size() && n < max && s[i] >= u'0' && s[i] <= u'9') {
            v = v * 10 + (s[i].unicode() - u'0');
            ++i;
            ++n;
        }
        *out = v;
        return n >= min;
    }
};

// "H:mm[:ss[.zzz]]" and, with `twelveHour` allowed, an AM/PM after it.
bool readTime(Cursor& c, bool allowTwelveHour, bool allowMillis, QTime* out)
{
    int h = 0, m = 0, sec = 0, ms = 0;
    if (!c.number(1, 2, &h) || !c.take(u':') || !c.number(2, 2, &m))
        return false;
    if (c.take(u':')) {
        if (!c.number(2, 2, &sec))
            return false;
        if (allowMillis && c.take(u'.')) {
            const qsizetype start = c.i;
            if (!c.number(1, 3, &ms))
                return false;
            // Fewer than three millisecond digits are scaled up: ".5" becomes 500 and ".05"
            // becomes 50.
            for (qsizetype k = c.i - start; k < 3; ++k)
                ms *= 10;
        }
    }
    if (allowTwelveHour) {
        const qsizetype save = c.i;
        c.take(u' ');
        if (c.i + 2 <= c.s.size()) {
            const QChar a = c.s[c.i].toUpper(), b = c.s[c.i + 1].toUpper();
            if ((a == u'A' || a == u'P') && b == u'M') {
                // An AM/PM hour must be 1 to 12. "12:30 AM" becomes 00:30, "12 PM" stays 12 and "1
                // PM" becomes 13. Without AM/PM the hour is read as 24-hour.
                if (h < 1 || h > 12)
                    return false;
                h = h % 12 + (a == u'P' ? 12 : 0);
                c.i += 2;
            } else {
                // With no AM/PM, the optional space is given back, so trailing text makes the
                // check below fail.
                c.i = save;
            }
        } else {
            c.i = save;
        }
    }
    if (!c.atEnd())
        return false;
    *out = QTime(h, m, sec, ms);
    // QTime rejects out-of-range values such as 25:00 or 10:61.
    return out->isValid();
}

// The forms the program and the hospital's data write dates in, read without
// any time-zone work: ISO ("2026-01-10", "2026-01-10 08:30[:00[.000]]", with
// "T" too) and the US forms ("1/10/2026", "01-10-2026", "01/10/2026 8:30[:00]
// [AM]", 24-hour without AM/PM).
bool readDateTime(QStringView t, QDate* date, QTime* time)
{
    Cursor c{ t };
    int month = 0, day = 0, year = 0;
    // ISO is chosen by a '-' at index 4: "2026-01-10" is ISO, while "01-10-2026" has its '-' at
    // index 2 and is read as US.
    const bool iso = t.size() >= 10 && t[4] == u'-';
    QChar sep = u'-';
    if (iso) {
        if (!c.number(4, 4, &year) || !c.take(u'-') || !c.number(2, 2, &month) || !c.take(u'-')
            || !c.number(2, 2, &day))
            return false;
    } else {
        if (!c.number(1, 2, &month))
            return false;
        // The first separator must also come second, so "01/10-2026" fails.
        sep = c.take(u'/') ? u'/' : (c.take(u'-') ? u'-' : QChar());
        if (sep.isNull() || !c.number(1, 2, &day) || !c.take(sep) || !c.number(4, 4, &year))
            return false;
    }
    const QDate d(year, month, day);
    // Impossible days such as 2/30/2026 fail here.
    if (!d.isValid())
        return false;
    *date = d;
    *time = QTime(0, 0);
    if (c.atEnd())
        return true;
    // a time of day after the date: ISO with " " or "T", the US form after "/" dates only
    const bool timeFollows = iso ? (c.take(u' ') || c.take(u'T')) : (sep == u'/' && c.take(u' '));
    return timeFollows && readTime(c, !iso, iso, time);
}

} // namespace

// The outputs are written only on success, and either pointer may be null.
bool parseDateTimeParts(QStringView text, QDate* date, QTime* time)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        return false;
    QDate d;
    QTime tm;
    if (!readDateTime(t, &d, &tm))
        return false;
    if (date)
        *date = d;
    if (time)
        *time = tm;
    return true;
}

// The result is an invalid QDateTime when the text is not read, and a local date-time otherwise.
QDateTime parseDateTimeText(const QString& text)
{
    QDate d;
    QTime t;
    if (!parseDateTimeParts(text, &d, &t))
        return {};
    return QDateTime(d, t);
}

QDateTime Recordset::DateTime(const QString& field) const { return StoredDate(field); }

StoredDateTime Recordset::StoredDate(const QString& field) const { return StoredDateTime::fromStored(Value(field)); }

// A NULL leaves both the date-time and the stored value empty. Date and date-time values are used
// as they are, and anything else is read from its text. The stored value is kept even when
// unreadable, so that isSet() still holds.
StoredDateTime StoredDateTime::fromStored(const QVariant& stored)
{
    StoredDateTime d;
    if (!stored.isNull()) {
        if (stored.typeId() == QMetaType::QDateTime)
            static_cast<QDateTime&>(d) = stored.toDateTime();
        else if (stored.typeId() == QMetaType::QDate)
            static_cast<QDateTime&>(d) = QDateTime(stored.toDate(), QTime(0, 0));
        else
            static_cast<QDateTime&>(d) = parseDateTimeText(stored.toString());
        d.m_stored = stored;
    }
    return d;
}

// Blank or space-only text counts as not set. Any other non-null value counts as set, even when it
// did not read as a date.
bool StoredDateTime::isSet() const
{
    if (!m_stored.isValid() || m_stored.isNull())
        return false;
    return m_stored.typeId() != QMetaType::QString || !m_stored.toString().trimmed().isEmpty();
}

} // namespace db
