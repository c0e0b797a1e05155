#pragma once
#include <QLineEdit>

namespace ui {

// A one-line text box with the events the windows handle: KeyDown (key code,
// shift state), KeyPress (character code: a handler may change it, or set it to
// 0 to drop the key), Change (every change of the text, typed or set by code),
// GotFocus and LostFocus. Events run in that order: KeyDown, KeyPress, Change.
// Setting KeyCode to 0 in KeyDown stops the box's own handling of a key that
// types nothing (an arrow, Delete); characters still come to KeyPress.
// Enter stays in the box (it does not press a dialog's default button).
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);
    TextBox(const QString& objectName, QWidget* parent);

    QString Text() const { return text(); }
    int SelStart() const;
    void setSelStart(int pos);
    int SelLength() const { return selectedText().size(); }
    void setSelLength(int len);
    bool Locked() const { return isReadOnly(); }
    void setLocked(bool on) { setReadOnly(on); }
    // Selects the whole text when the box receives the focus.
    bool selectAllOnFocus = false;

Q_SIGNALS:
    void KeyDown(int& KeyCode, int Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int Shift);
    void Change();
    void GotFocus();
    void LostFocus();
    void DblClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};

} // namespace ui
