#pragma once
#include <QDialog>
#include <QString>
#include <QVector>
#include <optional>

class QPushButton;
class QRadioButton;
namespace ui {
class FlexGrid;
class TextBox;
} // namespace ui

// "Cash Patient": the last window of the cash-patient road. Shows one cash
// patient with the exams paid under an official receipt, takes the requesting
// doctor and saves every exam as a cash charge of the unit under one newly
// drawn request number. The pick fills it before showing it; closing it in any
// way ends cash mode.
class frmCash : public QDialog {
    Q_OBJECT
public:
    explicit frmCash(QWidget* parent = nullptr);

    // The exam grid empty: 6 columns, the header and one blank line.
    void SetupGrid();
    // The doctor shown and saved with the charges (also the dialysis context's
    // strDoctorId).
    void SetDoctor(const QString& code, const QString& name);
    QString DoctorId() const { return m_doctorId; }
    // The doctor search with that text (an exact code, else the pick list); the
    // doctor found becomes the one shown and saved. False, nothing changed, when
    // none was found or picked.
    bool LookUpDoctor(const QString& text);
    // True once the charges were saved.
    bool Saved() const { return m_saved; }
    // Another doctor typed or picked than the one the window opened with, not
    // saved with the charges yet.
    bool hasUnsavedEntries() const;

    static inline const QString GridFormat =
        QStringLiteral(" |<CODE  |<EXAMINATION               |QTY|PRICE   |AMOUNT ");
    static inline const QVector<int> GridWidths = { 1, 700, 5000, 900, 1200, 1200 };

    // ---- controls ----
    QVector<ui::TextBox*> txtName;       // 0 last, 1 first, 2 middle name
    QVector<QRadioButton*> optSex;       // 0 Male, 1 Female
    QVector<ui::TextBox*> txtInfo;       // 0 status, 1 age
    QVector<ui::TextBox*> txtHospital;   // 0 hospital no., 1 admission no., 2 doctor, 3 room, 4 OR no.
    QPushButton* cmdDoctor;
    ui::FlexGrid* MSHFlexPosted;
    QPushButton* cmdSave;
    QPushButton* cmdOptions;

public Q_SLOTS:
    void cmdDoctor_Click();
    void txtHospital_KeyPress(int index, int& KeyAscii);
    void cmdSave_Click();
    void cmdOptions_Click();

    // Escape and the close box drop a typed doctor only on the clerk's word.
    void reject() override;

protected:
    void done(int r) override;
    void showEvent(QShowEvent* e) override;

private:
    QString m_doctorId;
    bool m_saved = false;
    std::optional<QString> m_openingDoctor;   // the doctor box when first shown
};
