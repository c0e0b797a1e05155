#pragma once
#include <QDialog>
#include <QString>
#include <QVector>

class QComboBox;
class QLabel;
class QPushButton;
namespace ui { class FlexGrid; class TextBox; }

// The patient picker of the receivable window: lists the admissions matching
// the text for the patient kind given, and hands back the chosen admission
// number. Its answers are program-wide, so that they outlive the dialog.
class frmARPatients : public QDialog {
    Q_OBJECT
public:
    explicit frmARPatients(QWidget* parent = nullptr);

    static inline QString IdNum;          // set only by Select
    static inline QString PatientRecord;  // kept, not used
    static inline QString ResultCode;     // never set
    static inline QString PatientType;    // "I" or "O", set by the caller
    static inline QString SearchText;     // put into the search box on load
    static inline bool Valid = false;     // True after Select

    QLabel* lblLabel0;
    QLabel* lblLabel1;
    QComboBox* cmbSearch;
    ui::TextBox* txtSearch;
    QLabel* lblFound;   // says that the search found nobody
    ui::FlexGrid* grdTable;
    QPushButton* cmdSelect;
    QPushButton* cmdClose;

    void SearchPatients();

public Q_SLOTS:
    void cmdSelect_Click();
    void cmdClose_Click();
    void txtSearch_KeyPress(int& KeyAscii);

private:
    void FormatGrid();
};
