#pragma once
#include "platform/db/Recordset.h"
#include <QDateTime>
#include <QString>
#include <QVariant>

// The text forms in which the program shows and passes dates, times and numbers.
namespace Formats {

// Patterns as the windows name them. Date letters are read without regard to
// case (d, m, y, h, n for minutes, s; "m" right after an hour means minutes);
// "AM/PM" switches to the 12-hour clock and prints AM or PM in the pattern's
// case. Number patterns use "0" (a digit always shown), "#" (a digit when
// needed), "." and "," (grouping); rounding is half away from zero.
inline const QString RequestTimePattern = QStringLiteral("MM/DD/YYYY hh:mm:ss AM/PM");
inline const QString DatePattern = QStringLiteral("mm/dd/yyyy");
inline const QString TimePattern = QStringLiteral("hh:mm:ss AM/PM");
inline const QString ShortTimePattern = QStringLiteral("hh:mmAM/PM");
inline const QString AmountPattern = QStringLiteral("0.00");

// A value in a pattern: a date/time (QDateTime, QDate, or a text that reads as
// one), or a number (or a text that reads as one). Null or "" gives ""; a text
// that does not read as the pattern's kind comes back unchanged.
QString Format(const QVariant& value, const QString& pattern);
QString Format(const QDateTime& value, const QString& pattern);
QString Format(double value, const QString& pattern);

// The named forms.
QString RequestTime(const QDateTime& v);   // 03/05/2012 02:07:09 PM
QString RequestTime(const QVariant& v);    // the same; "" for null, a text that is no date as stored
QString DateText(const QDateTime& v);      // 03/05/2012
QString DateText(const QVariant& v);       // "" for null
// A date as the hospital stored it (Shown): "" for null, a stored value that is
// no date as stored, never empty.
QString DateText(const db::StoredDateTime& v);
QString Format(const db::StoredDateTime& v, const QString& pattern);
QString ShortTime(const QDateTime& v);     // 02:07PM
QString ShortTime(const QVariant& v);      // "" for null
QString Amount(double v);                  // 1234.50 (no grouping)

// The largest quantity or amount the program takes, either side of zero: a
// figure beyond it is refused where it is typed, by every save and by the
// stand-ins of the hospital's procedures.
// The hospital's bill keeps its figures as decimal(18, 2), up to
// 9,999,999,999,999,999.99, and the program's own stock and package records
// keep quantities as decimal(18, 4), up to 99,999,999,999,999.9999: the
// columns are not the bound. A figure is held here (and in the embedded
// databases) as a double, which gives back any 15 significant digits exactly as
// they were typed, but not 16: 99,999,999,999,999.99 comes back as ...98 and
// 9,999,999,999,999.995 as ...994. 9,999,999,999,999.99 is the largest figure
// with cents in 15 digits: every figure up to it is held, summed into a line,
// shown and sent as typed, and every one of those columns takes it.
inline constexpr double LargestFigure = 9999999999999.99;
// Whether `v` lies within LargestFigure either side of zero.
bool WithinLargestFigure(double v);

// A date as text without a pattern: the short date, and the time of day when
// it is not midnight (03/05/2012, 03/05/2012 2:07:09 PM); "" when invalid.
QString GeneralDate(const QDateTime& v);
QString GeneralDate(const QVariant& v);
// A number as plain text: up to 15 significant digits, no grouping, no trailing
// zeros, a minus sign when negative (2, 150.5, -2). Always written out in
// figures, however large or small (350000000000000000, 0.000001), never in
// exponent form: a clerk reads it, and the typed-number reader takes it back.
QString GeneralNumber(double v);
// The same with one leading blank where a minus sign would stand (" 1", "-1").
QString Str(double v);
// The number a text begins with (leading blanks skipped), 0 when none.
double Val(const QString& text);
// A number as a clerk types it into an amount or quantity box: figures with an
// optional decimal point, thousands separated by commas or not ("1500",
// "1,500.50", ".5", "-20"), blanks around it ignored. False for anything else
// ("abc", "1.5.2", "1,50", "1/2", ""): such a text is no number to charge.
bool ReadTypedNumber(const QString& text, double* value);
// The one way a value read from the database is shown, whatever type the
// driver hands over: a date-time (or a text in any of the stored date forms:
// ISO as the embedded database and the drivers give it, the hospital's
// "3/5/2026" and "03/05/2026 10:30:00 AM") in `dateTimePattern`, a date alone
// (a date value, or a text without a time of day) in `datePattern`; a number
// (integer, floating or decimal value) as plain text (GeneralNumber); any other
// text exactly as stored, never replaced. Null gives "". Without patterns the
// general date form is used (the time of day only when it is not midnight).
QString Shown(const QVariant& v);
QString Shown(const QVariant& v, const QString& dateTimePattern, const QString& datePattern);

// A value read as a date/time; invalid when it is none.
QDateTime ToDateTime(const QVariant& v);
// A value read as a day and a time of day, without the local time zone (the
// way to read the dates of long lists); false when it is none.
bool ToDateParts(const QVariant& v, QDate* date, QTime* time);

} // namespace Formats
