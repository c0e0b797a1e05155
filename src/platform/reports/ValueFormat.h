#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace reports {

// Formats a value as a report shows it. A format made of 0, #, "," and "." is a
// number format ("#,##0.00": grouped thousands, two decimals); any other format
// is a date/time pattern ("MM/dd/yyyy hh:mm AP"), applied to dates, date-times
// and texts that read as one. A value the format does not fit shows as it is.
// Without a format: dates "MM/dd/yyyy", date-times "MM/dd/yyyy hh:mm AP",
// whole numbers without decimals.
QString formatValue(const QVariant& value, const QString& format = QString());

bool isNumberFormat(const QString& format);
QString formatNumber(double value, const QString& format);

// A value as a date-time: dates, date-times and texts in the forms the program
// writes ("mm/dd/yyyy", "MM/DD/YYYY HH:MM:SS AM/PM", ISO). Invalid when it is none.
QDateTime toDateTime(const QVariant& value);

} // namespace reports
