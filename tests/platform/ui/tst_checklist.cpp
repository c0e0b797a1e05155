// The sorted check-lists of the catalogues and pickers.
#include "platform/ui/CheckList.h"
#include <QSignalSpy>
#include <QTest>

using ui::CheckList;

// A Qt Test case: each private slot runs as one test, and a slot ending in _data supplies the rows
// for the slot of the same name without that ending.
class TestCheckList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void linesStandInOrder_data();
    void linesStandInOrder();
    void userTickRaisesItemCheckThenClickOnce();
    void mouseOnTheCheckBoxTicks();
    void movingTheLineRaisesClickOnly();
    void programUntickRaisesNothing();
    void settingFromCodeRaisesTheHandlers();
    void takingTheFocusPicksNoLine();
};

void TestCheckList::linesStandInOrder_data()
{
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("order");
    // "Urinalysis", "Cbc" and "Fbs" are added in that order and read back as Cbc, Fbs, Urinalysis,
    // so AddItem puts each line at its sorted place instead of appending it.
    QTest::newRow("ascending") << QStringList{ "Urinalysis", "Cbc", "Fbs" } << QStringList{ "Cbc", "Fbs", "Urinalysis" };
    // "Chest lateral" must come before "chest pa", which holds only if upper and lower case
    // compare as the same letter.
    QTest::newRow("case does not decide")
        << QStringList{ "chest pa", "Abdomen", "Chest lateral" } << QStringList{ "Abdomen", "Chest lateral", "chest pa" };
    // The whole line is compared, spaces included: after the shared "Cbc    LBHEM  " the "   3"
    // line has a space where the other has "1", and a space sorts before a figure, so 3 comes
    // before 12.
    QTest::newRow("whole text, codes included")
        << QStringList{ "Cbc    LBHEM  12", "Cbc    LBHEM   3" } << QStringList{ "Cbc    LBHEM   3", "Cbc    LBHEM  12" };
}

void TestCheckList::linesStandInOrder()
{
    QFETCH(QStringList, added);
    QFETCH(QStringList, order);
    CheckList l;
    for (const QString& t : added)
        l.AddItem(t);
    QStringList got;
    for (int i = 0; i < l.ListCount(); ++i)
        got << l.List(i);
    QCOMPARE(got, order);
    // NewIndex points at the line added last, wherever the sort put it; in the "ascending" row
    // that is Fbs, at index 1.
    QCOMPARE(l.List(l.NewIndex()), added.last());
}

void TestCheckList::userTickRaisesItemCheckThenClickOnce()
{
    CheckList l;
    l.AddItem(QStringLiteral("B"));
    l.AddItem(QStringLiteral("A"));
    QStringList log;
    // Each handler logs the line and its tick state as they are when the signal arrives, so the
    // log records both the order of Click and ItemCheck and the state each one sees.
    connect(&l, &CheckList::ItemCheck, &l, [&](int i) { log << QStringLiteral("check %1 %2").arg(i).arg(l.Selected(i)); });
    connect(&l, &CheckList::Click, &l, [&] { log << QStringLiteral("click %1").arg(l.ListIndex()); });
    // The list starts with no current line, so this first Down raises a Click of its own, which
    // gives the log its leading "click 0".
    QTest::keyClick(&l, Qt::Key_Down); // to line 0
    QTest::keyClick(&l, Qt::Key_Space);
    // Space on the current line raises ItemCheck with the tick already set (the 1), and then a
    // second Click for the same line.
    QCOMPARE(log, (QStringList{ "click 0", "check 0 1", "click 0" }));
    QVERIFY(l.Selected(0));
    QVERIFY(!l.Selected(1));
}

