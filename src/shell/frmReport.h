#pragma once
#include "platform/reports/ReportViewer.h"
#include <QPointer>
#include <QRect>
#include <QVector>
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

private:
    // The other child windows as they were before this one opened: closing a
    // report leaves them so again (maximised or where they stood, the same one
    // in front).
    struct ChildState {
        QPointer<QWidget> sub;
        Qt::WindowStates state;
        QRect geometry;
    };
    QVector<ChildState> m_others;
    QPointer<QWidget> m_activeBefore;
};
