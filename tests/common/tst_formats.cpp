// Text forms of dates, times and numbers.
#include "common/Formats.h"
#include <QTest>

class TestFormats : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void datePatterns_data();
    void datePatterns();
    void numberPatterns_data();
    void numberPatterns();
    void valuesFromTheDatabase_data();
    void valuesFromTheDatabase();
    void shownWhateverTheDriverGives_data();
    void shownWhateverTheDriverGives();
    void generalDate_data();
    void generalDate();
    void generalNumberAndStr_data();
    void generalNumberAndStr();
    void val_data();
    void val();
    void readTypedNumber_data();
    void readTypedNumber();
};

// Hour 14 shows as 02 PM under AM/PM and as 14 without it; hour 0 of kMorning is the case where
// the 12-hour clock shows 12 AM.
static const QDateTime kAfternoon(QDate(2012, 3, 5), QTime(14, 7, 9));
static const QDateTime kMorning(QDate(2012, 12, 25), QTime(0, 5, 0));

// The rows fix how Format reads a pattern: "mm" after an hour is minutes and elsewhere the month,
// "nn" is minutes too, letter case does not choose between them, and an AM/PM marker turns the
// hours to a 12-hour clock written in the marker's own case.
void TestFormats::datePatterns_data()
{
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::newRow("request time") << kAfternoon << "MM/DD/YYYY hh:mm:ss AM/PM" << "03/05/2012 02:07:09 PM";
    // Position, not case, decides: the MM after HH: is minutes, the MM that opens the pattern is
    // the month.
    QTest::newRow("request time, capital minutes") << kAfternoon << "MM/DD/YYYY HH:MM:SS AM/PM" << "03/05/2012 02:07:09 PM";
    QTest::newRow("stock card form") << kAfternoon << "mm/dd/yyyy hh:mm:ss AM/PM" << "03/05/2012 02:07:09 PM";
    QTest::newRow("date") << kAfternoon << "mm/dd/yyyy" << "03/05/2012";
    QTest::newRow("date, capitals") << kAfternoon << "MM/DD/YYYY" << "03/05/2012";
    QTest::newRow("short time, no blank") << kAfternoon << "hh:mmAM/PM" << "02:07PM";
    QTest::newRow("short time, blank") << kAfternoon << "hh:mm AM/PM" << "02:07 PM";
    QTest::newRow("time with seconds") << kAfternoon << "hh:mm:ss AM/PM" << "02:07:09 PM";
    QTest::newRow("date and short time") << kAfternoon << "mm/dd/yyyy hh:mmAM/PM" << "03/05/2012 02:07PM";
    // "nn" gives the same 07 minutes that "mm" after the hour gives.
    QTest::newRow("n for minutes") << kAfternoon << "MM/DD/YYYY hh:nn AM/PM" << "03/05/2012 02:07 PM";
    // Under AM/PM hour 0 is 12 AM and hour 12 is 12 PM, never 00.
    QTest::newRow("after midnight is 12 AM") << kMorning << "hh:mm:ss AM/PM" << "12:05:00 AM";
    QTest::newRow("noon is 12 PM") << QDateTime(QDate(2012, 1, 1), QTime(12, 0)) << "hh:mmAM/PM" << "12:00PM";
    QTest::newRow("24-hour clock without AM/PM") << kAfternoon << "hh:mm" << "14:07";
    // A single "h" drops the hour's leading zero, and a lower-case marker gives "pm".
    QTest::newRow("lower-case am/pm") << kAfternoon << "h:mm am/pm" << "2:07 pm";
    // "mmmm" gives the month's full name and a single "d" the day with no leading zero.
    QTest::newRow("month name") << kAfternoon << "mmmm d, yyyy" << "March 5, 2012";
}

void TestFormats::datePatterns()
{
    QFETCH(QDateTime, value);
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QCOMPARE(Formats::Format(value, pattern), text);
}

