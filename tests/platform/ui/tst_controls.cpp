// The smaller controls: text box events, list view, masked box, date picker,
// tabs, status bar, animation and the key-press helper.
#include "platform/components/KeyPress.h"
#include "platform/components/KeyPressComponent.h"
#include "platform/ui/Animation.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/TextBox.h"
#include <QHeaderView>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

class TestControls : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textBoxEventsRunInOrder();
    void textBoxKeyPressCanChangeOrDropTheCharacter();
    void textBoxKeyDownCanStopAnArrow();
    void allUppers_data();
    void allUppers();
    void listViewColumnsIconsAndClicks();
    void listViewSortsAsTextWithoutCase();
    void listViewFilledInOneBatchIsSortedAtTheEnd();
    void maskedBox_data();
    void maskedBox();
    void maskedBoxClearsWhenItsMaskIsSetAgain();
    void datePickerTakesTextAndReportsUserChanges();
    void tabChangesRunTheHandler();
    void statusBarPanels();
    void animationPlaysAndStops();
};

void TestControls::textBoxEventsRunInOrder()
{
    ui::TextBox t;
    QStringList log;
    connect(&t, &ui::TextBox::KeyDown, &t, [&](int& k, int) { log << QStringLiteral("down %1").arg(k); });
    connect(&t, &ui::TextBox::KeyPress, &t, [&](int& a) { log << QStringLiteral("press %1").arg(a); });
    connect(&t, &ui::TextBox::Change, &t, [&] { log << QStringLiteral("change %1").arg(t.text()); });
    QTest::keyClick(&t, Qt::Key_A);
    QTest::keyClick(&t, Qt::Key_Left);
    QTest::keyClick(&t, Qt::Key_Return);
    QCOMPARE(log, (QStringList{ "down 65", "press 97", "change a", "down 37", "down 13", "press 13" }));
    t.setText(QStringLiteral("set by code"));
    QCOMPARE(log.last(), QStringLiteral("change set by code"));
}

void TestControls::textBoxKeyPressCanChangeOrDropTheCharacter()
{
    ui::TextBox t;
    components::KeyPress helper;
    connect(&t, &ui::TextBox::KeyPress, &t, [&](int& a) {
        if (a == '\'')
            a = 0;
        else
            helper.AllUppers(a);
    });
    QTest::keyClicks(&t, QStringLiteral("o'brien 2"));
    QCOMPARE(t.text(), QStringLiteral("OBRIEN 2"));
}

void TestControls::textBoxKeyDownCanStopAnArrow()
{
    ui::TextBox t;
    t.setText(QStringLiteral("abc"));
    t.setCursorPosition(3);
    connect(&t, &ui::TextBox::KeyDown, &t, [](int& k, int) {
        if (k == ui::vbKeyLeft)
            k = 0;
    });
    QTest::keyClick(&t, Qt::Key_Left);
    QCOMPARE(t.SelStart(), 3);
    QTest::keyClick(&t, Qt::Key_Home);
    QCOMPARE(t.SelStart(), 0);
}

void TestControls::allUppers_data()
{
    QTest::addColumn<int>("in");
    QTest::addColumn<int>("out");
    QTest::newRow("lower letter") << int('q') << int('Q');
    QTest::newRow("upper letter") << int('Q') << int('Q');
    QTest::newRow("digit") << int('7') << int('7');
    QTest::newRow("enter") << 13 << 13;
    QTest::newRow("backspace") << 8 << 8;
    QTest::newRow("n with tilde") << 0xf1 << 0xd1;
}

void TestControls::allUppers()
{
    QFETCH(int, in);
    QFETCH(int, out);
    // the helper as start-up creates it by its class name
    auto helper = components::CreateObjectAs<components::KeyPressComponent>(QStringLiteral("Tolvane.KeyPress"));
    int code = in;
    QCOMPARE(helper->AllUppers(code), out);
    QCOMPARE(code, out);
}

