// The list view's lines as a window holds them: handles onto lines kept by the
// view, lines added in bulk, the selection across sorting and clearing,
// columns that widen to their texts, and the lines of a lazy result: the first
// screen at once, the rest in the idle time or when the list needs them; and
// paged lists, which hold only a few pages of their lines, also when sorted.
#include "TestSupport.h"
#include "platform/db/DbError.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include <QSignalSpy>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TestListViewLines : public QObject {
    Q_OBJECT
    // the statements here are the test's own, on tables it makes, not the program's
    const db::contract::HospitalSide m_testOwn;
private Q_SLOTS:
    void handlesReadAndWriteTheLine();
    void valuesSetBeforeTheLineJoinsAreKept();
    void deletingAHandleRemovesItsLine();
    void bulkLinesCarryIconAndTag();
    void selectionFollowsItsLineWhenSorted();
    void sortIsStableForEqualTexts_data();
    void sortIsStableForEqualTexts();
    void clearingLetsTheCurrentLineGo();
    void keyboardMovesTheCurrentLine();
    void columnsWidenToTheirTexts();
    void aFarLineIsFoundAndShown();
    void linesAreMadeWhenFirstNeeded();
    void lazyResultShowsItsFirstScreenAtOnce();
    void longResultGivesWindowsEveryLine_data();
    void longResultGivesWindowsEveryLine();
    void clearingDropsTheRestOfALongResult_data();
    void clearingDropsTheRestOfALongResult();
    void lazyLinesTakeTheIconTheirRowNames();
    void pagedListShowsEveryLineInItsOrder();
    void pagedHandlesOutliveTheirPage();
    void pagedListLeavesNoFileBehind();
    void pagedListGoesOnAfterAWrite();
    void pagedListEndsWhereItsStreamFailed_data();
    void pagedListEndsWhereItsStreamFailed();
    void pagedListSortsEveryLine_data();
    void pagedListSortsEveryLine();
    void sortedPagedListFillsInItsOrder();
    void findLineReadsEveryLine_data();
    void findLineReadsEveryLine();
};

namespace {

void twoColumns(ui::ListView& v)
{
    v.AddColumnHeader(QStringLiteral("A"), 1000);
    v.AddColumnHeader(QStringLiteral("B"), 1000);
}

QStringList column(const ui::ListView& v, int c)
{
    QStringList out;
    for (int i = 1; i <= v.ListItemCount(); ++i)
        out << v.ListItem(i)->text(c);
    return out;
}

} // namespace

void TestListViewLines::handlesReadAndWriteTheLine()
{
    ui::ListView v;
    twoColumns(v);
    v.AddLine({ "1", "cruz" });
    QTreeWidgetItem* h = v.ListItem(1);
    QCOMPARE(v.ListItem(1), h); // one handle per line
    h->setText(1, QStringLiteral("Abad"));
    QCOMPARE(v.model()->index(0, 1).data().toString(), QStringLiteral("Abad"));
    QCOMPARE(ui::ListView::SubItem(h, 1), QStringLiteral("Abad"));
    QCOMPARE(v.ListItem(0), nullptr);
    QCOMPARE(v.ListItem(2), nullptr);
}