// Rounding is half away from zero on the figure as written: 2.675 is held as a double just under
// 2.675, so plain binary rounding would give 2.67, yet the row asks for 2.68.
void TestFormats::numberPatterns_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::newRow("amount") << 150.0 << "0.00" << "150.00";
    QTest::newRow("amount rounds half up") << 2.675 << "0.00" << "2.68";
    QTest::newRow("amount rounds half away from zero") << -2.675 << "0.00" << "-2.68";
    QTest::newRow("amount below one") << 0.5 << "0.00" << "0.50";
    QTest::newRow("zero amount") << 0.0 << "0.00" << "0.00";
    // A value that rounds to zero shows no minus sign: -0.001 gives "0.00", not "-0.00".
    QTest::newRow("tiny negative is zero") << -0.001 << "0.00" << "0.00";
    QTest::newRow("no grouping") << 1234567.891 << "0.00" << "1234567.89";
    // Rounding can add a digit: 999.995 goes to 1000.00.
    QTest::newRow("carry into a new digit") << 999.995 << "0.00" << "1000.00";
    // "0" keeps no decimals, and 2.5 rounds half away from zero to 3.
    QTest::newRow("whole") << 2.5 << "0" << "3";
    QTest::newRow("whole negative") << -7.0 << "0" << "-7";
    // Only "#,##0.00" groups by thousands; "0.00" never does.
    QTest::newRow("grouped") << 1234567.891 << "#,##0.00" << "1,234,567.89";
    // "#" decimals are dropped when they are zero: 2.5 shows "2.5", not "2.50".
    QTest::newRow("optional decimals") << 2.5 << "0.##" << "2.5";
}

void TestFormats::numberPatterns()
{
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QCOMPARE(Formats::Format(value, pattern), text);
}

// Database values arrive as variants: null and empty text give an empty string, text that reads as
// a date or a number takes the pattern, and text that reads as neither comes back unchanged.
void TestFormats::valuesFromTheDatabase_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::newRow("null date") << QVariant() << "mm/dd/yyyy" << "";
    QTest::newRow("empty text") << QVariant(QString()) << "mm/dd/yyyy" << "";
    // A stored date-time text is read before formatting, so under a time pattern only its time
    // shows.
    QTest::newRow("stored date-time text") << QVariant(QStringLiteral("2012-03-05 14:07:00")) << "hh:mmAM/PM" << "02:07PM";
    QTest::newRow("stored date text") << QVariant(QStringLiteral("2012-03-05")) << "mm/dd/yyyy" << "03/05/2012";
    QTest::newRow("typed date text") << QVariant(QStringLiteral("3/5/2012")) << "mm/dd/yyyy" << "03/05/2012";
    QTest::newRow("text that is no date stays") << QVariant(QStringLiteral("N/A")) << "mm/dd/yyyy" << "N/A";
    QTest::newRow("numeric text amount") << QVariant(QStringLiteral("12.5")) << "0.00" << "12.50";
    // An integer variant is formatted like a double: 12 becomes "12.00".
    QTest::newRow("integer amount") << QVariant(qint64(12)) << "0.00" << "12.00";
    QTest::newRow("text that is no number stays") << QVariant(QStringLiteral("abc")) << "0.00" << "abc";
    QTest::newRow("null amount") << QVariant() << "0.00" << "";
}

void TestFormats::valuesFromTheDatabase()
{
    QFETCH(QVariant, value);
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QCOMPARE(Formats::Format(value, pattern), text);
}

