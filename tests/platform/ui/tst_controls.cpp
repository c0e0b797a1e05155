// The smaller controls: text box events, list view, masked box, date picker,
// tabs, status bar, animation and the key-press helper.
#include "platform/components/KeyPress.h"
#include "platform/components/KeyPressComponent.h"
#include "platform/ui/Animation.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/MsgBox.h"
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
    void maskedBoxFillsFromItsFirstFreePlace_data();
    void maskedBoxFillsFromItsFirstFreePlace();
    void datePickerTakesTextAndReportsUserChanges();
    void datePickerTakesFiguresWhereTheCaretStands_data();
    void datePickerTakesFiguresWhereTheCaretStands();
    void datePickerRefusesAFigureThatMakesNoDate_data();
    void datePickerRefusesAFigureThatMakesNoDate();
    void tabChangesRunTheHandler();
    void statusBarPanels();
    void animationPlaysAndStops();
};

void TestControls::textBoxEventsRunInOrder()
{
    ui::TextBox t;
    QStringList log;
    // KeyDown gets the key code by reference together with a second int, and KeyPress gets the
    // character by reference, so a handler can change either one.
    connect(&t, &ui::TextBox::KeyDown, &t, [&](int& k, int) { log << QStringLiteral("down %1").arg(k); });
    connect(&t, &ui::TextBox::KeyPress, &t, [&](int& a) { log << QStringLiteral("press %1").arg(a); });
    connect(&t, &ui::TextBox::Change, &t, [&] { log << QStringLiteral("change %1").arg(t.text()); });
    QTest::keyClick(&t, Qt::Key_A);
    QTest::keyClick(&t, Qt::Key_Left);
    QTest::keyClick(&t, Qt::Key_Return);
    // Trace: A gives key code 65, then character 97 ('a'), then Change with the text "a"; Left
    // types nothing, so it gives only KeyDown 37; Return gives KeyDown 13 and KeyPress 13 but no
    // Change, because the text stays "a".
    QCOMPARE(log, (QStringList{ "down 65", "press 97", "change a", "down 37", "down 13", "press 13" }));
    t.setText(QStringLiteral("set by code"));
    // Text set from code raises Change as well.
    QCOMPARE(log.last(), QStringLiteral("change set by code"));
}

void TestControls::textBoxKeyPressCanChangeOrDropTheCharacter()
{
    ui::TextBox t;
    components::KeyPress helper;
    // Setting the character to 0 drops it; any other character is rewritten in place by AllUppers
    // through the reference.
    connect(&t, &ui::TextBox::KeyPress, &t, [&](int& a) {
        if (a == '\'')
            a = 0;
        else
            helper.AllUppers(a);
    });
    QTest::keyClicks(&t, QStringLiteral("o'brien 2"));
    // "o'brien 2" comes out as "OBRIEN 2": the apostrophe is dropped, the letters are raised, and
    // the space and the figure pass unchanged.
    QCOMPARE(t.text(), QStringLiteral("OBRIEN 2"));
}

void TestControls::textBoxKeyDownCanStopAnArrow()
{
    ui::TextBox t;
    t.setText(QStringLiteral("abc"));
    t.setCursorPosition(3);
    // A KeyDown handler that zeroes the key code cancels what the key would do.
    connect(&t, &ui::TextBox::KeyDown, &t, [](int& k, int) {
        if (k == ui::vbKeyLeft)
            k = 0;
    });
    QTest::keyClick(&t, Qt::Key_Left);
    // The caret stays at 3 because the handler cleared the Left arrow; Home is not cleared and
    // still moves the caret to 0.
    QCOMPARE(t.SelStart(), 3);
    QTest::keyClick(&t, Qt::Key_Home);
    QCOMPARE(t.SelStart(), 0);
}

