/*
 * Turns stored values into display text and reads typed numbers back. Dates and times go through a
 * pattern interpreter whose tokens are runs of letters, matched without regard to case, with names
 * always in US English. Numbers go through formatNumber, which rounds on decimal text and supports
 * a negative section and literal text around the digits. Format, Shown and GeneralDate choose the
 * path from the QVariant type, and a pattern with no 0 or # makes a plain number a day count from
 * the zero date. Val reads a leading number loosely, while ReadTypedNumber accepts only a whole,
 * well-formed entry.
 */
#include "Formats.h"
#include "platform/db/Recordset.h"
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace Formats {

namespace {

const QDate kZeroDate(1899, 12, 30); // the date of a bare time of day

// A pattern counts as numeric when it holds a 0 or #; Format sends a number with any other pattern
// to the date interpreter instead.
bool isNumberPattern(const QString& p) { return p.contains('0') || p.contains('#'); }

// Values 0 to 99 are built from two characters directly; anything else is only padded to width
// two, so 123 stays "123".
QString twoDigits(int v)
{
    if (v >= 0 && v < 100) {
        const QChar c[2] = { QChar(u'0' + v / 10), QChar(u'0' + v % 10) };
        return QString(c, 2);
    }
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// The general date form is written for every date cell of the lists, so it is
// built directly rather than through the pattern interpreter.
QString generalDay(const QDate& d)
{
    // Month and day are padded to two figures and the year to four, so month 7, day 3, year 45
    // give "07/03/0045".
    return twoDigits(d.month()) + u'/' + twoDigits(d.day()) + u'/'
        + QString::number(d.year()).rightJustified(4, u'0');
}

QString generalTime(const QTime& t)
{
    // Hours 0 and 12 both show as 12, and the hour is not padded: 00:05:09 gives "12:05:09 AM" and
    // 13:30:00 gives "1:30:00 PM".
    const int h12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QString::number(h12) + u':' + twoDigits(t.minute()) + u':' + twoDigits(t.second())
        + (t.hour() < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
}

int runLength(const QString& p, int i)
{
    // Counts how many characters from i repeat p[i] ignoring case, so "mM" is one run of two; i
    // must lie inside p, and the result is at least 1.
    const QChar c = p[i].toLower();
    int n = 0;
    while (i + n < p.size() && p[i + n].toLower() == c)
        ++n;
    return n;
}

QString formatDate(const QDate& d, const QTime& t, const QString& p)
{
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    // AM/PM or A/P anywhere in the pattern puts every hour run on the 12-hour clock, even one
    // written before the marker.
    const bool twelve = p.contains(QStringLiteral("AM/PM"), Qt::CaseInsensitive)
                        || p.contains(QStringLiteral("A/P"), Qt::CaseInsensitive);
    QString out;
    // Set by an hour run so that a following m or mm means minutes. Any y, d, m, n or s run clears
    // it, while literal text, quoted text and markers leave it alone, so in "h:mm" the colon does
    // not break the link.
    bool afterHour = false;
    for (int i = 0; i < p.size();) {
        const QChar c = p[i];
        const QChar lc = c.toLower();
        // AM/PM is tried before A/P, and the case of the marker's first letter picks the output
        // case, so "am/pm" at 15:00 writes "pm".
        if (p.mid(i, 5).compare(QStringLiteral("AM/PM"), Qt::CaseInsensitive) == 0) {
            const bool upper = p[i].isUpper();
            const QString s = t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            out += upper ? s : s.toLower();
            i += 5;
            continue;
        }
        if (p.mid(i, 3).compare(QStringLiteral("A/P"), Qt::CaseInsensitive) == 0) {
            const bool upper = p[i].isUpper();
            const QString s = t.hour() < 12 ? QStringLiteral("A") : QStringLiteral("P");
            out += upper ? s : s.toLower();
            i += 3;
            continue;
        }
        // A backslash copies the next character as it is; a backslash at the very end falls
        // through and is copied as a literal run.
        if (c == '\\' && i + 1 < p.size()) {
            out += p[i + 1];
            i += 2;
            continue;
        }
        // Quoted text is copied without its quotes; a quote left open takes the rest of the
        // pattern.
        if (c == '"') {
            const int end = p.indexOf('"', i + 1);
            out += p.mid(i + 1, (end < 0 ? p.size() : end) - i - 1);
            i = end < 0 ? p.size() : end + 1;
            continue;
        }
        const int n = runLength(p, i);
        if (lc == 'y') {
            // Three or more y give the year padded to four figures; one or two give its last two
            // figures.
            out += n >= 3 ? QString::number(d.year()).rightJustified(4, '0') : twoDigits(d.year() % 100);
            afterHour = false;
        } else if (lc == 'd') {
            // d and dd give the day number; ddd and dddd give the short and long weekday name in
            // US English whatever the system locale.
            if (n >= 4)
                out += en.dayName(d.dayOfWeek(), QLocale::LongFormat);
            else if (n == 3)
                out += en.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else
                out += n == 2 ? twoDigits(d.day()) : QString::number(d.day());
            afterHour = false;
        } else if (lc == 'm') {
            // After an hour, m or mm reads as minutes, while mmm and longer stay month names. For
            // example, "hh:mm AM/PM" at 13:05 gives "01:05 PM".
            if (afterHour && n <= 2) {
                out += n == 2 ? twoDigits(t.minute()) : QString::number(t.minute());
            } else if (n >= 4) {
                out += en.monthName(d.month(), QLocale::LongFormat);
            } else if (n == 3) {
                out += en.monthName(d.month(), QLocale::ShortFormat);
            } else {
                out += n == 2 ? twoDigits(d.month()) : QString::number(d.month());
            }
            afterHour = false;
        } else if (lc == 'h') {
            int h = t.hour();
            if (twelve) {
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += n >= 2 ? twoDigits(h) : QString::number(h);
            afterHour = true;
        } else if (lc == 'n') {
            out += n >= 2 ? twoDigits(t.minute()) : QString::number(t.minute());
            afterHour = false;
        } else if (lc == 's') {
            out += n >= 2 ? twoDigits(t.second()) : QString::number(t.second());
            afterHour = false;
        } else {
            // Any other run, such as / or : or a lone letter, is copied unchanged, all n
            // characters at once.
            out += QString(n, c);
        }
        i += n;
    }
    return out;
}

// Rounds half away from zero at `decimals`, on the decimal text of the value so
// that 2.675 rounds up as written.
QString fixed(double v, int decimals)
{
    // The absolute value is printed with six spare decimals (20 at most) and rounded on that text;
    // adding the sign is left to the caller.
    const QString exact = QString::number(std::fabs(v), 'f', qMin(decimals + 6, 20));
    const int dot = exact.indexOf('.');
    QString intPart = dot < 0 ? exact : exact.left(dot);
    QString frac = dot < 0 ? QString() : exact.mid(dot + 1);
    // Padding to decimals + 1 places guarantees a rounding digit at index decimals, even for whole
    // numbers.
    frac = frac.leftJustified(decimals + 1, '0');
    const bool up = frac[decimals] >= '5';
    QString digits = intPart + frac.left(decimals);
    // The carry runs left through nines and may add a figure: 9.995 to two decimals gives digits
    // "999", then "1000", then "10.00".
    if (up) {
        int i = int(digits.size()) - 1;
        while (i >= 0) {
            if (digits[i] == '9') {
                digits[i] = '0';
                --i;
            } else {
                digits[i] = QChar(digits[i].unicode() + 1);
                break;
            }
        }
        if (i < 0)
            digits.prepend('1');
    }
    const int intLen = int(digits.size()) - decimals;
    QString r = digits.left(intLen);
    if (decimals > 0)
        r += '.' + digits.mid(intLen);
    return r;
}

QString formatNumber(double v, const QString& pattern)
{
    QString p = pattern;
    // sections: positive;negative;zero
    const QStringList sections = pattern.split(';');
    // A second section formats negative values. The digits come from the absolute value and no
    // minus is added, so "0.00;(0.00)" with -3.5 gives "(3.50)".
    if (sections.size() > 1 && v < 0)
        p = sections[1];
    else
        p = sections[0];
    const int dot = p.indexOf('.');
    const QString intPat = dot < 0 ? p : p.left(dot);
    const QString fracPat = dot < 0 ? QString() : p.mid(dot + 1);
    int decimals = 0;
    int minFrac = 0;
    // Every 0 or # after the point is a decimal to round to, and places up to the last 0 are kept
    // even when zero, so "0.0#" keeps at least one decimal.
    for (QChar c : fracPat) {
        if (c == '0') {
            ++decimals;
            minFrac = decimals;
        } else if (c == '#') {
            ++decimals;
        }
    }
    // Each 0 before the point asks for one integer figure; a comma anywhere there turns on
    // grouping by three.
    int minInt = 0;
    for (QChar c : intPat)
        if (c == '0')
            ++minInt;
    const bool group = intPat.contains(',');
    QString num = fixed(v, decimals);
    QString ip = num.section('.', 0, 0);
    QString fp = num.contains('.') ? num.section('.', 1) : QString();
    while (fp.size() > minFrac && fp.endsWith('0'))
        fp.chop(1);
    // Leading zeros are stripped and then restored up to minInt, so "#.##" writes 0.5 as ".5" and
    // "000" writes 7 as "007".
    ip.remove(QRegularExpression(QStringLiteral("^0+")));
    if (ip.size() < minInt)
        ip = ip.rightJustified(minInt, '0');
    if (group && ip.size() > 3) {
        // Commas go in from the right every three figures, so "1234567" becomes "1,234,567".
        for (int i = int(ip.size()) - 3; i > 0; i -= 3)
            ip.insert(i, ',');
    }
    QString body = ip;
    // The point is written when decimals remain or are required. A pattern ending in a bare point
    // keeps it, so "0." writes 3 as "3.", while "0.##" writes 3 as "3".
    if (!fp.isEmpty() || (dot >= 0 && minFrac > 0))
        body += '.' + fp;
    else if (dot >= 0 && fracPat.isEmpty())
        body += '.';
    // When rounding leaves only zeros the minus is dropped, so -0.001 with "0.00" gives "0.00".
    bool allZero = true;
    for (QChar c : body)
        if (c.isDigit() && c != '0')
            allZero = false;
    // literal text around the digits (a leading/trailing text in the pattern)
    QString prefix, suffix;
    {
        // Text before the first and after the last of 0, #, point or comma is copied around the
        // digits as prefix and suffix.
        int first = -1, last = -1;
        for (int i = 0; i < p.size(); ++i)
            if (p[i] == '0' || p[i] == '#' || p[i] == '.' || p[i] == ',') {
                if (first < 0)
                    first = i;
                last = i;
            }
        if (first > 0)
            prefix = p.left(first);
        if (last >= 0 && last + 1 < p.size())
            suffix = p.mid(last + 1);
    }
    const bool negative = v < 0 && !allZero && sections.size() < 2;
    return (negative ? QStringLiteral("-") : QString()) + prefix + body + suffix;
}

bool readNumber(const QString& text, double* out)
{
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    if (ok)
        *out = d;
    return ok;
}

QString formatDate(const QDateTime& dt, const QString& p) { return formatDate(dt.date(), dt.time(), p); }

// A day and time as the general date form writes them.
QString generalDate(const QDate& d, const QTime& t)
{
    // Midnight shows the date alone, and a time on the zero date shows the time alone; the zero
    // date at midnight still shows as a date.
    const bool midnight = t == QTime(0, 0);
    if (d == kZeroDate && !midnight)
        return generalTime(t);
    if (midnight)
        return generalDay(d);
    return generalDay(d) + u' ' + generalTime(t);
}

} // namespace

bool ToDateParts(const QVariant& v, QDate* date, QTime* time)
{
    // Null or invalid values, and any type other than text, date, time or date-time, give false
    // and leave the outputs as they were.
    if (!v.isValid() || v.isNull())
        return false;
    switch (v.typeId()) {
    case QMetaType::QString:
        return db::parseDateTimeParts(v.toString(), date, time);
    // A bare date gets midnight and a bare time gets the zero date, so generalDate later shows
    // only the half that was given.
    case QMetaType::QDate:
        *date = v.toDate();
        *time = QTime(0, 0);
        return date->isValid();
    case QMetaType::QTime:
        *date = kZeroDate;
        *time = v.toTime();
        return time->isValid();
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        *date = dt.date();
        *time = dt.time();
        return dt.isValid();
    }
    default:
        return false;
    }
}

QDateTime ToDateTime(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    // Same mapping as ToDateParts, joined into one value; unsupported types give an invalid
    // QDateTime, which Format turns into empty text.
    switch (v.typeId()) {
    case QMetaType::QDateTime: return v.toDateTime();
    case QMetaType::QDate: return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QTime: return QDateTime(kZeroDate, v.toTime());
    case QMetaType::QString: return db::parseDateTimeText(v.toString());
    default: break;
    }
    return {};
}

QString Format(const QDateTime& value, const QString& pattern)
{
    if (!value.isValid())
        return QString();
    return formatDate(value, pattern);
}

QString Format(double value, const QString& pattern)
{
    if (!isNumberPattern(pattern)) {
        // a number as a date: days since the zero date
        const qint64 secs = qRound64(value * 86400.0);
        return formatDate(QDateTime(kZeroDate, QTime(0, 0)).addSecs(secs), pattern);
    }
    return formatNumber(value, pattern);
}

QString Format(const QVariant& value, const QString& pattern)
{
    if (!value.isValid() || value.isNull())
        return QString();
    const int type = value.typeId();
    // Text is reread according to the pattern's kind: a number pattern parses it as a number, any
    // other as a date. Text that does not parse is shown as stored, and empty text stays empty.
    if (type == QMetaType::QString) {
        const QString s = value.toString();
        if (s.isEmpty())
            return s;
        if (isNumberPattern(pattern)) {
            double d = 0;
            return readNumber(s, &d) ? formatNumber(d, pattern) : s;
        }
        QDate d;
        QTime t;
        return db::parseDateTimeParts(s, &d, &t) ? formatDate(d, t, pattern) : s;
    }
    if (type == QMetaType::QDateTime || type == QMetaType::QDate || type == QMetaType::QTime)
        return Format(ToDateTime(value), pattern);
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok ? Format(d, pattern) : value.toString();
}

QString RequestTime(const QDateTime& v) { return Format(v, RequestTimePattern); }
// Uses one pattern for both forms, so a stored date with no time is formatted at midnight rather
// than in general form.
QString RequestTime(const QVariant& v) { return Shown(v, RequestTimePattern, RequestTimePattern); }
QString DateText(const QDateTime& v) { return Format(v, DatePattern); }
QString DateText(const QVariant& v) { return Format(v, DatePattern); }
QString DateText(const db::StoredDateTime& v) { return Format(v, DatePattern); }
// As with RequestTime, the stored value goes through Shown with the same pattern for both forms.
QString Format(const db::StoredDateTime& v, const QString& pattern) { return Shown(v.stored(), pattern, pattern); }
QString ShortTime(const QDateTime& v) { return Format(v, ShortTimePattern); }
QString ShortTime(const QVariant& v) { return Format(v, ShortTimePattern); }
// Goes straight to the number formatter, so the value is never read as a date, whatever the
// pattern holds.
QString Amount(double v) { return formatNumber(v, AmountPattern); }

QString GeneralDate(const QDateTime& v)
{
    if (!v.isValid())
        return QString();
    return generalDate(v.date(), v.time());
}

QString GeneralDate(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    QDate d;
    QTime t;
    // A value that does not convert to a date is shown by its own text rather than as empty text.
    return ToDateParts(v, &d, &t) ? generalDate(d, t) : v.toString();
}

namespace {

// A value as a day and a time of day, and whether it carries a time at all
// (a date value, or a text with the date alone, does not).
bool storedDate(const QVariant& v, QDate* d, QTime* t, bool* hasTime)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
        *hasTime = false;
        break;
    case QMetaType::QString: {
        const QStringView s = QStringView(v.toString()).trimmed();
        // a date alone is at most "MM/DD/YYYY" or "YYYY-MM-DD" long
        *hasTime = s.size() > 10;
        break;
    }
    // Times and date-times count as carrying a time; a bare time sits on the zero date and so
    // shows alone in general form.
    default:
        *hasTime = true;
        break;
    }
    return ToDateParts(v, d, t);
}

} // namespace

QString Shown(const QVariant& v) { return Shown(v, QString(), QString()); }

QString Shown(const QVariant& v, const QString& dateTimePattern, const QString& datePattern)
{
    if (!v.isValid() || v.isNull())
        return QString();
    // These types take no pattern: floating values are written in general number form, integers as
    // plain figures, bools as "True" or "False", and bytes are read as UTF-8.
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return GeneralNumber(v.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return v.toString();
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        break;
    }
    QDate d;
    QTime t;
    bool hasTime = true;
    // Everything else is tried as a date; a value that does not parse is shown as its own text.
    if (!storedDate(v, &d, &t, &hasTime))
        return v.toString();
    const QString& pattern = hasTime ? dateTimePattern : datePattern;
    // An empty pattern, which Shown(v) passes for both forms, gives the general date form; a value
    // without a time is given midnight, so only its date shows.
    if (pattern.isEmpty())
        return generalDate(d, hasTime ? t : QTime(0, 0));
    return formatDate(d, hasTime ? t : QTime(0, 0), pattern);
}

QString GeneralNumber(double v)
{
    if (v == 0)
        return QStringLiteral("0");
    // Uses fifteen significant figures, and only an exponent form is rewritten below. The zero
    // test also catches -0, so it never prints as "-0".
    QString s = QString::number(v, 'g', 15);
    const int e = s.indexOf(QLatin1Char('e'));
    if (e < 0 || !std::isfinite(v))
        return s;
    // The exponent form's figures written out: its point moved by the exponent.
    const bool negative = s.startsWith(QLatin1Char('-'));
    const QString mantissa = s.mid(negative ? 1 : 0, e - (negative ? 1 : 0));
    const int point = int(mantissa.indexOf(QLatin1Char('.')));
    QString digits = mantissa;
    digits.remove(QLatin1Char('.'));
    // at is where the point lands in digits: 1.5e-05 has point 1 and exponent -5, so at is -4 and
    // the result is "0.000015"; an at beyond the digits pads with zeros instead.
    const int at = (point < 0 ? int(mantissa.size()) : point) + s.mid(e + 1).toInt();
    QString out;
    if (at <= 0)
        out = QStringLiteral("0.") + QString(-at, QLatin1Char('0')) + digits;
    else if (at >= digits.size())
        out = digits + QString(at - digits.size(), QLatin1Char('0'));
    else
        out = digits.left(at) + QLatin1Char('.') + digits.mid(at);
    return negative ? QLatin1Char('-') + out : out;
}

// Compares the magnitude only, bound included, so the same limit applies to negative values.
bool WithinLargestFigure(double v) { return std::fabs(v) <= LargestFigure; }

// A non-negative value gets a leading space in place of a sign: 5 gives " 5" and -5 gives "-5".
QString Str(double v) { return v < 0 ? GeneralNumber(v) : QStringLiteral(" ") + GeneralNumber(v); }

double Val(const QString& text)
{
    // Reads the longest leading number and ignores the rest: "  12.5kg" gives 12.5, "1e3x" gives
    // 1000, "1e" gives 1, and text with no figure gives 0.
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
        ++i;
    const int start = i;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    int digits = 0;
    // isDigit alone would also accept figures from other scripts; the below-128 test keeps ASCII 0
    // to 9 only.
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
            ++i;
            ++digits;
        }
    }
    // Figures on either side of the point count, so ".5" reads as 0.5, while "." or "-" alone
    // gives 0.
    if (digits == 0)
        return 0;
    int end = i;
    // An exponent is taken only when figures follow the e and its sign; otherwise end stays before
    // the e.
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        int j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-'))
            ++j;
        int expDigits = 0;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128) {
            ++j;
            ++expDigits;
        }
        if (expDigits > 0)
            end = j;
    }
    bool ok = false;
    const double d = text.mid(start, end - start).toDouble(&ok);
    return ok ? d : 0;
}

bool ReadTypedNumber(const QString& text, double* value)
{
    // a minus sign, figures grouped by three with commas or not, then a
    // decimal part; at least one figure somewhere
    static const QRegularExpression typed(
        QStringLiteral("^-?(?=.*[0-9])(?:[0-9]{1,3}(?:,[0-9]{3})+|[0-9]*)(?:\\.[0-9]*)?$"));
    QString t = text.trimmed();
    if (!typed.match(t).hasMatch())
        return false;
    // Commas were only checked as group marks, so they are removed before conversion; value may be
    // null when the caller only needs to check the text.
    t.remove(QLatin1Char(','));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        return false;
    if (value)
        *value = v;
    return true;
}

} // namespace Formats
