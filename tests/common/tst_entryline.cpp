// An entry line is what its look-up found: a code typed over a found item
// charges nothing until it is looked up, the amount follows price and quantity
// on every change, the kinds whose quantity is fixed keep 1, and the lines'
// refusal names the line that cannot be charged or a discount that would turn
// the slip into a credit.
#include "common/EntryLine.h"
#include <QTest>

// Registers EntryLine with Qt's meta-type system, which the QVector<EntryLine> column of
// refusals_data needs.
Q_DECLARE_METATYPE(EntryLine)

using Kind = EntryLine::Kind;

namespace {

// A look-up result as these tests feed it: the code, "ITEM " plus the code as its description, and
// the price.
EntryLine::Item item(const QString& code, double price)
{
    EntryLine::Item i;
    i.Code = code;
    i.Description = QStringLiteral("ITEM ") + code;
    i.Price = price;
    return i;
}

// The item is set before the quantity, so the amount is price times quantity from the start: 4200
// x 2 gives 8400.
EntryLine service(const QString& code, double price, double qty)
{
    EntryLine l(QStringLiteral("HM"), Kind::Service);
    l.setFound(item(code, price));
    l.setQuantity(qty);
    return l;
}

// A discount carries only an amount, no looked-up item; Total takes it off the charges, as 1080 -
// 80 = 1000 shows.
EntryLine discount(double amount)
{
    EntryLine l(QStringLiteral("SM"), Kind::Discount);
    l.setDiscount(QStringLiteral("PATIENT DISCOUNT "));
    l.setAmount(amount);
    return l;
}

} // namespace

class TestEntryLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void amountFollowsEveryChange();
    void aCodeTypedOverAFoundItemChargesNothing();
    void aNewDepartmentDropsTheItem();
    void fixedQuantities_data();
    void fixedQuantities();
    void refusals_data();
    void refusals();
};

void TestEntryLine::amountFollowsEveryChange()
{
    EntryLine l = service(QStringLiteral("HD01"), 4200, 1);
    QCOMPARE(l.amount(), 4200.0);
    l.setQuantity(3);
    QCOMPARE(l.amount(), 12600.0);
    // The quantity of 3 survives the new look-up, so the amount becomes 360 x 3 = 1080.
    l.setFound(item(QStringLiteral("HD05"), 360));   // another code looked up: its price, the quantity kept
    QCOMPARE(l.codeText(), QStringLiteral("HD05"));
    QCOMPARE(l.amount(), 1080.0);
    QCOMPARE(EntryLines::Total({ l, discount(80) }), 1000.0);
}

void TestEntryLine::aCodeTypedOverAFoundItemChargesNothing()
{
    EntryLine l = service(QStringLiteral("LB21"), 200, 1);
    // Case and a trailing blank do not matter: "lb21 " is the found code LB21 again.
    l.setTypedCode(QStringLiteral("lb21 "));   // the found code typed again: still found
    QVERIFY(l.found());
    l.setTypedCode(QStringLiteral("LB24"));
    QVERIFY(!l.found());
    QCOMPARE(l.codeText(), QStringLiteral("LB24"));
    QCOMPARE(l.amount(), 0.0);
    // refusal() puts the line number it is given into its text, and names the line's own
    // department, HM.
    QCOMPARE(l.refusal(2), QStringLiteral("Line 2: nothing was found for the code \"LB24\" in department HM."));
}

void TestEntryLine::aNewDepartmentDropsTheItem()
{
    EntryLine l = service(QStringLiteral("HD01"), 4200, 2);
    l.setDepartment(QStringLiteral("HM"), Kind::Service);   // the same department: nothing changes
    QCOMPARE(l.amount(), 8400.0);
    // A different department drops the item and resets the quantity to 1, so the line charges
    // nothing.
    l.setDepartment(QStringLiteral("LB"), Kind::Service);
    QVERIFY(!l.found());
    QCOMPARE(l.quantity(), 1.0);
    QCOMPARE(l.amount(), 0.0);
}

