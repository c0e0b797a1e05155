#pragma once
#include "platform/reports/ReportViewer.h"
#include <QWidget>

// The older report window: a child window of the main window, created anew by its
// user, who sets up its viewer `crvReport` and shows it. Several can be open.
class frmReport : public QWidget {
    Q_OBJECT
public:
    explicit frmReport(QWidget* parent = nullptr);

    reports::ReportViewer* crvReport = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};
