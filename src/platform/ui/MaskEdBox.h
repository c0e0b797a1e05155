#pragma once
#include "TextBox.h"

namespace ui {

// A text box that takes its input through a mask: "#" and "9" a digit, "?" a
// letter, "A"/"a" a letter or digit, "&"/"C" any character, ">"/"<" upper/lower
// case from there on, "\" the next character literally; every other character
// is a literal ("/", ":", ".", blanks). Positions not yet typed show PromptChar.
// Text is what the box shows (literals and prompts included); ClipText only what
// was typed. Setting a mask empties the box, so setting a mask of literals only
// and then the real mask again clears the entry.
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

private:
    QString m_mask;
    QChar m_prompt = QLatin1Char('_');
};

} // namespace ui