void TestListViewLines::valuesSetBeforeTheLineJoinsAreKept()
{
    ui::ListView v;
    twoColumns(v);
    QTreeWidgetItem* it = v.NewItem({ "7", "reyes" }, QStringLiteral("Patient"));
    it->setData(0, Qt::UserRole + 10, QStringLiteral("O"));
    QCOMPARE(v.ListItemCount(), 0);
    QCOMPARE(v.InsertItem(it), it);
    QCOMPARE(v.ListItem(1), it);
    QCOMPARE(it->data(0, Qt::UserRole + 10).toString(), QStringLiteral("O"));
    QCOMPARE(ui::ListView::SmallIconKey(it), QStringLiteral("Patient"));
    QVERIFY(!v.model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
}

void TestListViewLines::deletingAHandleRemovesItsLine()
{
    ui::ListView v;
    twoColumns(v);
    for (const char* n : { "a", "b", "c" })
        v.AddLine({ n });
    delete v.ListItem(2);
    QCOMPARE(column(v, 0), (QStringList{ "a", "c" }));
    QCOMPARE(v.model()->rowCount(), 2);
}

void TestListViewLines::bulkLinesCarryIconAndTag()
{
    ui::ListView v;
    twoColumns(v);
    v.beginFill();
    v.AddLine({ "1", "x" }, QStringLiteral("Patient"), QStringLiteral("I"));
    v.AddLine({ "2", "y" });
    QCOMPARE(v.ListItemCount(), 2);      // counted at once ...
    QCOMPARE(v.model()->rowCount(), 0);  // ... shown at the end of the fill
    v.endFill();
    QCOMPARE(v.model()->rowCount(), 2);
    QCOMPARE(ui::ListView::Tag(v.ListItem(1)).toString(), QStringLiteral("I"));
    QVERIFY(ui::ListView::Tag(v.ListItem(2)).isNull());
    QCOMPARE(ui::ListView::SmallIconKey(v.ListItem(1)), QStringLiteral("Patient"));
    QVERIFY(v.ListItem(2)->icon(0).isNull());
}

void TestListViewLines::selectionFollowsItsLineWhenSorted()
{
    ui::ListView v;
    twoColumns(v);
    const QStringList names{ "cruz", "Abad", "bautista" };
    for (int i = 0; i < names.size(); ++i)
        v.AddLine({ QString::number(i), names[i] });
    QTreeWidgetItem* cruz = v.ListItem(1);
    v.setCurrentItem(cruz);
    QSignalSpy changed(&v, &ui::ListView::currentItemChanged);
    v.setSortKey(1);
    v.setSorted(true);
    QCOMPARE(column(v, 1), (QStringList{ "Abad", "bautista", "cruz" }));
    QCOMPARE(v.SelectedItem(), cruz);
    QCOMPARE(v.currentIndex().row(), 2);
    QCOMPARE(changed.count(), 0); // the same line stays current
    // a line added to a sorted list goes to its place
    v.AddLine({ "3", "aguilar" });
    QCOMPARE(column(v, 1), (QStringList{ "Abad", "aguilar", "bautista", "cruz" }));
    QCOMPARE(v.SelectedItem(), cruz);
    // changing the sorted column through the view moves the line
    ui::ListView::setSubItem(cruz, 1, QStringLiteral("AAA"));
    QCOMPARE(v.ListItem(1), cruz);
}

void TestListViewLines::sortIsStableForEqualTexts_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("ascending") << int(ui::ListView::lvwAscending) << QStringList{ "2", "1", "3", "4" };
    QTest::newRow("descending") << int(ui::ListView::lvwDescending) << QStringList{ "1", "3", "4", "2" };
}

void TestListViewLines::sortIsStableForEqualTexts()
{
    QFETCH(int, order);
    QFETCH(QStringList, expected);
    ui::ListView v;
    twoColumns(v);
    v.AddLine({ "1", "Santos" });
    v.AddLine({ "2", "reyes" });
    v.AddLine({ "3", "SANTOS" });
    v.AddLine({ "4", "santos" });
    v.setSortKey(1);
    v.setSortOrder(order);
    v.setSorted(true);
    QCOMPARE(column(v, 0), expected);
}

void TestListViewLines::clearingLetsTheCurrentLineGo()
{
    ui::ListView v;
    twoColumns(v);
    v.AddLine({ "1" });
    v.setCurrentItem(v.ListItem(1));
    QSignalSpy changed(&v, &ui::ListView::currentItemChanged);
    v.ListItemsClear();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).value<QTreeWidgetItem*>(), nullptr);
    QCOMPARE(v.SelectedItem(), nullptr);
    QCOMPARE(v.ListItemCount(), 0);
}

void TestListViewLines::keyboardMovesTheCurrentLine()
{
    ui::ListView v;
    twoColumns(v);
    for (int i = 0; i < 50; ++i)
        v.AddLine({ QString::number(i) });
    v.resize(300, 200);
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    v.setFocus();
    v.setCurrentItem(v.ListItem(1));
    QSignalSpy changed(&v, &ui::ListView::currentItemChanged);
    QTest::keyClick(&v, Qt::Key_Down);
    QCOMPARE(v.SelectedItem()->text(0), QStringLiteral("1"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).value<QTreeWidgetItem*>(), v.ListItem(2));
    QCOMPARE(changed.first().at(1).value<QTreeWidgetItem*>(), v.ListItem(1));
    QTest::keyClick(&v, Qt::Key_End);
    QCOMPARE(v.SelectedItem(), v.ListItem(50));
}