// One value as each driver hands it over: the embedded database's text, the
// ODBC driver's date-time, date and numbers, and the hospital's own stored texts.
void TestFormats::shownWhateverTheDriverGives_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("general");
    QTest::addColumn<QString>("listed"); // in the request-time form of the lists
    // The request-time form, month/day/year with a 12-hour time, seconds and AM/PM, which every
    // RequestTime row expects for a value with a time.
    const QString at10 = QStringLiteral("12/01/2026 10:00:00 AM");
    QTest::newRow("date-time value") << QVariant(QDateTime(QDate(2026, 12, 1), QTime(10, 0))) << "12/01/2026 10:00:00 AM" << at10;
    QTest::newRow("ISO text with T and ms") << QVariant(QStringLiteral("2026-12-01T10:00:00.000")) << "12/01/2026 10:00:00 AM" << at10;
    QTest::newRow("ISO text") << QVariant(QStringLiteral("2026-12-01 10:00:00")) << "12/01/2026 10:00:00 AM" << at10;
    QTest::newRow("hospital's US text") << QVariant(QStringLiteral("12/01/2026 10:00:00 AM")) << "12/01/2026 10:00:00 AM" << at10;
    // A date with no time shows as the date alone, while RequestTime adds midnight as 12:00:00 AM.
    QTest::newRow("hospital's short text") << QVariant(QStringLiteral("3/5/2026")) << "03/05/2026" << "03/05/2026 12:00:00 AM";
    QTest::newRow("date value") << QVariant(QDate(2026, 3, 5)) << "03/05/2026" << "03/05/2026 12:00:00 AM";
    // A date-time at exactly midnight counts as a date alone for Shown.
    QTest::newRow("midnight date-time") << QVariant(QDateTime(QDate(2026, 3, 5), QTime(0, 0))) << "03/05/2026" << "03/05/2026 12:00:00 AM";
    // Numbers show in their shortest form: 150.0 gives "150", with no decimals.
    QTest::newRow("decimal as double") << QVariant(150.5) << "150.5" << "150.5";
    QTest::newRow("whole decimal") << QVariant(150.0) << "150" << "150";
    QTest::newRow("integer") << QVariant(qint64(42)) << "42" << "42";
    // Digit text is not read as a number, so its leading zeros stay.
    QTest::newRow("code with zeros stays") << QVariant(QStringLiteral("0012")) << "0012" << "0012";
    // Month 13 and day 45 make no date, so both functions give the text back as it was.
    QTest::newRow("unreadable date stays") << QVariant(QStringLiteral("13/45/2026")) << "13/45/2026" << "13/45/2026";
    QTest::newRow("text") << QVariant(QStringLiteral("CREATININE")) << "CREATININE" << "CREATININE";
    QTest::newRow("null") << QVariant() << "" << "";
}

void TestFormats::shownWhateverTheDriverGives()
{
    QFETCH(QVariant, value);
    QFETCH(QString, general);
    QFETCH(QString, listed);
    QCOMPARE(Formats::Shown(value), general);
    QCOMPARE(Formats::RequestTime(value), listed);
}

// GeneralDate pads month and day to two digits but not the hour, "2:07:09 PM", drops the time at
// midnight and, for this file's earliest date, drops the date.
void TestFormats::generalDate_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("date and time") << QVariant(kAfternoon) << "03/05/2012 2:07:09 PM";
    QTest::newRow("midnight shows the date only") << QVariant(QDateTime(QDate(1960, 7, 1), QTime(0, 0))) << "07/01/1960";
    QTest::newRow("half past midnight") << QVariant(QDateTime(QDate(2024, 12, 31), QTime(0, 30, 5))) << "12/31/2024 12:30:05 AM";
    QTest::newRow("noon") << QVariant(QDateTime(QDate(2024, 1, 9), QTime(12, 0, 0))) << "01/09/2024 12:00:00 PM";
    // This row's date counts as no date at all, so only the time shows.
    QTest::newRow("time alone") << QVariant(QDateTime(QDate(1899, 12, 30), QTime(23, 59, 59))) << "11:59:59 PM";
    QTest::newRow("stored text") << QVariant(QStringLiteral("1960-07-01")) << "07/01/1960";
    QTest::newRow("null") << QVariant() << "";
}

void TestFormats::generalDate()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QCOMPARE(Formats::GeneralDate(value), text);
}

