#pragma once
#include <QDialog>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
namespace ui {
class FlexGrid;
class TextBox;
} // namespace ui

// "Search Ultra Exam": picks an ultrasound exam from the exam master when the
// code typed in the request entry matches none. The list shows the exams whose
// name begins with the text in the search box and follows every change of it;
// the focus stays in the box until Down or Tab takes it to the list. Enter,
// a double click or Select picks the current exam (on an empty list they close
// the window with nothing picked); Cancel, Esc and the close box pick nothing.
class frmSearcher : public QDialog {
    Q_OBJECT
public:
    explicit frmSearcher(QWidget* parent = nullptr);

    // Program-wide hand-over with the request entry: the search text given in,
    // the exam picked out. Both results are emptied when the window opens, so
    // an empty code means nothing was picked.
    static inline QString SearcherQuery;
    static inline QString SearcherResultName;
    static inline QString SearcherResultCode;

    // Shows a new search window modally over `owner`, starting from SearcherQuery.
    static void Ask(QWidget* owner = nullptr);

    QLabel* lblTitle;
    QLabel* Image1;
    ui::TextBox* txtSearchStr;
    QPushButton* cmdSelect;
    QPushButton* cmdCancel;
    QGroupBox* fraDispWinFrame;
    ui::FlexGrid* grdDispWindow;
    QLabel* imgHelpTip;
    QLabel* lblHelpTip;
    QCheckBox* chkAutoSearch;

    // Lists the exams whose name begins with the search box's text.
    void LoadExamList();

public Q_SLOTS:
    void txtSearchStr_Change();
    void txtSearchStr_KeyDown(int& KeyCode, int Shift);
    void grdDispWindow_KeyDown(int& KeyCode, int Shift);
    void grdDispWindow_DblClick();
    void cmdSelect_Click();
    void cmdCancel_Click();

protected:
    void reject() override;   // Esc and the close box cancel

private:
    void setColumnWidths();
};
