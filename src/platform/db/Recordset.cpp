#include "Recordset.h"
#include "DbError.h"

namespace db {

Recordset::Recordset(QStringList fieldNames, QVector<QVector<QVariant>> rows)
    : m_fields(std::move(fieldNames)), m_rows(std::move(rows))
{
    for (int i = 0; i < m_fields.size(); ++i) {
        const QString key = m_fields[i].toLower();
        if (!m_index.contains(key))
            m_index.insert(key, i);
    }
}

Recordset::Recordset(const Recordset& shape, QVector<QVector<QVariant>> rows)
    : m_fields(shape.m_fields), m_index(shape.m_index), m_rows(std::move(rows))
{
}

int Recordset::indexOf(const QString& name) const
{
    return m_index.value(name.toLower(), -1);
}

const QVariant& Recordset::cell(int index) const
{
    static const QVariant null;
    if (EOF_() || m_pos < 0)
        throw DbError(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    const auto& row = m_rows[m_pos];
    if (index < 0 || index >= row.size())
        return null;
    return row[index];
}

QVariant Recordset::Value(int index) const
{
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

double Recordset::Num(const QString& field) const
{
    const QVariant v = Value(field);
    if (v.isNull())
        return 0;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? d : 0;
}

qint64 Recordset::Int(const QString& field) const
{
    return qint64(Num(field));
}

QDateTime parseDateTimeText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    static const char* formats[] = {
        "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-ddTHH:mm:ss.zzz",
        "yyyy-MM-dd HH:mm", "MM/dd/yyyy hh:mm:ss AP", "M/d/yyyy h:mm:ss AP", "MM/dd/yyyy hh:mm AP",
        "M/d/yyyy h:mm AP", "MM/dd/yyyy HH:mm:ss", "M/d/yyyy H:mm:ss", "MM/dd/yyyy HH:mm", nullptr };
    for (int i = 0; formats[i]; ++i) {
        QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(formats[i]));
        if (dt.isValid())
            return dt;
    }
    static const char* dateFormats[] = { "yyyy-MM-dd", "MM/dd/yyyy", "M/d/yyyy", "MM-dd-yyyy", nullptr };
    for (int i = 0; dateFormats[i]; ++i) {
        QDate d = QDate::fromString(t, QString::fromLatin1(dateFormats[i]));
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
    }
    return {};
}

QDateTime Recordset::DateTime(const QString& field) const
{
    const QVariant v = Value(field);
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    return parseDateTimeText(v.toString());
}

} // namespace db