void TestControls::allUppers_data()
{
    QTest::addColumn<int>("in");
    QTest::addColumn<int>("out");
    // Only lower-case letters change; upper-case letters, figures and the control codes 13 and 8
    // come back as given.
    QTest::newRow("lower letter") << int('q') << int('Q');
    QTest::newRow("upper letter") << int('Q') << int('Q');
    QTest::newRow("digit") << int('7') << int('7');
    QTest::newRow("enter") << 13 << 13;
    QTest::newRow("backspace") << 8 << 8;
    // Codes above 127 are raised too: 0xf1, a lower-case n with tilde in Latin-1, becomes 0xd1,
    // its upper-case form.
    QTest::newRow("n with tilde") << 0xf1 << 0xd1;
}

void TestControls::allUppers()
{
    QFETCH(int, in);
    QFETCH(int, out);
    // the helper as start-up creates it by its class name
    auto helper = components::CreateObjectAs<components::KeyPressComponent>(QStringLiteral("Tolvane.KeyPress"));
    int code = in;
    // AllUppers returns the new code and also writes it back through its argument.
    QCOMPARE(helper->AllUppers(code), out);
    QCOMPARE(code, out);
}

void TestControls::listViewColumnsIconsAndClicks()
{
    ui::ListView v;
    // AddColumnHeader returns the column's number counted from 1.
    QCOMPARE(v.AddColumnHeader(QStringLiteral("HOSPITAL #"), 1300), 1);
    QCOMPARE(v.AddColumnHeader(QStringLiteral("PATIENT NAME"), 2200), 2);
    // Widths are given in twips and kept as whole pixels at 15 twips to the pixel: 2200 / 15 =
    // 146.67, which rounds to 147, and 147 × 15 reads back as 2205.
    QCOMPARE(v.ColumnHeaderWidth(2), 2205); // 147 pixels
    // The second argument is a small-icon key: an item given one shows an icon in column 0, and an
    // item given none shows no icon.
    QTreeWidgetItem* a = v.AddItem(QStringLiteral("000123"), QStringLiteral("Patient"));
    // Sub-items count from 0, where 0 is the item's own text, so sub-item 1 is the second column.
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
    // The click lands 5 pixels into header section 1, the second column, and ColumnClick reports
    // 2, the column's number counted from 1.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionPosition(1) + 5, h->height() / 2));
    QCOMPARE(column.count(), 1);
    QCOMPARE(column.first().first().toInt(), 2);
    // ListItem counts from 1; item 1 is still a after the header click, so a column click does not
    // sort the view.
    QCOMPARE(v.ListItem(1), a); // the view does not sort by itself
    QSignalSpy click(&v, &ui::ListView::Click);
    // A click on b's row raises Click and makes b the SelectedItem.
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
    // The sort key here is a column index from 0, so key 1 sorts by the names.
    v.setSortKey(1);
    v.setSortOrder(ui::ListView::lvwAscending);
    v.setSorted(true);
    // In ascending order the names run Abad, bautista, cruz, so item 1 is Abad and item 3 is cruz.
    QCOMPARE(v.ListItem(1)->text(1), QStringLiteral("Abad"));
    QCOMPARE(v.ListItem(3)->text(1), QStringLiteral("cruz"));
    // Changing the order while Sorted is on sorts the view again at once.
    v.setSortOrder(ui::ListView::lvwDescending);
    QCOMPARE(v.ListItem(1)->text(1), QStringLiteral("cruz"));
    // With key 0 the codes "0", "1" and "2" sort descending, so item 1 holds "2".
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
    // Between beginFill and endFill repainting is off and the sort waits, so each AddItem in the
    // batch is appended where it is added.
    v.beginFill();
    const QStringList names{ "cruz", "Abad", "bautista" };
    for (int i = 0; i < names.size(); ++i)
        ui::ListView::setSubItem(v.AddItem(QString::number(i)), 1, names[i]);
    QCOMPARE(v.ListItem(1)->text(1), QStringLiteral("cruz")); // held in the order added
    QVERIFY(!v.updatesEnabled());
    // endFill turns updates back on and sorts the whole batch once.
    v.endFill();
    QVERIFY(v.updatesEnabled());
    QCOMPARE(v.ListItem(1)->text(1), QStringLiteral("Abad"));
    QCOMPARE(v.ListItem(3)->text(1), QStringLiteral("cruz"));
    // outside a batch every line goes to its place at once
    ui::ListView::setSubItem(v.AddItem(QStringLiteral("3")), 1, QStringLiteral("aguilar"));
    // "aguilar" goes straight in between "Abad" and "bautista", at item 2.
    QCOMPARE(v.ListItem(2)->text(1), QStringLiteral("aguilar"));
}

