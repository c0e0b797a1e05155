#pragma once
#include "Keys.h"
#include <QKeyEvent>
#include <QPointer>

namespace ui {

// What a control's KeyDown and KeyPress handlers made of a key press.
struct KeyEvents {
    bool destroyed = false;        // a handler closed the control's window
    bool keyDownCancelled = false; // KeyDown set the key code to 0
    int typed = 0;                 // the character the key types, 0 when none
    int ascii = 0;                 // the character as KeyPress left it
};

// Raises a control's KeyDown(KeyCode, Shift) and then, for a key that types a
// character, its KeyPress(KeyAscii). With `cancelStopsKeyPress` a key whose
// KeyDown set the code to 0 goes no further, not even to KeyPress. What the
// control does with the key afterwards is its own.
template <class Control>
KeyEvents raiseKeyEvents(Control* control, QKeyEvent* e, bool cancelStopsKeyPress)
{
    KeyEvents k;
    QPointer<Control> self(control);
    int code = vbKeyCode(e);
    if (code) {
        Q_EMIT control->KeyDown(code, vbShiftState(e->modifiers()));
        if (!self) {
            k.destroyed = true;
            return k;
        }
        k.keyDownCancelled = code == 0;
        if (k.keyDownCancelled && cancelStopsKeyPress)
            return k;
    }
    k.typed = vbKeyAscii(e);
    k.ascii = k.typed;
    if (k.typed) {
        Q_EMIT control->KeyPress(k.ascii);
        if (!self)
            k.destroyed = true;
    }
    return k;
}

} // namespace ui
