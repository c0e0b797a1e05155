// An underlined letter that several controls hold reaches one of them by one
// rule, program-wide: the window at work first (a main window's child window, or
// a dialog over it), where controls sharing the letter take turns press by
// press; then its tabs; then the main window's menu bar; last its toolbar.
#include "platform/ui/ButtonKeys.h"
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// A main window like the program's: a menu bar, a toolbar and one child window
// with a box, buttons, a named box and tabs.
struct Fixture {
    Fixture()
    {
        main.setMenuBar(new QMenuBar(&main));
        results = main.menuBar()->addMenu(QStringLiteral("&Results"));
        results->addAction(QStringLiteral("Entry"));
        edit = main.menuBar()->addMenu(QStringLiteral("&Edit"));
        edit->addAction(QStringLiteral("Copy"));
        auto* bar = main.addToolBar(QStringLiteral("tools"));
        for (const char* caption : { "&Exit", "E&xport" }) {
            QAction* a = bar->addAction(QString::fromLatin1(caption));
            a->setIconText(QString::fromLatin1(caption));
            a->setObjectName(QString::fromLatin1(caption).remove(QLatin1Char('&')));
            tools << a;
        }
        auto* area = new QMdiArea(&main);
        main.setCentralWidget(area);
        auto* child = new QWidget;
        auto* v = new QVBoxLayout(child);
        box = new QLineEdit(child);
        box->setObjectName(QStringLiteral("box"));
        v->addWidget(box);
        auto* label = new QLabel(QStringLiteral("&Search:"), child);
        search = new QLineEdit(child);
        search->setObjectName(QStringLiteral("search"));
        label->setBuddy(search);
        v->addWidget(label);
        v->addWidget(search);
        tabs = new QTabWidget(child);
        tabs->addTab(new QWidget, QStringLiteral("&General"));
        tabs->addTab(new QWidget, QStringLiteral("&Results"));
        tabs->addTab(new QWidget, QStringLiteral("&View Notes"));
        v->addWidget(tabs);
        for (const char* caption : { "&Save", "&Send", "&View", "&Print" }) {
            auto* b = new QPushButton(QString::fromLatin1(caption), child);
            b->setObjectName(QString::fromLatin1(caption).remove(QLatin1Char('&')));
            v->addWidget(b);
            buttons << b;
        }
        area->addSubWindow(child)->showMaximized();
        main.resize(800, 600);
        main.show();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        box->setFocus();
    }
    QMainWindow main;
    QMenu* results = nullptr;
    QMenu* edit = nullptr;
    QList<QAction*> tools;
    QLineEdit* box = nullptr;
    QLineEdit* search = nullptr;
    QTabWidget* tabs = nullptr;
    QList<QPushButton*> buttons;
};

void altKey(QWidget* to, Qt::Key key)
{
    QTest::keyClick(to, key, Qt::AltModifier);
    // a button's letter presses it a moment later
    QTest::qWait(200);
}

// What happened, as one line: the buttons and entries pressed, the tab on show,
// the open menu, the widget with the focus.
QString outcome(const Fixture& f, const QList<QSignalSpy*>& spies)
{
    QStringList pressed;
    for (QSignalSpy* s : spies)
        if (!s->isEmpty())
            pressed << s->objectName();
    QString menu;
    if (QAction* a = f.main.menuBar()->activeAction())
        menu = a->text().remove(QLatin1Char('&'));
    return QStringLiteral("pressed [%1] tab %2 menu %3 focus %4")
        .arg(pressed.join(QLatin1Char(',')), f.tabs->tabText(f.tabs->currentIndex()).remove(QLatin1Char('&')), menu,
             QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
}

} // namespace

class TestSharedLetters : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { ui::installButtonKeys(); }
    void oneRule_data();
    void oneRule();
    void dialogOverTheChildKeepsItsLetters();
};

void TestSharedLetters::oneRule_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("after");   // the outcome after each press
    QTest::newRow("the child's two buttons and named box take turns, the menus wait")
        << int(Qt::Key_S)
        << QStringList{ "pressed [] tab General menu  focus search", "pressed [] tab General menu  focus Save",
                        "pressed [] tab General menu  focus Send", "pressed [] tab General menu  focus search" };
    QTest::newRow("a button of the child over a tab") << int(Qt::Key_V)
                                                      << QStringList{ "pressed [View] tab General menu  focus box" };
    QTest::newRow("a tab of the child over the menu bar")
        << int(Qt::Key_R) << QStringList{ "pressed [] tab Results menu  focus box" };
    QTest::newRow("the menu bar over the toolbar") << int(Qt::Key_E)
                                                   << QStringList{ "pressed [] tab General menu Edit focus box" };
    QTest::newRow("the toolbar when nothing else holds the letter")
        << int(Qt::Key_X) << QStringList{ "pressed [Export] tab General menu  focus box" };
    QTest::newRow("a letter of one control alone") << int(Qt::Key_P)
                                                   << QStringList{ "pressed [Print] tab General menu  focus box" };
}

void TestSharedLetters::oneRule()
{
    QFETCH(int, key);
    QFETCH(QStringList, after);
    Fixture f;
    QList<QSignalSpy*> spies;
    for (QPushButton* b : f.buttons) {
        spies << new QSignalSpy(b, &QPushButton::clicked);
        spies.last()->setObjectName(b->objectName());
    }
    for (QAction* a : f.tools) {
        spies << new QSignalSpy(a, &QAction::triggered);
        spies.last()->setObjectName(a->objectName());
    }
    for (const QString& expected : after) {
        altKey(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(outcome(f, spies), expected);
    }
    QVERIFY(f.box->text().isEmpty() && f.search->text().isEmpty());
    qDeleteAll(spies);
}

// A dialog over the child window is a window of its own: a letter its two
// buttons share takes turns between them, the child's controls behind it with
// the same letter are out of play.
void TestSharedLetters::dialogOverTheChildKeepsItsLetters()
{
    Fixture f;
    QSignalSpy childSave(f.buttons.first(), &QPushButton::clicked);
    QDialog dialog(f.buttons.first());
    auto* v = new QVBoxLayout(&dialog);
    auto* box = new QLineEdit(&dialog);
    auto* stop = new QPushButton(QStringLiteral("&Stop"), &dialog);
    auto* skip = new QPushButton(QStringLiteral("S&kip"), &dialog);
    auto* start = new QPushButton(QStringLiteral("&Start"), &dialog);
    for (QWidget* w : { static_cast<QWidget*>(box), static_cast<QWidget*>(stop), static_cast<QWidget*>(skip),
                        static_cast<QWidget*>(start) })
        v->addWidget(w);
    QSignalSpy stopped(stop, &QPushButton::clicked);
    QSignalSpy skipped(skip, &QPushButton::clicked);
    QSignalSpy started(start, &QPushButton::clicked);
    dialog.show();
    dialog.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &dialog);
    box->setFocus();
    altKey(box, Qt::Key_K);
    QCOMPARE(skipped.count(), 1);
    box->setFocus();
    altKey(box, Qt::Key_S);
    QCOMPARE(QApplication::focusWidget(), stop);
    altKey(stop, Qt::Key_S);
    QCOMPARE(QApplication::focusWidget(), start);
    QCOMPARE(stopped.count() + started.count() + childSave.count(), 0);
}

QTEST_MAIN(TestSharedLetters)
#include "tst_sharedLetters.moc"
