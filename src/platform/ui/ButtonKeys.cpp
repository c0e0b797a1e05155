#include "ButtonKeys.h"
#include <algorithm>
#include <climits>
#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QShortcutEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QTabBar>
#include <QToolBar>
#include <QMenu>
#include <QAction>

namespace ui {

namespace {

// A menu bar left highlighted (a menu closed by one Escape, or Alt pressed
// alone) takes the keys that move in it, open its menus (their letters, with
// Alt or without) and leave it (Escape). Any other key leaves it first and then
// goes where it would have gone: Alt with a control's letter, Tab, a function
// key or text reach the window at work, as the users know it, instead of being
// kept by the bar until a second Escape or a click. True when it left.
bool leaveIdleMenuBar(QMenuBar* bar, QKeyEvent* e)
{
    if (!bar->activeAction() || QApplication::activePopupWidget())
        return false;
    switch (e->key()) {
    case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_Return:
    case Qt::Key_Enter: case Qt::Key_Space: case Qt::Key_Escape: case Qt::Key_Alt: case Qt::Key_Shift:
    case Qt::Key_Control: case Qt::Key_Meta:
        return false;
    default:
        break;
    }
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if ((mods == Qt::NoModifier || mods == Qt::AltModifier) && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) {
        const QChar letter(e->key());
        for (QAction* a : bar->actions()) {
            const QString t = a->text();
            const int amp = t.indexOf(QLatin1Char('&'));
            if (a->isVisible() && a->isEnabled() && amp >= 0 && amp + 1 < t.size() && t.at(amp + 1).toUpper() == letter)
                return false;
        }
    }
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &escape);
    return true;
}

class ButtonKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Shortcut)
            return sharedMnemonic(watched, static_cast<QShortcutEvent*>(event));
        if (event->type() == QEvent::ShortcutOverride) {
            if (auto* bar = qobject_cast<QMenuBar*>(watched))
                return leaveIdleMenuBar(bar, static_cast<QKeyEvent*>(event)) && false;
            return menuShortcutFirst(watched, static_cast<QKeyEvent*>(event));
        }
        if (event->type() == QEvent::KeyPress && typesWithModifier(static_cast<QKeyEvent*>(event)))
            return withoutText(watched, static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::Polish) {
            // Return on a focused button is handled below; an auto-default button
            // would besides become the dialog's default, so that Return on a check
            // box, a date or a tab pressed the first button ("&Exit"). A dialog
            // keeps only the default it sets itself; message boxes keep theirs.
            if (auto* button = qobject_cast<QPushButton*>(watched))
                if (!qobject_cast<QMessageBox*>(button->window()))
                    button->setAutoDefault(false);
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button)
            return false;
        auto* e = static_cast<QKeyEvent*>(event);
        if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter)
            return false;
        if ((e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        if (e->isAutoRepeat() || !button->isEnabled() || !button->isVisible())
            return true;
        button->click();
        return true;
    }

private:
    // Alt or Ctrl held with a key that would type a character: no shortcut took
    // it, and no box may take it as text (an upper-casing filter would turn
    // Alt+W into "W").
    static bool typesWithModifier(const QKeyEvent* e)
    {
        if (!(e->modifiers() & (Qt::AltModifier | Qt::ControlModifier)))
            return false;
        const QString t = e->text();
        return !t.isEmpty() && t.at(0).isPrint();
    }

    // The key goes on, to the control and its parents as before, without its
    // text: their KeyDown handlers still see it, nothing is typed.
    static bool withoutText(QObject* watched, QKeyEvent* e)
    {
        QKeyEvent bare(e->type(), e->key(), e->modifiers(), e->nativeScanCode(), e->nativeVirtualKey(),
                       e->nativeModifiers(), QString(), e->isAutoRepeat(), e->count());
        bare.setAccepted(false);
        QCoreApplication::sendEvent(watched, &bare);
        e->setAccepted(bare.isAccepted());
        return true;
    }

    // A shortcut of the window's menus or toolbar works whatever control has the
    // focus: a text box does not keep Ctrl+E or Ctrl+A for itself.
    static bool menuShortcutFirst(QObject* watched, QKeyEvent* e)
    {
        if (!(e->modifiers() & (Qt::AltModifier | Qt::ControlModifier)))
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !w->window())
            return false;
        const QKeySequence pressed(e->keyCombination());
        QList<QAction*> actions;
        for (QMenuBar* bar : w->window()->findChildren<QMenuBar*>())
            if (bar->window() == w->window())
                actions += bar->actions();
        for (QToolBar* bar : w->window()->findChildren<QToolBar*>())
            if (bar->window() == w->window())
                actions += bar->actions();
        if (!menuHolds(actions, pressed))
            return false;
        e->ignore();
        return true;
    }

    static bool menuHolds(const QList<QAction*>& actions, const QKeySequence& key)
    {
        for (QAction* a : actions) {
            if (!a->isEnabled() || !a->isVisible())
                continue;
            if (a->shortcuts().contains(key))
                return true;
            if (a->menu() && menuHolds(a->menu()->actions(), key))
                return true;
        }
        return false;
    }

    // A letter that several controls share, by one rule everywhere. The window
    // at work comes first (the child window holding the focus inside the main
    // window, else the dialog or window itself): its buttons and the boxes that
    // labels name; the one of them is pressed (its box focused), and when several
    // share the letter each press moves the focus to the next, so that none is
    // out of reach. Its tabs come after them ("&Save" on the "&Send Requests" tab
    // wins); tabs sharing a letter take turns. Only then the main window's menu
    // bar ("&Results" over "&Receivable Entry", which has Ctrl+R), last its toolbar.
    static bool sharedMnemonic(QObject* watched, QShortcutEvent* e)
    {
        if (!e->isAmbiguous() || !isLetterKey(e->key()))
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !(qobject_cast<QAbstractButton*>(w) || qobject_cast<QTabBar*>(w) || qobject_cast<QMenuBar*>(w)
                    || qobject_cast<QLabel*>(w) || qobject_cast<QGroupBox*>(w)))
            return false;
        QWidget* window = w->window();
        QWidget* scope = window;
        // a dialog is a window of its own, even over a child window of the main window
        for (QWidget* p = QApplication::focusWidget(); p && p != window && !p->isWindow(); p = p->parentWidget())
            if (qobject_cast<QMdiSubWindow*>(p)) {
                scope = p;
                break;
            }
        const QKeySequence key = e->key();
        const QList<Letter> controls = lettered(scope, window, key);
        if (controls.size() == 1) {
            press(controls.first());
            return true;
        }
        if (controls.size() > 1) {
            focusNext(controls);
            return true;
        }
        if (switchTab(scope, window, key))
            return true;
        if (openMenu(window, key))
            return true;
        QList<QAbstractButton*> tools;
        for (QToolBar* bar : window->findChildren<QToolBar*>())
            for (QAbstractButton* b : bar->findChildren<QAbstractButton*>())
                if (usable(b) && QKeySequence::mnemonic(b->text()) == key)
                    tools << b;
        if (tools.size() != 1)
            return false;
        tools.first()->click();
        return true;
    }

    // Alt with one letter or digit: the key of an underlined letter.
    static bool isLetterKey(const QKeySequence& key)
    {
        if (key.count() != 1)
            return false;
        const QKeyCombination k = key[0];
        return k.keyboardModifiers() == Qt::AltModifier
               && ((k.key() >= Qt::Key_A && k.key() <= Qt::Key_Z) || (k.key() >= Qt::Key_0 && k.key() <= Qt::Key_9));
    }

    static bool usable(const QWidget* w) { return w && w->isVisible() && w->isEnabled(); }

    // Whether `w` belongs to the main window's bars rather than to a window at work.
    static bool inBars(QWidget* w, QWidget* window)
    {
        for (QWidget* p = w; p && p != window; p = p->parentWidget())
            if (qobject_cast<QToolBar*>(p) || qobject_cast<QMenuBar*>(p))
                return true;
        return false;
    }

    // A control that owns a letter: a button, or a label with the box it names.
    struct Letter {
        QWidget* owner;
        QWidget* target;
    };

    // The shown and enabled buttons and named boxes of `scope` whose letter is
    // `key`, in the order of the window's focus chain.
    static QList<Letter> lettered(QWidget* scope, QWidget* window, const QKeySequence& key)
    {
        QList<Letter> found;
        for (QAbstractButton* b : scope->findChildren<QAbstractButton*>())
            if (usable(b) && !inBars(b, window) && QKeySequence::mnemonic(b->text()) == key)
                found << Letter{ b, b };
        for (QLabel* l : scope->findChildren<QLabel*>())
            if (l->isVisible() && usable(l->buddy()) && !inBars(l, window) && QKeySequence::mnemonic(l->text()) == key)
                found << Letter{ l, l->buddy() };
        for (QGroupBox* g : scope->findChildren<QGroupBox*>())
            if (usable(g) && !inBars(g, window) && QKeySequence::mnemonic(g->title()) == key)
                if (QWidget* first = g->isCheckable() ? g : firstFocusable(g))
                    found << Letter{ g, first };
        if (found.size() < 2)
            return found;
        QHash<QWidget*, int> order;
        int n = 0;
        for (QWidget* x = window->nextInFocusChain(); x && x != window && !order.contains(x); x = x->nextInFocusChain())
            order.insert(x, n++);
        std::stable_sort(found.begin(), found.end(), [&order](const Letter& a, const Letter& b) {
            return order.value(a.target, INT_MAX) < order.value(b.target, INT_MAX);
        });
        return found;
    }

    // The one control of a letter acts as its letter alone makes it act: a
    // button is pressed, a group box with a check box ticked, a labelled box or
    // a group's first control takes the focus (a button named by a label is
    // pressed as well).
    static void press(const Letter& l)
    {
        if (auto* b = qobject_cast<QAbstractButton*>(l.owner)) {
            b->click();
            return;
        }
        if (auto* g = qobject_cast<QGroupBox*>(l.owner); g && g->isCheckable()) {
            g->setChecked(!g->isChecked());
            return;
        }
        if (l.target->focusPolicy() != Qt::NoFocus)
            l.target->setFocus(Qt::ShortcutFocusReason);
        if (qobject_cast<QLabel*>(l.owner))
            if (auto* b = qobject_cast<QAbstractButton*>(l.target))
                b->click();
    }

    // Several controls share the letter: the focus goes to the one after the
    // control that has it, round to the first.
    static void focusNext(const QList<Letter>& controls)
    {
        QWidget* focus = QApplication::focusWidget();
        qsizetype at = -1;
        for (qsizetype i = 0; i < controls.size(); ++i)
            if (focus && (focus == controls[i].target || controls[i].target->isAncestorOf(focus)))
                at = i;
        const Letter& next = controls[(at + 1) % controls.size()];
        next.target->setFocus(Qt::ShortcutFocusReason);
        next.target->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    }

    // The tab of `scope`'s tab bars on show whose letter is `key`; tabs sharing
    // it take turns, beginning with one that is not on show.
    static bool switchTab(QWidget* scope, QWidget* window, const QKeySequence& key)
    {
        QList<std::pair<QTabBar*, int>> tabs;
        for (QTabBar* bar : scope->findChildren<QTabBar*>())
            if (usable(bar) && !inBars(bar, window))
                for (int i = 0; i < bar->count(); ++i)
                    if (bar->isTabEnabled(i) && bar->isTabVisible(i)
                        && QKeySequence::mnemonic(bar->tabText(i)) == key)
                        tabs.append({ bar, i });
        if (tabs.isEmpty())
            return false;
        auto chosen = tabs.first();
        for (const auto& t : tabs)
            if (t.first->currentIndex() != t.second) {
                chosen = t;
                break;
            }
        chosen.first->setCurrentIndex(chosen.second);
        return true;
    }

    // Opens (or runs) the shown and enabled entry of the window's menu bar whose
    // letter is `key`; false when it has none.
    static bool openMenu(QWidget* window, const QKeySequence& key)
    {
        for (QMenuBar* bar : window->findChildren<QMenuBar*>())
            for (QAction* a : bar->actions())
                if (a->isVisible() && a->isEnabled() && QKeySequence::mnemonic(a->text()) == key) {
                    if (a->menu())
                        bar->setActiveAction(a);
                    else
                        a->trigger();   // an entry without a menu ("&About") acts at once
                    return true;
                }
        return false;
    }
};

} // namespace

QWidget* firstFocusable(QWidget* box)
{
    for (QWidget* x = box->nextInFocusChain(); x && x != box; x = x->nextInFocusChain())
        if (box->isAncestorOf(x) && x->isVisible() && x->isEnabled() && (x->focusPolicy() & Qt::TabFocus))
            return x;
    return nullptr;
}

void installButtonKeys()
{
    static QPointer<ButtonKeys> filter;
    if (filter || !qApp)
        return;
    filter = new ButtonKeys(qApp);
    qApp->installEventFilter(filter);
}

} // namespace ui
