// The admission package picker's items: the all-left-out test, the flip of an
// item, and what Accept copies into a charge entry grid.
#include "charges/PackagePicking.h"
#include "platform/ui/FlexGrid.h"
#include <QTest>

using namespace PackagePicking;

// Fixture for the package picker's free functions: items() fills a list grid shaped like the
// picker's item list, and target() makes an empty charge entry grid for CopySelectedItems to fill.
class TestPackagePicking : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void allItemsUnused_data();
    void allItemsUnused();
    void toggleFlipsSelectedAndLeftOut();
    void copyIntoAnEmptyGridStartsAtRowOne();
    void copyAfterEnteredLines();
    void unitPriceFromAmountAndQuantity_data();
    void unitPriceFromAmountAndQuantity();

private:
    static void items(ui::FlexGrid& g, const QStringList& rows);
    static void target(ui::FlexGrid& g);
};

// Puts the fields of each row from column 2 onward, so code lands in 2, revenue in 3, description
// in 4, qty in 5, amount in 6, location in 7 and the flag in 8; columns 0 and 1 stay blank.
void TestPackagePicking::items(ui::FlexGrid& g, const QStringList& rows)
{
    // each row: code|revenue|description|qty|amount|location|flag
    g.setCols(9);
    // One more row than items, because row 0 is the header and the items start at row 1.
    g.setRows(rows.size() + 1);
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList f = rows[r].split('|');
        for (int c = 0; c < f.size(); ++c)
            g.setTextMatrix(r + 1, c + 2, f[c]);
    }
}

// Eleven columns and two rows: a header and one blank entry line, which the copy tests expect to
// be filled first.
void TestPackagePicking::target(ui::FlexGrid& g)
{
    g.setCols(11);
    g.setRows(2);
}

void TestPackagePicking::allItemsUnused_data()
{
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<bool>("unused");
    // The padded " 2 " still counts as left out, so the flag is expected to be compared without
    // its spaces.
    QTest::newRow("all left out") << QStringList{ "2", " 2 " } << true;
    QTest::newRow("one selected") << QStringList{ "2", "1" } << false;
    QTest::newRow("other flag counts neither way") << QStringList{ "2", "3" } << false;
    // With no items there is nothing selected, so the all-left-out test holds.
    QTest::newRow("no items") << QStringList{} << true;
}

void TestPackagePicking::allItemsUnused()
{
    QFETCH(QStringList, flags);
    QFETCH(bool, unused);
    ui::FlexGrid g;
    QStringList rows;
    // Every item is the same line and only its flag differs, so the flags alone decide the result.
    for (const QString& f : flags)
        rows << "SP110|HQ|DIALYZER|1|1800.00|200|" + f;
    items(g, rows);
    QCOMPARE(AllItemsUnused(g), unused);
}

void TestPackagePicking::toggleFlipsSelectedAndLeftOut()
{
    ui::FlexGrid g;
    items(g, { "SP110|HQ|DIALYZER|1|1800.00|200|2", "SP120|HQ|LINES|1|650.00|200|x" });
    // ToggleItem returns the new flag: "2" becomes "1", and the second call turns it back to "2".
    QCOMPARE(ToggleItem(g, 1), QStringLiteral("1"));
    QCOMPARE(ToggleItem(g, 1), QStringLiteral("2"));
    // The toggle is also written back into the flag cell, not only returned.
    QCOMPARE(g.TextMatrix(1, ColFlag), QStringLiteral("2"));
    // any flag but "1" becomes selected
    QCOMPARE(ToggleItem(g, 2), QStringLiteral("1"));
}