void TestListViewLines::columnsWidenToTheirTexts()
{
    ui::ListView v;
    twoColumns(v);
    const int given = ui::twipsToPx(1000);
    const QString wide = QStringLiteral("Dela Cruz-Villanueva, Maria Concepcion Santos");
    v.beginFill();
    for (int i = 0; i < 500; ++i)
        v.AddLine({ QString::number(i), i == 10 ? wide : QStringLiteral("Abad") });
    v.endFill();
    QCOMPARE(v.columnWidth(0), given); // short texts: the width given
    QVERIFY(v.columnWidth(1) > v.fontMetrics().horizontalAdvance(wide));
    // a line added alone widens its column too
    const QString wider = wide + wide;
    v.AddLine({ "x", wider });
    QVERIFY(v.columnWidth(1) > v.fontMetrics().horizontalAdvance(wider));
}

void TestListViewLines::aFarLineIsFoundAndShown()
{
    ui::ListView v;
    twoColumns(v);
    v.beginFill();
    for (int i = 0; i < 20000; ++i)
        v.AddLine({ QString::number(i), QStringLiteral("name %1").arg(i) });
    v.endFill();
    v.resize(300, 200);
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    // a line far down has no handle until asked for, and is then found by its place
    QTreeWidgetItem* last = v.ListItem(20000);
    QCOMPARE(last->text(1), QStringLiteral("name 19999"));
    v.scrollToItem(last);
    QVERIFY(v.visualItemRect(last).isValid());
    QVERIFY(v.viewport()->rect().intersects(v.visualItemRect(last)));
    QCOMPARE(v.itemAt(v.visualItemRect(last).center()), last);
}

void TestListViewLines::linesAreMadeWhenFirstNeeded()
{
    ui::ListView v;
    twoColumns(v);
    std::vector<int> made(20000, 0);
    v.AddLines(
        20000,
        [&made](int i) {
            ++made[i];
            return QStringList{ QString::number(i), QStringLiteral("name %1").arg(19999 - i) };
        },
        QStringLiteral("Patient"), QStringLiteral("O"));
    v.resize(300, 200);
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    QCOMPARE(v.ListItemCount(), 20000);
    QCOMPARE(v.model()->rowCount(), 20000);
    const auto total = [&made] { return std::count_if(made.begin(), made.end(), [](int n) { return n > 0; }); };
    QVERIFY2(total() < 1000, qPrintable(QString::number(total()))); // the screen and a sample
    QCOMPARE(made[15000], 0);
    QCOMPARE(v.ListItem(15001)->text(1), QStringLiteral("name 4999"));
    QCOMPARE(ui::ListView::Tag(v.ListItem(15001)).toString(), QStringLiteral("O"));
    QCOMPARE(made[15000], 1);
    // sorting needs every line's text: each is made once
    v.setSortKey(1);
    v.setSorted(true);
    QCOMPARE(v.ListItem(1)->text(0), QStringLiteral("19999"));
    QVERIFY(std::all_of(made.begin(), made.end(), [](int n) { return n == 1; }));
}

namespace {

const QString kLazyRows = QStringLiteral(
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
    "SELECT i, 'name ' || i AS name FROM n");

QStringList lazyTexts(const db::Recordset& rows, int i)
{
    return { rows.at(i, 0).toString(), rows.at(i, 1).toString() };
}

QString iconOfRow(const db::Recordset& rows, int i)
{
    return rows.at(i, 0).toInt() % 3 == 0 ? QStringLiteral("clear") : QStringLiteral("open");
}

// A paged list of kLazyRows (30,000 lines, far more than the pages it holds).
void showPaged(ui::ListView& v, db::Connection& conn)
{
    twoColumns(v);
    v.resize(300, 200);
    v.show();
    v.AddLinesPaged(conn.ExecuteStream(kLazyRows), lazyTexts, iconOfRow);
}

} // namespace

