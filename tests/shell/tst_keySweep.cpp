// tarquel-test: on-screen
// The keyboard over the whole program, from the real start-up on the demo data:
// every window of the menus and the toolbar (a new entry fails until it is
// listed here), and the windows that the workstation's buttons and keys, the
// charge window and the cash patient's road open; the receivable entry's and
// the assessment's patient searches and pick lists, the charge window's
// re-print (the report viewer) and doctor pick list, the discharge notice's
// clearance window, the user rights behind the supervisor's password, the
// ultrasound request's search, the treatment sheet of the result entry, the
// census report, the diagnosis code search, the other departments' exam
// pickers and the remarks of a ticked exam, the cash patient's charges, the
// breakdown of a posted package, the ledger's out-patient search and, on a
// fresh start-up, the sign-in.
// In each, from its first text box (the grid's editor in the request and supply
// entries; the charge window besides from its editor holding a typed code):
// an Alt letter that names nothing types nothing and does nothing; each
// underlined letter reaches the one control the program's rule gives (the
// window at work before its tabs, its tabs before the main window's menu bar,
// the menu bar before the toolbar; controls of one window sharing a letter take
// turns, press by press); the main window's Ctrl keys work from the box and the
// editor; Escape never drops typed work without asking.
//
// While a letter is tried, the buttons, tabs and menu entries it could reach are
// held: a press shows on them (a held button turns checked) but runs nothing, so
// that every window is tried without saving, printing or closing anything.
#include "Keyboard.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "charges/frmCharge.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/Forms.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "shell/frmMain.h"
#include "requests/ExamPicker.h"
#include "workstation/WorkstationActions.h"
#include "workstation/frmFinal.h"
#include "workstation/frmSearchPatient.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <QCryptographicHash>
#include <QDir>
#include <QListWidget>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QStandardPaths>

using namespace testsupport;

namespace {

// What Escape may do in a window holding typed text.
enum class Escape {
    Asks,    // an entry window: it asks, and No or Cancel keeps the window and the text
    Free,    // a look-up, a password, a viewer or a list: Escape may cancel it
};

// ---- boxes and their text ----

QString boxText(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        return e->toPlainText();
    if (auto* e = qobject_cast<QTextEdit*>(w))
        return e->toPlainText();
    return QString();
}

bool isBox(QWidget* w)
{
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w);
}

// The text of every box on show, in every window.
QHash<QWidget*, QString> boxTexts()
{
    QHash<QWidget*, QString> texts;
    for (QWidget* w : QApplication::allWidgets())
        if (isBox(w) && w->isVisible())
            texts.insert(w, boxText(w));
    return texts;
}

QString changedBoxes(const QHash<QWidget*, QString>& before)
{
    QStringList changed;
    const QHash<QWidget*, QString> now = boxTexts();
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (before.contains(it.key()) && before.value(it.key()) != it.value())
            changed << QStringLiteral("%1: \"%2\" -> \"%3\"")
                           .arg(it.key()->objectName(), before.value(it.key()), it.value());
    return changed.join(QStringLiteral("; "));
}

// The first box of `scope` that takes typing, in the order of its focus chain.
QWidget* firstTypingBox(QWidget* scope)
{
    QWidget* window = scope->window();
    for (QWidget* x = window->nextInFocusChain(); x && x != window; x = x->nextInFocusChain()) {
        if (!scope->isAncestorOf(x) || !x->isVisible() || !x->isEnabled() || !(x->focusPolicy() & Qt::TabFocus))
            continue;
        // the line edits inside date and number boxes are left to their box's own keys
        if (qobject_cast<QAbstractSpinBox*>(x->parentWidget()) || qobject_cast<QComboBox*>(x->parentWidget()))
            continue;
        if (auto* e = qobject_cast<QLineEdit*>(x); e && !e->isReadOnly())
            return x;
        if (auto* e = qobject_cast<QPlainTextEdit*>(x); e && !e->isReadOnly())
            return x;
    }
    return nullptr;
}

// ---- the controls a letter may reach ----

QString letterOf(const QString& caption)
{
    const QKeySequence k = QKeySequence::mnemonic(caption);
    return k.isEmpty() ? QString() : k.toString().section(QLatin1Char('+'), -1).toUpper();
}

bool usable(const QWidget* w) { return w && w->isVisible() && w->isEnabled(); }

bool inBars(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w; p && p != window; p = p->parentWidget())
        if (qobject_cast<const QToolBar*>(p) || qobject_cast<const QMenuBar*>(p))
            return true;
    return false;
}

// The widget that a letter's control hands the focus to.
QWidget* focusOf(QWidget* owner)
{
    if (auto* l = qobject_cast<QLabel*>(owner))
        return l->buddy();
    if (auto* g = qobject_cast<QGroupBox*>(owner); g && !g->isCheckable()) {
        for (QWidget* x = g->nextInFocusChain(); x && x != g; x = x->nextInFocusChain())
            if (g->isAncestorOf(x) && usable(x) && (x->focusPolicy() & Qt::TabFocus))
                return x;
        return nullptr;
    }
    return owner;
}

// What a letter should reach in the window at work `scope` (with the main
// window's bars when `main` is given), by the program's rule.
struct Reach {
    enum Kind { Nothing, Control, Turns, Tab, Menu, Tool } kind = Nothing;
    QList<QWidget*> controls;   // Control: one; Turns: several
    QTabBar* bar = nullptr;
    int tab = -1;
    QAction* action = nullptr;  // Menu: the menu bar's entry; Tool: the toolbar's action
    QString describe() const
    {
        QStringList names;
        for (QWidget* c : controls)
            names << c->objectName();
        switch (kind) {
        case Nothing: return QStringLiteral("nothing");
        case Control: return QStringLiteral("control ") + names.join(QLatin1Char(','));
        case Turns: return QStringLiteral("turns among ") + names.join(QLatin1Char(','));
        case Tab: return QStringLiteral("tab %1").arg(bar->tabText(tab));
        case Menu: return QStringLiteral("menu ") + action->text();
        case Tool: return QStringLiteral("toolbar ") + action->text();
        }
        return QString();
    }
};

Reach reachOf(QWidget* scope, frmMain* main, const QString& letter)
{
    Reach r;
    QWidget* window = scope->window();
    for (QAbstractButton* b : scope->findChildren<QAbstractButton*>())
        if (usable(b) && !inBars(b, window) && letterOf(b->text()) == letter)
            r.controls << b;
    for (QLabel* l : scope->findChildren<QLabel*>())
        if (l->isVisible() && usable(l->buddy()) && !inBars(l, window) && letterOf(l->text()) == letter)
            r.controls << l;
    for (QGroupBox* g : scope->findChildren<QGroupBox*>())
        if (usable(g) && letterOf(g->title()) == letter && focusOf(g))
            r.controls << g;
    if (!r.controls.isEmpty()) {
        r.kind = r.controls.size() == 1 ? Reach::Control : Reach::Turns;
        return r;
    }
    for (QTabBar* bar : scope->findChildren<QTabBar*>())
        if (usable(bar))
            for (int i = 0; i < bar->count(); ++i)
                if (bar->isTabEnabled(i) && letterOf(bar->tabText(i)) == letter && r.kind == Reach::Nothing) {
                    r.kind = Reach::Tab;
                    r.bar = bar;
                    r.tab = i;
                }
    if (r.kind != Reach::Nothing || !main)
        return r;
    for (QAction* a : main->menuBar()->actions())
        if (a->isVisible() && a->isEnabled() && letterOf(a->text()) == letter) {
            r.kind = Reach::Menu;
            r.action = a;
            return r;
        }
    for (QAction* a : main->Toolbar1->actions())
        if (a->isVisible() && a->isEnabled() && letterOf(a->iconText()) == letter) {
            r.kind = Reach::Tool;
            r.action = a;
            return r;
        }
    return r;
}

// The main window's entries that run something: its toolbar's buttons, the
// items of its menus and the menu bar's entries without a menu.
QList<QAction*> mainEntries(frmMain* main)
{
    QList<QAction*> entries = main->Toolbar1->actions();
    for (QAction* a : main->menuBar()->actions())
        entries << (a->menu() ? a->menu()->actions() : QList<QAction*>{ a });
    entries.removeIf([](QAction* a) { return a->isSeparator(); });
    return entries;
}

// ---- holding what a key could set off ----

// While it lives the buttons and tab bars of `scope`, and the main window's
// menu and toolbar entries, run nothing: a held button or entry turns checked
// when it is pressed, a held tab bar changes its current tab without changing
// the page. Everything is put back as it was.
class Hold {
public:
    Hold(QWidget* scope, frmMain* main)
    {
        // groups first: an exclusive group keeps its checked button (a group
        // belongs to the window, not to the widget holding its buttons)
        for (QButtonGroup* g : scope->window()->findChildren<QButtonGroup*>()) {
            m_groups.append({ g, g->signalsBlocked(), g->exclusive() });
            g->blockSignals(true);
            g->setExclusive(false);
        }
        for (QAbstractButton* b : scope->findChildren<QAbstractButton*>()) {
            if (inBars(b, scope->window()))
                continue;
            m_buttons.append({ b, b->signalsBlocked(), b->isCheckable(), b->isChecked(), b->autoExclusive() });
            b->blockSignals(true);
            b->setAutoExclusive(false);
            b->setCheckable(true);
            b->setChecked(false);
        }
        for (QGroupBox* g : scope->findChildren<QGroupBox*>())
            if (g->isCheckable()) {
                m_boxes.append({ g, g->signalsBlocked(), g->isChecked() });
                g->blockSignals(true);
            }
        for (QTabBar* t : scope->findChildren<QTabBar*>()) {
            m_tabs.append({ t, t->signalsBlocked(), t->currentIndex() });
            t->blockSignals(true);
        }
        if (main) {
            for (QAction* a : mainEntries(main)) {
                m_actions.append({ a, a->signalsBlocked(), a->isCheckable(), a->isChecked() });
                a->blockSignals(true);
                a->setCheckable(true);
                a->setChecked(false);
            }
        }
    }
    ~Hold()
    {
        for (const B& b : m_buttons)
            if (b.b) {
                b.b->setChecked(b.checked);
                b.b->setCheckable(b.checkable);
                b.b->setAutoExclusive(b.autoExclusive);
                b.b->blockSignals(b.blocked);
            }
        for (const G& g : m_groups)
            if (g.g) {
                g.g->setExclusive(g.exclusive);
                g.g->blockSignals(g.blocked);
            }
        for (const X& g : m_boxes)
            if (g.g) {
                g.g->setChecked(g.checked);
                g.g->blockSignals(g.blocked);
            }
        for (const T& t : m_tabs)
            if (t.t) {
                t.t->setCurrentIndex(t.index);
                t.t->blockSignals(t.blocked);
            }
        for (const A& a : m_actions)
            if (a.a) {
                a.a->setChecked(a.checked);
                a.a->setCheckable(a.checkable);
                a.a->blockSignals(a.blocked);
            }
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

    // The held buttons, check boxes, tabs and entries a key pressed.
    QStringList pressed() const
    {
        QStringList p;
        for (const B& b : m_buttons)
            if (b.b && b.b->isChecked())
                p << QStringLiteral("button ") + b.b->objectName();
        for (const X& g : m_boxes)
            if (g.g && g.g->isChecked() != g.checked)
                p << QStringLiteral("group ") + g.g->objectName();
        for (const T& t : m_tabs)
            if (t.t && t.t->currentIndex() != t.index)
                p << QStringLiteral("tab ") + t.t->tabText(t.t->currentIndex());
        for (const A& a : m_actions)
            if (a.a && a.a->isChecked())
                p << QStringLiteral("entry ") + a.a->objectName();
        return p;
    }

private:
    struct B { QPointer<QAbstractButton> b; bool blocked, checkable, checked, autoExclusive; };
    struct G { QPointer<QButtonGroup> g; bool blocked, exclusive; };
    struct X { QPointer<QGroupBox> g; bool blocked, checked; };
    struct T { QPointer<QTabBar> t; bool blocked; int index; };
    struct A { QPointer<QAction> a; bool blocked, checkable, checked; };
    QList<B> m_buttons;
    QList<G> m_groups;
    QList<X> m_boxes;
    QList<T> m_tabs;
    QList<A> m_actions;
};

// ---- keys ----

QWindow* keyWindow()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->window()->windowHandle();
    if (QWindow* w = QGuiApplication::focusWindow())
        return w;
    return QApplication::activeWindow() ? QApplication::activeWindow()->windowHandle() : nullptr;
}

