#pragma once
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace db {

// A materialised result: every row is read when the recordset is opened, so the
// row count is known before the first read. Fields are found by name without
// regard to case ("hospital #", "Admission #" included). The typed readers turn
// NULL into "", false and 0 as the windows expect.
class Recordset {
public:
    Recordset() = default;
    Recordset(QStringList fieldNames, QVector<QVector<QVariant>> rows);
    // Rows with the fields of `shape` (no new lookup table is built).
    Recordset(const Recordset& shape, QVector<QVector<QVariant>> rows);

    // cursor
    bool EOF_() const { return m_pos >= m_rows.size(); }
    bool BOF() const { return m_pos < 0; }
    void MoveFirst() { m_pos = 0; }
    void MoveNext() { if (m_pos < m_rows.size()) ++m_pos; }
    void MoveLast() { m_pos = m_rows.isEmpty() ? 0 : int(m_rows.size()) - 1; }
    int RecordCount() const { return int(m_rows.size()); }
    // 1-based position of the current row, as the grids use it; 0 at end of file.
    int AbsolutePosition() const { return EOF_() ? 0 : m_pos + 1; }
    void setAbsolutePosition(int pos) { m_pos = pos - 1; }
    bool isEmpty() const { return m_rows.isEmpty(); }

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

    // whole result
    const QVector<QVector<QVariant>>& rows() const { return m_rows; }
    QVariant at(int row, int col) const { return m_rows.value(row).value(col); }

    // rows changed by the statement that produced this recordset (statements without rows)
    int RecordsAffected = 0;

private:
    const QVariant& cell(int index) const;

    QStringList m_fields;
    QHash<QString, int> m_index; // lower-cased name -> column
    QVector<QVector<QVariant>> m_rows;
    int m_pos = 0;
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
