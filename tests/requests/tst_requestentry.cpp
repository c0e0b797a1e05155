// The request entry's rules: duplicates in the entry and in the orders grid, the
// stat letter, and what Save hands over.
#include "requests/RequestEntry.h"
#include <QTest>

using namespace RequestEntry;

// Checks the request entry's pure rules by calling RequestEntry's functions on table-driven
// inputs. The cases cover duplicate codes within the entry and against existing orders, which stat
// letters are accepted, and which rows Hand passes on to Save. Each data function's rows feed the
// slot of the same name, which fetches the columns and compares the function's answer.
class TestRequestEntry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void isDuplicate_data();
    void isDuplicate();
    void inOrders_data();
    void inOrders();
    void statAccepted_data();
    void statAccepted();
    void handOnlyFoundExams();
};

// The row column counts from 1: in {"21","22",""}, row 1 holds "21", so typing "21" there is not a
// duplicate, while typing "22" on row 3 matches row 2. The blanks case shows that codes are
// compared without leading or trailing spaces.
void TestRequestEntry::isDuplicate_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("duplicate");
    QTest::newRow("the row's own code is no duplicate") << QStringList{ "21", "22", "" } << 1 << "21" << false;
    QTest::newRow("another row") << QStringList{ "21", "22", "" } << 3 << "22" << true;
    QTest::newRow("the last row counts") << QStringList{ "21", "22", "1" } << 1 << "1" << true;
    QTest::newRow("blanks ignored") << QStringList{ "  21", "" } << 2 << "21 " << true;
    QTest::newRow("new code") << QStringList{ "21", "" } << 2 << "24" << false;
}

void TestRequestEntry::isDuplicate()
{
    QFETCH(QStringList, codes);
    QFETCH(int, row);
    QFETCH(QString, code);
    QFETCH(bool, duplicate);
    QCOMPARE(IsDuplicate(codes, row, code), duplicate);
}

// The stored code "  21", the department "XR " and the code " 1" still match, so both fields are
// compared without surrounding blanks. A line needs the same department and the same code to
// count. A single default OrderLine stands for an empty grid.
void TestRequestEntry::inOrders_data()
{
    OrderLine lab;
    lab.dept = "LB";
    lab.code = "  21";
    OrderLine xray;
    xray.dept = "XR";
    xray.code = "1";
    const QList<OrderLine> orders{ lab, xray };
    QTest::addColumn<QList<OrderLine>>("orders");
    QTest::addColumn<QString>("dept");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("in");
    QTest::newRow("same department and code") << orders << "LB" << "21" << true;
    QTest::newRow("same code, other department") << orders << "XR" << "21" << false;
    QTest::newRow("x-ray") << orders << "XR " << " 1" << true;
    QTest::newRow("empty grid") << QList<OrderLine>{ OrderLine{} } << "LB" << "21" << false;
}

void TestRequestEntry::inOrders()
{
    QFETCH(QList<OrderLine>, orders);
    QFETCH(QString, dept);
    QFETCH(QString, code);
    QFETCH(bool, in);
    QCOMPARE(InOrders(orders, dept, code), in);
}

// Only the upper-case letters Y and N pass; lower case, other letters and an empty cell are
// refused.
void TestRequestEntry::statAccepted_data()
{
    QTest::addColumn<QString>("stat");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("Y") << "Y" << true;
    QTest::newRow("N") << "N" << true;
    QTest::newRow("other letter") << "X" << false;
    QTest::newRow("lower case") << "y" << false;
    QTest::newRow("empty") << "" << false;
}

void TestRequestEntry::statAccepted()
{
    QFETCH(QString, stat);
    QFETCH(bool, accepted);
    QCOMPARE(StatAccepted(stat), accepted);
}

// Hand keeps rows with a description, in their order, and lists a code with no description in
// notFound; the blank last row goes to neither list. The department " LB " is trimmed and leads
// each handed line's eleven cells, after which three empty cells follow the row's seven.
void TestRequestEntry::handOnlyFoundExams()
{
    const QList<Row> rows{
        { "21", "CREATININE", "1", "", "CHE", "Y", "fasting" },
        { "ZZ", "", "", "", "", "", "" },           // typed, nothing found
        { "1", "COMPLETE BLOOD COUNT", "1", "", "HEM", "N", "" },
        { "", "", "", "", "", "", "" },             // the empty last row
    };
    const Handover h = Hand(rows, " LB ");
    QCOMPARE(h.notFound, QStringList{ "ZZ" });
    QCOMPARE(h.lines.size(), 2);
    QCOMPARE(h.lines[0].cells(), (QStringList{ "LB", "21", "CREATININE", "1", "", "CHE", "Y", "fasting", "", "", "" }));
    QCOMPARE(h.lines[1].code, QStringLiteral("1"));
    QCOMPARE(h.lines[1].stat, QStringLiteral("N"));
    QVERIFY(NotFoundMessage(h.notFound).contains("ZZ"));
}

QTEST_MAIN(TestRequestEntry)
#include "tst_requestentry.moc"
