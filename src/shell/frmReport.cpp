#include "frmReport.h"
#include "frmMain.h"
#include "platform/ui/Forms.h"
#include <QCloseEvent>
#include <QMdiSubWindow>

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

void frmReport::closeEvent(QCloseEvent* e)
{
    // The main window's "Patient's Ledger" menu item and toolbar button get back
    // the state the patient list gives them.
    if (ui::Forms::isLoaded<frmMain>())
        ui::Forms::get<frmMain>()->restoreLedgerEntries();
    // Inside the main window the frame goes with the window.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->deleteLater();
    e->accept();
}