void TestListViewLines::lazyResultShowsItsFirstScreenAtOnce()
{
    testsupport::TestDb db;
    ui::ListView v;
    twoColumns(v);
    v.resize(300, 200);
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    v.AddLinesFrom(db.conn().ExecuteLazy(kLazyRows), lazyTexts, QStringLiteral("Patient"), QStringLiteral("I"));
    // a screen and more at once, not the whole result
    const int first = v.model()->rowCount();
    QVERIFY2(first >= 100 && first < 30000, qPrintable(QString::number(first)));
    QVERIFY(!v.AllLinesRead());
    // the rest while nothing else happens, in the result's order
    QTRY_VERIFY(v.AllLinesRead());
    QCOMPARE(v.model()->rowCount(), 30000);
    QCOMPARE(v.ListItem(30000)->text(1), QStringLiteral("name 30000"));
    QCOMPARE(ui::ListView::SmallIconKey(v.ListItem(30000)), QStringLiteral("Patient"));
    QCOMPARE(ui::ListView::Tag(v.ListItem(1)).toString(), QStringLiteral("I"));
}

// Whatever needs the whole list has it at once, a lazy result's or a paged
// list's: the count and lines of a window, End, a sort; Page Down moves over
// lines not yet read.
void TestListViewLines::longResultGivesWindowsEveryLine_data()
{
    QTest::addColumn<bool>("paged");
    QTest::addColumn<int>("need");
    for (bool paged : { false, true }) {
        const char* kind = paged ? "paged" : "lazy";
        QTest::addRow("%s: count", kind) << paged << 0;
        QTest::addRow("%s: a far line", kind) << paged << 1;
        QTest::addRow("%s: End", kind) << paged << 2;
    }
    QTest::newRow("lazy: sort") << false << 3;
    QTest::newRow("paged: Page Down") << true << 4;
}

void TestListViewLines::longResultGivesWindowsEveryLine()
{
    QFETCH(bool, paged);
    QFETCH(int, need);
    testsupport::TestDb db;
    ui::ListView v;
    twoColumns(v);
    v.resize(300, 200);
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    if (paged)
        v.AddLinesPaged(db.conn().ExecuteStream(kLazyRows), lazyTexts, iconOfRow);
    else
        v.AddLinesFrom(db.conn().ExecuteLazy(kLazyRows), lazyTexts);
    QVERIFY(!v.AllLinesRead());
    const int first = v.model()->rowCount();
    v.setFocus();
    v.setCurrentItem(v.ListItem(1));
    switch (need) {
    case 0:
        QCOMPARE(v.ListItemCount(), 30000);
        break;
    case 1:
        QCOMPARE(v.ListItem(29000)->text(0), QStringLiteral("29000"));
        QCOMPARE(v.ListItem(30001), nullptr);
        break;
    case 2:
        QTest::keyClick(&v, Qt::Key_End);
        QCOMPARE(v.SelectedItem()->text(0), QStringLiteral("30000"));
        break;
    case 3:
        v.setSortOrder(ui::ListView::lvwDescending);
        v.setSorted(true);
        QCOMPARE(v.ListItem(1)->text(0), QStringLiteral("9999"));
        break;
    case 4:
        for (int i = 0; i * 5 < first + 50; ++i)
            QTest::keyClick(&v, Qt::Key_PageDown);
        QVERIFY(v.SelectedItem()->text(0).toInt() > first);
        QCOMPARE(v.SelectedItem(), v.ListItem(v.SelectedItem()->text(0).toInt()));
        return; // (the rest comes in the idle time)
    }
    QVERIFY(v.AllLinesRead());
    QCOMPARE(v.model()->rowCount(), 30000);
}

// A new search empties the list: what was left to read of the last one, a
// lazy result or a paged list, is let go, and with it the database's read
// lock; filled again, the list shows only its new lines.
void TestListViewLines::clearingDropsTheRestOfALongResult_data()
{
    QTest::addColumn<bool>("paged");
    QTest::newRow("lazy") << false;
    QTest::newRow("paged") << true;
}