void TestControls::maskedBox_data()
{
    // Text is the box as shown, with the prompt character in unfilled places and the literals
    // kept; ClipText holds only the typed characters.
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clip");
    // Six figures fill "###/###": Text is 120/080, and ClipText is 120080 without the slash.
    QTest::newRow("blood pressure") << "###/###" << "_" << "120080" << "120/080" << "120080";
    // Two figures leave the other places showing the "_" prompt, and ClipText leaves them out.
    QTest::newRow("part typed") << "###/###" << "_" << "12" << "12_/___" << "12";
    QTest::newRow("nothing typed") << "###/###" << "_" << "" << "___/___" << "";
    // A "#" place takes only figures, so a and x are refused, and 3, 6 and 5 fill three of the
    // four places to give "36.5_".
    QTest::newRow("letters refused") << "##.##" << "_" << "3a6x5" << "36.5_" << "365";
    // A blank prompt works the same way; with every place typed it never shows.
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
    // The handler is connected after the figures are typed, so only Return is counted: a full box
    // still raises KeyPress.
    connect(&m, &ui::MaskEdBox::KeyPress, &m, [&](int&) { ++presses; });
    QTest::keyClick(&m, Qt::Key_Return);
    QCOMPARE(presses, 1);
    // Setting a mask of spaces and a slash and then the figure mask again empties the box:
    // ClipText becomes empty and Text shows only prompts and the slash.
    m.setMask(QStringLiteral("   /   "));
    m.setMask(QStringLiteral("###/###"));
    QCOMPARE(m.ClipText(), QString());
    QCOMPARE(m.Text(), QStringLiteral("___/___"));
}

void TestControls::maskedBoxFillsFromItsFirstFreePlace_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("before");   // typed first, from the start
    QTest::addColumn<QString>("caret");    // "click right", "click start", "end" or "click inside"
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    // A click in the right half of an empty box still starts typing at its first place: 12080
    // fills "120/80" and leaves the last place blank, since the prompt here is a space.
    QTest::newRow("empty, clicked in its right half") << "###/###" << "" << "click right" << "12080" << "120/80 ";
    QTest::newRow("temperature, clicked in its right half") << "##.##" << "" << "click right" << "3650" << "36.50";
    // With "12" already typed, the next figure goes to the third place, so "0080" completes
    // "120/080".
    QTest::newRow("part typed, clicked in its right half") << "###/###" << "12" << "click right" << "0080"
                                                           << "120/080";
    QTest::newRow("the caret past the last place") << "###/###" << "" << "end" << "12080" << "120/80 ";
    QTest::newRow("clicked at the start") << "###/###" << "" << "click start" << "12080" << "120/80 ";
    // a click inside what was typed keeps its place, to type over it
    QTest::newRow("clicked inside the typed") << "###/###" << "120080" << "click inside" << "9" << "190/080";
}

