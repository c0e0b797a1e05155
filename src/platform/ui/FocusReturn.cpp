#include "FocusReturn.h"
#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace ui {

namespace {

bool isOwnWindow(const QWidget* w)
{
    if (!w->isWindow())
        return false;
    switch (w->windowType()) {
    case Qt::Popup: case Qt::ToolTip: case Qt::SplashScreen: case Qt::Desktop: return false;
    default: return true;
    }
}

class FocusReturn : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::WindowActivate && event->type() != QEvent::Hide)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !isOwnWindow(w))
            return false;
        if (event->type() == QEvent::WindowActivate) {
            m_history.removeIf([w](const QPointer<QWidget>& p) { return !p || p == w; });
            m_history.append(w);
            return false;
        }
        // Hidden: only a window at work hands the work on; one hidden behind
        // another leaves the active window as it is.
        QWidget* active = QApplication::activeWindow();
        if (active && active != w)
            return false;
        QPointer<QWidget> closed(w);
        QTimer::singleShot(kWindowManagerAnswer, this, [this, closed] { handOn(closed); });
        return false;
    }

private:
    // The window manager activates a window of its own choice (a window the
    // program opened meanwhile, the owner of a dialog) within this; only when
    // it has left no window at work does the program choose.
    static constexpr int kWindowManagerAnswer = 200;

    // The window under the one that closed: a modal window still open above
    // all, else the one at work before it.
    void handOn(const QPointer<QWidget>& closed)
    {
        if (closed && closed->isVisible())
            return;   // shown again meanwhile
        if (QWidget* active = QApplication::activeWindow(); active && active->isVisible())
            return;
        QWidget* under = QApplication::activeModalWidget();
        for (auto it = m_history.crbegin(); !under && it != m_history.crend(); ++it)
            if (*it && *it != closed && (*it)->isVisible())
                under = *it;
        if (under)
            under->activateWindow();
    }

    QList<QPointer<QWidget>> m_history;   // windows in the order they were last at work
};

} // namespace

void installFocusReturn()
{
    static QPointer<FocusReturn> filter;
    if (filter || !qApp)
        return;
    filter = new FocusReturn(qApp);
    qApp->installEventFilter(filter);
}

} // namespace ui
