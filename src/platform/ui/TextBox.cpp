#include "TextBox.h"
#include "Keys.h"
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

namespace ui {

TextBox::TextBox(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this] { Q_EMIT Change(); });
}

TextBox::TextBox(const QString& objectName, QWidget* parent) : TextBox(parent) { setObjectName(objectName); }

int TextBox::SelStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

void TextBox::setSelStart(int pos)
{
    deselect();
    setCursorPosition(pos);
}

void TextBox::setSelLength(int len)
{
    const int start = SelStart();
    setSelection(start, len);
}

void TextBox::keyPressEvent(QKeyEvent* e)
{
    QPointer<TextBox> self(this);
    int code = vbKeyCode(e);
    const int original = code;
    if (code) {
        Q_EMIT KeyDown(code, vbShiftState(e->modifiers()));
        if (!self)
            return;
    }
    int ascii = vbKeyAscii(e);
    if (ascii) {
        const int typed = ascii;
        Q_EMIT KeyPress(ascii);
        if (!self)
            return;
        if (ascii == 0) {
            e->accept();
            return;
        }
        if (ascii != typed) {
            if (ascii >= 0x20) {
                insert(QString(QChar(ascii)));
            } else {
                QKeyEvent changed(QEvent::KeyPress, qtKeyForAscii(ascii), Qt::NoModifier, QString(QChar(ascii)));
                QLineEdit::keyPressEvent(&changed);
            }
            e->accept();
            return;
        }
    } else if (original && code == 0) {
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        e->accept();
}

void TextBox::keyReleaseEvent(QKeyEvent* e)
{
    int code = vbKeyCode(e);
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
