#include "MaskEdBox.h"

namespace ui {

MaskEdBox::MaskEdBox(QWidget* parent) : TextBox(parent) {}
MaskEdBox::MaskEdBox(const QString& objectName, QWidget* parent) : MaskEdBox(parent) { setObjectName(objectName); }

QString MaskEdBox::qtInputMask(const QString& mask, QChar prompt)
{
    if (mask.isEmpty())
        return QString();
    // Qt's own mask letters that stand as literals here must be escaped.
    static const QString qtSpecial = QStringLiteral("AaNnXx9D0d#HhBb><!\\[]{};");
    QString out;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        switch (c.unicode()) {
        case '#': case '9': out += '0'; break;     // digit, may stay blank
        case '?': out += 'a'; break;                // letter
        case 'A': case 'a': out += 'n'; break;      // letter or digit
        case '&': case 'C': out += 'x'; break;      // any character
        case '>': out += '>'; break;
        case '<': out += '<'; break;
        case '\\':
            if (i + 1 < mask.size()) {
                ++i;
                out += '\\';
                out += mask[i];
            }
            break;
        default:
            if (qtSpecial.contains(c))
                out += '\\';
            out += c;
            break;
        }
    }
    return out + ';' + prompt;
}

void MaskEdBox::setMask(const QString& mask)
{
    m_mask = mask;
    setInputMask(qtInputMask(mask, m_prompt));
    QLineEdit::setText(QString());
    setCursorPosition(0); // typing starts at the first position
}

void MaskEdBox::setPromptChar(QChar c)
{
    m_prompt = c;
    if (!m_mask.isEmpty())
        setInputMask(qtInputMask(m_mask, m_prompt));
}

QString MaskEdBox::Text() const { return m_mask.isEmpty() ? text() : displayText(); }

void MaskEdBox::setText(const QString& text) { QLineEdit::setText(text); }

QString MaskEdBox::ClipText() const
{
    if (m_mask.isEmpty())
        return text();
    // the typed characters only: positions of placeholders that are not blank
    const QString shown = displayText();
    QString clip;
    int pos = 0;
    for (int i = 0; i < m_mask.size() && pos < shown.size(); ++i) {
        const QChar c = m_mask[i];
        if (c == '>' || c == '<')
            continue;
        if (c == '\\') {
            ++i;
            ++pos;
            continue;
        }
        const bool holder = c == '#' || c == '9' || c == '?' || c == 'A' || c == 'a' || c == '&' || c == 'C';
        if (holder && shown[pos] != m_prompt)
            clip += shown[pos];
        ++pos;
    }
    return clip;
}

} // namespace ui
