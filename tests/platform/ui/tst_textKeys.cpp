// Keys with Alt or Ctrl in text boxes, program-wide: no box takes them as
// text, whatever its KeyPress handler does with letters, and a shortcut of the
// window's menus works while a box has the focus.
#include "platform/ui/ButtonKeys.h"
#include "platform/ui/Keys.h"
#include "platform/ui/TextBox.h"
#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

class TestTextKeys : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { ui::installButtonKeys(); }
    void modifiedLettersTypeNothing_data();
    void modifiedLettersTypeNothing();
    void menuShortcutWinsOverTheBox_data();
    void menuShortcutWinsOverTheBox();
};

namespace {

// A window whose box upper-cases what is typed, as the name boxes do.
struct UpperCasingWindow {
    UpperCasingWindow()
    {
        auto* v = new QVBoxLayout(&window);
        box = new ui::TextBox(QStringLiteral("txtName"), &window);
        v->addWidget(box);
        QObject::connect(box, &ui::TextBox::KeyPress, box,
                         [](int& key) { key = QChar(key).toUpper().unicode(); });
        QObject::connect(box, &ui::TextBox::KeyDown, box, [this](int& code, int shift) {
            downs << QStringLiteral("%1/%2").arg(code).arg(shift);
        });
        window.show();
        window.activateWindow();
        box->setFocus();
    }
    QWidget window;
    ui::TextBox* box = nullptr;
    QStringList downs;
};

} // namespace

void TestTextKeys::modifiedLettersTypeNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("typed");
    QTest::newRow("plain letter is typed, upper-cased") << int(Qt::Key_W) << int(Qt::NoModifier) << "W";
    QTest::newRow("Alt+W") << int(Qt::Key_W) << int(Qt::AltModifier) << "";
    QTest::newRow("Alt+Shift+H") << int(Qt::Key_H) << int(Qt::AltModifier | Qt::ShiftModifier) << "";
    QTest::newRow("Ctrl+Alt+X") << int(Qt::Key_X) << int(Qt::AltModifier | Qt::ControlModifier) << "";
    QTest::newRow("Alt+digit") << int(Qt::Key_5) << int(Qt::AltModifier) << "";
}

void TestTextKeys::modifiedLettersTypeNothing()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, typed);
    UpperCasingWindow w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QTest::keyClick(w.box, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(w.box->text(), typed);
    // The box's KeyDown still sees the key with its shift state: the window's
    // own key handling is not cut off.
    QVERIFY(!w.downs.isEmpty());
    QCOMPARE(w.downs.last(),
             QStringLiteral("%1/%2").arg(key).arg(ui::vbShiftState(Qt::KeyboardModifiers(modifiers))));
}

void TestTextKeys::menuShortcutWinsOverTheBox_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Ctrl+E (a text box's end of line)") << int(Qt::Key_E);
    QTest::newRow("Ctrl+A (a text box's select all)") << int(Qt::Key_A);
}

void TestTextKeys::menuShortcutWinsOverTheBox()
{
    QFETCH(int, key);
    QMainWindow main;
    QMenu* menu = main.menuBar()->addMenu(QStringLiteral("&Results"));
    QAction* entry = menu->addAction(QStringLiteral("Result &Entry"));
    entry->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(key)));
    auto* page = new QWidget(&main);
    auto* v = new QVBoxLayout(page);
    auto* box = new ui::TextBox(QStringLiteral("txtSearch"), page);
    box->setText(QStringLiteral("ABC"));
    v->addWidget(box);
    main.setCentralWidget(page);
    main.show();
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    box->setFocus();
    box->setCursorPosition(1);
    QSignalSpy triggered(entry, &QAction::triggered);
    QTest::keyClick(box, Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(triggered.size(), 1);
    QCOMPARE(box->text(), QStringLiteral("ABC"));
    QCOMPARE(box->cursorPosition(), 1);

    // A Ctrl key that no menu holds stays the box's own (Ctrl+A selects all).
    entry->setShortcut(QKeySequence());
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(box->selectedText(), QStringLiteral("ABC"));
    QCOMPARE(triggered.size(), 1);
}

QTEST_MAIN(TestTextKeys)
#include "tst_textKeys.moc"