void TestControls::maskedBoxFillsFromItsFirstFreePlace()
{
    QFETCH(QString, mask);
    QFETCH(QString, before);
    QFETCH(QString, caret);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QWidget window;
    // The box sits inside a window at a fixed geometry, so that mouse clicks land at known points.
    ui::MaskEdBox m(QStringLiteral("m"), &window);
    m.setPromptChar(QLatin1Char(' '));
    m.setMask(mask);
    m.setGeometry(10, 10, 200, 24);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::keyClicks(&m, before);
    // The clicks below all run along the box's vertical middle, with x measured from its left
    // edge.
    const QPoint middle(0, m.height() / 2);
    if (caret == QLatin1String("click right"))
        QTest::mouseClick(&m, Qt::LeftButton, Qt::NoModifier, middle + QPoint(m.width() * 3 / 4, 0));
    else if (caret == QLatin1String("click start"))
        QTest::mouseClick(&m, Qt::LeftButton, Qt::NoModifier, middle + QPoint(3, 0));
    else if (caret == QLatin1String("click inside")) {
        // a point that puts the caret after the first figure
        int x = 0;
        // x moves right one pixel at a time until cursorPositionAt gives 1 or more, the first
        // point that would put the caret after the first figure; the click then lands one pixel
        // further on.
        while (x < m.width() && m.cursorPositionAt(QPoint(x, middle.y())) < 1)
            ++x;
        QTest::mouseClick(&m, Qt::LeftButton, Qt::NoModifier, QPoint(x + 1, middle.y()));
    } else
        m.setCursorPosition(m.displayText().size());
    QTest::keyClicks(&m, typed);
    QCOMPARE(m.Text(), text);
}

void TestControls::datePickerTakesTextAndReportsUserChanges()
{
    ui::DatePicker d;
    QSignalSpy change(&d, &ui::DatePicker::Change);
    // setValueText returns true when it reads the text as month/day/year and sets the value, so
    // "03/05/2012" is 5 March.
    QVERIFY(d.setValueText(QStringLiteral("03/05/2012")));
    QCOMPARE(d.Value().date(), QDate(2012, 3, 5));
    // A text it cannot read returns false and leaves the value unchanged; neither call raises
    // Change.
    QVERIFY(!d.setValueText(QStringLiteral("not a date")));
    QCOMPARE(d.Value().date(), QDate(2012, 3, 5));
    QCOMPARE(change.count(), 0);
    // With the day section selected, Up adds a day, 5 to 6 March, and raises Change once.
    d.setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClick(&d, Qt::Key_Up);
    QCOMPARE(d.Value().date(), QDate(2012, 3, 6));
    QCOMPARE(change.count(), 1);
    ui::DatePicker t;
    // In time format 14:07 shows as 2:07:00 PM: the hour has no leading zero, seconds are shown,
    // and AM/PM is added.
    t.setFormat(ui::DatePicker::dtpTime);
    t.setValue(QDateTime(QDate(2012, 3, 5), QTime(14, 7)));
    QCOMPARE(t.text(), QStringLiteral("2:07:00 PM"));
}

void TestControls::datePickerTakesFiguresWhereTheCaretStands_data()
{
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<QString>("keys");   // "^A" Ctrl+A, "H" Home, "E" End, ">" Right, "<" Backspace, else typed
    QTest::addColumn<QDate>("value");
    const QDate dec13(2026, 12, 13);
    // With all the text selected, eight figures replace the month, the day and the year in turn:
    // 12, 01, 2026.
    QTest::newRow("all selected, eight figures") << dec13 << "^A12012026" << QDate(2026, 12, 1);
    QTest::newRow("from Home") << dec13 << "H11302025" << QDate(2025, 11, 30);
    // Typed slashes act as separators and do not shift the figures.
    QTest::newRow("with the slashes typed") << dec13 << "H12/01/2026" << QDate(2026, 12, 1);
    // A slash after a single figure closes the month at 1, and the slash after 5 closes the day.
    QTest::newRow("one figure of the month, then a slash") << dec13 << "H1/5/2026" << QDate(2026, 1, 5);
    // 3 alone is taken as the month because no month is 35, and 5 alone as the day because no day
    // is 52, which leaves 2026 for the year.
    QTest::newRow("figures that are a month and a day alone") << dec13 << "H352026" << QDate(2026, 3, 5);
    // Three Right presses move the caret past "12/" into the day, so "07" replaces only the day.
    QTest::newRow("the day alone, the caret moved to it") << dec13 << "H>>>07" << QDate(2026, 12, 7);
    // Month 02 written while the day is 31 is not refused; the 28 that follows makes the date
    // valid.
    QTest::newRow("the month over a day it does not have") << QDate(2026, 1, 31) << "H02282026"
                                                            << QDate(2026, 2, 28);
    // A 0 typed over month 10 starts a new month, and the value already reads January 15 before a
    // second figure comes.
    QTest::newRow("a month starting with 0 over 10") << QDate(2026, 10, 15) << "H0" << QDate(2026, 1, 15);
    // From End, typing starts again at the month: 07 and 04 give July 4, and the year stays.
    QTest::newRow("past the year, the month again") << dec13 << "E0704" << QDate(2026, 7, 4);
    // Four Backspaces after "1201" take the caret back to the start of the month, so "0615" writes
    // June 15 over it.
    QTest::newRow("backspace goes back a figure") << dec13 << "H1201<<<<0615" << QDate(2026, 6, 15);
    // The year is replaced figure by figure, from 2026 to 1999, while February 28 stays.
    QTest::newRow("another year, figure by figure") << QDate(2026, 2, 28) << "^A02281999" << QDate(1999, 2, 28);
    // Letters change nothing, so the value stays and, by the last check, Change is never raised.
    QTest::newRow("letters have no place") << dec13 << "Hab" << dec13;
}

