/*
 * Converts Qt key events, mouse buttons and modifiers into the numeric codes declared in Keys.h,
 * and back from a character code to a Qt key; vbColor turns a packed colour value into a QColor.
 */
#include "Keys.h"
#include "Twips.h"
#include <QApplication>
#include <QKeyEvent>
#include <QPalette>

namespace ui {

int vbKeyCode(const QKeyEvent* e)
{
    const int k = e->key();
    // The key is the same with or without Shift, so 'a' and 'A' both give 65.
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return k; // same codes
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return (e->modifiers() & Qt::KeypadModifier) ? vbKeyNumpad0 + (k - Qt::Key_0) : k;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        return vbKeyF1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return vbKeyBack;
    case Qt::Key_Tab: case Qt::Key_Backtab: return vbKeyTab;
    case Qt::Key_Return: case Qt::Key_Enter: return vbKeyReturn;
    case Qt::Key_Shift: return vbKeyShift;
    case Qt::Key_Control: return vbKeyControl;
    case Qt::Key_Alt: return vbKeyMenu;
    case Qt::Key_Pause: return vbKeyPause;
    case Qt::Key_CapsLock: return vbKeyCapital;
    case Qt::Key_Escape: return vbKeyEscape;
    case Qt::Key_Space: return vbKeySpace;
    case Qt::Key_PageUp: return vbKeyPageUp;
    case Qt::Key_PageDown: return vbKeyPageDown;
    case Qt::Key_End: return vbKeyEnd;
    case Qt::Key_Home: return vbKeyHome;
    case Qt::Key_Left: return vbKeyLeft;
    case Qt::Key_Up: return vbKeyUp;
    case Qt::Key_Right: return vbKeyRight;
    case Qt::Key_Down: return vbKeyDown;
    case Qt::Key_Insert: return vbKeyInsert;
    case Qt::Key_Delete: return vbKeyDelete;
    // Off the keypad an asterisk has no code, so raiseKeyEvents raises no KeyDown for it; KeyPress
    // may still run.
    case Qt::Key_Asterisk: return (e->modifiers() & Qt::KeypadModifier) ? vbKeyMultiply : 0;
    case Qt::Key_Plus: return (e->modifiers() & Qt::KeypadModifier) ? vbKeyAdd : 187;
    case Qt::Key_Minus: return (e->modifiers() & Qt::KeypadModifier) ? vbKeySubtract : 189;
    case Qt::Key_Period: return (e->modifiers() & Qt::KeypadModifier) ? vbKeyDecimal : 190;
    case Qt::Key_Slash: return (e->modifiers() & Qt::KeypadModifier) ? vbKeyDivide : 191;
    case Qt::Key_Comma: return 188;
    case Qt::Key_Semicolon: return 186;
    case Qt::Key_Apostrophe: return 222;
    // A 0 here means no KeyDown is raised, though a typed character still reaches KeyPress.
    default: return 0;
    }
}

int vbButton(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

int vbShiftState(Qt::KeyboardModifiers m)
{
    int s = 0;
    // The bits combine: Shift+Ctrl gives 3.
    if (m & Qt::ShiftModifier)
        s |= vbShiftMask;
    if (m & Qt::ControlModifier)
        s |= vbCtrlMask;
    if (m & Qt::AltModifier)
        s |= vbAltMask;
    return s;
}

int vbKeyAscii(const QKeyEvent* e)
{
    switch (e->key()) {
    // These keys give fixed codes whatever their text holds; Backtab is not listed, so Shift+Tab
    // goes by its text.
    case Qt::Key_Return: case Qt::Key_Enter: return vbKeyReturn;
    case Qt::Key_Backspace: return vbKeyBack;
    case Qt::Key_Escape: return vbKeyEscape;
    case Qt::Key_Tab: return vbKeyTab;
    default: break;
    }
    const QString t = e->text();
    if (t.isEmpty())
        return 0;
    // Only the first character of the text counts.
    const QChar c = t.at(0);
    if (c.unicode() == 127) // Delete types nothing
        return 0;
    // Characters beyond ASCII give their Unicode value, e.g. é gives 233.
    return c.unicode();
}

Qt::Key qtKeyForAscii(int ascii)
{
    // Both cases give the same Qt key.
    if (ascii >= 'a' && ascii <= 'z')
        return Qt::Key(Qt::Key_A + (ascii - 'a'));
    if (ascii >= 'A' && ascii <= 'Z')
        return Qt::Key(Qt::Key_A + (ascii - 'A'));
    switch (ascii) {
    case vbKeyReturn: return Qt::Key_Return;
    case vbKeyBack: return Qt::Key_Backspace;
    case vbKeyEscape: return Qt::Key_Escape;
    case vbKeyTab: return Qt::Key_Tab;
    default: break;
    }
    // '5' (53) gives Qt::Key_5.
    if (ascii >= 0x20 && ascii < 0x7f)
        return Qt::Key(ascii); // Qt's codes for the printable ASCII set are the characters
    return Qt::Key_unknown;
}

QColor vbColor(quint32 value)
{
    // With the top bit set, the low byte picks a palette role; values not listed fall back to
    // Window.
    if (value & 0x80000000u) {
        const QPalette p = QApplication::palette();
        switch (value & 0xff) {
        case 0x05: return p.color(QPalette::Base);
        case 0x08: return p.color(QPalette::Text);
        case 0x0D: return p.color(QPalette::Highlight);
        case 0x0E: return p.color(QPalette::HighlightedText);
        case 0x0F: return p.color(QPalette::Button);
        case 0x12: return p.color(QPalette::ButtonText);
        case 0x17: return p.color(QPalette::ToolTipText);
        case 0x18: return p.color(QPalette::ToolTipBase);
        default: return p.color(QPalette::Window);
        }
    }
    // Otherwise the low byte is red, the next green, the third blue: 0x0000FF gives red, 0xFF0000
    // blue.
    return QColor(int(value & 0xff), int((value >> 8) & 0xff), int((value >> 16) & 0xff));
}

} // namespace ui
