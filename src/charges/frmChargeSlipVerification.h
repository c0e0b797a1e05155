#pragma once
#include <QDialog>
#include <QVector>

class QLabel;
class QPushButton;
namespace ui { class TextBox; }

// "Charge Slip Sequence Number": sets an employee's own charge slip number
// (the one "Print/Save" of the charge window takes next). It offers the
// number the signed-in employee's next Print/Save prints; the user types a
// number (and, for another employee, his code) and saves: numbers already in
// use are passed over as that draw passes them and the first free one is
// stored. A modal dialog without title bar, made afresh at every opening.
class frmChargeSlipVerification : public QDialog {
    Q_OBJECT
public:
    explicit frmChargeSlipVerification(QWidget* parent = nullptr);
    static void Open();

    QLabel* Image1;
    QVector<QPushButton*> imgLegend;   // 1 the exit picture
    QLabel* lblheading;
    QVector<QLabel*> lblInfo;          // 0 "Charge Slip #", 1 "Current User"
    ui::TextBox* txtChargeSlip;
    ui::TextBox* txtEmployeeID;
    QVector<QLabel*> lblEmployeeName;  // 1 the employee's name
    QVector<QPushButton*> lblExit;     // 0 Exit, 1 Save

    // Each time the window is shown: the number the signed-in employee's next
    // Print/Save prints, his code and name.
    void Form_Activate();
    // Stores the typed number (or the first free one after it) for the
    // employee in the code box and reports it. False when refused.
    bool SaveSlipNumber();
    // Shows the name of the employee whose code is in the code box.
    void LookUpEmployee();

public Q_SLOTS:
    void txtChargeSlip_KeyPress(int& KeyAscii);
    void txtEmployeeID_KeyPress(int& KeyAscii);
    void lblExit_Click(int index);

protected:
    void showEvent(QShowEvent* e) override;
};
