#include "ButtonKeys.h"
#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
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

class ButtonKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Shortcut)
            return sharedMnemonic(watched, static_cast<QShortcutEvent*>(event));
        if (event->type() == QEvent::ShortcutOverride)
            return menuShortcutFirst(watched, static_cast<QKeyEvent*>(event));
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

    // A letter shared by a tab and a button of the page on show: the button wins,
    // as the users expect ("&Save" on the "&Send Requests" tab). Inside the main
    // window the child window at work comes first ("P&rocessing Sheet"), then
    // the main window's menu bar, then its toolbar ("&Results" over "&Receivable
    // Entry", which has Ctrl+R). Any other sharing is left to the toolkit's
    // cycling through the controls.
    static bool sharedMnemonic(QObject* watched, QShortcutEvent* e)
    {
        if (!e->isAmbiguous())
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !(qobject_cast<QAbstractButton*>(w) || qobject_cast<QTabBar*>(w) || qobject_cast<QMenuBar*>(w)))
            return false;
        QWidget* scope = w->window();
        for (QWidget* p = QApplication::focusWidget(); p; p = p->parentWidget())
            if (qobject_cast<QMdiSubWindow*>(p)) {
                scope = p;
                break;
            }
        bool several = false;
        QAbstractButton* only = onlyButton(scope->findChildren<QAbstractButton*>(), e->key(), &several);
        if (!only && !several && scope != w->window()) {
            if (openMenu(w->window(), e->key()))
                return true;
            QList<QAbstractButton*> toolButtons;
            for (QToolBar* bar : w->window()->findChildren<QToolBar*>())
                toolButtons += bar->findChildren<QAbstractButton*>();
            only = onlyButton(toolButtons, e->key(), &several);
        }
        if (!only)
            return false;
        only->click();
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

    // The one shown and enabled button of `buttons` whose mnemonic is `key`.
    static QAbstractButton* onlyButton(const QList<QAbstractButton*>& buttons, const QKeySequence& key, bool* several)
    {
        QAbstractButton* only = nullptr;
        for (QAbstractButton* b : buttons) {
            if (!b->isVisible() || !b->isEnabled() || QKeySequence::mnemonic(b->text()) != key)
                continue;
            if (only) {
                *several = true;
                return nullptr;
            }
            only = b;
        }
        return only;
    }
};

} // namespace

void installButtonKeys()
{
    static QPointer<ButtonKeys> filter;
    if (filter || !qApp)
        return;
    filter = new ButtonKeys(qApp);
    qApp->installEventFilter(filter);
}

} // namespace ui
