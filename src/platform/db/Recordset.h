#pragma once
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <limits>
#include <memory>
#include <vector>

struct sqlite3_stmt;

namespace db {

class StoredDateTime;
class Recordset;

// The cells of a result as the embedded database hands them over: numbers as
// they are, texts as their UTF-8 bytes in one block. A cell becomes a QVariant
// only when it is read, so a result of thousands of rows costs little more than
// the database's own work to open.
class CompactRows {
public:
    explicit CompactRows(int columns) : m_columns(columns) {}
    // Appends the current row of a statement.
    void appendRow(sqlite3_stmt* st);
    // Appends a row of values (one per column) read from another result.
    void appendValues(const QVector<QVariant>& values);
    int rowCount() const { return m_columns ? int(m_cellCount / size_t(m_columns)) : 0; }
    int columnCount() const { return m_columns; }
    QVariant value(int row, int col) const;

private:
    enum Type : quint8 { Null, Integer, Real, Text, Blob };
    struct Cell {
        Type type;
        quint32 length;
        union {
            qint64 integer;
            double real;
            const char* bytes;
        };
    };
    // Cells and bytes live in blocks that never move once written, so a long
    // result is never copied while it grows.
    static constexpr size_t kCellsPerBlock = 4096;
    static constexpr size_t kByteBlock = 256 * 1024;
    Cell& newCell();
    const char* keep(const void* bytes, size_t length);

    int m_columns;
    size_t m_cellCount = 0;
    std::vector<std::unique_ptr<Cell[]>> m_cells;
    std::vector<std::unique_ptr<char[]>> m_bytes;
    char* m_free = nullptr;
    size_t m_left = 0;
};

// Rows still being read from the database (Connection::ExecuteLazy): the
// statement is stepped only as far as the rows asked for.
class RowSource {
public:
    virtual ~RowSource() = default;
    // Reads rows until `rows` are there or the result has ended.
    virtual void fetch(int rows) = 0;
    virtual bool finished() const = 0;
    // The same, but a source that reads in steps may stop after the step in
    // which `msecs` have passed, with fewer rows and the result not ended.
    virtual void fetchWithin(int rows, int /*msecs*/) { fetch(rows); }
};

// A long result read forward a page at a time (Connection::ExecuteStream):
// each page is a result of its own, and the stream keeps none of the rows it
// has handed over, so a result of any length is walked in flat memory.
class RowStream {
public:
    virtual ~RowStream() = default;
    // The next rows, at most `rows` of them (none once the result has ended).
    virtual Recordset next(int rows) = 0;
    virtual bool atEnd() const = 0;
};

// A result. Most are materialised: every row is read when the recordset is
// opened, so the row count is known before the first read. A lazy one reads
// its rows as they are asked for; whatever needs them all (RecordCount,
// MoveLast, rows) reads the rest first, so it reads like any other. Fields are
// found by name without regard to case ("hospital #", "Admission #"
// included). The typed readers turn NULL into "", false and 0 as the windows
// expect.
class Recordset {
public:
    Recordset() = default;
    Recordset(QStringList fieldNames, QVector<QVector<QVariant>> rows);
    // Rows with the fields of `shape` (no new lookup table is built).
    Recordset(const Recordset& shape, QVector<QVector<QVariant>> rows);
    // Rows of the embedded database with the fields of `shape`, or of `fieldNames`.
    static Recordset compact(const Recordset& shape, std::shared_ptr<const CompactRows> rows);
    static Recordset compact(QStringList fieldNames, std::shared_ptr<const CompactRows> rows);
    // Rows that `source` appends to `rows` as they are asked for.
    static Recordset lazy(const Recordset& shape, std::shared_ptr<const CompactRows> rows,
                          std::shared_ptr<RowSource> source);

    // cursor
    bool EOF_() const { need(m_pos + 1); return m_pos >= m_count; }
    bool BOF() const { return m_pos < 0; }
    void MoveFirst() { m_pos = 0; }
    void MoveNext() { if (!EOF_()) ++m_pos; }
    void MoveLast() { fetchAll(); m_pos = m_count == 0 ? 0 : m_count - 1; }
    int RecordCount() const { fetchAll(); return m_count; }
    // 1-based position of the current row, as the grids use it; 0 at end of file.
    int AbsolutePosition() const { return EOF_() ? 0 : m_pos + 1; }
    void setAbsolutePosition(int pos) { m_pos = pos - 1; }
    bool isEmpty() const { need(1); return m_count == 0; }