void TestControls::datePickerTakesFiguresWhereTheCaretStands()
{
    QFETCH(QDate, shown);
    QFETCH(QString, keys);
    QFETCH(QDate, value);
    ui::DatePicker d;
    d.setValue(shown);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.setFocus();
    QSignalSpy change(&d, &ui::DatePicker::Change);
    for (const QChar c : keys) {
        switch (c.unicode()) {
        // '^' only marks that the next 'A' is sent with Ctrl, so it sends no key of its own.
        case '^': break;
        case 'A': QTest::keyClick(&d, Qt::Key_A, Qt::ControlModifier); break;
        case 'H': QTest::keyClick(&d, Qt::Key_Home); break;
        case 'E': QTest::keyClick(&d, Qt::Key_End); break;
        case '>': QTest::keyClick(&d, Qt::Key_Right); break;
        case '<': QTest::keyClick(&d, Qt::Key_Backspace); break;
        // Figures and slashes are typed one at a time.
        default: QTest::keyClicks(&d, QString(c)); break;
        }
    }
    QCOMPARE(d.Value().date(), value);
    // The text shown must be the value in MM/dd/yyyy form.
    QCOMPARE(d.text(), value.toString(QStringLiteral("MM/dd/yyyy")));
    // Change must be raised if and only if the value ends up different from the date first shown.
    QCOMPARE(change.isEmpty(), value == shown);
}

void TestControls::datePickerRefusesAFigureThatMakesNoDate_data()
{
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<QString>("typed");   // from Home
    QTest::addColumn<QDate>("value");     // what the box holds afterwards
    QTest::addColumn<QString>("refusal");
    // The refusal names the impossible date as typed: 13 as a month gives 13/13/2026, and the box
    // keeps December 13.
    QTest::newRow("a 13th month") << QDate(2026, 12, 13) << "13" << QDate(2026, 12, 13) << "13/13/2026 is not a date";
    // "04" then "31" asks for April 31, which is refused by name, and the box then holds April 30.
    QTest::newRow("the 31st of April") << QDate(2026, 4, 10) << "0431" << QDate(2026, 4, 30)
                                       << "04/31/2026 is not a date";
    // "02" moves the date to February 28; the 3 typed next into the day gives 02/38/2026, which is
    // refused, and the box keeps February 28.
    QTest::newRow("a 30th of February") << QDate(2026, 1, 28) << "023" << QDate(2026, 2, 28)
                                        << "02/38/2026 is not a date";
}

void TestControls::datePickerRefusesAFigureThatMakesNoDate()
{
    QFETCH(QDate, shown);
    QFETCH(QString, typed);
    QFETCH(QDate, value);
    QFETCH(QString, refusal);
    QStringList seen;
    // The handler is swapped so the refusal is recorded instead of shown, and answered with OK;
    // the previous handler is kept in before.
    const ui::MessageHandler before = ui::setMessageHandler([&](const ui::Message& m) {
        seen << m.text;
        return int(ui::vbOK);
    });
    ui::DatePicker d;
    d.setValue(shown);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.setFocus();
    QTest::keyClick(&d, Qt::Key_Home);
    QTest::keyClicks(&d, typed);
    // The previous handler is put back before the checks, because a failing QCOMPARE returns from
    // the function.
    ui::setMessageHandler(before);
    // One refused figure must give exactly one message.
    QCOMPARE(seen.size(), 1);
    QVERIFY2(seen.value(0).startsWith(refusal), qPrintable(seen.value(0)));
    QCOMPARE(d.Value().date(), value);
}

