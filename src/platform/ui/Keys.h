#pragma once
#include <Qt>

class QKeyEvent;

namespace ui {

// Key codes and shift masks as the handlers test them (KeyDown gets a key code,
// KeyPress a character code).
enum VbKey : int {
    vbKeyBack = 8, vbKeyTab = 9, vbKeyReturn = 13, vbKeyShift = 16, vbKeyControl = 17, vbKeyMenu = 18,
    vbKeyPause = 19, vbKeyCapital = 20, vbKeyEscape = 27, vbKeySpace = 32, vbKeyPageUp = 33, vbKeyPageDown = 34,
    vbKeyEnd = 35, vbKeyHome = 36, vbKeyLeft = 37, vbKeyUp = 38, vbKeyRight = 39, vbKeyDown = 40,
    vbKeyInsert = 45, vbKeyDelete = 46,
    vbKey0 = 48, vbKey9 = 57, vbKeyA = 65, vbKeyZ = 90,
    vbKeyNumpad0 = 96, vbKeyNumpad9 = 105, vbKeyMultiply = 106, vbKeyAdd = 107, vbKeySubtract = 109,
    vbKeyDecimal = 110, vbKeyDivide = 111,
    vbKeyF1 = 112, vbKeyF2 = 113, vbKeyF3 = 114, vbKeyF4 = 115, vbKeyF5 = 116, vbKeyF6 = 117, vbKeyF7 = 118,
    vbKeyF8 = 119, vbKeyF9 = 120, vbKeyF10 = 121, vbKeyF11 = 122, vbKeyF12 = 123,
};
enum VbShift : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// The key code of a key event (0 when the key has none).
int vbKeyCode(const QKeyEvent* e);
// The shift state (vbShiftMask | vbCtrlMask | vbAltMask).
int vbShiftState(Qt::KeyboardModifiers m);
// The button code of a mouse button (left 1, right 2, middle 4; 0 for others).
int vbButton(Qt::MouseButton b);
// The character code a key press types (Enter 13, Backspace 8, Escape 27, Tab 9,
// a letter or digit its code), 0 when it types none.
int vbKeyAscii(const QKeyEvent* e);
// The Qt key that types a character code (for re-sending a changed key).
Qt::Key qtKeyForAscii(int ascii);

} // namespace ui
