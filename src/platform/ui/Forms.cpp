#include "Forms.h"
#include "BusyFeedback.h"
#include "ButtonKeys.h"
#include "FocusReturn.h"
#include "MsgBox.h"
#include "ScreenFit.h"
#include "platform/db/DbError.h"
#include <QApplication>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSet>
#include <QTimer>
#include <QDebug>

namespace ui {

namespace {

// A child window laid out at a size of its own, which maximising only stretches.
constexpr char kFixedSize[] = "tqFixedSize";

// Child windows stay as the user left them, as in the MDI windows these users
// know: while the active child is maximised, the child that takes its place is
// maximised too, also when the active one closes (the area itself would leave
// the next one un-maximised, back at the place and size it had when first
// shown). A closing child hands the activation to the child that was active
// before it, not to whichever one the keyboard focus falls into.
class ChildStates : public QObject {
public:
    explicit ChildStates(QMdiArea* area) : QObject(area), m_area(area)
    {
        connect(area, &QMdiArea::subWindowActivated, this, &ChildStates::activated);
        area->window()->installEventFilter(this);
        // The control at work in each child window, so that the window gets it
        // back when it is at work again (a window opened over it and closed).
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            for (QWidget* w = now; w; w = w->parentWidget())
                if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
                    // Only the user's moves in the window at work: not while
                    // another child window comes up (showing it restores this
                    // one from maximised, which passes its focus on to the next
                    // control), nor the control Qt gives it when it is at work
                    // again.
                    if (m_tracked.contains(sub) && !m_switching && sub == m_atWork)
                        m_focus.insert(sub, now);
                    return;
                }
        });
    }

    void track(QMdiSubWindow* sub)
    {
        if (m_tracked.contains(sub))
            return;
        m_tracked.insert(sub);
        sub->installEventFilter(this);
        connect(sub, &QMdiSubWindow::windowStateChanged, this, [this, sub] {
            // (not what the area does to the window at work while another one
            // comes up over it, or while a dialog over the main window keeps
            // the user from it)
            if (sub == m_area->activeSubWindow() && sub->isVisible() && !m_handingOver && !m_switching
                && !QApplication::activeModalWidget() && !fixedSize(sub))
                m_maximised = sub->isMaximized();
        });
        connect(sub, &QObject::destroyed, this, [this, sub] {
            m_tracked.remove(sub);
            m_focus.remove(sub);
        });
    }

    // While another child window is being shown.
    void switching(bool on) { m_switching = on; }

    void returnTo(QMdiSubWindow* sub, QWidget* control)
    {
        if (m_tracked.contains(sub))
            m_focus.insert(sub, control);
    }

    // Before `sub` is hidden or deleted.
    void closing(QMdiSubWindow* sub)
    {
        if (sub == m_area->activeSubWindow())
            handOver(sub, sub->isMaximized());
    }

protected:
    // A child window may refuse its close (it holds entries the user keeps):
    // the close runs first, and only a close that went through hands the
    // activation over, so that a refused one leaves the window at work.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_area->window()) {
            if (event->type() == QEvent::WindowActivate && !QApplication::focusWidget())
                QTimer::singleShot(0, this, [this] { focusWhereWorkStarts(); });
            return false;
        }
        if (event->type() != QEvent::Close)
            return false;
        auto* sub = static_cast<QMdiSubWindow*>(watched);
        if (m_inClose.contains(sub))
            return false;
        const bool wasActive = sub == m_area->activeSubWindow();
        const bool wasMaximised = sub->isMaximized();
        QPointer<QMdiSubWindow> alive(sub);
        m_inClose.insert(sub);
        QCoreApplication::sendEvent(sub, event);
        m_inClose.remove(sub);
        if (alive && event->isAccepted() && wasActive)
            handOver(sub, wasMaximised);
        return true;
    }

private:
    static bool fixedSize(QMdiSubWindow* sub)
    {
        const QWidget* w = sub->widget();
        if (!w)
            return false;
        return w->property(kFixedSize).toBool()
            || (w->minimumSize() == w->maximumSize() && !w->minimumSize().isEmpty());
    }

    // A child window made the active one before the main window was on the
    // screen (the patient list at start-up) got no control with the focus, and
    // what the user typed first went nowhere: once the main window is at work,
    // the active child window's control takes it, or its first one.
    void focusWhereWorkStarts()
    {
        QMdiSubWindow* sub = m_area->activeSubWindow();
        if (!m_area->window()->isActiveWindow() || QApplication::focusWidget() || !sub || !sub->widget())
            return;
        QWidget* w = sub->widget();
        if (QWidget* start = w->focusWidget() ? w->focusWidget() : firstFocusable(w))
            start->setFocus(Qt::ActiveWindowFocusReason);
    }

    void handOver(QMdiSubWindow* sub, bool maximised)
    {
        if (!fixedSize(sub))
            m_maximised = maximised;
        const QList<QMdiSubWindow*> history = m_area->subWindowList(QMdiArea::ActivationHistoryOrder);
        for (auto it = history.crbegin(); it != history.crend(); ++it) {
            QMdiSubWindow* next = *it;
            if (next == sub || !next->isVisible() || !next->widget())
                continue;
            m_handingOver = true;
            m_area->setActiveSubWindow(next);
            m_handingOver = false;
            activate(next, true);
            return;
        }
    }

    void activated(QMdiSubWindow* sub) { activate(sub, false); }

    // `handedOver`: the child window at work before it has closed.
    void activate(QMdiSubWindow* sub, bool handedOver)
    {
        if (!sub || m_handingOver)
            return;
        // A window of a fixed size keeps it: maximised it only stood stretched
        // over the empty room around its controls.
        const bool fixed = fixedSize(sub);
        if (m_maximised && !sub->isMaximized() && !sub->isMinimized() && !fixed)
            sub->showMaximized();
        if (!fixed)
            m_maximised = sub->isMaximized();
        // (the area maximises what comes over a maximised window, once this
        // has run)
        if (fixed) {
            QPointer<QMdiSubWindow> at(sub);
            const auto normal = [at] {
                if (at && at->isMaximized())
                    at->showNormal();
            };
            normal();
            QTimer::singleShot(0, this, normal);
        }
        const QPointer<QWidget> had = m_focus.value(sub);
        m_atWork = sub;
        if (!handedOver)
            return;
        // The window under the one that closed goes on with the control it
        // had: without it, it took the one a control hidden or disabled
        // meanwhile had passed the focus to, and the next Return pressed
        // another button than the one pressed before.
        QPointer<QMdiSubWindow> at(sub);
        QTimer::singleShot(0, this, [this, at, had] {
            if (!at || !had || m_area->activeSubWindow() != at || !at->isAncestorOf(had) || !had->isVisible()
                || !had->isEnabled() || !had->window()->isActiveWindow() || QApplication::activePopupWidget()
                || QApplication::activeModalWidget() || QApplication::focusWidget() == had)
                return;
            had->setFocus(Qt::ActiveWindowFocusReason);
        });
    }

    QMdiArea* m_area;
    QSet<QMdiSubWindow*> m_tracked;
    QSet<QMdiSubWindow*> m_inClose;
    QHash<QMdiSubWindow*, QPointer<QWidget>> m_focus;
    bool m_switching = false;
    QPointer<QMdiSubWindow> m_atWork;   // the child window last activated
    bool m_maximised = false;
    bool m_handingOver = false;
};

