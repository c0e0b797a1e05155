#include "frmReport.h"
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QToolBar>

frmReport::frmReport(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmReport"));
    setAttribute(Qt::WA_DeleteOnClose);
    crvReport = new reports::ReportViewer(this);
    crvReport->setObjectName(QStringLiteral("crvReport"));
    resize(900, 640);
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

// Closing a report window makes the main window's "Patient's Ledger" menu item and
// its toolbar button (the third) available again, whatever their state was.
static void enableLedger()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() != QLatin1String("frmMain"))
            continue;
        if (auto* menu = w->findChild<QAction*>(QStringLiteral("mnuMLedger")))
            menu->setEnabled(true);
        if (auto* bar = w->findChild<QToolBar*>(QStringLiteral("Toolbar1"))) {
            int n = 0;
            for (QAction* a : bar->actions()) {
                if (a->isSeparator())
                    continue;
                if (++n == 3) {
                    a->setEnabled(true);
                    break;
                }
            }
        }
    }
}

void frmReport::closeEvent(QCloseEvent* e)
{
    enableLedger();
    // Inside the main window the frame goes with the window.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->deleteLater();
    e->accept();
}
