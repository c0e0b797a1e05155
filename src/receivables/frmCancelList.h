#pragma once
#include <QDialog>

class QComboBox;
class QPushButton;
namespace ui { class FlexGrid; class TextBox; }

// "Search Request to Cancel": finds the unit's cancellable requests by patient
// or by charge slip and answers the request number of the line chosen.
class frmCancelList : public QDialog {
    Q_OBJECT
public:
    explicit frmCancelList(QWidget* parent = nullptr);

    QString ResultCode() const { return m_resultCode; }   // "" until Select
    bool Valid() const { return m_valid; }

    QComboBox* cmbSearch;
    ui::TextBox* txtSearch;
    ui::FlexGrid* grdTable;
    QPushButton* cmdSelect;
    QPushButton* cmdClose;

    void FormatGrid();
    void SearchRequests();

public Q_SLOTS:
    void txtSearch_KeyPress(int& KeyAscii);
    void grdTable_KeyPress(int& KeyAscii);
    void grdTable_DblClick();
    void cmdSelect_Click();
    void cmdClose_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QString m_resultCode;
    bool m_valid = false;
};