bool anyButtonDown()
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isDown())
            return true;
    return false;
}

// A key as the window system sends it, Alt or Ctrl with the letter's text, as
// a keyboard types it; a button's letter is done once its press has come.
void sendKey(Qt::Key key, Qt::KeyboardModifiers mods, const QString& text)
{
    QWindow* w = keyWindow();
    QVERIFY2(w, "no window has the focus");
    QTest::sendKeyEvent(QTest::Press, w, key, text, mods);
    settle();
    // the release follows whether or not the button came up in time
    (void)QTest::qWaitFor([] { return !anyButtonDown(); }, 2000);
    if (QWindow* again = keyWindow())
        QTest::sendKeyEvent(QTest::Release, again, key, text, mods);
    settle();
}

void altLetter(QChar c)
{
    sendKey(Qt::Key(Qt::Key_A + (c.toUpper().unicode() - 'A')), Qt::AltModifier, QString(c.toLower()));
}

// Leaves the menu bar's keyboard mode and closes an open menu.
void leaveMenus(frmMain* main)
{
    for (int i = 0; i < 3 && (QApplication::activePopupWidget() || (main && main->menuBar()->activeAction())); ++i)
        typeKeys(QStringLiteral("<Esc>"));
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

// ---- the sweep of one window ----

// Every Alt letter in the window at work `scope`, from the widget that has the
// focus now: what it reaches is checked against the rule, and no box changes.
void sweepLetters(QWidget* scope, frmMain* main, const QString& where)
{
    QWidget* from = QApplication::focusWidget();
    for (char c = 'A'; c <= 'Z'; ++c) {
        const QString letter = QString(QLatin1Char(c));
        const QString at = QStringLiteral("%1, Alt+%2").arg(where, letter);
        const Reach reach = reachOf(scope, main, letter);
        const auto texts = boxTexts();
        QStringList pressed;
        QSet<QWidget*> visited;
        const bool onShow = reach.kind == Reach::Tab && reach.bar->currentIndex() == reach.tab;
        {
            Hold hold(scope, main);
            const int presses = reach.kind == Reach::Turns ? int(reach.controls.size()) : 1;
            for (int i = 0; i < presses; ++i) {
                altLetter(QLatin1Char(c));
                if (QTest::currentTestFailed())
                    return;
                visited.insert(QApplication::focusWidget());
            }
            pressed = hold.pressed();
        }
        const auto closeMenus = qScopeGuard([main] { leaveMenus(main); });
        const QString changed = changedBoxes(texts);
        QVERIFY2(changed.isEmpty(), qPrintable(at + QStringLiteral(": typed into ") + changed));
        const QString seen = QStringLiteral("%1: expected %2, pressed [%3], focus on %4")
                                 .arg(at, reach.describe(), pressed.join(QStringLiteral(", ")),
                                      QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                                  : QStringLiteral("nothing"));
        switch (reach.kind) {
        case Reach::Nothing:
            QVERIFY2(pressed.isEmpty() && QApplication::focusWidget() == from && !QApplication::activePopupWidget()
                         && (!main || !main->menuBar()->activeAction()),
                     qPrintable(seen));
            break;
        case Reach::Control: {
            QWidget* c0 = reach.controls.first();
            if (qobject_cast<QAbstractButton*>(c0))
                QVERIFY2(pressed == QStringList{ QStringLiteral("button ") + c0->objectName() }, qPrintable(seen));
            else if (auto* g = qobject_cast<QGroupBox*>(c0); g && g->isCheckable())
                QVERIFY2(pressed == QStringList{ QStringLiteral("group ") + g->objectName() }, qPrintable(seen));
            else
                QVERIFY2(pressed.isEmpty() && QApplication::focusWidget() == focusOf(c0), qPrintable(seen));
            break;
        }
        case Reach::Turns: {
            QSet<QWidget*> expected;
            for (QWidget* w : reach.controls)
                expected.insert(focusOf(w));
            QVERIFY2(pressed.isEmpty() && visited == expected, qPrintable(seen));
            break;
        }
        case Reach::Tab:
            if (onShow)
                QVERIFY2(pressed.isEmpty(), qPrintable(seen));   // the tab on show already
            else
                QVERIFY2(pressed == QStringList{ QStringLiteral("tab ") + reach.bar->tabText(reach.tab) },
                         qPrintable(seen));
            break;
        case Reach::Menu:
            if (reach.action->menu())
                QVERIFY2(pressed.isEmpty()
                             && (main->menuBar()->activeAction() == reach.action
                                 || QApplication::activePopupWidget() == reach.action->menu()),
                         qPrintable(seen));
            else
                QVERIFY2(pressed == QStringList{ QStringLiteral("entry ") + reach.action->objectName() },
                         qPrintable(seen));
            break;
        case Reach::Tool:
            QVERIFY2(pressed == QStringList{ QStringLiteral("entry ") + reach.action->objectName() }, qPrintable(seen));
            break;
        }
        if (from && QApplication::focusWidget() != from)
            from->setFocus(Qt::OtherFocusReason);   // the next letter from the same place
        settle();
    }
}

// The main window's Ctrl keys from the widget that has the focus: each runs its
// entry, nothing is typed.
void sweepCtrlKeys(QWidget* scope, frmMain* main, const QString& where)
{
    for (QAction* a : mainEntries(main)) {
        if (a->shortcut().isEmpty() || !a->isEnabled() || !a->isVisible())
            continue;
        const QKeyCombination k = a->shortcut()[0];
        const auto texts = boxTexts();
        QStringList pressed;
        {
            Hold hold(scope, main);
            const QChar c = QChar(QLatin1Char(char(k.key())));
            sendKey(k.key(), k.keyboardModifiers(), QString(QChar(c.toLatin1() - 'A' + 1)));
            pressed = hold.pressed();
        }
        const QString at = QStringLiteral("%1, %2").arg(where, a->shortcut().toString());
        const QString changed = changedBoxes(texts);
        QVERIFY2(changed.isEmpty(), qPrintable(at + QStringLiteral(": typed into ") + changed));
        QVERIFY2(pressed == QStringList{ QStringLiteral("entry ") + a->objectName() },
                 qPrintable(at + QStringLiteral(": pressed [") + pressed.join(QStringLiteral(", ")) + u']'));
    }
}

// The window at work that holds the focus: the main window's child window, or
// the window itself.
QWidget* windowAtWork()
{
    for (QWidget* p = QApplication::focusWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(p))
            return p;
    return QApplication::activeWindow();
}

// The sweep of the window at work: from its first text box, its letters (and
// the main window's Ctrl keys when it lies in the main window); then, with a
// character typed into the box, Escape.
void sweepWindow(frmMain* main, const QString& where, Escape escape)
{
    QWidget* scope = windowAtWork();
    QVERIFY2(scope, qPrintable(where + QStringLiteral(": no window at work")));
    const bool inMain = scope->window() == main;
    QWidget* box = firstTypingBox(scope);
    if (box)
        QVERIFY(tabTo(box));
    sweepLetters(scope, inMain ? main : nullptr, where);
    if (QTest::currentTestFailed())
        return;
    if (inMain)
        sweepCtrlKeys(scope, main, where);
    if (QTest::currentTestFailed() || !box || escape != Escape::Asks)
        return;
    typeKeys(QStringLiteral("7"));
    const QString typed = boxText(box);
    QVERIFY2(!typed.isEmpty(), qPrintable(where + QStringLiteral(": the first box takes no typing")));
    MessageScript messages;
    messages.acceptAll(ui::vbCancel);
    QPointer<QWidget> window(scope);
    typeKeys(QStringLiteral("<Esc>"));
    QVERIFY2(window && window->isVisible(), qPrintable(where + QStringLiteral(": Escape closed the window")));
    // a grid's editor closes on Escape and drops what it held; a box stays with its text
    if (box->isVisible())
        QVERIFY2(boxText(box) == typed, qPrintable(where + QStringLiteral(": Escape dropped the typed text")));
}

// A modal-script step: the dialog of class `cls`, swept first when `sweep`,
// then its button `button` pressed by keys.
ModalScript::Step pressedIn(frmMain* main, const QString& cls, const QString& button, bool sweep)
{
    return typedInto(
        [=](QDialog* d) {
            QCOMPARE(QString::fromLatin1(d->metaObject()->className()), cls);
            if (sweep)
                sweepWindow(main, cls, Escape::Free);
            auto* b = d->findChild<QAbstractButton*>(button);
            QVERIFY2(b, qPrintable(button));
            QVERIFY(pressByKeys(b));
        },
        true);
}

// A modal-script step for the result entry: Return on its first patient lists
// his requests, and the first one is opened with Alt+S.
ModalScript::Step firstRequestOfResultEntry()
{
    return typedInto<QDialog>(
        [](QDialog* d) {
            typeKeys(QStringLiteral("<Enter>"));
            auto* requests = d->findChild<ui::FlexGrid*>(QStringLiteral("MSHFlexKidneyList"));
            QVERIFY(requests && requests->Rows() > 1);
            QVERIFY(tabTo(requests));
            typeKeys(QStringLiteral("<Alt+S>"));
        },
        true);
}

// In a patient search: the admission's row of its list `gridName` reached by
// the arrow keys and chosen by `chooseKey`.
void chooseRow(QDialog* d, const QString& gridName, const QString& admission, const QString& chooseKey)
{
    auto* grid = d->findChild<ui::FlexGrid*>(gridName);
    QVERIFY(grid);
    QVERIFY(tabTo(grid));
    QVERIFY(downToRow(grid, 2, admission));
    typeKeys(chooseKey);
}

// A modal-script step for a patient search of class `cls`: swept, then the
// admission's row of its list `gridName` reached by the arrow keys and chosen
// by `chooseKey`.
ModalScript::Step sweptSearchThenPick(frmMain* main, const QString& cls, const QString& gridName,
                                      const QString& admission, const QString& chooseKey, bool* seen)
{
    return typedInto([=](QDialog* d) {
        QCOMPARE(QString::fromLatin1(d->metaObject()->className()), cls);
        *seen = true;
        sweepWindow(main, cls, Escape::Free);
        chooseRow(d, gridName, admission, chooseKey);
    });
}

// The requesting doctor's pick list of an entry window, by keys: the name box
// holds the whole name of the doctor shown, which finds nothing; code 0 frees it
// for the start of a name, and the button beside it looks that up.
void pickDoctorByName(QWidget* window)
{
    auto* code = window->findChild<QLineEdit*>(QStringLiteral("txtDoctorID"));
    auto* name = window->findChild<QLineEdit*>(QStringLiteral("txtDoctor"));
    auto* button = window->findChild<QAbstractButton*>(QStringLiteral("cmdDoctor"));
    QVERIFY(code && name && button);
    QVERIFY(tabTo(code));
    typeKeys(QStringLiteral("<End><Shift+Home>0<Enter>"));
    QCOMPARE(keyTarget(), name);
    typeKeys(QStringLiteral("<End><Shift+Home>Villa"));
    QVERIFY(pressByKeys(button));
}

// Space on the department's line (the start of its text) of the workstation's
// other departments, reached by the arrow keys: its exam picker opens. The
// line's index in `index`.
void tickDepartment(frmFinal* f, const QString& line, int* index)
{
    *index = -1;
    for (int i = 0; i < f->lstListOthers->ListCount(); ++i)
        if (f->lstListOthers->List(i).startsWith(line, Qt::CaseInsensitive))
            *index = i;
    QVERIFY2(*index >= 0, qPrintable(line));
    QVERIFY(tabTo(f->lstListOthers));
    typeKeys(QStringLiteral("<Home>"));
    for (int i = 0; i < *index; ++i)
        typeKeys(QStringLiteral("<Down>"));
    typeKeys(QStringLiteral("<Space>"));
}

// A modal-script step: the dialog of class `cls` is swept and then left with
// Escape's answer aside (it is closed as cancelled).
ModalScript::Step sweptDialog(frmMain* main, const QString& cls, Escape escape, bool* seen)
{
    return typedInto(
        [=](QDialog* d) {
            *seen = true;
            QCOMPARE(QString::fromLatin1(d->metaObject()->className()), cls);
            sweepWindow(main, cls, escape);
        },
        true);
}


// ---- every way out of a window that holds typed entries ----

// What the test typed, where the window keeps it: a box by its name, a cell of
// a grid ("grid:row:column") or the tick of a list's line ("list#line").
QString entryIn(QWidget* window, const QString& where)
{
    if (where.contains(QLatin1Char('#'))) {
        auto* list = window->findChild<QListWidget*>(where.section(QLatin1Char('#'), 0, 0));
        const int line = where.section(QLatin1Char('#'), 1).toInt();
        return list && list->item(line) ? QString::number(int(list->item(line)->checkState()))
                                        : QStringLiteral("(no list)");
    }
    if (where.contains(QLatin1Char(':'))) {
        const QStringList at = where.split(QLatin1Char(':'));
        auto* grid = window->findChild<ui::FlexGrid*>(at[0]);
        return grid ? grid->TextMatrix(at[1].toInt(), at[2].toInt()) : QStringLiteral("(no grid)");
    }
    QWidget* box = window->findChild<QWidget*>(where);
    return box ? boxText(box) : QStringLiteral("(no box)");
}

// The data folder's database files as they stand.
QByteArray storedData()
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const QDir dir(Global::DataFolder);
    for (const QString& name : dir.entryList({ QStringLiteral("*.db") }, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly)) {
            hash.addData(name.toUtf8());
            hash.addData(&file);
        }
    }
    return hash.result();
}