    // A lazy result's reading: the rows read so far, whether all are, and the
    // reading of the first `rows` of them (of all).
    int FetchedCount() const { return m_count; }
    bool Complete() const { return !m_source || m_source->finished(); }
    void need(int rows) const
    {
        if (m_source && m_count < rows)
            fetchMore(rows);
    }
    void fetchAll() const { need(std::numeric_limits<int>::max()); }
    // As need(), but a list that must answer soon takes what was read once
    // about `msecs` have passed (never less than one step of the reading):
    // then FetchedCount() may stay below `rows` while Complete() is false.
    void needWithin(int rows, int msecs) const;
    // What reads the rows of a lazy result (nullptr for any other).
    const RowSource* source() const { return m_source.get(); }

    // fields
    int FieldCount() const { return int(m_fields.size()); }
    const QStringList& FieldNames() const { return m_fields; }
    bool hasField(const QString& name) const { return indexOf(name) >= 0; }
    int indexOf(const QString& name) const;

    // current row; an unknown field name raises DbError
    QVariant Value(const QString& field) const;
    QVariant Value(int index) const;
    bool IsNull(const QString& field) const;
    bool IsNull(int index) const;
    QString Text(const QString& field) const;   // NULL -> ""
    QString Text(int index) const;
    bool Bool(const QString& field) const;      // NULL -> false; "Y","T","1","TRUE" -> true
    double Num(const QString& field) const;     // NULL or not a number -> 0
    double Num(int index) const;
    qint64 Int(const QString& field) const;     // NULL or not a number -> 0
    QDateTime DateTime(const QString& field) const; // NULL or unreadable -> invalid
    StoredDateTime StoredDate(const QString& field) const;

    // whole result
    // every cell as a QVariant (made on the first call for a result of the
    // embedded database)
    const QVector<QVector<QVariant>>& rows() const;
    // one cell; a null QVariant outside the result
    QVariant at(int row, int col) const;

    // rows changed by the statement that produced this recordset (statements without rows)
    int RecordsAffected = 0;

private:
    QVariant cell(int index) const;
    void fetchMore(int rows) const;

    QStringList m_fields;
    QHash<QString, int> m_index; // lower-cased name -> column
    mutable QVector<QVector<QVariant>> m_rows;
    std::shared_ptr<const CompactRows> m_compact; // when set, the rows are here
    std::shared_ptr<RowSource> m_source;          // when set, still being read into m_compact
    mutable int m_count = 0;
    int m_pos = 0;
};

// A date and time as the hospital stored it: the date-time where the value reads
// as one (invalid otherwise), and the stored value itself, so that a value the
// program cannot read is still shown as stored (Formats::Shown) and still counts
// as set.
class StoredDateTime : public QDateTime {
public:
    StoredDateTime() = default;
    // A date-time the program itself sets (a discharge it has just written).
    StoredDateTime(const QDateTime& v) : QDateTime(v), m_stored(v.isValid() ? QVariant(v) : QVariant()) {}
    // A value as read from the database.
    static StoredDateTime fromStored(const QVariant& stored);
    const QVariant& stored() const { return m_stored; }
    // The database holds a value here (neither NULL nor blank text), readable or not.
    bool isSet() const;

private:
    QVariant m_stored;
};

// Reads "MM/DD/YYYY", "MM/DD/YYYY HH:MM:SS AM/PM", ISO dates and date-times.
QDateTime parseDateTimeText(const QString& text);
// The same into a day and a time of day, without the local time zone (which
// costs a look at the system's zone files for every local date-time made):
// the way to read the dates of long lists. False when the text is none.
bool parseDateTimeParts(QStringView text, QDate* date, QTime* time);
// Boolean rule shared by the readers and the stand-ins.
bool truthy(const QVariant& v);

} // namespace db