void TestControls::tabChangesRunTheHandler()
{
    ui::TabControl tab;
    for (const char* c : { "&Send Requests", "Nurses Activity", "&View  Results" })
        tab.AddTab(QString::fromLatin1(c));
    QList<int> previous;
    // Click carries the index of the tab that was current before the change.
    connect(&tab, &ui::TabControl::Click, &tab, [&](int p) { previous << p; });
    tab.setTab(2);
    tab.setTab(2);
    tab.setTab(0);
    // Setting tab 2 twice raises Click only once, with 0; moving to tab 0 then raises it with 2.
    QCOMPARE(previous, (QList<int>{ 0, 2 }));
    // a disabled tab: set by code it is taken, by the user not
    tab.setTabEnabled(1, false);
    tab.resize(400, 300);
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    QTabBar* bar = tab.tabBar();
    // A click on the disabled tab 1 leaves tab 0 current and raises nothing.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QCOMPARE(tab.Tab(), 0);
    // From code the disabled tab is still taken, and Click reports 0.
    tab.setTab(1);
    QCOMPARE(tab.Tab(), 1);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    QCOMPARE(tab.Tab(), 2);
    // The trail: 0 and 2 from the first setTab calls, 0 from setTab(1), and 1 from the user's
    // click on tab 2.
    QCOMPARE(previous, (QList<int>{ 0, 2, 0, 1 }));
    // With three tabs, numbered 0 to 2, tab 3 throws out_of_range.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, tab.setTab(3));
}

void TestControls::statusBarPanels()
{
    ui::StatusBar s;
    // AddPanel returns the panel's number counted from 1.
    QCOMPARE(s.AddPanel(ui::StatusBar::sbrText, QStringLiteral("Status")), 1);
    s.AddPanel(ui::StatusBar::sbrDate);
    s.AddPanel(ui::StatusBar::sbrTime);
    // A date or time panel still keeps text set on it: PanelText gives that text, and PanelDisplay
    // gives what the panel shows.
    s.setPanelText(2, QStringLiteral("MSR"));
    s.setPanelText(3, QStringLiteral("Maria Santos Reyes"));
    QCOMPARE(s.PanelText(2), QStringLiteral("MSR"));
    QCOMPARE(s.PanelDisplay(1), QStringLiteral("Status"));
    // The date panel shows today's date as MM/dd/yyyy in place of its text.
    QCOMPARE(s.PanelDisplay(2), QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
    // The time panel shows a time with a colon in place of the name set on it.
    QVERIFY(s.PanelDisplay(3).contains(':'));
    // Panels count from 1, so panel 0 throws.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, s.setPanelText(0, QString()));
}

void TestControls::animationPlaysAndStops()
{
    ui::Animation a;
    a.resize(37, 37);
    // Open loads the clip and stands at frame 0 without playing it.
    a.Open(QStringLiteral("FINDFILE.avi"));
    QVERIFY(a.IsOpen());
    QCOMPARE(a.Frame(), 0);
    QVERIFY(!a.IsPlaying());
    a.Play();
    QVERIFY(a.IsPlaying());
    // QTRY_VERIFY waits, up to its default timeout, for playback to move the frame.
    QTRY_VERIFY(a.Frame() > 0);
    a.Stop();
    // After Stop the frame must hold through 200 ms of waiting.
    const int held = a.Frame();
    QTest::qWait(200);
    QCOMPARE(a.Frame(), held);
    // The stopped widget still paints an image.
    QVERIFY(!a.grab().isNull());
}

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
