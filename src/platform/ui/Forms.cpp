#include "Forms.h"
#include "BusyFeedback.h"
#include "ButtonKeys.h"
#include "MsgBox.h"
#include "platform/db/DbError.h"
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace ui {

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
    return slots_()[t];
}

void Forms::unloadSlot(std::type_index t)
{
    QPointer<QWidget> p = slots_().take(t);
    if (!p)
        return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(p->parentWidget())) {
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
    p->hide();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(p->parentWidget())) {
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

void Forms::setMdiArea(QMdiArea* area) { g_mdi = area; }
QMdiArea* Forms::mdiArea() { return g_mdi; }

void showChild(QWidget* w)
{
    installButtonKeys();
    installBusyFeedback();
    if (g_mdi && !qobject_cast<QDialog*>(w)) {
        QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        if (!sub) {
            sub = g_mdi->addSubWindow(w);
            sub->setAttribute(Qt::WA_DeleteOnClose, false);
        }
        sub->show();
        w->show();
        g_mdi->setActiveSubWindow(sub);
        return;
    }
    w->show();
    w->raise();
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
