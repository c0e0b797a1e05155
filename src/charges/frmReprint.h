#pragma once
#include <QString>
#include <QVariantList>
#include <QWidget>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
namespace components { class PatientSearch; }
namespace ui {
class FlexGrid;
class TextBox;
} // namespace ui

// "Reprint Charge Slip": any patient's charge slips, without his workstation.
// The user picks in- or out-patient, types the admission number and presses
// Enter: the patient's numbers and name and every line the unit posted to the
// admission are listed; Print (or a double click) re-prints the slip of the
// current line. A child window of the main window; one instance.
//
// In-patients are looked up in a patient record of the window's own, so that
// the workstation's current admission stays the workstation's.
class frmReprint : public QWidget {
    Q_OBJECT
public:
    explicit frmReprint(QWidget* parent = nullptr);
    ~frmReprint() override;
    // Shows the window (made on first use) as a child of the main window.
    static void Open();

    QLabel* Label1;
    QGroupBox* Frame1;
    QComboBox* cmbPatientCode;     // 0 "Inpatient", 1 "Outpatient"
    ui::TextBox* txtIDNum;
    ui::TextBox* txtHospNum;
    ui::TextBox* txtLastName;
    ui::TextBox* txtFirstName;
    ui::TextBox* txtMiddleName;
    QGroupBox* Frame2;
    ui::FlexGrid* grdTable;
    QPushButton* cmdPrint;
    QPushButton* cmdClose;

    // The admission number of the patient last found ("" before any).
    QString LoadedAdmission() const { return m_admission; }

    // The six values of the re-print report, in its order: slip, admission,
    // "KM", the employee re-printing, hospital name and address.
    static QVariantList SlipParameters(const QString& slipNumber, const QString& admissionNumber,
                                       const QString& employeeName);
    static QString ReportFile() { return QStringLiteral("HemoChargeSlip_New.RPT"); }

    void LookUp();
    void LoadCharges();

public Q_SLOTS:
    void txtIDNum_KeyPress(int& KeyAscii);
    void grdTable_RowColChange();
    void grdTable_DblClick();
    void cmdPrint_Click();
    void cmdClose_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    std::unique_ptr<components::PatientSearch> m_patient;
    QString m_admission;
};