void TestListViewLines::clearingDropsTheRestOfALongResult()
{
    QFETCH(bool, paged);
    testsupport::TestDb db;
    ui::ListView v;
    twoColumns(v);
    const auto fill = [&](const QString& sql) {
        if (paged)
            v.AddLinesPaged(db.conn().ExecuteStream(sql), lazyTexts, iconOfRow);
        else
            v.AddLinesFrom(db.conn().ExecuteLazy(sql), lazyTexts);
    };
    // (a read of the station's file, which the write below needs free)
    fill(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
                        "SELECT IdNum, HospNum FROM STATION..tbNurseDiet UNION ALL SELECT i, 'name ' || i FROM n"));
    QVERIFY(!v.AllLinesRead());
    v.ListItemsClear();
    QVERIFY(v.AllLinesRead());
    QCOMPARE(v.ListItemCount(), 0);
    QTest::qWait(20);
    QCOMPARE(v.ListItemCount(), 0);
    std::unique_ptr<db::Connection> other = db.openAnother();
    other->setCommandTimeout(1);
    other->Execute(QStringLiteral("INSERT INTO STATION..tbNurseDiet (IdNum, HospNum, DietCode, OrderDate) "
                                  "VALUES ('1', 'H', 'D1', '2024-01-01')"));
    fill(QStringLiteral("SELECT 7 AS i, 'seven' AS name"));
    QTRY_VERIFY(v.AllLinesRead());
    QCOMPARE(column(v, 1), QStringList{ QStringLiteral("seven") });
}

QTEST_MAIN(TestListViewLines)
// Each line of a lazy result can carry the icon its own row calls for, on the
// first screen and on the lines read later alike.
void TestListViewLines::lazyLinesTakeTheIconTheirRowNames()
{
    testsupport::TestDb db;
    ui::ListView v;
    twoColumns(v);
    v.resize(300, 200);
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    v.AddLinesFrom(db.conn().ExecuteLazy(kLazyRows), lazyTexts, iconOfRow);
    QVERIFY(!v.AllLinesRead());
    QCOMPARE(ui::ListView::SmallIconKey(v.ListItem(2)), QStringLiteral("open"));
    QCOMPARE(ui::ListView::SmallIconKey(v.ListItem(3)), QStringLiteral("clear"));
    QTRY_VERIFY(v.AllLinesRead());
    QCOMPARE(ui::ListView::SmallIconKey(v.ListItem(29999)), QStringLiteral("open"));
    QCOMPARE(ui::ListView::SmallIconKey(v.ListItem(30000)), QStringLiteral("clear"));
}


// The first screen at once, the rest while nothing else happens; afterwards
// every line reads back, from wherever it is kept, in the stream's order with
// its icon, forwards and backwards.
void TestListViewLines::pagedListShowsEveryLineInItsOrder()
{
    testsupport::TestDb db;
    ui::ListView v;
    showPaged(v, db.conn());
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    const int first = v.model()->rowCount();
    QVERIFY2(first >= 100 && first < 30000, qPrintable(QString::number(first)));
    QVERIFY(!v.AllLinesRead());
    QTRY_VERIFY(v.AllLinesRead());
    QCOMPARE(v.model()->rowCount(), 30000);
    for (int pass = 0; pass < 2; ++pass)
        for (int k = 0; k < 30000; ++k) {
            const int row = pass == 0 ? k : 29999 - k;
            const QModelIndex at = v.model()->index(row, 1);
            if (at.data().toString() != QStringLiteral("name %1").arg(row + 1)
                || v.model()->index(row, 0).data().toString() != QString::number(row + 1))
                QFAIL(qPrintable(QStringLiteral("line %1 reads %2").arg(row + 1).arg(at.data().toString())));
        }
    QCOMPARE(ui::ListView::SmallIconKey(v.ListItem(2)), QStringLiteral("open"));
    QCOMPARE(ui::ListView::SmallIconKey(v.ListItem(30000)), QStringLiteral("clear"));
    QCOMPARE(v.ListItemCount(), 30000);
}

