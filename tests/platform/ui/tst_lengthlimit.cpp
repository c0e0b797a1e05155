// A full box says so: a key or a paste that the box refuses, or cuts, for its
// length shows the limit under the box; what fits shows nothing.
#include "platform/ui/LengthLimit.h"
#include "platform/ui/TextBox.h"
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QToolTip>

class TestLengthLimit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QToolTip::hideText(); }
    void shownWhenSomethingIsRefused_data();
    void shownWhenSomethingIsRefused();
};

void TestLengthLimit::shownWhenSomethingIsRefused_data()
{
    QTest::addColumn<QString>("before");   // the box's text, of at most 5 characters
    QTest::addColumn<int>("selected");     // characters selected at the end before the keys
    QTest::addColumn<QString>("keys");     // typed; "<paste:TEXT>" pastes TEXT
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("shown");
    QTest::newRow("a key at the limit") << "abcde" << 0 << "f" << "abcde" << true;
    QTest::newRow("the key that fills the box") << "abcd" << 0 << "e" << "abcde" << false;
    QTest::newRow("keys past the limit") << "abc" << 0 << "defg" << "abcde" << true;
    QTest::newRow("typed over a selection") << "abcde" << 1 << "x" << "abcdx" << false;
    QTest::newRow("backspace in a full box") << "abcde" << 0 << "\b" << "abcd" << false;
    QTest::newRow("a paste that is cut") << "abc" << 0 << "<paste:xyz>" << "abcxy" << true;
    QTest::newRow("a paste that fits") << "ab" << 0 << "<paste:xyz>" << "abxyz" << false;
}

void TestLengthLimit::shownWhenSomethingIsRefused()
{
    QFETCH(QString, before);
    QFETCH(int, selected);
    QFETCH(QString, keys);
    QFETCH(QString, after);
    QFETCH(bool, shown);
    QWidget window;
    auto* box = new ui::TextBox(QStringLiteral("box"), &window);
    box->setMaxLength(5);
    ui::showLengthLimit(box);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    box->setFocus();
    box->setText(before);
    box->setCursorPosition(int(before.size()));
    if (selected)
        box->setSelection(int(before.size()) - selected, selected);
    if (keys.startsWith(QLatin1String("<paste:"))) {
        QApplication::clipboard()->setText(keys.mid(7).chopped(1));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else if (keys == QLatin1String("\b")) {
        QTest::keyClick(box, Qt::Key_Backspace);
    } else {
        QTest::keyClicks(box, keys);
    }
    QCOMPARE(box->text(), after);
    QCOMPARE(QToolTip::isVisible(), shown);
    if (shown)
        QCOMPARE(QToolTip::text(), ui::lengthLimitText(5));
}

QTEST_MAIN(TestLengthLimit)
#include "tst_lengthlimit.moc"
