#include "Keyboard.h"
#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QPointer>
#include <QShortcutEvent>
#include <QDialog>
#include <QHash>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace testsupport {

namespace {

const QHash<QString, Qt::Key>& namedKeys()
{
    static const QHash<QString, Qt::Key> keys = {
        { "enter", Qt::Key_Return }, { "return", Qt::Key_Return }, { "tab", Qt::Key_Tab },
        { "backtab", Qt::Key_Backtab }, { "esc", Qt::Key_Escape }, { "escape", Qt::Key_Escape },
        { "space", Qt::Key_Space }, { "back", Qt::Key_Backspace }, { "backspace", Qt::Key_Backspace },
        { "del", Qt::Key_Delete }, { "delete", Qt::Key_Delete }, { "ins", Qt::Key_Insert },
        { "home", Qt::Key_Home }, { "end", Qt::Key_End }, { "up", Qt::Key_Up }, { "down", Qt::Key_Down },
        { "left", Qt::Key_Left }, { "right", Qt::Key_Right }, { "pgup", Qt::Key_PageUp },
        { "pgdown", Qt::Key_PageDown }, { "f1", Qt::Key_F1 }, { "f2", Qt::Key_F2 }, { "f3", Qt::Key_F3 },
        { "f4", Qt::Key_F4 }, { "f5", Qt::Key_F5 }, { "f6", Qt::Key_F6 }, { "f7", Qt::Key_F7 },
        { "f8", Qt::Key_F8 }, { "f9", Qt::Key_F9 }, { "f10", Qt::Key_F10 }, { "f11", Qt::Key_F11 },
        { "f12", Qt::Key_F12 }, { "menu", Qt::Key_Menu },
    };
    return keys;
}

// The window whose focus widget takes the next key.
QWindow* keyWindow()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->window()->windowHandle();
    if (QWindow* w = QGuiApplication::focusWindow())
        return w;
    if (QWidget* active = QApplication::activeWindow())
        return active->windowHandle();
    return nullptr;
}

// A button's mnemonic presses it as a short animation: the click comes when the
// button pops up again, a moment later. The key is done once it has come.
class MnemonicPress : public QObject {
public:
    MnemonicPress() { qApp->installEventFilter(this); }
    ~MnemonicPress() override { qApp->removeEventFilter(this); }
    void waitForClick() const
    {
        if (m_button)
            (void)QTest::qWaitFor([this] { return !m_button || !m_button->isDown(); }, kWaitLimitMs);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Shortcut && !static_cast<QShortcutEvent*>(event)->isAmbiguous())
            if (auto* b = qobject_cast<QAbstractButton*>(watched))
                m_button = b;
        return false;
    }

private:
    QPointer<QAbstractButton> m_button;
};

void click(Qt::Key key, Qt::KeyboardModifiers mods, const QString& text)
{
    // A window that has just closed hands the focus back through the window manager.
    QWindow* w = keyWindow();
    if (!w && QTest::qWaitFor([] { return keyWindow() != nullptr; }, kWaitLimitMs))
        w = keyWindow();
    if (!w) {
        QTest::qFail("no window has the focus to take a key", __FILE__, __LINE__);
        return;
    }
    // Shift+Tab arrives as Backtab, as the window system sends it.
    if (key == Qt::Key_Tab && mods.testFlag(Qt::ShiftModifier))
        key = Qt::Key_Backtab;
    {
        MnemonicPress press;
        QTest::sendKeyEvent(QTest::Press, w, key, text, mods);
        settle();
        press.waitForClick();
    }
    if (QWindow* again = keyWindow())
        QTest::sendKeyEvent(QTest::Release, again, key, text, mods);
    settle();
}

// The context-menu key: the window system follows the key with a context-menu
// request for the focused widget, which goes up to its parents until one takes it.
void contextMenuKey()
{
    QWidget* target = keyTarget();
    if (!target)
        return;
    const QPoint pos = target->rect().center();
    QContextMenuEvent e(QContextMenuEvent::Keyboard, pos, target->mapToGlobal(pos));
    QApplication::sendEvent(target, &e);
    settle();
}

