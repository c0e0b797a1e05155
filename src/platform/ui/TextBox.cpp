/*
 * Maps the line edit's events to the classic control events. keyPressEvent lets raiseKeyEvents run
 * the KeyDown and KeyPress handlers first. It then acts on what the handlers left: a dropped key,
 * a replaced character, a cancelled key, or the original key passed on to QLineEdit. Change
 * follows every textChanged signal, so it fires for text set by code too.
 */
#include "TextBox.h"
#include "KeyEvents.h"
#include <QKeyEvent>
#include <QTimer>

namespace ui {

TextBox::TextBox(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this] { Q_EMIT Change(); });
}

TextBox::TextBox(const QString& objectName, QWidget* parent) : TextBox(parent) { setObjectName(objectName); }

// With a selection, SelStart is where the selection starts; without one, it is the caret position.
int TextBox::SelStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

void TextBox::setSelStart(int pos)
{
    // Deselecting first means setting the start collapses any selection to a bare caret.
    deselect();
    setCursorPosition(pos);
}

void TextBox::setSelLength(int len)
{
    // The new selection starts at the current SelStart, so a selection made earlier keeps its
    // start.
    const int start = SelStart();
    setSelection(start, len);
}

void TextBox::keyPressEvent(QKeyEvent* e)
{
    const KeyEvents k = raiseKeyEvents(this, e, false);
    // A handler may have deleted the box; nothing of it may be touched then.
    if (k.destroyed)
        return;
    if (k.typed) {
        if (k.ascii == 0) {
            e->accept();
            return;
        }
        // A handler replaced the character. A printable one (0x20 and up) is inserted; a control
        // character is replayed as its key, so the edit acts on it as on a real key.
        if (k.ascii != k.typed) {
            if (k.ascii >= 0x20) {
                insert(QString(QChar(k.ascii)));
            } else {
                QKeyEvent changed(QEvent::KeyPress, qtKeyForAscii(k.ascii), Qt::NoModifier, QString(QChar(k.ascii)));
                QLineEdit::keyPressEvent(&changed);
            }
            e->accept();
            return;
        }
    } else if (k.keyDownCancelled) {
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
    // Return and Enter are accepted so they do not go on to a dialog's default button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        e->accept();
}

void TextBox::keyReleaseEvent(QKeyEvent* e)
{
    int code = vbKeyCode(e);
    // Keys with no code and auto-repeat releases raise no KeyUp.
    if (code && !e->isAutoRepeat())
        Q_EMIT KeyUp(code, vbShiftState(e->modifiers()));
    QLineEdit::keyReleaseEvent(e);
}

void TextBox::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    if (selectAllOnFocus)
        QTimer::singleShot(0, this, &QLineEdit::selectAll); // after the click that gave the focus
    Q_EMIT GotFocus();
}

void TextBox::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    Q_EMIT LostFocus();
}

void TextBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    QLineEdit::mouseDoubleClickEvent(e);
    Q_EMIT DblClick();
}

} // namespace ui
