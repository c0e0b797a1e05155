#pragma once
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QVector>
#include <memory>

class frmCash;
class QPushButton;
class QRadioButton;
namespace components { class PatientSearch; }
namespace ui {
class FlexGrid;
class TextBox;
} // namespace ui

// The cash patient pick: the second window of the cash-patient road. The clerk
// finds the patient of a cash communication as an in-patient, an out-patient or
// a cash patient of the clinical areas, and the pick fills the cash charges
// window (patient, receipt, default doctor, paid exams) and shows it.
class frmCashList : public QDialog {
    Q_OBJECT
public:
    explicit frmCashList(QWidget* parent = nullptr);
    ~frmCashList() override;

    // The pick window while it is shown (the walk-in search closes it).
    static inline QPointer<frmCashList> Shown;

    // Fills the charges window for a patient of that type (0 in-patient,
    // 1 out-patient, 2 cash patient) with those numbers, using `patients` to
    // find in- and out-patients. False, after "No Records Found!", when the
    // admission or registration is not found; nothing is opened then.
    static bool FillCharges(frmCash& w, int type, const QString& hospitalNumber, const QString& admissionNumber,
                            components::PatientSearch& patients);
    // A patient record component of its own on the session's connection, so
    // that a pick never replaces the workstation's current admission.
    static std::unique_ptr<components::PatientSearch> OwnPatientSearch();

    static inline const QString GridFormat =
        QStringLiteral(" |<HOSP. #|<ADM. # |<PATIENT NAME                  |<ADM. DATE ");
    static inline const QVector<int> GridWidths = { 1, 1200, 1200, 4000, 1500 };

    // ---- controls ----
    ui::TextBox* txtCash;
    QVector<QRadioButton*> optType;   // 0 In Patient, 1 Out Patient, 2 Cash Patient
    QPushButton* cmdSearch;
    QPushButton* cmdRegister;
    ui::FlexGrid* MSHFlexCash;

public Q_SLOTS:
    void cmdSearch_Click();
    void txtCash_KeyPress(int& KeyAscii);
    void cmdRegister_Click();
    void MSHFlexCash_DblClick();

private:
    void SetupGrid();
    int selectedType() const;
};
