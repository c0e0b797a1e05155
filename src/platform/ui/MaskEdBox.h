#pragma once
#include "TextBox.h"
#include <QVector>

namespace ui {

// A text box that takes its input through a mask: "#" and "9" a digit, "?" a
// letter, "A"/"a" a letter or digit, "&"/"C" any character, ">"/"<" upper/lower
// case from there on, "\" the next character literally; every other character
// is a literal ("/", ":", ".", blanks). Positions not yet typed show PromptChar.
// Text is what the box shows (literals and prompts included); ClipText only what
// was typed. Setting a mask empties the box, so setting a mask of literals only
// and then the real mask again clears the entry.
//
// Typing fills the box from its first free place: a click that leaves the caret
// beyond the first place not yet typed (in the blank right half of an empty
// box), or a caret past the mask's last place, puts it there, so that no key is
// lost where the box takes none. A click inside what was typed keeps the caret
// where it fell, to type over a place.
class MaskEdBox : public TextBox {
    Q_OBJECT
public:
    explicit MaskEdBox(QWidget* parent = nullptr);
    MaskEdBox(const QString& objectName, QWidget* parent);

    QString Mask() const { return m_mask; }
    void setMask(const QString& mask);
    QChar PromptChar() const { return m_prompt; }
    void setPromptChar(QChar c);
    QString Text() const;
    void setText(const QString& text);
    QString ClipText() const;

    // The Qt input mask for a mask of this kind (exposed for tests).
    static QString qtInputMask(const QString& mask, QChar prompt);
    // The position of the first place not yet typed; -1 when every place is
    // typed or the box has no mask.
    int FirstFreePlace() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    // Whether a place that takes a key stands at or after `pos`.
    bool placeFrom(int pos) const;
    // The positions in the shown text of the places that take a key.
    QVector<int> places() const;

    QString m_mask;
    QChar m_prompt = QLatin1Char('_');
};

} // namespace ui