// The close box of a window: a child window's frame, or the window manager's
// for a window of its own.
void pressCloseBox(QWidget* window)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        sub->close();
    else if (QWindow* handle = window->windowHandle())
        handle->close();
    settle();
}

// Every way out of `window`, which holds what the test typed at `where` and
// has the focus where it was typed: the program's Ctrl+X, E&xit (a window that
// lies in the main window) and the main window's close box; then the window's
// own Escape, its Close or Exit `closeButton` and its close box. Every question
// is answered by Return on the real box, as a hurried user does. Each way
// leaves the program running, the window open with what was typed, and the
// data folder as it was.
void everyWayOutKeeps(frmMain* main, QWidget* window, const QString& where, const QString& closeButton)
{
    const QPointer<QWidget> w(window);
    const QString caption = window->windowTitle();
    const QString typed = entryIn(window, where);
    QVERIFY2(!typed.trimmed().isEmpty() && !typed.startsWith(QLatin1Char('(')),
             qPrintable(caption + QStringLiteral(": nothing typed at ") + where));
    const QPointer<QWidget> typing(QApplication::focusWidget());
    const QByteArray stored = storedData();
    const bool inMain = window->window() == main;
    QSignalSpy ended(main, &frmMain::unloaded);
    MessageScript messages;
    messages.returnOnScreen();
    const auto kept = [&](const QString& way) {
        settle();
        const QString at = QStringLiteral("%1, %2: ").arg(caption, way);
        QVERIFY2(ended.isEmpty() && main->isVisible(), qPrintable(at + QStringLiteral("the program ended")));
        QVERIFY2(w && w->isVisible(), qPrintable(at + QStringLiteral("the window closed")));
        QVERIFY2(entryIn(w, where) == typed,
                 qPrintable(at + QStringLiteral("\"%1\" became \"%2\"").arg(typed, entryIn(w, where))));
        QVERIFY2(storedData() == stored, qPrintable(at + QStringLiteral("something was stored")));
    };

    const QPointer<QLineEdit> box(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    const QString boxText = box ? box->text() : QString();
    typeKeys(QStringLiteral("<Ctrl+X>"));
    kept(QStringLiteral("Ctrl+X"));
    // In a modal window Ctrl+X is the box's Cut: the user puts back what it cut.
    if (!inMain && box && box->text() != boxText)
        typeKeys(QStringLiteral("<Ctrl+Z>"));
    if (inMain) {
        // the question names the window
        QVERIFY2(!messages.seen().isEmpty() && messages.seen().last().text.contains(caption),
                 qPrintable(caption + QStringLiteral(", Ctrl+X: ") + messages.texts().join(QLatin1Char('|'))));
        QVERIFY(chooseMenu(QStringLiteral("Request"), QStringLiteral("Exit")));
        kept(QStringLiteral("E&xit"));
    }
    if (QTest::currentTestFailed())
        return;
    // (the window manager closes no window that a modal one blocks)
    if (!QApplication::activeModalWidget()) {
        main->windowHandle()->close();
        kept(QStringLiteral("the main window's close box"));
    }
    if (typing && typing->isVisible()) {
        typing->setFocus(Qt::OtherFocusReason);
        settle();
    }
    typeKeys(QStringLiteral("<Esc><Esc>"));
    kept(QStringLiteral("Escape"));
    if (QTest::currentTestFailed())
        return;
    auto* close = window->findChild<QAbstractButton*>(closeButton);
    QVERIFY2(close, qPrintable(closeButton));
    QVERIFY(pressByKeys(close));
    kept(closeButton);
    if (QTest::currentTestFailed())
        return;
    pressCloseBox(window);
    kept(QStringLiteral("close box"));
}

// A modal-script step for a patient search of class `cls`: the admission's row
// of its list `gridName` reached by the arrow keys and chosen by `chooseKey`.
ModalScript::Step pickedFrom(const QString& cls, const QString& gridName, const QString& admission,
                             const QString& chooseKey)
{
    return typedInto([=](QDialog* d) {
        QCOMPARE(QString::fromLatin1(d->metaObject()->className()), cls);
        chooseRow(d, gridName, admission, chooseKey);
    });
}

// Leaves the window by its Close or Exit, agreeing to drop what it holds.
void leaveDropping(QWidget* window, const QString& closeButton)
{
    MessageScript agree;
    agree.agreeToAll();
    auto* close = window->findChild<QAbstractButton*>(closeButton);
    QVERIFY2(close, qPrintable(closeButton));
    const QString caption = window->windowTitle();
    const QPointer<QWidget> w(window);
    QVERIFY(pressByKeys(close));
    QVERIFY2(waitUntil([w] { return !w || !w->isVisible(); }), qPrintable(caption + QStringLiteral(" stayed open")));
}

// A modal-script step: the dialog of class `cls`, `keys` typed into it
// (`before` first, for what it opens itself), every way out tried, and left.
ModalScript::Step waysOutOf(frmMain* main, const QString& cls, const std::function<void(QDialog*)>& type,
                            const QString& where, const QString& closeButton, bool* seen)
{
    return typedInto(
        [=](QDialog* d) {
            *seen = true;
            QCOMPARE(QString::fromLatin1(d->metaObject()->className()), cls);
            type(d);
            if (QTest::currentTestFailed())
                return;
            everyWayOutKeeps(main, d, where, closeButton);
            if (d->isVisible())
                leaveDropping(d, closeButton);
        },
        true);
}

} // namespace

class TestKeySweep : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup() { leaveMenus(m_run ? m_run->main : nullptr); }
    void everyEntryIsSwept();
    void mainWindowEntries_data();
    void mainWindowEntries();
    void workstationTabs_data();
    void workstationTabs();
    void chargeWindow();
    void windowButtons_data();
    void windowButtons();
    void cashPatientWindows();
    void receivableSubWindows();
    void assessmentPickLists_data();
    void assessmentPickLists();
    void chargeWindowDialogs_data();
    void chargeWindowDialogs();
    void clearanceWindow();
    void userRights();
    void ultrasoundSearch();
    void treatmentSheet();
    void censusReport();
    void examPickers_data();
    void examPickers();
    void remarksEntry();
    void cashCharges();
    void packageBreakdown();
    void theRuleOnThePatientListAndWorkstation();
    void outpatientSearch();
    void waysOutKeepTypedEntries_data();
    void waysOutKeepTypedEntries();
    void arrowKeysKeepTypedText_data();
    void arrowKeysKeepTypedText();
    void signIn();   // last: it starts the program anew

