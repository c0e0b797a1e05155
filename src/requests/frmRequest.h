#pragma once
#include <QDialog>
#include <QString>
#include <QVector>

class GridEntry;
class QGroupBox;
class QLabel;
class QPushButton;
namespace ui {
class FlexGrid;
class TextBox;
} // namespace ui

// The laboratory, X-ray and ultrasound request entry: the nurse types exams by
// code or by the first letters of their name, one per row with a stat flag and
// remarks, and Save hands the rows whose exam was found to the workstation's
// orders grid (which the workstation saves). The workstation sets the caption
// and the department box ("LB", "XR", "US") before showing it modally.
class frmRequest : public QDialog {
    Q_OBJECT
public:
    explicit frmRequest(QWidget* parent = nullptr);

    // Shows a new entry modally for the department, with its caption.
    static void Open(const QString& caption, const QString& department, QWidget* owner = nullptr);

    QGroupBox* fraReq;
    ui::FlexGrid* mshflexEntry;
    ui::TextBox* txtEntry;
    QGroupBox* fraMessage;
    QLabel* lblMessage;
    ui::TextBox* txtDept;
    QVector<QPushButton*> cmdOption;   // 0 Save, 1 Close, 2 Delete

    // Columns of the entry grid.
    enum Column { ColCode = 1, ColDescription, ColQty, ColAmount, ColSection, ColStat, ColRemarks, ColCount };

    // ---- grid-entry members ----
    void PutTextBox(int col, int row);
    bool ExcemptCol(int col) const;
    bool CompleteRow(int row) const;
    void AddRow(int row);
    void DeleteRow(int row);
    bool QualifiedRow(int row) const;
    // The code stands in CODE of another row of the entry.
    bool Check_Code(const QString& code) const;
    // The orders grid already holds this department's exam.
    bool Check_Code_Exist(const QString& code) const;

    GridEntry* entry() const { return m_entry; }
    // Some row, or the open editor, holds typed text.
    bool hasUnsavedEntries() const;

public Q_SLOTS:
    void cmdOption_Click(int index);
    // Escape, Close and the close box: typed rows go only on the nurse's word.
    void reject() override;
    void Form_KeyDown(int& KeyCode, int Shift);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;   // F3 from the buttons too

private:
    void Form_Load();
    // The step of STAT and REMARKS: the editor's text into the cell (a found
    // row's STAT stays "Y" or "N"). CODE is left to its look-up.
    void storeEditor();
    bool columnAction(int col);
    // Looks `typed` up as the department's exam and fills the row with it.
    bool lookUpExam(int row, const QString& typed);
    void clearRow(int row);
    void save();
    void deleteCurrentRow();
    void statKeyPress(int& KeyAscii);

    GridEntry* m_entry = nullptr;
};
