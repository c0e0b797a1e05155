#pragma once
#include <QDialog>
#include <QString>
#include <QVector>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
namespace components { class PatientSearch; }
namespace ui {
class FlexGrid;
class TextBox;
} // namespace ui

// "Search Cash Patients": a modal picker of a walk-in (cash) patient, an
// out-patient registration or an in-patient admission. The caller reads Valid,
// then PatientType ("C", "O" or "I") and ResultCode (the walk-in's hospital
// number or the admission number).
class frmCashPatients : public QDialog {
    Q_OBJECT
public:
    explicit frmCashPatients(QWidget* parent = nullptr);
    ~frmCashPatients() override;

    // The answers outlive the window, for the caller to read after it closed.
    static inline QString ResultCode;
    static inline bool Valid = false;
    static inline QString PatientType;
    // The text of the label above the search fields; set before the window opens.
    static inline QString PatientRecord;

    void LoadWalkInPatients();
    void ResetPatientGrid();
    void Select();

    // ---- controls ----
    QVector<QLabel*> lblLabel;    // 0 banner, 1 "Search"
    QLabel* lblPatient;
    QComboBox* cmbPatientType;    // WALK-IN, OUTPATIENT, INPATIENT
    QComboBox* cmbSearch;         // Last Name, Cash Patient #
    ui::TextBox* txtSearch;
    ui::FlexGrid* grdTable;
    QPushButton* cmdAdd;
    QPushButton* cmdSelect;
    QPushButton* cmdClose;

public Q_SLOTS:
    void cmbPatientType_Click();
    void cmbPatientType_KeyPress(int& KeyAscii);
    void txtSearch_KeyPress(int& KeyAscii);
    void cmdSelect_Click();
    void cmdAdd_Click();
    void cmdClose_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void SearchByType();
    // The in-patient search's own patient record component: looking an
    // admission up here never replaces the workstation's current admission.
    std::unique_ptr<components::PatientSearch> m_admissionSearch;
};
