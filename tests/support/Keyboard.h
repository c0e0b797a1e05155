#pragma once
// Keys as a user types them: every key goes to the widget that has the focus at
// that moment, through the window system's path (shortcuts, mnemonics, default
// buttons and key handlers act as on the desktop), and what the key sets off
// (focus changes, editors opening, deferred deletes, zero timers) runs before the
// next key.
#include "TestSupport.h"
#include <QString>
#include <QTest>
#include <functional>

class QWidget;

namespace testsupport {

// Types `keys`. Plain characters are typed one by one; a name in angle brackets is
// one key: <Enter>, <Return>, <Tab>, <Backtab>, <Esc>, <Space>, <Back>, <Del>,
// <Ins>, <Home>, <End>, <Up>, <Down>, <Left>, <Right>, <PgUp>, <PgDown>, <F1> to
// <F12>, <Menu> (the context-menu key), <Lt> (the character "<"), <Alt> (Alt
// pressed and released alone), each optionally with modifiers: <Shift+Tab>,
// <Ctrl+S>, <Alt+R>, <Ctrl+Shift+End>. A button's letter (<Alt+S>) waits for the
// button's click. Fails the running test when no window has the focus or a key
// name is unknown.
void typeKeys(const QString& keys);

// The widget that receives the next key (the active popup's focus, else the focus
// widget of the active window); null when nothing has the focus.
QWidget* keyTarget();

// Lets the events that are due run (posted events, deferred deletes, timers due).
void settle(int ms = 0);

// A modal-script step that works the dialog as a user does: the dialog is shown
// and activated as the modal window it is, `act` types into it (typeKeys) and
// checks what it shows; the dialog's result is what its own buttons and keys set
// (Rejected when it is still open after `act`, which also fails the test unless
// `mayStayOpen`).
ModalScript::Step typedInto(std::function<void(QDialog*)> act, bool mayStayOpen = false);
// The same for one kind of dialog: fails the test when another kind comes.
template <class D> ModalScript::Step typedInto(std::function<void(D*)> act, bool mayStayOpen = false)
{
    return typedInto(
        [act](QDialog* d) {
            auto* w = qobject_cast<D*>(d);
            if (!w) {
                QTest::qFail(qPrintable(QStringLiteral("another dialog came: %1 (%2)")
                                            .arg(d->metaObject()->className(), d->windowTitle())),
                             __FILE__, __LINE__);
                d->reject();
                return;
            }
            act(w);
        },
        mayStayOpen);
}

} // namespace testsupport