QPointer<ChildStates> g_childStates;

} // namespace

static QHash<std::type_index, QPointer<QWidget>>& slots_()
{
    static QHash<std::type_index, QPointer<QWidget>> s;
    return s;
}
static QPointer<QMdiArea> g_mdi;
static ModalHandler g_modal;
static int g_hourglass = 0;

QPointer<QWidget>& Forms::slot(std::type_index t)
{
    installButtonKeys();
    installBusyFeedback();
    installFocusReturn();
    return slots_()[t];
}

void Forms::unloadSlot(std::type_index t)
{
    QPointer<QWidget> p = slots_().take(t);
    if (!p)
        return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(p->parentWidget())) {
        if (g_childStates)
            g_childStates->closing(sub);
        sub->setWidget(nullptr);
        delete sub;
    }
    delete p.data();
}

void Forms::unloadSlotLater(std::type_index t)
{
    QPointer<QWidget> p = slots_().take(t);
    if (!p)
        return;
    auto* sub = qobject_cast<QMdiSubWindow*>(p->parentWidget());
    if (sub && g_childStates)
        g_childStates->closing(sub);
    p->hide();
    if (sub) {
        sub->hide();
        sub->deleteLater();   // takes the window with it
        return;
    }
    p->deleteLater();
}

void Forms::unloadAll()
{
    const auto keys = slots_().keys();
    for (const auto& k : keys)
        unloadSlot(k);
}

void Forms::setMdiArea(QMdiArea* area)
{
    g_mdi = area;
    if (area && !(g_childStates && g_childStates->parent() == area))
        g_childStates = new ChildStates(area);
}
QMdiArea* Forms::mdiArea() { return g_mdi; }

void showChild(QWidget* w)
{
    installButtonKeys();
    installBusyFeedback();
    installFocusReturn();
    if (g_mdi && !qobject_cast<QDialog*>(w)) {
        QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        if (!sub) {
            // (the window's own flags, before the frame takes them over)
            w->setProperty(kFixedSize, w->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
            sub = g_mdi->addSubWindow(w);
            sub->setAttribute(Qt::WA_DeleteOnClose, false);
        }
        const bool tracked = g_childStates && g_childStates->parent() == g_mdi;
        if (tracked) {
            g_childStates->track(sub);
            g_childStates->switching(true);
        }
        sub->show();
        w->show();
        g_mdi->setActiveSubWindow(sub);
        if (tracked)
            g_childStates->switching(false);
        return;
    }
    w->show();
    w->raise();
}

void focusOnReturn(QWidget* control)
{
    for (QWidget* w = control; w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
            if (g_childStates && g_childStates->parent() == g_mdi)
                g_childStates->returnTo(sub, control);
            return;
        }
}

void activateChild(QWidget* w)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()); sub && g_mdi)
        g_mdi->setActiveSubWindow(sub);
    else
        w->activateWindow();
}

int ShowModal(QDialog* dlg)
{
    installButtonKeys();
    installBusyFeedback();
    installFocusReturn();
    fitToScreen(dlg);
    if (g_modal)
        return g_modal(dlg);
    return dlg->exec();
}

ModalHandler setModalHandler(ModalHandler handler)
{
    ModalHandler old = std::move(g_modal);
    g_modal = std::move(handler);
    return old;
}

void setHourglass(bool on)
{
    if (on) {
        if (g_hourglass++ == 0 && qApp)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (g_hourglass > 0) {
        if (--g_hourglass == 0 && qApp)
            QApplication::restoreOverrideCursor();
    }
}

WaitCursor::WaitCursor() { setHourglass(true); }
WaitCursor::~WaitCursor() { setHourglass(false); }

void reportError(const QString& description)
{
    // the hourglass must not stay on over the error
    while (g_hourglass > 0)
        setHourglass(false);
    MsgBox(description, vbCritical);
}

bool guarded(const std::function<void()>& body)
{
    try {
        body();
        return true;
    } catch (const db::DbError& e) {
        reportError(e.description());
    } catch (const std::exception& e) {
        reportError(QString::fromUtf8(e.what()));
    }
    return false;
}

} // namespace ui