private:
    frmFinal* workstation();
    frmFinal* workstationOnRequests();
    QWidget* openChargeWindow();
    QStringList currentPatient(const QString& join, const QString& where);
    std::unique_ptr<DemoRun> m_run;
};

namespace {

// Each entry of the main window's menu bar and toolbar, with the window it opens
// ("" for the two that end the program or ask first).
const QHash<QString, QString>& entryWindows()
{
    static const QHash<QString, QString> w = {
        { "mnuAssessment", "frmAssessment" },
        { "mnuHemoTransac", "frmSearchPatient" },
        { "mnuCash", "frmCashCom" },
        { "mnuExit", "" },
        { "mnuResultEntry", "frmHemoResultEntry" },
        { "mnuResultInquiry", "frmHemoResultEntry" },
        { "mnuReportAudit", "frmReportRange" },
        { "mnuReportMonthly", "frmReportRange" },
        { "mnuReportDailyTrans", "frmReportRange" },
        { "mnuReportAdjustment", "frmReportRange" },
        { "mnuCensus", "frmCensus" },
        { "mnuReportStatus", "frmAssessStatus" },
        { "mnuMLedger", "frmLedger" },
        { "mnuDischargeNotice", "frmDischargeNotice" },
        { "mnuSettings", "components::SettingsPasswordDialog" },
        { "mnuAbout", "frmAbout" },
        { "Toolbar1_assess", "frmAssessment" },
        { "Toolbar1_VelmoraTransaction", "frmSearchPatient" },
        { "Toolbar1_ledger", "frmLedger" },
        { "Toolbar1_Receivable", "frmReceivable" },
        { "Toolbar1_exit", "" },
    };
    return w;
}

} // namespace

void TestKeySweep::initTestCase()
{
    m_run = std::make_unique<DemoRun>();
    QVERIFY(m_run->main);
}

void TestKeySweep::cleanupTestCase() { m_run.reset(); }

// A new entry of the menus or the toolbar fails here until the sweep knows the
// window it opens.
void TestKeySweep::everyEntryIsSwept()
{
    frmMain* main = m_run->main;
    QStringList unknown;
    for (QAction* a : mainEntries(main))
        if (a->isVisible() && !entryWindows().contains(a->objectName()))
            unknown << a->objectName() + QStringLiteral(" \"") + a->text() + u'"';
    QVERIFY2(unknown.isEmpty(), qPrintable(QStringLiteral("entries the sweep does not know: ") + unknown.join(", ")));
}

void TestKeySweep::mainWindowEntries_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("escape");
    const int asks = int(Escape::Asks), free = int(Escape::Free);
    QTest::newRow("assessment") << "mnuAssessment" << "Request" << "Assessment" << "" << asks;
    QTest::newRow("patient list") << "mnuHemoTransac" << "Request" << "Velmora Transaction" << "" << free;
    QTest::newRow("cash patient") << "mnuCash" << "Request" << "Cash Patient" << "" << free;
    QTest::newRow("result entry") << "mnuResultEntry" << "Results" << "Result Entry" << "" << free;
    QTest::newRow("result inquiry") << "mnuResultInquiry" << "Results" << "Result Inquiry" << "" << free;
    QTest::newRow("audit report") << "mnuReportAudit" << "Reports" << "Audit Report" << "" << free;
    QTest::newRow("monthly report") << "mnuReportMonthly" << "Reports" << "Monthly Report" << "" << free;
    QTest::newRow("daily transactions") << "mnuReportDailyTrans" << "Reports" << "Daily Transaction Report" << ""
                                        << free;
    QTest::newRow("adjustments") << "mnuReportAdjustment" << "Reports" << "Daily Adjustment/Cancellation Report"
                                 << "" << free;
    QTest::newRow("census") << "mnuCensus" << "Reports" << "Inpatient Census" << "" << free;
    QTest::newRow("assessment status") << "mnuReportStatus" << "Reports" << "Assessment Status" << "" << free;
    QTest::newRow("ledger") << "mnuMLedger" << "Patient's Ledger" << "" << "" << free;
    QTest::newRow("discharge notice") << "mnuDischargeNotice" << "Maintenance" << "Discharge Notice" << "" << free;
    QTest::newRow("user settings") << "mnuSettings" << "Maintenance" << "User Settings" << "" << free;
    QTest::newRow("about") << "mnuAbout" << "About" << "" << "" << free;
    // its first box is the patient search; the question over typed lines is walked by its road test
    QTest::newRow("receivable entry") << "Toolbar1_Receivable" << "" << "" << "<Ctrl+R>" << free;
}

void TestKeySweep::mainWindowEntries()
{
    QFETCH(QString, entry);
    QFETCH(QString, menu);
    QFETCH(QString, item);
    QFETCH(QString, keys);
    QFETCH(int, escape);
    frmMain* main = m_run->main;
    const QString cls = entryWindows().value(entry);
    MessageScript messages;
    messages.acceptAll(ui::vbOK);
    if (entry == QLatin1String("mnuMLedger") && !main->mnuMLedger->isEnabled()) {
        if (!patientList())
            QVERIFY(chooseMenu(QStringLiteral("Request"), QStringLiteral("Velmora Transaction")));
        const QString admission = m_run->scalar("SELECT IdNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL "
                                                "ORDER BY IdNum LIMIT 1")
                                      .toString();
        QVERIFY(choosePatient(admission));
    }
    ModalScript modal;
    bool modalSeen = false;
    modal.then(sweptDialog(main, cls, Escape(escape), &modalSeen));
    if (keys.isEmpty())
        QVERIFY(chooseMenu(menu, item));
    else
        typeKeys(keys);
    if (modalSeen)
        return;
    // a window that is not modal: the one at work now
    QWidget* atWork = nullptr;
    QVERIFY2(waitUntil([&] {
                 atWork = windowAtWork();
                 QWidget* inner = qobject_cast<QMdiSubWindow*>(atWork) ? static_cast<QMdiSubWindow*>(atWork)->widget()
                                                                       : atWork;
                 return inner && QString::fromLatin1(inner->metaObject()->className()) == cls;
             }),
             qPrintable(QStringLiteral("%1 opened %2, not %3")
                            .arg(entry, atWork ? QString::fromLatin1(atWork->metaObject()->className()) : "nothing",
                                 cls)));
    sweepWindow(main, cls, Escape(escape));
    if (!qobject_cast<QMdiSubWindow*>(atWork) && atWork != main)
        atWork->close();
}

frmFinal* TestKeySweep::workstation()
{
    if (ui::Forms::isLoaded<frmFinal>() && ui::Forms::get<frmFinal>()->isVisible()) {
        frmFinal* f = ui::Forms::get<frmFinal>();
        ui::activateChild(f);   // in front of the charge window, as the Window list would bring it
        settle();
        return f;
    }
    if (!patientList())
        chooseMenu(QStringLiteral("Request"), QStringLiteral("Velmora Transaction"));
    const QString admission = m_run->scalar("SELECT TOP 1 IdNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL "
                                            "AND BillingDate IS NULL ORDER BY IdNum")
                                  .toString();
    return openPatient(admission);
}

void TestKeySweep::workstationTabs_data()
{
    QTest::addColumn<int>("tab");
    QTest::newRow("send requests") << int(frmFinal::TabRequests);
    QTest::newRow("nurses activity") << int(frmFinal::TabActivity);
    QTest::newRow("results") << int(frmFinal::TabResults);
    QTest::newRow("vital signs") << int(frmFinal::TabVitalSigns);
    QTest::newRow("profile") << int(frmFinal::TabProfile);
    QTest::newRow("clinical summary") << int(frmFinal::TabClinicalSummary);
    QTest::newRow("summary of medicines") << int(frmFinal::TabSummaryOfMedicines);
}

void TestKeySweep::workstationTabs()
{
    QFETCH(int, tab);
    MessageScript messages;
    messages.acceptAll(ui::vbOK);
    frmFinal* f = workstation();
    QVERIFY(f);
    f->tabSSTab1->setCurrentIndex(tab);
    settle();
    QVERIFY(waitUntil([f] { return f->isActiveWindow(); }));
    if (!f->isAncestorOf(QApplication::focusWidget()))
        QVERIFY(tabTo(f->tabSSTab1->tabBar()));
    sweepWindow(m_run->main, QStringLiteral("workstation tab %1").arg(tab), Escape::Free);
}

void TestKeySweep::windowButtons_data()
{
    QTest::addColumn<QString>("owner");    // the window whose button opens it
    QTest::addColumn<QString>("button");   // its name, or the key that stands for it ("<F8>")
    QTest::addColumn<QString>("cls");
    QTest::addColumn<int>("escape");
    const int asks = int(Escape::Asks), free = int(Escape::Free);
    QTest::newRow("pharmacy") << "workstation" << "cmdNextPatient(1)" << "frmPHEntry" << asks;
    QTest::newRow("central supply") << "workstation" << "cmdNextPatient(2)" << "frmCSREntry" << asks;
    QTest::newRow("processing sheet") << "workstation" << "cmdNextPatient(3)" << "frmHBPS" << asks;
    QTest::newRow("assessment") << "workstation" << "cmdNextPatient(4)" << "frmAssessment" << asks;
    QTest::newRow("assessment status") << "workstation" << "cmdNextPatient(6)" << "frmAssessStatus" << free;
    QTest::newRow("laboratory requests") << "workstation" << "cmdLabMore" << "frmRequest" << asks;
    QTest::newRow("x-ray requests") << "workstation" << "cmdXrayMore" << "frmRequest" << asks;
    QTest::newRow("ultrasound requests") << "workstation" << "cmdUltraMore" << "frmRequest" << asks;
    QTest::newRow("discharge or transfer") << "workstation" << "<F8>" << "frmDischargeMenu" << free;
    QTest::newRow("diagnosis code search") << "workstation" << "<F10>" << "frmSearch" << free;
    QTest::newRow("charge window's package") << "charge" << "btnHemoPckge" << "frmListPackage" << free;
}