void TestEntryLine::fixedQuantities_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("doctor's fee") << int(Kind::DoctorFee);
    QTest::newRow("discount") << int(Kind::Discount);
    QTest::newRow("package") << int(Kind::Package);
    QTest::newRow("package content") << int(Kind::PackageContent);
}

// For each of these kinds setQuantity(3) leaves the quantity at 1, and quantityLocked() gives a
// reason to show for it.
void TestEntryLine::fixedQuantities()
{
    QFETCH(int, kind);
    EntryLine l(QStringLiteral("XX"), Kind(kind));
    // A package is set whole, with its own amount, rather than found through a look-up.
    if (Kind(kind) == Kind::Package)
        l.setPackage(QStringLiteral("PKG-A"), QStringLiteral("PACKAGE A"), 6500);
    else
        l.setFound(item(QStringLiteral("C1"), 500));
    l.setQuantity(3);
    QCOMPARE(l.quantity(), 1.0);
    QVERIFY(!l.quantityLocked().isEmpty());
    // The package keeps its own amount, not 3 x 6500.
    if (Kind(kind) == Kind::Package)
        QCOMPARE(l.amount(), 6500.0);
}

// An empty refusal means the lines are accepted; any other text is the reason they are not.
void TestEntryLine::refusals_data()
{
    QTest::addColumn<QVector<EntryLine>>("lines");
    QTest::addColumn<QString>("refusal");
    // A typed code with a price but no look-up: the price alone does not make the line found.
    EntryLine unfound(QStringLiteral("MD"), Kind::DoctorFee);
    unfound.setTypedCode(QStringLiteral("R"));
    unfound.setPrice(100);
    // A default line has no department, so a typed code on it is refused for that.
    EntryLine noDept;
    noDept.setTypedCode(QStringLiteral("HD01"));
    // Twice the largest figure taken, so the amount passes the limit although the price alone does
    // not.
    EntryLine huge = service(QStringLiteral("HD01"), 9999999999999.99, 2);
    EntryLine zero = service(QStringLiteral("HD01"), 100, 0);
    // The empty line in the middle is passed over, and a discount equal to the charges, 600 - 600
    // = 0, is accepted.
    QTest::newRow("fine") << QVector<EntryLine>{ service("TQ01", 600, 1), EntryLine(), discount(600) } << "";
    QTest::newRow("a code nothing found")
        << QVector<EntryLine>{ service("TQ01", 600, 1), unfound }
        << "Line 2: nothing was found for the code \"R\" in department MD.";
    QTest::newRow("no department") << QVector<EntryLine>{ noDept } << "Line 1 has no department.";
    QTest::newRow("too large") << QVector<EntryLine>{ huge }
                               << "Line 1: the amount is too large: the largest figure taken is 9999999999999.99.";
    QTest::newRow("no quantity") << QVector<EntryLine>{ zero } << "Line 1: the quantity must be greater than zero.";
    EntryLine fee(QStringLiteral("MD"), Kind::DoctorFee);
    // A doctor's fee found at price 0 is refused until setPrice gives it an amount, as feeTyped
    // does with 1500.
    fee.setFound(item(QStringLiteral("2106"), 0));
    QTest::newRow("a doctor's fee never typed")
        << QVector<EntryLine>{ service("TQ01", 600, 1), fee } << "Line 2: the doctor's fee has no amount: type the fee.";
    EntryLine feeTyped = fee;
    feeTyped.setPrice(1500);
    QTest::newRow("a doctor's fee typed") << QVector<EntryLine>{ feeTyped } << "";
    // 5000 against 600 would leave -4400, so the discount is refused.
    QTest::newRow("a discount over the slip")
        << QVector<EntryLine>{ service("TQ01", 600, 1), discount(5000) }
        << "The discount of 5000.00 is larger than the charges of 600.00: a slip is never saved as a credit.";
}

void TestEntryLine::refusals()
{
    QFETCH(QVector<EntryLine>, lines);
    QFETCH(QString, refusal);
    QCOMPARE(EntryLines::Refusal(lines), refusal);
}

QTEST_GUILESS_MAIN(TestEntryLine)
#include "tst_entryline.moc"