void TestPackagePicking::copyIntoAnEmptyGridStartsAtRowOne()
{
    ui::FlexGrid list;
    // The flags are 1, 2, 1 and 9, so only the two rows flagged "1" are copied.
    items(list, { "SP110|HQ|DIALYZER|1|1800.00|200|1", "HD05|HM|CATHETER CARE|1|300.00||2",
                  "SP130|HQ|NEEDLE|2|150|200|1", "TQ01|TQ|CHAIR|1|500.00||9" });
    ui::FlexGrid g;
    target(g);
    // The return value is the count copied; the blank entry row takes the first item and one row
    // is added for the second, which gives 3 rows.
    QCOMPARE(CopySelectedItems(list, g), 2);
    QCOMPARE(g.Rows(), 3);
    // Column 0 numbers each line with a leading space.
    QCOMPARE(g.TextMatrix(1, 0), QStringLiteral(" 1"));
    QCOMPARE(g.TextMatrix(2, 0), QStringLiteral(" 2"));
    const QStringList row2 = [&] {
        QStringList f;
        for (int c = 1; c < 11; ++c)
            f << g.TextMatrix(2, c);
        return f;
    }();
    // Traced for NEEDLE: revenue HQ, code SP130, quantity 2, unit price 150 / 2 = 75, amount 150
    // as typed, location 200, two blank columns, then the unit price again in column 10.
    QCOMPARE(row2, (QStringList{ "HQ", "SP130", "NEEDLE", "2", "75", "150", "200", "", "", "75" }));
    QCOMPARE(g.TextMatrix(1, 2), QStringLiteral("SP110"));
}

void TestPackagePicking::copyAfterEnteredLines()
{
    ui::FlexGrid list;
    items(list, { "SP110|HQ|DIALYZER|1|1800.00|200|1" });
    ui::FlexGrid g;
    target(g);
    // Row 1 holds a line already entered and row 2 is blank; the copied item is expected at row 3,
    // numbered " 3", with four rows in all and row 1 untouched.
    g.setRows(3);
    g.setTextMatrix(1, 1, "HM");
    g.setTextMatrix(1, 2, "HD01");
    QCOMPARE(CopySelectedItems(list, g), 1);
    QCOMPARE(g.Rows(), 4);
    QCOMPARE(g.TextMatrix(1, 2), QStringLiteral("HD01"));
    QCOMPARE(g.TextMatrix(3, 0), QStringLiteral(" 3"));
    QCOMPARE(g.TextMatrix(3, 2), QStringLiteral("SP110"));
}

void TestPackagePicking::unitPriceFromAmountAndQuantity_data()
{
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("unitPrice");
    QTest::newRow("two units") << "2" << "150" << "2" << "75";
    // 100 / 3 is expected with fifteen significant digits, not rounded to cents.
    QTest::newRow("fraction") << "3" << "100.00" << "3" << "33.3333333333333";
    // no quantity to divide by: one unit at the item's amount
    QTest::newRow("zero quantity") << "0" << "150.00" << "1" << "150";
    QTest::newRow("empty quantity") << "" << "150.00" << "1" << "150";
    // Text that is not a number is handled like zero: 90 for one unit.
    QTest::newRow("text quantity") << "abc" << "90" << "1" << "90";
}

void TestPackagePicking::unitPriceFromAmountAndQuantity()
{
    QFETCH(QString, qty);
    QFETCH(QString, amount);
    QFETCH(QString, quantity);
    QFETCH(QString, unitPrice);
    ui::FlexGrid list;
    items(list, { "SP150|HQ|GAUZE|" + qty + "|" + amount + "|200|1" });
    ui::FlexGrid g;
    target(g);
    QCOMPARE(CopySelectedItems(list, g), 1);
    // Quantity goes in column 4, the unit price in both column 5 and column 10, and the amount is
    // copied into column 6 unchanged.
    QCOMPARE(g.TextMatrix(1, 4), quantity);
    QCOMPARE(g.TextMatrix(1, 5), unitPrice);
    QCOMPARE(g.TextMatrix(1, 10), unitPrice);
    QCOMPARE(g.TextMatrix(1, 6), amount);
}

QTEST_MAIN(TestPackagePicking)
#include "tst_packagepicking.moc"
