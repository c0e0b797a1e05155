#pragma once
#include "platform/reports/ReportViewer.h"
#include <QDialog>

// The report viewer window: one new window for every report shown through
// Module1::ShowReportViewer, maximised and modal, over Module1::CurrentReport.
class frmReportviewer : public QDialog {
    Q_OBJECT
public:
    explicit frmReportviewer(QWidget* parent = nullptr);

    // Set before the window loads.
    void setShowGroupTree(bool on) { m_showGroupTree = on; }
    void setDirectPrint(bool on) { m_directPrint = on; }

    // Takes CurrentReport into the viewer at page width, with the group tree as
    // asked, then prints it (direct print) or shows it.
    void Form_Load();

    reports::ReportViewer* CRViewer1 = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    bool m_showGroupTree = false;
    bool m_directPrint = false;
};