bool typeNamed(const QString& name)
{
    const QStringList parts = name.split(QLatin1Char('+'));
    Qt::KeyboardModifiers mods;
    for (int i = 0; i + 1 < parts.size(); ++i) {
        const QString m = parts.at(i).toLower();
        if (m == QLatin1String("shift"))
            mods |= Qt::ShiftModifier;
        else if (m == QLatin1String("ctrl"))
            mods |= Qt::ControlModifier;
        else if (m == QLatin1String("alt"))
            mods |= Qt::AltModifier;
        else
            return false;
    }
    const QString last = parts.last();
    if (last.compare(QLatin1String("alt"), Qt::CaseInsensitive) == 0) {
        // Alt pressed and released alone: the menu bar's keyboard mode
        click(Qt::Key_Alt, mods | Qt::AltModifier, QString());
        return true;
    }
    if (last.compare(QLatin1String("lt"), Qt::CaseInsensitive) == 0) {
        click(Qt::Key_Less, mods, QStringLiteral("<"));
        return true;
    }
    const auto it = namedKeys().constFind(last.toLower());
    if (it != namedKeys().constEnd()) {
        QString text;
        if (*it == Qt::Key_Return)
            text = QStringLiteral("\r");
        else if (*it == Qt::Key_Tab)
            text = QStringLiteral("\t");
        else if (*it == Qt::Key_Space)
            text = QStringLiteral(" ");
        else if (*it == Qt::Key_Escape)
            text = QString(QChar(0x1b));
        else if (*it == Qt::Key_Backspace)
            text = QString(QChar(0x08));
        click(*it, mods, mods & (Qt::ControlModifier | Qt::AltModifier) ? QString() : text);
        if (*it == Qt::Key_Menu)
            contextMenuKey();
        return true;
    }
    if (last.size() == 1 && last.at(0).unicode() < 128) {
        // <Alt+R>, <Ctrl+S>: a letter or digit with its modifiers, no text
        const char c = last.at(0).toUpper().toLatin1();
        click(QTest::asciiToKey(c), mods, QString());
        return true;
    }
    return false;
}

void typeChar(QChar c)
{
    if (c.unicode() < 128) {
        const char a = c.toLatin1();
        Qt::KeyboardModifiers mods;
        if (c.isUpper())
            mods |= Qt::ShiftModifier;
        Qt::Key key = QTest::asciiToKey(a);
        if (c.isLetter())
            key = Qt::Key(Qt::Key_A + (c.toUpper().unicode() - 'A'));
        click(key, mods, QString(c));
    } else {
        click(Qt::Key_unknown, Qt::NoModifier, QString(c));
    }
}

} // namespace

namespace {

QWidget* focusedNow()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    return QApplication::focusWidget();
}

} // namespace

QWidget* keyTarget()
{
    // A window that has just closed hands the focus back through the window
    // manager: until its answer comes no widget has the focus.
    if (QWidget* w = focusedNow())
        return w;
    (void)QTest::qWaitFor([] { return focusedNow() != nullptr; }, 2000);
    return focusedNow();
}

void settle(int ms)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents, ms);
    if (ms > 0)
        QTest::qWait(ms);
}

void typeKeys(const QString& keys)
{
    for (int i = 0; i < keys.size(); ++i) {
        const QChar c = keys.at(i);
        if (c == QLatin1Char('<')) {
            const int end = keys.indexOf(QLatin1Char('>'), i + 1);
            const QString name = end > i ? keys.mid(i + 1, end - i - 1) : QString();
            if (name.isEmpty() || !typeNamed(name)) {
                QTest::qFail(qPrintable(QStringLiteral("unknown key <%1> in \"%2\"").arg(name, keys)), __FILE__,
                             __LINE__);
                return;
            }
            i = end;
        } else {
            typeChar(c);
        }
    }
}

ModalScript::Step typedInto(std::function<void(QDialog*)> act, bool mayStayOpen)
{
    return [act, mayStayOpen](QDialog* d) {
        d->setResult(QDialog::Rejected);
        d->setModal(true);
        d->show();
        d->raise();
        d->activateWindow();
        // The window system's answer: a dialog over another one counts as active
        // for its window while its parent is, before it has the focus itself.
        if (!QTest::qWaitFor([d] { return QApplication::activeWindow() == d; }, kWaitLimitMs))
            QTest::qFail(qPrintable(QStringLiteral("the dialog %1 did not become active").arg(d->windowTitle())),
                         __FILE__, __LINE__);
        settle();
        act(d);
        settle();
        if (d->isVisible()) {
            if (!mayStayOpen)
                QTest::qFail(qPrintable(QStringLiteral("the dialog %1 is still open").arg(d->windowTitle())),
                             __FILE__, __LINE__);
            d->hide();
            return int(QDialog::Rejected);
        }
        return d->result();
    };
}

} // namespace testsupport
