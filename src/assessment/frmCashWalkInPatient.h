#pragma once
#include <QDialog>
#include <QString>
#include <QVector>

class QComboBox;
class QPushButton;
namespace ui {
class MaskEdBox;
class TextBox;
} // namespace ui

// "Register Cash Patient": registers a new cash (walk-in) patient of the
// clinical areas, then opens the cash and walk-in patient search on his last
// name so that the clerk can pick him.
class frmCashWalkInPatient : public QDialog {
    Q_OBJECT
public:
    explicit frmCashWalkInPatient(QWidget* parent = nullptr);

    // The codes of this opening's town and civil-status look-ups ("" until one succeeds).
    QString AddressCode;
    QString CivilCode;

    // ---- controls ----
    QVector<ui::TextBox*> txtInfo;   // 0 last, 1 first, 2 middle name, 3 age, 4 street, 5 barangay, 6 town, 7 civil status
    ui::MaskEdBox* mskBirth;
    QComboBox* cboSex;
    QPushButton* cmdTown;
    QPushButton* cmdCivil;
    QVector<QPushButton*> cmdOption; // 0 Save, 1 Cancel

public Q_SLOTS:
    void cmdOption_Click(int index);
    void cmdTown_Click();
    void cmdCivil_Click();
    void txtInfo_KeyPress(int index, int& KeyAscii);
    void mskBirth_KeyPress(int& KeyAscii);

    // Whether anything is typed into the boxes of the registration.
    bool hasUnsavedEntries() const;
    // Escape and the close box drop a registration being typed only on the
    // clerk's word, as Cancel asks; an empty one closes at once.
    void reject() override;

private:
    void Save();
    void TownLookUp(const QString& text);
    void CivilLookUp(const QString& text);
};
