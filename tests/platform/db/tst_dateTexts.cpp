// Dates read from their text forms without the local time zone, and written in
// the program's forms from them.
#include "common/Formats.h"
#include "platform/db/Recordset.h"
#include <QTest>

class TestDateTexts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reads_data();
    void reads();
    void listFormsFromTexts_data();
    void listFormsFromTexts();
};

// Fills one table row per text form; the paired reads slot runs once per row, and a row whose date
// is QDate() expects both parsers to refuse the text.
void TestDateTexts::reads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time"); // invalid date: the text is no date
    const QDate jan10(2026, 1, 10);
    QTest::newRow("iso date") << "2026-01-10" << jan10 << QTime(0, 0);
    QTest::newRow("iso date-time") << "2026-01-10 08:30:05" << jan10 << QTime(8, 30, 5);
    QTest::newRow("iso with T and ms") << "2026-01-10T08:30:05.250" << jan10 << QTime(8, 30, 5, 250);
    // With only hours and minutes, the seconds come out as zero, e.g. 23:59 reads as 23:59:00.
    QTest::newRow("iso minutes") << "2026-01-10 23:59" << jan10 << QTime(23, 59);
    QTest::newRow("us date") << "01/10/2026" << jan10 << QTime(0, 0);
    QTest::newRow("us short date") << "1/10/2026" << jan10 << QTime(0, 0);
    QTest::newRow("us dashes") << "01-10-2026" << jan10 << QTime(0, 0);
    QTest::newRow("request time pm") << "01/10/2026 02:07:09 PM" << jan10 << QTime(14, 7, 9);
    QTest::newRow("general date am") << "1/10/2026 9:00:00 AM" << jan10 << QTime(9, 0);
    // On the 12-hour clock 12 AM is hour 0 and 12 PM is hour 12, so 12:15 AM gives 00:15 and 12:15
    // pm gives 12:15; the lower-case pm is accepted too.
    QTest::newRow("twelve am is midnight") << "01/10/2026 12:15 AM" << jan10 << QTime(0, 15);
    QTest::newRow("twelve pm is noon") << "01/10/2026 12:15:00 pm" << jan10 << QTime(12, 15);
    QTest::newRow("24-hour") << "01/10/2026 17:45:00" << jan10 << QTime(17, 45);
    QTest::newRow("blanks around") << "  2026-01-10  " << jan10 << QTime(0, 0);
    QTest::newRow("empty") << "" << QDate() << QTime();
    QTest::newRow("no date") << "CREATININE" << QDate() << QTime();
    QTest::newRow("day out of range") << "2026-02-30" << QDate() << QTime();
    // An hour above 12 with AM or PM is refused rather than read on the 24-hour clock.
    QTest::newRow("hour 13 pm") << "01/10/2026 13:00:00 PM" << QDate() << QTime();
    QTest::newRow("trailing text") << "2026-01-10 08:30:00 x" << QDate() << QTime();
    QTest::newRow("two-digit year") << "01/10/26" << QDate() << QTime();
}

void TestDateTexts::reads()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QFETCH(QTime, time);
    QDate d;
    QTime t;
    // Both parsers read the same text and must agree: the part reader's result says whether a date
    // was found, and the date-time reader gives an invalid value exactly when it says false.
    QCOMPARE(db::parseDateTimeParts(text, &d, &t), date.isValid());
    const QDateTime dt = db::parseDateTimeText(text);
    // On a refused text the parts written to d and t are not part of the expectation, so only the
    // invalid date-time is checked.
    if (!date.isValid()) {
        QVERIFY(!dt.isValid());
        return;
    }
    QCOMPARE(d, date);
    QCOMPARE(t, time);
    QCOMPARE(dt, QDateTime(date, time));
}

void TestDateTexts::listFormsFromTexts_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("general");
    QTest::addColumn<QString>("requestTime");
    // GeneralDate drops leading zeros on the hour and shows no time for a stored date with no time
    // part, while RequestTime always shows a padded time, so a bare date reads as 12:00:00 AM.
    QTest::newRow("stored date-time") << QVariant("2026-01-13 09:00:00") << "01/13/2026 9:00:00 AM"
                                      << "01/13/2026 09:00:00 AM";
    QTest::newRow("stored date") << QVariant("2026-01-13") << "01/13/2026" << "01/13/2026 12:00:00 AM";
    QTest::newRow("afternoon") << QVariant("2026-01-13 14:07:09") << "01/13/2026 2:07:09 PM"
                               << "01/13/2026 02:07:09 PM";
    // A null value gives empty text in both forms.
    QTest::newRow("null") << QVariant() << "" << "";
    // a stored value that is no date is shown as stored, never replaced
    QTest::newRow("not a date") << QVariant("n/a") << "n/a" << "n/a";
}

void TestDateTexts::listFormsFromTexts()
{
    QFETCH(QVariant, value);
    QFETCH(QString, general);
    QFETCH(QString, requestTime);
    QCOMPARE(Formats::GeneralDate(value), general);
    QCOMPARE(Formats::RequestTime(value), requestTime);
}

QTEST_GUILESS_MAIN(TestDateTexts)
#include "tst_dateTexts.moc"
