#pragma once
#include <QDialog>

namespace db { class Recordset; }
class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;
namespace ui {
class FlexGrid;
class TextBox;
} // namespace ui

// "Assessment Status": the unit's assessments for a last name, with the
// re-print of an assessment's charge slip and its revocation. Print and Revoke
// follow the current line: they stand enabled only while its status is a date.
class frmAssessStatus : public QDialog {
    Q_OBJECT
public:
    explicit frmAssessStatus(QWidget* parent = nullptr);

    // Shows a new window modally (the main window's menu and the workstation's button).
    static void Open();

    QLabel* lblTitle;
    QLabel* Label2;
    ui::TextBox* txtEntry;
    QCheckBox* chkShowPrevious;
    ui::FlexGrid* grdTable;
    QLabel* lblLabel;
    QLabel* Picture1;
    QTimer* Timer1;
    QPushButton* cmdPrint;
    QPushButton* cmdRevoke;
    QPushButton* cmdClose;

    // The buttons as the current line's status allows.
    void UpdateButtons();

public Q_SLOTS:
    void txtEntry_KeyPress(int& KeyAscii);
    void chkShowPrevious_Click();
    void grdTable_RowColChange();
    void cmdPrint_Click();
    void cmdRevoke_Click();
    void grdTable_DblClick();
    void grdTable_KeyPress(int& KeyAscii);
    void Timer1_Timer();
    void cmdClose_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void LoadAssessmentStatus();
    // An empty name box: says so and answers true (a list of previous
    // assessments needs a name).
    bool searchTextMissing();
    void bindList(const db::Recordset& rs, bool widths);
    bool currentLineOpen() const;
    bool m_blink = false;
    bool m_closing = false;
};
