#pragma once
#include <QString>
#include <QVariantList>
#include <QVector>
#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
namespace db { class Connection; }
namespace components { class PatientSearch; }
namespace ui { class TextBox; }

// "Patient's Ledger": prints the statement of account of the patient chosen in
// the patient list, by department for the confinement or consultation period,
// or complete with the hospital bill and the professional fees.
//
// The window reads its patient into a patient record of its own, so that the
// workstation's current admission stays the workstation's.
class frmLedger : public QWidget {
    Q_OBJECT
public:
    explicit frmLedger(QWidget* parent = nullptr);
    ~frmLedger() override;

    QLabel* lblHeading;
    QComboBox* cmbPatientCode;      // "Inpatient", "Outpatient"; nothing reads it
    ui::TextBox* txtIDNum;          // the admission number found on loading (read-only)
    ui::TextBox* txtHospNum;
    ui::TextBox* txtLastName;
    ui::TextBox* txtFirstName;
    ui::TextBox* txtMiddleName;
    QVector<QRadioButton*> optMode; // 0 period only (default), 1 complete to AR
    QPushButton* cmdView;
    QPushButton* cmdClose;

    // The admission number found on loading; "" when none was found.
    QString AdmissionNumber;

    // The patient data of a statement (VELMORA..sp_Hemo_PatientInfoForSOA); ""
    // for what the procedure does not give.
    struct PatientInfo {
        QString AccountNum, PatientName, Address, Company, HospNum, AdmDate, DcrDate, RoomID, RoomRate, AdmTime,
            DcrTime, BillDate, billTime;
    };
    static PatientInfo ReadPatientInfo(db::Connection& conn, const QString& hospitalNumber,
                                       const QString& admissionNumber);
    // The sixteen parameter values of both statements, in the reports' order.
    static QVariantList StatementParameters(const QString& admissionNumber, const PatientInfo& info,
                                            const QString& hospitalAddress, const QString& employeeName);

    void Form_Load();
    void ShowLedgerByDepartment();
    void ShowCompleteStatement();

public Q_SLOTS:
    void cmdView_Click();
    void cmdClose_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QVariantList parameters(PatientInfo* info);
    std::unique_ptr<components::PatientSearch> m_patient;
};
