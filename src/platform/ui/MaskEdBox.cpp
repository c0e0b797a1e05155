/*
 * Turns a mask of this box's own letters into a Qt input mask and keeps the caret on places that
 * take a key. qtInputMask translates the mask whenever the mask or the prompt changes, and places
 * walks the same mask to find which shown positions are typed places. ClipText, FirstFreePlace and
 * placeFrom read the shown text at those positions. The key and mouse handlers use them to move
 * the caret before or after Qt handles the event.
 */
#include "MaskEdBox.h"
#include <QKeyEvent>
#include <QMouseEvent>

namespace ui {

namespace {

// The mask letters that stand for a typed place; every other character is shown as a literal.
bool isHolder(QChar c)
{
    return c == '#' || c == '9' || c == '?' || c == 'A' || c == 'a' || c == '&' || c == 'C';
}

} // namespace

MaskEdBox::MaskEdBox(QWidget* parent) : TextBox(parent) {}
MaskEdBox::MaskEdBox(const QString& objectName, QWidget* parent) : MaskEdBox(parent) { setObjectName(objectName); }

QString MaskEdBox::qtInputMask(const QString& mask, QChar prompt)
{
    // An empty mask gives an empty Qt mask, which takes the input mask off the box.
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
        // The escaped character is passed on escaped; a backslash at the very end of the mask is
        // dropped.
        case '\\':
            if (i + 1 < mask.size()) {
                ++i;
                out += '\\';
                out += mask[i];
            }
            break;
        default:
            // For example a literal "0" becomes "\0", so Qt shows a zero instead of making it a
            // digit place.
            if (qtSpecial.contains(c))
                out += '\\';
            out += c;
            break;
        }
    }
    // Qt takes the blank character after the semicolon, so "##/##" with "_" gives "00/00;_".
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

// With a mask, displayText keeps the literals and prompts that text() would leave out.
QString MaskEdBox::Text() const { return m_mask.isEmpty() ? text() : displayText(); }

void MaskEdBox::setText(const QString& text) { QLineEdit::setText(text); }

QString MaskEdBox::ClipText() const
{
    if (m_mask.isEmpty())
        return text();
    // the typed characters only: places that are not blank
    const QString shown = displayText();
    QString clip;
    // For example mask "##/##" showing "12/3_" has places 0, 1, 3 and 4 and clips to "123".
    for (int p : places())
        if (p < shown.size() && shown[p] != m_prompt)
            clip += shown[p];
    return clip;
}

QVector<int> MaskEdBox::places() const
{
    QVector<int> out;
    int pos = 0;
    // Case switches take no position in the shown text, and an escaped pair takes one.
    for (int i = 0; i < m_mask.size(); ++i) {
        const QChar c = m_mask[i];
        if (c == '>' || c == '<')
            continue;
        if (c == '\\') {
            ++i;
            ++pos;
            continue;
        }
        if (isHolder(c))
            out << pos;
        ++pos;
    }
    return out;
}

int MaskEdBox::FirstFreePlace() const
{
    if (m_mask.isEmpty())
        return -1;
    const QString shown = displayText();
    for (int p : places())
        if (p < shown.size() && shown[p] == m_prompt)
            return p;
    return -1;
}

bool MaskEdBox::placeFrom(int pos) const
{
    const QVector<int> all = places();
    // The places are in ascending order, so only the last one needs checking.
    return !all.isEmpty() && all.last() >= pos;
}

void MaskEdBox::keyPressEvent(QKeyEvent* e)
{
    // A character typed where the mask takes no more goes to the first free
    // place instead of being dropped.
    const bool typing = !e->text().isEmpty() && e->text().at(0).isPrint()
        && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // A selection is left alone because typing replaces it where it stands.
    if (typing && !m_mask.isEmpty() && !hasSelectedText() && !placeFrom(cursorPosition())) {
        const int free = FirstFreePlace();
        if (free >= 0)
            setCursorPosition(free);
    }
    TextBox::keyPressEvent(e);
}

void MaskEdBox::mouseReleaseEvent(QMouseEvent* e)
{
    TextBox::mouseReleaseEvent(e);
    // This runs after the base handler has placed the caret; a drag selection or another button
    // keeps it where it is.
    if (m_mask.isEmpty() || hasSelectedText() || e->button() != Qt::LeftButton)
        return;
    const int free = FirstFreePlace();
    if (free >= 0 && cursorPosition() > free)
        setCursorPosition(free);
}

} // namespace ui