// A handle a window took stays its line's, with the line's texts, after its
// page has gone to the spool; it selects its line, and a line selected by the
// keys gives the same handle.
void TestListViewLines::pagedHandlesOutliveTheirPage()
{
    testsupport::TestDb db;
    ui::ListView v;
    showPaged(v, db.conn());
    QTreeWidgetItem* second = v.ListItem(2);
    QCOMPARE(second->text(1), QStringLiteral("name 2"));
    QCOMPARE(v.ListItem(30000)->text(1), QStringLiteral("name 30000"));
    for (int row = 29999; row > 10000; row -= 100)
        QVERIFY(v.model()->index(row, 0).data().isValid());
    QCOMPARE(second->text(1), QStringLiteral("name 2"));
    QCOMPARE(ui::ListView::SubItem(second, 1), QStringLiteral("name 2"));
    v.setCurrentItem(second);
    QCOMPARE(v.currentIndex().row(), 1);
    QCOMPARE(v.SelectedItem(), second);
    QSignalSpy changed(&v, &ui::ListView::currentItemChanged);
    v.setFocus();
    QTest::keyClick(&v, Qt::Key_Down);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).value<QTreeWidgetItem*>(), v.ListItem(3));
    QCOMPARE(changed.first().at(1).value<QTreeWidgetItem*>(), second);
    // a handle deleted by the window is made anew when asked for again
    delete v.ListItem(5);
    QCOMPARE(v.ListItem(5)->text(0), QStringLiteral("5"));
}

// The lines a paged list keeps on the disk are in a file without a name: none
// is left in the temporary folder, while the list stands, once it is sorted,
// or after.
void TestListViewLines::pagedListLeavesNoFileBehind()
{
    testsupport::TestDb db;
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QByteArray was = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    auto v = std::make_unique<ui::ListView>();
    showPaged(*v, db.conn());
    QTRY_VERIFY(v->AllLinesRead());
    QCOMPARE(v->model()->index(0, 1).data().toString(), QStringLiteral("name 1")); // back from the disk
    const auto left = [&] { return QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); };
    QCOMPARE(left(), QStringList());
    // sorted: the runs and the new spool have no name either
    v->SortBy(0, ui::ListView::lvwDescending);
    qputenv("TMPDIR", was);
    QCOMPARE(v->model()->index(0, 1).data().toString(), QStringLiteral("name 9999"));
    QCOMPARE(left(), QStringList());
    v.reset();
    QCOMPARE(left(), QStringList());
}

// A write on the connection while the list is being read lets the reading go;
// the list goes on with the next line, every line once.
void TestListViewLines::pagedListGoesOnAfterAWrite()
{
    testsupport::TestDb db;
    ui::ListView v;
    showPaged(v, db.conn());
    QVERIFY(!v.AllLinesRead());
    db.conn().Execute(QStringLiteral("INSERT INTO STATION..tbNurseDiet (IdNum, HospNum, DietCode, OrderDate) "
                                     "VALUES ('1', 'H', 'D1', '2024-01-01')"));
    QTRY_VERIFY(v.AllLinesRead());
    QCOMPARE(v.ListItemCount(), 30000);
    for (int i : { 1, 256, 257, 5000, 12345, 30000 })
        QCOMPARE(v.ListItem(i)->text(0), QString::number(i));
}

namespace {

// Rows "1", "2", ... in pages as asked, failing once `failAt` rows are handed over.
class FailingStream : public db::RowStream {
public:
    explicit FailingStream(int failAt) : m_failAt(failAt) {}
    db::Recordset next(int rows) override
    {
        if (m_handed >= m_failAt)
            throw db::DbError(QStringLiteral("The server went away."));
        QVector<QVector<QVariant>> page;
        for (; page.size() < rows && m_handed < m_failAt; ++m_handed)
            page.append({ m_handed + 1, QStringLiteral("name %1").arg(m_handed + 1) });
        return db::Recordset(QStringList{ QStringLiteral("i"), QStringLiteral("name") }, page);
    }
    bool atEnd() const override { return false; }

private:
    int m_failAt;
    int m_handed = 0;
};

} // namespace

// A stream that fails on the first screen fails the filling (the window
// reports it); one that fails later ends the list at the lines read, and the
// list reads no further.
void TestListViewLines::pagedListEndsWhereItsStreamFailed_data()
{
    QTest::addColumn<int>("failAt");
    QTest::newRow("first screen") << 0;
    QTest::newRow("a later page") << 1000;
}

