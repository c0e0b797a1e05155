#include "frmReportviewer.h"
#include "Module1.h"
#include <QResizeEvent>

frmReportviewer::frmReportviewer(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReportviewer"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setModal(true);
    setSizeGripEnabled(false);
    CRViewer1 = new reports::ReportViewer(this);
    CRViewer1->setObjectName(QStringLiteral("CRViewer1"));
    resize(1000, 720);
}

void frmReportviewer::Form_Load()
{
    CRViewer1->setReportSource(Module1::CurrentReport);
    CRViewer1->setZoom(reports::ReportViewer::PageWidth);
    CRViewer1->setDisplayGroupTree(m_showGroupTree);
    CRViewer1->setEnableGroupTree(m_showGroupTree);
    if (m_directPrint)
        CRViewer1->printReport();
    else
        CRViewer1->viewReport();
}

// The viewer fills the window whenever it is shown or resized.
void frmReportviewer::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    CRViewer1->setGeometry(0, 0, width(), height());
}

void frmReportviewer::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    CRViewer1->setGeometry(0, 0, width(), height());
    // The reader's work starts on the page: its keys scroll and turn it at once.
    CRViewer1->setFocus(Qt::OtherFocusReason);
}
