#pragma once
#include "platform/db/Recordset.h"
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
namespace ui { class FlexGrid; class TextBox; }

// "Search Request to Cancel": finds the unit's cancellable requests by patient
// or by charge slip and answers the request number of the line chosen.
class frmCancelList : public QDialog {
    Q_OBJECT
public:
    explicit frmCancelList(QWidget* parent = nullptr);
    ~frmCancelList() override;

    QString ResultCode() const { return m_resultCode; }   // "" until Select
    bool Valid() const { return m_valid; }

    QComboBox* cmbSearch;
    ui::TextBox* txtSearch;
    ui::FlexGrid* grdTable;
    QPushButton* cmdSelect;
    QPushButton* cmdClose;
    QLabel* lblFound;      // under the list: what an empty search found

    void FormatGrid();
    void SearchRequests();
    // Whether every row of the last search is in the list (the rest is read a
    // page at a time while the user does nothing).
    bool AllRead() const { return m_rows.Complete() && m_shown >= m_rows.FetchedCount(); }
    // How long a search reads before its first screen is shown, and then each
    // step of its reading while the user does nothing, ms (0: one step of the
    // reading each, as tests set it).
    static void setReadingTimes(int firstScreenMs, int pageMs);

public Q_SLOTS:
    void txtSearch_KeyPress(int& KeyAscii);
    void grdTable_KeyPress(int& KeyAscii);
    void grdTable_DblClick();
    void cmdSelect_Click();
    void cmdClose_Click();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void showRead();
    void readMore();
    void holdHourglass(bool on);

    db::Recordset m_rows;   // the last search's, read so far
    int m_shown = 0;        // of them in the list
    int m_search = 0;       // which search the pending read belongs to
    QString m_searched;     // the text it searched for
    QString m_resultCode;
    bool m_valid = false;
    bool m_hourglass = false; // held while a search reads with nothing found yet
};
