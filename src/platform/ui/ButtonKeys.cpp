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
    // A letter shared by a tab and a button of the page on show: the button wins,
    // as the users expect ("&Save" on the "&Send Requests" tab). Inside the main
    // window the child window at work comes first, then the main window's toolbar,
    // then its menu bar ("&Receivable Entry" over "&Results"; the menu opens by
    // Alt pressed alone, then its letter). Any other sharing is left to the
    // toolkit's cycling through the controls.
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