void TestKeySweep::windowButtons()
{
    QFETCH(QString, owner);
    QFETCH(QString, button);
    QFETCH(QString, cls);
    QFETCH(int, escape);
    MessageScript messages;
    messages.acceptAll(ui::vbOK);
    frmFinal* f = workstationOnRequests();
    QVERIFY(f);
    QWidget* window = f;
    if (owner == QLatin1String("charge")) {
        window = openChargeWindow();
        QVERIFY(window);
    }
    ModalScript modal;
    bool seen = false;
    modal.then(sweptDialog(m_run->main, cls, Escape(escape), &seen));
    if (button.startsWith(QLatin1Char('<'))) {
        QVERIFY(window->isAncestorOf(keyTarget()));
        typeKeys(button);
    } else {
        auto* b = window->findChild<QAbstractButton*>(button);
        QVERIFY2(b && b->isVisible() && b->isEnabled(), qPrintable(button));
        QVERIFY(pressByKeys(b));
    }
    QVERIFY2(seen, qPrintable(cls + QStringLiteral(" did not open")));
}

// The workstation on its first page, where its buttons and the charge window's are.
frmFinal* TestKeySweep::workstationOnRequests()
{
    frmFinal* f = workstation();
    if (f) {
        f->tabSSTab1->setCurrentIndex(frmFinal::TabRequests);
        settle();
    }
    return f;
}

// The charge window of the workstation's patient, opened by its button.
QWidget* TestKeySweep::openChargeWindow()
{
    if (!(ui::Forms::isLoaded<frmCharge>() && ui::Forms::get<frmCharge>()->isVisible())) {
        frmFinal* f = workstation();
        if (!f || !pressByKeys(f->cmdNextPatient[WorkstationActions::PostCharges]))
            return nullptr;
        if (!waitUntil([] { return ui::Forms::isLoaded<frmCharge>() && ui::Forms::get<frmCharge>()->isVisible(); }))
            return nullptr;
    }
    frmCharge* w = ui::Forms::get<frmCharge>();
    ui::activateChild(w);
    settle();
    return w;
}

// The charge window lies in the main window: its letters and the main window's
// Ctrl keys from its grid's editor too.
void TestKeySweep::chargeWindow()
{
    MessageScript messages;
    messages.acceptAll(ui::vbOK);
    frmFinal* f = workstationOnRequests();
    QVERIFY(f);
    auto* w = static_cast<frmCharge*>(openChargeWindow());
    QVERIFY(w);
    sweepWindow(m_run->main, QStringLiteral("charge window"), Escape::Free);
    // from the grid's editor
    QVERIFY(tabTo(w->txtEntry->isVisible() ? static_cast<QWidget*>(w->txtEntry) : w->mshflexEntry));
    // A letter pressed over text typed takes it first (the line and the
    // total change): the sweep starts from the department taken, the editor
    // back over it holding nothing untaken.
    typeKeys(QStringLiteral("HM<Enter><Home>"));
    QCOMPARE(keyTarget(), w->txtEntry);
    QCOMPARE(w->mshflexEntry->Col(), 1);
    QWidget* scope = windowAtWork();
    sweepLetters(scope, m_run->main, QStringLiteral("charge window's editor"));
    sweepCtrlKeys(scope, m_run->main, QStringLiteral("charge window's editor"));
    QCOMPARE(w->txtEntry->text(), QStringLiteral("HM"));
}

// The cash patient's road: the communications, Return on one opens the cash
// patient pick, its "&Register" the walk-in registration; each swept.
void TestKeySweep::cashPatientWindows()
{
    frmMain* main = m_run->main;
    MessageScript messages;
    messages.acceptAll(ui::vbOK);
    ModalScript modal;
    bool registration = false;
    modal.then(typedInto<QDialog>(
        [&](QDialog* d) {
            QCOMPARE(QString::fromLatin1(d->metaObject()->className()), QStringLiteral("frmCashCom"));
            sweepWindow(main, QStringLiteral("frmCashCom"), Escape::Free);
            auto* grid = d->findChild<QWidget*>(QStringLiteral("MSHFlexCashcom"));
            QVERIFY(grid);
            QVERIFY(tabTo(grid));
            typeKeys(QStringLiteral("<Enter>"));
        },
        true));
    modal.then(pressedIn(main, QStringLiteral("frmCashList"), QStringLiteral("cmdRegister"), true));
    modal.then(sweptDialog(main, QStringLiteral("frmCashWalkInPatient"), Escape::Asks, &registration));
    QVERIFY(chooseMenu(QStringLiteral("Request"), QStringLiteral("Cash Patient")));
    QVERIFY(registration);
    QVERIFY(modal.allConsumed());
}

// The first current patient that `where` picks (over the patient `p` with
// `join`): admission number and last name. Fixed text of the test, no input.
QStringList TestKeySweep::currentPatient(const QString& join, const QString& where)
{
    return m_run
        ->rows(QStringLiteral("SELECT p.IdNum, m.LastName FROM PATIENT_DATA..tbPatient p %1 "
                              "JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
                              "WHERE p.DcrDate IS NULL AND %2 ORDER BY p.IdNum")
                   .arg(join, where))
        .value(0)
        .split(QLatin1Char('|'));
}

// The receivable entry's own windows: its patient search (swept, then the
// patient chosen from it), the medicines' pick list a typed name opens, and the
// list of the patient's charges.
void TestKeySweep::receivableSubWindows()
{
    frmMain* main = m_run->main;
    // an account that takes late charges
    const QStringList patient = currentPatient(QString(), QStringLiteral("p.Latecharges = 1 AND p.RoomID IS NOT NULL"));
    QCOMPARE(patient.size(), 2);
    MessageScript messages;
    messages.acceptAll(ui::vbOK);
    ModalScript modal;
    bool search = false, pick = false, list = false;
    modal.then(typedInto<QDialog>(
        [&](QDialog*) {
            typeKeys(QStringLiteral("<Alt+I><Alt+L>") + patient[1] + QStringLiteral("<Enter>"));
            typeKeys(QStringLiteral("HY<Enter>hepa<Enter>"));
            typeKeys(QStringLiteral("<Alt+H>"));
        },
        true));
    modal.then(sweptSearchThenPick(main, QStringLiteral("frmARPatients"), QStringLiteral("grdTable"), patient[0],
                                   QStringLiteral("<Alt+S>"), &search));
    modal.then(sweptDialog(main, QStringLiteral("components::PickListDialog"), Escape::Free, &pick));
    modal.then(sweptDialog(main, QStringLiteral("frmListReceivable"), Escape::Free, &list));
    typeKeys(QStringLiteral("<Ctrl+R>"));
    QVERIFY(search);
    QVERIFY(pick);
    QVERIFY(list);
    QVERIFY(modal.allConsumed());
}

// The assessment's patient search and its pick lists: an exam and a supply by
// the start of their names, the requesting doctor by his.
void TestKeySweep::assessmentPickLists_data()
{
    QTest::addColumn<QString>("keys");   // typed into the item grid's editor once the patient is chosen
    QTest::newRow("exam") << "HM<Enter>hemo<Enter>";
    QTest::newRow("stock") << "HQ<Enter>gauze<Enter>";
    QTest::newRow("doctor") << "";   // pickDoctorByName
}

void TestKeySweep::assessmentPickLists()
{
    QFETCH(QString, keys);
    frmMain* main = m_run->main;
    // an in-patient on cash basis, whom an assessment is for
    const QStringList patient = currentPatient(QStringLiteral("JOIN PATIENT_DATA..tbpatient2 t ON t.Idnum = p.IdNum"),
                                               QStringLiteral("t.OkeyDI = 1"));
    QCOMPARE(patient.size(), 2);
    MessageScript messages;
    messages.acceptAll(ui::vbOK);
    ModalScript modal;
    bool pick = false;
    modal.then(typedInto<QDialog>(
        [&](QDialog* w) {
            typeKeys(patient[1] + QStringLiteral("<Enter>"));
            if (keys.isEmpty())
                pickDoctorByName(w);
            else
                typeKeys(keys);
        },
        true));
    bool search = false;
    modal.then(sweptSearchThenPick(main, QStringLiteral("frmCashWalkIn"), QStringLiteral("MSHFlexCash"), patient[0],
                                   QStringLiteral("<Enter>"), &search));
    modal.then(sweptDialog(main, QStringLiteral("components::PickListDialog"), Escape::Free, &pick));
    QVERIFY(chooseMenu(QStringLiteral("Request"), QStringLiteral("Assessment")));
    QVERIFY(search);
    QVERIFY2(pick, qPrintable(QStringLiteral("no pick list opened; ") + messages.texts().join(QLatin1Char('|'))));
    QVERIFY(modal.allConsumed());
}

// The charge window's own windows: the re-print of a posted slip in the report
// viewer, and the requesting doctor's pick list.
void TestKeySweep::chargeWindowDialogs_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("cls");
    QTest::newRow("re-print") << "cmdOption(0)" << "frmReportviewer";
    QTest::newRow("doctor") << "cmdDoctor" << "components::PickListDialog";
}

void TestKeySweep::chargeWindowDialogs()
{
    QFETCH(QString, button);
    QFETCH(QString, cls);
    MessageScript messages;
    messages.acceptAll(ui::vbOK);
    frmFinal* f = workstationOnRequests();
    QVERIFY(f);
    auto* w = static_cast<frmCharge*>(openChargeWindow());
    QVERIFY(w);
    if (button == QLatin1String("cmdOption(0)")) {
        // a slip posted to re-print
        QVERIFY(tabTo(w->txtEntry->isVisible() ? static_cast<QWidget*>(w->txtEntry) : w->mshflexEntry));
        // Over what an earlier sweep left typed in the editor.
        typeKeys(QStringLiteral("<End><Shift+Home>HM<Enter>HD01<Enter>1<Enter><Alt+S>"));
        typeKeys(QStringLiteral("<Alt+L>"));
    }
    ModalScript modal;
    bool seen = false;
    modal.then(sweptDialog(m_run->main, cls, Escape::Free, &seen));
    if (button == QLatin1String("cmdDoctor")) {
        pickDoctorByName(w);
    } else {
        auto* b = w->findChild<QAbstractButton*>(button);
        QVERIFY2(b && b->isVisible() && b->isEnabled(), qPrintable(button));
        QVERIFY(pressByKeys(b));
    }
    QVERIFY2(seen, qPrintable(cls + QStringLiteral(" did not open; ") + messages.texts().join(QLatin1Char('|'))));
}

// The discharge notice's clearance window, opened on the first notice chosen.
void TestKeySweep::clearanceWindow()
{
    frmMain* main = m_run->main;
    MessageScript messages;
    messages.acceptAll(ui::vbOK);
    ModalScript modal;
    bool seen = false;
    modal.then(pressedIn(main, QStringLiteral("frmDischargeNotice"), QStringLiteral("cmdSelect"), false));
    modal.then(sweptDialog(main, QStringLiteral("frmClearPatient"), Escape::Asks, &seen));
    QVERIFY(chooseMenu(QStringLiteral("Maintenance"), QStringLiteral("Discharge Notice")));
    QVERIFY2(seen, "the clearance window did not open");
}