// GeneralNumber writes at most 15 significant figures and never an exponent; Str gives the same
// text with a blank in front of zero and positive values, the minus sign taking that place on a
// negative one.
void TestFormats::generalNumberAndStr_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("general");
    QTest::addColumn<QString>("str");
    QTest::newRow("whole") << 2.0 << "2" << " 2";
    QTest::newRow("fraction") << 150.5 << "150.5" << " 150.5";
    QTest::newRow("negative") << -2.0 << "-2" << "-2";
    QTest::newRow("zero") << 0.0 << "0" << " 0";
    // 0.1 + 0.2 is 0.30000000000000004 as a double; cut to 15 figures it shows "0.3".
    QTest::newRow("fifteen digits") << 0.1 + 0.2 << "0.3" << " 0.3";
    QTest::newRow("large") << 123456789012.0 << "123456789012" << " 123456789012";
    // Written out in figures, never in exponent form.
    QTest::newRow("the largest figure taken") << 9999999999999.99 << "9999999999999.99" << " 9999999999999.99";
    // Past 15 figures the value is written out with zeros, never as 3.5e17.
    QTest::newRow("beyond fifteen figures") << 3.5e17 << "350000000000000000" << " 350000000000000000";
    QTest::newRow("twenty figures") << 1e20 << "100000000000000000000" << " 100000000000000000000";
    QTest::newRow("negative, beyond fifteen figures") << -1.5e16 << "-15000000000000000" << "-15000000000000000";
    // The double 123456789012345680 is rounded to 15 figures, 123456789012346, and the three
    // places left over show as zeros.
    QTest::newRow("fifteen figures rounded") << 123456789012345678.0 << "123456789012346000" << " 123456789012346000";
    QTest::newRow("a millionth") << 0.000001 << "0.000001" << " 0.000001";
    QTest::newRow("small, with figures") << -0.00000125 << "-0.00000125" << "-0.00000125";
}

void TestFormats::generalNumberAndStr()
{
    QFETCH(double, value);
    QFETCH(QString, general);
    QFETCH(QString, str);
    QCOMPARE(Formats::GeneralNumber(value), general);
    QCOMPARE(Formats::Str(value), str);
}

// Val reads the number that opens the text: leading blanks are skipped, reading stops at the first
// character that cannot continue the number, an exponent counts, and text with no number gives 0.
void TestFormats::val_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("plain") << "12" << 12.0;
    QTest::newRow("leading blanks") << "   3.5" << 3.5;
    QTest::newRow("trailing text") << "150.00 PHP" << 150.0;
    QTest::newRow("negative") << "-2" << -2.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("no number") << "abc" << 0.0;
    QTest::newRow("starts with a point") << ".5" << 0.5;
    QTest::newRow("exponent") << "1e3x" << 1000.0;
}

void TestFormats::val()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(Formats::Val(text), value);
}

// ReadTypedNumber takes only a text that is wholly a plain figure: blanks around it are trimmed,
// commas stand only between groups of exactly three digits, one point at most, and no exponent,
// letter or slash; anything else returns false.
void TestFormats::readTypedNumber_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("read");
    QTest::addColumn<double>("value");
    QTest::newRow("plain") << "1500" << true << 1500.0;
    QTest::newRow("thousands separated") << "1,500" << true << 1500.0;
    QTest::newRow("millions with cents") << "1,234,567.89" << true << 1234567.89;
    QTest::newRow("cents only") << ".5" << true << 0.5;
    QTest::newRow("a point last") << "4." << true << 4.0;
    QTest::newRow("blanks around") << "  2 " << true << 2.0;
    QTest::newRow("negative") << "-20" << true << -20.0;
    QTest::newRow("letters") << "abc" << false << 0.0;
    QTest::newRow("two points") << "1.5.2" << false << 0.0;
    // "1,50" has a group of two after its comma and "1,5000" a group of four, so both are refused.
    QTest::newRow("a comma out of place") << "1,50" << false << 0.0;
    QTest::newRow("a group of four") << "1,5000" << false << 0.0;
    QTest::newRow("a comma in the cents") << "1.500,5" << false << 0.0;
    QTest::newRow("figures then letters") << "12abc" << false << 0.0;
    QTest::newRow("a fraction") << "1/2" << false << 0.0;
    QTest::newRow("an exponent") << "1e3" << false << 0.0;
    QTest::newRow("a point alone") << "." << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
}

void TestFormats::readTypedNumber()
{
    QFETCH(QString, typed);
    QFETCH(bool, read);
    QFETCH(double, value);
    // v starts at -1 so a read that reports success without writing shows as a mismatch; after a
    // refusal v is not checked.
    double v = -1;
    QCOMPARE(Formats::ReadTypedNumber(typed, &v), read);
    if (read)
        QCOMPARE(v, value);
}

QTEST_GUILESS_MAIN(TestFormats)
#include "tst_formats.moc"
