#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTabWidget;
namespace ui {
class DatePicker;
class FlexGrid;
class TextBox;
} // namespace ui

// "Update Walk-In File": finds walk-in patients of the patient database by last
// name, loads one and saves corrections to his record.
class frmWalkInUpdate : public QDialog {
    Q_OBJECT
public:
    explicit frmWalkInUpdate(QWidget* parent = nullptr);

    // Loads the walk-in of that hospital number into the edit tab; false (the tab
    // unchanged) when there is none.
    bool LoadWalkIn(const QString& hospitalNumber);
    void Search();
    void ClearEntry();
    // The hospital number of the record loaded into the edit tab ("" when none).
    QString LoadedNumber() const { return m_loaded; }
    // The edit tab changed since the record was loaded (or the tab cleared) and
    // not saved.
    bool hasUnsavedEntries() const;

    static inline const QString UpdatedMessage = QStringLiteral("Patient's information has been updated.");
    static inline const QString NothingLoadedMessage =
        QStringLiteral("Please choose a walk-in patient in the search list and edit him first.");

    // ---- controls ----
    QTabWidget* ssWalkIn;
    QComboBox* cmbSearchBy;
    ui::TextBox* txtSearch;
    ui::FlexGrid* grdTable;
    QPushButton* cmdEdit;
    ui::TextBox* txtHospNum;
    ui::TextBox* txtLastName;
    ui::TextBox* txtFirstName;
    ui::TextBox* txtMiddleName;
    QCheckBox* chkBirthDate;          // the birth-date picker's tick: no date while unticked
    ui::DatePicker* dtpBirthDate;
    ui::TextBox* txtAge;
    QComboBox* cmbSex;
    QComboBox* cmbCivil;
    ui::TextBox* txtAddress1;
    ui::TextBox* txtAddress2;
    ui::TextBox* txtZipCode;
    QPushButton* cmdZipCode;
    ui::TextBox* txtAddress3;
    QPushButton* cmdSave;
    QPushButton* cmdClose;

public Q_SLOTS:
    void txtSearch_KeyPress(int& KeyAscii);
    void cmdEdit_Click();
    // The age the birth date gives, written into the age box with a word when
    // it differs; run by the save.
    void AgeCheck();
    void txtZipCode_KeyPress(int& KeyAscii);
    void cmdZipCode_Click();
    void cmdSave_Click();
    void cmdClose_Click();
    // Close, Escape and the close box drop changes not saved only on the
    // clerk's word.
    void reject() override;

protected:
    // Enter in the birth date's tick and picker, the sex and the civil-status
    // lists moves on to the next entry.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void AddressLookUp(const QString& text);
    void Save();
    // Where Enter in the middle name goes: the birth-date picker, or its tick
    // while the picker holds no date (the picker takes no focus then).
    QWidget* BirthDateEntry() const;
    // What the edit tab shows, to tell a change from what was loaded.
    QStringList EditEntries() const;
    QString m_loaded;
    QStringList m_shown;   // EditEntries() as loaded or cleared
};
