#pragma once
#include <QDialog>
#include <QVector>

class QPushButton;
class QRadioButton;
namespace ui { class TextBox; }

// "Walk-in Patient Entry": enters a new walk-in (cash) patient into the patient
// database with name, sex, birth date, age, civil status and address. The cash
// patients picker's "Add Patient" opens it; it hands nothing back.
class frmWalkIn : public QDialog {
    Q_OBJECT
public:
    explicit frmWalkIn(QWidget* parent = nullptr);

    // ---- controls ----
    ui::TextBox* txtSname;
    ui::TextBox* txtFname;
    ui::TextBox* txtMname;
    QVector<QRadioButton*> optCivil;   // 0 Child .. 5 Divorced
    QVector<QRadioButton*> optSex;     // 0 Male, 1 Female
    ui::TextBox* txtBirth;
    ui::TextBox* txtAge;
    ui::TextBox* txtHouse;
    ui::TextBox* txtBarangay;
    ui::TextBox* txtZipCode;
    QPushButton* cmdAddress;
    ui::TextBox* txtTown;
    QPushButton* cmdSave;
    QPushButton* cmdClose;

    // Something typed into the entry's boxes and not saved.
    bool hasUnsavedEntries() const;

public Q_SLOTS:
    void cmdAddress_Click();
    void txtZipCode_KeyPress(int& KeyAscii);
    void cmdSave_Click();
    void cmdClose_Click();
    // Close, Escape and the close box drop a patient being typed only on the
    // clerk's word; an empty entry closes at once.
    void reject() override;

private:
    void AddressLookUp(const QString& text);
};