// The user rights, behind the supervisor's password.
void TestKeySweep::userRights()
{
    MessageScript messages;
    messages.acceptAll(ui::vbOK);
    ModalScript modal;
    bool seen = false;
    modal.then(typedInto<QDialog>([&](QDialog*) {
        typeKeys(QStringLiteral("9001<Tab>super123<Enter>"));
    }));
    modal.then(sweptDialog(m_run->main, QStringLiteral("frmUserRights"), Escape::Free, &seen));
    QVERIFY(chooseMenu(QStringLiteral("Maintenance"), QStringLiteral("User Settings")));
    QVERIFY2(seen, qPrintable(QStringLiteral("the user rights did not open; ") + messages.texts().join(QLatin1Char('|'))));
}

// The ultrasound request's search, opened by the letters of an exam's name.
void TestKeySweep::ultrasoundSearch()
{
    MessageScript messages;
    messages.acceptAll(ui::vbOK);
    frmFinal* f = workstationOnRequests();
    QVERIFY(f);
    ModalScript modal;
    bool seen = false;
    modal.then(typedInto<QDialog>([&](QDialog*) { typeKeys(QStringLiteral("renal<Enter>")); }, true));
    modal.then(sweptDialog(m_run->main, QStringLiteral("frmSearcher"), Escape::Free, &seen));
    QVERIFY(pressByKeys(f->cmdUltraMore));
    QVERIFY2(seen, qPrintable(QStringLiteral("the search did not open; ") + messages.texts().join(QLatin1Char('|'))));
}

// The treatment sheet of the result entry's first request.
// Every row starts at the main window, as a user comes back to it. On a busy
// machine the window manager may hand the focus back late after the last
// row's window closed; a row must not start typing into no window.
void TestKeySweep::init()
{
    if (!m_run || !m_run->main)
        return;
    if (!QTest::qWaitFor([] { return QGuiApplication::focusWindow() != nullptr; }, 10000)) {
        m_run->main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_run->main, 10000));
    }
}

void TestKeySweep::treatmentSheet()
{
    MessageScript messages;
    messages.acceptAll(ui::vbOK);
    ModalScript modal;
    bool seen = false;
    modal.then(firstRequestOfResultEntry());
    modal.then(sweptDialog(m_run->main, QStringLiteral("frmHemoSheet"), Escape::Asks, &seen));
    QVERIFY(chooseMenu(QStringLiteral("Results"), QStringLiteral("Result Entry")));
    QVERIFY2(seen, qPrintable(QStringLiteral("the sheet did not open; ") + messages.texts().join(QLatin1Char('|'))));
}

// The census report, a window of its own in the main window, shown by the
// census window's View.
void TestKeySweep::censusReport()
{
    MessageScript messages;
    messages.acceptAll(ui::vbOK);
    QVERIFY(chooseMenu(QStringLiteral("Reports"), QStringLiteral("Inpatient Census")));
    QAbstractButton* view = nullptr;
    QVERIFY(waitUntil([&] {
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == QLatin1String("cmdView") && w->isVisible()
                && QString::fromLatin1(w->parentWidget()->metaObject()->className()) == QLatin1String("frmCensus"))
                view = qobject_cast<QAbstractButton*>(w);
        return view != nullptr;
    }));
    QVERIFY(pressByKeys(view));
    QWidget* report = nullptr;
    QVERIFY2(waitUntil([&] {
                 report = windowAtWork();
                 auto* sub = qobject_cast<QMdiSubWindow*>(report);
                 return sub && sub->widget()
                     && QString::fromLatin1(sub->widget()->metaObject()->className()) == QLatin1String("frmReport");
             }),
             qPrintable(QStringLiteral("the census report did not open; ") + messages.texts().join(QLatin1Char('|'))));
    sweepWindow(m_run->main, QStringLiteral("frmReport"), Escape::Free);
    static_cast<QMdiSubWindow*>(report)->close();
}

// The other departments' exam pickers, each opened by Space on its line of the
// workstation's list and left by its Exit, which unticks the line again.
void TestKeySweep::examPickers_data()
{
    QTest::addColumn<QString>("line");   // the start of the department's line
    QTest::addColumn<QString>("cls");
    QTest::newRow("heart station") << "Heart Station" << "frmHeart";
    QTest::newRow("audiometry") << "Audiometry" << "frmAudio";
    QTest::newRow("rehabilitation") << "Rehabilitation" << "frmPTFile";
    QTest::newRow("nuclear medicine") << "Nuclear" << "frmNuclear";
    QTest::newRow("ct scan") << "CT Scan" << "frmCTfile";
    QTest::newRow("pulmonary") << "Pulmonary" << "frmRTfile";
}

void TestKeySweep::examPickers()
{
    QFETCH(QString, line);
    QFETCH(QString, cls);
    MessageScript messages;
    messages.acceptAll(ui::vbOK);
    frmFinal* f = workstationOnRequests();
    QVERIFY(f);
    ModalScript modal;
    bool seen = false;
    modal.then(typedInto<QDialog>(
        [&](QDialog* d) {
            seen = true;
            QCOMPARE(QString::fromLatin1(d->metaObject()->className()), cls);
            sweepWindow(m_run->main, cls, Escape::Free);
            auto* picker = qobject_cast<ExamPicker*>(d);
            QVERIFY(picker);
            QVERIFY(pressByKeys(picker->ExitButton));
        },
        true));
    int department = -1;
    tickDepartment(f, line, &department);
    QVERIFY2(seen, qPrintable(cls + QStringLiteral(" did not open; ") + messages.texts().join(QLatin1Char('|'))));
    QVERIFY(modal.allConsumed());
    QVERIFY(!f->lstListOthers->Selected(department));
}

// The remarks asked for an exam ticked in the heart station's picker; Escape
// there keeps the typed remarks. The exam is unticked again after.
void TestKeySweep::remarksEntry()
{
    MessageScript messages;
    messages.acceptAll(ui::vbOK);
    frmFinal* f = workstationOnRequests();
    QVERIFY(f);
    ModalScript modal;
    bool seen = false;
    modal.then(typedInto<ExamPicker>([&](ExamPicker* p) {
        QVERIFY(p->List->ListCount() > 0);
        modal.then(sweptDialog(m_run->main, QStringLiteral("frmRemarks"), Escape::Asks, &seen));
        QVERIFY(tabTo(p->List));
        typeKeys(QStringLiteral("<Home><Space>"));
        QVERIFY(p->List->Selected(0));
        typeKeys(QStringLiteral("<Space>"));
        QVERIFY(!p->List->Selected(0));
        QVERIFY(pressByKeys(p->ExitButton));
    }));
    int department = -1;
    tickDepartment(f, QStringLiteral("Heart Station"), &department);
    QVERIFY2(seen, qPrintable(QStringLiteral("the remarks did not open; ") + messages.texts().join(QLatin1Char('|'))));
    QVERIFY(modal.allConsumed());
    QCOMPARE(f->OrderLineCount(), 0);
}

// The cash patient's charges: the first communication, the cash patients it
// finds, Return on the first one.
void TestKeySweep::cashCharges()
{
    frmMain* main = m_run->main;
    MessageScript messages;
    messages.acceptAll(ui::vbOK);
    ModalScript modal;
    bool seen = false;
    modal.then(typedInto<QDialog>(
        [&](QDialog* d) {
            auto* grid = d->findChild<QWidget*>(QStringLiteral("MSHFlexCashcom"));
            QVERIFY(grid);
            QVERIFY(tabTo(grid));
            typeKeys(QStringLiteral("<Enter>"));
        },
        true));
    modal.then(typedInto<QDialog>([&](QDialog* d) {
        QCOMPARE(QString::fromLatin1(d->metaObject()->className()), QStringLiteral("frmCashList"));
        typeKeys(QStringLiteral("<Alt+C><Alt+S>"));
        auto* grid = d->findChild<ui::FlexGrid*>(QStringLiteral("MSHFlexCash"));
        QVERIFY(grid && grid->Rows() > 1 && !grid->TextMatrix(1, 1).trimmed().isEmpty());
        QVERIFY(tabTo(grid));
        typeKeys(QStringLiteral("<Enter>"));
    }));
    modal.then(sweptDialog(main, QStringLiteral("frmCash"), Escape::Free, &seen));
    QVERIFY(chooseMenu(QStringLiteral("Request"), QStringLiteral("Cash Patient")));
    QVERIFY2(seen, qPrintable(QStringLiteral("the charges did not open; ") + messages.texts().join(QLatin1Char('|'))));
    QVERIFY(modal.allConsumed());
}

// The breakdown of a package line of the charge window's list, opened by the
// context-menu key on a package posted for it.
void TestKeySweep::packageBreakdown()
{
    MessageScript messages;
    messages.acceptAll(ui::vbOK);
    frmFinal* f = workstationOnRequests();
    QVERIFY(f);
    auto* w = static_cast<frmCharge*>(openChargeWindow());
    QVERIFY(w);
    QVERIFY(tabTo(w->txtEntry->isVisible() ? static_cast<QWidget*>(w->txtEntry) : w->mshflexEntry));
    typeKeys(QStringLiteral("<End><Shift+Home>PK<Enter>PKG-A<Enter>1<Enter><Enter><Alt+S>"));
    typeKeys(QStringLiteral("<Alt+L>"));
    ui::FlexGrid* list = w->mshflexList;
    QVERIFY(tabTo(list));
    typeKeys(QStringLiteral("<Ctrl+Home>"));
    QVERIFY(downToRow(list, 2, QStringLiteral("PKG-A")));
    ModalScript modal;
    bool seen = false;
    modal.then(sweptDialog(m_run->main, QStringLiteral("frmListPackageCharges"), Escape::Free, &seen));
    typeKeys(QStringLiteral("<Menu>"));
    QVERIFY2(seen, qPrintable(QStringLiteral("the breakdown did not open; ") + messages.texts().join(QLatin1Char('|'))));
    QVERIFY(modal.allConsumed());
}

// The ledger's out-patient search: the chosen registration's number is the
// start of another registration's, so the ledger asks which one.
void TestKeySweep::outpatientSearch()
{
    frmMain* main = m_run->main;
    MessageScript messages;
    messages.acceptAll(ui::vbOK);
    const QString visit = outPatientWithLookAlike(*m_run);
    QVERIFY(!visit.isEmpty());
    if (!patientList() || !patientList()->isVisible())
        QVERIFY(chooseMenu(QStringLiteral("Request"), QStringLiteral("Velmora Transaction")));
    QVERIFY(choosePatient(visit, PatientTypes::Kind::OutPatient));
    ModalScript modal;
    bool seen = false;
    modal.then(sweptDialog(main, QStringLiteral("frmRegisteredOPD"), Escape::Free, &seen));
    QVERIFY(chooseMenu(QStringLiteral("Patient's Ledger"), QString()));
    QVERIFY2(seen, qPrintable(QStringLiteral("the search did not open; ") + messages.texts().join(QLatin1Char('|'))));
    QVERIFY(modal.allConsumed());
}

