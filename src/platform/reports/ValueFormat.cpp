/*
 * Turns a field value into the text a report prints. formatValue is the entry point: a null value
 * prints empty, and an empty format falls back to the program's shared display form. A format made
 * only of '#', '0', ',' and an optional decimal part goes through formatNumber, while any other
 * format is read as a date pattern. A value that fits neither path prints as its plain string.
 */
#include "ValueFormat.h"
#include "platform/format/Formats.h"
#include "platform/db/Recordset.h"
#include <QRegularExpression>
#include <cmath>

namespace reports {

bool isNumberFormat(const QString& format)
{
    static const QRegularExpression re(QStringLiteral(R"(^[#0,]*0?(\.[0#]+)?$)"));
    // The expression alone also matches "" or ",,", so a '0' or '#' is required besides.
    return !format.isEmpty() && re.match(format).hasMatch() && (format.contains('0') || format.contains('#'));
}

QString formatNumber(double value, const QString& format)
{
    const int dot = format.indexOf('.');
    // For "#,##0.00" the dot stands at index 5, so decimals = 8 - 5 - 1 = 2, and the comma before
    // it turns grouping on.
    const int decimals = dot < 0 ? 0 : int(format.size() - dot - 1);
    const bool grouped = format.left(dot < 0 ? format.size() : dot).contains(',');
    QString s = QString::number(std::fabs(value), 'f', decimals);
    // The sign is kept only if a nonzero digit remains after rounding, so -0.001 with "0.00"
    // prints "0.00", not "-0.00".
    const bool negative = value < 0 && s.contains(QRegularExpression(QStringLiteral("[1-9]")));
    if (grouped) {
        const int intEnd = decimals > 0 ? int(s.indexOf('.')) : int(s.size());
        // Commas go in from the right every three digits of the integer part: "1234.50" has intEnd
        // 4, gets a comma at 1 and gives "1,234.50".
        for (int i = intEnd - 3; i > 0; i -= 3)
            s.insert(i, ',');
    }
    return negative ? QStringLiteral("-") + s : s;
}

QDateTime toDateTime(const QVariant& value)
{
    return Formats::ToDateTime(value);
}

static bool isNumeric(const QVariant& v, double* out)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        *out = v.toDouble();
        return true;
    case QMetaType::QString: {
        bool ok = false;
        *out = v.toString().trimmed().toDouble(&ok);
        return ok;
    }
    default:
        return false;
    }
}

QString formatValue(const QVariant& value, const QString& format)
{
    if (value.isNull() || !value.isValid())
        return QString();
    if (format.isEmpty()) {
        // The program's one form for values read from the database, whatever
        // type the driver gave them, with the report's own date forms.
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
            const double d = value.toDouble();
            if (d != std::floor(d) || std::fabs(d) >= 1e15) {
                // Twelve figures drop what a sum of cents adds in binary;
                // a figure they cannot hold is written out whole, never in
                // exponent form.
                const QString twelve = QString::number(d, 'g', 12);
                return twelve.contains(QLatin1Char('e')) ? Formats::GeneralNumber(d) : twelve;
            }
        }
        return Formats::Shown(value, QStringLiteral("mm/dd/yyyy hh:mm AM/PM"), Formats::DatePattern);
    }
    if (isNumberFormat(format)) {
        double d = 0;
        if (isNumeric(value, &d))
            return formatNumber(d, format);
        return value.toString();
    }
    const QDateTime dt = toDateTime(value);
    if (!dt.isValid())
        return value.toString();
    return dt.toString(format);
}

} // namespace reports
