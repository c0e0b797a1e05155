// The look-ups between a tick in a catalogue list and a new order line.
#include "workstation/RequestOrdering.h"
#include "common/RequestLine.h"
#include "TestSupport.h"
#include <QTest>

using namespace testsupport;
using namespace RequestOrdering;

// Each test builds its own TestDb, so no rows carry over between tests or data rows.
class TestRequestOrdering : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clearance_data();
    void clearance();
    void pendingTime();
    void price_data();
    void price();
};

void TestRequestOrdering::clearance_data()
{
    QTest::addColumn<QVariant>("flag");   // invalid: no patient record at all
    QTest::addColumn<bool>("cleared");
    QTest::newRow("cleared") << QVariant(1) << true;
    QTest::newRow("cash basis") << QVariant(0) << false;
    // A typed but null Int stands for a record whose lab flag is NULL, which differs from the
    // invalid QVariant of the "no record" row.
    QTest::newRow("null flag") << QVariant(QMetaType(QMetaType::Int)) << false;
    QTest::newRow("no record") << QVariant() << false;
}

void TestRequestOrdering::clearance()
{
    QFETCH(QVariant, flag);
    QFETCH(bool, cleared);
    TestDb t;
    // The row is inserted only when a record is wanted. Its x-ray and ultrasound flags are always
    // 1.
    if (flag.isValid())
        testsupport::exec(t.conn(), "INSERT INTO PATIENT_DATA..tbpatient2 (Idnum, Okeylab, Okeyxray, Okeyultra) VALUES (?,?,1,1)",
                         { "24000077", flag });
    // value_or(false) makes 0, NULL and no record all read as not cleared.
    QCOMPARE(ReadClearance(t.conn(), Laboratory(), "24000077").value_or(false), cleared);
    // a record without the flag is there; no record is told apart from it
    QCOMPARE(ReadClearance(t.conn(), Laboratory(), "24000077").has_value(), flag.isValid());
    // each department is read for itself
    QCOMPARE(ReadClearance(t.conn(), Xray(), "24000077").value_or(false), flag.isValid());
}

void TestRequestOrdering::pendingTime()
{
    TestDb t;
    // Before any line is stored, there is no pending time.
    QVERIFY(!PendingRequestTime(t.conn(), "24000077", "21", "LB"));
    RequestLine l;
    l.hospitalNumber = "000123";
    l.admissionNumber = "24000077";
    l.itemCode = "21";
    l.department = "LB";
    l.requestDateTime = "03/07/2024 02:05:09 PM";
    // The line is stored through its own call.
    testsupport::exec(t.conn(), l.call());
    // Stored as "03/07/2024 02:05:09 PM", the time comes back without the hour's leading zero, as
    // "2:05:09 PM".
    QCOMPARE(PendingRequestTime(t.conn(), "24000077", "21", "LB").value_or("none"), QStringLiteral("03/07/2024 2:05:09 PM"));
    // The same item under another department has no pending request.
    QVERIFY(!PendingRequestTime(t.conn(), "24000077", "21", "XR"));
}

void TestRequestOrdering::price_data()
{
    QTest::addColumn<QString>("rateClass");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("amount");
    // The code "  21" still finds the stored '21', and each amount comes back with one leading
    // space, e.g. " 200".
    QTest::newRow("A") << "A" << "  21" << " 200";
    QTest::newRow("B") << "B" << "  21" << " 220";
    QTest::newRow("C") << "C" << "  21" << " 250";
    QTest::newRow("D") << "D" << "  21" << " 280";
    QTest::newRow("E") << "E" << "  21" << " 320.5";
    // An empty rate class and a code without a rate both return "".
    QTest::newRow("no price for the class") << "" << "  21" << "";
    QTest::newRow("exam without price") << "A" << "  99" << "";
}

void TestRequestOrdering::price()
{
    QFETCH(QString, rateClass);
    QFETCH(QString, code);
    QFETCH(QString, amount);
    TestDb t;
    // One rate per class, A to E, taken in order: 'A' + 0 gives class A at 200 and 'A' + 4 gives
    // class E at 320.5.
    const double prices[] = { 200, 220, 250, 280, 320.5 };
    for (int k = 0; k < 5; ++k)
        testsupport::exec(t.conn(), "INSERT INTO STATION..tbNurseExamRate (RevenueID, Code, RateClass, Amount) VALUES ('LB','21',?,?)",
                         { QString(QChar('A' + k)), prices[k] });
    QCOMPARE(ExamAmount(t.conn(), "LB", rateClass, code), amount);
}

QTEST_MAIN(TestRequestOrdering)
#include "tst_requestordering.moc"