// Every window that holds typed entries, with an entry typed: every way out
// asks, defaulting to keep the entries, or keeps them; nothing is stored.
void TestKeySweep::waysOutKeepTypedEntries_data()
{
    QTest::addColumn<QString>("window");   // how it is opened and typed into
    QTest::addColumn<QString>("where");    // where the typed entry stands
    QTest::addColumn<QString>("close");    // its Close or Exit
    QTest::newRow("workstation's orders") << "orders" << "mshflexOrders:1:1" << "cmdExit";
    QTest::newRow("workstation's vital signs") << "vital signs" << "mskBloodP" << "cmdVitalExit(0)";
    QTest::newRow("charge window") << "charges" << "mshflexEntry:1:2" << "Command1(2)";
    QTest::newRow("laboratory requests") << "cmdLabMore|frmRequest|21<Enter>" << "mshflexEntry:1:1" << "cmdOption(1)";
    QTest::newRow("x-ray requests") << "cmdXrayMore|frmRequest|10<Enter>" << "mshflexEntry:1:1" << "cmdOption(1)";
    QTest::newRow("ultrasound requests") << "cmdUltraMore|frmRequest|21<Enter>" << "mshflexEntry:1:1"
                                         << "cmdOption(1)";
    QTest::newRow("central supply") << "cmdNextPatient(2)|frmCSREntry|300101<Enter>" << "mshflexEntry:1:1"
                                    << "cmdMedOption(1)";
    QTest::newRow("pharmacy") << "cmdNextPatient(1)|frmPHEntry|400102<Enter>" << "mshflexEntry:1:1"
                              << "cmdMedOption(1)";
    QTest::newRow("discharge order") << "discharge order" << "txtRemarks" << "Command1(2)";
    QTest::newRow("receivable entry") << "receivable" << "grdTable:1:2" << "cmdClose";
    QTest::newRow("assessment") << "assessment" << "grdTable:1:2" << "cmdClose";
    QTest::newRow("cash charges") << "cash charges" << "txtHospital(2)" << "cmdOptions";
    QTest::newRow("walk-in registration") << "walk-in" << "txtInfo(0)" << "cmdOption(1)";
    QTest::newRow("clearance") << "clearance" << "txtClearRemarks" << "cmdIgnore";
    QTest::newRow("user rights") << "rights" << "lstRights#0" << "cmdClose";
    QTest::newRow("treatment sheet") << "sheet" << "txtVelmora(0)" << "cmdDialysis(0)";
}

void TestKeySweep::waysOutKeepTypedEntries()
{
    QFETCH(QString, window);
    QFETCH(QString, where);
    QFETCH(QString, close);
    frmMain* main = m_run->main;
    // from the main window: a window of its own that an earlier row left open
    // (the ledger) is closed
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != main && w->isVisible() && w->windowType() == Qt::Window)
            w->close();
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main, 10000));
    ModalScript modal;
    bool seen = false;
    {
        MessageScript messages;
        messages.acceptAll(ui::vbOK);
        const auto typeInto = [&](const QString& keys) { return [keys](QDialog*) { typeKeys(keys); }; };
        const auto step = [&](const QString& cls, const std::function<void(QDialog*)>& type) {
            modal.then(waysOutOf(main, cls, type, where, close, &seen));
        };

        if (window == QLatin1String("orders") || window == QLatin1String("vital signs")
            || window == QLatin1String("charges")) {
            // the windows that lie in the main window
            frmFinal* f = workstationOnRequests();
            QVERIFY(f);
            QWidget* at = f;
            if (window == QLatin1String("orders")) {
                modal.then(typedInto<QDialog>([](QDialog* d) {
                    auto* enter = d->findChild<QAbstractButton*>(QStringLiteral("Command1"));
                    QVERIFY(enter);
                    QVERIFY(pressByKeys(enter));
                }));
                // the first X-ray exam that is not pending for the patient
                QVERIFY(tabTo(f->lstListXray));
                typeKeys(QStringLiteral("<Home>"));
                for (int i = 0; i < f->lstListXray->ListCount() && f->OrderLineCount() == 0; ++i)
                    typeKeys(i == 0 ? QStringLiteral("<Space>") : QStringLiteral("<Down><Space>"));
                QVERIFY2(modal.allConsumed(), qPrintable(messages.texts().join(QLatin1Char('|'))));
            } else if (window == QLatin1String("vital signs")) {
                typeKeys(QStringLiteral("<Alt+L>"));
                QVERIFY(keyTarget() && keyTarget()->objectName() == QLatin1String("mskBloodP"));
                typeKeys(QStringLiteral("140"));
            } else {
                at = openChargeWindow();
                QVERIFY(at);
                auto* charges = static_cast<frmCharge*>(at);
                QVERIFY(tabTo(charges->txtEntry->isVisible() ? static_cast<QWidget*>(charges->txtEntry)
                                                             : charges->mshflexEntry));
                typeKeys(QStringLiteral("HM<Enter>HD01<Enter>"));
            }
            seen = true;
            everyWayOutKeeps(main, at, where, close);
            if (at->isVisible())
                leaveDropping(at, close);
        } else if (window.contains(QLatin1Char('|'))) {
            // the workstation's buttons: its button, the window's class, the keys typed into it
            const QStringList parts = window.split(QLatin1Char('|'));
            frmFinal* f = workstationOnRequests();
            QVERIFY(f);
            step(parts[1], typeInto(parts[2]));
            auto* b = f->findChild<QAbstractButton*>(parts[0]);
            QVERIFY2(b && b->isVisible() && b->isEnabled(), qPrintable(parts[0]));
            QVERIFY(pressByKeys(b));
        } else if (window == QLatin1String("discharge order")) {
            // the workstation of a patient whose discharge order is not final
            const QString admission =
                m_run->scalar("SELECT TOP 1 n.IdNum FROM Velmora..tbKidneyDischargeNotice n "
                              "JOIN PATIENT_DATA..tbPatient p ON p.IdNum = n.IdNum "
                              "WHERE n.RecordStatus = 'S' AND p.DcrDate IS NULL AND p.BillingDate IS NULL "
                              "ORDER BY n.IdNum")
                    .toString();
            QVERIFY(!admission.isEmpty());
            if (ui::Forms::isLoaded<frmFinal>() && ui::Forms::get<frmFinal>()->isVisible())
                leaveDropping(ui::Forms::get<frmFinal>(), QStringLiteral("cmdExit"));
            if (!patientList() || !patientList()->isVisible())
                QVERIFY(chooseMenu(QStringLiteral("Request"), QStringLiteral("Velmora Transaction")));
            frmFinal* f = openPatient(admission);
            QVERIFY(f);
            step(QStringLiteral("frmHBPS"), [&](QDialog* d) {
                QVERIFY(tabTo(d->findChild<QWidget*>(where)));
                typeKeys(QStringLiteral("per doctor's order"));
            });
            QVERIFY(pressByKeys(f->cmdNextPatient[WorkstationActions::ProcessingSheet]));
            // the next rows work on the usual patient
            leaveDropping(f, QStringLiteral("cmdExit"));
        } else if (window == QLatin1String("receivable")) {
            const QStringList patient =
                currentPatient(QString(), QStringLiteral("p.Latecharges = 1 AND p.RoomID IS NOT NULL"));
            QCOMPARE(patient.size(), 2);
            step(QStringLiteral("frmReceivable"), typeInto(QStringLiteral("<Alt+I><Alt+L>") + patient[1]
                                                               + QStringLiteral("<Enter>HM<Enter>HD01<Enter>")));
            modal.then(pickedFrom(QStringLiteral("frmARPatients"), QStringLiteral("grdTable"), patient[0],
                                  QStringLiteral("<Alt+S>")));
            typeKeys(QStringLiteral("<Ctrl+R>"));
        } else if (window == QLatin1String("assessment")) {
            const QStringList patient = currentPatient(
                QStringLiteral("JOIN PATIENT_DATA..tbpatient2 t ON t.Idnum = p.IdNum"), QStringLiteral("t.OkeyDI = 1"));
            QCOMPARE(patient.size(), 2);
            step(QStringLiteral("frmAssessment"),
                 typeInto(patient[1] + QStringLiteral("<Enter>HM<Enter>HD01<Enter>")));
            modal.then(pickedFrom(QStringLiteral("frmCashWalkIn"), QStringLiteral("MSHFlexCash"), patient[0],
                                  QStringLiteral("<Enter>")));
            typeKeys(QStringLiteral("<Ctrl+A>"));
        } else if (window == QLatin1String("cash charges") || window == QLatin1String("walk-in")) {
            modal.then(typedInto<QDialog>(
                [](QDialog* d) {
                    auto* grid = d->findChild<QWidget*>(QStringLiteral("MSHFlexCashcom"));
                    QVERIFY(grid);
                    QVERIFY(tabTo(grid));
                    typeKeys(QStringLiteral("<Enter>"));
                },
                true));
            if (window == QLatin1String("walk-in")) {
                modal.then(pressedIn(main, QStringLiteral("frmCashList"), QStringLiteral("cmdRegister"), false));
                step(QStringLiteral("frmCashWalkInPatient"), typeInto(QStringLiteral("DELA ROSA")));
            } else {
                modal.then(typedInto<QDialog>([](QDialog* d) {
                    typeKeys(QStringLiteral("<Alt+C><Alt+S>"));
                    auto* grid = d->findChild<ui::FlexGrid*>(QStringLiteral("MSHFlexCash"));
                    QVERIFY(grid && grid->Rows() > 1);
                    QVERIFY(tabTo(grid));
                    typeKeys(QStringLiteral("<Enter>"));
                }));
                step(QStringLiteral("frmCash"), typeInto(QStringLiteral("SANTOS")));
            }
            QVERIFY(chooseMenu(QStringLiteral("Request"), QStringLiteral("Cash Patient")));
        } else if (window == QLatin1String("clearance")) {
            modal.then(pressedIn(main, QStringLiteral("frmDischargeNotice"), QStringLiteral("cmdSelect"), false));
            step(QStringLiteral("frmClearPatient"), [&](QDialog* d) {
                QVERIFY(tabTo(d->findChild<QWidget*>(where)));
                typeKeys(QStringLiteral("cleared by phone"));
            });
            QVERIFY(chooseMenu(QStringLiteral("Maintenance"), QStringLiteral("Discharge Notice")));
        } else if (window == QLatin1String("rights")) {
            modal.then(typedInto<QDialog>([](QDialog*) { typeKeys(QStringLiteral("9001<Tab>super123<Enter>")); }));
            step(QStringLiteral("frmUserRights"), [](QDialog* d) {
                // the demo nurse picked from the search, his first right ticked or unticked
                typeKeys(QStringLiteral("1001<Enter><Enter>"));
                auto* rights = d->findChild<QListWidget*>(QStringLiteral("lstRights"));
                QVERIFY(rights && rights->isEnabled());
                QVERIFY(tabTo(rights));
                typeKeys(QStringLiteral("<Home><Space>"));
            });
            QVERIFY(chooseMenu(QStringLiteral("Maintenance"), QStringLiteral("User Settings")));
        } else if (window == QLatin1String("sheet")) {
            modal.then(firstRequestOfResultEntry());
            step(QStringLiteral("frmHemoSheet"), [&](QDialog* d) {
                QVERIFY(tabTo(d->findChild<QWidget*>(where)));
                typeKeys(QStringLiteral("12"));
            });
            QVERIFY(chooseMenu(QStringLiteral("Results"), QStringLiteral("Result Entry")));
        } else {
            QFAIL(qPrintable(QStringLiteral("no way to open ") + window));
        }
    }
    QVERIFY2(seen, qPrintable(window + QStringLiteral(" did not open")));
    QVERIFY(modal.allConsumed());
}