void TestListViewLines::pagedListEndsWhereItsStreamFailed()
{
    QFETCH(int, failAt);
    ui::ListView v;
    twoColumns(v);
    bool reported = false;
    try {
        v.AddLinesPaged(std::make_unique<FailingStream>(failAt), lazyTexts, iconOfRow);
    } catch (const db::DbError& e) {
        reported = e.description() == QStringLiteral("The server went away.");
    }
    QCOMPARE(reported, failAt == 0);
    QTRY_VERIFY(v.AllLinesRead());
    QCOMPARE(v.ListItemCount(), failAt - failAt % 256);
    QCOMPARE(v.model()->rowCount(), v.ListItemCount());
    if (failAt > 0)
        QCOMPARE(v.ListItem(v.ListItemCount())->text(1), QStringLiteral("name %1").arg(v.ListItemCount()));
}

namespace {

// 30,000 rows whose names repeat, in several cases and with a letter beyond
// A to Z: "Reyes" and "REYES" are one name to a sort, as are "Peña" and "PEÑA".
const QString kNamedRows = QStringLiteral(
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
    "SELECT i, CASE i % 7 WHEN 0 THEN 'Reyes' WHEN 1 THEN 'abad' WHEN 2 THEN 'REYES' WHEN 3 THEN 'Cruz' "
    "WHEN 4 THEN 'Peña' WHEN 5 THEN 'PEÑA' ELSE 'name ' || (i % 1000) END AS name FROM n");

QString nameOf(int i)
{
    static const QStringList names{ "Reyes", "abad", "REYES", "Cruz", "Peña", "PEÑA" };
    return i % 7 < 6 ? names[i % 7] : QStringLiteral("name %1").arg(i % 1000);
}

// The rows 1 to 30,000 as a sort by name puts them: folded names compared,
// equal names in the order they came.
QStringList sortedNumbers(bool descending)
{
    std::vector<int> rows(30000);
    for (int i = 0; i < 30000; ++i)
        rows[size_t(i)] = i + 1;
    std::stable_sort(rows.begin(), rows.end(), [descending](int a, int b) {
        const QString x = nameOf(a).toCaseFolded(), y = nameOf(b).toCaseFolded();
        return descending ? y < x : x < y;
    });
    QStringList out;
    for (int r : rows)
        out << QString::number(r);
    return out;
}

// Every line of the list, read from the model (the view's own way in) from the
// last to the first and then from the first: its number, name and icon.
QString linesDiffer(const ui::ListView& v, const QStringList& numbers)
{
    if (v.model()->rowCount() != numbers.size())
        return QStringLiteral("%1 lines, not %2").arg(v.model()->rowCount()).arg(numbers.size());
    for (int pass = 0; pass < 2; ++pass)
        for (int k = 0; k < numbers.size(); ++k) {
            const int row = pass == 0 ? numbers.size() - 1 - k : k;
            const int i = numbers[row].toInt();
            const QString number = v.model()->index(row, 0).data().toString();
            const QString name = v.model()->index(row, 1).data().toString();
            const QString icon = v.model()->index(row, 0).data(Qt::UserRole + 1).toString();
            if (number != numbers[row] || name != nameOf(i) || icon != (i % 3 == 0 ? "clear" : "open"))
                return QStringLiteral("line %1 reads %2 %3 %4, not %5").arg(row + 1).arg(number, name, icon, numbers[row]);
        }
    return {};
}

} // namespace

// A paged list sorted by a column (a click on its header): every line read
// first, then every line in its place, equal texts (without regard to case)
// in the order they came; a handle and the current line follow their line; a
// list that could make no spool file sorts in memory alike.
void TestListViewLines::pagedListSortsEveryLine_data()
{
    QTest::addColumn<bool>("descending");
    QTest::addColumn<bool>("spooled");
    QTest::newRow("ascending") << false << true;
    QTest::newRow("descending") << true << true;
    QTest::newRow("ascending, no spool file") << false << false;
}

