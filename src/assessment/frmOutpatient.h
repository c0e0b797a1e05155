#pragma once
#include <QString>
#include <QVariant>
#include <QWidget>
#include <memory>
#include "assessment/PaidRequests.h"

class ExamEntryGrid;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
namespace components { class PatientSearch; }
namespace ui {
class FlexGrid;
class TextBox;
} // namespace ui

// "Process Paid Request": turns a patient's paid or charged exams and doctors'
// fees into requests of the unit. A caller sets PatientType ("C" cash patient,
// "I" in-patient, "O" out-patient), IDNumber, ORNumber and CashPatient, then
// calls Show: the window loads the patient's header and, for a cash patient,
// the receipt's exams (locked); otherwise the clerk enters the lines. Save
// records them under the receipt number or a new slip number and closes the
// window. One window (its default instance), a child of the main window.
class frmOutpatient : public QWidget {
    Q_OBJECT
public:
    frmOutpatient();
    ~frmOutpatient() override;

    // ---- properties, set by the caller before Show ----
    void PatientType(const QVariant& type) { m_patientType = type.toString(); }
    void IDNumber(const QString& number) { m_idNumber = number; }
    void ORNumber(const QString& number) { m_orNumber = number; }
    void CashPatient(bool cash) { m_cashPatient = cash; }

    // Loads the window (header, grid) and shows it as a child of the main window.
    void Show();
    // The default instance with the four properties set, shown.
    static frmOutpatient* Open(const QString& patientType, const QString& idNumber, const QString& orNumber,
                               bool cashPatient);

    // ---- controls ----
    QGroupBox* fraName;
    ui::TextBox* txtSname;
    ui::TextBox* txtFname;
    ui::TextBox* txtMname;
    QGroupBox* fraPersonal;
    QComboBox* cmbCivilStatus;
    QComboBox* cmbSex;
    ui::TextBox* txtBirth;
    ui::TextBox* txtAge;
    ui::TextBox* txtAddress;
    QGroupBox* fraAdmission;
    ui::TextBox* txtAdmNo;
    ui::TextBox* txtHospNo;
    ui::TextBox* txtRoomNo;
    ui::TextBox* txtAdmDate;
    ui::TextBox* txtDoctorID;
    QPushButton* cmdDoctor;
    ui::TextBox* txtDoctor;
    QLabel* lblORNum;
    ui::TextBox* txtORNum;
    QGroupBox* fraExams;
    ui::FlexGrid* grdTable;
    ui::TextBox* txtEntry;
    QPushButton* cmdSave;
    QPushButton* cmdClose;

    ExamEntryGrid* Grid() const { return m_grid; }
    // The company of a cash patient's registration (printed on the charge slip).
    QString PatientCompany() const { return m_patientCompany; }
    // The number of the last save ("" before).
    QString SavedNumber() const { return m_saved; }

public Q_SLOTS:
    void Form_Load();
    void txtSname_KeyPress(int& KeyAscii);
    void txtDoctorID_KeyPress(int& KeyAscii);
    void cmdClose_Click();
    void cmdSave_Click();
    // Empties the header boxes and lays the grid out again.
    void ClearEntries();
    // Exam lines, or text in the grid's editor, not saved yet.
    bool hasUnsavedEntries() const;

protected:
    void closeEvent(QCloseEvent* e) override;

private Q_SLOTS:
    // Saves as the Save button does and prints the charge slip at once; no
    // control starts it.
    void SaveAndPrint();

private:
    // Opens the charge slip of the save under `number` with its texts set and
    // reads its rows (CurrentReport, ready to print); answers "" or the reason
    // it could not be read.
    QString PrintChargeSlip(const QString& number);
    void LoadCashPatient();
    void LoadInPatient();
    void LoadOutPatient();
    // The save; with `readSlip`, the save and print's (see PaidRequests::SaveAndPrint).
    bool SaveRequest(QString* number, const PaidRequests::SlipReader& readSlip = {}, QString* slipError = nullptr);
    bool QueryUnload();
    void Unload();
    void placeFocus();

    ExamEntryGrid* m_grid = nullptr;
    std::unique_ptr<components::PatientSearch> m_admissionSearch;
    QString m_patientType;
    QString m_idNumber;
    QString m_orNumber;
    bool m_cashPatient = false;
    QString m_patientCompany;
    // Why the receipt loaded can never be processed as it stands ("" when it can).
    QString m_receiptRefusal;
    QString m_saved;
    bool m_unloading = false;
};
