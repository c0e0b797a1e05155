/*
 * Warns with a beep and a tooltip when a keystroke or a paste would overflow a QLineEdit's
 * maxLength. The filter only watches, so the box still applies its limit itself.
 */
#include "LengthLimit.h"
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolTip>

namespace ui {

namespace {

class LengthLimitFilter : public QObject {
public:
    explicit LengthLimitFilter(QLineEdit* box) : QObject(box), m_box(box) {}

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == m_box && e->type() == QEvent::KeyPress && !m_box->isReadOnly())
            check(static_cast<QKeyEvent*>(e));
        // Never consumes the event, so the box always handles the key.
        return false;
    }

private:
    void check(const QKeyEvent* e)
    {
        QString incoming;
        if (e->matches(QKeySequence::Paste)) {
            incoming = QApplication::clipboard()->text();
        } else if (!(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            incoming = e->text();
            if (incoming.isEmpty() || incoming.at(0).unicode() < 0x20 || incoming.at(0).unicode() == 0x7f)
                return;   // Enter, Escape, Backspace, Tab, Delete type nothing
        }
        if (incoming.isEmpty())
            return;
        // Selected text counts as replaced: maxLength 10, 10 characters with 3 selected, gives
        // room 3.
        const qsizetype room = m_box->maxLength() - (m_box->text().size() - m_box->selectedText().size());
        if (incoming.size() <= room)
            return;
        QApplication::beep();
        QToolTip::showText(m_box->mapToGlobal(QPoint(0, m_box->height())), lengthLimitText(m_box->maxLength()), m_box,
                           QRect(), 5000);
    }

    QLineEdit* m_box;
};

} // namespace

QString lengthLimitText(int maxLength)
{
    return QStringLiteral("This box takes at most %1 characters.").arg(maxLength);
}

void showLengthLimit(QLineEdit* box)
{
    box->installEventFilter(new LengthLimitFilter(box));
}

} // namespace ui