void TestListViewLines::pagedListSortsEveryLine()
{
    QFETCH(bool, descending);
    QFETCH(bool, spooled);
    testsupport::TestDb db;
    QTemporaryDir temp;
    const QByteArray was = qgetenv("TMPDIR");
    if (!spooled)
        qputenv("TMPDIR", QDir(temp.path()).filePath(QStringLiteral("missing")).toLocal8Bit());
    ui::ListView v;
    twoColumns(v);
    v.resize(300, 200);
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    v.AddLinesPaged(db.conn().ExecuteStream(kNamedRows), lazyTexts, iconOfRow, QStringLiteral("O"));
    QVERIFY(!v.AllLinesRead());
    QTreeWidgetItem* seventh = v.ListItem(7);
    v.setCurrentItem(v.ListItem(12));
    v.SortBy(1, descending ? ui::ListView::lvwDescending : ui::ListView::lvwAscending);
    qputenv("TMPDIR", was);
    QVERIFY(v.AllLinesRead());
    QCOMPARE(v.ListItemCount(), 30000);
    const QStringList expected = sortedNumbers(descending);
    const QString differs = linesDiffer(v, expected);
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
    QCOMPARE(seventh->text(0), QStringLiteral("7"));
    QCOMPARE(v.ListItem(int(expected.indexOf(QStringLiteral("7"))) + 1), seventh);
    QCOMPARE(v.SelectedItem()->text(0), QStringLiteral("12"));
    QCOMPARE(v.currentIndex().row(), int(expected.indexOf(QStringLiteral("12"))));
    QCOMPARE(ui::ListView::Tag(v.ListItem(30000)).toString(), QStringLiteral("O"));
    // sorted again the other way, from where the first sort left the lines
    v.SortBy(1, descending ? ui::ListView::lvwAscending : ui::ListView::lvwDescending);
    QVERIFY2(linesDiffer(v, sortedNumbers(!descending)).isEmpty(), "sorted back");
}

// Once sorted, a list filled again shows its lines in that order from the first.
void TestListViewLines::sortedPagedListFillsInItsOrder()
{
    testsupport::TestDb db;
    ui::ListView v;
    twoColumns(v);
    v.resize(300, 200);
    v.show();
    v.AddLinesPaged(db.conn().ExecuteStream(QStringLiteral("SELECT 1, 'x'")), lazyTexts, iconOfRow);
    v.SortBy(1, ui::ListView::lvwAscending);
    v.AddLinesPaged(db.conn().ExecuteStream(kNamedRows), lazyTexts, iconOfRow);
    QVERIFY(v.AllLinesRead());
    const QString differs = linesDiffer(v, sortedNumbers(false));
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
}

// A window looks for a line among all of a long list's, in the order shown,
// without a handle for every line it passes.
void TestListViewLines::findLineReadsEveryLine_data()
{
    QTest::addColumn<bool>("paged");
    QTest::newRow("lazy") << false;
    QTest::newRow("paged") << true;
}

void TestListViewLines::findLineReadsEveryLine()
{
    QFETCH(bool, paged);
    testsupport::TestDb db;
    ui::ListView v;
    twoColumns(v);
    if (paged)
        v.AddLinesPaged(db.conn().ExecuteStream(kNamedRows), lazyTexts, iconOfRow, QStringLiteral("I"));
    else
        v.AddLinesFrom(db.conn().ExecuteLazy(kNamedRows), lazyTexts, QStringLiteral("Patient"), QStringLiteral("I"));
    QVERIFY(!v.AllLinesRead());
    const auto numbered = [](const QString& n) {
        return [n](const QStringList& texts, const QVariant& tag) { return texts.value(0) == n && tag == "I"; };
    };
    QCOMPARE(v.FindLine(numbered(QStringLiteral("29999"))), 29999);
    QVERIFY(v.AllLinesRead());
    QCOMPARE(v.FindLine(numbered(QStringLiteral("30001"))), 0);
    QCOMPARE(v.FindLine([](const QStringList&, const QVariant& tag) { return tag == "O"; }), 0);
    v.SortBy(1, ui::ListView::lvwAscending);
    QCOMPARE(v.FindLine(numbered(QStringLiteral("29999"))), int(sortedNumbers(false).indexOf(QStringLiteral("29999"))) + 1);
}

#include "tst_listViewLines.moc"