void TestCheckList::mouseOnTheCheckBoxTicks()
{
    CheckList l;
    for (const char* t : { "A", "B", "C" })
        l.AddItem(QString::fromLatin1(t));
    l.resize(200, 200);
    l.show();
    QVERIFY(QTest::qWaitForWindowExposed(&l));
    QSignalSpy click(&l, &CheckList::Click);
    QSignalSpy check(&l, &CheckList::ItemCheck);
    QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, l.checkRect(2).center());
    QVERIFY(l.Selected(2));
    QCOMPARE(l.ListIndex(), 2);
    QCOMPARE(check.count(), 1);
    QCOMPARE(click.count(), 1); // a tick on another line is one click, not two
    QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, l.checkRect(2).center());
    QVERIFY(!l.Selected(2));
    QCOMPARE(click.count(), 2);
}

void TestCheckList::movingTheLineRaisesClickOnly()
{
    CheckList l;
    for (const char* t : { "A", "B", "C" })
        l.AddItem(QString::fromLatin1(t));
    l.resize(200, 200);
    l.show();
    QVERIFY(QTest::qWaitForWindowExposed(&l));
    QSignalSpy click(&l, &CheckList::Click);
    QSignalSpy check(&l, &CheckList::ItemCheck);
    const QRect r = l.visualItemRect(l.item(1));
    QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, QPoint(r.right() - 5, r.center().y()));
    QCOMPARE(l.ListIndex(), 1);
    QCOMPARE(click.count(), 1);
    QCOMPARE(check.count(), 0);
    QTest::keyClick(&l, Qt::Key_Down);
    QCOMPARE(l.ListIndex(), 2);
    QCOMPARE(click.count(), 2);
    // Neither the click nor the Down arrow ticked a line, so SelCount stays 0.
    QCOMPARE(l.SelCount(), 0);
}

void TestCheckList::programUntickRaisesNothing()
{
    CheckList l;
    for (const char* t : { "Audiogram", "Tympanometry", "Speech test" })
        l.AddItem(QString::fromLatin1(t));
    // setListIndex and setSelected run before the spies exist, so the signals they raise are not
    // counted.
    l.setListIndex(1);
    l.setSelected(1, true); // the user's tick, as code would give it
    QSignalSpy click(&l, &CheckList::Click);
    QSignalSpy check(&l, &CheckList::ItemCheck);
    const QString text = l.List(1);
    // Removing the line and adding its text again puts the same text back at its sorted place, but
    // as a new unticked line, and the current line is lost; none of these steps raises Click or
    // ItemCheck.
    l.RemoveItem(1);
    l.AddItem(text);
    l.Refresh();
    QCOMPARE(click.count(), 0);
    QCOMPARE(check.count(), 0);
    QCOMPARE(l.List(1), text);        // back at its place
    QVERIFY(!l.Selected(1));          // unticked
    QCOMPARE(l.ListIndex(), -1);      // no current line any more
    QCOMPARE(l.ListCount(), 3);
}

void TestCheckList::settingFromCodeRaisesTheHandlers()
{
    CheckList l;
    l.AddItem(QStringLiteral("A"));
    l.AddItem(QStringLiteral("B"));
    QSignalSpy click(&l, &CheckList::Click);
    QSignalSpy check(&l, &CheckList::ItemCheck);
    // Moving the current line from code does raise Click, unlike the removal and re-adding above.
    l.setListIndex(1);
    QCOMPARE(click.count(), 1);
    l.setSelected(0, true);
    QCOMPARE(check.count(), 1);
    QCOMPARE(check.first().first().toInt(), 0);
    QCOMPARE(click.count(), 2);
    l.setSelected(0, true); // already ticked: nothing changes
    QCOMPARE(click.count(), 2);
}

void TestCheckList::takingTheFocusPicksNoLine()
{
    CheckList l;
    l.AddItem(QStringLiteral("A"));
    l.resize(100, 100);
    l.show();
    QVERIFY(QTest::qWaitForWindowExposed(&l));
    QSignalSpy click(&l, &CheckList::Click);
    l.activateWindow();
    l.setFocus(Qt::TabFocusReason);
    QCOMPARE(l.ListIndex(), -1);
    QCOMPARE(click.count(), 0);
}

QTEST_MAIN(TestCheckList)
#include "tst_checklist.moc"
