// Figures as clerks type them: read with their thousands separators, refused in
// words when they are no figures or beyond what the bill holds, naming the
// largest figure taken in the form amounts are shown; and the amount a
// quantity at a unit price gives refused when it would be beyond it.
#include "common/Formats.h"
#include "common/TypedNumbers.h"
#include <QTest>

// Tests TypedNumbers' refusal texts for typed figures and for quantity-times-price amounts, and
// checks that the largest figure reads, shows and formats unchanged.
class TestTypedNumbers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refusal_data();
    void refusal();
    void amountAtAPrice_data();
    void amountAtAPrice();
    void largestFigureIsHeldAsTyped();
};

void TestTypedNumbers::refusal_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("refusal");   // "" when taken
    // The limit in the message has thirteen figures before the point and two after. So
    // 10,000,000,000,000 is one cent above it, and the negative side is refused the same way.
    const QString tooLarge = QStringLiteral("\"%1\" is too large for %2: the largest figure taken is 9999999999999.99.");
    const QString fifteenNines(15, QLatin1Char('9'));
    const QString twentyNines(20, QLatin1Char('9'));
    // Thousands separators are dropped before the limit is checked, so the separated form of the
    // largest figure is taken.
    QTest::newRow("the largest, separated") << "9,999,999,999,999.99" << "a quantity" << "";
    QTest::newRow("the largest") << "9999999999999.99" << "an amount" << "";
    QTest::newRow("the largest below zero") << "-9999999999999.99" << "an amount" << "";
    QTest::newRow("a cent more") << "10,000,000,000,000" << "an amount"
                                 << tooLarge.arg("10,000,000,000,000", "an amount");
    QTest::newRow("below zero, a cent more") << "-10000000000000" << "an amount"
                                             << tooLarge.arg("-10000000000000", "an amount");
    QTest::newRow("fifteen nines") << fifteenNines << "a quantity" << tooLarge.arg(fifteenNines, "a quantity");
    QTest::newRow("twenty nines") << twentyNines << "a unit price" << tooLarge.arg(twentyNines, "a unit price");
    // The message quotes the figure without the blanks typed around it.
    QTest::newRow("twenty nines, blanks around") << " " + twentyNines + " " << "a quantity"
                                                 << tooLarge.arg(twentyNines, "a quantity");
    // Text with no figures gets its own refusal, which gives examples of figures instead of naming
    // the limit.
    QTest::newRow("no figures") << "abc" << "a quantity"
                                << "\"abc\" cannot be read as a quantity: type it in figures, such as 2, 1500 or "
                                   "1,500.50.";
}

void TestTypedNumbers::refusal()
{
    QFETCH(QString, typed);
    QFETCH(QString, what);
    QFETCH(QString, refusal);
    QCOMPARE(TypedNumbers::Refusal(typed, what), refusal);
    // LineRefusal adds the "Line N: " prefix only to a non-empty refusal; a figure that is taken
    // stays a null QString.
    QCOMPARE(TypedNumbers::LineRefusal(2, typed, what),
             refusal.isEmpty() ? QString() : QStringLiteral("Line 2: ") + refusal);
}

void TestTypedNumbers::amountAtAPrice_data()
{
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("price");
    QTest::addColumn<QString>("refusal");
    // The product is judged, not its factors. 1000000000 × 9999.99 = 9999990000000 is within the
    // limit; 9999999999 × 3900 ≈ 3.9e13 is beyond it.
    QTest::newRow("the largest at 1") << 1.0 << 9999999999999.99 << "";
    QTest::newRow("a thousand million at 9999.99") << 1000000000.0 << 9999.99 << "";
    QTest::newRow("a dialysis ten thousand million times")
        << 9999999999.0 << 3900.0
        << "The quantity 9999999999 at the unit price 3900 gives an amount too large: the largest figure taken is "
           "9999999999999.99.";
    QTest::newRow("fifteen nines at 350")
        << 999999999999999.0 << 350.0
        << "The quantity 999999999999999 at the unit price 350 gives an amount too large: the largest figure taken "
           "is 9999999999999.99.";
    // A negative quantity is judged by size: -2 × 9999999999999 = -19999999999998 is past the
    // largest in the negative direction. The message writes both factors plainly, with no
    // separators and no trailing .0.
    QTest::newRow("a refund too large") << -2.0 << 9999999999999.0
                                        << "The quantity -2 at the unit price 9999999999999 gives an amount too "
                                           "large: the largest figure taken is 9999999999999.99.";
}

void TestTypedNumbers::amountAtAPrice()
{
    QFETCH(double, quantity);
    QFETCH(double, price);
    QFETCH(QString, refusal);
    // The caller computes the product and passes it in with both factors; the refusal only words
    // the result.
    QCOMPARE(TypedNumbers::AmountRefusal(quantity, price, quantity * price), refusal);
}

void TestTypedNumbers::largestFigureIsHeldAsTyped()
{
    double v = 0;
    QVERIFY(Formats::ReadTypedNumber(QStringLiteral("9,999,999,999,999.99"), &v));
    // Reading the separated text gives exactly Formats::LargestFigure as a double.
    QCOMPARE(v, Formats::LargestFigure);
    // Shown, kept in a cell and sent as it was typed.
    QCOMPARE(TypedNumbers::LargestText(), QStringLiteral("9999999999999.99"));
    QCOMPARE(Formats::Amount(v), QStringLiteral("9999999999999.99"));
    QCOMPARE(TypedNumbers::Plain(v), QStringLiteral("9999999999999.99"));
    // A cent added to the figure below it gives it, to the cent.
    QCOMPARE(Formats::GeneralNumber(9999999999999.98 + 0.01), QStringLiteral("9999999999999.99"));
    // A negative amount keeps its minus sign and gets no separators.
    QCOMPARE(Formats::Amount(-v), QStringLiteral("-9999999999999.99"));
}

QTEST_GUILESS_MAIN(TestTypedNumbers)
#include "tst_typednumbers.moc"