// Up, Down, Home and End out of every cell of the request and supply entries
// that takes typing, with text typed into it: what was typed is kept, in the
// cell (stored, or looked up as Return would) or in the editor still open over
// it (Home and End move in the text being typed). A first line is typed by
// keys so that Up and Down have a line to go to; each cell is then chosen by
// a click on it (which puts the caret where it fell in the text, or offers
// the text whole past its end), its text selected by End and Shift+Home
// where it is not, typed over and left by the key.
void TestKeySweep::arrowKeysKeepTypedText_data()
{
    QTest::addColumn<QString>("button");      // the workstation's button that opens the entry
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("firstLine");   // typed from the first code on
    QTest::addColumn<QString>("cells");       // "row:column:typed:kept", separated by ";"
    QTest::addColumn<QString>("close");
    QTest::newRow("laboratory") << "cmdLabMore" << "frmRequest" << "21<Enter><Enter><Enter>"
                                << "1:6:y:Y;1:7:keep me:KEEP ME;2:1:22:22;1:1:23:23" << "cmdOption(1)";
    QTest::newRow("x-ray") << "cmdXrayMore" << "frmRequest" << "1<Enter><Enter><Enter>"
                           << "1:6:y:Y;1:7:keep me:KEEP ME;2:1:10:10;1:1:11:11" << "cmdOption(1)";
    QTest::newRow("ultrasound") << "cmdUltraMore" << "frmRequest" << "21<Enter><Enter><Enter>"
                                << "1:6:y:Y;1:7:keep me:KEEP ME;2:1:22:22;1:1:23:23" << "cmdOption(1)";
    QTest::newRow("central supply") << "cmdNextPatient(2)" << "frmCSREntry" << "300101<Enter>3<Enter><Enter>"
                                    << "1:4:2:2;1:6:keep me:KEEP ME;2:1:300102:300102;2:4:1:1;1:1:300103:300103"
                                    << "cmdMedOption(1)";
    QTest::newRow("pharmacy") << "cmdNextPatient(1)" << "frmPHEntry" << "400102<Enter>od<Enter>2<Enter><Enter>"
                              << "1:3:bid:BID;1:4:3:3;1:6:keep me:KEEP ME;2:1:400101:400101;2:3:tid:TID;"
                                 "1:1:400103:400103"
                              << "cmdMedOption(1)";
}

void TestKeySweep::arrowKeysKeepTypedText()
{
    QFETCH(QString, button);
    QFETCH(QString, cls);
    QFETCH(QString, firstLine);
    QFETCH(QString, cells);
    QFETCH(QString, close);
    frmFinal* f = workstationOnRequests();
    QVERIFY(f);
    ModalScript modal;
    bool seen = false;
    modal.then(typedInto<QDialog>(
        [&](QDialog* d) {
            seen = true;
            QCOMPARE(QString::fromLatin1(d->metaObject()->className()), cls);
            auto* g = d->findChild<ui::FlexGrid*>(QStringLiteral("mshflexEntry"));
            auto* editor = d->findChild<ui::TextBox*>(QStringLiteral("txtEntry"));
            QVERIFY(g && editor);
            {
                MessageScript messages;   // none is expected: one shown fails the test
                typeKeys(firstLine);
                QVERIFY2(g->Rows() > 2, qPrintable(cls + QStringLiteral(": the first line was not finished")));
                for (const QString& cell : cells.split(QLatin1Char(';'))) {
                    const QStringList c = cell.split(QLatin1Char(':'));
                    const int row = c[0].toInt(), col = c[1].toInt();
                    for (const char* key : { "<Up>", "<Down>", "<Home>", "<End>" }) {
                        const QString at = QStringLiteral("%1, row %2 column %3, \"%4\" then %5")
                                               .arg(cls)
                                               .arg(row)
                                               .arg(col)
                                               .arg(c[2], QLatin1String(key));
                        const QRect r = g->CellRect(row, col, true);
                        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->viewport()->mapFrom(g, r.center()));
                        settle();
                        QVERIFY2(g->Row() == row && g->Col() == col && keyTarget() == editor,
                                 qPrintable(at + QStringLiteral(": the editor did not open on the cell")));
                        if (!editor->text().isEmpty() && editor->selectedText() != editor->text())
                            typeKeys(QStringLiteral("<End><Shift+Home>"));
                        typeKeys(c[2] + QLatin1String(key));
                        const bool inCell = g->TextMatrix(row, col) == c[3];
                        const bool inEditor = editor->isVisible() && g->Row() == row && g->Col() == col
                            && editor->text() == c[3];
                        QVERIFY2(inCell || inEditor,
                                 qPrintable(at + QStringLiteral(": the cell holds \"%1\", the editor \"%2\"")
                                                     .arg(g->TextMatrix(row, col), editor->text())));
                    }
                }
                QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
            }
            leaveDropping(d, close);
        },
        true));
    auto* b = f->findChild<QAbstractButton*>(button);
    QVERIFY2(b && b->isVisible() && b->isEnabled(), qPrintable(button));
    QVERIFY(pressByKeys(b));
    QVERIFY2(seen, qPrintable(cls + QStringLiteral(" did not open")));
    QVERIFY(modal.allConsumed());
}

// The sign-in of a fresh start-up on the demo data, swept and then filled in by
// keys; the program starts behind it.
void TestKeySweep::signIn()
{
    m_run.reset();
    TestDb db(true);
    QStandardPaths::setTestModeEnabled(true);
    Global::DataFolder = db.dir();
    const auto end = qScopeGuard([] {
        ui::Forms::unloadAll();
        Global::ReleaseSession();
    });
    MessageScript messages;
    messages.acceptAll(ui::vbOK);
    ModalScript modal;
    bool seen = false;
    modal.then(typedInto<QDialog>([&](QDialog* d) {
        seen = true;
        QCOMPARE(QString::fromLatin1(d->metaObject()->className()), QStringLiteral("components::LoginDialog"));
        sweepWindow(nullptr, QStringLiteral("LoginDialog"), Escape::Free);
        typeKeys(QStringLiteral("<Alt+D><Alt+E>1001<Tab>nurse123<Enter>"));
    }));
    frmMain* main = frmMain::Start();
    QVERIFY(seen);
    QVERIFY2(main, qPrintable(messages.texts().join(QLatin1Char('|'))));
    QVERIFY(modal.allConsumed());
}

// The rule's cases on the real windows: on the patient list Alt+P opens
// "Re&ports" and the previous-registration box has Alt+V; on the clinical
// summary Alt+V presses the page's "&View", not the "&View  Results" tab; in the
// workstation Alt+R presses "P&rocessing Sheet", not "&Results".
void TestKeySweep::theRuleOnThePatientListAndWorkstation()
{
    frmMain* main = m_run->main;
    MessageScript messages;
    messages.acceptAll(ui::vbOK);
    frmFinal* f = workstation();
    QVERIFY(f);

    // the clinical summary's View composes the summary of the chosen confinement
    // (the tab by its letter from the vital signs: on the first page Alt+C is
    // "&Central Supply")
    typeKeys(QStringLiteral("<Alt+L><Alt+C>"));
    QCOMPARE(f->tabSSTab1->currentIndex(), int(frmFinal::TabClinicalSummary));
    QVERIFY(f->cmdClinical[0]->isEnabled());
    f->rtbClinical->clear();
    typeKeys(QStringLiteral("<Alt+V>"));
    QCOMPARE(f->tabSSTab1->currentIndex(), int(frmFinal::TabClinicalSummary));
    QVERIFY(waitUntil([f] { return !f->rtbClinical->toPlainText().trimmed().isEmpty(); }));

    // the workstation's own letter before the menu bar's
    typeKeys(QStringLiteral("<Alt+S>"));
    QCOMPARE(f->tabSSTab1->currentIndex(), int(frmFinal::TabRequests));
    ModalScript modal;
    bool sheet = false;
    modal.then(typedInto<QDialog>(
        [&](QDialog* d) {
            sheet = QString::fromLatin1(d->metaObject()->className()) == QLatin1String("frmHBPS");
        },
        true));
    typeKeys(QStringLiteral("<Alt+R>"));
    QVERIFY(modal.allConsumed());
    QVERIFY(sheet);
    QVERIFY(!main->menuBar()->activeAction());

    QVERIFY(pressByKeys(f->cmdExit));
    QVERIFY(waitUntil([] { return patientList() && patientList()->isVisible(); }));
    frmSearchPatient* list = patientList();
    // the list's links and box answer once a registration is chosen
    const QString admission = m_run->scalar("SELECT IdNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL "
                                            "ORDER BY IdNum LIMIT 1")
                                  .toString();
    QVERIFY(choosePatient(admission));
    QVERIFY(tabTo(list->txtSearch[0]));
    typeKeys(QStringLiteral("<Alt+P>"));
    QVERIFY(main->menuBar()->activeAction() == main->mnuReports->menuAction()
            || QApplication::activePopupWidget() == main->mnuReports);
    leaveMenus(main);
    QVERIFY(!list->chkPrevious->isChecked());
    typeKeys(QStringLiteral("<Alt+V>"));
    QVERIFY(list->chkPrevious->isChecked());
    typeKeys(QStringLiteral("<Alt+V>"));
    QVERIFY(!list->chkPrevious->isChecked());
}

TARQUEL_ROAD_TEST_MAIN(TestKeySweep)
#include "tst_keySweep.moc"
