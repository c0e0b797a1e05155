#pragma once
#include <QDialog>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
namespace ui { class FlexGrid; }

// The rights editor: find an employee of the unit, tick the rights he is to
// have among the active right items, and save them as his rights list.
class frmUserRights : public QDialog {
    Q_OBJECT
public:
    frmUserRights();

    void LoadRightItems();
    void SearchUsers();
    void FormatUserGrid();
    void LoadEmployeeRights();
    // The employee whose rights are shown and saved ("" until one is picked).
    QString PickedEmployee() const { return m_employeeId; }
    // The id of a rights line: its last two characters, trimmed.
    static QString LineId(const QString& line);
    // Ticks changed for the picked employee and not saved.
    bool hasUnsavedEntries() const;

    QLabel* lblTitle;
    QGroupBox* fraSearch;
    QLineEdit* txtEmployeeID;
    QPushButton* cmdSearch;
    QLineEdit* txtEmployee;
    QFrame* fmeUsers;
    ui::FlexGrid* grdUsers;
    QGroupBox* fraRights;
    QCheckBox* chkSelectAll;
    QListWidget* lstRights;
    QPushButton* cmdSave;
    QPushButton* cmdClose;

public Q_SLOTS:
    void cmdSearch_Click();
    void grdUsers_DblClick();
    void chkSelectAll_Click();
    void cmdSave_Click();
    void cmdClose_Click();
    // Close, Escape and the close box drop changed ticks only on the user's word.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void txtEmployeeID_Change();
    void untickAll();
    // The ticked rights as they are saved: "|id|id...".
    QString tickedRights() const;

    QString m_employeeId;
    QString m_loadedRights;   // the picked employee's ticks as loaded
};
