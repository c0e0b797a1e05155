#include "frmReport.h"
#include "frmMain.h"
#include "platform/ui/Forms.h"
#include <QCloseEvent>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

frmReport::frmReport(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmReport"));
    setAttribute(Qt::WA_DeleteOnClose);
    crvReport = new reports::ReportViewer(this);
    crvReport->setObjectName(QStringLiteral("crvReport"));
    resize(900, 640);
    if (QMdiArea* mdi = ui::Forms::mdiArea()) {
        for (QMdiSubWindow* sub : mdi->subWindowList())
            m_others.append({ sub, sub->windowState(), sub->geometry() });
        m_activeBefore = mdi->activeSubWindow();
    }
}

// The viewer fills the window whenever it is shown or resized.
void frmReport::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    crvReport->setGeometry(0, 0, width(), height());
}

void frmReport::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    crvReport->setGeometry(0, 0, width(), height());
}

void frmReport::closeEvent(QCloseEvent* e)
{
    // The main window's "Patient's Ledger" menu item and toolbar button get back
    // the state the patient list gives them.
    if (ui::Forms::isLoaded<frmMain>())
        ui::Forms::get<frmMain>()->restoreLedgerEntries();
    // Inside the main window the frame goes with the window.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->hide();
        sub->deleteLater();
    }
    // Once the report's frame is gone, the others come back as they were.
    QTimer::singleShot(0, qApp, [others = m_others, active = m_activeBefore] {
        for (const ChildState& c : others) {
            auto* sub = qobject_cast<QMdiSubWindow*>(c.sub.data());
            if (!sub || !sub->widget() || !sub->isVisible())
                continue;
            if (c.state & Qt::WindowMaximized) {
                sub->showMaximized();
            } else if (!(c.state & Qt::WindowMinimized)) {
                sub->showNormal();
                sub->setGeometry(c.geometry);
            }
        }
        if (auto* sub = qobject_cast<QMdiSubWindow*>(active.data()); sub && ui::Forms::mdiArea())
            ui::Forms::mdiArea()->setActiveSubWindow(sub);
    });
    e->accept();
}