void TestControls::listViewColumnsIconsAndClicks()
{
    ui::ListView v;
    QCOMPARE(v.AddColumnHeader(QStringLiteral("HOSPITAL #"), 1300), 1);
    QCOMPARE(v.AddColumnHeader(QStringLiteral("PATIENT NAME"), 2200), 2);
    QCOMPARE(v.ColumnHeaderWidth(2), 2205); // 147 pixels
    QTreeWidgetItem* a = v.AddItem(QStringLiteral("000123"), QStringLiteral("Patient"));
    ui::ListView::setSubItem(a, 1, QStringLiteral("CRUZ, JUAN"));
    QTreeWidgetItem* b = v.AddItem(QStringLiteral("000124"));
    QCOMPARE(ui::ListView::SmallIconKey(a), QStringLiteral("Patient"));
    QVERIFY(!a->icon(0).isNull());
    QVERIFY(b->icon(0).isNull());
    QCOMPARE(ui::ListView::SubItem(a, 1), QStringLiteral("CRUZ, JUAN"));
    v.resize(400, 200);
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    QSignalSpy column(&v, &ui::ListView::ColumnClick);
    QHeaderView* h = v.header();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionPosition(1) + 5, h->height() / 2));
    QCOMPARE(column.count(), 1);
    QCOMPARE(column.first().first().toInt(), 2);
    QCOMPARE(v.ListItem(1), a); // the view does not sort by itself
    QSignalSpy click(&v, &ui::ListView::Click);
    QTest::mouseClick(v.viewport(), Qt::LeftButton, {}, v.visualItemRect(b).center());
    QCOMPARE(click.count(), 1);
    QCOMPARE(v.SelectedItem(), b);
}

void TestControls::listViewSortsAsTextWithoutCase()
{
    ui::ListView v;
    v.AddColumnHeader(QStringLiteral("A"), 1000);
    v.AddColumnHeader(QStringLiteral("B"), 1000);
    const QStringList names{ "cruz", "Abad", "bautista" };
    for (int i = 0; i < names.size(); ++i)
        ui::ListView::setSubItem(v.AddItem(QString::number(i)), 1, names[i]);
    v.setSortKey(1);
    v.setSortOrder(ui::ListView::lvwAscending);
    v.setSorted(true);
    QCOMPARE(v.ListItem(1)->text(1), QStringLiteral("Abad"));
    QCOMPARE(v.ListItem(3)->text(1), QStringLiteral("cruz"));
    v.setSortOrder(ui::ListView::lvwDescending);
    QCOMPARE(v.ListItem(1)->text(1), QStringLiteral("cruz"));
    v.setSortKey(0);
    QCOMPARE(v.ListItem(1)->text(0), QStringLiteral("2"));
}

void TestControls::listViewFilledInOneBatchIsSortedAtTheEnd()
{
    ui::ListView v;
    v.AddColumnHeader(QStringLiteral("A"), 1000);
    v.AddColumnHeader(QStringLiteral("B"), 1000);
    v.setSortKey(1);
    v.setSorted(true);
    v.beginFill();
    const QStringList names{ "cruz", "Abad", "bautista" };
    for (int i = 0; i < names.size(); ++i)
        ui::ListView::setSubItem(v.AddItem(QString::number(i)), 1, names[i]);
    QCOMPARE(v.ListItem(1)->text(1), QStringLiteral("cruz")); // held in the order added
    QVERIFY(!v.updatesEnabled());
    v.endFill();
    QVERIFY(v.updatesEnabled());
    QCOMPARE(v.ListItem(1)->text(1), QStringLiteral("Abad"));
    QCOMPARE(v.ListItem(3)->text(1), QStringLiteral("cruz"));
    // outside a batch every line goes to its place at once
    ui::ListView::setSubItem(v.AddItem(QStringLiteral("3")), 1, QStringLiteral("aguilar"));
    QCOMPARE(v.ListItem(2)->text(1), QStringLiteral("aguilar"));
}

void TestControls::maskedBox_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clip");
    QTest::newRow("blood pressure") << "###/###" << "_" << "120080" << "120/080" << "120080";
    QTest::newRow("part typed") << "###/###" << "_" << "12" << "12_/___" << "12";
    QTest::newRow("nothing typed") << "###/###" << "_" << "" << "___/___" << "";
    QTest::newRow("letters refused") << "##.##" << "_" << "3a6x5" << "36.5_" << "365";
    QTest::newRow("birth date, blank prompt") << "##/##/####" << " " << "03051960" << "03/05/1960" << "03051960";
}

