// The request-line record and its command text.
#include "common/RequestLine.h"
#include "TestSupport.h"
#include <QTest>

class TestRequestLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void commandTextHasEighteenValuesInOrder();
    void freshLineCarriesTheFixedValues();
    void apostrophesStayOneValue();
    void requestTime_data();
    void requestTime();
};

static RequestLine sample()
{
    RequestLine l;
    l.hospitalNumber = "000123";
    l.admissionNumber = "24000077";
    l.patientKind = "I";
    l.itemCode = "12";
    l.amount = "150";
    l.quantity = "2";
    l.sectionCode = "HEM";
    l.requestDateTime = "03/07/2024 02:05:09 PM";
    l.department = "LB";
    l.doctorCode = "D014";
    l.encoder = "1001";
    l.remarks = "fasting";
    l.description = "Complete blood count";
    l.unitCode = "TQ";
    l.statFlag = "Y";
    return l;
}

// Each value is single-quoted and comma-separated after the procedure name. Three values appear
// that sample() never sets: a single blank at the seventh and twelfth places and '0' at the last.
// So the expected text shows where each set field lands in the order.
void TestRequestLine::commandTextHasEighteenValuesInOrder()
{
    const RequestLine l = sample();
    QCOMPARE(l.values().size(), RequestLine::ValueCount);
    QCOMPARE(l.commandText(),
             QStringLiteral("Velmora..spKidney_AppendKidneyLogBook '000123','24000077','I','12','150','2',' ','HEM',"
                            "'03/07/2024 02:05:09 PM','LB','D014',' ','1001','fasting','Complete blood count','TQ',"
                            "'Y','0'"));
    // call() must agree with commandText(): the same procedure name and the same value list, in
    // the same order.
    QCOMPARE(l.call().name, RequestLine::ProcedureName);
    QCOMPARE(l.call().values, l.values());
}

void TestRequestLine::freshLineCarriesTheFixedValues()
{
    // A default-constructed line still yields all eighteen values, with its fixed ones already in
    // place.
    const QStringList v = RequestLine().values();
    QCOMPARE(v.size(), 18);
    QCOMPARE(v[5], QStringLiteral("1"));  // quantity
    QCOMPARE(v[6], QStringLiteral(" "));  // dosage
    QCOMPARE(v[11], QStringLiteral(" ")); // blank field
    QCOMPARE(v[17], QStringLiteral("0")); // generic flag
    QCOMPARE(v[4], QString());            // no price gives ''
    // The default line's text still ends with the generic flag '0', so an unset field does not
    // drop its place in the list.
    QVERIFY(RequestLine().commandText().endsWith("','0'"));
}

void TestRequestLine::apostrophesStayOneValue()
{
    // Apostrophes inside values must survive the trip through commandText and SpCall::parse. If
    // one ended a quoted value early, every later value would shift and the lists would differ.
    RequestLine l = sample();
    l.remarks = "pt's own request";
    l.description = "O'Neil test";
    db::SpCall parsed;
    QVERIFY(db::SpCall::parse(l.commandText(), &parsed));
    QCOMPARE(parsed.values, l.values());
}

void TestRequestLine::requestTime_data()
{
    // The rows cover the 12-hour clock's edges. Hour 14 is written 02 PM, hour 0 is written 12 AM
    // and hour 12 stays 12 PM. Single-digit hours, months and days get a leading zero, as 9
    // becomes 09.
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("text");
    QTest::newRow("afternoon") << QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9)) << "03/07/2024 02:05:09 PM";
    QTest::newRow("midnight") << QDateTime(QDate(2024, 12, 31), QTime(0, 0, 0)) << "12/31/2024 12:00:00 AM";
    QTest::newRow("noon") << QDateTime(QDate(2025, 1, 2), QTime(12, 30, 1)) << "01/02/2025 12:30:01 PM";
    QTest::newRow("morning") << QDateTime(QDate(2025, 10, 20), QTime(9, 59, 59)) << "10/20/2025 09:59:59 AM";
}

void TestRequestLine::requestTime()
{
    QFETCH(QDateTime, when);
    QFETCH(QString, text);
    QCOMPARE(RequestLine::formatRequestTime(when), text);
}

QTEST_MAIN(TestRequestLine)
#include "tst_requestline.moc"
