#pragma once
#include "platform/db/Recordset.h"
#include <QDialog>

class QLabel;
class QPushButton;
class QGroupBox;
namespace db { class Connection; }
namespace ui { class TextBox; class FlexGrid; }

// The generic modal picker: the caller gives a title, a query in which "##"
// stands for the search text, and the first search text; the user narrows the
// list by typing and picks a row. Afterwards Valid tells whether a row was
// picked and ResultCode holds its second column.
class frmSearch : public QDialog {
    Q_OBJECT
public:
    frmSearch();

    void setSearchCaption(const QString& caption) { m_caption = caption; }
    void setQuery(const QString& query) { m_query = query; }
    // A query that an in-house component hands the picker: it reads the
    // component's own storage (see db::Contract).
    void setComponentQuery(const QString& query)
    {
        m_query = query;
        m_componentQuery = true;
    }
    void setCriteria(const QString& criteria) { m_criteria = criteria; }
    bool Valid() const { return m_valid; }
    QString ResultCode() const { return m_resultCode; }

    // Loads the picker for this showing and shows it modally; returns when it closes.
    int Show();

    // Runs `query` with every "##" standing for `criteria`, which travels as a
    // bound value: in a procedure call text each value gets it in place of "##";
    // in an SQL text a quoted literal holding "##" becomes one value with the
    // criteria in place, and a bare "##" a value of the criteria itself.
    static db::Recordset runSearch(db::Connection& conn, const QString& query, const QString& criteria);

    QLabel* lblTitle;
    QLabel* lblSTitle;
    QLabel* lblHospital;
    ui::TextBox* txtSearchStr;
    QPushButton* cmdSelect;
    QPushButton* cmdCancel;
    QGroupBox* fraDispWinFrame;
    ui::FlexGrid* grdDispWindow;

public Q_SLOTS:
    void Form_Load();
    void Form_Activate();
    void txtSearchStr_KeyDown(int& KeyCode, int Shift);
    void txtSearchStr_KeyPress(int& KeyAscii);
    void txtSearchStr_Change();
    void grdDispWindow_RowColChange();
    void grdDispWindow_DblClick();
    void grdDispWindow_KeyPress(int& KeyAscii);
    void cmdSelect_Click();
    void cmdCancel_Click();
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool m_componentQuery = false;
    void SearchRecord();

    QString m_caption;
    QString m_query;
    QString m_criteria;
    bool m_valid = false;
    QString m_resultCode;
    bool m_searchTrigger = false;
};