void TestControls::maskedBox()
{
    QFETCH(QString, mask);
    QFETCH(QString, prompt);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(QString, clip);
    ui::MaskEdBox m;
    m.setPromptChar(prompt.at(0));
    m.setMask(mask);
    QTest::keyClicks(&m, typed);
    QCOMPARE(m.Text(), text);
    QCOMPARE(m.ClipText(), clip);
}

void TestControls::maskedBoxClearsWhenItsMaskIsSetAgain()
{
    ui::MaskEdBox m;
    m.setMask(QStringLiteral("###/###"));
    QTest::keyClicks(&m, QStringLiteral("120080"));
    int presses = 0;
    connect(&m, &ui::MaskEdBox::KeyPress, &m, [&](int&) { ++presses; });
    QTest::keyClick(&m, Qt::Key_Return);
    QCOMPARE(presses, 1);
    m.setMask(QStringLiteral("   /   "));
    m.setMask(QStringLiteral("###/###"));
    QCOMPARE(m.ClipText(), QString());
    QCOMPARE(m.Text(), QStringLiteral("___/___"));
}

void TestControls::datePickerTakesTextAndReportsUserChanges()
{
    ui::DatePicker d;
    QSignalSpy change(&d, &ui::DatePicker::Change);
    QVERIFY(d.setValueText(QStringLiteral("03/05/2012")));
    QCOMPARE(d.Value().date(), QDate(2012, 3, 5));
    QVERIFY(!d.setValueText(QStringLiteral("not a date")));
    QCOMPARE(d.Value().date(), QDate(2012, 3, 5));
    QCOMPARE(change.count(), 0);
    d.setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClick(&d, Qt::Key_Up);
    QCOMPARE(d.Value().date(), QDate(2012, 3, 6));
    QCOMPARE(change.count(), 1);
    ui::DatePicker t;
    t.setFormat(ui::DatePicker::dtpTime);
    t.setValue(QDateTime(QDate(2012, 3, 5), QTime(14, 7)));
    QCOMPARE(t.text(), QStringLiteral("2:07:00 PM"));
}

void TestControls::tabChangesRunTheHandler()
{
    ui::TabControl tab;
    for (const char* c : { "&Send Requests", "Nurses Activity", "&View  Results" })
        tab.AddTab(QString::fromLatin1(c));
    QList<int> previous;
    connect(&tab, &ui::TabControl::Click, &tab, [&](int p) { previous << p; });
    tab.setTab(2);
    tab.setTab(2);
    tab.setTab(0);
    QCOMPARE(previous, (QList<int>{ 0, 2 }));
    // a disabled tab: set by code it is taken, by the user not
    tab.setTabEnabled(1, false);
    tab.resize(400, 300);
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    QTabBar* bar = tab.tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QCOMPARE(tab.Tab(), 0);
    tab.setTab(1);
    QCOMPARE(tab.Tab(), 1);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    QCOMPARE(tab.Tab(), 2);
    QCOMPARE(previous, (QList<int>{ 0, 2, 0, 1 }));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, tab.setTab(3));
}

void TestControls::statusBarPanels()
{
    ui::StatusBar s;
    QCOMPARE(s.AddPanel(ui::StatusBar::sbrText, QStringLiteral("Status")), 1);
    s.AddPanel(ui::StatusBar::sbrDate);
    s.AddPanel(ui::StatusBar::sbrTime);
    s.setPanelText(2, QStringLiteral("MSR"));
    s.setPanelText(3, QStringLiteral("Maria Santos Reyes"));
    QCOMPARE(s.PanelText(2), QStringLiteral("MSR"));
    QCOMPARE(s.PanelDisplay(1), QStringLiteral("Status"));
    QCOMPARE(s.PanelDisplay(2), QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
    QVERIFY(s.PanelDisplay(3).contains(':'));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, s.setPanelText(0, QString()));
}

void TestControls::animationPlaysAndStops()
{
    ui::Animation a;
    a.resize(37, 37);
    a.Open(QStringLiteral("FINDFILE.avi"));
    QVERIFY(a.IsOpen());
    QCOMPARE(a.Frame(), 0);
    QVERIFY(!a.IsPlaying());
    a.Play();
    QVERIFY(a.IsPlaying());
    QTRY_VERIFY(a.Frame() > 0);
    a.Stop();
    const int held = a.Frame();
    QTest::qWait(200);
    QCOMPARE(a.Frame(), held);
    QVERIFY(!a.grab().isNull());
}

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
